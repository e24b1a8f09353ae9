// The data-version migrations: files of every listed version, made from a file entered at 8.0,
// come back equal to it, open, and depreciate to the same figures; a failing step or a
// cancelled assistant leaves the file as it was.
#include "postingfixture.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "depreciation/runs.h"
#include "fileservices/opencompanyfile.h"
#include "fileservices/transitionalassistant.h"
#include "migrations/dataversion.h"
#include "migrations/migrationchain.h"
#include "migrations/schemachanges.h"
#include "store/folders.h"
#include "store/passwords.h"


using namespace fx;
using namespace fx::test;

namespace {

// Everything the file holds, read by an outside connection.
QString contentsOf(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    return DumpFile(*db);
}

std::int64_t versionOf(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    return db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem"));
}

} // namespace

class tst_Migrations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstStep_data();
    void firstStep();
    void everyVersionComesBackEqual_data();
    void everyVersionComesBackEqual();
    void depreciatesAsEnteredAt80_data();
    void depreciatesAsEnteredAt80();
    void unlistedVersionRunsFromTheNextListed_data();
    void unlistedVersionRunsFromTheNextListed();
    void failedStepChangesNothing();
    void upgradedFileMustPassTheOpenChecks();
    void cancelledAssistantChangesNothing();
    void onlyExactPairsAreRepaired();
    void buildingsKeepTheirRatesUnlessThereAreNone();
    void clearTextPasswordsAreHashed();
    void openWithoutUpgradeRefuses();
    void reportHeadingsSaySbe();
    void closedYearsProfitAndLossIsCarried_data();
    void closedYearsProfitAndLossIsCarried();

private:
    QString fixture(std::int64_t version, const QString &name = QStringLiteral("old.dat"));
    std::unique_ptr<AssetFile> openUpgraded(const QString &path, ScriptedPrompter &prompter);

    QTemporaryDir m_reference;
    QString m_referencePath;
    QString m_referenceDump;
    QString m_enteredDump; // the reference as entered, its life rates untouched
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Migrations::initTestCase()
{
    m_referencePath = MakeReferenceCompany(m_reference.path());
    QVERIFY(!m_referencePath.isEmpty());
    m_referenceDump = UpgradedReferenceDump(m_referencePath);
    QVERIFY(!m_referenceDump.isEmpty());
    {
        auto db = Database::open(m_referencePath, OpenMode::ReadOnly);
        m_enteredDump = DumpFile(*db);
    }
}

void tst_Migrations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

QString tst_Migrations::fixture(std::int64_t version, const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile::remove(path);
    if (!QFile::copy(m_referencePath, path))
        return {};
    MakeOldRelease(path, version);
    return path;
}

std::unique_ptr<AssetFile> tst_Migrations::openUpgraded(const QString &path, ScriptedPrompter &prompter)
{
    return OpenAssetFile(path, prompter, UpgradingOpenOptions(UnattendedUpgrade(m_dir->path())));
}

void tst_Migrations::firstStep_data()
{
    QTest::addColumn<qint64>("version");
    QTest::addColumn<qint64>("firstFrom");
    QTest::newRow("3.11 from its own step") << qint64(31100) << qint64(31100);
    QTest::newRow("3.14 from its own step") << qint64(31400) << qint64(31400);
    QTest::newRow("3.2 from 3.5") << qint64(32000) << qint64(35000);
    QTest::newRow("3.9 from 4.0") << qint64(39000) << qint64(40000);
    QTest::newRow("4.05 from 4.2") << qint64(40500) << qint64(42000);
    QTest::newRow("4.32 from its own step") << qint64(43200) << qint64(43200);
    QTest::newRow("7.5 from 8.0") << qint64(75000) << qint64(80000);
    QTest::newRow("8.0 from its own step") << qint64(80000) << qint64(80000);
    QTest::newRow("8.01 from its own step") << qint64(80100) << qint64(80100);
    QTest::newRow("8.02 runs nothing") << qint64(80200) << qint64(0);
}

