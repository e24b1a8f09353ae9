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
// QUORVmmdd.ZIP and the replace question, then the archive.
void RunBackup(MainWindow &window, AssetFile &file, bool askFirst);

// The archive and a new name for the restored file, then the restore; the restored file's
// path, or nothing when cancelled or refused (the reason was shown). The file is not opened.
std::optional<QString> RestoreBackupAs(MainWindow &window);

// File > Restore: the backup archive, a new name for the restored file, the restore, and then
// the restored file opened through every gate of an ordinary open.
void RunRestore(MainWindow &window);

} // namespace fx::ui
