/*
 * Loads and shapes the data of the asset charts: pie slices holding five money sums per asset
 * group or per card of one role, and time lines of cost acquired or sale amounts per month.
 * LoadPieSlices runs one grouped query, and PieSliceLabel joins a slice's title to its amount as
 * GraphAmountText writes it. For time lines, TimeLinePeriodFor turns a span into a range of months
 * and a step, LoadTimeLineMonths reads the sums of each calendar month, and TimeLinePoints folds
 * those months into labelled points with a running total. The caption lists are built once and
 * shared.
 */
#include "reports/graphdata.h"

#include "store/codetables.h"
#include "store/database.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace fx {
namespace {

// The asset column that names the card of each card role, chosen from code.
QString cardColumnOf(PieDisplay display)
{
    // Any value not listed below, AssetGroups included, falls through to the group column.
    switch (display) {
    case PieDisplay::Location:
        return QStringLiteral("tblAsset.Asset_Location_Seq");
    case PieDisplay::CostCentre:
        return QStringLiteral("tblAsset.Asset_CostCentre_Seq");
    case PieDisplay::Vendor:
        return QStringLiteral("tblAsset.Asset_Vendor_Seq");
    case PieDisplay::Custodian:
        return QStringLiteral("tblAsset.Asset_Custodian_Seq");
    case PieDisplay::AssetGroups:
        break;
    }
    return QStringLiteral("tblAsset.Asset_Group_Seq");
}

// The five sums are the first five columns, so LoadPieSlices reads them by index 0 to 4 and finds
// the two title columns at 5 and 6.
const QString kPieSums = QStringLiteral(
    "SELECT SUM(Asset_Cost) AS Chart_Value1, SUM(Asset_Book_OWDV) AS Chart_Value2,"
    " SUM(Asset_Tax_Notional_OWDV) AS Chart_Value3, SUM(Asset_Book_Prior_Depn) AS Chart_Value4,"
    " SUM(Asset_Tax_Prior_Notional_Depn) AS Chart_Value5");

} // namespace

const QStringList &ChartTypeCaptions()
{
    static const QStringList captions{QStringLiteral("Pie Chart"), QStringLiteral("Time Line")};
    return captions;
}

const QStringList &PieDisplayCaptions()
{
    static const QStringList captions{QStringLiteral("Asset Groups"), QStringLiteral("Location"),
                                      QStringLiteral("Cost Centre"), QStringLiteral("Vendor"), QStringLiteral("Custodian")};
    return captions;
}

QStringList PieValueCaptions(Day finYearStart)
{
    const QString accumulated = QStringLiteral("Accumulated Depreciation at ")
                                + QLocale::c().toString(finYearStart.toQDate(), QStringLiteral("dd MMM yyyy"));
    return {QStringLiteral("Cost"), QStringLiteral("Open Written Down Value (Book)"),
            QStringLiteral("Open Written Down Value (Tax)"), accumulated + QStringLiteral(" (Book)"),
            accumulated + QStringLiteral(" (Tax)")};
}

std::vector<PieSlice> LoadPieSlices(Database &db, PieDisplay display)
{
    QString sql;
    // Groups have no first name: the group name sits in column 5 and an empty text in column 6, so
    // after trimming the title is just the group name.
    if (display == PieDisplay::AssetGroups) {
        sql = kPieSums + QStringLiteral(", tblGroup.Group_Name, '' FROM tblAsset INNER JOIN tblGroup"
                                        " ON tblAsset.Asset_Group_Seq = tblGroup.Group_Seq"
                                        " GROUP BY tblGroup.Group_Name ORDER BY tblGroup.Group_Name");
    } else {
        // Grouping and ordering also by Card_Seq keeps two cards with the same names as separate
        // slices in a fixed order.
        sql = kPieSums + QStringLiteral(", tblCard.Card_First_Name, tblCard.Card_Name FROM tblAsset INNER JOIN tblCard ON ")
              + cardColumnOf(display)
              + QStringLiteral(" = tblCard.Card_Seq GROUP BY tblCard.Card_Name, tblCard.Card_First_Name, tblCard.Card_Seq"
                               " ORDER BY tblCard.Card_Name, tblCard.Card_First_Name, tblCard.Card_Seq");
    }
    std::vector<PieSlice> slices;
    Statement s = db.prepare(sql);
    while (s.next()) {
        PieSlice slice;
        // Slot i takes sum i: cost, book and tax written down values, then book and tax prior
        // depreciation, the order PieValueCaptions lists.
        for (int i = 0; i < 5; ++i)
            slice.values[std::size_t(i)] = s.toMoney(i);
        // A card's title is its first name, a blank and its name.
        slice.title = (s.toText(5) + QLatin1Char(' ') + s.toText(6)).trimmed();
        slices.push_back(std::move(slice));
    }
    return slices;
}

