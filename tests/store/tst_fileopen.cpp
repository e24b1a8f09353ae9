#include "testsupport.h"

#include "store/assetfile.h"
#include "store/assetfilerefusal.h"
#include "store/assetlistrebuild.h"
#include "store/database.h"
#include "store/filecheck.h"
#include "store/schema.h"

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace fx;
using namespace fx::test;

// Opening a file through every check: a crashed file is recovered, an unsound one refused
// without a byte written, a setting of certain meaning repaired.
class tst_FileOpen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recoversInterruptedTransaction();
    void refusesUnsoundFile_data();
    void refusesUnsoundFile();
    void checkRemembersContentOnly();
    void cancelledOpenLeavesTheFileAsItWas_data();
    void cancelledOpenLeavesTheFileAsItWas();
    void repairsYesNoSetting();
    void removesWhatFixariumDidNotMake();
    void schemaRowNamedAgainstItsStatementIsRefused();
    void writeAheadLogLeavesNothingBeside();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_FileOpen::init()
{
    m_path = FreshCompanyFile(m_dir.path());
    QVERIFY(!m_path.isEmpty());
}

void tst_FileOpen::recoversInterruptedTransaction()
{
    QStringList before;
    {
        auto db = Database::open(m_path, OpenMode::ReadOnly);
        before = TableDump(*db);
    }
    // A program that dies in the middle of a transaction whose pages already reached the file.
    const pid_t child = ::fork();
    if (child == 0) {
        auto db = Database::open(m_path, OpenMode::ReadWrite);
        db->execScript(QStringLiteral("PRAGMA cache_size = 1; BEGIN;"
                                      " UPDATE tblSystem SET System_Company_Name = 'Half done';"
                                      " UPDATE tblAccount SET Account_Name = Account_Name || ' (changed)';"));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(QFile::exists(m_path + QStringLiteral("-journal")));

    ScriptedPrompter prompter;
    auto file = OpenAssetFile(m_path, prompter);
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(file->settings().companyName, QStringLiteral("Test Company Pty Ltd"));
    QCOMPARE(TableDump(file->db(), {QStringLiteral("tblAssetList")}),
             [&] {
                 QStringList rows;
                 for (const QString &r : before) {
                     if (!r.startsWith(u"tblAssetList|"))
                         rows << r;
                 }
                 return rows;
             }());
}

namespace {

// Overwrites the start of a table's root page in place, as damage on disk would, leaving the
// file's header (and so its change counter) as it was. The first byte of a page is its type:
// 0xFF is none.
bool overwriteRootPage(const QString &path)
{
    qint64 root = 0, pageSize = 0;
    {
        auto db = Database::open(path, OpenMode::ReadOnly);
        root = db->ScalarInt(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tblAccount'"));
        pageSize = db->ScalarInt(QStringLiteral("PRAGMA page_size"));
    }
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek((root - 1) * pageSize) && f.write(QByteArray(16, '\xff')) == 16;
}

} // namespace

void tst_FileOpen::refusesUnsoundFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("page overwritten") << QStringLiteral("page") << QStringLiteral("is damaged and cannot be opened");
    QTest::newRow("table missing") << QStringLiteral("DROP TABLE tblService")
                                   << QStringLiteral("lacks what Fixarium reads: tblService.");
    QTest::newRow("column missing") << QStringLiteral("ALTER TABLE tblAsset DROP COLUMN Asset_Serial_No")
                                    << QStringLiteral("lacks what Fixarium reads: tblAsset.Asset_Serial_No.");
    QTest::newRow("month 13") << QStringLiteral("UPDATE tblSystem SET System_Month = 13")
                              << QStringLiteral("its last month of the financial year (System_Month) is 13, outside 1 to 12");
    QTest::newRow("month as text") << QStringLiteral("UPDATE tblSystem SET System_Month = 'June'")
                                   << QStringLiteral("(System_Month) is June, outside 1 to 12");
    QTest::newRow("pool rate above 100")
        << QStringLiteral("UPDATE tblSystem SET System_Pool_Rate_1 = 1500000")
        << QStringLiteral("its low-value pool rate 1 (System_Pool_Rate_1) is 150.00, outside 0.00 to 100.00");
    QTest::newRow("country") << QStringLiteral("UPDATE tblSystem SET System_Country_Index = 9999")
                             << QStringLiteral("its country (System_Country_Index) is 9999");
    QTest::newRow("two settings rows") << QStringLiteral("INSERT INTO tblSystem (System_Seq) VALUES (2)")
                                       << QStringLiteral("it has 2 company settings rows instead of one");
    QTest::newRow("financial year starting in 9999")
        << QStringLiteral("UPDATE tblSystem SET System_Fin_Year_Start = 2958465")
        << QStringLiteral("(System_Fin_Year_Start) is 31/12/9999, but a financial year 2016 ending in month 6 starts on "
                          "01/07/2015");
    QTest::newRow("financial year start negative") << QStringLiteral("UPDATE tblSystem SET System_Fin_Year_Start = -5")
                                                   << QStringLiteral("(System_Fin_Year_Start) is -5,");
    QTest::newRow("financial year start empty") << QStringLiteral("UPDATE tblSystem SET System_Fin_Year_Start = ''")
                                                << QStringLiteral("(System_Fin_Year_Start) is empty,");
    // A table made to take what the program's definition refuses: the value is named first.
    QString nullable = AssetFileTable(QStringLiteral("tblAsset"))->createSql();
    nullable.replace(QStringLiteral("Asset_Date_Acquired INTEGER NOT NULL DEFAULT 0"), QStringLiteral("Asset_Date_Acquired INTEGER"));
    QTest::newRow("empty acquisition date")
        << QStringLiteral("DROP TABLE tblAsset; %1; INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID,"
                          " Asset_Date_Acquired) VALUES (900, 128, 'A1', NULL)")
               .arg(nullable)
        << QStringLiteral("tblAsset.Asset_Date_Acquired is empty in the row with Asset_Seq 900");
    QTest::newRow("text in a money column")
        << QStringLiteral("INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID, Asset_Cost) VALUES (901, 128, 'A2', 'lots')")
        << QStringLiteral("tblAsset.Asset_Cost holds the text \"lots\" where a number belongs in the row with Asset_Seq 901");
    QTest::newRow("fraction of a day")
        << QStringLiteral("INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID, Asset_Date_Acquired)"
                          " VALUES (902, 128, 'A3', 42000.5)")
        << QStringLiteral("tblAsset.Asset_Date_Acquired holds 42000.5 where a whole number belongs in the row with Asset_Seq 902");
    QTest::newRow("text in a journal line without a key")
        << QStringLiteral("INSERT INTO tblDepnJournal (DepnJournal_Group_Seq, DepnJournal_DR) VALUES (1, 'x')")
        << QStringLiteral("tblDepnJournal.DepnJournal_DR holds the text \"x\" where a number belongs in row 1");
    QTest::newRow("settings as an endless view")
        << QStringLiteral("ALTER TABLE tblSystem RENAME TO tblSystemKept; CREATE VIEW tblSystem AS WITH RECURSIVE r(n) AS"
                          " (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT s.* FROM tblSystemKept s, r ORDER BY r.n DESC")
        << QStringLiteral("its tblSystem is a view, not a table");
    QTest::newRow("table defined otherwise") << QStringLiteral("ALTER TABLE tblCustomList ADD COLUMN Extra INTEGER")
                                             << QStringLiteral("its table tblCustomList is not defined as Fixarium defines it");
}

void tst_FileOpen::refusesUnsoundFile()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    if (damage == u"page") {
        QVERIFY(overwriteRootPage(m_path));
    } else {
        Database::open(m_path, OpenMode::ReadWrite)->execScript(damage);
    }
    const QByteArray bytes = FileBytes(m_path);
    ScriptedPrompter prompter;
    QVERIFY(!OpenAssetFile(m_path, prompter));
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages.first().contains(message), qPrintable(prompter.messages.first()));
    QVERIFY(prompter.messages.first().contains(QStringLiteral("Restore the file from your latest backup.")));
    QVERIFY(FileBytes(m_path) == bytes);
    QVERIFY(!QFile::exists(m_path + QStringLiteral("-journal")));
}

