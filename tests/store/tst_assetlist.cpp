#include "testsupport.h"

#include "store/assetlistrebuild.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

class tst_AssetList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void queriesInOrder();
    void rebuildRows_data();
    void rebuildRows();
    void detailRows();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
};

// Two groups, one location, header 100 with details 7 (group 1, location) and 8 (group 1),
// detail A3 (group 2, location) without a header, and header 200 with no details.
void tst_AssetList::initTestCase()
{
    const QString path = m_dir.filePath(QStringLiteral("list.dat"));
    {
        auto made = MakeCompanyFile(m_dir.path(), CompanyOptions(), QStringLiteral("list.dat"));
        QVERIFY(made);
        Database &db = made->db();
        db.exec(QStringLiteral("DELETE FROM tblGroup"));
        db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Seq, Group_Name) VALUES (1, 'Plant'), (2, 'Vehicles')"));
        db.exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name)"
                               " VALUES (5, 1, 'Head Office', '')"));
        const QString asset = QStringLiteral(
            "INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_Parent_Seq, Asset_ID, Asset_Description,"
            " Asset_Group_Seq, Asset_Location_Seq, Asset_Cost, Asset_Book_OWDV, Asset_Tax_Notional_OWDV, Asset_Sold)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db.exec(asset, {1, 0, 0, QStringLiteral("100"), QStringLiteral("Workshop"), 0, 0, Money(), Money(), Money(), false});
        db.exec(asset, {2, 128, 1, QStringLiteral("7"), QStringLiteral("Lathe"), 1, 5, Money::fromUnits(1000),
                        Money::fromUnits(900), Money::fromUnits(800), false});
        db.exec(asset, {3, 128, 1, QStringLiteral("8"), QStringLiteral("Drill"), 1, 0, Money::fromUnits(50),
                        Money(), Money(), true});
        db.exec(asset, {4, 128, 0, QStringLiteral("A3"), QStringLiteral("Ute"), 2, 5, Money(), Money(), Money(), false});
        db.exec(asset, {5, 0, 0, QStringLiteral("200"), QStringLiteral("Spare header"), 0, 0, Money(), Money(), Money(), false});
    }
    ScriptedPrompter prompter;
    m_file = OpenAssetFile(path, prompter); // the open rebuilds the list
    QVERIFY(m_file);
}

void tst_AssetList::queriesInOrder()
{
    QStringList names;
    for (const auto &q : AssetListQueries())
        names << q.name;
    QCOMPARE(names, (QStringList{"qryAppendAsset", "qryAppendAssetGroupParent", "qryAppendAssetGroup",
                                 "qryAppendAssetLocationGroupParent", "qryAppendAssetLocation",
                                 "qryAppendAssetLocationGroup", "qryAppendAssetCustodian", "qryAppendAssetCustodianGroup",
                                 "qryAppendAssetCustodianGroupParent", "qryAppendAssetVendor", "qryAppendAssetVendorGroup",
                                 "qryAppendAssetVendorGroupParent", "qryAppendAssetCostCentre",
                                 "qryAppendAssetCostCentreGroup", "qryAppendAssetCostCentreGroupParent",
                                 "qryAppendParent"}));
}

// Each branch row: list type, row type, card seq in the view's column, group, header, count.
void tst_AssetList::rebuildRows_data()
{
    QTest::addColumn<int>("listType");
    QTest::addColumn<QStringList>("rows"); // "Type card group header count description"
    QTest::newRow("asset group") << 10
                                 << QStringList{"Group 0 1 0 2 Plant", "Group 0 2 0 1 Vehicles",
                                                "Header 0 1 1 2 Workshop"};
    QTest::newRow("location") << 1
                              << QStringList{"Group 0 1 0 1 Plant", "Group 5 1 0 1 Plant", "Group 5 2 0 1 Vehicles",
                                             "Header 0 1 1 1 Workshop", "Header 5 1 1 1 Workshop",
                                             "Location 5 0 0 2 Head Office"};
    QTest::newRow("cost centre") << 2
                                 << QStringList{"Group 0 1 0 2 Plant", "Group 0 2 0 1 Vehicles",
                                                "Header 0 1 1 2 Workshop"};
    QTest::newRow("vendor") << 3
                            << QStringList{"Group 0 1 0 2 Plant", "Group 0 2 0 1 Vehicles", "Header 0 1 1 2 Workshop"};
    QTest::newRow("custodian") << 4
                               << QStringList{"Group 0 1 0 2 Plant", "Group 0 2 0 1 Vehicles",
                                              "Header 0 1 1 2 Workshop"};
}

void tst_AssetList::rebuildRows()
{
    QFETCH(int, listType);
    QFETCH(QStringList, rows);
    static const char *cardColumn[] = {"", "AssetList_Location_Seq", "AssetList_CostCentre_Seq", "AssetList_Vendor_Seq",
                                       "AssetList_Custodian_Seq"};
    const QString card = listType == 10 ? QStringLiteral("0") : QString::fromLatin1(cardColumn[listType]);
    Statement q = m_file->db().prepareOnce(
        QStringLiteral("SELECT AssetList_Type || ' ' || %1 || ' ' || AssetList_Group_Seq || ' ' || AssetList_Parent_Seq"
                       " || ' ' || AssetList_Asset_Count || ' ' || AssetList_Description FROM tblAssetList"
                       " WHERE AssetList_ListType = ? ORDER BY 1")
            .arg(card));
    q.bind(1, listType);
    QStringList found;
    while (q.next())
        found << q.toText(0);
    QCOMPARE(found, rows);
}

void tst_AssetList::detailRows()
{
    Statement q = m_file->db().prepareOnce(QStringLiteral(
        "SELECT AssetList_ListType, AssetList_Asset_ID, AssetList_Parent_ID, AssetList_ID, AssetList_Cost,"
        " AssetList_Book_OWDV, AssetList_Tax_OWDV, AssetList_Sold FROM tblAssetList"
        " WHERE AssetList_ListType IN (0, 128) ORDER BY AssetList_ID"));
    QStringList found;
    while (q.next()) {
        found << QStringLiteral("%1 %2 [%3] %4 %5 %6 %7 %8")
                     .arg(q.toInt(0))
                     .arg(q.toText(1), q.toText(2), q.toText(3), q.toMoney(4).toPlain(2), q.toMoney(5).toPlain(2),
                          q.toMoney(6).toPlain(2))
                     .arg(q.toInt(7));
    }
    // Each header sorts immediately before its own details; a detail without a header has an
    // empty header reference and its own ID followed by ten zeros.
    QCOMPARE(found, (QStringList{
                        "128 A3 [] 00000000A30000000000 0.00 0.00 0.00 0",
                        "0 100 [100] 00000001000000000000 0.00 0.00 0.00 0",
                        "128 7 [0000000100] 00000001000000000007 1000.00 900.00 800.00 0",
                        "128 8 [0000000100] 00000001000000000008 50.00 0.00 0.00 1",
                        "0 200 [200] 00000002000000000000 0.00 0.00 0.00 0",
                    }));
}

FX_TEST_MAIN(tst_AssetList)
#include "tst_assetlist.moc"
