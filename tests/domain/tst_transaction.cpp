/*
 * Posts transactions of many types on three company files and checks the journals, asset rows,
 * preview table and rollback that result. initTestCase builds companies A, B and C in one
 * temporary directory and enters their assets. It then posts each labelled transaction through
 * post(), or records the key of a transaction already written during asset entry. It keeps
 * label-to-key pairs in m_posted and asset keys in m_assets. Most later slots only read those two
 * maps, so they depend on initTestCase having run first, which QtTest ensures. The rest build
 * throwaway company files of their own.
 */
#include "postingfixture.h"

#include "depreciation/runs.h"
#include "ledger/balancing.h"
#include "pools/pools.h"

#include <QRegularExpression>

#include <functional>

using namespace fx;
using namespace fx::test;

// Every transaction type posted on three small companies: a company of the SBE era that is
// not an SBE (with low-value pooling), an SBE company using the pools, and a large business
// under the rules before the SBE era. Every posted transaction's sides balance and its lines
// hit the accounts the posting rules name.
class tst_Transaction : public QObject
{
    Q_OBJECT

private slots:
    // Builds all shared fixtures; if it records a failure, QtTest runs none of the other test
    // functions, so every slot below can assume the maps are filled.
    void initTestCase();
    void everyTypeIsPosted();
    void everyJournalBalances();
    // Supplies one row per posted label; the row name and the label column are the same text, and
    // that text must match an m_posted key exactly.
    void lines_data();
    void lines();
    void assetAndListUpdates();
    void privateUseChangeReplacesTheFirst();
    void availableTypesAndMessages();
    void previewWritesOnlyThePreview();
    void failingPostingLeavesTheFileAsItWas_data();
    void failingPostingLeavesTheFileAsItWas();
    void revaluationDepreciationCountedOnce();
    void acquisitionHistory();

private:
    // Locates one posted transaction: company is the index into m_files (0 = A, 1 = B, 2 = C) and
    // key is its Transaction_Seq in that file.
    struct Posted
    {
        int company;
        std::int64_t key;
    };
    // Enters e on the given asset, lets adjust change the transaction before posting, then posts
    // and files the key under label; an empty adjust skips that step.
    void post(const QString &label, int company, std::int64_t asset, const TransactionEntry &e,
              const std::function<void(TTransaction &)> &adjust = {});

    // Declared before m_files, so it is destroyed after them and the company files close before
    // the directory is removed.
    QTemporaryDir m_dir;
    // Index 0 is company A, 1 is B and 2 is C throughout the test.
    std::unique_ptr<AssetFile> m_files[3];
    // Filled by post() and by the posted lambda in initTestCase; read by lines().
    QHash<QString, Posted> m_posted;
    // Keys are "company/id", for example "0/A11" for asset A11 of company A.
    QHash<QString, std::int64_t> m_assets;
};

void tst_Transaction::post(const QString &label, int company, std::int64_t asset, const TransactionEntry &e,
                           const std::function<void(TTransaction &)> &adjust)
{
    // A fresh transaction object per posting, so nothing entered for an earlier label carries
    // over.
    TTransaction t(*m_files[company]);
    Enter(t, asset, e);
    // Enter reports problems through QtTest failures rather than a return value, so the failure
    // state is checked here and post() returns before posting a half-entered transaction.
    QVERIFY2(!QTest::currentTestFailed(), qPrintable(label));
    if (adjust)
        adjust(t);
    // A key of zero or less means nothing was posted; the label is then missing from m_posted and
    // the matching lines() row fails too.
    const std::int64_t key = t.PostTransaction();
    QVERIFY2(key > 0, qPrintable(label));
    m_posted.insert(label, {company, key});
}

