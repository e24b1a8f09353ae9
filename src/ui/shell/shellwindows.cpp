// The shell's own windows and commands, registered by caption and command id.
#include "interchange/importlog.h"
#include "shell/commands.h"
#include "shell/newfileassistant.h"
#include "shell/session.h"
#include "shell/shellsettings.h"
#include "store/assetfile.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/help.h"
#include "ui/common/printer.h"
#include "ui/common/documentview.h"
#include "ui/common/windowarrangement.h"
#include "ui/fileservices/fileserviceviews.h"
#include "ui/interchange/interchangeviews.h"
#include "ui/ledger/ledgerviews.h"
#include "ui/register/maintenanceviews.h"
#include "ui/register/registerviews.h"
#include "ui/reports/reportviews.h"
#include "ui/reports/summaryviews.h"
#include "ui/shell/commandcentre.h"
#include "ui/shell/exportdialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/settingsviews.h"
#include "ui/shell/ledgerexportdialog.h"
#include "ui/shell/shellregistry.h"
#include "ui/yearend/yearendviews.h"
#include "usecases/fileactions.h"
#include "usecases/startnewyear.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <cstdlib>

namespace fx::ui {
namespace {

// Edit commands act only on a focused QLineEdit. qobject_cast yields nullptr for any other focus
// widget, including multi-line edits, and the command then does nothing.
QLineEdit *focusedTextBox()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// The dialog lives on the stack. Its labels and buttons are its children, so they are destroyed
// with it when the function returns.
void showAbout(MainWindow &window)
{
    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("About Fixarium Pro"));
    auto *title = new QLabel(QStringLiteral("Korv Fixarium Pro"), &dialog);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto *text = new QLabel(QStringLiteral("Fixed-asset register and depreciation ledger for Australian businesses.\n\n"
                                           "Version %1\nBuild %2\n\nTesmoor Software Solutions")
                                .arg(ProgramMajorVersion())
                                .arg(ProgramVersion()),
                            &dialog);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(420);
    RunDialog(dialog);
}

// Does nothing when no file is open.
void fixLowValuePoolAssets(MainWindow &window)
{
    AssetFile *file = window.assetFile();
    if (!file)
        return;
    usecase::FixLowValuePoolAssets(*file, window.prompter());
}

void openWebLink(MainWindow &window, const QString &id)
{
    const QString address = WebLinkAddress(id);
    // An empty address is skipped without a message. A warning appears only when a non-empty
    // address cannot be opened.
    if (!address.isEmpty() && !OpenDocument(address))
        window.prompter().message(QStringLiteral("No web browser could be started for ") + address, MessageKind::Warning);
}

} // namespace

