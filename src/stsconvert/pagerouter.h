#pragma once

// The page order of the upgrade assistant, without windows: which page Next leads to from
// the page being left, given what the file and the answers say. Pages are the notebook's
// indexes (15 to 18 are not used).

#include <optional>

namespace fx {

enum ConversionPage : int {
    PageWarning = 0,
    PageNewFileName = 1,
    PageFullDepreciationValue = 2,
    PageAssetGroupLife = 3,
    PageAssetLife = 4,
    PageLongLifeAssets = 5,
    PageStsConversionYear = 6,
    PageAllDone = 7,
    PageGeneralPool = 8,
    PageLongLifePool = 9,
    PageSoftwarePool = 10,
    PageLowCostPool = 11,
    PageReadyToGo = 12,
    PageProgress = 13,
    Page2002 = 14,
    PageUnder300 = 19,
    PageEquals1000 = 20,
    PageFullDepreciationOver1000 = 21,
    PageFullDepreciationOver300 = 22,
};

// What decides the route when a page is left. The lists are as they stand after the page's
// own statements have run (the long-life marking, the full-depreciation marks).
struct RouteFacts
{
    bool sbeYear = false;
    bool sts = true;
    bool largeBusiness = false;
    bool pooling = false;
    bool pendingBalancing = false;   // STS chosen with balancing charges due this year
    bool rateAssets = false;         // assets depreciated by rate
    bool longLifeCandidates = false; // old assets with a tax life above the general pool limit
    bool livesMissing = false;       // a rate asset without a book or tax life
    bool under300 = false;
    bool equals1000 = false;         // pooled assets costing exactly 1,000.00 (large business, pooling)
    bool fullDepreciationOver1000 = false;
    bool fullDepreciationOver300 = false;
    bool methodsMissing = false;     // an asset of pages 20 to 22 still has the method that listed it
};

// The page Next leads to from `page`; nothing when Next stays on the page (a check failed).
std::optional<int> NextConversionPage(int page, const RouteFacts &facts);

} // namespace fx