void tst_Transaction::initTestCase()
{
    // A: the SBE era, not an SBE, low-value pooling on.
    NewCompanyOptions a = CompanyOptions(2016, 6, false, false);
    // Pooling is switched on after CompanyOptions builds the defaults, so A's low-value assets are
    // pooled.
    a.pooling = true;
    m_files[0] = MakeCompanyFile(m_dir.path(), a, QStringLiteral("a.dat"));
    // B: an SBE company in 2012.
    m_files[1] = MakeCompanyFile(m_dir.path(), CompanyOptions(2012, 6, true, false), QStringLiteral("b.dat"));
    // C: a large business of 2001 with low-value pooling.
    NewCompanyOptions c = CompanyOptions(2001, 6, false, true);
    c.pooling = true;
    m_files[2] = MakeCompanyFile(m_dir.path(), c, QStringLiteral("c.dat"));
    // MakeCompanyFile can return an empty pointer; each of the three must exist before anything is
    // entered.
    for (auto &f : m_files)
        QVERIFY(f);

    // Every asset is filed under "company/id" so later slots can find it by its id alone.
    auto asset = [&](int company, const AssetEntry &e) -> std::int64_t {
        const std::int64_t key = EnterAsset(*m_files[company], e);
        m_assets.insert(QStringLiteral("%1/%2").arg(company).arg(e.id), key);
        return key;
    };
    // Asset entry writes some transactions itself, such as acquisitions and pool assignments; this
    // looks up the Transaction_Seq of the one with the given asset and type so it can be checked
    // like a posted one.
    auto transactionOf = [&](int company, std::int64_t assetKey, int type) {
        return m_files[company]->db().ScalarInt(
            QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Asset_Seq = ? AND Transaction_Type = ?"),
            {static_cast<long long>(assetKey), type});
    };
    auto posted = [&](const QString &label, int company, std::int64_t assetKey, int type) {
        m_posted.insert(label, {company, transactionOf(company, assetKey, type)});
    };
    // Sets Asset_Rolled directly in the table before the asset's later transactions are posted;
    // A11 and B3 get this.
    auto rolled = [&](int company, std::int64_t assetKey) {
        m_files[company]->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1 WHERE Asset_Seq = ?"),
                                    {static_cast<long long>(assetKey)});
    };

    // --- A --------------------------------------------------------------------------------
    const auto a1 = asset(0, {"A1", "Plant and Equipment", ymd(2015, 7, 1), "11000"});
    const auto a2 = asset(0, {"A2", "Plant and Equipment", ymd(2015, 7, 1), "11000"});
    const auto a3 = asset(0, {"A3", "Plant and Equipment", ymd(2013, 7, 1), "22000"});
    const auto a4 = asset(0, {"A4", "Plant and Equipment", ymd(2015, 8, 1), "8800"});
    const auto a5 = asset(0, {"A5", "Office Equipment", ymd(2015, 7, 1), "5500"});
    const auto a6 = asset(0, {"A6", "Plant and Equipment", ymd(2015, 7, 1), "22000"});
    const auto a7 = asset(0, {"A7", "Plant and Equipment", ymd(2015, 7, 1), "22000"});
    const auto a8 = asset(0, {"A8", "Plant and Equipment", ymd(2015, 7, 1), "11000", 20});
    const auto a10 = asset(0, {"A10", "Plant and Equipment", ymd(2015, 7, 1), "880"});
    const auto a11 = asset(0, {"A11", "Plant and Equipment", ymd(2014, 7, 1), "11000", 20});
    const auto a12 = asset(0, {"A12", "Plant and Equipment", ymd(2015, 7, 1), "275"});
    const auto a13 = asset(0, {"A13", "Plant and Equipment", ymd(2015, 7, 1), "770"});
    const auto a14 = asset(0, {"A14", "Plant and Equipment", ymd(2015, 9, 1), "5500"});
    // Must run before A11's change of private use and adjustment are posted below.
    rolled(0, a11);
    posted(QStringLiteral("A acquisition"), 0, a1, TranAcquisition);
    posted(QStringLiteral("A acquisition with private use"), 0, a8, TranAcquisition);
    posted(QStringLiteral("A acquisition, full at purchase"), 0, a12, TranAcquisition);
    posted(QStringLiteral("A acquisition, earlier year"), 0, a3, TranAcquisition);
    posted(QStringLiteral("A low-value pool"), 0, a10, TranAssignLowValuePool);
    // A1 cost 11000 and is sold for 12100, giving the gain row; A2 with the same cost is sold for
    // 1100, giving the loss row.
    post(QStringLiteral("A voluntary disposal, gain"), 0, a1, {TranVoluntaryDisposal, ymd(2015, 12, 31), "12100"});
    post(QStringLiteral("A voluntary disposal, loss"), 0, a2, {TranVoluntaryDisposal, ymd(2015, 12, 31), "1100"});
    // The adjust callback runs after Enter and before posting, so the offset set by OffsetDisposal
    // is part of what gets posted.
    post(QStringLiteral("A involuntary disposal, offset"), 0, a3, {TranInvoluntaryDisposal, ymd(2015, 12, 31), "22000", true, -1, true},
         [&](TTransaction &t) { OffsetDisposal(t, *m_files[0], amount("1000"), a4, amount("3000")); });
    post(QStringLiteral("A write-off"), 0, a5, {TranWriteOff, ymd(2016, 3, 31)});
    // A6 goes down from 22000 to 15000 in September, and the disposal in March then starts from
    // the revalued figure.
    post(QStringLiteral("A revaluation down"), 0, a6, {TranRevalue, ymd(2015, 9, 30), "15000"});
    post(QStringLiteral("A disposal after revaluation"), 0, a6, {TranVoluntaryDisposal, ymd(2016, 3, 31), "16500"});
    post(QStringLiteral("A revaluation up"), 0, a7, {TranRevalue, ymd(2015, 9, 30), "25000"});
    post(QStringLiteral("A second element"), 0, a8, {TranSecondElement, Day(), "2200"});
    post(QStringLiteral("A low-value disposal"), 0, a10, {TranDisposalLowValuePooled, ymd(2016, 2, 1), "440"});
    // A11 was entered with 20 as its private-use figure and is changed to 30 here;
    // assetAndListUpdates reads back "30.0".
    post(QStringLiteral("A change of private use"), 0, a11, {TranChangePrivateUse, Day(), nullptr, true, 30});
    post(QStringLiteral("A adjustment"), 0, a11, {TranAdjustment, Day(), "500"});
    post(QStringLiteral("A write-off, full at purchase"), 0, a12, {TranWriteOff, ymd(2016, 3, 31)});
    post(QStringLiteral("A write-off, pooled"), 0, a13, {TranWriteOff, ymd(2016, 3, 31)});
    {
        // Settling the pending charge: an allocation to another asset, the rest not offset.
        Database &db = m_files[0]->db();
        // Exactly one pending charge is expected to exist at this point, left by the postings
        // above.
        const std::vector<PendingCharge> pending = LoadPendingCharges(db);
        QCOMPARE(pending.size(), std::size_t(1));
        ScriptedPrompter prompter;
        ClearBalanceEntries(db);
        const OpenFileState &s = m_files[0]->state();
        BalancingChargeSession session = BalancingChargeSession::ForPending(db, pending[0], false, s.FinYearStart);
        // All of the charge but 500 is to be offset, 1000 of it is allocated to A14, and the 500
        // passed to SettlePendingCharge below is the part not offset.
        QVERIFY(session.SetAmountToOffset(prompter, pending[0].amount - amount("500")));
        QVERIFY(session.ChooseAsset(prompter, 0, a14));
        session.SetAllocation(0, amount("1000"));
        QVERIFY(session.Accept(prompter));
        PostingAccounts accounts;
        InitPostingAccounts(db, accounts);
        const std::vector<std::int64_t> keys =
            SettlePendingCharge(db, accounts, pending[0], amount("500"), s.FinYearStart, s.FinYearEnd);
        QCOMPARE(keys.size(), std::size_t(2));
        m_posted.insert(QStringLiteral("A balancing charge, allocation"), {0, keys[0]});
        m_posted.insert(QStringLiteral("A balancing charge, not offset"), {0, keys[1]});
    }

    // --- B --------------------------------------------------------------------------------
    const auto b1 = asset(1, {"B1", "Plant and Equipment", ymd(2009, 2, 3), "22000"});
    // The fifth field (25 here, 10 for B3, and 30 given as a later field for B6) is passed into
    // AssetEntry as entered; company B's postings below depend on these values.
    const auto b2 = asset(1, {"B2", "Motor Vehicles", ymd(2011, 8, 1), "44000", 25});
    const auto b3 = asset(1, {"B3", "Plant and Equipment", ymd(2010, 3, 1), "11000", 10});
    const auto b4 = asset(1, {"B4", "Computer Software", ymd(2011, 9, 1), "8800", 0, true, MethodPooledSoftware});
    const auto b5 = asset(1, {"B5", "Plant and Equipment", ymd(1998, 3, 2), "42000"});
    const auto b6 = asset(1, {"B6", "Plant and Equipment", ymd(2010, 4, 1), "11000", 0, true, -1, 30});
    // B3 is marked rolled before its change of private use and pool adjustment are posted.
    rolled(1, b3);
    posted(QStringLiteral("B general pool, earlier year"), 1, b1, TranAssignGeneralPool);
    posted(QStringLiteral("B acquisition with private use"), 1, b2, TranAcquisition);
    posted(QStringLiteral("B general pool with private use"), 1, b2, TranAssignGeneralPool);
    posted(QStringLiteral("B software pool"), 1, b4, TranAssignSoftwarePool);
    posted(QStringLiteral("B long life pool"), 1, b6, TranAssignLongLifePool);
    post(QStringLiteral("B general pool disposal"), 1, b1, {TranDisposalGeneralPooled, ymd(2011, 11, 30), "5500"});
    post(QStringLiteral("B second element, pooled"), 1, b2, {TranSecondElementPooled, Day(), "3300"});
    post(QStringLiteral("B change of private use, pooled"), 1, b3, {TranChangePrivateUse, Day(), nullptr, true, 30});
    post(QStringLiteral("B pool adjustment"), 1, b3, {TranPoolAdjustment, Day(), "1000"});
    post(QStringLiteral("B involuntary disposal, indexed"), 1, b5, {TranInvoluntaryDisposal, ymd(2012, 1, 29), "49500", true, -1, true});
    post(QStringLiteral("B long life pool disposal"), 1, b6, {TranDisposalLongLifePooled, ymd(2012, 2, 1), "3300"});

    // --- C --------------------------------------------------------------------------------
    const auto c1 = asset(2, {"C1", "Plant and Equipment", ymd(2000, 8, 1), "880", 0, true, MethodPooledLowValue});
    const auto c2 = asset(2, {"C2", "Plant and Equipment", ymd(1998, 3, 2), "42000"});
    const auto c3 = asset(2, {"C3", "Plant and Equipment", ymd(2000, 10, 2), "33000"});
    const auto c4 = asset(2, {"C4", "Plant and Equipment", ymd(2000, 7, 3), "22000"});
    // Checks every asset entered so far in all three companies, since m_assets holds them all.
    for (auto it = m_assets.cbegin(); it != m_assets.cend(); ++it)
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
    posted(QStringLiteral("C low-value pool"), 2, c1, TranAssignLowValuePool);
    // The callback builds a balancing-charge session from the disposal's gain and reliefs and
    // offsets against C3. ApplyBalancingRelief must come before RecalculateTransaction so that the
    // recalculated lines carry the offset, which shows as DR8 CR3 in this row's expected tax
    // lines.
    post(QStringLiteral("C involuntary disposal, indexed, allocated"), 2, c2,
         {TranInvoluntaryDisposal, ymd(2001, 3, 1), "55000", true, -1, true}, [&](TTransaction &t) {
             const OpenFileState &s = m_files[2]->state();
             BalancingChargeSession session = BalancingChargeSession::ForDisposal(
                 m_files[2]->db(), t.Disposal(), t.assessableGain, t.thisYearRelief, t.nextYearRelief, s.LargeBusiness,
                 s.FinYearStart);
             ScriptedPrompter prompter;
             QVERIFY(session.ChooseAsset(prompter, 0, c3));
             QVERIFY(session.Accept(prompter));
             t.ApplyBalancingRelief(session.OffsetThisYear(), session.OffsetNextYear());
             t.RecalculateTransaction();
         });
    post(QStringLiteral("C voluntary disposal, loss"), 2, c4, {TranVoluntaryDisposal, ymd(2001, 3, 1), "5500"});
}

