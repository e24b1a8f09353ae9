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

// Prints one "name: value" line in the local 8-bit encoding; check-update uses it for its
// ProgramVersion, LatestVersion and UpdateAvailable lines.
void PrintValue(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, value.toLocal8Bit().constData());
}

int runBackup(const Args &args)
{
    // FILE is made absolute before anything is opened, so the backup names the same file whatever
    // the working directory is.
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    // Without --to the archive goes into the documents folder under the name DefaultBackupName
    // gives for today's date. A relative --to is resolved against the current directory.
    const QString archive = QFileInfo(args.value(QStringLiteral("to"))
                                          .value_or(DocumentsFolder() + DefaultBackupName(QDate::currentDate())))
                                .absoluteFilePath();
    ConsolePrompter prompter;
    // A null database ends the command with status 1. The file is read before the archive name is
    // checked, so an unreadable FILE is reported first.
    const std::unique_ptr<Database> db = ReadFileForCommand(args, prompter);
    if (!db)
        return 1;
    // An existing archive is refused unless --overwrite is given. This check runs before any copy
    // is taken, so a refused run writes nothing.
    if (PathTaken(archive) && !args.flag(QStringLiteral("overwrite")))
        return Refuse(prompter, QStringLiteral("%1 already exists. Choose another name, or give --overwrite to replace it.")
                                    .arg(archive));
    BackupRequest request;
    request.archiveName = archive;
    QString written;
    // Every result other than Done gives status 1. BackUpAssetFile is handed today's date again
    // and fills written with the path it actually wrote, and that path is what gets printed.
    if (BackUpAssetFile(*db, path, request, prompter, {}, QDate::currentDate(), &written) != BackupResult::Done)
        return 1;
    std::printf("%s\n", QDir::toNativeSeparators(written).toLocal8Bit().constData());
    return 0;
}

int runRestore(const Args &args)
{
    // The typed texts are kept beside their absolute forms: CommandFilesProblem checks what the
    // user typed, while the restore itself works on the absolute paths.
    const QString typedArchive = args.positional(0, QStringLiteral("ZIP"));
    const QString typedTarget = args.positional(1, QStringLiteral("NEWFILE"));
    const QString archive = QFileInfo(typedArchive).absoluteFilePath();
    const QString target = QFileInfo(typedTarget).absoluteFilePath();
    ConsolePrompter prompter;
    // A target that already exists is refused before the archive is checked, so nothing is
    // unpacked over an existing file.
    if (PathTaken(target))
        return Refuse(prompter, RestoreTargetInUseMessage(target));
    // Both paths are checked in one call, the archive for reading and NEWFILE for creating. Any
    // non-empty problem text refuses the command.
    if (const QString problem = CommandFilesProblem({{typedArchive, FileUse::Read}, {typedTarget, FileUse::CreateFile}});
        !problem.isEmpty())
        return Refuse(prompter, problem);
    if (!RestoreAssetFileTo(archive, target, prompter))
        return 1;
    std::printf("%s\n", QDir::toNativeSeparators(target).toLocal8Bit().constData());
    return 0;
}

int runCheckUpdate(const Args &args)
{
    ConsolePrompter prompter;
    // The prompter's answer is preset from --download: Yes when it is given, No otherwise.
    prompter.answer = args.flag(QStringLiteral("download")) ? Answer::Yes : Answer::No;

    UpdateCheckRequest request;
    request.interactive = true;
    request.settings = ReadUpdateSettings();
    // A --url given on the command line replaces the address from the settings for this run, with
    // surrounding spaces trimmed.
    if (const auto url = args.value(QStringLiteral("url")))
        request.settings.versionService = url->trimmed();
    request.programVersion = RunningProgramVersion();
    // Network options are built only for a non-empty address that UpdateAddressProblem accepts.
    // Otherwise request.network keeps its default value.
    if (!request.settings.versionService.isEmpty() && UpdateAddressProblem(request.settings.versionService).isEmpty()) {
        KeychainSecretStore secrets;
        const ShellSettings shell = ReadShellSettings(secrets);
        // A missing result means the proxy password was not obtained, and the command is refused
        // before the version service is asked anything.
        const std::optional<NetworkOptions> network = UpdateNetworkOptions(shell.proxy, secrets, prompter);
        if (!network)
            return Refuse(prompter, QStringLiteral("The proxy password is needed to check for updates."));
        request.network = *network;
    }
    // The download step captures request and prompter by reference and runs from inside
    // CheckForUpdates. It reports a failed download as an error and returns false; a saved package
    // gets a message and true.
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
    // ProgramVersion is printed whatever the result is, before the exit status is chosen.
    PrintValue("ProgramVersion", request.programVersion.text());
    // Not configured, no answer and not downloaded end with status 1 and print nothing more. The
    // other three results print the latest version and compare it: for example, latest 2.3 against
    // program 2.1 prints UpdateAvailable: True.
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
    // Reached only for a result value outside the cases listed in the switch.
    return 1;
}

} // namespace

// The spec holds, in order: the name, the summary, the positional arguments, the options with the
// text for the default, the handler, and the longer help. kPasswordOption is the same option that
// every command opening an asset file takes.
const CommandSpec kBackupCommand{
    "backup",
    "Write a zip archive holding the asset file",
    {{"FILE", "the asset file"}},
    {
        {"to", "ZIP", "the archive to write", "QUORVmmdd.ZIP in the documents folder"},
        {"overwrite", nullptr, "replaces an existing archive"},
        kPasswordOption,
    },
    runBackup,
    "The copy is taken through SQLite, so it is consistent; the archive is written under a temporary name, read back "
    "and compared, and only then put in place. A file another program holds open is refused. Prints the archive's name.",
};

// Restore takes no options, not even a password, because it never opens NEWFILE as a database
// itself.
const CommandSpec kRestoreCommand{
    "restore",
    "Unpack the asset file of a backup archive into a new file",
    {{"ZIP", "the backup archive"}, {"NEWFILE", "the asset file to create; it must not exist"}},
    {},
    runRestore,
    "Only an archive of exactly one plain entry with a relative name without \"..\" is accepted, and the entry must be "
    "a sound asset file before NEWFILE is created. Prints NEWFILE's name.",
};

// Check-update takes no positional arguments and no password option, because it does not open an
// asset file.
const CommandSpec kCheckUpdateCommand{
    "check-update",
    "Ask the version service whether a newer release exists",
    {},
    {
        {"url", "URL", "the version service's address (https)", "the address in the settings"},
        {"download", nullptr, "fetches a newer package and keeps it only when its signature verifies"},
    },
    runCheckUpdate,
    "Prints ProgramVersion, LatestVersion and UpdateAvailable. Nothing is asked of the network until an address is set.",
};

} // namespace fx::cli
