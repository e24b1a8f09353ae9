/*
 * Registers the shell's menu actions and document views for data import, the conversion file, scan
 * upload, barcode labels and asset reconciliation. Each action first checks that the main window
 * has an open asset file and does nothing when it hasn't. Actions that change data then ask the
 * window to refresh the affected views by name. The reconciliation view's signals are wired here
 * to opening the asset form, printing through the shared report parameters, and refreshing the
 * asset list.
 */
#include "ui/interchange/interchangeviews.h"

#include "reports/reportparameters.h"
#include "shell/commands.h"
#include "store/assetfile.h"
#include "ui/common/filechooser.h"
#include "ui/common/waitcursor.h"
#include "ui/common/dialogrunner.h"
#include "ui/interchange/importdialogs.h"
#include "ui/interchange/labelwindows.h"
#include "ui/interchange/reconcilewindow.h"
#include "ui/register/registerviews.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"
#include "usecases/conversionactions.h"
#include "usecases/reconcileactions.h"

namespace fx::ui {
namespace {

// Ends quietly when no file is open or the file dialog is cancelled; the reconciliation view is
// refreshed only when the upload reports done.
void uploadScanFile(MainWindow &w)
{
    AssetFile *file = w.assetFile();
    if (!file)
        return;
    const std::optional<QString> path =
        w.files().openFile(&w, QStringLiteral("Upload Scanned Information"), QString(), QStringLiteral("Text Files|*.txt|All Files|*.*"));
    if (!path)
        return;
    WaitCursor wait;
    if (usecase::UploadScanFile(*file, w.prompter(), *path).done())
        w.refreshViews({QStringLiteral("Asset Reconciliation")});
}

void importConversionFile(MainWindow &w)
{
    AssetFile *file = w.assetFile();
    if (!file)
        return;
    const std::optional<QString> path =
        w.files().openFile(&w, QStringLiteral("Conversion File"), QString(), QStringLiteral("Fixarium Conversion Files (*.CNV)|*.CNV"));
    if (!path)
        return;
    // The WaitCursor sits in its own block so the busy cursor is restored before the message below
    // appears.
    bool done = false;
    {
        WaitCursor wait;
        done = usecase::ImportConversionFile(*file, w.prompter(), *path).done();
    }
    if (!done)
        return;
    // The asset list tree is built afresh at the next start.
    w.prompter().message(usecase::ConversionDoneMessage());
    // Only a finished conversion gets here; a failed or cancelled one returns above and leaves the
    // file open.
    w.fileExit();
}

// "Print": the window's choices become the report's answers.
void printReconciliation(const ReconcileFilter &filter, const QString &locationName)
{
    // Writes into the shared parameters that the report run below reads. Only the Found choice
    // sets locationBookedFound to 1; Booked and All Locations give 0. For example, Found with
    // locationSeq 7 gives 1, 7 and the name from the window's Found chooser, while All Locations
    // gives 0, 0 and "All Locations".
    ReportParameters &p = SharedReportParameters();
    p.reconciled = filter.show;
    p.locationBookedFound = filter.location == ReconcileFilter::Found ? 1 : 0;
    p.locationSeq = filter.location == ReconcileFilter::AllLocations ? 0 : filter.locationSeq;
    p.locationName = filter.location == ReconcileFilter::AllLocations ? QStringLiteral("All Locations") : locationName;
    RunDesktopReport(QStringLiteral("Asset Reconciliation"), false, false, false, true);
}

} // namespace

void RegisterInterchangeViews(ShellRegistry &r)
{
    // Each Import Data command maps to the kind that RunImport is given.
    const struct { const QString &command; ImportKind kind; } imports[] = {
        {cmd::ImportAssets, ImportKind::Assets},   {cmd::ImportService, ImportKind::ServiceLog},
        {cmd::ImportGroups, ImportKind::Groups},   {cmd::ImportCards, ImportKind::Cards},
        {cmd::ImportAccounts, ImportKind::Accounts}, {cmd::ImportBookOwdv, ImportKind::BookOwdv}};
    for (const auto &i : imports) {
        // The kind is copied into a local so the lambda captures the enum value itself, not a
        // reference into this array, which is gone once registration returns.
        const ImportKind kind = i.kind;
        r.addAction(i.command, [kind](MainWindow &w) { RunImport(w, kind); });
    }

    r.addAction(cmd::ImportConversion, importConversionFile);
    // Both view factories return nullptr when no asset file is open.
    r.addView(QStringLiteral("Edit Selected Barcodes"), [](MainWindow &w, const QVariant &) -> QWidget * {
        return w.assetFile() ? new LabelQueueWindow(*w.assetFile(), w.prompter()) : nullptr;
    });
    r.addAction(cmd::BarcodesProperties, [](MainWindow &w) {
        if (!w.assetFile())
            return;
        LabelPropertiesDialog dialog(*w.assetFile(), w.prompter(), &w);
        RunDialog(dialog);
        // The queue view is refreshed whether the dialog ended with OK or Cancel.
        w.refreshViews({QStringLiteral("Edit Selected Barcodes")});
    });
    r.addAction(cmd::BarcodesPrintLocation, [](MainWindow &w) {
        if (w.assetFile())
            PrintLocationLabels(&w, *w.assetFile(), w.prompter());
    });
    r.addAction(cmd::CcUpload, uploadScanFile);
    r.addView(QStringLiteral("Asset Reconciliation"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new ReconcileWindow(*w.assetFile(), w.prompter());
        // The window is the context object, so these connections end when it is destroyed. The
        // lambda re-reads the grid after the asset form opens.
        QObject::connect(window, &ReconcileWindow::openAssetRequested, window, [&w, window](std::int64_t assetSeq) {
            OpenAssetForm(w, assetSeq);
            window->refresh();
        });
        QObject::connect(window, &ReconcileWindow::printRequested, window, printReconciliation);
        QObject::connect(window, &ReconcileWindow::assetsMoved, window, [&w] { w.refreshViews({QStringLiteral("Asset List")}); });
        return window;
    });
}

} // namespace fx::ui
