// Company files of data version 2.4 converted to 3.11 through the assistant's pages (its
// router and its checks, without windows) and through the batch mode, then opened by the
// main program through its migration chain: the SBE rules applied to the current year, the
// old transaction pairs collapsed, every journal side balanced, the source never touched.
#include "jetfixture.h"
#include "jetwriter.h"
#include "release24.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "batchmode.h"
#include "fileservices/opencompanyfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionsession.h"

#include <QtTest>

#include <csignal>
#include <sys/stat.h>

using namespace fx;
using namespace fx::test;

namespace {

// Each helper opens its own read-only connection, which closes when the returned pointer is
// destroyed at the end of the statement.
std::unique_ptr<Database> readOnly(const QString &path)
{
    return Database::open(path, OpenMode::ReadOnly);
}

std::int64_t scalar(const QString &path, const QString &sql, const SqlParams &params = {})
{
    return readOnly(path)->ScalarInt(sql, params);
}

Money amountOf(const QString &path, const QString &sql, const SqlParams &params = {})
{
    return readOnly(path)->ScalarAmount(sql, params);
}

// Turns a literal amount in an expectation into Money; the text must parse, because the result is
// dereferenced without a check.
Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// One asset's pooling as the converted file holds it.
struct Pooling
{
    bool pooled;
    int poolType;
    int method;
    // The amount the asset put into its pool, for example cost less private use.
    Money amountPooled;
};
// The rate assets take their group's lives when the group page is left; the two old assets
// of long life get theirs back on the asset-life page, as a user would enter them.
void giveLongLives(ConversionSession &s)
{
    // Only 201 and 202 get 30 for both lives. Every other rate asset keeps the lives it took from
    // its group.
    for (const ConversionAsset &a : s.list(ConversionList::RateAssets)) {
        if (a.id == QStringLiteral("201") || a.id == QStringLiteral("202"))
            QVERIFY(s.editAssetLives(a.seq, 30, 30));
    }
}

// A missing asset gives a value-initialised Pooling: not pooled, type and method 0, amount zero.
Pooling poolingOf(const QString &path, const QString &id)
{
    auto db = readOnly(path);
    Statement q = db->prepareOnce(QStringLiteral("SELECT Asset_Pooled, Asset_Pool_Type, Asset_Tax_Depreciation_Method,"
                                                 " Asset_Amount_Pooled FROM tblAsset WHERE Asset_ID = ?"));
    q.bind(1, id);
    if (!q.next())
        return {};
    return {q.toBool(0), int(q.toInt(1)), int(q.toInt(2)), q.toMoney(3)};
}

// The pool ledger row of a year: pooled and depreciation.
std::pair<Money, Money> poolYear(Database &db, const QString &ledger, int year)
{
    Statement q = db.prepareOnce(QStringLiteral("SELECT %1_Assets_Pooled, %1_Depreciation FROM tbl%1 WHERE %1_Fin_Year = ?")
                                     .arg(ledger));
    q.bind(1, year);
    return q.next() ? std::pair{q.toMoney(0), q.toMoney(1)} : std::pair{Money(), Money()};
}

} // namespace

// Conversions of 2.4 files through ConversionSession, the batch runner and the stsconvert program.
// Each test checks the new file and that the source's hash did not change.
class tst_StsConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void earlierYearCollapsesTransactionPairs();
    void stsYearPoolsByTheNewRules();
    void nonStsSmallBusinessPoolsLowCostAssets();
    void nonStsLargeBusinessTakesExactly1000OutOfThePool();
    void nonStsWithoutPoolingReplacesFullDepreciationOver300();
    void pendingBalancingChargesRefuseSts();
    void olderVersionsAreBroughtTo24_data();
    void olderVersionsAreBroughtTo24();
    void otherFilesAreRefused();
    void hostileSourcesRefused_data();
    void hostileSourcesRefused();
    void newFileMayNotBeTheSource();
    void cancelDeletesTheNewFileOnly();
    void failedRunRemovesTheNewFileAndNamesThePart();
    void jetSourceIsConvertedAndNotTouched();
    void batchModeAnswersFromItsOptions();
    void terminatedRunLeavesNothingInTmp_data();
    void terminatedRunLeavesNothingInTmp();

