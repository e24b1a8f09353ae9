#include "testsupport.h"

#include "store/database.h"


using namespace fx;
using namespace fx::test;

// The asset commands of fixarium-cli, run as a user would run them.
class tst_CliAsset : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addAndShow();
    void addRefusals_data();
    void addRefusals();
    void depreciateAndJournal();
    void addCards_data();
    void addCards();

private:
    int run(const QStringList &arguments, QStringList *out = nullptr, QString *err = nullptr);
    QStringList add(const QStringList &extra);

    // Shared by every test; only company.dat inside it is replaced between tests.
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_CliAsset::init()
{
    // The directory outlives each test, so the previous test's file is deleted first and every
    // test starts with empty asset and card tables.
    QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("company.dat")));
    auto file = MakeCompanyFile(m_dir.path(), CompanyOptions(2016, 6, false, true));
    QVERIFY(file);
    // Every command in the tests targets this path until the next init.
    m_path = file->path();
}

// out and err are optional; out receives the output split into lines, err the raw error text, and
// the return value is the exit code.
int tst_CliAsset::run(const QStringList &arguments, QStringList *out, QString *err)
{
    const CliRun run = RunCli(arguments);
    if (out)
        *out = run.lines();
    if (err)
        *err = run.err;
    return run.code;
}

QStringList tst_CliAsset::add(const QStringList &extra)
{
    return QStringList{QStringLiteral("asset"), QStringLiteral("add"), m_path} + extra;
}

void tst_CliAsset::addAndShow()
{
    QStringList out;
    // 11,000.00 tax-inclusive carries 1,000.00 of tax, which show reports as the tax value. The
    // stored cost of 10,400.00 equals 10,000.00 plus the 40 % private share of that tax.
    QCOMPARE(run(add({"--id", "10", "--description", "Ute", "--group", "Plant and Equipment", "--acquired", "2015-08-01",
                      "--cost", "11000", "--tax-inclusive", "--private-use", "40"}),
                 &out),
             0);
    // add prints the new row's sequence number, which is 1 in the empty table.
    QCOMPARE(out, QStringList{"1"});
    // The ID is given here padded to ten digits; the later show passes "11" unpadded.
    QCOMPARE(run({QStringLiteral("asset"), QStringLiteral("show"), m_path, QStringLiteral("0000000010")}, &out), 0);
    QCOMPARE(out.size(), 89); // every column of tblAsset
    QCOMPARE(out[0], QStringLiteral("Asset_Seq: 1"));
    QVERIFY(out.contains(QStringLiteral("Asset_Cost: 10400.00")));
    QVERIFY(out.contains(QStringLiteral("Asset_Tax_Value: 1000.00")));
    QVERIFY(out.contains(QStringLiteral("Asset_Date_Acquired: 01/08/2015")));
    QVERIFY(out.contains(QStringLiteral("Asset_Private_Use: 40")));
    QVERIFY(out.contains(QStringLiteral("Asset_Tax_Depreciation_Method: 0")));

    // A prior-year asset with its own methods, life and opening value, under a header.
    {
        // Opened in its own block so the handle is released before the next CLI run. The header
        // row becomes Asset_Seq 2 and the card becomes the first card, which the checks below
        // expect.
        auto db = Database::open(m_path, OpenMode::ReadWrite);
        db->exec(QStringLiteral("INSERT INTO tblAsset (Asset_Asset_Type, Asset_ID, Asset_Description) VALUES (0, 'H', 'Yard')"));
        db->exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name) VALUES (1, 'Depot', 'North')"));
    }
    // The trace from these options: book life 5 gives rate 40 and tax life 4 gives rate 50. Book
    // prior depreciation is 10,000.00 - 6,500.00 = 3,500.00. One prior year at 50 % gives tax
    // prior depreciation 5,000.00 and notional OWDV 5,000.00.
    QCOMPARE(run(add({"--id", "11", "--description", "Crane", "--group", "Plant and Equipment", "--acquired", "2014-07-01",
                      "--cost", "10000", "--tax-code", "N-T", "--book-method", "0", "--book-life", "5", "--tax-life", "4",
                      "--header", "H", "--location", "Depot North", "--book-owdv", "6500"}),
                 &out),
             0);
    QCOMPARE(run({QStringLiteral("asset"), QStringLiteral("show"), m_path, QStringLiteral("11")}, &out), 0);
    for (const char *line : {"Asset_Book_Depreciation_Method: 0", "Asset_Book_Depreciation_Rate: 40",
                             "Asset_Book_OWDV: 6500.00", "Asset_Book_Prior_Depn: 3500.00",
                             "Asset_Tax_Depreciation_Rate: 50", "Asset_Tax_Prior_Depn: 5000.00",
                             "Asset_Tax_Notional_OWDV: 5000.00", "Asset_Location_Seq: 1"})
        QVERIFY2(out.contains(QString::fromLatin1(line)), line);
    // Seq 2 is the header row "H" inserted above, referred to by --header.
    QVERIFY(out.contains(QStringLiteral("Asset_Parent_Seq: 2")));
}

