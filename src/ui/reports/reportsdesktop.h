#pragma once

#include "reports/reportrunner.h"

#include <QString>

#include <functional>
#include <memory>

class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QPrinter;
class QWidget;

namespace fx {
class AssetFile;
class Prompter;
}

namespace fx::ui {

// What the report windows need from the main window that hosts them.
struct ReportEnvironment
{
    QWidget *mainWindow = nullptr;
    QMdiArea *documentArea = nullptr;
    std::function<AssetFile *()> currentFile; // the open asset file, or nullptr
    bool debug = false;                       // the DEBUG start switch
    bool insurance = false;                   // the INSURANCE start switch
};

void SetReportEnvironment(const ReportEnvironment &environment);
const ReportEnvironment &CurrentReportEnvironment();

// Loads the shared catalogue at program start (copying the master to the working copy).
// False after "Installation damaged. Contact Support.": the program must end.
bool LoadReportsAtStart(Prompter &prompter, bool insurance);

// Builds the Reports menu into `menu`: a submenu per report type, in the order the types
// first occur in the sorted catalogue, with one item per report (its title, accelerators
// removed); choosing one prints the report with the printer dialog, asking the filters first.
void BuildReportsMenu(QMenu *menu);
// Shows the items that apply to the open file (ReportApplies), as the report list does. Errors show "Error loading reports to menu: \n".
void UpdateReportsMenu(QMenu *menu, const OpenFileState &state, Prompter &prompter);

// Opens (or brings to the front) the "Reports" list window in the document area.
QMdiSubWindow *OpenReportListWindow();

// RunReport of the desktop program: the shared catalogue and answers of the run, the open
// file, windows for the filters, the printer, the debug text and the output.
bool RunDesktopReport(const QString &title, bool preview, bool extract, bool printWithoutDialog, bool askFirst);

// Prints a report of a file on the report printer without any dialog, with the answers given
// (the transitional assistant's printouts of the file it upgrades). True when it printed.
bool PrintReportWithAnswers(AssetFile &file, const QString &title, ReportParameters &answers, QWidget *parent);

// Opens the "Report Filters" dialog for a report without running it; true on OK.
bool ShowReportFilters(const QString &title);

// Resets the shared answers for a newly opened file.
void ResetReportAnswersFor(const AssetFile &file);

// The hook that prints the "Session Report" when a file is closed.
std::function<void(AssetFile &)> SessionReportHook();

// The printer reports print on: the one chosen last in a printer dialog during this program
// run, remembered by name across runs; the system's default printer is never changed.
QPrinter &ReportPrinter();
// Shows the printer dialog on the report printer; remembers the choice. False on Cancel.
bool ChooseReportPrinter(QWidget *parent);
// Prints a report on the report printer with a progress window whose Cancel stops between
// pages. Returns false when the print failed; the reason in `error`.
bool PrintPreparedReport(const PreparedReport &report, QWidget *parent, QString *error);

} // namespace fx::ui
