#include "shell/session.h"

#include "store/database.h"
#include "store/folders.h"

#include <QFileInfo>

namespace fx {

QString SampleFileName(bool sbe)
{
    return sbe ? QStringLiteral("Riverbend Pty Ltd SBE.DAT") : QStringLiteral("Riverbend Pty Ltd Non-SBE.DAT");
}

bool SampleFilesAvailable()
{
    for (bool sbe : {true, false}) {
        const QString name = SampleFileName(sbe);
        if (!QFileInfo::exists(DocumentsFolder() + name) && !QFileInfo::exists(InstallDocumentsFolder() + name))
            return false;
    }
    return true;
}

QString EnsureSampleFile(bool sbe, bool *copyFailed)
{
    if (copyFailed)
        *copyFailed = false;
    const QString target = DocumentsFolder() + SampleFileName(sbe);
    if (QFileInfo::exists(target))
        return target;
    if (!CopyFile(InstallDocumentsFolder() + SampleFileName(sbe), target)) {
        if (copyFailed)
            *copyFailed = true;
        return QString();
    }
    return target;
}

QString MissingFileMessage(const QString &path)
{
    return QStringLiteral("Cannot find file: ") + path;
}

QString InstallationDamagedMessage()
{
    return QStringLiteral("Installation damaged. Contact Support.");
}

} // namespace fx
