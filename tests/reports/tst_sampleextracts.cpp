// Every report of the catalogue goes to a spreadsheet on both sample companies: the workbook
// opens, each number in it is the figure the report's CSV shows for the same row and column,
// no amount is out of scale (a stored ten-thousandths value would be), an empty date is an
// empty cell and no text is a formula. Read a few rows at a time, as the command line reads
// them, the CSV, the pages and the workbook come out the same.
#include "reportfixture.h"
#include "testsupport.h"
#include "xlsxsheet.h"

#include "reports/exportwriters.h"
#include "reports/extract.h"
#include "reports/reportcatalogue.h"
#include "reports/renderer.h"
#include "reports/reportrunner.h"
#include "store/delimited.h"
#include "store/folders.h"

#include <QDir>
#include <QGuiApplication>

#include <cmath>

using namespace fx;

namespace {

const char *const kSamples[] = {"Riverbend Pty Ltd SBE.DAT", "Riverbend Pty Ltd Non-SBE.DAT"};

// The CSV of a report as rows of fields, without its heading line.
QList<QStringList> csvRows(const QString &csv)
{
    QList<QStringList> rows;
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            rows << SplitDelimitedLine(lines[i]);
    }
    return rows;
}

// Whether two pages hold the same items in the same places.
bool samePage(const QList<PagedReport::Item> &a, const QList<PagedReport::Item> &b, QString *why)
{
    if (a.size() != b.size()) {
        *why = QStringLiteral("%1 items, not %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const PagedReport::Item &x = a[i], &y = b[i];
        if (x.kind != y.kind || x.rect != y.rect || x.line != y.line || x.text != y.text || x.fontSize != y.fontSize ||
            x.bold != y.bold || x.italic != y.italic || x.flags != y.flags || x.penWidth != y.penWidth || x.fill != y.fill) {
            *why = QStringLiteral("item %1: \"%2\" against \"%3\"").arg(i).arg(x.text, y.text);
            return false;
        }
    }
    return true;
}

// The number a CSV field shows, and how exactly it shows it; nothing for a text.
std::optional<std::pair<double, double>> csvNumber(const QString &field)
{
    const QString t = field.trimmed();
    const QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (date.isValid())
        return std::pair{double(Day::fromQDate(date).number()), 0.5};
    QString plain = t;
    plain.remove(u',');
    const bool negative = plain.startsWith(u'(') && plain.endsWith(u')');
    if (negative)
        plain = plain.mid(1, plain.size() - 2);
    plain.remove(u'%');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const qsizetype point = plain.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(plain.size() - point - 1);
    return std::pair{negative ? -v : v, 0.5 * std::pow(10.0, -decimals) + 1e-9};
}

struct Sample
{
    QString name;
    std::unique_ptr<AssetFile> file;
    double totalCost = 0;
};

} // namespace