private:
    QString source(const QString &pristine, const QString &name);
    // Converts through the assistant's pages; `answer` fills in a page before Next.
    bool convert(const QString &sourcePath, const QString &newPath, ScriptedPrompter &prompter,
                 const std::function<bool(ConversionSession &, int)> &answer = {}, QSet<int> *visited = nullptr);
    // The converted file opened by the main program: upgraded to 8.0 and balanced.
    void checkOpensBalanced(const QString &path);

    // Holds the 2.4 fixtures and the reference copies made before them, built once for all tests.
    QTemporaryDir m_fixtures;
    QString m_earlier;
    QString m_sbeYear;
    QString m_sbeYearReference; // the SBE-year company as entered, at the current structure
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The reference copies are taken before MakeRelease24 rewrites the fixtures in place, so they keep
// the data as entered at the current structure.
void tst_StsConversion::initTestCase()
{
    m_earlier = MakeEarlierYearCompany(m_fixtures.path());
    QVERIFY(!m_earlier.isEmpty());
    QVERIFY(QFile::copy(m_earlier, m_fixtures.filePath(QStringLiteral("earlier-reference.dat"))));
    MakeRelease24(m_earlier);
    m_sbeYear = MakeSbeYearCompany(m_fixtures.path());
    QVERIFY(!m_sbeYear.isEmpty());
    m_sbeYearReference = m_fixtures.filePath(QStringLiteral("sbeyear-reference.dat"));
    QVERIFY(QFile::copy(m_sbeYear, m_sbeYearReference));
    MakeRelease24(m_sbeYear);
}

void tst_StsConversion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// The copy is made read-only for its owner, so any attempt to write to the source would fail,
// besides showing up in the hash checks.
QString tst_StsConversion::source(const QString &pristine, const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile::copy(pristine, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser); // the source is read-only
    return path;
}

// A fresh session for each call. Without `answer` every page is accepted as it stands. `visited`
// collects every page the unattended run passed through.
bool tst_StsConversion::convert(const QString &sourcePath, const QString &newPath, ScriptedPrompter &prompter,
                                const std::function<bool(ConversionSession &, int)> &answer, QSet<int> *visited)
{
    ConversionSession session(prompter);
    session.setSourcePath(sourcePath);
    session.setNewPath(newPath);
    return RunConversionUnattended(
        session, [&](int page) { return answer ? answer(session, page) : true; }, {}, visited);
}

// The balance is checked twice: first in the converted file as written, then in the same file
// after OpenAssetFile has upgraded it in place. Resetting `file` closes it before the second
// check.
void tst_StsConversion::checkOpensBalanced(const QString &path)
{
    QCOMPARE(scalar(path, QStringLiteral("SELECT System_Data_Version FROM tblSystem")), 31100);
    QCOMPARE(UnbalancedJournalSides(path), QStringList());
    ScriptedPrompter prompter;
    prompter.defaultAnswer = Answer::Yes;
    auto file = OpenAssetFile(path, prompter, UpgradingOpenOptions(UnattendedUpgrade(m_dir->path())));
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), kCurrentDataVersion);
    file.reset();
    QCOMPARE(UnbalancedJournalSides(path), QStringList());
}

// With no SBE year the run visits only three pages, and the old book/tax row pairs become one row
// per transaction.
void tst_StsConversion::earlierYearCollapsesTransactionPairs()
{
    const QString src = source(m_earlier, QStringLiteral("earlier.dat"));
    const QByteArray before = FileHash(src);
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    QSet<int> visited;
    QVERIFY2(convert(src, out, prompter, {}, &visited), qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(visited, (QSet<int>{PageWarning, PageNewFileName, PageReadyToGo}));
    QCOMPARE(FileHash(src), before);

    // One row per transaction, as the company was entered, each line keeping its side.
    const QString reference = m_fixtures.filePath(QStringLiteral("earlier-reference.dat"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM tblTransaction");
    // The transaction count equals the reference's. Book lines (1) and tax lines (0) are compared
    // separately, so no line changed side.
    QCOMPARE(scalar(out, count), scalar(reference, count));
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM tblJournal WHERE Journal_Book_Tax = ?");
    QCOMPARE(scalar(out, lines, {1}), scalar(reference, lines, {1}));
    QCOMPARE(scalar(out, lines, {0}), scalar(reference, lines, {0}));
    // No journal line or history row points at a transaction that was dropped; history rows with
    // seq 0 or less have no transaction and are left out.
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM tblJournal WHERE Journal_Transaction_Seq NOT IN"
                                        " (SELECT Transaction_Seq FROM tblTransaction)")),
             0);
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM tblHistory WHERE History_Transaction_Seq > 0 AND"
                                        " History_Transaction_Seq NOT IN (SELECT Transaction_Seq FROM tblTransaction)")),
             0);
    // The disposal's tax figures come back from its tax row; the acquisition's from the asset.
    const QString gain = QStringLiteral("SELECT Transaction_Tax_Gain_Loss FROM tblTransaction WHERE Transaction_Type = 3");
    // The reference's gain is not zero, so the equality below cannot pass on two empty values.
    QVERIFY(!amountOf(reference, gain).isZero());
    QCOMPARE(amountOf(out, gain), amountOf(reference, gain));
    QCOMPARE(readOnly(out)->ScalarText(QStringLiteral("SELECT t.Transaction_Tax_Code FROM tblTransaction t JOIN tblAsset a"
                                                      " ON a.Asset_Seq = t.Transaction_Asset_Seq WHERE a.Asset_ID = '100'"
                                                      " AND t.Transaction_Type = 1")),
             readOnly(reference)->ScalarText(QStringLiteral("SELECT x.Tax_Code FROM tblAsset a JOIN tblTax x"
                                                            " ON x.Tax_Seq = a.Asset_Tax_Seq WHERE a.Asset_ID = '100'")));
    // The pooled date is a plain date.
    const QString pooledDate = QStringLiteral("SELECT Transaction_Date_Pooled FROM tblTransaction WHERE Transaction_Type = 2");
    // The pooled date is compared with the bare day number of 2000-09-01.
    QCOMPARE(scalar(out, pooledDate), qint64(Day::fromYmd(2000, 9, 1).number()));
    QCOMPARE(poolingOf(out, QStringLiteral("101")).poolType, int(PoolLowValue));
    checkOpensBalanced(out);
}

