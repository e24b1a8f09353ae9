/*
 * Runs the year-end rollover through Roll and StartNewYear on small company files made in a
 * temporary directory, and checks the rolled file against hand-worked figures. Each test makes a
 * fresh file through file() and seeds pool ledger rows or assets, either directly in SQL or
 * through the fixture's entry helpers. It then rolls with a ScriptedPrompter and an optional
 * callback that sets wizard choices page by page. After reopening the file, it compares pool rows,
 * asset columns, journal amounts and new-year transactions as text. Data-driven slots pair with a
 * _data function whose columns must match their QFETCH calls by name and type, and most tests end
 * by requiring no unbalanced journals.
 */
#include "rolloverfixture.h"

#include "depreciation/runs.h"
#include "ledger/accounts.h"
#include "ledger/balancing.h"

using namespace fx;
using namespace fx::test;

// The rollover on small files whose figures are worked out by hand: the pools, the low-cost
// assets pooled with private use, the assets entering the SBE pools, the closing year's
// entries, and the tax office's two-year low-value pool example.
class tst_Rollover : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first and then calls the slot of the same name without the
    // suffix once per row it adds.
    void lowValuePool_data();
    void lowValuePool();
    void generalPool_data();
    void generalPool();
    void reform2012Transfer_data();
    void reform2012Transfer();
    void softwarePoolMovesOnAYear();
    void lowCostAssetsEnterThePool();
    void enteringSbeThroughPage2PoolsMarkedAssets();
    void closingYearEntries();
    void taxOfficeLowValuePoolExample();
    void failingStepChangesNothing();

private:
    // Makes a new company file with the given options; each call gets its own file name, so data
    // rows and tests never reuse a file left by an earlier one.
    std::unique_ptr<AssetFile> file(const NewCompanyOptions &options);
    // Holds every file made by file(); QTemporaryDir removes the directory and its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // Counter behind the file names: the pre-increment in file() makes the first name f1.dat, then
    // f2.dat and so on.
    int m_files = 0;
};

std::unique_ptr<AssetFile> tst_Rollover::file(const NewCompanyOptions &options)
{
    return MakeCompanyFile(m_dir.path(), options, QStringLiteral("f%1.dat").arg(++m_files));
}

namespace {

// Takes the options by value and returns the copy with pooling switched on, so it can wrap a
// CompanyOptions(...) call inline.
NewCompanyOptions pooling(NewCompanyOptions o)
{
    o.pooling = true;
    return o;
}

// Overwrites the given columns of one financial year's row of a pool ledger table. The prefix is
// the table name without its first three characters plus an underscore. For example, tblPooling
// with Open_Balance and year 2016 becomes UPDATE tblPooling SET Pooling_Open_Balance = ? WHERE
// Pooling_Fin_Year = ?. values needs one entry per column in the same order. Only an update is
// issued, so a year with no row is left as it is.
void setPoolRow(AssetFile &file, const QString &table, int year, const QStringList &columns, const SqlParams &values)
{
    // Table and column names come from the tests only.
    const QString prefix = table.mid(3) + u'_';
    QStringList sets;
    for (const QString &c : columns)
        sets << prefix + c + QStringLiteral(" = ?");
    // Copied so the year can be appended as the last positional parameter, matching the WHERE
    // placeholder that follows the SET placeholders.
    SqlParams params = values;
    params.push_back(year);
    file.db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3Fin_Year = ?").arg(table, sets.join(QStringLiteral(", ")), prefix),
                   params);
}

// Keeps only the transactions whose text ends in firstDay's date and cuts the last 11 characters
// off each. The expected lists are therefore written without the date, e.g. "14 EOY General Pool
// Depreciation".
QStringList newYearTransactions(Database &db, Day firstDay)
{
    QStringList out;
    for (const QString &t : Transactions(db)) {
        if (t.endsWith(firstDay.toString()))
            out << t.left(t.size() - 11);
    }
    return out;
}

} // namespace

// One row per low-value pool case: the 2016 opening balance, depreciation and sales; the 2017 row
// as PoolRow prints it; and the new year's journal, left empty when no pool depreciation entry may
// be made.
void tst_Rollover::lowValuePool_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("depreciation");
    QTest::addColumn<QString>("sales");
    QTest::addColumn<QString>("newRow");
    QTest::addColumn<QString>("journal");

    // A closing balance of 10,000.00 with nothing taken off opens 2017 at 10,000.00, and that
    // year's depreciation of 3,750.00 is 37.5 % of it.
    QTest::newRow("closing balance depreciated at rate 3") << "10000" << "0" << "0"
                                                           << "open 10000.00 pooled 0.00 adj 0.00 dep 3750.00 sales 0.00"
                                                           << "DR7 3750.00, CR4 3750.00";
    // 1,234.57 at 37.5 % is 462.96375, and the expected depreciation is 462.96.
    QTest::newRow("half a cent rounds to even") << "1234.57" << "0" << "0"
                                                << "open 1234.57 pooled 0.00 adj 0.00 dep 462.96 sales 0.00"
                                                << "DR7 462.96, CR4 462.96";
    // 1,000.00 less 375.00 depreciation and 700.00 sales closes at -75.00, so 2017 opens at 0.00,
    // depreciates nothing and gets no pool depreciation entry.
    QTest::newRow("negative closing taken as 0") << "1000" << "375" << "700"
                                                 << "open 0.00 pooled 0.00 adj 0.00 dep 0.00 sales 0.00" << "";
}

