/*
 * Qt test cases for code tables and text helpers. They cover name-to-code lookups in both
 * directions, transaction and account type names with their row variants, asset id display and
 * sort keys, the company settings texts derived from SystemSettings, money and date parsing,
 * caption escaping, and line helpers. Each slot calls the functions with fixed inputs and compares
 * against literal results. Asset id and company text checks run per data row.
 */
#include "testsupport.h"

#include "store/codetables.h"
#include "store/conversions.h"
#include "store/openfilestate.h"
#include "store/systemsettings.h"

using namespace fx;

class tst_CodeTables : public QObject
{
    Q_OBJECT

private slots:
    void namesBothWays();
    void transactionTypes();
    void accountTypeRows();
    void assetIdDisplay_data();
    void assetIdDisplay();
    void companyTexts_data();
    void companyTexts();
    void conversions();
    void captions();
    void textLines();
};

void tst_CodeTables::namesBothWays()
{
    // Method codes 0 to 7 round-trip through their names, and code 8 has no name. An unknown name
    // gives 255; this includes "prime cost" in lower case.
    for (int m = 0; m < 8; ++m)
        QCOMPARE(MethodFromName(MethodName(m)), m);
    QCOMPARE(MethodName(3), QStringLiteral("Full Depn at Purchase"));
    QCOMPARE(MethodFromName(QStringLiteral("Pooled")), 255);
    QCOMPARE(MethodFromName(QStringLiteral("prime cost")), 255);
    QCOMPARE(MethodName(8), QString());
    QCOMPARE(BasisFromName(QStringLiteral("Monthly")), 1);
    QCOMPARE(BasisFromName(QStringLiteral("Weekly")), 255);
    QCOMPARE(CardTypeFromName(QStringLiteral("Custodian")), 4);
    // An unmatched card type name falls back to 1, whereas an unmatched group type name gives 0.
    // The country list holds 269 names with Australia first and Other last.
    QCOMPARE(CardTypeFromName(QStringLiteral("location")), 1); // fallback, not a match
    QCOMPARE(CardTypeFromName(QStringLiteral("vendor")), 1);
    QCOMPARE(GroupTypeFromName(QStringLiteral("Motor Vehicles")), 2);
    QCOMPARE(GroupTypeFromName(QStringLiteral("Cars")), 0);
    QCOMPARE(GroupTypeShortName(3), QStringLiteral("Software Expenditure"));
    QCOMPARE(GroupTypeShortName(0), QString());
    QCOMPARE(AccountClassName(5), QStringLiteral("Cost of Sales"));
    QCOMPARE(AccountClassName(9), QString());
    QCOMPARE(TaxTypeName(2), QStringLiteral("Consolidated LCT & GST"));
    QCOMPARE(AssetKindName(128), QStringLiteral("Detail Asset"));
    QCOMPARE(Countries().size(), 269);
    QCOMPARE(CountryName(0), QStringLiteral("Australia"));
    QCOMPARE(Countries().last(), QStringLiteral("Other"));
}

void tst_CodeTables::transactionTypes()
{
    // Codes 10, 14, 15, 16 and 19 have no plain name, and all of them except 19 have a row name.
    // Code 5 has different plain and row names. Looking up the row name "Disposal of Pooled Asset"
    // gives 0, not 5. The 25 row numbers leave out 19.
    for (int blank : {10, 14, 15, 16, 19})
        QCOMPARE(TransactionTypeName(blank), QString());
    for (int named : {10, 14, 15, 16})
        QVERIFY(!TransactionTypeRowName(named).isEmpty());
    QCOMPARE(TransactionTypeRowName(19), QString());
    QCOMPARE(TransactionTypeName(5), QStringLiteral("Disposal of Low Value Pooled Asset"));
    QCOMPARE(TransactionTypeRowName(5), QStringLiteral("Disposal of Pooled Asset"));
    QCOMPARE(TransactionTypeFromName(QStringLiteral("Revalue Asset")), 7);
    QCOMPARE(TransactionTypeFromName(QStringLiteral("Disposal of Pooled Asset")), 0);
    QCOMPARE(TransactionTypeRowNumbers().size(), 25);
    QVERIFY(!TransactionTypeRowNumbers().contains(19));
}

