/*
 * Checks that the tblAssetList table kept up to date by asset saves and deletes and by the Mark,
 * Clear and Rename calls always equals a full rebuild. It then tests the list window's logic on
 * that table: the rows and counts each sort and filter returns, block-wise reading through
 * AssetListPages, indentation, type-ahead lookups, barcode label queueing and report choice. Each
 * test gets a fresh directory and company file from init, seeded with four cards and a header
 * asset with ID 50. The save helper adds detail assets through TAsset, and ids turns a view into
 * "id:type" strings. Numeric IDs are shown zero-padded to ten digits and branch rows have no ID.
 */
#include "testsupport.h"

#include "domain/asset.h"
#include "register/assetlist.h"
#include "register/assetlistpages.h"
#include "register/assetlistview.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

namespace {

Day ymd(int y, int m, int d)
{
    return Day::fromYmd(y, m, d);
}

} // namespace

// The asset list kept in step by the upkeep statements, and the logic of the list window.
class tst_AssetListTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void upkeepEqualsRebuild();
    void changedFlags_data();
    void changedFlags();
    void views_data();
    void views();
    void queryBindsValues();
    void indentation_data();
    void indentation();
    void typeAhead();
    void labels();
    void reports();

private:
    // Creates and saves a detail asset with the given ID, group, header and cards, returning its
    // seq; the cost is 1000 units plus the ID's numeric value, so "10" costs 1010 and "X-4", which
    // is not a number, costs 1000.
    std::int64_t save(const QString &id, std::int64_t group, std::int64_t header = 0, std::int64_t location = 0,
                      std::int64_t vendor = 0, Day acquired = Day::fromYmd(2015, 9, 1));
    QStringList ids(const AssetListViewOptions &options);

    // Allocated per test so cleanup can delete the directory after the file is closed and init can
    // start afresh.
    QTemporaryDir *m_dir = nullptr;
    std::unique_ptr<AssetFile> m_file;
    // Seq of the header asset "50" saved in init, used as the parent of detail assets.
    std::int64_t m_header = 0;
};

void tst_AssetListTree::init()
{
    m_dir = new QTemporaryDir;
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    // As they are used below, cards 1 and 2 are locations, 3 is a vendor with a first name and 4
    // is a cost centre.
    m_file->db().exec(QStringLiteral(
        "INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name) VALUES (1, 1, 'Warehouse', NULL),"
        " (2, 1, 'Office', ''), (3, 3, 'Smith', 'Jo'), (4, 2, 'Sales', NULL)"));
    TAsset header(*m_file);
    header.NewAsset();
    header.assetType = AssetKindHeader;
    header.id = QStringLiteral("50");
    header.description = QStringLiteral("Plant room");
    // The header must save so m_header holds a real seq.
    QVERIFY(header.SaveAsset());
    m_header = header.seq;
}

void tst_AssetListTree::cleanup()
{
    // The file is closed before its directory is deleted.
    m_file.reset();
    delete m_dir;
    m_dir = nullptr;
}

std::int64_t tst_AssetListTree::save(const QString &id, std::int64_t group, std::int64_t header, std::int64_t location,
                                 std::int64_t vendor, Day acquired)
{
    TAsset a(*m_file);
    a.NewAsset();
    a.id = id;
    a.description = QStringLiteral("Item ") + id;
    a.SetGroup(group);
    a.ApplyGroupDefaults();
    a.SetParent(header);
    a.SetCard(CardLocation, location);
    a.SetCard(CardVendor, vendor);
    a.dateAcquired = acquired;
    a.ApplyDefaultTaxCode();
    a.costDisplayed = Money::fromUnits(1000 + id.toInt());
    a.Recalculate(true);
    a.SaveAsset();
    return a.seq;
}

QStringList tst_AssetListTree::ids(const AssetListViewOptions &options)
{
    QStringList out;
    // Each row becomes its ID, ':' and its type, e.g. "0000000003:Detail", or ":Group" for a
    // branch with no ID.
    for (const AssetListRow &r : LoadAssetListRows(m_file->db(), AssetListQuery(options)))
        out << AssetListRowId(r) + QLatin1Char(':') + r.type;
    return out;
}