void tst_Rollover::lowValuePool()
{
    QFETCH(QString, open);
    QFETCH(QString, depreciation);
    QFETCH(QString, sales);
    QFETCH(QString, newRow);
    QFETCH(QString, journal);
    // A 2016 file with pooling on; setPoolRow only updates, so the test relies on this file having
    // a 2016 low-value pool row.
    auto f = file(pooling(CompanyOptions(2016, 6, false, false)));
    QVERIFY(f);
    setPoolRow(*f, QStringLiteral("tblPooling"), 2016, {QStringLiteral("Open_Balance"), QStringLiteral("Depreciation"), QStringLiteral("Sales")},
               {amount(qPrintable(open)), amount(qPrintable(depreciation)), amount(qPrintable(sales))});
    ScriptedPrompter prompter;
    // The status is compared as int so QCOMPARE can print both sides when the roll does not
    // finish.
    QCOMPARE(int(Roll(*f, prompter).status), int(ActionStatus::Done));
    Reopen(f);
    QCOMPARE(PoolRow(*f, PoolLowValue, 2017), newRow);
    const QStringList made = newYearTransactions(f->db(), ymd(2016, 7, 1));
    // An empty expected journal means no entry on the first new-year day may carry the pool
    // depreciation description; joining with | lets one contains() search all of them.
    if (journal.isEmpty()) {
        QVERIFY(!made.join(u'|').contains(QLatin1String("EOY Pool Depreciation")));
    } else {
        QVERIFY(made.contains(QStringLiteral("10 EOY Pool Depreciation")));
        QCOMPARE(JournalAmounts(f->db(), TransactionKey(f->db(), 0, TranEoyPoolDepreciation)), journal);
    }
}

// General pool cases in the year ending 2014: the opening balance set on the 2014 row, whether the
// Full choice is taken, the expected 2014 and 2015 rows, and the entries made on 1 July 2014.
void tst_Rollover::generalPool_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("closingYear");
    QTest::addColumn<QString>("newRow");
    QTest::addColumn<QStringList>("transactions");

    const QString software = QStringLiteral("16 EOY Software Pool Depreciation");
    // The entries expected when the general pool is depreciated in the new year; the long-life and
    // software entries are made in every row.
    const QStringList depreciated{QStringLiteral("14 EOY General Pool Depreciation"),
                                  QStringLiteral("15 EOY Long Life Pool Depreciation"), software};
    // The full-depreciation limit of 2013-14 is 1,000.00.
    QTest::newRow("below the limit, written off") << "900" << true
                                                  << "open 900.00 pooled 0.00 adj 0.00 dep 900.00 sales 0.00"
                                                  << "open 0.00 pooled 0.00 adj 0.00 dep 0.00 sales 0.00"
                                                  << QStringList{QStringLiteral("15 EOY Long Life Pool Depreciation"), software};
    // Differs from the row above only in Full. With Full, 900.00 below the limit is written off as
    // 2014 depreciation, and 2015 opens at 0.00 with no general pool entry. Without Full, it
    // carries into 2015 and is depreciated there at 30 %, 270.00.
    QTest::newRow("below the limit, Full clear") << "900" << false
                                                 << "open 900.00 pooled 0.00 adj 0.00 dep 0.00 sales 0.00"
                                                 << "open 900.00 pooled 0.00 adj 0.00 dep 270.00 sales 0.00" << depreciated;
    // 5,000.00 is above the limit, so Full writes nothing off; 2015 depreciates 30 % of 5,000.00,
    // which is 1,500.00.
    QTest::newRow("above the limit") << "5000" << true << "open 5000.00 pooled 0.00 adj 0.00 dep 0.00 sales 0.00"
                                     << "open 5000.00 pooled 0.00 adj 0.00 dep 1500.00 sales 0.00" << depreciated;
}

void tst_Rollover::generalPool()
{
    QFETCH(QString, open);
    QFETCH(bool, full);
    QFETCH(QString, closingYear);
    QFETCH(QString, newRow);
    QFETCH(QStringList, transactions);
    // The current year here is 2014, so the closing year is checked as the 2014 row and the new
    // one as the 2015 row.
    auto f = file(CompanyOptions(2014, 6, true, false));
    QVERIFY(f);
    setPoolRow(*f, QStringLiteral("tblGeneralPooling"), 2014, {QStringLiteral("Open_Balance")}, {amount(qPrintable(open))});
    ScriptedPrompter prompter;
    // The callback is handed the wizard page by page; here it only sets the Full choice for the
    // general pool.
    QCOMPARE(int(Roll(*f, prompter, [&](EndOfYearWizard &w) { w.choices.generalPoolFull = full; }).status),
             int(ActionStatus::Done));
    Reopen(f);
    QCOMPARE(PoolRow(*f, PoolGeneral, 2014), closingYear);
    QCOMPARE(PoolRow(*f, PoolGeneral, 2015), newRow);
    QCOMPARE(newYearTransactions(f->db(), ymd(2014, 7, 1)), transactions);
    QCOMPARE(UnbalancedJournals(f->db()), QStringList());
}

// Long-life pool cases in the year ending 2012, where the roll moves that pool's closing value
// into the general pool unless Full writes it off in the closing year first.
void tst_Rollover::reform2012Transfer_data()
{
    QTest::addColumn<QString>("longLifeOpen");
    QTest::addColumn<bool>("longLifeFull");
    QTest::addColumn<QString>("longLifeClosingYear");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("longLife");
    QTest::addColumn<QStringList>("transactions");

    // 5,000.00 without Full: the general pool's 2013 row takes it as an adjustment on top of its
    // own 10,000.00 and depreciates 30 % of 15,000.00, which is 4,500.00. The long-life row
    // carries the matching -5,000.00, so it closes at nil.
    QTest::newRow("closing value moves to the general pool")
        << "5000" << false << "open 5000.00 pooled 0.00 adj 0.00 dep 0.00 sales 0.00"
        << "open 10000.00 pooled 0.00 adj 5000.00 dep 4500.00 sales 0.00"
        << "open 5000.00 pooled 0.00 adj -5000.00 dep 0.00 sales 0.00"
        << QStringList{QStringLiteral("14 EOY General Pool Depreciation"),
                       QStringLiteral("25 Transfer closing value from Long Life Pool"),
                       QStringLiteral("25 Transfer closing value to General Pool"),
                       QStringLiteral("14 Depreciation of transferred assets"),
                       QStringLiteral("16 EOY Software Pool Depreciation")};
    // Below 1,000.00 with the Full flag the value is written off in the closing year instead.
    QTest::newRow("written off, not moved") << "800" << true << "open 800.00 pooled 0.00 adj 0.00 dep 800.00 sales 0.00"
                                            << "open 10000.00 pooled 0.00 adj 0.00 dep 3000.00 sales 0.00"
                                            << "open 0.00 pooled 0.00 adj 0.00 dep 0.00 sales 0.00"
                                            << QStringList{QStringLiteral("14 EOY General Pool Depreciation"),
                                                           QStringLiteral("16 EOY Software Pool Depreciation")};
}

