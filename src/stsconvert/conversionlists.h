#pragma once

// The lists and marks the upgrade assistant works with on the new file. While the assistant
// runs, five asset columns hold the user's selections instead of their usual meaning:
// Asset_Acquisition_Acc_Seq (1: an old long-life asset selected for the Long Life pool),
// Asset_Reconciled (an under-300 asset to be fully depreciated), Asset_Scanned (an asset
// costing exactly 1,000.00 that must leave the low-value pool), Asset_WDV_Book (1: an asset
// of this year costing 1,000.00 or more that is fully depreciated) and Asset_WDV_Notional
// (1: one costing more than 300.00 that is fully depreciated).

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class Database;
struct ConversionFileValues;

// One row of an asset list of the assistant.
struct ConversionAsset
{
    std::int64_t seq = 0;
    QString id;
    QString description;
    QString group;
    Day acquired;
    Money cost;
    int bookMethod = 0;
    int taxMethod = 0;
    int taxCalculated = 0;
    double bookLife = 0;
    double taxLife = 0;
    double privateUse = 0;
    bool selected = false; // the list's mark (long-life or under-300 selection)
};

enum class ConversionList {
    RateAssets,           // depreciated by rate, not buildings
    LongLifeCandidates,   // old assets with a tax life above the general pool limit
    Under300,             // this year's assets at or below the Non-STS limit
    Equals1000,           // marked Asset_Scanned
    FullDepreciationOver1000, // marked Asset_WDV_Book = 1
    FullDepreciationOver300,  // marked Asset_WDV_Notional = 1
};

// The parameters the lists take: the general pool limit (long-life candidates) and the
// Non-STS limit (under-300).
struct ConversionListParameters
{
    int generalPoolLimit = 25;
    Money nonStsLimit = Money::fromUnits(300);
};

std::vector<ConversionAsset> LoadConversionList(Database &db, ConversionList list, const ConversionFileValues &values,
                                                const ConversionListParameters &parameters);

// One asset group with its lives, as the group-life page shows it; type 1 buildings, 2 motor
// vehicles, else 0.
struct ConversionGroup
{
    std::int64_t seq = 0;
    QString name;
    int type = 0;
    int bookMethod = 0;
    double bookLife = 0;
    double bookRate = 0;
    int taxMethod = 0;
    double taxLife = 0;
    double taxRate = 0;
};
std::vector<ConversionGroup> LoadConversionGroups(Database &db);

// Whether a life is allowed for a method: 0 (not set) always; at least 1.5 years for
// diminishing value, at least 1 year for any other method.
bool EffectiveLifeAllowed(double life, int method);

} // namespace fx
