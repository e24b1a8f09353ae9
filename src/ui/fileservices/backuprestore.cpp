/*
 * Runs backup and restore from the main window, giving the backup and restore use cases the
 * window's prompter and file dialogs. RunBackup shows a message only for a Done result.
 * RestoreBackupAs returns the restored file's path and remembers its folder. RunRestore then opens
 * that file, or falls back to the welcome loop when opening fails.
 */
#include "ui/fileservices/backuprestore.h"

#include "store/assetfile.h"
#include "store/folders.h"
#include "ui/common/filechooser.h"
#include "ui/shell/mainwindow.h"
#include "shell/newfileassistant.h"
#include "usecases/backup.h"
#include "usecases/restore.h"

#include <QFileInfo>

namespace fx::ui {

void RunBackup(MainWindow &window, AssetFile &file, bool askFirst)
{
    BackupRequest request;
    request.askFirst = askFirst;
    request.chooseFile = true;
    // One date is taken and passed both to the backup and to its success message, so both use the
    // same day even across midnight.
    const QDate today = QDate::currentDate();
    QString archive;
    const BackupResult result = BackUpAssetFile(
        file.db(), file.path(), request, window.prompter(),
        [&](const QString &folder, const QString &suggested) {
            return window.files().saveFile(&window, BackupDialogTitle(file.path()), folder, suggested,
                                           QStringLiteral("Backup File (.ZIP)|*.zip|All Files (*.*)|*.*"),
                                           QStringLiteral("zip"));
        },
        today, &archive);
    if (result == BackupResult::Done)
        window.prompter().message(BackupDoneText(file.path(), archive, today));
}

std::optional<QString> RestoreBackupAs(MainWindow &window, QString *archive)
{
    RestoreDialogs dialogs;
    dialogs.chooseArchive = [&]() -> std::optional<QString> {
        const auto chosen = window.files().openFile(&window, QStringLiteral("Restore"), DocumentsFolder(),
                                                    QStringLiteral("Fixarium Backups|*.zip"));
        // The chosen archive path is copied out only when the caller asked for it and a file was
        // chosen.
        if (chosen && archive)
            *archive = *chosen;
        return chosen;
    };
    dialogs.chooseTarget = [&] {
        return window.files().saveFile(&window, QStringLiteral("Restore To"), DocumentsFolder(), QString(),
                                       QStringLiteral("Fixarium Files|*.dat"), QStringLiteral("dat"));
    };
    const std::optional<QString> restored = RestoreAssetFile(window.prompter(), dialogs);
    if (restored)
        window.setLastFolder(QFileInfo(*restored).absolutePath() + u'/');
    return restored;
}

void RunRestore(MainWindow &window)
{
    QString archive;
    const std::optional<QString> restored = RestoreBackupAs(window, &archive);
    if (!restored)
        return;
    if (window.openAssetFile(*restored)) {
        // StartRestoredSession runs only when the window reports an open file after opening.
        if (AssetFile *file = window.assetFile())
            StartRestoredSession(*file);
        window.prompter().message(RestoreDoneText(archive, *restored));
        return;
    }
    // The restored file was refused (its message was shown) and no file is open any more.
    if (window.runWelcomeLoop() == WelcomeExit) {
        window.setExiting(true);
        window.close();
    }
}

} // namespace fx::ui
