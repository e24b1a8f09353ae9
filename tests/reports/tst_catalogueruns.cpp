// Every report of the built catalogue runs on a small register, in each of its outputs (the
// spreadsheet included), its totals are the sums of its rows, and every computed number column
// has a declared kind.
#include "reportfixture.h"
#include "testsupport.h"

#include "reports/exportwriters.h"
#include "reports/extract.h"
#include "reports/renderer.h"
#include "reports/reportcatalogue.h"
#include "reports/reportrunner.h"

#include <QDir>
#include <QGuiApplication>

using namespace fx;

// One data-driven test runs each catalogue report end to end. All rows share one fixture file and
// one catalogue, both opened once in initTestCase.
class TestCatalogueRuns : public QObject
{
    Q_OBJECT

private:
    // Holds the fixture file and every PDF, CSV and workbook the rows export. QTemporaryDir
    // deletes it when the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
    // Each row of everyReport looks its entry up by title in this catalogue; the data function
    // opens a catalogue of its own.
    ReportCatalogue m_catalogue;

    // Answers that make every report select something in the fixture.
    ReportParameters parametersFor(const ReportEntry &)
    {
        ReportParameters p;
        // Parameters are reset from the file's state with 15 June 2016 as the date, which falls
        // inside the fixture's 2016 financial year, so date-bound prompts select fixture data.
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2016, 6, 15));
        return p;
    }