void tst_CodeTables::accountTypeRows()
{
    // Account type 16 has a row name that differs from its plain name, type 26 has the same name
    // both ways, and type 27 has no row name.
    QCOMPARE(AccountTypeName(16), QStringLiteral("General SBE Pool"));
    QCOMPARE(AccountTypeRowName(16), QStringLiteral("General STS Pool"));
    QCOMPARE(AccountTypeRowName(17), QStringLiteral("Long Life STS Pool"));
    QCOMPARE(AccountTypeRowName(26), AccountTypeName(26));
    QCOMPARE(AccountTypeRowName(27), QString());
    QCOMPARE(AccountTypeName(28), QStringLiteral("Long Life SBE Pool Adjustments"));
}

void tst_CodeTables::assetIdDisplay_data()
{
    // An all-digit id loses its leading zeros and is padded to ten digits, so "00123" becomes
    // "0000000123". Ids of up to 18 digits display as they are. A 19-digit id displays as ten
    // zeros and its number is 0. Ids with other characters, including non-Latin ones, are shown
    // unchanged and have number 0.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("numeric");
    QTest::newRow("digits") << "00123" << "0000000123" << "0000000123" << qint64(123);
    QTest::newRow("7 and 0007 alike") << "0007" << "0000000007" << "0000000007" << qint64(7);
    QTest::newRow("letters") << "A123" << "A123" << "000000A123" << qint64(0);
    QTest::newRow("empty") << "" << "" << "0000000000" << qint64(0);
    QTest::newRow("ten digits") << "9876543210" << "9876543210" << "9876543210" << qint64(9876543210LL);
    QTest::newRow("all zeros") << "000" << "0000000000" << "0000000000" << qint64(0);
    QTest::newRow("eighteen digits") << "123456789012345678" << "123456789012345678" << "9012345678"
                                     << qint64(123456789012345678LL);
    QTest::newRow("too long for a number") << "1234567890123456789" << "0000000000" << "0000000000" << qint64(0);
    QTest::newRow("not Latin") << QStringLiteral("Ü-١٢") << QStringLiteral("Ü-١٢") << QStringLiteral("000000Ü-١٢")
                               << qint64(0);
}

void tst_CodeTables::assetIdDisplay()
{
    QFETCH(QString, id);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QFETCH(qint64, numeric);
    QCOMPARE(FormatAssetID(id), shown);
    QCOMPARE(FormatAssetIdUtf8(id.toUtf8()), shown.toUtf8());
    // Key10 left-pads the displayed id with zeros to ten characters and keeps only the last ten of
    // a longer one. For example, "123456789012345678" gives "9012345678".
    QCOMPARE(Key10(FormatAssetID(id)), key);
    QCOMPARE(AssetIdNumeric(id), numeric);
    // These checks do not depend on the row. NextAssetNumber adds one. LocationBarcode with first
    // argument 1 gives "L-" plus seven digits, while 3 gives an empty string.
    QCOMPARE(NextAssetNumber(0), qint64(1));
    QCOMPARE(NextAssetNumber(41), qint64(42));
    QCOMPARE(LocationBarcode(1, 12), QStringLiteral("L-0000012"));
    QCOMPARE(LocationBarcode(3, 12), QString());
    QCOMPARE(LocationExtractCode(12), QStringLiteral("LOC0012"));
    QCOMPARE(CardDisplayName(QStringLiteral("Smith"), QString()), QStringLiteral("Smith"));
}

// Each row gives settings inputs and the five texts expected. The SBE rows show the long-life pool
// as active in 2010 but not in 2016.
void tst_CodeTables::companyTexts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sts");
    QTest::addColumn<bool>("pooling");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("longLife");
    QTest::addColumn<QString>("lowValue");
    QTest::addColumn<QString>("pooled");
    QTest::newRow("SBE before 2012") << 2010 << 0 << true << false << "SBE Business Taxpayer" << "Active" << "Active"
                                     << "Not Active" << "";
    QTest::newRow("SBE after 2012") << 2016 << 0 << true << false << "SBE Business Taxpayer" << "Active"
                                    << "Not Active" << "Not Active" << "";
    QTest::newRow("non-SBE pooling") << 2016 << 0 << false << true << "Non-SBE Business Taxpayer" << "Not Active"
                                     << "Not Active" << "Active" << "Pooled";
    QTest::newRow("large business 2000") << 2000 << 1 << false << false << "Large Business Taxpayer" << "Not Active"
                                         << "Not Active" << "Not Active" << "Not Pooled";
    QTest::newRow("small business 2000") << 2000 << 0 << false << true << "Small Business Taxpayer" << "Not Active"
                                         << "Not Active" << "Not Active" << "";
    QTest::newRow("before the eras") << 1995 << 0 << false << false << "Australian Business Taxpayer"
                                     << "Not Active" << "Not Active" << "Not Active" << "";
}

