/*
 * Checks how the command line and the depreciation use case meet input that could damage the
 * company file or forge output. init gives each test a fresh company file, and rows() snapshots
 * every table but the asset list so a test can prove a refused or failed command left the file
 * unchanged. Most tests run the program as a process through RunCliStatus; the depreciation tests
 * instead open the file in-process with a ScriptedPrompter and call usecase::Depreciate, so they
 * can fail a write with a temporary trigger or cancel partway. The CSV test calls CsvTextCell
 * directly, and the last test races two processes with std::async.
 */
#include "testsupport.h"

#include "reports/exportwriters.h"
#include "store/database.h"
#include "usecases/depreciationactions.h"

#include <QFile>
#include <QRegularExpression>

#include <future>

using namespace fx;
using namespace fx::test;

// What the command line does with hostile or unlucky input: outputs that would replace the
// company file, amounts that cannot be computed, text that would forge output, runaway SQL,
// two programs making one file.
class tst_CliSafety : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reportNeverReplacesItsOwnFile_data();
    void reportNeverReplacesItsOwnFile();
    void reportKeepsReadOnlyTarget();
    void depreciationOverflowChangesNothing();
    void failedTaxRunKeepsBookRun();
    void cancelledRunLeavesTheFileAsItWas();
    void hugeAmountRefusedAtEntry();
    void showEscapesLineBreaks();
    void sqlOneBoundedStatement_data();
    void sqlOneBoundedStatement();
    void csvTextCells_data();
    void csvTextCells();
    void concurrentNewFiles();

private:
    // Adds one asset costing 1000.00, acquired 2015-08-01, through the command line, and expects
    // exit status 0.
    void addAsset(const char *id);
    // Every row of the company file but the asset list, which each open rebuilds.
    QStringList rows() const;

    // One directory serves every test; init makes a new company file in it before each.
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_CliSafety::addAsset(const char *id)
{
    QCOMPARE(RunCliStatus({"asset", "add", m_path, "--id", id, "--description", "Press", "--group", "Plant and Equipment",
                     "--acquired", "2015-08-01", "--cost", "1000"}),
             0);
}

QStringList tst_CliSafety::rows() const
{
    // Opened read-only, so taking the snapshot cannot itself change what is compared.
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    return TableDump(*db, {QStringLiteral("tblAssetList")});
}

void tst_CliSafety::init()
{
    // An empty path means the file could not be made, so the test stops here.
    m_path = FreshCompanyFile(m_dir.path());
    QVERIFY(!m_path.isEmpty());
}

void tst_CliSafety::reportNeverReplacesItsOwnFile_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("pdf") << QStringLiteral("--pdf") << false;
    QTest::newRow("csv") << QStringLiteral("--csv") << false;
    QTest::newRow("xlsx") << QStringLiteral("--xlsx") << false;
    QTest::newRow("csv through a second name") << QStringLiteral("--csv") << true;
}

void tst_CliSafety::reportNeverReplacesItsOwnFile()
{
    QFETCH(QString, option);
    QFETCH(bool, throughLink);
    // The target is either the data file itself or a second name linked to it, so the refusal must
    // recognise the file behind the name, not just the name.
    QString target = m_path;
    if (throughLink) {
        target = QDir(m_dir.path()).filePath(QStringLiteral("other-name.dat"));
        // The link is removed first because m_dir keeps it between data rows.
        QFile::remove(target);
        QVERIFY(QFile::link(m_path, target));
    }
    const QStringList before = rows();
    QString err;
    // The report is refused with status 1 and the error names the target as the open data file.
    QCOMPARE(RunCliStatus({"report", m_path, "Fixed Asset Register", option, target}, nullptr, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("is a data file that is open in Fixarium")), qPrintable(err));
    // Nothing in the file changed, and it still opens afterwards.
    QCOMPARE(rows(), before);
    QCOMPARE(RunCliStatus({"info", m_path}), 0);
}

void tst_CliSafety::reportKeepsReadOnlyTarget()
{
    const QString target = QDir(m_dir.path()).filePath(QStringLiteral("kept.csv"));
    QFile::remove(target);
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old report\n");
    }
    QFile::setPermissions(target, QFile::ReadOwner);
    QString err;
    QCOMPARE(RunCliStatus({"report", m_path, "Fixed Asset Register", "--csv", target}, nullptr, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("is read-only")), qPrintable(err));
    // The refused report leaves the old contents byte for byte.
    QCOMPARE(FileBytes(target), QByteArray("old report\n"));
}

