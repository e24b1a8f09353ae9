/*
 * Exercises the pool ledger functions against a fresh company file for each test. PostPoolMovement
 * writes to tblPoolJournal and to a per-pool ledger table, and RebuildPoolYear recomputes one
 * ledger year from the journal. The tests read rows back as text through ledgerRow, so expected
 * rows list the stored columns in table order. Pool types -1 to -4 are the low-value, general,
 * long-life and software pools, as the data row names show. Later tests check the SBE first-year
 * and later-year depreciation, that taking an asset out with AdjustSbePool and rebuilding undoes
 * its entry, the ledger view's shown values and the status texts.
 */
#include "testsupport.h"

#include "pools/pools.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/openfilestate.h"

using namespace fx;
using namespace fx::test;

namespace {

// Shorthand that parses a decimal literal such as "93.75" into Money for the calls and expected
// values below.
Money M(const QString &text)
{
    return *Money::parse(text);
}

// A ledger row as text: the stored columns in table order (year first).
QStringList ledgerRow(Database &db, int poolType, int year)
{
    // The column prefix is the table name without its first three characters, and the year column
    // is that prefix plus "_Fin_Year", as tblSoftwarePooling and SoftwarePooling_Fin_Year are used
    // below; the year is bound, not formatted into the SQL.
    const QString table = PoolLedgerTable(poolType);
    Statement q = db.prepareOnce(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                     .arg(table, table.mid(3) + QStringLiteral("_Fin_Year")));
    q.bind(1, year);
    QStringList row;
    // A missing year gives an empty list, which the tests use to check that a row was not created.
    if (!q.next())
        return row;
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString name = q.columnName(i);
        // Year and year-in-pool columns print as whole numbers; every other column is read as
        // money and printed with two decimals, so expected rows use strings like "500.00".
        if (name.endsWith(QLatin1String("_Fin_Year")) || name.endsWith(QLatin1String("_In_Pool")))
            row << QString::number(q.toInt(i));
        else
            row << q.toMoney(i).toPlain(2);
    }
    return row;
}

} // namespace

class tst_Pools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstMovementCreatesRow_data();
    void firstMovementCreatesRow();
    void keyZeroPostsNothing();
    void adjustmentsWaitForRebuild();
    void rebuildRestoresLedger_data();
    void rebuildRestoresLedger();
    void softwareRows_data();
    void softwareRows();
    void firstYearDepreciation_data();
    void firstYearDepreciation();
    void motorVehicleRule_data();
    void motorVehicleRule();
    void sbeEntrySchedule();
    void takeOutMirrorsPutIn_data();
    void takeOutMirrorsPutIn();
    void adjustOtherPools();
    void ledgerView();
    void statusTexts();

private:
    // One temporary directory for the whole test object; each test function gets its own file in
    // it.
    QTemporaryDir m_dir;
    // The company file for the running test, opened in init and closed in cleanup.
    std::unique_ptr<AssetFile> m_file;
};

// An SBE company in financial year 2014 (the 2012 reform era), general pool 15/30/30,
// long-life pool 2.5/5/5, software 0/40/40/20.
void tst_Pools::init()
{
    // The file is named after the current test function, so no test reopens another test's data in
    // the shared directory.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(2014, 6, true, false),
                             QStringLiteral("%1.dat").arg(QTest::currentTestFunction()));
    QVERIFY(m_file);
}

void tst_Pools::cleanup()
{
    // Closes the file before the next init makes a new one.
    m_file.reset();
}

void tst_Pools::firstMovementCreatesRow_data()
{
    QTest::addColumn<int>("pool");
    QTest::addColumn<QStringList>("row");
    // Each row posts 500 pooled, 7 adjustments, 93.75 depreciation and 20 sales; the adjustments
    // show as 0.00 because they reach the ledger only on a rebuild, and the low-value row has one
    // column fewer.
    QTest::newRow("low-value") << -1 << QStringList{"2011", "0.00", "500.00", "93.75", "20.00"};
    QTest::newRow("general") << -2 << QStringList{"2011", "0.00", "0.00", "500.00", "93.75", "20.00"};
    QTest::newRow("long life") << -3 << QStringList{"2011", "0.00", "0.00", "500.00", "93.75", "20.00"};
    // Software rows are recomputed from the journal with the rates copied when created.
    QTest::newRow("software") << -4
                              << QStringList{"2011", "500.00", "0.00", "200.00", "200.00", "100.00", "3",
                                             "0.00", "40.00", "40.00", "20.00"};
}

