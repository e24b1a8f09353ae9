// The transitional assistant: its pages, its choice of assets, the removal of their later
// transactions, its backup, and its run inside the upgrade of a 3.14 file.
#include "postingfixture.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "fileservices/restorearchive.h"
#include "fileservices/opencompanyfile.h"
#include "fileservices/transitionalassistant.h"
#include "fileservices/transitionalcleanup.h"
#include "store/folders.h"

using namespace fx;
using namespace fx::test;

// Runs the transitional assistant against copies of one reference file that initTestCase builds
// once. Each test gets a new folder from init() and a fresh Run from start().
class tst_Transitional : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void backupName_data();
    void backupName();
    void pageAfterTheBackup_data();
    void pageAfterTheBackup();
    void backGoesToThePageBefore();
    void backupThatFailsChangesNothing();
    void chosenAssetsLoseTheirLaterTransactions();
    void noAssetChosenRemovesNothing();
    void restoreOrContinue();
    void upgradeOf314File();

private:
    // One assistant and the fakes behind its services. restoreResult and backupError are what the
    // fakes hand back, so a test can change them between calls to next(). The other fields record
    // what the fakes were asked to do. The assistant is declared last, so it is destroyed before
    // the prompter and the file whose database it was given.
    struct Run
    {
        std::unique_ptr<AssetFile> file;
        QStringList backups;
        QStringList printed;
        int restores = 0;
        bool restoreResult = false;
        // Returned as the backup's result: backupThatFailsChangesNothing clears it and the next
        // step then goes ahead.
        QString backupError;
        ScriptedPrompter prompter;
        std::unique_ptr<TransitionalAssistant> assistant;
    };
    // The assistant on a copy of the reference with its latest year starting on `yearStart`.
    std::unique_ptr<Run> start(Day yearStart = Day::fromYmd(2005, 7, 1));
    // Checks that the welcome and backup pages come in order and steps past the backup. The page
    // it leaves the assistant on depends on the year start.
    void toBackupDone(Run &run);

    // Lives for the whole test case. Tests only ever work on copies of the file in it.
    QTemporaryDir m_reference;
    QString m_referencePath;
    // Asset_Seq keys returned by EnterAsset; initTestCase checks they are all non-zero.
    std::int64_t m_revalued = 0; // diminishing value, acquired after the cut-off, revalued
    std::int64_t m_untouched = 0; // diminishing value, acquired after the cut-off, no disposal
    std::int64_t m_earlier = 0;   // acquired before the cut-off and sold
    // Replaced before every test, so each copy and each backup lands in an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Transitional::initTestCase()
{
    // A non-SBE business in the 2005-06 year, the year of 10 May 2006.
    auto file = MakeCompanyFile(m_reference.path(), CompanyOptions(2006, 6, false, true), QStringLiteral("Acme Trading.dat"));
    QVERIFY(file);
    m_referencePath = file->path();
    // Assets 200 and 201 are acquired after the cut-off day and 202 before it, so only the first
    // two can ever be candidates.
    m_revalued = EnterAsset(*file, {.id = QStringLiteral("200"), .acquired = ymd(2006, 5, 15), .cost = "11000"});
    m_untouched = EnterAsset(*file, {.id = QStringLiteral("201"), .acquired = ymd(2006, 5, 20), .cost = "2200"});
    m_earlier = EnterAsset(*file, {.id = QStringLiteral("202"), .acquired = ymd(2005, 8, 1), .cost = "3300"});
    QVERIFY(m_revalued && m_untouched && m_earlier);
    // Asset 200 gets a second element and a revaluation as later transactions. Asset 201 gets
    // none, which is why it is never listed. Asset 202 is sold after the cut-off but was acquired
    // before it.
    QVERIFY(Post(*file, m_revalued, {.type = TranSecondElement, .date = Day(), .amount = "1100"}));
    QVERIFY(Post(*file, m_revalued, {.type = TranRevalue, .date = ymd(2006, 6, 1), .amount = "9500"}));
    QVERIFY(Post(*file, m_earlier, {.type = TranVoluntaryDisposal, .date = ymd(2006, 6, 15), .amount = "1500"}));
    // The revalued asset is diminishing value on both sides, so both its histories print.
    file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_Depreciation_Method = 0 WHERE Asset_Seq = ?"),
                    {static_cast<long long>(m_revalued)});
    // Only the book method needed setting: this checks the tax method is already diminishing
    // value.
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT Asset_Tax_Depreciation_Method FROM tblAsset WHERE Asset_Seq = ?"),
                                  {static_cast<long long>(m_revalued)}),
             qint64(MethodDiminishingValue));
}