void tst_Migrations::firstStep()
{
    QFETCH(qint64, version);
    QFETCH(qint64, firstFrom);
    const std::size_t first = FirstMigrationStep(version);
    QCOMPARE(first < MigrationSteps().size() ? qint64(MigrationSteps()[first].from) : qint64(0), firstFrom);
    QCOMPARE(MigrationRunsTransitionalStep(version), version <= 31400);
}

void tst_Migrations::everyVersionComesBackEqual_data()
{
    QTest::addColumn<qint64>("version");
    for (std::int64_t v : ListedDataVersions())
        QTest::newRow(qPrintable(DataVersionText(v))) << qint64(v);
    // A file whose version was not written although later columns were added: the steps
    // find their work done and add nothing twice.
    QTest::newRow("4.2 with later columns already there") << qint64(-42000);
}

void tst_Migrations::everyVersionComesBackEqual()
{
    QFETCH(qint64, version);
    QString path;
    if (version < 0) {
        path = m_dir->filePath(QStringLiteral("half.dat"));
        QVERIFY(QFile::copy(m_referencePath, path));
        ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {-version});
    } else {
        path = fixture(version);
    }
    QCOMPARE(versionOf(path), qAbs(version));

    ScriptedPrompter prompter;
    bool assistantRan = false;
    auto file = OpenAssetFile(path, prompter, UpgradingOpenOptions(UnattendedUpgrade(m_dir->path(), &assistantRan)));
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(prompter.messages, QStringList());
    QCOMPARE(file->dataVersion().raw(), kCurrentDataVersion);
    QCOMPARE(assistantRan, version > 0 && version <= 31400);
    // Every table has the current definition, and every row is as it was entered.
    for (const TableDef &t : AssetFileSchema())
        QCOMPARE(file->db().ScalarText(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {t.name}), t.createSql());
    // The rates of the effective-life lines are worked out by the 7.0 step; a later file keeps them as entered.
    QCOMPARE(FirstDumpDifference(DumpFile(file->db()), version > 70000 ? m_enteredDump : m_referenceDump),
             QString());
}

void tst_Migrations::depreciatesAsEnteredAt80_data()
{
    QTest::addColumn<qint64>("version");
    for (std::int64_t v : ListedDataVersions())
        QTest::newRow(qPrintable(DataVersionText(v))) << qint64(v);
}

void tst_Migrations::depreciatesAsEnteredAt80()
{
    QFETCH(qint64, version);
    const QString path = fixture(version, QStringLiteral("v%1.dat").arg(version));
    ScriptedPrompter prompter;
    auto upgraded = openUpgraded(path, prompter);
    QVERIFY(upgraded);
    const QString referenceCopy = m_dir->filePath(QStringLiteral("reference-%1.dat").arg(version));
    QVERIFY(QFile::copy(m_referencePath, referenceCopy));
    auto reference = OpenAssetFile(referenceCopy, prompter);
    QVERIFY(reference);
    if (version <= 70000)
        ExpectUpgradedLifeRates(reference->db());
    ScriptedPrompter quiet;
    for (const Day to : {ymd(2006, 12, 31), ymd(2007, 6, 30)}) {
        const RunTotals a = DepreciateToDate(*upgraded, AssetSelection::All(), to, LedgerSides::Both, quiet);
        const RunTotals b = DepreciateToDate(*reference, AssetSelection::All(), to, LedgerSides::Both, quiet);
        QCOMPARE(a.assets, b.assets);
        QCOMPARE(a.ytdBook, b.ytdBook);
        QCOMPARE(a.wdvBook, b.wdvBook);
        QCOMPARE(a.ytdNotional, b.ytdNotional);
        QCOMPARE(a.ytdActual, b.ytdActual);
        QCOMPARE(a.wdvNotional, b.wdvNotional);
        QCOMPARE(a.wdvActual, b.wdvActual);
        QVERIFY(!a.ytdBook.isZero());
    }
    QCOMPARE(FirstDumpDifference(DumpFile(upgraded->db()), DumpFile(reference->db())), QString());
}

