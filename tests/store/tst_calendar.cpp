/*
 * Qt test cases for the calendar and statutory-table functions: day serial numbers and parsing,
 * period arithmetic that clamps to the month end, era predicates by year and month, and dated
 * threshold lookups. Each data-driven case pairs a _data slot, which builds named rows, with a
 * slot that fetches the columns and compares one call against the expected value. Published
 * threshold figures live here as Period lists, and they are checked in both directions. One test
 * checks the built-in lookups on the first and last day of every published period. Another checks
 * that every period in the built-in tables lies inside a published one, has the same value and
 * carries a source. Malformed table texts are handed to the parser to check each refusal message
 * word for word.
 */
#include "testsupport.h"

#include "store/calendar.h"
#include "store/statutorytables.h"

#include <algorithm>

using namespace fx;

namespace {
// Shorthand for Day::fromYmd. An impossible date such as 29 Feb 2015 gives a null Day rather than
// rolling over, as dayRoundTrip checks.
Day D(int y, int m, int d)
{
    return Day::fromYmd(y, m, d);
}
} // namespace

class tst_Calendar : public QObject
{
    Q_OBJECT

private slots:
    void dayRoundTrip();
    void addPeriod_data();
    void addPeriod();
    void predicates_data();
    void predicates();
    void thresholdsAtEveryBoundary_data();
    void thresholdsAtEveryBoundary();
    void tablesHaveNoUncheckedPeriods();
    void otherCountriesAndLargeBusinesses();
    void brokenTablesAreRefused_data();
    void brokenTablesAreRefused();
    void otherThresholds();
};

// Day numbers count from 30 Dec 1899 as day 0, so 1 Jan 1900 is two days later at 2, and 29 Feb
// 2016 is 42429. Parsing accepts both dd/mm/yyyy and yyyy-mm-dd, and a day that does not exist (30
// Feb) yields nothing.
void tst_Calendar::dayRoundTrip()
{
    QCOMPARE(D(1899, 12, 30).number(), 0);
    QCOMPARE(D(1900, 1, 1).number(), 2);
    QCOMPARE(D(2016, 2, 29).number(), 42429);
    QCOMPARE(Day(42429).toString(), QStringLiteral("29/02/2016"));
    QCOMPARE(Day::parse(u"29/02/2016")->number(), 42429);
    QCOMPARE(Day::parse(u"2016-02-29")->number(), 42429);
    QVERIFY(!Day::parse(u"30/02/2016"));
    QVERIFY(D(2015, 2, 29).isNull());
    QCOMPARE(Day(42429).toQDate(), QDate(2016, 2, 29));
}

// The code column picks the unit, as the rows show: 109 for months, 121 for years and 100 for
// days. Month and year steps clamp to the last day of the target month, so 31 Jan + 1 month gives
// 28 Feb 2015 but 29 Feb 2016. Negative steps cross year ends: 10 Mar 2016 - 15 months goes back
// one year and three months to 10 Dec 2014.
void tst_Calendar::addPeriod_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("n");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("31 Jan + 1 month") << 109 << 1 << QDate(2015, 1, 31) << QDate(2015, 2, 28);
    QTest::newRow("31 Jan + 1 month leap") << 109 << 1 << QDate(2016, 1, 31) << QDate(2016, 2, 29);
    QTest::newRow("29 Feb + 1 year") << 121 << 1 << QDate(2016, 2, 29) << QDate(2017, 2, 28);
    QTest::newRow("29 Feb + 4 years") << 121 << 4 << QDate(2016, 2, 29) << QDate(2020, 2, 29);
    QTest::newRow("31 Mar - 1 month") << 109 << -1 << QDate(2016, 3, 31) << QDate(2016, 2, 29);
    QTest::newRow("-12 months keeps month") << 109 << -12 << QDate(2016, 7, 15) << QDate(2015, 7, 15);
    QTest::newRow("December - 12 months") << 109 << -12 << QDate(2016, 12, 31) << QDate(2015, 12, 31);
    QTest::newRow("March - 3") << 109 << -3 << QDate(2016, 3, 10) << QDate(2015, 12, 10);
    QTest::newRow("March - 15") << 109 << -15 << QDate(2016, 3, 10) << QDate(2014, 12, 10);
    QTest::newRow("March - 4") << 109 << -4 << QDate(2016, 3, 10) << QDate(2015, 11, 10);
    QTest::newRow("November + 14") << 109 << 14 << QDate(2015, 11, 30) << QDate(2017, 1, 30);
    QTest::newRow("days") << 100 << 366 << QDate(2016, 1, 1) << QDate(2017, 1, 1);
    QTest::newRow("days back") << 100 << -1 << QDate(2016, 3, 1) << QDate(2016, 2, 29);
}

