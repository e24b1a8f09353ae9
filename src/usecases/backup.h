#pragma once

// File > Backup, the backup offered when a file is closed, and the command line's backup.

#include "usecases/actionguard.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace fx {

class Database;
class Prompter;

struct BackupRequest
{
    QString archiveName;     // the archive to write; the default name in the documents folder when empty
    bool askFirst = false;   // ask "Do you wish to backup at this time?" first
    bool chooseFile = false; // let the user choose the archive in the save dialog
};

// The save dialog of the backup: the chosen path, or nothing when cancelled.
using ChooseArchivePath = std::function<std::optional<QString>(const QString &folder, const QString &suggestedName)>;

enum class BackupResult { Done, Declined, Cancelled, Failed };

// Backs up the asset file `filePath`, open on `db`, to a zip archive holding it under its own
// file name. The copy is taken through the open connection, so the file stays open and in use
// throughout and nothing has to be reopened afterwards. An existing archive is replaced only
// after the user agreed and only once the new archive is complete and checked; a failure shows
// "Backup failed: <reason>" and leaves any existing archive as it was. `archivePath` receives
// the archive written.
BackupResult BackUpAssetFile(Database &db, const QString &filePath, const BackupRequest &request, Prompter &prompter,
                             const ChooseArchivePath &chooseArchive, const QDate &today = QDate::currentDate(),
                             QString *archivePath = nullptr);

// The title of the save dialog, saying what the archive will hold: the file, and that the
// suggested name is "QUORV" with today's month and day.
QString BackupDialogTitle(const QString &filePath);
// What the user is told once the backup is written.
QString BackupDoneText(const QString &filePath, const QString &archivePath, const QDate &today);
// What the user is told once a backup is restored and open.
QString RestoreDoneText(const QString &archivePath, const QString &target);

// The texts of the backup question and of the replace question.
QString BackupQuestionTitle();
QString BackupQuestionText();
QString ReplaceArchiveQuestion(const QString &path);

} // namespace fx
