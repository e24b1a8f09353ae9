/*
 * Unit tests for the depreciation engine. They cover financial-year bounds, the two-step rounding
 * of formula results, conversion to fixed-point scaled values, rate and life conversion, remaining
 * effective life, one-year book and tax depreciation, the prior-years schedule, and the readers
 * that load revaluations and balancing charges from a company file. Data rows are written as text,
 * and the helpers in the anonymous namespace turn that text into Day, Money and scaled values.
 * Every calculation runs against a financial year starting on 1 July of the row's year, built by
 * July(). storeReaders alone needs a database: it creates a temporary company file and inserts
 * rows before reading them back.
 */
#include "testsupport.h"

#include "depreciation/depreciation.h"
#include "depreciation/depreciationstore.h"
#include "store/codetables.h"
#include "store/database.h"

#include <limits>

using namespace fx;

namespace {

// Empty text gives a default Day, which the rows use to mean no date, such as no sale or no pooled
// date. Any other text must be a valid date, because the parse result is dereferenced directly.
Day D(const QString &text)
{
    if (text.isEmpty())
        return Day();
    return *Day::parse(text);
}

// Empty text gives a default-constructed Money, so a blank amount column leaves that input at its
// default. Any other text must parse as an amount.
Money M(const QString &text)
{
    if (text.isEmpty())
        return Money();
    return *Money::parse(text);
}

// Returns the raw fixed-point integer of the parsed amount, which is the form the inputs use for
// rates, lives and private use. For example, lifeScaled 50000 in scheduleReusesList is five years.
Scaled S(const QString &text)
{
    return M(text).raw();
}

// Uses four decimal places, so rounding to cents shows as two trailing zeros and any leftover
// fraction below a cent would be visible.
QString P(Money m)
{
    return m.toPlain(4);
}

// "31/12/2010=12000;15/02/2011=9000"
std::vector<Revaluation> revaluationsFrom(const QString &text)
{
    // Each item is date=value, and items are separated by semicolons. Empty text yields no
    // revaluations.
    std::vector<Revaluation> out;
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        // Every item needs an '=', because parts[1] is read without checking the size of the
        // split.
        const QStringList parts = item.split(u'=');
        out.push_back({D(parts[0]), M(parts[1])});
    }
    return out;
}

// Financial year 1 July to 30 June starting in the given year.
FinYearContext July(int year)
{
    return MakeFinYearContext(Day::fromYmd(year, 7, 1));
}

} // namespace

class tst_Depreciation : public QObject
{
    Q_OBJECT

private slots:
    void financialYearOf_data();
    void financialYearOf();
    void formulaRounding_data();
    void formulaRounding();
    void scaledValues_data();
    void scaledValues();
    void rateAndLife_data();
    void rateAndLife();
    void remainingLife_data();
    void remainingLife();
    void book_data();
    void book();
    void tax_data();
    void tax();
    void schedule_data();
    void schedule();
    void scheduleReusesList();
    void storeReaders();
};

void tst_Depreciation::financialYearOf_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("firstMonth");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("days");
    QTest::newRow("March in July year") << "15/03/2011" << 7 << "01/07/2010" << "30/06/2011" << 365;
    // The year from 1 July 2011 contains 29 February 2012, so it has 366 days.
    QTest::newRow("first day") << "01/07/2011" << 7 << "01/07/2011" << "30/06/2012" << 366;
    QTest::newRow("last day") << "30/06/2011" << 7 << "01/07/2010" << "30/06/2011" << 365;
    QTest::newRow("calendar year") << "29/02/2016" << 1 << "01/01/2016" << "31/12/2016" << 366;
    // A year that starts in March ends on the last day of February, which in this case is 29
    // February 2016.
    QTest::newRow("March year holds 29 February") << "29/02/2016" << 3 << "01/03/2015" << "29/02/2016" << 366;
}

void tst_Depreciation::financialYearOf()
{
    QFETCH(QString, date);
    QFETCH(int, firstMonth);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, days);
    const FinancialYear y = FinancialYearOf(D(date), firstMonth);
    QCOMPARE(y.first.toString(), first);
    QCOMPARE(y.last.toString(), last);
    QCOMPARE(y.days, days);
}

void tst_Depreciation::formulaRounding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Two steps, half to even at each: 0.0001 first, then cents.
    QTest::newRow("12.12505 -> 12.1250 -> 12.12") << "12.12505" << "12.1200";
    QTest::newRow("12.125 -> 12.12") << "12.125" << "12.1200";
    QTest::newRow("12.135 -> 12.14") << "12.135" << "12.1400";
    // 1183.5616438 is 10000 × 0.4 × 108 / 365, the result of the daily worked book example.
    QTest::newRow("1183.5616 -> 1183.56") << "1183.5616438" << "1183.5600";
    QTest::newRow("3591.625 -> 3591.62") << "3591.625" << "3591.6200";
    // Ties go to even for negative values as well, so -0.125 becomes -0.12 rather than moving away
    // from zero.
    QTest::newRow("negative tie") << "-0.125" << "-0.1200";
}

void tst_Depreciation::formulaRounding()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The decimal text read as the nearest long double, as a formula result would be held.
    const long double v = std::strtold(value.toLatin1().constData(), nullptr);
    QCOMPARE(P(RoundFormula(v)), expected);
}

void tst_Depreciation::scaledValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("scaled");
    // Scaled values keep four decimal places, so 37.5 becomes 375000.
    QTest::newRow("rate") << 37.5 << qint64(375000);
    // -12.34567 × 10000 = -123456.7, which rounds to the nearest integer, -123457.
    QTest::newRow("negative") << -12.34567 << qint64(-123457);
    QTest::newRow("too large saturates") << 1e300 << std::numeric_limits<qint64>::max();
    QTest::newRow("too small saturates") << -1e300 << std::numeric_limits<qint64>::min();
    // Infinity saturates to the largest value, just as a very large finite number does.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
    // NaN maps to zero rather than to either limit.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void tst_Depreciation::scaledValues()
{
    QFETCH(double, value);
    QFETCH(qint64, scaled);
    QCOMPARE(qint64(ToScaled(value)), scaled);
}

