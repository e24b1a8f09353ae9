/*
 * A Qt Test case that checks the register lists read from a company file: the to-do list of
 * services, warranties and policy expiries, the service log, the asset inquiry kinds, custom list
 * entries and the policy assignment window. init runs before each test function and builds a fresh
 * file in a temporary folder. It seeds four detail assets whose next-service and warranty dates
 * sit on and around the edges of March 2016, a service provider card, a vendor card and three
 * policies. Each test adds its own rows through raw SQL and compares what the loaders return.
 * cleanup releases the file before the folder that holds it.
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "register/assetinquiry.h"
#include "register/customlists.h"
#include "register/policies.h"
#include "register/servicelog.h"
#include "register/todolist.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

// The lists of the registers that hang off the assets: what falls due, the service log, the
// asset inquiry, the custom lists and the policy assignment.
class tst_RegisterLists : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so each one starts from the same seeded data,
    // and no test depends on rows another test added.
    void init();
    void cleanup();
    void toDoRows_data();
    void toDoRows();
    void toDoSortsAndDetails();
    void serviceLogFilters();
    void inquiryKinds();
    void customListNamesAndDuplicates();
    void policyAssignment();

private:
    // Only valid between init and cleanup, while m_file holds a file.
    Database &db() { return m_file->db(); }
    void setDates(std::int64_t asset, Day nextService, Day warranty);
    std::int64_t addPolicy(const QString &number, Day expiry, std::int64_t insurer = 0);

    // QTemporaryDir removes its directory when destroyed, so resetting it in cleanup deletes the
    // company file from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    // Sequence numbers of the detail assets with IDs "1" to "4", in that order: m_assets[0] is
    // asset "1".
    std::int64_t m_assets[4] = {};
    std::int64_t m_provider = 0;
    std::int64_t m_vendor = 0;
};

void tst_RegisterLists::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // MakeCompanyFile can return null; QVERIFY then fails and returns from init, so the test
    // function does not run against a missing file.
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    // Each asset is acquired on 1 August 2015 at a cost of 1100; only the ID differs, so only the
    // dates set below tell the assets apart in the to-do list.
    for (int i = 0; i < 4; ++i)
        m_assets[i] = AddDetailAsset(*m_file, QString::number(i + 1), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    // The to-do and service-log checks expect this card's name and first name joined by a space,
    // "Fixit Jo".
    m_provider = AddCard(db(), CardServiceProvider, QStringLiteral("Fixit"), QStringLiteral("Jo"));
    m_vendor = AddCard(db(), CardVendor, QStringLiteral("Supplies"));
    // Services: 1 and 3 on the edges of March 2016, 2 the day before, 4 the day after.
    setDates(m_assets[0], Day::fromYmd(2016, 3, 1), Day::fromYmd(2016, 3, 15));
    // 29 February 2016 is the day before March in a leap year, so it falls just outside the March
    // range.
    setDates(m_assets[1], Day::fromYmd(2016, 2, 29), Day::fromYmd(2016, 4, 1));
    // An empty Day leaves assets "3" and "4" without a warranty date, so the warranty list can
    // only ever show assets "1" and "2".
    setDates(m_assets[2], Day::fromYmd(2016, 3, 31), Day());
    setDates(m_assets[3], Day::fromYmd(2016, 4, 1), Day());
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_ServiceProvider_Seq = ?, Asset_Service_Contact = 'C-7',"
                             " Asset_Vendor_Seq = ?, Asset_Serial_No = 'SN-1' WHERE Asset_Seq = ?"),
              {static_cast<long long>(m_provider), static_cast<long long>(m_vendor), static_cast<long long>(m_assets[0])});
    // P-IN expires on the last day of March, inside the inclusive March range; its insurer is the
    // provider card, so its party is also "Fixit Jo".
    addPolicy(QStringLiteral("P-IN"), Day::fromYmd(2016, 3, 31), m_provider);
    // P-OUT expires one day after March and keeps the default insurer 0.
    addPolicy(QStringLiteral("P-OUT"), Day::fromYmd(2016, 4, 1));
    addPolicy(QStringLiteral("P-NONE"), Day());
}

void tst_RegisterLists::cleanup()
{
    // The file is released before the directory is removed, so nothing is left holding the
    // folder's contents.
    m_file.reset();
    m_dir.reset();
}

void tst_RegisterLists::setDates(std::int64_t asset, Day nextService, Day warranty)
{
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_Warranty_Date = ? WHERE Asset_Seq = ?"),
              {nextService, warranty, static_cast<long long>(asset)});
}

std::int64_t tst_RegisterLists::addPolicy(const QString &number, Day expiry, std::int64_t insurer)
{
    db().exec(QStringLiteral("INSERT INTO tblPolicy (Policy_Number, Policy_Name, Policy_Expiry_Date, Insurer_Seq)"
                             " VALUES (?, ?, ?, ?)"),
              {number, QStringLiteral("Policy ") + number, expiry, static_cast<long long>(insurer)});
    // Returns the new policy's sequence number, which policyAssignment uses as the policy key.
    return db().lastInsertId();
}

// Each row gives a list kind, an optional date range and the display IDs expected back in order.
// Asset IDs are expected padded to ten digits, and policies show their number.
void tst_RegisterLists::toDoRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Day>("from");
    QTest::addColumn<Day>("to");
    QTest::addColumn<QStringList>("ids"); // latest due first
    const Day march1 = Day::fromYmd(2016, 3, 1);
    const Day march31 = Day::fromYmd(2016, 3, 31);
    // Asset "1" (due 1 March) and asset "3" (due 31 March) are both kept, so the range includes
    // both of its ends. Asset "2" (29 February) and asset "4" (1 April) are dropped.
    QTest::newRow("services of March, both edges in") << int(ToDoKind::ServiceDue) << march1 << march31
                                                      << QStringList{"0000000003", "0000000001"};
    // Empty dates mean no bound. All four assets come back, latest first: 4 (1 April), 3 (31
    // March), 1 (1 March) and 2 (29 February).
    QTest::newRow("services without dates: every one") << int(ToDoKind::ServiceDue) << Day() << Day()
                                                       << QStringList{"0000000004", "0000000003", "0000000001", "0000000002"};
    // A start date with no end leaves the range open after it, so only asset "4", due 1 April,
    // qualifies.
    QTest::newRow("services from April") << int(ToDoKind::ServiceDue) << Day::fromYmd(2016, 4, 1) << Day()
                                         << QStringList{"0000000004"};
    // Asset "1"'s warranty on 15 March is inside the range; asset "2"'s on 1 April is not.
    QTest::newRow("warranties of March") << int(ToDoKind::WarrantyDue) << march1 << march31 << QStringList{"0000000001"};
    // Without dates, only assets that have a warranty date appear: asset "2" (1 April) before
    // asset "1" (15 March).
    QTest::newRow("warranties without dates") << int(ToDoKind::WarrantyDue) << Day() << Day()
                                              << QStringList{"0000000002", "0000000001"};
    QTest::newRow("policies of March") << int(ToDoKind::InsuranceExpiry) << march1 << march31 << QStringList{"P-IN"};
    // P-NONE has no expiry date, so the open range lists only P-OUT (1 April) before P-IN (31
    // March).
    QTest::newRow("policies with an expiry") << int(ToDoKind::InsuranceExpiry) << Day() << Day()
                                             << QStringList{"P-OUT", "P-IN"};
}

void tst_RegisterLists::toDoRows()
{
    QFETCH(int, kind);
    QFETCH(Day, from);
    QFETCH(Day, to);
    QFETCH(QStringList, ids);
    QStringList found;
    for (const ToDoRow &r : LoadToDoList(db(), ToDoKind(kind), from, to))
        found << ToDoDisplayId(r);
    QCOMPARE(found, ids);
}

void tst_RegisterLists::toDoSortsAndDetails()
{
    std::vector<ToDoRow> rows = LoadToDoList(db(), ToDoKind::ServiceDue, Day(), Day(), ToDoSort::Id);
    QCOMPARE(rows.size(), std::size_t(4));
    QCOMPARE(rows[0].id, QStringLiteral("1"));
    // For service rows, the party is the provider's name and first name, and the detail is the
    // service contact.
    QCOMPARE(rows[0].party, QStringLiteral("Fixit Jo"));
    QCOMPARE(rows[0].detail, QStringLiteral("C-7"));
    QCOMPARE(rows[0].due, Day::fromYmd(2016, 3, 1));
    QCOMPARE(rows[3].id, QStringLiteral("4"));

    // For warranty rows, the party is the vendor and the detail is the serial number. The test
    // expects asset "1" to carry the name "Item 1".
    rows = LoadToDoList(db(), ToDoKind::WarrantyDue, Day(), Day(), ToDoSort::Name);
    QCOMPARE(rows[0].name, QStringLiteral("Item 1"));
    QCOMPARE(rows[0].party, QStringLiteral("Supplies"));
    QCOMPARE(rows[0].detail, QStringLiteral("SN-1"));

    // For policy rows, the ID is the policy number and the party is the insurer card. Sorting by
    // ID puts P-IN before P-OUT.
    rows = LoadToDoList(db(), ToDoKind::InsuranceExpiry, Day(), Day(), ToDoSort::Id);
    QCOMPARE(rows[0].id, QStringLiteral("P-IN"));
    QCOMPARE(rows[0].party, QStringLiteral("Fixit Jo"));
    QCOMPARE(ToDoReportTitle(ToDoKind::InsuranceExpiry), QStringLiteral("Insurance Renewal Valuation"));
}

void tst_RegisterLists::serviceLogFilters()
{
    // Inserts one service entry for the given asset; every entry in this test uses the same
    // provider card.
    const auto add = [this](std::int64_t asset, Day date, const QString &text) {
        db().exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Description,"
                                 " Service_Provider_Seq) VALUES (?, ?, ?, ?)"),
                  {static_cast<long long>(asset), date, text, static_cast<long long>(m_provider)});
    };
    // The description spans two lines; FirstLine keeps only "Oil change" for the comparisons
    // below.
    add(m_assets[0], Day::fromYmd(2016, 1, 10), QStringLiteral("Oil change\r\nand filters"));
    add(m_assets[0], Day::fromYmd(2016, 2, 10), QStringLiteral("Tyres"));
    add(m_assets[1], Day::fromYmd(2016, 3, 10), QStringLiteral("Belt"));
    // Runs LoadServiceLog with a filter and collects the first line of each description, in the
    // order rows are returned.
    const auto texts = [this](const ServiceLogFilter &f) {
        QStringList out;
        for (const ServiceLogRow &r : LoadServiceLog(db(), f))
            out << FirstLine(r.description);
        return out;
    };
    // An empty filter returns all three entries, latest date first: Belt (10 March), Tyres (10
    // February), Oil change (10 January).
    QCOMPARE(texts({}), (QStringList{"Belt", "Tyres", "Oil change"}));
    // The filter is initialised as asset, start date, end date. Giving asset "1" with empty dates
    // keeps just that asset's two entries.
    QCOMPARE(texts({m_assets[0], Day(), Day()}), (QStringList{"Tyres", "Oil change"}));
    // Asset 0 means any asset. The range from 10 February to 9 March keeps Tyres on its first day
    // and drops Belt on 10 March, so the start date is inclusive.
    QCOMPARE(texts({0, Day::fromYmd(2016, 2, 10), Day::fromYmd(2016, 3, 9)}), QStringList{"Tyres"});
    // Asset "2"'s only entry, on 10 March, is after the end date, so the result is empty.
    QCOMPARE(texts({m_assets[1], Day(), Day::fromYmd(2016, 3, 9)}), QStringList{});
    QCOMPARE(LoadServiceLog(db(), {})[0].provider, QStringLiteral("Fixit Jo"));
}

void tst_RegisterLists::inquiryKinds()
{
    // H1's sequence number is passed as the last argument when the two extra detail assets are
    // added, and the test then expects H1 to be in use and H2 not.
    const std::int64_t used = AddHeaderAsset(*m_file, QStringLiteral("H1"));
    AddHeaderAsset(*m_file, QStringLiteral("H2"));
    AddDetailAsset(*m_file, QStringLiteral("5"), Day::fromYmd(2015, 9, 1), Money::fromUnits(550), 1, 0, used);
    AddDetailAsset(*m_file, QStringLiteral("6"), Day::fromYmd(2015, 9, 1), Money::fromUnits(550), 1, 0, used);
    // Marks asset "2" as sold on 1 February 2016 for 300; it becomes the only row of the sold and
    // written-off inquiry.
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Date_Sold = ?, Asset_Sale_Amount = ?"
                             " WHERE Asset_Seq = ?"),
              {Day::fromYmd(2016, 2, 1), Money::fromUnits(300), static_cast<long long>(m_assets[1])});
    // Two charges offset against asset 3.
    for (const Money amount : {Money::fromUnits(-100), Money::fromCents(-5050)})
        db().exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Asset_Seq, Balance_Amount,"
                                 " Balance_Due_Date) VALUES (?, ?, ?, ?)"),
                  {static_cast<long long>(m_assets[1]), static_cast<long long>(m_assets[2]), amount,
                   Day::fromYmd(2017, 6, 30)});

    const std::vector<InquiryRow> headers = LoadInquiry(db(), InquiryKind::HeaderAssets, InquiryOrder::AssetId);
    QCOMPARE(headers.size(), std::size_t(2));
    QCOMPARE(headers[0].assetId, QStringLiteral("H1"));
    QVERIFY(headers[0].inUse());
    QVERIFY(!headers[1].inUse());

    // Six detail assets: the four from init plus "5" and "6". The two header assets are not
    // counted.
    QCOMPARE(LoadInquiry(db(), InquiryKind::DetailAssets, InquiryOrder::AssetId).size(), std::size_t(6));
    const std::vector<InquiryRow> sold = LoadInquiry(db(), InquiryKind::SoldAndWrittenOff, InquiryOrder::Name);
    QCOMPARE(sold.size(), std::size_t(1));
    // For sold assets, date2 holds the sale date and amount2 holds the sale amount.
    QCOMPARE(sold[0].date2, Day::fromYmd(2016, 2, 1));
    QCOMPARE(sold[0].amount2, Money::fromUnits(300));

    const std::vector<InquiryRow> charges = LoadInquiry(db(), InquiryKind::BalancingCharge, InquiryOrder::AssetId);
    QCOMPARE(charges.size(), std::size_t(2));
    // Each balancing-charge row is keyed to the asset the charge is offset against, which is asset
    // "3", not the sold asset "2".
    QCOMPARE(charges[0].assetSeq, m_assets[2]);
    QCOMPARE(charges[1].assetSeq, m_assets[2]);
    // The stored amounts are -100.00 and -50.50, and the test expects their sum to be 150.50
    // (15050 cents), so the inquiry shows the charges with the opposite sign.
    QCOMPARE(charges[0].amount2 + charges[1].amount2, Money::fromCents(15050));
    QCOMPARE(charges[0].date2, Day::fromYmd(2017, 6, 30));
    QCOMPARE(InquiryColumns(InquiryKind::BalancingCharge).back().heading, QStringLiteral("Balance Amt."));
}

void tst_RegisterLists::customListNamesAndDuplicates()
{
    // Works on a copy of the settings, so changing customLists here does not alter the file's own
    // settings.
    SystemSettings settings = m_file->settings();
    // Slot 1 is empty and slot 2 holds only blanks, so only slot 3 counts as defined. It keeps its
    // position as number 3.
    settings.customLists = {QString(), QStringLiteral("  "), QStringLiteral("Colour")};
    const std::vector<CustomListName> defined = DefinedCustomLists(settings);
    QCOMPARE(defined.size(), std::size_t(1));
    QCOMPARE(defined[0].number, 3);
    QCOMPARE(defined[0].name, QStringLiteral("Colour"));

    // Two entries go into list 3 and one into list 1, so the test can check that lookups stay
    // inside one list.
    db().exec(QStringLiteral("INSERT INTO tblCustomList (CustomList_Number, CustomList_Description) VALUES (3, 'Red'),"
                             " (3, 'Blue'), (1, 'Green')"));
    // Only list 3's entries come back, ordered by description, so Blue comes before Red and
    // colours[1] is Red.
    const std::vector<CustomListEntry> colours = LoadCustomListEntries(db(), 3);
    QCOMPARE(colours.size(), std::size_t(2));
    QCOMPARE(colours[0].description, QStringLiteral("Blue"));
    const std::int64_t red = colours[1].key;
    // The last argument is an entry key to leave out of the check, and text matches ignore letter
    // case. Renaming Red to "red" is therefore not a clash, while key 0 leaves nothing out.
    QVERIFY(!CustomListEntryExists(db(), 3, QStringLiteral("red"), red));   // itself, letter case changed
    QVERIFY(CustomListEntryExists(db(), 3, QStringLiteral("RED"), 0));      // a new entry
    QVERIFY(CustomListEntryExists(db(), 3, QStringLiteral("blue"), red));   // another entry's text
    // Green exists only in list 1, so a check against list 3 does not see it.
    QVERIFY(!CustomListEntryExists(db(), 3, QStringLiteral("Green"), 0));   // in another list
    // The count looks at the asset column for the given list number. The same key counted under
    // list 1 gives 0, even after asset "1" uses it in list 3.
    QCOMPARE(AssetsUsingCustomListEntry(db(), 3, red), 0);
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_CustomList_3_Seq = ? WHERE Asset_Seq = ?"),
              {static_cast<long long>(red), static_cast<long long>(m_assets[0])});
    QCOMPARE(AssetsUsingCustomListEntry(db(), 3, red), 1);
    QCOMPARE(AssetsUsingCustomListEntry(db(), 1, red), 0);
}

void tst_RegisterLists::policyAssignment()
{
    const std::int64_t a = addPolicy(QStringLiteral("A-1"), Day::fromYmd(2016, 5, 1));
    const std::int64_t b = addPolicy(QStringLiteral("B-2"), Day::fromYmd(2016, 5, 1));
    const std::int64_t header = AddHeaderAsset(*m_file, QStringLiteral("H"));
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = ? WHERE Asset_Seq = ?"),
              {static_cast<long long>(a), static_cast<long long>(m_assets[0])});
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = ? WHERE Asset_Seq = ?"),
              {static_cast<long long>(b), static_cast<long long>(m_assets[1])});

    // load reads which assets sit on the given policy. toggle only changes that in-memory set, so
    // the database still shows one asset on policy B after the toggles below.
    PolicyAssignment assignment;
    assignment.load(db(), b);
    // An asset of policy A shows A's number and cannot be ticked in B's window.
    QCOMPARE(assignment.otherPolicyNumber(m_assets[0]), QStringLiteral("A-1"));
    QVERIFY(!assignment.canInsure(m_assets[0]));
    // A refused toggle returns false and leaves the set unchanged, as changed() still being false
    // shows.
    QVERIFY(!assignment.toggle(m_assets[0]));
    // The header asset cannot be ticked, even though it has no policy.
    QVERIFY(!assignment.canInsure(header));
    QVERIFY(assignment.isInsured(m_assets[1]));
    QVERIFY(!assignment.changed());
    // Asset "3" has no policy and is added; asset "2" is then removed from B, leaving only asset
    // "3" ticked.
    QVERIFY(assignment.toggle(m_assets[2]));
    QVERIFY(assignment.toggle(m_assets[1]));
    QVERIFY(assignment.changed());
    QCOMPARE(assignment.insuredAssets(), std::vector<std::int64_t>{m_assets[2]});
    QCOMPARE(AssetsOnPolicy(db(), b), 1); // nothing written yet

    // A policy not yet saved starts with no asset.
    assignment.load(db(), 0);
    QVERIFY(assignment.insuredAssets().empty());
    // Asset "3" has no policy in the database, so it can be ticked for the new policy.
    QVERIFY(assignment.canInsure(m_assets[2]));
}

// The class declares Q_OBJECT inside this .cpp file, so the moc output for it is included after
// the class.
FX_TEST_MAIN(tst_RegisterLists)
#include "tst_registerlists.moc"