// Gathers the distinct Transaction_Type values across all three files; each listed number must
// appear in at least one of them.
void tst_Transaction::everyTypeIsPosted()
{
    QSet<int> types;
    for (const auto &f : m_files) {
        Statement s = f->db().prepare(QStringLiteral("SELECT DISTINCT Transaction_Type FROM tblTransaction"));
        while (s.next())
            types.insert(int(s.toInt(0)));
    }
    // The list names only the types the fixtures are meant to cover.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 17, 18, 20, 22, 23, 24, 25})
        QVERIFY2(types.contains(type), qPrintable(QString::number(type)));
}

// For each file, no journal may be unbalanced, and each transaction side must carry exactly one
// header line.
void tst_Transaction::everyJournalBalances()
{
    for (const auto &f : m_files) {
        QCOMPARE(UnbalancedJournals(f->db()), QStringList());
        // Every posted transaction starts each side with its header line.
        QCOMPARE(f->db().ScalarInt(QStringLiteral(
                     "SELECT COUNT(*) FROM (SELECT Journal_Transaction_Seq, Journal_Book_Tax FROM tblJournal"
                     " GROUP BY 1, 2 HAVING SUM(Journal_Account_Seq = 0 AND Journal_DR = 0 AND Journal_CR = 0) <> 1)")),
                 0);
    }
}

