#include "postingfixture.h"

#include "ledger/balancing.h"

using namespace fx;
using namespace fx::test;

// The tax figures of disposals against values worked out by hand. The assets are entered with
// typed opening values and counted by whole months, so each figure follows from a few lines
// of arithmetic:
//  - cost 20,000.00 (no GST), acquired 1 July 2013, opening written-down values 10,000.00;
//  - on 31 December 2015 (six months of the year): tax diminishing value over 10 years
//    6 x 10,000.00 / 12 x 200 / 10 / 100 = 1,000.00, so the notional value is 9,000.00; book
//    prime cost over the 8 years of life left 6 x 10,000.00 / 12 / 8 = 625.00, so the book
//    value is 9,375.00.
class tst_TransactionTax : public QObject
{
    Q_OBJECT

private slots:
    void disposal_data();
    void disposal();
    void balancingChargeWithOffsetAndAllocation();
    void indexedCostBase_data();
    void indexedCostBase();
    void secondElementAndAdjustments();
};

void tst_TransactionTax::disposal_data()
{
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<QString>("sale"); // with GST
    QTest::addColumn<QString>("bookGain");
    QTest::addColumn<QString>("taxGain");
    QTest::addColumn<QString>("privateAdjustment");
    QTest::addColumn<QString>("assessable");
    QTest::addColumn<QString>("capitalGain");
    // 12,000.00 less 9,375.00 and less 9,000.00.
    QTest::newRow("gain") << 0.0 << "13200" << "2625.00" << "3000.00" << "0.00" << "3000.00" << "0.00";
    // 5,000.00 less 9,375.00 and less 9,000.00.
    QTest::newRow("loss") << 0.0 << "5500" << "-4375.00" << "-4000.00" << "0.00" << "-4000.00" << "0.00";
    // A quarter private all along: a quarter of the 3,000.00 is private; the capital part is a
    // quarter of 12,000.00 less the cost.
    QTest::newRow("25 % private use") << 25.0 << "13200" << "2625.00" << "3000.00" << "750.00" << "2250.00" << "-2000.00";
}

