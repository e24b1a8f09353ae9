/*
 * Registers the report parts with the shell. These are the "Reports" view and a startup task that
 * loads the catalogue, records the ReportEnvironment and builds the Reports menu. They also
 * include a file-opened hook, the session report, the report types for the command centre, and the
 * depreciation journal rebuild that reads the shared report answers.
 */
#include "ui/reports/reportviews.h"

#include "depreciation/runs.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/prompter.h"
#include "store/assetfile.h"
#include "ui/reports/reportlistwindow.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"
#include "usecases/depreciationactions.h"

namespace fx::ui {

void RegisterReportViews(ShellRegistry &registry)
{
    // No view is made without an open file.
    registry.addView(QStringLiteral("Reports"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        return new ReportListWindow(SharedReportCatalogue(), w.assetFile()->state());
    });

    // Returning false stops the start, and RunDesktopProgram then exits with status 1.
    registry.hooks.startupTasks << [](MainWindow &w) {
        // The report catalogue is part of the installation: without it the program cannot run.
        if (!LoadReportsAtStart(w.prompter(), w.switches().insurance))
            return false;
        ReportEnvironment env;
        env.mainWindow = &w;
        env.documentArea = w.documentArea();
        // Captures the main window by reference, so the environment is valid only while that
        // window lives.
        env.currentFile = [&w] { return w.assetFile(); };
        env.debug = w.switches().debug;
        env.insurance = w.switches().insurance;
        SetReportEnvironment(env);
        if (QMenu *menu = w.menu(cmd::MenuReports))
            BuildReportsMenu(menu);
        return true;
    };
    registry.hooks.fileOpened << [](MainWindow &w, AssetFile &file) {
        // Answers are reset before the menu is updated for the new file's state.
        ResetReportAnswersFor(file);
        if (QMenu *menu = w.menu(cmd::MenuReports))
            UpdateReportsMenu(menu, file.state(), w.prompter());
    };
    registry.hooks.printSessionReport = [](MainWindow &, AssetFile &file) { SessionReportHook()(file); };
    registry.hooks.reportTypes = [] { return ReportTypes(); };
    // The depreciation journal export writes the journal of the side and period the report
    // answers hold (the whole current year when no range was given).
    registry.hooks.rebuildDepreciationJournal = [](MainWindow &w, AssetFile &file) {
        const ReportParameters &p = SharedReportParameters();
        // A null date falls back to the financial year's bound. With dateFrom set and dateTo null,
        // the journal runs from dateFrom to the year's end. bookTax 1 means the tax side and any
        // other value the book side.
        const Day from = p.dateFrom.isNull() ? file.state().FinYearStart : p.dateFrom;
        const Day to = p.dateTo.isNull() ? file.state().FinYearEnd : p.dateTo;
        return usecase::RebuildDepreciationJournal(file, w.prompter(), {p.bookTax == 1 ? SideTax : SideBook, from, to})
            .done();
    };
}

} // namespace fx::ui
