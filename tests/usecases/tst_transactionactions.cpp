/*
 * Checks posting and deleting asset transactions through usecase::PostTransaction and
 * usecase::DeleteTransaction, and the journals, pool rows and asset fields these leave. Each test
 * builds a company file in a temporary folder, enters assets with EnterAsset and drives the
 * actions with a ScriptedPrompter whose recorded messages explain a failed check. The main
 * round-trip test posts each kind of transaction from a table and deletes it again, expecting a
 * ComparableDump equal to the one taken before posting. Other tests cover the refusals of a
 * delete, negative sale amounts, the tax-side lines of a pooled private-use change, the cost
 * credited on a later disposal, rollback when a statement fails, bank-account overrides,
 * TransactionValue and the acquisition journal preview.
 */
#include "../yearend/rolloverfixture.h"

#include "domain/transactionlist.h"
#include "ledger/journalpreview.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "usecases/ledgeractions.h"
#include "usecases/transactionactions.h"

#include <QTemporaryDir>

using namespace fx;
using namespace fx::test;

namespace {

// One round-trip case: the assets are entered in order, the first may be marked rolled, and then
// the input is posted and deleted.
struct RoundTrip
{
    // Used as the data row's name.
    const char *name;
    bool sbeCompany; // the SBE company of 2012, else a small business of 2016 with low-value pooling
    std::vector<AssetEntry> assets;
    bool rolled;     // the first asset was rolled into this year
    usecase::TransactionInput input;
};

// Builds a tax-inclusive input; the amount is parsed only when text is given, so write-offs and
// private-use changes carry none.
usecase::TransactionInput input(const char *assetId, int type, Day date, const char *amountText = nullptr)
{
    usecase::TransactionInput in;
    in.assetId = QString::fromLatin1(assetId);
    in.type = type;
    in.date = date;
    in.taxInclusive = true;
    if (amountText)
        in.amount = amount(amountText);
    return in;
}

// A new list on every call; the data function stores only each case's index and the test rebuilds
// the list and picks by it, so the order here is the row order.
std::vector<RoundTrip> roundTrips()
{
    std::vector<RoundTrip> r;
    r.push_back({"voluntary disposal", false, {{"1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}}, false,
                 input("1", TranVoluntaryDisposal, ymd(2015, 12, 31), "12100")});
    {
        // An involuntary disposal with its offset taken up: 3,000.00 of it is allocated to asset
        // "2", entered as the second asset of this case.
        usecase::TransactionInput in = input("1", TranInvoluntaryDisposal, ymd(2015, 12, 31), "22000");
        in.balancingOffset = true;
        in.balancing = usecase::BalancingInput{std::nullopt, {{QStringLiteral("2"), amount("3000")}}};
        r.push_back({"involuntary disposal, offset allocated to a replacement asset", false,
                     {{"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"}, {"2", "Plant and Equipment", ymd(2015, 8, 1), "8800"}},
                     false, in});
    }
    {
        usecase::TransactionInput in = input("1", TranWriteOff, ymd(2016, 3, 31));
        in.retain = true;
        r.push_back({"write-off", false, {{"1", "Office Equipment", ymd(2015, 7, 1), "5500"}}, false, in});
    }
    r.push_back({"revaluation", false, {{"1", "Plant and Equipment", ymd(2015, 7, 1), "22000"}}, false,
                 input("1", TranRevalue, ymd(2015, 9, 30), "15000")});
    r.push_back({"second element", false, {{"1", "Plant and Equipment", ymd(2015, 7, 1), "11000", 20}}, false,
                 input("1", TranSecondElement, Day(), "2200")});
    r.push_back({"low-value pooled disposal", false, {{"1", "Plant and Equipment", ymd(2015, 7, 1), "880"}}, false,
                 input("1", TranDisposalLowValuePooled, ymd(2016, 2, 1), "440")});
    {
        usecase::TransactionInput in = input("1", TranChangePrivateUse, Day());
        in.privateUse = 30;
        // rolled is set, so the asset is marked rolled and no longer editable before posting.
        r.push_back({"change of private use", false, {{"1", "Plant and Equipment", ymd(2014, 7, 1), "11000", 20}}, true, in});
    }
    r.push_back({"adjustment", false, {{"1", "Plant and Equipment", ymd(2014, 7, 1), "11000"}}, true,
                 input("1", TranAdjustment, Day(), "500")});
    // This and the next two cases use the 2012 SBE company, so the assets are dated in its years.
    r.push_back({"general pool disposal", true, {{"1", "Plant and Equipment", ymd(2009, 2, 3), "22000"}}, false,
                 input("1", TranDisposalGeneralPooled, ymd(2011, 11, 30), "5500")});
    r.push_back({"second element on a pooled asset", true, {{"1", "Motor Vehicles", ymd(2011, 8, 1), "44000", 25}}, false,
                 input("1", TranSecondElementPooled, Day(), "3300")});
    r.push_back({"pool adjustment", true, {{"1", "Plant and Equipment", ymd(2010, 3, 1), "11000", 10}}, true,
                 input("1", TranPoolAdjustment, Day(), "1000")});
    return r;
}

// Without sbe, a 2016 company with pooling switched on, which the low-value pooled disposal needs.
std::unique_ptr<AssetFile> makeFile(const QString &folder, bool sbe)
{
    if (sbe)
        return MakeCompanyFile(folder, CompanyOptions(2012, 6, true, false));
    NewCompanyOptions o = CompanyOptions(2016, 6, false, false);
    o.pooling = true;
    return MakeCompanyFile(folder, o);
}

// Keys are bound to SQL parameters as long long throughout.
long long sqlKey(std::int64_t k)
{
    return static_cast<long long>(k);
}

} // namespace

class tst_TransactionActions : public QObject
{
    Q_OBJECT

private slots:
    void postThenDeleteLeavesTheFileAsItWas_data();
    void postThenDeleteLeavesTheFileAsItWas();
    void refusals_data();
    void refusals();
    void saleAmountBelowNil_data();
    void saleAmountBelowNil();
    void privateUseChangeOfAPooledAsset_data();
    void privateUseChangeOfAPooledAsset();
    void disposalCreditsTheCostPosted_data();
    void disposalCreditsTheCostPosted();
    void failingStatementLeavesTheFileAsItWas();
    void revaluationUndoRestoresThePreviousOne();
    void assetHoldingAnOffsetStaysLocked();
    void bankOverrideMovesEveryBankLine();
    void transactionValues();
    void acquisitionPreviewAccountsUsedBySave();
};

void tst_TransactionActions::postThenDeleteLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("index");
    const std::vector<RoundTrip> cases = roundTrips();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

void tst_TransactionActions::postThenDeleteLeavesTheFileAsItWas()
{
    QFETCH(int, index);
    // The case is copied out of a temporary list rebuilt for this row.
    const RoundTrip c = roundTrips()[std::size_t(index)];
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), c.sbeCompany);
    QVERIFY(file);
    Database &db = file->db();
    std::int64_t first = 0;
    for (const AssetEntry &e : c.assets) {
        const std::int64_t k = EnterAsset(*file, e);
        QVERIFY(k > 0);
        // The first asset entered is remembered so a rolled case can mark it.
        if (first == 0)
            first = k;
    }
    if (c.rolled)
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1, Asset_Can_Edit = 0 WHERE Asset_Seq = ?"), {sqlKey(first)});
    const QString before = ComparableDump(db);

