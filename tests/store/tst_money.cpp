/*
 * Data-driven Qt tests for the fixed-point Money type, whose raw value counts ten-thousandths
 * (1183.56 is raw 11835600). Each _data slot lists rows, and the matching slot fetches one row and
 * checks it. The rows cover cent rounding, conversion from floating point, text parsing and its
 * round trip, plain and pattern formatting, and overflow detection. Every rounding row expects
 * ties to go to the even neighbour, for both signs.
 */
#include "testsupport.h"

#include "store/codetables.h"
#include "store/money.h"

#include <limits>

using namespace fx;

class tst_Money : public QObject
{
    Q_OBJECT

private slots:
    void roundToCents_data();
    void roundToCents();
    void fromLongDouble_data();
    void fromLongDouble();
    void parse_data();
    void parse();
    void toPlain_data();
    void toPlain();
    void formatMoney_data();
    void formatMoney();
    void overflowIsCaught_data();
    void overflowIsCaught();
};

void tst_Money::roundToCents_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("expected");
    // Raw 10050 is 1.0050. The cent digit 0 is even, so the tie drops to 1.00 (10000), while 10150
    // lifts to the even 1.02 (10200).
    QTest::newRow("1.005 down to even") << qint64(10050) << qint64(10000);
    QTest::newRow("1.015 up to even") << qint64(10150) << qint64(10200);
    QTest::newRow("1.0051 above half") << qint64(10051) << qint64(10100);
    QTest::newRow("1.0049 below half") << qint64(10049) << qint64(10000);
    QTest::newRow("-1.005 to even") << qint64(-10050) << qint64(-10000);
    QTest::newRow("-1.015 to even") << qint64(-10150) << qint64(-10200);
    // -51 is -0.0051, just past the half-cent, so it rounds away from zero to -0.01 (raw -100)
    // rather than to zero.
    QTest::newRow("-0.0051") << qint64(-51) << qint64(-100);
    QTest::newRow("whole cents unchanged") << qint64(123400) << qint64(123400);
}

void tst_Money::roundToCents()
{
    QFETCH(qint64, raw);
    QFETCH(qint64, expected);
    // The result stays in four-place storage; only the last two raw digits are cleared, so every
    // expected value is a multiple of 100.
    QCOMPARE(RoundToCents(Money::fromRaw(raw)).raw(), expected);
}

void tst_Money::fromLongDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    // Ties at the fourth decimal go to even; these values are exact in binary.
    QTest::newRow("1/32 tie to even below") << 0.03125 << qint64(312);
    // 0.09375 × 10000 is 937.5, and 938 is its even neighbour. 0.03125 gives 312.5 and stays at
    // 312.
    QTest::newRow("3/32 tie to even above") << 0.09375 << qint64(938);
    QTest::newRow("1.23456 ordinary") << 1.23456 << qint64(12346);
    QTest::newRow("0.5 exact") << 0.5 << qint64(5000);
    // -1183.56 has no exact binary form, yet the expected raw is exactly -11835600.
    QTest::newRow("negative") << -1183.56 << qint64(-11835600);
}

void tst_Money::fromLongDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(Money::fromLongDouble(value).raw(), expected);
}

void tst_Money::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("plain") << "1183.56" << true << qint64(11835600);
    QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
    // The fifth decimal is cut to four places by the same even rule. 0.00005 is half a raw unit
    // and goes to 0, 0.00015 is 1.5 and goes to 2, and 0.000051 is past half and goes to 1.
    QTest::newRow("fifth decimal tie to even") << "0.00005" << true << qint64(0);
    QTest::newRow("fifth decimal tie odd") << "0.00015" << true << qint64(2);
    QTest::newRow("beyond tie") << "0.000051" << true << qint64(1);
    QTest::newRow("leading point") << ".5" << true << qint64(5000);
    // Thousands separators are refused, so only a bare signed decimal is accepted. Refused rows
    // carry raw 0 only to fill the column.
    QTest::newRow("grouping refused") << "1,000" << false << qint64(0);
    QTest::newRow("text refused") << "abc" << false << qint64(0);
    QTest::newRow("empty refused") << "" << false << qint64(0);
}

void tst_Money::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
    if (valid) {
        QCOMPARE(m->raw(), raw);
        // The plain text of every valid result must parse back to the same raw value, so toPlain()
        // with its default places loses no stored digit for these rows.
        QCOMPARE(Money::parse(m->toPlain())->raw(), raw);
    }
}

void tst_Money::toPlain_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cents") << qint64(12345678) << 2 << "1234.57";
    // Raw 2500 is 0.25. With one place the tie goes to the even 0.2, and 3500 (0.35) goes to 0.4.
    QTest::newRow("half to even down") << qint64(2500) << 1 << "0.2";
    QTest::newRow("half to even up") << qint64(3500) << 1 << "0.4";
    QTest::newRow("zero cents kept") << qint64(50000) << 2 << "5.00";
    QTest::newRow("whole dollars") << qint64(-15000) << 0 << "-2";
    QTest::newRow("four places") << qint64(-7) << 4 << "-0.0007";
    // -0.004 rounds to zero at two places and is printed without a minus sign.
    QTest::newRow("negative rounds to zero") << qint64(-40) << 2 << "0.00";
    QTest::newRow("zero") << qint64(0) << 2 << "0.00";
    // Nine places is more than the four stored, so the output shows four.
    QTest::newRow("places out of range") << qint64(123456) << 9 << "12.3456";
    // The qint64 extremes must print digit for digit, which a route through double could not give
    // at this size, since double loses integer precision above 2^53.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 4 << "922337203685477.5807";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 4 << "-922337203685477.5808";
}