void tst_Calendar::addPeriod()
{
    QFETCH(int, code);
    QFETCH(int, n);
    QFETCH(QDate, from);
    QFETCH(QDate, expected);
    // The start date is converted to a Day, the period is added, and the result is converted back.
    // A failure therefore prints readable QDates.
    QCOMPARE(AddPeriod(code, n, Day::fromQDate(from)).toQDate(), expected);
}

// Each row is a year and month with the expected result of five era predicates, placed just either
// side of each switch. For example, the business-size era is true from Sep 1999 through May 2002
// and false from Jun 2002, the same month the SBE era turns true. The low-value pool era starts in
// Jun 2001 and the 2012 reform era in Jul 2012.
void tst_Calendar::predicates_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<bool>("businessSize");
    QTest::addColumn<bool>("lowValue");
    QTest::addColumn<bool>("reform2012");
    QTest::addColumn<bool>("conversionImport");
    //                                  year  M   sbe    size   lowval reform conv
    QTest::newRow("1999 Aug") << 1999 << 8 << false << false << false << false << false;
    QTest::newRow("1999 Sep") << 1999 << 9 << false << true << false << false << false;
    QTest::newRow("2001 May") << 2001 << 5 << false << true << false << false << false;
    QTest::newRow("2001 Jun") << 2001 << 6 << false << true << true << false << false;
    QTest::newRow("2002 May") << 2002 << 5 << false << true << true << false << false;
    QTest::newRow("2002 Jun") << 2002 << 6 << true << false << true << false << false;
    QTest::newRow("2003 Jun") << 2003 << 6 << true << false << true << false << true;
    QTest::newRow("2004 Jun") << 2004 << 6 << true << false << true << false << false;
    QTest::newRow("2012 Jun") << 2012 << 6 << true << false << true << false << false;
    QTest::newRow("2012 Jul") << 2012 << 7 << true << false << true << true << false;
    QTest::newRow("2013 Jun") << 2013 << 6 << true << false << true << true << false;
}

void tst_Calendar::predicates()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, sbe);
    QFETCH(bool, businessSize);
    QFETCH(bool, lowValue);
    QFETCH(bool, reform2012);
    QFETCH(bool, conversionImport);
    QCOMPARE(SbeEra(year, month), sbe);
    QCOMPARE(BusinessSizeEra(year, month), businessSize);
    QCOMPARE(LowValuePoolEra(year, month), lowValue);
    QCOMPARE(Reform2012Era(year, month), reform2012);
    QCOMPARE(ConversionImportEra(year, month), conversionImport);
}