void tst_Migrations::unlistedVersionRunsFromTheNextListed_data()
{
    QTest::addColumn<qint64>("structure");
    QTest::addColumn<qint64>("stamped");
    // Structure of the listed version below, stamped with a version the chain does not list.
    QTest::newRow("3.9") << qint64(37000) << qint64(39000);
    QTest::newRow("3.2") << qint64(31400) << qint64(32000);
    QTest::newRow("4.1") << qint64(40300) << qint64(41000);
}

void tst_Migrations::unlistedVersionRunsFromTheNextListed()
{
    QFETCH(qint64, structure);
    QFETCH(qint64, stamped);
    const QString path = fixture(structure);
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {stamped});
    ScriptedPrompter prompter;
    bool assistantRan = false;
    auto file = OpenAssetFile(path, prompter, UpgradingOpenOptions(UnattendedUpgrade(m_dir->path(), &assistantRan)));
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QVERIFY(!assistantRan);
    QCOMPARE(file->dataVersion().raw(), kCurrentDataVersion);
    for (const TableDef &t : AssetFileSchema())
        QVERIFY2(file->db().tableExists(t.name), qPrintable(t.name));
    // The steps from the next listed version on did their work.
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransactionType")),
             qint64(TransactionTypeRowNumbers().size()));
    QVERIFY(file->db().ScalarInt(QStringLiteral("SELECT Tax_Car_Limit FROM tblTax WHERE Tax_Type = 1")) > 0);
}

void tst_Migrations::failedStepChangesNothing()
{
    const QString path = fixture(42000);
    // Damage the old file so that the 4.2 step cannot add its threshold column.
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        db->exec(QStringLiteral("ALTER TABLE tblTax RENAME TO tblTaxCodes"));
    }
    const QString before = contentsOf(path);
    ScriptedPrompter prompter;
    QVERIFY(!openUpgraded(path, prompter));
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages.front().startsWith(QStringLiteral("Upgrading old.dat to data version 8.02 failed at the step "
                                                                 "from 4.2 to 4.3: ")),
             qPrintable(prompter.messages.front()));
    QVERIFY(prompter.messages.front().endsWith(QStringLiteral("\nNothing was changed.")));
    QCOMPARE(contentsOf(path), before);
    QCOMPARE(versionOf(path), qint64(42000));
}

void tst_Migrations::upgradedFileMustPassTheOpenChecks()
{
    // A setting no release could have written passes the chain's steps but not the checks a
    // current file gets on open: the upgrade is refused and rolled back.
    const QString path = fixture(50000);
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Month = 13"));
    const QString before = contentsOf(path);
    ScriptedPrompter prompter;
    QVERIFY(!openUpgraded(path, prompter));
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages.front().contains(QStringLiteral("failed when the upgraded file was checked: its last "
                                                               "month of the financial year (System_Month) is 13")),
             qPrintable(prompter.messages.front()));
    QCOMPARE(contentsOf(path), before);
    QCOMPARE(versionOf(path), qint64(50000));
}

void tst_Migrations::cancelledAssistantChangesNothing()
{
    const QString path = fixture(31100);
    const QString before = contentsOf(path);
    UpgradeFrontEnd cancelling;
    cancelling.runAssistant = [](TransitionalAssistant &) { return false; };
    ScriptedPrompter prompter;
    QVERIFY(!OpenAssetFile(path, prompter, UpgradingOpenOptions(cancelling)));
    QCOMPARE(prompter.messages, QStringList()); // a cancelled assistant abandons the open silently
    QCOMPARE(contentsOf(path), before);
}

