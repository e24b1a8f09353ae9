#include "postingfixture.h"

#include "depreciation/runs.h"
#include "ledger/accounts.h"
#include "ledger/balances.h"
#include "ledger/posting.h"

using namespace fx;
using namespace fx::test;

// Worked examples of the ledger, each figure computed by hand in the table's comments ("was"
// gives the figure the ledger used to post): every amount in whole cents, a car pooled at the
// car limit, full depreciation at purchase only below the limit, a revalued asset leaving the
// cost and revaluation accounts nil, and an asset taken on from an earlier year keeping its
// earlier years out of this year's profit. Every journal side balances and the trial balance
// ties to the register.
class tst_LedgerFigures : public QObject
{
    Q_OBJECT

private slots:
    void wholeCents_data();
    void wholeCents();
    void carPooledAtTheLimit_data();
    void carPooledAtTheLimit();
    void fullDepreciationBelowTheLimit_data();
    void fullDepreciationBelowTheLimit();
    void carWrittenOffAtTheLimit_data();
    void carWrittenOffAtTheLimit();
    void revaluedAssetLeaves_data();
    void revaluedAssetLeaves();
    void earlierYearsOutOfThisYearsProfit_data();
    void earlierYearsOutOfThisYearsProfit();

private:
    std::unique_ptr<AssetFile> company(int year, bool sbe, bool large = false);

    QTemporaryDir m_dir;
    int m_files = 0;
};

std::unique_ptr<AssetFile> tst_LedgerFigures::company(int year, bool sbe, bool large)
{
    return MakeCompanyFile(m_dir.path(), CompanyOptions(year, 6, sbe, large), QStringLiteral("f%1.dat").arg(++m_files));
}

namespace {

const QString kPlant = QStringLiteral("Plant and Equipment");
const QString kCars = QStringLiteral("Motor Vehicles");

// An asset entered with its own book and tax method and life.
std::int64_t enter(AssetFile &file, AssetEntry e, int method, double life)
{
    TAsset a(file);
    e.taxMethod = method;
    e.taxLife = life;
    if (!FillAsset(a, e))
        return 0;
    a.bookMethod = method;
    a.bookLife = life;
    a.BookPriorDepreciation();
    a.SaveAsset();
    return a.seq;
}

// Amounts posted with a fraction of a cent: journal lines, pool journal lines and the tax
// figures stored with the transactions.
QStringList fractionsOfCents(Database &db)
{
    const QList<std::pair<QString, QStringList>> columns = {
        {QStringLiteral("tblJournal"), {"Journal_DR", "Journal_CR"}},
        {QStringLiteral("tblPoolJournal"),
         {"PoolJournal_Pooled", "PoolJournal_Adjustments", "PoolJournal_Depreciation", "PoolJournal_Sales"}},
        {QStringLiteral("tblTransaction"),
         {"Transaction_Tax_Adjusted_Sale_Amount", "Transaction_Private_Use_Adjustment", "Transaction_Tax_Gain_Loss",
          "Transaction_Tax_Additional_Gain_Loss", "Transaction_Tax_Adjusted_Additional_Gain",
          "Transaction_Tax_Assessable_Gain", "Transaction_Capital_Gain", "Transaction_Tax_Close_Pool_Balance"}},
    };
    QStringList found;
    for (const auto &[table, names] : columns) {
        for (const QString &column : names) {
            // Table and column names come from this list.
            const std::int64_t n = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 % 100 <> 0").arg(table, column));
            if (n != 0)
                found << column;
        }
    }
    return found;
}

// The account totals as the trial balance works them out at the year end, both sides.
void recomputeTotals(AssetFile &file)
{
    const OpenFileState &s = file.state();
    ScriptedPrompter prompter;
    RecomputeAccountTotals(file.db(), s.FinYearEnd, s.FinYearStart, LedgerSides::Both,
                           DepreciationJournalRunFor(MakeFinYearContext(s), prompter));
}

// An account's balance on one side: the year's debits less credits, or (retained) what
// earlier years left in a profit and loss account.
Money net(Database &db, AccountKey account, int side)
{
    const auto a = LoadAccount(db, account);
    return side == SideBook ? a->drBook - a->crBook : a->drTax - a->crTax;
}

// What the trial balance of a side leaves over: every account's balance plus the earlier
// years' profit and loss line. Nil when it ties.
Money trialBalanceDifference(AssetFile &file, int side)
{
    Money sum = EarlierYearsProfitAndLoss(file.db(), file.state().FinYearStart, side);
    for (const Account &a : LoadAccountList(file.db()))
        sum += AccountBalance(a, side);
    return sum;
}

void checkLedger(Database &db)
{
    QCOMPARE(UnbalancedJournals(db), QStringList());
    QCOMPARE(fractionsOfCents(db), QStringList());
}

// The journal lines of a transaction on an account type and side, as debit less credit.
Money postedOn(Database &db, std::int64_t transactionKey, int side, int accountType)
{
    return db.ScalarAmount(QStringLiteral("SELECT SUM(j.Journal_DR - j.Journal_CR) FROM tblJournal j JOIN tblAccount a"
                                          " ON a.Account_Seq = j.Journal_Account_Seq WHERE j.Journal_Transaction_Seq = ?"
                                          " AND j.Journal_Book_Tax = ? AND a.Account_Type = ?"),
                           {static_cast<long long>(transactionKey), side, accountType});
}

} // namespace