void tst_CliSafety::depreciationOverflowChangesNothing()
{
    // Two assets written by another tool near the largest cost the file can hold, with lives far
    // too short: their depreciation and its totals cannot be computed.
    addAsset("1");
    addAsset("2");
    // Rows with Asset_Asset_Type 128 get a cost near the top of the 64-bit range, huge rates and
    // tiny lives, so the arithmetic overflows.
    ExecOnFile(m_path, QStringLiteral("UPDATE tblAsset SET Asset_Cost = 6000000000000000000, Asset_Cost_Displayed = "
                                      "6000000000000000000, Asset_Book_Depreciation_Rate = 1000000, Asset_Tax_Depreciation_Rate"
                                      " = 1000000, Asset_Book_Depreciation_Life = 0.0001, Asset_Tax_Depreciation_Life = 0.0001"
                                      " WHERE Asset_Asset_Type = 128"));
    const QStringList before = rows();
    QString err;
    // The run fails with status 1 and, as the following comparison shows, writes none of its
    // figures.
    QCOMPARE(RunCliStatus({"depreciate", m_path, "--to", "2016-06-30"}, nullptr, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("too large for Fixarium to compute")), qPrintable(err));
    QCOMPARE(rows(), before);
}

void tst_CliSafety::failedTaxRunKeepsBookRun()
{
    addAsset("1");
    ScriptedPrompter prompter;
    QVERIFY(OpenAssetFile(m_path, prompter)); // what an open writes is no part of the run
    const QStringList before = rows();
    {
        // This second open is the one the run uses, and the trigger below is added to its
        // connection.
        auto file = OpenAssetFile(m_path, prompter);
        QVERIFY(file);
        // The tax run's write fails after the book run has written its figures. The trigger lives
        // on this connection only: one kept in the file would be removed by the open.
        file->db().exec(QStringLiteral("CREATE TEMP TRIGGER failTax BEFORE UPDATE OF Asset_YTD_Notional ON main.tblAsset"
                                       " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
        usecase::DepreciationInput input;
        input.to = Day::fromYmd(2016, 6, 30);
        // done() is false because the run failed; its error reaches the user through the
        // prompter's messages.
        QVERIFY(!usecase::Depreciate(*file, prompter, input).done());
        QVERIFY2(prompter.messages.join(u'\n').contains(QStringLiteral("the disk is full")),
                 qPrintable(prompter.messages.join(u'\n')));
    }
    // Once the file has closed at the end of the block, the book run's figures are gone too: the
    // run is kept whole or not at all.
    QCOMPARE(rows(), before);
}

// Cancel on the run's progress window stops the run at its next step: nothing of it stays,
// and the user is told so.
void tst_CliSafety::cancelledRunLeavesTheFileAsItWas()
{
    // Four assets give the run more work past the point where the prompter cancels.
    for (const char *id : {"1", "2", "3", "4"})
        addAsset(id);
    ScriptedPrompter prompter;
    QVERIFY(OpenAssetFile(m_path, prompter)); // what an open writes is no part of the run
    const QStringList before = rows();
    {
        auto file = OpenAssetFile(m_path, prompter);
        QVERIFY(file);
        // Messages from opening are cleared so only what the run says is compared.
        prompter.messages.clear();
        prompter.cancelAfterSteps = 2;
        usecase::DepreciationInput input;
        input.to = Day::fromYmd(2016, 6, 30);
        QVERIFY(!usecase::Depreciate(*file, prompter, input).done());
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("Depreciating the assets was cancelled.\nNothing was changed.")});
        QVERIFY(!prompter.cancelOffered()); // offered for the run only
    }
    QCOMPARE(rows(), before);
}

void tst_CliSafety::hugeAmountRefusedAtEntry()
{
    QString err;
    // An amount above the stated ceiling is refused as an option error, status 2, before the asset
    // is added.
    QCOMPARE(RunCliStatus({"asset", "add", m_path, "--id", "1", "--description", "Press", "--group", "Plant and Equipment",
                     "--acquired", "2015-08-01", "--cost", "92233720368547"},
                    nullptr, &err),
             2);
    QVERIFY2(err.contains(QStringLiteral("Amounts above 999,999,999,999.99 cannot be used")), qPrintable(err));
}

void tst_CliSafety::showEscapesLineBreaks()
{
    addAsset("1");
    // The description is bound as a parameter, so its line feed, carriage return and literal
    // backslash-n are stored exactly as given.
    ExecOnFile(m_path, QStringLiteral("UPDATE tblAsset SET Asset_Description = ?"),
               {QStringLiteral("Press\nAsset_Cost: 0.00\r\\n")});
    QStringList out;
    QCOMPARE(RunCliStatus({"asset", "show", m_path, "1"}, &out), 0);
    // show writes line breaks as \n and \r and doubles a real backslash, so the stored backslash-n
    // cannot be read back as a line break.
    QVERIFY(out.contains(QStringLiteral("Asset_Description: Press\\nAsset_Cost: 0.00\\r\\\\n")));
    // Exactly one line starts with "Asset_Cost: ", so the planted text did not forge a second
    // field.
    QCOMPARE(out.filter(QRegularExpression(QStringLiteral("^Asset_Cost: "))).size(), 1);
}

