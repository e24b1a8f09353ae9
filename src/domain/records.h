#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>

namespace fx {

class Database;

// The small read-only records an asset refers to, each loaded by key from its table. Loading
// key 0 (or a key that names no row) resets the record to its defaults and returns false.

// An asset group and its depreciation defaults.
struct TGroup
{
    std::int64_t key = 0;
    QString name;
    int bookRateType = 1; // RateType
    int bookMethod = -1;  // DepreciationMethod; -1 none
    double bookLife = 0;  // years
    double bookRate = 0;  // percent
    int bookCalculated = -1; // CalculationBasis; -1 none
    int taxRateType = 1;
    int taxMethod = -1;
    double taxLife = 0;
    double taxRate = 0;
    int taxCalculated = -1;
    int groupType = 0; // GroupType

    void reset() { *this = TGroup(); }
    bool load(Database &db, std::int64_t groupKey);
};

// Whether a group's book settings are complete enough to depreciate its assets: always for
// a building group; for the others a diminishing-value or prime-cost method needs a basis, a
// life and a rate, a non-depreciable or full-at-purchase method is enough, and anything else
// (no method, a pooled kind) is not.
bool GroupHasDepreciation(const TGroup &group);

// A card: location, cost centre, vendor, custodian or service provider.
struct TCard
{
    std::int64_t key = 0;
    int addressType = 0;
    QString name;
    QString firstName;
    int cardType = 0; // CardType

    void reset() { *this = TCard(); }
    bool load(Database &db, std::int64_t cardKey);
    // Name and first name joined by a blank and trimmed.
    QString displayName() const;
};

// An entry of one of the asset's three custom lists.
struct TCustomList
{
    std::int64_t key = 0;
    int listNumber = 0; // 1 to 3
    QString description;

    void reset() { *this = TCustomList(); }
    bool load(Database &db, std::int64_t entryKey);
};

// The header asset a detail asset belongs to.
struct TParent
{
    std::int64_t key = 0;
    QString assetId;
    QString description;

    void reset() { *this = TParent(); }
    bool load(Database &db, std::int64_t assetKey);
    // The asset ID as lists show it (all-digit IDs zero-padded).
    QString displayId() const;
};

// The insurance policy an asset is covered by, as the asset window describes it.
struct TPolicy
{
    std::int64_t key = 0;
    QString number;
    QString name;
    QString insurer; // the insurer card's display name
    QString holder;
    Day inception;
    Day expiry;
    Money sumInsured;
    Money excess;
    Money annualPremium;

    void reset() { *this = TPolicy(); }
    bool load(Database &db, std::int64_t policyKey);
};

} // namespace fx
