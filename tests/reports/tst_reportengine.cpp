// The report engine: layouts, the body with groups, totals, levels and sub-reports, pages,
// and the export writers (a PDF read back for its pages and text).
#include "pdftext.h"
#include "reportfixture.h"
#include "testsupport.h"
#include "xlsxsheet.h"

#include "reports/exportwriters.h"
#include "reports/layout.h"
#include "reports/renderer.h"
#include "reports/reportrunner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

using namespace fx;

namespace {

// Parses the decimal text and returns Money's raw integer. The parse result is dereferenced
// unchecked, so the text must be valid money.
qint64 money(const char *text)
{
    return Money::parse(QString::fromLatin1(text))->raw();
}

// Assets in two groups and two locations, with amounts.
DataTable assetTable(int copies = 1)
{
    DataTable t;
    // SUBTITLE_Period feeds body.subtitles and HIDDEN_Key is a role column. The empty-layout test
    // shows that neither is printed as a column.
    t.columns = {{QStringLiteral("SUBTITLE_Period"), ValueKind::Text, {}}, {QStringLiteral("Group_Name"), ValueKind::Text, {}},
                 {QStringLiteral("Location"), ValueKind::Text, {}},        {QStringLiteral("Asset_Seq"), ValueKind::Integer, {}},
                 {QStringLiteral("Asset_ID"), ValueKind::Text, {}},        {QStringLiteral("Asset_Description"), ValueKind::Text, {}},
                 {QStringLiteral("Asset_Date_Acquired"), ValueKind::Date, {}}, {QStringLiteral("Asset_Cost"), ValueKind::Money, {}},
                 {QStringLiteral("HIDDEN_Key"), ValueKind::Integer, {}}};
    // Four base rows. day is a date as a day count: 42205 shows as 20/07/2015 in the expected rows
    // below.
    const struct
    {
        const char *group, *location, *id, *description, *cost;
        int day;
    } rows[] = {
        {"Computers", "Office", "1", "Laptop", "2400.00", 42205},
        {"Computers", "Office", "2", "Server", "12345.67", 41334},
        {"Computers", "Store", "3", "Scanner", "-150.50", 42300},
        {"Vehicles", "Store", "4", "Utility", "45000.00", 42248},
    };
    // seq keeps counting across copies, so assetTable(40) gives Asset_Seq 1 to 160 while Asset_ID
    // repeats 1 to 4.
    int seq = 0;
    for (int c = 0; c < copies; ++c) {
        for (const auto &r : rows) {
            // Values are in column order: subtitle, group, location, sequence, ID, description,
            // date, raw money, hidden key 0.
            t.rows << QVariantList{QStringLiteral("Report for period ending 06/2016"), QString::fromLatin1(r.group),
                                   QString::fromLatin1(r.location), ++seq, QString::fromLatin1(r.id),
                                   QString::fromLatin1(r.description), r.day, money(r.cost), 0};
        }
    }
    return t;
}

// 400 rows for layouts measured in steps: a long description on pages 4 and 7, a column NULL
// in its first rows, a date, and one amount far below the others.
const QString kStepsSql = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
    "SELECT 'Group ' || (i / 90) AS Group_Name, printf('A%04d', i) AS Asset_ID, CASE WHEN i % 50 = 0 THEN 'ID-' || i ELSE printf('%d', i) END AS Number_ID, "
    "'Asset number ' || i || CASE WHEN i % 150 = 0 THEN ' with a longer description that wraps in its column' ELSE '' END "
    "AS Asset_Description, 40000 + i * 7 AS Acquired, CASE WHEN i > 7 THEN i * 3 END AS Late, "
    "CASE WHEN i = 333 THEN -98765432 ELSE i * 1250 END AS Amount FROM n");
// Reads Acquired as a date and Amount as money. The other columns take their kinds from their
// values.
const QHash<QString, ValueKind> kStepsKinds{{QStringLiteral("Acquired"), ValueKind::Date}, {QStringLiteral("Amount"), ValueKind::Money}};
// Flat layout of five columns with no groups. The description has three times the default weight,
// Amount is totalled, and the summary counts with the noun asset.
const QString kStepsFlat = QString::fromUtf8(R"json({
  "columns": [{"field": "Asset_ID"}, {"field": "Asset_Description", "weight": 3}, {"field": "Acquired"},
              {"field": "Late"}, {"field": "Amount", "total": true}],
  "summary": "Total ({count:asset})"
})json");

// The items of two pages, one by one.
void compareItems(const QList<PagedReport::Item> &a, const QList<PagedReport::Item> &b)
{
    // Compares field by field, so a failure names the first field that differs rather than just
    // the item.
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].text, b[i].text);
        QCOMPARE(a[i].rect, b[i].rect);
        QCOMPARE(a[i].line, b[i].line);
        QCOMPARE(a[i].flags, b[i].flags);
        QCOMPARE(a[i].fontSize, b[i].fontSize);
        QCOMPARE(a[i].bold, b[i].bold);
    }
}

