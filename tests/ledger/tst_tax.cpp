/*
 * Qt Test cases for the tax code. They cover splitting an amount into net, GST, LCT and gross for
 * each code type; the car limit and LCT thresholds by date; claimable GST on an acquisition and
 * GST on a sale; loading codes from tblTax; and the save and delete checks, which report through a
 * ScriptedPrompter. They also cover code lookups and the yearly refresh of car values. Each test
 * function works on a fresh company file named after it, created in init() and released in
 * cleanup(). Several tests rely on the template's codes by key: 1 is GST on account 20, 5 is LCT,
 * 6 is the consolidated LCG linked to 1 and 5, and 7 is GSS on account 19.
 */
#include "testsupport.h"

#include "ledger/tax.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

namespace {
// Dereferences the parsed value without a check, so it is only given strings that parse.
Money M(const QString &text)
{
    return *Money::parse(text);
}
} // namespace

class tst_Tax : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void split_data();
    void split();
    void carLimitsByDate_data();
    void carLimitsByDate();
    void claimableGst_data();
    void claimableGst();
    void acquisitionBeforeGst();
    void saleTax_data();
    void saleTax();
    void loadConsolidated();
    void loadNothing();
    void saveChecks_data();
    void saveChecks();
    void codesStoredAsTyped();
    void deleteChecks_data();
    void deleteChecks();
    void lookups();
    void yearlyRefresh();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
};

void tst_Tax::init()
{
    // The file is named after the running test function, so each test starts from the template
    // unchanged.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(), QStringLiteral("%1.dat").arg(QTest::currentTestFunction()));
    QVERIFY(m_file);
}

void tst_Tax::cleanup()
{
    m_file.reset();
}

