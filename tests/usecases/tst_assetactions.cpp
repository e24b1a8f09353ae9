#include "testsupport.h"

#include "domain/asset.h"
#include "store/codetables.h"
#include "usecases/assetactions.h"

using namespace fx;
using namespace fx::test;

// Entering an asset from plain inputs, as the command line and the asset window enter it.
class tst_AssetActions : public QObject
{
    Q_OBJECT

private slots:
    void typedRateSetsTheLife_data();
    void typedRateSetsTheLife();
};

// A rate typed for a side is the one the side depreciates at, also when it equals the rate
// the group left beside a life of another method. The file's year is 2010-11 (SBE era, so
// both sides use lives); 7,300 acquired 10 October 2010 is held 264 of 365 days to 30 June
// 2011, so a full year's 1 % is 7,300 x 264 / 365 / 100 = 52.80.
void tst_AssetActions::typedRateSetsTheLife_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("life");
    QTest::addColumn<QString>("depreciation");

    // Tax: the group's diminishing value at 20 % (life 10) changed to prime cost at 20 %:
    // life 100 / 20 = 5, 20 x 52.80 = 1,056.00 (was 528.00, 10 % by the life of 10).
    QTest::newRow("tax prime cost at the group's rate") << int(SideTax) << int(MethodPrimeCost) << 20.0 << 5.0 << "1056.00";
    // Book: the group's prime cost at 10 % (life 10) changed to diminishing value at 10 %:
    // life 200 / 10 = 20, 10 x 52.80 = 528.00 (was 1,056.00, 200 / 10 = 20 %).
    QTest::newRow("book diminishing value at the group's rate") << int(SideBook) << int(MethodDiminishingValue) << 10.0
                                                                << 20.0 << "528.00";
    // The group's own method and rate: life 10 as the group has it, 20 x 52.80 = 1,056.00.
    QTest::newRow("tax at the group's method and rate") << int(SideTax) << int(MethodDiminishingValue) << 20.0 << 10.0
                                                        << "1056.00";
    // Another rate: 40 % diminishing value, life 200 / 40 = 5, 40 x 52.80 = 2,112.00.
    QTest::newRow("tax at another rate") << int(SideTax) << int(MethodDiminishingValue) << 40.0 << 5.0 << "2112.00";
}

void tst_AssetActions::typedRateSetsTheLife()
{
    QFETCH(int, side);
    QFETCH(int, method);
    QFETCH(double, rate);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(2011, 6, false, true));
    QVERIFY(file);

    usecase::AssetInput in;
    in.id = QStringLiteral("1");
    in.description = QStringLiteral("Press");
    in.group = QStringLiteral("Plant and Equipment");
    in.acquired = Day::fromYmd(2010, 10, 10);
    in.cost = Money::fromUnits(7300);
    in.taxCode = QStringLiteral("FRE");
    usecase::AssetSideInput &typed = side == SideBook ? in.book : in.tax;
    typed.method = method;
    typed.rate = rate;
    ScriptedPrompter prompter;
    const ActionResult r = usecase::EnterAsset(*file, prompter, in);
    QVERIFY2(r.done(), qPrintable(prompter.messages.join(u'\n')));

    TAsset a(*file);
    QVERIFY(a.LoadAsset(r.key));
    const Day yearEnd = Day::fromYmd(2011, 6, 30);
    if (side == SideBook) {
        QVERIFY(!a.useRate);
        QCOMPARE(a.bookRate, rate);
        QTEST(a.bookLife, "life");
        QTEST(a.BookDepreciationToDate(yearEnd).YearToDate.toPlain(2), "depreciation");
    } else {
        QVERIFY(!a.taxUseRate);
        QCOMPARE(a.taxRate, rate);
        QTEST(a.taxLife, "life");
        QTEST(a.TaxDepreciationToDate(yearEnd).NotionalDepreciation.toPlain(2), "depreciation");
    }
}

FX_TEST_MAIN(tst_AssetActions)
#include "tst_assetactions.moc"