void tst_Money::toPlain()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromRaw(raw).toPlain(decimals), expected);
}

void tst_Money::formatMoney_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Judging by the rows below, MoneyFormatFor gives a pattern with a dollar sign for true and a
    // plain grouped pattern for false.
    const QString dollars = MoneyFormatFor(true);
    const QString plain = MoneyFormatFor(false);
    QTest::newRow("dollars") << qint64(12345000) << dollars << "$1,234.50";
    QTest::newRow("dollars negative") << qint64(-12345000) << dollars << "-$1,234.50";
    QTest::newRow("plain millions") << qint64(12345678900) << plain << "1,234,567.89";
    QTest::newRow("zero shown") << qint64(0) << plain << "0.00";
    QTest::newRow("zero blank") << qint64(0) << BlankZeroFormat(plain) << "";
    QTest::newRow("cent tie to even") << qint64(50) << plain << "0.00";
    QTest::newRow("no grouping") << qint64(12345000) << "#0.00" << "1234.50";
    // Patterns are split into sections by semicolons. When a second section is given, it serves
    // negatives and no minus sign is added, so here the text after the digits marks the sign
    // instead.
    QTest::newRow("text after the digits") << qint64(-12345000) << "#,0.00;#,0.00 CR" << "1,234.50 CR";
    // A third section serves zero. It may hold no digit placeholders at all, in which case it is
    // printed as it stands.
    QTest::newRow("no digits in the section") << qint64(0) << "#,0.00;-#,0.00;nil" << "nil";
    // With no decimal point in the pattern, 1234.6 rounds to the whole 1,235.
    QTest::newRow("no decimals") << qint64(12346000) << "#,#" << "1,235";
    // Repeats the first dollar row after the custom patterns, so a pattern used earlier must not
    // change later results.
    QTest::newRow("dollars again after other formats") << qint64(-12345000) << dollars << "-$1,234.50";
}

void tst_Money::formatMoney()
{
    QFETCH(qint64, raw);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(FormatMoney(Money::fromRaw(raw), format), expected);
}

void tst_Money::overflowIsCaught_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("overflows");
    // 0 max + 1, 1 min - 1, 2 -min, 3 += at max, 4 -= at min, 5 fromLongDouble(1e300),
    // 6 fromLongDouble(NaN), 7 fromUnits(2^60), 8 max - 1 (in range), 9 fromLongDouble(9.2e14) (in range)
    QTest::newRow("max + 1") << 0 << true;
    QTest::newRow("min - 1") << 1 << true;
    QTest::newRow("negated min") << 2 << true;
    QTest::newRow("+= at max") << 3 << true;
    QTest::newRow("-= at min") << 4 << true;
    QTest::newRow("1e300 from long double") << 5 << true;
    QTest::newRow("NaN from long double") << 6 << true;
    // 2^60 whole units is about 1.15e18, far above 922337203685477, the largest whole amount a raw
    // qint64 can hold.
    QTest::newRow("units beyond range") << 7 << true;
    QTest::newRow("max - 1 in range") << 8 << false;
    // 9.2e14 × 10000 is 9.2e18, just under the qint64 limit near 9.223e18, so this conversion must
    // not throw.
    QTest::newRow("9.2e14 in range") << 9 << false;
}

void tst_Money::overflowIsCaught()
{
    QFETCH(int, operation);
    QFETCH(bool, overflows);
    const Money max = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Money min = Money::fromRaw(std::numeric_limits<std::int64_t>::min());
    const Money one = Money::fromRaw(1);
    // Only MoneyOverflow counts as the expected outcome; any other exception escapes the slot and
    // fails the test.
    bool thrown = false;
    try {
        Money m;
        switch (operation) {
        case 0: m = max + one; break;
        case 1: m = min - one; break;
        // The most negative qint64 has no positive counterpart, so negating it has to throw.
        case 2: m = -min; break;
        case 3: m = max; m += one; break;
        case 4: m = min; m -= one; break;
        case 5: m = Money::fromLongDouble(1e300L); break;
        case 6: m = Money::fromLongDouble(std::numeric_limits<long double>::quiet_NaN()); break;
        case 7: m = Money::fromUnits(std::int64_t(1) << 60); break;
        case 8: m = max - one; break;
        case 9: m = Money::fromLongDouble(9.2e14L); break;
        }
        // m is assigned only to force each expression to be evaluated.
        Q_UNUSED(m);
    } catch (const MoneyOverflow &) {
        thrown = true;
    }
    QCOMPARE(thrown, overflows);
}

FX_TEST_MAIN(tst_Money)
#include "tst_money.moc"
