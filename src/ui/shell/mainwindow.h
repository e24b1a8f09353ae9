#pragma once

#include "shell/commands.h"
#include "shell/shellsettings.h"
#include "shell/switches.h"
#include "store/passwords.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace fx {
class AssetFile;
class Prompter;
class SecretStore;
} // namespace fx

namespace fx::ui {

class CommandCentre;
class FileChooser;
class ShellRegistry;

// Where the n-th document window of the cascade opens (1 first): one step further down and
// right per window, starting again at the top when the window would run past the area.
QPoint CascadePosition(int windowNumber, QSize window, QSize area);

// The program's main window: the menus built from the command table, the document area with
// its windows opened by caption, the command centre, the status bar, and the file session
// (welcome choices, new, open, close and exit).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(ShellRegistry &registry, const StartupSwitches &switches, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Services every window uses. Tests replace the prompter, the file dialogs and the secret
    // store with scripted ones.
    ShellRegistry &registry() { return m_registry; }
    const StartupSwitches &switches() const { return m_switches; }
    ShellSettings &shellSettings() { return m_settings; }
    Prompter &prompter();
    void setPrompter(Prompter *prompter);
    FileChooser &files();
    void setFileChooser(FileChooser *chooser);
    SecretStore &secrets();
    void setSecretStore(SecretStore *store);

    // The open file.
    AssetFile *assetFile() const { return m_file.get(); }
    // Opens a file through all its gates; false when it was refused (the message was shown).
    bool openAssetFile(const QString &path);
    // Takes over a file that was created or loaded without the gates: every right is granted.
    void adoptFile(std::unique_ptr<AssetFile> file);
    // Closes every window and lets go of the file.
    void releaseFile();
    // The close prompts of the open file; false when the user cancelled.
    bool closeFilePrompts();
    QString lastFolder() const { return m_lastFolder; }
    void setLastFolder(const QString &folder) { m_lastFolder = folder; }

    // Document windows by caption.
    QMdiArea *documentArea() const { return m_mdi; }
    // Brings the window of this caption forward, or creates it, places it on the cascade and
    // gives it the display formats. Nothing when no window is registered for the caption.
    QMdiSubWindow *OpenView(const QString &caption, const QVariant &argument = {});
    QMdiSubWindow *findView(const QString &caption) const;
    int windowCount() const { return m_windowCount; }
    void closeAllViews();
    // Renders every open window again with the open file's display formats.
    void applyDisplayFormats();
    // Asks the open windows of these captions (every open window when none are given) to read
    // the file again, e.g. the windows that show assets after a change to assets.
    void refreshViews(const QStringList &captions = {});
    CommandCentre *commandCentre() const;
    void showCommandCentre();

    // Menus and commands.
    ShellContext shellContext() const;
    void runCommand(const QString &id);
    QAction *commandAction(const QString &id) const { return m_actions.value(id); }
    QMenu *menu(const QString &id) const { return m_menus.value(id); }
    // Shows, hides and captions the menu entries and the command centre for the present state.
    void updateMenus();

    // The file session.
    void fileNew();
    void fileOpen();
    // Opens a file of the recent-files list (after the close prompts of the open one).
    void fileOpenRecent(const QString &path);
    // Closes the open file and offers the welcome choices again.
    void fileClose();
    bool fileExit();
    // The recently opened asset files the File menu offers, most recent first.
    QStringList recentFiles() const { return m_recent; }
    // Fills the Window menu's list of open windows (the active one ticked).
    void fillWindowMenu();
    // The welcome choices, shown until one succeeds; the result of the choice (WelcomeExit
    // ends the program).
    int runWelcomeLoop();
    // Acts on one welcome choice: the result, or 0 when the choice did not lead anywhere.
    int handleWelcomeChoice(int choice);
    // The new company file assistant; its result (0, WelcomeCreate or WizardCreatedSetup).
    int runNewFileAssistant();
    bool isExiting() const { return m_exiting; }
    void setExiting(bool exiting) { m_exiting = exiting; }

    void refreshStatusBar();
    // Whether the program was asked to end (an installation fault).
    bool terminated() const { return m_terminated; }
    void terminate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildMenu(QMenu *menu, const QString &menuId);
    void registerOwnActions();
    void addToolPlugins();
    void afterFileOpened();
    void fillRecentMenu();
    // The welcome choices after the file went; WelcomeExit ends the program.
    void offerWelcomeChoices();
    void openOrOfferWelcome(const QString &path);
    // Remembers a file that was opened or created: the recent-files list and its folder.
    void rememberOpened(const QString &path);
    void updateEditCommands();
    int exploreSample();
    QMdiSubWindow *createView(const QString &caption, const QVariant &argument);

    ShellRegistry &m_registry;
    StartupSwitches m_switches;
    ShellSettings m_settings;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<FileChooser> m_ownFiles;
    FileChooser *m_files = nullptr;
    std::unique_ptr<SecretStore> m_ownSecrets;
    SecretStore *m_secrets = nullptr;

    std::unique_ptr<AssetFile> m_file;
    QString m_lastFolder;
    QStringList m_recent;
    QList<QAction *> m_windowList;
    bool m_exiting = false;
    bool m_terminated = false;

    QMdiArea *m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_commandCentre;
    int m_windowCount = 0;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_menuActions;
    QLabel *m_yearPanel = nullptr;
    QLabel *m_filePanel = nullptr;
    QLabel *m_thirdPanel = nullptr;
};

} // namespace fx::ui
