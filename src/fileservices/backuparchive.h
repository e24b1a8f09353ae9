#pragma once

// Backup archives of an asset file: a standard zip holding one entry, the asset file under its
// own file name, compressed at the fastest level.

#include <QDate>
#include <QString>

#include <functional>

namespace fx {

class Database;

// "QUORV" + the month and day as mmdd + ".ZIP", e.g. QUORV0630.ZIP on 30 June.
QString DefaultBackupName(const QDate &today);

// Progress of a long file job, from 0 to 100.
using PercentDone = std::function<void(int percent)>;

// Writes a backup archive of the database open on `db` to `archivePath`, the entry named
// `entryName`. The copy is taken through SQLite's online backup, so it is consistent even while
// the file is open and in use on that connection. The archive is written under a temporary
// name beside the target, read back and compared with the copy, and only then renamed over the
// target: on any failure the target is left as it was. Empty on success, else the reason.
QString WriteBackupArchive(Database &db, const QString &entryName, const QString &archivePath,
                           const PercentDone &progress = {});

// Copies the database open on `db` into a new file at `copyPath` through the online backup.
// Empty on success, else the reason.
QString CopyOpenDatabase(Database &db, const QString &copyPath, const PercentDone &progress = {});

} // namespace fx