void tst_CliAsset::addRefusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // A valid set of options; each row changes or adds only the option under test.
    const QStringList base{"--id", "20", "--description", "Desk", "--group", "Furniture and Fittings", "--acquired",
                           "2015-09-01", "--cost", "500"};
    // Replaces the value that follows an option already in base, or appends the pair. For example,
    // {"--tax-code", "XYZ"} is appended because base has no --tax-code.
    auto with = [&](const QStringList &changes) {
        QStringList o = base;
        // Pairs are read two at a time, so an unpaired last item is ignored.
        for (int i = 0; i + 1 < changes.size(); i += 2) {
            const int at = int(o.indexOf(changes[i]));
            if (at >= 0)
                o[at + 1] = changes[i + 1];
            else
                o << changes[i] << changes[i + 1];
        }
        return o;
    };
    QTest::newRow("unknown group") << with({"--group", "Boats"}) << 1 << "There is no asset group named \"Boats\".";
    // 2016-07-01 falls after the file's year end of 30/06/2016.
    QTest::newRow("after year end") << with({"--acquired", "2016-07-01"}) << 1
                                    << "The date you have entered is after the financial year end date and may be in error.";
    QTest::newRow("empty name") << with({"--description", " "}) << 1 << "Please enter the Asset Name";
    QTest::newRow("zero cost") << with({"--cost", "0"}) << 1 << "The Acquisition Cost is 0 and may be in error. Continue?";
    QTest::newRow("unknown tax code") << with({"--tax-code", "XYZ"}) << 1 << "There is no tax code \"XYZ\".";
    QTest::newRow("private use") << with({"--private-use", "120"}) << 1
                                 << "Please enter percentage value between 0% and 100%";
    QTest::newRow("rate above 100") << with({"--book-rate", "150"}) << 1 << "Depreciation Rate cannot be more than 100%.";
    QTest::newRow("method not allowed") << with({"--tax-method", "5"}) << 1
                                        << "Tax method 5 (Pooled (General)) is not allowed for this asset. Allowed: 3 (Full"
                                           " Depn at Purchase), 0 (Diminishing Value), 1 (Prime Cost), 2 (Non Depreciable).";
    // Refused because 2015-09-01 lies inside the current year, not before it.
    QTest::newRow("opening value this year") << with({"--book-owdv", "100"}) << 1
                                             << "Opening values apply only to an asset acquired before the current financial year.";
    // Both this row and the 11-digit ID exit with 2, and their error text is left unchecked.
    QTest::newRow("bad date") << with({"--acquired", "31/02/2015"}) << 2 << "";
    QTest::newRow("long ID") << with({"--id", "12345678901"}) << 2 << "";
}

void tst_CliAsset::addRefusals()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    QString err;
    QCOMPARE(run(add(options), nullptr, &err), status);
    // An empty message means the error text is not compared.
    if (!message.isEmpty())
        QCOMPARE(err, message);
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    // Whatever the refusal, the fresh file must still have no assets.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset")), 0);
}

