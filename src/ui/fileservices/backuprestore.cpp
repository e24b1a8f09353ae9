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
    BackUpAssetFile(file.db(), file.path(), request, window.prompter(),
                    [&](const QString &folder, const QString &suggested) {
                        return window.files().saveFile(&window, QStringLiteral("Backup"), folder, suggested,
                                                       QStringLiteral("Backup File (.ZIP)|*.zip|All Files (*.*)|*.*"),
                                                       QStringLiteral("zip"));
                    });
}

std::optional<QString> RestoreBackupAs(MainWindow &window)
{
    RestoreDialogs dialogs;
    dialogs.chooseArchive = [&] {
        return window.files().openFile(&window, QStringLiteral("Restore"), DocumentsFolder(),
                                       QStringLiteral("Fixarium Backups|*.zip"));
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
    const std::optional<QString> restored = RestoreBackupAs(window);
    if (!restored)
        return;
    if (window.openAssetFile(*restored))
        return;
    // The restored file was refused (its message was shown) and no file is open any more.
    if (window.runWelcomeLoop() == WelcomeExit) {
        window.setExiting(true);
        window.close();
    }
}

} // namespace fx::ui
