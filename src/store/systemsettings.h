#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <array>

namespace fx {

class Database;

// The company settings row of tblSystem. Rates held as CURRENCY are percent numbers
// (18.75 % is Money 18.75).
struct SystemSettings
{
    QString companyName;
    QString address;
    QString abn;
    QString abnBranch;
    QString acn;
    QString tfn;
    QString phone;
    int currentYear = 0;
    int month = 6;
    Day finYearStart;
    int businessSize = 0;
    bool sts = false;
    int epoch = 0;
    bool pooling = false;
    Money poolingLimit;
    int poolingStartYear = 0;
    std::array<Money, 3> poolRates{};
    Money fullDepreciationLimit;
    Day wdvDate;
    std::array<QString, 3> customFields;
    std::array<QString, 3> customLists;
    bool rolled = false;
    std::array<QString, 26> identifiers; // System_A .. System_Z
    bool todoAtStart = false;
    bool currencyInWindows = false;
    int autoNumbering = 0;
    bool filterBeforePrint = false;
    bool taxOnSchedule = false;
    bool promptBackup = false;
    bool promptSession = false;
    bool openPassword = false;
    int todoListChoice = 0;
    int assetInquiryChoice = 0;
    int graphsChoice = 0;
    int reportsItem = 0;
    QString reportsName;
    int pageWidth = 0, pageHeight = 0, top = 0, left = 0, bottom = 0, right = 0, across = 0, down = 0;
    int countryIndex = 0;
    Money dataVersion;
    bool recScanLoaded = false;
    bool recRecLoaded = false;
    int generalPoolLimit = 25;
    std::array<Money, 3> generalPoolRates{};
    bool generalPoolFull = false;
    int longLifePoolLimit = 25;
    std::array<Money, 3> longLifePoolRates{};
    bool longLifePoolFull = false;
    std::array<Money, 4> softwarePoolRates{};
};

// Reads the settings row; throws DbError when the table cannot be read.
SystemSettings LoadSystemSettings(Database &db);
// Writes every column of the settings row.
void SaveSystemSettings(Database &db, const SystemSettings &settings);

} // namespace fx
