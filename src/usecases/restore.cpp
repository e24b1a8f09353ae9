/*
 * Restores an asset file from a backup archive under a path that is not in use, then opens a new
 * session in the restored file. RestoreAssetFile asks for the archive and the target through the
 * injected dialogs and hands them to RestoreAssetFileTo. That function unpacks the archive inside
 * RunFileAction with a 100-step progress scope. StartRestoredSession is meant to run on the
 * restored file once it has been opened.
 */
#include "usecases/restore.h"

#include "fileservices/restorearchive.h"
#include "store/assetfile.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "usecases/actionguard.h"

#include <QFileInfo>

namespace fx {

std::optional<QString> RestoreAssetFile(Prompter &prompter, const RestoreDialogs &dialogs)
{
    const std::optional<QString> archive = dialogs.chooseArchive();
    if (!archive)
        return std::nullopt;
    QString target;
    // The target dialog is shown again until the chosen path is free or the user cancels.
    for (;;) {
        const std::optional<QString> chosen = dialogs.chooseTarget();
        if (!chosen)
            return std::nullopt;
        // The absolute path is what gets tested and restored, while the warning shows the name as
        // it was chosen.
        target = QFileInfo(*chosen).absoluteFilePath();
        if (!PathTaken(target))
            break;
        prompter.message(RestoreTargetInUseMessage(*chosen), MessageKind::Warning);
    }
    if (!RestoreAssetFileTo(*archive, target, prompter))
        return std::nullopt;
    return target;
}

bool RestoreAssetFileTo(const QString &archive, const QString &target, Prompter &prompter)
{
    QStringList removed;
    const ActionStatus status = RunFileAction(prompter, QStringLiteral("Restore"), [&] {
        ProgressScope progress(prompter, QStringLiteral("Restoring Fixarium Data File..."), 100);
        // A non-empty problem text is thrown as an ActionError, so the failure goes through
        // RunFileAction's reporting.
        const QString problem = RestoreBackupArchive(archive, target, [&](int done) { progress.step(done); }, &removed);
        if (!problem.isEmpty())
            throw ActionError(problem);
        return true;
    });
    // The list of parts left out is shown only after a successful restore.
    if (status == ActionStatus::Done && !removed.isEmpty())
        prompter.message(QStringLiteral("The data file in the backup held what Fixarium does not make, and it was left out "
                                        "of the restored file: %1.")
                             .arg(removed.join(QStringLiteral(", "))),
                         MessageKind::Warning);
    return status == ActionStatus::Done;
}

void StartRestoredSession(AssetFile &file)
{
    // Every transaction still unsaved from the backup's session is marked saved, so the new
    // session begins with none of its own.
    file.db().ExecSql(QStringLiteral("UPDATE tblTransaction SET Transaction_Saved = 1 WHERE Transaction_Saved = 0"));
}

} // namespace fx
