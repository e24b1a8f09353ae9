/*
 * Builds and runs the program's main window, which hosts document windows in an MDI area, menus
 * built from the shared command table and a status bar that reports on the one open asset file.
 * Menu entries and command-centre buttons are shown, hidden and captioned by one ShellContext
 * snapshot, which updateMenus recomputes whenever the active window, the file or the window count
 * changes. Commands go through runCommand, and document windows are opened by caption through
 * OpenView and the view factories of the ShellRegistry. The file session opens, adopts or creates
 * a file, then runs afterFileOpened, and always releases the previous file and every window first.
 * Closing the file or the program asks the close prompts once, and m_exiting records that they
 * were already answered.
 */
#include "ui/shell/mainwindow.h"

#include "fileservices/newcompanyfile.h"
#include "fileservices/opencompanyfile.h"
#include "shell/newfileassistant.h"
#include "shell/recentfiles.h"
#include "shell/secretstore.h"
#include "shell/session.h"
#include "shell/shellsettings.h"
#include "shell/toolplugins.h"
#include "store/assetfile.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/documentview.h"
#include "ui/common/fields.h"
#include "ui/common/filechooser.h"
#include "ui/common/freedmemory.h"
#include "ui/common/help.h"
#include "ui/common/programicon.h"
#include "ui/common/waitcursor.h"
#include "ui/common/windowrules.h"
#include "ui/fileservices/transitionalwizard.h"
#include "ui/shell/commandcentre.h"
#include "ui/shell/newfilewizard.h"
#include "ui/shell/shellregistry.h"
#include "ui/shell/welcomewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>

#include <thread>

