/*
 * Computes book and tax depreciation of one asset for the current financial year, plus a
 * year-by-year schedule of earlier years. Book and tax share a SegmentRule built by makeRule,
 * which picks the formula from method, basis and rate-or-life. They also share a SegmentCounter,
 * which counts days or months from the year's start (or the acquisition) to each segment end. Book
 * treats each in-year revaluation as a segment end, tax uses one segment to the to-date, and the
 * schedule loops over whole earlier years with the rule's schedule flag set. Every formula result
 * passes through RoundFormula before it becomes Money.
 */
#include "depreciation/depreciation.h"

#include "store/calendar.h"
#include "store/codetables.h"
#include "store/openfilestate.h"

#include <cmath>
#include <limits>

namespace fx {
namespace {

// Long double, so every formula that divides by the scale stays in long double.
constexpr long double kScaleLd = 10000.0L;

// Consecutive months differ by one across a calendar year end: December of y gives y*12+12 and
// January of y+1 gives (y+1)*12+1.
int monthIndex(Day d) noexcept
{
    int y, m, dd;
    d.ymd(y, m, dd);
    return y * 12 + m;
}

long double ld(Money m) noexcept
{
    return m.toLongDouble();
}

// Rounds half to even to two decimals, for rates and lives.
double roundTwoDecimals(long double value) noexcept
{
    // Scales to hundredths, rounds with nearbyintl under the current rounding mode, and scales
    // back. For example, 200/3 gives 6666.67, which rounds to 6667, so 66.67.
    return static_cast<double>(std::nearbyintl(value * 100.0L) / 100.0L);
}

bool isDepreciatingMethod(int method) noexcept
{
    return method == MethodDiminishingValue || method == MethodPrimeCost;
}

bool isKnownBasis(int basis) noexcept
{
    return basis == BasisDaily || basis == BasisMonthly;
}

// How one segment is counted and which formula applies.
struct SegmentRule
{
    bool useRate = false;
    bool monthly = false;
    int method = 0;
    bool schedule = false;  // prime cost by life over the cost, not over the remaining life
    long double rate = 0;   // scaled
    long double life = 0;   // scaled
    long double factor = 0; // diminishing-value percentage, scaled
    // In plain years, not scaled; callers set it only for prime cost by life, and it stays 0
    // otherwise.
    long double remainingLife = 0;

    // True when prime cost by life has no life left: the segment takes the whole value.
    bool lifeRunOut() const noexcept
    {
        // Only the prime-cost-by-life branch of amount divides by remainingLife, so a zero or
        // negative value there counts as used up instead of being divided by.
        return !useRate && !schedule && method == MethodPrimeCost && !(remainingLife > 0);
    }

    // Rate wins over method; then diminishing value, then the schedule flag, else prime cost over
    // the remaining life. Daily by rate: base 10000 at 20 % (200000), 73 of 365 days gives
    // 10000*200000/100*73/365/10000 = 400.
    long double amount(long double b, long double days, long double yearDays, long double months) const noexcept
    {
        if (useRate) {
            if (monthly)
                return b * rate / 100 * months / 12 / kScaleLd;
            return b * rate / 100 * days / yearDays / kScaleLd;
        }
        if (method == MethodDiminishingValue) {
            if (monthly)
                return months * b / 12 * factor / life / 100;
            return days * b / yearDays * factor / life / 100;
        }
        if (schedule) {
            if (monthly)
                return months * b / 12 * 1000000.0L / life / 100;
            return days * b / yearDays * 1000000.0L / life / 100;
        }
        if (monthly)
            return months * b / 12 / remainingLife;
        return days * b / yearDays / remainingLife;
    }
};

// Leaves remainingLife and the schedule flag for callers to set. Any basis other than monthly
// counts daily, so callers reject unknown bases first.
SegmentRule makeRule(int method, int basis, bool useRate, Scaled rate, Scaled life, Day acquired) noexcept
{
    SegmentRule r;
    r.useRate = useRate;
    r.monthly = basis == BasisMonthly;
    r.method = method;
    r.rate = static_cast<long double>(rate);
    r.life = static_cast<long double>(life);
    // Scaled like life so factor / life cancels the scale. It is computed for every method but
    // read only by diminishing value.
    r.factor = static_cast<long double>(DiminishingValuePercent(acquired)) * kScaleLd;
    return r;
}

// The running month index of the current year's first segment.
int firstRunningIndex(Day acquired, bool acquiredThisYear, const FinYearContext &fy) noexcept
{
    if (acquiredThisYear)
        return monthIndex(acquired) - (acquired.dayOfMonth() == 1 ? 1 : 0);
    return fy.startIndex - 1;
}

// Walks the segments of the current year: daily from a start day, monthly from a running
// month index. A segment that would end before it starts counts nothing.
struct SegmentCounter
{
    bool monthly = false;
    Day start;
    int running = 0;