void tst_Depreciation::rateAndLife_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("life");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("lifeBack");
    // For diminishing value (method 0) on a 5-year life, acquisition from 10 May 2006 gives 40 %
    // and acquisition before it gives 30 %. LifeFromRate reverses the conversion.
    QTest::newRow("DV 5 years after May 2006") << 0 << 5.0 << "01/07/2011" << 40.0 << 5.0;
    QTest::newRow("DV 5 years on 9 May 2006") << 0 << 5.0 << "09/05/2006" << 30.0 << 5.0;
    QTest::newRow("DV 5 years on 10 May 2006") << 0 << 5.0 << "10/05/2006" << 40.0 << 5.0;
    // 200 / 3 = 66.666…, held to two decimals as 66.67, and converting back gives 3.0.
    QTest::newRow("DV 3 years") << 0 << 3.0 << "01/07/2011" << 66.67 << 3.0;
    // 150 / 16 = 9.375, which ties to even as 9.38. Converting back gives 150 / 9.38 = 15.991…,
    // shown as 15.99, so a round trip need not recover the original life.
    QTest::newRow("DV 16 years at 150, tie to even") << 0 << 16.0 << "01/07/2005" << 9.38 << 15.99;
    // A diminishing-value life under 2 years, like a prime-cost life under 1 year in a later row,
    // gives a zero rate. A zero rate converts back to a zero life.
    QTest::newRow("DV under 2 years") << 0 << 1.5 << "01/07/2011" << 0.0 << 0.0;
    QTest::newRow("PC 1 year") << 1 << 1.0 << "01/07/2011" << 100.0 << 1.0;
    QTest::newRow("PC 3 years") << 1 << 3.0 << "01/07/2011" << 33.33 << 3.0;
    QTest::newRow("PC under 1 year") << 1 << 0.5 << "01/07/2011" << 0.0 << 0.0;
    // Method 2 gets no rate from any life.
    QTest::newRow("non depreciable") << 2 << 5.0 << "01/07/2011" << 0.0 << 0.0;
}

void tst_Depreciation::rateAndLife()
{
    QFETCH(int, method);
    QFETCH(double, life);
    QFETCH(QString, acquired);
    QFETCH(double, rate);
    QFETCH(double, lifeBack);
    // Doubles are compared exactly here, so each row's values must be written as the two-decimal
    // results.
    QCOMPARE(RateFromEffectiveLife(method, life, D(acquired)), rate);
    QCOMPARE(LifeFromRate(method, rate, D(acquired)), lifeBack);
}

void tst_Depreciation::remainingLife_data()
{
    QTest::addColumn<int>("basis");
    QTest::addColumn<double>("life");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<double>("expected");
    // Monthly basis counts the months from acquisition up to the start of the year containing
    // `inside`. Acquired 15 March 2011, the months April to June pass, giving 4 − 3/12 = 3.75. The
    // acquisition month itself counts only when the asset is acquired on the 1st, as the next row
    // shows with 4 − 4/12.
    QTest::newRow("monthly, acquired on the 15th") << 1 << 4.0 << "30/06/2012" << "15/03/2011" << 3.75;
    QTest::newRow("monthly, acquired on the 1st") << 1 << 4.0 << "30/06/2012" << "01/03/2011" << 4.0 - 4.0 / 12;
    // Inside the year of acquisition no time has elapsed yet, so the whole life remains.
    QTest::newRow("monthly, same year") << 1 << 4.0 << "30/06/2011" << "15/03/2011" << 4.0;
    QTest::newRow("daily, one whole year") << 0 << 4.0 << "01/07/2010" << "01/07/2009" << 3.0;
    // 108 days of the 365-day year 2010/11, plus the whole of 2011/12 counted as 1.0 even though
    // that year has 366 days.
    QTest::newRow("daily, part and a leap year") << 0 << 4.0 << "01/07/2012" << "15/03/2011"
                                                 << 4.0 - (108.0 / 365 + 1.0);
    // Five elapsed years against a 4-year life give −1, because the result is not clamped at zero.
    QTest::newRow("daily, run out") << 0 << 4.0 << "01/07/2010" << "01/07/2005" << -1.0;
    // An unknown basis returns the life unchanged.
    QTest::newRow("unknown basis") << 5 << 4.0 << "01/07/2012" << "15/03/2011" << 4.0;
}

void tst_Depreciation::remainingLife()
{
    QFETCH(int, basis);
    QFETCH(double, life);
    QFETCH(QString, inside);
    QFETCH(QString, acquired);
    QFETCH(double, expected);
    // The final argument, 7, is the first month of the financial year, July.
    const long double rl = RemainingEffectiveLife(basis, life, D(inside), D(acquired), 7);
    // A small tolerance is used because the result is a long double. On failure the message prints
    // the value to 17 significant digits.
    QVERIFY2(std::fabs(static_cast<double>(rl) - expected) < 1e-12, qPrintable(QString::number(double(rl), 'g', 17)));
}