void tst_Migrations::onlyExactPairsAreRepaired()
{
    // Three assignments on one date are not a duplicate pair: all three stay.
    const QString path = fixture(31100);
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        const std::int64_t original = db->ScalarInt(
            QStringLiteral("SELECT MAX(Transaction_Seq) FROM tblTransaction WHERE Transaction_Type = 2"));
        db->exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Seq, Transaction_Asset_Seq, Transaction_Type,"
                                " Transaction_Date) SELECT -2, Transaction_Asset_Seq, 2, Transaction_Date FROM tblTransaction"
                                " WHERE Transaction_Seq = ?"),
                 {static_cast<long long>(original)});
    }
    ScriptedPrompter prompter;
    auto file = openUpgraded(path, prompter);
    QVERIFY(file);
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 2")), 3);
}

void tst_Migrations::buildingsKeepTheirRatesUnlessThereAreNone()
{
    const QString path = fixture(50000);
    qint64 taxMethod = 0;
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        // A second buildings group without a rate or life on the book side, and an asset in it
        // depreciated by rate, without one for the book and with one for tax.
        db->exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Buildings, Group_Book_Method,"
                                " Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate) VALUES ('Sheds', 1, 1, 1, 1, 400000, 25000)"));
        db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Group_Seq = (SELECT Group_Seq FROM tblGroup WHERE Group_Name = 'Sheds'),"
                                " Asset_Use_Rate = 1, Asset_Book_Depreciation_Rate = 0, Asset_Tax_Depreciation_Rate = 2.5"
                                " WHERE Asset_ID = '104'"));
        taxMethod = db->ScalarInt(QStringLiteral("SELECT Asset_Tax_Depreciation_Method FROM tblAsset WHERE Asset_ID = '104'"));
    }
    ScriptedPrompter prompter;
    auto file = openUpgraded(path, prompter);
    QVERIFY(file);
    Database &db = file->db();
    auto group = [&](const QString &name, const QString &column) {
        return db.ScalarInt(QStringLiteral("SELECT %1 FROM tblGroup WHERE Group_Name = ?").arg(column), {name});
    };
    // The template's buildings group keeps its 2.5 % over 40 years on both sides.
    QCOMPARE(group(QStringLiteral("Buildings"), QStringLiteral("Group_Book_Method")), qint64(MethodPrimeCost));
    QCOMPARE(group(QStringLiteral("Buildings"), QStringLiteral("Group_Book_Life")), qint64(400000));
    // The new one becomes non-depreciable on the book side only.
    QCOMPARE(group(QStringLiteral("Sheds"), QStringLiteral("Group_Book_Method")), qint64(MethodNonDepreciable));
    QCOMPARE(group(QStringLiteral("Sheds"), QStringLiteral("Group_Tax_Method")), qint64(MethodPrimeCost));
    QCOMPARE(group(QStringLiteral("Sheds"), QStringLiteral("Group_Tax_Rate")), qint64(25000));
    // So does the asset without a book rate; its tax side stays as it was.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT Asset_Book_Depreciation_Method FROM tblAsset WHERE Asset_ID = '104'")),
             qint64(MethodNonDepreciable));
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT Asset_Tax_Depreciation_Method FROM tblAsset WHERE Asset_ID = '104'")),
             taxMethod);
    QCOMPARE(db.ScalarText(QStringLiteral("SELECT Asset_Tax_Depreciation_Rate FROM tblAsset WHERE Asset_ID = '104'")),
             QStringLiteral("2.5"));
}

void tst_Migrations::clearTextPasswordsAreHashed()
{
    const QString path = fixture(70000);
    ExecOnFile(path, QStringLiteral("INSERT INTO tblPass (Pass_ID, Pass_Master) VALUES ('secret', 1)"));
    ScriptedPrompter prompter;
    prompter.entries << QStringLiteral("secret");
    auto file = openUpgraded(path, prompter);
    QVERIFY(file);
    const QString stored = file->db().ScalarText(QStringLiteral("SELECT Pass_ID FROM tblPass"));
    QVERIFY(IsPasswordHash(stored));
    QVERIFY(PasswordMatches(stored, QStringLiteral("secret")));
    file.reset();
    // Nothing of the clear text is left anywhere in the file.
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains("secret"));
}

