/*
 * Checks the asset record on throwaway company files. Each test makes a file in a QTemporaryDir
 * and enters an asset through a helper that repeats the entry window's order of calls. It then
 * checks computed figures, validation results, or the rows a save or delete leaves behind. Saves
 * post through testPosting, whose callbacks write only an acquisition row and any pool assignment
 * with its ledger entry, so transaction and ledger counts can be asserted exactly. The data-driven
 * tests pair a _data table with a body that reads the row's columns by name.
 */
#include "testsupport.h"

#include "domain/asset.h"
#include "pools/pools.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"

#include <sqlite3.h>

using namespace fx;
using namespace fx::test;

namespace {

Day ymd(int y, int m, int d)
{
    return Day::fromYmd(y, m, d);
}

// Looks the group up by its exact name in tblGroup, so the name must be one the new company file
// already holds.
std::int64_t groupKey(Database &db, const QString &name)
{
    return db.ScalarInt(QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = ?"), {name});
}

// A new detail asset entered as the entry window enters it.
void enter(TAsset &a, const QString &id, const QString &groupName, Day acquired, Money cost, double privateUse = 0,
           bool inclusive = true)
{
    // NewAsset comes first so one TAsset can be reused for a second asset, as
    // unchangedSaveWritesNothing and deleteHeaderWithChildren do.
    a.NewAsset();
    // An empty id keeps whatever NewAsset set; with automatic numbering on, copyAsNew expects that
    // to be "1".
    if (!id.isEmpty())
        a.id = id;
    // Built only after the id is settled, so an automatic number also appears in the description.
    a.description = QStringLiteral("Asset ") + a.id;
    a.SetGroup(groupKey(a.file().db(), groupName));
    // Group defaults are applied only once the group is set, because they are read from it.
    a.ApplyGroupDefaults();
    a.dateAcquired = acquired;
    // The default tax code follows the acquisition date because it depends on it: costSplit
    // expects tax code 1 from 1 July 2000 and none before.
    a.ApplyDefaultTaxCode();
    a.taxInclusive = inclusive;
    a.costDisplayed = cost;
    a.privateUse = privateUse;
    // Runs last so the GST split, cost, limits and tax method are all worked from the fields just
    // set; costSplit shows it leaves the repost flag set.
    a.Recalculate(true);
}

int totalChanges(Database &db)
{
    // sqlite3_total_changes counts rows inserted, updated or deleted on this connection since it
    // opened, so an unchanged count across a call means that call wrote no row.
    return sqlite3_total_changes(db.handle());
}

// Postings that stand in for the transaction writers: an acquisition row and, for an SBE
// pool, the assignment with its pool journal and ledger entry.
AssetPosting testPosting()
{
    AssetPosting p;
    // Writes one tblTransaction row of type 1 with the asset's key and acquisition date; tests
    // count these rows to see whether a save posted again.
    p.postAcquisition = [](TAsset &a, PostingAccounts &, bool preview) {
        // Preview calls return before writing, so only a real save adds rows.
        if (preview)
            return;
        a.file().db().exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type,"
                                          " Transaction_Date) VALUES (?, 1, ?)"),
                           {static_cast<long long>(a.seq), a.dateAcquired});
    };
    p.postPoolAssignment = [](TAsset &a, PostingAccounts &, bool preview) {
        if (preview)
            return;
        Database &db = a.file().db();
        // Only the general pool maps to the general assignment type; every other pool type is
        // posted as a low-value assignment.
        const int type = a.poolType == PoolGeneral ? TranAssignGeneralPool : TranAssignLowValuePool;
        db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date)"
                               " VALUES (?, ?, ?)"),
                {static_cast<long long>(a.seq), type, a.datePooled});
        // The key of the assignment row just inserted ties the ledger entry to it, so it is read
        // before any other insert.
        const std::int64_t tx = db.lastInsertId();
        // SBE pools get an entry built for the pooled year and group type; other pools get a
        // movement of the pooled amount alone, with the other three amounts left zero.
        if (IsSbePool(a.poolType))
            PostSbePoolEntry(db, tx, a.poolType,
                             SbePoolEntryFor(db, a.poolType, a.amountPooled, a.PooledYear(), a.group.groupType, a.datePooled));
        else
            PostPoolMovement(db, tx, a.PooledYear(), a.poolType, a.amountPooled, Money(), Money(), Money());
    };
    return p;
}

QStringList generalLedger(Database &db)
{
    // One string per financial year in year order, "year opening pooled depreciation" with two
    // decimals, so whole ledgers compare as string lists.
    QStringList rows;
    Statement s = db.prepare(QStringLiteral("SELECT GeneralPooling_Fin_Year, GeneralPooling_Open_Balance,"
                                            " GeneralPooling_Assets_Pooled, GeneralPooling_Depreciation FROM tblGeneralPooling"
                                            " ORDER BY GeneralPooling_Fin_Year"));
    while (s.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(s.toInt(0))
                    .arg(s.toMoney(1).toPlain(2), s.toMoney(2).toPlain(2), s.toMoney(3).toPlain(2));
    return rows;
}

} // namespace