    ScriptedPrompter prompter;
    // On failure QVERIFY2 prints every message the action showed.
    const ActionResult posted = usecase::PostTransaction(*file, prompter, c.input);
    QVERIFY2(posted.done(), qPrintable(prompter.messages.join(u'\n')));
    QVERIFY(posted.key > 0);
    // Every journal of the file must still balance after the post.
    QCOMPARE(UnbalancedJournals(db), QStringList());
    // The post must change the file; otherwise the equality after the delete would prove nothing.
    QVERIFY(ComparableDump(db) != before);
    // The list kept in step keeps its stamp: the next open has nothing to rebuild.
    QVERIFY(AssetListIsCurrent(db));
    // The maintained rows must equal those a full rebuild would produce.
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));

    // A single Yes for the one confirmation the delete asks.
    prompter.answers = {Answer::Yes};
    // The second member is the asset-being-edited flag; the refusals test sets it to get its
    // message.
    const ActionResult deleted = usecase::DeleteTransaction(*file, prompter, {posted.key, false});
    QVERIFY2(deleted.done(), qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(prompter.questions, QStringList{QStringLiteral("Are you sure you want to delete this Transaction?")});
    const QString after = ComparableDump(db);
    if (after != before) {
        // The first differing line says what the undo missed.
        const QStringList a = after.split(u'\n'), b = before.split(u'\n');
        // Lines are compared up to the shorter dump, then the counts, so lines missing or left
        // over at the end show as a size difference.
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            QCOMPARE(a[i], b[i]);
        QCOMPARE(a.size(), b.size());
    }
}

