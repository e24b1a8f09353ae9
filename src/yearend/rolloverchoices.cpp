#include "yearend/rolloverchoices.h"

#include "store/systemsettings.h"

namespace fx {

RolloverChoices RolloverChoicesFrom(const SystemSettings &s)
{
    RolloverChoices c;
    c.sbe = s.sts;
    c.pooling = s.pooling;
    c.poolingLimit = s.poolingLimit;
    c.poolRates = s.poolRates;
    // The two limits are one setting on screen; the long-life limit is the one shown.
    c.generalPoolLimit = s.longLifePoolLimit;
    c.generalPoolRates = s.generalPoolRates;
    c.generalPoolFull = s.generalPoolFull;
    c.longLifePoolRates = s.longLifePoolRates;
    c.longLifePoolFull = s.longLifePoolFull;
    c.softwarePoolRates = s.softwarePoolRates;
    return c;
}

} // namespace fx
