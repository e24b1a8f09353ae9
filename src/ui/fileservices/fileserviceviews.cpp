/*
 * Binds the file-service commands to desktop actions in the shell registry: backup and restore of
 * the asset file, the backup hook run at close, and the two update entries. Each action is given
 * the main window when it runs and reads the file, prompter, settings, secrets and switches from
 * it then, not at registration.
 */
#include "ui/fileservices/fileserviceviews.h"

#include "fileservices/updatesettings.h"
#include "shell/commands.h"
#include "shell/shellsettings.h"
#include "store/assetfile.h"
#include "ui/fileservices/backuprestore.h"
#include "ui/fileservices/updatedialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

namespace fx::ui {

void RegisterFileServiceViews(ShellRegistry &r)
{
    r.addAction(cmd::FileBackup, [](MainWindow &w) {
        // Backup from the menu does nothing when no asset file is open.
        if (AssetFile *file = w.assetFile())
            RunBackup(w, *file, false);
    });
    r.addAction(cmd::FileRestore, [](MainWindow &w) { RunRestore(w); });
    r.hooks.runBackup = [](MainWindow &w, AssetFile &file) { RunBackup(w, file, true); };

    r.addAction(cmd::SetupCheckUpdates, [](MainWindow &w) {
        RunUpdateCheck(&w, w.prompter(), w.shellSettings(), w.secrets(), w.switches(), true);
    });
    // The support menu goes straight to the download, without asking the version service.
    r.addAction(cmd::SupportCheckUpdates, [](MainWindow &w) {
        const std::optional<NetworkOptions> network = UpdateNetworkOptions(w.shellSettings().proxy, w.secrets(), w.prompter());
        // When no network options come back, no download dialog is shown.
        if (network)
            RunUpdateDownload(&w, w.prompter(), ReadUpdateSettings(), *network, w.switches().skipWebUpdateDownload);
    });
}

} // namespace fx::ui
