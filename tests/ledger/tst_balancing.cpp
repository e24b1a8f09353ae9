/*
 * Qt Test cases for balancing charges on disposed assets: due dates, the interactive session that
 * chooses replacement assets and allocates the offset, its checks on Accept, posting and settling
 * the tblBalance ledger, the end-of-year gate with compaction, and deleting a disposal. init opens
 * a fresh company file for each test and each data row, then adds asset "100", kept in m_sold, as
 * the asset sold in every case. A disposal built by soldAt goes to BalancingChargeSession or
 * PostDisposalBalancing, and the rows these write to tblBalance, tblTransaction, tblJournal and
 * tblHistory are read back through the same Database. The file's financial year runs from 1 July
 * 2015 to 30 June 2016, as the transaction dates below show.
 */
#include "testsupport.h"

#include "ledger/balancing.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

namespace {

Money M(const char *text)
{
    // The parsed value is dereferenced unchecked, so every text passed here must be valid money.
    return *Money::parse(QString::fromLatin1(text));
}

Day ymd(int y, int m, int d)
{
    return Day::fromYmd(y, m, d);
}

// An asset row with what the balancing checks read.
struct Candidate
{
    const char *id;
    Day acquired;
    // Fields are filled in declaration order, so a candidate that sets sold must also spell out
    // cost, notional value and method.
    const char *cost = "1000";
    const char *notionalWdv = "0";
    int taxMethod = MethodDiminishingValue;
    bool sold = false;
    bool writtenOff = false;
    bool pooled = false;
    double privateUse = 0;
};

std::int64_t addAsset(Database &db, const Candidate &c)
{
    // Each asset goes into group 1 as editable, with the description "Asset " plus its ID;
    // okChecks relies on that description in its messages.
    db.exec(QStringLiteral("INSERT INTO tblAsset (Asset_Asset_Type, Asset_ID, Asset_Description, Asset_Group_Seq,"
                           " Asset_Date_Acquired, Asset_Cost, Asset_Tax_Notional_OWDV, Asset_Tax_Depreciation_Method,"
                           " Asset_Sold, Asset_Written_Off, Asset_Pooled, Asset_Private_Use, Asset_Can_Edit)"
                           " VALUES (128, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {QString::fromLatin1(c.id), QStringLiteral("Asset ") + QLatin1String(c.id), c.acquired, M(c.cost),
             M(c.notionalWdv), c.taxMethod, c.sold, c.writtenOff, c.pooled, c.privateUse});
    return db.lastInsertId();
}

QStringList ledgerRows(Database &db)
{
    QStringList rows;
    // Rows come in insertion order, each as sold key, asset key (0 when unallocated), amount to
    // two places, due date, transaction type and transaction key, so a test can compare the whole
    // ledger as strings.
    Statement s = db.prepare(QStringLiteral("SELECT Balance_Sold_Seq, Balance_Asset_Seq, Balance_Amount, Balance_Due_Date,"
                                            " Balance_Transaction_Type, Balance_Transaction_Seq FROM tblBalance ORDER BY rowid"));
    while (s.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(s.toInt(0))
                    .arg(s.toInt(1))
                    .arg(s.toMoney(2).toPlain(2), s.toDay(3).toString())
                    .arg(s.toInt(4))
                    .arg(s.toInt(5));
    return rows;
}

} // namespace

class tst_Balancing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dueDates_data();
    void dueDates();
    void choosingAReplacementAsset_data();
    void choosingAReplacementAsset();
    void gridRows();
    void largeBusinessAllocations();
    void largeBusinessSharesAddUpToTheOffset();
    void amountToOffset();
    void okChecks_data();
    void okChecks();
    void disposalAndSettlement();
    void yearEndGateAndCompaction();
    void deletingTheDisposal();

private:
    BalancingDisposal soldAt(Day date, int type);

    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
    std::int64_t m_sold = 0;
};

void tst_Balancing::init()
{
    // A static counter gives every init a new file name, which matters because data-driven slots
    // call init once per row; the previous file is released first.
    static int made = 0;
    m_file.reset();
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(2016, 6, false, false), QStringLiteral("%1.dat").arg(++made));
    QVERIFY(m_file);
    // The sold asset: ID "100", acquired 1 July 2013, cost 20,000.00, notional written-down value
    // 9,000.00.
    m_sold = addAsset(m_file->db(), {"100", ymd(2013, 7, 1), "20000", "9000"});
}