// Every slot builds its own company file in a temporary directory, so the tests share no state.
class tst_Asset : public QObject
{
    Q_OBJECT

private slots:
    void costSplit_data();
    void costSplit();
    void costLimit_data();
    void costLimit();
    void carAboveTheLimitIn2024_25();
    void priorYearsAndTypedOpeningValue();
    void allowedTaxMethods_data();
    void allowedTaxMethods();
    void chooseTaxMethod();
    void validationOrder_data();
    void validationOrder();
    void zeroCostQuestion();
    void fieldChecks();
    void unchangedSaveWritesNothing();
    void saveKeepsPictureBaseName();
    void repostUndoesPoolOnce();
    void poolChangeReplacesTheAssignment();
    void deleteTakesOutWhatWasPosted();
    void rolledAssetKeepsItsTransactions();
    void deleteHeaderWithChildren();
    void copyAsNew();
};

// The rows trace the GST split. 11000 inclusive holds 1000 GST; with 40 % private use, 600 is
// claimable and 400 is not, so the cost is 11000 − 600 = 10400. 10000 exclusive adds 1000 GST, all
// claimable, for a cost of 10000. Before 1 July 2000 no tax code applies and nothing is split.
void tst_Asset::costSplit_data()
{
    QTest::addColumn<Day>("acquired");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("gst");
    QTest::addColumn<QString>("claimable");
    QTest::addColumn<QString>("unclaimable");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("taxValue");
    QTest::newRow("40 % private, inclusive") << ymd(2015, 8, 1) << true << 40.0 << "11000" << "1000.00" << "600.00"
                                             << "400.00" << "10400.00" << "1000.00";
    QTest::newRow("no private use, exclusive") << ymd(2015, 8, 1) << false << 0.0 << "10000" << "1000.00" << "1000.00"
                                               << "0.00" << "10000.00" << "1000.00";
    QTest::newRow("before GST") << ymd(2000, 6, 30) << true << 40.0 << "11000" << "0.00" << "0.00" << "0.00"
                                << "11000.00" << "0.00";
}

void tst_Asset::costSplit()
{
    QFETCH(Day, acquired);
    QFETCH(bool, inclusive);
    QFETCH(double, privateUse);
    QFETCH(QString, entered);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    TAsset a(*file);
    enter(a, QStringLiteral("1"), QStringLiteral("Plant and Equipment"), acquired, *Money::parse(entered), privateUse,
          inclusive);
    QCOMPARE(a.taxSeq, acquired >= ymd(2000, 7, 1) ? std::int64_t(1) : std::int64_t(0)); // GST stands in for GCA
    QTEST(a.gstAmount.toPlain(2), "gst");
    QTEST(a.claimableGst.toPlain(2), "claimable");
    QTEST(a.unclaimableGst.toPlain(2), "unclaimable");
    QTEST(a.cost.toPlain(2), "cost");
    QTEST(a.taxValue.toPlain(2), "taxValue");
    // Entering through Recalculate(true) leaves the asset marked for re-posting.
    QVERIFY(a.repost);
}

// Only the Motor Vehicles group gets a limit. Below it, the limit field stays zero and the limited
// cost is the entered cost; above it, both equal the row's limit.
void tst_Asset::costLimit_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("costLimit");
    QTest::addColumn<QString>("limitedCost");
    QTest::newRow("car below the limit") << "Motor Vehicles" << "30000" << "0.00" << "30000.00";
    QTest::newRow("car above the limit") << "Motor Vehicles" << "80000" << "57466.00" << "57466.00";
    QTest::newRow("not a car") << "Plant and Equipment" << "80000" << "0.00" << "80000.00";
}

void tst_Asset::costLimit()
{
    QFETCH(QString, group);
    QFETCH(QString, entered);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    TAsset a(*file);
    // Entered without tax, so the cost is the entered amount.
    enter(a, QStringLiteral("7"), group, ymd(2015, 9, 1), *Money::parse(entered), 0, false);
    a.SetTaxCode(3); // N-T: no tax
    // A second recalculation is needed for the changed tax code to reach the cost and the limit.
    a.Recalculate(false);
    QTEST(a.costLimit.toPlain(2), "costLimit");
    QTEST(a.LimitedCost().toPlain(2), "limitedCost");
    // Saved so the stored column can be compared with the limited cost held in memory.
    a.SaveAsset();
    // The file keeps the limited cost in the cost-limit column.
    QCOMPARE(file->db().ScalarAmount(QStringLiteral("SELECT Asset_Cost_Limit FROM tblAsset")).toPlain(2),
             a.LimitedCost().toPlain(2));
}

