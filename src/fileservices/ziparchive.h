#pragma once

// Thin owners of libzip archives for the backup files: one writer, one reader, each freeing
// its archive when it goes.

#include <QString>

#include <functional>

typedef struct zip zip_t;

namespace fx {

// One entry as the archive describes it.
struct ZipEntryInfo
{
    QString name;           // as stored, decoded to Unicode
    bool link = false;      // a symbolic link
    bool directory = false; // a folder entry (its name ends with a slash)
    bool encrypted = false;
    qint64 size = -1;       // uncompressed size, -1 when the archive does not say
};

class ZipWriter
{
public:
    ZipWriter() = default;
    ~ZipWriter(); // discards an archive that was not closed
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Starts a new, empty archive at `path` (an existing file there is replaced on close).
    bool create(const QString &path);
    // Adds the file at `sourcePath` as `entryName`, deflated at the fastest level.
    bool addFile(const QString &entryName, const QString &sourcePath);
    // Writes the archive; `progress` receives the fraction done (0 to 1).
    bool close(const std::function<void(double)> &progress = {});
    QString error() const { return m_error; }

private:
    zip_t *m_zip = nullptr;
    QString m_error;
    std::function<void(double)> m_progress;
};

class ZipReader
{
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // Opens an archive for reading, checking its directory for consistency.
    bool open(const QString &path);
    qint64 entryCount() const;
    QString entryName(qint64 index) const;
    ZipEntryInfo entry(qint64 index) const;
    // Reads an entry from start to end in chunks handed to `chunk` (which returns false to
    // stop). False when stopped or when the entry is damaged (its CRC fails, it is cut short),
    // with the reason in error().
    bool readEntry(qint64 index, const std::function<bool(const char *data, qint64 size)> &chunk);
    QString error() const { return m_error; }

private:
    zip_t *m_zip = nullptr;
    QString m_error;
};

} // namespace fx
