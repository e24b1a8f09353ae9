/*
 * Decides the order of pages in the year-end wizard, using no state of its own. EoyRegimeFor works
 * out the regime of the closing year and the next year once. NextEoyPage maps a page, that regime
 * and the facts gathered so far to the following page. EoyPagesVisited replays NextEoyPage from
 * the warning page to list the whole route.
 */
#include "yearend/eoyrouter.h"

namespace fx {

EoyRegime EoyRegimeFor(int year, int lastMonth, int businessSize, int countryIndex)
{
    EoyRegime r;
    r.year = year;
    r.lastMonth = lastMonth;
    // Only a business size of 1 counts as large; any country index other than 0 counts as
    // non-Australian.
    r.largeBusiness = businessSize == 1;
    r.nonAustralian = countryIndex != 0;
    r.thisYear = RegimeFor(year, lastMonth, r.largeBusiness);
    // The next year's regime is the same test applied to year + 1, with the same last month and
    // size.
    r.nextYear = RegimeFor(year + 1, lastMonth, r.largeBusiness);
    return r;
}

int NextEoyPage(int page, const EoyRegime &r, const EoyRouteFacts &facts)
{
    // The SBE pools' pages lead to the effective lives only while no asset is pooled yet.
    const auto afterSbePoolPage = [&] {
        // Leaving an SBE pool page goes to the group lives page only when no asset is pooled yet
        // and some asset is depreciated by rate; otherwise it goes to the software pool page.
        if (facts.assetsInSbePools || !facts.rateAssets)
            return int(EoyPageSoftwarePool);
        return int(EoyPageGroupLives);
    };
    switch (page) {
    case EoyPageWarning:
        // The tests are tried in order and the first that holds wins. For example, a
        // non-Australian file goes to the group lives page even when the year is an SBE year.
        if (r.nonAustralian)
            return EoyPageGroupLives;
        if (r.thisYear.sbe)
            return EoyPageSbeTypeChange;
        if (r.nextYear.sbe)
            return EoyPageEnteringSbe;
        if (r.nextYear.lowValuePool && r.largeBusiness)
            return EoyPageLowValuePool;
        if (r.nextYear.businessSize && !r.thisYear.businessSize)
            return EoyPageBusinessType;
        // The software pool page is shown only when the next year has the pool and this year lacks
        // it.
        if (r.thisYear.softwarePool || !r.nextYear.softwarePool)
            return EoyPageReady;
        return EoyPageSoftwarePool;
    case EoyPageBusinessType:
        return EoyPageReady;
    case EoyPageEnteringSbe:
    case EoyPageSbeTypeChange:
        return facts.sbeChosen ? EoyPageGeneralPool : EoyPageLowValuePool;
    case EoyPageGroupLives:
        return EoyPageAssetLives;
    case EoyPageAssetLives:
        if (!facts.sbeChosen)
            return EoyPageLowValuePool;
        // The long-life page is skipped when assets are already pooled or there is nothing to
        // list.
        if (facts.assetsInSbePools || !facts.longLifeCandidates)
            return EoyPageSoftwarePool;
        return EoyPageLongLifeAssets;
    case EoyPageLongLifeAssets:
        return EoyPageSoftwarePool;
    case EoyPageLowValuePool:
        return r.nextYear.sbe ? EoyPageSoftwarePool : EoyPageReady;
    case EoyPageGeneralPool:
        // A next year under reform2012 skips the long-life pool page.
        return r.nextYear.reform2012 ? afterSbePoolPage() : int(EoyPageLongLifePool);
    case EoyPageLongLifePool:
        return afterSbePoolPage();
    case EoyPageSoftwarePool:
    case EoyPageFullDepreciationLimit:
        return EoyPageReady;
    default:
        // The ready page, and any unknown page, lead to the progress page.
        return EoyPageProgress;
    }
}

QList<int> EoyPagesVisited(const EoyRegime &regime, const EoyRouteFacts &facts)
{
    QList<int> pages{EoyPageWarning};
    // The size cap stops the loop at 14 pages, so a route that never reached the ready page would
    // end instead of repeating the progress page forever.
    while (pages.last() != EoyPageReady && pages.size() <= EoyPageProgress)
        pages << NextEoyPage(pages.last(), regime, facts);
    return pages;
}

QString EoyPageTitle(int page)
{
    switch (page) {
    case EoyPageWarning:
        return QStringLiteral("Start a New Year");
    case EoyPageBusinessType:
        return QStringLiteral("Business Type");
    case EoyPageEnteringSbe:
        return QStringLiteral("Entering SBE / Non-SBE period");
    case EoyPageSbeTypeChange:
        return QStringLiteral("Changing Business Type");
    case EoyPageGroupLives:
        return QStringLiteral("Define the Effective Life for Asset Groups");
    case EoyPageAssetLives:
        return QStringLiteral("Confirm the Effective Life of your Assets");
    case EoyPageLongLifeAssets:
        return QStringLiteral("The Long Life Asset option");
    case EoyPageLowValuePool:
        return QStringLiteral("Setting the Limits of the Low-Value Pool");
    case EoyPageGeneralPool:
        return QStringLiteral("General SBE Pool");
    case EoyPageLongLifePool:
        return QStringLiteral("Long Life SBE Pool");
    case EoyPageSoftwarePool:
        return QStringLiteral("Software Development Pool");
    case EoyPageFullDepreciationLimit:
        return QStringLiteral("Full Depreciation Limit");
    case EoyPageReady:
        return QStringLiteral("Ready to go!");
    case EoyPageProgress:
        return QStringLiteral("Processing EOY. Please wait ...");
    default:
        // An unknown page has an empty title.
        return QString();
    }
}

} // namespace fx