void tst_Transitional::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Copies the reference afresh and rewrites the financial year start in the file before loading it,
// so the assistant sees that year. Returns nullptr if the copy or the load fails, and every caller
// checks for that.
std::unique_ptr<tst_Transitional::Run> tst_Transitional::start(Day yearStart)
{
    const QString path = m_dir->filePath(QStringLiteral("Acme Trading.dat"));
    // QFile::copy will not overwrite an existing file, so a copy left by an earlier call must be
    // removed first.
    QFile::remove(path);
    if (!QFile::copy(m_referencePath, path))
        return nullptr;
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Fin_Year_Start = ?"), {yearStart});
    auto run = std::make_unique<Run>();
    run->file = LoadAssetFile(path, run->prompter);
    if (!run->file)
        return nullptr;
    TransitionalServices services;
    // The lambdas capture this raw pointer because the unique_ptr is moved out on return while the
    // Run stays at the same address. They read backupError and restoreResult at call time.
    Run *r = run.get();
    services.backup = [r](const QString &zip) {
        r->backups << zip;
        return r->backupError;
    };
    services.restore = [r] {
        ++r->restores;
        return r->restoreResult;
    };
    // Records for example "200 book" or "200 tax", so tests can check which sides printed and in
    // what order.
    services.printAssetHistory = [r](const TransitionalCandidate &asset, int bookTax) {
        r->printed << asset.assetId + (bookTax == SideBook ? QStringLiteral(" book") : QStringLiteral(" tax"));
    };
    services.printerName = [] { return QStringLiteral("Office Laser"); };
    // Built on the same prompter as the file, so every message from both ends up in
    // run->prompter.messages.
    run->assistant = std::make_unique<TransitionalAssistant>(run->file->db(), path, services, run->prompter);
    return run;
}

void tst_Transitional::toBackupDone(Run &run)
{
    QCOMPARE(run.assistant->page(), int(PageWelcome));
    QVERIFY(run.assistant->next());
    QCOMPARE(run.assistant->page(), int(PageBackup));
    QVERIFY(run.assistant->next());
}

// The expected names drop blanks, keep at most eight characters of the file name, then add the
// version and the date. For example, "Acme Trading.dat" becomes "AcmeTrading.dat", and its first
// eight characters are "AcmeTrad". "A B.dat" gives only six characters, "AB.dat", so it is kept
// whole.
void tst_Transitional::backupName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks skipped") << "Acme Trading.dat" << "AcmeTrad_v3.5upg_2006-07-01.zip";
    QTest::newRow("short name whole") << "A B.dat" << "AB.dat_v3.5upg_2006-07-01.zip";
    QTest::newRow("exactly eight") << "Riverbend.dat" << "Riverben_v3.5upg_2006-07-01.zip";
}

void tst_Transitional::backupName()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    // Version 35000 appears as "v3.5upg", and the date is written yyyy-MM-dd.
    QCOMPARE(UpgradeBackupName(file, 35000, QDate(2006, 7, 1)), name);
}

void tst_Transitional::pageAfterTheBackup_data()
{
    // The year start is passed as a day number and rebuilt with Day(yearStart) in the test.
    QTest::addColumn<int>("yearStart"); // a day number
    QTest::addColumn<bool>("dropDisposal");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("candidates");
    auto day = [](int y, int m, int d) { return Day::fromYmd(y, m, d).number(); };
    QTest::newRow("a year before the cut-off year") << day(2004, 7, 1) << false << int(PageDone) << QStringList();
    // Only the year holding the cut-off day (July 2005 to June 2006) offers assets. Only 200 is
    // listed, because it has a revaluation after its acquisition.
    QTest::newRow("the cut-off year") << day(2005, 7, 1) << false << int(PageSelectAssets)
                                      << QStringList{QStringLiteral("200")};
    // With the revaluation deleted, asset 200's second element alone does not make it a candidate,
    // so the page after the backup is Done.
    QTest::newRow("the cut-off year, nothing disposed of or revalued")
        << day(2005, 7, 1) << true << int(PageDone) << QStringList();
    QTest::newRow("rolled past the cut-off year") << day(2006, 7, 1) << false << int(PageRestore) << QStringList();
}

