#include "store/folders.h"

#include "store/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace fx {
namespace {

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

QString TempFolder(const QString &name)
{
    QString folder = withSlash(QDir::tempPath()) + QStringLiteral("Fixarium/");
    if (!name.isEmpty())
        folder += withSlash(name);
    QDir().mkpath(folder);
    return withSlash(QFileInfo(folder).canonicalFilePath());
}

QString InstallFolder()
{
    const QString home = qEnvironmentVariable("FIXARIUM_HOME");
    if (!home.isEmpty())
        return withSlash(home);
    return withSlash(QCoreApplication::applicationDirPath());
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
        chunk = in.read(1 << 20);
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

void EmptyFolder(const QString &folder)
{
    QDir dir(folder);
    const auto files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : files) {
        QFile::setPermissions(f.absoluteFilePath(), f.permissions() | QFile::WriteOwner);
        QFile::remove(f.absoluteFilePath());
    }
}

void RemoveFolder(const QString &folder)
{
    EmptyFolder(folder);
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

QString UserGuidePath()
{
    return InstallFolder() + QStringLiteral("Help/FixariumUserGuide.pdf");
}

int HelpPageFor(int helpNumber)
{
    struct Range
    {
        int from, to, page;
    };
    static constexpr Range pages[] = {
        {1001, 1001, 23}, {1002, 1002, 25},  {1003, 1005, 32},  {1006, 1008, 33}, {1009, 1009, 34},
        {1010, 1010, 36}, {1038, 1038, 36},  {1012, 1012, 39},  {1013, 1013, 26}, {1014, 1014, 79},
        {1015, 1015, 44}, {1016, 1016, 55},  {1017, 1017, 57},  {1018, 1018, 84}, {1019, 1019, 87},
        {1020, 1021, 88}, {1022, 1022, 43},  {1023, 1023, 66},  {1024, 1024, 67}, {1025, 1025, 104},
        {1034, 1035, 104}, {1026, 1026, 74}, {1027, 1027, 97},  {1028, 1028, 99}, {1029, 1029, 100},
        {1030, 1030, 101}, {1031, 1031, 106}, {1032, 1032, 110}, {1033, 1033, 111}, {1037, 1037, 91},
        {1042, 1042, 118}, {1043, 1044, 7},
    };
    for (const Range &r : pages) {
        if (helpNumber >= r.from && helpNumber <= r.to)
            return r.page;
    }
    return 1;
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
            if (line.left(3).trimmed() == QString::number(number))
                return line;
        }
    }
    return QStringLiteral("%1 - Description not available. File %2IMPERROR.TXT not found").arg(number).arg(folder);
}

} // namespace fx