void tst_Transaction::lines_data()
{
    // Account types: 1 at cost, 2 bank, 3 accumulated depreciation, 4 low-value pool, 5 private
    // use, 7 depreciation expense, 8 profit, 9 loss, 10 revaluation reserve, 11 revaluation
    // expense, 12 revaluation gain, 13 indexation, 14 unclaimable depreciation, 15 unapportioned
    // balancing charge, 16 general pool, 17 long-life pool, 18 software pool, 19 GST collected,
    // 20 GST paid, 22 non-depreciable assets.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("tax");
    // Makes the label both the row name and the first column, so a failing row names its
    // transaction.
    auto row = [](const char *label, const char *book, const char *tax) {
        QTest::newRow(label) << QString::fromLatin1(label) << QString::fromLatin1(book) << QString::fromLatin1(tax);
    };
    row("A acquisition", "DR1 DR20 CR2", "DR1 DR20 CR2");
    row("A acquisition with private use", "DR1 DR20 CR2 DR1 CR20", "DR1 DR20 CR2 DR1 CR20");
    // For A12 the tax side writes the whole cost off at purchase, hence the extra DR7 CR3; the
    // book side does not.
    row("A acquisition, full at purchase", "DR1 DR20 CR2", "DR1 DR20 CR2 DR7 CR3");
    row("A acquisition, earlier year", "DR1 DR20 CR2 DR7 CR3 DR7 CR3", "DR1 DR20 CR2 DR7 CR3 DR7 CR3");
    row("A low-value pool", "", "DR4 CR1 DR7 CR4");
    row("A voluntary disposal, gain", "DR7 CR3 DR2 CR1 DR3 CR8 CR19", "DR7 CR3 DR2 CR1 DR3 CR8 CR19");
    row("A voluntary disposal, loss", "DR7 CR3 DR2 CR1 DR3 DR9 CR19", "DR7 CR3 DR2 CR1 DR3 DR9 CR19");
    row("A involuntary disposal, offset", "DR7 CR3 DR2 CR1 DR3 CR8 CR19",
        "DR7 CR3 DR2 CR1 DR3 CR8 CR19 DR8 CR15 DR8 CR3");
    row("A write-off", "DR7 CR3 CR1 DR3 DR9", "DR7 CR3 CR1 DR3 DR9");
    // A revaluation touches the book side only; the tax side is expected to be empty.
    row("A revaluation down", "DR7 CR3 DR11 CR10", "");
    // The revaluation leaves the revaluation account with the asset (DR10 after a fall).
    row("A disposal after revaluation", "DR7 CR3 DR2 CR1 DR10 DR3 CR8 CR19", "DR7 CR3 DR2 CR1 DR3 DR9 CR19");
    row("A revaluation up", "DR7 CR3 DR10 CR12", "");
    row("A second element", "DR1 DR20 CR2 DR1 CR20", "DR1 DR20 CR2 DR1 CR20");
    // A10 is in the low-value pool, so the tax side takes the proceeds out of the pool account
    // (CR4) and has no profit or loss line.
    row("A low-value disposal", "DR7 CR3 DR2 CR1 DR3 DR9 CR19", "DR2 CR19 CR4");
    row("A change of private use", "", "");
    row("A adjustment", "", "DR3 CR7");
    row("A write-off, full at purchase", "DR7 CR3 CR1 DR3 DR9", "DR7 CR3 CR1 DR3");
    // A13 is pooled, so its tax side is expected to be empty while the book side still writes it
    // off.
    row("A write-off, pooled", "DR7 CR3 CR1 DR3 DR9", "");
    row("A balancing charge, allocation", "", "DR15 CR3");
    row("A balancing charge, not offset", "", "DR15 CR8");
    // Pooled two years back: each earlier year's depreciation at its year end.
    // Each earlier year's depreciation at its year's end, then this year's on the opening balance.
    row("B general pool, earlier year", "", "DR16 CR1 DR7 CR16 DR7 CR16 DR7 CR16 DR7 CR16");
    row("B acquisition with private use", "DR1 DR20 CR2 DR1 CR20", "DR1 DR20 CR2 DR1 CR20");
    row("B general pool with private use", "", "DR16 DR5 CR1 DR7 CR16");
    row("B software pool", "", "DR18 CR1");
    // B6 gets three depreciation pairs where B1 in the general pool gets four.
    row("B long life pool", "", "DR17 CR1 DR7 CR17 DR7 CR17 DR7 CR17");
    row("B general pool disposal", "DR7 CR3 DR2 CR1 DR3 DR9 CR19", "DR2 CR19 CR16");
    row("B second element, pooled", "DR1 DR20 CR2 DR1 CR20", "DR16 DR5 DR20 CR2 DR16 DR5 CR20 DR7 CR16");
    // Private use rises: the adjustment leaves the pool for private use, and the year's
    // depreciation on it comes back into the pool.
    row("B change of private use, pooled", "", "CR16 DR5 CR7 DR16");
    row("B pool adjustment", "", "DR16 CR27 DR7 CR16");
    // Only the tax side carries the indexation credit (CR13) and the unapportioned balancing
    // charge (DR8 CR15).
    row("B involuntary disposal, indexed", "DR2 CR1 DR3 CR8 CR19", "DR7 CR3 DR2 CR1 DR3 CR8 CR13 CR19 DR8 CR15");
    row("B long life pool disposal", "DR7 CR3 DR2 CR1 DR3 DR9 CR19", "DR2 CR19 CR17");
    row("C low-value pool", "", "DR4 CR1 DR7 CR4");
    row("C involuntary disposal, indexed, allocated", "DR7 CR3 DR2 CR1 DR3 CR8 CR19",
        "DR7 CR3 DR2 CR19 CR1 DR3 CR8 CR13 DR8 CR3");
    row("C voluntary disposal, loss", "DR7 CR3 DR2 CR1 DR3 DR9 CR19", "DR7 CR3 DR2 CR19 CR1 DR3 DR9");
}