namespace fx::ui {
namespace {

// Title given to the command-centre window; findView skips that window by pointer, so this caption
// never resolves to it.
const QString kCommandCentreCaption = QStringLiteral("Command Centre");

} // namespace

QPoint CascadePosition(int windowNumber, QSize window, QSize area)
{
    // offsetOf(n) is 23n-2, so the first window sits at (21,21), the second at (44,44), and so on.
    constexpr int step = 23;
    const auto offsetOf = [](int n) { return n * step - 2; };
    // The most windows that fit down the cascade; past them it starts again at the top.
    int fitting = 1;
    // Example: a 400x300 window in a 500x400 area fits at offsets 21, 44, 67 and 90 (90+300=390,
    // 90+400=490), but not at 113 (113+300>400), so fitting is 4.
    while (offsetOf(fitting + 1) + window.height() <= area.height() && offsetOf(fitting + 1) + window.width() <= area.width())
        ++fitting;
    // Window numbers below 1 count as 1; with fitting 4, window 5 gives 1+(4%4)=1 and opens again
    // at (21,21).
    const int n = 1 + (std::max(windowNumber, 1) - 1) % fitting;
    return QPoint(offsetOf(n), offsetOf(n));
}

// The prompter, file chooser and secret store start as objects owned here; the setters can point
// them elsewhere and return to these on null. The last folder falls back to the documents folder
// when none is saved.
MainWindow::MainWindow(ShellRegistry &registry, const StartupSwitches &switches, QWidget *parent)
    : QMainWindow(parent), m_registry(registry), m_switches(switches)
{
    setWindowTitle(QStringLiteral("Korv Fixarium Pro"));
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(ProgramIcon());
    m_ownPrompter = std::make_unique<DialogPrompter>(this);
    m_prompter = m_ownPrompter.get();
    m_ownFiles = std::make_unique<FileChooser>();
    m_files = m_ownFiles.get();
    m_ownSecrets = std::make_unique<KeychainSecretStore>();
    m_secrets = m_ownSecrets.get();
    m_lastFolder = ReadLastFolder();
    if (m_lastFolder.isEmpty())
        m_lastFolder = DocumentsFolder();
    m_recent = ReadRecentFiles();

    InstallWindowRules();
    m_mdi = new QMdiArea(this);
    // Closing a window brings forward the one used before it, not the first one opened.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // The active window feeds activeCaption and deleteViews in the context, so menus are
    // recomputed on every activation.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { updateMenus(); });

    m_yearPanel = new QLabel(this);
    m_filePanel = new QLabel(this);
    m_thirdPanel = new QLabel(this);
    m_yearPanel->setMinimumWidth(150);
    m_filePanel->setMinimumWidth(300);
    m_thirdPanel->setMinimumWidth(50);
    statusBar()->addWidget(m_yearPanel);
    statusBar()->addWidget(m_filePanel);
    // The stretch factor gives the third panel all the width left over by the first two.
    statusBar()->addWidget(m_thirdPanel, 1);

    // buildMenus fills m_actions and m_menuActions, which updateMenus looks up, so it must run
    // first.
    buildMenus();
    resize(1280, 800);
    updateMenus();
}

MainWindow::~MainWindow()
{
    // Windows go before the file they read, without reporting back to a window that is going.
    for (QMdiSubWindow *w : m_mdi->findChildren<QMdiSubWindow *>())
        disconnect(w, nullptr, this, nullptr);
    // The sub-windows are deleted here, and their destroyed handlers were disconnected above, so
    // no updateMenus runs during teardown.
    closeAllViews();
    m_file.reset();
}

Prompter &MainWindow::prompter()
{
    return *m_prompter;
}

void MainWindow::setPrompter(Prompter *prompter)
{
    // A null argument restores the owned prompter, so prompter() always has an object to return.
    m_prompter = prompter ? prompter : m_ownPrompter.get();
}

FileChooser &MainWindow::files()
{
    return *m_files;
}

void MainWindow::setFileChooser(FileChooser *chooser)
{
    m_files = chooser ? chooser : m_ownFiles.get();
}

SecretStore &MainWindow::secrets()
{
    return *m_secrets;
}

void MainWindow::setSecretStore(SecretStore *store)
{
    m_secrets = store ? store : m_ownSecrets.get();
}

// --- menus ------------------------------------------------------------------------------

void MainWindow::buildMenus()
{
    // Only top-level menus (empty parent) are added to the menu bar here; buildMenu adds
    // everything beneath them recursively.
    for (const CommandDef &c : ShellCommands()) {
        if (c.parent.isEmpty() && c.kind == CommandKind::Menu) {
            QMenu *m = menuBar()->addMenu(c.caption);
            m_menus.insert(c.id, m);
            m_menuActions.insert(c.id, m->menuAction());
            buildMenu(m, c.id);
        }
    }
    // Tool plugins are appended after the Tools menu's table entries; shellContext counts every
    // action of that menu.
    addToolPlugins();
    // These menus are refreshed just before they open, so their contents reflect the focus, the
    // recent files and the open windows at that moment.
    connect(m_menus.value(cmd::MenuEdit), &QMenu::aboutToShow, this, &MainWindow::updateEditCommands);
    connect(m_menus.value(cmd::FileRecent), &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    connect(m_menus.value(cmd::MenuWindow), &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);
}

void MainWindow::fillRecentMenu()
{
    // The menu is rebuilt from scratch on every opening, and m_recent is replaced by what
    // ExistingFiles returns for it.
    QMenu *menu = m_menus.value(cmd::FileRecent);
    menu->clear();
    m_recent = ExistingFiles(m_recent);
    for (int i = 0; i < m_recent.size(); ++i) {
        const QString path = m_recent[i];
        QString caption = QDir::toNativeSeparators(path);
        // Ampersands are doubled so they show literally instead of becoming mnemonics; "A&B.dat"
        // as entry 1 reads "&1 A&&B.dat", with 1 as its accelerator.
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        connect(a, &QAction::triggered, this, [this, path] { fileOpenRecent(path); });
    }
}

void MainWindow::fillWindowMenu()
{
    QMenu *menu = m_menus.value(cmd::MenuWindow);
    // Only the actions this method added last time are removed; the table's own Window entries
    // stay. deleteLater is used because one of them may be the action whose trigger is still being
    // handled.
    for (QAction *a : std::as_const(m_windowList)) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    // Creation order keeps the numbering stable while activation moves between windows.
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows[i];
        QString caption = sub->windowTitle();
        caption.replace(u'&', QStringLiteral("&&"));
        // Only the first nine windows get a one-digit mnemonic; from the tenth on the caption
        // stands alone.
        QAction *a = menu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The QPointer makes the entry do nothing if its window was closed after the menu was
        // filled.
        const QPointer<QMdiSubWindow> target = sub;
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            m_mdi->setActiveSubWindow(target);
        });
        m_windowList << a;
    }
}