// A share of an amount split by a percentage is rounded to cents and the rest is the
// remainder: no journal line or stored figure carries a fraction of a cent.
void tst_LedgerFigures::wholeCents_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QDate>("acquired");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("privateAdjustment");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("unclaimable");

    // A car of 80,000 (GST-free, prime cost over 8 years, 30 % private use) from 1 July 2012,
    // sold for 50,000 on 30 June 2016. Limited cost 57,466; adjusted sale amount
    // 50,000 x 57,466 / 80,000 = 35,916.25; notional value 57,466 - 4 x 7,183.25 = 28,733.00;
    // the private share of 35,916.25 - 28,733.00 = 7,183.25 is 30 % = 2,154.975 -> 2,154.98,
    // assessable 7,183.25 - 2,154.98 = 5,028.27 (was 5,028.2750); the unclaimable line
    // 50,000 - 80,000 + 40,000 - 5,028.27 = 4,971.73 (was 4,971.7250).
    QTest::newRow("car sold, private use") << 2016 << kCars << QDate(2012, 7, 1) << "80000" << 30.0 << int(TranVoluntaryDisposal)
                                           << QDate(2016, 6, 30) << "50000" << "2154.98" << "5028.27" << "-4971.73";
    // 10,000.07 prime cost over 10 years from 1 July 2014, 30 % private use, written off
    // 30 June 2016: notional value 10,000.07 - 2 x 1,000.01 = 8,000.05; the loss is 70 % of
    // it, 5,600.035 -> 5,600.04 (was 5,600.0350), the private rest 2,400.01 (was 2,400.0150).
    QTest::newRow("write-off, private use") << 2016 << kPlant << QDate(2014, 7, 1) << "10000.07" << 30.0 << int(TranWriteOff)
                                            << QDate(2016, 6, 30) << "" << "0.00" << "-5600.04" << "2400.01";
    // Before the SBE era (2000-01, a large business): 10,000.01 prime cost over 10 years from
    // 1 July 2000, 33 % private use, sold for 12,345.00 on 30 June 2001. Gain 67 % of
    // (10,000.01 - 9,000.01) = 670.00; additional gain 67 % of (12,345.00 - 10,000.01) =
    // 1,571.1433 -> 1,571.14; assessable 2,241.14 (was 2,241.1433); unclaimable
    // 12,345.00 - 10,000.01 + 1,000.00 - 2,241.14 = 1,103.85 (was 1,103.8467).
    QTest::newRow("earlier rules, gain above cost") << 2001 << kPlant << QDate(2000, 7, 1) << "10000.01" << 33.0
                                                    << int(TranVoluntaryDisposal) << QDate(2001, 6, 30) << "12345"
                                                    << "0.00" << "2241.14" << "-1103.85";
}

