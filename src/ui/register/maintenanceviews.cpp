/*
 * Registers seven view factories with the shell registry, each building one maintenance window
 * over the open asset file and wiring its signals back to the main window. Every factory returns
 * null when no asset file is open; the custom lists factory also returns null when no custom list
 * is defined. Windows reach each other only through view titles: an edit request opens an entry
 * view by title with a QVariantMap argument, and a save or delete refreshes the list views named
 * in refreshViews and tells a shown "Asset Information" window what changed.
 */
#include "ui/register/maintenanceviews.h"

#include "register/customlists.h"
#include "reports/reportparameters.h"
#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/register/assetwindow.h"
#include "ui/register/customlistwindows.h"
#include "ui/register/policywindows.h"
#include "ui/register/registerviews.h"
#include "ui/register/servicewindows.h"
#include "ui/register/todowindow.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

#include <QMdiSubWindow>

namespace fx::ui {
namespace {

// Each title is both the key a factory is registered under and the name later passed to OpenView
// and refreshViews, so registering, opening and refreshing all go through these constants.
const QString kServiceLog = QStringLiteral("View Service Log");
const QString kServiceEntry = QStringLiteral("Service Log Entry");
const QString kToDoList = QStringLiteral("To Do List");
const QString kPolicyList = QStringLiteral("Insurance Policy List");
const QString kPolicyEntry = QStringLiteral("Insurance Policy Entry");
const QString kCustomLists = QStringLiteral("Custom Lists");
const QString kCustomListEntry = QStringLiteral("Edit Custom List");

// Returns the AssetWindow inside the open "Asset Information" view, or null when that view is not
// open or its widget is not an AssetWindow (the qobject_cast fails).
AssetWindow *assetWindow(MainWindow &w)
{
    QMdiSubWindow *sub = w.findView(QStringLiteral("Asset Information"));
    return sub ? qobject_cast<AssetWindow *>(sub->widget()) : nullptr;
}

// The map carries the keys that PolicyEntryWindow::setArgument reads: "policy" for the key and
// "new" for the flag; a key of 0 opens a new policy there whatever the flag says.
void openPolicy(MainWindow &w, std::int64_t policyKey, bool isNew)
{
    w.OpenView(kPolicyEntry, QVariantMap{{QStringLiteral("policy"), qint64(policyKey)}, {QStringLiteral("new"), isNew}});
}

// A list's Print and Preview run its catalogue report, asking the filters first.
void runListReport(const QString &title, bool preview)
{
    RunDesktopReport(title, preview, false, false, true);
}

// A report of a list with a date range starts from the list's range.
void runDatedReport(const QString &title, bool preview, Day from, Day to)
{
    // The range is written into the shared report parameters before the report runs. A null day
    // leaves that bound as it was, so a log filtered only from a start date keeps whatever dateTo
    // was stored before.
    ReportParameters &p = SharedReportParameters();
    if (!from.isNull())
        p.dateFrom = from;
    if (!to.isNull())
        p.dateTo = to;
    runListReport(title, preview);
}

} // namespace

void RegisterMaintenanceViews(ShellRegistry &registry)
{
    // Each connection below uses the new window as its context, so it is dropped when the window
    // is destroyed; the lambdas hold the MainWindow by reference, so it has to outlive its views.
    registry.addView(kServiceLog, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new ServiceLogWindow(*w.assetFile(), w.prompter());
        QObject::connect(window, &RecordListWindow::reportRequested, window, [window](const QString &title, bool preview) {
            // The filter is read when Print or Preview is pressed, not when the connection is
            // made, so the report follows the range the log shows at that moment.
            runDatedReport(title, preview, window->filter().from, window->filter().to);
        });
        QObject::connect(window, &ServiceLogWindow::entryDeleted, window, [&w](std::int64_t asset) {
            // A deleted entry may be on the shown asset's log; a null Day passes no next-service
            // date. The To Do List view is refreshed as well.
            if (AssetWindow *shown = assetWindow(w))
                shown->serviceLogChanged(asset, Day());
            w.refreshViews({kToDoList});
        });
        QObject::connect(window, &ServiceLogWindow::editRequested, window, [&w](std::int64_t asset, std::int64_t service) {
            w.OpenView(kServiceEntry,
                       QVariantMap{{QStringLiteral("asset"), qint64(asset)}, {QStringLiteral("service"), qint64(service)}});
        });
        return window;
    });

