// Books that hold across years: seeded random sequences of user actions over three or more
// financial years, starting in every era the program knows, with the books checked against
// the register after every action and the depreciation of the assets with a simple history
// compared with an independent calculation (see actionmodel.h).
//
// Short mode (make test) runs 200 sequences of three or four years; FX_YEARS_SEQUENCES=N runs
// N sequences of three to eight years, FX_YEARS_SEED=S picks the seed and FX_YEARS_FIRST=K starts at
// sequence K. A failure prints the variables that run its sequence again alone (FX_YEARS_SHORT
// keeps the short mode for that; FX_YEARS_KEEP keeps the company files).

#include "actionmodel.h"
#include "independentdepreciation.h"
#include "testsupport.h"

#include <QElapsedTimer>

using namespace fx;
using namespace fx::test;

namespace {

constexpr int kShortRunSequences = 200;

int environmentInt(const char *name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n >= 0 ? n : fallback;
}

Day day(const QString &text)
{
    return *Day::parse(text);
}

Money amount(const QString &text)
{
    return *Money::parse(text);
}

} // namespace

class tst_MultiYear : public QObject
{
    Q_OBJECT

private slots:
    void independentCalculation_data();
    void independentCalculation();
    void sequences();
};

// The harness's own calculation against figures worked by hand, so that a difference the
// sequences report is the program's and not the harness's.
void tst_MultiYear::independentCalculation_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("basis");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("limitedCost");
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<double>("life");
    QTest::addColumn<QString>("yearStart");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("openingNotional"); // and full, book, actual alike; 0 for an asset of the year
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("notional");
    QTest::addColumn<QString>("actual");

    // 3 x 10,000.00 / 12 x 200 / 5 / 100 = 1,000.00
    QTest::newRow("diminishing value, monthly, acquired mid-month")
        << 0 << 1 << QStringLiteral("2011-03-15") << QStringLiteral("10000") << QStringLiteral("10000") << 0.0 << 5.0 << QStringLiteral("2010-07-01")
        << QStringLiteral("2011-06-30") << QStringLiteral("0") << QStringLiteral("1000") << QStringLiteral("1000") << QStringLiteral("1000");
    // 108 x 10,000.00 / 365 x 200 / 5 / 100 = 1,183.5616...
    QTest::newRow("diminishing value, daily")
        << 0 << 0 << QStringLiteral("2011-03-15") << QStringLiteral("10000") << QStringLiteral("10000") << 0.0 << 5.0 << QStringLiteral("2010-07-01")
        << QStringLiteral("2011-06-30") << QStringLiteral("0") << QStringLiteral("1183.56") << QStringLiteral("1183.56") << QStringLiteral("1183.56");
    // The remaining life of a 4-year asset of 1 July 2009 at 1 July 2010 is 3: 7,500.00 / 3.
    QTest::newRow("prime cost by life, second year")
        << 1 << 0 << QStringLiteral("2009-07-01") << QStringLiteral("10000") << QStringLiteral("10000") << 0.0 << 4.0 << QStringLiteral("2010-07-01")
        << QStringLiteral("2011-06-30") << QStringLiteral("7500") << QStringLiteral("2500") << QStringLiteral("2500") << QStringLiteral("2500");
    // Notional 57,466.00 x 200 / 8 / 100 = 14,366.50; private 3,591.625 rounds to 3,591.62;
    // the book side runs on the whole cost: 70,000.00 x 200 / 8 / 100 = 17,500.00.
    QTest::newRow("car above the limit with private use")
        << 0 << 0 << QStringLiteral("2011-07-01") << QStringLiteral("70000") << QStringLiteral("57466") << 25.0 << 8.0 << QStringLiteral("2011-07-01")
        << QStringLiteral("2012-06-30") << QStringLiteral("0") << QStringLiteral("17500") << QStringLiteral("14366.50") << QStringLiteral("10774.88");
    // Bought on 9 May 2006: 150 %. 53 days of 365: 53 x 8,000.00 / 365 x 150 / 4 / 100 = 435.6164...
    QTest::newRow("diminishing value before 10 May 2006")
        << 0 << 0 << QStringLiteral("2006-05-09") << QStringLiteral("8000") << QStringLiteral("8000") << 0.0 << 4.0 << QStringLiteral("2005-07-01")
        << QStringLiteral("2006-06-30") << QStringLiteral("0") << QStringLiteral("435.62") << QStringLiteral("435.62") << QStringLiteral("435.62");
    // Monthly from the 1st: May and June count, 2 x 12,000.00 / 12 / 3 = 666.67 (666.666...).
    QTest::newRow("prime cost, monthly, acquired on the 1st")
        << 1 << 1 << QStringLiteral("2016-05-01") << QStringLiteral("12000") << QStringLiteral("12000") << 0.0 << 3.0 << QStringLiteral("2015-07-01")
        << QStringLiteral("2016-06-30") << QStringLiteral("0") << QStringLiteral("666.67") << QStringLiteral("666.67") << QStringLiteral("666.67");
    // The last year of a 2-year prime-cost asset: the remaining life has run out, the whole
    // remaining value goes.
    QTest::newRow("prime cost, life run out")
        << 1 << 0 << QStringLiteral("2013-07-01") << QStringLiteral("5000") << QStringLiteral("5000") << 0.0 << 2.0 << QStringLiteral("2015-07-01")
        << QStringLiteral("2016-06-30") << QStringLiteral("12.34") << QStringLiteral("12.34") << QStringLiteral("12.34") << QStringLiteral("12.34");
}

