/*
 * Tests of the database layer, each slot on a new schema file that init creates with its asset
 * tables and cleanup closes and deletes, so no rows carry from one case to the next. The slots
 * work through the one connection held in m_db and rely on QTest calling init, the slot, then
 * cleanup in that order. They cover where values land and how they read back, failures that either
 * return false or throw DbError, units of work that nest, the SQL functions the connection adds,
 * and the progress hook: when it runs, on which thread, and what stopping it does to the
 * statement.
 */
#include "testsupport.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/statementprogress.h"
#include "store/schema.h"
#include "store/schemaio.h"

#include <QCoreApplication>
#include <QThread>

#include <sqlite3.h>

using namespace fx;

// Slots with a _data partner run once per row that the partner adds; the others run once.
class tst_Database : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void insertWithoutColumnList_data();
    void insertWithoutColumnList();
    void scalarsOverNoRows();
    void failingStatementKeepsConnection();
    void unitOfWorkIsAllOrNothing();
    void nestedStatementsOfOneText();
    void jetFunctions_data();
    void jetFunctions();
    void assetIdFunctionsMatchCode();
    void schemaTypes();
    void longStatementShowsProgressAndCancels_data();
    void longStatementShowsProgressAndCancels();
    void connectionRefusesUseInsideItsOwnStatement();
    void changeWatchNamesChangedRows_data();
    void changeWatchNamesChangedRows();
    void singleStepStatementAnswers_data();
    void singleStepStatementAnswers();

private:
    // Lives as long as the test object; cleanup only removes the file inside it, so every case
    // reuses the same path.
    QTemporaryDir m_dir;
    // Owned here and replaced by each init; cleanup releases it before the file goes.
    std::unique_ptr<Database> m_db;
};

void tst_Database::init()
{
    // Create mode on a path that the previous cleanup emptied gives every case a new file.
    m_db = Database::open(m_dir.filePath(QStringLiteral("schema.dat")), OpenMode::Create);
    CreateAssetFileTables(*m_db);
}

void tst_Database::cleanup()
{
    // The connection is closed first, so the removal acts on a file that no connection holds.
    m_db.reset();
    QFile::remove(m_dir.filePath(QStringLiteral("schema.dat")));
}

// Rows inserted without a column list land in the binding column order: each value is read
// back from the column it was meant for.
void tst_Database::insertWithoutColumnList_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("checks"); // column=expected raw value
    // Each row gives a table, a full row written without column names, and the columns to read
    // back with the value each should hold.
    QTest::newRow("tblGroupAcc") << "tblGroupAcc" << "(-2, 17)"
                                 << QStringList{"GroupAcc_Group_Seq=-2", "GroupAcc_Account_Seq=17"};
    QTest::newRow("tblBalance") << "tblBalance" << "(5, 'A5', 'Truck', 3, 42000, 7, 125000, 42400, 9, 11)"
                                << QStringList{"Balance_Sold_Seq=5", "Balance_Sold_ID=A5", "Balance_Sold_Description=Truck",
                                               "Balance_Sold_Group_Seq=3", "Balance_Sold_Date_Sold=42000",
                                               "Balance_Asset_Seq=7", "Balance_Amount=125000",
                                               "Balance_Due_Date=42400", "Balance_Transaction_Type=9",
                                               "Balance_Transaction_Seq=11"};
    QTest::newRow("tblDepnJournal") << "tblDepnJournal" << "(4, 2, 7, 100, 200)"
                                    << QStringList{"DepnJournal_Group_Seq=4", "DepnJournal_Line_Type=2",
                                                   "DepnJournal_Account_Seq=7", "DepnJournal_DR=100",
                                                   "DepnJournal_CR=200"};
    QTest::newRow("tblPooling") << "tblPooling" << "(2016, 1, 2, 3, 4)"
                                << QStringList{"Pooling_Fin_Year=2016", "Pooling_Open_Balance=1",
                                               "Pooling_Assets_Pooled=2", "Pooling_Depreciation=3", "Pooling_Sales=4"};
    QTest::newRow("tblGeneralPooling")
        << "tblGeneralPooling" << "(2016, 1, 2, 3, 4, 5)"
        << QStringList{"GeneralPooling_Fin_Year=2016", "GeneralPooling_Open_Balance=1", "GeneralPooling_Adjustments=2",
                       "GeneralPooling_Assets_Pooled=3", "GeneralPooling_Depreciation=4", "GeneralPooling_Sales=5"};
    QTest::newRow("tblLongLifePooling")
        << "tblLongLifePooling" << "(2016, 1, 2, 3, 4, 5)"
        << QStringList{"LongLifePooling_Fin_Year=2016", "LongLifePooling_Open_Balance=1",
                       "LongLifePooling_Adjustments=2", "LongLifePooling_Assets_Pooled=3",
                       "LongLifePooling_Depreciation=4", "LongLifePooling_Sales=5"};
    // Only 7 of the 11 columns are checked, but their positions fix the rest: Depreciation_4
    // reading 5 places Depreciation_1 to 4 at values 2 to 5, and Year_4_Rate reading 10 places the
    // four rates at 7 to 10.
    QTest::newRow("tblSoftwarePooling")
        << "tblSoftwarePooling" << "(2016, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"
        << QStringList{"SoftwarePooling_Fin_Year=2016", "SoftwarePooling_Assets_Pooled=1",
                       "SoftwarePooling_Depreciation_1=2", "SoftwarePooling_Depreciation_4=5",
                       "SoftwarePooling_Year_In_Pool=6", "SoftwarePooling_Year_1_Rate=7", "SoftwarePooling_Year_4_Rate=10"};
    QTest::newRow("tblAccountClass") << "tblAccountClass" << "(3, 'Equity')"
                                     << QStringList{"AccountClass_Seq=3", "AccountClass_Name=Equity"};
    QTest::newRow("tblAccountType") << "tblAccountType" << "(0, 'General Ledger Account')"
                                    << QStringList{"AccountType_Seq=0", "AccountType_Name=General Ledger Account"};
    QTest::newRow("tblTransactionType") << "tblTransactionType" << "(7, 'Revalue Asset')"
                                        << QStringList{"TransactionType_Seq=7", "TransactionType_Name=Revalue Asset"};
}

