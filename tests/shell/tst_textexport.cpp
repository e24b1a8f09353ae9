// Text exports (quoting, value formats, the rows of each kind) and the barcode extracts.
#include "testsupport.h"

#include "shell/textexport.h"
#include "store/database.h"

#include <QFile>

using namespace fx;
using namespace fx::test;

// Each private slot runs as its own test, and init() runs before each one, so every test starts
// from a freshly made company file.
class tst_TextExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void record_data();
    void record();
    void values_data();
    void values();
    void cardsSplitAddressLines();
    void groupsCarryTheirAccounts();
    void assetsSkipDeletedAndResolveNames();
    void selectIsBuiltFromChosenFields();
    void barcodeLines();
    void fileLayout();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    qint64 addAsset(const QString &id, const QString &description, int kind, qint64 parent = 0, bool deleted = false);
};

void tst_TextExport::init()
{
    // The folder is replaced before each test, so rows added by one test never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
}

// Inserts one asset with fixed values: group 1, location card 12345, acquired 3 Aug 2015,
// displayed cost raw 12345678, tax inclusive 1, method 1, rate 12.5 and basis 1. Only the ID,
// description, kind, parent seq and deleted flag vary between calls.
qint64 tst_TextExport::addAsset(const QString &id, const QString &description, int kind, qint64 parent, bool deleted)
{
    m_file->db().exec(QStringLiteral("INSERT INTO tblAsset (Asset_ID, Asset_Description, Asset_Asset_Type, Asset_Parent_Seq,"
                                     " Asset_Group_Seq, Asset_Location_Seq, Asset_Deleted, Asset_Date_Acquired,"
                                     " Asset_Cost_Displayed, Asset_Tax_Inclusive, Asset_Book_Depreciation_Method,"
                                     " Asset_Book_Depreciation_Rate, Asset_Book_Depreciation_Calculated)"
                                     " VALUES (?, ?, ?, ?, 1, 12345, ?, ?, ?, 1, 1, 12.5, 1)"),
                      {id, description, kind, parent, deleted, Day::fromYmd(2015, 8, 3), Money::fromRaw(12345678)});
    // Returns the Asset_Seq the database assigned, so a later call can pass it as the parent of a
    // detail.
    return m_file->db().lastInsertId();
}

void tst_TextExport::record_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("line");
    // Fields are joined by the delimiter and the line ends in CRLF; an empty last field still
    // leaves its delimiter, as "A1\tDrill\t\r\n" shows.
    QTest::newRow("plain tab") << QStringList{"A1", "Drill", ""} << "\t" << "A1\tDrill\t\r\n";
    QTest::newRow("delimiter quoted") << QStringList{"Smith, John", "x"} << "," << "\"Smith, John\",x\r\n";
    // A field is wrapped in double quotes only when it holds the file's own delimiter. A quote
    // character alone triggers nothing, and quotes inside a wrapped field are not doubled.
    QTest::newRow("quote alone unchanged") << QStringList{"12\" pipe", "x"} << "," << "12\" pipe,x\r\n";
    QTest::newRow("inner quotes not doubled") << QStringList{"a \"b\", c"} << "," << "\"a \"b\", c\"\r\n";
    // A comma in a tab file is not the delimiter, so the field is left bare; a tab in the same
    // file is quoted.
    QTest::newRow("comma in tab file unchanged") << QStringList{"a,b", "c"} << "\t" << "a,b\tc\r\n";
    QTest::newRow("tab in tab file quoted") << QStringList{"a\tb"} << "\t" << "\"a\tb\"\r\n";
}

void tst_TextExport::record()
{
    QFETCH(QStringList, values);
    QFETCH(QString, delimiter);
    // Only the first character of the delimiter string is passed, since ExportRecord takes a
    // single character.
    QTEST(ExportRecord(values, delimiter.at(0)), "line");
}