void tst_MultiYear::independentCalculation()
{
    QFETCH(int, method);
    QFETCH(int, basis);
    QFETCH(QString, acquired);
    QFETCH(QString, cost);
    QFETCH(QString, limitedCost);
    QFETCH(double, privateUse);
    QFETCH(double, life);
    QFETCH(QString, yearStart);
    QFETCH(QString, to);
    QFETCH(QString, openingNotional);
    QFETCH(QString, book);
    QFETCH(QString, notional);
    QFETCH(QString, actual);

    const DepreciationTerms terms{method, basis, false, 0, life};
    const SimpleAsset asset{day(acquired), amount(cost), amount(limitedCost), privateUse, terms, terms};
    const Money o = amount(openingNotional);
    const WrittenDownValues opening{o, o, o, o};
    const YearFigures got = ExpectedYearFigures(asset, day(yearStart), day(to), opening);
    QCOMPARE(got.book.toPlain(2), (amount(book)).toPlain(2));
    QCOMPARE(got.notional.toPlain(2), (amount(notional)).toPlain(2));
    QCOMPARE(got.actual.toPlain(2), (amount(actual)).toPlain(2));
    const WrittenDownValues start = asset.acquired >= day(yearStart) ? AcquisitionValues(asset) : opening;
    QCOMPARE(got.closing.book.toPlain(2), (start.book - amount(book)).toPlain(2));
    QCOMPARE(got.closing.notional.toPlain(2), (start.notional - amount(notional)).toPlain(2));
    QCOMPARE(got.closing.actual.toPlain(2), (start.actual - amount(actual)).toPlain(2));
}

void tst_MultiYear::sequences()
{
    const bool longRun = qEnvironmentVariableIsSet("FX_YEARS_SEQUENCES") && !qEnvironmentVariableIsSet("FX_YEARS_SHORT");
    const int count = environmentInt("FX_YEARS_SEQUENCES", kShortRunSequences);
    const int first = environmentInt("FX_YEARS_FIRST", 0);
    // Each action commits to disk; a folder in memory, where the machine has one, spares the
    // thousands of syncs.
    const QString memory = QStringLiteral("/dev/shm");
    const auto dir = QFileInfo(memory).isWritable()
                         ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/fx-multiyear-XXXXXX"))
                         : std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    SequenceOptions options;
    // FX_YEARS_KEEP keeps the company files of failed sequences for a look at them.
    if (qEnvironmentVariableIsSet("FX_YEARS_KEEP")) {
        dir->setAutoRemove(false);
        options.keepFile = true;
        qInfo("company files of failed sequences kept in %s", qPrintable(dir->path()));
    }
    options.folder = dir->path();
    options.seed = quint32(environmentInt("FX_YEARS_SEED", 0));
    options.maxYears = longRun ? 8 : 4;
    options.maxActions = longRun ? 10 : 6;

    QElapsedTimer clock;
    clock.start();
    // Every sequence runs; each failure is printed as it comes, and the test fails at the end.
    int years = 0, actions = 0, refused = 0, compared = 0;
    QStringList failed;
    for (int n = first; n < first + count; ++n) {
        options.sequence = n;
        const SequenceOutcome out = RunYearsSequence(options);
        years += out.years;
        actions += out.actions;
        refused += out.refused;
        compared += out.compared;
        if (!out.failure.isEmpty()) {
            qWarning("%s\n  (again: FX_YEARS_SEED=%u FX_YEARS_FIRST=%d FX_YEARS_SEQUENCES=1%s)", qPrintable(out.failure),
                     options.seed, n, longRun ? "" : " FX_YEARS_SHORT=1");
            failed << QString::number(n);
        } else if (out.years < options.minYears) {
            qWarning("sequence %d (%s) ran %d years", n, qPrintable(out.start), out.years);
            failed << QString::number(n);
        }
    }
    qInfo("%d sequences from seed %u: %d years, %d actions (%d refused), %d asset figures compared, %lld ms", count,
          options.seed, years, actions, refused, compared, clock.elapsed());
    if (!failed.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 of %2 sequences failed: %3").arg(failed.size()).arg(count).arg(failed.join(u' '))));
}

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    AllowLongTestFunctions();
    QCoreApplication app(argc, argv);
    tst_MultiYear tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_multiyear.moc"