void tst_Database::insertWithoutColumnList()
{
    QFETCH(QString, table);
    QFETCH(QString, values);
    QFETCH(QStringList, checks);
    // The tuple is spliced in as SQL text, not bound, because it is the whole VALUES list.
    m_db->exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, values));
    for (const QString &check : checks) {
        // Everything before the first '=' names the column, and everything after it is the
        // expected value, so a value may itself hold '='.
        const QString column = check.section(u'=', 0, 0);
        const QString expected = check.section(u'=', 1);
        // Each table holds only the one row, so a SELECT with no WHERE has a single answer;
        // numbers are compared as their text, such as "-2".
        QCOMPARE(m_db->ScalarText(QStringLiteral("SELECT %1 FROM %2").arg(column, table)), expected);
    }
}

void tst_Database::scalarsOverNoRows()
{
    // No row with Asset_Seq 99 exists, so each typed scalar must give its empty value: 0, a null
    // string, Money() or Day().
    const QString none = QStringLiteral("SELECT %1 FROM tblAsset WHERE Asset_Seq = ?");
    QCOMPARE(m_db->ScalarInt(none.arg(QStringLiteral("Asset_Group_Seq")), {99}), qint64(0));
    QCOMPARE(m_db->ScalarText(none.arg(QStringLiteral("Asset_ID")), {99}), QString());
    QCOMPARE(m_db->ScalarAmount(none.arg(QStringLiteral("Asset_Cost")), {99}), Money());
    QCOMPARE(m_db->ScalarDate(none.arg(QStringLiteral("Asset_Date_Acquired")), {99}), Day());
    // A failing SELECT raises to the caller.
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->ScalarInt(QStringLiteral("SELECT Nope FROM tblAsset")));
}

