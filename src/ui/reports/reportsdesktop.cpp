/*
 * Connects the report runner to the desktop: a shared ReportEnvironment, set once at start, tells
 * the functions here which main window, document area and open file to use. RunDesktopReport and
 * PrintReportWithAnswers build a ReportRunContext with a DesktopFrontEnd. Its callbacks show the
 * filters dialog, the printer dialog and the debug text, and deliver the finished output as a
 * print, a preview document window or an Excel export. The Reports menu is built once from the
 * catalogue, and each item keeps its catalogue index, which UpdateReportsMenu reads back to show
 * or hide items for each open file. Printing goes through the one ReportPrinter, whose chosen name
 * is kept in the settings.
 */
#include "ui/reports/reportsdesktop.h"

#include "ui/common/dialogrunner.h"
#include "reports/renderer.h"
#include "reports/reportavailability.h"
#include "store/assetfile.h"
#include "store/conversions.h"
#include "store/folders.h"
#include "store/settings.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/debugwindow.h"
#include "ui/reports/exportexceldialog.h"
#include "ui/reports/reportfiltersdialog.h"
#include "ui/reports/reportlistwindow.h"
#include "ui/reports/reportpreviewwindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace fx::ui {

namespace {

// Function-local static, so an environment exists on first use even before SetReportEnvironment
// copies the real one over it. Until then documentArea is null and currentFile is empty, and the
// functions below return false or nullptr.
ReportEnvironment &environment()
{
    static ReportEnvironment env;
    return env;
}

const QString kPrinterSetting = QStringLiteral("Report_Printer");

// Brings a document window to the front once the main window is active again. While another
// window holds the activation (the progress window of the report's depreciation, closing as the
// preview opens) the document area ignores the request and, when the main window comes back,
// reactivates the window that was in front before.
class ActivateOnWindowActive : public QObject
{
public:
    // Parented to the sub-window, so the filter is destroyed with it if the main window never
    // becomes active again.
    ActivateOnWindowActive(QMdiArea *area, QMdiSubWindow *sub) : QObject(sub), m_area(area), m_sub(sub)
    {
        area->window()->installEventFilter(this);
    }

protected:
    // Acts once. On the first activation of the main window it queues the activation for the next
    // event-loop pass and deletes itself. Returning false lets the event reach the area unchanged.
    // The QPointers, and the sub-window as the timer's context, keep a closed window or area from
    // being touched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched == m_area->window()) {
            // After the area has brought back its own choice.
            QTimer::singleShot(0, m_sub, [area = m_area, sub = m_sub] {
                if (area && sub)
                    area->setActiveSubWindow(sub);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QMdiArea> m_area;
    QPointer<QMdiSubWindow> m_sub;
};

// Activates at once when the main window is active. Otherwise the request would be lost, so a
// one-shot filter repeats it when the main window is next activated.
void ActivateSubWindow(QMdiArea *area, QMdiSubWindow *sub)
{
    area->setActiveSubWindow(sub);
    if (!area->window()->isActiveWindow())
        new ActivateOnWindowActive(area, sub);
}

// The desktop answers to RunReport's questions.
class DesktopFrontEnd : public ReportFrontEnd
{
public:
    DesktopFrontEnd(AssetFile &file, QWidget *parent) : m_file(file), m_parent(parent) {}

    // The dialog edits the shared answers and is placed using the count of open document windows;
    // only OK lets the run go on.
    bool showFilters(const ReportEntry &entry) override
    {
        ReportFiltersDialog dialog(entry, m_file, SharedReportParameters(), m_parent);
        dialog.placeFor(m_parent, openDocumentWindows());
        return RunDialog(dialog) == QDialog::Accepted;
    }
    bool choosePrinter() override { return ChooseReportPrinter(m_parent); }
    void showDebug(const QString &sql) override
    {
        ShowDebugSql(m_parent, sql);
    }
    // Dispatches on the prepared report's mode. A failed print shows a message only when
    // PrintPreparedReport gave a reason, so a cancelled print shows nothing.
    void output(const std::shared_ptr<PreparedReport> &report) override
    {
        switch (report->mode) {
        case ReportMode::Print: {
            QString error;
            if (!PrintPreparedReport(*report, m_parent, &error) && !error.isEmpty())
                DialogPrompter(m_parent).message(error, MessageKind::Error);
            break;
        }
        case ReportMode::Preview: {
            // Created without a parent: addSubWindow takes it into the document area, and with no
            // area it opens as a top-level window.
            auto *window = new ReportPreviewWindow(report);
            if (QMdiArea *area = environment().documentArea) {
                QMdiSubWindow *sub = area->addSubWindow(window);
                // Closing the sub-window deletes it and the preview inside it, which releases the
                // preview's share of the prepared report.
                sub->setAttribute(Qt::WA_DeleteOnClose);
                // The preview fills the document area, so the page opens at a readable width.
                sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
                sub->show();
                ActivateSubWindow(area, sub);
            } else {
                window->show();
            }
            break;
        }
        case ReportMode::Extract: {
            // The export starts in the file's last used folder.
            ExportExcelDialog dialog(report, m_file.state().LastFolder, m_parent);
            RunDialog(dialog);
            break;
        }
        }
    }

private:
    static int openDocumentWindows()
    {
        QMdiArea *area = environment().documentArea;
        return area ? int(area->subWindowList().size()) : 0;
    }

    AssetFile &m_file;
    QWidget *m_parent;
};

// Drops single & accelerator marks but keeps a doubled && as one literal &, by parking && on a
// control character first. For example "Save && &Print" becomes "Save & Print" before
// UnescapeCaption.
QString withoutAccelerators(QString text)
{
    return UnescapeCaption(text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'));
}

} // namespace

void SetReportEnvironment(const ReportEnvironment &env)
{
    environment() = env;
}

const ReportEnvironment &CurrentReportEnvironment()
{
    return environment();
}

bool LoadReportsAtStart(Prompter &prompter, bool insurance)
{
    return LoadReportCatalogue(SharedReportCatalogue(), prompter, insurance);
}

// Item data is the entry's index in the catalogue, not its title, so UpdateReportsMenu is only
// right while the catalogue keeps the order it had when the menu was built. Submenus are looked up
// by type, so entries of one type share a submenu even when they are not adjacent.
void BuildReportsMenu(QMenu *menu)
{
    const QList<ReportEntry> &entries = SharedReportCatalogue().entries();
    QHash<QString, QMenu *> submenus;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ReportEntry &e = entries[i];
        QMenu *sub = submenus.value(e.type);
        if (!sub) {
            sub = menu->addMenu(e.type);
            // The "reports:" prefix is what UpdateReportsMenu uses to tell these submenus apart
            // from the menu's other entries.
            sub->setObjectName(QStringLiteral("reports:") + e.type);
            submenus.insert(e.type, sub);
        }
        // Captions show an "&" of a title literally.
        QAction *action = sub->addAction(EscapeCaption(e.title));
        action->setData(int(i));
        const QString title = e.title;
        // Captures the title by value. The item runs the report by title, asking the filters first
        // and showing the printer dialog.
        QObject::connect(action, &QAction::triggered, menu, [title] { RunDesktopReport(title, false, false, false, true); });
    }
}

void UpdateReportsMenu(QMenu *menu, const OpenFileState &state, Prompter &prompter)
{
    const QList<ReportEntry> &entries = SharedReportCatalogue().entries();
    for (QAction *top : menu->actions()) {
        QMenu *sub = top->menu();
        // Only the submenus built from the catalogue; the menu's own entries stay as they are.
        if (!sub || !sub->objectName().startsWith(QStringLiteral("reports:")))
            continue;
        for (QAction *item : sub->actions()) {
            bool ok = false;
            const int index = item->data().toInt(&ok);
            // An item with no integer data, or with an index past the catalogue's end, gets an
            // error message and keeps its current visibility; the loop goes on with the next item.
            if (!ok || index < 0 || index >= entries.size()) {
                prompter.message(QStringLiteral("Error loading reports to menu: \n") +
                                     QStringLiteral("No report for the menu item \"%1\".").arg(withoutAccelerators(item->text())),
                                 MessageKind::Error);
                continue;
            }
            item->setVisible(ReportApplies(entries[index], state));
        }
    }
}

// Returns nullptr when no file is open or there is no document area. A document window whose
// widget is named "Reports" is reused and activated, so this path opens at most one list.
QMdiSubWindow *OpenReportListWindow()
{
    const ReportEnvironment &env = environment();
    AssetFile *file = env.currentFile ? env.currentFile() : nullptr;
    if (!file || !env.documentArea)
        return nullptr;
    for (QMdiSubWindow *sub : env.documentArea->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == u"Reports") {
            env.documentArea->setActiveSubWindow(sub);
            return sub;
        }
    }
    auto *window = new ReportListWindow(SharedReportCatalogue(), file->state());
    QMdiSubWindow *sub = env.documentArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return sub;
}

bool RunDesktopReport(const QString &title, bool preview, bool extract, bool printWithoutDialog, bool askFirst)
{
    const ReportEnvironment &env = environment();
    // currentFile may be unset before SetReportEnvironment runs, hence the check before calling
    // it.
    AssetFile *file = env.currentFile ? env.currentFile() : nullptr;
    if (!file)
        return false;
    // The prompter and front end live on the stack, so they are valid only while RunReport runs.
    DialogPrompter prompter(env.mainWindow);
    DesktopFrontEnd frontEnd(*file, env.mainWindow);
    ReportRunContext context{*file, SharedReportCatalogue(), SharedReportParameters(), prompter, frontEnd, nullptr, env.debug};
    return RunReport(context, title, preview, extract, printWithoutDialog, askFirst);
}

bool PrintReportWithAnswers(AssetFile &file, const QString &title, ReportParameters &answers, QWidget *parent)
{
    DesktopFrontEnd frontEnd(file, parent);
    DialogPrompter prompter(parent);
    // Uses the caller's answers instead of the shared ones, prints without a printer dialog and
    // does not ask first.
    ReportRunContext context{file, SharedReportCatalogue(), answers, prompter, frontEnd, nullptr, environment().debug};
    return RunReport(context, title, false, false, true, false);
}

bool ShowReportFilters(const QString &title)
{
    const ReportEnvironment &env = environment();
    AssetFile *file = env.currentFile ? env.currentFile() : nullptr;
    const ReportEntry *entry = SharedReportCatalogue().find(title);
    // Returns false when no file is open or the title is not in the catalogue; nothing is shown
    // then.
    if (!file || !entry)
        return false;
    ReportFiltersDialog dialog(*entry, *file, SharedReportParameters(), env.mainWindow);
    dialog.placeFor(env.mainWindow, env.documentArea ? int(env.documentArea->subWindowList().size()) : 0);
    return RunDialog(dialog) == QDialog::Accepted;
}

void ResetReportAnswersFor(const AssetFile &file)
{
    ResetReportParameters(SharedReportParameters(), file.state());
}

std::function<void(AssetFile &)> SessionReportHook()
{
    // Ignores the file it is given, because RunDesktopReport reads the current file from the
    // environment.
    return [](AssetFile &) { RunDesktopReport(QStringLiteral("Session Report"), false, false, false, false); };
}

QPrinter &ReportPrinter()
{
    // Made on first use. A remembered name is applied only while that printer is still installed;
    // otherwise the printer keeps Qt's default choice.
    static QPrinter *printer = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        const QString remembered = ReadSettingText(kSettingsKey, kPrinterSetting);
        if (!remembered.isEmpty() && QPrinterInfo::availablePrinterNames().contains(remembered))
            p->setPrinterName(remembered);
        return p;
    }();
    return *printer;
}

