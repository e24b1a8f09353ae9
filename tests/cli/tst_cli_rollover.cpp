#include "testsupport.h"

#include "store/database.h"

#include <QProcess>

using namespace fx;
using namespace fx::test;

// fixarium-cli rollover on files made with the commands, as a user (or an outside check) runs
// it: the new year's pool rows and asset values, and the refusals.
class tst_CliRollover : public QObject
{
    Q_OBJECT

private slots:
    void rollsAFileMadeWithTheCommands();
    void refusals_data();
    void refusals();

private:
    struct Result
    {
        int status = -1;
        QStringList out;
        QString err;
    };
    Result run(const QStringList &arguments);
    QString newFile(const QStringList &options);
    QTemporaryDir m_dir;
    int m_files = 0;
};

tst_CliRollover::Result tst_CliRollover::run(const QStringList &arguments)
{
    QProcess p;
    p.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-cli"), arguments);
    Result r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString tst_CliRollover::newFile(const QStringList &options)
{
    const QString path = m_dir.filePath(QStringLiteral("c%1.dat").arg(++m_files));
    const Result r = run(QStringList{QStringLiteral("new"), path, QStringLiteral("--company"), QStringLiteral("Rollover Pty Ltd")}
                         + options);
    if (r.status != 0)
        qWarning("new failed: %s", qPrintable(r.err));
    return path;
}

void tst_CliRollover::rollsAFileMadeWithTheCommands()
{
    const QString path = newFile({"--year", "2016", "--non-sbe", "--pooling"});
    // Tax 20 % diminishing value, book 10 % prime cost.
    QCOMPARE(run({"asset", "add", path, "--id", "100", "--description", "Lathe", "--group", "Plant and Equipment",
                  "--acquired", "2015-07-01", "--cost", "2000"})
                 .status,
             0);
    // 800.00 in the low-value pool: 150.00 in its first year.
    QCOMPARE(run({"asset", "add", path, "--id", "101", "--description", "Printer", "--group", "Office Equipment",
                  "--acquired", "2015-09-01", "--cost", "800", "--tax-method", "4"})
                 .status,
             0);
    QCOMPARE(run({"asset", "add", path, "--id", "102", "--description", "Drill", "--group", "Plant and Equipment",
                  "--acquired", "2015-07-01", "--cost", "1100"})
                 .status,
             0);
    QCOMPARE(run({"post", path, "--asset", "102", "--type", "3", "--date", "2015-12-31", "--sale-amount", "550"}).status, 0);

    const Result rolled = run({"rollover", path});
    QCOMPARE(rolled.status, 0);
    QCOMPARE(rolled.out, QStringList{QStringLiteral("2017")});

    const Result pools = run({"pools", path, "--year", "2017"});
    QCOMPARE(pools.status, 0);
    // The low-value pool opens with 2016's closing 650.00 and takes 37.5 % of it.
    QVERIFY2(pools.out.contains(QStringLiteral("Low-Value\t-1\tActive\t2017\t2016-2017\t650.00\t\t0.00\t243.75\t0.00\t406.25"
                                               "\t243.75\t406.25\t\t\t\t\t")),
             qPrintable(pools.out.join(u'\n')));
    const Result lathe = run({"asset", "show", path, "100"});
    QCOMPARE(lathe.status, 0);
    for (const char *line : {"Asset_Book_Prior_Depn: 200.00", "Asset_Book_OWDV: 1800.00", "Asset_Tax_Prior_Depn: 400.00",
                             "Asset_Tax_Notional_OWDV: 1600.00", "Asset_Tax_Actual_OWDV: 1600.00", "Asset_Rolled: True",
                             "Asset_Can_Edit: False"})
        QVERIFY2(lathe.out.contains(QLatin1String(line)), line);
    QCOMPARE(run({"asset", "show", path, "102"}).status, 1); // sold: gone
    const Result journal = run({"journal", path});
    QCOMPARE(journal.out.size(), 3); // header and the pool's depreciation
    QVERIFY(journal.out[1].endsWith(QLatin1String("243.75\t0.00\t01/07/2016")));
    const Result info = run({"info", path});
    QVERIFY(info.out.contains(QStringLiteral("CurrentYear: 2017")));
    QVERIFY(info.out.contains(QStringLiteral("Rolled: True")));
    // The next rollover goes on to 2018.
    QCOMPARE(run({"rollover", path}).out, QStringList{QStringLiteral("2018")});
}

void tst_CliRollover::refusals_data()
{
    QTest::addColumn<QStringList>("fileOptions");
    QTest::addColumn<bool>("chargeDue");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QStringList nonSbe2016{"--year", "2016", "--non-sbe"};
    QTest::newRow("option of a page not shown") << nonSbe2016 << false << QStringList{"--business", "large"} << 2
                                                << "--business is not asked when this file starts its new year.";
    QTest::newRow("pooling question not answered") << nonSbe2016 << false << QStringList{"--pooling"} << 1
                                                    << "All your new Low-Value assets will automatically";
    QTest::newRow("pool rates without pooling") << nonSbe2016 << false << QStringList{"--pool-rates", "10,20,30"} << 2
                                                << "--pooling-limit and --pool-rates belong to low-value pooling";
    QTest::newRow("balancing charge due this year")
        << nonSbe2016 << true << QStringList{} << 1
        << "There are pending balancing charges due this financial year.\nYou must settle balancing charges before you "
           "can run End of Year process.";
    QTest::newRow("not a long-life asset") << QStringList{"--year", "2005", "--non-sbe"} << false
                                           << QStringList{"--sbe", "--exclude-from-pool", "7"} << 2
                                           << "--exclude-from-pool is not asked";
}

void tst_CliRollover::refusals()
{
    QFETCH(QStringList, fileOptions);
    QFETCH(bool, chargeDue);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString path = newFile(fileOptions);
    if (chargeDue)
        ExecOnFile(path, QStringLiteral("INSERT INTO tblBalance VALUES (1, '0000000001', 'Sold', 1, ?, 0, ?, ?, 4, 0)"),
                   {Day::fromYmd(2014, 3, 1), Money::fromUnits(1000), Day::fromYmd(2016, 6, 30)});
    const Result r = run(QStringList{QStringLiteral("rollover"), path} + options);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(run({"info", path}).out.contains(QStringLiteral("Rolled: False")));
}

FX_TEST_MAIN(tst_CliRollover)
#include "tst_cli_rollover.moc"
