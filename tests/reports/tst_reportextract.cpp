// The spreadsheet extract: column roles by name, the rows they move, the value of each cell,
// and the workbook read back from the .xlsx file, from an extract query and from a report's
// own data set.
#include "testsupport.h"
#include "xlsxsheet.h"

#include "reports/extract.h"
#include "reports/reportrunner.h"

#include <QDir>
#include <QFile>

using namespace fx;

namespace {

using test::ReadXlsxSheet;
using test::XlsxSheet;

// Turns a decimal string into the raw integer that Money stores, so rows hold money values as the
// table does. The parse result is dereferenced without a check, so every literal passed here must
// parse.
qint64 money(const char *text)
{
    return Money::parse(QString::fromLatin1(text))->raw();
}

// Builds nine columns: five whose names carry a role prefix (indexes 0 to 4), then four data
// columns (indexes 5 to 8). The three rows are already ordered by group, so the workbook breaks
// between the second and third rows. Cost totals 2400.00 + 12345.67 = 14745.67 for Computers and
// 59745.67 overall. Closing WDV totals 1829.59 + 0 + 40297.95 = 42127.54.
DataTable extractTable()
{
    DataTable t;
    t.columns = {{QStringLiteral("TITLE_Company"), ValueKind::Text, {}},   {QStringLiteral("SUBTITLE_Report"), ValueKind::Text, {}},
                 {QStringLiteral("FILTER_Period"), ValueKind::Text, {}},   {QStringLiteral("GROUP_Asset_Group"), ValueKind::Text, {}},
                 {QStringLiteral("HIDDEN_Seq"), ValueKind::Integer, {}},   {QStringLiteral("Asset_ID"), ValueKind::Text, {}},
                 {QStringLiteral("Acquired"), ValueKind::Date, {}},        {QStringLiteral("Cost"), ValueKind::Money, {}},
                 {QStringLiteral("Closing_WDV"), ValueKind::Money, {}}};
    // Every row repeats the same three header values. The day is passed as a plain integer date
    // serial, and cost and WDV as raw Money integers.
    auto row = [](const char *group, int seq, const char *id, int day, const char *cost, const char *wdv) {
        return QVariantList{QStringLiteral("Acme Pty Ltd"), QStringLiteral("Asset Register"), QStringLiteral("To 30/06/2016"),
                            QString::fromLatin1(group), seq, QString::fromLatin1(id), day, money(cost), money(wdv)};
    };
    t.rows = {row("Computers", 1, "0000000001", 42205, "2400.00", "1829.59"),
              row("Computers", 2, "0000000002", 41334, "12345.67", "0"),
              row("Vehicles", 3, "0000000003", 42248, "45000.00", "40297.95")};
    return t;
}

} // namespace

