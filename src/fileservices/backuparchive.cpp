/*
 * Makes a zip backup of an open SQLite database in three stages. CopyOpenDatabase copies the live
 * database page by page into a scratch file. WriteBackupArchive zips that copy into a temporary
 * file held by SafeFile, and CheckWrittenArchive reads the zip back and compares its single entry
 * byte for byte with the copy. Only after that check is the temporary file committed over the
 * target. Progress runs on one 0–100 scale across the stages: 0–40 for the copy, 40–85 for
 * compression, 85 after the check starts and 100 after the commit.
 */
#include "fileservices/backuparchive.h"

#include "fileservices/ziparchive.h"
#include "store/database.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <sqlite3.h>

namespace fx {
namespace {

// Progress is reported after each backup step, so this sets how often the percentage moves during
// the copy.
constexpr int kPagesPerStep = 1024;
constexpr int kBusyRetries = 40; // 50 ms apart: two seconds for another program to finish writing

// Calls the callback only when one was given, so every caller may pass an empty PercentDone.
void report(const PercentDone &progress, int percent)
{
    if (progress)
        progress(percent);
}

// Reads the archive back: exactly one entry, under the expected name, whose bytes (checked
// against their CRC by the reader) equal the copy that was archived.
QString CheckWrittenArchive(const QString &archivePath, const QString &entryName, const QString &copyPath)
{
    ZipReader zip;
    if (!zip.open(archivePath))
        return QStringLiteral("The archive could not be read back: ") + zip.error();
    // An extra entry or a different name fails the check, even if the bytes would match.
    if (zip.entryCount() != 1 || zip.entryName(0) != entryName)
        return QStringLiteral("The archive read back does not hold the data file.");
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly))
        return QStringLiteral("The copy could not be read: ") + copy.errorString();
    QString problem;
    // The reader hands the entry over in chunks. Each chunk is compared with the same number of
    // bytes read next from the copy, and returning false stops the reading. Example: chunks of
    // 4096 and 100 bytes consume the first 4196 bytes of the copy.
    const bool same = zip.readEntry(0, [&](const char *data, qint64 size) {
        const QByteArray expected = copy.read(size);
        if (expected.size() != size || std::memcmp(expected.constData(), data, size_t(size)) != 0) {
            problem = QStringLiteral("The archive read back differs from the data file.");
            return false;
        }
        return true;
    });
    // A false result with problem still empty means the reader itself stopped, so its own error
    // text is reported instead.
    if (!same)
        return problem.isEmpty() ? QStringLiteral("The archive could not be read back: ") + zip.error() : problem;
    // Every chunk matched but the copy still has bytes left, so the entry holds only the start of
    // the copy.
    if (!copy.atEnd())
        return QStringLiteral("The archive read back is shorter than the data file.");
    return {};
}

} // namespace

QString DefaultBackupName(const QDate &today)
{
    // With MMdd both parts are zero-padded, so 5 March gives 0305.
    return QStringLiteral("QUORV") + today.toString(QStringLiteral("MMdd")) + QStringLiteral(".ZIP");
}

QString CopyOpenDatabase(Database &db, const QString &copyPath, const PercentDone &progress)
{
    sqlite3 *copy = nullptr;
    // The destination is opened read-write and created if it is absent. The backup then replaces
    // whatever content it holds with the source pages.
    if (sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        // sqlite3_open_v2 can leave copy null when no handle could be allocated. Otherwise the
        // handle carries the message and must still be closed.
        const QString reason = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : "out of memory");
        sqlite3_close(copy);
        return QStringLiteral("The copy could not be created: ") + reason;
    }
    // Both sides use their main schema. On failure the reason is read from the destination handle,
    // where SQLite records backup_init errors.
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", db.handle(), "main");
    if (!backup) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(copy));
        sqlite3_close(copy);
        return QStringLiteral("The data file could not be copied: ") + reason;
    }
    int rc = SQLITE_OK;
    // busy counts every BUSY or LOCKED result over the whole copy, not just consecutive ones. The
    // copy therefore gives up after 40 waits of 50 ms in total.
    int busy = 0;
    do {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        const int total = sqlite3_backup_pagecount(backup);
        if (total > 0)
            report(progress, int(qint64(total - sqlite3_backup_remaining(backup)) * 100 / total));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busy > kBusyRetries)
                break;
            sqlite3_sleep(50);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Releases the backup object on every path, including the break after too many retries. The
    // outcome is judged from rc, the last step result.
    sqlite3_backup_finish(backup);
    QString reason;
    // rc is SQLITE_DONE only when every page was copied. Masking with 0xff also maps the extended
    // BUSY and LOCKED codes to the in-use message.
    if (rc != SQLITE_DONE)
        reason = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED
                     ? QStringLiteral("the file is in use by another program")
                     : QString::fromUtf8(sqlite3_errstr(rc));
    else if (sqlite3_errcode(copy) != SQLITE_OK)
        reason = QString::fromUtf8(sqlite3_errmsg(copy));
    // Closing can fail on its own. Its failure is reported only when no earlier reason was found,
    // so the first cause is the one returned.
    if (sqlite3_close(copy) != SQLITE_OK && reason.isEmpty())
        reason = QStringLiteral("the copy could not be closed");
    if (!reason.isEmpty())
        return QStringLiteral("The data file could not be copied: ") + reason;
    return {};
}

QString WriteBackupArchive(Database &db, const QString &entryName, const QString &archivePath, const PercentDone &progress)
{
    // The scratch folder and the copy inside it are deleted when scratch leaves scope, on every
    // return path.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/fixarium-backup-XXXXXX"));
    if (!scratch.isValid())
        return QStringLiteral("No temporary folder could be made for the copy: ") + scratch.errorString();
    const QString copyPath = scratch.filePath(QStringLiteral("copy.dat"));
    // The copy's 0–100 is squeezed into 0–40: a report of 50 becomes 20.
    if (const QString problem = CopyOpenDatabase(db, copyPath, [&](int p) { report(progress, p * 40 / 100); });
        !problem.isEmpty())
        return problem;

    // Everything up to commit writes only to the temporary path, so every earlier return leaves
    // archivePath untouched.
    SafeFile out(archivePath);
    if (!out.open())
        return out.error();
    {
        // The writer is scoped to this block, so it is gone before the file is read back.
        ZipWriter zip;
        if (!zip.create(out.tempPath()) || !zip.addFile(entryName, copyPath)
            || !zip.close([&](double done) { report(progress, 40 + int(done * 45)); }))
            return QStringLiteral("The archive could not be written: ") + zip.error();
    }
    report(progress, 85);
    // The read-back checks the temporary file before commit, so an archive that fails it never
    // replaces the target.
    if (const QString problem = CheckWrittenArchive(out.tempPath(), entryName, copyPath); !problem.isEmpty())
        return problem;
    if (!out.commit())
        return out.error();
    report(progress, 100);
    return {};
}

} // namespace fx
