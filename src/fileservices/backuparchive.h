#pragma once

#include <QString>

namespace fx {

class Database;

// Backup archives: a zip file holding one entry, an asset file under its own file name.

// A consistent copy of an open database written to `copyPath` (which must not exist), taken
// through SQLite while no unit of work is open. Throws DbError.
void SnapshotDatabase(Database &db, const QString &copyPath);

// Writes a backup archive at `zipPath` whose one entry, `entryName`, holds the bytes of the
// file at `sourcePath`, compressed at the fastest level. Written through SafeFile and read back
// before it replaces anything at `zipPath`. Empty on success, else the reason.
QString WriteBackupArchive(const QString &sourcePath, const QString &entryName, const QString &zipPath);

// Unpacks the asset file of a backup archive to `targetPath`, which must not exist. Refused
// with a reason: an archive that cannot be read, anything but exactly one entry, an entry
// that is a link or whose name has folders in it, and an entry that is not an asset file.
// Nothing is written on refusal. Empty on success, else the reason.
QString RestoreBackupArchive(const QString &zipPath, const QString &targetPath);

} // namespace fx