void tst_Pools::firstMovementCreatesRow()
{
    QFETCH(int, pool);
    QFETCH(QStringList, row);
    Database &db = m_file->db();
    // No 2011 row exists in the fixture, so the first movement must create it.
    QVERIFY(ledgerRow(db, pool, 2011).isEmpty());
    PostPoolMovement(db, 42, 2011, pool, M("500"), M("7"), M("93.75"), M("20"));
    // For software the expected row takes only the 500 pooled: depreciation columns 0.00, 200.00,
    // 200.00 and 100.00 at the copied rates 0/40/40/20, and year in pool 3, which is 2014 minus
    // 2011.
    QCOMPARE(ledgerRow(db, pool, 2011), row);
    // The journal gets exactly one row holding every posted amount, including the adjustments the
    // ledger row does not show yet.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = 42"
                                         " AND PoolJournal_Fin_Year = 2011 AND PoolJournal_Pool_Type = ?"
                                         " AND PoolJournal_Pooled = ? AND PoolJournal_Adjustments = ?"
                                         " AND PoolJournal_Depreciation = ? AND PoolJournal_Sales = ?"),
                         {pool, M("500"), M("7"), M("93.75"), M("20")}),
             1);
    // A second movement adds to the same row.
    PostPoolMovement(db, 43, 2011, pool, M("100"), Money(), Money(), Money());
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM ") + PoolLedgerTable(pool)), 2); // 2011 and 2014
    // The pooled amount is column 1 of a software row, 2 of a low-value row and 3 of a general or
    // long-life row; 500 plus 100 gives 600.00.
    const int pooledColumn = pool == -4 ? 1 : pool == -1 ? 2 : 3;
    QCOMPARE(ledgerRow(db, pool, 2011).at(pooledColumn), QStringLiteral("600.00"));
}

void tst_Pools::keyZeroPostsNothing()
{
    Database &db = m_file->db();
    // Transaction seq 0 posts nothing: neither the ledger nor the journal is touched.
    PostPoolMovement(db, 0, 2011, -2, M("500"), Money(), Money(), Money());
    QVERIFY(ledgerRow(db, -2, 2011).isEmpty());
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPoolJournal")), 0);
}

void tst_Pools::adjustmentsWaitForRebuild()
{
    Database &db = m_file->db();
    // Only the 30 of depreciation reaches the ledger at once; the 100 of adjustments appears after
    // RebuildPoolYear sums the journal.
    PostPoolMovement(db, 7, 2014, -2, Money(), M("100"), M("30"), Money());
    QCOMPARE(ledgerRow(db, -2, 2014), (QStringList{"2014", "0.00", "0.00", "0.00", "30.00", "0.00"}));
    RebuildPoolYear(db, 2014, -2);
    QCOMPARE(ledgerRow(db, -2, 2014), (QStringList{"2014", "0.00", "100.00", "0.00", "30.00", "0.00"}));
}

void tst_Pools::rebuildRestoresLedger_data()
{
    QTest::addColumn<int>("pool");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("low-value keeps no adjustments") << -1 << QStringList{"2014", "1000.00", "350.50", "80.10", "5.00"};
    QTest::newRow("general") << -2 << QStringList{"2014", "1000.00", "3.00", "350.50", "80.10", "5.00"};
    QTest::newRow("long life") << -3 << QStringList{"2014", "1000.00", "3.00", "350.50", "80.10", "5.00"};
}

