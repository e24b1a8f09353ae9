// The report windows: the "Report Filters" dialog, the "Reports" list, the Reports menu, the
// preview, the export and spreadsheet dialogs and the debug window.
#include "reportfixture.h"
#include "testsupport.h"

#include "reports/renderer.h"
#include "reports/reportcatalogue.h"
#include "store/conversions.h"
#include "store/folders.h"
#include "ui/common/debugwindow.h"
#include "ui/reports/exportexceldialog.h"
#include "ui/reports/exportreportdialog.h"
#include "ui/reports/lookupfield.h"
#include "ui/reports/reportfiltersdialog.h"
#include "ui/reports/reportlistwindow.h"
#include "ui/reports/reportpreviewwindow.h"
#include "ui/reports/reportsdesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

using namespace fx;
using namespace fx::ui;

namespace {

// Builds a catalogue entry titled "Some Report" that asks exactly the space-separated flags named
// in flags, with reportLevels levels. Each name must be one AskFlagFromName recognises, because
// its result is dereferenced without a check. An empty string yields an entry that asks nothing.
ReportEntry asking(const QString &flags, int levels = 0)
{
    ReportEntry e;
    e.title = QStringLiteral("Some Report");
    for (const QString &name : flags.split(u' ', Qt::SkipEmptyParts))
        e.ask[std::size_t(*AskFlagFromName(name))] = true;
    // Reconciliation follows SelectedLocation, so the filters dialog switches to its
    // reconciliation wording whenever that flag is asked, as reconciliationVariant checks.
    e.reconciliation = e.asks(Ask::SelectedLocation);
    e.reportLevels = levels;
    return e;
}

// Returns the visible panels, always in the fixed order of names below and not in the order the
// dialog lays them out. The expected lists in filterPanels_data must follow this order. Every name
// must have a panel in the dialog, since panel() is dereferenced directly.
QStringList shownPanels(const ReportFiltersDialog &d)
{
    static const QStringList names = {"Group", "Card", "BookNotionalActual", "DateRange", "Period", "ReportLevel",
                                      "AssetRange", "Months", "BookTax", "AssetList", "Journals", "Transactions",
                                      "CardType", "HeaderSort", "CardIdentifiers", "DepnMethod"};
    QStringList out;
    for (const QString &n : names) {
        // isHidden is used because the dialog is never shown here. isVisible would be false for
        // every panel of an unshown window, while isHidden reflects only whether the dialog hid
        // that panel itself.
        if (!d.panel(n)->isHidden())
            out << n;
    }
    return out;
}

// Collects the captions of all radio buttons under the box, in the order findChildren yields them.
// The comparisons in reconciliationVariant depend on that order as well as on the texts.
QStringList radioTexts(QGroupBox *box)
{
    QStringList out;
    for (QRadioButton *b : box->findChildren<QRadioButton *>())
        out << b->text();
    return out;
}

// Finds a radio button by its exact caption, trailing colon included (for example "Asset Range:").
// Returns nullptr when no button matches.
QRadioButton *radio(QGroupBox *box, const QString &text)
{
    for (QRadioButton *b : box->findChildren<QRadioButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in declaration order, and all of them share the one fixture file
// built in initTestCase. The dialogs and windows read m_file directly or through the report
// environment.
class TestReportWindows : public QObject
{
    Q_OBJECT

private:
    // Holds the fixture's folder, which must outlive m_file because the file lives inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;

    // Runs the report against the fixture with a fresh prompter, front end and precomputation
    // recorder. It returns the prepared report the front end received last, or nullptr when
    // RunReport fails. The parameters are reset as of 1 June 2016, so the rows do not depend on
    // the real date.
    std::shared_ptr<PreparedReport> runPreview(const QString &title)
    {
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        test::RecordingPrecomputation runs;
        ReportParameters p;
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2016, 6, 1));
        ReportRunContext c{*m_file, SharedReportCatalogue(), p, prompter, frontEnd, &runs, false};
        if (!RunReport(c, title, true, false, true, false))
            return nullptr;
        return frontEnd.last;
    }

private slots:
    // Builds the fixture file, loads the report catalogue that SharedReportCatalogue serves, and
    // installs an environment whose currentFile hands out m_file. Code run through the
    // environment, such as RunDesktopReport in the last test, reaches the fixture that way. The
    // lambda captures this, so it returns whatever m_file holds when it is called.
    void initTestCase()
    {
        m_file = test::MakeReportFixture(m_dir.path());
        QVERIFY(m_file);
        ScriptedPrompter prompter;
        QVERIFY(LoadReportsAtStart(prompter, false));
        ReportEnvironment env;
        env.currentFile = [this] { return m_file.get(); };
        SetReportEnvironment(env);
    }

    // Each row gives the flags asked and the panels expected in view. A single flag can show
    // several panels: SelectedLocation alone shows Card, BookNotionalActual and BookTax. Flags can
    // also share a panel: DepreciatedPeriod and ReportLevel show ReportLevel and Months.
    void filterPanels_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("panels");
        QTest::newRow("asset list") << "SelectedGroup SelectedAsset AssetListSelectAssets BookTax"
                                    << QStringList{"Group", "AssetRange", "BookTax", "AssetList"};
        QTest::newRow("location") << "SelectedLocation" << QStringList{"Card", "BookNotionalActual", "BookTax"};
        QTest::newRow("dates") << "DepreciatedTo MonthTo DateRange Months" << QStringList{"DateRange", "Period", "Months"};
        QTest::newRow("period") << "DepreciatedPeriod ReportLevel" << QStringList{"ReportLevel", "Months"};
        QTest::newRow("journals") << "Journals Transactions CardType AssetListSelectedHeaderSort"
                                  << QStringList{"Journals", "Transactions", "CardType", "HeaderSort"};
        QTest::newRow("cards") << "CardTypeIdentifiers SelectedCard DepnMethod BookNotionalActual"
                               << QStringList{"Card", "BookNotionalActual", "CardIdentifiers", "DepnMethod"};
    }