void tst_AssetListTree::upkeepEqualsRebuild()
{
    Database &db = m_file->db();
    RebuildAssetList(db); // the fixture's cards were written by hand, which removed the stamp
    // a and c have vendor 3, b has none; c is in group 3 at location 2 with no header; "X-4" has
    // neither header nor cards.
    const std::int64_t a = save(QStringLiteral("1"), 1, m_header, 1, 3);
    const std::int64_t b = save(QStringLiteral("2"), 1, m_header, 1);
    const std::int64_t c = save(QStringLiteral("3"), 3, 0, 2, 3);
    save(QStringLiteral("X-4"), 3);
    // AssetListRows reads the kept table and RebuiltAssetListRows builds it from scratch; every
    // step below must leave them equal.
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // The saves keep the list's stamp: the next open has nothing to rebuild.
    QVERIFY(AssetListIsCurrent(db));

    TAsset asset(*m_file);
    // A group change moves the asset's "Group" and "Header" rows in every view.
    QVERIFY(asset.LoadAsset(b));
    asset.SetGroup(3);
    QVERIFY(asset.SaveAsset());
    // The save reports that the group change moved the asset in the tree.
    QVERIFY(asset.hierarchyChanged);
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // Header, location, vendor, cost centre and ID changes.
    QVERIFY(asset.LoadAsset(a));
    asset.SetParent(0);
    asset.SetCard(CardLocation, 2);
    asset.SetCard(CardVendor, 0);
    asset.SetCard(CardCostCentre, 4);
    asset.id = QStringLiteral("77");
    QVERIFY(asset.SaveAsset());
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    QVERIFY(asset.LoadAsset(c));
    asset.SetParent(m_header);
    QVERIFY(asset.SaveAsset());
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // A changed header reaches its branch rows and its details.
    TAsset header(*m_file);
    QVERIFY(header.LoadAsset(m_header));
    header.id = QStringLiteral("H-9");
    header.description = QStringLiteral("Boiler house");
    QVERIFY(header.SaveAsset());
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    QVERIFY(AssetListIsCurrent(db));

    // Disposal marks and renames, with the asset rows changed as their postings change them.
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Sale_Amount = ?, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
                {Money::fromUnits(250), ymd(2016, 1, 2), static_cast<long long>(c)});
        MarkAssetListSold(db, c, Money::fromUnits(250), ymd(2016, 1, 2));
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Written_Off = 1, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
                {ymd(2016, 2, 2), static_cast<long long>(a)});
        MarkAssetListWrittenOff(db, a, ymd(2016, 2, 2));
        db.exec(QStringLiteral("UPDATE tblGroup SET Group_Name = 'Desks' WHERE Group_Seq = 3"));
        RenameGroupInAssetList(db, 3, QStringLiteral("Desks"));
        db.exec(QStringLiteral("UPDATE tblCard SET Card_Name = 'Jones' WHERE Card_Seq = 3"));
        // The vendor's shown text is surname then first name, so card 3 becomes "Jones Jo".
        RenameCardInAssetList(db, 3, CardVendor, QStringLiteral("Jones Jo"));
    });
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    InUnitOfWork(db, [&] {
        // The sale is cleared in tblAsset before ClearAssetListSold updates the list row.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 0, Asset_Sale_Amount = 0, Asset_Date_Sold = 0 WHERE Asset_Seq = ?"),
                {static_cast<long long>(c)});
        ClearAssetListSold(db, c);
    });
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // The hand-made changes above removed the stamp; deletes keep it once it is back.
    RebuildAssetList(db);

    // Deleting a detail and a header.
    QVERIFY(asset.LoadAsset(b));
    asset.DeleteAsset();
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    QVERIFY(header.LoadAsset(m_header));
    header.DeleteAsset();
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    QVERIFY(AssetListIsCurrent(db));
    // Branch rows whose count fell to 0 stay in the table and are never shown.
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAssetList WHERE AssetList_Asset_Count = 0")) > 0);
}