bool ChooseReportPrinter(QWidget *parent)
{
    QPrinter &printer = ReportPrinter();
    QPrintDialog dialog(&printer, parent);
    // Allows printing to a file as well as to a printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The choice is the program's own: the system's default printer stays as it is.
    if (!printer.printerName().isEmpty())
        WriteSettingText(kSettingsKey, kPrinterSetting, printer.printerName());
    return true;
}

bool PrintPreparedReport(const PreparedReport &report, QWidget *parent, QString *error)
{
    ReportBodySource source(report);
    // Lays out the whole report before printing so the page count is known for the progress range.
    const PagedLayout pages(source);
    QProgressDialog progress(QStringLiteral("Printing %1...").arg(report.title()), QStringLiteral("&Cancel"), 0,
                             pages.pageCount(), parent);
    progress.setWindowModality(Qt::WindowModal);
    // The progress window appears only if printing runs longer than half a second.
    progress.setMinimumDuration(500);
    QPrinter &printer = ReportPrinter();
    printer.setDocName(report.title());
    int done = 0;
    // The callback advances the progress, lets the dialog process Cancel, and hands the cancelled
    // state back to PaintOnDevice. done starts at 0, so the first call shows 0 pages done.
    const bool ok = PaintOnDevice(pages, printer, 0, -1, [&] {
        progress.setValue(done++);
        QApplication::processEvents();
        return progress.wasCanceled();
    });
    // Setting the bar to its maximum closes the progress window at the end, whether or not it was
    // cancelled.
    progress.setValue(pages.pageCount());
    // A print stopped by Cancel returns true with no error. Only a failure without Cancel sets the
    // message and returns false.
    if (!ok && !progress.wasCanceled()) {
        if (error)
            *error = QStringLiteral("The report could not be printed on %1.").arg(printer.printerName());
        return false;
    }
    return true;
}

} // namespace fx::ui