void tst_Transitional::pageAfterTheBackup()
{
    QFETCH(int, yearStart);
    QFETCH(bool, dropDisposal);
    QFETCH(int, page);
    QFETCH(QStringList, candidates);
    auto run = start(Day(yearStart));
    QVERIFY(run);
    // Deletes every revaluation, leaving asset 200 with its acquisition and second element only.
    if (dropDisposal)
        run->file->db().exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Type = ?"), {int(TranRevalue)});
    toBackupDone(*run);
    QCOMPARE(run->assistant->page(), page);
    QStringList listed;
    for (const TransitionalCandidate &c : run->assistant->candidates()) {
        listed << c.assetId;
        // Candidates always start unselected.
        QVERIFY(!c.selected);
    }
    QCOMPARE(listed, candidates);
    // No backup path was set, so the default is expected: the Documents folder, the shortened name
    // and today's date.
    QCOMPARE(run->backups, QStringList{DocumentsFolder() + QStringLiteral("AcmeTrad_v3.5upg_")
                                       + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip")});
    // Only the Done page counts as final here. Select-assets and restore still have steps after
    // them.
    QCOMPARE(run->assistant->finalPage(), page == PageDone);
    // The reminder appears only after transactions have been removed.
    QVERIFY(!run->assistant->reminderVisible());
}

void tst_Transitional::backGoesToThePageBefore()
{
    auto run = start();
    QVERIFY(run);
    // On the welcome page back() does nothing and is disabled.
    run->assistant->back(); // nothing before the first page
    QCOMPARE(run->assistant->page(), int(PageWelcome));
    QVERIFY(!run->assistant->backEnabled());
    QVERIFY(run->assistant->next());
    QVERIFY(run->assistant->backEnabled());
    run->assistant->back();
    QCOMPARE(run->assistant->page(), int(PageWelcome));
}

void tst_Transitional::backupThatFailsChangesNothing()
{
    auto run = start();
    QVERIFY(run);
    // Snapshot taken before any step, so the comparison afterwards covers the whole failed
    // attempt.
    const QString before = DumpFile(run->file->db());
    run->backupError = QStringLiteral("The folder \"/nowhere\" does not exist.");
    // Welcome to backup page.
    QVERIFY(run->assistant->next());
    run->assistant->setBackupPath(QStringLiteral("/nowhere/backup.zip"));
    // The failing backup keeps the assistant on the backup page and reports the path and the error
    // through the prompter.
    QVERIFY(!run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PageBackup));
    QCOMPARE(run->prompter.messages,
             QStringList{QStringLiteral("The backup could not be written to /nowhere/backup.zip:\nThe folder \"/nowhere\" does "
                                        "not exist.\nNothing has been changed. Choose another file for the backup, or Cancel.")});
    QCOMPARE(DumpFile(run->file->db()), before);
    // Another place works.
    run->backupError.clear();
    run->assistant->setBackupPath(m_dir->filePath(QStringLiteral("b.zip")));
    // With the error cleared the same step succeeds. The default year start holds the cut-off day,
    // so select-assets follows.
    QVERIFY(run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PageSelectAssets));
}

void tst_Transitional::chosenAssetsLoseTheirLaterTransactions()
{
    auto run = start();
    QVERIFY(run);
    Database &db = run->file->db();
    toBackupDone(*run);
    QCOMPARE(run->assistant->page(), int(PageSelectAssets));
    // Index 0 is asset 200, the only candidate.
    run->assistant->toggle(0);
    QCOMPARE(run->assistant->selectedCount(), 1);
    QVERIFY(run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PagePrinter));
    QCOMPARE(run->assistant->printer(), QStringLiteral("Office Laser"));
    QList<int> progress;
    // Set only after the printer page is reached. With one asset chosen, only 0 and 100 are
    // reported.
    run->assistant->progress = [&](int percent) { progress << percent; };
    QVERIFY(run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PageDone));
    QVERIFY(run->assistant->finishAccepts());
    QVERIFY(run->assistant->reminderVisible());
    QCOMPARE(progress, (QList<int>{0, 100}));
    // Both histories printed before the transactions went.
    QCOMPARE(run->printed, (QStringList{QStringLiteral("200 book"), QStringLiteral("200 tax")}));

    // Every later transaction of the chosen asset is gone, the revaluation as well as the
    // second element, with their journals and history; only the acquisition is left, so the
    // asset may be edited again.
    auto of = [&](const QString &sql, std::int64_t asset) { return db.ScalarInt(sql, {static_cast<long long>(asset)}); };
    // One row left: the acquisition.
    QCOMPARE(of(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"), m_revalued), 1);
    // No journal line may point at a transaction that no longer exists.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblJournal WHERE Journal_Transaction_Seq NOT IN"
                                         " (SELECT Transaction_Seq FROM tblTransaction)")),
             0);
    // History rows with transaction 0 are not tied to a transaction and are ignored. Every other
    // one must still have its transaction.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblHistory WHERE History_Transaction_Seq <> 0 AND"
                                         " History_Transaction_Seq NOT IN (SELECT Transaction_Seq FROM tblTransaction)")),
             0);
    // The asset's revaluation state and second-element year-to-date total are reset along with the
    // transactions.
    QCOMPARE(of(QStringLiteral("SELECT Asset_Last_Revalue FROM tblAsset WHERE Asset_Seq = ?"), m_revalued), 0);
    QCOMPARE(of(QStringLiteral("SELECT Asset_Last_Revalue_Date FROM tblAsset WHERE Asset_Seq = ?"), m_revalued), 0);
    QCOMPARE(of(QStringLiteral("SELECT Asset_SEC_YTD FROM tblAsset WHERE Asset_Seq = ?"), m_revalued), 0);
    QCOMPARE(of(QStringLiteral("SELECT Asset_Can_Edit FROM tblAsset WHERE Asset_Seq = ?"), m_revalued), 1);
    // The asset acquired before the cut-off keeps its disposal.
    QCOMPARE(of(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"), m_earlier), 2);
    QCOMPARE(of(QStringLiteral("SELECT Asset_Sold FROM tblAsset WHERE Asset_Seq = ?"), m_earlier), 1);
}

void tst_Transitional::noAssetChosenRemovesNothing()
{
    auto run = start();
    QVERIFY(run);
    toBackupDone(*run);
    const QString before = DumpFile(run->file->db());
    // With nothing toggled, next() goes straight from select-assets to Done, skipping the printer
    // page, and nothing prints.
    QVERIFY(run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PageDone));
    QVERIFY(!run->assistant->reminderVisible());
    QVERIFY(run->printed.isEmpty());
    QCOMPARE(DumpFile(run->file->db()), before);
}