void tst_TransactionActions::refusals_data()
{
    // Selects which setup the refusals test performs before trying the delete.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("acquisition") << "acquisition" << "Cannot delete Asset Aquisitions.";
    QTest::newRow("not the last") << "not the last"
                                  << "There are transactions that occured after this transaction. Only the last transaction"
                                     " can be deleted.";
    QTest::newRow("earlier year") << "earlier year" << "Only current year transactions can be deleted.";
    // The asset costs 880.00 here, so entering it makes a low-value pool transaction this year.
    QTest::newRow("pool assignment of this year") << "low-value pool" << "This transaction cannot be deleted";
    QTest::newRow("SBE pool assignment") << "general pool" << "A \"Assign Asset to General SBE Pool\" transaction cannot be deleted.";
    QTest::newRow("asset being edited") << "editing"
                                        << "Cannot delete transactions while an asset is being edited. Please close asset"
                                           " information form.";
    QTest::newRow("no right to delete") << "no right" << "Your password does not allow deleting records.";
    // Answering No refuses without any message; value(0) of the empty list gives the empty text
    // expected.
    QTest::newRow("answered No") << "no" << QString();
}

void tst_TransactionActions::refusals()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Only the general-pool row uses the 2012 SBE company; its asset is dated within that
    // company's year.
    auto file = makeFile(dir.path(), what == u"general pool");
    QVERIFY(file);
    Database &db = file->db();
    const bool sbe = what == u"general pool";
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", sbe ? ymd(2011, 7, 1) : ymd(2015, 7, 1),
                                              what == u"low-value pool" ? "880" : "22000"});
    QVERIFY(a > 0);
    ScriptedPrompter prompter;
    // By default the delete targets the latest transaction, the one EnterAsset made, for the
    // acquisition and pool rows.
    std::int64_t key = db.ScalarInt(QStringLiteral("SELECT MAX(Transaction_Seq) FROM tblTransaction"));
    // These rows need a revaluation to delete, which in the other cases would pass every check.
    if (what == u"not the last" || what == u"earlier year" || what == u"editing" || what == u"no right" || what == u"no") {
        const ActionResult r = usecase::PostTransaction(*file, prompter, input("1", TranRevalue, ymd(2015, 9, 30), "15000"));
        QVERIFY(r.done());
        key = r.key;
        if (what == u"not the last") {
            // A later revaluation makes the first one no longer the last.
            QVERIFY(usecase::PostTransaction(*file, prompter, input("1", TranRevalue, ymd(2015, 10, 31), "14000")).done());
        } else if (what == u"earlier year") {
            // Moving the revaluation to 30 June 2015 puts it before this file's year, whose assets
            // date from July 2015.
            db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Date = ? WHERE Transaction_Seq = ?"),
                    {ymd(2015, 6, 30), sqlKey(key)});
        } else if (what == u"no right") {
            // The right is removed in the open file's state, not in the database.
            file->state().Rights.CanDelete = false;
        }
    }
    // The snapshot is taken after the setup, so only the delete itself must leave no change.
    const QString before = ComparableDump(db);
    // Messages from the setup posts are cleared so value(0) is the delete's own message.
    prompter.messages.clear();
    prompter.answers = {what == u"no" ? Answer::No : Answer::Yes};
    const ActionResult r = usecase::DeleteTransaction(*file, prompter, {key, what == u"editing"});
    QVERIFY(!r.done());
    QCOMPARE(prompter.messages.value(0), message);
    // A refused delete leaves every table as it was.
    QCOMPARE(ComparableDump(db), before);
}

