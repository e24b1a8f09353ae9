// RunReport: its messages, the parameter and printer dialogs, the DEBUG text, the order of the
// pre-computations, the account totals and the special cases.
#include "reportfixture.h"
#include "testsupport.h"

#include "reports/precomputation.h"
#include "reports/reportcatalogue.h"
#include "reports/reportrunner.h"
#include "reports/reportsource.h"
#include "reports/specialcases.h"
#include "store/database.h"
#include "store/statementprogress.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

using namespace fx;

namespace {

// One catalogue entry for buildCatalogue: each value is written into a separate .report source
// file that the catalogue builder then reads.
struct Source
{
    // Written after "Title:"; the tests look reports up by this text, so it must be unique among
    // the sources.
    QString title;
    // Extra header lines placed between the Type line and the [SQL] section, such as an "Ask:"
    // line naming the report's prompts; an empty value leaves a blank line there.
    QString fields;
    // Body of the [SQL] section; it may itself hold "[Subreport N]" sections and @NAME@ markers,
    // as the Subs entry does.
    QString sql;
};

// Writes the sources as sources/1.report, sources/2.report and so on under the folder, then
// compiles them into the catalogue file Reports.000 beside that directory. A build error is only
// logged as a warning, so a broken source shows up later as a failing lookup rather than here.
QString buildCatalogue(const QString &folder, const QList<Source> &sources)
{
    const QString dir = QDir(folder).filePath(QStringLiteral("sources"));
    // The source files are written into this directory, so it has to exist before the first QFile
    // is opened.
    QDir().mkpath(dir);
    int n = 0;
    for (const Source &s : sources) {
        // Pre-increment numbers the files from 1: the third source becomes 3.report.
        QFile f(QDir(dir).filePath(QStringLiteral("%1.report").arg(++n)));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[Report]\nTitle: %1\nType: Asset\n%2\n[SQL]\n%3\n").arg(s.title, s.fields, s.sql).toUtf8());
    }
    const QString path = QDir(folder).filePath(QStringLiteral("Reports.000"));
    // An empty string means the catalogue was built; any other text is the builder's error.
    const QString error = BuildReportCatalogue(dir, path, QStringLiteral("1"));
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    // The path is returned whether or not the build succeeded.
    return path;
}

} // namespace

// One asset file fixture and one report catalogue are built once and shared by every test. Each
// test opens its own ReportCatalogue and ReportRunContext, so parameters, prompter and front-end
// records start fresh; only the file's settings and stored data carry over between tests.
class TestRunReport : public QObject
{
    Q_OBJECT

private:
    // Holds the fixture file and the catalogue; QTemporaryDir removes the directory when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // The fixture file every test reads and several tests write to.
    std::unique_ptr<AssetFile> m_file;
    QString m_cataloguePath;

