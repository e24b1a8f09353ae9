#pragma once

// The depreciation engine: book and tax depreciation of one asset from the first day of the
// current financial year to a date, and the year-by-year depreciation an asset acquired in an
// earlier year has already had.
//
// Everything here is pure: the caller passes the asset's values, its revaluations and its
// balancing-charge sum, and gets the results back as values. Nothing is read from the file and
// nothing is allocated on the heap, except by the schedule, which fills a list the caller may
// reuse. The readers that fetch revaluations and the balancing-charge sum from an open file
// are in depreciationstore.h.
//
// Arithmetic. Every formula is evaluated in long double, in the order the comments show,
// then rounded half to even to 0.0001 and half to even to whole cents (RoundFormula). Sums
// and differences of Money are exact. Rates, lives and the private-use percentage travel
// scaled by 10000 as integers (20 % is 200000, 4.5 years is 45000).
//
// Counting. Daily: both the first and the last day of a segment count. Monthly: a date has the
// month index year * 12 + month; the month of acquisition counts only when the asset was
// acquired on the 1st, and the month in which a segment ends always counts in full.

#include "store/day.h"
#include "store/money.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fx {

struct OpenFileState;

// A percentage, rate or life scaled by 10000.
using Scaled = std::int64_t;
constexpr Scaled kScaleFactor = 10000;

// value * 10000 rounded half to even (how the file's percent and year columns are read).
Scaled ToScaled(double value) noexcept;
// The plain number of a scaled value.
double FromScaled(Scaled value) noexcept;

// Rounds a formula result half to even to 0.0001 and then half to even to whole cents.
Money RoundFormula(long double value);

// The first and last day and the number of days (365 or 366) of a financial year.
struct FinancialYear
{
    Day first;
    Day last;
    int days = 0;
};

// The financial year containing `date` when the year begins on the 1st of `firstMonth`.
FinancialYear FinancialYearOf(Day date, int firstMonth) noexcept;

// The file's current financial year, fixed for a run. Build it once and pass it to every call.
struct FinYearContext
{
    Day start;          // first day of the current financial year (System_Fin_Year_Start)
    Day end;            // start plus one year, less one day
    int firstMonth = 7; // first month of the financial year (System_Month + 1, 13 -> 1)
    int days = 365;     // days of the current financial year
    int startIndex = 0; // month index (year * 12 + month) of start
};
FinYearContext MakeFinYearContext(Day start, int firstMonth);
// The first month is the month of `start`.
FinYearContext MakeFinYearContext(Day start);
// The open file's current year (FinYearStart and FirstMonth).
FinYearContext MakeFinYearContext(const OpenFileState &state);

// Rate per cent for an effective life in years: 150 (acquired before 10 May 2006) or 200 per
// cent over the life for diminishing value (life at least 2), 100 per cent over the life for
// prime cost (life at least 1), rounded half to even to two decimals. 0 otherwise and for every
// other method.
double RateFromEffectiveLife(int method, double life, Day acquired) noexcept;
// The inverse, for a rate typed by the user: rate above 0 for diminishing value, at least 1
// for prime cost; the life is rounded half to even to two decimals. 0 otherwise.
double LifeFromRate(int method, double rate, Day acquired) noexcept;

// Effective life still to run (in years) at the start of the financial year containing
// `inside`: the life less the part of it used in earlier financial years, counted by whole
// months (monthly, the month of acquisition only when acquired on the 1st) or by the share of
// days held in each year (daily). Other bases use nothing. May be zero or negative.
long double RemainingEffectiveLife(int basis, long double life, Day inside, Day acquired, int firstMonth) noexcept;

// One "Revalue Asset" transaction of an asset: its date and the new value.
struct Revaluation
{
    Day date;
    Money value;
};

// The value of the latest revaluation dated on or before `toDate`, or `defaultAmount` when
// there is none. `revaluations` are in ascending date order; of two on the same day the later
// one in the list counts.
Money RevaluedValueAt(std::span<const Revaluation> revaluations, Day toDate, Money defaultAmount);

// ---------------------------------------------------------------------------------------------
// Book depreciation