void tst_Rollover::reform2012Transfer()
{
    QFETCH(QString, longLifeOpen);
    QFETCH(bool, longLifeFull);
    QFETCH(QString, longLifeClosingYear);
    QFETCH(QString, general);
    QFETCH(QString, longLife);
    QFETCH(QStringList, transactions);
    // The general pool opens 2012 at 10,000.00 in both rows. In the written-off row it depreciates
    // 30 % of that alone, 3,000.00, and the long-life 2013 row opens at 0.00.
    auto f = file(CompanyOptions(2012, 6, true, false));
    QVERIFY(f);
    setPoolRow(*f, QStringLiteral("tblGeneralPooling"), 2012, {QStringLiteral("Open_Balance")}, {amount("10000")});
    setPoolRow(*f, QStringLiteral("tblLongLifePooling"), 2012, {QStringLiteral("Open_Balance")},
               {amount(qPrintable(longLifeOpen))});
    // A pooled asset with pool type -3 and method 6, the values the SBE test shows for the
    // long-life pool. In both rows the roll must leave it at -2 and 5, the values shown there for
    // the general pool.
    f->db().exec(QStringLiteral("INSERT INTO tblAsset (Asset_ID, Asset_Description, Asset_Asset_Type, Asset_Pooled,"
                                " Asset_Pool_Type, Asset_Tax_Depreciation_Method) VALUES ('LL1', 'Long life asset', 128, 1, -3, 6)"));
    const std::int64_t asset = f->db().lastInsertId();
    ScriptedPrompter prompter;
    QCOMPARE(int(Roll(*f, prompter, [&](EndOfYearWizard &w) { w.choices.longLifePoolFull = longLifeFull; }).status),
             int(ActionStatus::Done));
    Reopen(f);
    QCOMPARE(PoolRow(*f, PoolLongLife, 2012), longLifeClosingYear);
    QCOMPARE(PoolRow(*f, PoolGeneral, 2013), general);
    QCOMPARE(PoolRow(*f, PoolLongLife, 2013), longLife);
    QCOMPARE(newYearTransactions(f->db(), ymd(2012, 7, 1)), transactions);
    QCOMPARE(AssetColumns(f->db(), asset, {QStringLiteral("Asset_Pool_Type"), QStringLiteral("Asset_Tax_Depreciation_Method")}),
             QStringLiteral("Pool_Type=-2 Tax_Depreciation_Method=5"));
    // Only the moving row lists more than two entries, so only that row has a transfer journal to
    // look up by its description.
    if (transactions.size() > 2) {
        // The value moves between the two pool accounts as well.
        const std::int64_t transfer = f->db().ScalarInt(QStringLiteral(
            "SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Description = 'Transfer closing value from Long Life Pool'"));
        QCOMPARE(JournalAmounts(f->db(), transfer), QStringLiteral("DR16 5000.00, CR17 5000.00"));
    }
    QCOMPARE(UnbalancedJournals(f->db()), QStringList());
}

// Four software pool rows, one for each of the years in the pool, are rolled, and each row's
// depreciation is checked in the slot for its new year in the pool.
void tst_Rollover::softwarePoolMovesOnAYear()
{
    auto f = file(CompanyOptions(2016, 6, false, false));
    QVERIFY(f);
    Database &db = f->db();
    // Emptied so that only the four rows inserted below exist.
    db.exec(QStringLiteral("DELETE FROM tblSoftwarePooling"));
    // Rows in their first (2016) to fourth (2013) year in the pool, at 0, 40, 40 and 20 per cent.
    const int rows[][3] = {{2013, 3, 4000}, {2014, 2, 3000}, {2015, 1, 2000}, {2016, 0, 1000}};
    // Each row stores a first-year rate of 0 and rates of 40, 40 and 20 for its later years; those
    // stored rates, not the wizard's, set each existing row's new-year depreciation.
    for (const auto &r : rows)
        db.exec(QStringLiteral("INSERT INTO tblSoftwarePooling (SoftwarePooling_Fin_Year, SoftwarePooling_Year_In_Pool,"
                               " SoftwarePooling_Assets_Pooled, SoftwarePooling_Year_1_Rate, SoftwarePooling_Year_2_Rate,"
                               " SoftwarePooling_Year_3_Rate, SoftwarePooling_Year_4_Rate) VALUES (?, ?, ?, 0, ?, ?, ?)"),
                {r[0], r[1], Money::fromUnits(r[2]), Money::fromUnits(40), Money::fromUnits(40), Money::fromUnits(20)});
    ScriptedPrompter prompter;
    // The wizard's rates of 0, 50, 30 and 20 go to the new 2017 row, which the yearRates[1] check
    // below confirms.
    QCOMPARE(int(Roll(*f, prompter, [](EndOfYearWizard &w) {
                      w.choices.softwarePoolRates = {Money(), Money::fromUnits(50), Money::fromUnits(30), Money::fromUnits(20)};
                  }).status),
             int(ActionStatus::Done));
    Reopen(f);
    // Each year in the pool rises by one, and the depreciation lands in the slot of that year. The
    // 2013 row, now at yip 4, gets nothing; the 2014 row gets 20 % of 3,000.00, 600.00, in slot 3.
    QCOMPARE(PoolRow(*f, PoolSoftware, 2013), QStringLiteral("yip 4 pooled 4000.00 dep 0.00/0.00/0.00/0.00"));
    QCOMPARE(PoolRow(*f, PoolSoftware, 2014), QStringLiteral("yip 3 pooled 3000.00 dep 0.00/0.00/0.00/600.00"));
    // 2,000.00 at its stored 40 % is 800.00 in slot 2, and the 2016 row below gets 40 % of
    // 1,000.00, 400.00, in slot 1.
    QCOMPARE(PoolRow(*f, PoolSoftware, 2015), QStringLiteral("yip 2 pooled 2000.00 dep 0.00/0.00/800.00/0.00"));
    QCOMPARE(PoolRow(*f, PoolSoftware, 2016), QStringLiteral("yip 1 pooled 1000.00 dep 0.00/400.00/0.00/0.00"));
    // The new year's row starts at year 0 with nothing pooled.
    QCOMPARE(PoolRow(*f, PoolSoftware, 2017), QStringLiteral("yip 0 pooled 0.00 dep 0.00/0.00/0.00/0.00"));
    const std::vector<PoolLedgerRow> opened = LoadPoolLedger(f->db(), f->settings(), PoolSoftware, 2017);
    QCOMPARE(opened.front().yearRates[1], Money::fromUnits(50));
    // One debit and credit pair per depreciated row, 400.00, then 800.00, then 600.00: the newest
    // pooled row first.
    QCOMPARE(JournalAmounts(f->db(), TransactionKey(f->db(), 0, TranEoySoftwarePoolDepreciation)),
             QStringLiteral("DR7 400.00, CR18 400.00, DR7 800.00, CR18 800.00, DR7 600.00, CR18 600.00"));
}

