#pragma once

#include "store/day.h"

#include <cstdint>

namespace fx {

class Database;

// The first day assets may be depreciated at 200 % diminishing value: 10 May 2006.
Day TransitionalCutOff();

// Removes every transaction of type above 1 of an asset dated on or after `from`, newest
// first, with its journal, history, pool-journal and balancing lines, and undoes what each
// type did to the asset: a pool assignment leaves the pool, a disposal or write-off is
// undone (with the balancing charges it left on other assets), a revaluation, second element,
// private-use change or adjustment is taken back; the pool ledgers touched are recomputed for
// the current year. An asset left with only its acquisition, and not rolled, may be edited
// again. Transactions of the types no rule is given for (depreciation, year-end and SBE pool
// lines) stay. Returns the number of transactions it went through. Throws DbError.
int RemoveLaterTransactions(Database &db, std::int64_t asset, Day from);

} // namespace fx