BalancingDisposal tst_Balancing::soldAt(Day date, int type)
{
    // The due date is worked out from the file's year end as for a small business, whatever size
    // the session is given.
    return BalancingDisposalFor(m_file->db(), m_sold, date, type, BalancingDueDate(m_file->state().FinYearEnd, false, type));
}

void tst_Balancing::dueDates_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("type");
    QTest::addColumn<Day>("due");
    // With the year ending 30 June 2016, a large business owes both kinds at the next year end,
    // and only a small voluntary disposal (type 3) gets a further year.
    QTest::newRow("large, voluntary") << true << 3 << ymd(2017, 6, 30);
    QTest::newRow("large, involuntary") << true << 4 << ymd(2017, 6, 30);
    QTest::newRow("small, voluntary") << false << 3 << ymd(2018, 6, 30);
    QTest::newRow("small, involuntary") << false << 4 << ymd(2017, 6, 30);
}

void tst_Balancing::dueDates()
{
    QFETCH(bool, large);
    QFETCH(int, type);
    QTEST(BalancingDueDate(ymd(2016, 6, 30), large, type), "due");
}

void tst_Balancing::choosingAReplacementAsset_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("candidate"); // index into the candidates below; -1 the sold asset itself
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    const QString question = QStringLiteral("The acquisition date of the asset selected to offset the balancing charge is"
                                            " outside the scope of the rule applicable.  Do you still want to continue?");
    // Each refusal shows one message and leaves the row empty; the date rule instead asks a
    // question whose answer decides.
    QTest::newRow("itself") << false << 4 << -1 << true << false << "Cannot allocate asset balancing charge to itself.";
    QTest::newRow("already selected") << false << 4 << 0 << true << false << "This Asset is already selected.";
    QTest::newRow("non-depreciable") << false << 4 << 1 << true << false
                                     << "This Asset is non-depreciable and cannot be used for balancing charge.";
    QTest::newRow("full at purchase") << false << 4 << 2 << true << false
                                      << "This Asset is fully depreciated at purchase and cannot be used for balancing charge.";
    QTest::newRow("sold") << false << 4 << 3 << true << false
                          << "This Asset is already sold and cannot be used to offset the balancing charge.";
    QTest::newRow("written off") << false << 4 << 4 << true << false
                                 << "This Asset is written off and cannot be used for balancing charge.";
    QTest::newRow("pooled") << false << 4 << 5 << true << false << "This Asset is pooled and cannot be used for balancing charge.";
    QTest::newRow("private use") << false << 4 << 6 << true << false
                                 << "This asset has a private use component and cannot be used for balancing charge.";
    // The earlier offset to candidate 7 (asset "8") is refused only for a small involuntary
    // disposal; the small voluntary row below accepts it.
    QTest::newRow("small, involuntary, used before") << false << 4 << 7 << true << false
                                                     << "This Asset is already used for balancing charge.";
    // Candidate 8 (asset "9", acquired 1 August 2013) is outside the date scope for a small
    // involuntary disposal and for a large business, so the question is asked; a small voluntary
    // disposal has no date rule.
    QTest::newRow("small, involuntary, old, declined") << false << 4 << 8 << false << false << question;
    QTest::newRow("small, involuntary, old, accepted") << false << 4 << 8 << true << true << question;
    QTest::newRow("small, voluntary, old: no date rule") << false << 3 << 8 << false << true << QString();
    QTest::newRow("small, voluntary, used before") << false << 3 << 7 << false << true << QString();
    QTest::newRow("large, voluntary, old, declined") << true << 3 << 8 << false << false << question;
    // Candidate 9, acquired 1 March 2015, is inside the large-business scope and passes with no
    // question.
    QTest::newRow("large, recent") << true << 3 << 9 << false << true << QString();
}