void tst_CodeTables::companyTexts()
{
    QFETCH(int, year);
    QFETCH(int, size);
    QFETCH(bool, sts);
    QFETCH(bool, pooling);
    // Only the year, month 6, size, STS and pooling are set; every other field keeps its default.
    // LastMonth follows the system locale, so it is compared with that locale's long name for
    // June.
    SystemSettings s;
    s.currentYear = year;
    s.month = 6;
    s.businessSize = size;
    s.sts = sts;
    s.pooling = pooling;
    const CompanySettingsTexts t = CompanySettingsTextsFor(s);
    QTEST(t.TypeOfBusiness, "type");
    QTEST(t.PoolStatus_General, "general");
    QTEST(t.PoolStatus_LongLife, "longLife");
    QTEST(t.PoolStatus_LowValue, "lowValue");
    QTEST(t.Pooled, "pooled");
    QCOMPARE(t.LastMonth, QLocale::system().monthName(6, QLocale::LongFormat));
    QCOMPARE(t.Country, QStringLiteral("Australia"));
}

void tst_CodeTables::conversions()
{
    // The dollar sign and thousands commas are skipped, and text with no number gives 0.
    // TextToMoney keeps four decimal places in its raw value, so 12.3456 becomes 123456, and bad
    // text gives 0.
    QCOMPARE(double(MoneyTextToNumber(QStringLiteral("$1,234.50"))), 1234.5);
    QCOMPARE(double(MoneyTextToNumber(QStringLiteral("abc"))), 0.0);
    QCOMPARE(TextToMoney(QStringLiteral("12.3456")).raw(), qint64(123456));
    QCOMPARE(TextToMoney(QStringLiteral("x")).raw(), qint64(0));
    QCOMPARE(TextToDate(QStringLiteral("01/07/2015")), Day::fromYmd(2015, 7, 1));
    QVERIFY(TextToDate(QStringLiteral("31/06/2015")).isNull());
    QVERIFY(IsValidDate(QStringLiteral("29/02/2016")));
    QVERIFY(!IsValidDate(QStringLiteral("29/02/2015")));
    QVERIFY(IsValidNumber(QStringLiteral(" 12.5 ")));
    QVERIFY(!IsValidNumber(QStringLiteral("12a")));
    QVERIFY(IsAllDigits(QStringLiteral("0123")));
    QVERIFY(!IsAllDigits(QString()));
    QVERIFY(!IsAllDigits(QStringLiteral("12 3")));
    // A two-digit year above the pivot goes to the 1900s, and one equal to it goes to the 2000s:
    // 51 with pivot 50 gives 1951, while 50 gives 2050.
    QCOMPARE(ExpandTwoDigitYear(51, 50), 1951);
    QCOMPARE(ExpandTwoDigitYear(50, 50), 2050);
}

void tst_CodeTables::captions()
{
    // Each "&" is doubled so Qt shows it literally instead of treating it as a mnemonic marker,
    // and unescaping halves it again.
    QCOMPARE(EscapeCaption(QStringLiteral("Tools & Reports")), QStringLiteral("Tools && Reports"));
    // A "#" in a caption stays a "#" both ways.
    QCOMPARE(EscapeCaption(QStringLiteral("Asset #1 & 2")), QStringLiteral("Asset #1 && 2"));
    QCOMPARE(UnescapeCaption(QStringLiteral("Asset #1 && 2")), QStringLiteral("Asset #1 & 2"));
}

void tst_CodeTables::textLines()
{
    // LineOf splits on CRLF and counts from 1, and a line past the end gives an empty string.
    // JoinLines joins the lines with ", ". RightText returns the whole text when it is shorter
    // than the count asked for.
    const QString text = QStringLiteral("first\r\nsecond\r\nthird");
    QCOMPARE(LineOf(text, 1), QStringLiteral("first"));
    QCOMPARE(LineOf(text, 3), QStringLiteral("third"));
    QCOMPARE(LineOf(text, 4), QString());
    QCOMPARE(JoinLines(text), QStringLiteral("first, second, third"));
    QCOMPARE(RightText(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    QCOMPARE(RightText(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    // CleanText drops apostrophes, double quotes, tabs, backticks and the accented letter in this
    // sample, but keeps the CRLF.
    QCOMPARE(CleanText(QStringLiteral("It's \"fine\"\t`x`\u00e9\r\n")), QStringLiteral("Its finex\r\n"));
}

FX_TEST_MAIN(tst_CodeTables)
#include "tst_codetables.moc"
