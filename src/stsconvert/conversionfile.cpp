/*
 * Prepares a company file for conversion, and checks converted files, without writing to the
 * source. openSourceCopy is the common path. SourceFileProblem checks the path, workingCopy builds
 * an SQLite copy in a scratch folder (through the legacy reader for a Jet file), openWorkingCopy
 * adds columns of later data versions up to kConvertibleDataVersion, and settingsProblem checks
 * the settings row; the first failure is told to the prompter as one error. CheckConversionSource
 * then requires exactly kConvertibleDataVersion, while CreateConversionFile copies the opened
 * database to the new path through SafeFile. ConvertedFileRefusal runs the open-time checks and
 * upgrade on a scratch copy of a finished file and returns why it would be refused.
 */
#include "stsconvert/conversionfile.h"

#include "fileservices/backuparchive.h"
#include "fileservices/opencompanyfile.h"
#include "fileservices/transitionalassistant.h"
#include "migrations/dataversion.h"
#include "migrations/schemachanges.h"
#include "store/calendar.h"
#include "store/database.h"
#include "store/filecheck.h"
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
// the copy rolls back what the source would). Empty when the source is not a company file;
// `why` then says what is wrong with it when more is known than that.
QString workingCopy(const QString &sourcePath, const QString &folder, QString &why)
{
    // Any earlier TEMP.DAT and its journal are removed first, because QFile::copy will not
    // overwrite, and a stale journal would be applied to the new copy when it is opened.
    const QString copy = folder + QStringLiteral("/TEMP.DAT");
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    try {
        // A Jet file is converted whole into a new SQLite file at copy. Its prompts go to a local
        // ScriptedPrompter rather than to the caller's prompter.
        if (IsJetDatabaseFile(sourcePath)) {
            const LegacyAssetFile legacy = OpenLegacyAssetFile(sourcePath);
            ScriptedPrompter quiet;
            WriteConvertedAssetFile(legacy, copy, quiet);
            return copy;
        }
        if (!QFile::copy(sourcePath, copy))
            return {};
        // QFile::copy carries the source's permissions over, so a read-only source would give a
        // copy that cannot be opened ReadWrite.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        const QString journal = sourcePath + QStringLiteral("-journal");
        // The journal is copied only when one exists. A failed journal copy is not reported, and
        // the copy is then opened without it.
        if (QFileInfo::exists(journal) && QFile::copy(journal, copy + QStringLiteral("-journal")))
            QFile::setPermissions(copy + QStringLiteral("-journal"), QFile::ReadOwner | QFile::WriteOwner);
        auto db = Database::open(copy, OpenMode::ReadWrite);
        // A mismatched application_id is reported as not a company file, with why left empty.
        if (db->ScalarInt(QStringLiteral("PRAGMA application_id")) != kAssetFileApplicationId)
            return {};
        // why is set only here and for a JetError. Any other failure leaves it empty, and the
        // caller then uses the generic message.
        if (const QString damage = FileDamage(*db); !damage.isEmpty()) {
            why = QStringLiteral("%1 is damaged: %2").arg(QDir::toNativeSeparators(sourcePath), damage);
            return {};
        }
        return copy;
    } catch (const JetError &e) {
        why = e.message();
        return {};
    } catch (const std::exception &) {
        return {};
    }
}