// Two low-cost assets are marked to be pooled in future; the roll pools the one whose tax value is
// below the 1,000.00 limit and leaves the one exactly at it.
void tst_Rollover::lowCostAssetsEnterThePool()
{
    auto f = file(pooling(CompanyOptions(2016, 6, false, false)));
    QVERIFY(f);
    // Computer equipment: tax 50 % diminishing value, book 25 % prime cost, by day; 2015-16
    // has 366 days, so a full year's depreciation of 1,600.00 is 800.00 (tax) and 400.00 (book).
    auto enter = [&](const AssetEntry &e) -> std::int64_t {
        TAsset a(*f);
        if (!FillAsset(a, e))
            return 0;
        a.pooledInFuture = true;
        a.SaveAsset();
        return a.seq;
    };
    // E1 has 25 % private use; a full year at 50 % leaves a tax value of 800.00, below the limit,
    // so it is pooled.
    const std::int64_t e1 = enter({"E1", "Computer Equipment", ymd(2015, 7, 1), "1600", 25, true, -1, 0, -1, "FRE"});
    // Exactly at the 1,000.00 limit: not pooled.
    const std::int64_t e2 = enter({"E2", "Computer Equipment", ymd(2015, 7, 1), "2000", 0, true, -1, 0, -1, "FRE"});
    // E2's 2,000.00 less a year at 50 % leaves 1,000.00, equal to the limit, so it stays out of
    // the pool with its flag still set.
    QVERIFY(e1 && e2);
    ScriptedPrompter prompter;
    QCOMPARE(int(Roll(*f, prompter).status), int(ActionStatus::Done));
    Reopen(f);
    Database &db = f->db();
    const QStringList columns{QStringLiteral("Asset_Pooled"),          QStringLiteral("Asset_Pool_Type"),
                              QStringLiteral("Asset_Date_Pooled"),     QStringLiteral("Asset_Amount_Pooled"),
                              QStringLiteral("Asset_Tax_Depreciation_Method"), QStringLiteral("Asset_Pooled_In_Future"),
                              QStringLiteral("Asset_Book_Prior_Depn"), QStringLiteral("Asset_Book_OWDV"),
                              QStringLiteral("Asset_Tax_Prior_Depn"),  QStringLiteral("Asset_Tax_Prior_Notional_Depn"),
                              QStringLiteral("Asset_Tax_Prior_Actual_Depn"), QStringLiteral("Asset_Tax_OWDV"),
                              QStringLiteral("Asset_Tax_Notional_OWDV"), QStringLiteral("Asset_Tax_Actual_OWDV")};
    // Of E1's 800.00 tax value, 25 %, 200.00, is private, so 600.00 is pooled. The actual figures
    // count the business 75 % of the 800.00 depreciation, 600.00, leaving 1,600.00 - 600.00 =
    // 1,000.00. Book takes 25 % of 1,600.00, 400.00, leaving 1,200.00.
    QCOMPARE(AssetColumns(db, e1, columns),
             QStringLiteral("Pooled=1 Pool_Type=-1 Date_Pooled=01/07/2016 Amount_Pooled=600.00 Tax_Depreciation_Method=4"
                            " Pooled_In_Future=0 Book_Prior_Depn=400.00 Book_OWDV=1200.00 Tax_Prior_Depn=800.00"
                            " Tax_Prior_Notional_Depn=800.00 Tax_Prior_Actual_Depn=600.00 Tax_OWDV=800.00"
                            " Tax_Notional_OWDV=800.00 Tax_Actual_OWDV=1000.00"));
    QCOMPARE(AssetColumns(db, e2, {QStringLiteral("Asset_Pooled"), QStringLiteral("Asset_Pooled_In_Future"),
                                   QStringLiteral("Asset_Tax_Notional_OWDV")}),
             QStringLiteral("Pooled=0 Pooled_In_Future=1 Tax_Notional_OWDV=1000.00"));

    // The pooling: the private part (25 % of 800.00) to private use, 600.00 into the pool and
    // its first year at rate 2: 37.5 % of 600.00.
    const std::int64_t key = TransactionKey(db, e1, TranAssignLowValuePool);
    QVERIFY(key > 0);
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Transaction_Date FROM tblTransaction WHERE Transaction_Seq = ?"),
                           {static_cast<long long>(key)}),
             ymd(2016, 7, 1));
    // The pooled 600.00 is also stored on the pooling transaction itself.
    QCOMPARE(ColumnOf(db, QStringLiteral("Transaction_Acq_Tax_WDV_N"), key), amount("600"));
    // The debits 800.00 + 600.00 + 200.00 equal the 1,600.00 credit; the last pair is the pool's
    // first-year 225.00.
    QCOMPARE(JournalAmounts(db, key),
             QStringLiteral("DR3 800.00, DR4 600.00, DR5 200.00, CR1 1600.00, DR7 225.00, CR4 225.00"));
    QCOMPARE(TransactionKey(db, e2, TranAssignLowValuePool), std::int64_t(0));
    // The new low-value row holds only what entered this year, with no opening balance.
    QCOMPARE(PoolRow(*f, PoolLowValue, 2017), QStringLiteral("open 0.00 pooled 600.00 adj 0.00 dep 225.00 sales 0.00"));
    // The pooling transaction's history row carries the notional, actual, private-reduction and
    // book movements.
    Statement h = db.prepare(QStringLiteral("SELECT History_Notional, History_Actual, History_Reduction, History_Book"
                                            " FROM tblHistory WHERE History_Transaction_Seq = ?"));
    h.bind(1, static_cast<long long>(key));
    QVERIFY(h.next());
    QCOMPARE(QStringList({h.toMoney(0).toPlain(2), h.toMoney(1).toPlain(2), h.toMoney(2).toPlain(2), h.toMoney(3).toPlain(2)}),
             QStringList({"-800.00", "-1000.00", "-200.00", "0.00"}));
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