// The split of one amount: code type and rates, threshold and fuel-efficient threshold,
// inclusive or not, the amount; the exact cents of net, GST, LCT and gross.
void tst_Tax::split_data()
{
    // Type numbers follow the saveChecks rows: 0 is GST, 1 is LCT, 2 is consolidated and -1 is no
    // code.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<double>("lctRate");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("efficientThreshold");
    QTest::addColumn<bool>("fuelEfficient");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("expected"); // net, GST, LCT, gross

    QTest::newRow("GST inclusive") << 0 << 10.0 << 0.0 << 0.0 << "0" << "0" << false << true << "110"
                                   << QStringList{"100.00", "10.00", "0.00", "110.00"};
    // The GST on 100.01 is 10.001, which is kept as 10.00.
    QTest::newRow("GST exclusive to cents") << 0 << 10.0 << 0.0 << 0.0 << "0" << "0" << false << false << "100.01"
                                            << QStringList{"100.01", "10.00", "0.00", "110.01"};
    // 99.99 / 11 = 9.09 to the cent, which leaves 90.90 net.
    QTest::newRow("GST inclusive odd cents") << 0 << 10.0 << 0.0 << 0.0 << "0" << "0" << false << true << "99.99"
                                             << QStringList{"90.90", "9.09", "0.00", "99.99"};
    QTest::newRow("GST-free") << 0 << 0.0 << 0.0 << 0.0 << "0" << "0" << false << true << "55.55"
                              << QStringList{"55.55", "0.00", "0.00", "55.55"};
    // Below the 57466 threshold only GST is split out: 50000 / 11 = 4545.45.
    QTest::newRow("consolidated below threshold") << 2 << 0.0 << 10.0 << 25.0 << "57466" << "75375" << false << true
                                                  << "50000"
                                                  << QStringList{"45454.55", "4545.45", "0.00", "50000.00"};
    // 72000 is under the 80567 threshold, so no LCT is charged, and the car limit plays no part in
    // the split.
    QTest::newRow("consolidated car above the car limit") << 2 << 0.0 << 10.0 << 33.0 << "80567" << "91387" << false
                                                          << true << "72000"
                                                          << QStringList{"65454.55", "6545.45", "0.00", "72000.00"};
    // LCT is 25 % of net less 57466 / 1.1 (about 52241.82). With GST at 10 %, 1.35 × net = 80000 +
    // 0.25 × 52241.82, so net is 68933.67 and LCT is 4172.96.
    QTest::newRow("consolidated above threshold") << 2 << 0.0 << 10.0 << 25.0 << "57466" << "75375" << false << true
                                                  << "80000"
                                                  << QStringList{"68933.67", "6893.37", "4172.96", "80000.00"};
    // When exclusive, net stays 80000 and GST is 8000. LCT is 33 % of 80000 less 61884 / 1.1
    // (about 56258.18), which is 7834.80, and gross adds all three.
    QTest::newRow("consolidated exclusive") << 2 << 0.0 << 10.0 << 33.0 << "61884" << "75375" << false << false
                                            << "80000"
                                            << QStringList{"80000.00", "8000.00", "7834.80", "95834.80"};
    // The same rule applies at 70000: 1.35 × net = 70000 + 13060.45, so net is 61526.26 and LCT is
    // 2321.11.
    QTest::newRow("ordinary car above threshold") << 2 << 0.0 << 10.0 << 25.0 << "57466" << "75375" << false << true
                                                  << "70000"
                                                  << QStringList{"61526.26", "6152.63", "2321.11", "70000.00"};
    // A fuel-efficient car is measured against 75375, which 70000 does not reach, so only GST is
    // split out.
    QTest::newRow("fuel-efficient car below its threshold")
        << 2 << 0.0 << 10.0 << 25.0 << "57466" << "75375" << true << true << "70000"
        << QStringList{"63636.36", "6363.64", "0.00", "70000.00"};
    // With no fuel-efficient threshold (0), the ordinary 57466 applies, giving the ordinary car's
    // figures.
    QTest::newRow("fuel-efficient before its threshold existed")
        << 2 << 0.0 << 10.0 << 25.0 << "57466" << "0" << true << true << "70000"
        << QStringList{"61526.26", "6152.63", "2321.11", "70000.00"};
    // Type 1 charges LCT at the linked 25 % with the threshold still divided by 1.1, but splits
    // out no GST: net + 0.25 × (net − 52241.82) = 80000 gives a net of 74448.36.
    QTest::newRow("LCT with links inclusive") << 1 << 25.0 << 10.0 << 25.0 << "57466" << "0" << false << true << "80000"
                                              << QStringList{"74448.36", "0.00", "5551.64", "80000.00"};
    // LCT is 25 % of 60000 less about 52241.82, which is 1939.54 to the cent, and it is added on
    // top of the net.
    QTest::newRow("LCT with links exclusive") << 1 << 25.0 << 10.0 << 25.0 << "57466" << "0" << false << false << "60000"
                                              << QStringList{"60000.00", "0.00", "1939.54", "61939.54"};
    QTest::newRow("LCT inclusive under threshold") << 1 << 25.0 << 10.0 << 25.0 << "57466" << "0" << false << true
                                                   << "50000" << QStringList{"50000.00", "0.00", "0.00", "50000.00"};
    // With both linked rates at 0, no LCT is charged, although the code's own rate is 33 and the
    // amount is above the threshold.
    QTest::newRow("LCT without links") << 1 << 33.0 << 0.0 << 0.0 << "57466" << "0" << false << false << "100000"
                                       << QStringList{"100000.00", "0.00", "0.00", "100000.00"};
    // Without a code, the amount passes through unchanged as both net and gross, whichever way it
    // is given.
    QTest::newRow("no code inclusive") << -1 << 0.0 << 0.0 << 0.0 << "0" << "0" << false << true << "123.45"
                                       << QStringList{"123.45", "0.00", "0.00", "123.45"};
    QTest::newRow("no code exclusive") << -1 << 0.0 << 0.0 << 0.0 << "0" << "0" << false << false << "123.45"
                                       << QStringList{"123.45", "0.00", "0.00", "123.45"};
}

