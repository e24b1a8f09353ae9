/*
 * Works out which tax pools the open file's year has and, from them, whether a report is offered.
 * ReportApplies calls PoolsFor on every check, then picks the case by the pool named in the
 * report's title.
 */
#include "reports/reportavailability.h"

#include "reports/reportcatalogue.h"
#include "store/openfilestate.h"

namespace fx {

PoolsOfYear PoolsFor(const OpenFileState &state)
{
    PoolsOfYear p;
    if (state.ThisYear.sbe) {
        p.general = state.IsSbe;
        p.longLife = state.IsSbe && !state.ThisYear.reform2012;
        p.lowValue = !state.IsSbe;
    } else {
        p.lowValue = state.LargeBusiness;
    }
    p.software = state.ThisYear.softwarePool;
    return p;
}

bool ReportApplies(const ReportEntry &entry, const OpenFileState &state)
{
    const PoolsOfYear pools = PoolsFor(state);
    const QString &t = entry.title;
    const auto names = [&t](const char *pool) { return t.contains(QLatin1String(pool), Qt::CaseInsensitive); };
    // Titles are matched without regard to case, in this order, so a title naming two pools takes
    // the first match; "Pool Journal" uses any() only when no single pool is named.
    if (names("General SBE Pool"))
        return pools.general;
    if (names("Long Life SBE Pool"))
        return pools.longLife;
    if (names("Low Value Pool") || names("Low-Value Pool"))
        return pools.lowValue;
    if (names("Software Pool"))
        return pools.software;
    if (names("Pool Journal"))
        return pools.any();
    return !entry.largeBusiness || state.LargeBusiness;
}

} // namespace fx