// A bad layout only logs a warning and falls back to a default ReportLayout. The test then sees a
// different body instead of stopping here.
std::shared_ptr<PreparedReport> prepared(const QString &layoutJson, const DataTable &data, int level = 0)
{
    auto r = std::make_shared<PreparedReport>();
    r->entry.title = QStringLiteral("Test Report");
    r->row.header = QStringLiteral("Test Report");
    QString error;
    const auto layout = ParseLayout(layoutJson, &error);
    if (!layout)
        qWarning("%s", qPrintable(error));
    r->layout = layout.value_or(ReportLayout());
    r->main = data;
    r->companyName = QStringLiteral("Test Company Pty Ltd");
    r->reportLevel = level;
    return r;
}

// Groups nest Location inside Group_Name. levels lets reportLevel fold rows away, and each group
// footer totals the Cost column.
const QString kGrouped = QString::fromUtf8(R"json({
  "columns": [
    {"field": "Asset_ID", "caption": "Asset ID", "format": "assetId"},
    {"field": "Asset_Description", "caption": "Description", "weight": 3},
    {"field": "Asset_Date_Acquired", "caption": "Acquired"},
    {"field": "Asset_Cost", "caption": "Cost", "total": true}
  ],
  "groups": [
    {"field": "Group_Name", "heading": "{Group_Name}", "footer": "Total {Group_Name} ({count})"},
    {"field": "Location", "heading": "{Location}", "footer": "{Location}"}
  ],
  "levels": true,
  "summary": "Grand total ({count})"
})json");

// Encodes each body row as a kind code, its depth and its cells joined by "|". For example, "F1
// Office|14,745.67" is a footer at depth 1 with two cells, and any unlisted kind shows as N.
QStringList describe(const ReportBody &body)
{
    QStringList out;
    for (const BodyRow &row : body.rows) {
        QStringList cells;
        for (const BodyCell &c : row.cells)
            cells << c.text;
        const char *kind = row.kind == BodyRowKind::GroupHeading  ? "H"
                           : row.kind == BodyRowKind::GroupFooter ? "F"
                           : row.kind == BodyRowKind::Summary     ? "S"
                           : row.kind == BodyRowKind::Detail      ? "D"
                           : row.kind == BodyRowKind::SubTitle    ? "ST"
                           : row.kind == BodyRowKind::SubHeadings ? "SH"
                           : row.kind == BodyRowKind::SubDetail   ? "SD"
                           : row.kind == BodyRowKind::SubFooter   ? "SF"
                                                                  : "N";
        out << QStringLiteral("%1%2 %3").arg(QLatin1String(kind)).arg(row.depth).arg(cells.join(u'|'));
    }
    return out;
}