void tst_Tax::split()
{
    QFETCH(int, type);
    QFETCH(double, rate);
    QFETCH(double, gstRate);
    QFETCH(double, lctRate);
    QFETCH(QString, threshold);
    QFETCH(QString, efficientThreshold);
    QFETCH(bool, fuelEfficient);
    QFETCH(bool, inclusive);
    QFETCH(QString, amount);
    QFETCH(QStringList, expected);

    TTax t;
    t.type = type;
    t.rate = rate;
    t.LinkedGstRate = gstRate;
    t.LinkedLctRate = lctRate;
    t.lctThreshold = M(threshold);
    t.lctThresholdFuelEfficient = M(efficientThreshold);
    t.FuelEfficient = fuelEfficient;
    t.TaxInclusive = inclusive;
    (inclusive ? t.GrossAmount : t.NetAmount) = M(amount);
    t.CalculateTax();
    // Printing four decimals and appending "00" to each expectation checks that every result is a
    // whole number of cents, with nothing left below a cent.
    QCOMPARE((QStringList{t.NetAmount.toPlain(4), t.GstAmount.toPlain(4), t.LctAmount.toPlain(4), t.GrossAmount.toPlain(4)}),
             (QStringList{expected[0] + "00", expected[1] + "00", expected[2] + "00", expected[3] + "00"}));
    // TotalTax must equal the sum of the two taxes in every row.
    QCOMPARE(t.TotalTax, t.GstAmount + t.LctAmount);
}

void tst_Tax::carLimitsByDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("carLimit");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("efficient");
    // Before the first limits everything is 0, and the fuel-efficient threshold stays 0 until the
    // 2009-07-01 row.
    QTest::newRow("before limits") << QDate(1985, 6, 30) << 0 << 0 << 0;
    QTest::newRow("first day") << QDate(1985, 7, 1) << 26660 << 26660 << 0;
    QTest::newRow("row end inclusive") << QDate(1996, 6, 30) << 52912 << 52912 << 0;
    QTest::newRow("long row") << QDate(2001, 1, 1) << 55134 << 55134 << 0;
    QTest::newRow("2009") << QDate(2009, 6, 30) << 57180 << 57180 << 0;
    QTest::newRow("fuel-efficient starts") << QDate(2009, 7, 1) << 57180 << 57180 << 75000;
    QTest::newRow("2011") << QDate(2011, 1, 1) << 57466 << 57466 << 75375;
    // From this row on, the LCT threshold (59133) differs from the car limit (57466).
    QTest::newRow("2013") << QDate(2013, 6, 30) << 57466 << 59133 << 75375;
    QTest::newRow("2014") << QDate(2013, 7, 1) << 57466 << 60316 << 75375;
    QTest::newRow("2015-16") << QDate(2016, 6, 30) << 57466 << 63184 << 75375;
    QTest::newRow("2016-17") << QDate(2016, 7, 1) << 57581 << 64132 << 75526;
    QTest::newRow("2024-25") << QDate(2025, 6, 30) << 69674 << 80567 << 91387;
}

void tst_Tax::carLimitsByDate()
{
    QFETCH(QDate, date);
    QFETCH(int, carLimit);
    QFETCH(int, threshold);
    QFETCH(int, efficient);
    const Day d = Day::fromQDate(date);
    QCOMPARE(CarLimitFor(d), Money::fromUnits(carLimit));
    QCOMPARE(LctThresholdFor(false, d), Money::fromUnits(threshold));
    QCOMPARE(LctThresholdFor(true, d), Money::fromUnits(efficient));
    // MotorVehicleCostLimit returns the car limit once the cost reaches it, and zero Money for a
    // cost one cent below.
    QCOMPARE(MotorVehicleCostLimit(d, Money::fromUnits(carLimit)), Money::fromUnits(carLimit));
    QCOMPARE(MotorVehicleCostLimit(d, Money::fromUnits(carLimit) - Money::fromCents(1)), Money());
}

