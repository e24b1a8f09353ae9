#pragma once

#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

namespace fx {

class Database;

// An account's balance on one side (0 book, 1 tax) as at the date its totals were last worked
// out to (RecomputeAccountTotals): a balance-sheet account (Asset, Liability, Equity) is its
// brought-forward balance plus the year's movements; a profit and loss account starts each
// year at nil and is the year's movements only. Debit positive, credit negative.
Money AccountBalance(const Account &account, int side);

// The profit and loss of the years before the one that starts on fyStart, on one side: what
// the rollovers carried on the profit and loss accounts, and the lines still in the journal
// dated before the year on those accounts (an asset taken on from an earlier year). Debit
// positive (a loss), credit negative (a profit).
Money EarlierYearsProfitAndLoss(Database &db, Day fyStart, int side);

// Closes the year that starts on fyStart into the accounts' brought-forward balances, with the
// totals RecomputeAccountTotals left to its last day: every account takes its movements, and a
// profit and loss account also the lines of earlier years still in the journal, which the
// rollover is about to delete. Throws DbError.
void CarryBalancesForward(Database &db, Day fyStart);

} // namespace fx