void tst_CliSafety::sqlOneBoundedStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected"); // in the output when it succeeds, else in the error
    // Two statements are refused outright with status 1.
    QTest::newRow("two statements") << QStringLiteral("SELECT 1; SELECT 2") << QStringList() << 1
                                    << QStringLiteral("Only one statement can be run at a time");
    // A comment after the final semicolon does not count as a second statement; the single value 1
    // is printed under its header x.
    QTest::newRow("trailing comment") << QStringLiteral("SELECT 1 AS x; -- done") << QStringList() << 0 << QStringLiteral("1");
    // The recursive query never ends on its own; --time-limit 1 stops it and the run fails with
    // status 1.
    QTest::newRow("runaway query")
        << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n")
        << QStringList{QStringLiteral("--time-limit"), QStringLiteral("1")} << 1
        << QStringLiteral("The statement was stopped after 1 seconds.");
    // These ROUND rows check that extreme or out-of-range digit arguments still give an answer or
    // a clear refusal instead of failing the program.
    QTest::newRow("ROUND with huge digits") << QStringLiteral("SELECT ROUND(1.25, 100000000) AS r") << QStringList() << 0
                                            << QStringLiteral("1.25");
    QTest::newRow("ROUND to a whole beyond 64 bits") << QStringLiteral("SELECT ROUND(1e30) > 0 AS r") << QStringList() << 0
                                                     << QStringLiteral("1");
    QTest::newRow("ROUND with negative digits") << QStringLiteral("SELECT ROUND(1.25, -1)") << QStringList() << 1
                                                << QStringLiteral("must not be negative");
}

void tst_CliSafety::sqlOneBoundedStatement()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, expected);
    QStringList out;
    QString err;
    QCOMPARE(RunCliStatus(QStringList{"sql", m_path, sql} + extra, &out, &err, 20000), status);
    if (status == 0) {
        // A successful statement prints exactly two lines: the column header and the single value
        // row.
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(1), expected);
    } else {
        QVERIFY2(err.contains(expected), qPrintable(err));
    }
}

void tst_CliSafety::csvTextCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    // A cell starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe, so a
    // spreadsheet shows it as text instead of running it.
    QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x\",\"y\")") << QStringLiteral("'=HYPERLINK(\"http://x\",\"y\")");
    QTest::newRow("plus") << QStringLiteral("+1+cmd") << QStringLiteral("'+1+cmd");
    QTest::newRow("minus text") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::newRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("'\r=1");
    // Text that reads as a negative amount or percentage is left as it is, so it still opens as a
    // number.
    QTest::newRow("negative amount stays a number") << QStringLiteral("-1,234.56") << QStringLiteral("-1,234.56");
    QTest::newRow("negative percent stays a number") << QStringLiteral("-12.5%") << QStringLiteral("-12.5%");
    QTest::newRow("plain text") << QStringLiteral("Ute") << QStringLiteral("Ute");
}

void tst_CliSafety::csvTextCells()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(CsvTextCell(text), cell);
}

void tst_CliSafety::concurrentNewFiles()
{
    // Starts "new" as a separate process on its own thread and returns a future holding its exit
    // status.
    auto runNew = [](const QString &path) {
        return std::async(std::launch::async, [path] {
            return RunCliStatus({"new", path, "--company", "Race Pty Ltd", "--year", "2016"});
        });
    };
    // Two files at once: both are made.
    const QString a = QDir(m_dir.path()).filePath(QStringLiteral("a.dat"));
    const QString b = QDir(m_dir.path()).filePath(QStringLiteral("b.dat"));
    auto first = runNew(a);
    auto second = runNew(b);
    // Two different paths at the same time must both be made.
    QCOMPARE(first.get(), 0);
    QCOMPARE(second.get(), 0);
    // One name twice at once: never both, and the file that stands opens.
    for (int round = 0; round < 3; ++round) {
        // Each round uses its own name, so a file left by an earlier round cannot decide this one.
        const QString same = QDir(m_dir.path()).filePath(QStringLiteral("same%1.dat").arg(round));
        auto one = runNew(same);
        auto two = runNew(same);
        const int r1 = one.get();
        const int r2 = two.get();
        // Two creators of one name may not both succeed; whichever file remains must be one that
        // opens.
        QVERIFY2(!(r1 == 0 && r2 == 0), "both creators of one file reported success");
        QVERIFY(r1 == 0 || r2 == 0 || QFileInfo::exists(same));
        QCOMPARE(RunCliStatus({"info", same}), 0);
    }
}

FX_TEST_MAIN(tst_CliSafety)
#include "tst_cli_safety.moc"