private slots:
    // A failed check here makes Qt Test skip every row, since no row can run without the fixture
    // and catalogue.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = test::MakeReportFixture(m_dir.path());
        QVERIFY(m_file);
        m_catalogue.open(test::BuiltCataloguePath(), true);
        QVERIFY(!m_catalogue.entries().isEmpty());
    }

    void everyReport_data()
    {
        // One row per catalogue entry, named by its title, so a failure names the report that
        // broke.
        QTest::addColumn<QString>("title");
        ReportCatalogue catalogue;
        catalogue.open(test::BuiltCataloguePath(), true);
        for (const ReportEntry &e : catalogue.entries())
            QTest::newRow(qPrintable(e.title)) << e.title;
    }

    void everyReport()
    {
        QFETCH(QString, title);
        const ReportEntry *entry = m_catalogue.find(title);
        QVERIFY(entry);
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        test::RecordingPrecomputation runs;
        ReportParameters params = parametersFor(*entry);
        // Both recorders go into the context: the front end keeps the output report, and the
        // precomputation records what the report asked for without changing the file.
        ReportRunContext context{*m_file, m_catalogue, params, prompter, frontEnd, &runs, false};

        // On failure the prompter's collected messages become the failure text.
        QVERIFY2(RunReport(context, title, true, false, true, false), qPrintable(prompter.messages.join(u'\n')));
        // output() stores the prepared report in last, so a null here means the run produced
        // nothing.
        QVERIFY(frontEnd.last);
        const PreparedReport &report = *frontEnd.last;
        const ReportBody body = BuildReportBody(report);
        const PagedReport pages = PagedReport::layOut(body);
        QVERIFY(pages.pageCount() >= 1);

        // The report's totals are the sums of its rows.
        const QList<LayoutColumn> columns = report.layout.columns.isEmpty() ? DefaultLayout(report.main).columns : report.layout.columns;
        // Resolving maps each layout column to its index in the main data set; when the report
        // declares no columns, the default layout for that data set is used.
        const QList<ResolvedColumn> resolved = ResolveColumns(columns, report.main);
        for (const BodyRow &row : body.rows) {
            // Only summary rows carry totals.
            if (row.kind != BodyRowKind::Summary)
                continue;
            for (const BodyCell &cell : row.cells) {
                const ResolvedColumn &c = resolved[cell.column];
                // Cells spanning several columns are skipped, as are columns without a total,
                // because their text is not one column's total.
                if (!c.layout.total || cell.span != 1)
                    continue;
                // Both sums are kept. Money columns are compared with the 64-bit integer sum,
                // others with the double sum at the column's decimals; rows 150 and 250 give an
                // expected money total of 400 in the column's format.
                qint64 sum = 0;
                double real = 0;
                for (int r = 0; r < report.main.rowCount(); ++r) {
                    sum += report.main.value(r, c.index).toLongLong();
                    real += report.main.value(r, c.index).toDouble();
                }
                const QString expected = c.moneyTotal ? FormatValue(QVariant::fromValue<qint64>(sum), ValueKind::Money, c.format)
                                                      : FormatValue(real, ValueKind::Real, c.format, c.layout.decimals);
                QCOMPARE(cell.text, expected);
            }
        }
        // Each column set fits the page: no column starts beyond the right margin.
        for (int p = 0; p < pages.pageCount(); ++p) {
            for (const PagedReport::Item &item : pages.items(p)) {
                // Only non-empty text items are checked; each must end at least 20 points inside
                // the page width.
                if (item.kind == PagedReport::Item::Text && !item.text.isEmpty())
                    QVERIFY2(item.rect.right() <= pages.pageSizePoints().width() - 20, qPrintable(item.text));
            }
        }

        // Slashes in a title become dashes so the title serves as a file name in the temporary
        // folder.
        const QString base = QDir(m_dir.path()).filePath(QString(title).replace(u'/', u'-'));
        QString error;
        // ExportReport returns an empty result on failure and fills error, which becomes the
        // message.
        QVERIFY2(!ExportReport(report, body, pages, ReportExportFormat::Pdf, base + QStringLiteral(".pdf"), &error).isEmpty(),
                 qPrintable(error));
        QVERIFY2(!ExportReport(report, body, pages, ReportExportFormat::Csv, base + QStringLiteral(".csv"), &error).isEmpty(),
                 qPrintable(error));
        // PNG snapshots are written only when FX_REPORT_PNG_DIR is set, and only for the first two
        // pages at most.
        const QString pngFolder = qEnvironmentVariable("FX_REPORT_PNG_DIR");
        if (!pngFolder.isEmpty()) {
            QDir().mkpath(pngFolder);
            for (int p = 0; p < std::min(pages.pageCount(), 2); ++p)
                pages.toImage(p, 110).save(QDir(pngFolder).filePath(QStringLiteral("%1-%2.png").arg(QString(title).replace(u'/', u'-')).arg(p + 1)));
        }

        // Every report goes to a spreadsheet: its extract query, or its own data set.
        test::RecordingFrontEnd extractEnd;
        // The second run reuses the same parameters, prompter and precomputation but records into
        // a fresh front end, so extractEnd.last is only this run's output.
        ReportRunContext extractContext{*m_file, m_catalogue, params, prompter, extractEnd, &runs, false};
        QVERIFY2(RunReport(extractContext, title, false, true, false, false), qPrintable(prompter.messages.join(u'\n')));
        QVERIFY(extractEnd.last);
        // The spreadsheet run uses an extract query exactly when the catalogue entry has one.
        QCOMPARE(extractEnd.last->usesExtractQuery(), entry->hasExtract);
        // Both the printed report and the extract must declare a kind for each computed number
        // column.
        for (const PreparedReport *r : std::initializer_list<const PreparedReport *>{&report, extractEnd.last.get()}) {
            const QStringList undeclared = test::UndeclaredNumericColumns(*r);
            QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(u' ')));
        }
        // Every planned column is selected for the workbook; WriteExtractWorkbook returns an empty
        // string when it succeeds.
        const ExtractPlan plan = PlanExtract(*extractEnd.last);
        QVERIFY(!plan.columns.isEmpty());
        QCOMPARE(WriteExtractWorkbook(extractEnd.last->main, plan, QList<bool>(plan.columns.size(), true),
                                      base + QStringLiteral(".xlsx"), title),
                 QString());
    }
};

FX_GUI_TEST_MAIN(TestCatalogueRuns)
#include "tst_catalogueruns.moc"
