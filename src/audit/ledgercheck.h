#pragma once

// The check that a file's books agree with its register (reconciling the register to the
// general ledger), on the book side and the tax side:
//   - debits equal credits on each side, and every transaction's lines balance;
//   - each cost account holds the cost (with second elements) of the assets held in the
//     groups that post to it, each accumulated-depreciation account their depreciation to
//     date, the revaluation reserve their revaluations;
//   - each pool account holds its pool ledger's closing balance, and each pool ledger year
//     opens at the closing balance of the year before;
//   - each asset opens the year at the value its history closed the last one with, and its
//     history less the depreciation since brings it to its written-down value;
//   - no journal line or stored amount holds a fraction of a cent.
// The check works the account totals and the depreciation out to the date as the reports do,
// inside a unit of work that it rolls back: the file is left exactly as it was.

#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fx {

class AssetFile;
class Prompter;

// One thing that does not agree.
struct LedgerDifference
{
    int side = -1;      // 0 book, 1 tax, -1 neither
    QString subject;    // the account, pool, asset, transaction or column
    QString rule;       // what should agree with what
    Money ledger;       // what the books hold
    Money expected;     // what the register says they should hold
    QStringList assets; // asset IDs behind the figure (at most a few)
    QString ledgerLabel = QStringLiteral("ledger");
    QString expectedLabel = QStringLiteral("register");

    // One line: "Tax: Account 1200 Plant at Cost: cost of the assets held in its groups:
    // ledger 12,100.00, register 12,000.00, difference 100.00 (assets: 7, 9)".
    QString text() const;
};

struct LedgerCheckResult
{
    Day asAt;
    int assets = 0;   // detail assets looked at
    int accounts = 0; // accounts looked at
    std::vector<LedgerDifference> differences;

    bool agrees() const { return differences.empty(); }
};

// Checks the open file as at a date of its current financial year (the pool ledgers are
// compared with the pool accounts only as at the year's end, since their rows carry no dates).
// Progress goes through the prompter. Throws DbError when the file cannot be read.
LedgerCheckResult CheckBooksAgainstRegister(AssetFile &file, Day asAt, Prompter &prompter);

} // namespace fx