    // Every row is built with two report levels. Besides the panels, the window title and the
    // caption label holding the entry's title are checked.
    void filterPanels()
    {
        QFETCH(QString, flags);
        QFETCH(QStringList, panels);
        ReportParameters p;
        ReportFiltersDialog d(asking(flags, 2), *m_file, p);
        QCOMPARE(shownPanels(d), panels);
        QCOMPARE(d.windowTitle(), QStringLiteral("Report Filters"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("caption"))->text(), QStringLiteral("Some Report"));
    }

    // The same panels change their titles and choices when the entry is a reconciliation. The
    // plain dialog below asks the flags directly and so shows the ordinary book, tax and card
    // wording.
    void reconciliationVariant()
    {
        ReportParameters p;
        ReportFiltersDialog d(asking(QStringLiteral("SelectedLocation")), *m_file, p);
        QCOMPARE(d.panel(QStringLiteral("BookNotionalActual"))->title(), QStringLiteral("Group by"));
        QCOMPARE(radioTexts(d.panel(QStringLiteral("BookNotionalActual"))), (QStringList{"Location Booked", "Location Found"}));
        QCOMPARE(radioTexts(d.panel(QStringLiteral("BookTax"))),
                 (QStringList{"All Assets", "Assets Reconciled", "Assets Not Reconciled"}));
        QCOMPARE(radioTexts(d.panel(QStringLiteral("Card"))), (QStringList{"All Locations", "Selected Location"}));
        ReportFiltersDialog plain(asking(QStringLiteral("BookTax BookNotionalActual SelectedCard")), *m_file, p);
        QCOMPARE(radioTexts(plain.panel(QStringLiteral("BookTax"))), (QStringList{"Asset Book Values", "Asset Tax Values"}));
        QCOMPARE(radioTexts(plain.panel(QStringLiteral("BookNotionalActual"))),
                 (QStringList{"Asset Book Values", "Asset Notional Values", "Asset Actual Values"}));
        QCOMPARE(radioTexts(plain.panel(QStringLiteral("Card"))), (QStringList{"All Cards", "Selected Card"}));
    }

    // The dialog shows the answers, and OK stores what it shows for the flags asked.
    void okStoresTheAnswers()
    {
        // Parameters are reset as of 10 September 2015. That gives a depreciation date in
        // September of the year ending 30 June 2016.
        ReportParameters p;
        ResetReportParameters(p, m_file->state(), Day::fromYmd(2015, 9, 10));
        // A non-default tax setting before the dialog opens shows that the dialog reads its
        // starting state from p.
        p.bookTax = 1;
        ReportFiltersDialog d(asking(QStringLiteral("BookTax SelectedGroup SelectedAsset DepreciatedTo ReportLevel"), 3), *m_file, p);
        d.open();
        QVERIFY(radio(d.panel(QStringLiteral("BookTax")), QStringLiteral("Asset Tax Values"))->isChecked());
        // The strip counts from July, so July is 0, August is 1 and September is 2.
        QCOMPARE(d.monthStrip()->selectedCell(), 2); // September of a July year
        QCOMPARE(d.levelCells()->currentColumn(), 2);

        radio(d.panel(QStringLiteral("BookTax")), QStringLiteral("Asset Book Values"))->setChecked(true);
        auto *group = d.panel(QStringLiteral("Group"))->findChild<LookupField *>();
        // The text is set and editingFinished is emitted by hand, because QLineEdit::setText does
        // not emit that signal. The lower-case text is later stored as "Motor Vehicles" with
        // sequence 2. The lookup therefore matches regardless of case and stores the register's
        // spelling.
        group->lineEdit()->setText(QStringLiteral("motor vehicles"));
        emit group->lineEdit()->editingFinished();
        // Entering a group also moves the panel's choice to the selected-group option, without a
        // click on the radio button.
        QVERIFY(radio(d.panel(QStringLiteral("Group")), QStringLiteral("Selected Asset Group:"))->isChecked());
        const QList<LookupField *> assets = d.panel(QStringLiteral("AssetRange"))->findChildren<LookupField *>();
        // The asset is typed as its zero-padded display ID. Its note ("Laptop computer") appears
        // as a label in the panel, and the stored ID is "300".
        assets[0]->lineEdit()->setText(QStringLiteral("0000000300"));
        emit assets[0]->lineEdit()->editingFinished();
        QVERIFY(radio(d.panel(QStringLiteral("AssetRange")), QStringLiteral("Asset Range:"))->isChecked());
        QStringList notes;
        for (QLabel *l : d.panel(QStringLiteral("AssetRange"))->findChildren<QLabel *>())
            notes << l->text();
        QVERIFY(notes.contains(QStringLiteral("Laptop computer")));
        // A click on the strip's eleventh cell (May).
        d.monthStrip()->resize(480, 24);
        QTest::mouseClick(d.monthStrip(), Qt::LeftButton, {}, QPoint(10 * 40 + 5, 10));
        QCOMPARE(d.monthStrip()->selectedCell(), 10);
        // Column 0 of the level cells is stored below as reportLevelOf3 = 1.
        d.levelCells()->setCurrentCell(0, 0);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(p.bookTax, 0);
        QCOMPARE(p.groupName, QStringLiteral("Motor Vehicles"));
        QCOMPARE(p.groupSeq, 2);
        QCOMPARE(p.assetIdFrom, QStringLiteral("300"));
        QCOMPARE(p.depreciatedTo, Day::fromYmd(2016, 5, 31));
        QCOMPARE(p.reportLevelOf3, 1);
    }