// A 2024-25 car above the car limit is depreciated on the limit of its year, and an SBE pools
// it at that limit.
void tst_Asset::carAboveTheLimitIn2024_25()
{
    const Money limit = Money::fromUnits(69674);
    // Entered without tax; with no tax code the entered amount is the cost.
    const auto carCosting = [](AssetFile &file, const QString &id, Money cost, bool noTaxCode = true) {
        auto a = std::make_unique<TAsset>(file);
        a->posting = testPosting();
        enter(*a, id, QStringLiteral("Motor Vehicles"), ymd(2024, 8, 1), cost, 0, false);
        if (noTaxCode) {
            a->SetTaxCode(3); // N-T
            a->Recalculate(false);
        }
        return a;
    };
    {
        QTemporaryDir dir;
        // The third and fourth options are the sts and large flags, in the order allowedTaxMethods
        // passes them: a large business that is not STS.
        auto file = MakeCompanyFile(dir.path(), CompanyOptions(2025, 6, false, true));
        auto car = carCosting(*file, QStringLiteral("1"), Money::fromUnits(90000));
        QCOMPARE(car->costLimit, limit);
        QCOMPARE(car->LimitedCost(), limit);
        QVERIFY(car->SaveAsset());
        // The same depreciation as a car that cost exactly the limit.
        auto atLimit = carCosting(*file, QStringLiteral("2"), limit);
        // Both cars must share a method, or the equal-depreciation check below would compare
        // unlike figures.
        QCOMPARE(atLimit->taxMethod, car->taxMethod);
        QVERIFY(atLimit->SaveAsset());
        const TaxDepreciationResult limited = car->TaxDepreciationToDate(ymd(2025, 6, 30));
        const TaxDepreciationResult plain = atLimit->TaxDepreciationToDate(ymd(2025, 6, 30));
        // Depreciation must be above zero, or the equality on the next line would hold trivially.
        QVERIFY(limited.NotionalDepreciation > Money());
        QCOMPARE(limited.NotionalDepreciation, plain.NotionalDepreciation);
        // The written-down value is the limit less depreciation, so the cost above the limit is
        // never depreciated.
        QCOMPARE(limited.NotionalWdv, limit - limited.NotionalDepreciation);
    }
    {
        QTemporaryDir dir;
        // An STS file that is not a large business, so the car goes into the general pool.
        auto file = MakeCompanyFile(dir.path(), CompanyOptions(2025, 6, true, false));
        // Under the motor vehicles' own tax code, which carries the car limit of the file's year.
        auto car = carCosting(*file, QStringLiteral("1"), Money::fromUnits(90000), false);
        QCOMPARE(car->taxMethod, int(MethodPooledGeneral));
        QCOMPARE(car->amountPooled, limit);
        QVERIFY(car->SaveAsset());
        // Pooled at the limit; the first year takes 15 % of it.
        QCOMPARE(generalLedger(file->db()), QStringList{"2025 0.00 69674.00 10451.10"});
    }
}

void tst_Asset::priorYearsAndTypedOpeningValue()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, true));
    TAsset a(*file);
    // Diminishing value over 5 years (40 %), a full 365-day year 2014-15 before this one.
    enter(a, QStringLiteral("3"), QStringLiteral("Office Equipment"), ymd(2014, 7, 1), Money::fromUnits(10000), 25, false);
    // Tax code 3 makes the 10000 entered without tax the cost itself.
    a.SetTaxCode(3);
    // The book side is forced to diminishing value over 5 years; Recalculate(false) then fills the
    // prior-year figures.
    a.bookMethod = MethodDiminishingValue;
    a.SetLife(SideBook, 5);
    a.Recalculate(false);
    // One full prior year at 40 %: 10000 × 40 % = 4000 depreciation, leaving 6000. On the tax side
    // the 25 % private use cuts only the actual figures: 4000 × 75 % = 3000, leaving 7000.
    QCOMPARE(a.bookPriorDepn.toPlain(2), QStringLiteral("4000.00"));
    QCOMPARE(a.bookOwdv.toPlain(2), QStringLiteral("6000.00"));
    QCOMPARE(a.taxPriorDepn.toPlain(2), QStringLiteral("4000.00"));
    QCOMPARE(a.taxPriorNotionalDepn.toPlain(2), QStringLiteral("4000.00"));
    QCOMPARE(a.taxPriorActualDepn.toPlain(2), QStringLiteral("3000.00"));
    QCOMPARE(a.taxNotionalOwdv.toPlain(2), QStringLiteral("6000.00"));
    QCOMPARE(a.taxActualOwdv.toPlain(2), QStringLiteral("7000.00"));

    // A typed notional opening value stays; the actual figures follow it.
    a.repost = false;
    // A notional opening of 5000 makes notional prior depreciation 10000 − 5000 = 5000. The actual
    // figure follows at 75 %: 3750, with an actual opening of 6250.
    a.SetNotionalOpeningValue(Money::fromUnits(5000));
    QCOMPARE(a.taxNotionalOwdv.toPlain(2), QStringLiteral("5000.00"));
    QCOMPARE(a.taxPriorNotionalDepn.toPlain(2), QStringLiteral("5000.00"));
    QCOMPARE(a.taxPriorActualDepn.toPlain(2), QStringLiteral("3750.00"));
    QCOMPARE(a.taxActualOwdv.toPlain(2), QStringLiteral("6250.00"));
    // The repost flag was cleared first, so this shows SetNotionalOpeningValue sets it itself.
    QVERIFY(a.repost);
    // Recomputing with the notional box named keeps the typed 5000, while the actual opening value
    // returns to the 7000 worked earlier.
    a.TaxPriorDepreciation(OpeningBox::NotionalOpening);
    QCOMPARE(a.taxNotionalOwdv.toPlain(2), QStringLiteral("5000.00"));
    QCOMPARE(a.taxActualOwdv.toPlain(2), QStringLiteral("7000.00"));
}

