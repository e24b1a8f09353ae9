/*
 * Checks how tblAssetList, the stored rows behind the asset list views, is rebuilt and kept
 * current. initTestCase makes one small register that every test shares and opens it. The tests
 * read the stored branch and detail rows and compare the one-pass RebuildAssetList with the
 * set-based RebuildAssetListByQueries on copies made with VACUUM INTO. They also check the stamp
 * that AssetListIsCurrent reads, which triggers on the list's source columns keep up to date.
 * Changes outside those columns leave the stamp current, and an open of a file whose stamp is not
 * current leaves a freshly rebuilt list.
 */
#include "testsupport.h"

#include "store/assetlistrebuild.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

// There is no init(): the file made in initTestCase serves every test, and the tests that change
// assets or cards do so on copies.
class tst_AssetList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void queriesInOrder();
    void rebuildRows_data();
    void rebuildRows();
    void detailRows();
    void onePassEqualsQueries_data();
    void onePassEqualsQueries();
    void rebuildBesideAPendingRead();
    void stampedOpen_data();
    void stampedOpen();
    void stampWatchesEveryListColumn();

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
        // made lives only in this block, so the file is closed before OpenAssetFile, which refuses
        // a file another handle holds.
        auto made = MakeCompanyFile(m_dir.path(), CompanyOptions(), QStringLiteral("list.dat"));
        QVERIFY(made);
        Database &db = made->db();
        // The template's groups are removed, so only groups 1 and 2 exist.
        db.exec(QStringLiteral("DELETE FROM tblGroup"));
        db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Seq, Group_Name) VALUES (1, 'Plant'), (2, 'Vehicles')"));
        db.exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name)"
                               " VALUES (5, 1, 'Head Office', '')"));
        const QString asset = QStringLiteral(
            "INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_Parent_Seq, Asset_ID, Asset_Description,"
            " Asset_Group_Seq, Asset_Location_Seq, Asset_Cost, Asset_Book_OWDV, Asset_Tax_Notional_OWDV, Asset_Sold)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Bound values in order: seq, type (0 header, 128 detail), parent seq, ID, description,
        // group, location card, cost, book OWDV, tax OWDV, sold.
        db.exec(asset, {1, 0, 0, QStringLiteral("100"), QStringLiteral("Workshop"), 0, 0, Money(), Money(), Money(), false});
        db.exec(asset, {2, 128, 1, QStringLiteral("7"), QStringLiteral("Lathe"), 1, 5, Money::fromUnits(1000),
                        Money::fromUnits(900), Money::fromUnits(800), false});
        // Drill is marked sold, yet it still counts towards its branches below.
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
    // The names are compared as an ordered list, so the order of the queries is part of the check.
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
    // Trace for list type 10: Plant counts Lathe and Drill, 2, and Vehicles counts Ute, 1.
    // Workshop heads the two group 1 details, while header 200, having no details, gets no branch
    // row.
    QTest::newRow("asset group") << 10
                                 << QStringList{"Group 0 1 0 2 Plant", "Group 0 2 0 1 Vehicles",
                                                "Header 0 1 1 2 Workshop"};
    // For locations the rows split by card. Drill has location 0 and Lathe location 5, so Plant
    // and Workshop each appear once under 0 and once under 5, and Head Office counts Lathe and
    // Ute, 2.
    QTest::newRow("location") << 1
                              << QStringList{"Group 0 1 0 1 Plant", "Group 5 1 0 1 Plant", "Group 5 2 0 1 Vehicles",
                                             "Header 0 1 1 1 Workshop", "Header 5 1 1 1 Workshop",
                                             "Location 5 0 0 2 Head Office"};
    // No asset names a cost centre, vendor or custodian card, so these lists match the group list,
    // with every row under card 0.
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
    // List type 10 has no card column, so a literal 0 fills its place; types 1 to 4 index
    // cardColumn.
    const QString card = listType == 10 ? QStringLiteral("0") : QString::fromLatin1(cardColumn[listType]);
    // ORDER BY 1 sorts on the joined text, so the expected strings are listed in that text order.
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
    // Sort IDs pad the header ID to ten characters and then the asset's own ID: header 100 gives
    // 0000000100 plus ten zeros, and Lathe gives 0000000100 plus 0000000007. A header's parent
    // column holds its own unpadded ID, while its details hold the padded one.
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

namespace {

// Every row of the list in stored (rowid) order, each value quoted with its storage class.
QStringList storedList(Database &db)
{
    QStringList columns;
    Statement info = db.prepareOnce(QStringLiteral("SELECT name FROM pragma_table_info('tblAssetList')"));
    while (info.next())
        columns << QStringLiteral("quote(%1)").arg(info.toText(0));
    // The rowid leads each row and sets the order, so both row ids and insertion order must match.
    Statement s = db.prepareOnce(QStringLiteral("SELECT rowid || '|' || %1 FROM tblAssetList ORDER BY rowid")
                                     .arg(columns.join(QStringLiteral(" || '|' || "))));
    QStringList rows;
    while (s.next())
        rows << s.toText(0);
    return rows;
}

} // namespace

// The one counting pass leaves exactly the rows, values, storage classes and order of the
// set-based queries: on the small register, on a larger one whose assets spread over headers
// (present, missing, a detail named as header), groups and cards (present, missing, unnamed),
// and on a file with a key that is not a number, which the pass leaves to the queries.
void tst_AssetList::onePassEqualsQueries_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::newRow("small register") << QStringList{};
    // In the varied register, group 4 and card 10 have no name, parent 99999 and location 555
    // point at no row, and parent 2 is the Lathe, a detail. The modulo patterns spread the 3000
    // details over all these cases.
    const QStringList varied{
        "INSERT INTO tblGroup (Group_Seq, Group_Name) VALUES (3, 'Fittings'), (4, NULL)",
        "INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name) VALUES (6, 1, 'Depot', NULL),"
        " (7, 2, 'Sales', ''), (8, 3, 'Acme', ' Ltd'), (9, 4, 'Smith', 'Jo'), (10, 3, NULL, NULL)",
        // Headers 1000-1039 (IDs H0..H39 and numbers), then details under them or under none.
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39)"
        " INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID, Asset_Description)"
        " SELECT 1000 + i, 0, CASE WHEN i % 2 THEN 'H' || i ELSE CAST(i * 3 AS TEXT) END, 'Site ' || i FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999)"
        " INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID, Asset_Description, Asset_Parent_Seq,"
        " Asset_Group_Seq, Asset_Location_Seq, Asset_CostCentre_Seq, Asset_Vendor_Seq, Asset_Custodian_Seq, Asset_Cost)"
        " SELECT 2000 + i, 128, CASE WHEN i % 3 THEN CAST(i AS TEXT) ELSE 'X' || i END, 'Item ' || (i % 97),"
        " CASE i % 11 WHEN 0 THEN 0 WHEN 1 THEN 0 WHEN 2 THEN 99999 WHEN 3 THEN 2 ELSE 1000 + (i * 7) % 40 END,"
        " (i * 5) % 6, CASE i % 4 WHEN 0 THEN 0 WHEN 1 THEN 5 WHEN 2 THEN 6 ELSE 555 END, (i / 7) % 3 * 7,"
        " CASE i % 5 WHEN 0 THEN 8 WHEN 1 THEN 10 WHEN 2 THEN 0 ELSE 8 + i % 2 * 2 END, (i * 13) % 3 * 9, i * 100 FROM n"};
    QTest::newRow("varied register") << varied;
    // The text 'none' stored in Asset_Vendor_Seq is the key that is not a number.
    QTest::newRow("a key that is not a number")
        << (QStringList(varied) << "UPDATE tblAsset SET Asset_Vendor_Seq = 'none' WHERE Asset_Seq = 2500");
}

