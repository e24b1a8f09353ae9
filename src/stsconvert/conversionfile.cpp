#include "stsconvert/conversionfile.h"

#include "fileservices/backuparchive.h"
#include "migrations/dataversion.h"
#include "migrations/schemachanges.h"
#include "store/calendar.h"
#include "store/database.h"
#include "store/legacy/jetheader.h"
#include "store/legacy/legacyimport.h"
#include "store/prompter.h"
#include "store/safefile.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace fx {
namespace {

const QString kSystem = QStringLiteral("tblSystem");
const QString kAsset = QStringLiteral("tblAsset");

QString notAFixariumFile(const QString &path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(" is not a Korv Fixarium file");
}

// A working SQLite copy of the source in `folder`, the source only read: a Jet file through
// the legacy reader, an SQLite file byte for byte (with a journal a crash left beside it, so
// the copy rolls back what the source would). Empty when the source is not a company file.
QString workingCopy(const QString &sourcePath, const QString &folder)
{
    const QString copy = folder + QStringLiteral("/TEMP.DAT");
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    try {
        if (IsJetDatabaseFile(sourcePath)) {
            const LegacyAssetFile legacy = OpenLegacyAssetFile(sourcePath);
            ScriptedPrompter quiet;
            WriteConvertedAssetFile(legacy, copy, quiet);
            return copy;
        }
        if (!QFile::copy(sourcePath, copy))
            return {};
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        const QString journal = sourcePath + QStringLiteral("-journal");
        if (QFileInfo::exists(journal) && QFile::copy(journal, copy + QStringLiteral("-journal")))
            QFile::setPermissions(copy + QStringLiteral("-journal"), QFile::ReadOwner | QFile::WriteOwner);
        auto db = Database::open(copy, OpenMode::ReadWrite);
        if (db->ScalarInt(QStringLiteral("PRAGMA application_id")) != kAssetFileApplicationId)
            return {};
        return copy;
    } catch (const std::exception &) {
        return {};
    }
}

// Opens a working copy as the conversion opens every file: the columns of 2.2 to 2.4 added
// to an older one. Nothing when it is not a company file.
std::unique_ptr<Database> openWorkingCopy(const QString &copy)
{
    try {
        auto db = Database::open(copy, OpenMode::ReadWrite);
        if (!db->tableExists(kSystem) || !TableHasColumn(*db, kSystem, QStringLiteral("System_Data_Version")))
            return nullptr;
        InUnitOfWork(*db, [&] { BringToDataVersion24(*db); });
        return db;
    } catch (const DbError &) {
        return nullptr;
    }
}

// The source's working copy in `scratch`, opened; nothing (the user told why) when the source
// is not a company file.
std::unique_ptr<Database> openSourceCopy(const QString &sourcePath, const QTemporaryDir &scratch, Prompter &prompter)
{
    const QString copy = scratch.isValid() ? workingCopy(sourcePath, scratch.path()) : QString();
    auto db = copy.isEmpty() ? nullptr : openWorkingCopy(copy);
    if (!db)
        prompter.message(notAFixariumFile(sourcePath), MessageKind::Error);
    return db;
}

void addColumn(Database &db, const QString &table, const QString &column)
{
    AddColumnIfMissing(db, table, column);
}

} // namespace

ConversionFileValues ReadConversionFileValues(Database &db)
{
    ConversionFileValues v;
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT System_Business_Size, System_Current_Year, System_Month, System_Fin_Year_Start, System_Pooling"
        " FROM tblSystem LIMIT 1"));
    if (q.next()) {
        v.largeBusiness = q.toInt(0) == 1;
        v.year = int(q.toInt(1));
        v.lastMonth = int(q.toInt(2));
        v.finYearStart = q.toDay(3);
        v.pooling = q.toBool(4);
    }
    v.finYearEnd = AddPeriod(PeriodYears, 1, v.finYearStart) - 1;
    v.sbeYear = SbeEra(v.year, v.lastMonth);
    return v;
}

std::int64_t ReadDataVersion(Database &db)
{
    return db.ScalarAmount(QStringLiteral("SELECT System_Data_Version FROM tblSystem LIMIT 1")).raw();
}

void BringToDataVersion24(Database &db)
{
    const std::int64_t version = ReadDataVersion(db);
    if (version < 22000) {
        addColumn(db, kSystem, QStringLiteral("System_Rec_ScanLoaded"));
        addColumn(db, kSystem, QStringLiteral("System_Rec_RecLoaded"));
    }
    if (version < 23000) {
        addColumn(db, kAsset, QStringLiteral("Asset_Last_Revalue"));
        addColumn(db, kAsset, QStringLiteral("Asset_Last_Revalue_Date"));
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Last_Revalue_Date = 0"));
    }
    if (version < kConvertibleDataVersion) {
        addColumn(db, kAsset, QStringLiteral("Asset_Location_Found_Seq"));
        addColumn(db, kAsset, QStringLiteral("Asset_Reconciled"));
        addColumn(db, kAsset, QStringLiteral("Asset_Scanned"));
        db.exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"),
                {Money::fromRaw(kConvertibleDataVersion)});
    }
}

bool IsSameFilePath(const QString &a, const QString &b)
{
    const QFileInfo x(a), y(b);
    const QString cx = x.canonicalFilePath().isEmpty() ? x.absoluteFilePath() : x.canonicalFilePath();
    const QString cy = y.canonicalFilePath().isEmpty() ? y.absoluteFilePath() : y.canonicalFilePath();
    if (cx == cy)
        return true;
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CheckConversionSource(const QString &sourcePath, Prompter &prompter)
{
    QTemporaryDir scratch;
    auto db = openSourceCopy(sourcePath, scratch, prompter);
    if (!db)
        return false;
    const std::int64_t version = ReadDataVersion(*db);
    if (version != kConvertibleDataVersion) {
        prompter.message(QStringLiteral("Invalid Korv Fixarium file version.\nVersion 2.4 required but Version ")
                             + DataVersionText(version) + QStringLiteral(" Found."),
                         MessageKind::Error);
        return false;
    }
    return true;
}

bool CreateConversionFile(const QString &sourcePath, const QString &newPath, Prompter &prompter)
{
    if (IsSameFilePath(sourcePath, newPath)) {
        prompter.message(QStringLiteral("The new file cannot be the file being converted.\nChoose another name for the "
                                        "new file."),
                         MessageKind::Error);
        return false;
    }
    QTemporaryDir scratch;
    auto db = openSourceCopy(sourcePath, scratch, prompter);
    if (!db)
        return false;
    SafeFile out(newPath);
    if (!out.open()) {
        prompter.message(out.error(), MessageKind::Error);
        return false;
    }
    QString failure = CopyOpenDatabase(*db, out.tempPath());
    db.reset();
    if (failure.isEmpty() && !out.commit())
        failure = out.error();
    if (!failure.isEmpty()) {
        prompter.message(QStringLiteral("The new file could not be written: ") + failure, MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace fx