void tst_Transitional::restoreOrContinue()
{
    // A year start past the cut-off year leads to the restore page, where restore is chosen by
    // default.
    auto run = start(Day::fromYmd(2006, 7, 1));
    QVERIFY(run);
    toBackupDone(*run);
    QCOMPARE(run->assistant->page(), int(PageRestore));
    QVERIFY(run->assistant->restoreChosen());
    // A restore that did not happen changes nothing.
    QVERIFY(!run->assistant->next());
    QCOMPARE(run->restores, 1);
    QCOMPARE(run->assistant->page(), int(PageRestore));
    // Going on with this file offers the candidates.
    run->assistant->setRestoreChosen(false);
    QVERIFY(run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PageSelectAssets));
    // Back to the restore page, to try the restore again.
    run->assistant->back();
    // A restore ends the assistant, and with it the open of this file.
    run->assistant->setRestoreChosen(true);
    run->restoreResult = true;
    // A successful restore ends on PageRestored. It is final, but finishAccepts() is false, so
    // opening the file is not carried through.
    QVERIFY(run->assistant->next());
    QCOMPARE(run->assistant->page(), int(PageRestored));
    QVERIFY(run->assistant->finalPage());
    QVERIFY(!run->assistant->finishAccepts());
}

void tst_Transitional::upgradeOf314File()
{
    const QString path = m_dir->filePath(QStringLiteral("Acme Trading.dat"));
    QVERIFY(QFile::copy(m_referencePath, path));
    // Brings the copy back to data version 31400, so opening it runs the migration chain and,
    // within it, the assistant.
    MakeOldRelease(path, 31400);
    const QString backup = m_dir->filePath(QStringLiteral("before upgrade.zip"));

    QStringList printed;
    UpgradeFrontEnd frontEnd;
    // Unattended run that writes the backup to `backup` and, unlike UnattendedUpgrade, deletes the
    // chosen assets' later transactions.
    frontEnd.runAssistant = [&](TransitionalAssistant &assistant) {
        UnattendedTransitionalChoices choices;
        choices.backupPath = backup;
        choices.deleteTransactions = true;
        return RunTransitionalAssistantUnattended(assistant, choices);
    };
    frontEnd.printAssetHistory = [&](AssetFile &file, const TransitionalCandidate &asset, int bookTax) {
        // The file being upgraded is connected and its settings read while the assistant runs.
        QCOMPARE(file.state().CurrentYear, 2006);
        // Records "id/side", where book is 0 and tax is 1, as the expected "200/0" and "200/1"
        // show.
        printed << QStringLiteral("%1/%2").arg(asset.assetId).arg(bookTax);
    };
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(path, prompter, UpgradingOpenOptions(frontEnd));
    // On failure, the prompter's messages explain why the open was refused.
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(file->dataVersion().raw(), kCurrentDataVersion);
    QCOMPARE(printed, (QStringList{QStringLiteral("200/0"), QStringLiteral("200/1")}));
    // Only asset 200's acquisition is left after the upgrade.
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"),
                                  {static_cast<long long>(m_revalued)}),
             1);
    // Drops the upgraded file before the backup archive is restored next to it.
    file.reset();

    // The backup holds the file as it was before the upgrade, under its own name.
    const QString restored = m_dir->filePath(QStringLiteral("restored.dat"));
    // An empty result means the archive was restored.
    QCOMPARE(RestoreBackupArchive(backup, restored), QString());
    auto db = Database::open(restored, OpenMode::ReadOnly);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), qint64(31400));
    // Acquisition, second element and revaluation: all three were still there when the backup was
    // taken.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"),
                           {static_cast<long long>(m_revalued)}),
             3);
}

FX_TEST_MAIN(tst_Transitional)
#include "tst_transitional.moc"