// Each row fixes the file year, the STS, large-business and pooling flags, the group, date, cost
// and life. It lists the methods offered in the order AllowedTaxMethods returns them; order
// counts, because ChooseTaxMethod can fall back to an entry by position.
void tst_Asset::allowedTaxMethods_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("sts");
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("pooling");
    QTest::addColumn<QString>("group");
    QTest::addColumn<Day>("acquired");
    QTest::addColumn<int>("cost");
    QTest::addColumn<double>("taxLife");
    QTest::addColumn<QList<int>>("expected");
    const QString general = QStringLiteral("Plant and Equipment");
    // Methods: 0 DV, 1 PC, 2 ND, 3 Full, 4 LV pool, 5 general pool, 6 long life pool, 7 software.
    QTest::newRow("before GST") << 2016 << false << true << false << general << ymd(1999, 1, 1) << 5000 << 10.0
                                << QList<int>{3, 0, 1, 2};
    QTest::newRow("small business before SBE") << 2001 << false << false << true << general << ymd(2000, 9, 1) << 500
                                               << 10.0 << QList<int>{3, 0, 1, 2};
    // Cost is the only difference from the next row: 500 gets the low-value pool and ND, while
    // 5000 gets DV, PC and ND.
    QTest::newRow("large business, low cost, pooling") << 2001 << false << true << true << general << ymd(2000, 9, 1)
                                                       << 500 << 10.0 << QList<int>{4, 2};
    QTest::newRow("large business, high cost") << 2001 << false << true << true << general << ymd(2000, 9, 1) << 5000
                                               << 10.0 << QList<int>{0, 1, 2};
    QTest::newRow("large business, pooling off") << 2001 << false << true << false << general << ymd(2000, 9, 1) << 500
                                                 << 10.0 << QList<int>{0, 1, 2};
    QTest::newRow("SBE general pool") << 2016 << true << false << false << general << ymd(2015, 9, 1) << 5000 << 10.0
                                      << QList<int>{3, 5, 2};
    QTest::newRow("SBE long life pool") << 2012 << true << false << false << general << ymd(2011, 9, 1) << 5000 << 30.0
                                        << QList<int>{3, 6, 2};
    QTest::newRow("SBE era, low cost this year") << 2016 << false << true << true << general << ymd(2015, 9, 1) << 500
                                                 << 10.0 << QList<int>{3, 4, 2};
    // Acquired a year before the file's year, a 500 asset no longer gets the low-value pool it
    // gets in the row above.
    QTest::newRow("SBE era, low cost last year") << 2016 << false << true << true << general << ymd(2014, 9, 1) << 500
                                                 << 10.0 << QList<int>{3, 0, 1, 2};
    QTest::newRow("SBE era, high cost") << 2016 << false << true << true << general << ymd(2015, 9, 1) << 5000 << 10.0
                                        << QList<int>{3, 0, 1, 2};
    QTest::newRow("buildings") << 2016 << false << true << false << "Buildings" << ymd(2015, 9, 1) << 5000 << 40.0
                               << QList<int>{2};
    QTest::newRow("software before the pool") << 2016 << false << true << false << "Computer Software" << ymd(1998, 1, 1)
                                              << 200 << 5.0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("software pool") << 2016 << false << true << false << "Computer Software" << ymd(2015, 9, 1) << 200
                                   << 5.0 << QList<int>{7, 2};
}

void tst_Asset::allowedTaxMethods()
{
    QFETCH(int, year);
    QFETCH(bool, sts);
    QFETCH(bool, large);
    QFETCH(bool, pooling);
    QFETCH(QString, group);
    QFETCH(Day, acquired);
    QFETCH(int, cost);
    QFETCH(double, taxLife);
    QFETCH(QList<int>, expected);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(year, 6, sts, large));
    // Pooling is saved into the settings before the asset is made, so the asset reads the changed
    // value.
    SystemSettings s = file->settings();
    s.pooling = pooling;
    file->saveSettings(s);
    TAsset a(*file);
    a.NewAsset();
    a.SetGroup(groupKey(file->db(), group));
    a.dateAcquired = acquired;
    // Cost is set directly rather than through enter, so no GST split or recalculation runs; the
    // list rests only on the fields set here.
    a.cost = Money::fromUnits(cost);
    a.taxLife = taxLife;
    const std::vector<int> &methods = a.AllowedTaxMethods();
    QCOMPARE(QList<int>(methods.begin(), methods.end()), expected);

    // Only an asset that can be edited gets a new list.
    a.canEdit = false;
    // The group type is switched to buildings after the first call; the comparison shows the
    // earlier list comes back unchanged.
    a.group.groupType = GroupBuildings;
    QCOMPARE(QList<int>(a.AllowedTaxMethods().begin(), a.AllowedTaxMethods().end()), expected);
}