// Drops spaces so a drawn text can be matched against PDF page text, which comes back without
// spaces.
QString squeeze(QString s)
{
    s.remove(u' ');
    return s;
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a value, its ValueKind, a FieldFormat and the expected text. Negative money
    // is shown in parentheses, 0.125 goes half-to-even to 0.12, and Dollars drops the cents:
    // -2500.5 gives (2,500). A zero date is blank, and digit-only asset IDs are zero-filled to ten
    // places while other text stays as it is.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << QVariant(money("1234567.891")) << int(ValueKind::Money) << int(FieldFormat::Auto) << "1,234,567.89";
        QTest::newRow("negative money") << QVariant(money("-1234.5")) << int(ValueKind::Money) << int(FieldFormat::Money) << "(1,234.50)";
        QTest::newRow("half to even") << QVariant(money("0.125")) << int(ValueKind::Money) << int(FieldFormat::Money) << "0.12";
        QTest::newRow("zero money") << QVariant(qint64(0)) << int(ValueKind::Money) << int(FieldFormat::Money) << "0.00";
        QTest::newRow("blank zero") << QVariant(qint64(0)) << int(ValueKind::Money) << int(FieldFormat::MoneyBlankZero) << "";
        QTest::newRow("dollars") << QVariant(money("-2500.5")) << int(ValueKind::Money) << int(FieldFormat::Dollars) << "(2,500)";
        QTest::newRow("date") << QVariant(42551) << int(ValueKind::Date) << int(FieldFormat::Auto) << "30/06/2016";
        QTest::newRow("no date") << QVariant(0) << int(ValueKind::Date) << int(FieldFormat::Date) << "";
        QTest::newRow("asset id") << QVariant(QStringLiteral("42")) << int(ValueKind::Text) << int(FieldFormat::AssetId) << "0000000042";
        QTest::newRow("text id") << QVariant(QStringLiteral("A-7")) << int(ValueKind::Text) << int(FieldFormat::AssetId) << "A-7";
        QTest::newRow("percent") << QVariant(12.5) << int(ValueKind::Real) << int(FieldFormat::Percent) << "12.50%";
        QTest::newRow("yes") << QVariant(1) << int(ValueKind::Bool) << int(FieldFormat::Auto) << "Yes";
        QTest::newRow("number") << QVariant(1234.5) << int(ValueKind::Real) << int(FieldFormat::Auto) << "1,234.50";
    }

    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(int, format);
        QFETCH(QString, text);
        // Kind and format travel through the test data as ints and are cast back here.
        QCOMPARE(FormatValue(value, ValueKind(kind), FieldFormat(format)), text);
    }

    void templates()
    {
        const DataTable t = assetTable();
        // Row 1 is the Server row. Known fields are formatted by kind, money with separators, and
        // an unknown field such as {Unknown} is left as written.
        QCOMPARE(ExpandTemplate(QStringLiteral("{Asset_Description} of {Location}: {Asset_Cost}, {Unknown}"), t, 1),
                 QStringLiteral("Server of Office: 12,345.67, {Unknown}"));
        // The fourth argument is the count. {count:asset} adds "s" when the count is not one, and
        // {count:entry|entries} names its singular and plural forms; the fifth argument overrides
        // a field's format.
        QCOMPARE(ExpandTemplate(QStringLiteral("{count:asset}"), t, 0, 1), QStringLiteral("1 asset"));
        QCOMPARE(ExpandTemplate(QStringLiteral("{count:asset}"), t, 0, 2), QStringLiteral("2 assets"));
        QCOMPARE(ExpandTemplate(QStringLiteral("({count:entry|entries})"), t, 0, 3), QStringLiteral("(3 entries)"));
        QCOMPARE(ExpandTemplate(QStringLiteral("{Asset_Date_Acquired}"), t, 0, 0, {{QStringLiteral("Asset_Date_Acquired"), FieldFormat::Date}}),
                 QStringLiteral("20/07/2015"));
    }

    void layoutParsing()
    {
        QString error;
        // Empty text parses to a valid layout, the default that prints every shown column.
        QVERIFY(ParseLayout(QString()));
        // "dollar" is not a format name. An unknown orientation and more than two subreports are
        // also rejected, each with a message in error.
        QVERIFY(!ParseLayout(QString::fromUtf8(R"json({"columns": [{"field": "A", "format": "dollar"}]})json"), &error));
        QVERIFY(error.contains(u"unknown format"));
        QVERIFY(!ParseLayout(QString::fromUtf8(R"json({"orientation": "sideways"})json"), &error));
        QVERIFY(!ParseLayout(QString::fromUtf8(R"json({"subreports": [{}, {}, {}]})json"), &error));
        QVERIFY(error.contains(u"at most two"));
        const auto l = ParseLayout(kGrouped, &error);
        QVERIFY(l);
        QCOMPARE(l->groups.size(), 2);
        QVERIFY(l->levels);
        // Column 3 is Asset_Cost, the only totalled column.
        QCOMPARE(l->columns[3].total, true);
    }

    // Groups with headings and totals, the report's total, and the levels that fold them.
    void groupsTotalsAndLevels_data()
    {
        // Totals traced: Office is 2,400.00 + 12,345.67 = 14,745.67, and Computers is 14,745.67 −
        // 150.50 = 14,595.17. The grand total is 14,595.17 + 45,000.00 = 59,595.17.
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("every asset") << 0 << QStringList{
            "H0 Computers", "H1 Office", "D2 0000000001|Laptop|20/07/2015|2,400.00", "D2 0000000002|Server|01/03/2013|12,345.67",
            "F1 Office|14,745.67", "H1 Store", "D2 0000000003|Scanner|23/10/2015|(150.50)", "F1 Store|(150.50)",
            "F0 Total Computers (3)|14,595.17", "H0 Vehicles", "H1 Store", "D2 0000000004|Utility|01/09/2015|45,000.00",
            "F1 Store|45,000.00", "F0 Total Vehicles (1)|45,000.00", "S0 Grand total (4)|59,595.17"};
        // Level 2 drops details and inner headings but keeps the inner footers, and level 1 keeps
        // only the outer footers and the summary.
        QTest::newRow("level 2") << 2 << QStringList{
            "H0 Computers", "F1 Office|14,745.67", "F1 Store|(150.50)", "F0 Total Computers (3)|14,595.17", "H0 Vehicles",
            "F1 Store|45,000.00", "F0 Total Vehicles (1)|45,000.00", "S0 Grand total (4)|59,595.17"};
        QTest::newRow("level 1") << 1 << QStringList{"F0 Total Computers (3)|14,595.17", "F0 Total Vehicles (1)|45,000.00",
                                                      "S0 Grand total (4)|59,595.17"};
    }

    void groupsTotalsAndLevels()
    {
        QFETCH(int, level);
        QFETCH(QStringList, rows);
        const ReportBody body = BuildReportBody(*prepared(kGrouped, assetTable(), level));
        QCOMPARE(describe(body), rows);
        // The SUBTITLE_ column becomes the body's subtitle instead of a printed column, and the
        // body title comes from the entry title.
        QCOMPARE(body.subtitles, QStringList{"Report for period ending 06/2016"});
        QCOMPARE(body.title, QStringLiteral("Test Report"));
    }

    void subreportsFollowTheirMaster()
    {
        // Subreport rows follow the main row their Link matches: both Link 2 rows follow asset 2,
        // the Link 9 row matches nothing and is not shown, and the note follows asset 4.
        auto r = prepared(QString::fromUtf8(R"json({
          "columns": [{"field": "Asset_ID", "format": "assetId"}, {"field": "Asset_Description"}],
          "subreports": [
            {"source": 1, "link": "Link", "title": "History", "columns": [{"field": "Text"}, {"field": "Amount", "total": true}],
             "footer": "Value"},
            {"source": 2, "link": "Link", "columns": [{"field": "Note"}]}
          ]})json"),
                          assetTable());
        r->subreport1.columns = {{QStringLiteral("Link"), ValueKind::Integer, {}}, {QStringLiteral("Text"), ValueKind::Text, {}},
                                 {QStringLiteral("Amount"), ValueKind::Money, {}}};
        r->subreport1.rows = {{2, QStringLiteral("Bought"), money("100")}, {2, QStringLiteral("Depreciation"), money("-10")},
                              {9, QStringLiteral("Other"), money("1")}};
        r->subreport2.columns = {{QStringLiteral("Link"), ValueKind::Integer, {}}, {QStringLiteral("Note"), ValueKind::Text, {}}};
        r->subreport2.rows = {{4, QStringLiteral("Serviced")}};
        const ReportBody body = BuildReportBody(*r);
        // Only the titled subreport gets an ST row. Headings rows are empty because no column has
        // a caption, and the Value footer totals 100 − 10 = 90.00.
        QCOMPARE(describe(body), (QStringList{"D0 0000000001|Laptop", "D0 0000000002|Server", "ST0 History", "SH0 ",
                                              "SD0 Bought|100.00", "SD0 Depreciation|(10.00)", "SF0 Value|90.00",
                                              "D0 0000000003|Scanner", "D0 0000000004|Utility", "SH0 ", "SD0 Serviced"}));
        // One column set for the main rows and one for each subreport; the subreport sets are
        // indented.
        QCOMPARE(body.sets.size(), 3);
        QVERIFY(body.sets[1].indent > 0);
    }

    // An empty layout prints every shown column (role columns are not shown) with totals of the
    // money columns.
    void emptyLayoutFallsBackToATable()
    {
        const ReportBody body = BuildReportBody(*prepared(QString(), assetTable()));
        QCOMPARE(body.sets.size(), 1);
        // Captions come from the field names with underscores shown as spaces. The SUBTITLE_ and
        // HIDDEN_ columns are not shown.
        QCOMPARE(body.sets[0].captions, (QStringList{"Group Name", "Location", "Asset Seq", "Asset ID", "Asset Description",
                                                     "Asset Date Acquired", "Asset Cost"}));
        // The money column is right-aligned, and the fallback summary "Total" sums it to
        // 59,595.17.
        QCOMPARE(body.sets[0].aligns.last(), Alignment::Right);
        QCOMPARE(describe(body).last(), QStringLiteral("S0 Total|59,595.17"));
        QVERIFY(!body.landscape);
    }

    void formPages()
    {
        // A form layout gives each main row a page of placed boxes: 4 rows, 4 pages. Page index 2
        // is the Scanner row, whose -150.50 shows as (150.50).
        const ReportBody body = BuildReportBody(*prepared(
            QString::fromUtf8(R"json({"form": [{"x": 0, "y": 0, "w": 40, "h": 6, "text": "Asset {Asset_ID}", "bold": true},
                                        {"x": 50, "y": 0, "w": 40, "h": 6, "text": "{Asset_Cost}", "align": "right", "box": true}]})json"),
            assetTable()));
        QCOMPARE(body.formPages.size(), 4);
        QCOMPARE(body.formPages[2][0].text, QStringLiteral("Asset 3"));
        QCOMPARE(body.formPages[2][1].text, QStringLiteral("(150.50)"));
        const PagedReport pages = PagedReport::layOut(body);
        QCOMPARE(pages.pageCount(), 4);
        QVERIFY(pages.pageTexts(3).contains(QStringLiteral("45,000.00")));
    }

    // Many rows: pages numbered "n of m", the column headings and page header on each page,
    // nothing below the page's body area.
    void pagination()
    {
        // 40 copies give 160 detail rows under the grouped layout, enough for at least three
        // pages.
        const PagedReport pages = PagedReport::layOut(BuildReportBody(*prepared(kGrouped, assetTable(40))));
        QVERIFY(pages.pageCount() >= 3);
        for (int p = 0; p < pages.pageCount(); ++p) {
            const QStringList texts = pages.pageTexts(p);
            // The company name is the first text drawn on every page.
            QCOMPARE(texts.value(0), QStringLiteral("Test Company Pty Ltd"));
            QVERIFY(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.pageCount())));
            QVERIFY(texts.contains(QStringLiteral("Test Report")));
            QVERIFY(texts.contains(QStringLiteral("Asset ID")));
            for (const PagedReport::Item &item : pages.items(p)) {
                // Every item ends at least 30 points inside the bottom and right edges of the
                // page.
                QVERIFY(item.rect.bottom() <= pages.pageSizePoints().height() - 30);
                QVERIFY(item.rect.right() <= pages.pageSizePoints().width() - 30);
            }
            // A group heading never ends a page.
            QVERIFY(texts.last().startsWith(u"Printed"));
        }
        // The summary on the last page counts all 160 rows.
        QVERIFY(pages.pageTexts(pages.pageCount() - 1).contains(QStringLiteral("Grand total (160)")));
    }

    // A report read from its query a few rows at a time and laid out a page at a time has the
    // pages of the whole layout, whichever page is asked for first; a computed column that is
    // NULL in the first batches takes the kind (and alignment) its later values give it.
    void streamedPages_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("batch");
        const QString grouped = QString::fromUtf8(R"json({
          "columns": [{"field": "Asset_ID"}, {"field": "Asset_Description", "weight": 3}, {"field": "Late"},
                      {"field": "Amount", "total": true}],
          "groups": [{"field": "Group_Name", "heading": "{Group_Name}", "footer": "Total {Group_Name} ({count})", "newPage": true}],
          "subtitles": ["{count:asset} listed"],
          "summary": "Grand total ({count})",
          "notes": ["First asset {Asset_ID}"]
        })json");
        // An empty layout prints every shown column.
        QTest::newRow("every column, 3 rows a batch") << QString() << 3;
        QTest::newRow("groups on new pages, 3 rows a batch") << grouped << 3;
        QTest::newRow("groups on new pages, 1 row a batch") << grouped << 1;
        QTest::newRow("form, 4 rows a batch") << QStringLiteral(R"json({"form": [{"x": 0, "y": 0, "w": 60, "h": 6, "text": "{Asset_ID} of {count}"}]})json") << 4;
    }

    void streamedPages()
    {
        QFETCH(QString, layout);
        QFETCH(int, batch);
        auto db = Database::open(QStringLiteral(":memory:"), OpenMode::Create);
        // 230 rows in groups of i / 70, so Group 0 holds rows 1 to 69. Late is NULL up to row 7
        // and then i × 3, and every ninth description is long enough to wrap.
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 230) "
            "SELECT 'Group ' || (i / 70) AS Group_Name, printf('A%04d', i) AS Asset_ID, "
            "'Asset number ' || i || CASE WHEN i % 9 = 0 THEN ' with a longer description that wraps in its column' ELSE '' END "
            "AS Asset_Description, CASE WHEN i > 7 THEN i * 3 END AS Late, i * 12.5 AS Amount FROM n");
        // held has every row in memory. streamed starts with no rows and a reader, and reads its
        // first batch into main.
        const auto held = prepared(layout, LoadDataTable(*db, sql));
        auto streamed = prepared(layout, DataTable());
        streamed->mainRows = std::make_shared<DataRowReader>(*db, sql);
        streamed->mainRows->next(streamed->main, batch);
        // Every row in a first batch of 1 or 3 has a NULL Late, so its kind is not yet known.
        QCOMPARE(streamed->main.columns[3].kind, ValueKind::Text); // still unsettled in the first batch

        // A fixed time makes the printed-at text the same for both layouts.
        const QDateTime at(QDate(2024, 7, 1), QTime(9, 30));
        const PagedReport whole = PagedReport::layOut(BuildReportBody(*held, at));
        QVERIFY(whole.pageCount() > 3);
        // The source reads further batches of batch rows as PagedLayout lays pages out on demand.
        ReportBodySource source(*streamed, at, batch);
        const PagedLayout paged(source);
        QCOMPARE(paged.pageCount(), whole.pageCount());
        QList<int> order;
        // Pages are asked last first, then out of order with page 2 twice, so a page must not
        // depend on which pages were laid out before it.
        for (int page = whole.pageCount() - 1; page >= 0; --page)
            order << page;
        order << 2 << 0 << 1 << 2 << 3;
        for (int page : order) {
            compareItems(paged.items(page), whole.items(page));
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(QStringLiteral("page %1").arg(page + 1)));
        }
    }

    // A layout measured a few rows at a time shows its first pages before the counting ends,
    // with widths that do not change after, and ends with the pages of the whole layout. The
    // widths come from the source's widest rows where it tells them (flat, held), else from a
    // pass over the body (groups; a streamed report, whose one reader shows nothing before the
    // end); widest rows that miss a wider row are caught by the counting, which starts again.
    void measuredInSteps_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("showsEarly");
        const QString &flat = kStepsFlat;
        const QString grouped = QString::fromUtf8(R"json({
          "columns": [{"field": "Asset_ID"}, {"field": "Asset_Description", "weight": 3}, {"field": "Amount", "total": true}],
          "groups": [{"field": "Group_Name", "heading": "{Group_Name}", "footer": "Total {Group_Name} ({count})"}],
          "summary": "Grand total ({count})"
        })json");
        // This column is added after the layout strings are built; the row values below follow the
        // order of the addColumn calls.
        QTest::addColumn<bool>("startsAgain");
        // Flat detail rows are counted without being made, their wrapped texts measured as
        // they are drawn; with a line break in a text every row is made.
        QTest::newRow("flat, widest rows") << flat << "held" << true << false;
        // long text puts a run of short " ab" words before each long description and raises the
        // rows to 599.
        QTest::newRow("flat, rows that wrap") << flat << "long text" << true << false;
        QTest::newRow("flat, a line break") << flat << "line break" << true << false;
        QTest::newRow("groups, measured whole") << grouped << "held" << true << false;
        QTest::newRow("streamed, one reader") << flat << "streamed" << false << false;
        QTest::newRow("widest rows too narrow") << flat << "narrow" << true << true;
        QTest::newRow("form") << QStringLiteral(R"json({"form": [{"x": 0, "y": 0, "w": 60, "h": 6, "text": "{Asset_ID}"}]})json")
                              << "held" << true << false;
    }

    void measuredInSteps()
    {
        QFETCH(QString, layout);
        QFETCH(QString, source);
        QFETCH(bool, showsEarly);
        QFETCH(bool, startsAgain);
        auto db = Database::open(QStringLiteral(":memory:"), OpenMode::Create);
        QString sql = kStepsSql;
        // Puts a line break before "with a longer" in the long descriptions.
        if (source == u"line break")
            sql.replace(QStringLiteral("' with a longer"), QStringLiteral("char(10) || 'with a longer"));
        if (source == u"long text") {
            sql.replace(QStringLiteral("' with a longer"), QStringLiteral("replace(printf('%.150c', 'x'), 'x', ' ab') || ' with a longer"));
            sql.replace(QStringLiteral("i < 400"), QStringLiteral("i < 600"));
        }
        const auto held = prepared(layout, LoadDataTable(*db, sql, {}, kStepsKinds));
        const QDateTime at(QDate(2024, 7, 1), QTime(9, 30));
        const ReportBody body = BuildReportBody(*held, at);
        const PagedReport whole = PagedReport::layOut(body);
        // More than six pages, so measuring 20 rows at a time takes many steps.
        QVERIFY(whole.pageCount() > 6);

        // Widest rows that leave out the long descriptions, the first of them on page 4.
        class NarrowSource : public HeldBodySource
        {
        public:
            // Keeps a reference to the body's rows, so the body must outlive the source; here it
            // does.
            explicit NarrowSource(const ReportBody &body) : HeldBodySource(body), m_rows(body.rows) {}
            // Reports every row except the long descriptions as the widest, moves next past the
            // end and says Done. The column widths therefore miss the longest text.
            Widest widestRows(const TextWidth &, QList<BodyRow> &rows, int &next, int) override
            {
                for (const BodyRow &row : m_rows) {
                    if (!row.cells.value(1).text.contains(u"longer"))
                        rows << row;
                }
                next = int(m_rows.size());
                return Widest::Done;
            }

        private:
            const QList<BodyRow> &m_rows;
        };
        std::shared_ptr<PreparedReport> streamed;
        std::unique_ptr<BodyRowSource> draw, measure;
        // narrow and the held cases use separate sources for drawing and measuring. streamed has
        // only one reader, so the same source draws and measures.
        if (source == u"narrow") {
            draw = std::make_unique<NarrowSource>(body);
            measure = std::make_unique<NarrowSource>(body);
        } else if (source == u"streamed") {
            streamed = prepared(layout, DataTable());
            streamed->mainRows = std::make_shared<DataRowReader>(*db, kStepsSql, NamedParams{}, kStepsKinds);
            // The first 50 rows are read before the layout starts, matching the source's batch of
            // 50.
            streamed->mainRows->next(streamed->main, 50);
            draw = std::make_unique<ReportBodySource>(*streamed, at, 50);
        } else {
            draw = std::make_unique<ReportBodySource>(*held, at);
            measure = std::make_unique<ReportBodySource>(*held, at);
        }
        PagedLayout paged(*draw, measure ? *measure : *draw);
        // No page exists before any measuring.
        QCOMPARE(paged.pageCount(), 0);
        // Measures 20 rows a step until measuring ends or two pages are ready to show.
        while (!paged.measureSome(20) && paged.pageCount() < 2) {
        }
        // measured() is true once counting has ended. With one streamed reader it ends before any
        // page shows.
        QCOMPARE(paged.measured(), !showsEarly);
        if (showsEarly && !startsAgain) {
            // The first page as it will stay, but for its count of pages.
            QStringList early = paged.pageTexts(0);
            // While counting goes on, the page total shows with "+", as "Page 1 of 2+" when two
            // pages are known so far.
            QVERIFY(early.contains(QStringLiteral("Page 1 of %1+").arg(paged.pageCount())));
            QStringList final = whole.pageTexts(0);
            // Everything on the early first page except its page total must already equal the
            // final first page.
            final.replace(final.indexOf(QStringLiteral("Page 1 of %1").arg(whole.pageCount())),
                          QStringLiteral("Page 1 of %1+").arg(paged.pageCount()));
            QCOMPARE(early, final);
        }
        // Pages shown go only when the counting finds the widths wrong and starts again.
        int steps = 0;
        bool startedAgain = false;
        // A page count falling back to 0 during later steps marks a restart of the counting.
        while (!paged.measureSome(20)) {
            ++steps;
            startedAgain = startedAgain || paged.pageCount() == 0;
        }
        // Showing early means more than three steps were still left after the first pages
        // appeared.
        QVERIFY(!showsEarly || steps > 3);
        QCOMPARE(startedAgain, startsAgain);
        QCOMPARE(paged.pageCount(), whole.pageCount());
        // The last page and the first three pages must match the whole layout item for item.
        for (int page : {whole.pageCount() - 1, 0, 1, 2}) {
            compareItems(paged.items(page), whole.items(page));
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(QStringLiteral("page %1").arg(page + 1)));
        }
    }

    // The widest rows a held flat report tells, read a few rows at a time, are column by column
    // as wide as the widest cells and words of its body, whether or not the widths add up
    // character by character; a report with groups cannot tell.
    void widestRows_data()
    {
        // joined makes some letter pairs narrower than their parts. told says whether the source
        // can report widest rows at all, and firstId is the first ID next() returns afterwards.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QString>("firstId");
        QTest::newRow("widths add up") << kStepsFlat << false << true << "A0001";
        QTest::newRow("some characters join") << kStepsFlat << true << true << "A0001";
        // All-digit IDs are shown zero-filled: wider than their texts.
        QTest::newRow("asset IDs of digits")
            << QString(kStepsFlat).replace(QStringLiteral(R"json({"field": "Asset_ID"})json"),
                                           QStringLiteral(R"json({"field": "Number_ID", "format": "assetId"})json"))
            << false << true << "0000000001";
        QTest::newRow("groups") << QStringLiteral(R"json({"columns": [{"field": "Asset_ID"}], "groups": [{"field": "Group_Name"}]})json")
                                << false << false << "A0001";
    }

    void widestRows()
    {
        QFETCH(QString, layout);
        QFETCH(bool, joined);
        QFETCH(bool, told);
        QFETCH(QString, firstId);
        auto db = Database::open(QStringLiteral(":memory:"), OpenMode::Create);
        const auto report = prepared(layout, LoadDataTable(*db, kStepsSql, {}, kStepsKinds));
        // Digits narrow, capitals wide; joined: "00" and "be" a little narrower than their parts.
        const BodyRowSource::TextWidth width = [joined](const QString &text) {
            double w = 0;
            for (QChar ch : text)
                w += ch.isDigit() ? 1.0 : ch.isUpper() ? 1.6 : ch.isSpace() ? 0.5 : 1.2;
            if (joined)
                w -= 0.1 * (text.count(QStringLiteral("00")) + text.count(QStringLiteral("be")));
            return w;
        };
        // The widest single word, found by splitting on spaces; this is the narrowest a wrapped
        // cell can become.
        auto longestWord = [&](const QString &text) {
            double w = 0;
            for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                w = std::max(w, width(word));
            return w;
        };
        ReportBodySource source(*report);
        QList<BodyRow> widest;
        int next = 0;
        BodyRowSource::Widest found;
        int calls = 0;
        // Asks for widest rows 30 body rows per call until the answer is no longer More, counting
        // the calls.
        while ((found = source.widestRows(width, widest, next, 30)) == BodyRowSource::Widest::More)
            ++calls;
        // Unknown is the answer of a report with groups, which cannot tell its widest rows.
        QCOMPARE(found != BodyRowSource::Widest::Unknown, told);
        if (!told)
            return;
        // Reading 400 rows at 30 a call takes more than ten calls.
        QVERIFY(calls > 10);
        // Per column, the widest whole text and the widest word over cells that span exactly one
        // column, for the five columns.
        auto maxima = [&](const QList<BodyRow> &rows, QList<double> &natural, QList<double> &words) {
            natural = words = QList<double>(5, 0.0);
            for (const BodyRow &row : rows) {
                for (const BodyCell &cell : row.cells) {
                    if (cell.span != 1)
                        continue;
                    natural[cell.column] = std::max(natural[cell.column], width(cell.text));
                    words[cell.column] = std::max(words[cell.column], longestWord(cell.text));
                }
            }
        };
        QList<double> natural, words, bodyNatural, bodyWords;
        maxima(widest, natural, words);
        maxima(BuildReportBody(*report).rows, bodyNatural, bodyWords);
        // The widest rows must give exactly the maxima of the whole body, both for whole texts and
        // for words.
        QCOMPARE(natural, bodyNatural);
        QCOMPARE(words, bodyWords);
        // Where the widths add up, a few rows stand for the 400.
        if (!joined)
            QVERIFY(widest.size() < 20);
        // The source reads its body from the start afterwards.
        BodyRow first;
        // After widestRows, next() starts again from the first body row. Digit IDs come back
        // zero-filled to ten places.
        QVERIFY(source.next(first));
        QCOMPARE(first.cells.value(0).text, firstId);
    }

    void pdfPagesAndText()
    {
        QTemporaryDir dir;
        // 30 copies give 120 rows, enough for at least two PDF pages.
        const auto report = prepared(kGrouped, assetTable(30));
        // At 01:58 the compressed stream of page 3 ends in a byte that looks like an end of line.
        const ReportBody body = BuildReportBody(*report, QDateTime(QDate(2026, 12, 14), QTime(1, 58)));
        const PagedReport pages = PagedReport::layOut(body);
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        // ExportReport returns the paths it wrote: one for PDF.
        QCOMPARE(ExportReport(*report, body, pages, ReportExportFormat::Pdf, path, &error), QStringList{path});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const test::PdfContent pdf = test::ReadPdf(f.readAll());
        QCOMPARE(pdf.pageCount, pages.pageCount());
        QVERIFY(pdf.pageCount >= 2);
        for (int p = 0; p < pdf.pageCount; ++p) {
            // Every text the renderer drew on the page is in the page's text objects.
            for (const QString &text : pages.pageTexts(p))
                QVERIFY2(pdf.pageTexts[p].contains(squeeze(text)), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(text)));
        }
        QVERIFY(pdf.pageTexts.last().contains(squeeze(QStringLiteral("Grand total (120)"))));
        // 30 × 59,595.17 = 1,787,855.10.
        QVERIFY(pdf.pageTexts.last().contains(QStringLiteral("1,787,855.10")));
    }

    void otherFormats()
    {
        QTemporaryDir dir;
        // 20 copies give 80 rows and a grand total of 20 × 59,595.17 = 1,191,903.40.
        const auto report = prepared(kGrouped, assetTable(20));
        const ReportBody body = BuildReportBody(*report);
        const PagedReport pages = PagedReport::layOut(body);
        QString error;
        // Gives an empty string when the file cannot be opened.
        auto read = [](const QString &path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll());
        };

        const QString html = dir.filePath(QStringLiteral("r.htm"));
        QCOMPARE(ExportReport(*report, body, pages, ReportExportFormat::Html, html, &error), QStringList{html});
        const QString h = read(html);
        QVERIFY(h.contains(u"<h1>Test Report</h1>"));
        // In the summary row, the caption spans the first three columns and the total sits in a
        // right-aligned total cell.
        QVERIFY(h.contains(u"<tr class=\"s\"><td colspan=\"3\">Grand total (80)</td><td class=\"r t\">1,191,903.40</td></tr>"));

        const QString xhtml = dir.filePath(QStringLiteral("r.xht"));
        QVERIFY(!ExportReport(*report, body, pages, ReportExportFormat::Xhtml, xhtml, &error).isEmpty());
        QVERIFY(read(xhtml).startsWith(u"<?xml"));

        const QString csv = dir.filePath(QStringLiteral("r.csv"));
        QVERIFY(!ExportReport(*report, body, pages, ReportExportFormat::Csv, csv, &error).isEmpty());
        // CSV holds the captions and then detail rows only, with no group headings. Money is plain
        // with a minus sign, as in -150.50.
        QCOMPARE(read(csv).split(QStringLiteral("\r\n")).mid(0, 4),
                 (QStringList{"Asset ID,Description,Acquired,Cost", "0000000001,Laptop,20/07/2015,2400.00",
                              "0000000002,Server,01/03/2013,12345.67", "0000000003,Scanner,23/10/2015,-150.50"}));

        // The spreadsheet of a previewed report: its own rows under its captions, with its totals.
        const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
        QCOMPARE(ExportReport(*report, body, pages, ReportExportFormat::Xlsx, xlsx, &error), QStringList{xlsx});
        const test::XlsxSheet sheet = test::ReadXlsxSheet(xlsx);
        // Company name and title sit in rows 1 and 2 and captions in row 5. The group and location
        // headings follow in column A, and the first detail row 8 holds the cost as the raw number
        // 2400.
        QCOMPARE(sheet.at("A1"), QStringLiteral("Test Company Pty Ltd"));
        QCOMPARE(sheet.at("A2"), QStringLiteral("Test Report"));
        QCOMPARE(sheet.at("D5"), QStringLiteral("Cost"));
        QCOMPARE(sheet.at("A6"), QStringLiteral("Computers"));
        QCOMPARE(sheet.at("A7"), QStringLiteral("Office"));
        QCOMPARE(sheet.at("D8"), QStringLiteral("2400"));

        const QString txt = dir.filePath(QStringLiteral("r.txt"));
        QVERIFY(!ExportReport(*report, body, pages, ReportExportFormat::Text, txt, &error).isEmpty());
        const QStringList lines = read(txt).split(u'\n');
        // In the text export, the total is padded to line up with its column, with a dashed line
        // above it and a double line below.
        const qsizetype total = lines.indexOf(QStringLiteral("Grand total (80)                     1,191,903.40"));
        QVERIFY2(total > 0, qPrintable(lines.mid(lines.size() - 8).join(u"\n")));
        QVERIFY(lines[total - 1].trimmed().startsWith(u"-------"));
        QVERIFY(lines[total + 1].trimmed().startsWith(u"======="));

        const QString png = dir.filePath(QStringLiteral("r.png"));
        // One PNG per page, the second named r-2.png. Width is points × 150 / 72 rounded up, which
        // is 150 dots per inch.
        const QStringList pngs = ExportReport(*report, body, pages, ReportExportFormat::Png, png, &error);
        QCOMPARE(pngs.size(), pages.pageCount());
        QCOMPARE(pngs.value(1), dir.filePath(QStringLiteral("r-2.png")));
        QImage first(png);
        QVERIFY(!first.isNull());
        QCOMPARE(first.width(), int(std::ceil(pages.pageSizePoints().width() * 150 / 72)));

        const QString svg = dir.filePath(QStringLiteral("r.svg"));
        // SVG also writes one file per page.
        const QStringList svgs = ExportReport(*report, body, pages, ReportExportFormat::Svg, svg, &error);
        QCOMPARE(svgs.size(), pages.pageCount());
        QVERIFY(read(svgs.first()).contains(u"<svg"));
    }

    // A failed save is reported and leaves nothing behind.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<int>("format");
        // One row per export format, named after its entry.
        for (const ExportFormatInfo &f : ExportFormats())
            QTest::newRow(qPrintable(f.entry)) << int(f.format);
    }

    void failedSaveIsReported()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        const auto report = prepared(kGrouped, assetTable());
        const ReportBody body = BuildReportBody(*report);
        const PagedReport pages = PagedReport::layOut(body);
        // The folder does not exist, so every writer must fail. The extension comes from the
        // format's info.
        const QString path = dir.filePath(QStringLiteral("missing/folder/r") + ExportFormatInfoOf(ReportExportFormat(format)).extension);
        QString error;
        // Failure returns an empty path list, sets error and leaves no file at the path.
        QVERIFY(ExportReport(*report, body, pages, ReportExportFormat(format), path, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

FX_GUI_TEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
