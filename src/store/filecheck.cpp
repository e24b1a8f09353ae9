#include "store/filecheck.h"

#include "store/codetables.h"
#include "store/contentdigest.h"
#include "store/database.h"
#include "store/day.h"
#include "store/prompter.h"
#include "store/schema.h"
#include "store/schemacheck.h"
#include "store/settings.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace fx {

QString FileDamage(Database &db)
{
    // Part of the check is one long step that does not call the progress handler: where a
    // window waits on the connection alone, the check runs where that window keeps answering.
    const QStringList problems = db.textRowsAnswering(QStringLiteral("PRAGMA quick_check(5)"));
    if (problems.size() == 1 && problems.first() == u"ok")
        return {};
    return problems.join(QStringLiteral("; "));
}

namespace {

// Kept apart from the program's other settings, which a user edits in the preferences.
const QString kFileChecksKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/File Checks");
// Named anew whenever the checks a remembered content passed grow: contents remembered by a
// check that did not look at the values of the required columns must be checked again.
const QString kPassedChecksName = QStringLiteral("Sound_File_Contents_2");
constexpr int kPassedChecksKept = 16;

sqlite3_file *mainFile(Database &db)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return nullptr;
    return file;
}

} // namespace

QByteArray FileContentDigest(Database &db, const std::function<bool(double done)> &going)
{
    sqlite3_file *file = mainFile(db);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 100)
        return {};
    char header[100];
    // Bytes 18 and 19 of the header are 2 when the content lives partly in a write-ahead log.
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK || header[18] == 2 || header[19] == 2
        || QFile::exists(db.path() + QStringLiteral("-wal")))
        return {};
    // Positioned reads on the connection's own handle: several threads may read at once while
    // nothing else uses the connection.
    const ReadBytesAt read = [file](qint64 at, char *into, int count) {
        return file->pMethods->xRead(file, into, count, at) == SQLITE_OK;
    };
    const int threads = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    return SegmentedDigest(size, read, threads, going);
}

bool PassedDamageCheckBefore(const QByteArray &digest)
{
    if (digest.isEmpty())
        return false;
    const QStringList passed = ReadSettingText(kFileChecksKey, kPassedChecksName).split(u' ', Qt::SkipEmptyParts);
    return passed.contains(QString::fromLatin1(digest.toHex()));
}

void RememberPassedDamageCheck(const QByteArray &digest)
{
    if (digest.isEmpty())
        return;
    const QString hex = QString::fromLatin1(digest.toHex());
    QStringList passed = ReadSettingText(kFileChecksKey, kPassedChecksName).split(u' ', Qt::SkipEmptyParts);
    passed.removeAll(hex);
    passed.prepend(hex);
    WriteSettingText(kFileChecksKey, kPassedChecksName, passed.mid(0, kPassedChecksKept).join(u' '));
}

QString FileDamageUnlessPassedBefore(Database &db, QString *wrongValue, const std::function<bool(double done)> &going)
{
    // A read transaction holds the shared lock from the digest to the end of the check.
    db.execScript(QStringLiteral("BEGIN; SELECT COUNT(*) FROM sqlite_master;"));
    QString damage;
    bool stopped = false;
    const auto goOn = [&](double done) {
        stopped = stopped || !going(done);
        return !stopped;
    };
    try {
        const QByteArray digest = FileContentDigest(db, going ? std::function<bool(double)>(goOn) : nullptr);
        if (stopped)
            throw WorkCancelled();
        if (!PassedDamageCheckBefore(digest)) {
            // The window is kept answering every few dozen milliseconds of the check's statements.
            // Nothing else uses the connection meanwhile.
            if (going) {
                db.setProgressHook([&] { return !goOn(-1); });
                db.setCallerAlone(true);
            }
            const auto stopWatching = qScopeGuard([&] {
                if (going) {
                    db.setProgressHook({});
                    db.setCallerAlone(false);
                }
            });
            try {
                if (wrongValue)
                    *wrongValue = WrongValueInRequiredColumn(db);
                if (!wrongValue || wrongValue->isEmpty()) {
                    damage = FileDamage(db);
                    if (damage.isEmpty())
                        RememberPassedDamageCheck(digest);
                }
            } catch (const DbError &) {
                if (stopped)
                    throw WorkCancelled();
                throw;
            }
        }
    } catch (...) {
        db.ExecSql(QStringLiteral("ROLLBACK"));
        throw;
    }
    db.execScript(QStringLiteral("COMMIT;"));
    return damage;
}