    // Settings are read as a copy, changed and saved back; filtersBeforeTheRun turns the option
    // off again at its end so later tests do not get the filter dialog.
    void setFilterBeforePrint(bool on)
    {
        SystemSettings s = m_file->settings();
        s.filterBeforePrint = on;
        m_file->saveSettings(s);
    }

private slots:
    // Runs once before any test, so the fixture and catalogue exist for all of them.
    void initTestCase()
    {
        m_file = test::MakeReportFixture(m_dir.path());
        QVERIFY(m_file);
        // Each entry serves a test: Assets asks for the selected asset range, Empty returns no
        // rows, Broken names a table that does not exist, Gone is deleted from the damaged copy,
        // Everything asks every date prompt, To date and Notional drive the depreciation sides,
        // and Subs carries two subreports.
        m_cataloguePath = buildCatalogue(
            m_dir.path(),
            {{QStringLiteral("Assets"), QStringLiteral("Ask: SelectedAsset"),
              QStringLiteral("SELECT tblAsset.Asset_ID\nFROM tblAsset\nWHERE (tblAsset.Asset_Asset_Type = 128)")},
             {QStringLiteral("Empty"), QString(), QStringLiteral("SELECT Asset_ID FROM tblAsset WHERE 1 = 0")},
             {QStringLiteral("Broken"), QString(), QStringLiteral("SELECT Nonsense FROM tblNowhere")},
             {QStringLiteral("Gone"), QString(), QStringLiteral("SELECT 1 AS One")},
             {QStringLiteral("Everything"), QStringLiteral("Ask: DepreciatedTo DepreciatedPeriod MonthTo Months BookTax"),
              QStringLiteral("SELECT tblAsset.Asset_ID\nFROM tblAsset\nWHERE (tblAsset.Asset_Asset_Type = 128)")},
             {QStringLiteral("To date"), QStringLiteral("Ask: DepreciatedTo SelectedAsset"),
              QStringLiteral("SELECT tblAsset.Asset_ID\nFROM tblAsset\nWHERE (tblAsset.Asset_Asset_Type = 128)")},
             {QStringLiteral("Notional"), QStringLiteral("Ask: DepreciatedTo BookNotionalActual BookTax"),
              QStringLiteral("SELECT 1 AS One")},
             {QStringLiteral("Subs"), QString(),
              QStringLiteral("SELECT 1 AS Asset_Seq\n[Subreport 1]\nSELECT 1 AS Link, @DATAYear@ AS Y\n[Subreport 2]\n"
                             "SELECT 2 AS Link")}});
        // A catalogue whose row was removed after it was loaded.
        QVERIFY(QFile::copy(m_cataloguePath, m_cataloguePath + QStringLiteral(".damaged")));
    }

