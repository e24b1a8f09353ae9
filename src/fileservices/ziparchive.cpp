/*
 * Wraps libzip handles for writing and reading backup archives, turning libzip's error codes into
 * text kept in each object's error(). A writer is used as create, then addFile for each entry,
 * then close; libzip writes the archive only at close. A reader is opened once and then queried by
 * entry index. Each object owns its zip_t until zip_close succeeds or the destructor discards it.
 */
#include "fileservices/ziparchive.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

namespace fx {
namespace {

QString openErrorText(int code)
{
    // The code is wrapped in a zip_error_t only to get libzip's message for it; fini releases what
    // that allocated.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t *zip)
{
    return QString::fromUtf8(zip_strerror(zip));
}

zip_t *openArchive(const QString &path, int flags, QString &error)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!zip)
        error = openErrorText(code);
    return zip;
}

} // namespace

ZipWriter::~ZipWriter()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipWriter::create(const QString &path)
{
    m_zip = openArchive(path, ZIP_CREATE | ZIP_TRUNCATE, m_error);
    return m_zip != nullptr;
}

bool ZipWriter::addFile(const QString &entryName, const QString &sourcePath)
{
    if (!m_zip)
        return false;
    // Start 0 and length 0 take the whole file, which libzip reads only when the archive is
    // closed, so the source file must still exist then.
    zip_source_t *source = zip_source_file(m_zip, QFile::encodeName(sourcePath).constData(), 0, 0);
    if (!source) {
        m_error = archiveErrorText(m_zip);
        return false;
    }
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        m_error = archiveErrorText(m_zip);
        // A source that zip_file_add refused still belongs to the caller, so it is freed here;
        // after a successful add the archive owns it, which is why the compression failure below
        // frees nothing.
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0) {
        m_error = archiveErrorText(m_zip);
        return false;
    }
    return true;
}

bool ZipWriter::close(const std::function<void(double)> &progress)
{
    if (!m_zip)
        return false;
    m_progress = progress;
    if (m_progress) {
        // The lambda cannot capture, so this object travels as the state pointer, and the callback
        // is copied into m_progress so it outlives the caller's argument during zip_close; 0.01
        // asks for a report about every hundredth of the work.
        zip_register_progress_callback_with_state(
            m_zip, 0.01, [](zip_t *, double done, void *self) { static_cast<ZipWriter *>(self)->m_progress(done); },
            nullptr, this);
    }
    if (zip_close(m_zip) != 0) {
        m_error = archiveErrorText(m_zip);
        return false; // the destructor discards it
    }
    // A successful zip_close has already freed the handle, so it is cleared to keep the destructor
    // from discarding it a second time.
    m_zip = nullptr;
    return true;
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipReader::open(const QString &path)
{
    m_zip = openArchive(path, ZIP_RDONLY | ZIP_CHECKCONS, m_error);
    return m_zip != nullptr;
}

qint64 ZipReader::entryCount() const
{
    return m_zip ? qint64(zip_get_num_entries(m_zip, 0)) : 0;
}

QString ZipReader::entryName(qint64 index) const
{
    const char *name = m_zip ? zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

ZipEntryInfo ZipReader::entry(qint64 index) const
{
    ZipEntryInfo info;
    info.name = entryName(index);
    // A trailing slash or backslash marks a folder even when the entry carries no Unix attributes.
    info.directory = info.name.endsWith(u'/') || info.name.endsWith(u'\\');
    if (!m_zip)
        return info;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0) {
        if (st.valid & ZIP_STAT_SIZE)
            info.size = qint64(st.size);
        if (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
            info.encrypted = st.encryption_method != ZIP_EM_NONE;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX) {
        // Entries made on Unix keep their mode in the high 16 bits of the external attributes; for
        // example 0xA1FF0000 gives mode 0120777, a symbolic link.
        const mode_t mode = mode_t(attributes >> 16);
        info.link = S_ISLNK(mode);
        info.directory = info.directory || S_ISDIR(mode);
    }
    return info;
}

bool ZipReader::readEntry(qint64 index, const std::function<bool(const char *, qint64)> &chunk)
{
    if (!m_zip)
        return false;
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        m_error = archiveErrorText(m_zip);
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        // zip_fread answers 0 at the end of the entry and a negative count on a read or CRC
        // failure.
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            m_error = QString::fromUtf8(zip_file_strerror(file));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!chunk(buffer.constData(), qint64(n))) {
            ok = false;
            break;
        }
    }
    // A close error is recorded only when nothing failed before, so error() keeps the first
    // reason.
    if (const int rc = zip_fclose(file); rc != 0 && ok) {
        m_error = openErrorText(rc);
        ok = false;
    }
    return ok;
}

} // namespace fx