// Compares the line signature of each side of one posted transaction with the row's expected
// string.
void tst_Transaction::lines()
{
    QFETCH(QString, label);
    QFETCH(QString, book);
    QFETCH(QString, tax);
    // Fails with the label if initTestCase did not post it, instead of reading a default Posted
    // with key 0.
    QVERIFY2(m_posted.contains(label), qPrintable(label));
    const Posted p = m_posted.value(label);
    QVERIFY(p.key > 0);
    Database &db = m_files[p.company]->db();
    // An empty expected string requires the side to give an empty signature.
    QCOMPARE(LineSignature(db, p.key, SideBook), book);
    QCOMPARE(LineSignature(db, p.key, SideTax), tax);
}

void tst_Transaction::assetAndListUpdates()
{
    Database &db = m_files[0]->db();
    // Reads a column of one company-A asset; the column name is pasted into the SQL, and the asset
    // key comes from m_assets under "0/" + id.
    auto assetValue = [&](const char *column, const char *id) {
        return db.ScalarAmount(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM tblAsset WHERE Asset_Seq = ?"),
                               {static_cast<long long>(m_assets.value(QStringLiteral("0/") + QLatin1String(id)))});
    };
    // Same lookup against the asset-list row of list type 128 for the asset.
    auto listValue = [&](const char *column, const char *id) {
        return db.ScalarAmount(QStringLiteral("SELECT ") + QLatin1String(column)
                                   + QStringLiteral(" FROM tblAssetList WHERE AssetList_ListType = 128 AND AssetList_Asset_Seq = ?"),
                               {static_cast<long long>(m_assets.value(QStringLiteral("0/") + QLatin1String(id)))});
    };
    // The sold and written-off flags are read as amounts, so a set flag compares equal to the raw
    // value 1.
    const Money one = Money::fromRaw(1);
    QCOMPARE(assetValue("Asset_Sold", "A1"), one);
    // A1 was sold for 12100; the stored sale amount is 11000, which is 12100 less its GST of 1100
    // (one eleventh), matching the CR19 line of its disposal.
    QCOMPARE(assetValue("Asset_Sale_Amount", "A1"), amount("11000"));
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Asset_Date_Sold FROM tblAsset WHERE Asset_Seq = ?"),
                           {static_cast<long long>(m_assets.value(QStringLiteral("0/A1")))}),
             ymd(2015, 12, 31));
    QCOMPARE(listValue("AssetList_Sold", "A1"), one);
    QCOMPARE(listValue("AssetList_Sale_Amount", "A1"), amount("11000"));
    // Written-off flags are set on both the asset row and its list row.
    QCOMPARE(assetValue("Asset_Written_Off", "A5"), one);
    QCOMPARE(listValue("AssetList_Written_Off", "A5"), one);
    // A7's revaluation figure is stored as entered, 25000.
    QCOMPARE(assetValue("Asset_Last_Revalue", "A7"), amount("25000"));
    // 2,000.00 net and the private fifth of the 200.00 GST.
    QCOMPARE(assetValue("Asset_SEC_YTD", "A8"), amount("2040"));
    // The 500 adjustment posted on A11 accumulates into its year-to-date adjustment.
    QCOMPARE(assetValue("Asset_Adjustment_YTD", "A11"), amount("500"));
    QCOMPARE(db.ScalarText(QStringLiteral("SELECT Asset_Private_Use FROM tblAsset WHERE Asset_Seq = ?"),
                           {static_cast<long long>(m_assets.value(QStringLiteral("0/A11")))}),
             QStringLiteral("30.0"));
    // This year's private-use entry replaces nothing of the earlier ones.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ?"),
                          {static_cast<long long>(m_assets.value(QStringLiteral("0/A11")))}),
             2);
    // After a transaction of any type above 2, no such asset may still be editable.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Can_Edit = 1 AND Asset_Seq IN"
                                         " (SELECT Transaction_Asset_Seq FROM tblTransaction WHERE Transaction_Type > 2)")),
             0);
}