namespace {

// The published figures, period by period, kept here apart from the data files so a wrong
// row in a file fails. A value of -1 means no upper limit (temporary full expensing).
struct Period
{
    QDate from; // null: open start
    QDate to;   // null: open end
    int dollars;
};

// One built-in table, identified by its id, with the periods it must match. The name only labels
// test rows.
struct TableExpectation
{
    const char *name;
    StatutoryTableId table;
    std::vector<Period> periods;
};

// Until 2010 the luxury car tax threshold was the car limit.
const std::vector<Period> kCarAndLctTo2010 = {
    {{}, {1985, 6, 30}, 0},
    {{1985, 7, 1}, {1986, 6, 30}, 26660},
    {{1986, 7, 1}, {1987, 6, 30}, 29646},
    {{1987, 7, 1}, {1988, 6, 30}, 34775},
    {{1988, 7, 1}, {1989, 6, 30}, 39331},
    {{1989, 7, 1}, {1990, 6, 30}, 42910},
    {{1990, 7, 1}, {1991, 6, 30}, 45056},
    {{1991, 7, 1}, {1992, 6, 30}, 45462},
    {{1992, 7, 1}, {1993, 6, 30}, 47280},
    {{1993, 7, 1}, {1994, 6, 30}, 48415},
    {{1994, 7, 1}, {1995, 6, 30}, 51271},
    {{1995, 7, 1}, {1996, 6, 30}, 52912},
    {{1996, 7, 1}, {2002, 6, 30}, 55134},
    {{2002, 7, 1}, {2007, 6, 30}, 57009},
    {{2007, 7, 1}, {2008, 6, 30}, 57123},
    {{2008, 7, 1}, {2010, 6, 30}, 57180},
};

// Takes the first list by value, appends the second and returns the copy. This lets the car limit
// and LCT expectations share their rows up to 2010 and then diverge.
std::vector<Period> join(std::vector<Period> first, const std::vector<Period> &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Built once on first call as a function-local static and shared by both table tests. Each list
// runs in date order with no gaps, starts open and ends open.
const std::vector<TableExpectation> &publishedTables()
{
    static const std::vector<TableExpectation> tables = {
        {"car limit",
         StatutoryTableId::CarLimit,
         join(kCarAndLctTo2010,
              {{{2010, 7, 1}, {2016, 6, 30}, 57466},
               {{2016, 7, 1}, {2020, 6, 30}, 57581},
               {{2020, 7, 1}, {2021, 6, 30}, 59136},
               {{2021, 7, 1}, {2022, 6, 30}, 60733},
               {{2022, 7, 1}, {2023, 6, 30}, 64741},
               {{2023, 7, 1}, {2024, 6, 30}, 68108},
               {{2024, 7, 1}, {2025, 6, 30}, 69674},
               {{2025, 7, 1}, {}, 69674}})},
        {"LCT",
         StatutoryTableId::LctThreshold,
         join(kCarAndLctTo2010,
              {{{2010, 7, 1}, {2012, 6, 30}, 57466},
               {{2012, 7, 1}, {2013, 6, 30}, 59133},
               {{2013, 7, 1}, {2014, 6, 30}, 60316},
               {{2014, 7, 1}, {2015, 6, 30}, 61884},
               {{2015, 7, 1}, {2016, 6, 30}, 63184},
               {{2016, 7, 1}, {2017, 6, 30}, 64132},
               {{2017, 7, 1}, {2018, 6, 30}, 65094},
               {{2018, 7, 1}, {2019, 6, 30}, 66331},
               {{2019, 7, 1}, {2020, 6, 30}, 67525},
               {{2020, 7, 1}, {2021, 6, 30}, 68740},
               {{2021, 7, 1}, {2022, 6, 30}, 69152},
               {{2022, 7, 1}, {2023, 6, 30}, 71849},
               {{2023, 7, 1}, {2024, 6, 30}, 76950},
               {{2024, 7, 1}, {2025, 6, 30}, 80567},
               {{2025, 7, 1}, {}, 80567}})},
        {"LCT fuel-efficient",
         StatutoryTableId::LctThresholdFuelEfficient,
         {{{}, {2009, 6, 30}, 0},
          {{2009, 7, 1}, {2010, 6, 30}, 75000},
          {{2010, 7, 1}, {2016, 6, 30}, 75375},
          {{2016, 7, 1}, {2020, 6, 30}, 75526},
          {{2020, 7, 1}, {2021, 6, 30}, 77565},
          {{2021, 7, 1}, {2022, 6, 30}, 79659},
          {{2022, 7, 1}, {2023, 6, 30}, 84916},
          {{2023, 7, 1}, {2024, 6, 30}, 89332},
          {{2024, 7, 1}, {2025, 6, 30}, 91387},
          {{2025, 7, 1}, {}, 91387}}},
        {"write-off",
         StatutoryTableId::InstantAssetWriteOff,
         {{{}, {2012, 6, 30}, 1000},
          {{2012, 7, 1}, {2013, 12, 31}, 6500},
          {{2014, 1, 1}, {2015, 5, 11}, 1000},
          {{2015, 5, 12}, {2019, 1, 28}, 20000},
          {{2019, 1, 29}, {2019, 4, 2}, 25000},
          {{2019, 4, 3}, {2020, 3, 11}, 30000},
          {{2020, 3, 12}, {2020, 10, 5}, 150000},
          {{2020, 10, 6}, {2023, 6, 30}, -1},
          {{2023, 7, 1}, {2024, 6, 30}, 20000},
          {{2024, 7, 1}, {2025, 6, 30}, 20000},
          {{2025, 7, 1}, {2026, 6, 30}, 20000},
          {{2026, 7, 1}, {}, 1000}}},
    };
    return tables;
}

// Any negative figure stands for no upper limit and maps to kNoUpperLimit. Other figures are whole
// dollars.
Money expectedValue(int dollars)
{
    return dollars < 0 ? kNoUpperLimit : Money::fromUnits(dollars);
}

} // namespace

// The first and the last day of every published period (an open end is tried far away).
void tst_Calendar::thresholdsAtEveryBoundary_data()
{
    // The table column holds the StatutoryTableId as an int, and the test slot casts it back.
    QTest::addColumn<int>("table");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("dollars");
    for (const TableExpectation &t : publishedTables()) {
        for (const Period &p : t.periods) {
            // An open start is probed at 1950-01-01 and an open end at 2099-12-31. Each period
            // gives two rows named by table and ISO date. For example, "write-off 2020-10-06"
            // expects -1, which means no upper limit.
            const QDate first = p.from.isNull() ? QDate(1950, 1, 1) : p.from;
            const QDate last = p.to.isNull() ? QDate(2099, 12, 31) : p.to;
            QTest::addRow("%s %s", t.name, qPrintable(first.toString(Qt::ISODate))) << int(t.table) << first << p.dollars;
            QTest::addRow("%s %s", t.name, qPrintable(last.toString(Qt::ISODate))) << int(t.table) << last << p.dollars;
        }
    }
}

void tst_Calendar::thresholdsAtEveryBoundary()
{
    QFETCH(int, table);
    QFETCH(QDate, date);
    QFETCH(int, dollars);
    const Day day = Day::fromQDate(date);
    const Money expected = expectedValue(dollars);
    // Dispatches on the table id. Both LCT tables go through LctThreshold, with false for the
    // standard threshold and true for the fuel-efficient one. The write-off table goes through
    // FullDepreciationLimit with true and 0, the argument pair that returns the table value;
    // otherCountriesAndLargeBusinesses shows other pairs give fixed amounts.
    switch (StatutoryTableId(table)) {
    case StatutoryTableId::CarLimit:
        QCOMPARE(CarLimit(day), expected);
        break;
    case StatutoryTableId::LctThreshold:
        QCOMPARE(LctThreshold(false, day), expected);
        break;
    case StatutoryTableId::LctThresholdFuelEfficient:
        QCOMPARE(LctThreshold(true, day), expected);
        break;
    case StatutoryTableId::InstantAssetWriteOff:
        QCOMPARE(FullDepreciationLimit(day, true, 0), expected);
        break;
    }
}

// Every row of a data file carries a source; the published periods above are the whole table.
void tst_Calendar::tablesHaveNoUncheckedPeriods()
{
    // This is the reverse of thresholdsAtEveryBoundary. That test proves the lookups return the
    // published values; this one proves the data files contain no period beyond them.
    for (const TableExpectation &t : publishedTables()) {
        const StatutoryTable &table = BuiltInStatutoryTable(t.table);
        for (const StatutoryPeriod &p : table.periods) {
            QVERIFY2(!p.source.isEmpty(), qPrintable(table.fileName));
            // A file period with no value means no upper limit. It is mapped to kNoUpperLimit so
            // it compares equal to a published -1.
            const Money value = p.value.value_or(kNoUpperLimit);
            // Each file period lies inside one published period with the same value.
            const auto inside = std::find_if(t.periods.begin(), t.periods.end(), [&](const Period &e) {
                // An open file start only fits an open published start; otherwise the file start
                // must be on or after the published start. A closed published end needs a closed
                // file end on or before it, while an open published end accepts any end. A file
                // may thus split one published period into several rows with the same value, but
                // no row may span two published periods.
                const bool startsIn = e.from.isNull() ? p.from.isNull() : (!p.from.isNull() && p.from.toQDate() >= e.from);
                const bool endsIn = e.to.isNull() ? true : (!p.to.isNull() && p.to.toQDate() <= e.to);
                return startsIn && endsIn && expectedValue(e.dollars) == value;
            });
            QVERIFY2(inside != t.periods.end(),
                     qPrintable(QStringLiteral("%1: the period from %2 is not a published one").arg(table.fileName, p.from.toIso())));
        }
    }
}

// With the third argument 3, or the second argument false, the limit is a fixed 500 or 300. This
// holds both in 2016 and in 2021, where the table would give 20000 and no limit.
void tst_Calendar::otherCountriesAndLargeBusinesses()
{
    QCOMPARE(FullDepreciationLimit(D(2016, 6, 30), true, 3), Money::fromUnits(500));
    QCOMPARE(FullDepreciationLimit(D(2021, 6, 30), true, 3), Money::fromUnits(500));
    QCOMPARE(FullDepreciationLimit(D(2016, 6, 30), false, 0), Money::fromUnits(300));
    QCOMPARE(FullDepreciationLimit(D(2021, 6, 30), false, 0), Money::fromUnits(300));
}

void tst_Calendar::brokenTablesAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const QByteArray header = "from,to,value,source\n";
    QTest::newRow("no header") << QByteArray(",,1,\"s\"\n") << QStringLiteral("line 1: the first row must be from,to,value,source");
    QTest::newRow("closed start") << header + "2000-01-01,,1,\"s\"\n"
                                  << QStringLiteral("line 2: the first period starts open (an empty from date)");
    QTest::newRow("gap") << header + ",2000-01-01,1,\"s\"\n2000-01-03,,2,\"s\"\n"
                         << QStringLiteral("line 3: a period starts the day after the one before it ends");
    QTest::newRow("overlap") << header + ",2000-01-01,1,\"s\"\n2000-01-01,,2,\"s\"\n"
                             << QStringLiteral("line 3: a period starts the day after the one before it ends");
    QTest::newRow("open middle") << header + ",,1,\"s\"\n2000-01-01,,2,\"s\"\n"
                                 << QStringLiteral("line 3: only the last period may leave its end open");
    QTest::newRow("closed end") << header + ",2000-01-01,1,\"s\"\n" << QStringLiteral("line 2: the last period ends open (an empty to date)");
    QTest::newRow("no source") << header + ",,1,\n" << QStringLiteral("line 2: every value needs its published source");
    QTest::newRow("bad date") << header + ",01/01/2000,1,\"s\"\n" << QStringLiteral("line 2: dates are written yyyy-mm-dd");
    QTest::newRow("bad value") << header + ",,lots,\"s\"\n" << QStringLiteral("line 2: the value is an amount in dollars or \"none\"");
    QTest::newRow("backwards") << header + ",2000-01-01,1,\"s\"\n2000-01-02,1999-01-01,2,\"s\"\n"
                               << QStringLiteral("line 3: a period ends before it starts");
}

