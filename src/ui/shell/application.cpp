#include "ui/shell/application.h"

#include "shell/newfileassistant.h"
#include "shell/secretstore.h"
#include "shell/shellsettings.h"
#include "shell/switches.h"
#include "store/folders.h"
#include "ui/common/dialogprompter.h"
#include "ui/fileservices/updatedialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

#include <QApplication>
#include <QClipboard>

namespace fx::ui {

int RunDesktopProgram(const QStringList &arguments)
{
    const StartupSwitches switches = ParseSwitches(arguments);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setApplicationDisplayName(QStringLiteral("Fixarium Pro"));

    KeychainSecretStore secrets;
    const ShellSettings settings = ReadShellSettings(secrets);

    // Silent unless there is a new version; with no update address set nothing is sent.
    if (settings.checkForUpdates) {
        DialogPrompter prompter;
        RunUpdateCheck(nullptr, prompter, settings, secrets, switches, false);
    }

    ShellRegistry registry;
    RegisterAllWindows(registry);
    MainWindow window(registry, switches);
    window.shellSettings() = settings;
    window.setWindowState(window.windowState() | Qt::WindowMaximized);

    for (const auto &task : registry.hooks.startupTasks) {
        if (!task(window)) {
            QApplication::restoreOverrideCursor();
            return 1;
        }
    }
    QApplication::clipboard()->clear();
    window.setLastFolder(DocumentsFolder());
    window.updateMenus();
    window.show();
    QApplication::restoreOverrideCursor();

    int result = WelcomeNone;
    if (!switches.fileToOpen.isEmpty() && window.openAssetFile(switches.fileToOpen))
        result = WelcomeOpen;
    if (result == WelcomeNone)
        result = window.runWelcomeLoop();
    if (result == WelcomeExit || window.terminated()) {
        window.setExiting(true);
        window.close();
        return window.terminated() ? 1 : 0;
    }
    return QApplication::exec();
}

} // namespace fx::ui
