/*
 * Runs the rollover command as a user would, as a separate process through RunCli, on company
 * files built with the program's own new, asset add and post commands. newFile gives each file a
 * fresh numbered name in one temporary directory. The main test fills a pooled non-SBE 2016 file,
 * rolls it, and checks the new year's pool row, an asset's carried figures, the journal and the
 * info flags. The data-driven refusals either pass options that do not belong or plant a pending
 * balancing charge, then check the exit status, the error text and that the file is still
 * unrolled.
 */
#include "testsupport.h"

#include "store/database.h"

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
    // Returns the path even when "new" fails, after only a warning, so the caller's first command
    // on that path is what fails the test.
    QString newFile(const QStringList &options);
    QTemporaryDir m_dir;
    // Counts every file made by this test object, so names c1.dat, c2.dat and so on are never
    // reused across tests or data rows sharing m_dir.
    int m_files = 0;
};

QString tst_CliRollover::newFile(const QStringList &options)
{
    const QString path = m_dir.filePath(QStringLiteral("c%1.dat").arg(++m_files));
    const CliRun r = RunCli(QStringList{QStringLiteral("new"), path, QStringLiteral("--company"), QStringLiteral("Rollover Pty Ltd")}
                         + options);
    if (r.code != 0)
        qWarning("new failed: %s", qPrintable(r.err));
    return path;
}

void tst_CliRollover::rollsAFileMadeWithTheCommands()
{
    // Pooling is switched on here because the printer below asks for tax method 4, the low-value
    // pool.
    const QString path = newFile({"--year", "2016", "--non-sbe", "--pooling"});
    const auto add = [&](const QStringList &options) {
        return RunCli(QStringList{"asset", "add", path, "--acquired", "2015-07-01"} + options).code;
    };
    // Tax 20 % diminishing value, book 10 % prime cost.
    QCOMPARE(add({"--id", "100", "--description", "Lathe", "--group", "Plant and Equipment", "--cost", "2000"}), 0);
    // 800.00 in the low-value pool: 150.00 in its first year.
    QCOMPARE(add({"--id", "101", "--description", "Printer", "--group", "Office Equipment", "--cost", "800", "--tax-method", "4"}),
             0);
    QCOMPARE(add({"--id", "102", "--description", "Drill", "--group", "Plant and Equipment", "--cost", "1100"}), 0);
    // The drill is disposed of (type 3) within 2016 for 550, so the rollover must drop it from the
    // register.
    QCOMPARE(RunCli({"post", path, "--asset", "102", "--type", "3", "--date", "2015-12-31", "--sale-amount", "550"}).code, 0);

    // On success rollover prints only the new current year.
    const CliRun rolled = RunCli({"rollover", path});
    QCOMPARE(rolled.code, 0);
    QCOMPARE(rolled.lines(), QStringList{QStringLiteral("2017")});

    // Worked number: 650.00 × 37.5 % = 243.75 depreciation, leaving 650.00 − 243.75 = 406.25 to
    // close 2017.
    const QStringList pools = RunCli({"pools", path, "--year", "2017"}).lines();
    // The low-value pool opens with 2016's closing 650.00 and takes 37.5 % of it.
    QVERIFY2(pools.contains(QStringLiteral("Low-Value\t-1\tActive\t2017\t2016-2017\t650.00\t\t0.00\t243.75\t0.00\t406.25"
                                               "\t243.75\t406.25\t\t\t\t\t")),
             qPrintable(pools.join(u'\n')));
    const CliRun lathe = RunCli({"asset", "show", path, "100"});
    QCOMPARE(lathe.code, 0);
    // The prior-year figures are 2016's: 2000 × 10 % = 200 book and 2000 × 20 % = 400 tax, and
    // each OWDV is 2000 less its own figure.
    for (const char *line : {"Asset_Book_Prior_Depn: 200.00", "Asset_Book_OWDV: 1800.00", "Asset_Tax_Prior_Depn: 400.00",
                             "Asset_Tax_Notional_OWDV: 1600.00", "Asset_Tax_Actual_OWDV: 1600.00", "Asset_Rolled: True",
                             "Asset_Can_Edit: False"})
        QVERIFY2(lathe.lines().contains(QLatin1String(line)), line);
    QCOMPARE(RunCli({"asset", "show", path, "102"}).code, 1); // sold: gone
    const QStringList journal = RunCli({"journal", path}).lines();
    QCOMPARE(journal.size(), 3); // header and the pool's depreciation
    // The pool's debit line is dated 01/07/2016, the first day of the 2017 year.
    QVERIFY(journal[1].endsWith(QLatin1String("243.75\t0.00\t01/07/2016")));
    const QStringList info = RunCli({"info", path}).lines();
    QVERIFY(info.contains(QStringLiteral("CurrentYear: 2017")));
    QVERIFY(info.contains(QStringLiteral("Rolled: True")));
    // The next rollover goes on to 2018.
    QCOMPARE(RunCli({"rollover", path}).lines(), QStringList{QStringLiteral("2018")});
}

void tst_CliRollover::refusals_data()
{
    QTest::addColumn<QStringList>("fileOptions");
    QTest::addColumn<bool>("chargeDue");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QStringList nonSbe2016{"--year", "2016", "--non-sbe"};
    // In these rows options that do not belong to the rollover give status 2, while refusals by
    // the file's state give 1.
    QTest::newRow("option of a page not shown") << nonSbe2016 << false << QStringList{"--business", "large"} << 2
                                                << "--business is not asked when this file starts its new year.";
    // Only the start of the refusal text is given, since refusals matches with contains.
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
    // Plants a pending charge straight into tblBalance, binding a 2014 date, 1000.00 and a due
    // date of 30 June 2016, the last day of the file's 2016 year, so it falls due in the year
    // being closed.
    if (chargeDue)
        ExecOnFile(path, QStringLiteral("INSERT INTO tblBalance VALUES (1, '0000000001', 'Sold', 1, ?, 0, ?, ?, 4, 0)"),
                   {Day::fromYmd(2014, 3, 1), Money::fromUnits(1000), Day::fromYmd(2016, 6, 30)});
    const CliRun r = RunCli(QStringList{QStringLiteral("rollover"), path} + options);
    QCOMPARE(r.code, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Whatever the reason for refusal, the file must not be marked rolled.
    QVERIFY(RunCli({"info", path}).lines().contains(QStringLiteral("Rolled: False")));
}

FX_TEST_MAIN(tst_CliRollover)
#include "tst_cli_rollover.moc"