void tst_StsConversion::stsYearPoolsByTheNewRules()
{
    const QString src = source(m_sbeYear, QStringLiteral("sbe.dat"));
    const QByteArray before = FileHash(src);
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    // Asset 201's notional value from the reference; it must be above zero for the Long Life pool
    // check to mean anything.
    const Money n201 = amountOf(m_sbeYearReference,
                                QStringLiteral("SELECT Asset_Tax_Notional_OWDV FROM tblAsset WHERE Asset_ID = '201'"));
    QVERIFY(n201 > Money());
    ScriptedPrompter prompter;
    QSet<int> visited;
    QStringList longLifeListed;
    const bool ok = convert(
        src, out, prompter,
        [&](ConversionSession &s, int page) {
            if (page == PageAssetLife)
                giveLongLives(s);
            if (page == PageLongLifeAssets) {
                // Every candidate starts selected; 202 is taken off.
                for (const ConversionAsset &a : s.list(ConversionList::LongLifeCandidates)) {
                    // Each candidate is recorded with + or - as it was listed, before 202 is taken
                    // off.
                    longLifeListed << a.id + (a.selected ? u'+' : u'-');
                    if (a.id == QStringLiteral("202"))
                        s.setLongLifeSelected(a.seq, false);
                }
            }
            return true;
        },
        &visited);
    QVERIFY2(ok, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(longLifeListed, (QStringList{QStringLiteral("201+"), QStringLiteral("202+")}));
    // The STS route with rate assets and long-life candidates, so both page 4 and page 5 are on
    // it.
    QCOMPARE(visited, (QSet<int>{0, 1, 14, 6, 8, 9, 10, 3, 4, 5, 2, 12}));
    QCOMPARE(FileHash(src), before);

    // This year: below 1,000.00 fully depreciated, from 1,000.00 in the General pool.
    const Pooling p210 = poolingOf(out, QStringLiteral("210"));
    QCOMPARE(p210.pooled, false);
    QCOMPARE(p210.method, int(MethodFullAtPurchase));
    const Pooling p211 = poolingOf(out, QStringLiteral("211"));
    QCOMPARE(p211.pooled, true);
    QCOMPARE(p211.poolType, int(PoolGeneral));
    QCOMPARE(p211.method, int(MethodPooledGeneral));
    QCOMPARE(p211.amountPooled, Money::fromUnits(1000));
    // Old assets: a tax life of 10 goes to the General pool without being asked, at its
    // notional value less private use (100.00 - 33.33); the selected long-life asset to the
    // Long Life pool; the unselected one stays.
    const Pooling p200 = poolingOf(out, QStringLiteral("200"));
    QCOMPARE(p200.poolType, int(PoolGeneral));
    // 33.333 per cent of 100.00 rounds to 33.33, leaving 66.67 to pool.
    QCOMPARE(p200.amountPooled, money("66.67"));
    QCOMPARE(poolingOf(out, QStringLiteral("201")).poolType, int(PoolLongLife));
    QCOMPARE(poolingOf(out, QStringLiteral("201")).method, int(MethodPooledLongLife));
    QCOMPARE(poolingOf(out, QStringLiteral("202")).pooled, false);
    QCOMPARE(poolingOf(out, QStringLiteral("202")).method, int(MethodDiminishingValue));
    // The private-use line of 200 is what is not pooled.
    QCOMPARE(amountOf(out, QStringLiteral("SELECT j.Journal_DR FROM tblJournal j JOIN tblTransaction t"
                                          " ON t.Transaction_Seq = j.Journal_Transaction_Seq JOIN tblAsset a"
                                          " ON a.Asset_Seq = t.Transaction_Asset_Seq WHERE a.Asset_ID = '200'"
                                          " AND j.Journal_Account_Seq = (SELECT Account_Seq FROM tblAccount"
                                          " WHERE Account_Type = 5 AND Account_Default = 1)")),
             money("33.33"));
    QCOMPARE(readOnly(out)->ScalarText(QStringLiteral("SELECT Transaction_Description FROM tblTransaction t JOIN tblAsset a"
                                                      " ON a.Asset_Seq = t.Transaction_Asset_Seq WHERE a.Asset_ID = '211'"
                                                      " AND Transaction_Type = 11")),
             QStringLiteral("Assign Asset to General STS Pool"));
    // The N-T code the file had is rewritten, not added again.
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM tblTax WHERE Tax_Code = 'N-T'")), 1);
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM tblAccount WHERE Account_Type = 16")), 1);

    checkOpensBalanced(out);
    // The pools by hand: General 66.67 at the second-year rate 30 (20.00) and 1,000.00 at the
    // first-year rate 15 (150.00); Long Life the old asset's notional value at 5.
    auto db = readOnly(out);
    // 66.67 × 30 % = 20.001, which rounds to 20.00. 1,000.00 × 15 % = 150.00. Together 1,066.67 is
    // pooled and 170.00 depreciated.
    QCOMPARE(poolYear(*db, QStringLiteral("GeneralPooling"), 2003),
             (std::pair{money("1066.67"), money("170.00")}));
    QCOMPARE(poolYear(*db, QStringLiteral("LongLifePooling"), 2003),
             (std::pair{n201, RoundToCents(n201.toLongDouble() * 5 / 100)}));
}

void tst_StsConversion::nonStsSmallBusinessPoolsLowCostAssets()
{
    const QString src = source(m_sbeYear, QStringLiteral("sbe.dat"));
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    // Two answers for the two setPooling calls: No, then Yes.
    prompter.answers = {Answer::No, Answer::Yes};
    QSet<int> visited;
    QStringList under300;
    QList<bool> poolingTicked;
    const bool ok = convert(
        src, out, prompter,
        [&](ConversionSession &s, int page) {
            if (page == PageStsConversionYear)
                s.choices().sts = false;
            if (page == PageLowCostPool)
                poolingTicked << s.setPooling(true) << s.setPooling(true);
            if (page == PageUnder300) {
                for (const ConversionAsset &a : s.list(ConversionList::Under300))
                    under300 << a.id;
            }
            return true;
        },
        &visited);
    QVERIFY2(ok, qPrintable(prompter.messages.join(u'\n')));
    // The Non-STS small-business route: no STS pool pages and no long-life page, but page 19 for
    // the under-300 list.
    QCOMPARE(visited, (QSet<int>{0, 1, 14, 6, 11, 10, 3, 4, 2, 19, 12}));
    QCOMPARE(under300, QStringList{QStringLiteral("212")});
    // Answered No first, the box stays unticked.
    QCOMPARE(poolingTicked, (QList<bool>{false, true}));
    QCOMPARE(prompter.questions.size(), 2);
    QCOMPARE(prompter.questions.first(),
             QStringLiteral("All your new Low-Value assets will automatically be assigned to the Low-Value pool in future "
                            "and you will not be able to remove them from the pool.  Do you want to continue?"));
    // Unselected under 300 and 300.01 to 999.99: in the low-value pool at cost less private use.
    QCOMPARE(poolingOf(out, QStringLiteral("212")).amountPooled, Money::fromUnits(250));
    // 10 per cent private use off 505.00 leaves 454.50.
    QCOMPARE(poolingOf(out, QStringLiteral("213")).amountPooled, money("454.50")); // 505.00 with unclaimable GST
    QCOMPARE(poolingOf(out, QStringLiteral("210")).amountPooled, money("999.99"));
    QCOMPARE(poolingOf(out, QStringLiteral("210")).method, int(MethodPooledLowValue));
    QCOMPARE(poolingOf(out, QStringLiteral("211")).pooled, false);
    QCOMPARE(scalar(out, QStringLiteral("SELECT System_STS FROM tblSystem")), 0);
    checkOpensBalanced(out);
    // 250.00, 454.50 and 999.99 at 18.75: 46.88 + 85.22 + 187.50.
    auto db = readOnly(out);
    // Each asset's share is rounded on its own. The pool total, 1,704.49 × 18.75 %, would round to
    // 319.59 instead.
    QCOMPARE(poolYear(*db, QStringLiteral("Pooling"), 2003), (std::pair{money("1704.49"), money("319.60")}));
}

void tst_StsConversion::nonStsLargeBusinessTakesExactly1000OutOfThePool()
{
    // A large business pooling low-value assets, with a pooled asset of exactly 1,000.00.
    const QString pristine = m_dir->filePath(QStringLiteral("pristine.dat"));
    QVERIFY(QFile::copy(m_sbeYear, pristine));
    QFile::setPermissions(pristine, QFile::ReadOwner | QFile::WriteOwner);
    // Business size 1 makes the company a large business; the next update gives 211 its pooled
    // state.
    ExecOnFile(pristine, QStringLiteral("UPDATE tblSystem SET System_Business_Size = 1"));
    ExecOnFile(pristine, QStringLiteral("UPDATE tblAsset SET Asset_Tax_Depreciation_Method = 4, Asset_Pooled = 1"
                                        " WHERE Asset_ID = '211'"));
    const QString src = source(pristine, QStringLiteral("large.dat"));
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    QSet<int> visited;
    QStringList poolingLabel;
    int refusals = 0;
    const bool ok = convert(
        src, out, prompter,
        [&](ConversionSession &s, int page) {
            if (page == PageStsConversionYear)
                s.choices().sts = false;
            // A large business gets a fixed label instead of the pooling box.
            if (page == PageLowCostPool && s.poolingIsLabel())
                poolingLabel << s.poolingLabel();
            if (page == PageUnder300) {
                for (const ConversionAsset &a : s.list(ConversionList::Under300))
                    s.setUnder300Selected(a.seq, true);
            }
            // Next is refused once with the method message. Then each listed asset gets prime cost
            // with its own tax life, so the run's own Next succeeds.
            if (page == PageEquals1000) {
                // Next refuses while the asset keeps the pool's method.
                if (!s.next())
                    ++refusals;
                for (const ConversionAsset &a : s.list(ConversionList::Equals1000))
                    s.editAssetMethod(a.seq, MethodPrimeCost, 0, a.taxLife);
            }
            return true;
        },
        &visited);
    QVERIFY2(ok, qPrintable(prompter.messages.join(u'\n')));
    // Large Non-STS goes from the software pool straight to page 2, and exactly 1,000.00 then adds
    // page 20.
    QCOMPARE(visited, (QSet<int>{0, 1, 14, 6, 11, 10, 2, 19, 20, 12}));
    QCOMPARE(poolingLabel, QStringList{QStringLiteral("All new Low-Cost Assets are Pooled")});
    QCOMPARE(refusals, 1);
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("All assets must have Depreciation Method allocated.")});
    const Pooling p211 = poolingOf(out, QStringLiteral("211"));
    QCOMPARE(p211.pooled, false);
    QCOMPARE(p211.method, int(MethodPrimeCost));
    // The selected under-300 asset is fully depreciated instead of pooled.
    QCOMPARE(poolingOf(out, QStringLiteral("212")).method, int(MethodFullAtPurchase));
    QCOMPARE(poolingOf(out, QStringLiteral("212")).pooled, false);
    checkOpensBalanced(out);
}