void tst_AssetListTree::changedFlags_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<unsigned>("expected");
    const unsigned groups = BranchGroupViewGroup | BranchLocationGroup | BranchCostCentreGroup | BranchVendorGroup
                            | BranchCustodianGroup;
    const unsigned headers = BranchGroupViewHeader | BranchLocationHeader | BranchCostCentreHeader | BranchVendorHeader
                             | BranchCustodianHeader;
    // Field -1 changes no key, so no flag is set.
    QTest::newRow("nothing") << -1 << 0u;
    // A group change moves the asset under a new group in every view, so all group and header
    // branch flags are set; a header change sets only the header branches.
    QTest::newRow("group") << 1 << (groups | headers);
    QTest::newRow("header") << 0 << headers;
    QTest::newRow("location") << 2 << unsigned(BranchLocation | BranchLocationGroup | BranchLocationHeader);
    QTest::newRow("cost centre") << 3 << unsigned(BranchCostCentre | BranchCostCentreGroup | BranchCostCentreHeader);
    QTest::newRow("vendor") << 4 << unsigned(BranchVendor | BranchVendorGroup | BranchVendorHeader);
    QTest::newRow("custodian") << 5 << unsigned(BranchCustodian | BranchCustodianGroup | BranchCustodianHeader);
}

void tst_AssetListTree::changedFlags()
{
    QFETCH(int, field);
    QFETCH(unsigned, expected);
    // fields lists the keys in the order the data rows index them: 0 parent, 1 group, 2 location,
    // 3 cost centre, 4 vendor, 5 custodian; the chosen one becomes 99.
    const AssetListKeys before{1, 2, 3, 4, 5, 6};
    AssetListKeys after = before;
    std::int64_t *fields[] = {&after.parentSeq,     &after.groupSeq,  &after.locationSeq,
                              &after.costCentreSeq, &after.vendorSeq, &after.custodianSeq};
    if (field >= 0)
        *fields[field] = 99;
    QCOMPARE(ChangedAssetListFlags(before, after).bits, expected);
    // All sets exactly the low 14 bits.
    QCOMPARE(AssetListCountFlags::All().bits, (1u << 14) - 1);
}

void tst_AssetListTree::views_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("selectOffice");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("count");
    // Header 50's ID as the list shows it.
    const QString h = QStringLiteral("0000000050");
    // Assets: 1 and 2 under header 50 in Plant and Equipment (1 in the warehouse, 2 in the
    // office), 3 in Furniture and Fittings in the warehouse acquired last year, 10 in Office
    // Equipment without a location, sold.
    QTest::newRow("asset group")
        << int(AssetListSort::AssetGroup) << 0 << false
        << QStringList{":Group", "0000000003:Detail", ":Group", "0000000010:Detail", ":Group", h + ":Header",
                       "0000000001:Detail", "0000000002:Detail"}
        << 4;
    QTest::newRow("location, all")
        << int(AssetListSort::Location) << 0 << false
        << QStringList{":Group", "0000000010:Detail", ":Location", ":Group", h + ":Header", "0000000002:Detail",
                       ":Location", ":Group", "0000000003:Detail", ":Group", h + ":Header", "0000000001:Detail"}
        << 4;
    // Selecting card 2 keeps only the Office branch, with header 50 and asset 2 under it.
    QTest::newRow("location, the office") << int(AssetListSort::Location) << 0 << true
                                          << QStringList{":Location", ":Group", h + ":Header", "0000000002:Detail"} << 1;
    QTest::newRow("asset ID") << int(AssetListSort::AssetId) << 0 << false
                              << QStringList{"0000000003:Detail", "0000000010:Detail", h + ":Header",
                                             "0000000001:Detail", "0000000002:Detail", "0000000060:Header"}
                              << 4;
    QTest::newRow("sold") << int(AssetListSort::AssetId) << int(AssetListFilter::AssetsSold) << false
                          << QStringList{"0000000010:Detail"} << 1;
    // Asset 3, acquired 2014-09-01, drops out; the rest, acquired 2015-09-01, sort by name as
    // text, so "Item 10" comes before "Item 2".
    QTest::newRow("acquired this year") << int(AssetListSort::Name) << int(AssetListFilter::AcquiredThisYear) << false
                                        << QStringList{"0000000001:Detail", "0000000010:Detail", "0000000002:Detail"} << 3;
    // Highest cost first: save gave 1010, 1003, 1002 and 1001 to IDs 10, 3, 2 and 1.
    QTest::newRow("cost") << int(AssetListSort::Cost) << 0 << false
                          << QStringList{"0000000010:Detail", "0000000003:Detail", "0000000002:Detail",
                                         "0000000001:Detail"}
                          << 4;
    // Both header assets are listed, including 60, which no detail uses.
    QTest::newRow("headers") << int(AssetListSort::AssetId) << int(AssetListFilter::Headers) << false
                             << QStringList{h + ":Header", "0000000060:Header"} << 2;
}