struct BookDepreciationInput
{
    int method = 0;         // Asset_Book_Depreciation_Method: 0 to 3
    int basis = 0;          // Asset_Book_Depreciation_Calculated: 0 daily, 1 monthly
    bool useRate = false;   // Asset_Use_Rate: the rate is used, else the effective life
    Day acquired;           // Asset_Date_Acquired
    Day toDate;             // depreciate up to and including this day
    Day sold;               // Asset_Date_Sold, null when held
    Scaled rateScaled = 0;  // Asset_Book_Depreciation_Rate * 10000
    Scaled lifeScaled = 0;  // Asset_Book_Depreciation_Life * 10000
    Money cost;             // Asset_Cost
    Money sec;              // Asset_SEC: second elements of earlier years
    Money secYtd;           // Asset_SEC_YTD: second elements of this year
    Money openingWdv;       // Asset_Book_OWDV
    // The asset's revaluations in ascending date order (any range; those from the first day of
    // the year to the to-date end segments, the latest up to the to-date values a
    // non-depreciable asset). Empty when it has none.
    std::span<const Revaluation> revaluations;
};

struct BookDepreciationResult
{
    Money YearToDate; // from the first day of the year to the to-date
    Money LastPeriod; // the segment after the last revaluation (the whole period without one)
    Money ClosingWdv; // written-down value at the to-date
};

// Book depreciation, in this order:
//  1. Non depreciable: no depreciation; closing value = the latest revaluation up to the
//     to-date, else the opening value (cost for an asset acquired this year, else the opening
//     WDV) plus this year's second element.
//  2. No cost and second elements at all, or by rate with a zero rate: no depreciation, closing
//     value = opening value plus this year's second element.
//  3. Acquired after the to-date: all zero.
//  4. Full depreciation at purchase: the cost (and second elements) in the year of acquisition.
//  5. Sold before this year: all zero.
//     A pooled or unknown method, an unknown basis or a zero life without the rate: no
//     depreciation, closing value = opening value plus this year's second element.
//  6. A sale before the to-date ends the period on the sale day (inclusive).
//  7. Base: the opening value, except prime cost by rate, which depreciates cost plus all
//     second elements. Each revaluation from the first day of the year to the to-date ends a
//     segment; the next segment uses the revalued amount as written-down value and (except
//     prime cost by rate) as base. The last segment is capped at the written-down value.
//  Formulas (B base, D days, Y days of the year, M months, R rate and L life scaled, F the
//  diminishing-value percentage scaled, RL remaining life in years):
//     by rate:            daily B * R / 100 * D / Y / 10000     monthly B * R / 100 * M / 12 / 10000
//     diminishing value:  daily D * B / Y * F / L / 100         monthly M * B / 12 * F / L / 100
//     prime cost by life: daily D * B / Y / RL                  monthly M * B / 12 / RL
//  A remaining life of zero or less depreciates the whole written-down value.
BookDepreciationResult CalcBookDepreciation(const BookDepreciationInput &in, const FinYearContext &fy);

// ---------------------------------------------------------------------------------------------
// Tax depreciation

struct TaxDepreciationInput
{
    int method = 0;               // Asset_Tax_Depreciation_Method: 0 to 7
    int basis = 0;                // Asset_Tax_Depreciation_Calculated
    bool useRate = false;         // the tax use-rate flag
    bool pooled = false;          // Asset_Pooled
    Day pooledDate;               // Asset_Date_Pooled
    Money owdv;                   // Asset_Tax_OWDV (full)
    Money actualOwdv;             // Asset_Tax_Actual_OWDV
    Money notionalOwdv;           // Asset_Tax_Notional_OWDV
    Scaled privateUseScaled = 0;  // Asset_Private_Use * 10000
    Money adjustmentYtd;          // Asset_Adjustment_YTD
    Money adjustment;             // Asset_Adjustment
    Money secYtd;                 // Asset_SEC_YTD
    Money sec;                    // Asset_SEC
    Money limitedCost;            // LimitedCost(cost, Asset_Cost_Limit)
    Money cost;                   // Asset_Cost
    Scaled lifeScaled = 0;        // Asset_Tax_Depreciation_Life * 10000
    Scaled rateScaled = 0;        // Asset_Tax_Depreciation_Rate * 10000
    Day sold;                     // Asset_Date_Sold
    Day toDate;
    Day acquired;                 // Asset_Date_Acquired
    Money balancingCharges;       // sum of tblBalance amounts allocated to the asset
};

struct TaxDepreciationResult
{
    Money NotionalDepreciation; // on the limited cost, ignoring private use
    Money NotionalWdv;
    Money ActualDepreciation;   // notional less the private-use share: the deductible amount
    Money ActualWdv;
    Money FullDepreciation;     // on the full cost: what accumulated depreciation is credited
    Money FullWdv;
};

