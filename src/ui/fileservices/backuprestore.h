#pragma once

#include <QString>

#include <optional>

namespace fx {
class AssetFile;
}

namespace fx::ui {

class MainWindow;

// File > Backup (askFirst false) and the backup offered when the file is closed (askFirst
// true): the question "Back Up Fixarium Data File", the save dialog with the default name
// QUORVmmdd.ZIP (its title says what the archive holds) and the replace question, then the
// archive and a word that it is written.
void RunBackup(MainWindow &window, AssetFile &file, bool askFirst);

// The archive and a new name for the restored file, then the restore; the restored file's
// path, or nothing when cancelled or refused (the reason was shown). The file is not opened.
// `archive` receives the backup chosen.
std::optional<QString> RestoreBackupAs(MainWindow &window, QString *archive = nullptr);

// File > Restore: the backup archive, a new name for the restored file, the restore, and then
// the restored file opened through every gate of an ordinary open, and a word that it is.
void RunRestore(MainWindow &window);

} // namespace fx::ui