void tst_AssetListTree::views()
{
    QFETCH(int, sort);
    QFETCH(int, filter);
    QFETCH(bool, selectOffice);
    QFETCH(QStringList, expected);
    QFETCH(int, count);
    save(QStringLiteral("1"), 1, m_header, 1);
    save(QStringLiteral("2"), 1, m_header, 2);
    save(QStringLiteral("3"), 5, 0, 1, 0, ymd(2014, 9, 1));
    // The sale is written to tblAsset and passed to MarkAssetListSold, keeping the base row and
    // the list row in step.
    const std::int64_t sold = save(QStringLiteral("10"), 3);
    m_file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
                      {ymd(2016, 1, 1), static_cast<long long>(sold)});
    MarkAssetListSold(m_file->db(), sold, Money::fromUnits(5), ymd(2016, 1, 1));
    // A second header, "60", with no details under it.
    TAsset empty(*m_file);
    empty.NewAsset();
    empty.assetType = AssetKindHeader;
    empty.id = QStringLiteral("60");
    empty.description = QStringLiteral("Spare");
    empty.SaveAsset();

    AssetListViewOptions o;
    o.sort = AssetListSort(sort);
    o.filter = AssetListFilter(filter);
    // Supplies the year start that the AcquiredThisYear filter uses.
    o.finYearStart = m_file->state().FinYearStart;
    o.selected = selectOffice ? 2 : 0;
    QCOMPARE(ids(o), expected);
    QCOMPARE(AssetListCount(m_file->db(), o), count);
    // The window reads the same rows in the same order a block at a time, and finds an
    // asset's row and a name's row where the whole list has them.
    const auto all = LoadAssetListRows(m_file->db(), AssetListQuery(o));
    AssetListPages pages(m_file->db(), o);
    QCOMPARE(pages.size(), int(all.size()));
    for (int i = 0; i < pages.size(); ++i) {
        const auto r = pages.row(i);
        QVERIFY(r);
        QCOMPARE(r->assetSeq, all[std::size_t(i)].assetSeq);
        QCOMPARE(r->description, all[std::size_t(i)].description);
        QCOMPARE(r->parentSeq, all[std::size_t(i)].parentSeq);
        QCOMPARE(r->listType, all[std::size_t(i)].listType);
        // The pages' lookups must agree with the linear FindRowOfAsset and FindRowByName over the
        // whole list; rowByName takes lower-case text.
        QCOMPARE(pages.rowOfAsset(r->assetSeq), FindRowOfAsset(all, r->assetSeq));
        if (!r->assetDescription.isEmpty())
            QCOMPARE(pages.rowByName(r->assetDescription.toLower()), FindRowByName(all, r->assetDescription));
    }
    // One past the last row gives no row.
    QVERIFY(!pages.row(pages.size()));
    if (o.filter == AssetListFilter::Headers) {
        const auto rows = LoadAssetListRows(m_file->db(), AssetListQuery(o));
        QVERIFY(rows[0].parentSeq > 0);  // in use
        QCOMPARE(rows[1].parentSeq, std::int64_t(0)); // no detail names it
    }
}

