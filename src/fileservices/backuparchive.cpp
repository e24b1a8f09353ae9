#include "fileservices/backuparchive.h"

#include "store/assetfile.h"
#include "store/database.h"
#include "store/legacy/jetheader.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

namespace fx {
namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct ZipArchive
{
    zip_t *zip = nullptr;
    ~ZipArchive()
    {
        if (zip)
            zip_discard(zip);
    }
};

// The archive at `path` holds exactly one entry named `entryName` of `size` bytes.
QString checkWrittenArchive(const QString &path, const QString &entryName, qint64 size)
{
    int code = 0;
    ZipArchive archive;
    archive.zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive.zip)
        return QStringLiteral("The backup archive could not be read back.");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_get_num_entries(archive.zip, 0) != 1 || zip_stat_index(archive.zip, 0, 0, &st) != 0
        || QString::fromUtf8(st.name) != entryName || qint64(st.size) != size)
        return QStringLiteral("The backup archive did not read back as it was written.");
    return {};
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u".."
           && !name.contains(u':');
}

} // namespace

void SnapshotDatabase(Database &db, const QString &copyPath)
{
    db.exec(QStringLiteral("VACUUM INTO ?"), {copyPath});
}

QString WriteBackupArchive(const QString &sourcePath, const QString &entryName, const QString &zipPath)
{
    const qint64 size = QFileInfo(sourcePath).size();
    SafeFile out(zipPath);
    if (!out.open())
        return out.error();
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(out.tempPath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return QStringLiteral("Cannot write \"%1\": %2").arg(native(zipPath), text);
    }
    const QByteArray name = entryName.toUtf8();
    zip_source_t *source = zip_source_file(zip, QFile::encodeName(sourcePath).constData(), 0, -1);
    zip_int64_t index = source ? zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (source)
            zip_source_free(source);
        const QString text = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return QStringLiteral("Cannot write \"%1\": %2").arg(native(zipPath), text);
    }
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    if (zip_close(zip) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return QStringLiteral("Cannot write \"%1\": %2").arg(native(zipPath), text);
    }
    const QString check = checkWrittenArchive(out.tempPath(), entryName, size);
    if (!check.isEmpty())
        return check;
    if (!out.commit())
        return out.error();
    return {};
}

QString RestoreBackupArchive(const QString &zipPath, const QString &targetPath)
{
    if (QFileInfo::exists(targetPath))
        return QStringLiteral("\"%1\" already exists; a restore never replaces a file.").arg(native(targetPath));
    int code = 0;
    ZipArchive archive;
    archive.zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive.zip)
        return QStringLiteral("\"%1\" is not a backup archive that can be read.").arg(native(zipPath));
    if (zip_get_num_entries(archive.zip, 0) != 1)
        return QStringLiteral("\"%1\" is not a Fixarium backup: it must hold exactly one file.").arg(native(zipPath));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.zip, 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
        return QStringLiteral("\"%1\" is damaged.").arg(native(zipPath));
    const QString name = QString::fromUtf8(st.name);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive.zip, 0, 0, &system, &attributes);
    const bool link = system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
    if (!isPlainFileName(name) || link)
        return QStringLiteral("\"%1\" is not a Fixarium backup: its entry \"%2\" is not a plain file name.")
            .arg(native(zipPath), name);

    SafeFile out(targetPath);
    if (!out.open())
        return out.error();
    zip_file_t *entry = zip_fopen_index(archive.zip, 0, 0);
    if (!entry)
        return QStringLiteral("\"%1\" is damaged.").arg(native(zipPath));
    QFile &device = out.device();
    char buffer[64 * 1024];
    zip_int64_t read = 0;
    zip_uint64_t total = 0;
    while ((read = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        total += zip_uint64_t(read);
        if (device.write(buffer, read) != read)
            out.fail(QStringLiteral("Cannot write \"%1\": %2").arg(native(targetPath), device.errorString()));
    }
    zip_fclose(entry);
    if (read < 0 || total != st.size)
        return QStringLiteral("\"%1\" is damaged.").arg(native(zipPath));
    device.flush();

    bool assetFile = false;
    try {
        auto db = Database::open(out.tempPath(), OpenMode::ReadOnly);
        assetFile = IsAssetFileDatabase(*db);
    } catch (const DbError &) {
        assetFile = false;
    }
    if (!assetFile)
        assetFile = ReadJetHeader(out.tempPath()).has_value();
    if (!assetFile)
        return QStringLiteral("The file in \"%1\" is not a Fixarium Company File.").arg(native(zipPath));
    if (!out.commit())
        return out.error();
    return {};
}

} // namespace fx