// Claimable GST, capped for car codes at the GST inside the car limit.
void tst_Tax::claimableGst_data()
{
    QTest::addColumn<int>("taxKey");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("privateUse");
    QTest::addColumn<QStringList>("expected"); // GST, claimable, unclaimable, net cost
    // Template: 1 GST 10 %; 6 LCG consolidated with GST and LCT 33 %, limits of the file's year
    // (2015-16: car limit 57,466, threshold 63,184).
    QTest::newRow("GST no private use") << 1 << true << "1100" << 0.0
                                        << QStringList{"100.00", "100.00", "0.00", "1000.00"};
    // With 25 % private use, 25 of the 100 GST cannot be claimed, and the net cost is 1100 less
    // the 75 claimed.
    QTest::newRow("GST private share") << 1 << true << "1100" << 25.0
                                       << QStringList{"100.00", "75.00", "25.00", "1025.00"};
    // GST is 100.17. Half of it is 50.085, which splits as 50.08 claimable and 50.09 unclaimable,
    // and the net cost is the gross of 1101.87 less 50.08.
    QTest::newRow("GST half-even share") << 1 << false << "1001.70" << 50.0
                                         << QStringList{"100.17", "50.08", "50.09", "1051.79"};
    // Net solves 1.1 × net + 0.33 × (net − 63184 / 1.1) = 80000, giving GST of 6919.94. The claim
    // is capped at 57466 / 11 = 5224.18, which leaves 1695.76 unclaimable, and the net cost is
    // 80000 − 5224.18.
    QTest::newRow("car capped") << 6 << true << "80000" << 0.0
                                << QStringList{"6919.94", "5224.18", "1695.76", "74775.82"};
    QTest::newRow("car under cap") << 6 << true << "33000" << 0.0
                                   << QStringList{"3000.00", "3000.00", "0.00", "30000.00"};
    // Half of 6919.94 is 3459.97, which is under the 5224.18 cap. The private share is taken first
    // and the cap applied to what remains, so it does not come into play.
    QTest::newRow("car private share under cap") << 6 << true << "80000" << 50.0
                                                 << QStringList{"6919.94", "3459.97", "3459.97", "76540.03"};
}

void tst_Tax::claimableGst()
{
    QFETCH(int, taxKey);
    QFETCH(bool, inclusive);
    QFETCH(QString, cost);
    QFETCH(double, privateUse);
    QFETCH(QStringList, expected);
    TTax tax;
    // The code must load, because CalculateAcquisitionTax takes its rates and links from the
    // loaded TTax.
    QVERIFY(tax.load(m_file->db(), taxKey));
    // The date falls in the 2015-16 year, whose car limit and threshold the rows above are worked
    // with.
    const AcquisitionTax a = CalculateAcquisitionTax(tax, Day::fromYmd(2015, 9, 1), inclusive, M(cost), privateUse);
    QCOMPARE((QStringList{a.gst.toPlain(2), a.claimableGst.toPlain(2), a.unclaimableGst.toPlain(2), a.netCost.toPlain(2)}),
             expected);
    // Whatever the cap and private share, gross must split exactly into net plus total tax.
    QCOMPARE(a.gross, a.net + a.totalTax);
}

void tst_Tax::acquisitionBeforeGst()
{
    TTax tax;
    QVERIFY(tax.load(m_file->db(), 1));
    // On this date no GST is split out of an inclusive 1100, so gross, net and net cost all stay
    // 1100.
    const AcquisitionTax a = CalculateAcquisitionTax(tax, Day::fromYmd(2000, 6, 30), true, M("1100"), 0);
    QCOMPARE(a.gross, M("1100"));
    QCOMPARE(a.net, M("1100"));
    QCOMPARE(a.netCost, M("1100"));
    QCOMPARE(a.gst, Money());
    QCOMPARE(a.claimableGst, Money());
}

void tst_Tax::saleTax_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("revaluation");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("gst");
    QTest::newRow("inclusive") << QDate(2016, 1, 1) << false << true << "550" << "500" << "50";
    // The GST on 100.05 exclusive is 10.005, which is kept as 10.00, and the net stays at the
    // amount given.
    QTest::newRow("exclusive") << QDate(2016, 1, 1) << false << false << "100.05" << "100.05" << "10.00";
    QTest::newRow("before GST") << QDate(2000, 6, 30) << false << true << "550" << "550" << "0";
    // A revaluation carries no GST, even on a date that has it.
    QTest::newRow("revaluation") << QDate(2016, 1, 1) << true << true << "550" << "550" << "0";
}

void tst_Tax::saleTax()
{
    QFETCH(QDate, date);
    QFETCH(bool, revaluation);
    QFETCH(bool, inclusive);
    QFETCH(QString, amount);
    QFETCH(QString, net);
    QFETCH(QString, gst);
    const SaleTax s = CalculateSaleTax(10, Day::fromQDate(date), revaluation, inclusive, M(amount));
    QCOMPARE(s.net, M(net));
    QCOMPARE(s.gst, M(gst));
}