void tst_Asset::chooseTaxMethod()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, true));
    TAsset a(*file);
    a.NewAsset();
    a.SetGroup(groupKey(file->db(), QStringLiteral("Plant and Equipment"))); // tax method DV
    a.dateAcquired = ymd(2015, 9, 1);
    a.cost = Money::fromUnits(5000);
    // Fills the list that ChooseTaxMethod picks from, so it must run before any choice is made.
    a.AllowedTaxMethods(); // Full, DV, PC, ND
    a.taxMethod = MethodPrimeCost;
    QCOMPARE(a.ChooseTaxMethod(), int(MethodDiminishingValue)); // nobody chose it: the group's
    a.taxMethodChosen = true;
    QCOMPARE(a.ChooseTaxMethod(), int(MethodPrimeCost)); // kept: chosen and offered
    a.taxMethod = MethodPooledGeneral;
    QCOMPARE(a.ChooseTaxMethod(), int(MethodDiminishingValue)); // the group's
    a.cost = Money::fromUnits(250);
    QCOMPARE(a.ChooseTaxMethod(), int(MethodFullAtPurchase)); // within the 300.00 limit
    // Removing the group's method leaves only the offered list to choose from.
    a.group.taxMethod = -1;
    a.cost = Money::fromUnits(5000);
    QCOMPARE(a.ChooseTaxMethod(), int(MethodDiminishingValue)); // the second entry
    // The list is replaced directly, without AllowedTaxMethods, to test a list of one entry.
    a.allowedTaxMethods = {MethodNonDepreciable};
    QCOMPARE(a.ChooseTaxMethod(), int(MethodNonDepreciable)); // the only entry
}

// Each row blanks several fields but expects only the first failing check, so the rows fix the
// order: ID, name, group, group settings, date, then tax code. Each code comes with its message
// and the window page it names.
void tst_Asset::validationOrder_data()
{
    QTest::addColumn<QStringList>("blank");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("page");
    QTest::newRow("ID") << QStringList{"id", "description", "date"} << int(AssetCheck::NoId)
                        << "Please enter an Asset ID" << "Asset Profile";
    QTest::newRow("name") << QStringList{"description", "group"} << int(AssetCheck::NoDescription)
                          << "Please enter the Asset Name" << "Asset Profile";
    QTest::newRow("group") << QStringList{"group", "date"} << int(AssetCheck::NoGroup) << "Please select Asset Group."
                           << "Asset Profile";
    QTest::newRow("incomplete group") << QStringList{"groupSettings", "date"} << int(AssetCheck::GroupIncomplete)
                                      << "Please enter the tax and book depreciation for this Asset Group ."
                                      << "Asset Profile";
    QTest::newRow("date") << QStringList{"date", "taxCode"} << int(AssetCheck::NoAcquisitionDate)
                          << "Please enter the Acquisition Date." << "Acquisition && Depreciation";
    QTest::newRow("tax code") << QStringList{"taxCode"} << int(AssetCheck::NoTaxCode) << "Please select Tax Code."
                              << "Acquisition && Depreciation";
    // A header asset skips the group, date and tax-code checks, so blanking all three still
    // passes.
    QTest::newRow("header needs no group, date or tax code")
        << QStringList{"header", "group", "date", "taxCode"} << int(AssetCheck::Ok) << "" << "";
    QTest::newRow("valid") << QStringList{} << int(AssetCheck::Ok) << "" << "";
}

void tst_Asset::validationOrder()
{
    QFETCH(QStringList, blank);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, page);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    TAsset a(*file);
    enter(a, QStringLiteral("5"), QStringLiteral("Plant and Equipment"), ymd(2015, 9, 1), Money::fromUnits(1100));
    if (blank.contains(u"id"))
        a.id.clear();
    if (blank.contains(u"description"))
        a.description.clear();
    if (blank.contains(u"group"))
        a.SetGroup(0);
    if (blank.contains(u"groupSettings")) {
        // Setting the book method to −1 in tblGroup and selecting the group again makes the asset
        // pick up the incomplete settings.
        file->db().exec(QStringLiteral("UPDATE tblGroup SET Group_Book_Method = -1 WHERE Group_Seq = ?"),
                        {static_cast<long long>(a.groupSeq)});
        a.SetGroup(a.groupSeq);
    }
    if (blank.contains(u"date"))
        a.dateAcquired = Day();
    if (blank.contains(u"taxCode"))
        a.taxSeq = 0;
    if (blank.contains(u"header"))
        a.assetType = AssetKindHeader;
    ScriptedPrompter prompter;
    const AssetValidation v = a.ValidateAsset(prompter);
    QCOMPARE(int(v.code), code);
    QCOMPARE(v.message, message);
    QCOMPARE(v.page, page);
    // A failure shows exactly one message; a valid asset shows none.
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void tst_Asset::zeroCostQuestion()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    TAsset a(*file);
    enter(a, QStringLiteral("5"), QStringLiteral("Plant and Equipment"), ymd(2015, 9, 1), Money());
    a.taxSeq = 0; // no tax code is needed without a cost
    // Both answers are tried on the same asset. No ends in ZeroCostDeclined and Yes lets
    // validation pass; each time the question is asked once and no message is shown.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        ScriptedPrompter prompter;
        prompter.answers = {answer};
        const AssetValidation v = a.ValidateAsset(prompter);
        QCOMPARE(prompter.questions, QStringList{"The Acquisition Cost is 0 and may be in error. Continue?"});
        QCOMPARE(v.code, answer == Answer::No ? AssetCheck::ZeroCostDeclined : AssetCheck::Ok);
        QVERIFY(prompter.messages.isEmpty());
    }
    ScriptedPrompter hidden;
    // With false as the second argument, the zero cost passes without the question being asked.
    QVERIFY(a.ValidateAsset(hidden, false).ok());
    QVERIFY(hidden.questions.isEmpty());
}