// A change of private use of an asset in the general SBE pool moves the pool account as it moves
// the pool ledger: the adjustment out of the pool into private use, and this year's depreciation
// (second-year rate 30 %) on it back. The asset (100,000.00 without GST, bought on 1 August 2018
// by a small business entity) opens 2019-20 at 85,000.00, and the rollover took 25,500.00 of
// depreciation on it; its private use is raised from none.
void tst_TransactionActions::privateUseChangeOfAPooledAsset_data()
{
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QString>("pool");
    // 20 % of 85,000.00 is 17,000.00; 30 % of it 5,100.00: 85,000.00 - 17,000.00 - (25,500.00 - 5,100.00).
    QTest::newRow("raised to 20 %") << 20.0
                                    << QStringList{"1-2820 CR 17000.00", "3-1400 DR 17000.00", "6-1300 CR 5100.00",
                                                   "1-2820 DR 5100.00"}
                                    << "open 85000.00 pooled 0.00 adj -17000.00 dep 20400.00 sales 0.00";
    // 42,500.00 and 12,750.00: the pool closes at half of 85,000.00 less 30 %, 29,750.00.
    QTest::newRow("raised to 50 %") << 50.0
                                    << QStringList{"1-2820 CR 42500.00", "3-1400 DR 42500.00", "6-1300 CR 12750.00",
                                                   "1-2820 DR 12750.00"}
                                    << "open 85000.00 pooled 0.00 adj -42500.00 dep 12750.00 sales 0.00";
    // Ten points or less moves nothing.
    QTest::newRow("raised to 10 %") << 10.0 << QStringList()
                                    << "open 85000.00 pooled 0.00 adj 0.00 dep 25500.00 sales 0.00";
}

void tst_TransactionActions::privateUseChangeOfAPooledAsset()
{
    QFETCH(double, privateUse);
    QFETCH(QStringList, journal);
    QFETCH(QString, pool);
    QTemporaryDir dir;
    // An SBE company for 2019; the asset bought in 2018 belongs to the year before it.
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2019, 6, true, false));
    QVERIFY(file);
    // 110,000.00 with GST is the 100,000.00 without GST that the figures above start from.
    QVERIFY(EnterAsset(*file, {"1", "Plant and Equipment", ymd(2018, 8, 1), "110000"}) > 0);
    ScriptedPrompter prompter;
    // The rollover moves the asset into the general pool for 2019-20; the file is reopened before
    // the checks.
    QCOMPARE(Roll(*file, prompter).status, ActionStatus::Done);
    Reopen(file);
    // The pool row before the change: the 85,000.00 opening and 25,500.00 depreciation the data
    // rows start from.
    QCOMPARE(PoolRow(*file, PoolGeneral, 2020), QStringLiteral("open 85000.00 pooled 0.00 adj 0.00 dep 25500.00 sales 0.00"));

    usecase::TransactionInput in = input("1", TranChangePrivateUse, Day());
    in.privateUse = privateUse;
    const ActionResult posted = usecase::PostTransaction(*file, prompter, in);
    QVERIFY2(posted.done(), qPrintable(prompter.messages.join(u'\n')));
    QStringList lines;
    // Only lines with Journal_Book_Tax = 1 and a nonzero side, in the order they were posted.
    Statement s = file->db().prepare(QStringLiteral(
        "SELECT Account_Number, Journal_DR, Journal_CR FROM tblJournal INNER JOIN tblAccount"
        " ON Journal_Account_Seq = Account_Seq WHERE Journal_Transaction_Seq = ? AND Journal_Book_Tax = 1"
        " AND (Journal_DR <> 0 OR Journal_CR <> 0) ORDER BY Journal_Seq"));
    s.bindAll({sqlKey(posted.key)});
    while (s.next()) {
        // A line with a nonzero debit is shown as DR with that amount, any other as CR with its
        // credit.
        const bool debit = !s.toMoney(1).isZero();
        lines << QStringLiteral("%1 %2 %3").arg(s.toText(0), debit ? u"DR" : u"CR", (debit ? s.toMoney(1) : s.toMoney(2)).toPlain(2));
    }
    QCOMPARE(lines, journal);
    QCOMPARE(PoolRow(*file, PoolGeneral, 2020), pool);
    // The books are checked after the change; each difference's text is collected so a failure
    // shows what disagrees.
    const ActionOutcome<LedgerCheckResult> check = usecase::CheckBooks(*file, prompter);
    QVERIFY(check.done());
    QStringList differences;
    for (const LedgerDifference &d : check.detail.differences)
        differences << d.text();
    QCOMPARE(differences, QStringList());
}

