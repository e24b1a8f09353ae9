#pragma once

// The values of an asset that its book and tax depreciation depend on, as the asset row holds
// them, and the engine inputs built from them. The batch runs read these columns from the
// file; the asset object fills them from its members.

#include "depreciation/depreciation.h"

#include <cstdint>

namespace fx {

struct AssetDepreciationValues
{
    std::int64_t seq = 0;
    std::int64_t groupSeq = 0;
    Day acquired;
    Day sold;             // Asset_Date_Sold
    bool soldFlag = false;
    bool writtenOff = false;
    bool useRate = false; // the book side's use-rate flag (Asset_Use_Rate)
    bool taxUseRate = false;
    int bookMethod = 0;
    int bookBasis = 0;
    double bookRate = 0;  // percent
    double bookLife = 0;  // years
    int taxMethod = 0;
    int taxBasis = 0;
    double taxRate = 0;
    double taxLife = 0;
    Money cost;
    Money costLimit;      // Asset_Cost_Limit
    Money sec;
    Money secYtd;
    Money bookOwdv;
    bool pooled = false;
    Day pooledDate;
    Money taxOwdv;
    Money taxActualOwdv;
    Money taxNotionalOwdv;
    double privateUse = 0; // percent
    Money adjustment;
    Money adjustmentYtd;

    // Sold or written off on or before `date`.
    bool goneBy(Day date) const noexcept { return (soldFlag || writtenOff) && sold <= date; }

    // The engine inputs to `toDate` (revaluations and balancing charges left for the caller).
    BookDepreciationInput bookInput(Day toDate) const noexcept;
    TaxDepreciationInput taxInput(Day toDate) const noexcept;
};

} // namespace fx