// The second change of private use in the same year replaces the first: the first transaction
// loses its journal, history and pool-journal rows, and only one private-use row starts at the
// year start. Posting the current percentage again writes nothing.
void tst_Transaction::privateUseChangeReplacesTheFirst()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2012, 6, true, false));
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2009, 3, 2), "22000", 10});
    QVERIFY(a > 0);
    // The asset is marked rolled before any change is posted, as in the fixtures.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1 WHERE Asset_Seq = ?"), {static_cast<long long>(a)});
    auto generalPool = [&] {
        const std::vector<PoolLedgerRow> rows = LoadPoolLedger(db, file->settings(), PoolGeneral, 2012);
        // Returns the first general-pool ledger row of 2012 as "adjustments/depreciation" to two
        // places, or an empty string when there is no row.
        return rows.empty() ? QString() : rows[0].adjustments.toPlain(2) + u'/' + rows[0].depreciation.toPlain(2);
    };
    const QString before = generalPool();

    const std::int64_t first = Post(*file, a, {TranChangePrivateUse, Day(), nullptr, true, 30});
    QVERIFY(first > 0);
    const QString afterFirst = generalPool();
    // The first change must move the pool figures, otherwise the replacement check below would
    // prove nothing.
    QVERIFY(afterFirst != before);
    const std::int64_t second = Post(*file, a, {TranChangePrivateUse, Day(), nullptr, true, 50});
    // The replacement gets a new, higher key instead of reusing the first one.
    QVERIFY(second > first);
    // One transaction of this type is left in the file after two changes were posted.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 23")), 1);
    // Each table name carries its own transaction-key column, so one query shape checks all three
    // tables for leftovers of the first change.
    for (const char *table : {"tblJournal WHERE Journal_Transaction_Seq", "tblHistory WHERE History_Transaction_Seq",
                              "tblPoolJournal WHERE PoolJournal_Transaction_Seq"})
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table) + QStringLiteral(" = ?"),
                              {static_cast<long long>(first)}),
                 0);
    // The pool year holds the second change only.
    const std::int64_t onlySecond = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = ?"),
                                                 {static_cast<long long>(second)});
    QCOMPARE(onlySecond, 1);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ? AND PrivateUse_From = ?"),
                          {static_cast<long long>(a), file->state().FinYearStart}),
             1);

    // The same percentage again posts nothing.
    const QString unchanged = DumpFile(db);
    TTransaction t(*file);
    Enter(t, a, {TranChangePrivateUse, Day(), nullptr, true, 50});
    // Posting returns 0 when the percentage equals the one already in force.
    QCOMPARE(t.PostTransaction(), std::int64_t(0));
    t.ResetTransaction(); // the scratch table is empty either way
    QCOMPARE(DumpFile(db), unchanged);
}

void tst_Transaction::availableTypesAndMessages()
{
    // Loads the asset and returns its available types, space-separated, then "/" and the type
    // selected after loading; an asset that fails to load gives an empty string.
    auto types = [&](int company, const char *id) {
        TTransaction t(*m_files[company]);
        const std::int64_t key = m_assets.value(QStringLiteral("%1/%2").arg(company).arg(QLatin1String(id)));
        if (!t.LoadTransactionAsset(key))
            return QString();
        QStringList names;
        for (int type : t.AvailableTransactionTypes())
            names << QString::number(type);
        return names.join(u' ') + u'/' + QString::number(t.type);
    };
    // A4, which was used in A3's offset disposal, offers the same types and default as untouched
    // A14.
    QCOMPARE(types(0, "A4"), QStringLiteral("3 4 6 7 20/3"));
    QCOMPARE(types(0, "A14"), QStringLiteral("3 4 6 7 20/3"));
    QCOMPARE(types(1, "B2"), QStringLiteral("17 6 7 22/17"));
    QCOMPARE(types(1, "B3"), QStringLiteral("17 6 7 23 22 25/17"));
    QCOMPARE(types(1, "B4"), QStringLiteral("6 7/6"));
    QCOMPARE(types(2, "C3"), QStringLiteral("3 4 6 7/3"));

    TTransaction t(*m_files[0]);
    // The readiness checks report the first missing field in order: asset, then type, then date.
    QCOMPARE(t.CheckReadyToPost(), QStringLiteral("Please select Asset."));
    QVERIFY(t.LoadTransactionAsset(m_assets.value(QStringLiteral("0/A1"))));
    QCOMPARE(t.CanTransactMessage(), QStringLiteral("This asset has been sold."));
    QVERIFY(t.LoadTransactionAsset(m_assets.value(QStringLiteral("0/A5"))));
    QCOMPARE(t.CanTransactMessage(), QStringLiteral("This asset has been written off."));
    QVERIFY(t.LoadTransactionAsset(m_assets.value(QStringLiteral("0/A14"))));
    QCOMPARE(t.CanTransactMessage(), QString());
    QCOMPARE(t.CheckReadyToPost(), QStringLiteral("Please select the Transaction Type."));
    t.SetType(TranVoluntaryDisposal);
    QCOMPARE(t.CheckReadyToPost(), QStringLiteral("Please enter the Transaction Date."));
    // A14 was acquired on 2015-09-01, so 2015-08-31 is rejected as too early and the acquisition
    // day itself is accepted.
    QCOMPARE(t.CheckTransactionDate(ymd(2015, 6, 30)), QStringLiteral("Transaction Date cannot be outside current financial year."));
    QCOMPARE(t.CheckTransactionDate(ymd(2015, 8, 31)),
             QStringLiteral("The Transaction Date cannot be earlier than the Acquisition date"));
    QCOMPARE(t.CheckTransactionDate(ymd(2015, 9, 1)), QString());
    QVERIFY(t.LoadTransactionAsset(m_assets.value(QStringLiteral("0/A11"))));
    // A11 was acquired in 2014 and has had two transactions entered with Day(), yet the latest
    // transaction date read back is 2015-07-01.
    QCOMPARE(t.latestTransactionDate, ymd(2015, 7, 1));
    QVERIFY(t.LoadTransactionAsset(m_assets.value(QStringLiteral("0/A7"))));
    // A7 has a revaluation on 2015-09-30, so any date before it breaks date order.
    QCOMPARE(t.CheckTransactionDate(ymd(2015, 9, 29)),
             QStringLiteral("There are other transactions past this date. Transactions must be processed in date order."));

    // The note shown for a building; the fixed dates of the second element and the tax code.
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    const std::int64_t building = EnterAsset(*file, {"1", "Buildings", ymd(2014, 9, 1), "110000"});
    TTransaction b(*file);
    QVERIFY(b.LoadTransactionAsset(building));
    ScriptedPrompter prompter;
    // Showing a building asset sends exactly one message through the prompter.
    b.ShowTransactionAsset(prompter);
    QCOMPARE(prompter.messages, QStringList{QStringLiteral(
                                    "Calculation of a gain or loss on the sale of a building is beyond the scope of this"
                                    " program.\nTo determine the correct gain or loss on the sale of this building please"
                                    " contact your accountant.")});
    // Selecting a second element fixes the date to the year start and sets the tax code to GST.
    b.SetType(TranSecondElement);
    QVERIFY(b.dateFixed);
    QCOMPARE(b.date, file->state().FinYearStart);
    QCOMPARE(b.tax.code, QStringLiteral("GST"));
    // Switching to a revaluation frees the date again and clears the tax key.
    b.SetType(TranRevalue);
    QVERIFY(!b.dateFixed);
    QCOMPARE(b.tax.key, std::int64_t(0));
}