// A content that passed the check is remembered by its bytes, and opening an unchanged register
// leaves every byte as it was; the same file with one page overwritten is checked again and
// refused.
void tst_FileOpen::checkRemembersContentOnly()
{
    ScriptedPrompter prompter;
    QVERIFY(OpenAssetFile(m_path, prompter));
    const QByteArray bytes = FileBytes(m_path);
    QVERIFY(OpenAssetFile(m_path, prompter));
    QVERIFY(FileBytes(m_path) == bytes);
    const auto digest = [&] { return FileContentDigest(*Database::open(m_path, OpenMode::ReadOnly)); };
    QVERIFY(!digest().isEmpty());
    QVERIFY(PassedDamageCheckBefore(digest()));

    QVERIFY(overwriteRootPage(m_path));
    QVERIFY(!PassedDamageCheckBefore(digest()));
    QVERIFY(!OpenAssetFile(m_path, prompter));
    QVERIFY(prompter.messages.last().contains(QStringLiteral("is damaged and cannot be opened")));
}

// Cancel on the loading window, while the file is read for its check or while the asset list
// is rebuilt: the open stops without a word and the file is as it was.
void tst_FileOpen::cancelledOpenLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("cancelAfterSteps");
    // The check reads the small file in one part: one step before the load starts.
    QTest::newRow("reading for the check") << 0;
    // Then the rebuild: its indexes dropped (one step each), the list emptied, the list filled.
    QTest::newRow("dropping the list's indexes") << 2;
    QTest::newRow("emptying the list") << 4;
    QTest::newRow("rebuilding the list") << 5;
}

