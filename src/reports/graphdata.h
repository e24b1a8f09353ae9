#pragma once

// The data behind "Graphs": a pie of asset values by asset group or by the cards of one role,
// and a time line of the cost of acquisitions (or the sale amounts of disposals) by month,
// summed over points of one to six months with a running total.

#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace fx {

class Database;

enum class ChartType { Pie = 0, TimeLine = 1 };
const QStringList &ChartTypeCaptions(); // "Pie Chart", "Time Line"

// --- pie ----------------------------------------------------------------------------------------

// "Display:" of the pie.
enum class PieDisplay { AssetGroups = 0, Location, CostCentre, Vendor, Custodian };
const QStringList &PieDisplayCaptions();
// "Show Values:" of the pie: cost, book and tax opening written-down values, book and tax
// depreciation accumulated before the year (the dated captions name the year's first day).
enum class PieValue { Cost = 0, BookOwdv, TaxOwdv, BookAccumulated, TaxAccumulated };
QStringList PieValueCaptions(Day finYearStart);

struct PieSlice
{
    QString title;
    std::array<Money, 5> values{}; // by PieValue
    Money value(PieValue which) const { return values[std::size_t(which)]; }
};

// One slice per group, or per card of the role that assets name; an asset without a card of
// the role is in no slice.
std::vector<PieSlice> LoadPieSlices(Database &db, PieDisplay display);

// A slice's value as its label shows it: "$#,##0.##" (cents only when there are any).
QString GraphAmountText(Money amount);
// The label of a slice: its title and value.
QString PieSliceLabel(const PieSlice &slice, PieValue which);

// --- time line ----------------------------------------------------------------------------------

// "Display:" of the time line: every asset, or those of one group or card.
enum class TimeLineDisplay { AllAssets = 0, AssetGroups, Location, CostCentre, Vendor, Custodian };
const QStringList &TimeLineDisplayCaptions();
// "Show Values:" of the time line.
enum class TimeLineValue { Acquired = 0, Disposed = 1 };
const QStringList &TimeLineValueCaptions(); // "Assets Acquired", "Assets Disposed"
enum class TimeSpan { YearToDate = 0, Last12Months, PreviousYear, Last2Years, Last3Years, Last4Years, Last5Years, Last6Years };
const QStringList &TimeSpanCaptions();

// A calendar month as one count (year × 12 + month − 1).
struct ChartMonth
{
    int index = 0;
    static ChartMonth of(int year, int month) { return {year * 12 + month - 1}; }
    static ChartMonth of(Day day) { return of(day.year(), day.month()); }
    int year() const { return index / 12; }
    int month() const { return index % 12 + 1; }
    ChartMonth plus(int months) const { return {index + months}; }
    auto operator<=>(const ChartMonth &) const = default;
};

// The months a time span covers and how many make one point. `finYearStart`: the first day of
// the current financial year; `finYearEnd` its last day; `today` the current date. "Year To
// Date" runs from the year's first month to the current month, and not past the year's last.
struct TimeLinePeriod
{
    ChartMonth first;
    ChartMonth last;
    int monthsPerPoint = 1;
};
TimeLinePeriod TimeLinePeriodFor(TimeSpan span, Day finYearStart, Day finYearEnd, Day today);

// The cost of the detail assets acquired in one month and the sale amounts of those sold in it.
struct TimeLineMonth
{
    ChartMonth month;
    Money cost;
    Money saleAmount;
};
// The detail assets by month (of acquisition for cost, of sale for sale amounts), all of them or those of one group or card
// (`selected`, ignored for all assets).
std::vector<TimeLineMonth> LoadTimeLineMonths(Database &db, TimeLineDisplay display, std::int64_t selected);

struct TimeLinePoint
{
    QString label;     // "MM/YY" of the point's first month
    Money value;       // the sum over the point's months
    Money runningTotal;
};
std::vector<TimeLinePoint> TimeLinePoints(const std::vector<TimeLineMonth> &months, TimeLineValue which,
                                          const TimeLinePeriod &period);

} // namespace fx
