#pragma once

// The pages of the "Start a New Year" wizard and the order in which it shows them: which page
// follows which depends on the tax regime of the closing year and of the next one, on the
// business's choices and on a few facts read from the file when a page is left. Pure
// functions, so the whole route of any file can be worked out without a window.

#include "store/calendar.h"

#include <QList>
#include <QString>

namespace fx {

enum EoyPage : int {
    EoyPageWarning = 0,
    EoyPageBusinessType = 1,
    EoyPageEnteringSbe = 2,
    EoyPageSbeTypeChange = 3,
    EoyPageGroupLives = 4,
    EoyPageAssetLives = 5,
    EoyPageLongLifeAssets = 6,
    EoyPageLowValuePool = 7,
    EoyPageGeneralPool = 8,
    EoyPageLongLifePool = 9,
    EoyPageSoftwarePool = 10,
    EoyPageFullDepreciationLimit = 11, // no route leads here
    EoyPageReady = 12,
    EoyPageProgress = 13,
};

// The regime tests of the closing year Y and of the next year N (with the file's last month
// and business size), worked out once when the wizard opens.
struct EoyRegime
{
    int year = 0; // Y
    int lastMonth = 6;
    YearRegime thisYear;
    YearRegime nextYear;
    bool nonAustralian = false; // System_Country_Index other than 0
    bool largeBusiness = false; // System_Business_Size = 1
};
EoyRegime EoyRegimeFor(int year, int lastMonth, int businessSize, int countryIndex);

// What the routing reads when a page is left forward.
struct EoyRouteFacts
{
    bool sbeChosen = false;
    bool assetsInSbePools = false;   // an asset is in the general or long-life SBE pool
    bool rateAssets = false;         // an asset is depreciated by rate (Asset_Use_Rate)
    bool longLifeCandidates = false; // the long-life asset list is not empty
};

// The page that follows `page` when it is left forward. The ready page leads to the progress
// page (Finish).
int NextEoyPage(int page, const EoyRegime &regime, const EoyRouteFacts &facts);
// Every page shown from the warning page up to and including the ready page.
QList<int> EoyPagesVisited(const EoyRegime &regime, const EoyRouteFacts &facts);

QString EoyPageTitle(int page);

} // namespace fx