void tst_Tax::loadConsolidated()
{
    Database &db = m_file->db();
    // The consolidated code's own columns are ignored in favour of its LCT code's.
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_Car_Limit = 1, Tax_LCT_Threshold = 2, Tax_LCT_Threshold_E = 3,"
                           " Tax_Rate = 990000 WHERE Tax_Seq = 6"));
    // These are the values the load of code 6 must report as its own car limit and thresholds.
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_Car_Limit = ?, Tax_LCT_Threshold = ?, Tax_LCT_Threshold_E = ?"
                           " WHERE Tax_Seq = 5"),
            {M("57466"), M("61884"), M("75375")});
    TTax t;
    QVERIFY(t.load(db, 6));
    QCOMPARE(t.code, QStringLiteral("LCG"));
    QCOMPARE(t.type, int(TaxConsolidated));
    QCOMPARE(t.LinkedGstRate, 10.0);
    QCOMPARE(t.LinkedLctRate, 33.0);
    QCOMPARE(t.carLimit, M("57466"));
    QCOMPARE(t.lctThreshold, M("61884"));
    QCOMPARE(t.lctThresholdFuelEfficient, M("75375"));

    TTax gst;
    QVERIFY(gst.load(db, 1));
    // A plain GST code keeps its own rate and linked account and has no linked GST rate.
    QCOMPARE(gst.rate, 10.0);
    QCOMPARE(gst.LinkedGstRate, 0.0);
    QCOMPARE(gst.linkedAccount, AccountKey(20));
}

void tst_Tax::loadNothing()
{
    TTax t;
    t.GrossAmount = M("5");
    // Key 0 and a missing key both fail, and the failed load leaves key at 0.
    QVERIFY(!t.load(m_file->db(), 0));
    QVERIFY(!t.load(m_file->db(), 999));
    QCOMPARE(t.key, std::int64_t(0));
    // After the failed loads the code charges no tax, so an inclusive 99.99 comes back as 99.99
    // net.
    t.TaxInclusive = true;
    t.GrossAmount = M("99.99");
    t.CalculateTax();
    QCOMPARE(t.NetAmount, M("99.99"));
    QCOMPARE(t.TotalTax, Money());
}

void tst_Tax::saveChecks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("account");
    QTest::addColumn<qint64>("linkedGst");
    QTest::addColumn<qint64>("linkedLct");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    // Modes are carried through the table as int and cast back to EditMode in saveChecks.
    const int fresh = int(EditMode::New), edit = int(EditMode::Edit);
    using F = TaxField;
    // Rows follow the order of the checks, and each one fails at the first check it breaks. A code
    // of only whitespace counts as blank.
    QTest::newRow("blank code") << fresh << qint64(0) << " " << "" << -1 << 0.0 << qint64(0) << qint64(0) << qint64(0)
                                << "Tax Code cannot be left blank." << int(F::Code);
    // Codes are matched ignoring case, so "gst" clashes with GST.
    QTest::newRow("existing code, other case") << fresh << qint64(0) << "gst" << "" << -1 << 0.0 << qint64(0)
                                               << qint64(0) << qint64(0) << "This Tax Code already exists."
                                               << int(F::Code);
    // Editing key 2 to "Gst" collides with key 1, which is another record.
    QTest::newRow("edit onto another code") << edit << qint64(2) << "Gst" << "Free" << 0 << 0.0 << qint64(20)
                                            << qint64(0) << qint64(0) << "This Tax Code already exists." << int(F::Code);
    QTest::newRow("blank description") << fresh << qint64(0) << "ZZ" << "  " << -1 << 0.0 << qint64(0) << qint64(0)
                                       << qint64(0) << "Tax Description cannot be left blank." << int(F::Description);
    QTest::newRow("no type") << fresh << qint64(0) << "ZZ" << "Zed" << -1 << 0.0 << qint64(0) << qint64(0) << qint64(0)
                             << "Tax Type cannot be left blank." << int(F::Type);
    // 10000 is refused, while the 9999.99 in the next row passes the rate check and stops at the
    // missing account.
    QTest::newRow("rate too high") << fresh << qint64(0) << "ZZ" << "Zed" << 0 << 10000.0 << qint64(0) << qint64(0)
                                   << qint64(0) << "Tax Rate set too high." << int(F::Rate);
    QTest::newRow("GST needs account") << fresh << qint64(0) << "ZZ" << "Zed" << 0 << 9999.99 << qint64(0) << qint64(0)
                                       << qint64(0) << "Please select linked account." << int(F::LinkedAccount);
    // An LCT code needs its own linked account even when its GST and LCT links are filled.
    QTest::newRow("LCT needs account") << fresh << qint64(0) << "ZZ" << "Zed" << 1 << 33.0 << qint64(0) << qint64(1)
                                       << qint64(5) << "Please select linked account." << int(F::LinkedAccount);
    // A consolidated code is checked for its linked GST code before its linked LCT code, and the
    // next-but-one row shows it needs no linked account.
    QTest::newRow("consolidated needs GST") << fresh << qint64(0) << "ZZ" << "Zed" << 2 << 0.0 << qint64(20) << qint64(0)
                                            << qint64(5) << "Please select linked GST Tax Code." << int(F::LinkedGst);
    QTest::newRow("consolidated needs LCT") << fresh << qint64(0) << "ZZ" << "Zed" << 2 << 0.0 << qint64(0) << qint64(1)
                                            << qint64(0) << "Please select linked LCT Tax Code." << int(F::LinkedLct);
    QTest::newRow("consolidated ignores account") << fresh << qint64(0) << "ZZ" << "Zed" << 2 << 0.0 << qint64(0)
                                                  << qint64(1) << qint64(5) << QString() << int(F::None);
    // "fre" matches key 2's own code ignoring case, so it does not count as a clash.
    QTest::newRow("edit keeps own code") << edit << qint64(2) << "fre" << "Free" << 0 << 0.0 << qint64(20) << qint64(0)
                                         << qint64(0) << QString() << int(F::None);
}