void tst_StsConversion::nonStsWithoutPoolingReplacesFullDepreciationOver300()
{
    // A fully depreciated asset of 1,000.00 this year, and no low-cost pooling from now on.
    const QString pristine = m_dir->filePath(QStringLiteral("pristine.dat"));
    QVERIFY(QFile::copy(m_sbeYear, pristine));
    QFile::setPermissions(pristine, QFile::ReadOwner | QFile::WriteOwner);
    // 211 is given method 3, which the comment above describes as full depreciation at 1,000.00,
    // so it appears on the page for full depreciation over 300.
    ExecOnFile(pristine, QStringLiteral("UPDATE tblAsset SET Asset_Tax_Depreciation_Method = 3"
                                        " WHERE Asset_ID = '211'"));
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    QSet<int> visited;
    QStringList over300;
    const bool ok = convert(
        source(pristine, QStringLiteral("small.dat")), out, prompter,
        [&](ConversionSession &s, int page) {
            if (page == PageStsConversionYear)
                s.choices().sts = false;
            if (page == PageFullDepreciationOver300) {
                for (const ConversionAsset &a : s.list(ConversionList::FullDepreciationOver300)) {
                    over300 << a.id;
                    // Each listed asset is moved to diminishing value, with 1 and 5 as the edit's
                    // further arguments.
                    s.editAssetMethod(a.seq, MethodDiminishingValue, 1, 5);
                }
            }
            // Without pooling the selection of this page changes nothing.
            if (page == PageUnder300)
                s.setAllUnder300Selected(true);
            return true;
        },
        &visited);
    QVERIFY2(ok, qPrintable(prompter.messages.join(u'\n')));
    // Page 22 comes straight after the low-cost pool page because pooling stays off.
    QCOMPARE(visited, (QSet<int>{0, 1, 14, 6, 11, 22, 10, 3, 4, 2, 19, 12}));
    QCOMPARE(over300, QStringList{QStringLiteral("211")});
    QCOMPARE(poolingOf(out, QStringLiteral("211")).method, int(MethodDiminishingValue));
    QCOMPARE(scalar(out, QStringLiteral("SELECT Asset_Tax_Depreciation_Calculated FROM tblAsset WHERE Asset_ID = '211'")),
             1);
    QCOMPARE(poolingOf(out, QStringLiteral("212")).method, int(MethodPooledLowValue));
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Reconciled = 1")), 0);
    // The mark of the page stays on the asset.
    QCOMPARE(amountOf(out, QStringLiteral("SELECT Asset_WDV_Notional FROM tblAsset WHERE Asset_ID = '211'")),
             Money::fromUnits(1));
    QCOMPARE(scalar(out, QStringLiteral("SELECT System_Pooling FROM tblSystem")), 0);
    checkOpensBalanced(out);
}