void tst_AssetListTree::queryBindsValues()
{
    AssetListViewOptions o;
    o.sort = AssetListSort::Vendor;
    o.selected = 987654;
    const AssembledQuery q = AssetListQuery(o);
    // The selected card is bound as the single parameter, not written into the SQL.
    QVERIFY(!q.sql.contains(QStringLiteral("987654")));
    QCOMPARE(q.params.size(), std::size_t(1));
    QVERIFY(q.sql.contains(QStringLiteral("tblAssetList.AssetList_Vendor_Seq = ?")));
    o.sort = AssetListSort::Name;
    o.filter = AssetListFilter::AcquiredThisYear;
    o.finYearStart = ymd(2015, 7, 1);
    // The year start is bound too, so two option sets differing only in it give unequal queries.
    QVERIFY(!AssetListQuery(o).sql.contains(QStringLiteral("2015")));
    QVERIFY(SameQuery(AssetListQuery(o), AssetListQuery(o)));
    AssetListViewOptions other = o;
    other.finYearStart = ymd(2016, 7, 1);
    QVERIFY(!SameQuery(AssetListQuery(o), AssetListQuery(other)));
    QCOMPARE(SelectOneCaption(AssetListSort::CostCentre), QStringLiteral("Select Cost Centre"));
    QCOMPARE(SelectAllCaption(AssetListSort::CostCentre), QStringLiteral("All Cost Centres"));
}

void tst_AssetListTree::indentation_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("listType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("parent");
    QTest::addColumn<int>("indent");
    // Columns are sort (0 asset group, 3 card, 5 asset ID, 6 name, as the row names show), filter,
    // listType, type, parentSeq and spaces expected. Card views indent each level deeper than the
    // group view, the ID view indents only a detail with a parent, and the sold filter and name
    // view indent nothing.
    QTest::newRow("group view group") << 0 << 0 << 10 << "Group" << 0 << 0;
    QTest::newRow("group view header") << 0 << 0 << 10 << "Header" << 5 << 3;
    QTest::newRow("group view detail") << 0 << 0 << 128 << "Detail" << 0 << 4;
    QTest::newRow("group view child") << 0 << 0 << 128 << "Detail" << 5 << 8;
    QTest::newRow("card view card") << 3 << 0 << 3 << "Vendor" << 0 << 0;
    QTest::newRow("card view group") << 3 << 0 << 3 << "Group" << 0 << 3;
    QTest::newRow("card view header") << 3 << 0 << 3 << "Header" << 5 << 6;
    QTest::newRow("card view detail") << 3 << 0 << 128 << "Detail" << 0 << 8;
    QTest::newRow("card view child") << 3 << 0 << 128 << "Detail" << 5 << 12;
    QTest::newRow("ID view child") << 5 << 0 << 128 << "Detail" << 5 << 4;
    QTest::newRow("ID view header") << 5 << 0 << 0 << "Header" << 5 << 0;
    QTest::newRow("sold filter child") << 5 << 1 << 128 << "Detail" << 5 << 0;
    QTest::newRow("name view child") << 6 << 0 << 128 << "Detail" << 5 << 0;
}

void tst_AssetListTree::indentation()
{
    QFETCH(int, sort);
    QFETCH(int, filter);
    QFETCH(int, listType);
    QFETCH(QString, type);
    QFETCH(int, parent);
    QFETCH(int, indent);
    AssetListRow r;
    r.listType = listType;
    r.type = type;
    r.parentSeq = parent;
    r.description = QStringLiteral("Text");
    AssetListViewOptions o;
    o.sort = AssetListSort(sort);
    o.filter = AssetListFilter(filter);
    // The description comes back behind that many spaces.
    QCOMPARE(AssetListIndentedDescription(r, o), QString(indent, u' ') + QStringLiteral("Text"));
}

