#include "testsupport.h"

#include "store/database.h"
#include "store/filecheck.h"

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
    void repairsYesNoSetting();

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
}

void tst_FileOpen::refusesUnsoundFile()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    if (damage == u"page") {
        QVERIFY(overwriteRootPage(m_path));
    } else {
        ExecOnFile(m_path, damage);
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

FX_TEST_MAIN(tst_FileOpen)
#include "tst_fileopen.moc"
