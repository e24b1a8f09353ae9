/*
 * Date arithmetic and dated rules for depreciation and tax. AddPeriod shifts a date and underlies
 * the financial-year bounds. The era predicates judge a financial year by the calendar year it
 * ends in and its last month, and RegimeFor gathers them into one YearRegime. Dated amounts come
 * from the built-in statutory tables for the given date, while the other date rules are fixed
 * cut-over dates in the code.
 */
#include "store/calendar.h"

#include "store/statutorytables.h"

namespace fx {

Day AddPeriod(int code, int n, Day date) noexcept
{
    int y, m, d;
    date.ymd(y, m, d);
    switch (code) {
    case PeriodDays:
        return date + n;
    case PeriodMonths: {
        // month may fall outside 1..12 here and is normalised below. November (11) + 3 gives 14,
        // so y + 1 and month 2; January (1) - 3 gives -2, so y - 1 and month 10.
        int month = m + n;
        if (month < 0) {
            y -= (-month) / 12 + 1;
            month = 12 - (-month) % 12;
        } else {
            y += month / 12;
            month = month % 12;
        }
        // A multiple of 12 leaves 0, which means December of the year before. December + 12 gives
        // 24, so y + 2, then month 12 and y + 1 in all.
        if (month == 0) {
            month = 12;
            --y;
        }
        // The day is clamped to the target month, so 31 January + 1 month gives the last day of
        // February.
        if (d > DaysInMonth(y, month))
            d = DaysInMonth(y, month);
        return Day::fromYmd(y, month, d);
    }
    case PeriodYears:
        // The same clamp turns 29 February + 1 year into 28 February.
        y += n;
        if (d > DaysInMonth(y, m))
            d = DaysInMonth(y, m);
        return Day::fromYmd(y, m, d);
    default:
        return Day::today();
    }
}

Day FinYearEndFor(Day start) noexcept
{
    // A start of 1 July 2020 gives 1 July 2021 less one day, which is 30 June 2021.
    return AddPeriod(PeriodYears, 1, start) - 1;
}

Day FinYearStartFor(int year, int lastMonth) noexcept
{
    if (lastMonth >= 12)
        return Day::fromYmd(year, 1, 1);
    return Day::fromYmd(year - 1, lastMonth + 1, 1);
}

bool SbeEra(int year, int lastMonth) noexcept
{
    return year > 2002 || (year == 2002 && lastMonth > 5);
}

bool BusinessSizeEra(int year, int lastMonth) noexcept
{
    return (year == 1999 && lastMonth > 8) || year == 2000 || year == 2001 || (year == 2002 && lastMonth < 6);
}

bool LowValuePoolEra(int year, int lastMonth) noexcept
{
    return year > 2001 || (year == 2001 && lastMonth > 5);
}

bool SoftwarePoolEra(int year, int lastMonth, bool largeBusiness) noexcept
{
    // Besides SBE era or a large business, the financial year must also end after April 1998.
    return (SbeEra(year, lastMonth) || largeBusiness) && (year > 1998 || (year == 1998 && lastMonth > 4));
}

bool Reform2012Era(int year, int lastMonth) noexcept
{
    return year > 2012 || (year == 2012 && lastMonth > 6);
}

bool ConversionImportEra(int year, int lastMonth) noexcept
{
    // True only for the first year whose previous year was in the SBE era while the year before
    // that was not. With lastMonth 6 that year is 2003.
    return SbeEra(year - 1, lastMonth) && !SbeEra(year - 2, lastMonth);
}

YearRegime RegimeFor(int year, int lastMonth, bool largeBusiness) noexcept
{
    YearRegime r;
    r.sbe = SbeEra(year, lastMonth);
    r.businessSize = BusinessSizeEra(year, lastMonth);
    r.lowValuePool = LowValuePoolEra(year, lastMonth);
    r.softwarePool = SoftwarePoolEra(year, lastMonth, largeBusiness);
    r.reform2012 = Reform2012Era(year, lastMonth);
    r.conversionImport = ConversionImportEra(year, lastMonth);
    return r;
}

namespace {

Money valueOn(StatutoryTableId table, Day date) noexcept
{
    const StatutoryPeriod &period = BuiltInStatutoryTable(table).periodOn(date);
    // A period without a value means the amount has no upper limit.
    return period.value.value_or(kNoUpperLimit);
}

} // namespace

Money FullDepreciationLimit(Day date, bool isSbe, int countryIndex) noexcept
{
    // Index 0 of Countries() is Australia. Any other country gets a fixed 500, and a non-SBE in
    // Australia gets a fixed 300.
    if (countryIndex != 0)
        return Money::fromUnits(500);
    if (!isSbe)
        return Money::fromUnits(300);
    return valueOn(StatutoryTableId::InstantAssetWriteOff, date);
}

Money LctThreshold(bool fuelEfficient, Day date) noexcept
{
    return valueOn(fuelEfficient ? StatutoryTableId::LctThresholdFuelEfficient : StatutoryTableId::LctThreshold, date);
}

Money CarLimit(Day date) noexcept
{
    return valueOn(StatutoryTableId::CarLimit, date);
}

double LongLifeThresholdYears(Day date) noexcept
{
    return date < Day::fromYmd(2012, 7, 1) ? 25.0 : 999.0;
}

int DiminishingValuePercent(Day date) noexcept
{
    return date < Day::fromYmd(2006, 5, 10) ? 150 : 200;
}

bool IsGstDate(Day date) noexcept
{
    return date >= Day::fromYmd(2000, 7, 1);
}

long double Power(long double x, int n) noexcept
{
    long double r = 1.0L;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}

} // namespace fx