// Each caption given to addView must match the text that menus and command-centre links open. Each
// action is keyed by an id from cmd.
void RegisterShellWindows(ShellRegistry &r)
{
    r.addView(QStringLiteral("Company Information"),
              [](MainWindow &w, const QVariant &) { return new CompanyInformationView(w); });
    r.addView(QStringLiteral("Preferences"), [](MainWindow &w, const QVariant &) { return new PreferencesView(w); });

    r.addAction(cmd::FileNew, [](MainWindow &w) { w.fileNew(); });
    r.addAction(cmd::FileOpen, [](MainWindow &w) { w.fileOpen(); });
    r.addAction(cmd::FileClose, [](MainWindow &w) { w.fileClose(); });
    r.addAction(cmd::WindowCascade, [](MainWindow &w) { CascadeDocumentWindows(w.documentArea()); });
    r.addAction(cmd::WindowTile, [](MainWindow &w) { TileDocumentWindows(w.documentArea()); });
    // Iterates over a copy of the sub-window list, so closing windows during the loop does not
    // disturb it.
    r.addAction(cmd::WindowCloseAll, [](MainWindow &w) {
        // The command centre stays: it is where the work starts.
        for (QMdiSubWindow *sub : w.documentArea()->subWindowList()) {
            if (sub->widget() != w.commandCentre())
                sub->close();
        }
    });
    r.addAction(cmd::FileCloseWindow, [](MainWindow &w) {
        // Errors while a window closes are not the user's concern here.
        QMdiSubWindow *active = w.documentArea()->activeSubWindow();
        if (active && active->widget() != w.commandCentre())
            active->close();
    });
    r.addAction(cmd::FilePrintSetup, [](MainWindow &w) { RunPrintSetup(&w, w.prompter()); });
    // The order matters: close prompts first, then the year-end gate, then the path is copied
    // before the views close so the file can be reopened. If the wizard finishes, the same file is
    // reopened. Otherwise the welcome loop runs, and its exit choice ends the program.
    r.addAction(cmd::FileStartNewYear, [](MainWindow &w) {
        AssetFile *file = w.assetFile();
        if (!file || !w.closeFilePrompts())
            return;
        if (!YearEndGateOpen(*file, w.prompter()))
            return;
        const QString path = file->path();
        w.closeAllViews();
        if (w.registry().hooks.runEndOfYearWizard(w)) {
            w.openAssetFile(path);
            return;
        }
        if (w.runWelcomeLoop() == WelcomeExit) {
            // The window is marked as exiting before close() is called.
            w.setExiting(true);
            w.close();
        }
    });
    r.addAction(cmd::ImportLog, [](MainWindow &w) {
        const QString log = ImportLogPath();
        // A missing log gets a warning naming its path; an existing one is handed to OpenDocument.
        if (!QFileInfo::exists(log))
            w.prompter().message(MissingFileMessage(log), MessageKind::Warning);
        else
            OpenDocument(log);
    });
    r.addAction(cmd::ExportAccounts, [](MainWindow &w) { RunTextExport(w, ExportKind::Accounts); });
    r.addAction(cmd::ExportAssets, [](MainWindow &w) { RunTextExport(w, ExportKind::Assets); });
    r.addAction(cmd::ExportJournals, [](MainWindow &w) { RunTextExport(w, ExportKind::Journals); });
    r.addAction(cmd::ExportService, [](MainWindow &w) { RunTextExport(w, ExportKind::ServiceLog); });
    r.addAction(cmd::ExportGroups, [](MainWindow &w) { RunTextExport(w, ExportKind::Groups); });
    r.addAction(cmd::ExportCards, [](MainWindow &w) { RunTextExport(w, ExportKind::Cards); });
    r.addAction(cmd::ExportLocationBarcodes, [](MainWindow &w) { RunBarcodeExtract(w, true); });
    r.addAction(cmd::ExportAssetBarcodes, [](MainWindow &w) { RunBarcodeExtract(w, false); });
    r.addAction(cmd::ExportLedgerJournals, [](MainWindow &w) { RunLedgerExport(w); });
    r.addAction(cmd::FileExit, [](MainWindow &w) { w.fileExit(); });

    r.addAction(cmd::EditCut, [](MainWindow &) {
        if (QLineEdit *e = focusedTextBox())
            e->cut();
    });
    r.addAction(cmd::EditCopy, [](MainWindow &) {
        if (QLineEdit *e = focusedTextBox())
            e->copy();
    });
    r.addAction(cmd::EditPaste, [](MainWindow &) {
        if (QLineEdit *e = focusedTextBox())
            e->paste();
    });
    r.addAction(cmd::EditClear, [](MainWindow &) {
        if (QLineEdit *e = focusedTextBox(); e && !e->isReadOnly())
            e->clear();
    });
    r.addAction(cmd::EditDelete, [](MainWindow &w) {
        QMdiSubWindow *active = w.documentArea()->activeSubWindow();
        // Delete goes ahead only when the active window's title has a delete command for the
        // current rights. With no file, the rights count as not allowing deletion. The view must
        // then also agree through canDeleteEntry().
        if (!active || DeleteCommandCaption(active->windowTitle(), w.assetFile() && w.assetFile()->state().Rights.CanDelete)
                           .isEmpty())
            return;
        if (auto *view = qobject_cast<DocumentView *>(active->widget()); view && view->canDeleteEntry())
            view->deleteEntry();
    });

    r.addAction(cmd::SetupPoolInformation, [](MainWindow &w) {
        if (!w.assetFile())
            return;
        const PoolInformationTarget target = PoolInformationTargetFor(w.assetFile()->state());
        // If the target names no view, only its message is shown.
        if (target.view.isEmpty())
            w.prompter().message(target.message);
        else
            w.OpenView(target.view);
    });
    r.addAction(cmd::SetupCustomNames, [](MainWindow &w) {
        CustomNamesDialog dialog(w, &w);
        RunDialog(dialog);
    });

    r.addAction(cmd::HelpGuide, [](MainWindow &w) { OpenUserGuide(w.prompter(), 1); });
    // Each lambda captures its own copy of id, so each of the five menu entries opens its own
    // link.
    for (const QString &id : {cmd::HelpCentre, cmd::HelpPartner, cmd::HelpWhatsNew, cmd::HelpRemoteSupport, cmd::HelpPurchase})
        r.addAction(id, [id](MainWindow &w) { openWebLink(w, id); });
    r.addAction(cmd::HelpAbout, showAbout);

    r.addAction(cmd::MaintenanceFixLvp, fixLowValuePoolAssets);
    // std::_Exit ends the process at once with status 0. No destructors, atexit handlers or close
    // prompts run.
    r.addAction(cmd::SupportEndProcess, [](MainWindow &) { std::_Exit(0); });
}

// The shell's own entries are registered first. QHash::insert overwrites, so a later registration
// under the same caption or id replaces an earlier one.
void RegisterAllWindows(ShellRegistry &registry)
{
    RegisterShellWindows(registry);
    RegisterLedgerViews(registry);
    RegisterReportViews(registry);
    RegisterRegisterViews(registry);
    RegisterMaintenanceViews(registry);
    RegisterSummaryViews(registry);
    RegisterYearEndViews(registry);
    RegisterFileServiceViews(registry);
    RegisterInterchangeViews(registry);
}

} // namespace fx::ui