void tst_AssetList::onePassEqualsQueries()
{
    QFETCH(QStringList, change);
    const QString path = m_dir.filePath(QStringLiteral("onepass.dat"));
    // VACUUM INTO needs a target that does not exist or is empty, so the previous row's copy is
    // removed first.
    QFile::remove(path);
    // The shared file is copied without being changed, so each row starts from the small register.
    m_file->db().exec(QStringLiteral("VACUUM INTO ?"), {path});
    auto db = Database::open(path, OpenMode::ReadWrite);
    for (const QString &sql : change)
        db->exec(sql);
    RebuildAssetListByQueries(*db);
    const QStringList expected = storedList(*db);
    // The size check keeps both rebuilds from agreeing on an empty or truncated list.
    QVERIFY(expected.size() >= (change.isEmpty() ? 10 : 3000));
    RebuildAssetList(*db);
    // The one-pass rebuild runs over the same table and must reproduce it row for row, and it must
    // also leave the stamp current.
    QCOMPARE(storedList(*db), expected);
    QVERIFY(AssetListIsCurrent(*db));
}

// A rebuild during a session, while a caller still holds a read in progress, gives the same list.
void tst_AssetList::rebuildBesideAPendingRead()
{
    Database &db = m_file->db();
    const QStringList before = AssetListRows(db);
    Statement pending = db.prepareOnce(QStringLiteral("SELECT Asset_Seq FROM tblAsset"));
    // After one step the statement is mid-read, so a read is still open on the database while the
    // rebuild writes.
    QVERIFY(pending.next());
    RebuildAssetList(db);
    // The pending read is ended only after the rebuild, so the rebuild must work beside it.
    pending.reset();
    QCOMPARE(AssetListRows(db), before);
    QVERIFY(AssetListIsCurrent(db));
}