    // The Defaults button writes straight into p, before any accept. The later reject therefore
    // leaves journals at 0, and the radio buttons follow the reset value.
    void defaultsButtonResets()
    {
        ReportParameters p;
        ResetReportParameters(p, m_file->state());
        p.journals = 2;
        ReportFiltersDialog d(asking(QStringLiteral("Journals")), *m_file, p);
        d.open();
        // A journals value of 2 is shown as the "Transaction Journals" choice, and 0 as "All
        // Journals".
        QVERIFY(radio(d.panel(QStringLiteral("Journals")), QStringLiteral("Transaction Journals"))->isChecked());
        d.findChild<QPushButton *>(QStringLiteral("defaults"))->click();
        QCOMPARE(p.journals, 0);
        QVERIFY(radio(d.panel(QStringLiteral("Journals")), QStringLiteral("All Journals"))->isChecked());
        d.reject();
    }

    // The main window is moved and shown so that mapToGlobal gives real screen coordinates. With
    // argument 2, the dialog lands at the point (74, 110) of the main window.
    void dialogPlacement()
    {
        QWidget main;
        main.move(100, 100);
        main.show();
        ReportParameters p;
        ReportFiltersDialog d(asking(QStringLiteral("BookTax")), *m_file, p);
        d.placeFor(&main, 2);
        QCOMPARE(d.pos(), main.mapToGlobal(QPoint(28 + 46, 64 + 46)));
    }

    // At 240 pixels each of the 12 cells is 20 wide. x = 19 is still cell 0, x = 20 starts cell 1,
    // and x = 500, past the end, is clamped to the last cell, 11.
    void monthStripFill()
    {
        MonthStrip strip(FinancialYearMonthNames(7));
        strip.resize(240, 20);
        QCOMPARE(strip.cellAt(0), 0);
        QCOMPARE(strip.cellAt(19), 0);
        QCOMPARE(strip.cellAt(20), 1);
        QCOMPARE(strip.cellAt(500), 11);
        strip.setSelectedCell(3);
        const QImage image = strip.grab().toImage();
        // With cell 3 selected, the fill also covers earlier cells: x = 30 lies in cell 1 and is
        // filled. x = 103 lies in cell 5, past the selection, and is not.
        QCOMPARE(QColor(image.pixel(30, 10)), QColor(0x00, 0x40, 0x80)); // filled cell
        QVERIFY(QColor(image.pixel(5 * 20 + 3, 10)) != QColor(0x00, 0x40, 0x80));
        // The argument is the number of the year's first month, so 7 starts the names at July.
        QCOMPARE(FinancialYearMonthNames(7).first(), QStringLiteral("Jul"));
    }

