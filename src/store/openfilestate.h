#pragma once

#include "store/calendar.h"
#include "store/day.h"
#include "store/passwords.h"

#include <QString>

namespace fx {

struct SystemSettings;

// What the program keeps in memory about the open asset file, refilled from tblSystem each
// time the file is loaded and after every change of the settings.
struct OpenFileState
{
    QString CurrentFile;
    QString LastFolder;
    int CurrentYear = 0;
    int LastMonth = 6;
    int FirstMonth = 7;
    Day FinYearStart;
    Day FinYearEnd;
    bool LargeBusiness = false;
    bool IsSbe = false;
    bool Pooling = false;
    Day PoolingStart; // only when Pooling
    bool Rolled = false;
    int CountryIndex = 0;
    int Epoch = 0;
    YearRegime ThisYear; // the year predicates for (CurrentYear, LastMonth)
    YearRegime NextYear; // and for (CurrentYear + 1, LastMonth)
    QString MoneyFormat;
    QString MoneyFormatBlankZero;
    AccessRights Rights;
};

// Fills the settings-derived fields of the state; CurrentFile, LastFolder and Rights are kept.
void ApplySettings(OpenFileState &state, const SystemSettings &settings);

// The two status-bar panel texts of the open file.
QString FinancialYearStatusText(int currentYear);
QString AssetFileStatusText(const QString &path);

// The calculated company-settings texts shown with the settings row.
struct CompanySettingsTexts
{
    QString TypeOfBusiness;
    QString PoolStatus_General;
    QString PoolStatus_LongLife;
    QString PoolStatus_LowValue;
    QString PoolStatus_Software;
    QString Pooled;
    QString PoolSettings_LowValue;
    QString LastMonth;
    QString Country;
};
CompanySettingsTexts CompanySettingsTextsFor(const SystemSettings &settings);

// A two-digit year typed into a date field: above the pivot it is 19xx, otherwise 20xx.
int ExpandTwoDigitYear(int twoDigitYear, int epoch);

// Reads a date as the date fields take it: day, month and year separated by "/", "-", "." or
// a space (15/8/15, 15-08-2015), run together (15082015, 150815), or year first (2015-08-15).
// Digits only, a year of two or four of them; a two-digit year is read with the pivot. An
// empty text is the null date; nothing when it is no date.
std::optional<Day> ParseTypedDay(const QString &text, int pivot);

} // namespace fx