void tst_Database::failingStatementKeepsConnection()
{
    // Asset_Cost already exists, so the ALTER fails; ExecSql reports that by returning false,
    // where exec and the Scalar functions throw.
    QVERIFY(!m_db->ExecSql(QStringLiteral("ALTER TABLE tblAsset ADD Asset_Cost INTEGER")));
    QVERIFY(m_db->lastError().contains(QStringLiteral("duplicate column")));
    // The same connection then runs a bound insert and a read, showing the failure left it usable.
    QVERIFY(m_db->ExecSql(QStringLiteral("INSERT INTO tblGroup (Group_Name) VALUES (?)"), {QStringLiteral("Cars")}));
    QCOMPARE(m_db->ScalarText(QStringLiteral("SELECT Group_Name FROM tblGroup")), QStringLiteral("Cars"));
    // A quote in a bound value is data, never SQL.
    const QString awkward = QStringLiteral("O'Brien'); DROP TABLE tblGroup; --");
    QVERIFY(m_db->ExecSql(QStringLiteral("INSERT INTO tblGroup (Group_Name) VALUES (?)"), {awkward}));
    // Counting by the awkward text as a bound value finds it stored word for word, and the query
    // still runs, so tblGroup was not dropped.
    QCOMPARE(m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup WHERE Group_Name = ?"), {awkward}), qint64(1));
}

void tst_Database::unitOfWorkIsAllOrNothing()
{
    const QString insert = QStringLiteral("INSERT INTO tblGroupAcc VALUES (?, ?)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc");
    try {
        // The inner unit commits, but the insert into a table that does not exist throws. The
        // outer unit then rolls back, and the inner commit goes with it: the count is 0 and no
        // transaction is left open.
        InUnitOfWork(*m_db, [&] {
            m_db->exec(insert, {1, 1});
            {
                UnitOfWork inner(*m_db);
                m_db->exec(insert, {1, 3});
                inner.commit();
            }
            m_db->exec(QStringLiteral("INSERT INTO tblNowhere VALUES (1)"));
        });
        QFAIL("the failing statement should have thrown");
    } catch (const DbError &) {
    }
    QCOMPARE(m_db->ScalarInt(count), qint64(0));
    QVERIFY(!m_db->inTransaction());

    {
        // This time the inner unit ends without commit, so only its row {2, 3} is undone and the
        // outer commit keeps {2, 1}.
        UnitOfWork outer(*m_db);
        m_db->exec(insert, {2, 1});
        {
            UnitOfWork inner(*m_db); // rolled back alone
            m_db->exec(insert, {2, 3});
        }
        outer.commit();
    }
    QCOMPARE(m_db->ScalarInt(count), qint64(1));
}

void tst_Database::nestedStatementsOfOneText()
{
    for (int g : {1, 2, 3})
        m_db->exec(QStringLiteral("INSERT INTO tblGroup (Group_Seq, Group_Name) VALUES (?, ?)"), {g, QString::number(g)});
    const QString sql = QStringLiteral("SELECT Group_Seq FROM tblGroup ORDER BY Group_Seq");
    // The outer statement stays open on the same SQL text while ScalarInt runs it again; the inner
    // run always starts from the first row (1), and the outer still steps through all 3.
    Statement outer = m_db->prepare(sql);
    int rows = 0;
    while (outer.next()) {
        ++rows;
        QCOMPARE(m_db->ScalarInt(sql), qint64(1)); // the same text again, inside the loop
    }
    QCOMPARE(rows, 3);
}

void tst_Database::jetFunctions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // 29 February 2016 is a leap day; its day number stands for the date in Year, Month and
    // DateSerial.
    const int day = Day::fromYmd(2016, 2, 29).number();
    QTest::newRow("Year") << QStringLiteral("Year(%1)").arg(day) << "2016";
    QTest::newRow("Month") << QStringLiteral("Month(%1)").arg(day) << "2";
    QTest::newRow("DateSerial") << "DateSerial(2016, 2, 29)" << QString::number(day);
    // Month 14 of 2015 carries into February 2016, so it gives the same day number as the row
    // above.
    QTest::newRow("DateSerial carries months") << "DateSerial(2015, 14, 29)" << QString::number(day);
    // The 13-character '0000000000123' is cut to its last 10 characters.
    QTest::newRow("Right$") << "Right$('0000000000' || '123', 10)" << "0000000123";
    // Positions count from 1: 'Asset' starts at the 9th character of 'Revalue Asset' although its
    // case differs.
    QTest::newRow("InStr ignores case") << "InStr('Revalue Asset', 'ASSET')" << "9";
    QTest::newRow("InStr absent") << "InStr('Revalue', 'x')" << "0";
    // ISNULL is an SQLite keyword, so the name is quoted for the call to reach the function.
    QTest::newRow("IsNull") << "\"IsNull\"(NULL)" << "1";
    // 2.5 and 3.5 round to the even neighbour, 2 and 4; 0.125 is exact in binary, so it is a true
    // tie and goes to 0.12.
    QTest::newRow("ROUND half to even down") << "ROUND(2.5)" << "2";
    QTest::newRow("ROUND half to even up") << "ROUND(3.5)" << "4";
    QTest::newRow("ROUND two places") << "ROUND(0.125, 2)" << "0.12";
    // '00123' is padded to ten characters with zeros, giving '0000000123'.
    QTest::newRow("FormatAssetID") << "FormatAssetID('00123')" << "0000000123";
    QTest::newRow("Key10") << "Key10('A1')" << "00000000A1";
}

