// The file-service commands: backup, restore, check-update.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "fileservices/backuparchive.h"
#include "fileservices/restorearchive.h"
#include "fileservices/updatecheck.h"
#include "fileservices/updatepackage.h"
#include "shell/secretstore.h"
#include "shell/shellsettings.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "store/folders.h"
#include "usecases/backup.h"
#include "usecases/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace fx::cli {
namespace {

void PrintValue(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, value.toLocal8Bit().constData());
}

} // namespace

int RunBackupCommand(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("to")}, {QStringLiteral("overwrite")});
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    const QString archive = QFileInfo(args.value(QStringLiteral("to"))
                                          .value_or(DocumentsFolder() + DefaultBackupName(QDate::currentDate())))
                                .absoluteFilePath();
    ConsolePrompter prompter;
    if (!QFileInfo(path).isFile())
        return Refuse(prompter, QStringLiteral("Cannot find file: ") + path);
    if (IsFileInUse(path))
        return Refuse(prompter, QStringLiteral("%1 is in use by another program; close it there and try again. Nothing was "
                                               "backed up.")
                                    .arg(path));
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path, OpenMode::ReadOnly);
        if (!IsAssetFileDatabase(*db))
            return Refuse(prompter, QStringLiteral("%1 is not a Fixarium data file; nothing was backed up.").arg(path));
    } catch (const DbError &e) {
        return Refuse(prompter, QStringLiteral("%1 cannot be read: %2").arg(path, e.message()));
    }
    if (PathTaken(archive) && !args.flag(QStringLiteral("overwrite")))
        return Refuse(prompter, QStringLiteral("%1 already exists. Choose another name, or give --overwrite to replace it.")
                                    .arg(archive));
    BackupRequest request;
    request.archiveName = archive;
    QString written;
    if (BackUpAssetFile(*db, path, request, prompter, {}, QDate::currentDate(), &written) != BackupResult::Done)
        return 1;
    std::printf("%s\n", QDir::toNativeSeparators(written).toLocal8Bit().constData());
    return 0;
}

int RunRestoreCommand(const QStringList &arguments)
{
    const Args args(arguments, {}, {});
    const QString archive = QFileInfo(args.positional(0, QStringLiteral("ZIP"))).absoluteFilePath();
    const QString target = QFileInfo(args.positional(1, QStringLiteral("NEWFILE"))).absoluteFilePath();
    ConsolePrompter prompter;
    if (PathTaken(target))
        return Refuse(prompter, RestoreTargetInUseMessage(target));
    if (!RestoreAssetFileTo(archive, target, prompter))
        return 1;
    std::printf("%s\n", QDir::toNativeSeparators(target).toLocal8Bit().constData());
    return 0;
}

int RunCheckUpdate(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("url")}, {QStringLiteral("download")});
    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("download")) ? Answer::Yes : Answer::No;

    UpdateCheckRequest request;
    request.interactive = true;
    request.settings = ReadUpdateSettings();
    if (const auto url = args.value(QStringLiteral("url")))
        request.settings.versionService = url->trimmed();
    request.programVersion = RunningProgramVersion();
    if (!request.settings.versionService.isEmpty() && UpdateAddressProblem(request.settings.versionService).isEmpty()) {
        KeychainSecretStore secrets;
        const ShellSettings shell = ReadShellSettings(secrets);
        const std::optional<NetworkOptions> network = UpdateNetworkOptions(shell.proxy, secrets, prompter);
        if (!network)
            return Refuse(prompter, QStringLiteral("The proxy password is needed to check for updates."));
        request.network = *network;
    }
    request.download = [&] {
        const UpdateDownload download = DownloadUpdatePackage(request.settings, request.network, UpdatePackageFolder());
        if (!download.saved) {
            prompter.message(QStringLiteral("Error downloading updates.\n") + download.error, MessageKind::Error);
            return false;
        }
        prompter.message(PackageSavedMessage(download.path));
        return true;
    };
    VersionNumbers latest;
    const UpdateCheckResult result = CheckForUpdates(request, prompter, &latest);
    PrintValue("ProgramVersion", request.programVersion.text());
    switch (result) {
    case UpdateCheckResult::NotConfigured:
    case UpdateCheckResult::NoAnswer:
    case UpdateCheckResult::NotDownloaded:
        return 1;
    case UpdateCheckResult::UpToDate:
    case UpdateCheckResult::Declined:
    case UpdateCheckResult::PackageSaved:
        PrintValue("LatestVersion", latest.text());
        PrintValue("UpdateAvailable", latest > request.programVersion ? QStringLiteral("True") : QStringLiteral("False"));
        return 0;
    }
    return 1;
}

} // namespace fx::cli
