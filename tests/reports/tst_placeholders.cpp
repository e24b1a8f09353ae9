// Placeholder substitution: the texts each placeholder gives, and a single pass that no value
// can steer.
#include "testsupport.h"

#include "reports/dataset.h"
#include "reports/placeholders.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/database.h"
#include "store/openfilestate.h"
#include "store/systemsettings.h"

using namespace fx;

namespace {

QString valueOf(const PlaceholderValues &values, const QString &name)
{
    for (const PlaceholderValue &v : values) {
        if (v.name == name)
            return PlaceholderText(v);
    }
    return QStringLiteral("<none>");
}

// Answers for a financial year of July 2015 to June 2016, reset on 10 February 2016, so the report
// period runs from July 2015 to the end of February 2016. The company name carries an apostrophe,
// double quotes and a control character, and the address mixes CRLF and LF breaks, for the
// cleaning rows.
struct Fixture
{
    OpenFileState state;
    SystemSettings settings;
    ReportParameters p;
    ReportEntry entry;

    Fixture()
    {
        state.CurrentYear = 2016;
        state.LastMonth = 6;
        state.FinYearStart = Day::fromYmd(2015, 7, 1);
        state.FinYearEnd = Day::fromYmd(2016, 6, 30);
        settings.companyName = QStringLiteral("O'Brien & \"Sons\" Pty Ltd\x01");
        settings.address = QStringLiteral("1 Main St\r\nSydney NSW\n2000");
        ResetReportParameters(p, state, Day::fromYmd(2016, 2, 10));
    }
    // Builds the general placeholders from all four parts; the header becomes the report title
    // value.
    PlaceholderValues values(const QString &header = QStringLiteral("Asset List")) const
    {
        return GeneralPlaceholders(entry, p, state, settings, header);
    }
};

} // namespace

