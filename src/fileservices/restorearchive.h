#pragma once

#include "fileservices/backuparchive.h"

#include <QString>

namespace fx {

// Why a name found in an archive may not be restored (an absolute name, a ".." part, a folder
// or an empty name); empty when it may.
QString UnsafeEntryNameReason(const QString &name);

// Unpacks the asset file of the backup archive at `archivePath` into a new file at
// `targetPath`. Only the one asset-file entry of the archive is read, and only into a
// temporary file beside the target; nothing else is ever written. Refused, with nothing
// written: an archive that cannot be read or is damaged, one with no entry or several, an
// entry with an absolute name or a ".." part, a link, a folder or an encrypted entry, content
// that is not an asset file, a target that exists (restoring never replaces a file) or is open.
// The entry is read as a stream: reading stops at the first bytes that cannot be an asset
// file, and its size is checked against the free space before anything is written. The whole
// file then passes the checks of an open before it takes the target's name; the views,
// triggers and indexes the program did not make are taken out of it and named in `removed`.
// Empty on success, else the reason to show.
QString RestoreBackupArchive(const QString &archivePath, const QString &targetPath, const PercentDone &progress = {},
                             QStringList *removed = nullptr);

// "You cannot use file with the name "<path>" because that file name is already in use. ..."
QString RestoreTargetInUseMessage(const QString &path);

} // namespace fx