void tst_FileOpen::cancelledOpenLeavesTheFileAsItWas()
{
    QFETCH(int, cancelAfterSteps);
    ExecOnFile(m_path, QStringLiteral("DELETE FROM tblAssetListStamp"));
    QVERIFY(AssetFileRefusal(m_path).isEmpty()); // the check passed once: no check after the digest
    const QByteArray bytes = FileBytes(m_path);
    ScriptedPrompter prompter;
    prompter.cancelAfterSteps = cancelAfterSteps;
    QVERIFY(!OpenAssetFile(m_path, prompter));
    QCOMPARE(prompter.messages, QStringList());
    QVERIFY(!prompter.cancelOffered());
    QVERIFY(FileBytes(m_path) == bytes);
    QVERIFY(!QFile::exists(m_path + QStringLiteral("-journal")));

    ScriptedPrompter again;
    QVERIFY(OpenAssetFile(m_path, again));
    QVERIFY(AssetListIsCurrent(*Database::open(m_path, OpenMode::ReadOnly)));
}

void tst_FileOpen::repairsYesNoSetting()
{
    ExecOnFile(m_path, QStringLiteral("UPDATE tblSystem SET System_Prompt_Backup = -1"));
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(m_path, prompter);
    QVERIFY(file);
    QCOMPARE(prompter.messages,
             QStringList{QStringLiteral("Settings of this file held values out of range and were corrected: System_Prompt_Backup.")});
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT System_Prompt_Backup FROM tblSystem")), 1);
}