// A disposal in a later year credits the cost the asset was posted at, though its cost worked
// out again today would differ: a car whose GST claim was capped at the GST in the 2009-10 car
// limit (57,180.00: 5,198.18) after the rollover put the 2010-11 limit (57,466.00: 5,224.18)
// on the tax code, or an asset whose private use has risen since (a fifth of its 1,000.00 GST).
void tst_TransactionActions::disposalCreditsTheCostPosted_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("privateUse"); // after the rollover; 0: unchanged
    QTest::addColumn<QString>("credited");
    // 110,000.00 less 5,198.18; worked out again it would be 104,775.82.
    QTest::newRow("car limit refreshed") << 2010 << "Motor Vehicles" << "110000" << 0.0 << "104801.82";
    // 11,000.00 less 1,000.00; worked out again with 20 % private use it would be 10,200.00.
    QTest::newRow("private use raised") << 2016 << "Plant and Equipment" << "11000" << 20.0 << "10000.00";
}

void tst_TransactionActions::disposalCreditsTheCostPosted()
{
    QFETCH(int, year);
    QFETCH(QString, group);
    QFETCH(QString, cost);
    QFETCH(double, privateUse);
    QFETCH(QString, credited);
    QTemporaryDir dir;
    // A company of the given year; the asset is bought on 1 August of the year before and rolled
    // into it.
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(year, 6, false, true));
    QVERIFY(file);
    const QByteArray costText = cost.toLatin1();
    const std::int64_t key = EnterAsset(*file, {"1", group, ymd(year - 1, 8, 1), costText.constData()});
    QVERIFY(key > 0);
    ScriptedPrompter prompter;
    QCOMPARE(Roll(*file, prompter).status, ActionStatus::Done);
    Reopen(file);
    // The private-use change is posted after the rollover and before the sale, so the cost worked
    // out again would differ.
    if (privateUse > 0) {
        usecase::TransactionInput change = input("1", TranChangePrivateUse, Day());
        change.privateUse = privateUse;
        QVERIFY(usecase::PostTransaction(*file, prompter, change).done());
    }
    const ActionResult sold =
        usecase::PostTransaction(*file, prompter, input("1", TranVoluntaryDisposal, ymd(year, 9, 1), "5500"));
    QVERIFY2(sold.done(), qPrintable(prompter.messages.join(u'\n')));
    // Both the book and the tax side must credit the same amount.
    for (int side : {int(SideBook), int(SideTax)}) {
        // Sums the credits of this sale to accounts whose names end in " at Cost".
        const Money credit = file->db().ScalarAmount(
            QStringLiteral("SELECT SUM(Journal_CR) FROM tblJournal INNER JOIN tblAccount ON Journal_Account_Seq = Account_Seq"
                           " WHERE Journal_Transaction_Seq = ? AND Journal_Book_Tax = ? AND Account_Name LIKE '% at Cost'"),
            {sqlKey(sold.key), side});
        QCOMPARE(credit.toPlain(2), credited);
    }
    const ActionOutcome<LedgerCheckResult> check = usecase::CheckBooks(*file, prompter);
    QVERIFY(check.done());
    // The books still agree after the disposal.
    QVERIFY(check.detail.agrees());
}

