#pragma once

#include "store/day.h"
#include "store/money.h"

namespace fx {

// Period codes of AddPeriod: the character codes of 'd', 'm' and 'y'.
enum PeriodCode : int { PeriodDays = 100, PeriodMonths = 109, PeriodYears = 121 };

// Moves a date by n days, months or years. Month and year moves keep the day of the month,
// lowering it to the last day of a shorter target month. Any other code gives today.
Day AddPeriod(int code, int n, Day date) noexcept;

// The financial year that starts on `start` ends one year later less one day.
Day FinYearEndFor(Day start) noexcept;
// First day of the financial year `year` (the calendar year it ends in) whose last month is
// `lastMonth`: the first day of the month after lastMonth in year - 1 (1 January of `year`
// when lastMonth is 12).
Day FinYearStartFor(int year, int lastMonth) noexcept;

// Year predicates: Y is the calendar year in which the financial year ends, M its last month.
bool SbeEra(int year, int lastMonth) noexcept;
bool BusinessSizeEra(int year, int lastMonth) noexcept;
bool LowValuePoolEra(int year, int lastMonth) noexcept;
bool SoftwarePoolEra(int year, int lastMonth, bool largeBusiness) noexcept;
bool Reform2012Era(int year, int lastMonth) noexcept;
bool ConversionImportEra(int year, int lastMonth) noexcept;

// The six predicates evaluated for one financial year.
struct YearRegime
{
    bool sbe = false;
    bool businessSize = false;
    bool lowValuePool = false;
    bool softwarePool = false;
    bool reform2012 = false;
    bool conversionImport = false;
};
YearRegime RegimeFor(int year, int lastMonth, bool largeBusiness) noexcept;

// The threshold for writing an asset off at purchase: an asset qualifies when its cost is less
// than it. For a small business entity in Australia it is the instant asset write-off threshold
// of the date (kNoUpperLimit during temporary full expensing), which read at the end of an income
// year is also the general small business pool's low-balance threshold.
Money FullDepreciationLimit(Day date, bool isSbe, int countryIndex) noexcept;
// Luxury car tax threshold for a car supplied on `date`.
Money LctThreshold(bool fuelEfficient, Day date) noexcept;
// The car limit for a car first held on `date` (the limit of that financial year).
Money CarLimit(Day date) noexcept;
// Effective life (years) at or above which an SBE asset belongs to the long-life pool.
double LongLifeThresholdYears(Day date) noexcept;
// 150 before 10 May 2006, 200 from then on.
int DiminishingValuePercent(Day date) noexcept;
// GST applies on and after 1 July 2000.
bool IsGstDate(Day date) noexcept;

// x multiplied by itself n times; 1 for n <= 0.
long double Power(long double x, int n) noexcept;

} // namespace fx