void tst_Tax::saveChecks()
{
    QFETCH(int, mode);
    QFETCH(qint64, key);
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(int, type);
    QFETCH(double, rate);
    QFETCH(qint64, account);
    QFETCH(qint64, linkedGst);
    QFETCH(qint64, linkedLct);
    QFETCH(QString, message);
    QFETCH(int, field);

    Database &db = m_file->db();
    TaxCode t;
    t.key = key;
    t.code = code;
    t.description = description;
    t.type = type;
    t.rate = rate;
    t.linkedAccount = account;
    t.linkedGst = linkedGst;
    t.linkedLct = linkedLct;
    const auto before = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTax"));
    ScriptedPrompter prompter;
    const TaxSaveResult r = SaveTaxCode(db, prompter, t, EditMode(mode));
    // A save succeeds exactly when the row expects no message, and a refused save shows that one
    // message and nothing else.
    QCOMPARE(r.saved, message.isEmpty());
    QCOMPARE(int(r.field), field);
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Only a successful New adds a row. A successful Edit updates in place, and a refused save
    // writes nothing.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTax")),
             before + (r.saved && mode == int(EditMode::New) ? 1 : 0));
}

void tst_Tax::codesStoredAsTyped()
{
    Database &db = m_file->db();
    ScriptedPrompter prompter;
    TaxCode t;
    // A lower-case code containing a quote must be saved and read back exactly as typed.
    t.code = QStringLiteral("g'x");
    t.description = QStringLiteral("Lower case; with a quote");
    t.type = TaxGst;
    t.rate = 12.345;
    t.linkedAccount = 20;
    const TaxSaveResult r = SaveTaxCode(db, prompter, t, EditMode::New);
    QVERIFY(r.saved);
    const auto stored = LoadTaxCode(db, r.key);
    QCOMPARE(stored->code, QStringLiteral("g'x"));
    QCOMPARE(stored->rate, 12.34); // two decimals, half to even
    // The lookup ignores case, so G'X finds the stored g'x.
    QCOMPARE(TaxKeyForCode(db, QStringLiteral("G'X")), r.key);

    // Switching a consolidated code to GST keeps its hidden links.
    TaxCode lcg = *LoadTaxCode(db, 6);
    lcg.type = TaxGst;
    lcg.linkedAccount = 20;
    QVERIFY(SaveTaxCode(db, prompter, lcg, EditMode::Edit).saved);
    QCOMPARE(LoadTaxCode(db, 6)->linkedLct, std::int64_t(5));

    // Even around the checks, the unique index refuses a second code differing only in case.
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("INSERT INTO tblTax (Tax_Code) VALUES ('lct')")));
}