// A disposal's proceeds cannot be below nil: every disposal type refuses a negative sale
// amount, with or without its tax, and posts nothing; a sale for nil posts.
void tst_TransactionActions::saleAmountBelowNil_data()
{
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<bool>("refused");

    QTest::newRow("voluntary") << false << "22000" << int(TranVoluntaryDisposal) << "-1100" << true << true;
    // Tax-exclusive and a single cent below nil, the smallest negative amount.
    QTest::newRow("involuntary, without tax") << false << "22000" << int(TranInvoluntaryDisposal) << "-0.01" << false << true;
    QTest::newRow("low-value pooled") << false << "880" << int(TranDisposalLowValuePooled) << "-440" << true << true;
    QTest::newRow("general pooled") << true << "22000" << int(TranDisposalGeneralPooled) << "-5500" << true << true;
    // Nil itself is allowed and must post.
    QTest::newRow("sold for nil") << false << "22000" << int(TranVoluntaryDisposal) << "0" << true << false;
}

void tst_TransactionActions::saleAmountBelowNil()
{
    QFETCH(bool, sbe);
    QFETCH(QString, cost);
    QFETCH(int, type);
    QFETCH(QString, sale);
    QFETCH(bool, inclusive);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), sbe);
    QVERIFY(file);
    Database &db = file->db();
    const QByteArray costText = cost.toLatin1();
    QVERIFY(EnterAsset(*file, {"1", "Plant and Equipment", sbe ? ymd(2011, 7, 1) : ymd(2015, 7, 1), costText.constData()}) > 0);
    const QString before = ComparableDump(db);
    const QByteArray saleText = sale.toLatin1();
    usecase::TransactionInput in = input("1", type, sbe ? ymd(2011, 11, 30) : ymd(2015, 12, 31), saleText.constData());
    in.taxInclusive = inclusive;
    ScriptedPrompter prompter;
    const ActionResult r = usecase::PostTransaction(*file, prompter, in);
    // The nil row only needs the post to succeed.
    if (!refused) {
        QVERIFY2(r.done(), qPrintable(prompter.messages.join(u'\n')));
        return;
    }
    QVERIFY(!r.done());
    // Exactly one message, and the file is left as it was.
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("The sale amount cannot be less than nil.")});
    QCOMPARE(ComparableDump(db), before);
}

void tst_TransactionActions::failingStatementLeavesTheFileAsItWas()
{
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), false);
    Database &db = file->db();
    QVERIFY(EnterAsset(*file, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"}) > 0);
    QVERIFY(EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 8, 1), "8800"}) > 0);
    // The disposal writes balancing rows, including those the trigger below guards.
    usecase::TransactionInput in = input("1", TranInvoluntaryDisposal, ymd(2015, 12, 31), "22000");
    in.balancingOffset = true;
    in.balancing = usecase::BalancingInput{std::nullopt, {{QStringLiteral("2"), amount("3000")}}};
    ScriptedPrompter prompter;
    const ActionResult posted = usecase::PostTransaction(*file, prompter, in);
    QVERIFY(posted.done());
    // The last statement of the undo fails: the balancing rows of the sold asset stay.
    db.exec(QStringLiteral("CREATE TRIGGER fail_here BEFORE DELETE ON tblBalance WHEN OLD.Balance_Asset_Seq = 0"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The snapshot is taken with the trigger in place, after the post.
    const QString before = ComparableDump(db);
    prompter.answers = {Answer::Yes};
    const ActionResult r = usecase::DeleteTransaction(*file, prompter, {posted.key, false});
    // Failed, not Refused: every check passed and a statement failed.
    QCOMPARE(int(r.status), int(ActionStatus::Failed));
    QCOMPARE(prompter.messages.last(), QStringLiteral("Deleting the transaction failed: refused\nNothing was changed."));
    // The statements of the undo that ran before the failing one are rolled back too.
    QCOMPARE(ComparableDump(db), before);
}

void tst_TransactionActions::revaluationUndoRestoresThePreviousOne()
{
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), false);
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2015, 7, 1), "22000"});
    ScriptedPrompter prompter;
    // Two revaluations; deleting the second must bring back the first one's amount and date.
    QVERIFY(usecase::PostTransaction(*file, prompter, input("1", TranRevalue, ymd(2015, 9, 30), "15000")).done());
    const ActionResult second = usecase::PostTransaction(*file, prompter, input("1", TranRevalue, ymd(2015, 12, 31), "12000"));
    QVERIFY(second.done());
    prompter.answers = {Answer::Yes};
    QVERIFY(usecase::DeleteTransaction(*file, prompter, {second.key, false}).done());
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT Asset_Last_Revalue FROM tblAsset WHERE Asset_Seq = ?"), {sqlKey(a)}),
             amount("15000"));
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Asset_Last_Revalue_Date FROM tblAsset WHERE Asset_Seq = ?"), {sqlKey(a)}),
             ymd(2015, 9, 30));
}

