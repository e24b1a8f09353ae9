/*
 * Holds the backup and restore texts together with BackUpAssetFile. That function asks first when
 * requested, then settles the archive path either in the documents folder or through the chooser.
 * It then writes the archive under RunFileAction with a progress scope. A problem string from the
 * writer becomes an ActionError, so the guard shows "Backup failed: <problem>" and the result is
 * Failed. The archive path goes back to the caller only after a successful write.
 */
#include "usecases/backup.h"

#include "fileservices/backuparchive.h"
#include "store/folders.h"
#include "store/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace fx {
QString BackupQuestionTitle()
{
    return QStringLiteral("Back Up Fixarium Data File");
}

QString BackupQuestionText()
{
    return QStringLiteral("If this data file becomes damaged in some way,\r\neverything you've entered since your last "
                          "backup will\r\nneed to be reentered.")
           + QStringLiteral("\r\nDo you wish to backup at this time?");
}

QString BackupDialogTitle(const QString &filePath)
{
    // The title shows only the file's name, not its folder.
    return QStringLiteral("Back Up \"%1\" (suggested name: QUORV, month, day)").arg(QFileInfo(filePath).fileName());
}

QString BackupDoneText(const QString &filePath, const QString &archivePath, const QDate &today)
{
    // The date is written as day/month/year with two-digit day and month and a four-digit year.
    return QStringLiteral("The backup is complete.\n\n%1\nholds a copy of \"%2\" as it was on %3.\n\n"
                          "To bring it back, use File > Restore.")
        .arg(QDir::toNativeSeparators(archivePath), QFileInfo(filePath).fileName(), today.toString(QStringLiteral("dd/MM/yyyy")));
}

QString RestoreDoneText(const QString &archivePath, const QString &target)
{
    return QStringLiteral("The backup %1 was restored to\n%2\nand is now open.")
        .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(target));
}

QString ReplaceArchiveQuestion(const QString &path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(" already exists.") + QStringLiteral("\n")
           + QStringLiteral("Do you want to replace it?");
}

BackupResult BackUpAssetFile(Database &db, const QString &filePath, const BackupRequest &request, Prompter &prompter,
                             const ChooseArchivePath &chooseArchive, const QDate &today, QString *archivePath)
{
    if (request.askFirst
        && prompter.titledQuestion(BackupQuestionTitle(), BackupQuestionText(), Buttons::YesNo) != Answer::Yes)
        return BackupResult::Declined;

    // An empty archive name falls back to DefaultBackupName(today). The name is resolved against
    // the documents folder, and that path is used as it is when no chooser is requested, without
    // the replace question.
    const QString name = request.archiveName.isEmpty() ? DefaultBackupName(today) : request.archiveName;
    QString path = QDir(DocumentsFolder()).absoluteFilePath(name);
    if (request.chooseFile) {
        // The chooser opens in the documents folder with just the file name suggested. Cancelling
        // it returns Cancelled, and answering No to replacing a taken path opens the chooser
        // again.
        for (;;) {
            const std::optional<QString> chosen = chooseArchive(DocumentsFolder(), QFileInfo(name).fileName());
            if (!chosen)
                return BackupResult::Cancelled;
            path = QFileInfo(*chosen).absoluteFilePath();
            if (!PathTaken(path) || prompter.question(ReplaceArchiveQuestion(path), Buttons::YesNo) == Answer::Yes)
                break;
        }
    }

    const ActionStatus status = RunFileAction(prompter, QStringLiteral("Backup"), [&] {
        // The scope counts to 100, and the writer's progress count is passed straight to step.
        ProgressScope progress(prompter, QStringLiteral("Backing up Fixarium Data File..."), 100);
        const QString problem =
            WriteBackupArchive(db, QFileInfo(filePath).fileName(), path, [&](int done) { progress.step(done); });
        // Thrown so that RunFileAction shows the writer's text as an error and reports Failed.
        if (!problem.isEmpty())
            throw ActionError(problem);
        return true;
    });
    // A cancelled write comes back from the guard as Refused, with its message already shown, and
    // is reported here as Failed as well.
    if (status != ActionStatus::Done)
        return BackupResult::Failed;
    // The out-parameter is optional and is left untouched unless the backup is done.
    if (archivePath)
        *archivePath = path;
    return BackupResult::Done;
}

} // namespace fx
