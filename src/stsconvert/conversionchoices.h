#pragma once

// The answers the conversion needs, with the defaults the wizard starts from.

#include "store/money.h"

#include <array>

namespace fx {

struct ConversionChoices
{
    bool sts = true; // "STS Business Type"; false: "Non STS Business Type"
    Money stsFullLimit = Money::fromUnits(1000);
    Money nonStsFullLimit = Money::fromUnits(300);
    int generalPoolLimit = 25; // years
    std::array<Money, 3> generalPoolRates{Money::fromUnits(15), Money::fromUnits(30), Money::fromUnits(30)};
    bool generalPoolFull = true;
    std::array<Money, 3> longLifePoolRates{*Money::parse(u"2.5"), Money::fromUnits(5), Money::fromUnits(5)};
    bool longLifePoolFull = true;
    std::array<Money, 4> softwarePoolRates{Money(), Money::fromUnits(40), Money::fromUnits(40), Money::fromUnits(20)};
    Money lowCostPoolLimit = Money::fromUnits(1000);
    std::array<Money, 3> lowCostPoolRates{*Money::parse(u"18.75"), *Money::parse(u"37.5"), *Money::parse(u"37.5")};
    bool pooling = false; // "Pool all new low-cost assets from this Financial Year"

    // The full-depreciation limit of the chosen business type.
    Money fullLimit() const { return sts ? stsFullLimit : nonStsFullLimit; }
};

} // namespace fx