void tst_Database::jetFunctions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    // Every result is read as text, so day numbers and counts are compared as their digits.
    QCOMPARE(m_db->ScalarText(QStringLiteral("SELECT ") + expression), expected);
}

void tst_Database::assetIdFunctionsMatchCode()
{
    // The SQL forms of the asset-ID rules give what the program's own functions give.
    const QStringList ids{"", "0", "7", "0007", "1234567890", "12345678901", "123456789012345678",
                          "1234567890123456789", "A-1", "abcdefghijkl", "\u00e912", "12\u00e9", " 12"};
    // Each id is checked three ways, the last through both functions together. The list covers
    // empty, 10, 11, 18 and 19 characters, letters, a dash, an accented letter and a leading
    // space.
    for (const QString &id : ids) {
        QCOMPARE(m_db->ScalarText(QStringLiteral("SELECT FormatAssetID(?)"), {id}), FormatAssetID(id));
        QCOMPARE(m_db->ScalarText(QStringLiteral("SELECT Key10(?)"), {id}), Key10(id));
        QCOMPARE(m_db->ScalarText(QStringLiteral("SELECT Key10(FormatAssetID(?))"), {id}), Key10(FormatAssetID(id)));
    }
}

void tst_Database::schemaTypes()
{
    // Money, dates and booleans are integers that default to 0; text stays NULL until written.
    m_db->exec(QStringLiteral("INSERT INTO tblAsset (Asset_ID) VALUES ('1')"));
    // typeof reports the stored type of each value, so a default of 0 is told apart from one of
    // 0.0 or NULL.
    Statement q = m_db->prepare(QStringLiteral(
        "SELECT typeof(Asset_Cost), Asset_Date_Sold, Asset_Sold, typeof(Asset_Description), typeof(Asset_Private_Use)"
        " FROM tblAsset"));
    QVERIFY(q.next());
    QCOMPARE(q.toText(0), QStringLiteral("integer"));
    // Neither column was written, so the 0 read back is the column's default.
    QCOMPARE(q.toInt(1), qint64(0));
    QCOMPARE(q.toInt(2), qint64(0));
    QCOMPARE(q.toText(3), QStringLiteral("null"));
    QCOMPARE(q.toText(4), QStringLiteral("real"));
    // Tax codes are unique whatever their letter case.
    m_db->exec(QStringLiteral("INSERT INTO tblTax (Tax_Code) VALUES ('GST')"));
    // 'gst' collides with 'GST' inserted above; ExecSql returns false where exec would throw.
    QVERIFY(!m_db->ExecSql(QStringLiteral("INSERT INTO tblTax (Tax_Code) VALUES ('gst')")));
    QCOMPARE(m_db->ScalarInt(QStringLiteral("PRAGMA application_id")), qint64(kAssetFileApplicationId));
}

// The slots defined below are members declared in the class above, so defining them after the main
// is valid C++.
FX_TEST_MAIN(tst_Database)
#include "tst_database.moc"

// A long read shows its progress window after a moment and stops at its Cancel, reported as
// a cancelled piece of work; a short one shows nothing.
void tst_Database::longStatementShowsProgressAndCancels_data()
{
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("short read") << qint64(10) << 0 << false << false;
    // Two billion rows could not be counted in a test's time, so this case ends only through the
    // cancel after 2 steps; -1 never cancels.
    QTest::newRow("long read, cancelled") << qint64(2000000000) << 2 << true << true;
    QTest::newRow("long-ish read, not cancelled") << qint64(3000000) << -1 << true << false;
}