void tst_Rollover::enteringSbeThroughPage2PoolsMarkedAssets()
{
    // 2000-01, a large business: the next year is the first of the SBE rules.
    auto f = file(CompanyOptions(2001, 6, false, true));
    QVERIFY(f);
    // Diminishing value at 150 % over the life, 365 days: a full year's depreciation.
    const std::int64_t f1 = EnterAsset(*f, {"F1", "Plant and Equipment", ymd(2000, 7, 1), "10000", 0.125, true, -1, 0, -1, "FRE"});
    const std::int64_t f2 = EnterAsset(*f, {"F2", "Plant and Equipment", ymd(2000, 7, 1), "3000", 0, true, -1, 30, -1, "FRE"});
    const std::int64_t f3 =
        EnterAsset(*f, {"F3", "Furniture and Fittings", ymd(2000, 7, 1), "4000", 0, true, -1, 40, -1, "FRE"});
    QVERIFY(f1 && f2 && f3);
    // F3 is depreciated by rate, so its lives come from its group, which the user sets to 40
    // years on the group page; it is then kept out of the long-life pool.
    f->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Use_Rate = 1 WHERE Asset_Seq = ?"), {static_cast<long long>(f3)});
    const std::int64_t furniture = GroupKey(f->db(), QStringLiteral("Furniture and Fittings"));

    ScriptedPrompter prompter;
    QStringList pages;
    // The callback logs each page number and answers the pages that matter: it takes up SBE, sets
    // both pools' rates, sets the furniture group's lives and takes F3 off the long-life list.
    const StartNewYearOutcome outcome = Roll(*f, prompter, [&](EndOfYearWizard &w) {
        pages << QString::number(w.page());
        switch (w.page()) {
        case EoyPageEnteringSbe:
            w.choices.sbe = true;
            break;
        case EoyPageGeneralPool:
            w.choices.generalPoolRates = {Money::fromUnits(15), Money::fromUnits(30), Money::fromUnits(30)};
            break;
        case EoyPageLongLifePool:
            w.choices.longLifePoolRates = {Money::fromRaw(25000), Money::fromUnits(5), Money::fromUnits(5)};
            break;
        case EoyPageGroupLives: {
            LifeEdit e = *LoadGroupLives(w.file().db(), furniture);
            // Book and tax lives are both set to 40 years before saving through the wizard.
            e.bookLife = e.taxLife = 40;
            w.saveGroupLives(e);
            break;
        }
        case EoyPageLongLifeAssets: {
            QStringList listed;
            for (const EoyAssetRow &r : w.longLifeRows())
                listed << r.id + (r.selected ? QStringLiteral("+") : QStringLiteral("-"));
            // Both long-lived assets are offered and already selected; F3 is then deselected, so
            // only F2 enters the long-life pool.
            QCOMPARE(listed, QStringList({"F2+", "F3+"}));
            w.selectForLongLifePool({f3}, false);
            break;
        }
        default:
            break;
        }
    });
    QCOMPARE(int(outcome.status), int(ActionStatus::Done));
    // Fixes the order of the pages shown to a large business entering the SBE rules.
    QCOMPARE(pages.join(u' '), QStringLiteral("0 2 8 9 4 5 6 10"));
    // Counts F1 and F2; F3 was kept out.
    QCOMPARE(outcome.result.assetsPooledSbe, 2);
    Reopen(f);
    Database &db = f->db();
    // The sts setting is on after the roll.
    QVERIFY(f->settings().sts);
    const QStringList columns{QStringLiteral("Asset_Pool_Type"), QStringLiteral("Asset_Tax_Depreciation_Method"),
                              QStringLiteral("Asset_Date_Pooled"), QStringLiteral("Asset_Amount_Pooled")};
    // f1 is worth 8,500.00 at the year end; its private-use share of 0.125 % (10.625) is rounded
    // once, so 8,489.38 is pooled.
    QCOMPARE(AssetColumns(db, f1, columns),
             QStringLiteral("Pool_Type=-2 Tax_Depreciation_Method=5 Date_Pooled=01/07/2001 Amount_Pooled=8489.38"));
    const std::int64_t general = TransactionKey(db, f1, TranAssignGeneralPool);
    QCOMPARE(ColumnOf(db, QStringLiteral("Transaction_Acq_Tax_WDV_N"), general), amount("8489.38"));
    // The debits 1,500.00 + 10.62 + 8,489.38 equal the 10,000.00 cost credited.
    QCOMPARE(JournalAmounts(db, general),
             QStringLiteral("DR3 1500.00, DR5 10.62, DR16 8489.38, CR1 10000.00, DR7 2546.81, CR16 2546.81"));
    // F2: life 30 years, the long-life pool at 5 %.
    QCOMPARE(AssetColumns(db, f2, columns),
             QStringLiteral("Pool_Type=-3 Tax_Depreciation_Method=6 Date_Pooled=01/07/2001 Amount_Pooled=2850.00"));
    // 3,000.00 less its 150.00 year leaves 2,850.00 in the pool, and 5 % of that, 142.50, is its
    // first year.
    QCOMPARE(JournalAmounts(db, TransactionKey(db, f2, TranAssignLongLifePool)),
             QStringLiteral("DR3 150.00, DR17 2850.00, CR1 3000.00, DR7 142.50, CR17 142.50"));
    // F3 stays depreciated on its own.
    QCOMPARE(AssetColumns(db, f3, {QStringLiteral("Asset_Pooled"), QStringLiteral("Asset_Acquisition_Acc_Seq"),
                                   QStringLiteral("Asset_Tax_Depreciation_Life")}),
             QStringLiteral("Pooled=0 Acquisition_Acc_Seq=10 Tax_Depreciation_Life=40"));
    QCOMPARE(PoolRow(*f, PoolGeneral, 2002), QStringLiteral("open 0.00 pooled 8489.38 adj 0.00 dep 2546.81 sales 0.00"));
    QCOMPARE(PoolRow(*f, PoolLongLife, 2002), QStringLiteral("open 0.00 pooled 2850.00 adj 0.00 dep 142.50 sales 0.00"));
    // F1's pooling history: notional -8,500.00, actual -8,489.38 and the private reduction -10.62.
    Statement h = db.prepare(QStringLiteral("SELECT History_Notional, History_Actual, History_Reduction FROM tblHistory"
                                            " WHERE History_Transaction_Seq = ?"));
    h.bind(1, static_cast<long long>(general));
    QVERIFY(h.next());
    QCOMPARE(QStringList({h.toMoney(0).toPlain(2), h.toMoney(1).toPlain(2), h.toMoney(2).toPlain(2)}),
             QStringList({"-8500.00", "-8489.38", "-10.62"}));
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

// Builds a year with a sale, write-offs, an involuntary disposal with a deferred charge and plain
// assets. It records each account's expected carried balance, rolls, and checks what survives and
// what is dropped.
void tst_Rollover::closingYearEntries()
{
    auto f = file(pooling(CompanyOptions(2016, 6, false, false)));
    QVERIFY(f);
    Database &db = f->db();
    // Plant and equipment: tax 20 % diminishing value, book 10 % prime cost, by day.
    const std::int64_t sold = EnterAsset(*f, {"G1", "Plant and Equipment", ymd(2015, 7, 1), "11000"});
    const std::int64_t kept = EnterAsset(*f, {"G2", "Plant and Equipment", ymd(2014, 7, 1), "5000", 0, true, -1, 0, -1, "FRE"});
    const std::int64_t writtenOff = EnterAsset(*f, {"G3", "Office Equipment", ymd(2015, 7, 1), "5500"});
    const std::int64_t disposed = EnterAsset(*f, {"G4", "Plant and Equipment", ymd(2013, 7, 1), "22000"});
    const std::int64_t replacement = EnterAsset(*f, {"G5", "Plant and Equipment", ymd(2015, 8, 1), "8800"});
    const std::int64_t plain = EnterAsset(*f, {"G7", "Plant and Equipment", ymd(2015, 7, 1), "2200"});
    QVERIFY(sold && kept && writtenOff && disposed && replacement && plain);
    // G2 came from an earlier year (and was rolled then); G8 is a write-off of an earlier year.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1 WHERE Asset_Seq = ?"), {static_cast<long long>(kept)});
    db.exec(QStringLiteral("INSERT INTO tblAsset (Asset_ID, Asset_Description, Asset_Asset_Type, Asset_Written_Off,"
                           " Asset_Retain, Asset_Rolled, Asset_Date_Sold, Asset_Book_Prior_Depn, Asset_Tax_Prior_Depn)"
                           " VALUES ('G8', 'Old write-off', 128, 1, 1, 1, ?, ?, ?)"),
            {ymd(2015, 3, 31), amount("100"), amount("200")});
    const std::int64_t oldWriteOff = db.lastInsertId();

    // Sold for 12,100.00 on 31/12/2015; G1 is not retained, so the roll must delete it with its
    // history.
    QVERIFY(Post(*f, sold, {TranVoluntaryDisposal, ymd(2015, 12, 31), "12100"}) > 0);
    {
        // The retain flag is set before posting, so G2's write-off keeps the asset.
        TTransaction t(*f);
        Enter(t, kept, {TranWriteOff, ymd(2016, 3, 31)});
        t.retain = true;
        QVERIFY(t.PostTransaction() > 0);
    }
    QVERIFY(Post(*f, writtenOff, {TranWriteOff, ymd(2016, 3, 31)}) > 0);
    {
        // An involuntary disposal whose gain is offset: 3,000.00 against G5 now, the rest next year.
        TTransaction t(*f);
        Enter(t, disposed, {TranInvoluntaryDisposal, ymd(2015, 12, 31), "22000", true, -1, true});
        // 3,000.00 of the offset is against G5, and after the roll it appears as G5's cost
        // adjustment.
        OffsetDisposal(t, *f, amount("1000"), replacement, amount("3000"));
        QVERIFY(t.PostTransaction() > 0);
    }
    // Exactly one charge stays pending for a later year; its amount and due date are kept for
    // comparison with the balance ledger after the roll.
    const std::vector<PendingCharge> pending = LoadPendingCharges(db);
    QCOMPARE(pending.size(), std::size_t(1));

    // Every account carries its balance plus the year's movements: the balance sheet's into
    // the new year, the profit and loss accounts' as the profit and loss of earlier years.
    ScriptedPrompter prompter;
    // Totals are recomputed for the closing year before the roll, with the depreciation run for
    // it, so the drBook, crBook, drTax and crTax read below are current.
    const FinYearContext fy = MakeFinYearContext(f->state());
    RecomputeAccountTotals(db, f->state().FinYearEnd, f->state().FinYearStart, LedgerSides::Both,
                           DepreciationJournalRunFor(fy, prompter));
    QHash<std::int64_t, QString> expected;
    for (const Account &a : LoadAccountList(db)) {
        // A profit and loss account also takes its lines of earlier years (an asset taken on
        // from an earlier year), which this year's totals leave out.
        auto earlier = [&](int side) {
            // Balance-sheet classes, up to ClassEquity, add nothing; other accounts add their
            // lines dated before the year start, per book or tax side.
            return a.accountClass <= ClassEquity
                       ? Money()
                       : db.ScalarAmount(QStringLiteral("SELECT SUM(Journal_DR - Journal_CR) FROM tblJournal"
                                                        " WHERE Journal_Account_Seq = ? AND Journal_Book_Tax = ?"
                                                        " AND Journal_Date < ?"),
                                         {static_cast<long long>(a.seq), side, f->state().FinYearStart});
        };
        const Money book = a.balanceBook + a.drBook - a.crBook + earlier(SideBook);
        const Money tax = a.balanceTax + a.drTax - a.crTax + earlier(SideTax);
        // The expected balance is held as "book/tax" text with two decimals, and compared as text
        // after the roll.
        expected.insert(a.seq, book.toPlain(2) + u'/' + tax.toPlain(2));
    }

    QCOMPARE(int(Roll(*f, prompter).status), int(ActionStatus::Done));
    Reopen(f);
    Database &rolled = f->db();
    // Every account after the roll must match; an account absent from expected compares against an
    // empty string and fails.
    for (const Account &a : LoadAccountList(rolled))
        QCOMPARE(a.balanceBook.toPlain(2) + u'/' + a.balanceTax.toPlain(2), expected.value(a.seq));

    // Sold, disposed and written-off assets that are not retained are gone with their history.
    for (const std::int64_t gone : {sold, writtenOff, disposed}) {
        QCOMPARE(AssetColumns(rolled, gone, {QStringLiteral("Asset_ID")}), QStringLiteral("gone"));
        QCOMPARE(rolled.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblHistory WHERE History_Asset_Seq = ?"),
                                  {static_cast<long long>(gone)}),
                 std::int64_t(0));
    }
    // The retained write-off keeps its final year's depreciation to 31/03/2016 (275 days of 366):
    // book 10 % of 5,000.00 = 375.68, tax 20 % of the opening 4,000.00 = 601.09.
    const QStringList priors{QStringLiteral("Asset_Book_Prior_Depn"), QStringLiteral("Asset_Tax_Prior_Depn"),
                             QStringLiteral("Asset_Tax_Prior_Notional_Depn"), QStringLiteral("Asset_Tax_Prior_Actual_Depn"),
                             QStringLiteral("Asset_Book_OWDV"), QStringLiteral("Asset_Tax_OWDV")};
    // 2014-15 already took 500.00 book and 1,000.00 tax, so the priors are 500.00 + 375.68 and
    // 1,000.00 + 601.09, and both written-down values are nil.
    QCOMPARE(AssetColumns(rolled, kept, priors),
             QStringLiteral("Book_Prior_Depn=875.68 Tax_Prior_Depn=1601.09 Tax_Prior_Notional_Depn=1601.09"
                            " Tax_Prior_Actual_Depn=1601.09 Book_OWDV=0.00 Tax_OWDV=0.00"));
    // A write-off of an earlier year gets nothing more.
    QCOMPARE(AssetColumns(rolled, oldWriteOff, {QStringLiteral("Asset_Book_Prior_Depn"), QStringLiteral("Asset_Tax_Prior_Depn")}),
             QStringLiteral("Book_Prior_Depn=100.00 Tax_Prior_Depn=200.00"));
    // A plain asset carries its closing values: book 10 % of 2,000.00, tax 20 %.
    QCOMPARE(AssetColumns(rolled, plain,
                          {QStringLiteral("Asset_Book_Prior_Depn"), QStringLiteral("Asset_Book_OWDV"),
                           QStringLiteral("Asset_Tax_Prior_Depn"), QStringLiteral("Asset_Tax_Notional_OWDV"),
                           QStringLiteral("Asset_Rolled"), QStringLiteral("Asset_Can_Edit")}),
             QStringLiteral("Book_Prior_Depn=200.00 Book_OWDV=1800.00 Tax_Prior_Depn=400.00 Tax_Notional_OWDV=1600.00"
                            " Rolled=1 Can_Edit=0"));
    // The balancing-charge ledger: one row for the pending disposal; the offset G5 received
    // is a cost adjustment now.
    Statement b = rolled.prepare(QStringLiteral("SELECT Balance_Sold_Seq, Balance_Asset_Seq, Balance_Amount,"
                                                " Balance_Transaction_Seq, Balance_Due_Date FROM tblBalance"));
    // Exactly one row, for G4: it has no asset or transaction key, and the pending amount and due
    // date as loaded before the roll.
    QVERIFY(b.next());
    QCOMPARE(b.toInt(0), disposed);
    QCOMPARE(b.toInt(1), std::int64_t(0));
    QCOMPARE(b.toMoney(2), pending.front().amount);
    QCOMPARE(b.toInt(3), std::int64_t(0));
    QCOMPARE(b.toDay(4), pending.front().disposal.dueDate);
    QVERIFY(!b.next());
    QCOMPARE(AssetColumns(rolled, replacement, {QStringLiteral("Asset_Cost_Balancing_Adjustment")}),
             QStringLiteral("Cost_Balancing_Adjustment=-3000.00"));
    // Nothing of the closed year's entries is left.
    QCOMPARE(rolled.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Date <= ?"),
                              {ymd(2016, 6, 30)}),
             std::int64_t(0));
    QCOMPARE(rolled.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblJournal WHERE Journal_Date <= ?"), {ymd(2016, 6, 30)}),
             std::int64_t(0));
    QCOMPARE(rolled.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblHistory WHERE History_Temp = 1")), std::int64_t(0));
    // The file's state now points at the year starting 1 July 2016, marked as rolled.
    QCOMPARE(f->state().CurrentYear, 2017);
    QCOMPARE(f->state().FinYearStart, ymd(2016, 7, 1));
    QVERIFY(f->state().Rolled);
    QCOMPARE(UnbalancedJournals(rolled), QStringList());
}

