#pragma once

// The journal lines as the journal windows and listings show them, with their accounts'
// numbers and names: the journal preview, the posted journal and the depreciation journal.

#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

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

// The journal preview (tblTranJournal): book lines first, each side in the order written.
std::vector<JournalListLine> LoadJournalPreview(Database &db);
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

} // namespace fx