// Adds every table entry whose parent is menuId, in table order, recursing into submenus.
// Separators are stored in m_actions as well, so updateMenus can hide them.
void MainWindow::buildMenu(QMenu *menu, const QString &menuId)
{
    for (const CommandDef &c : ShellCommands()) {
        if (c.parent != menuId)
            continue;
        switch (c.kind) {
        case CommandKind::Menu: {
            QMenu *sub = menu->addMenu(c.caption);
            m_menus.insert(c.id, sub);
            m_menuActions.insert(c.id, sub->menuAction());
            buildMenu(sub, c.id);
            break;
        }
        case CommandKind::Separator:
            m_actions.insert(c.id, menu->addSeparator());
            break;
        case CommandKind::View:
        // View and Action commands share the same path; runCommand tells them apart.
        case CommandKind::Action: {
            QAction *a = menu->addAction(c.caption);
            const QString id = c.id;
            connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
            m_actions.insert(c.id, a);
            break;
        }
        }
    }
}

void MainWindow::addToolPlugins()
{
    QMenu *tools = m_menus.value(cmd::MenuTools);
    for (const ToolPlugin &tool : ReadToolPlugins()) {
        QAction *a = tools->addAction(tool.name);
        // The plugin description is captured by value, and a non-empty problem string from the run
        // is shown as a warning.
        connect(a, &QAction::triggered, this, [this, tool] {
            const QString problem = RunToolPlugin(tool);
            if (!problem.isEmpty())
                prompter().message(problem, MessageKind::Warning);
        });
    }
}

// Gathers everything the command table's visibility and caption rules depend on: switches, file
// state, registered views and actions, the active window and counts of entries added at run time.
ShellContext MainWindow::shellContext() const
{
    ShellContext c;
    c.switches = m_switches;
    c.fileOpen = m_file != nullptr;
    if (m_file)
        c.state = m_file->state();
    for (const QString &caption : m_registry.viewCaptions())
        c.views.insert(caption);
    for (const QString &id : m_registry.actionIds())
        c.actions.insert(id);
    // Commands that need another part's work are offered once that part is there.
    if (!m_registry.hooks.runEndOfYearWizard)
        c.actions.remove(cmd::FileStartNewYear);
    if (!m_registry.hooks.rebuildDepreciationJournal)
        c.actions.remove(cmd::ExportJournals);
    // A view caption enters deleteViews only when the active widget is a DocumentView that reports
    // it can delete an entry.
    if (QMdiSubWindow *active = m_mdi->activeSubWindow()) {
        c.activeCaption = active->windowTitle();
        if (auto *view = qobject_cast<DocumentView *>(active->widget()); view && view->canDeleteEntry())
            c.deleteViews.insert(c.activeCaption);
    }
    if (QMenu *tools = m_menus.value(cmd::MenuTools))
        c.added.insert(cmd::MenuTools, int(tools->actions().size()));
    c.added.insert(cmd::FileRecent, int(m_recent.size()));
    // Counts Reports entries that belong to neither m_actions nor m_menuActions, that is, entries
    // added outside the command table; key() returns an empty string for an action it does not
    // hold.
    if (QMenu *reports = m_menus.value(cmd::MenuReports)) {
        int added = 0;
        for (QAction *a : reports->actions()) {
            if (!m_actions.key(a).isEmpty() || !m_menuActions.key(a).isEmpty())
                continue;
            ++added;
        }
        c.added.insert(cmd::MenuReports, added);
    }
    // Only help links with a non-empty address are offered.
    for (const QString &id : {cmd::HelpCentre, cmd::HelpPartner, cmd::HelpWhatsNew, cmd::HelpRemoteSupport, cmd::HelpPurchase}) {
        if (!WebLinkAddress(id).isEmpty())
            c.webLinks.insert(id);
    }
    return c;
}

