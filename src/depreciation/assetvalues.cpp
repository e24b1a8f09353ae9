/*
 * Copies an asset row's depreciation columns into the book and tax engine inputs, converting
 * percent and year columns to scaled integers. Revaluations and balancing charges are left at
 * their defaults for the caller to fill.
 */
#include "depreciation/assetvalues.h"

namespace fx {

BookDepreciationInput AssetDepreciationValues::bookInput(Day toDate) const noexcept
{
    BookDepreciationInput in;
    in.method = bookMethod;
    in.basis = bookBasis;
    in.useRate = useRate;
    in.acquired = acquired;
    in.toDate = toDate;
    in.sold = sold;
    // ToScaled turns a non-number into 0 and saturates an out-of-range value, so a damaged rate or
    // life cannot overflow here.
    in.rateScaled = ToScaled(bookRate);
    in.lifeScaled = ToScaled(bookLife);
    in.cost = cost;
    in.sec = sec;
    in.secYtd = secYtd;
    in.openingWdv = bookOwdv;
    return in;
}

TaxDepreciationInput AssetDepreciationValues::taxInput(Day toDate) const noexcept
{
    TaxDepreciationInput in;
    in.method = taxMethod;
    in.basis = taxBasis;
    in.useRate = taxUseRate;
    in.pooled = pooled;
    in.pooledDate = pooledDate;
    in.owdv = taxOwdv;
    in.actualOwdv = taxActualOwdv;
    in.notionalOwdv = taxNotionalOwdv;
    in.privateUseScaled = ToScaled(privateUse);
    in.adjustmentYtd = adjustmentYtd;
    in.adjustment = adjustment;
    in.secYtd = secYtd;
    in.sec = sec;
    // The tax side depreciates the cost capped by a non-zero cost limit, while the uncapped cost
    // still feeds the full values.
    in.limitedCost = LimitedCost(cost, costLimit);
    in.cost = cost;
    in.lifeScaled = ToScaled(taxLife);
    in.rateScaled = ToScaled(taxRate);
    in.sold = sold;
    in.toDate = toDate;
    in.acquired = acquired;
    return in;
}

} // namespace fx