// A replacement asset holding another disposal's offset keeps its acquisition locked when its
// own later transaction is deleted.
void tst_TransactionActions::assetHoldingAnOffsetStaysLocked()
{
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), false);
    Database &db = file->db();
    QVERIFY(EnterAsset(*file, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"}) > 0);
    // The replacement asset receives 3,000.00 of the disposal's offset.
    const std::int64_t replacement = EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 8, 1), "8800"});
    usecase::TransactionInput disposal = input("1", TranInvoluntaryDisposal, ymd(2015, 12, 31), "22000");
    disposal.balancingOffset = true;
    disposal.balancing = usecase::BalancingInput{std::nullopt, {{QStringLiteral("2"), amount("3000")}}};
    ScriptedPrompter prompter;
    QVERIFY(usecase::PostTransaction(*file, prompter, disposal).done());
    // A later transaction of the replacement's own, the one deleted below.
    const ActionResult revalued = usecase::PostTransaction(*file, prompter, input("2", TranRevalue, ymd(2016, 1, 31), "5000"));
    QVERIFY(revalued.done());
    prompter.answers = {Answer::Yes};
    QVERIFY(usecase::DeleteTransaction(*file, prompter, {revalued.key, false}).done());
    // Asset_Can_Edit stays 0 after that delete, because the offset is still held.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT Asset_Can_Edit FROM tblAsset WHERE Asset_Seq = ?"), {sqlKey(replacement)}), 0);
}

void tst_TransactionActions::bankOverrideMovesEveryBankLine()
{
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), false);
    Database &db = file->db();
    QVERIFY(EnterAsset(*file, {"1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}) > 0);
    // The loan account is one the bank line may be redirected to.
    const std::int64_t bank = db.ScalarInt(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Type = ?"),
                                           {int(AccountLoan)});
    QVERIFY(bank > 0);
    usecase::TransactionInput in = input("1", TranVoluntaryDisposal, ymd(2015, 12, 31), "12100");
    // The override names a side, a posting slot and the account to use.
    in.accounts = {{SideTax, SlotBank, bank}};
    ScriptedPrompter prompter;
    const ActionResult posted = usecase::PostTransaction(*file, prompter, in);
    QVERIFY2(posted.done(), qPrintable(prompter.messages.join(u'\n')));
    // The distinct account keys of one side and account type, comma-separated; empty when there
    // are none.
    auto accountsOf = [&](int side, int type) {
        return db.ScalarText(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT j.Journal_Account_Seq) FROM tblJournal j"
                                            " JOIN tblAccount a ON a.Account_Seq = j.Journal_Account_Seq"
                                            " WHERE j.Journal_Transaction_Seq = ? AND j.Journal_Book_Tax = ? AND a.Account_Type = ?"),
                             {sqlKey(posted.key), side, type});
    };
    // Every bank line of the tax side moved; the book side kept the bank account.
    QCOMPARE(accountsOf(SideTax, AccountBank), QString());
    QCOMPARE(accountsOf(SideTax, AccountLoan), QString::number(bank));
    QVERIFY(!accountsOf(SideBook, AccountBank).isEmpty());
    QCOMPARE(accountsOf(SideBook, AccountLoan), QString());
    // A slot whose account the preview does not let the user change is refused.
    QVERIFY(EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 7, 1), "11000"}) > 0);
    usecase::TransactionInput wrong = input("2", TranVoluntaryDisposal, ymd(2015, 12, 31), "12100");
    // The accumulated depreciation slot on the book side is one whose account cannot be changed.
    wrong.accounts = {{SideBook, SlotAccumulatedDepreciation, bank}};
    prompter.messages.clear();
    QVERIFY(!usecase::PostTransaction(*file, prompter, wrong).done());
    // The message names the refused slot by its number.
    QVERIFY(prompter.messages.value(0).startsWith(QStringLiteral("The account of posting slot 3 cannot be changed")));
}

