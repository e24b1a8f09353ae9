/*
 * Tests the import engine for text files of assets, cards, accounts, service lines and opening
 * values, and the import command of the command-line program. Each test function gets a fresh
 * company file and temporary folder from init; write puts a text file there, and import builds an
 * ImportRequest from the kind, the default fields for that kind and a list of field-to-column
 * pairs, with the log going to QUORVLOG.TXT in the same folder. log() reads that log back line by
 * line, and most checks compare it with lines built from ImportMessages texts by number, negative
 * numbers with ERROR and positive ones with WARNING. Database results are read through db() with
 * plain SQL, and DumpFile before and after shows when nothing changed.
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "interchange/importlog.h"
#include "interchange/importlookups.h"
#include "interchange/importvalidation.h"
#include "ledger/accounts.h"
#include "store/codetables.h"
#include "store/database.h"
#include "usecases/importactions.h"

#include <sys/stat.h>

using namespace fx;
using namespace fx::test;

// The Import Data engine: splitting, the checks of every kind with their numbers, the log,
// the rows written, updates that keep what the file does not carry, and one unit of work per
// file.
class tst_Import : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void splitLine_data();
    void splitLine();
    void findCardIsExactLetterCaseAside();
    void assetIdsFoundAsTheWindowFindsThem_data();
    void assetIdsFoundAsTheWindowFindsThem();
    void assetFileOfEveryKind();
    void updateReplacesOnlyMatchedFields();
    void cardsAndAccounts();
    void serviceLineOfNoAssetIsRefused();
    void failureLeavesFileAsItWas();
    void hostileValuesSkipTheirLine_data();
    void hostileValuesSkipTheirLine();
    void textAndAmountsKeptToTheWindowsLimits();
    void serviceAndOpeningLinesWithBadValues();
    void filesThatAreNotPlainAreRefused_data();
    void filesThatAreNotPlainAreRefused();
    void commandLine();

private:
    Database &db() { return m_file->db(); }
    // Writes the text as UTF-8 and returns its path, or an empty string when the file cannot be
    // opened.
    QString write(const QString &name, const QString &text);
    usecase::ImportOutcome import(ImportKind kind, const QString &path, const std::vector<std::pair<int, int>> &matches,
                                  const ImportOptions &options = {});
    QStringList log() const;
    // Built from the message table by number, so expected log lines follow any change of wording.
    QString message(int n) const { return ImportMessages().text(n); }

    // Remade by init for each test function; cleanup drops the company file before the folder it
    // lives in.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
};

void tst_Import::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
}

void tst_Import::cleanup()
{
    m_file.reset();
    m_dir.reset();
}

QString tst_Import::write(const QString &name, const QString &text)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.toUtf8());
    return path;
}

usecase::ImportOutcome tst_Import::import(ImportKind kind, const QString &path,
                                          const std::vector<std::pair<int, int>> &matches, const ImportOptions &options)
{
    usecase::ImportRequest r;
    r.kind = kind;
    r.path = path;
    r.options = options;
    // The log goes to a fixed name in the test folder, which is where log() reads it.
    r.logPath = m_dir->filePath(QStringLiteral("QUORVLOG.TXT"));
    // Starts from every field the kind offers, the opening-value fields included only when the
    // company file offers them, then sets the column of each pair given; fields that are not
    // listed keep what ImportFieldsFor gave them.
    r.fields = ImportFieldsFor(kind, ImportOffersOpeningValues(*m_file));
    for (const auto &[field, column] : matches)
        r.fields[std::size_t(field)].column = column;
    return usecase::ImportRecords(*m_file, m_prompter, r);
}

QStringList tst_Import::log() const
{
    QString text = QString::fromUtf8(FileBytes(m_dir->filePath(QStringLiteral("QUORVLOG.TXT"))));
    // Log lines end in CRLF; splitting leaves an empty string after the final CRLF, which is
    // dropped, while empty lines inside the log stay.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void tst_Import::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QStringList>("fields");
    // Tab mode trims the spaces and removes the \x01 after b, and the empty field between the two
    // tabs is kept.
    QTest::newRow("tab, trimmed") << " a \t\tb\x01 " << false << QStringList{"a", "", "b"};
    QTest::newRow("tab keeps quotes and commas") << "\"x, y\"\tz" << false << QStringList{"\"x, y\"", "z"};
    QTest::newRow("comma splits at every comma") << "1,Smith,John" << true << QStringList{"1", "Smith", "John"};
    // Spaces around a quoted field are trimmed and its quotes removed.
    QTest::newRow("quoted field keeps its comma") << "1, \"Smith, John\" ,2" << true << QStringList{"1", "Smith, John", "2"};
    QTest::newRow("doubled quote is one") << "\"say \"\"hi\"\"\",x" << true << QStringList{"say \"hi\"", "x"};
    // A quote that does not open the field is kept as an ordinary character.
    QTest::newRow("quote inside a field stays") << "5\" pipe,x" << true << QStringList{"5\" pipe", "x"};
    QTest::newRow("unclosed quote runs to the end") << "\"a,b" << true << QStringList{"a,b"};
    // An empty line still gives one field, never an empty list.
    QTest::newRow("empty line is one empty field") << "" << true << QStringList{""};
}

void tst_Import::splitLine()
{
    QFETCH(QString, line);
    QFETCH(bool, comma);
    QFETCH(QStringList, fields);
    // comma picks the separator; false means tab.
    QCOMPARE(SplitImportLine(line, comma ? u',' : u'\t'), fields);
}

void tst_Import::findCardIsExactLetterCaseAside()
{
    // "%" and "_" are wildcards in an SQL LIKE; the checks below show FindCardSeq treats them only
    // as themselves, so "50_ Store" does not find "50X Store" and "%" finds nothing.
    const std::int64_t percent = AddCard(db(), CardLocation, QStringLiteral("50% Store"));
    AddCard(db(), CardLocation, QStringLiteral("50X Store"));
    const std::int64_t smith = AddCard(db(), CardVendor, QStringLiteral("Smith"), QStringLiteral("Jo"));
    AddCard(db(), CardCustodian, QStringLiteral("Twin"));
    AddCard(db(), CardCustodian, QStringLiteral("twin"));
    QCOMPARE(FindCardSeq(db(), QStringLiteral("50% store"), CardLocation), percent);
    QCOMPARE(FindCardSeq(db(), QStringLiteral("50_ Store"), CardLocation), 0);
    QCOMPARE(FindCardSeq(db(), QStringLiteral("%"), CardLocation), 0);
    // A card with a first name is found by first and last name in either order, letter case aside.
    QCOMPARE(FindCardSeq(db(), QStringLiteral("Jo Smith"), CardVendor), smith);
    QCOMPARE(FindCardSeq(db(), QStringLiteral("smith jo"), CardVendor), smith);
    // The card type has to match too: Smith is a vendor, not a location.
    QCOMPARE(FindCardSeq(db(), QStringLiteral("Smith"), CardLocation), 0);
    // "Twin" and "twin" differ only in case, so both match and neither is returned.
    QCOMPARE(FindCardSeq(db(), QStringLiteral("Twin"), CardCustodian), 0); // several: none chosen
    QCOMPARE(FindCardSeq(db(), QString(), CardVendor), 0);
}

void tst_Import::assetIdsFoundAsTheWindowFindsThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asset"); // the ID of the asset found, empty for none
    QTest::addColumn<QString>("header");
    // An ID of digits matches by number, so "007" finds "7", while "70" is another number and
    // finds nothing.
    QTest::newRow("digits by number") << "007" << "7" << "";
    QTest::newRow("same digits") << "7" << "7" << "";
    QTest::newRow("letter case aside") << "ab-1" << "AB-1" << "";
    // AssetSeqById finds the header asset as well; HeaderSeqById finds none of the detail assets
    // in these rows, so only this row fills both columns.
    QTest::newRow("header by letter case aside") << "h1" << "H1" << "H1";
    QTest::newRow("another number") << "8" << "" << "";
    QTest::newRow("deleted asset not found") << "9" << "" << "";
    QTest::newRow("digits are not a prefix") << "70" << "" << "";
}

// An import must not add "007" beside the asset "7": the asset window treats them as one ID.
void tst_Import::assetIdsFoundAsTheWindowFindsThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, asset);
    QFETCH(QString, header);
    const Day day = Day::fromYmd(2015, 8, 1);
    AddDetailAsset(*m_file, QStringLiteral("7"), day, Money::fromUnits(100));
    AddDetailAsset(*m_file, QStringLiteral("AB-1"), day, Money::fromUnits(100));
    AddHeaderAsset(*m_file, QStringLiteral("H1"));
    const std::int64_t gone = AddDetailAsset(*m_file, QStringLiteral("9"), day, Money::fromUnits(100));
    // Only flagged as deleted, so the lookup has to skip it by that flag.
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Deleted = 1 WHERE Asset_Seq = ?"), {gone});
    // Turns a found sequence back into its stored ID so the rows can give IDs; 0 means nothing was
    // found and gives an empty string.
    const auto idOf = [&](std::int64_t seq) {
        return seq ? db().ScalarText(QStringLiteral("SELECT Asset_ID FROM tblAsset WHERE Asset_Seq = ?"), {seq}) : QString();
    };
    QCOMPARE(idOf(AssetSeqById(db(), typed)), asset);
    QCOMPARE(idOf(HeaderSeqById(db(), typed)), header);
}

void tst_Import::assetFileOfEveryKind()
{
    // Named in lower case by the clean line and still expected to be linked to it.
    const std::int64_t office = AddCard(db(), CardLocation, QStringLiteral("Head Office"));
    // An existing asset 50, so the later line that repeats that ID is refused.
    AddDetailAsset(*m_file, QStringLiteral("50"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    // All 18 columns are filled with accepted values, so this line is logged with no message.
    const QString clean = QStringLiteral("100\tDesk\tDETAIL\tOffice Equipment\t01/08/2015\t1100\tGST\tYES\tPrime Cost\t20\t5\tDaily"
                                         "\tDiminishing Value\t40\t5\tDaily\thead office\tSN1");
    // Every fault in this line draws only a warning: the log lists 13 warning numbers for it, and
    // the asset is still written.
    const QString warned = QStringLiteral("101\tChair with a description that runs well past fifty characters\tdetail"
                                          "\tOffice Equipment\t2/8/2015\t200\t\tmaybe\t\t\t\t\t\t\t\t\tNowhere\tSERIAL-NUMBER-TOO-LONG");
    const QStringList lines{
        QStringLiteral("ID\tDesc\tType\tGroup\tDate\tPrice\tTax\tIncl\tBM\tBR\tBL\tBC\tTM\tTR\tTL\tTC\tLoc\tSerial"),
        clean,
        warned,
        QStringLiteral("50\tAgain\tDETAIL\tOffice Equipment\t01/08/2015\t10\tGST\tYES"),
        QStringLiteral("102\tThing\tWidget\tOffice Equipment\t01/08/2015\t10\tGST\tYES"),
        QStringLiteral("12345678901\tLong\tDETAIL\tOffice Equipment\t01/08/2015\t10\tGST\tYES"),
        QStringLiteral("103\t\tDETAIL\tOffice Equipment\t01/08/2015\t10\tGST\tYES"),
        QStringLiteral("104\tY\tDETAIL\tNo Such Group\t01/08/2015\t10\tGST\tYES"),
        QStringLiteral("105\tY\tDETAIL\tOffice Equipment\t31/02/2016\t10\tGST\tYES"),
        QStringLiteral("106\tY\tDETAIL\tOffice Equipment\t01/07/2016\t10\tGST\tYES"),
        QStringLiteral("107\tY\tDETAIL\tOffice Equipment\t01/08/2015\t10\tXYZ\tYES"),
        QStringLiteral("108\tY\tDETAIL\tOffice Equipment\t01/08/2015\t1,000\tGST\tYES"),
        QStringLiteral("H1\tHeads\theader"),
        QString(), // padded to the previous line's fields, so refused rather than ignored
    };
    // Pairs of field and column for the line of column names; the location and serial number sit
    // after the eight method columns.
    std::vector<std::pair<int, int>> matches{{AfAssetId, 0}, {AfDescription, 1}, {AfAssetType, 2}, {AfGroup, 3},
                                             {AfAcquired, 4}, {AfPrice, 5}, {AfTaxCode, 6}, {AfTaxInclusive, 7},
                                             {AfLocation, 16}, {AfSerialNumber, 17}};
    // The eight book and tax fields follow AfBookMethod in enum order and sit in columns 8 to 15.
    for (int i = 0; i < 8; ++i)
        matches.push_back({AfBookMethod + i, 8 + i});
    const usecase::ImportOutcome outcome =
        import(ImportKind::Assets, write(QStringLiteral("assets.txt"), lines.join(u'\n') + u'\n'), matches);
    QVERIFY(outcome.done());
    QCOMPARE(outcome.clean, 2);
    // Ten skipped: the nine lines with one error each plus the empty last line.
    QCOMPARE(outcome.skipped, 10);
    QCOMPARE(outcome.withWarnings, 1);

    const auto errorLine = [this](int n) { return QStringLiteral("ERROR: ") + message(n) + u'\t'; };
    const auto warningLine = [this](int n) { return QStringLiteral("WARNING: ") + message(n) + u'\t'; };
    QStringList expected{clean, warned};
    for (int n : {1, 2, 10, 15, 16, 17, 19, 20, 21, 49, 50, 52, 53})
        expected << warningLine(n);
    // Paired in order with lines[3] to lines[11]: the repeated ID 50 draws -3, the type Widget -6,
    // the eleven-character ID -2, the empty description -4, the unknown group -5, 31/02/2016 -7,
    // 01/07/2016 -39, the tax code XYZ -40 and the price "1,000" -9.
    const int errors[] = {-3, -6, -2, -4, -5, -7, -39, -40, -9};
    for (int i = 0; i < 9; ++i)
        expected << lines[3 + i] << errorLine(errors[i]);
    // The header asset H1 is echoed with no message; the empty last line is echoed as an empty
    // string and refused with -6, like the Widget line.
    expected << lines[12] << QString() << errorLine(-6);
    // After a blank line come the three counts, then a blank line, then each message number that
    // occurred, once each, in ascending numeric order from -40 to 53.
    expected << QString() << QStringLiteral("2\trecords imported without errors.") << QStringLiteral("10\trecords skipped.")
             << QStringLiteral("1\trecords imported with warnings.") << QString();
    for (int n : {-40, -39, -9, -7, -6, -5, -4, -3, -2, 1, 2, 10, 15, 16, 17, 19, 20, 21, 49, 50, 52, 53})
        expected << message(n) + u'\t';
    QCOMPARE(log(), expected);
    // 26 lines from the end are the 22 legend lines, the blank before them and the three counts,
    // so this picks out exactly the count lines.
    QCOMPARE(outcome.countLines, expected.mid(expected.size() - 26, 3));

    // The rows: the clean asset with its settings and card, the warned one with the group's
    // settings, no location, "N-T" and tax inclusive; the header; nothing else.
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT GROUP_CONCAT(Asset_ID, ',') FROM (SELECT Asset_ID FROM tblAsset ORDER BY Asset_Seq)")),
             QStringLiteral("50,100,101,H1"));
    Statement a = db().prepare(QStringLiteral("SELECT Asset_Location_Seq, Asset_Serial_No, Asset_Book_Depreciation_Life, Asset_Tax_Depreciation_Method,"
                                              " Asset_Cost FROM tblAsset WHERE Asset_ID = '100'"));
    QVERIFY(a.next());
    QCOMPARE(a.toInt(0), office);
    QCOMPARE(a.toText(1), QStringLiteral("SN1"));
    QCOMPARE(a.toReal(2), 5.0);
    QCOMPARE(a.toInt(3), qint64(MethodDiminishingValue));
    QCOMPARE(a.toMoney(4), Money::fromUnits(1000)); // GST of 100 taken out
    Statement w = db().prepare(QStringLiteral("SELECT Asset_Location_Seq, t.Tax_Code, Asset_Cost, Asset_Book_Depreciation_Life, g.Group_Book_Life"
                                              " FROM tblAsset a JOIN tblTax t ON t.Tax_Seq = a.Asset_Tax_Seq"
                                              " JOIN tblGroup g ON g.Group_Seq = a.Asset_Group_Seq WHERE Asset_ID = '101'"));
    QVERIFY(w.next());
    QCOMPARE(w.toInt(0), 0);
    QCOMPARE(w.toText(1), QStringLiteral("N-T"));
    QCOMPARE(w.toMoney(2), Money::fromUnits(200));
    QCOMPARE(w.toReal(3), w.toMoney(4).toDouble()); // the group's life, kept x 10000
    // Each new detail asset was posted as the asset window posts it, and listed.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction t JOIN tblAsset a ON a.Asset_Seq ="
                                           " t.Transaction_Asset_Seq WHERE a.Asset_ID IN ('100', '101')")),
             2);
    // The rows read above are finished with: the rebuild may not run beside a pending read.
    a.reset();
    w.reset();
    QCOMPARE(AssetListRows(db()), RebuiltAssetListRows(db()));
}

void tst_Import::updateReplacesOnlyMatchedFields()
{
    const std::int64_t oldPlace = AddCard(db(), CardLocation, QStringLiteral("Old Place"));
    const std::int64_t newPlace = AddCard(db(), CardLocation, QStringLiteral("New Place"));
    const std::int64_t keeper = AddCard(db(), CardCustodian, QStringLiteral("Keeper"));
    // Asset 7 starts with a location, a custodian and a serial number, and the file matches only
    // the location among these.
    const std::int64_t seq = AddDetailAsset(*m_file, QStringLiteral("7"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100), 1, oldPlace);
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Serial_No = 'KEEP', Asset_Custodian_Seq = ? WHERE Asset_Seq = ?"),
              {keeper, seq});
    // Expected back unchanged after the import, although the line carries a price of 5.
    const Money cost = db().ScalarAmount(QStringLiteral("SELECT Asset_Cost FROM tblAsset WHERE Asset_Seq = ?"), {seq});
    const QString path = write(QStringLiteral("update.txt"), QStringLiteral("ID\tDesc\tType\tGroup\tDate\tPrice\tTax\tIncl\tLoc\n"
                                                                            "7\tRenamed\tDETAIL\tOffice Equipment\t01/09/2015\t5\tGST\tYES\tNew Place\n"));
    // With these options the line for the existing ID 7 updates that asset; the count of one asset
    // below shows that no second row was added.
    QVERIFY(import(ImportKind::Assets, path, {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {AfLocation, 8}},
                   ImportOptions{u'\t', true, true}).done());
    Statement a = db().prepare(QStringLiteral("SELECT Asset_Description, Asset_Location_Seq, Asset_Custodian_Seq, Asset_Serial_No,"
                                              " Asset_Cost FROM tblAsset WHERE Asset_Seq = ?"));
    a.bind(1, seq);
    QVERIFY(a.next());
    QCOMPARE(a.toText(0), QStringLiteral("Renamed"));
    QCOMPARE(a.toInt(1), newPlace);
    // Custodian and serial number were not matched, so they keep their values.
    QCOMPARE(a.toInt(2), keeper);
    QCOMPARE(a.toText(3), QStringLiteral("KEEP"));
    QCOMPARE(a.toMoney(4), cost);
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset")), 1);
}

void tst_Import::cardsAndAccounts()
{
    AddCard(db(), CardVendor, QStringLiteral("Acme"));
    const QString cards = write(QStringLiteral("cards.txt"),
                                QStringLiteral("Name\tFirst\tType\tLine1\tLine2\tIdent\n"
                                               "Acme\t\tVendor\t\t\t\n"            // -31: exists
                                               "\t\tVendor\t\t\t\n"                // -29
                                               "Bolt\t\tSupplier\t\t\t\n"          // -28: no such type
                                               "Bolt\t\tVendor\t\t\t1X\n"          // -28: identifiers
                                               "Bolt\tAnn\tCustodian\t1 Main St\tLevel 2\tAB\n"));
    usecase::ImportOutcome out = import(ImportKind::Cards, cards, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {19, 5}});
    QCOMPARE(out.skipped, 4);
    QCOMPARE(out.clean, 1);
    // Five data lines echoed and four errors make nine lines, so all four ERROR lines fall within
    // the first ten.
    QCOMPARE(log().mid(0, 10).filter(QStringLiteral("ERROR:")).size(), 4);
    QVERIFY(log().contains(QStringLiteral("ERROR: ") + message(-31) + u'\t'));
    Statement c = db().prepare(QStringLiteral("SELECT Card_Address, Card_Identifiers, Card_Address_Type FROM tblCard"
                                              " WHERE Card_Name = 'Bolt' AND Card_Type = ?"));
    c.bind(1, int(CardCustodian));
    QVERIFY(c.next());
    // The two address columns are joined with CRLF, each line ending in one.
    QCOMPARE(c.toText(0), QStringLiteral("1 Main St\r\nLevel 2\r\n"));
    QCOMPARE(c.toText(1), QStringLiteral("AB"));
    QCOMPARE(c.toInt(2), 1);

    // The type column must hold the name AccountTypeName gives, so the file is built from it
    // rather than from a fixed word.
    const QString type = AccountTypeName(AccountDepreciationExpense);
    const QString accounts = write(QStringLiteral("accounts.csv"),
                                   QStringLiteral("Number,Name,Type\n"
                                                  "6-9000,Depn Tools,%1\n"
                                                  ",No Number,%1\n"
                                                  "6-9001,Depn Tools,%1\n"
                                                  "6-9002,Odd,Not A Type\n")
                                       .arg(type));
    // Comma-separated with a line of column names first.
    out = import(ImportKind::Accounts, accounts, {{0, 0}, {1, 1}, {2, 2}}, ImportOptions{u',', true, false});
    QCOMPARE(out.clean, 2);
    QCOMPARE(out.skipped, 2); // the same name and type again (-36), an unknown type (-35)
    // An account imported without a number is stored with the number "xxxx".
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT Account_Number FROM tblAccount WHERE Account_Name = 'No Number'")),
             QStringLiteral("xxxx"));
}

void tst_Import::serviceLineOfNoAssetIsRefused()
{
    const std::int64_t seq = AddDetailAsset(*m_file, QStringLiteral("1"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    const QString path = write(QStringLiteral("service.txt"), QStringLiteral("ID\tDate\tProvider\tDetails\n"
                                                                             "001\t01/09/2015\t\tOil\n"
                                                                             "2\t01/10/2015\t\tTyres\n"));
    // "001" finds asset 1 by number, as in the ID lookups above; "2" matches no asset and its line
    // is refused.
    const usecase::ImportOutcome out = import(ImportKind::ServiceLog, path, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    QCOMPARE(out.clean, 1);
    QCOMPARE(out.skipped, 1);
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblService")), 1);
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT Service_Asset_Seq FROM tblService")), seq);
    QVERIFY(log().join(u'\n').contains(QStringLiteral("ERROR: The Asset ID \"2\" matches no asset.")));
}

void tst_Import::failureLeavesFileAsItWas()
{
    AddDetailAsset(*m_file, QStringLiteral("1"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    // A trigger makes the database refuse the second service row, so writing fails after the first
    // line has already gone through.
    db().exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON tblService WHEN NEW.Service_Description = 'boom'"
                             " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QString before = DumpFile(db());
    const QString path = write(QStringLiteral("service.txt"), QStringLiteral("ID\tDate\tProvider\tDetails\n"
                                                                             "1\t01/09/2015\t\tOil\n"
                                                                             "1\t01/10/2015\t\tboom\n"));
    const usecase::ImportOutcome out = import(ImportKind::ServiceLog, path, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    QCOMPARE(out.status, ActionStatus::Failed);
    // The dump matches although the first line was good: the whole file is one unit of work and
    // was rolled back.
    QCOMPARE(DumpFile(db()), before);
    QVERIFY(m_prompter.messages.last().contains(QStringLiteral("Nothing was changed.")));
    // The database's own message reaches the log's last line.
    QVERIFY(log().last().contains(QStringLiteral("disk trouble")));
}

// One hostile value in an asset line: that line is skipped with its error in the log, the
// lines around it are imported, and the value is never stored in place of what it says.
void tst_Import::hostileValuesSkipTheirLine_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("life");
    QTest::addColumn<QStringList>("openings"); // book, notional, actual
    QTest::addColumn<QString>("error");        // the log's line, as the message reads
    const QString ok = QStringLiteral("01/08/2013");
    const auto error = [this](int n) { return QStringLiteral("ERROR: ") + message(n) + u'\t'; };
    // Numbers that parse but that no amount can hold, nan, and a negative opening value are each
    // refused with the error of their own column: -42 for book, -43 for notional, -44 for actual.
    QTest::newRow("book OWDV beyond any amount") << ok << "1000" << "5" << QStringList{"1e300", "", ""} << error(-42);
    QTest::newRow("book OWDV below any amount") << ok << "1000" << "5" << QStringList{"-1e300", "", ""} << error(-42);
    QTest::newRow("book OWDV not a number") << ok << "1000" << "5" << QStringList{"nan", "", ""} << error(-42);
    QTest::newRow("book OWDV negative") << ok << "1000" << "5" << QStringList{"-5", "", ""} << error(-42);
    QTest::newRow("notional OWDV beyond any amount") << ok << "1000" << "5" << QStringList{"", "1e300", ""} << error(-43);
    QTest::newRow("actual OWDV not a number") << ok << "1000" << "5" << QStringList{"", "", "nan"} << error(-44);
    // 922337203685477 times 10000 still fits in a 64-bit count of ten-thousandths, yet the line is
    // expected to be refused.
    QTest::newRow("actual OWDV of 922 trillion") << ok << "1000" << "5" << QStringList{"", "", "922337203685477"} << error(-44);
    QTest::newRow("negative price") << ok << "-1000" << "5" << QStringList{"", "", ""} << error(-9);
    QTest::newRow("year with a sign") << "01/01/-5" << "1000" << "5" << QStringList{"", "", ""} << error(-7);
    QTest::newRow("impossible date") << "31/02/2011" << "1000" << "5" << QStringList{"", "", ""} << error(-7);
    QTest::newRow("life beyond any box") << ok << "1000" << "1e308" << QStringList{"", "", ""}
                                         << "ERROR: The Effective Life cannot be more than 9999.9999 years.\t";
}

void tst_Import::hostileValuesSkipTheirLine()
{
    QFETCH(QString, date);
    QFETCH(QString, price);
    QFETCH(QString, life);
    QFETCH(QStringList, openings);
    QFETCH(QString, error);
    // The opening-value fields exist only when the company file offers them; without them the
    // three OWDV columns could not be matched.
    QVERIFY(ImportOffersOpeningValues(*m_file));
    // One tab-separated asset line: ten asset columns, then the three opening values, which may be
    // empty.
    const auto line = [&](const QString &id, const QString &day, const QString &cost, const QString &years,
                          const QStringList &values) {
        return QStringList{id, QStringLiteral("Desk"), QStringLiteral("DETAIL"), QStringLiteral("Office Equipment"), day, cost,
                           QStringLiteral("GST"), QStringLiteral("YES"), QStringLiteral("Prime Cost"), years}
                   .join(u'\t')
               + u'\t' + values.join(u'\t');
    };
    const QString bad = line(QStringLiteral("2"), date, price, life, openings);
    const QString text = line(QStringLiteral("1"), QStringLiteral("01/08/2013"), QStringLiteral("1000"), QStringLiteral("5"),
                              {QStringLiteral("$600.00"), QString(), QString()})
                         + u'\n' + bad + u'\n'
                         + line(QStringLiteral("3"), QStringLiteral("01/08/2015"), QStringLiteral("1000"), QStringLiteral("5"),
                                {QString(), QString(), QString()})
                         + u'\n';
    const usecase::ImportOutcome out =
        import(ImportKind::Assets, write(QStringLiteral("assets.txt"), text),
               {{AfAssetId, 0}, {AfDescription, 1}, {AfAssetType, 2}, {AfGroup, 3}, {AfAcquired, 4}, {AfPrice, 5},
                {AfTaxCode, 6}, {AfTaxInclusive, 7}, {AfBookMethod, 8}, {AfBookLife, 9}, {AfBookOwdv, 10},
                {AfTaxNotionalOwdv, 11}, {AfTaxActualOwdv, 12}},
               ImportOptions{u'\t', false, false});
    QVERIFY2(out.done(), qPrintable(m_prompter.messages.join(u'\n')));
    QCOMPARE(out.skipped, 1);
    QCOMPARE(out.clean + out.withWarnings, 2);
    const QStringList logged = log();
    // The error must be the log line straight after the echo of the bad line.
    const qsizetype at = logged.indexOf(bad);
    QVERIFY(at >= 0);
    QCOMPARE(logged.value(at + 1), error);
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT GROUP_CONCAT(Asset_ID, ',') FROM (SELECT Asset_ID FROM tblAsset ORDER BY Asset_Seq)")),
             QStringLiteral("1,3"));
    // The opening value given is the one kept.
    QCOMPARE(db().ScalarAmount(QStringLiteral("SELECT Asset_Book_OWDV FROM tblAsset WHERE Asset_ID = '1'")), Money::fromUnits(600));
}

// Text and amounts beyond what the asset window's boxes take: a description is cut to its
// box (a warning), a line beyond any record's length is skipped whole, a market value that is
// no amount is left empty (a warning).
void tst_Import::textAndAmountsKeptToTheWindowsLimits()
{
    const QString head = QStringLiteral("\tDETAIL\tOffice Equipment\t01/08/2015\t1000\tGST\tYES\t");
    // 10 * 1024 * 1024 characters, far more than any line an import takes.
    const QString huge(10 * 1024 * 1024, u'x');
    const QString text = QStringLiteral("1\t") + QString(1000, u'd') + head + QStringLiteral("5000\n")
                         + QStringLiteral("2\t") + huge + head + QStringLiteral("5000\n")
                         + QStringLiteral("3\tChair") + head + QStringLiteral("1e300\n");
    const usecase::ImportOutcome out =
        import(ImportKind::Assets, write(QStringLiteral("assets.txt"), text),
               {{AfAssetId, 0}, {AfDescription, 1}, {AfAssetType, 2}, {AfGroup, 3}, {AfAcquired, 4}, {AfPrice, 5},
                {AfTaxCode, 6}, {AfTaxInclusive, 7}, {AfMarketValue, 8}},
               ImportOptions{u'\t', false, false});
    QVERIFY(out.done());
    QCOMPARE(out.skipped, 1);
    QCOMPARE(out.withWarnings, 2);
    // The 1000-character description is cut to 50 characters with a warning.
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT Asset_Description FROM tblAsset WHERE Asset_ID = '1'")), QString(50, u'd'));
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_ID = '2'")), 0);
    // Money() is the empty amount: 1e300 was not stored as a market value.
    QCOMPARE(db().ScalarAmount(QStringLiteral("SELECT Asset_Replacement_Value FROM tblAsset WHERE Asset_ID = '3'")), Money());
    const QStringList logged = log();
    QVERIFY(logged.contains(QStringLiteral("ERROR: ") + message(kImportLineTooLong) + u'\t'));
    QVERIFY(logged.contains(QStringLiteral("WARNING: ") + message(1) + u'\t'));
    QVERIFY(logged.contains(QStringLiteral("WARNING: ") + message(54) + u'\t'));
    // The log keeps no more of a line than a line may have.
    for (const QString &l : logged)
        QVERIFY(l.size() <= kImportLineLimit);
}

// A service line without a real date and an opening value that is no amount are skipped with
// their errors; the other lines of the file are imported.
void tst_Import::serviceAndOpeningLinesWithBadValues()
{
    const std::int64_t seq = AddDetailAsset(*m_file, QStringLiteral("1"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    const QString service = write(QStringLiteral("service.txt"), QStringLiteral("1\t31/02/2011\t\tOil\n"
                                                                                "1\t01/09/2015\t\tTyres\n"
                                                                                "1\t01/01/-5\t\tBrakes\n"));
    usecase::ImportOutcome out =
        import(ImportKind::ServiceLog, service, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, ImportOptions{u'\t', false, false});
    QVERIFY2(out.done(), qPrintable(m_prompter.messages.join(u'\n')));
    QCOMPARE(out.clean, 1);
    QCOMPARE(out.skipped, 2);
    // The impossible 31/02 and the year with a sign draw the same error, once each.
    QCOMPARE(log().count(QStringLiteral("ERROR: ") + message(-41) + u'\t'), 2);
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT GROUP_CONCAT(Service_Description) FROM tblService WHERE Service_Asset_Seq = ?"),
                             {seq}),
             QStringLiteral("Tyres"));

    const Money before = db().ScalarAmount(QStringLiteral("SELECT Asset_Book_OWDV FROM tblAsset WHERE Asset_Seq = ?"), {seq});
    // Three opening values that are no amount: too large, not a number, too small.
    const QString openings = write(QStringLiteral("owdv.txt"), QStringLiteral("1\t1e300\n1\tnan\n1\t-1e300\n"));
    out = import(ImportKind::BookOwdv, openings, {{0, 0}, {1, 1}}, ImportOptions{u'\t', false, false});
    QVERIFY(out.done());
    QCOMPARE(out.skipped, 3);
    // All three lines skipped, so the opening value is untouched.
    QCOMPARE(db().ScalarAmount(QStringLiteral("SELECT Asset_Book_OWDV FROM tblAsset WHERE Asset_Seq = ?"), {seq}), before);
}

// An import file that is a device, a pipe, a folder or larger than an import may be is
// refused before a byte of it is read: nothing hangs, nothing is written.
void tst_Import::filesThatAreNotPlainAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("endless device") << "/dev/zero" << "not a plain file";
    QTest::newRow("pipe without a writer") << "fifo" << "not a plain file";
    QTest::newRow("folder") << "folder" << "is a folder";
    QTest::newRow("larger than an import may be") << "large" << "more than the 64 MB";
}

void tst_Import::filesThatAreNotPlainAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    // The helper turns each row's kind into a path in the test folder, and the limit it receives
    // lets the large file exceed what an import may read.
    const QString path = MakeHostileOutsideFile(m_dir->path(), kind, kImportFileLimit);
    const QString before = DumpFile(db());
    QString error;
    // Reading the columns for a preview refuses the path first, with the same reason text.
    QVERIFY(!usecase::ImportFileColumns(path, ImportOptions{}, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // Columns 0 to 12 are all matched so that the field check passes and the refusal comes from
    // the file itself.
    const usecase::ImportOutcome out = import(ImportKind::Groups, path, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5},
                                                                          {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}});
    QCOMPARE(out.status, ActionStatus::Failed);
    QVERIFY2(m_prompter.messages.last().contains(why) && m_prompter.messages.last().endsWith(QStringLiteral("Nothing was imported.")),
             qPrintable(m_prompter.messages.last()));
    QCOMPARE(DumpFile(db()), before);

    // The commands that read such a file refuse it the same way, without waiting on it.
    const QString file = FreshCompanyFile(m_dir->path() + QStringLiteral("/cli"));
    const QStringList commands[] = {{QStringLiteral("import"), file, path, QStringLiteral("--kind"), QStringLiteral("groups")},
                                    {QStringLiteral("import-cnv"), file, path},
                                    {QStringLiteral("scan"), QStringLiteral("upload"), file, path}};
    for (const QStringList &command : commands) {
        const CliRun run = RunCli(command, 20000);
        // Exit code 1 with something on standard error is the refusal expected from each command.
        QCOMPARE(run.code, 1);
        QVERIFY2(!run.err.isEmpty(), qPrintable(command.join(u' ')));
    }
}

void tst_Import::commandLine()
{
    const QString file = FreshCompanyFile(m_dir->path() + QStringLiteral("/cli"));
    QVERIFY(!file.isEmpty());
    // One line of 13 comma-separated group values and no line of column names.
    const QString path = write(QStringLiteral("groups.csv"), QStringLiteral("Tools,1-1000,1-1100,6-1000,Prime Cost,20,5,Daily,"
                                                                            "Diminishing Value,40,5,Monthly,General\n"));
    // --first data makes that only line a record, so exactly one group is imported.
    CliRun run = RunCli({QStringLiteral("import"), file, path, QStringLiteral("--kind"), QStringLiteral("groups"),
                         QStringLiteral("--format"), QStringLiteral("comma"), QStringLiteral("--first"), QStringLiteral("data")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.lines(), (QStringList{"1\trecords imported without errors.", "0\trecords skipped.",
                                       "0\trecords imported with warnings."}));
    // Matching field 0 alone leaves mandatory fields unmatched, so the command fails with exit
    // code 1 and a single message on standard error.
    run = RunCli({QStringLiteral("import"), file, path, QStringLiteral("--kind"), QStringLiteral("groups"),
                  QStringLiteral("--format"), QStringLiteral("comma"), QStringLiteral("--match"), QStringLiteral("0=0")});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, QStringLiteral("You have to select all mandatory fields."));
}

QTEST_GUILESS_MAIN(tst_Import)
#include "tst_import.moc"
