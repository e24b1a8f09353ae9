#include "testsupport.h"

#include "store/calendar.h"

using namespace fx;

namespace {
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
    void fullDepreciationLimit_data();
    void fullDepreciationLimit();
    void carThresholds_data();
    void carThresholds();
    void otherThresholds();
};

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
    QCOMPARE(AddPeriod(code, n, Day::fromQDate(from)).toQDate(), expected);
}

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

void tst_Calendar::fullDepreciationLimit_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<int>("country");
    QTest::addColumn<int>("dollars");
    QTest::newRow("abroad") << QDate(2016, 6, 30) << true << 3 << 500;
    QTest::newRow("non-SBE") << QDate(2016, 6, 30) << false << 0 << 300;
    QTest::newRow("30 Jun 2012") << QDate(2012, 6, 30) << true << 0 << 1000;
    QTest::newRow("1 Jul 2012") << QDate(2012, 7, 1) << true << 0 << 6500;
    QTest::newRow("30 Jun 2013") << QDate(2013, 6, 30) << true << 0 << 6500;
    QTest::newRow("31 Dec 2013") << QDate(2013, 12, 31) << true << 0 << 6500;
    QTest::newRow("1 Jan 2014") << QDate(2014, 1, 1) << true << 0 << 1000;
    QTest::newRow("11 May 2015") << QDate(2015, 5, 11) << true << 0 << 1000;
    QTest::newRow("12 May 2015") << QDate(2015, 5, 12) << true << 0 << 20000;
}

void tst_Calendar::fullDepreciationLimit()
{
    QFETCH(QDate, date);
    QFETCH(bool, sbe);
    QFETCH(int, country);
    QFETCH(int, dollars);
    QCOMPARE(FullDepreciationLimit(Day::fromQDate(date), sbe, country), Money::fromUnits(dollars));
}

void tst_Calendar::carThresholds_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("lct");
    QTest::addColumn<int>("lctEfficient");
    QTest::addColumn<int>("carLimit");
    QTest::newRow("30 Jun 1985") << QDate(1985, 6, 30) << 0 << 0 << 0;
    QTest::newRow("1 Jul 1985") << QDate(1985, 7, 1) << 26660 << 0 << 26660;
    QTest::newRow("30 Jun 2002") << QDate(2002, 6, 30) << 55134 << 0 << 55134;
    QTest::newRow("1 Jul 2002") << QDate(2002, 7, 1) << 57009 << 0 << 57009;
    QTest::newRow("30 Jun 2009") << QDate(2009, 6, 30) << 57180 << 0 << 57180;
    QTest::newRow("1 Jul 2009") << QDate(2009, 7, 1) << 57180 << 75000 << 57180;
    QTest::newRow("1 Jul 2010") << QDate(2010, 7, 1) << 57466 << 75375 << 57466;
    QTest::newRow("1 Jul 2012") << QDate(2012, 7, 1) << 59133 << 75375 << 57466;
    QTest::newRow("30 Jun 2014") << QDate(2014, 6, 30) << 60316 << 75375 << 57466;
    QTest::newRow("1 Jul 2014") << QDate(2014, 7, 1) << 61884 << 75375 << 57466;
}

void tst_Calendar::carThresholds()
{
    QFETCH(QDate, date);
    QFETCH(int, lct);
    QFETCH(int, lctEfficient);
    QFETCH(int, carLimit);
    const Day day = Day::fromQDate(date);
    QCOMPARE(LctThreshold(false, day), Money::fromUnits(lct));
    QCOMPARE(LctThreshold(true, day), Money::fromUnits(lctEfficient));
    QCOMPARE(CarLimit(day), Money::fromUnits(carLimit));
}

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
    QCOMPARE(FinYearStartFor(2016, 6), D(2015, 7, 1));
    QCOMPARE(FinYearStartFor(2016, 12), D(2016, 1, 1));
    QCOMPARE(FinYearEndFor(D(2015, 7, 1)), D(2016, 6, 30));
    QCOMPARE(double(Power(1.5L, 3)), 3.375);
    QCOMPARE(double(Power(2.0L, 0)), 1.0);
}

FX_TEST_MAIN(tst_Calendar)
#include "tst_calendar.moc"
