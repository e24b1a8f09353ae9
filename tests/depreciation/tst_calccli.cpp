/*
 * Runs the fixarium-cli program's calc command as a child process, once per data row, and checks
 * its exit status and what it prints. calc_data supplies the argument text, the expected exit code
 * and the expected text. calc splits that text into arguments, starts the binary found under the
 * FIXARIUM_HOME environment variable and waits for it to finish. A zero status needs standard
 * output to match exactly, with nothing on standard error. Any other status needs empty standard
 * output and the expected text somewhere in standard error.
 */
#include "testsupport.h"

#include <QProcess>

// The command-line calculator's contract: the figures, the output lines and the exit status.
class tst_CalcCli : public QObject
{
    Q_OBJECT

private slots:
    void calc_data();
    void calc();
};

void tst_CalcCli::calc_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("status");
    // For status 0 this text must equal all of standard output. Otherwise it only has to appear
    // within standard error, so a message may carry extra context around it.
    QTest::addColumn<QString>("output"); // standard output, or a part of standard error

    // These are the same figures as the daily worked book example in tst_depreciation: 10000 × 0.4
    // × 108 / 365 = 1183.5616, rounded to 1183.56. Dates are accepted both as YYYY-MM-DD and as
    // dd/mm/yyyy, as this row and the next one show.
    QTest::newRow("book, worked daily example")
        << "book --fy-start 2010-07-01 --method 0 --basis daily --life 5 --cost 10000 --acquired 15/03/2011 --to 2011-06-30"
        << 0 << "YearToDate: 1183.5600\nLastPeriod: 1183.5600\nClosingWdv: 8816.4400\n";
    QTest::newRow("book, prime cost on the opening value")
        << "book --fy-start 01/07/2010 --method 1 --basis monthly --life 4 --cost 10000 --owdv 7500 --acquired 2009-07-01 "
           "--to 2011-06-30"
        << 0 << "YearToDate: 2500.0000\nLastPeriod: 2500.0000\nClosingWdv: 5000.0000\n";
    // The closing value is 5000 + 200. Only --sec-ytd is added to it; the 300 given as --sec does
    // not reach the result.
    QTest::newRow("book, zero rate keeps this year's second element")
        << "book --fy-start 2010-07-01 --method 0 --basis daily --rate 0 --cost 10000 --sec 300 --sec-ytd 200 --owdv 5000 "
           "--acquired 2008-07-01 --to 2011-06-30"
        << 0 << "YearToDate: 0.0000\nLastPeriod: 0.0000\nClosingWdv: 5200.0000\n";
    QTest::newRow("tax, worked example")
        << "tax --fy-start 2011-07-01 --method 0 --basis daily --life 8 --cost 70000 --limited-cost 57466 --private-use 25 "
           "--acquired 2011-07-01 --to 2012-06-30"
        << 0
        << "NotionalDepreciation: 14366.5000\nNotionalWdv: 43099.5000\nActualDepreciation: 10774.8800\n"
           "ActualWdv: 46691.1200\nFullDepreciation: 17500.0000\nFullWdv: 52500.0000\n";
    // The one --owdv feeds the notional, actual and full figures, so all three agree. The sale on
    // 31 December limits the year to 184 days: 9000 × 0.2 × 184 / 365 = 907.40.
    QTest::newRow("tax, one opening value for all three")
        << "tax --fy-start 2010-07-01 --method 0 --basis daily --rate 20 --cost 12000 --owdv 9000 --acquired 2007-07-01 "
           "--to 2011-06-30 --sale 2010-12-31"
        << 0
        << "NotionalDepreciation: 907.4000\nNotionalWdv: 8092.6000\nActualDepreciation: 907.4000\n"
           "ActualWdv: 8092.6000\nFullDepreciation: 907.4000\nFullWdv: 8092.6000\n";
    // A pooled date before the to-date zeroes every figure and every value.
    QTest::newRow("tax, pooled before the to-date")
        << "tax --fy-start 2010-07-01 --method 0 --basis daily --rate 20 --cost 1000 --acquired 2010-07-01 --to 2011-06-30 "
           "--pooled-date 2010-07-01"
        << 0
        << "NotionalDepreciation: 0.0000\nNotionalWdv: 0.0000\nActualDepreciation: 0.0000\n"
           "ActualWdv: 0.0000\nFullDepreciation: 0.0000\nFullWdv: 0.0000\n";
    // Each schedule line holds the period end, depreciation, actual, reduction and private
    // portion, separated by tabs, and a Total line follows. The first line matches the schedule
    // test "DV with limited cost and private use".
    QTest::newRow("schedule")
        << "schedule --fy-start 2012-07-01 --method 0 --basis daily --life 5 --main-base 10000 --second-base 8000 "
           "--private-use 10 --acquired 2011-03-15"
        << 0
        << "30/06/2011\t1183.5600\t852.1700\t331.3900\t94.6800\n30/06/2012\t3526.5800\t2539.1300\t987.4500\t282.1300\n"
           "Total: 4710.1400\n";
    // An asset acquired on the first day of the current year has no prior year, so only the Total
    // line is printed.
    QTest::newRow("schedule, nothing before the year")
        << "schedule --fy-start 2012-07-01 --method 1 --basis monthly --rate 25 --main-base 10000 --acquired 2012-07-01"
        << 0 << "Total: 0.0000\n";

    // Usage errors exit with status 2 and write only to standard error.
    QTest::newRow("missing to-date") << "book --fy-start 2010-07-01 --method 0 --basis daily --life 5 --cost 1 --acquired 2011-03-15"
                                     << 2 << "--to is required.";
    QTest::newRow("rate and life") << "book --fy-start 2010-07-01 --method 0 --basis daily --life 5 --rate 40 --cost 1 "
                                      "--acquired 2011-03-15 --to 2011-06-30"
                                   << 2 << "Give exactly one of --rate and --life.";
    QTest::newRow("bad date") << "book --fy-start 2010-07-01 --method 0 --basis daily --life 5 --cost 1 "
                                 "--acquired 2011-02-30 --to 2011-06-30"
                              << 2 << "--acquired must be a date as YYYY-MM-DD or dd/mm/yyyy";
    QTest::newRow("bad amount") << "book --fy-start 2010-07-01 --method 0 --basis daily --life 5 --cost $10 "
                                   "--acquired 2011-03-15 --to 2011-06-30"
                                << 2 << "--cost must be a plain decimal amount";
    QTest::newRow("bad basis") << "book --fy-start 2010-07-01 --method 0 --basis weekly --life 5 --cost 1 "
                                  "--acquired 2011-03-15 --to 2011-06-30"
                               << 2 << "--basis must be daily or monthly";
    QTest::newRow("bad method") << "book --fy-start 2010-07-01 --method 9 --basis daily --life 5 --cost 1 "
                                   "--acquired 2011-03-15 --to 2011-06-30"
                                << 2 << "--method must be a method number from 0 to 7";
    QTest::newRow("year not starting on the 1st") << "book --fy-start 2010-07-02 --method 0 --basis daily --life 5 "
                                                     "--cost 1 --acquired 2011-03-15 --to 2011-06-30"
                                                  << 2 << "--fy-start must be the first day";
    QTest::newRow("private use over 100") << "tax --fy-start 2010-07-01 --method 0 --basis daily --life 5 --cost 1 "
                                             "--private-use 101 --acquired 2011-03-15 --to 2011-06-30"
                                          << 2 << "--private-use must be a number from 0 to 100";
    // Options belong to a single calculation: --private-use is accepted for tax and schedule, but
    // book rejects it.
    QTest::newRow("option of another calculation") << "book --fy-start 2010-07-01 --method 0 --basis daily --life 5 "
                                                      "--cost 1 --private-use 5 --acquired 2011-03-15 --to 2011-06-30"
                                                   << 2 << "Unknown option --private-use.";
    QTest::newRow("unknown calculation") << "pool --fy-start 2010-07-01" << 2 << "Unknown command \"calc pool\": use book, tax or schedule.";
    // Empty text splits into no arguments, so the program receives only "calc".
    QTest::newRow("nothing to calculate") << "" << 2 << "Say what to do: book, tax or schedule.";
}

void tst_CalcCli::calc()
{
    QFETCH(QString, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QProcess cli;
    cli.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-cli"),
              QStringList{QStringLiteral("calc")} + arguments.split(u' ', Qt::SkipEmptyParts));
    // A run longer than 30 seconds fails the row rather than hanging the suite.
    QVERIFY(cli.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
    // A crash or kill fails the row on its own, before the exit code is examined.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), status);
    if (status == 0) {
        QCOMPARE(out, output);
        QVERIFY(err.isEmpty());
    } else {
        QVERIFY(out.isEmpty());
        QVERIFY2(err.contains(output), qPrintable(err));
    }
}

FX_TEST_MAIN(tst_CalcCli)
#include "tst_calccli.moc"