void tst_Balancing::choosingAReplacementAsset()
{
    QFETCH(bool, large);
    QFETCH(int, type);
    QFETCH(int, candidate);
    QFETCH(bool, answerYes);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    Database &db = m_file->db();
    // The data rows pick candidates by position in this array, so the order here must match them.
    const std::int64_t keys[] = {
        addAsset(db, {"1", ymd(2015, 8, 1)}),
        addAsset(db, {"2", ymd(2015, 8, 1), "1000", "0", MethodNonDepreciable}),
        addAsset(db, {"3", ymd(2015, 8, 1), "1000", "0", MethodFullAtPurchase}),
        addAsset(db, {"4", ymd(2015, 8, 1), "1000", "0", 0, true}),
        addAsset(db, {"5", ymd(2015, 8, 1), "1000", "0", 0, false, true}),
        addAsset(db, {"6", ymd(2015, 8, 1), "1000", "0", MethodPooledLowValue, false, false, true}),
        addAsset(db, {"7", ymd(2015, 8, 1), "1000", "0", 0, false, false, false, 10}),
        addAsset(db, {"8", ymd(2015, 8, 1)}),
        addAsset(db, {"9", ymd(2013, 8, 1), "5000", "3000"}),
        addAsset(db, {"10", ymd(2015, 3, 1)}),
    };
    // Asset 8 received an offset earlier.
    db.exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Asset_Seq, Balance_Amount) VALUES (99, ?, ?)"),
            {static_cast<long long>(keys[7]), M("-1")});
    // Gain and amount to offset are both 5,000.00, for a sale on 15 January 2016 of the given
    // disposal type.
    BalancingChargeSession s = BalancingChargeSession::ForDisposal(db, soldAt(ymd(2016, 1, 15), type), M("5000"), Money(),
                                                                   M("5000"), large, m_file->state().FinYearStart);
    ScriptedPrompter prompter;
    prompter.answers = {answerYes ? Answer::Yes : Answer::No};
    // Row 0 takes candidate 0 first, which makes candidate 0 the "already selected" case and lets
    // AppendRowAfterLast add row 1.
    QVERIFY(s.ChooseAsset(prompter, 0, keys[0]));
    s.AppendRowAfterLast();
    QCOMPARE(int(s.rows().size()), 2);
    const std::int64_t chosen = candidate < 0 ? m_sold : keys[candidate];
    QCOMPARE(s.ChooseAsset(prompter, 1, chosen), accepted);
    // Messages and questions are joined so each row checks that exactly one of them, or nothing,
    // was shown.
    const QStringList said = prompter.messages + prompter.questions;
    QCOMPARE(said, message.isEmpty() ? QStringList() : QStringList{message});
    // A refused or declined choice leaves row 1 with asset key 0.
    QCOMPARE(s.rows()[1].assetSeq, accepted ? chosen : 0);
    if (accepted) {
        // An accepted row shows the asset ID in FormatAssetID form and carries what the asset
        // received before: -1.00 for candidate 7, nothing for the others.
        QCOMPARE(s.rows()[1].assetId, FormatAssetID(db.ScalarText(QStringLiteral("SELECT Asset_ID FROM tblAsset WHERE Asset_Seq = ?"),
                                                                  {static_cast<long long>(chosen)})));
        QCOMPARE(s.rows()[1].previouslyReceived, chosen == keys[7] ? M("-1") : Money());
    }
}

void tst_Balancing::gridRows()
{
    Database &db = m_file->db();
    const std::int64_t a = addAsset(db, {"0042", ymd(2015, 8, 1)});
    // The pending charge of 800.00 is taken for a small business (false).
    BalancingChargeSession s = BalancingChargeSession::ForPending(db, {soldAt(ymd(2016, 1, 15), 4), M("800")}, false,
                                                                  m_file->state().FinYearStart);
    // Typed IDs match with or without leading zeros, so "42" and "0000000042" both find asset
    // "0042", while an unknown ID gives 0.
    QCOMPARE(s.AssetKeyForTypedId(QStringLiteral("42")), a);
    QCOMPARE(s.AssetKeyForTypedId(QStringLiteral("0000000042")), a);
    QCOMPARE(s.AssetKeyForTypedId(QStringLiteral("43")), std::int64_t(0));
    s.AppendRowAfterLast(); // nothing chosen yet: no new row
    QCOMPARE(int(s.rows().size()), 1);
    ScriptedPrompter prompter;
    QVERIFY(s.ChooseAsset(prompter, 0, a));
    // The pending amount is both the gain and the amount to offset; the prefill is at most that.
    QCOMPARE(s.PrefillAllocation(0), M("800"));
    s.RemoveRow(0); // the only row is cleared
    QCOMPARE(int(s.rows().size()), 1);
    QVERIFY(!s.rows()[0].hasAsset());
}