// Views, triggers and indexes that Fixarium did not make are taken out before anything runs
// (one trigger would delete every asset at the next change), and the user is told which; the
// program's own stamp triggers and indexes stay, and an index of the program replaced under its
// name is made again.
void tst_FileOpen::removesWhatFixariumDidNotMake()
{
    {
        ScriptedPrompter first;
        QVERIFY(OpenAssetFile(m_path, first)); // the stamp and its triggers are made
    }
    QStringList own;
    {
        auto db = Database::open(m_path, OpenMode::ReadOnly);
        Statement q = db->prepare(QStringLiteral("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master"
                                                 " WHERE type IN ('index', 'trigger', 'view') ORDER BY name"));
        while (q.next())
            own << q.toText(0);
    }
    QVERIFY(own.filter(QStringLiteral("trigger trgAssetListStamp_")).size() == 9);
    Database::open(m_path, OpenMode::ReadWrite)
        ->execScript(QStringLiteral(
            "INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID) VALUES (900, 128, 'A1');"
            "CREATE TRIGGER trgWipe AFTER UPDATE ON tblAsset BEGIN DELETE FROM tblAsset; END;"
            "DROP TRIGGER trgAssetListStamp_GroupInsert;"
            "CREATE TRIGGER trgAssetListStamp_GroupInsert AFTER INSERT ON tblGroup BEGIN DELETE FROM tblCard; END;"
            "CREATE VIEW vAssets AS SELECT * FROM tblAsset;"
            "CREATE UNIQUE INDEX idxOneHistoryPerAsset ON tblHistory (History_Asset_Seq);"
            "DROP INDEX idxAsset_Group; CREATE INDEX idxAsset_Group ON tblAsset (Asset_Description);"
            "ANALYZE;"));
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(m_path, prompter);
    QVERIFY(file);
    QCOMPARE(prompter.messages.size(), 1);
    const QString message = prompter.messages.first();
    for (const char *removed : {"trigger trgWipe on tblAsset", "trigger trgAssetListStamp_GroupInsert on tblGroup",
                                "view vAssets", "index idxOneHistoryPerAsset on tblHistory", "index idxAsset_Group on tblAsset",
                                "table sqlite_stat1"})
        QVERIFY2(message.contains(QLatin1String(removed)), qPrintable(message));
    QVERIFY(message.endsWith(QStringLiteral("Nothing else was changed.")));

    QStringList now;
    {
        Statement q = file->db().prepare(QStringLiteral("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master"
                                                        " WHERE type IN ('index', 'trigger', 'view') ORDER BY name"));
        while (q.next())
            now << q.toText(0);
    }
    QCOMPARE(now, own);
    file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Description = 'kept' WHERE Asset_Seq = 900"));
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Seq = 900")), 1);

    // Opened again, nothing is left to remove and nothing is said.
    file.reset();
    prompter.messages.clear();
    QVERIFY(OpenAssetFile(m_path, prompter));
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.join(u'\n')));
}

// A schema row whose name is not the one its statement gives (here only in case, which SQLite
// lets pass) cannot be dropped by that name: the trigger would be live again at the next open
// after this one said it was removed. The file is refused as damaged and left as it was.
void tst_FileOpen::schemaRowNamedAgainstItsStatementIsRefused()
{
    {
        ScriptedPrompter first;
        QVERIFY(OpenAssetFile(m_path, first));
    }
    Database::open(m_path, OpenMode::ReadWrite)
        ->execScript(QStringLiteral("CREATE TRIGGER trgWipe AFTER UPDATE ON tblAsset BEGIN DELETE FROM tblAsset; END;"
                                    "PRAGMA writable_schema = ON;"
                                    "UPDATE sqlite_master SET name = 'TRGWIPE' WHERE name = 'trgWipe';"
                                    "PRAGMA writable_schema = OFF;"));
    const QByteArray before = FileBytes(m_path);
    ScriptedPrompter prompter;
    QVERIFY(!OpenAssetFile(m_path, prompter));
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages.first().contains(
                 QLatin1String("its schema lists trigger TRGWIPE on tblAsset under a name its statement does not give")),
             qPrintable(prompter.messages.first()));
    QCOMPARE(FileBytes(m_path), before);
}

// A file kept with a write-ahead log opens with the program's rollback journal and leaves no
// log or shared-memory file beside it.
void tst_FileOpen::writeAheadLogLeavesNothingBeside()
{
    {
        auto db = Database::open(m_path, OpenMode::ReadWrite);
        QCOMPARE(db->ScalarText(QStringLiteral("PRAGMA journal_mode = WAL")), QStringLiteral("wal"));
        db->exec(QStringLiteral("UPDATE tblSystem SET System_Phone = '02 1234 5678'"));
    }
    QCOMPARE(FileBytes(m_path).mid(18, 2), QByteArray("\x02\x02", 2));
    ScriptedPrompter prompter;
    {
        auto file = OpenAssetFile(m_path, prompter);
        QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
        QCOMPARE(file->settings().phone, QStringLiteral("02 1234 5678"));
    }
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(FileBytes(m_path).mid(18, 2), QByteArray("\x01\x01", 2));
    QVERIFY(!QFile::exists(m_path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(m_path + QStringLiteral("-shm")));
}

FX_TEST_MAIN(tst_FileOpen)
#include "tst_fileopen.moc"