void tst_Asset::fieldChecks()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, true, false));
    TAsset a(*file);
    // A 2016 file's year ends on 30 June 2016, so 1 July 2016 draws the after-year-end message.
    QCOMPARE(a.CheckAcquisitionDate(ymd(2016, 7, 1)).message,
             QStringLiteral("The date you have entered is after the financial year end date and may be in error."));
    // 30 June 2012 is refused for this file, while 1 July 2012 is accepted.
    QCOMPARE(a.CheckAcquisitionDate(ymd(2012, 6, 30)).message,
             QStringLiteral("You cannot enter assets prior to 01/07/2012 in data file created for financial year 2013 or later."));
    QVERIFY(a.CheckAcquisitionDate(ymd(2012, 7, 1)).ok());
    SystemSettings s = file->settings();
    // Once the file is marked rolled, dates before the current year's start are refused: 30 June
    // 2015 fails and 1 July 2015 passes.
    s.rolled = true;
    file->saveSettings(s);
    QCOMPARE(a.CheckAcquisitionDate(ymd(2015, 6, 30)).message,
             QStringLiteral("You cannot enter historical assets after starting a new financial year."));
    QVERIFY(a.CheckAcquisitionDate(ymd(2015, 7, 1)).ok());

    // The short-life warning depends on the acquisition date. Diminishing value over 1.6 years
    // warns for 2007 but passes for 2005, while 1.4 years warns for 2005 too, with the same
    // message.
    const AssetValidation shortLife = TAsset::CheckLife(MethodDiminishingValue, 1.6, ymd(2007, 1, 1));
    QVERIFY(shortLife.warningOnly());
    QCOMPARE(shortLife.message, QStringLiteral("The Effective Life of this asset is less than 2 years and may be in error."));
    QCOMPARE(TAsset::CheckLife(MethodDiminishingValue, 1.4, ymd(2005, 1, 1)).message, shortLife.message);
    QVERIFY(TAsset::CheckLife(MethodDiminishingValue, 1.6, ymd(2005, 1, 1)).ok());
    // Prime cost uses a one-year threshold, and a life of zero is refused outright.
    QCOMPARE(TAsset::CheckLife(MethodPrimeCost, 0.5, ymd(2007, 1, 1)).message,
             QStringLiteral("The Effective Life of this asset is less than 1 year and may be in error."));
    QCOMPARE(TAsset::CheckLife(MethodPrimeCost, 0, ymd(2007, 1, 1)).message,
             QStringLiteral("The Effective Life must be a positive number."));
    // The rate must lie between 0 and 100; zero counts as not entered, and exactly 100 passes.
    QCOMPARE(TAsset::CheckRate(100.5).message, QStringLiteral("Depreciation Rate cannot be more than 100%."));
    QCOMPARE(TAsset::CheckRate(-1).message, QStringLiteral("Depreciation Rate cannot be less than 0%."));
    QCOMPARE(TAsset::CheckRate(0).message, QStringLiteral("Please enter Depreciation Rate."));
    QVERIFY(TAsset::CheckRate(100).ok());
    // Private use fails even a hundredth above 100; exactly 100 passes.
    QCOMPARE(TAsset::CheckPrivateUse(100.01).message, QStringLiteral("Please enter percentage value between 0% and 100%"));
    QVERIFY(TAsset::CheckPrivateUse(100).ok());
}

void tst_Asset::unchangedSaveWritesNothing()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, true));
    Database &db = file->db();
    // Keys of the two saved assets, reloaded one at a time below.
    std::int64_t keys[2];
    {
        TAsset a(*file);
        a.posting = testPosting();
        // A prior-year asset with private use and a car limit, and a current-year one.
        enter(a, QStringLiteral("10"), QStringLiteral("Motor Vehicles"), ymd(2014, 3, 3), Money::fromUnits(90000), 20);
        QVERIFY(a.SaveAsset());
        keys[0] = a.seq;
        enter(a, QStringLiteral("11"), QStringLiteral("Office Equipment"), ymd(2015, 10, 1), Money::fromUnits(2200));
        QVERIFY(a.SaveAsset());
        keys[1] = a.seq;
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 2);
        // SaveAsset returns false when nothing needed writing, as right after a save.
        QVERIFY(!a.SaveAsset()); // saved again as it is
    }
    for (std::int64_t key : keys) {
        TAsset a(*file);
        a.posting = testPosting();
        // A freshly loaded asset is not marked for re-posting, and saving it writes no row at all:
        // the change counter stays put and rowChanged stays false.
        QVERIFY(a.LoadAsset(key));
        QVERIFY(!a.repost);
        const int before = totalChanges(db);
        QVERIFY(!a.SaveAsset());
        QCOMPARE(totalChanges(db), before);
        QVERIFY(!a.rowChanged);
    }
    // Still one acquisition row per asset: the unchanged saves posted nothing.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 2);

    // A changed description writes the row and the list, and posts nothing.
    TAsset a(*file);
    a.posting = testPosting();
    QVERIFY(a.LoadAsset(keys[1]));
    // Only the description changes, so the save writes the asset row and its list row but adds no
    // transaction, since the repost flag stays unset.
    a.description = QStringLiteral("Laptop");
    QVERIFY(a.SaveAsset());
    QVERIFY(a.rowChanged);
    QCOMPARE(db.ScalarText(QStringLiteral("SELECT AssetList_Description FROM tblAssetList WHERE AssetList_Asset_Seq = ?"),
                           {static_cast<long long>(keys[1])}),
             QStringLiteral("Laptop"));
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 2);
}