void tst_AssetListTree::typeAhead()
{
    Database &db = m_file->db();
    save(QStringLiteral("7"), 1);
    const std::int64_t abc = save(QStringLiteral("Abc-1"), 1);
    // Numeric IDs match by value: "0007" finds "7", but "70" does not.
    const auto numeric = FindAssetById(db, QStringLiteral("0007"));
    QVERIFY(numeric);
    QCOMPARE(numeric->text, QStringLiteral("7"));
    QVERIFY(!FindAssetById(db, QStringLiteral("70")));
    // Text IDs match by prefix, ignoring case; "%" finds nothing, so it is not a wildcard.
    const auto prefix = FindAssetById(db, QStringLiteral("aB"));
    QVERIFY(prefix);
    QCOMPARE(prefix->key, abc);
    QCOMPARE(prefix->text, QStringLiteral("Abc-1"));
    QVERIFY(!FindAssetById(db, QStringLiteral("%")));
    QCOMPARE(FindGroupByName(db, QStringLiteral("moto"))->text, QStringLiteral("Motor Vehicles"));
    // Vendor names match against surname then first name.
    QCOMPARE(FindCardByName(db, CardVendor, QStringLiteral("smith j"))->text, QStringLiteral("Smith Jo"));

    AssetListViewOptions o;
    o.sort = AssetListSort::Name;
    const auto rows = LoadAssetListRows(db, AssetListQuery(o));
    // The lower-case "item a" finds the row of "Item Abc-1", the only description starting that
    // way.
    const int row = FindRowByName(rows, QStringLiteral("item a"));
    QVERIFY(row >= 0);
    QCOMPARE(rows[std::size_t(row)].assetSeq, abc);
    QCOMPARE(FindRowOfAsset(rows, abc), row);
}

void tst_AssetListTree::labels()
{
    Database &db = m_file->db();
    const std::int64_t a = save(QStringLiteral("1"), 1);
    save(QStringLiteral("2"), 1);
    ScriptedPrompter prompter;
    // The first queueing adds the label without a question and reports the count.
    QVERIFY(QueueAssetLabel(db, prompter, a, QStringLiteral("0000000001")));
    QCOMPARE(prompter.messages.last(),
             QStringLiteral("Asset 0000000001 added to Barcode list.\nThere are now 1 Barcode labels selected for printing."));
    prompter.answers = {Answer::No};
    // Queueing the same asset again asks first: No leaves it out, Yes adds a second label.
    QVERIFY(!QueueAssetLabel(db, prompter, a, QStringLiteral("0000000001")));
    QCOMPARE(prompter.questions.last(),
             QStringLiteral("This asset is already selected for printing. Do you want to add it anyway?"));
    prompter.answers = {Answer::Yes};
    QVERIFY(QueueAssetLabel(db, prompter, a, QStringLiteral("0000000001")));
    QCOMPARE(QueuedLabelCount(db), 2);

    AssetListViewOptions o;
    prompter.answers = {Answer::Yes};
    // Queueing the listed assets clears the queue first, so the count is 2 again, not 4.
    QVERIFY(QueueListedLabels(db, prompter, o));
    QCOMPARE(prompter.questions.last(), QStringLiteral("Adding all selected Assets to Barcode List will clear any already"
                                                       " selected. Do you want to add it anyway?"));
    QCOMPARE(prompter.messages.last(),
             QStringLiteral("Selected Assets added to Barcode list.\nThere are now 2 Barcode labels selected for printing."));
}

void tst_AssetListTree::reports()
{
    AssetListViewOptions o;
    o.selected = 4;
    // Default options give the report by Asset Group, with the selected value passed through.
    QCOMPARE(AssetListReportFor(o)->title, QStringLiteral("Asset List by Asset Group"));
    QCOMPARE(AssetListReportFor(o)->selected, std::int64_t(4));
    o.sort = AssetListSort::Custodian;
    QCOMPARE(AssetListReportFor(o)->title, QStringLiteral("Asset List by Card"));
    // The custodian sort uses the card report with card role 4.
    QCOMPARE(AssetListReportFor(o)->cardRole, 4);
    o.sort = AssetListSort::Owdv;
    o.display = AssetListDisplay::Tax;
    o.filter = AssetListFilter::AssetsSold;
    const auto flat = AssetListReportFor(o);
    // Owdv sort with Tax display and the sold filter gives the plain list, with order index 4 and
    // the filter caption "Assets Sold".
    QCOMPARE(flat->title, QStringLiteral("Asset List"));
    QCOMPARE(flat->orderIndex, 4);
    QCOMPARE(flat->filterText, QStringLiteral("Assets Sold"));
    o.filter = AssetListFilter::Headers;
    // The Headers filter has no report.
    QVERIFY(!AssetListReportFor(o));
}

FX_TEST_MAIN(tst_AssetListTree)
#include "tst_assetlisttree.moc"