void tst_Balancing::largeBusinessAllocations()
{
    Database &db = m_file->db();
    const std::int64_t a = addAsset(db, {"1", ymd(2015, 8, 1), "3000"});
    const std::int64_t b = addAsset(db, {"2", ymd(2015, 9, 1), "1000"});
    const std::int64_t older = addAsset(db, {"3", ymd(2015, 3, 1), "4000", "300"});
    BalancingChargeSession s = BalancingChargeSession::ForDisposal(db, soldAt(ymd(2016, 1, 15), 4), M("2000"), Money(),
                                                                   M("2000"), true, m_file->state().FinYearStart);
    ScriptedPrompter prompter;
    QVERIFY(s.ChooseAsset(prompter, 0, a));
    s.AppendRowAfterLast();
    QVERIFY(s.ChooseAsset(prompter, 1, b));
    // Shares follow cost for a large business: assets of 3,000.00 and 1,000.00 split the 2,000.00
    // offset into 1,500.00 and 500.00.
    QCOMPARE(s.rows()[0].allocated, M("1500"));
    QCOMPARE(s.rows()[1].allocated, M("500"));
    s.SetAllocation(0, M("1")); // computed, not typed
    QCOMPARE(s.rows()[0].allocated, M("1500"));
    // The allowed charge of both current-year assets together is their combined cost, 4,000.00.
    QCOMPARE(s.TotalAllowedCharge(), M("4000"));
    // An older asset's share is capped by its written-down value.
    s.AppendRowAfterLast();
    QVERIFY(s.ChooseAsset(prompter, 2, older));
    // Asset "3", acquired before the year start, joins at cost 4,000.00: shares are now taken over
    // 8,000.00, giving 2,000.00 * 3,000 / 8,000 = 750.00, then 250.00, and 1,000.00 for the older
    // asset, which its written-down 300.00 caps.
    QCOMPARE(s.rows()[0].allocated, M("750"));
    QCOMPARE(s.rows()[1].allocated, M("250"));
    QCOMPARE(s.rows()[2].allocated, M("300"));
    // The 700.00 cut off by the cap (1,000.00 - 300.00) is carried to next year.
    QCOMPARE(s.OffsetNextYear(), M("700"));
    QVERIFY(s.Accept(prompter));
    // Accept writes one tblBalance entry per allocated row.
    QCOMPARE(LoadBalanceEntries(db).size(), std::size_t(3));
}

void tst_Balancing::largeBusinessSharesAddUpToTheOffset()
{
    // Three equal shares of $200 are $66.67 each when rounded alone, a cent more than the offset.
    Database &db = m_file->db();
    const std::int64_t ids[] = {addAsset(db, {"1", ymd(2015, 8, 1)}), addAsset(db, {"2", ymd(2015, 8, 1)}),
                                addAsset(db, {"3", ymd(2015, 8, 1)})};
    BalancingChargeSession s = BalancingChargeSession::ForDisposal(db, soldAt(ymd(2016, 1, 15), 4), M("200"), Money(),
                                                                   M("200"), true, m_file->state().FinYearStart);
    ScriptedPrompter prompter;
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            s.AppendRowAfterLast();
        QVERIFY(s.ChooseAsset(prompter, row, ids[row]));
    }
    // The three rounded shares still total 200.00 this year, so one of them carries a cent less.
    QCOMPARE(s.OffsetThisYear(), M("200"));
    for (const BalancingAllocation &r : s.rows())
        QVERIFY(r.allocated == M("66.67") || r.allocated == M("66.66"));
    // With the shares adding up, Accept finds nothing to report.
    QVERIFY(s.Accept(prompter));
    QVERIFY(prompter.messages.isEmpty());
}