void tst_StsConversion::pendingBalancingChargesRefuseSts()
{
    const QString pristine = m_dir->filePath(QStringLiteral("pristine.dat"));
    QVERIFY(QFile::copy(m_sbeYear, pristine));
    // A balancing charge due on 2003-06-30 makes the file have pending balancing charges.
    ExecOnFile(pristine, QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Amount, Balance_Due_Date)"
                                        " VALUES (1, 5000000, ?)"),
               {Day::fromYmd(2003, 6, 30)});
    const QString src = source(pristine, QStringLiteral("sbe.dat"));
    const QByteArray before = FileHash(src);
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    // With default answers the run goes to STS and is refused; no new file is left, and the source
    // is unchanged.
    QVERIFY(!convert(src, out, prompter));
    QCOMPARE(prompter.messages,
             QStringList{QStringLiteral("There are pending balancing charges on this file.\nYou must clear all pending "
                                        "balancing charges before you upgrade to an STS Business.")});
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(FileHash(src), before);

    ScriptedPrompter nonSts;
    // The same source is accepted once the business type is Non-STS.
    QVERIFY(convert(src, out, nonSts, [](ConversionSession &s, int page) {
        if (page == PageStsConversionYear)
            s.choices().sts = false;
        return true;
    }));
    checkOpensBalanced(out);
}

