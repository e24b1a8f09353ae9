/*
 * Checks the record loaders against one temporary company file. initTestCase builds the file and
 * inserts card, custom list and asset rows, and each later slot reads those rows back by key
 * through TGroup, TCard, TCustomList and TParent. For key 0 or an unknown key, each loader is
 * expected to return false and reset its fields. groupHasDepreciation sets TGroup fields by hand
 * and checks GroupHasDepreciation without the database. The slots depend on initTestCase running
 * first, which QtTest does, and they only read the file.
 */
#include "testsupport.h"

#include "domain/records.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

class tst_Records : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupLoadAndReset();
    void groupHasDepreciation_data();
    void groupHasDepreciation();
    void cards_data();
    void cards();
    void customListAndParent();

private:
    // Declared before m_file, so it is destroyed after it and the directory is removed only once
    // the file object is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
};

void tst_Records::initTestCase()
{
    m_file = MakeCompanyFile(m_dir.path());
    QVERIFY(m_file);
    Database &db = m_file->db();
    // Card 2 stores an empty first name and card 3 stores NULL, so cards() can check that neither
    // adds a trailing space to the display name, while card 1 gives "Nguyen Anh".
    db.exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name, Card_Address_Type)"
                           " VALUES (1, 4, 'Nguyen', 'Anh', 2), (2, 1, 'Head Office', '', 0), (3, 3, 'Supplies', NULL, 0)"));
    // Values go by column order; customListAndParent expects key 4, list number 2 and description
    // "Blue".
    db.exec(QStringLiteral("INSERT INTO tblCustomList VALUES (4, 2, 'Blue')"));
    // Asset 9 has an all-digit ID and asset 10 does not, so customListAndParent can check that
    // displayId pads only the numeric one with zeros to ten characters.
    db.exec(QStringLiteral("INSERT INTO tblAsset (Asset_Seq, Asset_ID, Asset_Description) VALUES (9, '42', 'Workshop'),"
                           " (10, 'A-7', 'Ute')"));
}

void tst_Records::groupLoadAndReset()
{
    TGroup g;
    QVERIFY(g.load(m_file->db(), 2)); // template "Motor Vehicles"
    QCOMPARE(g.key, std::int64_t(2));
    QCOMPARE(g.name, QStringLiteral("Motor Vehicles"));
    QCOMPARE(g.groupType, int(GroupMotorVehicles));
    QCOMPARE(g.bookMethod, int(MethodPrimeCost));
    QCOMPARE(g.bookLife, 8.0);
    QCOMPARE(g.bookRate, 12.5);
    QCOMPARE(g.bookCalculated, int(BasisDaily));
    QCOMPARE(g.taxMethod, int(MethodDiminishingValue));
    QCOMPARE(g.taxRate, 25.0);
    QCOMPARE(g.taxRateType, int(RateTypeLife));

    // Key 0 and unknown keys give the defaults.
    for (std::int64_t key : {std::int64_t(0), std::int64_t(999)}) {
        // The same object still holds group 2, so these checks show that a failed load resets
        // every field to its default and does not keep the earlier values.
        QVERIFY(!g.load(m_file->db(), key));
        QCOMPARE(g.key, std::int64_t(0));
        QCOMPARE(g.name, QString());
        QCOMPARE(g.bookMethod, -1);
        QCOMPARE(g.bookCalculated, -1);
        QCOMPARE(g.bookRateType, 1);
        QCOMPARE(g.taxMethod, -1);
        QCOMPARE(g.taxRateType, 1);
        QCOMPARE(g.groupType, 0);
    }
}

void tst_Records::groupHasDepreciation_data()
{
    QTest::addColumn<int>("groupType");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("basis");
    QTest::addColumn<double>("life");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("expected");
    // Group type 1 passes with no method at all. Methods 2 and 3 pass with no basis, life or rate.
    // Method 0 fails without a rate, and method 1 fails without a life or a basis. Methods -1 and
    // 5 fail even with every value set.
    QTest::newRow("building whatever its settings") << 1 << -1 << -1 << 0.0 << 0.0 << true;
    QTest::newRow("diminishing value complete") << 0 << 0 << 0 << 5.0 << 40.0 << true;
    QTest::newRow("diminishing value without rate") << 0 << 0 << 0 << 5.0 << 0.0 << false;
    QTest::newRow("prime cost without life") << 2 << 1 << 1 << 0.0 << 20.0 << false;
    QTest::newRow("prime cost without basis") << 3 << 1 << -1 << 5.0 << 20.0 << false;
    QTest::newRow("non depreciable") << 0 << 2 << -1 << 0.0 << 0.0 << true;
    QTest::newRow("full at purchase") << 2 << 3 << -1 << 0.0 << 0.0 << true;
    QTest::newRow("no method") << 0 << -1 << 0 << 5.0 << 20.0 << false;
    QTest::newRow("pooled kind") << 0 << 5 << 0 << 5.0 << 20.0 << false;
}

void tst_Records::groupHasDepreciation()
{
    QFETCH(int, groupType);
    QFETCH(int, method);
    QFETCH(int, basis);
    QFETCH(double, life);
    QFETCH(double, rate);
    QFETCH(bool, expected);
    TGroup g;
    g.groupType = groupType;
    g.bookMethod = method;
    g.bookCalculated = basis;
    g.bookLife = life;
    g.bookRate = rate;
    g.taxMethod = -1; // only the book side is tested
    QCOMPARE(GroupHasDepreciation(g), expected);
}

void tst_Records::cards_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<int>("cardType");
    QTest::addColumn<int>("addressType");
    QTest::addColumn<QString>("display");
    // The expected card types must equal the Card_Type values inserted for the same keys in
    // initTestCase.
    QTest::newRow("person") << qint64(1) << int(CardCustodian) << 2 << "Nguyen Anh";
    QTest::newRow("empty first name") << qint64(2) << int(CardLocation) << 0 << "Head Office";
    QTest::newRow("first name never written") << qint64(3) << int(CardVendor) << 0 << "Supplies";
    QTest::newRow("no card") << qint64(0) << 0 << 0 << "";
}

void tst_Records::cards()
{
    QFETCH(qint64, key);
    QFETCH(int, cardType);
    QFETCH(int, addressType);
    QFETCH(QString, display);
    TCard c;
    // Load succeeds for each existing key and fails only for key 0; the "no card" row then expects
    // type 0, address type 0 and an empty display name.
    QCOMPARE(c.load(m_file->db(), key), key != 0);
    QCOMPARE(c.cardType, cardType);
    QCOMPARE(c.addressType, addressType);
    QCOMPARE(c.displayName(), display);
}

void tst_Records::customListAndParent()
{
    TCustomList l;
    QVERIFY(l.load(m_file->db(), 4));
    QCOMPARE(l.listNumber, 2);
    QCOMPARE(l.description, QStringLiteral("Blue"));
    // A failed load also clears the description left from key 4.
    QVERIFY(!l.load(m_file->db(), 0));
    QCOMPARE(l.description, QString());

    TParent p;
    QVERIFY(p.load(m_file->db(), 9));
    QCOMPARE(p.description, QStringLiteral("Workshop"));
    QCOMPARE(p.displayId(), QStringLiteral("0000000042"));
    QVERIFY(p.load(m_file->db(), 10));
    QCOMPARE(p.displayId(), QStringLiteral("A-7"));
    // Asset 10 was loaded just before, so this shows that a failed load resets the key to 0.
    QVERIFY(!p.load(m_file->db(), 0));
    QCOMPARE(p.key, std::int64_t(0));
}

FX_TEST_MAIN(tst_Records)
#include "tst_records.moc"
