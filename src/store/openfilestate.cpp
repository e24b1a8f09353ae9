/*
 * Turns the company settings row into what the program holds and shows for an open asset file, and
 * reads dates typed into date fields. ApplySettings refills the settings-derived fields of
 * OpenFileState, and CompanySettingsTextsFor builds the display texts. Both pick their tax rules
 * through RegimeFor with the same business-size test. ParseTypedDay tries three date shapes in
 * turn and expands two-digit years around a pivot through ExpandTwoDigitYear.
 */
#include "store/openfilestate.h"

#include "store/codetables.h"
#include "store/systemsettings.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace fx {

void ApplySettings(OpenFileState &state, const SystemSettings &s)
{
    state.CurrentYear = s.currentYear;
    state.LastMonth = s.month;
    // The first month follows the last month of the financial year and wraps from December: a last
    // month of 6 gives 7, and 12 gives 1.
    state.FirstMonth = s.month == 12 ? 1 : s.month + 1;
    state.FinYearStart = s.finYearStart;
    state.FinYearEnd = FinYearEndFor(s.finYearStart);
    // Only a business size of 1 counts as large; every other value is treated as not large.
    state.LargeBusiness = s.businessSize == 1;
    state.IsSbe = s.sts;
    state.Pooling = s.pooling;
    // The financial-year start is moved by (poolingStartYear - currentYear) year periods, so
    // pooling from 2010 in current year 2012 moves it by -2. Without pooling it is the null Day.
    state.PoolingStart = s.pooling ? AddPeriod(PeriodYears, s.poolingStartYear - s.currentYear, s.finYearStart) : Day();
    state.Rolled = s.rolled;
    state.CountryIndex = s.countryIndex;
    state.Epoch = s.epoch;
    // Both regimes use the same last month, so the rules for the following financial year are
    // ready alongside the current ones.
    state.ThisYear = RegimeFor(s.currentYear, s.month, state.LargeBusiness);
    state.NextYear = RegimeFor(s.currentYear + 1, s.month, state.LargeBusiness);
    state.MoneyFormat = MoneyFormatFor(s.currencyInWindows);
    // Derived from MoneyFormat, so it must be set after it.
    state.MoneyFormatBlankZero = BlankZeroFormat(state.MoneyFormat);
}

QString FinancialYearStatusText(int currentYear)
{
    // A year of zero or below, such as the state's default of 0, gives an empty panel text.
    if (currentYear <= 0)
        return QString();
    // Names both calendar years the financial year spans: 2015 gives "Financial Year: 2014 2015".
    return QStringLiteral("Financial Year: %1 %2").arg(currentYear - 1).arg(currentYear);
}

QString AssetFileStatusText(const QString &path)
{
    return QStringLiteral("Asset File: ") + QFileInfo(path).fileName();
}

CompanySettingsTexts CompanySettingsTextsFor(const SystemSettings &s)
{
    CompanySettingsTexts t;
    const QString notActive = QStringLiteral("Not Active");
    const QString active = QStringLiteral("Active");
    // Every pool starts Not Active, and the branches below switch on only those that the regime
    // and settings allow.
    t.PoolStatus_General = t.PoolStatus_LongLife = t.PoolStatus_LowValue = t.PoolStatus_Software = notActive;
    const bool largeBusiness = s.businessSize == 1;
    const YearRegime regime = RegimeFor(s.currentYear, s.month, largeBusiness);

    // Shared by the Non-SBE and Large Business cases, where low-value pooling follows the pooling
    // setting.
    auto lowValueTexts = [&] {
        if (s.pooling) {
            t.PoolStatus_LowValue = active;
            t.Pooled = QStringLiteral("Pooled");
            t.PoolSettings_LowValue = QStringLiteral("New Low-Cost assets are pooled");
        } else {
            t.Pooled = QStringLiteral("Not Pooled");
            t.PoolSettings_LowValue = QStringLiteral("New Low-Cost assets are not pooled");
        }
    };

    // The order of the tests matters: under an SBE regime the sts setting decides before business
    // size is looked at, and a regime without business sizes gives the general text whatever the
    // size.
    if (regime.sbe) {
        if (s.sts) {
            t.TypeOfBusiness = QStringLiteral("SBE Business Taxpayer");
            t.PoolStatus_General = active;
            // Under the 2012 reform regime an SBE taxpayer's long-life pool stays Not Active.
            if (!regime.reform2012)
                t.PoolStatus_LongLife = active;
        } else {
            t.TypeOfBusiness = QStringLiteral("Non-SBE Business Taxpayer");
            lowValueTexts();
        }
    } else if (!regime.businessSize) {
        t.TypeOfBusiness = QStringLiteral("Australian Business Taxpayer");
    } else if (largeBusiness) {
        t.TypeOfBusiness = QStringLiteral("Large Business Taxpayer");
        lowValueTexts();
    } else {
        t.TypeOfBusiness = QStringLiteral("Small Business Taxpayer");
    }
    // The software pool depends on the regime alone, not on the type of business.
    if (regime.softwarePool)
        t.PoolStatus_Software = active;
    t.LastMonth = LongMonthName(s.month);
    t.Country = CountryName(s.countryIndex);
    return t;
}

int ExpandTwoDigitYear(int twoDigitYear, int epoch)
{
    // Only years strictly above the pivot go to 19xx: with a pivot of 30, 45 gives 1945 and 30
    // gives 2030.
    return twoDigitYear > epoch ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

namespace {

std::optional<Day> dayOf(int year, int month, int day)
{
    const Day d = Day::fromYmd(year, month, day);
    // An impossible date such as 31/02 becomes nothing, so it is not mistaken for the null date
    // returned for empty text.
    return d.isNull() ? std::nullopt : std::optional<Day>(d);
}

// A year as typed: two digits read with the pivot, four as they are.
std::optional<int> typedYear(const QString &digits, int pivot)
{
    // Three-digit and longer years are refused.
    if (digits.size() == 2)
        return ExpandTwoDigitYear(digits.toInt(), pivot);
    if (digits.size() == 4)
        return digits.toInt();
    return std::nullopt;
}

} // namespace

std::optional<Day> ParseTypedDay(const QString &text, int pivot)
{
    const QString t = text.trimmed();
    // Empty text is a valid null date; nothing is returned only for text that is not a date.
    if (t.isEmpty())
        return Day();
    // Day, month and year run together: ddmmyyyy or ddmmyy.
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    // Tried first, since the other shapes need separators: "150815" gives day 15, month 8, year 15
    // read with the pivot.
    if (const auto m = packed.match(t); m.hasMatch()) {
        const auto year = typedYear(m.captured(3), pivot);
        return year ? dayOf(*year, m.captured(2).toInt(), m.captured(1).toInt()) : std::nullopt;
    }
    // Year first: yyyy-mm-dd (or with slashes or points).
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    // Four leading digits followed by a separator are read as year first, so no pivot applies.
    if (const auto m = yearFirst.match(t); m.hasMatch())
        return dayOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Day first with any of the usual separators: 15/8/15, 15-08-2015, 15.08.2015, 15 8 2015.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})\\s*[-/. ]\\s*(\\d{1,2})\\s*[-/. ]\\s*(\\d{2}|\\d{4})$"));
    // Spaces may surround the separator, so "15 / 8 / 15" matches too.
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        const auto year = typedYear(m.captured(3), pivot);
        return year ? dayOf(*year, m.captured(2).toInt(), m.captured(1).toInt()) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace fx