void tst_Migrations::openWithoutUpgradeRefuses()
{
    const QString path = fixture(70000);
    const QString before = contentsOf(path);
    ScriptedPrompter prompter;
    QVERIFY(!OpenAssetFile(path, prompter));
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("This data file was created by an earlier version of Fixarium "
                                                           "and must be upgraded before it can be opened.")});
    QCOMPARE(contentsOf(path), before);
}

void tst_Migrations::reportHeadingsSaySbe()
{
    // The 3.6 step renames " STS " to " SBE " in report headings; this program's catalogue is
    // built with SBE headings and copied afresh at every start, so no heading is left to rename.
    auto catalogue = Database::open(InstallAppDataFolder() + QStringLiteral("Reports.000"), OpenMode::ReadOnly);
    QVERIFY(catalogue->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblReport WHERE instr(Report_Header, ' SBE ') > 0")) > 0);
    QCOMPARE(catalogue->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblReport WHERE instr(Report_Header, ' STS ') > 0")),
             qint64(0));
}

void tst_Migrations::closedYearsProfitAndLossIsCarried_data()
{
    QTest::addColumn<bool>("rolled");
    QTest::addColumn<qint64>("carriedBook");
    QTest::addColumn<qint64>("carriedTax");
    // Brought forward on the balance sheet: a bank credit of 42,000.00 against assets of
    // 30,000.00 (book) and 25,500.00 (tax). A rolled file's closed years lost their profit and
    // loss, which is what leaves those balances unbalanced: 12,000.00 and 16,500.00 of losses.
    // A file never rolled has none: its earlier lines are still in the journal.
    QTest::newRow("rolled") << true << qint64(120000000) << qint64(165000000);
    QTest::newRow("never rolled") << false << qint64(0) << qint64(0);
}

void tst_Migrations::closedYearsProfitAndLossIsCarried()
{
    QFETCH(bool, rolled);
    QFETCH(qint64, carriedBook);
    QFETCH(qint64, carriedTax);
    const QString path = fixture(80000);
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        db->exec(QStringLiteral("UPDATE tblSystem SET System_Rolled = ?"), {rolled});
        db->exec(QStringLiteral("UPDATE tblAccount SET Account_Balance_Book = 0, Account_Balance_Tax = 0"));
        auto set = [&](int type, qint64 book, qint64 tax) {
            db->exec(QStringLiteral("UPDATE tblAccount SET Account_Balance_Book = ?, Account_Balance_Tax = ?"
                                    " WHERE Account_Seq = (SELECT MIN(Account_Seq) FROM tblAccount WHERE Account_Type = ?)"),
                     {static_cast<long long>(book), static_cast<long long>(tax), type});
        };
        set(2, -420000000, -420000000); // bank
        set(1, 300000000, 0);           // assets at cost
        set(16, 0, 255000000);          // general pool
        set(8, 55550000, 55550000);     // a stale figure on a profit and loss account
    }
    ScriptedPrompter prompter;
    auto file = openUpgraded(path, prompter);
    QVERIFY(file);
    Database &db = file->db();
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT SUM(Account_Balance_Book) FROM tblAccount WHERE Account_Class > 3")),
             carriedBook);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT SUM(Account_Balance_Tax) FROM tblAccount WHERE Account_Class > 3")),
             carriedTax);
    if (rolled)
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT Account_Balance_Tax FROM tblAccount WHERE Account_Type = 7"
                                             " AND Account_Default = 1")),
                 carriedTax);
}

FX_TEST_MAIN(tst_Migrations)
#include "tst_migrations.moc"