void tst_LedgerFigures::wholeCents()
{
    QFETCH(int, year);
    QFETCH(QString, group);
    QFETCH(QDate, acquired);
    QFETCH(QString, cost);
    QFETCH(double, privateUse);
    QFETCH(int, type);
    QFETCH(QDate, date);
    QFETCH(QString, sale);
    auto file = company(year, false, year < 2002);
    QVERIFY(file);
    Database &db = file->db();
    const QByteArray costText = cost.toLatin1();
    AssetEntry e{QStringLiteral("1"), group, Day::fromQDate(acquired), costText.constData(), privateUse, false};
    e.taxCode = "FRE";
    const std::int64_t asset = enter(*file, e, MethodPrimeCost, group == kCars ? 8 : 10);
    QVERIFY(asset != 0);
    const QByteArray saleText = sale.toLatin1();
    const std::int64_t key = Post(*file, asset, {type, Day::fromQDate(date), sale.isEmpty() ? nullptr : saleText.constData(), false});
    QVERIFY(key > 0);

    QTEST(ColumnOf(db, QStringLiteral("Transaction_Private_Use_Adjustment"), key).toPlain(2), "privateAdjustment");
    // The assessable gain (a credit) or loss (a debit) and the unclaimable line that balances it.
    const Money gain = -(postedOn(db, key, SideTax, AccountProfitOnSale) + postedOn(db, key, SideTax, AccountLossOnSale));
    QTEST(gain.toPlain(2), "gain");
    const Money depreciationBlock = db.ScalarAmount(
        QStringLiteral("SELECT SUM(Journal_DR - Journal_CR) FROM tblJournal j JOIN tblAccount a ON a.Account_Seq ="
                       " j.Journal_Account_Seq WHERE j.Journal_Transaction_Seq = ? AND j.Journal_Book_Tax = 1"
                       " AND j.Journal_Depreciation = 1 AND a.Account_Type = ?"),
        {static_cast<long long>(key), int(AccountUnclaimableDepreciation)});
    QTEST((postedOn(db, key, SideTax, AccountUnclaimableDepreciation) - depreciationBlock).toPlain(2), "unclaimable");
    checkLedger(db);
}

// A car above the car limit enters an SBE pool at the limit whatever its tax code.
void tst_LedgerFigures::carPooledAtTheLimit_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<QString>("pooled");
    QTest::addColumn<QString>("privatePart");
    QTest::addColumn<QString>("firstYear");

    // 80,000 GST-free, August 2015: the car limit of 2015-16 is 57,466, pooled 57,466.00 (was
    // 80,000.00); first-year depreciation 15 % = 8,619.90 (was 12,000.00); the 22,534.00 above
    // the limit goes to the non-depreciable assets.
    QTest::newRow("above the limit") << "80000" << 0.0 << "57466.00" << "0.00" << "8619.90";
    // With 25 % private use: 75 % of 57,466 = 43,099.50 pooled, 14,366.50 private; first year
    // 15 % = 6,464.925 -> 6,464.92 (half to even).
    QTest::newRow("above the limit, private use") << "80000" << 25.0 << "43099.50" << "14366.50" << "6464.92";
    // Below the limit the cost is pooled: 40,000.00, first year 6,000.00.
    QTest::newRow("below the limit") << "40000" << 0.0 << "40000.00" << "0.00" << "6000.00";
}