// The cost limit when it is non-zero and less than the cost, otherwise the cost.
constexpr Money LimitedCost(Money cost, Money costLimit)
{
    return (!costLimit.isZero() && costLimit < cost) ? costLimit : cost;
}

// Tax depreciation, in this order:
//  1. Pooled, with the pooled date before the to-date: all zero.
//  2. Full depreciation at purchase: in the year of acquisition notional = the limited cost,
//     actual = the limited cost less private use, full = cost; later nothing. All values 0.
//  3. No cost and second elements, non depreciable, by rate with a zero rate, and (no rule
//     applies) a pooled or unknown method, an unknown basis, a zero life without the rate: no
//     depreciation; values = opening values (the limited cost and the cost for an asset
//     acquired this year) plus this year's adjustments and second elements.
//  4. Acquired after the to-date, or sold before this year: all zero.
//  5. A sale before the to-date ends the period on the sale day.
//  6. Bases (BAL the balancing charges, LC the limited cost, PU the private use):
//     diminishing value, acquired this year: notional = actual = LC + SEC_YTD + BAL,
//       full = cost + SEC_YTD + BAL;
//     diminishing value, older: notional = notional OWDV + SEC_YTD + BAL + ADJ_YTD,
//       actual = actual OWDV + SEC_YTD + BAL + ADJ_YTD * (100 - PU) / 100,
//       full = OWDV + SEC_YTD + BAL + ADJ_YTD;
//     prime cost by rate or acquired this year: LC (full: cost) + SEC + SEC_YTD + ADJ + ADJ_YTD
//       + BAL; older prime cost by life: the older diminishing-value bases.
//     The opening values equal the bases, except for older prime cost, whose values are the
//     older diminishing-value ones.
//  7. Notional and full by the book formulas (no revaluations), prime cost by life with the
//     remaining life at the to-date.
//  8. Notional is capped at its value; actual = notional - RoundFormula(notional * PU / 100 /
//     10000), capped at the actual value; full is capped at the full value.
TaxDepreciationResult CalcTaxDepreciation(const TaxDepreciationInput &in, const FinYearContext &fy);

// ---------------------------------------------------------------------------------------------
// Prior years' schedule

struct ScheduleInput
{
    int method = 0;
    int basis = 0;
    Scaled privateUseScaled = 0;
    bool useRate = false;
    Money secondBase; // the book side passes the cost, the tax side the limited cost
    Money mainBase;   // the cost
    Scaled lifeScaled = 0;
    Scaled rateScaled = 0;
    Day acquired;
};

// One financial year of the prior-years schedule.
struct ScheduleEntry
{
    Day PeriodEnd;        // last day of the year (the acquisition date for a full write-off)
    Money Depreciation;   // the year's depreciation on the main base
    Money Actual;         // the year's depreciation on the second base less PrivatePortion
    Money Reduction;      // Depreciation - Actual
    Money PrivatePortion; // the private-use share of the second-base depreciation
};

struct ScheduleTotals
{
    Money Depreciation;
    Money Actual;
    Money PrivatePortion;
};

// The depreciation of every financial year from the acquisition to the year before the current
// one. `entries` is cleared first and then filled (its capacity is kept, so a caller may reuse
// one list). Returns the totals; Totals.Depreciation is the prior depreciation.
//  - Nothing when the main base is not above 0, the asset was acquired in the current year or
//    later, the method is non depreciable, by rate with a zero rate, and (no rule applies) a
//    pooled or unknown method or an unknown basis.
//  - Full depreciation at purchase, or a zero life without the rate: one entry dated the
//    acquisition, the whole main base; the private portion is rounded to 0.0001 only.
//  - Otherwise one entry per year; prime cost by life uses cost over life (daily
//    D * B / Y * 1000000 / L / 100, monthly M * B / 12 * 1000000 / L / 100). Each year is
//    capped at the base left (diminishing value) or so that the totals never exceed the bases
//    (prime cost). The private portion is RoundFormula(second * PU / 100 / 10000).
ScheduleTotals BuildPriorYearsSchedule(const ScheduleInput &in, const FinYearContext &fy, std::vector<ScheduleEntry> &entries);

struct PriorYearsSchedule
{
    std::vector<ScheduleEntry> entries;
    ScheduleTotals totals;
};
PriorYearsSchedule BuildPriorYearsSchedule(const ScheduleInput &in, const FinYearContext &fy);

} // namespace fx