void tst_Balancing::amountToOffset()
{
    BalancingChargeSession s = BalancingChargeSession::ForDisposal(m_file->db(), soldAt(ymd(2016, 1, 15), 4), M("10000"),
                                                                   Money(), M("10000"), false, m_file->state().FinYearStart);
    ScriptedPrompter prompter;
    // One cent above the gain is refused with a message, and the previous 10,000.00 is kept.
    QVERIFY(!s.SetAmountToOffset(prompter, M("10000.01")));
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("Value of the offset cannot be greater than Assessible Gain")});
    QCOMPARE(s.amountToOffset(), M("10000"));
    QVERIFY(s.SetAmountToOffset(prompter, M("7000")));
    // Offsetting 7,000.00 of a 10,000.00 gain leaves 3,000.00 assessable.
    QCOMPARE(s.assessableGainAfterOffset(), M("3000"));
}

void tst_Balancing::okChecks_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("current");  // allocation to an asset of this year (cost 3,000.00, received -500.00)
    QTest::addColumn<QString>("older");    // allocation to an older asset (value 2,000.00)
    QTest::addColumn<QString>("message");
    const QString to = QStringLiteral("Allocated Balancing Charge to asset: ");
    QTest::newRow("more than the amount to offset") << "1000" << "600" << "600"
                                                    << "Allocated Balancing Charge cannot be greater than Amount to Offset.";
    // The allowed charge counts what the asset received before: 3,000.00 - 500.00.
    QTest::newRow("above the allowed charge") << "5000" << "2500.01" << "100" << to + "Asset 1 cannot be greater than Allowed Charge.";
    // Both rows sit exactly at their limits, 2,500.00 and 2,000.00, and their 4,500.00 stays
    // within the 5,000.00 offset, so Accept passes.
    QTest::newRow("at the allowed charge") << "5000" << "2500" << "2000" << QString();
    QTest::newRow("negative") << "5000" << "-1" << "100" << to + "Asset 1 cannot be negative.";
    QTest::newRow("zero") << "5000" << "0" << "100" << to + "Asset 1 must have a value.";
    QTest::newRow("older, above its value") << "5000" << "100" << "2000.01" << to + "Asset 2 cannot be greater than Allowed Charge.";
    QTest::newRow("older, negative") << "5000" << "100" << "-5" << to + "Asset 2 cannot be negative.";
    QTest::newRow("older, zero") << "5000" << "100" << "0" << to + "Asset 2 must have a value.";
}

void tst_Balancing::okChecks()
{
    QFETCH(QString, offset);
    QFETCH(QString, current);
    QFETCH(QString, older);
    QFETCH(QString, message);
    Database &db = m_file->db();
    // Asset "1" is of this year with cost 3,000.00; asset "2" was acquired 1 August 2014, before
    // the year start, with a written-down value of 2,000.00.
    const std::int64_t a = addAsset(db, {"1", ymd(2015, 8, 1), "3000"});
    const std::int64_t b = addAsset(db, {"2", ymd(2014, 8, 1), "9000", "2000"});
    db.exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Asset_Seq, Balance_Amount) VALUES (99, ?, ?)"),
            {static_cast<long long>(a), M("-500")});
    // A small business with a voluntary disposal (type 3), so neither asset meets the date rule.
    BalancingChargeSession s = BalancingChargeSession::ForDisposal(db, soldAt(ymd(2016, 1, 15), 3), M("5000"), Money(),
                                                                   M("5000"), false, m_file->state().FinYearStart);
    ScriptedPrompter prompter;
    prompter.answers = {Answer::Yes};
    QVERIFY(s.SetAmountToOffset(prompter, *Money::parse(offset)));
    QVERIFY(s.ChooseAsset(prompter, 0, a));
    s.AppendRowAfterLast();
    QVERIFY(s.ChooseAsset(prompter, 1, b));
    // The empty third row this leaves is ignored by Accept, which writes two entries on success.
    s.AppendRowAfterLast();
    s.SetAllocation(0, *Money::parse(current));
    s.SetAllocation(1, *Money::parse(older));
    QCOMPARE(s.Accept(prompter), message.isEmpty());
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // A refused Accept writes no entries at all.
    QCOMPARE(LoadBalanceEntries(db).size(), std::size_t(message.isEmpty() ? 2 : 0));
}