    // Column 1 of each grid holds the title, and column 2 stays hidden. The tab order checked here
    // also fixes the index 3 used for the Pools tab in poolReportsFollowTheEras.
    void reportListTabs()
    {
        ReportListWindow w(SharedReportCatalogue(), m_file->state());
        QCOMPARE(w.windowTitle(), QStringLiteral("Reports"));
        QStringList tabs;
        for (int i = 0; i < w.tabs()->count(); ++i)
            tabs << w.tabs()->tabText(i);
        QCOMPARE(tabs, (QStringList{"Asset", "Card File", "Journal", "Pools", "Maintenance", "Tax"}));
        QVERIFY(w.titlesOnTab(QStringLiteral("Journal")).contains(QStringLiteral("Trial Balance")));
        QCOMPARE(w.grid(0)->item(0, 1)->text(), QStringLiteral("Asset Report"));
        QVERIFY(w.grid(0)->isColumnHidden(2));

        QStringList acted;
        // Records each action as its enum value and the report title. The expected list below
        // shows display = 0, print = 1, spreadsheet = 2 and filters = 3.
        w.onAction = [&acted](ReportListWindow::Action a, const QString &title) { acted << QStringLiteral("%1 %2").arg(int(a)).arg(title); };
        QVERIFY(w.selectReport(QStringLiteral("Trial Balance")));
        QCOMPARE(w.descriptionLabel()->text(), SharedReportCatalogue().find(QStringLiteral("Trial Balance"))->description);
        QVERIFY(w.filtersButton()->isEnabled());
        QVERIFY(w.excelButton()->isEnabled());
        // The window is shown and events are processed so that the layout has run. Otherwise the
        // button positions compared below would be meaningless.
        w.resize(640, 480);
        w.show();
        QCoreApplication::processEvents();
        const QPoint displayAt = w.displayButton()->pos();
        const QPoint printAt = w.printButton()->pos();
        QVERIFY(w.selectReport(QStringLiteral("Session Report")));
        QCoreApplication::processEvents();
        // Without filters the button is greyed, and no button moves.
        QVERIFY(!w.filtersButton()->isEnabled());
        QVERIFY(!w.filtersButton()->isHidden());
        QCOMPARE(w.displayButton()->pos(), displayAt);
        QCOMPARE(w.printButton()->pos(), printAt);
        // Every report goes to a spreadsheet.
        QVERIFY(w.excelButton()->isEnabled());
        // Session Report has no filters. The filters button is clicked only after Asset List is
        // selected, because QAbstractButton::click does nothing on a disabled button.
        w.displayButton()->click();
        w.printButton()->click();
        QVERIFY(w.selectReport(QStringLiteral("Asset List")));
        w.excelButton()->click();
        w.filtersButton()->click();
        QCOMPARE(acted, (QStringList{"0 Session Report", "1 Session Report", "2 Asset List", "3 Asset List"}));

        // Opened from the Reports chooser: the tab of the type picked.
        w.setArgument(QStringLiteral("Tax"));
        QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), QStringLiteral("Tax"));
        w.setArgument(QStringLiteral("Journal"));
        QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), QStringLiteral("Journal"));
    }

    // The reports of each pool show only in the years and kinds of business where that pool
    // exists, alike in the Reports menu and in the report list ("Index to Reports").
    void poolReportsFollowTheEras_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("largeBusiness");
        QTest::addColumn<bool>("sbe");
        QTest::addColumn<QStringList>("pools");
        const QStringList general{"Asset List for General SBE Pool", "General SBE Pool Summary"};
        const QStringList longLife{"Asset List for Long Life SBE Pool", "Long Life SBE Pool Summary"};
        const QStringList lowValue{"Asset List for Low Value Pool", "Low-Value Pool Statement", "Low-Value Pool Summary"};
        const QStringList software{"Asset List for Software Pool", "Software Pool Summary"};
        const QStringList journal{"Pool Journal"};
        QTest::newRow("2024-25 SBE") << 2025 << false << true << general + software + journal;
        QTest::newRow("2011-12 SBE") << 2012 << false << true << general + longLife + software + journal;
        QTest::newRow("2024-25 other business") << 2025 << false << false << lowValue + software + journal;
        QTest::newRow("2024-25 large business") << 2025 << true << false << lowValue + software + journal;
        QTest::newRow("2001-02 large business") << 2002 << true << false << lowValue + software + journal;
        QTest::newRow("2000-01 small business") << 2001 << false << false << QStringList{};
    }
    // The test works on a copy of the file's state, so the shared file is not changed. ThisYear is
    // recomputed with RegimeFor so the regime agrees with the altered year and business kind.
    void poolReportsFollowTheEras()
    {
        QFETCH(int, year);
        QFETCH(bool, largeBusiness);
        QFETCH(bool, sbe);
        QFETCH(QStringList, pools);
        OpenFileState state = m_file->state();
        state.CurrentYear = year;
        state.LargeBusiness = largeBusiness;
        state.IsSbe = sbe;
        state.ThisYear = RegimeFor(year, state.LastMonth, largeBusiness);

        ReportListWindow list(SharedReportCatalogue(), state);
        QStringList listed = list.titlesOnTab(QStringLiteral("Pools"));
        // Both sides are sorted, because only the set of pool reports matters here and not their
        // order.
        listed.sort();
        QStringList expected = pools;
        expected.sort();
        QCOMPARE(listed, expected);
        QCOMPARE(list.tabs()->isTabEnabled(3), !pools.isEmpty());

        QMenu menu;
        // A freshly built menu shows every report. UpdateReportsMenu hides the ones the state
        // excludes, so only visible actions are counted.
        BuildReportsMenu(&menu);
        ScriptedPrompter prompter;
        UpdateReportsMenu(&menu, state, prompter);
        QStringList shown;
        for (QAction *a : menu.findChild<QMenu *>(QStringLiteral("reports:Pools"))->actions())
            if (a->isVisible())
                shown << a->text();
        shown.sort();
        QCOMPARE(shown, expected);
        // The other menus show the same reports as the list's other tabs.
        for (const QString &type : ReportTypes()) {
            QStringList inMenu;
            for (QAction *a : menu.findChild<QMenu *>(QStringLiteral("reports:") + type)->actions())
                if (a->isVisible())
                    inMenu << UnescapeCaption(a->text());
            QCOMPARE(inMenu, list.titlesOnTab(type));
        }
    }

    // The report dates default to today's month while the file's year runs, and to its year end
    // once the year is over or before it starts.
    void reportDatesDefault_data()
    {
        QTest::addColumn<Day>("today");
        QTest::addColumn<Day>("depreciatedTo");
        const Day yearEnd = Day::fromYmd(2016, 6, 30);
        QTest::newRow("in the year") << Day::fromYmd(2015, 9, 10) << Day::fromYmd(2015, 9, 30);
        QTest::newRow("its last day") << yearEnd << yearEnd;
        QTest::newRow("the year is over") << Day::fromYmd(2025, 12, 13) << yearEnd;
        QTest::newRow("before the year") << Day::fromYmd(2015, 3, 1) << yearEnd;
    }
    // The depreciation date, the end date and the month number all come from the same reset date.
    void reportDatesDefault()
    {
        QFETCH(Day, today);
        QFETCH(Day, depreciatedTo);
        QCOMPARE(m_file->state().FinYearEnd, Day::fromYmd(2016, 6, 30));
        ReportParameters p;
        ResetReportParameters(p, m_file->state(), today);
        QCOMPARE(p.depreciatedTo, depreciatedTo);
        QCOMPARE(p.dateTo, depreciatedTo);
        QCOMPARE(p.monthToNumber, depreciatedTo.month());
    }

    // The top-level actions are the type submenus, one per report type.
    void reportsMenu()
    {
        QMenu menu;
        BuildReportsMenu(&menu);
        QStringList types;
        for (QAction *a : menu.actions())
            types << a->text();
        // Submenus in the order their types first occur in the title-sorted catalogue
        // ("Account List" comes first).
        QCOMPARE(types.first(), QStringLiteral("Journal"));
        QCOMPARE(types.size(), ReportTypes().size());
        QMenu *pools = menu.findChild<QMenu *>(QStringLiteral("reports:Pools"));
        QVERIFY(pools);
        QAction *lowValue = nullptr;
        for (QAction *a : pools->actions()) {
            if (a->text() == u"Low-Value Pool Summary")
                lowValue = a;
        }
        QVERIFY(lowValue);
        // Each report action carries the index of its entry in the catalogue as data.
        QCOMPARE(SharedReportCatalogue().entries().at(lowValue->data().toInt()).title, QStringLiteral("Low-Value Pool Summary"));
        ScriptedPrompter prompter;
        OpenFileState state = m_file->state();
        UpdateReportsMenu(&menu, state, prompter);
        // A run over the freshly built menu must report nothing, so the single message below comes
        // only from the stray item.
        QVERIFY(prompter.messages.isEmpty());
        // A menu item without a catalogue entry is reported and the loop goes on.
        menu.findChild<QMenu *>(QStringLiteral("reports:Tax"))->addAction(QStringLiteral("Stray"))->setData(9999);
        UpdateReportsMenu(&menu, state, prompter);
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("Error loading reports to menu: \nNo report for the menu item \"Stray\".")});
    }

    // The preview shows a prepared report in pages, with a zoom list, page navigation and a status
    // line.
    void previewWindow()
    {
        const auto report = runPreview(QStringLiteral("Asset History"));
        QVERIFY(report);
        ReportPreviewWindow w(report);
        w.resize(900, 700);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Report - Asset History"));
        QStringList zooms;
        for (int i = 0; i < w.zoomList()->count(); ++i)
            zooms << w.zoomList()->itemText(i);
        // The last zoom entry's text ends with a space. The exact text is what setCurrentText must
        // use further down.
        QCOMPARE(zooms, (QStringList{"200%", "150%", "100%", "75%", "50%", "25%", "Page Width", "Whole Page "}));
        QCOMPARE(w.zoomList()->currentText(), QStringLiteral("Page Width"));
        QVERIFY(w.pageCount() >= 2);
        QCOMPARE(w.statusText(), QStringLiteral("Page 1 of %1").arg(w.pageCount()));
        // Moving to the next page from the last page, or to the prior page from the first, leaves
        // the page unchanged.
        w.lastPage();
        QCOMPARE(w.currentPage(), w.pageCount() - 1);
        w.nextPage();
        QCOMPARE(w.currentPage(), w.pageCount() - 1);
        w.firstPage();
        w.priorPage();
        QCOMPARE(w.currentPage(), 0);
        w.zoomList()->setCurrentText(QStringLiteral("100%"));
        // At 100% one point becomes one seventy-second of an inch at the screen's logical
        // resolution. For example, at 96 dpi the scale is 96 / 72 ≈ 1.33.
        QCOMPARE(w.scale(), w.logicalDpiX() / 72.0);
        w.zoomList()->setCurrentText(QStringLiteral("Whole Page "));
        // Whole Page scales the page height to fit the window, which was resized to 700 pixels
        // high.
        QVERIFY(w.pages().pageSizePoints().height() * w.scale() <= 700);
        QVERIFY(!w.isPrinting());
        QVERIFY(w.findChild<QPushButton *>()->isVisible());
        w.close();
    }

    // Measured a few rows a step, the preview says so until its widths are known, then shows
    // its first page before the counting ends (the widths from the widest rows of a flat
    // report, or from the whole body of one with groups); the last page waits for the count,
    // and the pages are those of the whole layout. Cancel stops the counting and a page not
    // counted yet counts again; closing mid-way stops it for good.
    void previewCountsAsItGoes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("flat") << QStringLiteral("Asset List");
        QTest::newRow("groups") << QStringLiteral("Asset History");
    }

    // The scope guard sets the measuring step back to (25, 200) whenever the function returns,
    // including an early return from a failed check. Later tests therefore see those values.
    void previewCountsAsItGoes()
    {
        QFETCH(QString, title);
        ReportPreviewWindow::setMeasuringStep(0, 5);
        auto restore = qScopeGuard([] { ReportPreviewWindow::setMeasuringStep(25, 200); });
        auto report = runPreview(title);
        QVERIFY(report);
        // Long enough to count in many steps: the fixture's rows over and over.
        const DataRows rows = report->main.rows;
        while (report->main.rowCount() < 300)
            report->main.rows << rows;
        const PagedReport whole = PagedReport::layOut(BuildReportBody(*report));
        auto *w = new ReportPreviewWindow(report);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<ReportPreviewWindow> alive(w);
        w->show();
        // Right after show nothing has been counted yet, and the status line says the report is
        // being measured.
        QCOMPARE(w->pageCount(), 0);
        QVERIFY(w->statusText().startsWith(u"Measuring the report: "));
        // Events are processed until the first page exists or the count ends. The check that
        // follows then requires that the first page came before the end.
        while (w->pageCount() == 0 && !w->measured())
            QCoreApplication::processEvents();
        QVERIFY(!w->measured());
        // The plus after the count marks a page total that is still growing.
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("pageLine"))->text(), QStringLiteral("Page 1 of %1+").arg(w->pageCount()));
        QPushButton *cancel = nullptr;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == u"&Cancel")
                cancel = b;
        QVERIFY(cancel->isEnabled());
        // After Cancel the count must stay where it stopped for 30 ms of events.
        cancel->click();
        const int counted = w->pageCount();
        QTest::qWait(30);
        QCOMPARE(w->pageCount(), counted);
        QVERIFY(!w->measured());

        // Asking for the last page starts the counting again. QTRY_VERIFY waits for it to finish,
        // and then the total must equal that of the reference layout.
        w->lastPage();
        QTRY_VERIFY(w->measured());
        QCOMPARE(w->pageCount(), whole.pageCount());
        QCOMPARE(w->currentPage(), whole.pageCount() - 1);
        QCOMPARE(w->statusText(), QStringLiteral("Page %1 of %1").arg(whole.pageCount()));
        for (int page = 0; page < whole.pageCount(); ++page) {
            // The same pages but for the minute they were printed at.
            QStringList a = w->pages().pageTexts(page), b = whole.pageTexts(page);
            a.removeLast();
            b.removeLast();
            QCOMPARE(a, b);
        }
        w->close();
        // WA_DeleteOnClose deletes the window through deleteLater. Delivering the deferred deletes
        // makes that happen now, so the QPointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());

        // Closed while counting, with the window the report's last holder.
        w = new ReportPreviewWindow(std::move(report));
        w->setAttribute(Qt::WA_DeleteOnClose);
        alive = w;
        w->show();
        QTest::qWait(5);
        QVERIFY(!w->measured());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
        // Processes events for a while after the deletion. Any step of the count still queued
        // therefore runs with the window already gone.
        QTest::qWait(20);
    }

    // Inside the document area: the first page opens at the page width the later pages get,
    // and Close takes the whole document window with it.
    void previewInDocumentArea()
    {
        // The sub window is sized to the whole viewport. The page widget's width is taken once the
        // area is exposed, and it must stay the same on the next page.
        QMdiArea area;
        area.resize(1280, 760);
        area.show();
        auto *w = new ReportPreviewWindow(runPreview(QStringLiteral("Asset History")));
        QPointer<QMdiSubWindow> sub = area.addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setGeometry(QRect(QPoint(0, 0), area.viewport()->size()));
        sub->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget *page = w->findChild<QScrollArea *>()->widget();
        const int firstWidth = page->width();
        QVERIFY(firstWidth > area.width() / 2);
        w->nextPage();
        QCOMPARE(page->width(), firstWidth);
        QPushButton *close = nullptr;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == u"C&lose")
                close = b;
        QVERIFY(close);
        // The button's caption carries a mnemonic. Clicking it closes the whole sub window, which
        // WA_DeleteOnClose then deletes.
        close->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(sub.isNull());
        QVERIFY(area.subWindowList().isEmpty());
    }

    // The filters' asset fields read the register as the user types: the asset of a display
    // ID, the completions of a start, and the chooser's matches of a part of an ID or a name,
    // read a part at a time.
    void assetLookupReadsOnDemand()
    {
        // A lookup finds an asset only by its full display ID: "300" alone finds nothing. The same
        // record can also be found by its sequence key.
        const LookupSource source = AssetLookupSource(*m_file);
        const auto laptop = source.find(QStringLiteral("0000000300"));
        QVERIFY(laptop);
        QCOMPARE(laptop->note, QStringLiteral("Laptop computer"));
        QVERIFY(!source.find(QStringLiteral("300")));
        QCOMPARE(source.ofKey(laptop->seq)->text, laptop->text);
        QStringList texts;
        // Completions of a start are sorted and all begin with it. The second argument caps how
        // many are read: an empty start with a cap of 2 returns exactly 2.
        for (const LookupRecord &r : source.complete(QStringLiteral("000000030"), 50))
            texts << r.text;
        QVERIFY(texts.contains(laptop->text));
        QVERIFY(std::is_sorted(texts.begin(), texts.end()));
        for (const QString &t : texts)
            QVERIFY2(t.startsWith(QStringLiteral("000000030")), qPrintable(t));
        QCOMPARE(source.complete(QString(), 2).size(), 2);

        // Read two assets at a time, the parts together hold every asset once.
        QStringList all;
        QVariant after;
        int parts = 0;
        // Each scan returns up to two matches and the point it reached. That point is passed back
        // in as after, and a null point ends the loop. The limit of 1000 parts bounds the loop if
        // the end is never reached.
        do {
            const LookupPart part = source.scan(QString(), after, 2);
            for (const LookupRecord &r : part.matches)
                all << r.text;
            after = part.reached;
            ++parts;
        } while (!after.isNull() && parts < 1000);
        // The parts together must hold exactly the assets this query counts, each one only once.
        QCOMPARE(all.size(), int(m_file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Asset_Type = 128"))));
        QCOMPARE(all.removeDuplicates(), qsizetype(0));
        QVERIFY(parts > 1);

        // "APTOP" appears inside the name "Laptop computer" in different case. The chooser reads
        // in the background and, with one match, picks it.
        RecordChooser chooser(QStringLiteral("Choose an Asset"), source, QStringLiteral("APTOP"));
        QTRY_VERIFY(!chooser.reading());
        QCOMPARE(chooser.chosen()->seq, laptop->seq);
        RecordChooser none(QStringLiteral("Choose an Asset"), source, QStringLiteral("no such asset%"));
        QTRY_VERIFY(!none.reading());
        QVERIFY(!none.chosen());

        // Typing offers the completions read for what was typed.
        LookupField field(QStringLiteral("Choose an Asset"));
        field.setSource(source);
        field.show();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("000000030"));
        QCOMPARE(field.lineEdit()->completer()->currentCompletion(), texts.first());
    }

    void exportDialogAndDestinations()
    {
        const auto report = runPreview(QStringLiteral("Asset List"));
        const ReportBody body = BuildReportBody(*report);
        const PagedReport pages = PagedReport::layOut(body);
        // The number 7 is passed both to the dialog and to every export. It also names the
        // temporary folder that the Application and Email exports use.
        ExportReportDialog d(*report, body, pages, 7);
        QCOMPARE(d.formatList()->itemText(0), QStringLiteral("PDF File"));
        QCOMPARE(d.destinationList()->count(), 3);
        QCOMPARE(ExportReportDialog::destinationEntries(), (QStringList{"Disk File", "Application", "Email"}));

        QTemporaryDir dir;
        QStringList asked, opened, mailed;
        ExportServices services;
        // The chooser returns a path without a suffix. The export adds the format's suffix, which
        // gives "chosen.htm".
        services.chooseFile = [&](const QString &, const QString &name, const QString &filter, const QString &suffix,
                                  const QString &title) {
            asked << name << filter << suffix << title;
            return dir.filePath(QStringLiteral("chosen"));
        };
        services.openFile = [&](const QString &path) {
            opened << path;
            return true;
        };
        // The mail service reports failure. The export still returns the written file and then
        // tells the user about the mail program.
        services.mailFile = [&](const QString &path, const QString &subject) {
            mailed << path << subject;
            return false;
        };
        ScriptedPrompter prompter;
        QCOMPARE(ExportReportTo(*report, body, pages, ReportExportFormat::Html, ExportDestination::DiskFile, 7, prompter, services),
                 QStringList{dir.filePath(QStringLiteral("chosen.htm"))});
        QCOMPARE(asked, (QStringList{"Asset List.htm", "HTML Document (*.htm)", "htm", "Export report to ..."}));
        QCOMPARE(prompter.messages.last(), QStringLiteral("The report was saved to %1.").arg(dir.filePath(QStringLiteral("chosen.htm"))));
        // An existing file is replaced only after Yes.
        prompter.answers = {Answer::No};
        QVERIFY(ExportReportTo(*report, body, pages, ReportExportFormat::Html, ExportDestination::DiskFile, 7, prompter, services).isEmpty());
        QCOMPARE(prompter.questions, QStringList{QStringLiteral("The file you have selected already exists.\nSelect YES if you "
                                                                "want to overwrite existing file, otherwise press NO.")});
        // Application and Email write to the run's temporary folder without asking a name.
        const QStringList app = ExportReportTo(*report, body, pages, ReportExportFormat::Pdf, ExportDestination::Application, 7, prompter, services);
        QCOMPARE(app, QStringList{TempFolder(QStringLiteral("7")) + QStringLiteral("Asset List.pdf")});
        QCOMPARE(opened, app);
        const QStringList mail = ExportReportTo(*report, body, pages, ReportExportFormat::Csv, ExportDestination::Email, 7, prompter, services);
        QCOMPARE(mailed, (QStringList{mail.first(), "Asset List"}));
        QVERIFY(prompter.messages.last().contains(u"no mail program could be started"));
    }

    // The report is run with different flags than in runPreview, and its prepared report feeds the
    // spreadsheet dialog. The dialog lists the report's fields, all selected at first.
    void excelDialog()
    {
        ScriptedPrompter prompter;
        test::RecordingFrontEnd frontEnd;
        test::RecordingPrecomputation runs;
        ReportParameters p;
        ResetReportParameters(p, m_file->state());
        ReportRunContext c{*m_file, SharedReportCatalogue(), p, prompter, frontEnd, &runs, false};
        QVERIFY(RunReport(c, QStringLiteral("Asset List"), false, true, false, false));
        ExportExcelDialog d(frontEnd.last, m_dir.path());
        QCOMPARE(d.windowTitle(), QStringLiteral("Export Data to Excel"));
        QCOMPARE(d.fieldList()->topLevelItemCount(), 7);
        QCOMPARE(d.fieldList()->topLevelItem(0)->text(1), QStringLiteral("Asset ID"));
        QVERIFY(!d.selection().contains(false));
        // Toggling field 1 clears its selection. setAll then clears and restores every field, so
        // the save below writes all fields.
        d.toggle(1);
        QCOMPARE(d.selection().value(1), false);
        d.setAll(false);
        QVERIFY(!d.selection().contains(true));
        d.setAll(true);

        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("open.xlsx"));
        // The temporary QFile objects create empty files. The second one, named after the first,
        // makes the save treat open.xlsx as open in another program.
        QFile(locked).open(QIODevice::WriteOnly);
        QFile(dir.filePath(QStringLiteral(".~lock.open.xlsx#"))).open(QIODevice::WriteOnly);
        QStringList offered;
        // The first answer points at the locked file. The save reports it and asks again, offering
        // that file's name, and the second answer, without a suffix, is saved as register.xlsx.
        QStringList answers = {locked, dir.filePath(QStringLiteral("register"))};
        // The name offered first comes from LastExtractName, and a successful save updates it to
        // the name written.
        LastExtractName() = QStringLiteral("Asset List.xlsx");
        const QString written = SaveExtract(frontEnd.last->main, d.plan(), d.selection(), QStringLiteral("Asset List"), dir.path(),
                                            prompter,
                                            [&](const QString &, const QString &name) {
                                                offered << name;
                                                return answers.takeFirst();
                                            },
                                            [](const QString &) { return true; });
        QCOMPARE(written, dir.filePath(QStringLiteral("register.xlsx")));
        QCOMPARE(offered, (QStringList{"Asset List.xlsx", "open.xlsx"}));
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("This file is currently open.\nClose the file and try again")});
        QCOMPARE(LastExtractName(), QStringLiteral("register.xlsx"));
        QVERIFY(QFile::exists(written));
        d.reject();
    }

    void debugWindow()
    {
        // Building the window also puts its text on the clipboard.
        DebugWindow w(QStringLiteral("SELECT 1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Debug"));
        QCOMPARE(w.text(), QStringLiteral("SELECT 1"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("SELECT 1"));
    }

    // A preview that opens while another window holds the activation (the report's progress
    // window, closing as the preview opens) is in front once the main window is active again,
    // not the window that was in front before.
    // Last: the report's depreciation writes to the shared file.
    void previewInFrontAfterProgressWindow()
    {
        // The test plugs a real main window and document area into the report environment. The
        // scope guard puts the previous environment back even if a check fails early.
        QWidget main;
        main.resize(1280, 800);
        auto *area = new QMdiArea(&main);
        area->resize(main.size());
        const ReportEnvironment before = CurrentReportEnvironment();
        ReportEnvironment env = before;
        env.mainWindow = &main;
        env.documentArea = area;
        SetReportEnvironment(env);
        const auto restore = qScopeGuard([&] { SetReportEnvironment(before); });
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QMdiSubWindow *reports = area->addSubWindow(new QLabel(QStringLiteral("Reports")));
        reports->show();
        area->setActiveSubWindow(reports);
        QCOMPARE(area->activeSubWindow(), reports);

        // An application-modal dialog holds the activation while the report runs, the way the
        // report's progress window does.
        QDialog progress(&main);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.show();
        QApplication::setActiveWindow(&progress);
        QVERIFY(QTest::qWaitForWindowActive(&progress));
        QVERIFY(RunDesktopReport(QStringLiteral("Asset List"), true, false, false, false));
        progress.close();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Waits until the active sub window holds a report preview, since the preview's move to
        // the front can happen after the main window becomes active again.
        QTRY_VERIFY(area->activeSubWindow() && qobject_cast<ReportPreviewWindow *>(area->activeSubWindow()->widget()));
    }
};

FX_WIDGET_TEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