void tst_StsConversion::olderVersionsAreBroughtTo24_data()
{
    QTest::addColumn<qint64>("version");
    QTest::newRow("2.1") << qint64(21000);
    QTest::newRow("2.2") << qint64(22000);
    QTest::newRow("2.3") << qint64(23000);
}

// Starts from the reference at the current structure, makes it the older version, then checks that
// the converted asset table has the two columns those versions lack.
void tst_StsConversion::olderVersionsAreBroughtTo24()
{
    QFETCH(qint64, version);
    const QString pristine = m_dir->filePath(QStringLiteral("pristine.dat"));
    QVERIFY(QFile::copy(m_fixtures.filePath(QStringLiteral("earlier-reference.dat")), pristine));
    QFile::setPermissions(pristine, QFile::ReadOwner | QFile::WriteOwner);
    MakeRelease24(pristine, version);
    const QString src = source(pristine, QStringLiteral("old.dat"));
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    QVERIFY2(convert(src, out, prompter), qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('tblAsset')"
                                        " WHERE name IN ('Asset_Scanned', 'Asset_Last_Revalue_Date')")),
             2);
    // The source still reports its old version, so it was never brought forward in place.
    QCOMPARE(scalar(src, QStringLiteral("SELECT System_Data_Version FROM tblSystem")), version);
    checkOpensBalanced(out);
}