// Book cases: the financial year starts on 1 July of `fy`.
void tst_Depreciation::book_data()
{
    QTest::addColumn<int>("fy");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("basis");
    QTest::addColumn<bool>("useRate");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("life");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sec");
    QTest::addColumn<QString>("secYtd");
    QTest::addColumn<QString>("owdv");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("revaluations");
    QTest::addColumn<QString>("ytd");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("closing");

    // Worked example: diminishing value by a 5-year life, acquired 15 March 2011.
    QTest::newRow("worked DV monthly")
        << 2010 << 0 << 1 << false << "" << "5" << "10000" << "" << "" << "" << "15/03/2011" << "30/06/2011" << ""
        << "" << "1000.0000" << "1000.0000" << "9000.0000";
    // The daily basis counts 108 days: 10000 × 0.4 × 108 / 365 = 1183.56. The monthly row above
    // counts April to June instead: 10000 × 0.4 × 3/12 = 1000.
    QTest::newRow("worked DV daily")
        << 2010 << 0 << 0 << false << "" << "5" << "10000" << "" << "" << "" << "15/03/2011" << "30/06/2011" << ""
        << "" << "1183.5600" << "1183.5600" << "8816.4400";
    // Worked example: prime cost by a 4-year life, remaining life 3 years.
    QTest::newRow("worked PC daily")
        << 2010 << 1 << 0 << false << "" << "4" << "10000" << "" << "" << "7500" << "01/07/2009" << "30/06/2011" << ""
        << "" << "2500.0000" << "2500.0000" << "5000.0000";
    // The 7500 opening value spread over the remaining 3 years gives 2500, the same on either
    // basis because the year is whole.
    QTest::newRow("worked PC monthly")
        << 2010 << 1 << 1 << false << "" << "4" << "10000" << "" << "" << "7500" << "01/07/2009" << "30/06/2011" << ""
        << "" << "2500.0000" << "2500.0000" << "5000.0000";
    // 150 per cent before 10 May 2006, 200 from that day (53 and 52 days of a 365-day year).
    QTest::newRow("DV 9 May 2006")
        << 2005 << 0 << 0 << false << "" << "5" << "10000" << "" << "" << "" << "09/05/2006" << "30/06/2006" << ""
        << "" << "435.6200" << "435.6200" << "9564.3800";
    // 200 % / 5 gives 40 %, so 10000 × 0.4 × 52/365 = 569.86. The row above, at 150 % / 5 = 30 %,
    // gives 10000 × 0.3 × 53/365 = 435.62.
    QTest::newRow("DV 10 May 2006")
        << 2005 << 0 << 0 << false << "" << "5" << "10000" << "" << "" << "" << "10/05/2006" << "30/06/2006" << ""
        << "" << "569.8600" << "569.8600" << "9430.1400";
    // Monthly counting: the 1st counts its month, the 2nd does not; the to-date's month counts.
    QTest::newRow("monthly acquired on the 1st")
        << 2010 << 0 << 1 << false << "" << "5" << "12000" << "" << "" << "" << "01/03/2011" << "30/06/2011" << ""
        << "" << "1600.0000" << "1600.0000" << "10400.0000";
    // Acquisition on the 2nd counts April to June: 12000 × 0.4 × 3/12 = 1200. The row above also
    // counts March: 4/12 gives 1600.
    QTest::newRow("monthly acquired on the 2nd")
        << 2010 << 0 << 1 << false << "" << "5" << "12000" << "" << "" << "" << "02/03/2011" << "30/06/2011" << ""
        << "" << "1200.0000" << "1200.0000" << "10800.0000";
    // The 5 May to-date counts May as a whole month: April and May give 12000 × 0.4 × 2/12 = 800.
    QTest::newRow("monthly to-date month counts whole")
        << 2010 << 0 << 1 << false << "" << "5" << "12000" << "" << "" << "" << "02/03/2011" << "05/05/2011" << ""
        << "" << "800.0000" << "800.0000" << "11200.0000";
    // A whole 366-day year gives exactly the annual amount.
    QTest::newRow("366-day year by rate")
        << 2011 << 0 << 0 << true << "20" << "" << "10000" << "" << "" << "10000" << "01/07/2010" << "30/06/2012"
        << "" << "" << "2000.0000" << "2000.0000" << "8000.0000";
    // 200 % / 8 gives 25 %, and 57466 × 0.25 = 14366.50 over the whole 366-day year. The rate row
    // above gives 10000 × 20 % = 2000.
    QTest::newRow("366-day year by life, new")
        << 2011 << 0 << 0 << false << "" << "8" << "57466" << "" << "" << "" << "01/07/2011" << "30/06/2012" << ""
        << "" << "14366.5000" << "14366.5000" << "43099.5000";
    // A sale stops depreciation on the sale day; a sale before the year gives nothing.
    QTest::newRow("sold in the year")
        << 2010 << 0 << 0 << false << "" << "5" << "10000" << "" << "" << "" << "01/07/2010" << "30/06/2011"
        << "31/12/2010" << "" << "2016.4400" << "2016.4400" << "7983.5600";
    // A sale dated before the year zeroes even the closing value. In the row above, the 184 days
    // to the sale give 10000 × 0.4 × 184/365 = 2016.44.
    QTest::newRow("sold before the year")
        << 2010 << 0 << 0 << false << "" << "5" << "10000" << "" << "" << "8000" << "01/07/2008" << "30/06/2011"
        << "30/06/2010" << "" << "0.0000" << "0.0000" << "0.0000";
    // An asset acquired after the to-date gives nothing, and its closing value is zero.
    QTest::newRow("acquired after the to-date")
        << 2010 << 0 << 0 << false << "" << "5" << "10000" << "" << "" << "" << "01/03/2011" << "28/02/2011" << ""
        << "" << "0.0000" << "0.0000" << "0.0000";
    // Never more than the written-down value.
    QTest::newRow("PC by rate capped at WDV")
        << 2010 << 1 << 0 << true << "25" << "" << "10000" << "" << "" << "1000" << "01/07/2006" << "30/06/2011"
        << "" << "" << "1000.0000" << "1000.0000" << "0.0000";
    // The 4-year life from 2005 has run out, so the whole remaining 500 is taken even though the
    // to-date is only 31 August. In the row above, 25 % of 10000 = 2500 is capped at the 1000
    // opening value.
    QTest::newRow("PC life run out takes the rest")
        << 2010 << 1 << 0 << false << "" << "4" << "10000" << "" << "" << "500" << "01/07/2005" << "31/08/2010" << ""
        << "" << "500.0000" << "500.0000" << "0.0000";
    // A revaluation ends a segment; the revalued amount becomes base and value.
    QTest::newRow("DV by rate revalued daily")
        << 2010 << 0 << 0 << true << "20" << "" << "10000" << "" << "" << "10000" << "01/07/2008" << "30/06/2011"
        << "" << "31/12/2010=12000" << "2198.3600" << "1190.1400" << "10809.8600";
    // The daily row above gives 184 days on 10000 at 20 % = 1008.22, then 181 days on 12000 =
    // 1190.14. LastPeriod is that second segment; the year-to-date figure is their sum, and the
    // closing value is 12000 − 1190.14. On the monthly basis, July to December fall in the first
    // segment (1000) and January to June in the second (1200).
    QTest::newRow("DV by rate revalued monthly")
        << 2010 << 0 << 1 << true << "20" << "" << "10000" << "" << "" << "10000" << "01/07/2008" << "30/06/2011"
        << "" << "15/12/2010=12000" << "2200.0000" << "1200.0000" << "10800.0000";
    // Prime cost keeps the 15000 cost as its base after the revaluation. That gives 15000 × 0.1 ×
    // 184/365 = 756.16, then × 181/365 = 743.84, a total of 1500. The closing value is 12000 −
    // 743.84.
    QTest::newRow("PC by rate keeps cost as base")
        << 2010 << 1 << 0 << true << "10" << "" << "15000" << "" << "" << "10000" << "01/07/2008" << "30/06/2011"
        << "" << "31/12/2010=12000" << "1500.0000" << "743.8400" << "11256.1600";
    // The 2009 revaluation falls before this year, so the whole year runs on 10000 × 20 %.
    QTest::newRow("revaluation of an earlier year ignored")
        << 2010 << 0 << 0 << true << "20" << "" << "10000" << "" << "" << "10000" << "01/07/2008" << "30/06/2011"
        << "" << "31/12/2009=15000" << "2000.0000" << "2000.0000" << "8000.0000";
    // The closing value is the latest revaluation on or before the to-date: 17000, dated 1 June
    // 2011.
    QTest::newRow("non depreciable takes the latest revaluation")
        << 2010 << 2 << 0 << false << "" << "" << "10000" << "" << "" << "10000" << "01/07/2008" << "30/06/2011"
        << "" << "31/12/2009=15000;31/03/2011=16000;01/06/2011=17000" << "0.0000" << "0.0000" << "17000.0000";
    // The 30 April to-date comes before the June revaluation, so the closing value is the 10000
    // opening value plus the 500 SEC_YTD.
    QTest::newRow("non depreciable before a revaluation")
        << 2010 << 2 << 0 << false << "" << "" << "10000" << "" << "500" << "10000" << "01/07/2008" << "30/04/2011"
        << "" << "01/06/2011=17000" << "0.0000" << "0.0000" << "10500.0000";
    // Full depreciation at purchase: all of it in the year of acquisition, nothing later.
    QTest::newRow("full at purchase, new")
        << 2010 << 3 << 0 << false << "" << "" << "900" << "" << "" << "" << "01/09/2010" << "30/06/2011" << ""
        << "" << "900.0000" << "0.0000" << "0.0000";
    // An asset acquired in an earlier year gives zero. The new row above puts all 900 into
    // YearToDate but still reports LastPeriod as 0.
    QTest::newRow("full at purchase, older")
        << 2010 << 3 << 0 << false << "" << "" << "900" << "" << "" << "" << "01/09/2009" << "30/06/2011" << ""
        << "" << "0.0000" << "0.0000" << "0.0000";
    // Zero rate: opening value plus this year's second element (not the earlier years').
    QTest::newRow("zero rate keeps opening plus SEC_YTD")
        << 2010 << 0 << 0 << true << "0" << "" << "10000" << "300" << "200" << "5000" << "01/07/2008" << "30/06/2011"
        << "" << "" << "0.0000" << "0.0000" << "5200.0000";
    // Over a whole monthly year, (5000 + 200) × 20 % = 1040. Only SEC_YTD joins the base; the 300
    // SEC does not.
    QTest::newRow("second elements this year depreciate")
        << 2010 << 0 << 1 << true << "20" << "" << "10000" << "300" << "200" << "5000" << "01/07/2008" << "30/06/2011"
        << "" << "" << "1040.0000" << "1040.0000" << "4160.0000";
    // No rule applies: nothing depreciated, the opening value kept.
    QTest::newRow("pooled method")
        << 2010 << 5 << 0 << false << "" << "5" << "10000" << "" << "100" << "6000" << "01/07/2008" << "30/06/2011"
        << "" << "" << "0.0000" << "0.0000" << "6100.0000";
    // An unknown basis (7) keeps the 6000 opening value. The pooled method row above keeps 6000
    // plus the 100 SEC_YTD.
    QTest::newRow("unknown basis")
        << 2010 << 0 << 7 << false << "" << "5" << "10000" << "" << "" << "6000" << "01/07/2008" << "30/06/2011"
        << "" << "" << "0.0000" << "0.0000" << "6000.0000";
    // With no opening value given, the closing value equals the 10000 cost.
    QTest::newRow("zero life without rate")
        << 2010 << 0 << 0 << false << "" << "0" << "10000" << "" << "" << "" << "01/09/2010" << "30/06/2011"
        << "" << "" << "0.0000" << "0.0000" << "10000.0000";
}

