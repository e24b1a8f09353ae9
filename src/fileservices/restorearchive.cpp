/*
 * Restores a backup into a new file. RestoreBackupArchive first makes sure the target name is free
 * and not open, then checks the archive and its single entry through EntryProblem and
 * UnsafeEntryNameReason, and checks the entry's declared size against the free space. The entry is
 * streamed through a RestoredFileStream into the SafeFile temporary beside the target, with
 * progress reported up to 80 while writing. The finished temporary must then pass
 * AssetFileProblem, which runs an open's refusal checks and takes out foreign schema objects. Only
 * then does commitNew give it the target's name. Each refusal returns the text to show; an empty
 * text means success.
 */
#include "fileservices/restorearchive.h"

#include "fileservices/ziparchive.h"
#include "fileservices/restoredfile.h"
#include "store/assetfilerefusal.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/legacy/jetheader.h"
#include "store/safefile.h"
#include "store/schemacheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace fx {
namespace {

// Puts a path in double quotes with the platform's separators, for the messages below; on Windows
// C:/x/a.zip becomes "C:\x\a.zip".
QString Quoted(const QString &path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// The checks of an open, run on the extracted file before it may take the target's name; what
// the program did not make is taken out of it. A backup made by the original program holds its
// Jet company file: that is restored as it is and converted (and checked) when it is opened.
QString AssetFileProblem(const QString &path, QStringList *removed)
{
    // A Jet file is neither refused by the asset-file checks nor opened as a database here; it is
    // checked when it is converted on open.
    if (IsJetDatabaseFile(path))
        return {};
    QString refusal = AssetFileRefusal(path);
    if (!refusal.isEmpty()) {
        // The refusal is worded for a file being opened. Its opening words are swapped for words
        // that name the file in the backup, and everything from the advice to restore onwards is
        // cut, since the user is already restoring.
        refusal.replace(QStringLiteral("This Fixarium Company File"), QStringLiteral("The data file in the backup"));
        const qsizetype tail = refusal.indexOf(QStringLiteral("\nRestore the file"));
        return tail < 0 ? refusal : refusal.left(tail);
    }
    try {
        // Opened read-write because RemoveForeignSchemaObjects changes the temporary file; db is
        // released at the end of this block.
        auto db = Database::open(path, OpenMode::ReadWrite);
        const QStringList taken = RemoveForeignSchemaObjects(*db);
        if (removed)
            *removed = taken;
    } catch (const DbError &e) {
        // A database error refuses the restore before commitNew, so the temporary never takes the
        // target's name.
        return QStringLiteral("The data file in the backup could not be prepared: %1").arg(e.message());
    }
    return {};
}

// The archive must hold exactly one plain file under a safe name.
QString EntryProblem(const QString &archive, ZipReader &zip)
{
    // The entry count is checked before anything else, so entry(0) below is only reached when
    // there is exactly one entry.
    const qint64 count = zip.entryCount();
    if (count == 0)
        return QStringLiteral("The backup file %1 is empty.").arg(archive);
    if (count > 1)
        return QStringLiteral("The backup file %1 holds %2 entries; a Fixarium backup holds exactly one data file.")
            .arg(archive)
            .arg(count);
    const ZipEntryInfo entry = zip.entry(0);
    if (entry.link)
        return QStringLiteral("The entry \"%1\" in the backup file %2 is a link, not a data file.").arg(entry.name, archive);
    if (const QString reason = UnsafeEntryNameReason(entry.name); !reason.isEmpty())
        return QStringLiteral("The entry \"%1\" in the backup file %2 %3").arg(entry.name, archive, reason);
    if (entry.encrypted)
        return QStringLiteral("The entry \"%1\" in the backup file %2 is encrypted.").arg(entry.name, archive);
    return {};
}

} // namespace

// The checks run in order and the first reason found is returned. For example, "../a.dat" has no
// leading slash or drive, but splitting it gives ".." and "a.dat", so it is refused for its ".."
// part. "C:a.dat" counts as absolute through the drive pattern.
QString UnsafeEntryNameReason(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty())
        return QStringLiteral("has no name.");
    if (name.startsWith(u'/') || name.startsWith(u'\\') || drive.match(name).hasMatch())
        return QStringLiteral("has an absolute path name.");
    // Both separators are split on because archive names may use either; only a part that is
    // exactly ".." is refused, so "..a" passes.
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("has \"..\" in its path name.");
    if (name.endsWith(u'/') || name.endsWith(u'\\'))
        return QStringLiteral("is a folder, not a data file.");
    if (name.contains(QChar(0)))
        return QStringLiteral("has an invalid name.");
    return {};
}