// The first pass sets visibility and caption for each menu and action; separators are left for the
// second pass, which depends on which neighbours ended up shown.
void MainWindow::updateMenus()
{
    const ShellContext context = shellContext();
    for (const CommandDef &c : ShellCommands()) {
        if (c.kind == CommandKind::Separator)
            continue;
        QAction *a = c.kind == CommandKind::Menu ? m_menuActions.value(c.id) : m_actions.value(c.id);
        if (!a)
            continue;
        a->setVisible(IsCommandShown(c, context));
        a->setText(CommandCaption(c, context));
    }
    // Separators only between shown entries.
    for (auto it = m_menus.constBegin(); it != m_menus.constEnd(); ++it) {
        QSet<QAction *> wanted;
        // ShownEntries decides, per menu, which separators fall between shown entries; every other
        // separator of that menu is hidden.
        for (const CommandDef *c : ShownEntries(it.key(), context)) {
            if (c->kind == CommandKind::Separator)
                wanted.insert(m_actions.value(c->id));
        }
        for (const CommandDef &c : ShellCommands()) {
            if (c.parent == it.key() && c.kind == CommandKind::Separator)
                m_actions.value(c.id)->setVisible(wanted.contains(m_actions.value(c.id)));
        }
    }
    // The command centre receives the same snapshot, so it and the menus never disagree.
    if (CommandCentre *centre = commandCentre())
        centre->update(context);
}

// Only a focused QLineEdit counts as editable text: Cut and Clear also need it to be writable,
// Copy only needs it present, and Paste depends only on the clipboard holding text.
void MainWindow::updateEditCommands()
{
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    const bool text = edit != nullptr;
    m_actions.value(cmd::EditCut)->setEnabled(text && !edit->isReadOnly());
    m_actions.value(cmd::EditCopy)->setEnabled(text);
    m_actions.value(cmd::EditClear)->setEnabled(text && !edit->isReadOnly());
    m_actions.value(cmd::EditPaste)->setEnabled(!QApplication::clipboard()->text().isEmpty());
    updateMenus();
}

// Visibility is checked again at the moment of running, so a trigger that was already queued does
// nothing once the command no longer applies. Views open by the caption CommandView chooses; other
// commands do nothing without a registered action.
void MainWindow::runCommand(const QString &id)
{
    const CommandDef *command = FindCommand(id);
    if (!command)
        return;
    const ShellContext context = shellContext();
    if (!IsCommandShown(*command, context))
        return;
    if (command->kind == CommandKind::View) {
        OpenView(CommandView(*command, context));
        return;
    }
    if (const CommandAction action = m_registry.action(id))
        action(*this);
}

// --- document windows -------------------------------------------------------------------

QMdiSubWindow *MainWindow::findView(const QString &caption) const
{
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (w->windowTitle() == caption && w != m_commandCentre)
            return w;
    }
    return nullptr;
}

QMdiSubWindow *MainWindow::OpenView(const QString &caption, const QVariant &argument)
{
    WaitCursor wait;
    // An existing window is restored, brought forward and focused, and a DocumentView receives the
    // new argument as well.
    if (QMdiSubWindow *existing = findView(caption)) {
        if (existing->isMinimized())
            existing->showNormal();
        m_mdi->setActiveSubWindow(existing);
        existing->raise();
        existing->widget()->setFocus();
        if (auto *view = qobject_cast<DocumentView *>(existing->widget()))
            view->setArgument(argument);
        return existing;
    }
    // An unregistered caption returns null without creating anything.
    if (!m_registry.hasView(caption))
        return nullptr;
    return createView(caption, argument);
}

QMdiSubWindow *MainWindow::createView(const QString &caption, const QVariant &argument)
{
    // Repainting is held off while the window is built and placed, and is switched back on along
    // both return paths.
    setUpdatesEnabled(false);
    // The count rises before the factory runs, so the new window is numbered in the cascade; a
    // null widget undoes the increment.
    ++m_windowCount;
    QWidget *widget = m_registry.view(caption)(*this, argument);
    if (!widget) {
        --m_windowCount;
        setUpdatesEnabled(true);
        return nullptr;
    }
    QMdiSubWindow *sub = m_mdi->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(caption);
    widget->setWindowTitle(caption);
    // Each deletion, including those made by closeAllViews, lowers the count and recomputes the
    // menus.
    connect(sub, &QObject::destroyed, this, [this] {
        --m_windowCount;
        updateMenus();
    });
    if (m_file)
        ApplyDisplayFormats(widget, m_file->state());
    // Grows the widget's own size to at least its minimum size hint, then adds a fixed 8 by 32
    // pixel allowance for the sub-window.
    sub->resize(widget->size().expandedTo(widget->minimumSizeHint()) + QSize(8, 32));
    const QMdiSubWindow *active = m_mdi->activeSubWindow();
    // Cascade placement is skipped when the active window is maximized.
    if (!(active && active->isMaximized()))
        sub->move(CascadePosition(m_windowCount, sub->size(), m_mdi->viewport()->size()));
    sub->show();
    // The argument reaches the view only after it is shown.
    if (auto *view = qobject_cast<DocumentView *>(widget))
        view->setArgument(argument);
    setUpdatesEnabled(true);
    repaint();
    updateMenus();
    return sub;
}