void tst_Database::longStatementShowsProgressAndCancels()
{
    QFETCH(qint64, rows);
    QFETCH(int, cancelAfter);
    QFETCH(bool, shown);
    QFETCH(bool, cancelled);
    // The timing is set for each case and put back to 300 and 10000 below.
    StatementProgress::setTiming(rows > 1000000 ? 0 : 300, rows > 1000000 ? 1000 : 10000);
    ScriptedPrompter prompter;
    prompter.cancelAfterSteps = cancelAfter;
    bool stopped = false;
    std::int64_t counted = 0;
    try {
        // The progress object lives inside the try, so it is gone before the checks whether the
        // run returned or threw.
        StatementProgress progress(*m_db, prompter, QStringLiteral("Reading"));
        counted = progress.run([&] {
            return m_db->ScalarInt(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                                                  " LIMIT ?) SELECT COUNT(*) FROM c"),
                                   {rows});
        });
    } catch (const WorkCancelled &) {
        stopped = true;
    }
    // The timing is reset before any QCOMPARE, because a failing compare returns from the slot and
    // would leave the test timing for later slots.
    StatementProgress::setTiming(300, 10000);
    QCOMPARE(stopped, cancelled);
    QCOMPARE(!prompter.progressTexts.isEmpty(), shown);
    // counted holds a value only when run returned.
    if (!cancelled)
        QCOMPARE(counted, rows);
    QVERIFY(!prompter.cancelOffered()); // given back when the reading ends
    // The connection goes on: the next statement runs, unwatched.
    QCOMPARE(m_db->ScalarInt(QStringLiteral("SELECT 1")), qint64(1));
}

// What runs while a statement is inside its progress hook (a window repainting behind a
// progress window) cannot use the connection: it is refused, and the statement goes on.
void tst_Database::connectionRefusesUseInsideItsOwnStatement()
{
    int refused = 0, calls = 0, busy = 0;
    // The hook never asks to stop (it returns false), yet the nested query on the connection must
    // fail with DbError on every call while busyInStatement is true.
    m_db->setProgressHook(
        [&] {
            ++calls;
            busy += m_db->busyInStatement() ? 1 : 0;
            try {
                m_db->ScalarInt(QStringLiteral("SELECT 1"));
            } catch (const DbError &) {
                ++refused;
            }
            return false;
        },
        1000, 0);
    const std::int64_t counted = m_db->ScalarInt(
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 100000) SELECT COUNT(*) FROM c"));
    // The hook is cleared before the checks so the queries that follow run without it.
    m_db->setProgressHook({});
    QCOMPARE(counted, qint64(100000));
    QVERIFY(calls > 0);
    // Every call was refused and the count still reached 100000, so refusing the nested use did
    // not stop the outer statement.
    QCOMPARE(refused, calls);
    QCOMPARE(busy, calls);
    QVERIFY(!m_db->busyInStatement());
}

// A watch names the rows of its table that statements change, also when a DELETE empties the
// table at once, and says "wide" for what it cannot name row by row.
void tst_Database::changeWatchNamesChangedRows_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<qint64>>("rows");
    QTest::addColumn<bool>("wide");
    // The test inserts three rows first, with rowids 1 to 3: the insert adds row 4, the update
    // matches rows 2 and 3, and an empty list means none. With a limit of 2, an update of all 3
    // rows is wide; tblGroup is watched whole, and a dropped table is wide.
    QTest::newRow("insert") << "INSERT INTO tblAssetList (AssetList_ListType) VALUES (0)" << 10 << QList<qint64>{4} << false;
    QTest::newRow("update") << "UPDATE tblAssetList SET AssetList_Cost = 5 WHERE rowid > 1" << 10 << QList<qint64>{2, 3}
                            << false;
    QTest::newRow("delete one") << "DELETE FROM tblAssetList WHERE rowid = 3" << 10 << QList<qint64>{3} << false;
    QTest::newRow("delete all") << "DELETE FROM tblAssetList" << 10 << QList<qint64>{1, 2, 3} << false;
    QTest::newRow("other table") << "UPDATE tblAsset SET Asset_Cost = 1" << 10 << QList<qint64>{} << false;
    QTest::newRow("table watched whole") << "INSERT INTO tblGroup (Group_Name) VALUES ('x')" << 10 << QList<qint64>{}
                                         << true;
    QTest::newRow("more than the limit") << "UPDATE tblAssetList SET AssetList_Cost = 1" << 2 << QList<qint64>{} << true;
    QTest::newRow("table dropped") << "DROP TABLE tblAssetList" << 10 << QList<qint64>{} << true;
}