// A change made to the closed file by any program (as imports, the rollover or another tool
// write: plain SQL) and whether it leaves the stamp current. Whatever the change, the list the
// next open leaves equals a full rebuild.
void tst_AssetList::stampedOpen_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<bool>("current");
    auto row = [](const char *name, QStringList change, bool current) { QTest::newRow(name) << change << current; };
    row("nothing", {}, true);
    // Depreciation results and history lines touch no column the list reads, so the stamp stays
    // current.
    row("depreciation results", {"UPDATE tblAsset SET Asset_YTD_Book = 5, Asset_WDV_Book = 7"}, true);
    row("history line", {"INSERT INTO tblHistory (History_Asset_Seq, History_Temp) VALUES (2, 1)"}, true);
    // Each row from here changes a column, table or row the list reads, or the stamp itself, and
    // must clear current.
    row("description", {"UPDATE tblAsset SET Asset_Description = 'Big lathe' WHERE Asset_Seq = 2"}, false);
    row("header ID", {"UPDATE tblAsset SET Asset_ID = '300' WHERE Asset_Seq = 1"}, false);
    row("moved to a header", {"UPDATE tblAsset SET Asset_Parent_Seq = 5 WHERE Asset_Seq = 4"}, false);
    row("group", {"UPDATE tblAsset SET Asset_Group_Seq = 2 WHERE Asset_Seq = 3"}, false);
    row("location", {"UPDATE tblAsset SET Asset_Location_Seq = 0 WHERE Asset_Seq = 2"}, false);
    row("rolled values", {"UPDATE tblAsset SET Asset_Book_OWDV = 1, Asset_Tax_Notional_OWDV = 2"}, false);
    row("sold", {"UPDATE tblAsset SET Asset_Sold = 1, Asset_Date_Sold = 50000 WHERE Asset_Seq = 4"}, false);
    row("asset added", {"INSERT INTO tblAsset (Asset_Asset_Type, Asset_Parent_Seq, Asset_ID, Asset_Group_Seq)"
                        " VALUES (128, 5, '9', 2)"}, false);
    row("asset deleted", {"DELETE FROM tblAsset WHERE Asset_Seq = 3"}, false);
    row("group renamed", {"UPDATE tblGroup SET Group_Name = 'Machinery' WHERE Group_Seq = 1"}, false);
    row("card renamed", {"UPDATE tblCard SET Card_First_Name = 'East' WHERE Card_Seq = 5"}, false);
    row("card deleted", {"DELETE FROM tblCard WHERE Card_Seq = 5"}, false);
    row("group added", {"INSERT INTO tblGroup (Group_Seq, Group_Name) VALUES (3, 'Spare')"}, false);
    // The stamp is not current once its update trigger is gone, even though the later update then
    // fires nothing.
    row("triggers dropped", {"DROP TRIGGER trgAssetListStamp_AssetUpdate",
                             "UPDATE tblAsset SET Asset_Description = 'Unseen' WHERE Asset_Seq = 2"}, false);
    row("stamp missing", {"DROP TABLE tblAssetListStamp"}, false);
    // Altering the stamp's list-definition or schema-version values also clears current.
    row("list definition", {"UPDATE tblAssetListStamp SET Stamp_List_Definition = 0"}, false);
    row("stamp of another schema", {"UPDATE tblAssetListStamp SET Stamp_Schema_Version = Stamp_Schema_Version - 1"}, false);
}