    void counts(Day end, long double &days, long double &months) const noexcept
    {
        days = 0;
        months = 0;
        if (monthly) {
            const int m = monthIndex(end) - running;
            // A monthly segment ending in the month already counted, such as a second revaluation
            // in one month, gets 0 months rather than a negative count.
            months = m > 0 ? m : 0;
        } else {
            const int d = (end - start) + 1;
            // Both ends count, so the 10th to the 12th is 3 days; an end before the start gives 0.
            days = d > 0 ? d : 0;
        }
    }
    void advancePast(Day end) noexcept
    {
        // The ended segment took its end month in full, so the next monthly segment counts from
        // the month after it.
        start = end + 1;
        running = monthIndex(end);
    }
};

} // namespace

// A value beyond what the store can hold (an absurd rate or life read from a damaged or
// foreign file) saturates, and a value that is not a number gives 0: converting either to an
// integer as it is would be undefined.
Scaled ToScaled(double value) noexcept
{
    const double scaled = std::nearbyint(value * 10000.0);
    if (std::isnan(scaled))
        return 0;
    // 0x1p63 is 2^63, one above the largest int64; the test is done in double, where 2^63 - 1
    // cannot be held exactly.
    if (scaled >= 0x1p63)
        return std::numeric_limits<Scaled>::max();
    // -2^63 itself fits in int64, so only values below it saturate.
    if (scaled < -0x1p63)
        return std::numeric_limits<Scaled>::min();
    return static_cast<Scaled>(scaled);
}

double FromScaled(Scaled value) noexcept
{
    return static_cast<double>(value) / 10000.0;
}

Money RoundFormula(long double value)
{
    return RoundToCents(Money::fromLongDouble(value));
}

FinancialYear FinancialYearOf(Day date, int firstMonth) noexcept
{
    if (firstMonth < 1 || firstMonth > 12)
        firstMonth = 1;
    const int y = date.year();
    Day first = Day::fromYmd(y, firstMonth, 1);
    if (first > date)
        first = Day::fromYmd(y - 1, firstMonth, 1);
    // Last is the day before the next start, so the inclusive day count is 366 when the year holds
    // a 29 February.
    const Day last = Day::fromYmd(first.year() + 1, firstMonth, 1) - 1;
    return {first, last, (last - first) + 1};
}

FinYearContext MakeFinYearContext(Day start, int firstMonth)
{
    FinYearContext fy;
    fy.start = start;
    fy.end = FinYearEndFor(start);
    fy.firstMonth = (firstMonth < 1 || firstMonth > 12) ? 1 : firstMonth;
    // Days come from the financial year containing start, which is the current year in full only
    // when start is the 1st of firstMonth.
    fy.days = FinancialYearOf(start, fy.firstMonth).days;
    fy.startIndex = monthIndex(start);
    return fy;
}

FinYearContext MakeFinYearContext(Day start)
{
    return MakeFinYearContext(start, start.month());
}

FinYearContext MakeFinYearContext(const OpenFileState &state)
{
    return MakeFinYearContext(state.FinYearStart, state.FirstMonth);
}

namespace {

// The method's percentage over a life or a rate, rounded half to even to two decimals; 0 when
// the method has none or the value is not allowed for it.
double percentOver(int method, double value, bool diminishingAllowed, bool primeCostAllowed, Day acquired) noexcept
{
    long double percent = 0;
    if (method == MethodDiminishingValue && diminishingAllowed)
        percent = DiminishingValuePercent(acquired);
    else if (method == MethodPrimeCost && primeCostAllowed)
        percent = 100;
    else
        return 0;
    // Prime cost with life 3 gives 100/3 = 33.33. With a 200 % factor, rate 40 gives life 5.
    return roundTwoDecimals(percent / static_cast<long double>(value));
}

} // namespace

double RateFromEffectiveLife(int method, double life, Day acquired) noexcept
{
    // The minimum lives of 2 and 1 also keep the division away from zero.
    return percentOver(method, life, life >= 2, life >= 1, acquired);
}

double LifeFromRate(int method, double rate, Day acquired) noexcept
{
    return percentOver(method, rate, rate > 0, rate >= 1, acquired);
}

long double RemainingEffectiveLife(int basis, long double life, Day inside, Day acquired, int firstMonth) noexcept
{
    const FinancialYear current = FinancialYearOf(inside, firstMonth);
    const FinancialYear acquiredYear = FinancialYearOf(acquired, firstMonth);
    long double elapsed = 0;
    if (basis == BasisMonthly) {
        if (acquiredYear.first < current.first) {
            // Counted from the acquisition month to the current year's start, less the acquisition
            // month unless acquired on the 1st. Bought 15 March of y, year starting 1 July of y+1:
            // index difference 16, less 1, gives 15 months, or 1.25 years.
            const int months = monthIndex(current.first) - monthIndex(acquired) - (acquired.dayOfMonth() != 1 ? 1 : 0);
            elapsed = static_cast<long double>(months) / 12;
        }
    } else if (basis == BasisDaily) {
        FinancialYear year = acquiredYear;
        bool first = true;
        while (year.first < current.first) {
            // The first year counts days held from the acquisition to its end, inclusive; later
            // earlier years count in full. Each counts as a share of its own year's days, so 1
            // January to 30 June is 181/365.
            const int held = first ? (year.last - acquired) + 1 : year.days;
            elapsed += static_cast<long double>(held) / static_cast<long double>(year.days);
            first = false;
            year = FinancialYearOf(year.last + 1, firstMonth);
        }
    }
    // Not clamped: a used-up life comes back zero or negative for lifeRunOut to catch.
    return life - elapsed;
}

Money RevaluedValueAt(std::span<const Revaluation> revaluations, Day toDate, Money defaultAmount)
{
    Money value = defaultAmount;
    for (const Revaluation &r : revaluations) {
        // Relies on ascending order: the first later date ends the scan. Equal dates keep
        // overwriting, so the last one in the list wins.
        if (r.date > toDate)
            break;
        value = r.value;
    }
    return value;
}

BookDepreciationResult CalcBookDepreciation(const BookDepreciationInput &in, const FinYearContext &fy)
{
    BookDepreciationResult r;
    // Also true for an asset acquired after this year.
    const bool isNew = in.acquired >= fy.start;
    // Opening value of the year with this year's second elements; earlier years' second
    // elements are already in the opening WDV.
    const Money opening = (isNew ? in.cost : in.openingWdv) + in.secYtd;

    if (in.method == MethodNonDepreciable) {
        // Revaluations dated before this year count here too, since the whole list is searched.
        r.ClosingWdv = RevaluedValueAt(in.revaluations, in.toDate, opening);
        return r;
    }
    if ((in.cost + in.sec + in.secYtd).isZero() || (in.useRate && in.rateScaled == 0)) {
        r.ClosingWdv = opening;
        return r;
    }
    // Checked after the two cases above, so a non-depreciable or valueless asset acquired after
    // the to-date still reports its opening value.
    if (in.acquired > in.toDate)
        return r;
    // A full write-off deducts the cost in the year it was bought and each second element of
    // cost in the year it is incurred.
    if (in.method == MethodFullAtPurchase) {
        // Only YearToDate is set, so the closing value stays zero.
        r.YearToDate = (isNew ? in.cost + in.sec : Money()) + in.secYtd;
        return r;
    }
    if (!in.sold.isNull() && in.sold < fy.start)
        return r;
    // No rule covers these: keep the value and depreciate nothing.
    if (!isDepreciatingMethod(in.method) || !isKnownBasis(in.basis) || (!in.useRate && in.lifeScaled <= 0)) {
        r.ClosingWdv = opening;
        return r;
    }

    Day toDate = in.toDate;
    if (!in.sold.isNull() && in.sold < toDate)
        toDate = in.sold;

    const bool primeCostByRate = in.method == MethodPrimeCost && in.useRate;
    // Prime cost by rate keeps depreciating cost plus all second elements, whatever the opening
    // value is.
    Money base = primeCostByRate ? in.cost + in.sec + in.secYtd : opening;
    Money closing = opening;
    Money ytd;

    SegmentRule rule = makeRule(in.method, in.basis, in.useRate, in.rateScaled, in.lifeScaled, in.acquired);
    // Taken at the year's start, because book prime cost by life spreads the opening value over
    // the years still left.
    if (in.method == MethodPrimeCost && !in.useRate)
        rule.remainingLife = RemainingEffectiveLife(in.basis, static_cast<long double>(in.lifeScaled) / kScaleLd,
                                                    fy.start, in.acquired, fy.firstMonth);

    SegmentCounter counter;
    counter.monthly = rule.monthly;
    counter.start = in.acquired > fy.start ? in.acquired : fy.start;
    counter.running = firstRunningIndex(in.acquired, isNew, fy);
    const long double yearDays = fy.days;

    // When the life has run out, the segment takes the whole current closing value, which turns it
    // into a full write-off.
    auto segment = [&](Day end, Money b) -> Money {
        if (rule.lifeRunOut())
            return closing;
        long double days, months;
        counter.counts(end, days, months);
        return RoundFormula(rule.amount(ld(b), days, yearDays, months));
    };

    // Revaluations before the year are skipped. Each in-year revaluation closes a segment, resets
    // the written-down value and, except for prime cost by rate, resets the base.
    for (const Revaluation &rv : in.revaluations) {
        if (rv.date < fy.start)
            continue;
        if (rv.date > toDate)
            break;
        ytd += segment(rv.date, base);
        closing = rv.value;
        if (!primeCostByRate)
            base = rv.value;
        counter.advancePast(rv.date);
    }

    Money last = base.isZero() ? Money() : segment(toDate, base);
    // Keeps the closing value from going below zero: a value of 1000 with a formula result of 1200
    // takes 1000 and closes at 0.
    if (closing < last)
        last = closing;
    ytd += last;
    closing -= last;
    if (closing < Money()) {
        ytd += closing;
        last = Money();
        closing = Money();
    }
    r.YearToDate = ytd;
    r.LastPeriod = last;
    r.ClosingWdv = closing;
    return r;
}

TaxDepreciationResult CalcTaxDepreciation(const TaxDepreciationInput &in, const FinYearContext &fy)
{
    TaxDepreciationResult r;
    const bool isNew = in.acquired >= fy.start;
    const long double pu = static_cast<long double>(in.privateUseScaled);

    // Checked before anything else, so a pooled asset returns all zero even under a full
    // write-off.
    if (in.pooled && in.pooledDate < in.toDate)
        return r;

    // A full write-off deducts at most the limited cost (a car's cost above the car limit is
    // never deductible) in the year it was bought, and each second element of cost in the year
    // it is incurred; accumulated depreciation still takes the whole cost.
    if (in.method == MethodFullAtPurchase) {
        // (1000000 - pu) is 100 % less private use, both scaled. With 20 % private use on 5000:
        // (1000000-200000)*5000/100/10000 = 4000.
        const auto businessShare = [pu](Money amount) { return RoundFormula((1000000.0L - pu) * ld(amount) / 100 / kScaleLd); };
        const Money limited = isNew ? in.limitedCost : Money();
        r.NotionalDepreciation = limited + in.secYtd;
        r.ActualDepreciation = businessShare(limited) + businessShare(in.secYtd);
        r.FullDepreciation = (isNew ? in.cost : Money()) + in.secYtd;
        return r;
    }

    const bool nothingToDepreciate = (in.cost + in.sec + in.secYtd).isZero() || in.method == MethodNonDepreciable ||
                                     (in.useRate && in.rateScaled == 0) || !isDepreciatingMethod(in.method) ||
                                     !isKnownBasis(in.basis) || (!in.useRate && in.lifeScaled <= 0);
    if (nothingToDepreciate) {
        const Money additions = in.adjustmentYtd + in.secYtd;
        // Values only, with no depreciation. An asset acquired this year opens at its limited cost
        // (actual too) and its cost, not at the opening WDVs.
        if (isNew) {
            r.NotionalWdv = in.limitedCost + additions;
            r.ActualWdv = in.limitedCost + additions;
            r.FullWdv = in.cost + additions;
        } else {
            r.NotionalWdv = in.notionalOwdv + additions;
            r.ActualWdv = in.actualOwdv + additions;
            r.FullWdv = in.owdv + additions;
        }
        return r;
    }

    if (in.acquired > in.toDate || (!in.sold.isNull() && in.sold < fy.start))
        return r;

    Day toDate = in.toDate;
    if (!in.sold.isNull() && in.sold < toDate)
        toDate = in.sold;

    // The balancing-charge sum is added to every base and value below.
    const Money bal = in.balancingCharges;
    // Opening values of an asset from an earlier year plus this year's additions; the actual
    // value takes only the business share of this year's adjustments.
    const Money olderNotional = in.notionalOwdv + in.secYtd + bal + in.adjustmentYtd;
    // Only the business share of this year's adjustments reaches the actual value.
    const Money olderActual =
        in.actualOwdv + in.secYtd + bal + RoundFormula(ld(in.adjustmentYtd) * (1000000.0L - pu) / 100 / kScaleLd);
    const Money olderFull = in.owdv + in.secYtd + bal + in.adjustmentYtd;

    Money notionalBase, fullBase;
    Money notionalWdv, actualWdv, fullWdv;
    if (in.method == MethodDiminishingValue) {
        if (isNew) {
            notionalBase = in.limitedCost + in.secYtd + bal;
            fullBase = in.cost + in.secYtd + bal;
            notionalWdv = actualWdv = notionalBase;
            fullWdv = fullBase;
        } else {
            notionalBase = notionalWdv = olderNotional;
            actualWdv = olderActual;
            fullBase = fullWdv = olderFull;
        }
    } else {
        // By rate, or when new, the base is rebuilt from limited cost or cost plus every second
        // element, adjustment and balancing charge. An older asset by life instead spreads the
        // older values over its remaining life.
        if (in.useRate || isNew) {
            const Money additions = in.sec + in.secYtd + in.adjustment + in.adjustmentYtd + bal;
            notionalBase = in.limitedCost + additions;
            fullBase = in.cost + additions;
        } else {
            notionalBase = olderNotional;
            fullBase = olderFull;
        }
        if (isNew) {
            notionalWdv = actualWdv = notionalBase;
            fullWdv = fullBase;
        } else {
            notionalWdv = olderNotional;
            actualWdv = olderActual;
            fullWdv = olderFull;
        }
    }

    SegmentRule rule = makeRule(in.method, in.basis, in.useRate, in.rateScaled, in.lifeScaled, in.acquired);
    // Taken in the year containing toDate (the sale date when earlier); the book side passes the
    // year's start. Both agree while toDate lies in the current year.
    if (in.method == MethodPrimeCost && !in.useRate)
        rule.remainingLife = RemainingEffectiveLife(in.basis, static_cast<long double>(in.lifeScaled) / kScaleLd,
                                                    toDate, in.acquired, fy.firstMonth);

    Money notional, full;
    // The whole remaining values are written off; the caps below leave each WDV at zero.
    if (rule.lifeRunOut()) {
        notional = notionalWdv;
        full = fullWdv;
    } else {
        SegmentCounter counter;
        counter.monthly = rule.monthly;
        counter.start = in.acquired > fy.start ? in.acquired : fy.start;
        counter.running = firstRunningIndex(in.acquired, isNew, fy);
        long double days, months;
        // One segment from the counter's start to toDate; tax depreciation has no revaluation
        // segments.
        counter.counts(toDate, days, months);
        const long double yearDays = fy.days;
        notional = RoundFormula(rule.amount(ld(notionalBase), days, yearDays, months));
        full = RoundFormula(rule.amount(ld(fullBase), days, yearDays, months));
    }

    if (notionalWdv < notional)
        notional = notionalWdv;
    // Actual is derived from the already capped notional. Notional 1000 with 25 % private use
    // (250000) gives 1000*250000/100/10000 = 250, so actual is 750.
    Money actual = notional - RoundFormula(ld(notional) * pu / 100 / kScaleLd);
    if (actualWdv < actual)
        actual = actualWdv;
    if (fullWdv < full)
        full = fullWdv;

    r.NotionalDepreciation = notional;
    r.NotionalWdv = notionalWdv - notional;
    r.ActualDepreciation = actual;
    r.ActualWdv = actualWdv - actual;
    r.FullDepreciation = full;
    r.FullWdv = fullWdv - full;
    return r;
}

ScheduleTotals BuildPriorYearsSchedule(const ScheduleInput &in, const FinYearContext &fy, std::vector<ScheduleEntry> &entries)
{
    entries.clear();
    ScheduleTotals totals;
    const long double pu = static_cast<long double>(in.privateUseScaled);

    // Only assets acquired before the current year have prior years, and only a positive main base
    // has anything to spread.
    if (in.mainBase <= Money() || in.acquired.isNull() || in.acquired >= fy.start ||
        in.method == MethodNonDepreciable || (in.useRate && in.rateScaled == 0))
        return totals;
    if (in.method != MethodFullAtPurchase && !isDepreciatingMethod(in.method))
        return totals;

    if (in.method == MethodFullAtPurchase || (!in.useRate && in.lifeScaled <= 0)) {
        ScheduleEntry e;
        e.PeriodEnd = in.acquired;
        e.Depreciation = in.mainBase;
        // Goes through fromLongDouble without RoundToCents, unlike the yearly entries below.
        e.PrivatePortion = Money::fromLongDouble(ld(in.secondBase) * pu / 100 / kScaleLd);
        e.Actual = in.secondBase - e.PrivatePortion;
        e.Reduction = e.Depreciation - e.Actual;
        entries.push_back(e);
        totals.Depreciation = e.Depreciation;
        totals.Actual = e.Actual;
        totals.PrivatePortion = e.PrivatePortion;
        return totals;
    }
    if (!isKnownBasis(in.basis))
        return totals;

    SegmentRule rule = makeRule(in.method, in.basis, in.useRate, in.rateScaled, in.lifeScaled, in.acquired);
    // Makes prime cost by life use the whole life instead of remainingLife; rate and diminishing
    // value are chosen first in amount and ignore the flag.
    rule.schedule = true;
    const bool diminishing = in.method == MethodDiminishingValue;

    // Months of the first year: those after the month of acquisition, and that month too when
    // the asset was acquired on the 1st.
    const Day nextMonth = AddPeriod(PeriodMonths, 1, in.acquired);
    // With July as first month and acquisition on the 15th of March, nextMonth falls in April, so
    // 7 - 4 = 3 months. Acquisition in July wraps: 7 - 8 + 12 = 11.
    int firstMonths = fy.firstMonth - nextMonth.month();
    if (firstMonths < 0)
        firstMonths += 12;
    if (nextMonth.dayOfMonth() == 1)
        firstMonths += 1;

    Money mainBase = in.mainBase;
    Money secondBase = in.secondBase;
    Money mainTotal, secondTotal;
    const Day previousYearEnd = fy.start - 1;
    Day segmentStart = in.acquired;
    bool firstYear = true;
    // Starts at the acquisition's financial year and stops once a year would reach into the
    // current one.
    for (FinancialYear year = FinancialYearOf(in.acquired, fy.firstMonth); year.last <= previousYearEnd;
         year = FinancialYearOf(year.last + 1, fy.firstMonth)) {
        // Only the first year counts from the acquisition; later years start on their first day,
        // so they count in full.
        const long double days = (year.last - segmentStart) + 1;
        const long double months = firstYear ? firstMonths : 12;
        const long double yearDays = year.days;
        Money main = RoundFormula(rule.amount(ld(mainBase), days, yearDays, months));
        Money second = RoundFormula(rule.amount(ld(secondBase), days, yearDays, months));
        if (mainBase < main)
            main = mainBase;
        if (secondBase < second)
            second = secondBase;
        // Diminishing value lowers each base by what it took. Prime cost keeps the bases and caps
        // the running totals: with a base of 1000, a total of 900 and a year of 300, the year
        // takes 100.
        if (diminishing) {
            mainBase -= main;
            secondBase -= second;
        } else {
            if (in.mainBase < mainTotal + main)
                main = in.mainBase - mainTotal;
            if (in.secondBase < secondTotal + second)
                second = in.secondBase - secondTotal;
        }
        ScheduleEntry e;
        e.PeriodEnd = year.last;
        e.Depreciation = main;
        // Private use applies only to the second-base depreciation; Reduction is what the
        // main-base figure exceeds the actual by.
        e.PrivatePortion = RoundFormula(ld(second) * pu / 100 / kScaleLd);
        e.Actual = second - e.PrivatePortion;
        e.Reduction = main - e.Actual;
        entries.push_back(e);
        mainTotal += main;
        secondTotal += second;
        totals.Depreciation += main;
        totals.Actual += e.Actual;
        totals.PrivatePortion += e.PrivatePortion;
        segmentStart = year.last + 1;
        firstYear = false;
    }
    return totals;
}

PriorYearsSchedule BuildPriorYearsSchedule(const ScheduleInput &in, const FinYearContext &fy)
{
    PriorYearsSchedule s;
    s.totals = BuildPriorYearsSchedule(in, fy, s.entries);
    return s;
}

} // namespace fx