void tst_Calendar::brokenTablesAreRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString why;
    // The parser returns a false value on refusal and writes the reason into why.
    QVERIFY(!ParseStatutoryPeriods(text, &why));
    QCOMPARE(why, error);
}

// Each pair straddles a switch date. The diminishing-value percent is 150 through 9 May 2006 and
// 200 from 10 May. The long-life threshold is 25 years through 30 Jun 2012 and 999 from 1 Jul. GST
// dates start on 1 Jul 2000.
void tst_Calendar::otherThresholds()
{
    QCOMPARE(DiminishingValuePercent(D(2006, 5, 9)), 150);
    QCOMPARE(DiminishingValuePercent(D(2006, 5, 10)), 200);
    QCOMPARE(LongLifeThresholdYears(D(2012, 6, 30)), 25.0);
    QCOMPARE(LongLifeThresholdYears(D(2012, 7, 1)), 999.0);
    QVERIFY(!IsGstDate(D(2000, 6, 30)));
    QVERIFY(IsGstDate(D(2000, 7, 1)));
    QVERIFY(SoftwarePoolEra(1999, 6, true));
    QVERIFY(!SoftwarePoolEra(1999, 6, false));
    QVERIFY(!SoftwarePoolEra(1998, 4, true));
    // A month of 6 gives a year starting 1 Jul 2015 for 2016, while a month of 12 gives 1 Jan
    // 2016. FinYearEndFor steps from 1 Jul 2015 to 30 Jun 2016.
    QCOMPARE(FinYearStartFor(2016, 6), D(2015, 7, 1));
    QCOMPARE(FinYearStartFor(2016, 12), D(2016, 1, 1));
    QCOMPARE(FinYearEndFor(D(2015, 7, 1)), D(2016, 6, 30));
    // Power raises a long double to an integer count, and a count of 0 gives 1.
    QCOMPARE(double(Power(1.5L, 3)), 3.375);
    QCOMPARE(double(Power(2.0L, 0)), 1.0);
}

FX_TEST_MAIN(tst_Calendar)
#include "tst_calendar.moc"