    registry.addView(kServiceEntry, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new ServiceEntryWindow(*w.assetFile(), w.prompter());
        // The entry window asks through this predicate whether the "Asset Information" view is
        // showing a given asset; with no such view open the answer is false.
        window->setAssetShownElsewhere([&w](std::int64_t asset) {
            const AssetWindow *shown = assetWindow(w);
            return shown && shown->showsAsset(asset);
        });
        QObject::connect(window, &ServiceEntryWindow::saved, window,
                         [&w](std::int64_t, std::int64_t asset, Day next, bool toAssetWindow) {
                             // The asset window shows the new log line, and takes the date when it shows the asset.
                             if (AssetWindow *shown = assetWindow(w))
                                 shown->serviceLogChanged(asset, toAssetWindow ? next : Day());
                             // Both the log and the To Do List are refreshed after each save,
                             // whether or not the asset window took the date.
                             w.refreshViews({kServiceLog, kToDoList});
                         });
        return window;
    });

    registry.addView(kToDoList, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        // The insurance switch is read once, when the window is built.
        auto *window = new ToDoListWindow(*w.assetFile(), w.prompter(), w.switches().insurance);
        QObject::connect(window, &ToDoListWindow::openAssetRequested, window,
                         [&w](std::int64_t asset, int page) { OpenAssetForm(w, asset, page); });
        QObject::connect(window, &ToDoListWindow::openPolicyRequested, window,
                         [&w](std::int64_t policy) { openPolicy(w, policy, false); });
        // The To Do list's reportRequested supplies the title, the preview flag and both days
        // itself, so runDatedReport is connected directly.
        QObject::connect(window, &ToDoListWindow::reportRequested, window, runDatedReport);
        return window;
    });

    registry.addView(kPolicyList, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new PolicyListWindow(*w.assetFile(), w.prompter());
        // Policy list reports carry no date range, so they go straight to runListReport without
        // touching the shared dates.
        QObject::connect(window, &RecordListWindow::reportRequested, window, runListReport);
        QObject::connect(window, &PolicyListWindow::editRequested, window,
                         [&w](std::int64_t policy, bool isNew) { openPolicy(w, policy, isNew); });
        return window;
    });

    registry.addView(kPolicyEntry, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new PolicyEntryWindow(*w.assetFile(), w.prompter());
        // A saved policy can change which assets it insures, so a shown asset window reloads its
        // policy assignments, and both the policy list and the To Do List are refreshed.
        QObject::connect(window, &PolicyEntryWindow::saved, window, [&w] {
            if (AssetWindow *shown = assetWindow(w))
                shown->policyAssignmentsChanged();
            w.refreshViews({kPolicyList, kToDoList});
        });
        return window;
    });

    registry.addView(kCustomLists, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        // With no custom list defined there is nothing to show: the user is told where to define
        // the names and no window opens.
        if (DefinedCustomLists(w.assetFile()->settings()).empty()) {
            w.prompter().message(
                QStringLiteral("Please define custom list names in Custom Field and List Names in the Setup menu."));
            return nullptr;
        }
        auto *window = new CustomListsWindow(*w.assetFile(), w.prompter());
        // The list number and the entry key are passed in the map to "Edit Custom List".
        QObject::connect(window, &CustomListsWindow::editRequested, window, [&w](int list, std::int64_t entry) {
            w.OpenView(kCustomListEntry,
                       QVariantMap{{QStringLiteral("list"), list}, {QStringLiteral("entry"), qint64(entry)}});
        });
        return window;
    });

    registry.addView(kCustomListEntry, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new CustomListEntryWindow(*w.assetFile(), w.prompter());
        // Only the Custom Lists view is refreshed after an entry is saved.
        QObject::connect(window, &CustomListEntryWindow::saved, window, [&w] { w.refreshViews({kCustomLists}); });
        return window;
    });
}

} // namespace fx::ui