void tst_Balancing::disposalAndSettlement()
{
    Database &db = m_file->db();
    const OpenFileState &state = m_file->state();
    const std::int64_t replacement = addAsset(db, {"7", ymd(2015, 9, 1), "8000"});
    // Replacement asset "7" is of this year; asset "8" was acquired 1 September 2014 with a
    // written-down value of 6,000.00.
    const std::int64_t older = addAsset(db, {"8", ymd(2014, 9, 1), "8000", "6000"});
    // A disposal of gain 10,000.00 offsetting 7,000.00 with no allocation: rows +10,000.00 and
    // -3,000.00, pending 7,000.00, the 7,000.00 moved to "Unapportioned Balancing Charge".
    db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date) VALUES (?, 4, ?)"),
            {static_cast<long long>(m_sold), ymd(2016, 1, 15)});
    const std::int64_t disposal = db.lastInsertId();
    PostingAccounts accounts;
    // Posting accounts are read from the file, then those of group 1, which the assets belong to.
    InitPostingAccounts(db, accounts);
    LoadGroupAccounts(db, accounts, 1);
    const BalancingDisposal d = soldAt(ymd(2016, 1, 15), 4);
    ClearBalanceEntries(db);
    PostDisposalBalancing(db, accounts, disposal, d, {M("10000"), Money(), M("7000"), M("3000")}, state.FinYearStart);
    // Both rows are due 30 June 2017, a year after the year end for this small involuntary
    // disposal, and point at the disposal transaction.
    QCOMPARE(ledgerRows(db), (QStringList{QStringLiteral("%1 0 10000.00 30/06/2017 4 %2").arg(m_sold).arg(disposal),
                                          QStringLiteral("%1 0 -3000.00 30/06/2017 4 %2").arg(m_sold).arg(disposal)}));
    std::vector<PendingCharge> pending = LoadPendingCharges(db);
    QCOMPARE(pending.size(), std::size_t(1));
    QCOMPARE(pending[0].amount, M("7000"));
    // The sold asset's ID comes back padded to ten digits.
    QCOMPARE(pending[0].disposal.soldId, QStringLiteral("0000000100"));

    // Settled: 4,000.00 to a replacement of this year and 1,500.00 to an older one; of the 7,000.00
    // 6,000.00 stays offset, 1,000.00 is taxed after all.
    BalancingChargeSession s = BalancingChargeSession::ForPending(db, pending[0], false, state.FinYearStart);
    ScriptedPrompter prompter;
    prompter.answers = {Answer::Yes, Answer::Yes};
    QVERIFY(s.SetAmountToOffset(prompter, M("6000")));
    QVERIFY(s.ChooseAsset(prompter, 0, replacement));
    s.SetAllocation(0, M("4000"));
    s.AppendRowAfterLast();
    QVERIFY(s.ChooseAsset(prompter, 1, older));
    s.SetAllocation(1, M("1500"));
    QVERIFY(s.Accept(prompter));
    // The taxed part is the pending amount less the offset, 7,000.00 - 6,000.00 = 1,000.00; the
    // keys come back as replacement, older asset, then taxed remainder.
    const std::vector<std::int64_t> keys =
        SettlePendingCharge(db, accounts, pending[0], pending[0].amount - s.amountToOffset(), state.FinYearStart, state.FinYearEnd);
    QCOMPARE(keys.size(), std::size_t(3));
    // 500.00 stays pending: 7,000.00 - 4,000.00 - 1,500.00 - 1,000.00.
    QCOMPARE(LoadPendingCharges(db)[0].amount, M("500"));
    // mid(2) skips the two disposal rows; each settlement row is negative, and the taxed one has
    // no asset (0).
    QCOMPARE(ledgerRows(db).mid(2), (QStringList{QStringLiteral("%1 %2 -4000.00 30/06/2017 4 %3").arg(m_sold).arg(replacement).arg(keys[0]),
                                                 QStringLiteral("%1 %2 -1500.00 30/06/2017 4 %3").arg(m_sold).arg(older).arg(keys[1]),
                                                 QStringLiteral("%1 0 -1000.00 30/06/2017 4 %2").arg(m_sold).arg(keys[2])}));
    // Each is a "Balancing Charge" transaction: the older asset's dated the first day of the year.
    QStringList transactions;
    // Rows are ordered by asset key then date, so the sold asset's row comes first.
    Statement t = db.prepare(QStringLiteral("SELECT Transaction_Asset_Seq, Transaction_Type, Transaction_Description, Transaction_Date,"
                                            " Transaction_Balance_Offset FROM tblTransaction WHERE Transaction_Seq >= ? ORDER BY 1, 4"));
    t.bind(1, static_cast<long long>(keys[0]));
    while (t.next())
        transactions << QStringLiteral("%1 %2 %3 %4 %5").arg(t.toInt(0)).arg(t.toInt(1)).arg(t.toText(2), t.toDay(3).toString(),
                                                                                              t.toMoney(4).toPlain(2));
    // The taxed part is dated the year end with no offset, and the replacement's transaction is
    // dated its acquisition.
    QCOMPARE(transactions, (QStringList{QStringLiteral("%1 9 Balancing Charge 30/06/2016 0.00").arg(m_sold),
                                        QStringLiteral("%1 9 Balancing Charge 01/09/2015 4000.00").arg(replacement),
                                        QStringLiteral("%1 9 Balancing Charge 01/07/2015 1500.00").arg(older)}));
    // Journals: "Unapportioned Balancing Charge" to accumulated depreciation and to profit.
    auto lines = [&](std::int64_t key) {
        QStringList out;
        // Only tax-book lines (Journal_Book_Tax = 1) are read, in posting order.
        Statement j = db.prepare(QStringLiteral("SELECT Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date FROM tblJournal"
                                                " WHERE Journal_Transaction_Seq = ? AND Journal_Book_Tax = 1 ORDER BY Journal_Seq"));
        j.bind(1, static_cast<long long>(key));
        while (j.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(j.toInt(0)).arg(j.toMoney(1).toPlain(2), j.toMoney(2).toPlain(2), j.toDay(3).toString());
        return out;
    };
    // Each transaction opens with a zero line on account 0 at the year end; the replacement's
    // debit and credit are dated its acquisition, the taxed part's the year end.
    QCOMPARE(lines(keys[0]), (QStringList{"0 0.00 0.00 30/06/2016", "15 4000.00 0.00 01/09/2015", "3 0.00 4000.00 01/09/2015"}));
    QCOMPARE(lines(keys[2]), (QStringList{"0 0.00 0.00 30/06/2016", "15 1000.00 0.00 30/06/2016", "8 0.00 1000.00 30/06/2016"}));
    // The older asset's settlement leaves two history rows.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblHistory WHERE History_Transaction_Seq = ?"),
                          {static_cast<long long>(keys[1])}),
             2);
    // A replacement asset can no longer be re-posted.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT Asset_Can_Edit FROM tblAsset WHERE Asset_Seq = ?"),
                          {static_cast<long long>(replacement)}),
             0);
    // Only an asset that received an allocation counts; the sold asset does not.
    QVERIFY(AssetReceivedBalancingCharge(db, replacement));
    QVERIFY(!AssetReceivedBalancingCharge(db, m_sold));
}