void tst_TransactionTax::disposal()
{
    QFETCH(double, privateUse);
    QFETCH(QString, sale);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    AssetEntry e{"1", "Plant and Equipment", ymd(2013, 7, 1), "20000", privateUse, false, -1, 0, BasisMonthly, "FRE",
                 "10000", "10000"};
    const std::int64_t a = EnterAsset(*file, e);
    QVERIFY(a > 0);
    TTransaction t(*file);
    Enter(t, a, {TranVoluntaryDisposal, ymd(2015, 12, 31), qPrintable(sale)});
    QCOMPARE(t.asset.wdvBook, amount("9375"));
    QCOMPARE(t.asset.wdvNotional, amount("9000"));
    QCOMPARE(t.netAmount, amount(qPrintable(sale)) - t.taxAmount);
    QTEST(t.bookGainLoss.toPlain(2), "bookGain");
    QTEST(t.taxGainLoss.toPlain(2), "taxGain");
    QTEST(t.privateUseAdjustment.toPlain(2), "privateAdjustment");
    QTEST(t.assessableGain.toPlain(2), "assessable");
    QTEST(t.capitalGain.toPlain(2), "capitalGain");
    const std::int64_t key = t.PostTransaction();
    QVERIFY(key > 0);
    Database &db = file->db();
    QTEST(ColumnOf(db, QStringLiteral("Transaction_Tax_Assessable_Gain"), key).toPlain(2), "assessable");
    QTEST(ColumnOf(db, QStringLiteral("Transaction_Book_Gain_Loss"), key).toPlain(2), "bookGain");
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

void tst_TransactionTax::balancingChargeWithOffsetAndAllocation()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2013, 7, 1), "20000", 0, false, -1, 0,
                                              BasisMonthly, "FRE", "10000", "10000"});
    const std::int64_t r = EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 8, 3), "8000", 0, false, -1, 0,
                                              BasisMonthly, "FRE"});
    QVERIFY(a > 0 && r > 0);
    TTransaction t(*file);
    // Destroyed; the insurer pays 15,000.00: 15,000.00 less 9,000.00 is assessable.
    Enter(t, a, {TranInvoluntaryDisposal, ymd(2015, 12, 31), "16500", true, -1, true});
    QCOMPARE(t.assessableGain, amount("6000"));
    QVERIFY(t.balancingOffset);
    // Before the window is used the whole gain is next year's offset.
    QCOMPARE(t.nextYearRelief, amount("6000"));

    // 5,000.00 of it offset, 3,000.00 against the replacement asset now.
    const OpenFileState &s = file->state();
    BalancingChargeSession session =
        BalancingChargeSession::ForDisposal(db, t.Disposal(), t.assessableGain, t.thisYearRelief, t.nextYearRelief,
                                            s.LargeBusiness, s.FinYearStart);
    QCOMPARE(session.amountToOffset(), amount("6000"));
    ScriptedPrompter prompter;
    QVERIFY(session.SetAmountToOffset(prompter, amount("5000")));
    QCOMPARE(session.assessableGainAfterOffset(), amount("1000"));
    QVERIFY(session.ChooseAsset(prompter, 0, r));
    QCOMPARE(session.PrefillAllocation(0), amount("5000"));
    session.SetAllocation(0, amount("3000"));
    QCOMPARE(session.OffsetThisYear(), amount("3000"));
    QCOMPARE(session.OffsetNextYear(), amount("2000"));
    QVERIFY(session.Accept(prompter));
    t.ApplyBalancingRelief(session.OffsetThisYear(), session.OffsetNextYear());
    QCOMPARE(t.notOffset, amount("1000"));
    t.RecalculateTransaction();
    QCOMPARE(t.nextYearRelief, amount("2000"));
    QCOMPARE(t.notOffset, amount("1000"));
    const std::int64_t key = t.PostTransaction();
    QVERIFY(key > 0);

    QCOMPARE(ColumnOf(db, QStringLiteral("Transaction_Tax_This_Year_Relief"), key), amount("3000"));
    QCOMPARE(ColumnOf(db, QStringLiteral("Transaction_Tax_Next_Year_Relief"), key), amount("2000"));
    // The ledger: the gain, the part not offset, the allocation; 2,000.00 pending until 30 June 2017.
    QStringList rows;
    Statement q = db.prepare(QStringLiteral("SELECT Balance_Asset_Seq, Balance_Amount, Balance_Due_Date, Balance_Transaction_Type,"
                                            " Balance_Transaction_Seq FROM tblBalance ORDER BY rowid"));
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(q.toInt(0)).arg(q.toMoney(1).toPlain(2), q.toDay(2).toString()).arg(q.toInt(3)).arg(q.toInt(4));
    QCOMPARE(rows, (QStringList{QStringLiteral("0 6000.00 30/06/2017 4 %1").arg(key),
                                QStringLiteral("0 -1000.00 30/06/2017 4 %1").arg(key),
                                QStringLiteral("%1 -3000.00 30/06/2017 4 %2").arg(r).arg(key)}));
    const std::vector<PendingCharge> pending = LoadPendingCharges(db);
    QCOMPARE(pending.size(), std::size_t(1));
    QCOMPARE(pending[0].amount, amount("2000"));
    // Next year's offset moved out of profit, the allocation into accumulated depreciation on
    // the replacement's acquisition date.
    QStringList lines;
    Statement j = db.prepare(QStringLiteral("SELECT a.Account_Type, j.Journal_DR, j.Journal_CR, j.Journal_Date FROM tblJournal j"
                                            " JOIN tblAccount a ON a.Account_Seq = j.Journal_Account_Seq"
                                            " WHERE j.Journal_Transaction_Seq = ? AND j.Journal_Book_Tax = 1"
                                            " AND a.Account_Type IN (15) OR (j.Journal_Transaction_Seq = ? AND j.Journal_Date = ?)"
                                            " ORDER BY j.Journal_Seq"));
    j.bindAll({static_cast<long long>(key), static_cast<long long>(key), ymd(2015, 8, 3)});
    while (j.next())
        lines << QStringLiteral("%1 %2 %3 %4").arg(j.toInt(0)).arg(j.toMoney(1).toPlain(2), j.toMoney(2).toPlain(2), j.toDay(3).toString());
    QCOMPARE(lines, (QStringList{"15 0.00 2000.00 31/12/2015", "8 3000.00 0.00 03/08/2015", "3 0.00 3000.00 03/08/2015"}));
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT History_Reduction FROM tblHistory WHERE History_Asset_Seq = ?"
                                            " AND History_Description = 'Balancing Charge from asset 0000000001'"),
                             {static_cast<long long>(r)}),
             amount("-3000"));
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblHistory WHERE History_Asset_Seq = ?"
                                         " AND History_Description = 'Balancing Charge of 3,000.00 to asset 0000000002'"),
                          {static_cast<long long>(a)}),
             1);
    QCOMPARE(UnbalancedJournals(db), QStringList());
    // The replacement asset's tax depreciation now counts the offset it received.
    TAsset replacement(*file);
    QVERIFY(replacement.LoadAsset(r));
    const Money withOffset = replacement.TaxDepreciationToDate(s.FinYearEnd).NotionalWdv;
    QCOMPARE(withOffset, amount("5000") - replacement.ytdNotional);
}

void tst_TransactionTax::indexedCostBase_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("sale"); // with GST
    QTest::addColumn<QString>("taxGain");
    QTest::addColumn<QString>("additionalGain");
    QTest::addColumn<QString>("adjustedAdditionalGain");
    QTest::addColumn<QString>("assessable");
    QTest::addColumn<QString>("indexationLine");
    // Cost 42,000.00 bought 2 March 1998; the index 120.3 then and 123.4 at the freeze give a
    // cost base of 42,000.00 x 123.4 / 120.3 = 43,082.29. Opening value 2,000.00 less six months
    // at 20 % leaves 1,800.00, so the balancing adjustment is 42,000.00 - 1,800.00 = 40,200.00.
    // SBE era, sold for 45,000.00: 3,000.00 above cost, 1,917.71 above the indexed cost base.
    QTest::newRow("SBE era") << 2012 << false << "49500" << "40200.00" << "3000.00" << "1917.71" << "42117.71"
                             << "1082.29";
    // Before it, a large business sold it for 50,000.00: 8,000.00 above cost, reduced by the
    // indexation to 6,917.71.
    QTest::newRow("earlier rules, large business") << 2001 << true << "55000" << "40200.00" << "8000.00" << "6917.71"
                                                   << "47117.71" << "1082.29";
}

