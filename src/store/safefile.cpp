/*
 * Replaces files on disk only with a complete temporary copy, and keeps a process-wide registry of
 * open database files so that no writer replaces one. RegisterOpenDatabase and
 * UnregisterOpenDatabase count connections per canonical path and record each file's device and
 * inode under one mutex; IsOpenDatabase matches a path by either. UnsafeTargetReason adds stat and
 * access tests to that check, and SafeFile runs it in open() and again in finish() just before the
 * rename. A SafeFile is used in this order: open(), then writes through device() or tempPath(),
 * then commit() or commitNew(); discard() or destruction at any point removes the temporary file.
 */
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx {

namespace {

// The device and inode pair from stat. Two paths with equal pairs name one file, which is how hard
// links are recognised when their canonical paths differ.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &o) const { return device == o.device && inode == o.inode; }
};

// Fills id from stat, which follows symbolic links. Returns false and leaves id untouched when the
// path cannot be stat'ed, for example when the file does not exist yet.
bool IdentityOf(const QString &path, FileIdentity &id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Both hashes are keyed by canonical path and are touched only while mutex is held. paths counts
// registrations, so a file opened by two connections stays registered until both have
// unregistered.
struct OpenDatabases
{
    QMutex mutex;
    QHash<QString, int> paths; // canonical path -> connections
    QHash<QString, FileIdentity> identities;
};

// Never destroyed: databases held by other statics (the report catalogue) close at exit,
// after any static made later than them has gone.
OpenDatabases &Registry()
{
    static OpenDatabases *registry = new OpenDatabases;
    return *registry;
}

// canonicalFilePath resolves symbolic links and "..", but it is empty for a file that does not
// exist. The absolute path is used in that case, so a database that has not been created yet still
// gets a key.
QString Canonical(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// Opens the path read-only, adding O_DIRECTORY for a folder, and fsyncs it; returns false if
// either step fails. finish() calls it on the temporary file before the rename and on the folder
// after it.
bool SyncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Each call adds one to the count for the canonical path. The identity is recorded only when the
// file can be stat'ed at that moment, so a database registered before it exists is guarded by its
// path alone.
void RegisterOpenDatabase(const QString &path)
{
    OpenDatabases &r = Registry();
    const QString canonical = Canonical(path);
    QMutexLocker lock(&r.mutex);
    ++r.paths[canonical];
    FileIdentity id;
    if (IdentityOf(canonical, id))
        r.identities.insert(canonical, id);
}

// An unknown path is ignored. The path and its identity are dropped together only when the count
// reaches zero: two registrations followed by one unregistration still leave the file marked open.
void UnregisterOpenDatabase(const QString &path)
{
    OpenDatabases &r = Registry();
    const QString canonical = Canonical(path);
    QMutexLocker lock(&r.mutex);
    auto it = r.paths.find(canonical);
    if (it == r.paths.end())
        return;
    if (--it.value() <= 0) {
        r.paths.erase(it);
        r.identities.remove(canonical);
    }
}

bool IsOpenDatabase(const QString &path)
{
    OpenDatabases &r = Registry();
    const QString canonical = Canonical(path);
    FileIdentity id;
    // The stat runs before the lock is taken, so the mutex is held only for the hash lookups.
    const bool exists = IdentityOf(canonical, id);
    QMutexLocker lock(&r.mutex);
    if (r.paths.contains(canonical))
        return true;
    if (!exists)
        return false;
    // Linear scan of the identities. If /data/a.db is registered and /data/b.db is a hard link to
    // it, the canonical paths differ but device and inode match, so b.db is reported open.
    for (const FileIdentity &open : std::as_const(r.identities)) {
        if (open == id)
            return true;
    }
    return false;
}

// The checks run in this order, and the first one that fails supplies the message. A target that
// does not exist skips the stat block and is judged by its folder alone.
QString UnsafeTargetReason(const QString &path)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("No file name was given.");
    const QFileInfo info(path);
    if (IsOpenDatabase(path))
        return QStringLiteral("\"%1\" is a data file that is open in Fixarium; choose another file name.")
            .arg(QDir::toNativeSeparators(path));
    struct stat st {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("\"%1\" is not a regular file; choose a file name.").arg(QDir::toNativeSeparators(path));
        // For root, access() reports success whatever the mode bits say. The extra test of the
        // 0222 bits therefore also refuses a file that nobody may write, such as one with mode
        // 0444.
        if (::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0 || (st.st_mode & 0222) == 0)
            return QStringLiteral("\"%1\" is read-only; choose another file name or make it writable.")
                .arg(QDir::toNativeSeparators(path));
    }
    // The folder must exist and be writable, because the temporary file is created in it and the
    // rename changes its entries.
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return QStringLiteral("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(info.absolutePath()));
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("The folder \"%1\" cannot be written to.").arg(QDir::toNativeSeparators(info.absolutePath()));
    return {};
}

// The absolute path is fixed here, so a later change of working directory does not move the
// target.
SafeFile::SafeFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath()) {}

SafeFile::~SafeFile()
{
    if (!m_committed)
        discard();
}

bool SafeFile::open()
{
    m_error = UnsafeTargetReason(m_target);
    if (!m_error.isEmpty())
        return false;
    const QFileInfo info(m_target);
    // The temporary file sits beside the target, named with a dot, the target's name and a random
    // suffix (report.pdf becomes .report.pdf.XXXXXX filled in). This keeps the final rename within
    // one file system, where rename replaces the target in one step.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // The file must outlive the QTemporaryFile object, which is destroyed when open() returns.
    // From here on, discard() and finish() are responsible for removing it.
    temp.setAutoRemove(false);
    if (!temp.open()) {
        m_error = QStringLiteral("Cannot create a file in \"%1\": %2")
                      .arg(QDir::toNativeSeparators(info.absolutePath()), temp.errorString());
        return false;
    }
    m_temp = temp.fileName();
    temp.close();
    // A new file gets the permissions an ordinary new file would get; a replaced one keeps its own.
    struct stat st {};
    // QTemporaryFile creates the file readable and writable by its owner only, so the mode is set
    // explicitly. A replaced target keeps its own bits (07777 also keeps setuid, setgid and
    // sticky); a new one gets 0666 less the umask, so umask 022 gives 0644.
    mode_t mode = 0666;
    if (::stat(QFile::encodeName(m_target).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once. The mask
        // is process-wide, so a file created by another thread between the two calls would get
        // mask 0.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::chmod(QFile::encodeName(m_temp).constData(), mode);
    return true;
}

// The file is opened on the first call only, truncating whatever the temporary file holds. If
// open() was not called, or the file cannot be opened, the failure goes through fail() and the
// unopened QFile is still returned, so writes fail and commit() refuses.
QFile &SafeFile::device()
{
    if (!m_device) {
        m_device = std::make_unique<QFile>(m_temp);
        if (m_temp.isEmpty() || !m_device->open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_target), m_device->errorString()));
    }
    return *m_device;
}

// Only the first reason is kept, so later failures, which often follow from the first, do not
// overwrite it.
void SafeFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
}

// Leaves the object with no temporary file, so a later commit() fails with "Nothing was written"
// and a second discard() does nothing.
void SafeFile::discard()
{
    if (m_device)
        m_device->close();
    m_device.reset();
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
}

bool SafeFile::commit()
{
    return finish(true);
}

bool SafeFile::commitNew()
{
    return finish(false);
}

namespace {

// Moves `from` to `to` only when `to` does not exist, in one step. errno EEXIST when it does.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Any other error, EEXIST included, counts as a real failure and leaves errno for finish() to
    // report. Only errors meaning the flag is unsupported fall through to the link.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // File systems without the flag: a hard link is created only when the name is free.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

bool SafeFile::finish(bool replaceExisting)
{
    // m_temp is empty when open() was never called, when it failed, or after discard() has run.
    if (m_temp.isEmpty()) {
        fail(QStringLiteral("Nothing was written to \"%1\".").arg(QDir::toNativeSeparators(m_target)));
        return false;
    }
    // Writers that used only tempPath() never created a device and skip these checks; their
    // failures arrive only through fail().
    if (m_device) {
        if (m_device->isOpen() && !m_device->flush())
            fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_target), m_device->errorString()));
        if (m_device->error() != QFileDevice::NoError)
            fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_target), m_device->errorString()));
        m_device->close();
        if (m_device->error() != QFileDevice::NoError)
            fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_target), m_device->errorString()));
        m_device.reset();
    }
    // The target may have changed since open(): check it again just before it is replaced.
    if (m_error.isEmpty())
        m_error = UnsafeTargetReason(m_target);
    // The data is forced to disk before the rename, so the target name never points at a file
    // whose contents are still held only in memory.
    if (m_error.isEmpty() && !SyncPath(m_temp, false))
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_target),
                                                               QString::fromLocal8Bit(std::strerror(errno)));
    // rename() replaces an existing target in one step, so readers see either the old file or the
    // complete new one. errno is read straight after the failing call, before anything else can
    // change it.
    if (m_error.isEmpty() && replaceExisting
        && ::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        m_error = QStringLiteral("Cannot replace \"%1\": %2").arg(QDir::toNativeSeparators(m_target),
                                                                 QString::fromLocal8Bit(std::strerror(errno)));
    if (m_error.isEmpty() && !replaceExisting
        && !renameNoReplace(QFile::encodeName(m_temp), QFile::encodeName(m_target)))
        m_error = errno == EEXIST
                      ? QStringLiteral("\"%1\" already exists; it was not replaced.").arg(QDir::toNativeSeparators(m_target))
                      : QStringLiteral("Cannot create \"%1\": %2").arg(QDir::toNativeSeparators(m_target),
                                                                      QString::fromLocal8Bit(std::strerror(errno)));
    // No rename has taken effect on this path, so the target is left as it was and only the
    // temporary file is removed.
    if (!m_error.isEmpty()) {
        discard();
        return false;
    }
    // The temporary name no longer exists after the rename. Clearing it, together with
    // m_committed, stops the destructor from calling discard().
    m_temp.clear();
    m_committed = true;
    // Syncing the folder makes the rename itself durable. Its result is not checked: the target
    // has already been replaced, and success is reported.
    SyncPath(QFileInfo(m_target).absolutePath(), true);
    return true;
}

// Returns an empty string on success. A short write is recorded with fail(), so commit() refuses,
// the temporary file is removed and path keeps its old content.
QString WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    SafeFile file(path);
    if (!file.open())
        return file.error();
    QFile &out = file.device();
    if (out.write(bytes) != bytes.size())
        file.fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), out.errorString()));
    if (!file.commit())
        return file.error();
    return {};
}

} // namespace fx