QString GraphAmountText(Money amount)
{
    // Rounding to cents first means the text has exactly two decimals before the trailing zeros
    // are trimmed.
    const Money cents = RoundToCents(amount.toLongDouble());
    QString text = FormatMoney(cents, QStringLiteral("$#,0.00;-$#,0.00"));
    // Cents show only where there are any: "$12.50" reads "$12.5", "$12.00" reads "$12".
    while (text.endsWith(u'0') && text.contains(u'.'))
        text.chop(1);
    // After the loop "$12.00" is "$12.", so the bare dot goes too.
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString PieSliceLabel(const PieSlice &slice, PieValue which)
{
    return slice.title + QLatin1Char(' ') + GraphAmountText(slice.value(which));
}

const QStringList &TimeLineDisplayCaptions()
{
    static const QStringList captions = QStringList{QStringLiteral("All Assets")} + PieDisplayCaptions();
    return captions;
}

const QStringList &TimeLineValueCaptions()
{
    static const QStringList captions{QStringLiteral("Assets Acquired"), QStringLiteral("Assets Disposed")};
    return captions;
}

const QStringList &TimeSpanCaptions()
{
    static const QStringList captions{QStringLiteral("Year To Date"),  QStringLiteral("Last 12 months"),
                                      QStringLiteral("Previous Year"), QStringLiteral("Last 2 Years"),
                                      QStringLiteral("Last 3 Years"),  QStringLiteral("Last 4 Years"),
                                      QStringLiteral("Last 5 Years"),  QStringLiteral("Last 6 Years")};
    return captions;
}

// The first and last months count inclusively, and the last value is the months per point. For a
// year starting July 2023, Last2Years runs from July 2021 to June 2023 in steps of 2, which gives
// 12 points. Last4Years covers 48 months in steps of 6, which gives 8 points.
TimeLinePeriod TimeLinePeriodFor(TimeSpan span, Day finYearStart, Day finYearEnd, Day today)
{
    const ChartMonth first = ChartMonth::of(finYearStart);
    const ChartMonth current = ChartMonth::of(today);
    const ChartMonth beforeYear = first.plus(-1);
    switch (span) {
    case TimeSpan::YearToDate:
        // The range ends at this month or at the year's last month, whichever is earlier, so
        // months not yet reached are left out.
        return {first, std::min(current, ChartMonth::of(finYearEnd)), 1};
    case TimeSpan::Last12Months:
        return {current.plus(-11), current, 1};
    case TimeSpan::PreviousYear:
        return {first.plus(-12), beforeYear, 1};
    case TimeSpan::Last2Years:
        return {first.plus(-24), beforeYear, 2};
    case TimeSpan::Last3Years:
        return {first.plus(-36), beforeYear, 3};
    case TimeSpan::Last4Years:
        return {first.plus(-48), beforeYear, 6};
    case TimeSpan::Last5Years:
        return {first.plus(-60), beforeYear, 6};
    case TimeSpan::Last6Years:
        break;
    }
    return {first.plus(-72), beforeYear, 6};
}

std::vector<TimeLineMonth> LoadTimeLineMonths(Database &db, TimeLineDisplay display, std::int64_t selected)
{
    // Cost counts in the month of acquisition, a sale amount in the month of the sale: a
    // disposal shows when it happened, not when the asset was bought.
    QString selection;
    SqlParams params;
    if (display != TimeLineDisplay::AllAssets) {
        // Relies on TimeLineDisplay listing the card roles one place after the matching PieDisplay
        // values, with AllAssets first.
        selection = QStringLiteral(" AND (") + cardColumnOf(PieDisplay(int(display) - 1)) + QStringLiteral(" = ?)");
        // The selection is added to both halves of the UNION, so the card is bound once for each
        // placeholder.
        params = {static_cast<long long>(selected), static_cast<long long>(selected)};
    }
    const QString sql =
        QStringLiteral(
            "SELECT SUM(Chart_Value1), SUM(Chart_Value2), Chart_Year, Chart_Month FROM ("
            " SELECT Asset_Cost AS Chart_Value1, 0 AS Chart_Value2,"
            " Year(tblAsset.Asset_Date_Acquired) AS Chart_Year, Month(tblAsset.Asset_Date_Acquired) AS Chart_Month"
            " FROM tblAsset WHERE (tblAsset.")
        + kIsDetailAsset + QStringLiteral(") AND (tblAsset.Asset_Date_Acquired > 0)") + selection
        + QStringLiteral(" UNION ALL SELECT 0, Asset_Sale_Amount,"
                         " Year(tblAsset.Asset_Date_Sold), Month(tblAsset.Asset_Date_Sold)"
                         " FROM tblAsset WHERE (tblAsset.")
        + kIsDetailAsset + QStringLiteral(") AND (tblAsset.Asset_Date_Sold > 0)") + selection
        + QStringLiteral(") GROUP BY Chart_Year, Chart_Month");
    // Only months with an acquisition or a sale come back; months with neither have no row.
    std::vector<TimeLineMonth> months;
    Statement s = db.prepare(sql);
    s.bindAll(params);
    while (s.next())
        months.push_back({ChartMonth::of(int(s.toInt(2)), int(s.toInt(3))), s.toMoney(0), s.toMoney(1)});
    return months;
}

std::vector<TimeLinePoint> TimeLinePoints(const std::vector<TimeLineMonth> &months, TimeLineValue which,
                                          const TimeLinePeriod &period)
{
    // Keyed by the month index; adding rather than assigning merges any month that comes back
    // twice.
    QHash<int, Money> byMonth;
    for (const TimeLineMonth &m : months)
        byMonth[m.month.index] += which == TimeLineValue::Acquired ? m.cost : m.saleAmount;
    std::vector<TimeLinePoint> points;
    // A step of at least 1 keeps a zero or negative monthsPerPoint from looping forever.
    const int step = std::max(period.monthsPerPoint, 1);
    Money total;
    for (ChartMonth start = period.first; start <= period.last; start = start.plus(step)) {
        Money value;
        // The inner loop stops at period.last, so the final point may cover fewer months than the
        // step.
        for (int i = 0; i < step && start.plus(i) <= period.last; ++i)
            value += byMonth.value(start.plus(i).index);
        total += value;
        // The label is the point's first month as MM/YY, e.g. July 2023 reads "07/23".
        const QString label = QStringLiteral("%1/%2")
                                  .arg(start.month(), 2, 10, QLatin1Char('0'))
                                  .arg(start.year() % 100, 2, 10, QLatin1Char('0'));
        points.push_back({label, value, total});
    }
    return points;
}

} // namespace fx