void tst_TextExport::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    // Dates arrive as day numbers and print as dd/mm/yyyy; the number 0 means not set and prints
    // empty.
    QTest::newRow("date") << QVariant(Day::fromYmd(2016, 6, 30).number()) << int(ExportFormat::Date) << "30/06/2016";
    QTest::newRow("date not set") << QVariant(0) << int(ExportFormat::Date) << "";
    // Money values are raw integers with four decimal places: 12345678 prints as 1234.5678, and
    // -2500 prints as -0.25.
    QTest::newRow("money keeps fractions of a cent") << QVariant(qlonglong(12345678)) << int(ExportFormat::Money) << "1234.5678";
    QTest::newRow("money cents") << QVariant(qlonglong(-2500)) << int(ExportFormat::Money) << "-0.25";
    // Scaled values use the same scale, so 187500 gives 18.75.
    QTest::newRow("scaled rate") << QVariant(qlonglong(187500)) << int(ExportFormat::Scaled) << "18.75";
    QTest::newRow("number") << QVariant(12.5) << int(ExportFormat::Number) << "12.5";
    // Coded formats turn small integers into captions: method 1 is Prime Cost, basis 1 is Monthly,
    // kind 0 is Header and card type 5 is Service Provider.
    QTest::newRow("method") << QVariant(1) << int(ExportFormat::Method) << "Prime Cost";
    QTest::newRow("basis") << QVariant(1) << int(ExportFormat::Basis) << "Monthly";
    QTest::newRow("header kind") << QVariant(0) << int(ExportFormat::AssetKind) << "Header";
    QTest::newRow("yes") << QVariant(1) << int(ExportFormat::YesNo) << "Yes";
    QTest::newRow("card type") << QVariant(5) << int(ExportFormat::CardType) << "Service Provider";
    // A null QVariant prints empty even under the Money format.
    QTest::newRow("null") << QVariant() << int(ExportFormat::Money) << "";
}

void tst_TextExport::values()
{
    QFETCH(QVariant, value);
    QFETCH(int, format);
    QFETCH(QString, text);
    ExportField field{QStringLiteral("x"), QStringLiteral("x"), ExportFormat(format)};
    QCOMPARE(FormatExportValue(value, field), text);
}

void tst_TextExport::cardsSplitAddressLines()
{
    // Card 12345 is a type 1 card with a comma in its name and two multi-line addresses. The first
    // uses CRLF breaks and the second a bare LF, so both kinds of break are split.
    m_file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name, Card_Address,"
                                     " Card_Address2, Card_City) VALUES (12345, 1, 'Warehouse, North', NULL, ?, ?, 'Perth')"),
                      {QStringLiteral("1 Main St\r\nLevel 2\r\nSuite 5"), QStringLiteral("PO Box 9\nWA")});
    const ExportKindInfo &cards = ExportKindFor(ExportKind::Cards);
    // The indexes pick from the 23 Cards fields. Fields 3, 4 and 5 take the three lines of
    // Card_Address and fields 9, 10 and 11 the lines of Card_Address2, so the missing third line
    // of the second address exports as an empty string.
    const QList<int> fields{0, 2, 3, 4, 5, 6, 9, 10, 11};
    const QList<QStringList> rows = ExportRows(m_file->db(), cards, fields);
    QCOMPARE(rows.size(), 1);
    // ExportRows returns raw values, so the comma in the name is not quoted here, and the NULL
    // first name adds nothing to the name field.
    QCOMPARE(rows[0], QStringList({"Warehouse, North", "Location", "1 Main St", "Level 2", "Suite 5", "Perth", "PO Box 9",
                                   "WA", ""}));
    QCOMPARE(cards.fileName, QStringLiteral("CARD.TXT"));
    QCOMPARE(cards.fields.size(), 23);
}

void tst_TextExport::groupsCarryTheirAccounts()
{
    const ExportKindInfo &groups = ExportKindFor(ExportKind::Groups);
    // Fields 1 to 3 are the group's three accounts and field 12 its depreciation method; the
    // template holds eight groups.
    const QList<QStringList> rows = ExportRows(m_file->db(), groups, {0, 1, 2, 3, 4, 12});
    QCOMPARE(rows.size(), 8);
    // The row is found by name rather than by position, so the check does not depend on the order
    // of the groups.
    const auto plant = std::find_if(rows.begin(), rows.end(), [](const QStringList &r) { return r[0] == u"Plant and Equipment"; });
    QVERIFY(plant != rows.end());
    QCOMPARE(plant->mid(1, 3), QStringList({"1-2110", "1-2120", "6-1300"}));
    QCOMPARE(plant->at(4), QStringLiteral("Prime Cost"));
}