// What the program would refuse in the company settings the conversion reads; empty when
// they hold.
QString settingsProblem(Database &db)
{
    // Exactly one settings row is required; an empty tblSystem gives "it has 0 company settings
    // rows instead of one".
    const qint64 rows = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblSystem"));
    if (rows != 1)
        return QStringLiteral("it has %1 company settings rows instead of one").arg(rows);
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT typeof(System_Current_Year), System_Current_Year, typeof(System_Month), System_Month,"
        " typeof(System_Business_Size), System_Business_Size, typeof(System_Fin_Year_Start), System_Fin_Year_Start"
        " FROM tblSystem"));
    // The count above guarantees q has a row here.
    q.next();
    struct Range
    {
        const char *label;
        qint64 low, high;
    };
    // The start date is compared as a Day number between those of 1 January 1900 and 31 December
    // 2999.
    const Range ranges[] = {{"current financial year (System_Current_Year)", 1901, 2999},
                            {"last month of the financial year (System_Month)", 1, 12},
                            {"business size (System_Business_Size)", 0, 1},
                            {"financial year start (System_Fin_Year_Start)", Day::fromYmd(1900, 1, 1).number(),
                             Day::fromYmd(2999, 12, 31).number()}};
    for (int i = 0; i < int(std::size(ranges)); ++i) {
        // Columns come in typeof/value pairs, so range i uses columns 2i and 2i+1. A value not
        // stored as an integer fails even when it is in range and is shown as at most 40
        // characters of its text: System_Month stored as text '6' gives "… is 6, outside 1 to 12".
        const bool whole = q.toText(2 * i) == u"integer";
        const qint64 value = q.toInt(2 * i + 1);
        if (!whole || value < ranges[i].low || value > ranges[i].high)
            return QStringLiteral("its %1 is %2, outside %3 to %4")
                .arg(QLatin1String(ranges[i].label), whole ? QString::number(value) : q.toText(2 * i + 1).left(40))
                .arg(ranges[i].low)
                .arg(ranges[i].high);
    }
    return {};
}