void tst_Depreciation::book()
{
    QFETCH(int, fy);
    QFETCH(int, method);
    QFETCH(int, basis);
    QFETCH(bool, useRate);
    QFETCH(QString, rate);
    QFETCH(QString, life);
    QFETCH(QString, cost);
    QFETCH(QString, sec);
    QFETCH(QString, secYtd);
    QFETCH(QString, owdv);
    QFETCH(QString, acquired);
    QFETCH(QString, to);
    QFETCH(QString, sold);
    QFETCH(QString, revaluations);
    QFETCH(QString, ytd);
    QFETCH(QString, last);
    QFETCH(QString, closing);

    const std::vector<Revaluation> revals = revaluationsFrom(revaluations);
    BookDepreciationInput in;
    in.method = method;
    in.basis = basis;
    in.useRate = useRate;
    in.rateScaled = S(rate);
    in.lifeScaled = S(life);
    in.cost = M(cost);
    in.sec = M(sec);
    in.secYtd = M(secYtd);
    in.openingWdv = M(owdv);
    in.acquired = D(acquired);
    in.toDate = D(to);
    in.sold = D(sold);
    in.revaluations = revals;
    // This is the overload that works from the input alone; storeReaders calls the one that also
    // takes a database and an asset.
    const BookDepreciationResult r = CalcBookDepreciation(in, July(fy));
    QCOMPARE(P(r.YearToDate), ytd);
    QCOMPARE(P(r.LastPeriod), last);
    QCOMPARE(P(r.ClosingWdv), closing);
}

