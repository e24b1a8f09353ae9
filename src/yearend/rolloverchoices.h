#pragma once

// What the "Start a New Year" wizard lets the user decide for the rollover: the business
// type, the SBE choice and the pool settings that the new year's settings row takes.

#include "store/money.h"

#include <array>

namespace fx {

struct SystemSettings;

struct RolloverChoices
{
    bool largeBusiness = true; // "Large Business Taxpayer" (business type page)
    bool sbe = false;          // the SBE choice of the two SBE pages (one setting)
    // Low-value pool.
    bool pooling = false;
    Money poolingLimit;
    std::array<Money, 3> poolRates{};
    // General and long-life SBE pools: one effective-life limit for both (999 once the
    // long-life pool has closed).
    int generalPoolLimit = 25;
    std::array<Money, 3> generalPoolRates{};
    bool generalPoolFull = false;
    std::array<Money, 3> longLifePoolRates{};
    bool longLifePoolFull = false;
    // Software development pool, year 1 to 4.
    std::array<Money, 4> softwarePoolRates{};
};

// The choices as the wizard opens with them: the settings row's pool settings (the general
// limit shown is the long-life limit), the SBE choice as the file has it, a large business.
RolloverChoices RolloverChoicesFrom(const SystemSettings &settings);

} // namespace fx
