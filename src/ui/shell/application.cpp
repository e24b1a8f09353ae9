/*
 * Runs the desktop program and keeps it going through stray exceptions. ProgramApplication wraps
 * every event delivery and turns an exception into one error message. RunDesktopProgram reads
 * switches and settings and runs the registered startup tasks against the main window. It then
 * opens a file or shows the welcome choices before entering the event loop.
 */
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
#include "usecases/actionguard.h"

#include <QClipboard>

#include <exception>

namespace fx::ui {

ProgramApplication::ProgramApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject *receiver, QEvent *event)
{
    // An exception that escapes a handler is reported, and the event then counts as not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportEscapedError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportEscapedError(QStringLiteral("an unexpected error"));
    }
    return false;
}

void ProgramApplication::reportEscapedError(const QString &reason)
{
    // An error while the message itself is up is not shown again.
    if (m_reporting)
        return;
    m_reporting = true;
    const QString text = EscapedErrorText(reason);
    // Without a prompter set, a message box opens over the active window, which may be null.
    if (m_prompter) {
        m_prompter->message(text, MessageKind::Error);
    } else {
        DialogPrompter prompter(activeWindow());
        prompter.message(text, MessageKind::Error);
    }
    m_reporting = false;
}

int RunDesktopProgram(const QStringList &arguments)
{
    const StartupSwitches switches = ParseSwitches(arguments);

    // The wait cursor covers the settings, the update check and the startup tasks, and it is
    // restored on both the failure path and the normal path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setApplicationDisplayName(QStringLiteral("Fixarium Pro"));

    KeychainSecretStore secrets;
    const ShellSettings settings = ReadShellSettings(secrets);

    // Silent unless there is a new version; with no update address set nothing is sent.
    if (settings.checkForUpdates) {
        DialogPrompter prompter;
        // Runs before the main window exists, so it has no parent window.
        RunUpdateCheck(nullptr, prompter, settings, secrets, switches, false);
    }

    ShellRegistry registry;
    RegisterAllWindows(registry);
    MainWindow window(registry, switches);
    window.shellSettings() = settings;
    window.setWindowState(window.windowState() | Qt::WindowMaximized);

    // Tasks run in registration order. The first that fails, for example a report catalogue that
    // does not load, ends the program with status 1.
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
    // A file named on the command line that opens skips the welcome choices; one that fails to
    // open falls back to them.
    if (!switches.fileToOpen.isEmpty() && window.openAssetFile(switches.fileToOpen))
        result = WelcomeOpen;
    if (result == WelcomeNone)
        result = window.runWelcomeLoop();
    // Exit chosen at the welcome, or a termination, closes the window without entering the event
    // loop; termination gives status 1.
    if (result == WelcomeExit || window.terminated()) {
        window.setExiting(true);
        window.close();
        return window.terminated() ? 1 : 0;
    }
    return QApplication::exec();
}

} // namespace fx::ui