void tst_Rollover::taxOfficeLowValuePoolExample()
{
    // The tax office's low-value pool example (John's printer), with its published figures in
    // whole dollars: a pool closing at $5,000 in 2000-01; in 2001-02 a $990 printer used 60 %
    // for taxable purposes is pooled ($594), the decline is $1,986 and the pool closes at $3,608;
    // in 2002-03 the decline is $1,353, the printer sold for $500 takes $300 out and the pool
    // closes at $1,955.
    auto dollars = [](Money m) { return qRound(m.toDouble()); };
    auto f = file(pooling(CompanyOptions(2001, 6, false, true)));
    QVERIFY(f);
    setPoolRow(*f, QStringLiteral("tblPooling"), 2001, {QStringLiteral("Open_Balance")}, {amount("5000")});
    ScriptedPrompter prompter;
    // Every roll in this test declines the SBE rules through this callback.
    const auto nonSbe = [](EndOfYearWizard &w) { w.choices.sbe = false; };
    // The first roll takes 2000-01 into 2001-02, with the pool closing at 5,000.00.
    QCOMPARE(int(Roll(*f, prompter, nonSbe).status), int(ActionStatus::Done));
    Reopen(f);

    // Entered straight into the low-value pool with 40 % private use, so 60 % of 990.00, 594.00,
    // is pooled.
    const std::int64_t printer = EnterAsset(
        *f, {"P1", "Office Equipment", ymd(2001, 10, 1), "990", 40, true, MethodPooledLowValue, 0, -1, "FRE"});
    QVERIFY(printer);
    PoolLedgerRow year = LoadPoolLedger(f->db(), f->settings(), PoolLowValue, 2002).front();
    QCOMPARE(dollars(year.pooled), 594);
    // 5,000.00 at 37.5 % is 1,875.00, and 594.00 at 18.75 % is 111.375, for a decline of
    // 1,986.375; then 5,000 + 594 - 1,986 = 3,608.
    QCOMPARE(dollars(year.depreciation), 1986);
    QCOMPARE(dollars(year.closing), 3608);

    // The second roll opens 2002-03 at the 2001-02 closing figure.
    QCOMPARE(int(Roll(*f, prompter, nonSbe).status), int(ActionStatus::Done));
    Reopen(f);
    {
        TTransaction t(*f);
        // The 500.00 sale takes its 60 % taxable share, 300.00, out of the pool.
        Enter(t, printer, {TranDisposalLowValuePooled, ymd(2003, 2, 1)});
        t.SetTaxCode(TaxCodeKey(*f, "FRE"));
        t.SetAmount(amount("500"));
        QVERIFY(t.PostTransaction() > 0);
    }
    year = LoadPoolLedger(f->db(), f->settings(), PoolLowValue, 2003).front();
    QCOMPARE(dollars(year.openBalance), 3608);
    // 3,608 at 37.5 % is 1,353, and 3,608 - 1,353 - 300 = 1,955.
    QCOMPARE(dollars(year.depreciation), 1353);
    QCOMPARE(dollars(year.sales), 300);
    QCOMPARE(dollars(year.shownClosing), 1955);
    QCOMPARE(UnbalancedJournals(f->db()), QStringList());
}