void tst_Pools::rebuildRestoresLedger()
{
    QFETCH(int, pool);
    QFETCH(QStringList, row);
    Database &db = m_file->db();
    const QString table = PoolLedgerTable(pool);
    const QString prefix = table.mid(3);
    // Seeds the 2014 row with an opening balance of 1000 and 999 in pooled and sales; the rebuild
    // must replace the 999s from the journal and keep the opening balance.
    db.exec(QStringLiteral("UPDATE %1 SET %2_Open_Balance = ?, %2_Assets_Pooled = 999, %2_Sales = 999 WHERE %2_Fin_Year = 2014")
                .arg(table, prefix),
            {M("1000")});
    const QString journal = QStringLiteral(
        "INSERT INTO tblPoolJournal (PoolJournal_Fin_Year, PoolJournal_Transaction_Seq, PoolJournal_Pooled,"
        " PoolJournal_Adjustments, PoolJournal_Depreciation, PoolJournal_Sales, PoolJournal_Pool_Type)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The two 2014 rows sum to pooled 350.50, adjustments 3, depreciation 80.10 and sales 5, the
    // figures in the expected rows.
    db.exec(journal, {2014, 1, M("300.25"), M("1"), M("45.05"), Money(), pool});
    db.exec(journal, {2014, 2, M("50.25"), M("2"), M("35.05"), M("5"), pool});
    db.exec(journal, {2013, 3, M("9999"), Money(), Money(), Money(), pool}); // other year
    // Picks a pool other than the one under test: -3 when testing -2, otherwise -2.
    db.exec(journal, {2014, 4, M("8888"), Money(), Money(), Money(), pool == -2 ? -3 : -2}); // other pool
    RebuildPoolYear(db, 2014, pool);
    QCOMPARE(ledgerRow(db, pool, 2014), row);

    RebuildPoolYear(db, 0, pool); // nothing for year 0
    RebuildPoolYear(db, 2014, 0); // nor for a non-pool
    QCOMPARE(ledgerRow(db, pool, 2014), row);
}

// Software rows: year in pool and the four depreciation amounts follow the current year.
void tst_Pools::softwareRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("depreciation");
    QTest::addColumn<int>("yearInPool");
    QTest::newRow("current year") << 2014 << QStringList{"0.00", "0.00", "0.00", "0.00"} << 0;
    QTest::newRow("one year old") << 2013 << QStringList{"0.00", "4000.00", "0.00", "0.00"} << 1;
    QTest::newRow("three years old") << 2011 << QStringList{"0.00", "4000.00", "4000.00", "2000.00"} << 3;
    // 2014 minus 2008 is 6, yet the year in pool is 4, and a future year gives -1; the posted
    // 10000 at 0/40/40/20 gives columns of 0, 4000, 4000 and 2000 as the asset reaches each year.
    QTest::newRow("finished") << 2008 << QStringList{"0.00", "4000.00", "4000.00", "2000.00"} << 4;
    QTest::newRow("future year") << 2015 << QStringList{"0.00", "0.00", "0.00", "0.00"} << -1;
}

void tst_Pools::softwareRows()
{
    QFETCH(int, year);
    QFETCH(QStringList, depreciation);
    QFETCH(int, yearInPool);
    Database &db = m_file->db();
    // Two movements of 6000 and 4000 give 10000 pooled in the same row.
    PostPoolMovement(db, 5, year, -4, M("6000"), Money(), Money(), Money());
    PostPoolMovement(db, 6, year, -4, M("4000"), Money(), Money(), Money());
    QStringList row = ledgerRow(db, -4, year);
    // Columns 1 to 5 are pooled and the four depreciation amounts; column 6 is the year in pool.
    QCOMPARE(row.mid(1, 5), QStringList{"10000.00"} + depreciation);
    QCOMPARE(row.at(6).toInt(), yearInPool);

    // A rebuild recomputes the amounts from the journal but leaves the year in pool alone.
    db.exec(QStringLiteral("UPDATE tblSoftwarePooling SET SoftwarePooling_Year_In_Pool = 9,"
                           " SoftwarePooling_Depreciation_2 = 1 WHERE SoftwarePooling_Fin_Year = ?"),
            {year});
    db.exec(QStringLiteral("DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = 6"));
    // With seq 6 deleted the pool holds 6000, so the second depreciation column becomes 40% of it,
    // 2400.00, for rows at least one year old.
    RebuildPoolYear(db, year, -4);
    row = ledgerRow(db, -4, year);
    QCOMPARE(row.at(1), QStringLiteral("6000.00"));
    QCOMPARE(row.at(3), year <= 2013 ? QStringLiteral("2400.00") : QStringLiteral("0.00"));
    QCOMPARE(row.at(6), QStringLiteral("9"));
}