void tst_Tax::deleteChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("message");
    // A blocked delete shows its message and asks nothing, while an unblocked one asks before
    // deleting.
    QTest::newRow("used by an asset") << "INSERT INTO tblAsset (Asset_Seq, Asset_Tax_Seq) VALUES (1, 2)" << qint64(2)
                                      << "This Tax Code is used by Assets.";
    QTest::newRow("GST linked by consolidated")
        << QString() << qint64(1)
        << "This Tax Code is linked to the consolidated Tax Code LCG and cannot be deleted. Link LCG to another code first.";
    QTest::newRow("LCT linked by consolidated")
        << QString() << qint64(5)
        << "This Tax Code is linked to the consolidated Tax Code LCG and cannot be deleted. Link LCG to another code first.";
    // Once code 6 is type 0, its stored link to 5 no longer blocks deleting 5.
    QTest::newRow("stale links of a former consolidated code do not count")
        << "UPDATE tblTax SET Tax_Type = 0 WHERE Tax_Seq = 6" << qint64(5) << QString();
    QTest::newRow("free") << QString() << qint64(2) << QString();
}

void tst_Tax::deleteChecks()
{
    QFETCH(QString, setup);
    QFETCH(qint64, key);
    QFETCH(QString, message);
    Database &db = m_file->db();
    if (!setup.isEmpty())
        db.exec(setup);
    ScriptedPrompter prompter;
    // Answers are consumed in order: No for the first DeleteTaxCode call and Yes for the second.
    prompter.answers = {Answer::No, Answer::Yes};
    if (message.isEmpty()) {
        const QString code = LoadTaxCode(db, key)->code;
        QVERIFY(!DeleteTaxCode(db, prompter, key)); // No keeps it
        QVERIFY(LoadTaxCode(db, key));
        QVERIFY(DeleteTaxCode(db, prompter, key));
        QVERIFY(!LoadTaxCode(db, key));
        // Both attempts ask the same question, using the code read before the record was deleted.
        QCOMPARE(prompter.questions, (QStringList(2, QStringLiteral("Do you want to delete Tax Code %1?").arg(code))));
        QVERIFY(prompter.messages.isEmpty());
    } else {
        QVERIFY(!DeleteTaxCode(db, prompter, key));
        QVERIFY(LoadTaxCode(db, key));
        QCOMPARE(prompter.messages, QStringList{message});
        QVERIFY(prompter.questions.isEmpty());
    }
}

void tst_Tax::lookups()
{
    Database &db = m_file->db();
    // The lookup ignores case, so "n-t" finds code 3, and an unknown code gives 0.
    QCOMPARE(TaxKeyForCode(db, QStringLiteral("n-t")), std::int64_t(3));
    QCOMPARE(TaxKeyForCode(db, QStringLiteral("none")), std::int64_t(0));
    // Linked to the default "Taxes Paid" account (20): GST itself.
    QCOMPARE(TaxKeyForCode(db, QStringLiteral("GST"), 20), std::int64_t(1));
    // GSS posts to 19, not 20: the first code linked to 20 is taken instead.
    QCOMPARE(TaxKeyForCode(db, QStringLiteral("GSS"), 20), std::int64_t(1));
    QCOMPARE(TaxKeyForCode(db, QStringLiteral("GSS"), 19), std::int64_t(7));
    // TaxCodeInUse reports false for code 1 in the new file.
    QVERIFY(!TaxCodeInUse(db, 1));
    QList<QString> lct;
    // Only codes of the LCT type are listed, and the template has just the one.
    for (const TaxCode &c : LoadTaxCodes(db, TaxLct))
        lct << c.code;
    QCOMPARE(lct, QList<QString>{"LCT"});
}

void tst_Tax::yearlyRefresh()
{
    Database &db = m_file->db();
    // The values for 2012-07-01 are written onto the LCT code. The threshold of 59133 matches the
    // carLimitsByDate row for 2013-06-30, while the car limit and fuel-efficient threshold are the
    // same as in 2011.
    RefreshCarTaxValues(db, Day::fromYmd(2012, 7, 1));
    const auto lct = LoadTaxCode(db, 5);
    QCOMPARE(lct->carLimit, M("57466"));
    QCOMPARE(lct->lctThreshold, M("59133"));
    QCOMPARE(lct->lctThresholdFuelEfficient, M("75375"));
    QCOMPARE(LoadTaxCode(db, 6)->lctThreshold, Money()); // only LCT codes carry the values
}

FX_TEST_MAIN(tst_Tax)
#include "tst_tax.moc"