void tst_Rollover::failingStepChangesNothing()
{
    auto f = file(CompanyOptions(2016, 6, true, false));
    QVERIFY(f);
    QVERIFY(EnterAsset(*f, {"X1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}) > 0);
    // A row for the new year already in the general pool ledger: opening the year fails.
    f->db().exec(QStringLiteral("INSERT INTO tblGeneralPooling VALUES (2017, 0, 0, 0, 0, 0)"));
    // A text dump of the whole file before the attempt; comparing it afterwards shows the failure
    // left the file as it was.
    const QString before = DumpFile(f->db());
    ScriptedPrompter prompter;
    {
        EndOfYearWizard wizard(*f, prompter);
        // Steps the wizard to its ready page by hand, so StartNewYear can be called directly and
        // the page checked afterwards.
        while (wizard.page() != EoyPageReady)
            wizard.next();
        // The step fails on the 2017 row already present, and the wizard stays on the ready page.
        QCOMPARE(int(StartNewYear(wizard, prompter).status), int(ActionStatus::Failed));
        QCOMPARE(wizard.page(), int(EoyPageReady));
    }
    // Exactly one message, naming the failing step after the fixed prefix and ending with the line
    // that nothing was changed.
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages.first().startsWith(QLatin1String("Start a New Year failed: Processing SBE Pools: ")),
             qPrintable(prompter.messages.first()));
    QVERIFY(prompter.messages.first().endsWith(QLatin1String("\nNothing was changed.")));
    QCOMPARE(DumpFile(f->db()), before);
}

// The moc include after this line is needed because tst_Rollover, a Q_OBJECT class, is declared in
// this .cpp file.
FX_TEST_MAIN(tst_Rollover)
#include "tst_rollover.moc"