// A file this conversion produced is refused by its version, and a plain text file by its content.
// In both cases the session stays on PageWarning.
void tst_StsConversion::otherFilesAreRefused()
{
    const QString converted = m_dir->filePath(QStringLiteral("first.dat"));
    ScriptedPrompter first;
    QVERIFY(convert(source(m_earlier, QStringLiteral("e.dat")), converted, first));

    ScriptedPrompter prompter;
    ConversionSession session(prompter);
    session.setSourcePath(converted);
    QVERIFY(!session.next());
    QCOMPARE(prompter.messages,
             QStringList{QStringLiteral("Invalid Korv Fixarium file version.\nVersion 2.4 required but Version 3.11 Found.")});

    const QString text = m_dir->filePath(QStringLiteral("notes.dat"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a company file");
    f.close();
    // The same session is reused, so the messages are cleared first and only the second refusal is
    // counted.
    prompter.messages.clear();
    session.setSourcePath(text);
    QVERIFY(!session.next());
    QCOMPARE(prompter.messages, QStringList{text + QStringLiteral(" is not a Korv Fixarium file")});
    QCOMPARE(session.page(), int(PageWarning));
}

void tst_StsConversion::newFileMayNotBeTheSource()
{
    const QString src = source(m_earlier, QStringLiteral("e.dat"));
    const QByteArray before = FileHash(src);
    const QString link = m_dir->filePath(QStringLiteral("link.dat"));
    QVERIFY(QFile::link(src, link));
    // The same file named directly, through "/./" and through a symbolic link is refused each time
    // with one message; each try gets its own session, cancelled afterwards.
    for (const QString &target : {src, m_dir->path() + QStringLiteral("/./e.dat"), link}) {
        ScriptedPrompter prompter;
        ConversionSession session(prompter);
        session.setSourcePath(src);
        QVERIFY(session.next());
        session.setNewPath(target);
        QVERIFY(!session.next());
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY(prompter.messages.first().startsWith(QStringLiteral("The new file cannot be the file being converted.")));
        session.cancel();
        QCOMPARE(FileHash(src), before);
    }
}

// The new file exists once the new-name page is passed. Going Back and then cancelling deletes
// only that file.
void tst_StsConversion::cancelDeletesTheNewFileOnly()
{
    const QString src = source(m_sbeYear, QStringLiteral("sbe.dat"));
    const QByteArray before = FileHash(src);
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    ConversionSession session(prompter);
    session.setSourcePath(src);
    QVERIFY(session.next());
    session.setNewPath(out);
    QVERIFY(session.next());
    QVERIFY(QFileInfo::exists(out));
    QVERIFY(session.next()); // page 14
    QVERIFY(session.next()); // page 6, STS: the general pool page
    QCOMPARE(session.page(), int(PageGeneralPool));
    QVERIFY(session.back());
    QCOMPARE(session.page(), int(PageStsConversionYear));
    session.cancel();
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(FileHash(src), before);
}

void tst_StsConversion::failedRunRemovesTheNewFileAndNamesThePart()
{
    const QString pristine = m_dir->filePath(QStringLiteral("pristine.dat"));
    QVERIFY(QFile::copy(m_earlier, pristine));
    // Dropping tblWS1 from a copy makes the structure step fail, with the step named in the
    // message.
    ExecOnFile(pristine, QStringLiteral("DROP TABLE tblWS1"));
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    QVERIFY(!convert(source(pristine, QStringLiteral("e.dat")), out, prompter));
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages.first().startsWith(
                 QStringLiteral("The conversion failed while applying the new structure and its defaults: ")),
             qPrintable(prompter.messages.first()));
    QVERIFY(!QFileInfo::exists(out));
}

void tst_StsConversion::jetSourceIsConvertedAndNotTouched()
{
    const QString jet = m_dir->filePath(QStringLiteral("company.dat"));
    {
        auto db = readOnly(m_earlier);
        WriteJet4Database(jet, JetTablesOfAssetFile(*db), QStringLiteral("73846201"));
    }
    QFile::setPermissions(jet, QFile::ReadOwner);
    const QByteArray before = FileHash(jet);
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    ScriptedPrompter prompter;
    QVERIFY2(convert(jet, out, prompter), qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(FileHash(jet), before);
    // A Jet source gives the same transaction count as the reference, which shows the pairs were
    // collapsed there too.
    QCOMPARE(scalar(out, QStringLiteral("SELECT COUNT(*) FROM tblTransaction")),
             scalar(m_fixtures.filePath(QStringLiteral("earlier-reference.dat")),
                    QStringLiteral("SELECT COUNT(*) FROM tblTransaction")));
    checkOpensBalanced(out);
}

void tst_StsConversion::hostileSourcesRefused_data()
{
    // Any other value is SQL applied to a writable copy of the 2.4 file.
    QTest::addColumn<QString>("change"); // SQL run on a copy of the 2.4 file; "pipe", "folder"
    QTest::addColumn<QString>("expected");
    QTest::newRow("pipe") << "pipe" << "source.dat is not a plain file.";
    QTest::newRow("folder") << "folder" << "source.dat is a folder, not a file.";
    QTest::newRow("two settings rows") << "INSERT INTO tblSystem SELECT * FROM tblSystem"
                                       << "source.dat cannot be converted: it has 2 company settings rows instead of one.";
    QTest::newRow("year 99999") << "UPDATE tblSystem SET System_Current_Year = 99999"
                                << "source.dat cannot be converted: its current financial year (System_Current_Year) is "
                                   "99999, outside 1901 to 2999.";
    QTest::newRow("month as text") << "UPDATE tblSystem SET System_Month = 'June'"
                                   << "its last month of the financial year (System_Month) is June, outside 1 to 12.";
    // Out of range where only the program's open looks: the result is checked before it counts.
    QTest::newRow("year pivot 500") << "UPDATE tblSystem SET System_Epoch = 500"
                                    << "The converted file would not open in Fixarium: ";
}

// stsconvert refuses what the program would refuse, exits 1, writes no new file, and leaves
// nothing in TMPDIR; a pipe is refused without being read.
void tst_StsConversion::hostileSourcesRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QString src = m_dir->filePath(QStringLiteral("source.dat"));
    if (change == u"pipe") {
        // A named pipe at the source path; the program must refuse it without reading it, or the
        // run would block until the timeout.
        QCOMPARE(::mkfifo(QFile::encodeName(src).constData(), 0600), 0);
    } else if (change == u"folder") {
        QVERIFY(QDir().mkpath(src));
    } else {
        QVERIFY(QFile::copy(m_earlier, src));
        QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner);
        ExecOnFile(src, change);
    }
    const QString scratch = m_dir->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(scratch));
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    QProcess sts;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The scratch folder is given to the program as TMPDIR, so anything it leaves behind shows up
    // in the final listing.
    env.insert(QStringLiteral("TMPDIR"), scratch);
    sts.setProcessEnvironment(env);
    sts.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/stsconvert"), {QStringLiteral("--batch"), src, out});
    // Waits up to two minutes and kills a run still going, so a hang fails the test without
    // leaving the process behind.
    const bool finished = sts.waitForFinished(120000);
    if (!finished)
        sts.kill();
    QVERIFY2(finished, "stsconvert did not finish");
    const QString errors = QString::fromUtf8(sts.readAllStandardError());
    QCOMPARE(sts.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sts.exitCode(), 1);
    QVERIFY2(errors.contains(expected), qPrintable(errors));
    QVERIFY(!QFileInfo::exists(out));
    // Hidden entries are listed too, so no leftover temporary file can escape the check.
    QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_StsConversion::terminatedRunLeavesNothingInTmp_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<int>("signal");
    // At start, while the source is copied and checked, and during the conversion itself.
    for (int ms : {0, 30, 120, 400}) {
        QTest::addRow("SIGTERM after %d ms", ms) << ms << int(SIGTERM);
        QTest::addRow("SIGINT after %d ms", ms) << ms << int(SIGINT);
    }
}

