#include "independentdepreciation.h"

#include <cmath>

namespace fx::test {
namespace {

struct YearSpan
{
    Day start;
    Day end;
    int days = 0;
};

// The financial year (first month `firstMonth`) that holds `d`.
YearSpan yearHolding(Day d, int firstMonth)
{
    YearSpan y;
    y.start = Day::fromYmd(d.year(), firstMonth, 1);
    if (y.start > d)
        y.start = Day::fromYmd(d.year() - 1, firstMonth, 1);
    y.end = Day::fromYmd(y.start.year() + 1, firstMonth, 1) - 1;
    y.days = y.end - y.start + 1;
    return y;
}

int monthIndex(Day d)
{
    return d.year() * 12 + d.month();
}

// A formula's result in ten-thousandths: to the nearest 0.0001, then to whole cents, each
// half to even (the default rounding mode of the machine is to nearest, ties to even).
Money toCents(long double raw)
{
    const long double tenThousandths = std::nearbyintl(raw);
    return Money::fromRaw(static_cast<std::int64_t>(std::nearbyintl(tenThousandths / 100.0L)) * 100);
}

long double scaled(double value)
{
    return static_cast<long double>(std::llround(value * 10000.0));
}

// Years of effective life left at the start of the year holding `inside`.
long double remainingLife(const DepreciationTerms &t, Day inside, Day acquired, int firstMonth)
{
    const YearSpan current = yearHolding(inside, firstMonth);
    const YearSpan first = yearHolding(acquired, firstMonth);
    long double elapsed = 0;
    if (t.basis == 1) {
        if (first.start < current.start)
            elapsed = static_cast<long double>(monthIndex(current.start) - monthIndex(acquired)
                                               - (acquired.dayOfMonth() != 1 ? 1 : 0))
                      / 12.0L;
    } else {
        for (YearSpan y = first; y.start < current.start; y = yearHolding(y.end + 1, firstMonth)) {
            const int held = y.start == first.start ? y.end - acquired + 1 : y.days;
            elapsed += static_cast<long double>(held) / y.days;
        }
    }
    return static_cast<long double>(t.life) - elapsed;
}

// The period of one side's segment from the later of acquisition and the year start to `to`:
// days (both ends counted) or months (the acquisition month only when acquired on the 1st,
// the month of `to` always).
long double periodOf(const DepreciationTerms &t, Day acquired, Day yearStart, Day to)
{
    const bool acquiredThisYear = acquired >= yearStart;
    if (t.basis == 1) {
        const int running = acquiredThisYear ? monthIndex(acquired) - (acquired.dayOfMonth() == 1 ? 1 : 0)
                                             : monthIndex(yearStart) - 1;
        return monthIndex(to) - running;
    }
    return (to - (acquiredThisYear ? acquired : yearStart)) + 1;
}

// One segment's depreciation on base `base`, evaluated in the order the formulas are written.
// Prime cost by life divides by the remaining life `rl` (which the caller has checked is
// positive).
Money segment(const DepreciationTerms &t, Money base, long double period, int yearDays, long double rl, Day acquired)
{
    const long double b = static_cast<long double>(base.raw());
    const long double periodsPerYear = t.basis == 1 ? 12.0L : static_cast<long double>(yearDays);
    if (t.useRate)
        return toCents(b * scaled(t.rate) / 100 * period / periodsPerYear / 10000);
    if (t.method == 0) {
        const long double percent = acquired < Day::fromYmd(2006, 5, 10) ? 1500000.0L : 2000000.0L;
        return toCents(period * b / periodsPerYear * percent / scaled(t.life) / 100);
    }
    return toCents(period * b / periodsPerYear / rl);
}

} // namespace

WrittenDownValues AcquisitionValues(const SimpleAsset &asset)
{
    return {asset.cost, asset.cost, asset.limitedCost, asset.limitedCost};
}

YearFigures ExpectedYearFigures(const SimpleAsset &asset, Day yearStart, Day toDate, const WrittenDownValues &opening)
{
    const int firstMonth = yearStart.month();
    const YearSpan year = yearHolding(yearStart, firstMonth);
    const bool acquiredThisYear = asset.acquired >= yearStart;
    const WrittenDownValues start = acquiredThisYear ? AcquisitionValues(asset) : opening;
    YearFigures f;
    f.closing = start;
    if (asset.acquired > toDate)
        return f;

    // Book: prime cost by rate runs on cost, everything else on the opening value.
    {
        const DepreciationTerms &t = asset.book;
        const Money base = t.method == 1 && t.useRate ? asset.cost : start.book;
        const long double rl = t.method == 1 && !t.useRate
                                   ? remainingLife(t, acquiredThisYear ? asset.acquired : yearStart, asset.acquired, firstMonth)
                                   : 1;
        Money dep = rl > 0 ? segment(t, base, periodOf(t, asset.acquired, yearStart, toDate), year.days, rl, asset.acquired)
                           : start.book;
        dep = std::min(dep, start.book);
        f.book = dep;
        f.closing.book = start.book - dep;
    }

    // Tax: notional on the limited cost, full on the cost; prime cost by rate, and an asset
    // of this year, start from those, an older asset from its opening values.
    {
        const DepreciationTerms &t = asset.tax;
        const bool onCost = acquiredThisYear || (t.method == 1 && t.useRate);
        const Money notionalBase = onCost ? asset.limitedCost : start.notional;
        const Money fullBase = onCost ? asset.cost : start.full;
        const long double rl = t.method == 1 && !t.useRate ? remainingLife(t, toDate, asset.acquired, firstMonth) : 1;
        const long double period = periodOf(t, asset.acquired, yearStart, toDate);
        Money notional = rl > 0 ? segment(t, notionalBase, period, year.days, rl, asset.acquired) : start.notional;
        Money full = rl > 0 ? segment(t, fullBase, period, year.days, rl, asset.acquired) : start.full;
        notional = std::min(notional, start.notional);
        const long double privateShare =
            static_cast<long double>(notional.raw()) * scaled(asset.privateUse) / 100 / 10000;
        Money actual = notional - toCents(privateShare);
        actual = std::min(actual, start.actual);
        full = std::min(full, start.full);
        f.notional = notional;
        f.actual = actual;
        f.full = full;
        f.closing.notional = start.notional - notional;
        f.closing.actual = start.actual - actual;
        f.closing.full = start.full - full;
    }
    return f;
}

} // namespace fx::test