void tst_Pools::firstYearDepreciation_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("motorVehicle");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "1000" << "15" << false << "150.00";
    QTest::newRow("half to even") << "1000.10" << "15" << false << "150.02"; // 150.015
    QTest::newRow("half to even down") << "1000.30" << "15" << false << "150.04"; // 150.045
    QTest::newRow("long life rate") << "12345.67" << "2.5" << false << "308.64";
    // The vehicle rows work out as 5000 in full plus the rate on the excess: 8000 gives 5000 +
    // 3000 × 15% = 5450.00, and 5000 or less is taken whole.
    QTest::newRow("vehicle above 5000") << "8000" << "15" << true << "5450.00";
    QTest::newRow("vehicle at 5000") << "5000" << "15" << true << "5000.00";
    QTest::newRow("vehicle below 5000") << "4000" << "15" << true << "4000.00";
    // 5000.10 gives 5000 + 0.015, rounded half to even to 5000.02.
    QTest::newRow("vehicle odd cents") << "5000.10" << "15" << true << "5000.02";
}

void tst_Pools::firstYearDepreciation()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(bool, motorVehicle);
    QFETCH(QString, expected);
    QCOMPARE(PoolFirstYearDepreciation(M(amount), M(rate), motorVehicle), M(expected));
    // A negative amount, as when an asset is taken out, must give exactly the negated result, so
    // rounding is symmetric about zero.
    QCOMPARE(PoolFirstYearDepreciation(-M(amount), M(rate), motorVehicle), -M(expected));
}

void tst_Pools::motorVehicleRule_data()
{
    QTest::addColumn<int>("groupType");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("pooled");
    QTest::addColumn<bool>("applies");
    // The rows bracket the rule: it applies to the group type 2 asset pooled 2013-12-31 but not to
    // one pooled 2014-01-01 or 2011-09-01, nor to group type 0.
    QTest::newRow("vehicle in the reform era") << 2 << 2013 << QDate(2013, 12, 31) << true;
    QTest::newRow("pooled from 2014") << 2 << 2014 << QDate(2014, 1, 1) << false;
    QTest::newRow("before the reform") << 2 << 2012 << QDate(2011, 9, 1) << false;
    QTest::newRow("not a vehicle") << 0 << 2013 << QDate(2013, 1, 1) << false;
}

void tst_Pools::motorVehicleRule()
{
    QFETCH(int, groupType);
    QFETCH(int, year);
    QFETCH(QDate, pooled);
    QFETCH(bool, applies);
    QCOMPARE(MotorVehicleReformRule(groupType, year, 6, Day::fromQDate(pooled)), applies);
}

void tst_Pools::sbeEntrySchedule()
{
    // 1000.10 pooled in 2011 with 2014 as the last year gives a first-year figure at 15% and one
    // 30% entry for each of 2012, 2013 and 2014.
    const SbePoolEntry e = SbePoolEntryFor(M("1000.10"), 2011, 2014, M("15"), M("30"), false);
    QCOMPARE(e.pooled, M("1000.10"));
    QCOMPARE(e.firstYearDepreciation, M("150.02"));
    QCOMPARE(int(e.laterYears.size()), 3);
    // remaining 850.08 -> 255.02 (255.024), 595.06 -> 178.52 (178.518), 416.54 -> 124.96 (124.962)
    const QStringList expected{"2012 850.08 255.02", "2013 595.06 178.52", "2014 416.54 124.96"};
    QStringList got;
    for (const SbePoolYear &y : e.laterYears)
        got << QStringLiteral("%1 %2 %3").arg(y.year).arg(y.openingAdded.toPlain(2), y.depreciation.toPlain(2));
    QCOMPARE(got, expected);

    const SbePoolEntry out = SbePoolEntryFor(-M("1000.10"), 2011, 2014, M("15"), M("30"), false);
    QCOMPARE(out.pooled, -e.pooled);
    QCOMPARE(out.firstYearDepreciation, -e.firstYearDepreciation);
    for (size_t i = 0; i < e.laterYears.size(); ++i) {
        QCOMPARE(out.laterYears[i].openingAdded, -e.laterYears[i].openingAdded);
        QCOMPARE(out.laterYears[i].depreciation, -e.laterYears[i].depreciation);
    }
    // When the pooled year is the last year there are no later years to schedule.
    QVERIFY(SbePoolEntryFor(M("500"), 2014, 2014, M("15"), M("30"), false).laterYears.empty());
}