void tst_AssetList::stampedOpen()
{
    QFETCH(QStringList, change);
    QFETCH(bool, current);
    const QString path = m_dir.filePath(QStringLiteral("stamped.dat"));
    QFile::remove(path);
    m_file->db().exec(QStringLiteral("VACUUM INTO ?"), {path});
    ScriptedPrompter prompter;
    // The returned handle is a temporary destroyed at the end of this statement, so the file is
    // closed again before ExecOnFile writes to it.
    QVERIFY(OpenAssetFile(path, prompter)); // stamps the copy
    {
        auto db = Database::open(path, OpenMode::ReadOnly);
        QVERIFY(AssetListIsCurrent(*db));
    }
    // Each statement runs on the closed file, as another program would run it.
    for (const QString &sql : change)
        ExecOnFile(path, sql);
    {
        auto db = Database::open(path, OpenMode::ReadOnly);
        QCOMPARE(AssetListIsCurrent(*db), current);
    }
    // Whether or not the stamp was current, this open must leave a current list equal to a fresh
    // rebuild.
    std::unique_ptr<AssetFile> file = OpenAssetFile(path, prompter);
    QVERIFY(file);
    Database &db = file->db();
    QVERIFY(AssetListIsCurrent(db));
    const QStringList rows = AssetListRows(db);
    // The non-empty check keeps two empty lists from passing as equal.
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows, RebuiltAssetListRows(db));
}

// The triggers watch exactly the asset columns the list's queries read; a column added to a
// query is watched without further work.
void tst_AssetList::stampWatchesEveryListColumn()
{
    const QStringList columns = AssetListSourceColumns();
    for (const char *c : {"Asset_ID", "Asset_Description", "Asset_Parent_Seq", "Asset_Asset_Type", "Asset_Group_Seq",
                          "Asset_Location_Seq", "Asset_CostCentre_Seq", "Asset_Vendor_Seq", "Asset_Custodian_Seq",
                          "Asset_ServiceProvider_Seq", "Asset_Cost", "Asset_Book_OWDV", "Asset_Tax_Notional_OWDV",
                          "Asset_Sale_Amount", "Asset_Date_Sold", "Asset_Sold", "Asset_Written_Off", "Asset_Pooled"})
        QVERIFY2(columns.contains(QLatin1String(c)), c);
    // Asset_YTD_Book is not a source column, which is why the depreciation-results row stays
    // current.
    QVERIFY(!columns.contains(QStringLiteral("Asset_YTD_Book")));
    Statement sql = m_file->db().prepare(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'trgAssetListStamp_AssetUpdate'"));
    QVERIFY(sql.next());
    // Each source column must appear in the trigger's stored SQL text; this is a substring check.
    for (const QString &c : columns)
        QVERIFY2(sql.toText(0).contains(c), qPrintable(c));
}

FX_TEST_MAIN(tst_AssetList)
#include "tst_assetlist.moc"