QString RestoreTargetInUseMessage(const QString &path)
{
    return QStringLiteral("You cannot use file with the name ") + u'"' + QDir::toNativeSeparators(path) + u'"'
           + QStringLiteral(" because that file name is already in use. Please select a different file name.");
}

QString RestoreBackupArchive(const QString &archivePath, const QString &targetPath, const PercentDone &progress,
                             QStringList *removed)
{
    const QString archive = Quoted(archivePath);
    // Made absolute so the in-use checks and the free-space folder refer to the same place
    // whatever the working folder is.
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    // Checked before the archive is opened, so a taken name is reported without reading anything;
    // it is checked again at commit, since the name can be taken meanwhile.
    if (PathTaken(target) || IsOpenDatabase(target))
        return RestoreTargetInUseMessage(targetPath);

    const QFileInfo archiveInfo(archivePath);
    if (!archiveInfo.exists())
        return QStringLiteral("The backup file %1 does not exist.").arg(archive);
    if (!archiveInfo.isFile())
        return QStringLiteral("The backup file %1 is not a plain file.").arg(archive);
    ZipReader zip;
    if (!zip.open(archivePath))
        return QStringLiteral("The backup file %1 cannot be read: %2.\nIt is not a Fixarium backup, or it is damaged.")
            .arg(archive, zip.error());
    if (const QString problem = EntryProblem(archive, zip); !problem.isEmpty())
        return problem;
    // The size the archive gives drives the free-space check, the stream's header checks and the
    // cut-short check below; RestoredSizeProblem refuses a negative (unknown) or zero size.
    const qint64 size = zip.entry(0).size;
    if (const QString problem = RestoredSizeProblem(size, QFileInfo(target).absolutePath()); !problem.isEmpty())
        return QStringLiteral("The backup file %1 cannot be restored: %2").arg(archive, problem);

    // Writing goes only to the temporary file; every early return before commitNew leaves the
    // target name unused.
    SafeFile out(target);
    if (!out.open())
        return out.error();
    QFile &device = out.device();
    RestoredFileStream stream(size);
    qint64 written = 0;
    // Each chunk passes through the stream, which holds back the first bytes until the header is
    // judged; returning false stops the read at the first refused byte or failed write. Progress
    // runs from 0 to 80 by bytes written, so 40 MB written of 100 MB reports 32.
    const bool read = zip.readEntry(0, [&](const char *data, qint64 n) {
        QByteArray chunk = stream.take(data, n);
        if (!stream.problem().isEmpty())
            return false;
        if (!chunk.isEmpty() && device.write(chunk) != chunk.size())
            return false;
        written += chunk.size();
        if (progress && size > 0)
            progress(int(written * 80 / size));
        return true;
    });
    // The stream's reason and any write error are reported before the read result, so a read that
    // the callback stopped is not shown as a damaged archive.
    if (!stream.problem().isEmpty())
        return QStringLiteral("The data file in the backup file %1 is not a Fixarium data file: %2").arg(archive, stream.problem());
    if (device.error() != QFileDevice::NoError)
        return QStringLiteral("The data file could not be written: ") + device.errorString();
    if (!read)
        return QStringLiteral("The backup file %1 is damaged: %2.").arg(archive, zip.error());
    // An entry too short to fill the head is still held back here; finish judges it now and
    // returns it to be written.
    const QByteArray rest = stream.finish();
    if (!stream.problem().isEmpty())
        return QStringLiteral("The data file in the backup file %1 is not a Fixarium data file: %2").arg(archive, stream.problem());
    if (!rest.isEmpty() && device.write(rest) != rest.size())
        return QStringLiteral("The data file could not be written: ") + device.errorString();
    written += rest.size();
    // An entry that ends early is refused even when its header was whole: 4096 bytes written of
    // 8192 declared fails here.
    if (written != size)
        return QStringLiteral("The backup file %1 is damaged: its data file is cut short.").arg(archive);
    if (!device.flush())
        return QStringLiteral("The data file could not be written: ") + device.errorString();
    device.close();
    // Checked on the closed temporary, so the checks see exactly the bytes that would be
    // committed.
    if (const QString problem = AssetFileProblem(out.tempPath(), removed); !problem.isEmpty())
        return problem;
    if (progress)
        progress(95);
    // Created only when no file of that name exists at that moment: a restore never replaces a file.
    if (!out.commitNew())
        return PathTaken(target) ? RestoreTargetInUseMessage(targetPath) : out.error();
    if (progress)
        progress(100);
    return {};
}

} // namespace fx