// Each private slot is one test, and each slot ending in _data feeds rows to the slot of the same
// name through QFETCH.
class TestReportExtract : public QObject
{
    Q_OBJECT

private slots:
    // Roles come from prefixes matched case-sensitively: TITLE_, SUBTITLE_ and FILTER_ are
    // headers. GROUP_ counts even in the middle of a name, and anything else is data, including a
    // lower-case "title_".
    void roles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("title") << "TITLE_Company" << int(ExtractRole::Header);
        QTest::newRow("subtitle") << "SUBTITLE_Report" << int(ExtractRole::Header);
        QTest::newRow("filter") << "FILTER_Period" << int(ExtractRole::Header);
        QTest::newRow("group") << "GROUP_Asset_Group" << int(ExtractRole::Group);
        QTest::newRow("group inside") << "Asset_GROUP_Seq" << int(ExtractRole::Group);
        QTest::newRow("hidden") << "HIDDEN_Seq" << int(ExtractRole::Hidden);
        QTest::newRow("data") << "Asset_Cost" << int(ExtractRole::Data);
        QTest::newRow("lower case is data") << "title_x" << int(ExtractRole::Data);
    }

    // The role is held as an int in the data table, so the result is cast to int before comparing.
    void roles()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QCOMPARE(int(ExtractRoleOf(name)), role);
    }

    // Only the four data columns survive, in table order, with underscores in their names turned
    // into spaces for headings. Here the two Money columns are summed and the text and date
    // columns are not.
    void plan()
    {
        const ExtractPlan plan = PlanExtract(extractTable());
        QList<int> indexes;
        QStringList headings;
        QList<bool> summed;
        for (const ExtractColumn &c : plan.columns) {
            indexes << c.index;
            headings << c.heading;
            summed << c.summed;
        }
        // The extra parentheses stop the commas inside the braced list from splitting the macro's
        // arguments.
        QCOMPARE(indexes, (QList<int>{5, 6, 7, 8}));
        QCOMPARE(headings, (QStringList{"Asset ID", "Acquired", "Cost", "Closing WDV"}));
        QCOMPARE(summed, (QList<bool>{false, false, true, true}));
        QCOMPARE(plan.groups.size(), 1);
        QCOMPARE(plan.groups[0].index, 3);
        // The header lines are the first row's values of the TITLE, SUBTITLE and FILTER columns,
        // in column order.
        QCOMPARE(plan.headerLines, (QStringList{"Acme Pty Ltd", "Asset Register", "To 30/06/2016"}));
        // Three header lines: headings on row 5, data from row 6 (0-based 4 and 5).
        QCOMPARE(plan.headingRow, 4);
        QCOMPARE(plan.firstDataRow, 5);
        QCOMPARE(plan.totalLabel, QStringLiteral("Total"));

        DataTable onlyRoles;
        // TITLE_A and FILTER_B give two header lines, so the heading row is 3: one blank row
        // follows the headers, as with three lines giving 4. X_TITLE_D holds TITLE_ only inside
        // its name, so it adds no header line and still is not a data column.
        onlyRoles.columns = {{QStringLiteral("TITLE_A"), ValueKind::Text, {}}, {QStringLiteral("FILTER_B"), ValueKind::Text, {}},
                             {QStringLiteral("HIDDEN_C"), ValueKind::Integer, {}}, {QStringLiteral("X_TITLE_D"), ValueKind::Text, {}}};
        const ExtractPlan empty = PlanExtract(onlyRoles);
        QVERIFY(empty.columns.isEmpty());
        QVERIFY(empty.totalLabel.isEmpty());
        // Only names that start with a header prefix move the rows.
        QCOMPARE(empty.headingRow, 3);
        QCOMPARE(empty.firstDataRow, 4);
        // A single plain column and no rows means no header lines. Row 0 stays blank, headings go
        // on row 1 and data starts on row 2.
        const ExtractPlan none = PlanExtract(DataTable{{{QStringLiteral("A"), ValueKind::Text, {}}}, {}});
        QCOMPARE(none.headingRow, 1);
        QCOMPARE(none.firstDataRow, 2);
    }

    // Each value is written by its column's kind, never by its name or its look.
    void cells_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("cell");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        // Shorthands for the most used kind and format.
        const int k = int(ValueKind::Money), a = int(FieldFormat::Auto);
        // A Money value is written in dollars as a double (338879.11), not as its raw integer.
        QTest::newRow("amount in dollars") << QVariant(money("338879.11")) << k << a << int(ExtractCell::Money) << 338879.11 << "";
        // A sub-cent amount keeps its fraction; the Money format does not round it to -0.01.
        QTest::newRow("negative amount") << QVariant(money("-0.005")) << k << int(FieldFormat::Money) << int(ExtractCell::Money) << -0.005
                                         << "";
        // The Dollars format still writes the full 1234.56; rounding, if any, is left to the
        // cell's display format.
        QTest::newRow("whole dollars keep the cents") << QVariant(money("1234.56")) << k << int(FieldFormat::Dollars)
                                                      << int(ExtractCell::Money) << 1234.56 << "";
        QTest::newRow("date") << QVariant(42551) << int(ValueKind::Date) << a << int(ExtractCell::Date) << 42551.0 << "";
        // A date serial of 0 means no date and gives a blank cell, not a day-zero date.
        QTest::newRow("no date is an empty cell") << QVariant(0) << int(ValueKind::Date) << a << int(ExtractCell::Blank) << 0.0 << "";
        QTest::newRow("null") << QVariant() << k << a << int(ExtractCell::Blank) << 0.0 << "";
        // A percent stays 12.5 rather than 0.125.
        QTest::newRow("percentage") << QVariant(12.5) << int(ValueKind::Real) << int(FieldFormat::Percent) << int(ExtractCell::Number)
                                    << 12.5 << "";
        QTest::newRow("count") << QVariant(7) << int(ValueKind::Integer) << a << int(ExtractCell::Number) << 7.0 << "";
        // Text is never turned into a formula, even when it begins with "=".
        QTest::newRow("formula-like text") << QVariant(QStringLiteral("=SUM(A1:A9)")) << int(ValueKind::Text) << a
                                           << int(ExtractCell::Text) << 0.0 << "=SUM(A1:A9)";
        QTest::newRow("numeric text stays text") << QVariant(QStringLiteral("0042")) << int(ValueKind::Text) << a
                                                 << int(ExtractCell::Text) << 0.0 << "0042";
        // The AssetId format pads the text with leading zeros to ten characters: "42" becomes
        // "0000000042".
        QTest::newRow("asset id") << QVariant(QStringLiteral("42")) << int(ValueKind::Text) << int(FieldFormat::AssetId)
                                  << int(ExtractCell::Text) << 0.0 << "0000000042";
        // A Bool becomes the text "Yes" rather than a number.
        QTest::newRow("yes/no") << QVariant(1) << int(ValueKind::Bool) << a << int(ExtractCell::Text) << 0.0 << "Yes";
    }

    void cells()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(int, format);
        QFETCH(int, cell);
        QFETCH(double, number);
        QFETCH(QString, text);
        const ExtractCell c = ExtractCellOf(value, ValueKind(kind), FieldFormat(format));
        QCOMPARE(int(c.kind), cell);
        QCOMPARE(c.number, number);
        QCOMPARE(c.text, text);
    }

    // The file's money format uses a single "#" for grouping ("#,0.00"), while the sheet needs
    // "#,##0.00". An empty file format falls back to "#,##0.00" with no negative section.
    void moneyFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "#,0.00;-#,0.00" << "#,##0.00;-#,##0.00";
        QTest::newRow("currency symbol") << "$#,0.00;-$#,0.00" << "$#,##0.00;-$#,##0.00";
        QTest::newRow("none") << "" << "#,##0.00";
    }

    void moneyFormats()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QCOMPARE(SpreadsheetMoneyFormat(file), sheet);
    }

    // The selection {true,false,true,true} leaves out Acquired. The rows written are: headers on 1
    // to 3, blank 4, headings 5, Computers heading 6, details 7 and 8, its total 9, a thin row 10,
    // Vehicles heading 11, detail 12, total 13, then row 15 for the grand total.
    void workbookReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("extract.xlsx"));
        DataTable data = extractTable();
        // Puts formula-looking text into the second row's Asset_ID cell (row 1, column 5) to check
        // it stays a string.
        data.rows.setValue(1, 5, QStringLiteral("=HYPERLINK(\"http://x\")"));
        ExtractPlan plan = PlanExtract(data);
        plan.moneyFormat = QStringLiteral("$#,0.00;-$#,0.00");
        // An empty string returned means success.
        QCOMPARE(WriteExtractWorkbook(data, plan, {true, false, true, true}, path, QStringLiteral("Asset Register")), QString());
        const XlsxSheet s = ReadXlsxSheet(path);
        QVERIFY(s.opened);

        // Header lines, merged across the data columns.
        QCOMPARE(s.at("A1"), QStringLiteral("Acme Pty Ltd"));
        QCOMPARE(s.at("A2"), QStringLiteral("Asset Register"));
        QCOMPARE(s.at("A3"), QStringLiteral("To 30/06/2016"));
        // The merge spans all four data columns, including the unselected one, because that column
        // is hidden rather than removed.
        QVERIFY(s.merges.contains(QStringLiteral("A1:D1")));
        // Headings on row 5 from the column names; no role column among them.
        QCOMPARE(s.at("A5"), QStringLiteral("Asset ID"));
        QCOMPARE(s.at("B5"), QStringLiteral("Acquired"));
        QCOMPARE(s.at("C5"), QStringLiteral("Cost"));
        QCOMPARE(s.at("D5"), QStringLiteral("Closing WDV"));
        // The first group: its heading on the first data row, its rows, its sums.
        QCOMPARE(s.at("A6"), QStringLiteral("Computers"));
        QVERIFY(s.merges.contains(QStringLiteral("A6:D6")));
        QCOMPARE(s.at("A7"), QStringLiteral("0000000001"));
        QCOMPARE(s.at("B7"), QStringLiteral("42205")); // a date serial, shown dd/mm/yyyy
        QCOMPARE(s.numberFormatOf("B7"), QStringLiteral("dd/mm/yyyy"));
        // Numbers read back without trailing zeros (2400); the two decimals come only from the
        // cell's number format.
        QCOMPARE(s.at("C7"), QStringLiteral("2400"));
        QCOMPARE(s.numberFormatOf("C7"), QStringLiteral("$#,##0.00;-$#,##0.00"));
        QCOMPARE(s.at("C8"), QStringLiteral("12345.67"));
        // A text that looks like a formula is a string cell.
        QCOMPARE(s.at("A8"), QStringLiteral("=HYPERLINK(\"http://x\")"));
        QVERIFY(s.cells.value("A8").isText);
        QVERIFY(s.formula("A8").isEmpty());
        QCOMPARE(s.at("A9"), QStringLiteral("Total Computers"));
        QCOMPARE(s.formula("C9"), QStringLiteral("SUBTOTAL(9,C7:C8)"));
        QCOMPARE(s.at("C9"), QStringLiteral("14745.67"));
        // 1829.59 + 0 from the two Computers rows.
        QCOMPARE(s.at("D9"), QStringLiteral("1829.59"));
        // A thin row, then the next group.
        QCOMPARE(s.at("A11"), QStringLiteral("Vehicles"));
        QCOMPARE(s.at("C12"), QStringLiteral("45000"));
        QCOMPARE(s.formula("C13"), QStringLiteral("SUBTOTAL(9,C12:C12)"));
        // The report's totals over every data row (SUBTOTAL leaves out the group sums).
        QCOMPARE(s.at("A15"), QStringLiteral("Total"));
        // The range C6:C14 also covers the group totals on rows 9 and 13. SUBTOTAL(9,...) skips
        // other SUBTOTAL cells, so the result is 59745.67, not double that.
        QCOMPARE(s.formula("C15"), QStringLiteral("SUBTOTAL(9,C6:C14)"));
        QCOMPARE(s.at("C15"), QStringLiteral("59745.67"));
        QCOMPARE(s.at("D15"), QStringLiteral("42127.54"));
        // Detail rows fold under their group; the unselected column is hidden, not dropped.
        QCOMPARE(s.outlineLevels.value(7), 1);
        QCOMPARE(s.outlineLevels.value(12), 1);
        // Column numbers here are 1-based, so 2 is column B, Acquired.
        QCOMPARE(s.hiddenColumns, QList<int>{2});
    }

    // A report without an extract query goes to the workbook as it prints: its heading lines,
    // its columns under their captions and formats, its groups with their footers, and sums
    // of the columns it totals only.
    void reportOwnDataSet()
    {
        auto report = std::make_shared<PreparedReport>();
        report->entry.title = QStringLiteral("Pool Summary");
        report->row.header = QStringLiteral("Pool Summary");
        report->mode = ReportMode::Extract; // no extract query: the report's own data set
        report->companyName = QStringLiteral("Acme Pty Ltd");
        report->moneyFormat = QStringLiteral("#,0.00;-#,0.00");
        // The parse result is dereferenced unchecked, so this JSON must parse. Only Closing has
        // "total", so only column D gets sums. The footer's {count:asset} is pluralised by count:
        // "2 assets", "1 asset".
        report->layout = *ParseLayout(QStringLiteral(R"json({
          "subtitles": ["{SUBTITLE_Year}"],
          "columns": [
            {"field": "Asset_ID", "caption": "Asset ID", "format": "assetId"},
            {"field": "Rate", "caption": "Rate", "format": "percent"},
            {"field": "Opening", "caption": "Opening Value"},
            {"field": "Closing", "caption": "Closing Value", "total": true}
          ],
          "groups": [{"field": "Pool_Seq", "heading": "{Pool_Name} pool", "footer": "{Pool_Name}: {count:asset}"}],
          "summary": "All pools ({count:asset})"
        })json"));
        report->main.columns = {{QStringLiteral("SUBTITLE_Year"), ValueKind::Text, {}}, {QStringLiteral("Pool_Seq"), ValueKind::Integer, {}},
                                {QStringLiteral("Pool_Name"), ValueKind::Text, {}},     {QStringLiteral("Asset_ID"), ValueKind::Text, {}},
                                {QStringLiteral("Rate"), ValueKind::Real, {}},          {QStringLiteral("Opening"), ValueKind::Money, {}},
                                {QStringLiteral("Closing"), ValueKind::Money, {}}};
        const QString year = QStringLiteral("01/07/2015 to 30/06/2016");
        // Group rows total 850 + 1400.35 = 2250.35 (D9), and all rows 2250.35 - 12.34 = 2238.01
        // (D15).
        report->main.rows = {
            {year, 1, QStringLiteral("General"), QStringLiteral("7"), 15.0, money("1000"), money("850")},
            {year, 1, QStringLiteral("General"), QStringLiteral("8"), 30.0, money("2000.50"), money("1400.35")},
            // Another group of the same name still starts its own group: groups break on their key.
            {year, 2, QStringLiteral("General"), QStringLiteral("A-9"), 5.0, money("300"), money("-12.34")},
        };
        QVERIFY(!report->usesExtractQuery());
        const ExtractPlan plan = PlanExtract(*report);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("own.xlsx"));
        // Every planned column is selected, with the list sized from the plan.
        QCOMPARE(WriteExtractWorkbook(report->main, plan, QList<bool>(plan.columns.size(), true), path, report->title()), QString());
        const XlsxSheet s = ReadXlsxSheet(path);
        QVERIFY(s.opened);
        QCOMPARE(s.at("A1"), QStringLiteral("Acme Pty Ltd"));
        // Row 2 is the report's title. Its subtitle, filled from SUBTITLE_Year, goes on row 3.
        QCOMPARE(s.at("A2"), QStringLiteral("Pool Summary"));
        QCOMPARE(s.at("A3"), year);
        QCOMPARE(s.at("A5"), QStringLiteral("Asset ID"));
        QCOMPARE(s.at("D5"), QStringLiteral("Closing Value"));
        QCOMPARE(s.at("A6"), QStringLiteral("General pool"));
        QCOMPARE(s.at("A7"), QStringLiteral("0000000007"));
        QVERIFY(s.cells.value("A7").isText);
        // The percent-formatted Rate is written as 15, not 0.15.
        QCOMPARE(s.at("B7"), QStringLiteral("15"));
        QCOMPARE(s.at("C8"), QStringLiteral("2000.5"));
        QCOMPARE(s.numberFormatOf("C8"), QStringLiteral("#,##0.00;-#,##0.00"));
        // The footer sums the totalled column only.
        QCOMPARE(s.at("A9"), QStringLiteral("General: 2 assets"));
        // Opening Value is not marked "total", so it gets no sum.
        QVERIFY(s.formula("C9").isEmpty());
        QCOMPARE(s.formula("D9"), QStringLiteral("SUBTOTAL(9,D7:D8)"));
        QCOMPARE(s.at("D9"), QStringLiteral("2250.35"));
        QCOMPARE(s.at("A11"), QStringLiteral("General pool"));
        QCOMPARE(s.at("A12"), QStringLiteral("A-9"));
        QCOMPARE(s.at("D12"), QStringLiteral("-12.34"));
        QCOMPARE(s.at("A13"), QStringLiteral("General: 1 asset"));
        QCOMPARE(s.at("A15"), QStringLiteral("All pools (3 assets)"));
        QCOMPARE(s.at("D15"), QStringLiteral("2238.01"));
    }

    // Titles a sheet cannot be named after still give a workbook.
    void sheetNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("apostrophes") << "'Quoted'";
        QTest::newRow("forbidden characters") << "a/b:c*d?[e]\\f";
        QTest::newRow("long") << QString(80, u'x');
        QTest::newRow("empty") << "";
    }

    void sheetNames()
    {
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("named.xlsx"));
        const DataTable data = extractTable();
        // An empty selection list is accepted; the write must return no error and leave a file
        // that opens.
        QCOMPARE(WriteExtractWorkbook(data, PlanExtract(data), {}, path, title), QString());
        QVERIFY(ReadXlsxSheet(path).opened);
    }

    void lockedWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QVERIFY(!IsWorkbookLocked(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!IsWorkbookLocked(path));
        QFile lock(dir.filePath(QStringLiteral(".~lock.book.xlsx#")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        QVERIFY(IsWorkbookLocked(path));
    }

    void failedSaveIsReported()
    {
        QTemporaryDir dir;
        const DataTable data = extractTable();
        // The folder does not exist, so the save must fail with a message and create nothing.
        const QString path = dir.filePath(QStringLiteral("no/such/folder/x.xlsx"));
        QVERIFY(!WriteExtractWorkbook(data, PlanExtract(data), {}, path, QStringLiteral("X")).isEmpty());
        QVERIFY(!QFile::exists(path));

        // A read-only workbook stays as it was, and no temporary file is left beside it.
        const QString readOnly = dir.filePath(QStringLiteral("kept.xlsx"));
        {
            QFile f(readOnly);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // Leaves only the owner's read permission, so writing over the file fails.
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
        QVERIFY(!WriteExtractWorkbook(data, PlanExtract(data), {}, readOnly, QStringLiteral("X")).isEmpty());
        QFile kept(readOnly);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        // QDir::Hidden also lists dot-files, so any temporary or lock file left behind, hidden or
        // not, would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.xlsx")});
    }
};

FX_TEST_MAIN(TestReportExtract)
#include "tst_reportextract.moc"
