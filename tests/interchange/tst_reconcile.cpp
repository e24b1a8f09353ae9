/*
 * Exercises the scan-file asset count against a fresh company file for each test. init creates
 * three locations, a header asset and five detail assets numbered 1 to 5, the first two under the
 * header, booked at A, A, B, A and C, and checks that the stored asset list equals a rebuilt one.
 * cleanup closes the file before its folder goes. Tests drive the use cases through a
 * ScriptedPrompter that is given answers in order, then compare the questions it was asked and the
 * messages it showed. Failure tests compare a dump of the database taken before and after.
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "interchange/reconciliation.h"
#include "store/codetables.h"
#include "store/database.h"
#include "usecases/reconcileactions.h"

#include <sys/stat.h>

using namespace fx;
using namespace fx::test;

// The asset count: a scan file uploaded, ticks changed by hand, and Reconcile moving exactly
// the ticked assets found elsewhere while the asset list stays as a full rebuild makes it.
class tst_Reconcile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanThenReconcile();
    void secondUploadAsksToOverride();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void failedUploadChangesNothing();
    void filteredListAsksAgain();
    void locationCodes();

private:
    Database &db() { return m_file->db(); }
    QString scanFile(const QByteArray &bytes);
    // Reads an asset's booked location by default, or its found location when
    // Asset_Location_Found_Seq is passed. The column name is formatted into the SQL text rather
    // than bound.
    std::int64_t location(std::int64_t asset, const char *column = "Asset_Location_Seq")
    {
        return db().ScalarInt(QStringLiteral("SELECT %1 FROM tblAsset WHERE Asset_Seq = ?").arg(QLatin1String(column)), {asset});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    std::int64_t m_a = 0, m_b = 0, m_c = 0;
    // Index i holds the asset whose ID is i + 1, so m_assets[3] is asset 4.
    std::int64_t m_assets[5] = {};
};

void tst_Reconcile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
    m_a = AddCard(db(), CardLocation, QStringLiteral("Store A"));
    m_b = AddCard(db(), CardLocation, QStringLiteral("Store B"));
    m_c = AddCard(db(), CardLocation, QStringLiteral("Store C"));
    const std::int64_t header = AddHeaderAsset(*m_file, QStringLiteral("H"));
    const std::int64_t at[] = {m_a, m_a, m_b, m_a, m_c};
    for (int i = 0; i < 5; ++i)
        m_assets[i] = AddDetailAsset(*m_file, QString::number(i + 1), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100), 1 + i % 2,
                                     at[i], i < 2 ? header : 0);
    QCOMPARE(AssetListRows(db()), RebuiltAssetListRows(db()));
}

void tst_Reconcile::cleanup()
{
    // The file is released before the temporary folder, so it is closed before its folder is
    // removed.
    m_file.reset();
    m_dir.reset();
}

QString tst_Reconcile::scanFile(const QByteArray &bytes)
{
    // Every call writes the same scan.txt and truncates what was there, so each upload reads only
    // these bytes. If the open fails, the path is still returned.
    const QString path = m_dir->filePath(QStringLiteral("scan.txt"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void tst_Reconcile::scanThenReconcile()
{
    // A location code is LOC followed by the location key padded to four digits; for example, key
    // 2 gives LOC0002.
    const QByteArray loc = (QStringLiteral("LOC%1").arg(m_b, 4, 10, QChar(u'0'))).toLatin1();
    const QByteArray locC = (QStringLiteral("LOC%1").arg(m_c, 4, 10, QChar(u'0'))).toLatin1();
    // CR LF and LF lines; an asset before any location; a description after ";"; a lower-case
    // location code; an unknown asset.
    const QByteArray scan = "0000000004\r\n" + loc + ";Store B\r\n0000000001\n0000000002;Item 2\r\n"
                            + loc.toLower() + "\n" + locC + "\n0000000003\r\n0000000099\r\nnoise\n";
    const usecase::ScanUploadOutcome up = usecase::UploadScanFile(*m_file, m_prompter, scanFile(scan));
    QVERIFY(up.done());
    // The nine non-empty lines are split between the three counts: 2 + 4 + 3 = 9.
    QCOMPARE(up.count.locations, 2);
    QCOMPARE(up.count.assets, 4);
    QCOMPARE(up.count.skipped, 3);
    QCOMPARE(location(m_assets[0], "Asset_Location_Found_Seq"), m_b);
    // Asset 4 came before any location line, so it is ticked with no found location. It is still
    // one of the four reconciled assets.
    QCOMPARE(location(m_assets[3], "Asset_Location_Found_Seq"), 0);
    QCOMPARE(ReconciledCount(db()), 4);
    QVERIFY(m_file->settings().recScanLoaded);

    // Asset 2 unticked by hand (found cleared); asset 5 ticked by hand (found where booked).
    QVERIFY(usecase::ToggleReconciledAsset(*m_file, m_prompter, m_assets[1]).done());
    QCOMPARE(location(m_assets[1], "Asset_Location_Found_Seq"), 0);
    QVERIFY(usecase::ToggleReconciledAsset(*m_file, m_prompter, m_assets[4]).done());
    QCOMPARE(location(m_assets[4], "Asset_Location_Found_Seq"), m_c);

    m_prompter.answers = {Answer::Yes};
    const ActionResult done = usecase::ReconcileAssets(*m_file, m_prompter, ReconcileFilter{});
    QVERIFY(done.done());
    QCOMPARE(m_prompter.questions, QStringList{ReconcileQuestion()});
    // Assets 1, 3 and 4 change location. Asset 2 was unticked and asset 5 was found where it is
    // booked, so neither one counts.
    QCOMPARE(done.key, 3); // 1 to B, 3 to C, 4 to no location
    QCOMPARE(location(m_assets[0]), m_b);
    QCOMPARE(location(m_assets[1]), m_a);
    QCOMPARE(location(m_assets[2]), m_c);
    QCOMPARE(location(m_assets[3]), 0);
    QCOMPARE(location(m_assets[4]), m_c);
    // After Reconcile, no asset keeps a tick, a scan mark or a found location.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Reconciled <> 0 OR Asset_Scanned <> 0"
                                           " OR Asset_Location_Found_Seq <> 0")),
             0);
    QCOMPARE(AssetListRows(db()), RebuiltAssetListRows(db()));
    // The asset list row for asset 1 follows its move to B.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT AssetList_Location_Seq FROM tblAssetList WHERE AssetList_ListType = 128"
                                           " AND AssetList_Asset_Seq = ?"),
                            {m_assets[0]}),
             m_b);
}

void tst_Reconcile::secondUploadAsksToOverride()
{
    const QByteArray loc = (QStringLiteral("LOC%1").arg(m_b, 4, 10, QChar(u'0'))).toLatin1();
    // The first upload asks nothing, because there are no earlier marks to override.
    QVERIFY(usecase::UploadScanFile(*m_file, m_prompter, scanFile(loc + "\n0000000001\n")).done());
    QVERIFY(m_prompter.questions.isEmpty());
    // No: the second file adds to the first.
    m_prompter.answers = {Answer::No};
    QVERIFY(usecase::UploadScanFile(*m_file, m_prompter, scanFile(loc + "\n0000000002\n")).done());
    QCOMPARE(m_prompter.questions, QStringList{ScanOverrideQuestion()});
    QCOMPARE(ReconciledCount(db()), 2);
    // Yes: the earlier marks go first (found back where booked).
    m_prompter.answers = {Answer::Yes};
    QVERIFY(usecase::UploadScanFile(*m_file, m_prompter, scanFile(loc + "\n0000000003\n")).done());
    QCOMPARE(ReconciledCount(db()), 1);
    // Clearing the earlier marks put asset 1's found location back to its booked A, not to zero,
    // and only asset 3 stays ticked.
    QCOMPARE(location(m_assets[0], "Asset_Location_Found_Seq"), m_a);
}

void tst_Reconcile::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing" << "cannot be opened";
    QTest::newRow("folder") << "folder" << "is a folder";
    QTest::newRow("endless device") << "/dev/zero" << "not a plain file";
    QTest::newRow("pipe without a writer") << "fifo" << "not a plain file";
    QTest::newRow("larger than a scan file may be") << "large" << "more than the 16 MB";
}

void tst_Reconcile::unreadableFileChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    // Builds the row's kind of outside path, passing kScanFileLimit for the case that exceeds the
    // scan-file limit.
    const QString path = MakeHostileOutsideFile(m_dir->path(), kind, kScanFileLimit);
    // An earlier upload: the override question comes, and Yes would clear its marks.
    QVERIFY(usecase::UploadScanFile(*m_file, m_prompter, scanFile("0000000001\n")).done());
    // Yes is ready for the override question, so if the override ran before the file was read, the
    // dump comparison would catch the cleared marks.
    m_prompter.answers = {Answer::Yes};
    const QString before = DumpFile(db());
    const usecase::ScanUploadOutcome up = usecase::UploadScanFile(*m_file, m_prompter, path);
    QCOMPARE(up.status, ActionStatus::Failed);
    QCOMPARE(m_prompter.messages.size(), 1);
    QVERIFY2(m_prompter.messages[0].startsWith(ScanReadErrorMessage()) && m_prompter.messages[0].contains(why)
                 && m_prompter.messages[0].endsWith(QStringLiteral("Nothing was changed.")),
             qPrintable(m_prompter.messages[0]));
    QCOMPARE(DumpFile(db()), before);
}

// A failure in the middle of an upload undoes the override of the earlier marks and the
// loaded setting with it: the message says nothing was changed, and nothing was.
void tst_Reconcile::failedUploadChangesNothing()
{
    QVERIFY(usecase::UploadScanFile(*m_file, m_prompter, scanFile("0000000001\n")).done());
    // The temporary trigger aborts any update that sets Asset_Scanned, so the upload fails after
    // the override question has been answered Yes.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER failScan BEFORE UPDATE OF Asset_Scanned ON tblAsset"
                             " WHEN NEW.Asset_Scanned <> 0 BEGIN SELECT RAISE(ABORT, 'the disk failed'); END"));
    const QString before = DumpFile(db());
    m_prompter.answers = {Answer::Yes};
    const usecase::ScanUploadOutcome up = usecase::UploadScanFile(*m_file, m_prompter, scanFile("0000000002\n"));
    QCOMPARE(up.status, ActionStatus::Failed);
    QCOMPARE(m_prompter.questions, QStringList{ScanOverrideQuestion()});
    QCOMPARE(m_prompter.messages.size(), 1);
    QVERIFY2(m_prompter.messages[0].contains(QStringLiteral("the disk failed"))
                 && m_prompter.messages[0].endsWith(QStringLiteral("Nothing was changed.")),
             qPrintable(m_prompter.messages[0]));
    // The marks cleared by the override are back, and recScanLoaded stays set from the first
    // upload. The clearing and the new marks are undone together.
    QCOMPARE(DumpFile(db()), before);
    QVERIFY(m_file->settings().recScanLoaded);
}

void tst_Reconcile::filteredListAsksAgain()
{
    // Asset 1 is now ticked and found at C, while it is still booked at A.
    QVERIFY(usecase::ToggleReconciledAsset(*m_file, m_prompter, m_assets[0]).done());
    QVERIFY(usecase::ChooseFoundLocation(*m_file, m_prompter, m_assets[0], m_c).done());
    ReconcileFilter filter;
    filter.location = ReconcileFilter::Booked;
    filter.locationSeq = m_a;
    // Filtering on booked location A leaves assets 1, 2 and 4.
    QCOMPARE(ReconcileRows(db(), filter).size(), std::size_t(3));
    // The first answer goes to the reconcile question and the second to the filter warning. A No
    // there refuses, and asset 1 stays at A.
    m_prompter.answers = {Answer::Yes, Answer::No};
    QCOMPARE(usecase::ReconcileAssets(*m_file, m_prompter, filter).status, ActionStatus::Refused);
    QCOMPARE(m_prompter.questions, (QStringList{ReconcileQuestion(), ReconcileFilteredWarning()}));
    QCOMPARE(location(m_assets[0]), m_a);
    m_prompter.answers = {Answer::Yes, Answer::Yes};
    QVERIFY(usecase::ReconcileAssets(*m_file, m_prompter, filter).done());
    QCOMPARE(location(m_assets[0]), m_c);
    QCOMPARE(AssetListRows(db()), RebuiltAssetListRows(db()));
}

void tst_Reconcile::locationCodes()
{
    // Keys up to 9999 fit in four digits, while 10012 gets no code at all.
    QCOMPARE(LocationScanCode(12), std::optional<QString>(QStringLiteral("LOC0012")));
    QCOMPARE(LocationScanCode(9999), std::optional<QString>(QStringLiteral("LOC9999")));
    QVERIFY(!LocationScanCode(10012));
    // The fixture's locations all have small keys, so no problem is reported until a card with key
    // 10012 exists, and then the report names it.
    QVERIFY(LocationCodeProblem(db()).isEmpty());
    db().exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name) VALUES (10012, 1, 'Far Away')"));
    QVERIFY(LocationCodeProblem(db()).contains(QStringLiteral("Far Away")));
}

QTEST_GUILESS_MAIN(tst_Reconcile)
#include "tst_reconcile.moc"