void tst_Database::changeWatchNamesChangedRows()
{
    QFETCH(QString, statement);
    QFETCH(int, limit);
    QFETCH(QList<qint64>, rows);
    QFETCH(bool, wide);
    m_db->exec(QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType) VALUES (128), (128), (10)"));
    {
        // The watch is scoped so that it is destroyed before the final count below.
        TableChangeWatch watch(*m_db, QStringLiteral("tblAssetList"), {QStringLiteral("tblGroup")}, std::size_t(limit));
        QVERIFY(!watch.changed());
        m_db->exec(statement);
        QCOMPARE(watch.wide(), wide);
        if (!wide) {
            // The rows are copied and sorted, so their order in the watch does not matter.
            QList<qint64> seen(watch.rows().begin(), watch.rows().end());
            std::sort(seen.begin(), seen.end());
            QCOMPARE(seen, rows);
        }
        // After clear the watch reports no change, until the next statement.
        watch.clear();
        QVERIFY(!watch.changed());
    }
    // The statement did what it says while watched: an emptied table is empty.
    if (statement == QLatin1String("DELETE FROM tblAssetList"))
        QCOMPARE(m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAssetList")), std::int64_t(0));
}

// Emptying a table is one step of SQLite's machine, inside which the progress hook is never
// called. On a connection that is its caller's alone, it runs while the calling thread keeps
// calling the hook, and a stop there stops the statement: the unit of work rolls back whole.
void tst_Database::singleStepStatementAnswers_data()
{
    QTest::addColumn<bool>("alone");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("reading"); // a statement whose rows are wanted (the quick check's way)
    QTest::addColumn<int>("rowsLeft");
    // rowsLeft is 0 when the DELETE ran through and 3 when it was stopped or when rows were only
    // read. On a shared connection the hook is never called, so even with stop set the DELETE
    // finishes.
    QTest::newRow("answers") << true << false << false << 0;
    QTest::newRow("stopped") << true << true << false << 3;
    QTest::newRow("shared connection: as exec") << false << true << false << 0;
    QTest::newRow("rows read, answering") << true << false << true << 3;
    QTest::newRow("rows read, stopped") << true << true << true << 3;
    QTest::newRow("rows read on a shared connection") << false << true << true << 3;
}

void tst_Database::singleStepStatementAnswers()
{
    QFETCH(bool, alone);
    QFETCH(bool, stop);
    QFETCH(bool, reading);
    QFETCH(int, rowsLeft);
    m_db->exec(QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType) VALUES (128), (128), (10)"));
    int calls = 0, elsewhere = 0, busy = 0;
    m_db->setProgressHook(
        [&] {
            ++calls;
            // Counts calls made off the main thread; the test expects none, so the hook always
            // runs on the caller's thread.
            elsewhere += QThread::currentThread() != qApp->thread() ? 1 : 0;
            busy += m_db->busyInStatement() ? 1 : 0;
            // Returning true asks the statement to stop.
            return stop;
        },
        1000000, 0);
    m_db->setCallerAlone(alone);
    bool stopped = false;
    QStringList read;
    try {
        if (reading)
            read = m_db->textRowsAnswering(QStringLiteral("SELECT AssetList_ListType FROM tblAssetList ORDER BY rowid"));
        else
            InUnitOfWork(*m_db, [&] { m_db->execAnswering(QStringLiteral("DELETE FROM tblAssetList")); });
    } catch (const DbError &e) {
        // The low byte of an extended SQLite error code is its primary code, so any extended
        // interrupt code also counts as stopped.
        stopped = (e.code() & 0xff) == SQLITE_INTERRUPT;
    }
    // Rows are expected only from a read that was not stopped, such as the shared-connection read
    // whose hook is never called.
    const QStringList expected = reading && !stopped ? QStringList{"128", "128", "10"} : QStringList();
    QCOMPARE(read, expected);
    m_db->setProgressHook({});
    m_db->setCallerAlone(false);
    // Only a connection that is its caller's alone, with the hook asking to stop, makes the
    // statement end as interrupted.
    QCOMPARE(stopped, alone && stop);
    QCOMPARE(calls > 0, alone);
    QCOMPARE(elsewhere, 0);
    QCOMPARE(busy, calls);
    QVERIFY(!m_db->busyInStatement());
    // The unit of work rolled back whole when stopped, so all 3 rows remain; a completed DELETE
    // leaves 0.
    QCOMPARE(m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAssetList")), std::int64_t(rowsLeft));
}
