#pragma once

// Reads the two things the depreciation engine needs from an open asset file: an asset's
// revaluations and the balancing charges allocated to it. Values are always bound.

#include "depreciation/depreciation.h"

#include <cstdint>
#include <vector>

namespace fx {

class Database;

// The asset's "Revalue Asset" transactions dated on or before `toDate`, in ascending date
// order (entry order within a day). `out` is cleared first.
void LoadRevaluations(Database &db, std::int64_t assetSeq, Day toDate, std::vector<Revaluation> &out);
std::vector<Revaluation> LoadRevaluations(Database &db, std::int64_t assetSeq, Day toDate);

// The value of the asset's latest revaluation on or before `toDate`, else `defaultAmount`.
Money RevaluedValueAt(Database &db, std::int64_t assetSeq, Day toDate, Money defaultAmount);

// The sum of the balancing-charge amounts allocated to the asset (0 when there are none).
Money BalancingChargeSum(Database &db, std::int64_t assetSeq);

// The engine's calculations for an asset of the open file: the revaluations (book) or the
// balancing-charge sum (tax) are read first and replace those of `in`.
BookDepreciationResult CalcBookDepreciation(Database &db, std::int64_t assetSeq, BookDepreciationInput in,
                                            const FinYearContext &fy);
TaxDepreciationResult CalcTaxDepreciation(Database &db, std::int64_t assetSeq, TaxDepreciationInput in,
                                          const FinYearContext &fy);

} // namespace fx
