// fixarium-cli legacy-tables, import-legacy and upgrade.
#include "jetfixture.h"
#include "jetwriter.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "store/database.h"
#include "store/settings.h"

#include <QDir>

using namespace fx;
using namespace fx::test;

// Slots run the tool through run, which can hand back the whole standard output and error text.
// m_reference is made once by initTestCase; each slot that changes a file copies it first, and
// legacyTablesOfSomethingElse uses it as it is.
class tst_CliLegacy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void legacyTables();
    void legacyTablesOfSomethingElse();
    void importOfAJetFileThatIsNoCompanyFile();
    void importOfACompanyFile();
    void upgrade();
    void upgradeDeletingTransactions();

private:
    int run(const QStringList &arguments, QString *output = nullptr, QString *errors = nullptr);
    QTemporaryDir m_dir;
    QString m_reference;
};

int tst_CliLegacy::run(const QStringList &arguments, QString *output, QString *errors)
{
    const CliRun r = RunCli(arguments, 120000);
    if (output)
        *output = r.out;
    if (errors)
        *errors = r.err;
    return r.code;
}

void tst_CliLegacy::initTestCase()
{
    m_reference = MakeReferenceCompany(m_dir.path());
    QVERIFY(!m_reference.isEmpty());
}

void tst_CliLegacy::legacyTables()
{
    FX_REQUIRE_JET_FILES();
    QString output;
    QCOMPARE(run({"legacy-tables", RealJetFile(QStringLiteral("nwind.mdb"))}, &output), 0);
    // The whole output is compared, including the heading, the order of the tables, the non-ASCII
    // table name and the final newline.
    QCOMPARE(output, QStringLiteral("Table\tRows\nOrder Details\t2155\nOrders\t830\nProducts\t77\nShippers\t3\n"
                                    "Categories\t8\nCustomers\t91\nEmployees\t9\nSuppliers\t29\nUmsätze\t830\n"));
}

void tst_CliLegacy::legacyTablesOfSomethingElse()
{
    QString errors;
    // A company file that is not a Jet database is refused with status 1, and the message names
    // the file.
    QCOMPARE(run({"legacy-tables", m_reference}, nullptr, &errors), 1);
    QVERIFY2(errors.contains(QStringLiteral("reference.dat is not a Microsoft Access (Jet 3 or Jet 4) database.")),
             qPrintable(errors));
}

void tst_CliLegacy::importOfAJetFileThatIsNoCompanyFile()
{
    FX_REQUIRE_JET_FILES();
    const QString target = m_dir.filePath(QStringLiteral("northwind.dat"));
    QString errors;
    QCOMPARE(run({"import-legacy", RealJetFile(QStringLiteral("nwind.mdb")), target}, nullptr, &errors), 1);
    QVERIFY2(errors.contains(QStringLiteral("nwind.mdb is a Microsoft Access database but not a Fixarium Company File.")),
             qPrintable(errors));
    // The refused import leaves no target file.
    QVERIFY(!QFile::exists(target));
}