void tst_TextExport::assetsSkipDeletedAndResolveNames()
{
    // Card 12345 is the location every addAsset row points at, so the last chosen field resolves
    // to this card.
    m_file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name, Card_First_Name)"
                                     " VALUES (12345, 1, 'Smith', 'Ann')"));
    const qint64 header = addAsset(QStringLiteral("H1"), QStringLiteral("Workshop"), 0);
    addAsset(QStringLiteral("D1"), QStringLiteral("Drill, cordless"), 128, header);
    // D2 is flagged deleted and must not appear, which leaves two rows.
    addAsset(QStringLiteral("D2"), QStringLiteral("Gone"), 128, 0, true);
    const ExportKindInfo &assets = ExportKindFor(ExportKind::Assets);
    QCOMPARE(assets.fields.last().caption, QStringLiteral("Tax Actual   OWDV"));
    const QList<QStringList> rows = ExportRows(m_file->db(), assets, {0, 1, 3, 4, 5, 6, 8, 9, 10, 12, 19});
    QCOMPARE(rows.size(), 2);
    // Trace of H1 through the chosen fields: parent 0 gives an empty parent ID, kind 0 gives
    // Header and group 1 gives Plant and Equipment. Day 2015-08-03 gives 03/08/2015, raw cost
    // 12345678 gives 1234.5678 and a flag of 1 gives Yes. Method 1 gives Prime Cost and basis 1
    // Monthly, and card 12345 reads as name then first name, "Smith Ann".
    QCOMPARE(rows[0], QStringList({"H1", "", "Header", "Plant and Equipment", "03/08/2015", "1234.5678", "Yes", "Prime Cost",
                                   "12.5", "Monthly", "Smith Ann"}));
    // D1's parent column shows the header's ID rather than its seq, and kind 128 reads as Detail.
    QCOMPARE(rows[1].mid(0, 3), QStringList({"D1", "H1", "Detail"}));
}

void tst_TextExport::selectIsBuiltFromChosenFields()
{
    const ExportKindInfo &accounts = ExportKindFor(ExportKind::Accounts);
    // The SELECT lists the chosen columns in the order given, so {1, 0} puts the name first. The
    // ORDER BY stays on number then name whatever columns are chosen.
    QCOMPARE(ExportSelectSql(accounts, {1, 0}),
             QStringLiteral("SELECT tblAccount.Account_Name, tblAccount.Account_Number FROM tblAccount"
                            " ORDER BY tblAccount.Account_Number, tblAccount.Account_Name"));
    const QList<QStringList> rows = ExportRows(m_file->db(), accounts, {2});
    // contains is used because the order of the template's accounts is not part of this check.
    QVERIFY(rows.contains(QStringList{QStringLiteral("Assets at Cost")}));
    QStringList names;
    // The file names pin both the set of kinds and the order in which ExportKinds yields them.
    for (ExportKind k : ExportKinds())
        names << ExportKindFor(k).fileName;
    QCOMPARE(names, QStringList({"ACCOUNT.TXT", "ASSET.TXT", "JOURNAL.TXT", "SERVICE.TXT", "GROUP.TXT", "CARD.TXT"}));
}

void tst_TextExport::barcodeLines()
{
    // Cards 12345 and 7 are of type 1 and become location lines; card 8, of type 3, is left out.
    m_file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name) VALUES (12345, 1, 'Zeta store'),"
                                     " (7, 1, 'Annex'), (8, 3, 'A vendor')"));
    addAsset(QStringLiteral("12345678901"), QStringLiteral("Long ID"), 128);
    addAsset(QStringLiteral("H9"), QStringLiteral("A header"), 0);
    addAsset(QStringLiteral("42"), QStringLiteral("Short ID"), 128);
    // The location number keeps its last four digits, zero-padded: 12345 gives LOC2345 and 7 gives
    // LOC0007.
    QCOMPARE(LocationBarcodeLines(m_file->db()), QStringList({"LOC0007;Annex", "LOC2345;Zeta store"}));
    // Asset IDs are cut or padded to ten characters. The eleven-character 12345678901 loses its
    // first digit, 42 becomes 0000000042, and header H9 gives no line.
    QCOMPARE(AssetBarcodeLines(m_file->db()), QStringList({"2345678901;Long ID", "0000000042;Short ID"}));
    QCOMPARE(LocationsExtractedMessage(QStringLiteral("/x/LOCBARCODE.TXT")),
             QStringLiteral("All Locations have been extracted to file /x/LOCBARCODE.TXT"));
}

void tst_TextExport::fileLayout()
{
    const QString path = m_dir->filePath(QStringLiteral("ACCOUNT.TXT"));
    ScriptedPrompter prompter;
    QString error;
    // The header line comes first, then one line per row, with the same quoting and CRLF endings
    // as the record test, so "Cash, petty" is quoted.
    QVERIFY(WriteExportFile(path, {"Account Number", "Account Name"}, {{"1-1", "Cash, petty"}, {"1-2", "Bank"}}, u',',
                            prompter, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Account Number,Account Name\r\n1-1,\"Cash, petty\"\r\n1-2,Bank\r\n"));
    // A single progress text is raised for the whole write.
    QCOMPARE(prompter.progressTexts, QStringList{QStringLiteral("Exporting...")});
    // A path whose folder does not exist makes the write return false and fill in the error text.
    QVERIFY(!WriteExportFile(m_dir->filePath(QStringLiteral("missing/folder/x.txt")), {}, {{"a"}}, u',', prompter, &error));
    QVERIFY(!error.isEmpty());
}

FX_TEST_MAIN(tst_TextExport)
#include "tst_textexport.moc"
