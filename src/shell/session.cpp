#include "shell/session.h"

#include "store/database.h"
#include "store/folders.h"

#include <QFileInfo>

namespace fx {

bool HasPendingBalancingCharges(Database &db, Day finYearEnd)
{
    Statement q = db.prepare(QStringLiteral("SELECT Balance_Sold_Seq, Sum(Balance_Amount), Balance_Due_Date FROM tblBalance"
                                            " GROUP BY Balance_Sold_Seq, Balance_Due_Date"
                                            " HAVING Sum(Balance_Amount) <> 0 AND Balance_Due_Date <= ?"));
    q.bind(1, finYearEnd);
    return q.next();
}

QString PendingBalancingChargesMessage()
{
    return QStringLiteral("There are pending balancing charges due this financial year.\n"
                          "You must settle balancing charges before you can run End of Year process.");
}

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

QString ImportLogPath()
{
    return DocumentsFolder() + QStringLiteral("QUORVLOG.TXT");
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