void tst_CliLegacy::importOfACompanyFile()
{
    // The reference is copied and set back by MakeOldRelease, and its tables are then written to a
    // Jet 4 file with the legacy password, which gives a Jet company file to import.
    const QString old = m_dir.filePath(QStringLiteral("old.sqlite"));
    QVERIFY(QFile::copy(m_reference, old));
    MakeOldRelease(old, 40000);
    const QString jet = m_dir.filePath(QStringLiteral("Acme.dat"));
    WriteJet4Database(jet, JetTablesOfAssetFile(*Database::open(old, OpenMode::ReadOnly)), LegacyDatabasePassword());
    const QString target = m_dir.filePath(QStringLiteral("acme.dat"));
    QString output;
    QString errors;
    QCOMPARE(run({"import-legacy", jet, target}, &output, &errors), 0);
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    // The import prints each table with its row count, tab separated.
    QVERIFY2(lines.contains(QStringLiteral("tblAsset\t5")), qPrintable(output));
    QVERIFY(lines.contains(QStringLiteral("tblSystem\t1")));
    auto db = Database::open(target, OpenMode::ReadOnly);
    // The imported file is brought all the way to 80200.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), qint64(80200));
    // A second import never replaces the file.
    QCOMPARE(run({"import-legacy", jet, target}, nullptr, &errors), 1);
    QVERIFY(errors.contains(QStringLiteral("already exists")));
    // Any command that opens a file converts a Jet company file beside it, leaving it as it was.
    QDir(m_dir.path()).mkdir(QStringLiteral("opened"));
    const QString opened = m_dir.filePath(QStringLiteral("opened/Acme.dat"));
    QVERIFY(QFile::copy(jet, opened));
    const QByteArray before = FileBytes(opened);
    QCOMPARE(run({"info", opened}, nullptr, &errors), 0);
    QVERIFY2(QFile::exists(m_dir.filePath(QStringLiteral("opened/Acme (converted).dat"))), qPrintable(errors));
    QCOMPARE(FileBytes(opened), before);
}

void tst_CliLegacy::upgrade()
{
    const QString path = m_dir.filePath(QStringLiteral("upgrade.dat"));
    QVERIFY(QFile::copy(m_reference, path));
    // Below, 31100 is reported as data version 3.11 and 80200 as 8.02.
    MakeOldRelease(path, 31100);
    const QString backup = m_dir.filePath(QStringLiteral("before upgrade.zip"));
    QString output;
    QString errors;
    QCOMPARE(run({"upgrade", path, "--backup", backup}, &output, &errors), 0);
    QCOMPARE(output, QStringLiteral("%1 is upgraded from data version 3.11 to 8.02.\n").arg(path));
    // The 3.11 file went through the assistant: its backup, and the listed asset kept its
    // transactions without --yes.
    QVERIFY(QFile::exists(backup));
    // The asset whose transactions were kept is named on standard error by its ID.
    QVERIFY2(errors.contains(QStringLiteral("0000000100")), qPrintable(errors));
    auto db = Database::open(path, OpenMode::ReadOnly);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), qint64(80200));
    // Without --yes, one Transaction_Type 7 row remains; upgradeDeletingTransactions expects none
    // when --yes is given.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 7")), qint64(1));
    // The connection is closed before the tool opens the file again.
    db.reset();
    // A second upgrade finds nothing to do, says so, and ends with status 0.
    QCOMPARE(run({"upgrade", path}, &output), 0);
    QCOMPARE(output, QStringLiteral("%1 is at data version 8.02 already.\n").arg(path));
}

void tst_CliLegacy::upgradeDeletingTransactions()
{
    const QString path = m_dir.filePath(QStringLiteral("deleting.dat"));
    QVERIFY(QFile::copy(m_reference, path));
    MakeOldRelease(path, 31400);
    // The backup goes in its own folder, and the history PDF must appear beside it there.
    QDir(m_dir.path()).mkdir(QStringLiteral("backups"));
    const QString backup = m_dir.filePath(QStringLiteral("backups/deleting.zip"));
    QString errors;
    QCOMPARE(run({"upgrade", path, "--backup", backup, "--yes"}, nullptr, &errors), 0);
    // The listed asset's history went to a PDF beside the backup (tax only: its book side is
    // prime cost), then its later transactions were deleted.
    const QString history = m_dir.filePath(QStringLiteral("backups/Asset History 100 Tax.pdf"));
    QVERIFY2(QFile::exists(history), qPrintable(errors));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("backups/Asset History 100 Book.pdf"))));
    QVERIFY(errors.contains(QStringLiteral("Remember to re-enter the deleted transactions.")));
    auto db = Database::open(path, OpenMode::ReadOnly);
    // With --yes, no Transaction_Type 7 rows are left.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 7")), qint64(0));
}

FX_JET_TEST_MAIN(tst_CliLegacy)
#include "tst_cli_legacy.moc"
