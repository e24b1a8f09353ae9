// The spreadsheet extract: column roles by name, the rows they move, and the workbook read
// back from the .xlsx file.
#include "testsupport.h"

#include "reports/extract.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

using namespace fx;

namespace {

QByteArray readZipEntry(const QString &path, const char *entry)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, entry, 0, &st) == 0) {
        zip_file_t *f = zip_fopen(archive, entry, 0);
        data.resize(qsizetype(st.size));
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
    }
    zip_close(archive);
    return data;
}

// One worksheet as cells by reference ("B5"), with the formulas, merges, rows and columns.
struct Sheet
{
    QHash<QString, QString> cells;    // shown text or number
    QHash<QString, QString> formulas; // by reference
    QStringList merges;
    QHash<int, int> outlineLevels;    // row (1-based) -> level
    QList<int> hiddenColumns;         // 1-based

    QString at(const QString &ref) const { return cells.value(ref); }
};

Sheet readSheet(const QString &path)
{
    QStringList shared;
    {
        QXmlStreamReader x(readZipEntry(path, "xl/sharedStrings.xml"));
        QString current;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                current.clear();
            else if (x.isStartElement() && x.name() == u"t")
                current += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si")
                shared << current;
        }
    }
    Sheet sheet;
    QXmlStreamReader x(readZipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == u"row" && a.hasAttribute(QStringLiteral("outlineLevel")))
            sheet.outlineLevels.insert(a.value(QStringLiteral("r")).toInt(), a.value(QStringLiteral("outlineLevel")).toInt());
        else if (x.name() == u"col" && a.value(QStringLiteral("hidden")) == u"1")
            for (int c = a.value(QStringLiteral("min")).toInt(); c <= a.value(QStringLiteral("max")).toInt(); ++c)
                sheet.hiddenColumns << c;
        else if (x.name() == u"mergeCell")
            sheet.merges << a.value(QStringLiteral("ref")).toString();
        else if (x.name() == u"c") {
            ref = a.value(QStringLiteral("r")).toString();
            type = a.value(QStringLiteral("t")).toString();
        } else if (x.name() == u"f") {
            sheet.formulas.insert(ref, x.readElementText());
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            sheet.cells.insert(ref, type == u"s" ? shared.value(v.toInt()) : v);
        }
    }
    return sheet;
}

qint64 money(const char *text)
{
    return Money::parse(QString::fromLatin1(text))->raw();
}

DataTable extractTable()
{
    DataTable t;
    t.columns = {{QStringLiteral("TITLE_Company"), ValueKind::Text},   {QStringLiteral("SUBTITLE_Report"), ValueKind::Text},
                 {QStringLiteral("FILTER_Period"), ValueKind::Text},   {QStringLiteral("GROUP_Asset_Group"), ValueKind::Text},
                 {QStringLiteral("HIDDEN_Seq"), ValueKind::Integer},   {QStringLiteral("Asset_ID"), ValueKind::Text},
                 {QStringLiteral("Acquired"), ValueKind::Date},        {QStringLiteral("Cost"), ValueKind::Money},
                 {QStringLiteral("Closing_WDV"), ValueKind::Money}};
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

class TestReportExtract : public QObject
{
    Q_OBJECT

private slots:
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

    void roles()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QCOMPARE(int(ExtractRoleOf(name)), role);
    }

    void plan()
    {
        const ExtractPlan plan = PlanExtract(extractTable());
        QCOMPARE(plan.dataColumns, (QList<int>{5, 6, 7, 8}));
        QCOMPARE(plan.groupColumns, QList<int>{3});
        QCOMPARE(plan.headerLines, (QStringList{"Acme Pty Ltd", "Asset Register", "To 30/06/2016"}));
        // Three header lines: headings on row 5, data from row 6 (0-based 4 and 5).
        QCOMPARE(plan.headingRow, 4);
        QCOMPARE(plan.firstDataRow, 5);

        DataTable onlyRoles;
        onlyRoles.columns = {{QStringLiteral("TITLE_A"), ValueKind::Text}, {QStringLiteral("FILTER_B"), ValueKind::Text},
                             {QStringLiteral("HIDDEN_C"), ValueKind::Integer}, {QStringLiteral("X_TITLE_D"), ValueKind::Text}};
        const ExtractPlan empty = PlanExtract(onlyRoles);
        QVERIFY(empty.dataColumns.isEmpty());
        // Only names that start with a header prefix move the rows.
        QCOMPARE(empty.headingRow, 3);
        QCOMPARE(empty.firstDataRow, 4);
        const ExtractPlan none = PlanExtract(DataTable{{{QStringLiteral("A"), ValueKind::Text}}, {}});
        QCOMPARE(none.headingRow, 1);
        QCOMPARE(none.firstDataRow, 2);
    }

    void workbookReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("extract.xlsx"));
        const DataTable data = extractTable();
        const ExtractPlan plan = PlanExtract(data);
        QCOMPARE(WriteExtractWorkbook(data, plan, {true, false, true, true}, path, QStringLiteral("Asset Register")), QString());
        const Sheet s = readSheet(path);

        // Header lines, merged across the data columns.
        QCOMPARE(s.at("A1"), QStringLiteral("Acme Pty Ltd"));
        QCOMPARE(s.at("A2"), QStringLiteral("Asset Register"));
        QCOMPARE(s.at("A3"), QStringLiteral("To 30/06/2016"));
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
        QCOMPARE(s.at("C7"), QStringLiteral("2400"));
        QCOMPARE(s.at("C8"), QStringLiteral("12345.67"));
        QCOMPARE(s.at("A9"), QStringLiteral("Total Computers"));
        QCOMPARE(s.formulas.value("C9"), QStringLiteral("SUBTOTAL(9,C7:C8)"));
        QCOMPARE(s.at("C9"), QStringLiteral("14745.67"));
        QCOMPARE(s.at("D9"), QStringLiteral("1829.59"));
        // A thin row, then the next group.
        QCOMPARE(s.at("A11"), QStringLiteral("Vehicles"));
        QCOMPARE(s.at("C12"), QStringLiteral("45000"));
        QCOMPARE(s.formulas.value("C13"), QStringLiteral("SUBTOTAL(9,C12:C12)"));
        // The report's totals over every data row (SUBTOTAL leaves out the group sums).
        QCOMPARE(s.at("A15"), QStringLiteral("Total"));
        QCOMPARE(s.formulas.value("C15"), QStringLiteral("SUBTOTAL(9,C6:C14)"));
        QCOMPARE(s.at("C15"), QStringLiteral("59745.67"));
        QCOMPARE(s.at("D15"), QStringLiteral("42127.54"));
        // Detail rows fold under their group; the unselected column is hidden, not dropped.
        QCOMPARE(s.outlineLevels.value(7), 1);
        QCOMPARE(s.outlineLevels.value(12), 1);
        QCOMPARE(s.hiddenColumns, QList<int>{2});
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
        const QString path = dir.filePath(QStringLiteral("no/such/folder/x.xlsx"));
        QVERIFY(!WriteExtractWorkbook(data, PlanExtract(data), {}, path, QStringLiteral("X")).isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

FX_TEST_MAIN(TestReportExtract)
#include "tst_reportextract.moc"