// Tax cases. Amount columns: cost, limited cost, OWDVs (full/notional/actual), SEC, SEC_YTD,
// ADJ, ADJ_YTD, balancing charges. Results: notional, notional WDV, actual, actual WDV, full,
// full WDV joined by blanks.
void tst_Depreciation::tax_data()
{
    QTest::addColumn<int>("fy");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("basis");
    QTest::addColumn<bool>("useRate");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("life");
    QTest::addColumn<QString>("privateUse");
    // Ten amounts separated by single spaces, in this order; tax() checks that there are exactly
    // ten.
    QTest::addColumn<QString>("amounts"); // cost lc owdv nowdv aowdv sec secYtd adj adjYtd bal
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("pooledDate"); // pooled when set
    QTest::addColumn<QString>("expected");

    // Worked example: 8-year life, limited cost 57,466.00, 25 % private use, 366-day year.
    QTest::newRow("worked DV with car limit and private use")
        << 2011 << 0 << 0 << false << "" << "8" << "25" << "70000 57466 0 0 0 0 0 0 0 0" << "01/07/2011"
        << "30/06/2012" << "" << ""
        << "14366.5000 43099.5000 10774.8800 46691.1200 17500.0000 52500.0000";
    // With 25 % private use, only 75 % of ADJ_YTD reaches the actual figure: notional (8000 +
    // 1000) × 0.2 = 1800, actual (6000 + 750) × 0.2 = 1350, full (9000 + 1000) × 0.2 = 2000. In
    // the worked row above, actual is 14366.50 × 0.75 = 10774.875, rounded to 10774.88, and full
    // is 70000 × 0.25 = 17500.
    QTest::newRow("older DV, adjustment shared by private use")
        << 2010 << 0 << 0 << true << "20" << "" << "25" << "12000 12000 9000 8000 6000 0 0 0 1000 0" << "01/07/2007"
        << "30/06/2011" << "" << ""
        << "1800.0000 7200.0000 1350.0000 5400.0000 2000.0000 8000.0000";
    // The balancing charge joins the base: (10000 + 500) × 0.2 × 3/12 = 525, leaving a value of
    // 10500 − 525.
    QTest::newRow("new DV with balancing charge")
        << 2010 << 0 << 1 << true << "20" << "" << "0" << "10000 10000 0 0 0 0 0 0 0 500" << "15/03/2011"
        << "30/06/2011" << "" << ""
        << "525.0000 9975.0000 525.0000 9975.0000 525.0000 9975.0000";
    // Prime cost takes 25 % of the 10000 cost, 2500, capped at each opening value: 1000, then 800
    // for actual.
    QTest::newRow("older PC by rate on cost, capped")
        << 2010 << 1 << 0 << true << "25" << "" << "10" << "10000 10000 1000 1000 800 0 0 0 0 0" << "01/07/2006"
        << "30/06/2011" << "" << ""
        << "1000.0000 0.0000 800.0000 0.0000 1000.0000 0.0000";
    QTest::newRow("PC by life run out")
        << 2010 << 1 << 0 << false << "" << "4" << "0" << "10000 10000 500 500 500 0 0 0 0 0" << "01/07/2005"
        << "30/09/2010" << "" << ""
        << "500.0000 0.0000 500.0000 0.0000 500.0000 0.0000";
    // The 7500 opening value over the remaining 3 years gives 2500 in each column.
    QTest::newRow("PC by life, remaining 3 years")
        << 2010 << 1 << 1 << false << "" << "4" << "0" << "10000 10000 7500 7500 7500 0 0 0 0 0" << "01/07/2009"
        << "30/06/2011" << "" << ""
        << "2500.0000 5000.0000 2500.0000 5000.0000 2500.0000 5000.0000";
    QTest::newRow("sold in the year")
        << 2010 << 0 << 0 << false << "" << "5" << "0" << "10000 10000 0 0 0 0 0 0 0 0" << "01/07/2010"
        << "30/06/2011" << "31/12/2010" << ""
        << "2016.4400 7983.5600 2016.4400 7983.5600 2016.4400 7983.5600";
    // A sale dated before the year zeroes all six results.
    QTest::newRow("sold before the year")
        << 2010 << 0 << 0 << false << "" << "5" << "0" << "10000 10000 8000 8000 8000 0 0 0 0 0" << "01/07/2008"
        << "30/06/2011" << "30/06/2010" << ""
        << "0.0000 0.0000 0.0000 0.0000 0.0000 0.0000";
    // Full depreciation at purchase: the actual amount is reduced by private use.
    QTest::newRow("full at purchase with private use")
        << 2010 << 3 << 0 << false << "" << "" << "33.33" << "333.33 333.33 0 0 0 0 0 0 0 0" << "01/09/2010"
        << "30/06/2011" << "" << ""
        << "333.3300 0.0000 222.2300 0.0000 333.3300 0.0000";
    // A car written off whole: only the limited cost is deductible; accumulated depreciation
    // takes the whole cost. 60,733.00 x 75 % = 45,549.75.
    QTest::newRow("full at purchase, car above the limit")
        << 2021 << 3 << 0 << false << "" << "" << "0" << "90000 60733 0 0 0 0 0 0 0 0" << "01/11/2021"
        << "30/06/2022" << "" << ""
        << "60733.0000 0.0000 60733.0000 0.0000 90000.0000 0.0000";
    // The full column takes the whole 102433.22 cost, while actual takes 60733 × 0.75. In the
    // private-use row two rows up, 333.33 less its 33.33 % private part of 111.10 leaves 222.23.
    QTest::newRow("full at purchase, car above the limit, private use")
        << 2021 << 3 << 0 << false << "" << "" << "25" << "102433.22 60733 0 0 0 0 0 0 0 0" << "01/11/2021"
        << "30/06/2022" << "" << ""
        << "60733.0000 0.0000 45549.7500 0.0000 102433.2200 0.0000";
    // An asset acquired in an earlier year gives nothing in any column.
    QTest::newRow("full at purchase, older")
        << 2010 << 3 << 0 << false << "" << "" << "25" << "900 900 0 0 0 0 0 0 0 0" << "01/09/2009"
        << "30/06/2011" << "" << ""
        << "0.0000 0.0000 0.0000 0.0000 0.0000 0.0000";
    // Pooled: nothing once the pooled date is before the to-date.
    QTest::newRow("pooled, before the pooled date")
        << 2010 << 0 << 0 << true << "20" << "" << "0" << "10000 10000 0 0 0 0 0 0 0 0" << "01/07/2010"
        << "31/12/2010" << "" << "31/12/2010"
        << "1008.2200 8991.7800 1008.2200 8991.7800 1008.2200 8991.7800";
    // The 1 January to-date is after the 31 December pooled date, so every result is zero. The row
    // above, whose to-date equals the pooled date, still depreciates for 184 days: 10000 × 0.2 ×
    // 184/365 = 1008.22.
    QTest::newRow("pooled, after the pooled date")
        << 2010 << 0 << 0 << true << "20" << "" << "0" << "10000 10000 0 0 0 0 0 0 0 0" << "01/07/2010"
        << "01/01/2011" << "" << "31/12/2010"
        << "0.0000 0.0000 0.0000 0.0000 0.0000 0.0000";
    // Zero branches keep the opening values plus this year's adjustments and second elements.
    QTest::newRow("zero rate, older")
        << 2010 << 0 << 0 << true << "0" << "" << "0" << "10000 10000 7000 6000 5000 400 300 200 100 0" << "01/07/2008"
        << "30/06/2011" << "" << ""
        << "0.0000 6400.0000 0.0000 5400.0000 0.0000 7400.0000";
    // Notional and actual are the 57466 limited cost + 300 SEC_YTD + 100 ADJ_YTD = 57866, while
    // full starts from the cost and gives 70400. In the zero-rate row above, each opening value
    // gains 300 + 100, and SEC and ADJ are not added.
    QTest::newRow("non depreciable, new")
        << 2010 << 2 << 0 << false << "" << "" << "0" << "70000 57466 0 0 0 0 300 0 100 0" << "01/07/2010"
        << "30/06/2011" << "" << ""
        << "0.0000 57866.0000 0.0000 57866.0000 0.0000 70400.0000";
    // Method 5 on an asset without a pooled date keeps each opening value unchanged.
    QTest::newRow("pooled method on unpooled asset")
        << 2010 << 5 << 0 << false << "" << "5" << "0" << "10000 10000 7000 6000 5000 0 0 0 0 0" << "01/07/2008"
        << "30/06/2011" << "" << ""
        << "0.0000 6000.0000 0.0000 5000.0000 0.0000 7000.0000";
    QTest::newRow("zero life without rate")
        << 2010 << 0 << 0 << false << "" << "0" << "0" << "10000 10000 7000 6000 5000 0 0 0 0 0" << "01/07/2008"
        << "30/06/2011" << "" << ""
        << "0.0000 6000.0000 0.0000 5000.0000 0.0000 7000.0000";
}