// A run ended by a signal takes its scratch folder with it; the source stays as it was.
void tst_StsConversion::terminatedRunLeavesNothingInTmp()
{
    QFETCH(int, afterMs);
    QFETCH(int, signal);
    const QString src = source(m_sbeYear, QStringLiteral("sbe.dat"));
    const QByteArray before = FileHash(src);
    const QString scratch = m_dir->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(scratch));
    QProcess sts;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch);
    sts.setProcessEnvironment(env);
    sts.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/stsconvert"),
              {QStringLiteral("--batch"), src, m_dir->filePath(QStringLiteral("converted.dat"))});
    QVERIFY(sts.waitForStarted());
    // The signal arrives at a point set only by the delay. No exit code is checked; only the
    // scratch folder and the source are.
    QThread::msleep(afterMs);
    ::kill(pid_t(sts.processId()), signal);
    QVERIFY(sts.waitForFinished(120000));
    QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(FileHash(src), before);
}

void tst_StsConversion::batchModeAnswersFromItsOptions()
{
    // The batch options for one run, the exit status expected and whether the new file should
    // exist.
    struct Case
    {
        QStringList options;
        int status;
        bool written;
    };
    const QString out = m_dir->filePath(QStringLiteral("converted.dat"));
    const QString src = source(m_sbeYear, QStringLiteral("sbe.dat"));
    const QByteArray before = FileHash(src);
    // Order matters: the checks after the loop read the file left by the last case, which is the
    // only one that succeeds.
    const Case cases[] = {
        // An option for a page the route does not show.
        {{QStringLiteral("--non-sts"), QStringLiteral("--general-rate"), QStringLiteral("20")}, 2, false},
        // A long-life selection of an asset that is not a candidate.
        {{QStringLiteral("--asset-life"), QStringLiteral("201=30,30"), QStringLiteral("--asset-life"),
          QStringLiteral("202=30,30"), QStringLiteral("--select-long-life"), QStringLiteral("210")},
         1, false},
        // A life below the limit of the asset's method.
        {{QStringLiteral("--asset-life"), QStringLiteral("201=0.5,30")}, 1, false},
        {{QStringLiteral("--sts"), QStringLiteral("--asset-life"), QStringLiteral("201=30,30"), QStringLiteral("--asset-life"),
          QStringLiteral("202=30,30"), QStringLiteral("--general-limit"), QStringLiteral("25"), QStringLiteral("--general-rate"),
          QStringLiteral("15"), QStringLiteral("--general-rate"), QStringLiteral("30"), QStringLiteral("--select-long-life"),
          QStringLiteral("201")},
         0, true},
    };
    for (const Case &c : cases) {
        // Removed before each run, so `written` shows only what that run left.
        QFile::remove(out);
        const int status = RunBatchConversion(QStringList{QStringLiteral("--batch"), src, out} + c.options);
        QCOMPARE(status, c.status);
        QCOMPARE(QFileInfo::exists(out), c.written);
        QCOMPARE(FileHash(src), before);
    }
    QCOMPARE(poolingOf(out, QStringLiteral("201")).poolType, int(PoolLongLife));
    QCOMPARE(poolingOf(out, QStringLiteral("202")).pooled, false);
    checkOpensBalanced(out);
}

FX_TEST_MAIN(tst_StsConversion)
#include "tst_stsconversion.moc"