// A preview writes only the preview table, and that table then holds the same lines, in the same
// order, as the posting that follows. A new asset's acquisition preview likewise writes nothing
// else, and leaves both of its sides balanced.
void tst_Transaction::previewWritesOnlyThePreview()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"});
    TTransaction t(*file);
    Enter(t, a, {TranInvoluntaryDisposal, ymd(2016, 1, 15), "30800", true, -1, true});
    // Clears the preview table before the baseline so that afterwards it holds only this preview's
    // lines.
    db.exec(QStringLiteral("DELETE FROM tblTranJournal"));
    const QString before = DumpFile(db);
    t.PreviewTransaction();
    // Only the preview table changed.
    auto withoutPreview = [](QString dump) {
        // Cuts the dump from the tblTranJournal section header up to the next section header, so
        // the preview rows are ignored.
        const qsizetype from = dump.indexOf(QStringLiteral("== tblTranJournal\n"));
        const qsizetype to = dump.indexOf(QStringLiteral("== "), from + 3);
        dump.remove(from, to - from);
        // Also strips any line of the form "tblTranJournal|" plus digits, so that such a line
        // about the preview table is not counted as a change.
        return dump.remove(QRegularExpression(QStringLiteral("\ntblTranJournal\\|\\d+")));
    };
    QCOMPARE(withoutPreview(DumpFile(db)), withoutPreview(before));
    // The preview holds the lines the posting writes, side by side.
    auto lines = [&](const QString &sql, const SqlParams &params) {
        QStringList out;
        Statement s = db.prepare(sql);
        s.bindAll(params);
        while (s.next())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(s.toInt(0)).arg(s.toInt(1)).arg(s.toMoney(2).toPlain(2), s.toMoney(3).toPlain(2),
                                                                                          s.toDay(4).toString());
        return out;
    };
    const QStringList preview = lines(QStringLiteral("SELECT TranJournal_Book_Tax, TranJournal_Account_Seq, TranJournal_DR,"
                                                     " TranJournal_CR, TranJournal_Date FROM tblTranJournal ORDER BY TranJournal_Seq"),
                                      {});
    QVERIFY(!preview.isEmpty());
    const std::int64_t key = t.PostTransaction();
    QVERIFY(key > 0);
    // Header lines (account 0) are left out because the preview holds only the real lines.
    QCOMPARE(lines(QStringLiteral("SELECT Journal_Book_Tax, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date FROM tblJournal"
                                  " WHERE Journal_Transaction_Seq = ? AND Journal_Account_Seq <> 0 ORDER BY Journal_Seq"),
                   {static_cast<long long>(key)}),
             preview);

    // The acquisition preview of a new asset writes nothing but the preview either.
    TAsset n(*file);
    QVERIFY(FillAsset(n, {"2", "Plant and Equipment", ymd(2014, 7, 1), "11000"}));
    const QString beforeAsset = DumpFile(db);
    n.PreviewAcquisitionJournal();
    QCOMPARE(withoutPreview(DumpFile(db)), withoutPreview(beforeAsset));
    // Counts the sides of the preview table whose debits equal their credits; 2 means both sides
    // are present and both balance.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT TranJournal_Book_Tax FROM tblTranJournal GROUP BY 1"
                                         " HAVING SUM(TranJournal_DR) = SUM(TranJournal_CR))")),
             2);
}

// Each row makes one table refuse writes. Three rows fail a disposal with a balancing allocation,
// and two fail the saving of a new pooled asset.
void tst_Transaction::failingPostingLeavesTheFileAsItWas_data()
{
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<bool>("assetSave");
    QTest::newRow("disposal, history line") << "tblHistory" << false;
    QTest::newRow("disposal, balancing row") << "tblBalance" << false;
    QTest::newRow("disposal, asset list mark") << "tblAssetList" << false;
    QTest::newRow("acquisition, pool journal") << "tblPoolJournal" << true;
    QTest::newRow("acquisition, journal line") << "tblJournal" << true;
}

