#pragma once

// The posted journal as the journal list shows it: the lines of one side, grouped by
// transaction under a heading line (the all-zero line each posted side starts with), filtered
// by kind, asset and date range; and the lines of one transaction and side for the journal
// view.

#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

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