class TestSampleExtracts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ReportCatalogue m_catalogue;
    std::vector<Sample> m_samples;

    ReportParameters defaults(AssetFile &file)
    {
        ReportParameters p;
        ResetReportParameters(p, file.state());
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_catalogue.open(test::BuiltCataloguePath(), true);
        for (const char *name : kSamples) {
            const QString copy = QDir(m_dir.path()).filePath(QString::fromLatin1(name));
            QVERIFY(QFile::copy(InstallDocumentsFolder() + QString::fromLatin1(name), copy));
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ScriptedPrompter prompter;
            Sample s{QString::fromLatin1(name), OpenAssetFile(copy, prompter)};
            QVERIFY2(s.file, qPrintable(prompter.messages.join(u'\n')));
            s.totalCost = s.file->db()
                              .ScalarAmount(QStringLiteral("SELECT SUM(Asset_Cost) FROM tblAsset WHERE Asset_Asset_Type = 128"))
                              .toDouble();
            QVERIFY(s.totalCost > 0);
            m_samples.push_back(std::move(s));
        }
    }

    void everyReport_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("title");
        ReportCatalogue catalogue;
        catalogue.open(test::BuiltCataloguePath(), true);
        for (int s = 0; s < int(std::size(kSamples)); ++s) {
            for (const ReportEntry &e : catalogue.entries())
                QTest::addRow("%s: %s", s == 0 ? "SBE" : "Non-SBE", qPrintable(e.title)) << s << e.title;
        }
    }

    void everyReport()
    {
        QFETCH(int, sample);
        QFETCH(QString, title);
        Sample &s = m_samples[std::size_t(sample)];
        ScriptedPrompter prompter;

        // The report as previewed, and its CSV.
        test::RecordingFrontEnd previewEnd;
        ReportParameters previewParams = defaults(*s.file);
        ReportRunContext preview{*s.file, m_catalogue, previewParams, prompter, previewEnd, nullptr, false};
        const bool shown = RunReport(preview, title, true, false, true, false);

        test::RecordingFrontEnd extractEnd;
        ReportParameters extractParams = defaults(*s.file);
        ReportRunContext extract{*s.file, m_catalogue, extractParams, prompter, extractEnd, nullptr, false};
        const bool extracted = RunReport(extract, title, false, true, true, false);
        if (!shown) {
            QCOMPARE(prompter.messages.value(0), QStringLiteral("Nothing to display"));
            if (!extracted) {
                QCOMPARE(prompter.messages.value(1), QStringLiteral("Nothing to extract"));
                return;
            }
        }
        QVERIFY2(extracted, qPrintable(prompter.messages.join(u'\n')));
        // The report run again with its rows read three at a time, as the command line reads them.
        auto streamed = [&](bool asExtract) -> std::shared_ptr<PreparedReport> {
            test::RecordingFrontEnd end;
            ReportParameters params = defaults(*s.file);
            ReportRunContext context{*s.file, m_catalogue, params, prompter, end, nullptr, false};
            context.streamBatch = 3;
            return RunReport(context, title, !asExtract, asExtract, true, false) ? end.last : nullptr;
        };
        const PreparedReport &x = *extractEnd.last;
        for (const PreparedReport *r : std::initializer_list<const PreparedReport *>{previewEnd.last.get(), &x}) {
            if (r) {
                const QStringList undeclared = test::UndeclaredNumericColumns(*r);
                QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(u' ')));
            }
        }

        const ExtractPlan plan = PlanExtract(x);
        QVERIFY(!plan.columns.isEmpty());
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("%1 %2.xlsx").arg(sample).arg(QString(title).replace(u'/', u'-')));
        QCOMPARE(WriteExtractWorkbook(x.main, plan, QList<bool>(plan.columns.size(), true), path, x.title()), QString());
        const test::XlsxSheet sheet = test::ReadXlsxSheet(path);
        QVERIFY(sheet.opened);
        {
            // The extract streamed three rows at a time writes the same sheet.
            const auto streamedExtract = streamed(true);
            QVERIFY(streamedExtract && streamedExtract->mainRows);
            const QString streamedPath = path + QStringLiteral(".streamed.xlsx");
            QCOMPARE(SaveReportExtract(*streamedExtract, streamedPath, 3), QString());
            const test::XlsxSheet again = test::ReadXlsxSheet(streamedPath);
            QVERIFY(again.opened);
            QCOMPARE(again.cells.size(), sheet.cells.size());
            for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
                const test::XlsxCell cell = again.cells.value(it.key());
                QVERIFY2(cell.value == it->value && cell.isText == it->isText && cell.formula == it->formula &&
                             again.numberFormatOf(it.key()) == sheet.numberFormatOf(it.key()),
                         qPrintable(it.key()));
            }
            QCOMPARE(again.merges, sheet.merges);
            QCOMPARE(again.outlineLevels, sheet.outlineLevels);
            QCOMPARE(again.hiddenColumns, sheet.hiddenColumns);
        }
        for (int c = 0; c < plan.columns.size(); ++c)
            QCOMPARE(sheet.at(test::CellRef(plan.headingRow, c)), plan.columns[c].heading);

        // Which CSV column shows the same figure as each workbook column: for a report's own
        // data set the same column; for an extract query the column of the same table column or
        // name, on the same row when both list the same rows.
        const PreparedReport *p = previewEnd.last.get();
        QList<QStringList> csv;
        QList<int> csvColumnOf(plan.columns.size(), -1);
        if (p) {
            const QString csvText = ReportCsv(*p);
            csv = csvRows(csvText);
            QCOMPARE(csv.size(), p->main.rowCount());
            // Streamed three rows at a time (as the command line writes CSV), the same text.
            const auto streamedPreview = streamed(false);
            QVERIFY(streamedPreview && streamedPreview->mainRows);
            QCOMPARE(ReportCsv(*streamedPreview), csvText);

            // Laid out a page at a time over the same streamed rows, the pages of the whole
            // layout: asked for last to first (each from its own first row), then in order.
            const QDateTime printedAt(QDate(2024, 7, 1), QTime(9, 30));
            const PagedReport whole = PagedReport::layOut(BuildReportBody(*p, printedAt));
            ReportBodySource source(*streamedPreview, printedAt, 3);
            const PagedLayout paged(source);
            QCOMPARE(paged.pageCount(), whole.pageCount());
            QString why;
            for (int page = paged.pageCount() - 1; page >= 0; --page)
                QVERIFY2(samePage(paged.items(page), whole.items(page), &why), qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(why)));
            for (int page = 0; page < paged.pageCount(); ++page)
                QVERIFY2(samePage(paged.items(page), whole.items(page), &why), qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(why)));
            const QList<ResolvedColumn> shownColumns =
                ResolveColumns(p->layout.columns.isEmpty() ? DefaultLayout(p->main).columns : p->layout.columns, p->main);
            for (int c = 0; c < plan.columns.size(); ++c) {
                const ExtractColumn &ec = plan.columns[c];
                if (!x.usesExtractQuery()) {
                    csvColumnOf[c] = c;
                    continue;
                }
                if (ec.index < 0 || x.main.rowCount() != p->main.rowCount())
                    continue;
                const DataColumn &dc = x.main.columns[ec.index];
                for (int l = 0; l < shownColumns.size(); ++l) {
                    if (shownColumns[l].index < 0)
                        continue;
                    const DataColumn &pc = p->main.columns[shownColumns[l].index];
                    if ((!dc.origin.isEmpty() && dc.origin == pc.origin) || dc.name.compare(pc.name, Qt::CaseInsensitive) == 0) {
                        csvColumnOf[c] = l;
                        break;
                    }
                }
            }
        }

        const QList<ExtractRow> rows = ExtractRows(x.main, plan);
        for (int i = 0; i < rows.size(); ++i) {
            const ExtractRow &r = rows[i];
            const int sheetRow = plan.firstDataRow + i;
            for (int c = 0; c < plan.columns.size(); ++c) {
                const QString ref = test::CellRef(sheetRow, c);
                const test::XlsxCell cell = sheet.cells.value(ref);
                if (!cell.formula.isEmpty()) {
                    QVERIFY2(!cell.isText, qPrintable(ref));
                    QVERIFY2(r.kind == ExtractRow::GroupSums || r.kind == ExtractRow::Totals, qPrintable(ref));
                }
                if (!sheet.has(ref) || cell.isText)
                    continue;
                const double value = cell.value.toDouble();
                const bool isDate = sheet.numberFormatOf(ref) == u"dd/mm/yyyy";
                if (isDate)
                    QVERIFY2(value > Day::fromYmd(1950, 1, 1).number() && value < Day::fromYmd(2100, 1, 1).number(), qPrintable(ref));
                else
                    QVERIFY2(std::abs(value) <= 10 * s.totalCost, qPrintable(QStringLiteral("%1 = %2").arg(ref, cell.value)));
                if (r.kind != ExtractRow::Detail || csvColumnOf[c] < 0 || csv.isEmpty())
                    continue;
                const QString shownText = csv.value(r.dataRow).value(csvColumnOf[c]);
                const auto shownNumber = csvNumber(shownText);
                QVERIFY2(shownNumber, qPrintable(QStringLiteral("%1 = %2, the CSV shows \"%3\"").arg(ref, cell.value, shownText)));
                QVERIFY2(std::abs(value - shownNumber->first) <= shownNumber->second,
                         qPrintable(QStringLiteral("%1 = %2, the CSV shows %3").arg(ref, cell.value, shownText)));
            }
        }
        // Every row of the data set is in the workbook.
        QCOMPARE(std::count_if(rows.cbegin(), rows.cend(), [](const ExtractRow &r) { return r.kind == ExtractRow::Detail; }),
                 qsizetype(x.main.rowCount()));
    }
};

FX_GUI_TEST_MAIN(TestSampleExtracts)
#include "tst_sampleextracts.moc"