void tst_Balancing::yearEndGateAndCompaction()
{
    Database &db = m_file->db();
    const OpenFileState &state = m_file->state();
    const std::int64_t replacement = addAsset(db, {"7", ymd(2015, 9, 1), "8000"});
    const std::int64_t otherSold = addAsset(db, {"101", ymd(2013, 7, 1), "5000"});
    auto row = [&](std::int64_t sold, std::int64_t asset, const char *amount, Day due) {
        // Each call adds a row for a sale on 15 January 2016 with fixed ID, description and
        // transaction fields; asset 0 marks an unallocated amount.
        db.exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Sold_ID, Balance_Sold_Description,"
                               " Balance_Sold_Date_Sold, Balance_Asset_Seq, Balance_Amount, Balance_Due_Date,"
                               " Balance_Transaction_Type, Balance_Transaction_Seq) VALUES (?, 'S', 'Sold', ?, ?, ?, ?, 4, 9)"),
                {static_cast<long long>(sold), ymd(2016, 1, 15), static_cast<long long>(asset), M(amount), due});
    };
    // Due after this year: no gate.
    row(m_sold, 0, "10000", ymd(2017, 6, 30));
    row(m_sold, replacement, "-6000", ymd(2017, 6, 30));
    // These rows net to 4,000.00 but fall due 30 June 2017, after this year end, so they cannot
    // block it.
    QVERIFY(!HasPendingBalancingCharges(db, state.FinYearEnd));
    // Due this year and settled: no gate; pending: the gate.
    row(otherSold, 0, "500", ymd(2016, 6, 30));
    // 500.00 left unsettled and due at this year end blocks the End of Year process.
    QVERIFY(HasPendingBalancingCharges(db, state.FinYearEnd));
    QCOMPARE(PendingBalancingChargesMessage(),
             QStringLiteral("There are pending balancing charges due this financial year.\n"
                            "You must settle balancing charges before you can run End of Year process."));
    // A matching -500.00 row nets the other sale to zero, which lifts the gate.
    row(otherSold, 0, "-500", ymd(2016, 6, 30));
    QVERIFY(!HasPendingBalancingCharges(db, state.FinYearEnd));

    // At the year end the received offsets become part of the asset's cost adjustment and the
    // pending disposal continues as one line of 4,000.00.
    CompactBalancingLedger(db);
    // Compaction folds m_sold's rows into one 4,000.00 line with no asset or transaction key,
    // drops the other sale whose rows net to zero, and writes the replacement's -6,000.00 into its
    // cost adjustment.
    QCOMPARE(ledgerRows(db), QStringList{QStringLiteral("%1 0 4000.00 30/06/2017 4 0").arg(m_sold)});
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT Asset_Cost_Balancing_Adjustment FROM tblAsset WHERE Asset_Seq = ?"),
                             {static_cast<long long>(replacement)}),
             M("-6000"));
}