QStringList MissingSchemaItems(Database &db)
{
    QStringList missing;
    for (const TableDef &table : AssetFileSchema()) {
        // Table names come from the schema in code, never from the file.
        Statement info = db.prepareOnce(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.bind(1, table.name);
        QSet<QString> present;
        while (info.next())
            present.insert(info.toText(0).toLower());
        if (present.isEmpty()) {
            missing << table.name;
            continue;
        }
        for (const ColumnDef &column : table.columns) {
            if (!present.contains(column.name.toLower()))
                missing << table.name + u'.' + column.name;
        }
    }
    return missing;
}

namespace {

struct SettingRange
{
    const char *column;
    const char *label;
    qint64 low;
    qint64 high;
    bool money;               // held x 10000, shown as a decimal
    bool zeroMeansUnset = false; // 0 stands for "not set yet" and is allowed
};

// The settings every calculation depends on, with the values it can work with.
const SettingRange kSettingRanges[] = {
    {"System_Month", "last month of the financial year", 1, 12, false},
    {"System_Current_Year", "current financial year", 1901, 2999, false, true},
    {"System_Epoch", "two-digit year pivot", 0, 99, false},
    {"System_Business_Size", "business size", 0, 1, false},
    {"System_Pooling_Limit", "low-value pool limit", 0, 1000000000LL * 10000, true},
    {"System_Pool_Rate_1", "low-value pool rate 1", 0, 100 * 10000, true},
    {"System_Pool_Rate_2", "low-value pool rate 2", 0, 100 * 10000, true},
    {"System_Pool_Rate_3", "low-value pool rate 3", 0, 100 * 10000, true},
    {"System_GeneralPool_Limit", "general pool effective-life limit", 0, 999, false},
    {"System_GeneralPool_Rate_1", "general pool rate 1", 0, 100 * 10000, true},
    {"System_GeneralPool_Rate_2", "general pool rate 2", 0, 100 * 10000, true},
    {"System_GeneralPool_Rate_3", "general pool rate 3", 0, 100 * 10000, true},
    {"System_LongLifePool_Limit", "long-life pool effective-life limit", 0, 999, false},
    {"System_LongLifePool_Rate_1", "long-life pool rate 1", 0, 100 * 10000, true},
    {"System_LongLifePool_Rate_2", "long-life pool rate 2", 0, 100 * 10000, true},
    {"System_LongLifePool_Rate_3", "long-life pool rate 3", 0, 100 * 10000, true},
    {"System_SoftwarePooling_Year_1_Rate", "software pool rate 1", 0, 100 * 10000, true},
    {"System_SoftwarePooling_Year_2_Rate", "software pool rate 2", 0, 100 * 10000, true},
    {"System_SoftwarePooling_Year_3_Rate", "software pool rate 3", 0, 100 * 10000, true},
    {"System_SoftwarePooling_Year_4_Rate", "software pool rate 4", 0, 100 * 10000, true},
};

QString shown(qint64 value, bool money)
{
    return money ? Money::fromRaw(value).toPlain(2) : QString::number(value);
}

// The first day of the current financial year follows from its year and its last month: the
// day after the last month of the year before. Every period, run and rollover counts from it.
QString finYearStartOutOfRange(Database &db)
{
    Statement q = db.prepareOnce(QStringLiteral("SELECT System_Current_Year, System_Month, typeof(System_Fin_Year_Start),"
                                                " System_Fin_Year_Start FROM tblSystem"));
    if (!q.next() || q.toInt(0) == 0)
        return {}; // no year set yet (the template)
    const int year = int(q.toInt(0));
    const int lastMonth = int(q.toInt(1));
    const Day expected = lastMonth == 12 ? Day::fromYmd(year, 1, 1) : Day::fromYmd(year - 1, lastMonth + 1, 1);
    if (q.toText(2) == u"integer" && q.toInt(3) == expected.number())
        return {};
    const qint64 value = q.toInt(3);
    const QString shownValue = q.toText(2) != u"integer" ? q.toText(3).left(40)
                               : value > 0 && value < 2958466 ? Day(std::int32_t(value)).toString()
                                                              : QString::number(value);
    return QStringLiteral("its first day of the financial year (System_Fin_Year_Start) is %1, but a financial year "
                          "%2 ending in month %3 starts on %4")
        .arg(shownValue.isEmpty() ? QStringLiteral("empty") : shownValue)
        .arg(year)
        .arg(lastMonth)
        .arg(expected.toString());
}

} // namespace

QString SettingOutOfRange(Database &db)
{
    const qint64 rows = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblSystem"));
    if (rows != 1)
        return QStringLiteral("it has %1 company settings rows instead of one").arg(rows);
    for (const SettingRange &r : kSettingRanges) {
        // Column names come from the table above, never from the file.
        Statement q = db.prepareOnce(QStringLiteral("SELECT typeof(%1), %1 FROM tblSystem").arg(QLatin1String(r.column)));
        if (!q.next())
            continue;
        const QString type = q.toText(0);
        const qint64 value = q.toInt(1);
        if (type == u"integer" && value == 0 && r.zeroMeansUnset)
            continue;
        if (type != u"integer" || value < r.low || value > r.high)
            return QStringLiteral("its %1 (%2) is %3, outside %4 to %5")
                .arg(QLatin1String(r.label), QLatin1String(r.column),
                     type == u"integer" ? shown(value, r.money) : q.toText(1).left(40), shown(r.low, r.money),
                     shown(r.high, r.money));
    }
    if (const QString start = finYearStartOutOfRange(db); !start.isEmpty())
        return start;
    const qint64 country = db.ScalarInt(QStringLiteral("SELECT System_Country_Index FROM tblSystem"));
    if (country < 0 || country >= Countries().size())
        return QStringLiteral("its country (System_Country_Index) is %1, outside 0 to %2")
            .arg(country)
            .arg(Countries().size() - 1);
    return {};
}

QStringList RepairSettings(Database &db)
{
    QStringList repaired;
    const TableDef *system = AssetFileTable(QStringLiteral("tblSystem"));
    if (!system)
        return repaired;
    UnitOfWork unit(db);
    for (const ColumnDef &column : system->columns) {
        if (column.kind != ColumnKind::Bool)
            continue;
        // The column name comes from the schema in code.
        db.exec(QStringLiteral("UPDATE tblSystem SET %1 = 1 WHERE typeof(%1) = 'integer' AND %1 NOT IN (0, 1)").arg(column.name));
        if (db.changes() > 0)
            repaired << column.name;
    }
    unit.commit();
    return repaired;
}

} // namespace fx