void tst_LedgerFigures::carPooledAtTheLimit()
{
    QFETCH(QString, cost);
    QFETCH(double, privateUse);
    auto file = company(2016, true);
    QVERIFY(file);
    Database &db = file->db();
    const QByteArray costText = cost.toLatin1();
    AssetEntry e{QStringLiteral("1"), kCars, Day::fromYmd(2015, 8, 1), costText.constData(), privateUse, false,
                 MethodPooledGeneral};
    e.taxCode = "FRE";
    const std::int64_t asset = EnterAsset(*file, e);
    QVERIFY(asset != 0);
    TAsset a(*file);
    QVERIFY(a.LoadAsset(asset));
    QTEST(a.amountPooled.toPlain(2), "pooled");
    const std::int64_t key = db.ScalarInt(QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Type = ?"),
                                          {int(TranAssignGeneralPool)});
    QTEST(postedOn(db, key, SideTax, AccountPrivateUse).toPlain(2), "privatePart");
    QTEST(db.ScalarAmount(QStringLiteral("SELECT PoolJournal_Pooled FROM tblPoolJournal")).toPlain(2), "pooled");
    QTEST(db.ScalarAmount(QStringLiteral("SELECT PoolJournal_Depreciation FROM tblPoolJournal")).toPlain(2), "firstYear");
    // The pool account holds the pooled amount less this year's depreciation.
    QCOMPARE(postedOn(db, key, SideTax, AccountGeneralSbePool),
             a.amountPooled - db.ScalarAmount(QStringLiteral("SELECT PoolJournal_Depreciation FROM tblPoolJournal")));
    checkLedger(db);
}

// Full depreciation at purchase is for a cost below the limit; a cost equal to it is pooled.
void tst_LedgerFigures::fullDepreciationBelowTheLimit_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("acquired");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<int>("method");

    // 2015-16, limit 20,000: 20,000.00 is pooled (was written off), a cent less is written off.
    QTest::newRow("20,000 at the limit") << 2016 << QDate(2015, 8, 1) << "20000" << int(MethodPooledGeneral);
    QTest::newRow("20,000 less a cent") << 2016 << QDate(2015, 8, 1) << "19999.99" << int(MethodFullAtPurchase);
    // 2013-14, limit 6,500.
    QTest::newRow("6,500 at the limit") << 2014 << QDate(2013, 8, 1) << "6500" << int(MethodPooledGeneral);
    QTest::newRow("6,500 less a cent") << 2014 << QDate(2013, 8, 1) << "6499.99" << int(MethodFullAtPurchase);
    // 2011-12, limit 1,000.
    QTest::newRow("1,000 at the limit") << 2012 << QDate(2011, 8, 1) << "1000" << int(MethodPooledGeneral);
}

void tst_LedgerFigures::fullDepreciationBelowTheLimit()
{
    QFETCH(int, year);
    QFETCH(QDate, acquired);
    QFETCH(QString, cost);
    auto file = company(year, true);
    QVERIFY(file);
    TAsset a(*file);
    const QByteArray costText = cost.toLatin1();
    AssetEntry e{QStringLiteral("1"), kPlant, Day::fromQDate(acquired), costText.constData(), 0, false};
    e.taxCode = "FRE";
    QVERIFY(FillAsset(a, e));
    QTEST(a.taxMethod, "method");
}

// A car written off at purchase in the years without a write-off limit (small business,
// 2021-22) deducts at most the car limit: the rest of its cost is unclaimable, and the tax run
// and the depreciation journal agree with the posting.
void tst_LedgerFigures::carWrittenOffAtTheLimit_data()
{
    QTest::addColumn<QString>("taxCode");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<QString>("netCost");
    QTest::addColumn<QString>("deductible");
    QTest::addColumn<QString>("unclaimable");

    // 90,000 GST-free on 1 November 2021: car limit 60,733. Deductible 60,733.00 (was
    // 90,000.00), the 29,267.00 above the limit unclaimable.
    QTest::newRow("GST-free, above the limit") << "FRE" << "90000" << 0.0 << "90000.00" << "60733.00" << "29267.00";
    // The luxury-car code, 90,000 before tax (threshold 69,152): GST 9,000.00; LCT 33 % of
    // (90,000 + 9,000 - 69,152) / 1.1 = 27,134.545 -> 27,134.55, so 8,954.4015 -> 8,954.40;
    // claimable GST at most the GST in the car limit, 60,733 - 55,211.82 = 5,521.18; cost
    // 90,000 + 9,000 + 8,954.40 - 5,521.18 = 102,433.22. Deductible 60,733.00 (was
    // 102,433.22), unclaimable 41,700.22.
    QTest::newRow("luxury-car code, above the limit") << "LCG" << "90000" << 0.0 << "102433.22" << "60733.00" << "41700.22";
    // The same with 25 % private use: claimable GST 6,750.00 is still capped at 5,521.18, so
    // the cost is the same; deductible 75 % of 60,733 = 45,549.75, unclaimable
    // 102,433.22 - 45,549.75 = 56,883.47.
    QTest::newRow("luxury-car code, private use") << "LCG" << "90000" << 25.0 << "102433.22" << "45549.75" << "56883.47";
    // Below the car limit the whole cost is deductible.
    QTest::newRow("GST-free, below the limit") << "FRE" << "40000" << 0.0 << "40000.00" << "40000.00" << "0.00";
}