// Deletes immediately rather than later, so callers may rely on no sub-window remaining on return.
void MainWindow::closeAllViews()
{
    // Also the windows that were closed and wait to be deleted.
    for (QMdiSubWindow *w : m_mdi->findChildren<QMdiSubWindow *>()) {
        w->close();
        delete w;
    }
    m_commandCentre = nullptr;
}

// Does nothing without a file. Every sub-window, the command centre included, gets the formats,
// and only DocumentViews are told that they changed.
void MainWindow::applyDisplayFormats()
{
    if (!m_file)
        return;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        ApplyDisplayFormats(w->widget(), m_file->state());
        if (auto *view = qobject_cast<DocumentView *>(w->widget()))
            view->displayFormatsChanged(m_file->state());
    }
}

void MainWindow::refreshViews(const QStringList &captions)
{
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        // An empty caption list means every open window.
        if (!captions.isEmpty() && !captions.contains(w->windowTitle()))
            continue;
        if (auto *view = qobject_cast<DocumentView *>(w->widget()))
            view->refresh();
    }
}

CommandCentre *MainWindow::commandCentre() const
{
    // Null when the command centre is not shown or its widget is not a CommandCentre.
    return m_commandCentre ? qobject_cast<CommandCentre *>(m_commandCentre->widget()) : nullptr;
}