void tst_Depreciation::tax()
{
    QFETCH(int, fy);
    QFETCH(int, method);
    QFETCH(int, basis);
    QFETCH(bool, useRate);
    QFETCH(QString, rate);
    QFETCH(QString, life);
    QFETCH(QString, privateUse);
    QFETCH(QString, amounts);
    QFETCH(QString, acquired);
    QFETCH(QString, to);
    QFETCH(QString, sold);
    QFETCH(QString, pooledDate);
    QFETCH(QString, expected);

    // A double space in the amounts column would produce an empty item and fail the count below.
    const QStringList a = amounts.split(u' ');
    QCOMPARE(a.size(), 10);
    TaxDepreciationInput in;
    in.method = method;
    in.basis = basis;
    in.useRate = useRate;
    in.rateScaled = S(rate);
    in.lifeScaled = S(life);
    in.privateUseScaled = S(privateUse);
    in.cost = M(a[0]);
    in.limitedCost = M(a[1]);
    in.owdv = M(a[2]);
    in.notionalOwdv = M(a[3]);
    in.actualOwdv = M(a[4]);
    in.sec = M(a[5]);
    in.secYtd = M(a[6]);
    in.adjustment = M(a[7]);
    in.adjustmentYtd = M(a[8]);
    in.balancingCharges = M(a[9]);
    in.acquired = D(acquired);
    in.toDate = D(to);
    in.sold = D(sold);
    // An asset is pooled exactly when its row has a pooled date.
    in.pooled = !pooledDate.isEmpty();
    in.pooledDate = D(pooledDate);
    const TaxDepreciationResult r = CalcTaxDepreciation(in, July(fy));
    const QStringList got = {P(r.NotionalDepreciation), P(r.NotionalWdv), P(r.ActualDepreciation),
                             P(r.ActualWdv),            P(r.FullDepreciation), P(r.FullWdv)};
    QCOMPARE(got.join(u' '), expected);
}