void tst_LedgerFigures::carWrittenOffAtTheLimit()
{
    QFETCH(QString, taxCode);
    QFETCH(QString, cost);
    QFETCH(double, privateUse);
    QFETCH(QString, deductible);
    QFETCH(QString, unclaimable);
    auto file = company(2022, true);
    QVERIFY(file);
    Database &db = file->db();
    const QByteArray costText = cost.toLatin1();
    const QByteArray codeText = taxCode.toLatin1();
    AssetEntry e{QStringLiteral("1"), kCars, Day::fromYmd(2021, 11, 1), costText.constData(), privateUse, false};
    e.taxCode = codeText.constData();
    const std::int64_t asset = EnterAsset(*file, e);
    QVERIFY(asset != 0);
    TAsset a(*file);
    QVERIFY(a.LoadAsset(asset));
    QCOMPARE(a.taxMethod, int(MethodFullAtPurchase));
    QTEST(a.cost.toPlain(2), "netCost");

    const std::int64_t key = db.ScalarInt(QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Type = ?"),
                                          {int(TranAcquisition)});
    QTEST(postedOn(db, key, SideTax, AccountDepreciationExpense).toPlain(2), "deductible");
    QTEST(postedOn(db, key, SideTax, AccountUnclaimableDepreciation).toPlain(2), "unclaimable");
    QCOMPARE(postedOn(db, key, SideTax, AccountAccumulatedDepreciation), -a.cost);
    // The history takes the tax values back to nil.
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT SUM(History_Notional) FROM tblHistory WHERE History_Asset_Seq = ?"),
                             {static_cast<long long>(asset)}),
             Money());

    // The tax run stores the same deductible amount, and the depreciation journal takes it.
    const OpenFileState &s = file->state();
    ScriptedPrompter prompter;
    DepreciateToDate(*file, AssetSelection::All(), s.FinYearEnd, LedgerSides::Tax, prompter);
    QTEST(db.ScalarAmount(QStringLiteral("SELECT Asset_YTD_Actual FROM tblAsset WHERE Asset_Seq = ?"),
                          {static_cast<long long>(asset)})
              .toPlain(2),
          "deductible");
    BuildDepreciationJournal(db, MakeFinYearContext(s), SideTax, s.FinYearStart, s.FinYearEnd, prompter);
    auto journalOn = [&](int accountType) {
        return db.ScalarAmount(QStringLiteral("SELECT SUM(d.DepnJournal_DR - d.DepnJournal_CR) FROM tblDepnJournal d"
                                              " JOIN tblAccount a ON a.Account_Seq = d.DepnJournal_Account_Seq"
                                              " WHERE a.Account_Type = ?"),
                               {accountType});
    };
    QTEST(journalOn(AccountDepreciationExpense).toPlain(2), "deductible");
    QTEST(journalOn(AccountUnclaimableDepreciation).toPlain(2), "unclaimable");
    checkLedger(db);
}