void MainWindow::showCommandCentre()
{
    // At most one command centre exists; asking again only activates it.
    if (m_commandCentre) {
        m_mdi->setActiveSubWindow(m_commandCentre);
        return;
    }
    setUpdatesEnabled(false);
    auto *centre = new CommandCentre(*this);
    // Created with only a title bar and minimize button, and not counted in m_windowCount, so it
    // does not shift the cascade.
    m_commandCentre = m_mdi->addSubWindow(centre, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    m_commandCentre->setWindowTitle(kCommandCentreCaption);
    m_commandCentre->resize(640, 400);
    m_commandCentre->move(0, 0);
    centre->update(shellContext());
    m_commandCentre->show();
    setUpdatesEnabled(true);
}

// --- the open file ----------------------------------------------------------------------

bool MainWindow::openAssetFile(const QString &path)
{
    // The previous file and its windows are released first, so after a refused open no file is
    // left open.
    releaseFile();
    std::unique_ptr<AssetFile> file;
    {
        // The wait cursor covers only the opening itself, not the windows and messages that
        // follow.
        WaitCursor wait;
        file = OpenCompanyFile(path, prompter(), DesktopUpgradeFrontEnd(*this));
    }
    if (!file) {
        refreshStatusBar();
        updateMenus();
        return false;
    }
    m_file = std::move(file);
    m_file->state().LastFolder = m_lastFolder;
    rememberOpened(path);
    afterFileOpened();
    return true;
}

void MainWindow::rememberOpened(const QString &path)
{
    RememberRecentFile(path);
    m_recent = WithRecentFile(m_recent, path);
    // The folder keeps a trailing slash: "/data/co.dat" gives "/data/".
    m_lastFolder = QFileInfo(path).absolutePath() + u'/';
    RememberLastFolder(m_lastFolder);
    if (m_file)
        m_file->state().LastFolder = m_lastFolder;
}

void MainWindow::adoptFile(std::unique_ptr<AssetFile> file)
{
    // A null file leaves no file open and skips the after-open steps; callers that want the file
    // in the recent list call rememberOpened themselves.
    releaseFile();
    m_file = std::move(file);
    if (!m_file)
        return;
    m_file->state().Rights = AccessRights{};
    m_file->state().LastFolder = m_lastFolder;
    afterFileOpened();
}

// Requires m_file to be set. The status bar and command centre come first, then the registry's
// file-opened hooks, then the menus, and the To Do List opens last, only when the file asks for it
// and the view is registered.
void MainWindow::afterFileOpened()
{
    refreshStatusBar();
    showCommandCentre();
    for (const auto &hook : m_registry.hooks.fileOpened)
        hook(*this, *m_file);
    updateMenus();
    if (m_file->settings().todoAtStart && m_registry.hasView(QStringLiteral("To Do List")))
        OpenView(QStringLiteral("To Do List"), 0);
}

void MainWindow::releaseFile()
{
    closeAllViews();
    // Reset after the windows are gone, so the next document window starts the cascade at the top
    // again.
    m_windowCount = 0;
    const bool hadFile = m_file != nullptr;
    m_file.reset();
    refreshStatusBar();
    // The memory a large register's windows and caches freed goes back to the system once the
    // closed windows, deleted later, are gone (posted after their deletion), on a thread of its
    // own so that the window answers.
    if (hadFile)
        QMetaObject::invokeMethod(this, [] { std::thread(ReturnFreedMemory).detach(); }, Qt::QueuedConnection);
}

// With no file there is nothing to prompt, which counts as agreeing to close. Registry hooks are
// wrapped so that they also receive this window, and hooks the registry lacks stay unset.
bool MainWindow::closeFilePrompts()
{
    if (!m_file)
        return true;
    CloseHooks hooks;
    if (m_registry.hooks.printSessionReport)
        hooks.printSessionReport = [this](AssetFile &f) { m_registry.hooks.printSessionReport(*this, f); };
    if (m_registry.hooks.runBackup)
        hooks.runBackup = [this](AssetFile &f) { m_registry.hooks.runBackup(*this, f); };
    return CloseAssetFile(*m_file, prompter(), hooks);
}

void MainWindow::refreshStatusBar()
{
    // Both panels go blank without a file; the third panel is not set here.
    m_yearPanel->setText(m_file ? m_file->financialYearStatus() : QString());
    m_filePanel->setText(m_file ? m_file->assetFileStatus() : QString());
}

// --- the file session -------------------------------------------------------------------

int MainWindow::runNewFileAssistant()
{
    // The open file is released before the assistant runs, so any result other than a created file
    // leaves no file open.
    releaseFile();
    QString error;
    bool damaged = false;
    // A working copy of this run's own, so two programs making new files never share one.
    const QString workingPath = PrivateWorkingCopyPath();
    // The guard deletes the working copy on every return path, including after the wizard has
    // finished with it.
    const auto removeWorkingCopy = qScopeGuard([&] { QFile::remove(workingPath); });
    std::unique_ptr<AssetFile> working = OpenTemplateWorkingCopy(workingPath, prompter(), &error, &damaged);
    if (damaged) {
        prompter().message(InstallationDamagedMessage(), MessageKind::Error);
        // A damaged installation ends the program; m_terminated then stops the welcome loop.
        terminate();
        return WelcomeNone;
    }
    if (!working)
        return WelcomeNone;
    NewFileWizard wizard(*this, std::move(working), this);
    const int result = RunDialog(wizard);
    // Only the two creating results count; cancelling or a failed save gives WelcomeNone.
    if (result != WelcomeCreate && result != WizardCreatedSetup)
        return WelcomeNone;
    std::unique_ptr<AssetFile> created = wizard.takeCreatedFile();
    if (!created)
        return WelcomeNone;
    const QString createdPath = created->path();
    adoptFile(std::move(created));
    // Called after adoptFile so the new file's LastFolder becomes the folder it was saved in.
    rememberOpened(createdPath);
    if (result == WizardCreatedSetup)
        OpenView(QStringLiteral("Account List"));
    return result;
}

int MainWindow::exploreSample()
{
    SampleChooser chooser(this);
    if (RunDialog(chooser) != QDialog::Accepted)
        return WelcomeNone;
    const bool sbe = chooser.sbeChosen();
    bool copyFailed = false;
    QString path = EnsureSampleFile(sbe, &copyFailed);
    // The copy failure is reported, but whatever path came back is still used.
    if (copyFailed)
        prompter().message(InstallationDamagedMessage(), MessageKind::Error);
    if (path.isEmpty()) {
        // Without a sample path, the user picks a file in the documents folder, with the sample's
        // file name suggested.
        const auto chosen = files().openFile(this, QStringLiteral("Open"), DocumentsFolder(),
                                             QStringLiteral("Fixarium Files|*.dat"), SampleFileName(sbe));
        if (!chosen)
            return WelcomeNone;
        path = *chosen;
    }
    if (!openAssetFile(path))
        return WelcomeNone;
    return WelcomeExplore;
}

int MainWindow::handleWelcomeChoice(int choice)
{
    switch (choice) {
    case WelcomeOpen: {
        const auto chosen = files().openFile(this, QStringLiteral("Open"), m_lastFolder, QStringLiteral("Fixarium Files|*.dat"));
        if (!chosen)
            return WelcomeNone;
        // The chosen folder is remembered even if the file is then refused.
        m_lastFolder = QFileInfo(*chosen).absolutePath() + u'/';
        return openAssetFile(*chosen) ? WelcomeOpen : WelcomeNone;
    }
    case WelcomeExplore:
        return exploreSample();
    case WelcomeCreate:
        return runNewFileAssistant();
    case WelcomeExit:
        return WelcomeExit;
    default:
        return WelcomeNone;
    }
}

int MainWindow::runWelcomeLoop()
{
    int result = WelcomeNone;
    // Repeats until a choice opens or creates a file, the user exits, or the program was
    // terminated. Each pass builds a new welcome window with the recent files read from settings.
    while (result == WelcomeNone && !m_terminated) {
        WelcomeWindow welcome(SampleFilesAvailable(), this, ReadRecentFiles());
        connect(&welcome, &WelcomeWindow::whatsNewRequested, this, [this] { OpenHelp(prompter(), HelpTopic::WhatsNew); });
        const int choice = RunDialog(welcome);
        // A recent file chosen on the welcome window is opened directly, without a file dialog.
        if (choice == WelcomeOpen && !welcome.recentChosen().isEmpty()) {
            const QString path = welcome.recentChosen();
            m_lastFolder = QFileInfo(path).absolutePath() + u'/';
            result = openAssetFile(path) ? WelcomeOpen : WelcomeNone;
        } else {
            result = handleWelcomeChoice(choice);
        }
    }
    return m_terminated ? WelcomeExit : result;
}

void MainWindow::fileNew()
{
    if (!closeFilePrompts())
        return;
    const int result = runNewFileAssistant();
    // When no file was created, none is open any more, so the welcome choices follow, starting
    // from the documents folder.
    if (result != WelcomeNone || m_terminated)
        return;
    m_lastFolder = DocumentsFolder();
    offerWelcomeChoices();
}

void MainWindow::offerWelcomeChoices()
{
    if (runWelcomeLoop() == WelcomeExit) {
        // Marking the exit first lets closeEvent skip the close prompts.
        m_exiting = true;
        close();
    }
}

void MainWindow::openOrOfferWelcome(const QString &path)
{
    // A refused file leaves no file open: the welcome choices are offered again.
    if (!openAssetFile(path))
        offerWelcomeChoices();
}

void MainWindow::fileOpen()
{
    if (!closeFilePrompts())
        return;
    const auto chosen = files().openFile(this, QStringLiteral("Open"), m_lastFolder, QStringLiteral("Fixarium Files|*.dat"),
                                         QStringLiteral("*.DAT"));
    if (!chosen)
        return;
    m_lastFolder = QFileInfo(*chosen).absolutePath() + u'/';
    openOrOfferWelcome(*chosen);
}

void MainWindow::fileOpenRecent(const QString &path)
{
    if (!closeFilePrompts())
        return;
    if (!QFileInfo(path).isFile()) {
        // A path that is no longer a file leaves the in-memory recent list; opening is still
        // attempted through openOrOfferWelcome.
        m_recent.removeAll(path);
        updateMenus();
    }
    openOrOfferWelcome(path);
}

void MainWindow::fileClose()
{
    if (!closeFilePrompts())
        return;
    releaseFile();
    updateMenus();
    offerWelcomeChoices();
}

// False when the user cancelled a close prompt; the window then stays open.
bool MainWindow::fileExit()
{
    if (!closeFilePrompts())
        return false;
    m_exiting = true;
    close();
    return true;
}

void MainWindow::terminate()
{
    // Sets both flags, so the welcome loop stops and closeEvent asks nothing.
    m_terminated = true;
    m_exiting = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // With m_exiting set the prompts were already answered, or are to be skipped, so the file is
    // released without asking.
    if (m_exiting) {
        releaseFile();
        event->accept();
        return;
    }
    // Any other close, such as the title-bar button, goes through the prompts, and cancelling
    // keeps the window open.
    if (!closeFilePrompts()) {
        event->ignore();
        return;
    }
    m_exiting = true;
    releaseFile();
    event->accept();
}

} // namespace fx::ui