void tst_TransactionActions::transactionValues()
{
    TransactionValueInputs v;
    v.saleAmount = amount("11000");
    v.taxAmount = amount("1100");
    v.type = TranVoluntaryDisposal;
    // Tax-exclusive the value is the sale amount alone; tax-inclusive adds the tax: 11,000.00 +
    // 1,100.00 = 12,100.00.
    QCOMPARE(*TransactionValue(v), amount("11000"));
    v.taxInclusive = true;
    QCOMPARE(*TransactionValue(v), amount("12100"));
    v.type = TranAdjustment;
    v.taxInclusive = false;
    v.secNewOav = amount("900");
    v.secOav = amount("1000");
    v.assessableGain = amount("50");
    // The expected -150.00 matches 900.00 - 1,000.00 - 50.00.
    QCOMPARE(*TransactionValue(v), amount("-150"));
    v.type = 19;
    // Type 19 gives no value.
    QVERIFY(!TransactionValue(v));
    v.type = TranWriteOff;
    // A write-off is valued at nil.
    QCOMPARE(*TransactionValue(v), Money());
}

// The asset window's journal preview: a bank line redirected there is posted so by the save.
void tst_TransactionActions::acquisitionPreviewAccountsUsedBySave()
{
    QTemporaryDir dir;
    auto file = makeFile(dir.path(), false);
    Database &db = file->db();
    const std::int64_t loan =
        db.ScalarInt(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Type = ?"), {int(AccountLoan)});
    // TAsset works on the open file; FillAsset fills it as the asset window would.
    TAsset a(*file);
    QVERIFY(FillAsset(a, {"1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}));
    // The preview writes its journal lines to tblTranJournal, from where the bank slot's account
    // is read.
    a.PreviewAcquisitionJournal();
    const std::int64_t bank = db.ScalarInt(
        QStringLiteral("SELECT TranJournal_Account_Seq FROM tblTranJournal WHERE TranJournal_Account_Type = ?"), {int(SlotBank)});
    QVERIFY(bank > 0 && bank != loan);
    // Only the book side's bank line is moved to the loan account.
    ChangePreviewAccount(db, SideBook, bank, loan);
    // Called before SaveAsset so the save posts with the edited preview accounts.
    a.UsePreviewAccounts();
    a.SaveAsset();
    auto count = [&](int side, std::int64_t account) {
        return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblJournal WHERE Journal_Book_Tax = ? AND Journal_Account_Seq = ?"),
                            {side, sqlKey(account)});
    };
    // The book side posted to the loan account instead of the bank; the tax side kept the bank
    // account.
    QCOMPARE(count(SideBook, loan), 1);
    QCOMPARE(count(SideBook, bank), 0);
    QCOMPARE(count(SideTax, bank), 1);
}

FX_TEST_MAIN(tst_TransactionActions)
#include "tst_transactionactions.moc"
