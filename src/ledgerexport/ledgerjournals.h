#pragma once

// The register's journals as the user's own ledger takes them: the posted transactions' lines
// and each month's depreciation of one side over a period of the current year, as whole
// journals that balance.

#include "depreciation/depreciation.h"
#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <vector>

namespace fx {

class Database;
class Prompter;

struct LedgerExportRequest
{
    int side = SideBook; // SideBook or SideTax
    Day from;            // the period, inside the current financial year
    Day to;
    bool summary = false; // one journal per month with one line per account
};

struct LedgerJournalLine
{
    AccountKey account = 0;
    QString accountNumber; // the program's own number
    QString accountName;
    QString ledgerCode;    // empty when the account has none
    QString taxRate;
    QString description;
    Money amount;          // a debit positive, a credit negative
};

struct LedgerJournal
{
    Day date;
    QString narration; // unique among the journals of one export, so a ledger never joins two
    QString reference;
    std::vector<LedgerJournalLine> lines;

    // The sum of the lines rounded to cents: 0 for a journal that balances to the cent.
    Money imbalance() const;
};

// Why a period cannot be exported (outside the current year, ending before it starts); empty
// when it can. The current year is the only one whose journals and depreciation the file holds.
QString LedgerExportPeriodProblem(const FinYearContext &fy, Day from, Day to);

// The journals of the request, in date order: detailed, one journal per posted transaction
// and date (its lines other than depreciation, which the month's depreciation journal holds),
// and one depreciation journal per month at the month's end (or the period's end); summarised,
// one journal per month at its end with one line per account. Lines that come to nil are left
// out, and journals without lines. Per account the lines add up to the movement the trial
// balance shows for the period: the posted lines other than depreciation, and the depreciation
// journal of each month. The depreciation journal table is used as scratch and left as it was.
// Throws DbError.
std::vector<LedgerJournal> BuildLedgerJournals(Database &db, const FinYearContext &fy, const LedgerExportRequest &request,
                                               Prompter &prompter);

// The accounts of the journals that have no ledger code, each once, in the order met.
std::vector<LedgerJournalLine> AccountsWithoutLedgerCode(const std::vector<LedgerJournal> &journals);

// Gives every line without a ledger code the program's account number instead.
void UseAccountNumbersForMissingCodes(std::vector<LedgerJournal> &journals);

} // namespace fx