void tst_TransactionTax::indexedCostBase()
{
    QFETCH(int, year);
    QFETCH(bool, large);
    QFETCH(QString, sale);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(year, 6, false, large));
    Database &db = file->db();
    const std::int64_t a = EnterAsset(*file, {"1", "Plant and Equipment", ymd(1998, 3, 2), "42000", 0, false, -1, 0,
                                              BasisMonthly, nullptr, nullptr, "2000"});
    QVERIFY(a > 0);
    TTransaction t(*file);
    Enter(t, a, {TranInvoluntaryDisposal, ymd(year - 1, 12, 31), qPrintable(sale), true, -1, true});
    QCOMPARE(t.asset.indexedCost, amount("43082.29"));
    QCOMPARE(t.asset.wdvNotional, amount("1800"));
    QTEST(t.taxGainLoss.toPlain(2), "taxGain");
    QTEST(t.taxAdditionalGainLoss.toPlain(2), "additionalGain");
    QTEST(t.taxAdjustedAdditionalGain.toPlain(2), "adjustedAdditionalGain");
    QTEST(t.assessableGain.toPlain(2), "assessable");
    QVERIFY(t.balancingOffset);
    const std::int64_t key = t.PostTransaction();
    QVERIFY(key > 0);
    QCOMPARE(ColumnOf(db, QStringLiteral("Transaction_Tax_Cost_Base"), key), amount("43082.29"));
    // The indexation is credited to "Indexation on Sale" on the tax side.
    QTEST(db.ScalarAmount(QStringLiteral("SELECT SUM(Journal_CR) FROM tblJournal JOIN tblAccount ON Account_Seq = Journal_Account_Seq"
                                         " WHERE Journal_Transaction_Seq = ? AND Journal_Book_Tax = 1 AND Account_Type = 13"),
                          {static_cast<long long>(key)})
              .toPlain(2),
          "indexationLine");
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

void tst_TransactionTax::secondElementAndAdjustments()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    Database &db = file->db();
    // Acquired this year with 20 % private use: 2,000.00 plus the private fifth of its 200.00
    // GST; the new opening values stay 0.
    const std::int64_t now = EnterAsset(*file, {"1", "Plant and Equipment", ymd(2015, 7, 1), "10000", 20, false});
    TTransaction t(*file);
    Enter(t, now, {TranSecondElement, Day(), "2200"});
    QCOMPARE(t.date, ymd(2015, 7, 1));
    QCOMPARE(t.secValue, amount("2040"));
    QCOMPARE(t.newCost, t.asset.cost + amount("2040"));
    QCOMPARE(t.newOpeningWdv, Money());
    QCOMPARE(t.newOpeningAdjustableValue, Money());
    QVERIFY(t.PostTransaction() > 0);

    // An earlier year's asset: the new opening values take the second element.
    const std::int64_t earlier = EnterAsset(*file, {"2", "Plant and Equipment", ymd(2013, 7, 1), "20000", 0, false, -1, 0,
                                                    BasisMonthly, "FRE", "10000", "10000"});
    TTransaction e(*file);
    Enter(e, earlier, {TranSecondElement, Day(), "1100"});
    QCOMPARE(e.date, file->state().FinYearStart);
    QCOMPARE(e.secValue, amount("1000"));
    QCOMPARE(e.newOpeningWdv, amount("11000"));
    QCOMPARE(e.newOpeningAdjustableValue, amount("11000"));
    QCOMPARE(e.assessableGain, Money());
    QVERIFY(e.PostTransaction() > 0);

    // An adjustment of a rolled asset: a reduction beyond the opening value is assessable.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1 WHERE Asset_Seq = ?"), {static_cast<long long>(earlier)});
    TTransaction adj(*file);
    Enter(adj, earlier, {TranAdjustment, Day(), "-12000"});
    QCOMPARE(adj.adjustmentValue, amount("-12000"));
    QCOMPARE(adj.assessableGain, amount("2000"));
    QCOMPARE(adj.newOpeningAdjustableValue, Money());
    const std::int64_t key = adj.PostTransaction();
    QVERIFY(key > 0);
    QCOMPARE(LineSignature(db, key, SideTax), QStringLiteral("CR3 DR7 DR25"));
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT Asset_Adjustment_YTD FROM tblAsset WHERE Asset_Seq = ?"),
                             {static_cast<long long>(earlier)}),
             amount("-10000"));
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

FX_TEST_MAIN(tst_TransactionTax)
#include "tst_transactiontax.moc"