void tst_CliAsset::depreciateAndJournal()
{
    // Diminishing value over 5 years on 10,000.00 from 01/07/2015: the whole 366-day year is
    // 4,000.00; book prime cost over 5 years: 2,000.00.
    QCOMPARE(run(add({"--id", "1", "--description", "Lathe", "--group", "Office Equipment", "--acquired", "2015-07-01",
                      "--cost", "10000", "--tax-code", "N-T"})),
             0);
    QString err;
    // Same ID as the asset just added; refused with 1 and the table keeps only the first asset.
    QCOMPARE(run(add({"--id", "1", "--description", "Again", "--group", "Office Equipment", "--acquired", "2015-07-01",
                      "--cost", "10"}),
                 nullptr, &err),
             1);
    QCOMPARE(err, QStringLiteral("Asset ID 1 is already in use."));
    QStringList out;
    // With no private use, notional and actual agree: 10,000.00 - 4,000.00 = 6,000.00 tax WDV and
    // 10,000.00 - 2,000.00 = 8,000.00 book WDV.
    QCOMPARE(run({QStringLiteral("depreciate"), m_path, QStringLiteral("--to"), QStringLiteral("2016-06-30")}, &out), 0);
    QCOMPARE(out, (QStringList{"Assets: 1", "BookDepreciation: 2000.00", "BookWdv: 8000.00", "NotionalDepreciation: 4000.00",
                               "ActualDepreciation: 4000.00", "NotionalWdv: 6000.00", "ActualWdv: 6000.00"}));
    // --book limits the output to the three book lines; 182 / 366 x 2,000.00 = 994.535, shown as
    // 994.54.
    QCOMPARE(run({QStringLiteral("depreciate"), m_path, QStringLiteral("--from"), QStringLiteral("2016-01-01"),
                  QStringLiteral("--to"), QStringLiteral("2016-06-30"), QStringLiteral("--book")},
                 &out),
             0);
    // 182 of 366 days of 2,000.00.
    QCOMPARE(out, (QStringList{"Assets: 1", "BookDepreciation: 994.54", "BookWdv: 8000.00"}));
    QCOMPARE(run({QStringLiteral("depreciate"), m_path, QStringLiteral("--from"), QStringLiteral("2015-01-01"),
                  QStringLiteral("--to"), QStringLiteral("2015-12-31")},
                 nullptr, &err),
             1);
    QCOMPARE(err, QStringLiteral("The period must lie in the current financial year, 01/07/2015 to 30/06/2016."));

    // The tax journal prints a heading and two lines: a 4,000.00 debit, then the matching 4,000.00
    // credit.
    QCOMPARE(run({QStringLiteral("depreciation-journal"), m_path, QStringLiteral("--from"), QStringLiteral("2015-07-01"),
                  QStringLiteral("--to"), QStringLiteral("2016-06-30"), QStringLiteral("--tax")},
                 &out),
             0);
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0], QStringLiteral("Group\tLineType\tAccount\tNumber\tName\tDR\tCR"));
    QVERIFY(out[1].startsWith(QStringLiteral("3\t1\t")));
    QVERIFY(out[1].endsWith(QStringLiteral("\t4000.00\t0.00")));
    QVERIFY(out[2].endsWith(QStringLiteral("\t0.00\t4000.00")));
}

// Cards go through the card entry window's rules.
void tst_CliAsset::addCards_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // type, address type, name, first name of the last card
    // Stored values read type, address type, name and first name. A missing first name becomes an
    // empty string, so the expected text ends in a space.
    QTest::newRow("location") << QStringList{"--type", "location", "--name", "Yard"} << 0 << "" << "1 0 Yard ";
    // Giving a first name makes address type 1; the row above without one stores 0.
    QTest::newRow("custodian with a first name is an individual")
        << QStringList{"--type", "custodian", "--name", "Nguyen", "--first-name", "Lan"} << 0 << "" << "4 1 Nguyen Lan";
    // Exit 2 with an empty stored value: neither the message nor the last card is compared, and
    // the count stays 1.
    QTest::newRow("a location is always a company")
        << QStringList{"--type", "location", "--name", "Yard", "--first-name", "North"} << 2 << "" << "";
    // Matches the ACME vendor that addCards inserts first; the last card is still that row.
    QTest::newRow("the same card again") << QStringList{"--type", "vendor", "--name", "ACME"} << 1
                                         << "This Card already exists." << "3 0 ACME ";
}

void tst_CliAsset::addCards()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    // Each row starts from the fresh file of init plus this one card, so the count afterwards is 2
    // only when the add succeeded.
    ExecOnFile(m_path, QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Address_Type, Card_Name) VALUES (3, 0, 'ACME')"));
    QString err;
    QCOMPARE(run(QStringList{QStringLiteral("card"), QStringLiteral("add"), m_path} + options, nullptr, &err), status);
    // Status 2 rows carry no expected text.
    if (status != 2)
        QCOMPARE(err, message);
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblCard")), status == 0 ? 2 : 1);
    if (!stored.isEmpty())
        QCOMPARE(db->ScalarText(QStringLiteral("SELECT Card_Type || ' ' || Card_Address_Type || ' ' || Card_Name || ' ' ||"
                                               " COALESCE(Card_First_Name, '') FROM tblCard ORDER BY Card_Seq DESC LIMIT 1")),
                 stored);
}

FX_TEST_MAIN(tst_CliAsset)
#include "tst_cli_asset.moc"