void tst_Transaction::failingPostingLeavesTheFileAsItWas()
{
    QFETCH(QString, failingTable);
    QFETCH(bool, assetSave);
    QTemporaryDir dir;
    NewCompanyOptions o = CompanyOptions(2016, 6, false, false);
    o.pooling = true;
    auto file = MakeCompanyFile(dir.path(), o);
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"});
    const std::int64_t replacement = EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 8, 3), "11000"});
    QVERIFY(a > 0 && replacement > 0);

    TTransaction t(*file);
    // The disposal path offsets 1000 against the replacement asset so that posting also writes
    // balancing and asset-list rows.
    if (!assetSave) {
        Enter(t, a, {TranInvoluntaryDisposal, ymd(2016, 1, 15), "30800", true, -1, true});
        const OpenFileState &s = file->state();
        BalancingChargeSession session = BalancingChargeSession::ForDisposal(
            db, t.Disposal(), t.assessableGain, t.thisYearRelief, t.nextYearRelief, false, s.FinYearStart);
        ScriptedPrompter prompter;
        QVERIFY(session.ChooseAsset(prompter, 0, replacement));
        session.SetAllocation(0, amount("1000"));
        QVERIFY(session.Accept(prompter));
        t.ApplyBalancingRelief(session.OffsetThisYear(), session.OffsetNextYear());
        t.RecalculateTransaction();
    }
    // The asset-list table gets an UPDATE trigger because that step changes an existing row there;
    // every other table is made to fail on INSERT.
    const QString trigger = failingTable == u"tblAssetList" ? QStringLiteral("UPDATE") : QStringLiteral("INSERT");
    // RAISE(ABORT) makes SQLite refuse the write; the test expects this to surface as a DbError.
    db.exec(QStringLiteral("CREATE TRIGGER fail_here BEFORE ") + trigger + QStringLiteral(" ON ") + failingTable
            + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Taken after the trigger exists, so the only difference allowed afterwards is none at all.
    const QString before = DumpFile(db);
    bool refused = false;
    try {
        if (assetSave) {
            TAsset n(*file);
            QVERIFY(FillAsset(n, {"3", "Plant and Equipment", ymd(2015, 9, 1), "880"}));
            // An 880 asset on a company with pooling on must be pooled, so saving it writes to the
            // pool journal.
            QVERIFY(n.pooled);
            n.SaveAsset();
        } else {
            t.PostTransaction();
        }
    } catch (const DbError &) {
        refused = true;
    }
    QVERIFY(refused);
    // The whole posting or save must be undone, including rows written before the failing one.
    QCOMPARE(DumpFile(db), before);
}

// A revaluation posts depreciation up to its date; after the totals are rebuilt with the year's
// depreciation run, the book depreciation expense must equal the asset's year-to-date
// depreciation, not that plus the revaluation's share.
void tst_Transaction::revaluationDepreciationCountedOnce()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2015, 7, 1), "22000"});
    QVERIFY(Post(*file, a, {TranRevalue, ymd(2015, 12, 31), "15000"}) > 0);

    const OpenFileState &s = file->state();
    ScriptedPrompter prompter;
    // Recomputes the book-side totals to year end, with a depreciation journal run built from the
    // open year.
    RecomputeAccountTotals(db, s.FinYearEnd, s.FinYearStart, LedgerSides::Book,
                           DepreciationJournalRunFor(MakeFinYearContext(s), prompter));
    TAsset asset(*file);
    QVERIFY(asset.LoadAsset(a));
    const Money yearToDate = asset.BookDepreciationToDate(s.FinYearEnd).YearToDate;
    QVERIFY(yearToDate > Money());
    const AccountKey expense = DefaultAccountOf(db, AccountDepreciationExpense);
    const auto account = LoadAccount(db, expense);
    QVERIFY(account);
    // Debits less credits on the book side of the expense account give its net charge for the
    // year.
    QCOMPARE(account->drBook - account->crBook, yearToDate);
}

void tst_Transaction::acquisitionHistory()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    Database &db = file->db();
    // Lists the asset's history as "date description book/notional/actual/reduction", in date
    // order and then insertion order.
    auto history = [&](std::int64_t asset) {
        QStringList lines;
        Statement s = db.prepare(QStringLiteral("SELECT History_Date, History_Description, History_Book, History_Notional,"
                                                " History_Actual, History_Reduction FROM tblHistory WHERE History_Asset_Seq = ?"
                                                " ORDER BY History_Date, History_Seq"));
        s.bind(1, static_cast<long long>(asset));
        while (s.next())
            lines << QStringLiteral("%1 %2 %3/%4/%5/%6")
                         .arg(s.toDay(0).toString(), s.toText(1), s.toMoney(2).toPlain(2), s.toMoney(3).toPlain(2),
                              s.toMoney(4).toPlain(2), s.toMoney(5).toPlain(2));
        return lines;
    };
    // Written off at purchase on both sides this year: one line carries both amounts.
    TAsset full(*file);
    // The method is given to FillAsset and bookMethod is set to the same method, so both sides
    // write the asset off at purchase.
    QVERIFY(FillAsset(full, {"1", "Plant and Equipment", ymd(2015, 9, 1), "250", 0, false, MethodFullAtPurchase}));
    full.bookMethod = MethodFullAtPurchase;
    full.SaveAsset();
    QCOMPARE(history(full.seq), (QStringList{"01/09/2015 Asset Acquisition 250.00/250.00/250.00/250.00",
                                             "01/09/2015 Full Depreciation at Purchase -250.00/-250.00/-250.00/-250.00"}));
    // Acquired in the third year before this one: a line per earlier year with the book and the
    // tax amounts of that year (diminishing value over 10 years for tax, prime cost for book).
    const std::int64_t older = EnterAsset(*file, {"2", "Plant and Equipment", ymd(2012, 7, 1), "10000", 0, false, -1, 0,
                                                  BasisMonthly, "FRE"});
    // Book is prime cost at 1000 a year. Tax takes 20% of each year's opening balance: 2000 of
    // 10000, 1600 of 8000, then 1280 of 6400. The notional and actual columns show the tax amount,
    // and the reduction column stays 0.
    QCOMPARE(history(older), (QStringList{"01/07/2012 Asset Acquisition 10000.00/10000.00/10000.00/10000.00",
                                          "30/06/2013 Depreciation to 30/06/2013 -1000.00/-2000.00/-2000.00/0.00",
                                          "30/06/2014 Depreciation to 30/06/2014 -1000.00/-1600.00/-1600.00/0.00",
                                          "30/06/2015 Depreciation to 30/06/2015 -1000.00/-1280.00/-1280.00/0.00"}));
    // Entering the older asset also writes earlier years' journals, and these must balance.
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

FX_TEST_MAIN(tst_Transaction)
#include "tst_transaction.moc"
