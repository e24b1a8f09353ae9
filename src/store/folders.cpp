/*
 * Finds the program's folders and does small file tasks in them. User folders come from
 * QStandardPaths. The install folder is the first of several candidates that holds "Application
 * Data". Every folder path is made to end with a slash. CopyFile writes through SafeFile, and
 * ImportErrorText uses it to seed the application-data folder from the install folder before
 * reading.
 */
#include "store/folders.h"

#include "store/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <sys/stat.h>

namespace fx {
namespace {

// Callers append names by plain concatenation, so a path gets one trailing slash and keeps one it
// already has.
QString withSlash(const QString &path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

QString DocumentsFolder()
{
    const QString folder =
        withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) + QStringLiteral("Fixarium Pro/");
    QDir().mkpath(folder);
    return folder;
}

QString AppDataFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("Fixarium Pro/");
}

QString PicturesFolder()
{
    return DocumentsFolder() + QStringLiteral("Graphics/");
}

QString UserPicturesFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when Qt reports no pictures location.
    return withSlash(folder.isEmpty() ? QDir::homePath() : folder);
}

QString TempFolder(const QString &name)
{
    QString folder = withSlash(QDir::tempPath()) + QStringLiteral("Fixarium/");
    if (!name.isEmpty())
        folder += withSlash(name);
    QDir().mkpath(folder);
    // canonicalFilePath resolves links and is empty when the folder could not be made, and
    // withSlash then turns that into "/".
    return withSlash(QFileInfo(folder).canonicalFilePath());
}

QString InstallFolder()
{
    const QString home = qEnvironmentVariable("FIXARIUM_HOME");
    if (!home.isEmpty())
        return withSlash(home);
    const QString programFolder = withSlash(QCoreApplication::applicationDirPath());
    const QString marker = QStringLiteral("Application Data");
    // The build tree keeps the data beside the program.
    if (QFileInfo::exists(programFolder + marker))
        return programFolder;
    // An installed program finds it in the data folder of its own prefix, else on the XDG
    // data path (/usr/local/share, /usr/share, ...).
    const QString prefixData = withSlash(QDir::cleanPath(programFolder + QStringLiteral(FX_DATA_FROM_PROGRAM)));
    if (QFileInfo::exists(prefixData + marker))
        return prefixData;
    const QString located = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral(FX_DATA_FOLDER_NAME),
                                                   QStandardPaths::LocateDirectory);
    if (!located.isEmpty() && QFileInfo::exists(withSlash(located) + marker))
        return withSlash(located);
    return programFolder;
}

QString InstallAppDataFolder()
{
    return InstallFolder() + QStringLiteral("Application Data/");
}

QString InstallDocumentsFolder()
{
    return InstallFolder() + QStringLiteral("Documents/");
}

bool CopyFile(const QString &from, const QString &to, bool replaceExisting, QString *error)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    // Equal paths return true before the source is checked, so copying a missing file onto itself
    // still succeeds.
    if (source.absoluteFilePath() == target.absoluteFilePath())
        return true;
    if (!source.isFile())
        return false;
    QDir().mkpath(target.absolutePath());
    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // A private temporary file beside the target, renamed over it only when complete: two
    // copies at once never share a name, and a failed copy leaves the old target as it was.
    SafeFile out(target.absoluteFilePath());
    if (!out.open()) {
        if (error)
            *error = out.error();
        return false;
    }
    QFile &device = out.device();
    QByteArray chunk;
    while (!in.atEnd()) {
        // Reads in chunks of 1 << 20 bytes, so a large file is never held whole in memory.
        chunk = in.read(1 << 20);
        // An empty read counts as a failure only when the device reports an error. After fail the
        // loop stops, but the commit below still runs and gives the result.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.fail(in.errorString());
            break;
        }
        if (device.write(chunk) != chunk.size()) {
            out.fail(device.errorString());
            break;
        }
    }
    const bool done = replaceExisting ? out.commit() : out.commitNew();
    if (!done && error)
        *error = out.error();
    return done;
}

bool PathTaken(const QString &path)
{
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as taken. Any lstat failure, not only
    // a missing path, gives false.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void EmptyFolder(const QString &folder)
{
    QDir dir(folder);
    const auto files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : files) {
        // Owner write permission is added first so that a read-only file can be removed. Failures
        // are ignored, and subfolders are left alone.
        QFile::setPermissions(f.absoluteFilePath(), f.permissions() | QFile::WriteOwner);
        QFile::remove(f.absoluteFilePath());
    }
}

void RemoveFolder(const QString &folder)
{
    EmptyFolder(folder);
    // rmdir removes only an empty folder, so a folder with subfolders stays.
    QDir().rmdir(folder);
}

QString ProgramVersion()
{
    return QStringLiteral(FX_PROGRAM_VERSION);
}

int ProgramMajorVersion()
{
    return ProgramVersion().section(u'.', 0, 0).toInt();
}

QString ImportErrorText(int number)
{
    const QString folder = AppDataFolder();
    const QString path = folder + QStringLiteral("IMPERROR.TXT");
    if (!QFileInfo::exists(path))
        CopyFile(InstallAppDataFolder() + QStringLiteral("IMPERROR.TXT"), path);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // The first three characters, trimmed, must equal the number: 12 matches "12 text",
            // but 7 does not match "7 - text", because "7 -" trims to itself.
            if (line.left(3).trimmed() == QString::number(number))
                return line;
        }
    }
    return QStringLiteral("%1 - Description not available. File %2IMPERROR.TXT not found").arg(number).arg(folder);
}

} // namespace fx