// Schedule cases: the current year starts on 1 July of `fy`. Each entry is
// "end depreciation actual reduction private", entries joined by "|".
void tst_Depreciation::schedule_data()
{
    QTest::addColumn<int>("fy");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("basis");
    QTest::addColumn<bool>("useRate");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("life");
    QTest::addColumn<QString>("privateUse");
    QTest::addColumn<QString>("mainBase");
    QTest::addColumn<QString>("secondBase");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("total");

    // 1183.56 for 108 days of 2010/11, then 40 % of the 8816.44 that remains over the whole of
    // 2011/12: 3526.576, rounded to 3526.58. Actual equals depreciation because the two bases
    // match and there is no private use.
    QTest::newRow("DV daily over a leap year")
        << 2012 << 0 << 0 << false << "" << "5" << "0" << "10000" << "10000" << "15/03/2011"
        << "30/06/2011 1183.5600 1183.5600 0.0000 0.0000|30/06/2012 3526.5800 3526.5800 0.0000 0.0000"
        << "4710.1400";
    // 1000 for April to June, then 40 % of the remaining 9000 = 3600.
    QTest::newRow("DV monthly")
        << 2012 << 0 << 1 << false << "" << "5" << "0" << "10000" << "10000" << "15/03/2011"
        << "30/06/2011 1000.0000 1000.0000 0.0000 0.0000|30/06/2012 3600.0000 3600.0000 0.0000 0.0000"
        << "4600.0000";
    QTest::newRow("DV monthly acquired on the 1st")
        << 2011 << 0 << 1 << false << "" << "5" << "0" << "12000" << "12000" << "01/03/2011"
        << "30/06/2011 1600.0000 1600.0000 0.0000 0.0000" << "1600.0000";
    // Depreciation comes from the 10000 main base and actual from the 8000 second base. 8000 × 0.4
    // × 108/365 = 946.85, less the 10 % private portion of 94.68, gives 852.17. The reduction is
    // depreciation less actual: 1183.56 − 852.17 = 331.39.
    QTest::newRow("DV with limited cost and private use")
        << 2011 << 0 << 0 << false << "" << "5" << "10" << "10000" << "8000" << "15/03/2011"
        << "30/06/2011 1183.5600 852.1700 331.3900 94.6800" << "1183.5600";
    // 25 % of 10000 over the whole of 2009/10 gives 2500.
    QTest::newRow("PC by life, worked example's prior year")
        << 2010 << 1 << 0 << false << "" << "4" << "0" << "10000" << "10000" << "01/07/2009"
        << "30/06/2010 2500.0000 2500.0000 0.0000 0.0000" << "2500.0000";
    // A 2-year life gives 50 %: 10000 × 0.5 × 108/365 = 1479.45, then 5000, then only the 3520.55
    // still left, then 0. Entries continue after the base is used up.
    QTest::newRow("PC capped so totals never exceed the base")
        << 2014 << 1 << 0 << false << "" << "2" << "0" << "10000" << "10000" << "15/03/2011"
        << "30/06/2011 1479.4500 1479.4500 0.0000 0.0000|30/06/2012 5000.0000 5000.0000 0.0000 0.0000|"
           "30/06/2013 3520.5500 3520.5500 0.0000 0.0000|30/06/2014 0.0000 0.0000 0.0000 0.0000"
        << "10000.0000";
    // Three months at 25 % give 625, then 2500 for the full year.
    QTest::newRow("PC by rate, monthly")
        << 2012 << 1 << 1 << true << "25" << "" << "0" << "10000" << "10000" << "15/03/2011"
        << "30/06/2011 625.0000 625.0000 0.0000 0.0000|30/06/2012 2500.0000 2500.0000 0.0000 0.0000"
        << "3125.0000";
    // The single entry is dated on the acquisition day, not on a year end. The private portion is
    // 800 × 12.3456 % = 98.7648, kept to four decimals rather than rounded to cents.
    QTest::newRow("full at purchase, private portion to 0.0001 only")
        << 2011 << 3 << 0 << false << "" << "" << "12.3456" << "800" << "800" << "15/03/2010"
        << "15/03/2010 800.0000 701.2352 98.7648 98.7648" << "800.0000";
    // Here a zero life writes off the whole base in one entry. The book row "zero life without
    // rate" gives nothing for the same inputs.
    QTest::newRow("zero life is a full write-off")
        << 2011 << 0 << 0 << false << "" << "0" << "0" << "800" << "800" << "15/03/2010"
        << "15/03/2010 800.0000 800.0000 0.0000 0.0000" << "800.0000";
    // An asset acquired in the current year has no prior years, so there are no entries and the
    // total is zero.
    QTest::newRow("acquired this year") << 2010 << 0 << 0 << false << "" << "5" << "0" << "10000" << "10000"
                                        << "01/07/2010" << "" << "0.0000";
    QTest::newRow("non depreciable") << 2012 << 2 << 0 << false << "" << "5" << "0" << "10000" << "10000"
                                     << "15/03/2011" << "" << "0.0000";
    QTest::newRow("zero rate") << 2012 << 0 << 0 << true << "0" << "" << "0" << "10000" << "10000" << "15/03/2011"
                               << "" << "0.0000";
    QTest::newRow("pooled method") << 2012 << 4 << 0 << true << "20" << "" << "0" << "10000" << "10000"
                                   << "15/03/2011" << "" << "0.0000";
}

void tst_Depreciation::schedule()
{
    QFETCH(int, fy);
    QFETCH(int, method);
    QFETCH(int, basis);
    QFETCH(bool, useRate);
    QFETCH(QString, rate);
    QFETCH(QString, life);
    QFETCH(QString, privateUse);
    QFETCH(QString, mainBase);
    QFETCH(QString, secondBase);
    QFETCH(QString, acquired);
    QFETCH(QString, entries);
    QFETCH(QString, total);

    ScheduleInput in;
    in.method = method;
    in.basis = basis;
    in.useRate = useRate;
    in.rateScaled = S(rate);
    in.lifeScaled = S(life);
    in.privateUseScaled = S(privateUse);
    in.mainBase = M(mainBase);
    in.secondBase = M(secondBase);
    in.acquired = D(acquired);
    // The overload without a list returns both the entries and their totals.
    const PriorYearsSchedule s = BuildPriorYearsSchedule(in, July(fy));
    QStringList got;
    Money actual, privatePortion;
    for (const ScheduleEntry &e : s.entries) {
        got << QStringList{e.PeriodEnd.toString(), P(e.Depreciation), P(e.Actual), P(e.Reduction), P(e.PrivatePortion)}
                   .join(u' ');
        actual += e.Actual;
        privatePortion += e.PrivatePortion;
    }
    QCOMPARE(got.join(u'|'), entries);
    QCOMPARE(P(s.totals.Depreciation), total);
    // The totals for Actual and PrivatePortion must equal the sums over the entries.
    QCOMPARE(s.totals.Actual, actual);
    QCOMPARE(s.totals.PrivatePortion, privatePortion);
}