// A revaluation is booked to the revaluation account; disposing of the asset clears it from
// there and the cost from the cost account, so both are nil once the asset is gone.
void tst_LedgerFigures::revaluedAssetLeaves_data()
{
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("profit");

    // 22,000 prime cost over 10 years from 1 July 2015 (book): on 30 September 2015 the value
    // is 22,000 - 22,000 x 10 % x 92 / 366 = 21,446.99.
    // Revalued to 25,000: the revaluation account holds 3,553.01 (the sale used to leave the
    // cost account at -3,553.01 and that balance standing); to 31 March 2016 a further
    // 25,000 x 10 % x 183 / 366 = 1,250.00, value 23,750.00; sold for 26,000: profit 2,250.00.
    QTest::newRow("revalued up, sold") << "25000" << int(TranVoluntaryDisposal) << "26000" << "2250.00";
    // Revalued to 15,000 (6,446.99 to the expense, credited to the revaluation account), then
    // 15,000 x 10 % x 183 / 366 = 750.00, value 14,250.00; sold for 16,500: profit 2,250.00.
    QTest::newRow("revalued down, sold") << "15000" << int(TranVoluntaryDisposal) << "16500" << "2250.00";
    // Revalued to 25,000 and written off at 23,750.00: a loss of the whole value.
    QTest::newRow("revalued up, written off") << "25000" << int(TranWriteOff) << "" << "-23750.00";
}

void tst_LedgerFigures::revaluedAssetLeaves()
{
    QFETCH(QString, newValue);
    QFETCH(int, type);
    QFETCH(QString, sale);
    auto file = company(2016, false);
    QVERIFY(file);
    Database &db = file->db();
    const std::int64_t asset = enter(*file, {QStringLiteral("1"), kPlant, Day::fromYmd(2015, 7, 1), "22000", 0, false,
                                             -1, 0, -1, "FRE"},
                                     MethodPrimeCost, 10);
    QVERIFY(asset != 0);
    const QByteArray valueText = newValue.toLatin1();
    QVERIFY(Post(*file, asset, {TranRevalue, Day::fromYmd(2015, 9, 30), valueText.constData(), false}) > 0);
    const QByteArray saleText = sale.toLatin1();
    TTransaction t(*file);
    Enter(t, asset, {type, Day::fromYmd(2016, 3, 31), sale.isEmpty() ? nullptr : saleText.constData(), false});
    const Money wdv = t.asset.wdvBook;
    const std::int64_t key = t.PostTransaction();
    QVERIFY(key > 0);

    recomputeTotals(*file);
    const std::int64_t plant = GroupKey(db, kPlant);
    for (const int accountType : {int(AccountAssetsAtCost), int(AccountAccumulatedDepreciation)})
        QCOMPARE(net(db, GroupAccountOf(db, plant, accountType), SideBook), Money());
    QCOMPARE(net(db, DefaultAccountOf(db, AccountRevaluationReserve), SideBook), Money());
    // The book profit or loss is the sale amount less the written-down value at the date.
    const Money proceeds = sale.isEmpty() ? Money() : amount(saleText.constData());
    const Money profit = -(postedOn(db, key, SideBook, AccountProfitOnSale) + postedOn(db, key, SideBook, AccountLossOnSale));
    QCOMPARE(profit, proceeds - wdv);
    QTEST(profit.toPlain(2), "profit");
    QCOMPARE(trialBalanceDifference(*file, SideBook), Money());
    checkLedger(db);
}

