/*
 * Decides which page Next leads to in the upgrade assistant, from the page being left and a
 * RouteFacts snapshot; nothing is returned when Next must stay on the page. After the SBE year
 * page, an STS file goes through the general, long-life and software pool pages. Any other file
 * goes through the low-cost pool and, depending on its full-depreciation lists, the over-1000 or
 * over-300 page before the software pool. Two helpers hold the endings that several pages share.
 */
#include "stsconvert/pagerouter.h"

namespace fx {
namespace {

int afterLongLifeMarking(const RouteFacts &f)
{
    // The long-life page is shown only when candidates exist; otherwise the route goes straight to
    // the full depreciation value page.
    return f.longLifeCandidates ? PageLongLifeAssets : PageFullDepreciationValue;
}

int afterUnder300(const RouteFacts &f)
{
    // A large business that pools and has an asset at exactly 1,000.00 goes to PageEquals1000; if
    // any of these facts is false, the route skips to ReadyToGo.
    if (f.largeBusiness && f.pooling && f.equals1000)
        return PageEquals1000;
    return PageReadyToGo;
}

} // namespace

std::optional<int> NextConversionPage(int page, const RouteFacts &f)
{
    switch (page) {
    case PageWarning:
        return PageNewFileName;
    case PageNewFileName:
        return f.sbeYear ? Page2002 : PageReadyToGo;
    case Page2002:
        return PageStsConversionYear;
    case PageStsConversionYear:
        if (!f.sts)
            return PageLowCostPool;
        if (f.pendingBalancing)
            return std::nullopt;
        return PageGeneralPool;
    case PageGeneralPool:
        return PageLongLifePool;
    case PageLongLifePool:
        return PageSoftwarePool;
    case PageSoftwarePool:
        if (!f.sts && f.largeBusiness)
            return PageFullDepreciationValue;
        return PageAssetGroupLife;
    case PageLowCostPool:
        if (f.pooling && f.fullDepreciationOver1000)
            return PageFullDepreciationOver1000;
        if (!f.pooling && f.fullDepreciationOver300)
            return PageFullDepreciationOver300;
        return PageSoftwarePool;
    case PageAssetGroupLife:
        if (f.rateAssets)
            return PageAssetLife;
        return f.sts ? afterLongLifeMarking(f) : PageFullDepreciationValue;
    case PageAssetLife:
        if (f.livesMissing)
            return std::nullopt;
        return f.sts ? afterLongLifeMarking(f) : PageFullDepreciationValue;
    case PageLongLifeAssets:
        return PageFullDepreciationValue;
    case PageFullDepreciationValue:
        if (f.sts)
            return PageReadyToGo;
        return f.under300 ? PageUnder300 : afterUnder300(f);
    case PageUnder300:
        return afterUnder300(f);
    case PageEquals1000:
        if (f.methodsMissing)
            return std::nullopt;
        return PageReadyToGo;
    case PageFullDepreciationOver1000:
    case PageFullDepreciationOver300:
        if (f.methodsMissing)
            return std::nullopt;
        return PageSoftwarePool;
    // Pages with no case, such as PageReadyToGo and PageProgress, lead nowhere.
    default:
        return std::nullopt;
    }
}

} // namespace fx