// Putting an asset in as the pool assignment posts it and taking it out again as the
// asset's save and delete do (journal rows removed, AdjustSbePool with the negative amount,
// each year rebuilt) leaves the ledger exactly as it was.
void tst_Pools::takeOutMirrorsPutIn_data()
{
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("groupType");
    QTest::addColumn<QDate>("pooledDate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("firstYear");
    // firstYear is the expected first-year depreciation; the vehicle rows follow the same
    // 5000-plus-excess figures, so 9999.99 gives 5000 + 749.9985, rounded to 5750.00.
    QTest::newRow("general, earlier year") << -2 << 0 << QDate(2011, 10, 3) << "1000.10" << "150.02";
    QTest::newRow("long life, earlier year") << -3 << 0 << QDate(2012, 2, 1) << "12345.67" << "308.64";
    QTest::newRow("vehicle under the reform rule") << -2 << 2 << QDate(2012, 10, 1) << "8000" << "5450.00";
    QTest::newRow("small vehicle written off") << -2 << 2 << QDate(2013, 8, 1) << "4000" << "4000.00";
    QTest::newRow("vehicle pooled this year") << -2 << 2 << QDate(2013, 12, 1) << "9999.99" << "5750.00";
}

void tst_Pools::takeOutMirrorsPutIn()
{
    QFETCH(int, pool);
    QFETCH(int, groupType);
    QFETCH(QDate, pooledDate);
    QFETCH(QString, amount);
    QFETCH(QString, firstYear);
    Database &db = m_file->db();
    const Day pooled = Day::fromQDate(pooledDate);
    // Dates after June count in the next year: 2011-10-03 is pooled in 2012 and 2013-12-01 in
    // 2014.
    const int pooledYear = pooled.year() + (pooled.month() > 6 ? 1 : 0);

    // Other assets already in the pool.
    PostPoolMovement(db, 1, 2011, pool, M("777.77"), Money(), M("116.67"), Money());
    // The background movements use seq 1, so deleting seq 50 below removes only the entry under
    // test; the 2014 opening balance is then set by hand.
    PostPoolMovement(db, 1, 2014, pool, M("123.45"), Money(), M("18.52"), M("3"));
    db.exec(QStringLiteral("UPDATE %1 SET %2_Open_Balance = ? WHERE %2_Fin_Year = 2014")
                .arg(PoolLedgerTable(pool), PoolLedgerTable(pool).mid(3)),
            {M("4321.09")});
    QList<QStringList> before;
    for (int y = 2011; y <= 2014; ++y) {
        EnsurePoolYear(db, y, pool); // the put-in creates missing years; rows are kept
        before << ledgerRow(db, pool, y);
    }

    // This overload takes the file, pool and group type rather than explicit rates.
    const SbePoolEntry entry = SbePoolEntryFor(db, pool, M(amount), pooledYear, groupType, pooled);
    QCOMPARE(entry.firstYearDepreciation, M(firstYear));
    PostSbePoolEntry(db, 50, pool, entry);
    // The entry must change the current year's row, or the round trip below would prove nothing.
    QVERIFY(ledgerRow(db, pool, 2014) != before.last());

    // Take the asset out.
    db.exec(QStringLiteral("DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = 50"));
    // Deleting the journal rows is not enough: AdjustSbePool with the negated amount reverses what
    // the entry put straight into the ledger, and rebuilding each year from the pooled year on
    // restores the journal totals.
    AdjustSbePool(db, pooledYear, pool, -M(amount), groupType, pooled);
    for (int y = pooledYear; y <= 2014; ++y)
        RebuildPoolYear(db, y, pool);
    QList<QStringList> after;
    for (int y = 2011; y <= 2014; ++y)
        after << ledgerRow(db, pool, y);
    QCOMPARE(after, before);
}

void tst_Pools::adjustOtherPools()
{
    Database &db = m_file->db();
    const auto before = ledgerRow(db, -1, 2014);
    // Adjusting the low-value or software pool leaves its ledger as it was.
    AdjustSbePool(db, 2014, -1, M("100"), 0, Day::fromYmd(2014, 1, 1));
    AdjustSbePool(db, 2014, -4, M("100"), 0, Day::fromYmd(2014, 1, 1));
    QCOMPARE(ledgerRow(db, -1, 2014), before);
    QVERIFY(ledgerRow(db, -4, 2014).isEmpty() || ledgerRow(db, -4, 2014).at(1) == QStringLiteral("0.00"));
    // Adding straight into the ledger: the pooled year and the years after it.
    AdjustSbePool(db, 2013, -2, M("100"), 0, Day::fromYmd(2013, 3, 1));
    // 100 added in 2013 shows as pooled with 15.00 first-year depreciation; 2014 opens at the
    // 85.00 left and depreciates 30% of it, 25.50.
    QCOMPARE(ledgerRow(db, -2, 2013), (QStringList{"2013", "0.00", "0.00", "100.00", "15.00", "0.00"}));
    QCOMPARE(ledgerRow(db, -2, 2014), (QStringList{"2014", "85.00", "0.00", "0.00", "25.50", "0.00"}));
    // None of the adjustments goes through the journal.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPoolJournal")), 0);
}

void tst_Pools::ledgerView()
{
    Database &db = m_file->db();
    SystemSettings s = m_file->settings();
    s.currentYear = 2012; // full-depreciation limit 1,000.00 for an SBE taxpayer
    s.generalPoolFull = true;
    // Columns are year, opening 700, adjustments 50, pooled 100, depreciation 240 and sales 50:
    // 700 + 50 + 100 − 50 = 800 before depreciation, closing 800 − 240 = 560.
    db.exec(QStringLiteral("INSERT INTO tblGeneralPooling VALUES (2012, ?, ?, ?, ?, ?)"),
            {M("700"), M("50"), M("100"), M("240"), M("50")}); // before depreciation 800.00
    // 2011: 2000 + 100 = 2100 before depreciation, closing 2100 − 600 = 1500.
    db.exec(QStringLiteral("INSERT INTO tblGeneralPooling VALUES (2011, ?, 0, ?, ?, 0)"),
            {M("2000"), M("100"), M("600")});
    // Low-value 2012: opening 100, nothing pooled, depreciation 60 and sales 50, so closing 100 −
    // 60 − 50 = −10.
    db.exec(QStringLiteral("INSERT INTO tblPooling VALUES (2012, ?, ?, ?, ?)"), {M("100"), Money(), M("60"), M("50")});

    auto general = LoadPoolLedger(db, s, -2);
    QCOMPARE(int(general.size()), 3); // 2014, 2012, 2011: newest first
    QCOMPARE(general[0].year, 2014);
    const PoolLedgerRow &low = general[1];
    QCOMPARE(low.yearRange, QStringLiteral("2011-2012"));
    // With generalPoolFull set and 800 below the 1,000.00 limit, 2012 is shown as written off:
    // shownClosing is the default Money and all 800 is shown as depreciation.
    QCOMPARE(low.closing, M("560"));
    QCOMPARE(low.shownClosing, Money());
    QCOMPARE(low.shownDepreciation, M("800"));
    const PoolLedgerRow &high = general[2];
    // 2011's 2100 is above the limit, so the stored closing and depreciation are shown.
    QCOMPARE(high.closing, M("1500"));
    QCOMPARE(high.shownClosing, M("1500"));
    QCOMPARE(high.shownDepreciation, M("600"));

    s.generalPoolFull = false;
    // Without generalPoolFull the 2012 closing is shown as stored.
    QCOMPARE(LoadPoolLedger(db, s, -2, 2012).front().shownClosing, M("560"));

    const auto lowValue = LoadPoolLedger(db, s, -1, 2012);
    QCOMPARE(int(lowValue.size()), 1);
    // The negative closing is kept in closing, but shownClosing is the default Money.
    QCOMPARE(lowValue[0].closing, M("-10"));
    QCOMPARE(lowValue[0].shownClosing, Money());
}

void tst_Pools::statusTexts()
{
    const CompanySettingsTexts texts = m_file->companyTexts();
    // For this company only the general pool reads as Active; PoolTaxMethod maps pools to tax
    // methods and gives 0 for a non-pool.
    QCOMPARE(PoolStatusText(texts, -2), QStringLiteral("Active"));
    QCOMPARE(PoolStatusText(texts, -3), QStringLiteral("Not Active")); // closed by the 2012 reform
    QCOMPARE(PoolStatusText(texts, -1), QStringLiteral("Not Active"));
    QCOMPARE(PoolName(-3), QStringLiteral("Long Life SBE"));
    QCOMPARE(PoolTaxMethod(-1), int(MethodPooledLowValue));
    QCOMPARE(PoolTaxMethod(-4), int(MethodPooledSoftware));
    QCOMPARE(PoolTaxMethod(0), 0);
}

FX_TEST_MAIN(tst_Pools)
#include "tst_pools.moc"
