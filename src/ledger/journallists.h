#pragma once

// The journal lines as the journal windows and listings show them, with their accounts'
// numbers and names: the posted journal, the journal list with its transaction headings, one
// transaction's journal view and the depreciation journal.

#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

struct JournalListLine
{
    std::int64_t transactionKey = 0;
    int side = 0; // BookTax
    QString accountNumber;
    QString accountName;
    Money debit;
    Money credit;
    Day date;
};

// The posted lines (tblJournal) of one transaction, or of every transaction for key 0, by
// transaction, side and order written; the empty header lines are left out.
std::vector<JournalListLine> LoadPostedJournal(Database &db, std::int64_t transactionKey);

struct DepreciationJournalLine
{
    std::int64_t groupSeq = 0;
    int lineType = 0;
    AccountKey account = 0;
    QString accountNumber;
    QString accountName;
    Money debit;
    Money credit;
};
// The depreciation journal (tblDepnJournal) as the last rebuild left it, in its order.
std::vector<DepreciationJournalLine> LoadDepreciationJournal(Database &db);

enum class JournalKind { All = 0, Acquisitions = 1, Transactions = 2 };

// "All Journals", "Acquisition Journals", "Transaction Journals".
const QStringList &JournalKindChoices();

struct JournalListFilter
{
    int side = 0; // 0 book, 1 tax
    JournalKind kind = JournalKind::All;
    std::int64_t assetSeq = 0; // 0: every asset
    Day from;
    Day to;

    bool operator==(const JournalListFilter &) const = default;
};

struct JournalListRow
{
    bool heading = false; // the transaction's heading line
    std::int64_t transactionKey = 0;
    int transactionType = 0;
    Day date;             // the transaction's date on a heading, the line's on the first line of a block
    QString number;       // the asset ID (display form) on a heading, else the account number
    QString description;  // the transaction's description (or its type's name) on a heading, else the account name
    Money debit;
    Money credit;
    bool divider = false; // the line starts a block: a rule along its top
};

std::vector<JournalListRow> LoadJournalList(Database &db, const JournalListFilter &filter);

// One transaction as the journal view shows it.
struct JournalViewLine
{
    AccountKey account = 0;
    QString number;
    QString name;
    Money debit;
    Money credit;
    Day date;
};

struct JournalView
{
    int type = 0;
    QString typeName;
    QString assetId; // display form
    QString assetName;
    Day date;
    QString note;
    std::vector<JournalViewLine> lines;
    Money totalDebit;
    Money totalCredit;
};

// The transaction and its lines of the side (the heading line left out); no lines when the
// transaction has none on that side.
JournalView LoadJournalView(Database &db, std::int64_t transactionKey, int side);

// "There are no journals for this transaction." and its tax variant.
QString NoJournalsText(int side);

} // namespace fx