// Opens a working copy as the conversion opens every file: the columns of 2.2 to 2.4 added
// to an older one. Nothing when it is not a company file.
std::unique_ptr<Database> openWorkingCopy(const QString &copy)
{
    try {
        auto db = Database::open(copy, OpenMode::ReadWrite);
        // A file without tblSystem or its System_Data_Version column is treated as not a company
        // file before anything is added.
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
    // Checks the path, then the copy and its opening, then the settings row; the first failure is
    // told and ends the check.
    if (const QString problem = SourceFileProblem(sourcePath); !problem.isEmpty()) {
        prompter.message(problem, MessageKind::Error);
        return nullptr;
    }
    QString why;
    // An invalid scratch folder skips the copy, leaving copy and why empty, so the generic message
    // is told.
    const QString copy = scratch.isValid() ? workingCopy(sourcePath, scratch.path(), why) : QString();
    auto db = copy.isEmpty() ? nullptr : openWorkingCopy(copy);
    if (!db) {
        prompter.message(why.isEmpty() ? notAFixariumFile(sourcePath) : why, MessageKind::Error);
        return nullptr;
    }
    try {
        why = settingsProblem(*db);
    } catch (const DbError &e) {
        // A database error raised while checking the settings becomes the reason shown.
        why = e.message();
    }
    if (!why.isEmpty()) {
        prompter.message(QStringLiteral("%1 cannot be converted: %2.").arg(QDir::toNativeSeparators(sourcePath), why),
                         MessageKind::Error);
        return nullptr;
    }
    return db;
}

void addColumn(Database &db, const QString &table, const QString &column)
{
    AddColumnIfMissing(db, table, column);
}

// The checks of ConvertedFileRefusal on a scratch copy.
QString convertedFileRefusal(const QString &path)
{
    // The scratch folder and every file in it are removed when scratch leaves scope, on each early
    // return too.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("CHECK.DAT"));
    if (!scratch.isValid() || !QFile::copy(path, copy))
        return QStringLiteral("the new file could not be copied for its check");
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    try {
        auto db = Database::open(copy, OpenMode::ReadWrite);
        if (!IsAssetFileDatabase(*db))
            return QStringLiteral("it is not a Fixarium Company File");
        if (const QString damage = FileDamage(*db); !damage.isEmpty())
            return damage;
        const std::int64_t version = ReadDataVersion(*db);
        if (const QString refusal = DataVersionRefusal(version); !refusal.isEmpty())
            return refusal;
        // The copy is locked before AssetFile takes the database; db is moved from and not used
        // after.
        db->lockExclusively();
        AssetFile file(std::move(db), copy);
        ScriptedPrompter quiet;
        // The transitional assistant of a 3.14 file runs as the command line runs it: its
        // backup into the scratch folder, every transaction kept.
        UpgradeFrontEnd frontEnd;
        const QString backup = scratch.filePath(QStringLiteral("CHECK.ZIP"));
        // The lambda captures the backup path by value, so it stays valid however long frontEnd
        // keeps it.
        frontEnd.runAssistant = [backup](TransitionalAssistant &assistant) {
            UnattendedTransitionalChoices choices;
            choices.backupPath = backup;
            return RunTransitionalAssistantUnattended(assistant, choices);
        };
        // Only a file older than kCurrentDataVersion is upgraded. A failed upgrade returns the
        // silent prompter's messages, one per line, or a fixed text when it collected none.
        if (version < kCurrentDataVersion && !UpgradeAssetFile(file, version, quiet, frontEnd))
            return quiet.messages.isEmpty() ? QStringLiteral("its upgrade failed") : quiet.messages.join(u'\n');
        if (const QStringList missing = MissingSchemaItems(file.db()); !missing.isEmpty())
            return QStringLiteral("it lacks %1").arg(missing.join(QStringLiteral(", ")));
        // Its result is returned as it is, so an empty string means the file passed every check.
        return SettingOutOfRange(file.db());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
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
    // The year end is the day before one year after the start, e.g. a start of 1 July 2020 gives
    // 30 June 2021. These two values are derived from the defaults even when the row is missing.
    v.finYearEnd = AddPeriod(PeriodYears, 1, v.finYearStart) - 1;
    v.sbeYear = SbeEra(v.year, v.lastMonth);
    return v;
}

// The version is held as Money; its raw integer is the version compared with constants such as
// kConvertibleDataVersion.
std::int64_t ReadDataVersion(Database &db)
{
    return db.ScalarAmount(QStringLiteral("SELECT System_Data_Version FROM tblSystem LIMIT 1")).raw();
}

void BringToDataVersion24(Database &db)
{
    // Each block adds the columns of one range of older versions, so a file below every threshold
    // gets every block. Only the last block raises the version, so a file already at or above
    // kConvertibleDataVersion is left as it stands.
    const std::int64_t version = ReadDataVersion(db);
    if (version < 22000) {
        addColumn(db, kSystem, QStringLiteral("System_Rec_ScanLoaded"));
        addColumn(db, kSystem, QStringLiteral("System_Rec_RecLoaded"));
    }
    if (version < 23000) {
        addColumn(db, kAsset, QStringLiteral("Asset_Last_Revalue"));
        addColumn(db, kAsset, QStringLiteral("Asset_Last_Revalue_Date"));
        // Existing assets get 0 as their last revaluation date in the newly added column.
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

// Checks run from missing to unreadable, so a missing path reports only "No such file"; an empty
// result means all four checks passed.
QString SourceFileProblem(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        return QStringLiteral("No such file: %1").arg(shown);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(shown);
    if (!info.isFile())
        return QStringLiteral("%1 is not a plain file.").arg(shown);
    if (!info.isReadable())
        return QStringLiteral("Permission denied: %1 cannot be read.").arg(shown);
    return {};
}

QString ConvertedFileRefusal(const QString &path)
{
    // The upgrade keeps its snapshot in a folder of its own under the temporary folder; the
    // folders it makes there for this check go again.
    const QString tempFolder = QDir::tempPath() + QStringLiteral("/Fixarium");
    // Noted before the check so that only folders the check itself made are removed. rmdir removes
    // only empty folders, so one holding anything stays.
    const bool hadTempFolder = QFileInfo::exists(tempFolder);
    const auto refusal = convertedFileRefusal(path);
    if (!hadTempFolder) {
        QDir().rmdir(tempFolder + QStringLiteral("/upgrade"));
        QDir().rmdir(tempFolder);
    }
    return refusal;
}

bool IsSameFilePath(const QString &a, const QString &b)
{
    const QFileInfo x(a), y(b);
    // canonicalFilePath is empty for a path that does not exist yet, so the absolute form stands
    // in.
    const QString cx = x.canonicalFilePath().isEmpty() ? x.absoluteFilePath() : x.canonicalFilePath();
    const QString cy = y.canonicalFilePath().isEmpty() ? y.absoluteFilePath() : y.canonicalFilePath();
    if (cx == cy)
        return true;
    // Failing a path match, two existing files with the same device and inode are the same file,
    // which catches hard links.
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
    // openWorkingCopy has already raised any older file to kConvertibleDataVersion, so after that
    // only a newer version fails here.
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
    // Choosing the source as the new file is refused before any copying or writing.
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
    // The database goes to SafeFile's temporary path first. A failed copy skips commit, and a
    // failed commit supplies the message.
    QString failure = CopyOpenDatabase(*db, out.tempPath());
    // The working copy is closed before commit and before the scratch folder is removed at scope
    // end.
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
