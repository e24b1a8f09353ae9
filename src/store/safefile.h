#pragma once

// Every file the program writes (reports, extracts, text exports, new company files, backups,
// logs) is written through SafeFile: the target is checked first (never an open database, a
// folder, a device or a read-only file), the content goes to a temporary file in the target's
// folder, and only a complete, flushed file is renamed over the target. On any failure the old
// file stays as it was and the temporary file is removed.

#include <QString>

#include <memory>

class QFile;

namespace fx {

// Why `path` must not be written; empty when it may. Refused: a database this process holds
// open (compared by canonical path and by file identity), anything that exists and is not a
// regular file, a file without write permission, a folder that does not exist.
QString UnsafeTargetReason(const QString &path);

// Databases this process holds open are registered here so that no writer replaces them.
void RegisterOpenDatabase(const QString &path);
void UnregisterOpenDatabase(const QString &path);
bool IsOpenDatabase(const QString &path);

class SafeFile
{
public:
    explicit SafeFile(const QString &target);
    ~SafeFile(); // removes the temporary file unless committed
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Checks the target and creates the temporary file. False with error() set when refused.
    bool open();
    // The temporary file's path, for writers that take a file name (SQLite, libxlsxwriter,
    // QPdfWriter). Valid after open().
    QString tempPath() const { return m_temp; }
    // The temporary file opened for writing, for writers that take a QIODevice.
    QFile &device();
    const QString &target() const { return m_target; }

    // Closes the device, checks that every write succeeded, flushes to disk and renames the
    // temporary file over the target. False with error() set on any failure (the target is
    // then unchanged).
    bool commit();
    // As commit(), but creates the target only when no file of that name exists at that
    // moment (checked and created in one step), so two writers of one new file cannot both
    // succeed. Fails with error() set when the target exists.
    bool commitNew();
    // Marks the content as failed: commit() is not to be called; the temporary file goes.
    void discard();
    // Sets the failure of an outside writer (a painter that did not end, a library's return
    // code); commit() then refuses.
    void fail(const QString &reason);

    QString error() const { return m_error; }

private:
    bool finish(bool replaceExisting);

    QString m_target;
    QString m_temp;
    QString m_error;
    std::unique_ptr<QFile> m_device;
    bool m_committed = false;
};

// Writes `bytes` to `path` through a SafeFile. Empty on success, else the reason.
QString WriteFileSafely(const QString &path, const QByteArray &bytes);

} // namespace fx