void tst_Asset::saveKeepsPictureBaseName()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    TAsset a(*file);
    enter(a, QStringLiteral("1"), QStringLiteral("Plant and Equipment"), ymd(2015, 9, 1), Money::fromUnits(1100));
    // Only the name after the last separator is stored, even with ".." in the path.
    a.picture = QStringLiteral("C:\\Pictures\\..\\forklift.jpg");
    a.SaveAsset();
    QCOMPARE(file->db().ScalarText(QStringLiteral("SELECT Asset_Picture FROM tblAsset")), QStringLiteral("forklift.jpg"));
    // A stored value that holds directories is cut back to its last part again on load.
    file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Picture = '../../etc/passwd'"));
    QVERIFY(a.LoadAsset(a.seq));
    QCOMPARE(a.picture, QStringLiteral("passwd"));
}

void tst_Asset::repostUndoesPoolOnce()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, true, false));
    Database &db = file->db();
    TAsset a(*file);
    a.posting = testPosting();
    // An SBE asset of two years ago: pooled in 2014, opening balances of 2015 and 2016 raised.
    enter(a, QStringLiteral("20"), QStringLiteral("Plant and Equipment"), ymd(2013, 9, 1), Money::fromUnits(11000));
    // 11000 entered inclusive goes into the general pool as 10000.
    QCOMPARE(a.taxMethod, int(MethodPooledGeneral));
    QVERIFY(a.pooled);
    QCOMPARE(a.amountPooled.toPlain(2), QStringLiteral("10000.00"));
    QVERIFY(a.SaveAsset());
    const QStringList once = generalLedger(db);
    // 2014 pools 10000 and takes 15 %, 1500. 2015 opens at 8500 and takes 30 %, 2550. 2016 opens
    // at 5950 and takes 30 %, 1785.
    QCOMPARE(once, (QStringList{"2014 0.00 10000.00 1500.00", "2015 8500.00 0.00 2550.00", "2016 5950.00 0.00 1785.00"}));

    // A re-post takes the asset out once and puts it back: the ledger is as before.
    QVERIFY(a.LoadAsset(a.seq));
    a.description = QStringLiteral("Lathe");
    // The description change with Recalculate(false) sets the repost flag checked next.
    a.Recalculate(false);
    QVERIFY(a.repost);
    QVERIFY(a.SaveAsset());
    QCOMPARE(generalLedger(db), once);
    // Two rows remain, the acquisition and the pool assignment, so the re-post replaced them
    // rather than adding more.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 2);

    // Both flags together are a full re-post, not a second set of transactions.
    QVERIFY(a.LoadAsset(a.seq));
    a.Recalculate(false);
    // The repost flag from Recalculate and poolChanged are both set for one save.
    a.poolChanged = true;
    QVERIFY(a.SaveAsset());
    QCOMPARE(generalLedger(db), once);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 2);
}

void tst_Asset::poolChangeReplacesTheAssignment()
{
    QTemporaryDir dir;
    NewCompanyOptions options = CompanyOptions(2016, 6, false, true);
    // Pooling is switched on through the new-file options rather than the saved settings.
    options.pooling = true;
    auto file = MakeCompanyFile(dir.path(), options);
    Database &db = file->db();
    TAsset a(*file);
    a.posting = testPosting();
    // A low-cost asset of this year goes into the low-value pool.
    enter(a, QStringLiteral("40"), QStringLiteral("Office Equipment"), ymd(2015, 9, 1), Money::fromUnits(660));
    QCOMPARE(a.taxMethod, int(MethodPooledLowValue));
    QCOMPARE(a.poolType, int(PoolLowValue));
    QVERIFY(a.SaveAsset());
    auto pooled = [&] {
        return db.ScalarAmount(QStringLiteral("SELECT Pooling_Assets_Pooled FROM tblPooling WHERE Pooling_Fin_Year = 2016"))
            .toPlain(2);
    };
    // 660 inclusive is 600 without GST, the amount the 2016 low-value pool receives.
    QCOMPARE(pooled(), QStringLiteral("600.00"));

    // Only the pool changed: the assignment is posted again, once, and the acquisition stays.
    QVERIFY(a.LoadAsset(a.seq));
    // poolChanged alone re-posts only the assignment. The unchanged pool total and the single
    // assignment, acquisition and pool-journal rows show the old assignment was removed before the
    // new one was written.
    a.poolChanged = true;
    QVERIFY(a.SaveAsset());
    QCOMPARE(pooled(), QStringLiteral("600.00"));
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 2")), 1);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 1")), 1);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPoolJournal")), 1);
}