class TestPlaceholders : public QObject
{
    Q_OBJECT

private slots:
    // Texts are expected in single quotes, numbers and SQL names bare; the change column names one
    // edit that texts() makes to a fresh fixture.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("change"); // a change to the answers before the values are made
        QTest::addColumn<QString>("expected");
        // The apostrophe, quotes and control character are dropped; in the address each line
        // break, CRLF or LF, becomes a comma and a space.
        QTest::newRow("company, clean and quoted") << "System_Company_Name" << "" << "'OBrien & Sons Pty Ltd'";
        QTest::newRow("address lines") << "System_Address" << "" << "'1 Main St, Sydney NSW, 2000'";
        QTest::newRow("date from") << "DATADateFrom" << "" << "42186";
        // A missing date gives a fixed number instead of leaving the placeholder out.
        QTest::newRow("no date from") << "DATADateFrom" << "nofrom" << "2";
        QTest::newRow("no date to") << "DATADateTo" << "noto" << "73051";
        QTest::newRow("depreciated to") << "DATADepreciatedTo" << "" << "42429";
        QTest::newRow("period ending") << "Depreciation_Date" << "" << "'Report for period ending 02/2016'";
        QTest::newRow("month to") << "MonthTo" << "" << "'Report for period ending 02/2016'";
        QTest::newRow("year range") << "FinYearDateRange" << "" << "'01/07/2015 to 30/06/2016'";
        QTest::newRow("date range") << "DateRange" << "" << "'Report for period 07/2015 to 02/2016'";
        QTest::newRow("date range from only") << "DateRange" << "noto" << "'Report for period from 07/2015'";
        QTest::newRow("date range to only") << "FullDateRange" << "nofrom" << "'Report for period to 29/02/2016'";
        // With neither date the range is an empty quoted text.
        QTest::newRow("no date range") << "FullDateRange" << "nodates" << "''";
        QTest::newRow("full date range") << "FullDateRange" << "" << "'Report for period 01/07/2015 to 29/02/2016'";
        QTest::newRow("all groups") << "DATASelectedGroup" << "" << "'All Asset Groups'";
        QTest::newRow("one group") << "DATASelectedGroup" << "group" << "'Cars'";
        QTest::newRow("all cards of the type") << "DATASelectedCard" << "vendor" << "'All Vendors'";
        QTest::newRow("card link") << "Assetlist_Link" << "vendor" << "AssetList_Vendor_Seq";
        QTest::newRow("asset link") << "Asset_Link" << "" << "Asset_Location_Seq";
        QTest::newRow("card type description") << "SelectedCardTypeDescription" << "vendor" << "'Selected Vendor:'";
        QTest::newRow("card type heading") << "SelectedCardType_H" << "" << "Location";
        QTest::newRow("identifier card type") << "SelectedCardIdentifiersCardType" << "" << "'All Cards'";
        QTest::newRow("book values") << "BookNotionalActual" << "" << "'Book Values'";
        QTest::newRow("tax values") << "BookNotionalActual" << "tax" << "'Tax Values'";
        QTest::newRow("order") << "SelectedOrder" << "order" << "Book OWDV";
        QTest::newRow("header sort by ID") << "DATAAssetListSelectedHeaderSort" << "" << "1";
        QTest::newRow("header sort by name") << "DATAAssetListSelectedHeaderSort" << "headername" << "tblParent.Asset_Description";
        QTest::newRow("selection text") << "DATAAssetListSelectedAssets" << "" << "'All Assets'";
        QTest::newRow("journals text") << "DATASelectedJournals" << "" << "'All Journals'";
        // Apostrophe, backquote and double quote are removed from typed identifiers.
        QTest::newRow("typed identifiers are cleaned") << "DATACardIdentifiersCardIdentifiers" << "identifiers" << "'AB'";
        QTest::newRow("title") << "KorvReportTitle" << "" << "'Asset List'";
        QTest::newRow("year") << "DATAYear" << "" << "2016";
        // The level placeholder is made only when the entry asks for the report level.
        QTest::newRow("level only when asked") << "DATAReportLevel" << "" << "<none>";
        QTest::newRow("level 0 is the deepest") << "DATAReportLevel" << "levels" << "3";
    }

    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        // A fresh fixture for each row, so no edit carries over; nodates clears both dates.
        Fixture f;
        if (change == u"nofrom" || change == u"nodates")
            f.p.dateFrom = Day();
        if (change == u"noto" || change == u"nodates")
            f.p.dateTo = Day();
        if (change == u"group") {
            f.p.groupSeq = 2;
            f.p.groupName = QStringLiteral("Cars");
        }
        if (change == u"vendor")
            f.p.cardType = 3;
        if (change == u"tax")
            f.p.bookTax = 1;
        if (change == u"order")
            f.p.assetOrder = 3;
        if (change == u"headername")
            f.p.headerOrder = 1;
        if (change == u"identifiers")
            f.p.identifiers = QStringLiteral("A'`B\"");
        if (change == u"levels") {
            f.entry.ask[std::size_t(Ask::ReportLevel)] = true;
            f.entry.reportLevels = 3;
        }
        QCOMPARE(valueOf(f.values(), name), expected);
    }

    void userCode()
    {
        QCOMPARE(PlaceholderText(UserCodePlaceholder()), QStringLiteral("'FX'"));
    }

    // One pass: values are bound as parameters and never become SQL; SQL text placeholders
    // are put in as they are and not scanned again.
    void singlePass()
    {
        // A holds text that looks like a placeholder, B holds text with an apostrophe, and C is
        // SQL text that itself names A.
        const PlaceholderValues values = {PlaceholderValue::Bound(QStringLiteral("A"), QStringLiteral("@B@")),
                                          PlaceholderValue::Bound(QStringLiteral("B"), QStringLiteral("x' OR 1=1 --")),
                                          PlaceholderValue::Sql(QStringLiteral("C"), QStringLiteral("tbl.@A@"))};
        NamedParams params;
        QCOMPARE(SubstitutePlaceholders(QStringLiteral("SELECT @A@, @B@, @C@, @D@, a@b.com, @A@@B@"), values, params),
                 QStringLiteral("SELECT :A, :B, tbl.@A@, @D@, a@b.com, :A:B"));
        // Only the two bound values become parameters, in order of first use; the second @A@ adds
        // none.
        QCOMPARE(params.size(), 2);
        QCOMPARE(params[0].first, QStringLiteral(":A"));
        QCOMPARE(SqlValueText(params[0].second), QStringLiteral("'@B@'"));
        // SqlValueText shows a bound text quoted, with its apostrophe doubled.
        QCOMPARE(SqlValueText(params[1].second), QStringLiteral("'x'' OR 1=1 --'"));

        // The company name reaches the statement as a value, whatever it holds.
        QTemporaryDir dir;
        auto db = Database::open(dir.filePath(QStringLiteral("p.db")), OpenMode::Create);
        Fixture f;
        f.settings.companyName = QStringLiteral("@KorvReportTitle@ ' --");
        NamedParams bound;
        // The company name is bound like any other value, so the @ text it holds is never read as
        // a placeholder.
        const QString sql = SubstitutePlaceholders(QStringLiteral("SELECT @System_Company_Name@ AS C"), f.values(), bound);
        QCOMPARE(sql, QStringLiteral("SELECT :System_Company_Name AS C"));
        const DataTable t = LoadDataTable(*db, sql, bound);
        // The row comes back with the name's apostrophe gone, by the same cleaning as the company
        // row, and its @KorvReportTitle@ untouched.
        QCOMPARE(t.value(0, 0).toString(), QStringLiteral("@KorvReportTitle@  --"));
    }

    void quoting()
    {
        // SqlQuoted only doubles apostrophes; CleanQuoted drops the tab, the é and all three quote
        // marks but keeps CR and LF.
        QCOMPARE(SqlQuoted(QStringLiteral("it's")), QStringLiteral("'it''s'"));
        QCOMPARE(CleanQuoted(QStringLiteral("a\tb\r\nc\u00e9'\"`d")), QStringLiteral("'ab\r\ncd'"));
    }
};

FX_TEST_MAIN(TestPlaceholders)
#include "tst_placeholders.moc"