// The overload that takes the caller's vector fills that vector and returns only the totals. A
// second call must replace the earlier entries rather than append to them.
void tst_Depreciation::scheduleReusesList()
{
    ScheduleInput in;
    in.method = MethodDiminishingValue;
    in.lifeScaled = 50000;
    in.mainBase = in.secondBase = Money::fromUnits(10000);
    in.acquired = Day::fromYmd(2005, 3, 15);
    std::vector<ScheduleEntry> list;
    BuildPriorYearsSchedule(in, July(2012), list);
    // Years ending 30 June 2005 through 30 June 2012 make eight entries.
    QCOMPARE(list.size(), size_t(8));
    in.acquired = Day::fromYmd(2012, 3, 15);
    const ScheduleTotals t = BuildPriorYearsSchedule(in, July(2012), list);
    QCOMPARE(list.size(), size_t(1)); // cleared, then refilled
    // 10000 × 0.4 × 108/366 = 1180.33, because the year ending June 2012 contains 29 February.
    QCOMPARE(P(t.Depreciation), QStringLiteral("1180.3300")); // 108 days of a 366-day year
}

void tst_Depreciation::storeReaders()
{
    QTemporaryDir dir;
    auto file = test::MakeCompanyFile(dir.path(), test::CompanyOptions(2016, 6));
    QVERIFY(file);
    // The file's state yields the year from 1 July 2015 to 30 June 2016, which has 366 days
    // because it contains 29 February 2016.
    const FinYearContext context = MakeFinYearContext(file->state());
    QCOMPARE(context.start, Day::fromYmd(2015, 7, 1));
    QCOMPARE(context.end, Day::fromYmd(2016, 6, 30));
    QCOMPARE(context.firstMonth, 7);
    QCOMPARE(context.days, 366);
    Database &db = file->db();
    const QString insert = QStringLiteral(
        "INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date, Transaction_Revalue) "
        "VALUES (?, ?, ?, ?)");
    // Rows go in out of date order, with an acquisition and another asset's revaluation mixed in,
    // so the readers must filter by asset and type and then sort by date.
    db.exec(insert, {7, int(TranRevalue), D("01/06/2011"), M("17000")});
    db.exec(insert, {7, int(TranRevalue), D("31/12/2010"), M("12000")});
    db.exec(insert, {7, int(TranRevalue), D("31/12/2010"), M("12500")}); // later entry, same day
    db.exec(insert, {7, int(TranAcquisition), D("01/07/2008"), M("99")});
    db.exec(insert, {8, int(TranRevalue), D("31/12/2010"), M("1")});

    // Only asset 7's revaluations up to and including the date are returned, ordered by date. The
    // two entries on the same day keep their insertion order, 12000 before 12500.
    const std::vector<Revaluation> r = LoadRevaluations(db, 7, D("30/06/2011"));
    QCOMPARE(r.size(), size_t(3));
    QCOMPARE(r[0].value, M("12000"));
    QCOMPARE(r[1].value, M("12500"));
    QCOMPARE(r[2].date, D("01/06/2011"));
    // A date before the first revaluation returns none.
    QCOMPARE(LoadRevaluations(db, 7, D("30/12/2010")).size(), size_t(0));
    // Returns the last revaluation on or before the date, which is the later same-day entry 12500,
    // or the 5 fallback when there is none. The span overload must agree with the database one.
    QCOMPARE(RevaluedValueAt(db, 7, D("31/03/2011"), M("5")), M("12500"));
    QCOMPARE(RevaluedValueAt(std::span<const Revaluation>(r), D("31/03/2011"), M("5")), M("12500"));
    QCOMPARE(RevaluedValueAt(db, 7, D("30/12/2010"), M("5")), M("5"));

    // The file's reader and the pure engine agree: the same segments as the table above.
    BookDepreciationInput in;
    in.method = MethodDiminishingValue;
    in.useRate = true;
    in.rateScaled = 200000;
    in.cost = in.openingWdv = M("10000");
    in.acquired = D("01/07/2008");
    in.toDate = D("30/04/2011");
    // Only the 31 December revaluations fall before the 30 April to-date, and the later one,
    // 12500, is used. January to April make 120 days.
    const BookDepreciationResult book = CalcBookDepreciation(db, 7, in, July(2010));
    QCOMPARE(P(book.YearToDate), QStringLiteral("1830.1400")); // 1008.22 + 12500 * 0.2 * 120 / 365
    QCOMPARE(P(book.ClosingWdv), QStringLiteral("11678.0800"));

    // With no balance rows yet, the sum is a default Money.
    QCOMPARE(BalancingChargeSum(db, 7), Money());
    const QString balance = QStringLiteral("INSERT INTO tblBalance VALUES (?, '', '', 0, 0, ?, ?, 0, 0, 0)");
    db.exec(balance, {3, 7, M("300.25")});
    db.exec(balance, {4, 7, M("199.75")});
    db.exec(balance, {5, 8, M("1000")});
    // Only asset 7's rows count: 300.25 + 199.75 = 500, while asset 8's 1000 is left out.
    QCOMPARE(BalancingChargeSum(db, 7), M("500"));

    TaxDepreciationInput tax;
    tax.method = MethodDiminishingValue;
    tax.useRate = true;
    tax.rateScaled = 200000;
    tax.cost = tax.limitedCost = M("10000");
    tax.acquired = D("01/07/2010");
    tax.toDate = D("30/06/2011");
    // The database overload reaches 2100, which matches (10000 + the 500 stored charges) × 20 %
    // over the whole year.
    QCOMPARE(P(CalcTaxDepreciation(db, 7, tax, July(2010)).NotionalDepreciation), QStringLiteral("2100.0000"));
}

FX_TEST_MAIN(tst_Depreciation)
#include "tst_depreciation.moc"
