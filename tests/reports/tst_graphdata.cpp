/*
 * Checks the data behind the graphs against hand-worked figures. TimeLinePeriodFor turns a span,
 * the financial year and today into a period. TimeLinePoints buckets the month totals that
 * LoadTimeLineMonths reads into labelled points with running totals, and LoadPieSlices sums assets
 * per location, group or custodian. The database tests build a company file with MakeCompanyFile,
 * add cards and assets, then rewrite asset columns with SQL so that dates and amounts land exactly
 * where the expected points need them. GraphAmountText is checked on raw money values alone.
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "reports/graphdata.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

// The data behind the graphs: the months of each time span, the points and running totals
// of a time line, and the slices of the pies.
class tst_GraphData : public QObject
{
    Q_OBJECT

private slots:
    void timeSpans_data();
    void timeSpans();
    void timeLineOfAJulyYear();
    void pieSlices();
    void amountTexts_data();
    void amountTexts();
};

namespace {

// The financial year every test uses, July 2015 to June 2016; the multi-year spans below count
// back from it.
const Day kYearStart = Day::fromYmd(2015, 7, 1);
const Day kYearEnd = Day::fromYmd(2016, 6, 30);

// Collects only the labels, so the span tests can compare the buckets a period makes without any
// amounts.
QStringList labelsOf(const std::vector<TimeLinePoint> &points)
{
    QStringList labels;
    for (const TimeLinePoint &p : points)
        labels << p.label;
    return labels;
}

} // namespace

// Each row gives a span, today and the expected labels; a label is the first month of a point,
// written as MM/YY.
void tst_GraphData::timeSpans_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<Day>("today");
    QTest::addColumn<QStringList>("labels");
    const Day march = Day::fromYmd(2016, 3, 15);
    // Year to date runs from the year start to today's month: 15 March 2016 gives nine points,
    // July to March.
    QTest::newRow("year to date") << int(TimeSpan::YearToDate) << march
                                  << QStringList{"07/15", "08/15", "09/15", "10/15", "11/15", "12/15", "01/16", "02/16",
                                                 "03/16"};
    // A today past the year end is held at June 2016, giving the full twelve months.
    QTest::newRow("year to date stops at the year's end")
        << int(TimeSpan::YearToDate) << Day::fromYmd(2025, 1, 1)
        << QStringList{"07/15", "08/15", "09/15", "10/15", "11/15", "12/15", "01/16", "02/16", "03/16", "04/16", "05/16",
                       "06/16"};
    // Last 12 months ends at today's month, not at the year end, so it starts in April 2015.
    QTest::newRow("last 12 months") << int(TimeSpan::Last12Months) << march
                                    << QStringList{"04/15", "05/15", "06/15", "07/15", "08/15", "09/15", "10/15", "11/15",
                                                   "12/15", "01/16", "02/16", "03/16"};
    QTest::newRow("previous year") << int(TimeSpan::PreviousYear) << march
                                   << QStringList{"07/14", "08/14", "09/14", "10/14", "11/14", "12/14", "01/15", "02/15",
                                                  "03/15", "04/15", "05/15", "06/15"};
    // With today in March 2016 the multi-year spans end at June 2015, the end of the previous
    // year; here twelve two-month points run from 07/13, covering July and August 2013, to 05/15,
    // covering May and June 2015.
    QTest::newRow("last 2 years by two months")
        << int(TimeSpan::Last2Years) << march
        << QStringList{"07/13", "09/13", "11/13", "01/14", "03/14", "05/14", "07/14", "09/14", "11/14", "01/15", "03/15",
                       "05/15"};
    QTest::newRow("last 3 years by quarters")
        << int(TimeSpan::Last3Years) << march
        << QStringList{"07/12", "10/12", "01/13", "04/13", "07/13", "10/13", "01/14", "04/14", "07/14", "10/14", "01/15",
                       "04/15"};
    // Four years in halves gives eight points, 07/11 to 01/15, so the number of points is not
    // always twelve.
    QTest::newRow("last 4 years by halves")
        << int(TimeSpan::Last4Years) << march
        << QStringList{"07/11", "01/12", "07/12", "01/13", "07/13", "01/14", "07/14", "01/15"};
    QTest::newRow("last 6 years by halves")
        << int(TimeSpan::Last6Years) << march
        << QStringList{"07/09", "01/10", "07/10", "01/11", "07/11", "01/12", "07/12", "01/13", "07/13", "01/14", "07/14",
                       "01/15"};
}

void tst_GraphData::timeSpans()
{
    QFETCH(int, span);
    QFETCH(Day, today);
    QFETCH(QStringList, labels);
    // No month data is passed, so only the labels of the period's points are compared and the
    // value kind plays no part.
    const TimeLinePeriod period = TimeLinePeriodFor(TimeSpan(span), kYearStart, kYearEnd, today);
    QCOMPARE(labelsOf(TimeLinePoints({}, TimeLineValue::Acquired, period)), labels);
}

void tst_GraphData::timeLineOfAJulyYear()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    QVERIFY(file);
    Database &db = file->db();
    const std::int64_t office = AddCard(db, CardLocation, QStringLiteral("Office"));
    // Acquired (moved back by SQL to earlier years): cost and, for two, a sale.
    const struct
    {
        const char *id;
        Day acquired;
        int cost;
        int sale;
        Day sold;
        std::int64_t location;
    } assets[] = {
        {"1", Day::fromYmd(2013, 7, 1), 1100, 0, {}, office},                    // first month of the first point
        {"2", Day::fromYmd(2013, 8, 31), 550, 200, Day::fromYmd(2014, 11, 10), 0}, // same point; sold in the point 11/14
        {"3", Day::fromYmd(2014, 1, 15), 330, 0, {}, office},                    // the point 01/14
        {"4", Day::fromYmd(2015, 6, 30), 220, 0, {}, 0},                         // last day of the span
        {"5", Day::fromYmd(2013, 6, 30), 990, 70, Day::fromYmd(2015, 8, 1), office}, // before the span, sold after it
        {"6", Day::fromYmd(2015, 7, 1), 880, 0, {}, office},                     // the current year
    };
    // Each asset is added with a fixed date and cost, then the UPDATE rewrites acquisition day,
    // cost, sale amount, sale day and the sold flag, which is true only when a sale day is given.
    for (const auto &a : assets) {
        const std::int64_t key = AddDetailAsset(*file, QString::fromLatin1(a.id), Day::fromYmd(2015, 8, 1),
                                                Money::fromUnits(a.cost), 1, a.location);
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Date_Acquired = ?, Asset_Cost = ?, Asset_Sale_Amount = ?,"
                               " Asset_Date_Sold = ?, Asset_Sold = ? WHERE Asset_Seq = ?"),
                {a.acquired, Money::fromUnits(a.cost), Money::fromUnits(a.sale), a.sold, !a.sold.isNull(),
                 static_cast<long long>(key)});
    }
    // Last two years from 1 March 2016: twelve two-month points from 07/13 to 05/15.
    const TimeLinePeriod period = TimeLinePeriodFor(TimeSpan::Last2Years, kYearStart, kYearEnd, Day::fromYmd(2016, 3, 1));

    std::vector<TimeLinePoint> points =
        TimeLinePoints(LoadTimeLineMonths(db, TimeLineDisplay::AllAssets, 0), TimeLineValue::Acquired, period);
    QCOMPARE(points.size(), std::size_t(12));
    // Point 0 holds assets 1 and 2, 1100 + 550 = 1650; asset 5, acquired on 30 June 2013, is one
    // day before the span and asset 6 is after it, so neither counts.
    QCOMPARE(points[0].value, Money::fromUnits(1650)); // July and August 2013
    QCOMPARE(points[3].label, QStringLiteral("01/14"));
    QCOMPARE(points[3].value, Money::fromUnits(330));
    QCOMPARE(points[11].value, Money::fromUnits(220)); // May and June 2015
    // The running total starts at zero at the span start: 1650 + 330 + 220 = 2200, without asset
    // 5's 990.
    QCOMPARE(points[11].runningTotal, Money::fromUnits(2200));
    // Every other point has no acquisition and holds an empty Money.
    for (const std::size_t i : {1, 2, 4, 5, 6, 7, 8, 9, 10})
        QCOMPARE(points[i].value, Money());

    // Disposals fall in the month of the sale.
    points = TimeLinePoints(LoadTimeLineMonths(db, TimeLineDisplay::AllAssets, 0), TimeLineValue::Disposed, period);
    // Asset 2's sale on 10 November 2014 lands in point 8 (11/14, November and December); asset
    // 5's sale in August 2015 is past the span, so the total stays 200.
    QCOMPARE(points[0].value, Money());
    QCOMPARE(points[8].label, QStringLiteral("11/14"));
    QCOMPARE(points[8].value, Money::fromUnits(200));
    QCOMPARE(points[11].runningTotal, Money::fromUnits(200));

    // Only the office's assets.
    points = TimeLinePoints(LoadTimeLineMonths(db, TimeLineDisplay::Location, office), TimeLineValue::Acquired, period);
    // The office holds assets 1, 3, 5 and 6; only 1 and 3 fall in the span, giving 1100 in point 0
    // and 1100 + 330 = 1430 in all.
    QCOMPARE(points[0].value, Money::fromUnits(1100));
    QCOMPARE(points[11].runningTotal, Money::fromUnits(1430));
}

void tst_GraphData::pieSlices()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    QVERIFY(file);
    Database &db = file->db();
    // The office card gets a second text and its slice title below reads Head Office; the Empty
    // location has no assets and so gets no slice.
    const std::int64_t office = AddCard(db, CardLocation, QStringLiteral("Office"), QStringLiteral("Head"));
    const std::int64_t store = AddCard(db, CardLocation, QStringLiteral("Store"));
    AddCard(db, CardLocation, QStringLiteral("Empty"));
    const struct
    {
        int group;
        std::int64_t location;
    } assets[] = {{1, office}, {3, office}, {3, store}, {1, 0}};
    // Asset n costs n thousand dollars, has a book value 100 below and 5 of tax depreciation before the year.
    for (int n = 1; n <= 4; ++n) {
        // The cost of 1100 given here is overwritten by the UPDATE: asset n then costs 1000 n, has
        // a book OWDV of 1000 n − 100 and 5 of prior notional tax depreciation.
        const std::int64_t key = AddDetailAsset(*file, QString::number(n), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100),
                                                assets[n - 1].group, assets[n - 1].location);
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Cost = ?, Asset_Book_OWDV = ?, Asset_Tax_Prior_Notional_Depn = ?"
                               " WHERE Asset_Seq = ?"),
                {Money::fromUnits(1000 * n), Money::fromUnits(1000 * n - 100), Money::fromUnits(5),
                 static_cast<long long>(key)});
    }

    // One slice per location that has assets; the asset without a location is in none.
    std::vector<PieSlice> slices = LoadPieSlices(db, PieDisplay::Location);
    QCOMPARE(slices.size(), std::size_t(2));
    QCOMPARE(slices[0].title, QStringLiteral("Head Office"));
    // The office holds assets 1 and 2: cost 1000 + 2000 = 3000, book 900 + 1900 = 2800, tax 5 + 5
    // = 10.
    QCOMPARE(slices[0].value(PieValue::Cost), Money::fromUnits(3000));
    QCOMPARE(slices[0].value(PieValue::BookOwdv), Money::fromUnits(2800));
    QCOMPARE(slices[0].value(PieValue::TaxAccumulated), Money::fromUnits(10));
    QCOMPARE(slices[1].title, QStringLiteral("Store"));
    QCOMPARE(slices[1].value(PieValue::Cost), Money::fromUnits(3000));
    // The label joins the title and the amount in the form GraphAmountText gives.
    QCOMPARE(PieSliceLabel(slices[1], PieValue::Cost), QStringLiteral("Store $3,000"));

    slices = LoadPieSlices(db, PieDisplay::AssetGroups);
    QCOMPARE(slices.size(), std::size_t(2));
    QCOMPARE(slices[0].title, QStringLiteral("Office Equipment"));
    // Each of the two groups holds two assets, 1 + 4 and 2 + 3 thousand, so both slices are 5000;
    // asset 4, which has no location, counts here.
    QCOMPARE(slices[0].value(PieValue::Cost), Money::fromUnits(5000));
    QCOMPARE(slices[1].title, QStringLiteral("Plant and Equipment"));
    QCOMPARE(slices[1].value(PieValue::Cost), Money::fromUnits(5000));
    // No asset has a custodian, so that display gives no slices at all.
    QVERIFY(LoadPieSlices(db, PieDisplay::Custodian).empty());
    // The fifth caption names the day passed in, written as dd MMM yyyy.
    QCOMPARE(PieValueCaptions(kYearStart).value(4), QStringLiteral("Accumulated Depreciation at 01 Jul 2015 (Tax)"));
}

void tst_GraphData::amountTexts_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("text");
    // The pairs show raw values counting ten-thousandths of a dollar: 12340000 is 1234.0000 and
    // shows no decimals, and trailing zero cents are dropped, so 1234.5 keeps one decimal.
    QTest::newRow("whole dollars") << qint64(12340000) << "$1,234";
    QTest::newRow("one decimal") << qint64(12345000) << "$1,234.5";
    QTest::newRow("cents") << qint64(500) << "$0.05";
    // 1234.5125 is shown as 1,234.51.
    QTest::newRow("rounded to cents, half to even") << qint64(12345125) << "$1,234.51";
    QTest::newRow("millions") << qint64(12345678900) << "$1,234,567.89";
    QTest::newRow("zero") << qint64(0) << "$0";
}

void tst_GraphData::amountTexts()
{
    QFETCH(qint64, raw);
    QFETCH(QString, text);
    QCOMPARE(GraphAmountText(Money::fromRaw(raw)), text);
}

FX_TEST_MAIN(tst_GraphData)
#include "tst_graphdata.moc"