void tst_Balancing::deletingTheDisposal()
{
    Database &db = m_file->db();
    const OpenFileState &state = m_file->state();
    const std::int64_t replacement = addAsset(db, {"7", ymd(2015, 9, 1), "8000"});
    // Setting a tax WDV date on the replacement lets the test see it cleared after deletion.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Tax_Date = ? WHERE Asset_Seq = ?"),
            {ymd(2016, 6, 30), static_cast<long long>(replacement)});
    db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date) VALUES (?, 4, ?)"),
            {static_cast<long long>(m_sold), ymd(2016, 1, 15)});
    const std::int64_t disposal = db.lastInsertId();
    PostingAccounts accounts;
    InitPostingAccounts(db, accounts);
    const BalancingDisposal d = soldAt(ymd(2016, 1, 15), 4);
    ClearBalanceEntries(db);
    // A gain of 5,000.00, all of it offset and none taxed, so the whole amount is pending.
    PostDisposalBalancing(db, accounts, disposal, d, {M("5000"), Money(), M("5000"), Money()}, state.FinYearStart);
    // Settled later against the replacement: a transaction of its own.
    BalancingChargeSession s = BalancingChargeSession::ForPending(db, LoadPendingCharges(db)[0], false, state.FinYearStart);
    ScriptedPrompter prompter;
    QVERIFY(s.ChooseAsset(prompter, 0, replacement));
    s.SetAllocation(0, M("2000"));
    QVERIFY(s.Accept(prompter));
    // Settling with no taxed amount returns the replacement's transaction key first.
    const std::int64_t settlement =
        SettlePendingCharge(db, accounts, LoadPendingCharges(db)[0], Money(), state.FinYearStart, state.FinYearEnd).at(0);

    // Deleting the disposal empties tblBalance and removes the settlement transaction with its
    // journal and history rows.
    DeleteDisposalBalancing(db, disposal, m_sold);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblBalance")), 0);
    for (const char *sql : {"SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Seq = ?",
                            "SELECT COUNT(*) FROM tblJournal WHERE Journal_Transaction_Seq = ?",
                            "SELECT COUNT(*) FROM tblHistory WHERE History_Transaction_Seq = ?"})
        QCOMPARE(db.ScalarInt(QString::fromLatin1(sql), {static_cast<long long>(settlement)}), 0);
    // The replacement is depreciated again before its figures are trusted.
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Asset_WDV_Tax_Date FROM tblAsset WHERE Asset_Seq = ?"),
                           {static_cast<long long>(replacement)}),
             Day());
}

FX_TEST_MAIN(tst_Balancing)
#include "tst_balancing.moc"
