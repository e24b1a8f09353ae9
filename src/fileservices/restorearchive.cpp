#include "fileservices/restorearchive.h"

#include "fileservices/ziparchive.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/legacy/jetheader.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace fx {
namespace {

QString Quoted(const QString &path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// The extracted file must be a sound asset file before it may take the target's name. A
// backup made by the original program holds its Jet company file: that is restored as it is
// and converted when it is opened.
QString AssetFileProblem(const QString &path)
{
    if (IsJetDatabaseFile(path))
        return {};
    try {
        auto db = Database::open(path, OpenMode::ReadOnly);
        if (!IsAssetFileDatabase(*db))
            return QStringLiteral("The file in the backup is not a Fixarium data file.");
        const QString check = db->ScalarText(QStringLiteral("PRAGMA quick_check"));
        if (check != u"ok")
            return QStringLiteral("The data file in the backup is damaged (%1).").arg(check);
    } catch (const DbError &e) {
        return QStringLiteral("The file in the backup is not a Fixarium data file (%1).").arg(e.message());
    }
    return {};
}

// The archive must hold exactly one plain file under a safe name.
QString EntryProblem(const QString &archive, ZipReader &zip)
{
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

QString UnsafeEntryNameReason(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty())
        return QStringLiteral("has no name.");
    if (name.startsWith(u'/') || name.startsWith(u'\\') || drive.match(name).hasMatch())
        return QStringLiteral("has an absolute path name.");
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

QString RestoreBackupArchive(const QString &archivePath, const QString &targetPath, const PercentDone &progress)
{
    const QString archive = Quoted(archivePath);
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    if (PathTaken(target) || IsOpenDatabase(target))
        return RestoreTargetInUseMessage(targetPath);

    if (!QFileInfo(archivePath).isFile())
        return QStringLiteral("The backup file %1 does not exist.").arg(archive);
    ZipReader zip;
    if (!zip.open(archivePath))
        return QStringLiteral("The backup file %1 cannot be read: %2.\nIt is not a Fixarium backup, or it is damaged.")
                   .arg(archive, zip.error())
              ;
    if (const QString problem = EntryProblem(archive, zip); !problem.isEmpty())
        return problem;
    const qint64 size = zip.entry(0).size;

    SafeFile out(target);
    if (!out.open())
        return out.error();
    QFile &device = out.device();
    qint64 written = 0;
    const bool read = zip.readEntry(0, [&](const char *data, qint64 n) {
        if (device.write(data, n) != n)
            return false;
        written += n;
        if (progress && size > 0)
            progress(int(written * 80 / size));
        return true;
    });
    if (device.error() != QFileDevice::NoError)
        return QStringLiteral("The data file could not be written: ") + device.errorString();
    if (!read)
        return QStringLiteral("The backup file %1 is damaged: %2.").arg(archive, zip.error());
    if (size >= 0 && written != size)
        return QStringLiteral("The backup file %1 is damaged: its data file is cut short.").arg(archive);
    if (!device.flush())
        return QStringLiteral("The data file could not be written: ") + device.errorString();
    if (const QString problem = AssetFileProblem(out.tempPath()); !problem.isEmpty())
        return problem;
    if (progress)
        progress(95);
    // Checked again at the last moment: a restore never replaces a file.
    if (PathTaken(target))
        return RestoreTargetInUseMessage(targetPath);
    if (!out.commit())
        return out.error();
    if (progress)
        progress(100);
    return {};
}

} // namespace fx