void tst_Asset::deleteTakesOutWhatWasPosted()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, true, false));
    Database &db = file->db();
    TAsset a(*file);
    a.posting = testPosting();
    enter(a, QStringLiteral("21"), QStringLiteral("Plant and Equipment"), ymd(2013, 9, 1), Money::fromUnits(11000));
    QVERIFY(a.SaveAsset());
    // The rates change after the asset entered the pool; it leaves with what it brought.
    db.exec(QStringLiteral("UPDATE tblSystem SET System_GeneralPool_Rate_1 = 200000, System_GeneralPool_Rate_2 = 250000"));
    file->ReloadSettings();
    QVERIFY(a.LoadAsset(a.seq));
    a.DeleteAsset();
    QCOMPARE(generalLedger(db),
             (QStringList{"2014 0.00 0.00 0.00", "2015 0.00 0.00 0.00", "2016 0.00 0.00 0.00"}));
    // Every table the asset wrote to is empty afterwards, and the asset list has no rows.
    for (const char *table : {"tblAsset", "tblTransaction", "tblPoolJournal", "tblHistory", "tblPrivateUse", "tblLife"})
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0);
    QCOMPARE(AssetListRows(db), QStringList());
}

void tst_Asset::rolledAssetKeepsItsTransactions()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, true));
    Database &db = file->db();
    TAsset a(*file);
    a.posting = testPosting();
    enter(a, QStringLiteral("30"), QStringLiteral("Plant and Equipment"), ymd(2014, 9, 1), Money::fromUnits(11000));
    QVERIFY(a.SaveAsset());
    // Rolled over, with a revaluation of this year.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1, Asset_Can_Edit = 0"));
    // This transaction is inserted directly, not through the posting callbacks, so a re-post must
    // leave rows it did not write.
    db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date)"
                           " VALUES (?, 7, ?)"),
            {static_cast<long long>(a.seq), ymd(2015, 12, 1)});
    QVERIFY(a.LoadAsset(a.seq));
    a.SetBookOpeningValue(Money::fromUnits(9000)); // sets the re-post flag
    // The re-post keeps the inserted transaction and the single acquisition row, and stores the
    // typed 9000 as the book opening value.
    QVERIFY(a.SaveAsset());
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 7")), 1);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 1")), 1);
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT Asset_Book_OWDV FROM tblAsset")).toPlain(2), QStringLiteral("9000.00"));
}

void tst_Asset::deleteHeaderWithChildren()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    Database &db = file->db();
    TAsset header(*file);
    header.NewAsset();
    header.assetType = AssetKindHeader;
    header.id = QStringLiteral("H1");
    header.description = QStringLiteral("Workshop");
    // A header saves without group, date or tax code, as the validation rows allow.
    QVERIFY(header.SaveAsset());
    TAsset a(*file);
    for (const char *id : {"100", "101"}) {
        // The same TAsset is reused; enter calls NewAsset, so each pass saves a new asset under
        // the header.
        enter(a, QString::fromLatin1(id), QStringLiteral("Plant and Equipment"), ymd(2015, 9, 1), Money::fromUnits(1100));
        a.SetParent(header.seq);
        QVERIFY(a.SaveAsset());
    }
    // A third asset with no parent, in another group.
    enter(a, QStringLiteral("102"), QStringLiteral("Office Equipment"), ymd(2015, 9, 1), Money::fromUnits(1100));
    QVERIFY(a.SaveAsset());
    // The asset list kept up by each save must match one rebuilt from scratch.
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // The header's list row counts its two children.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT AssetList_Asset_Count FROM tblAssetList WHERE AssetList_ListType = 10"
                                         " AND AssetList_Type = 'Header'")),
             2);

    QVERIFY(header.LoadAsset(header.seq));
    header.DeleteAsset();
    // Deleting the header detaches its children rather than deleting them: no asset keeps a
    // parent, and three assets remain.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Parent_Seq <> 0")), 0);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset")), 3);
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // Child 100's list ID after the delete must equal this fixed value.
    QCOMPARE(db.ScalarText(QStringLiteral("SELECT AssetList_ID FROM tblAssetList WHERE AssetList_Asset_ID = '100'")),
             QStringLiteral("00000001000000000000"));
}

void tst_Asset::copyAsNew()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    SystemSettings s = file->settings();
    // Automatic numbering is on, so an asset entered with an empty id receives the next number.
    s.autoNumbering = 1;
    file->saveSettings(s);
    TAsset a(*file);
    a.posting = testPosting();
    enter(a, QString(), QStringLiteral("Plant and Equipment"), ymd(2015, 9, 1), Money::fromUnits(1100), 10);
    QCOMPARE(a.id, QStringLiteral("1")); // the first automatic number
    // The id is set again to the same value before saving.
    a.id = QStringLiteral("1");
    QVERIFY(a.SaveAsset());
    const std::int64_t first = a.seq;
    // A copy clears the key, takes the next number and is marked for re-posting, so saving it
    // inserts a new asset with its own postings.
    a.CopyAsNew();
    QVERIFY(a.copy);
    QVERIFY(a.repost);
    QCOMPARE(a.seq, std::int64_t(0));
    QCOMPARE(a.id, QStringLiteral("2"));
    QVERIFY(a.SaveAsset());
    QVERIFY(a.seq != first);
    Database &db = file->db();
    // Each asset has its own acquisition row and private-use row, and the copy has two tblLife
    // rows of its own.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 2);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse")), 2);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblLife WHERE Life_Asset_Seq = ?"),
                          {static_cast<long long>(a.seq)}),
             2);
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
}

FX_TEST_MAIN(tst_Asset)
#include "tst_asset.moc"
