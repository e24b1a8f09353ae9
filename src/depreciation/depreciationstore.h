#pragma once

// Reads the two things the depreciation engine needs from an open asset file: an asset's
// revaluations and the balancing charges allocated to it. Values are always bound.

#include "depreciation/assetvalues.h"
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

// An asset's depreciation this year up to a day and its written-down values on that day, book
// and tax (notional), worked out without saving anything.
struct DepreciationToDate
{
    Day toDate; // the day asked for, kept within the current year
    Money bookYtd;
    Money bookWdv;
    Money taxYtd;
    Money taxWdv;
};
// `toDate` outside the current year counts as its first or last day. An asset sold or written
// off by then is depreciated to that day and has no written-down value left.
DepreciationToDate CalcDepreciationToDate(Database &db, const AssetDepreciationValues &asset, const FinYearContext &fy,
                                          Day toDate);

} // namespace fx
