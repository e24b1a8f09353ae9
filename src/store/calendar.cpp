#include "store/calendar.h"

#include <iterator>

namespace fx {

Day AddPeriod(int code, int n, Day date) noexcept
{
    int y, m, d;
    date.ymd(y, m, d);
    switch (code) {
    case PeriodDays:
        return date + n;
    case PeriodMonths: {
        int month = m + n;
        if (month < 0) {
            y -= (-month) / 12 + 1;
            month = 12 - (-month) % 12;
        } else {
            y += month / 12;
            month = month % 12;
        }
        if (month == 0) {
            month = 12;
            --y;
        }
        if (d > DaysInMonth(y, month))
            d = DaysInMonth(y, month);
        return Day::fromYmd(y, month, d);
    }
    case PeriodYears:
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
    return (SbeEra(year, lastMonth) || largeBusiness) && (year > 1998 || (year == 1998 && lastMonth > 4));
}

bool Reform2012Era(int year, int lastMonth) noexcept
{
    return year > 2012 || (year == 2012 && lastMonth > 6);
}

bool ConversionImportEra(int year, int lastMonth) noexcept
{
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

Money FullDepreciationLimit(Day date, bool isSbe, int countryIndex) noexcept
{
    if (countryIndex != 0)
        return Money::fromUnits(500);
    if (!isSbe)
        return Money::fromUnits(300);
    if (date < Day::fromYmd(2015, 5, 12)) {
        if (date >= Day::fromYmd(2012, 7, 1) && date < Day::fromYmd(2014, 1, 1))
            return Money::fromUnits(6500);
        return Money::fromUnits(1000);
    }
    return Money::fromUnits(20000);
}

namespace {

struct CarThresholdRow
{
    int upToJune30Of; // applies to dates on or before 30 June of this year
    std::int64_t lctDollars;
    std::int64_t carLimitDollars;
};

constexpr CarThresholdRow kCarThresholds[] = {
    {1985, 0, 0},         {1986, 26660, 26660}, {1987, 29646, 29646}, {1988, 34775, 34775},
    {1989, 39331, 39331}, {1990, 42910, 42910}, {1991, 45056, 45056}, {1992, 45462, 45462},
    {1993, 47280, 47280}, {1994, 48415, 48415}, {1995, 51271, 51271}, {1996, 52912, 52912},
    {2002, 55134, 55134}, {2007, 57009, 57009}, {2008, 57123, 57123}, {2010, 57180, 57180},
    {2012, 57466, 57466}, {2013, 59133, 57466}, {2014, 60316, 57466},
};
constexpr CarThresholdRow kCarThresholdsLater = {0, 61884, 57466};

const CarThresholdRow &carThresholdRowFor(Day date) noexcept
{
    for (const CarThresholdRow &row : kCarThresholds) {
        if (date <= Day::fromYmd(row.upToJune30Of, 6, 30))
            return row;
    }
    return kCarThresholdsLater;
}

} // namespace

Money LctThreshold(bool fuelEfficient, Day date) noexcept
{
    if (fuelEfficient) {
        if (date <= Day::fromYmd(2009, 6, 30))
            return Money();
        if (date <= Day::fromYmd(2010, 6, 30))
            return Money::fromUnits(75000);
        return Money::fromUnits(75375);
    }
    return Money::fromUnits(carThresholdRowFor(date).lctDollars);
}

Money CarLimit(Day date) noexcept
{
    return Money::fromUnits(carThresholdRowFor(date).carLimitDollars);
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