// An asset taken on from an earlier year posts its earlier years' depreciation; this year's
// totals keep it in the balance sheet but not in this year's depreciation expense, which
// holds it as retained, and the trial balance ties.
void tst_LedgerFigures::earlierYearsOutOfThisYearsProfit_data()
{
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<QDate>("acquired");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("assetAccountType"); // the balance-sheet account that ties to the register
    QTest::addColumn<QString>("assetAccount");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("expenseRetained");

    // 10,000 GST-free, diminishing value over 5 years (40 %) from 1 January 2014, in a first
    // year file of 2015-16. 2013-14: 10,000 x 40 % x 181 / 365 = 1,983.56; 2014-15:
    // 8,016.44 x 40 % = 3,206.58; 2015-16: 4,809.86 x 40 % = 1,923.94. Accumulated
    // 7,114.08; this year's expense 1,923.94 (was 7,114.08), 5,190.14 retained.
    QTest::newRow("diminishing value, book") << false << QDate(2014, 1, 1) << int(SideBook)
                                             << int(AccountAccumulatedDepreciation) << "-7114.08" << "1923.94"
                                             << "5190.14";
    // An SBE's 22,000 pooled on 1 March 2015: first-year depreciation 15 % = 3,300, an earlier
    // year's; the pool account opens 2015-16 at 18,700 and takes 30 % of it (5,610) this year,
    // closing at 13,090 as the pool does.
    QTest::newRow("general pool from 2014-15") << true << QDate(2015, 3, 1) << int(SideTax)
                                               << int(AccountGeneralSbePool) << "13090.00" << "5610.00" << "3300.00";
    // Pooled on 1 March 2014: 3,300 in 2013-14, 30 % of 18,700 = 5,610 in 2014-15 (8,910 of
    // earlier years); 30 % of the opening 13,090 = 3,927 this year, closing at 9,163.
    QTest::newRow("general pool from 2013-14") << true << QDate(2014, 3, 1) << int(SideTax)
                                               << int(AccountGeneralSbePool) << "9163.00" << "3927.00" << "8910.00";
}

void tst_LedgerFigures::earlierYearsOutOfThisYearsProfit()
{
    QFETCH(bool, sbe);
    QFETCH(QDate, acquired);
    QFETCH(int, side);
    QFETCH(int, assetAccountType);
    auto file = company(2016, sbe);
    QVERIFY(file);
    Database &db = file->db();
    AssetEntry e{QStringLiteral("1"), kPlant, Day::fromQDate(acquired), "10000", 0, false};
    e.taxCode = "FRE";
    std::int64_t asset = 0;
    if (sbe) {
        e.cost = "22000";
        e.taxMethod = MethodPooledGeneral;
        asset = EnterAsset(*file, e);
    } else {
        asset = enter(*file, e, MethodDiminishingValue, 5);
    }
    QVERIFY(asset != 0);

    recomputeTotals(*file);
    const std::int64_t plant = GroupKey(db, kPlant);
    const AccountKey assetAccount = assetAccountType == AccountGeneralSbePool
                                        ? GroupAccountOf(db, PoolGeneral, AccountGeneralSbePool)
                                        : GroupAccountOf(db, plant, assetAccountType);
    const AccountKey expense = GroupAccountOf(db, plant, AccountDepreciationExpense);
    QTEST(net(db, assetAccount, side).toPlain(2), "assetAccount");
    QTEST(net(db, expense, side).toPlain(2), "expense");
    // The only profit and loss of earlier years is the expense of this asset.
    QTEST(EarlierYearsProfitAndLoss(db, file->state().FinYearStart, side).toPlain(2), "expenseRetained");

    // The balance sheet ties to the register: the accumulated depreciation is the asset's
    // prior and year-to-date depreciation; the pool account the pool's closing balance.
    TAsset a(*file);
    QVERIFY(a.LoadAsset(asset));
    if (sbe)
        QCOMPARE(net(db, assetAccount, side),
                 db.ScalarAmount(QStringLiteral("SELECT GeneralPooling_Open_Balance + GeneralPooling_Assets_Pooled"
                                                " + GeneralPooling_Adjustments - GeneralPooling_Depreciation"
                                                " - GeneralPooling_Sales FROM tblGeneralPooling"
                                                " WHERE GeneralPooling_Fin_Year = 2016")));
    else
        QCOMPARE(net(db, assetAccount, side), -(a.bookPriorDepn + a.BookDepreciationToDate(file->state().FinYearEnd).YearToDate));
    for (const int s : {int(SideBook), int(SideTax)})
        QCOMPARE(trialBalanceDifference(*file, s), Money());
    checkLedger(db);
}

FX_TEST_MAIN(tst_LedgerFigures)
#include "tst_ledgerfigures.moc"