    // The message depends on the flags: extract wins, otherwise preview chooses "display" over
    // "print". Only the unknown title row uses a name that is not in the catalogue.
    void messages_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("extract");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown title") << "Nowhere" << true << false << "Report not found.";
        QTest::newRow("nothing to print") << "Empty" << false << false << "Nothing to print";
        QTest::newRow("nothing to display") << "Empty" << true << false << "Nothing to display";
        QTest::newRow("nothing to extract") << "Empty" << false << true << "Nothing to extract";
        // The text joins the report title with the database's own error, here SQLite's "no such
        // table".
        QTest::newRow("error") << "Broken" << true << false
                               << "Error retrieving data for report: Broken\nno such table: tblNowhere";
    }

    // Every row must make the run fail, leave exactly one message with the prompter and send
    // nothing to the front end.
    void messages()
    {
        QFETCH(QString, title);
        QFETCH(bool, preview);
        QFETCH(bool, extract);
        QFETCH(QString, message);
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        ResetReportParameters(p, m_file->state());
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        test::RecordingPrecomputation runs;
        // The context bundles the file, catalogue, parameters, prompter, front end,
        // pre-computation and a final flag; debugTexts passes true there and gets DEBUG texts
        // back.
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, &runs, false};
        // The fifth argument true keeps the printer dialog out of the way (see printerDialog), so
        // only the expected message can stop the run.
        QVERIFY(!RunReport(c, title, preview, extract, true, false));
        QCOMPARE(prompter.messages, QStringList{message});
        QVERIFY(!frontEnd.last);
    }

    // The catalogue is loaded before its row is deleted, so the title is still listed but its row
    // can no longer be read; the message then names the report, unlike the plain "Report not
    // found." of an unknown title.
    void missingRow()
    {
        const QString damaged = m_cataloguePath + QStringLiteral(".damaged");
        ReportCatalogue catalogue;
        catalogue.open(damaged, false);
        // Deleting from the copy leaves the shared catalogue whole for the other tests.
        test::ExecOnFile(damaged, QStringLiteral("DELETE FROM tblReport WHERE Report_Title = 'Gone'"));
        ReportParameters p;
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, nullptr, false};
        QVERIFY(!RunReport(c, QStringLiteral("Gone"), true, false, true, false));
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("Report not found: Gone")});
    }

    // The filters open before a run when the caller asks first, the file's option is on and the
    // report asks something; Cancel ends the run without a word.
    void filtersBeforeTheRun_data()
    {
        // The dialog appears only in the first two rows, where all three conditions hold; "Gone"
        // has no Ask line, so it never gets the dialog.
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("ran");
        QTest::newRow("asked and accepted") << "Assets" << true << true << true << 1 << true;
        QTest::newRow("asked and cancelled") << "Assets" << true << true << false << 1 << false;
        QTest::newRow("option off") << "Assets" << true << false << false << 0 << true;
        QTest::newRow("not asked first") << "Assets" << false << true << false << 0 << true;
        QTest::newRow("report without prompts") << "Gone" << true << true << false << 0 << true;
    }

    // The option is stored in the file, hence the reset to off at the end.
    void filtersBeforeTheRun()
    {
        QFETCH(QString, title);
        QFETCH(bool, askFirst);
        QFETCH(bool, option);
        QFETCH(bool, answer);
        QFETCH(int, shown);
        QFETCH(bool, ran);
        setFilterBeforePrint(option);
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        ResetReportParameters(p, m_file->state());
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        frontEnd.filtersAnswer = answer;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, nullptr, false};
        // Preview is on, so the printer dialog cannot take part; the sixth argument is the
        // caller's "ask first".
        QCOMPARE(RunReport(c, title, true, false, false, askFirst), ran);
        QCOMPARE(frontEnd.filtersShown, shown);
        // Neither a cancelled nor a completed run leaves a message.
        QVERIFY(prompter.messages.isEmpty());
        setFilterBeforePrint(false);
    }

    // A print run, where preview and extract are both false, with the fifth argument false shows
    // the printer dialog, and declining it ends the run with no output. With that argument true,
    // or when previewing, the dialog is skipped, which the unchanged count of 1 proves.
    void printerDialog()
    {
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, nullptr, false};
        frontEnd.printerAnswer = false;
        QVERIFY(!RunReport(c, QStringLiteral("Gone"), false, false, false, false));
        QCOMPARE(frontEnd.printerShown, 1);
        QVERIFY(!frontEnd.last);
        QVERIFY(RunReport(c, QStringLiteral("Gone"), false, false, true, false));
        QCOMPARE(frontEnd.printerShown, 1);
        // last holds the run handed to the front end; its mode records that this was a print, not
        // a preview.
        QCOMPARE(frontEnd.last->mode, ReportMode::Print);
        QVERIFY(RunReport(c, QStringLiteral("Gone"), true, false, false, false));
        QCOMPARE(frontEnd.printerShown, 1);
        QVERIFY(prompter.messages.isEmpty());
    }

    // DEBUG shows the final SQL of every data set, with the values bound to it.
    void debugTexts()
    {
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        ResetReportParameters(p, m_file->state());
        // Setting both bounds adds the asset ID range conditions to the Assets query, bound as
        // named parameters.
        p.assetIdFrom = QStringLiteral("101");
        p.assetIdTo = QStringLiteral("102");
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, nullptr, true};
        QVERIFY(RunReport(c, QStringLiteral("Assets"), true, false, true, false));
        QCOMPARE(frontEnd.debugTexts.size(), 1);
        QVERIFY(frontEnd.debugTexts[0].contains(u"AND (tblAsset.Asset_ID_Numeric <= :AskAssetIDTo)"));
        // The bound values are listed at the end of the text as SQL comments, one line per
        // parameter.
        QVERIFY(frontEnd.debugTexts[0].endsWith(u"-- :AskAssetIDFrom = 101\n-- :AskAssetIDTo = 102"));
        // Asset IDs 101 and 102 are the fixture's two assets of type 128 in that range.
        QCOMPARE(frontEnd.last->main.rowCount(), 2);

        frontEnd.debugTexts.clear();
        // One text per data set, main query first, then each subreport in order. The @DATAYear@
        // marker becomes the named parameter :DATAYear with 2016 bound, and only a set that has
        // parameters gets the "-- Parameters" footer.
        QVERIFY(RunReport(c, QStringLiteral("Subs"), true, false, true, false));
        QCOMPARE(frontEnd.debugTexts, (QStringList{"SELECT 1 AS Asset_Seq",
                                                   "SELECT 1 AS Link, :DATAYear AS Y\n\n-- Parameters\n-- :DATAYear = 2016",
                                                   "SELECT 2 AS Link"}));
        // The bound year reaches the subreport's row, not just the DEBUG text.
        QCOMPARE(frontEnd.last->subreport1.value(0, QStringLiteral("Y")).toInt(), 2016);
        QCOMPARE(frontEnd.last->subreport2.rowCount(), 1);
    }

    // The pre-computations run in their order with the report's dates and sides.
    // A column's kind comes from the query: the table column it is taken from under any alias,
    // else the kind the report declares for it, and only else its values.
    void columnKinds_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("fromValues");
        QTest::addColumn<QVariant>("value");
        // Money is held as a 64-bit count of ten-thousandths: 2,400.00 × 10,000 = 24,000,000.
        const QVariant cost(qint64(24000000)); // the laptop's 2,400.00
        QTest::newRow("amount") << "a.Asset_Cost" << int(ValueKind::Money) << "tblAsset.Asset_Cost" << false << cost;
        QTest::newRow("amount under an alias") << "a.Asset_Cost AS Opening" << int(ValueKind::Money) << "tblAsset.Asset_Cost" << false
                                               << cost;
        QTest::newRow("amount of a sub-query") << "(SELECT b.Asset_Cost FROM tblAsset b WHERE b.Asset_Seq = a.Asset_Seq) AS Sub"
                                               << int(ValueKind::Money) << "tblAsset.Asset_Cost" << false << cost;
        QTest::newRow("declared computed amount") << "CASE WHEN 1 = 1 THEN a.Asset_Cost ELSE 0 END AS Declared"
                                                  << int(ValueKind::Money) << "" << false << cost;
        QTest::newRow("undeclared computed number") << "a.Asset_Cost - 0 AS Undeclared" << int(ValueKind::Integer) << "" << true
                                                    << cost;
        QTest::newRow("date under an alias") << "a.Asset_Date_Sold AS Sold" << int(ValueKind::Date) << "tblAsset.Asset_Date_Sold"
                                             << false << QVariant(qint64(0));
        // "Declared" is declared as Money for this load, yet the column stays Text because its
        // table origin decides first.
        QTest::newRow("a declared name does not retype a table column") << "a.Asset_Description AS Declared" << int(ValueKind::Text)
                                                                         << "tblAsset.Asset_Description" << false
                                                                         << QVariant(QStringLiteral("Laptop computer"));
        QTest::newRow("rate held x 10000") << "(SELECT Tax_Rate FROM tblTax WHERE Tax_Rate > 0 LIMIT 1) AS Rate"
                                           << int(ValueKind::Real) << "tblTax.Tax_Rate" << false << QVariant(10.0);
    }

    // Each expression is read from asset '300' alone, with no parameters, and the declared-kinds
    // map names one column, "Declared", as Money.
    void columnKinds()
    {
        QFETCH(QString, expression);
        QFETCH(int, kind);
        QFETCH(QString, origin);
        QFETCH(bool, fromValues);
        QFETCH(QVariant, value);
        const DataTable t = LoadDataTable(m_file->db(), QStringLiteral("SELECT %1 FROM tblAsset a WHERE a.Asset_ID = '300'").arg(expression),
                                          {}, {{QStringLiteral("Declared"), ValueKind::Money}});
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(int(t.columns[0].kind), kind);
        QCOMPARE(t.columns[0].origin, origin);
        QCOMPARE(t.columns[0].kindFromValues, fromValues);
        QCOMPARE(t.value(0, 0), value);
    }

    void precomputationOrder()
    {
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        // From 5 March 2016 the reset gives a depreciated-to date of 31/03/2016, the end of that
        // month, as the recorded calls show.
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2016, 3, 5));
        p.periodStart = Day::fromYmd(2015, 9, 1);
        // Months 8 to 10 of the 2015 year give 01/08/2015 to 31/10/2015, both in the last journal
        // call and in dateFrom/dateTo.
        p.monthFrom = 8;
        p.monthToNumber = 10;
        // With BookTax at 1, the Everything report runs the tax side only: book=0 tax=1.
        p.bookTax = 1;
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        test::RecordingPrecomputation runs;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, &runs, false};
        QVERIFY(RunReport(c, QStringLiteral("Everything"), true, false, true, false));
        // Order matters: to-date depreciation, then the period run from periodStart, then the
        // journal from the year's start (01/07/2015) to the depreciated-to date, then the journal
        // over the month range. The journal's first argument is the side.
        QCOMPARE(runs.calls, (QStringList{"depreciateToDate 31/03/2016 book=0 tax=1",
                                          "depreciateForPeriod 01/09/2015 31/03/2016 book=0 tax=1",
                                          "buildDepreciationJournal 1 01/07/2015 31/03/2016",
                                          "buildDepreciationJournal 1 01/08/2015 31/10/2015"}));
        // The period run's selection is ordered by Asset_Seq.
        QVERIFY(runs.selections[1].sql.endsWith(u" ORDER BY Asset_Seq"));
        // The months of a Months report become its date range.
        QCOMPARE(p.dateFrom, Day::fromYmd(2015, 8, 1));
        QCOMPARE(p.dateTo, Day::fromYmd(2015, 10, 31));
    }

    void runSides_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("bookNotionalActual");
        QTest::addColumn<int>("bookTax");
        QTest::addColumn<QString>("call");
        // To date has no BookTax prompt, so both sides run. For Notional, a notional choice of 1
        // gives the tax side alone; 0 with BookTax 1 gives the book side alone.
        QTest::newRow("book") << "To date" << 0 << 0 << "depreciateToDate 31/03/2016 book=1 tax=1";
        QTest::newRow("notional over book/tax") << "Notional" << 1 << 0 << "depreciateToDate 31/03/2016 book=0 tax=1";
        QTest::newRow("book over tax") << "Notional" << 0 << 1 << "depreciateToDate 31/03/2016 book=1 tax=0";
    }

    void runSides()
    {
        QFETCH(QString, title);
        QFETCH(int, bookNotionalActual);
        QFETCH(int, bookTax);
        QFETCH(QString, call);
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2016, 3, 5));
        p.bookNotionalActual = bookNotionalActual;
        p.bookTax = bookTax;
        // A lower asset ID bound, so the selection can be checked against a known asset.
        p.assetIdFrom = QStringLiteral("300");
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        test::RecordingPrecomputation runs;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, &runs, false};
        QVERIFY(RunReport(c, title, true, false, true, false));
        QCOMPARE(runs.calls, QStringList{call});
        if (title == u"To date") {
            // The selection carries the report's conditions and their bound values.
            auto rows = LoadDataTable(m_file->db(), runs.selections[0].sql, runs.selections[0].params);
            QCOMPARE(rows.rowCount(), 1);
            QCOMPARE(rows.value(0, QStringLiteral("Asset_ID")).toString(), QStringLiteral("300"));
        }
    }

    // Without an installed factory the depreciation engine's runs bring the selected assets
    // (and only those) up to the report's date; an installed factory is used instead.
    void engineRunsByDefault()
    {
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        // A date within the fixture's year, before any of its sales: every asset is brought to it.
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2015, 12, 15));
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, nullptr, false};
        Database &db = m_file->db();
        // UnitOfWork's scope ends with the test, so the zeroed dates and the engine's updates
        // never reach the tests that read stored figures.
        UnitOfWork keepFixture(db); // rolled back at the end: the other tests read the stored figures
        // With every written-down-value date at 0, any non-zero date after the run was written by
        // the run itself.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book_Date = 0, Asset_WDV_Tax_Date = 0"));
        QVERIFY(RunReport(c, QStringLiteral("To date"), true, false, true, false));
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_WDV_Book_Date <> 0")) > 0);
        // Every asset the run touched now carries exactly the report's depreciated-to date; none
        // got any other date.
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_WDV_Book_Date NOT IN (0, ?)"),
                              {p.depreciatedTo}),
                 qint64(0));

        int made = 0;
        // The factory is global and is called with the file and prompter; made = 1 shows one call
        // for one run, and the recording object means the engine does not run.
        SetReportPrecomputationFactory([&made](AssetFile &, Prompter &) {
            ++made;
            return std::make_unique<test::RecordingPrecomputation>();
        });
        QVERIFY(RunReport(c, QStringLiteral("To date"), true, false, true, false));
        QCOMPARE(made, 1);
        // An empty factory restores the default engine for the tests that follow.
        SetReportPrecomputationFactory({});
    }

    // Cancel on the pre-computation's progress window stops the report: the run's unit of work
    // rolls back, the file is as it was and the user is told so.
    // Cancel while the pre-computation runs or while the rows are read: the run stops, its
    // unit of work rolls back and the user is told nothing was changed.
    void cancelledRunLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("depreciation before the report") << "To date" << false;
        QTest::newRow("reading the rows") << "Assets" << true;
    }

    void cancelledRunLeavesTheFileAsItWas()
    {
        QFETCH(QString, title);
        QFETCH(bool, whileReading);
        ReportCatalogue catalogue;
        catalogue.open(m_cataloguePath, false);
        ReportParameters p;
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2015, 12, 15));
        ScriptedPrompter prompter;
        // With 0 the prompter cancels at once; with 1 it lets one progress step pass, so the
        // depreciation has started before the cancel.
        prompter.cancelAfterSteps = whileReading ? 0 : 1;
        // Timing (0, 1) makes the statement progress report during the read, which is where the
        // reading case cancels.
        if (whileReading)
            StatementProgress::setTiming(0, 1);
        // The guard restores the timing even when a check below fails and returns early.
        const auto restoreTiming = qScopeGuard([] { StatementProgress::setTiming(300, 10000); });
        test::RecordingFrontEnd frontEnd;
        ReportRunContext c{*m_file, catalogue, p, prompter, frontEnd, nullptr, false};
        Database &db = m_file->db();
        UnitOfWork keepFixture(db);
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book_Date = 0, Asset_WDV_Tax_Date = 0"));
        // The dump is taken after the zeroing, inside the same unit of work, so it is the state
        // the cancelled run must leave.
        const QStringList before = test::TableDump(db);
        QVERIFY(!RunReport(c, title, true, false, true, false));
        QCOMPARE(prompter.messages,
                 QStringList{QStringLiteral("Preparing the report %1 was cancelled.\nNothing was changed.").arg(title)});
        if (whileReading)
            QCOMPARE(prompter.progressTexts, QStringList{QStringLiteral("Reading the report's data")});
        // Once the run has returned, the prompter is no longer offering Cancel.
        QVERIFY(!prompter.cancelOffered());
        QVERIFY(!frontEnd.last);
        QCOMPARE(test::TableDump(db), before);
    }

    // Account totals as at a date: posted lines to the date plus the depreciation journal on
    // its side; every account's columns are cleared first.
    void accountTotals()
    {
        Database &db = m_file->db();
        // A stale 999 on account 28 shows that the totals are cleared first: the tax debit of that
        // account must come back empty.
        db.exec(QStringLiteral("UPDATE tblAccount SET Account_DR_Tax = 999 WHERE Account_Seq = 28"));
        test::RecordingPrecomputation runs;
        // The last argument picks the side; 0 yields a journal from the year's start, 01/07/2015,
        // to the given date.
        ComputeAccountTotalsAsAt(*m_file, runs, Day::fromYmd(2015, 12, 31), 0);
        QCOMPARE(runs.calls, QStringList{"buildDepreciationJournal 0 01/07/2015 31/12/2015"});
        auto amount = [&db](const char *column, int account) {
            return db.ScalarAmount(QStringLiteral("SELECT %1 FROM tblAccount WHERE Account_Seq = ?").arg(QLatin1String(column)),
                                   {account});
        };
        // Acquisitions to 31/12/2015: 2,400 + 3,000 + 45,000 + 1,800 + 650 + 850 at cost, on both sides.
        QCOMPARE(amount("Account_DR_Book", 1), Money::fromUnits(53700));
        QCOMPARE(amount("Account_DR_Tax", 1), Money::fromUnits(53700));
        // The book depreciation journal of the fixture is added to the book side only; the tax
        // side has the posted full-depreciation lines only (the bench saw).
        QCOMPARE(amount("Account_DR_Book", 7), *Money::parse(u"9643.56"));
        QCOMPARE(amount("Account_DR_Tax", 7), Money());
        QCOMPARE(amount("Account_CR_Book", 3), *Money::parse(u"9643.56"));
        QCOMPARE(amount("Account_DR_Book", 3), *Money::parse(u"390.75"));
        QCOMPARE(amount("Account_DR_Tax", 28), Money());
        // Debits equal credits.
        QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT SUM(Account_DR_Book) - SUM(Account_CR_Book) FROM tblAccount")), Money());
    }

    void worksheet()
    {
        // Fills tblWS1 and returns the placeholder values the worksheet needs besides the table.
        const PlaceholderValues v = FillDepreciationWorksheet(*m_file);
        Database &db = m_file->db();
        // Assets outside the pools, neither non-depreciable nor fully depreciated in an earlier
        // year, and not written off before the year.
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblWS1")), 9);
        QCOMPARE(v.size(), 1);
        QCOMPARE(v[0].name, QStringLiteral("WS1_Sale_Balancing"));
        // PlaceholderText gives a money value as its raw count, so 500 appears as 500 × 10,000 =
        // 5,000,000.
        QCOMPARE(PlaceholderText(v[0]), QString::number(Money::fromUnits(500).raw()));
        // Reads one worksheet row by description; the asserts below check its opening value, sale
        // figures, life and diminishing value.
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT WS1_OWDV, WS1_Sale_Value, WS1_Sale_Income, WS1_Depn_Life, WS1_Diminishing_Value FROM tblWS1"
            " WHERE WS1_Description = 'File server'"));
        QVERIFY(q.next());
        QCOMPARE(q.toMoney(0), *Money::parse(u"3294.66"));
        QCOMPARE(q.toMoney(1), Money::fromUnits(3000));
        QCOMPARE(q.toMoney(2), *Money::parse(u"760.20"));
        QCOMPARE(q.toMoney(3), Money::fromUnits(4));
        QCOMPARE(q.toMoney(4), *Money::parse(u"1054.86"));
        QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT WS1_OWDV FROM tblWS1 WHERE WS1_Description = 'Toyota Hilux SR5 utility'")),
                 Money::fromUnits(45000));
        QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT WS1_Sale_Deductible FROM tblWS1 WHERE WS1_Description = 'Warehouse shelving'")),
                 *Money::parse(u"437.08"));
        QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT WS1_Depn_Rate FROM tblWS1 WHERE WS1_Description = 'Bench saw'")),
                 Money::fromUnits(100));
    }

    void taxReturnSchedule()
    {
        const PlaceholderValues v = TaxReturnSchedulePlaceholders(*m_file, QStringLiteral("Depreciation Schedule"));
        // Looks a placeholder up by name; a missing name gives an empty string, which fails the
        // comparison.
        auto value = [&v](const char *name) {
            for (const PlaceholderValue &p : v) {
                if (p.name == QLatin1String(name))
                    return PlaceholderText(p);
            }
            return QString();
        };
        // Text placeholders are quoted and amounts use thousands separators; an empty amount is a
        // quoted blank, as O and Q show.
        QCOMPARE(value("Heading"), QStringLiteral("'Depreciation Schedule 2016'"));
        QCOMPARE(value("TFN"), QStringLiteral("'123 456 782'"));
        // A: cost below 1,000 acquired this year, groups of type 0 or 3: printer 650 and bench saw 850.
        QCOMPARE(value("A"), QStringLiteral("'1,500'"));
        // B: laptop 2,400, accounting software 1,800, job costing system 3,000.
        QCOMPARE(value("B"), QStringLiteral("'7,200'"));
        QCOMPARE(value("C"), QStringLiteral("'45,000'"));
        QCOMPARE(value("G"), QStringLiteral("'260'"));
        QCOMPARE(value("H"), QStringLiteral("'437'"));
        // L is 1,218.75 from special case 3 (see poolCases), shown in whole dollars as 1,219.
        QCOMPARE(value("L"), QStringLiteral("'1,219'"));
        QCOMPARE(value("O"), QStringLiteral("' '"));
        QCOMPARE(value("Q"), QStringLiteral("' '"));
        QCOMPARE(value("R"), QStringLiteral("'YES'"));
        // Each amount has a number twin in whole dollars for the spreadsheet.
        QCOMPARE(value("B_Dollars"), QStringLiteral("7200"));
        // The twin of a blank amount is 0, not a blank.
        QCOMPARE(value("Q_Dollars"), QStringLiteral("0"));
        // Negative amounts go in parentheses with cents dropped: -1,234.50 shows as (1,234).
        QCOMPARE(TaxReturnDollars(*Money::parse(u"-1234.5")), QStringLiteral("(1,234)"));
        // A half goes up in both directions here: -1234.5 becomes -1234 and 1235.5 becomes 1236.
        QCOMPARE(TaxReturnWholeDollars(*Money::parse(u"-1234.5")), -1234);
        QCOMPARE(TaxReturnWholeDollars(*Money::parse(u"1235.5")), 1236);
    }

    void poolCases()
    {
        ReportParameters p;
        ResetReportParameters(p, m_file->state());
        test::RecordingPrecomputation runs;
        // Renders a single value as name=text; any other count gives a sentinel string, so a wrong
        // count shows in the comparison.
        auto only = [](const PlaceholderValues &v) {
            return v.size() == 1 ? v[0].name + u'=' + PlaceholderText(v[0]) : QStringLiteral("<not one value>");
        };
        // Case 3 gives L as the raw count of 1,218.75, the same amount the schedule shows as
        // 1,219.
        QCOMPARE(only(ComputeSpecialCase(3, *m_file, runs, p, QString())),
                 QStringLiteral("L=") + QString::number(Money::parse(u"1218.75")->raw()));
        // Case 6 reads the opening balance of the 2015 year, 900.
        p.year = 2015;
        QCOMPARE(only(ComputeSpecialCase(6, *m_file, runs, p, QString())),
                 QStringLiteral("DATAPoolOpeningBalance=") + QString::number(Money::fromUnits(900).raw()));
        // General pool: 1,500 + 2,000 - 400 = 3,100 before depreciation, above the threshold: shown as stored.
        const PlaceholderValues general = ComputeSpecialCase(4, *m_file, runs, p, QString());
        // The second value is the flag the comment above describes: 1 for a pool over the
        // threshold.
        QCOMPARE(PlaceholderText(general.value(1)), QStringLiteral("1"));
        // Long life pool with the full option: 800 - 40 = 760 before depreciation is below 1,000.
        SystemSettings s = m_file->settings();
        s.longLifePoolFull = true;
        m_file->saveSettings(s);
        // The long life pool's 760 is below 1,000, so its flag is 0.
        QCOMPARE(PlaceholderText(ComputeSpecialCase(5, *m_file, runs, p, QString()).value(1)), QStringLiteral("0"));
        // Cases 3 to 6 run no pre-computation.
        QVERIFY(runs.calls.isEmpty());
        // An empty start date is passed on as 01/01/1900; case 7 runs the insurance depreciation
        // and returns no placeholders.
        p.dateFrom = Day();
        p.dateTo = Day::fromYmd(2016, 6, 30);
        QVERIFY(ComputeSpecialCase(7, *m_file, runs, p, QString()).isEmpty());
        QCOMPARE(runs.calls, QStringList{"depreciateForInsurance 01/01/1900 30/06/2016"});
        runs.calls.clear();
        // Case 2 depreciates to dateTo on the tax side only; its returned values are not checked.
        ComputeSpecialCase(2, *m_file, runs, p, QString());
        QCOMPARE(runs.calls, QStringList{"depreciateToDate 30/06/2016 book=0 tax=1"});
    }
};

FX_TEST_MAIN(TestRunReport)
#include "tst_runreport.moc"
