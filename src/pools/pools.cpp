/*
 * Keeps the per-year pool ledger tables in step with the line-by-line tblPoolJournal, and works
 * out general and long-life (SBE) pool entries. PostPoolMovement records a journal line and adds
 * it to the year's ledger row, which EnsurePoolYear creates first. Software rows are instead
 * recomputed from the journal, and RebuildPoolYear replaces a row's totals with the journal sums.
 * SbePoolEntryFor spreads an amount over its first and later years. PostSbePoolEntry writes that
 * entry to the journal and ledger, AddSbePoolEntry writes it to the ledger alone, and
 * PostedSbePoolEntry reads it back from the journal. LoadPoolLedger builds display rows with their
 * closing balances.
 */
#include "pools/pools.h"

#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/openfilestate.h"
#include "store/systemsettings.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace fx {
namespace {

using LD = long double;

// The column prefix of a pool ledger ("GeneralPooling" for tblGeneralPooling).
QString prefixOf(int poolType)
{
    // An unknown pool type gives an empty prefix, so column() then yields only the underscore and
    // suffix, and PoolLedgerTable yields an empty name.
    switch (poolType) {
    case PoolLowValue:
        return QStringLiteral("Pooling");
    case PoolGeneral:
        return QStringLiteral("GeneralPooling");
    case PoolLongLife:
        return QStringLiteral("LongLifePooling");
    case PoolSoftware:
        return QStringLiteral("SoftwarePooling");
    default:
        return QString();
    }
}

QString column(int poolType, const char *suffix)
{
    return prefixOf(poolType) + QLatin1Char('_') + QLatin1String(suffix);
}

int currentYearOf(Database &db)
{
    return int(db.ScalarInt(QStringLiteral("SELECT System_Current_Year FROM tblSystem ORDER BY System_Seq")));
}

Money systemMoney(Database &db, const QString &columnName)
{
    // Column names come from this file's constants, never from input.
    return db.ScalarAmount(QStringLiteral("SELECT ") + columnName + QStringLiteral(" FROM tblSystem ORDER BY System_Seq"));
}

// Adds amounts to columns of one ledger row; the arithmetic is done here, exactly.
void addToRow(Database &db, int poolType, int year, std::initializer_list<std::pair<const char *, Money>> amounts)
{
    const QString table = PoolLedgerTable(poolType);
    const QString yearColumn = column(poolType, "Fin_Year");
    QStringList names;
    for (const auto &a : amounts)
        names << column(poolType, a.first);
    Statement read = db.prepare(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                + table + QStringLiteral(" WHERE ") + yearColumn + QStringLiteral(" = ?"));
    read.bind(1, year);
    // With no ledger row for the year nothing is added, so callers run EnsurePoolYear first.
    if (!read.next())
        return;
    SqlParams values;
    int i = 0;
    // Each value is the old column value plus its amount, in the order of amounts; the year is
    // pushed last for the WHERE.
    for (const auto &a : amounts)
        values.push_back(read.toMoney(i++) + a.second);
    read.reset();
    values.push_back(year);
    QStringList sets;
    for (const QString &name : names)
        sets << name + QStringLiteral(" = ?");
    db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE ") + yearColumn + QStringLiteral(" = ?"),
            values);
}

// Sums one journal column over every line of one pool type and year. The column name is spliced
// into the SQL, so it must come from this file's constants.
Money journalSum(Database &db, const char *columnName, int year, int poolType)
{
    return db.ScalarAmount(QStringLiteral("SELECT SUM(") + QLatin1String(columnName)
                               + QStringLiteral(") FROM tblPoolJournal WHERE PoolJournal_Fin_Year = ?"
                                                " AND PoolJournal_Pool_Type = ?"),
                           {year, poolType});
}

// Recomputes a software row from the journal: each year in pool up to the current year
// depreciates the pooled amount at the row's own rate for that year.
void recomputeSoftwareRow(Database &db, int year, bool setYearInPool)
{
    const Money pooled = journalSum(db, "PoolJournal_Pooled", year, PoolSoftware);
    const int currentYear = currentYearOf(db);
    Money rates[4];
    {
        Statement q = db.prepare(QStringLiteral(
            "SELECT SoftwarePooling_Year_1_Rate, SoftwarePooling_Year_2_Rate, SoftwarePooling_Year_3_Rate,"
            " SoftwarePooling_Year_4_Rate FROM tblSoftwarePooling WHERE SoftwarePooling_Fin_Year = ?"));
        q.bind(1, year);
        if (!q.next())
            return;
        for (int k = 0; k < 4; ++k)
            rates[k] = q.toMoney(k);
    }
    SqlParams values{pooled};
    for (int k = 0; k < 4; ++k) {
        // Example: a 2020 row with 1000 pooled, rates 30, 30, 30 and 10, and current year 2022.
        // Years 2020 to 2022 are due, giving 300, 300 and 300, while the fourth amount stays 0
        // until 2023.
        const bool due = year + k <= currentYear;
        values.push_back(due ? RoundToCents(pooled.toLongDouble() * rates[k].toLongDouble() / 100) : Money());
    }
    QString sql = QStringLiteral("UPDATE tblSoftwarePooling SET SoftwarePooling_Assets_Pooled = ?,"
                                 " SoftwarePooling_Depreciation_1 = ?, SoftwarePooling_Depreciation_2 = ?,"
                                 " SoftwarePooling_Depreciation_3 = ?, SoftwarePooling_Depreciation_4 = ?");
    if (setYearInPool) {
        // Counts how many of the five years from the row's year onward have been reached, less
        // one. For 2020 with current year 2022 the result is 2. A row for a year after the current
        // one gives -1, and 4 is the most.
        int yearsDue = 0;
        for (int i = year; i <= year + 4; ++i)
            yearsDue += i <= currentYear ? 1 : 0;
        values.push_back(yearsDue - 1);
        sql += QStringLiteral(", SoftwarePooling_Year_In_Pool = ?");
    }
    values.push_back(year);
    db.exec(sql + QStringLiteral(" WHERE SoftwarePooling_Fin_Year = ?"), values);
}

} // namespace

QString LowValuePoolingQuestion()
{
    return QStringLiteral("All your new Low-Value assets will automatically\nbe assigned to the Low-Value pool in future "
                          "and\nyou will not be able to remove them from the pool.\nDo you want to continue?");
}

// Pool types form one consecutive range from PoolSoftware to PoolLowValue, and PoolTaxMethod
// relies on the same range.
bool IsPoolType(int poolType)
{
    return poolType >= PoolSoftware && poolType <= PoolLowValue;
}

bool IsSbePool(int poolType)
{
    return poolType == PoolGeneral || poolType == PoolLongLife;
}

QString PoolLedgerTable(int poolType)
{
    const QString prefix = prefixOf(poolType);
    return prefix.isEmpty() ? QString() : QStringLiteral("tbl") + prefix;
}

QString PoolName(int poolType)
{
    switch (poolType) {
    case PoolLowValue:
        return QStringLiteral("Low-Value");
    case PoolGeneral:
        return QStringLiteral("General SBE");
    case PoolLongLife:
        return QStringLiteral("Long Life SBE");
    case PoolSoftware:
        return QStringLiteral("Software");
    default:
        return QString();
    }
}

// Low-value maps to MethodPooledLowValue itself, and each pool type below PoolLowValue maps to the
// next method number; anything else maps to 0.
int PoolTaxMethod(int poolType)
{
    return IsPoolType(poolType) ? MethodPooledLowValue + (PoolLowValue - poolType) : 0;
}

// Returns true only when it inserted a row; an unknown type or a year already present gives false.
// The positional INSERTs rely on each table's column order: the year, then zeroed amounts.
bool EnsurePoolYear(Database &db, int finYear, int poolType)
{
    if (!IsPoolType(poolType))
        return false;
    const QString table = PoolLedgerTable(poolType);
    const QString yearColumn = column(poolType, "Fin_Year");
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + yearColumn
                     + QStringLiteral(" = ?"),
                     {finYear})
        > 0)
        return false;
    switch (poolType) {
    case PoolLowValue:
        db.exec(QStringLiteral("INSERT INTO tblPooling VALUES (?, 0, 0, 0, 0)"), {finYear});
        break;
    case PoolGeneral:
        db.exec(QStringLiteral("INSERT INTO tblGeneralPooling VALUES (?, 0, 0, 0, 0, 0)"), {finYear});
        break;
    case PoolLongLife:
        db.exec(QStringLiteral("INSERT INTO tblLongLifePooling VALUES (?, 0, 0, 0, 0, 0)"), {finYear});
        break;
    // A new software year takes its four rates from tblSystem as they stand then. Later changes to
    // the company rates therefore leave existing years unchanged.
    case PoolSoftware:
        db.exec(QStringLiteral(
                    "INSERT INTO tblSoftwarePooling (SoftwarePooling_Fin_Year, SoftwarePooling_Year_In_Pool,"
                    " SoftwarePooling_Depreciation_1, SoftwarePooling_Depreciation_2, SoftwarePooling_Depreciation_3,"
                    " SoftwarePooling_Depreciation_4, SoftwarePooling_Year_1_Rate, SoftwarePooling_Year_2_Rate,"
                    " SoftwarePooling_Year_3_Rate, SoftwarePooling_Year_4_Rate)"
                    " SELECT ?, 0, 0, 0, 0, 0, System_SoftwarePooling_Year_1_Rate, System_SoftwarePooling_Year_2_Rate,"
                    " System_SoftwarePooling_Year_3_Rate, System_SoftwarePooling_Year_4_Rate FROM tblSystem"
                    " ORDER BY System_Seq LIMIT 1"),
                {finYear});
        break;
    }
    return true;
}

// A transaction key of 0 posts nothing. The row is ensured, the journal line written and the
// ledger updated in one unit of work. Adjustments reach only the journal line here;
// RebuildPoolYear is what copies them into ledger rows. An unknown pool type still gets its
// journal line, but no ledger change.
void PostPoolMovement(Database &db, std::int64_t transactionKey, int finYear, int poolType, Money pooled,
                      Money adjustments, Money depreciation, Money sales)
{
    if (transactionKey == 0)
        return;
    InUnitOfWork(db, [&] {
        EnsurePoolYear(db, finYear, poolType);
        db.exec(QStringLiteral("INSERT INTO tblPoolJournal (PoolJournal_Fin_Year, PoolJournal_Transaction_Seq,"
                               " PoolJournal_Pooled, PoolJournal_Adjustments, PoolJournal_Depreciation, PoolJournal_Sales,"
                               " PoolJournal_Pool_Type) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {finYear, transactionKey, pooled, adjustments, depreciation, sales, poolType});
        switch (poolType) {
        case PoolLowValue:
        case PoolGeneral:
        case PoolLongLife:
            addToRow(db, poolType, finYear,
                     {{"Assets_Pooled", pooled}, {"Depreciation", depreciation}, {"Sales", sales}});
            break;
        case PoolSoftware:
            // Software depreciation depends on the row's own rates and on the current year. The
            // row is therefore worked out again from the journal instead of being added to.
            recomputeSoftwareRow(db, finYear, true);
            break;
        default:
            break;
        }
    });
}

// Acts only on a negative pool type and a non-zero year. The row's totals are replaced by the
// journal sums rather than added to. Open_Balance is left alone, as the journal holds no opening
// figure.
void RebuildPoolYear(Database &db, int finYear, int poolType)
{
    if (poolType >= 0 || finYear == 0)
        return;
    InUnitOfWork(db, [&] {
        if (poolType == PoolSoftware) {
            // Unlike a posting, this keeps the row's stored year in pool.
            recomputeSoftwareRow(db, finYear, false);
            return;
        }
        if (!IsPoolType(poolType))
            return;
        const Money pooled = journalSum(db, "PoolJournal_Pooled", finYear, poolType);
        const Money adjustments = journalSum(db, "PoolJournal_Adjustments", finYear, poolType);
        const Money depreciation = journalSum(db, "PoolJournal_Depreciation", finYear, poolType);
        const Money sales = journalSum(db, "PoolJournal_Sales", finYear, poolType);
        const QString table = PoolLedgerTable(poolType);
        QString sets = column(poolType, "Assets_Pooled") + QStringLiteral(" = ?, ") + column(poolType, "Depreciation")
                       + QStringLiteral(" = ?, ") + column(poolType, "Sales") + QStringLiteral(" = ?");
        SqlParams values{pooled, depreciation, sales};
        if (poolType != PoolLowValue) { // the low-value ledger has no adjustments
            sets += QStringLiteral(", ") + column(poolType, "Adjustments") + QStringLiteral(" = ?");
            values.push_back(adjustments);
        }
        values.push_back(finYear);
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE ")
                    + column(poolType, "Fin_Year") + QStringLiteral(" = ?"),
                values);
    });
}

bool MotorVehicleReformRule(int groupType, int currentYear, int lastMonth, Day pooledDate)
{
    return groupType == GroupMotorVehicles && Reform2012Era(currentYear, lastMonth)
           && pooledDate < Day::fromYmd(2014, 1, 1);
}

// Works on the size of the amount and restores the sign at the end. Under the motor vehicle rule,
// the first 5000 is written off in full and the rate applies to the rest. For example, 12000 at 15
// percent gives 5000 + 1050 = 6050, against 1800 without the rule. An amount under 5000 is written
// off whole.
Money PoolFirstYearDepreciation(Money amountPooled, Money ratePercent, bool motorVehicleRule)
{
    const Money amount = Abs(amountPooled);
    const LD rate = ratePercent.toLongDouble();
    Money depreciation;
    if (motorVehicleRule) {
        const Money writtenOff = Money::fromUnits(5000);
        depreciation = amount >= writtenOff ? writtenOff + RoundToCents(rate * (amount - writtenOff).toLongDouble() / 100)
                                            : amount;
    } else {
        depreciation = RoundToCents(rate * amount.toLongDouble() / 100);
    }
    return amountPooled < Money() ? -depreciation : depreciation;
}

// Each later year up to the current year depreciates what is left at the second rate, on the
// reducing balance. Example: 10000 pooled in 2021 at 15 and 30 percent, with current year 2023.
// The first year takes 1500; 2022 opens with 8500 and takes 2550; 2023 opens with 5950 and takes
// 1785. A pooled year at or after the current year gives no later years.
SbePoolEntry SbePoolEntryFor(Money amountPooled, int pooledYear, int currentYear, Money firstYearRate,
                             Money secondYearRate, bool motorVehicleRule)
{
    // Computed on the size of the amount and signed at the end, so that taking an amount out
    // mirrors putting it in to the cent.
    const Money amount = Abs(amountPooled);
    SbePoolEntry entry;
    entry.pooledYear = pooledYear;
    entry.pooled = RoundToCents(amount);
    entry.firstYearDepreciation = PoolFirstYearDepreciation(amount, firstYearRate, motorVehicleRule);
    Money remaining = amount - entry.firstYearDepreciation;
    for (int year = pooledYear + 1; year <= currentYear; ++year) {
        const Money depreciation = RoundToCents(secondYearRate.toLongDouble() * remaining.toLongDouble() / 100);
        entry.laterYears.push_back({year, remaining, depreciation});
        remaining -= depreciation;
    }
    return amountPooled < Money() ? NegatedSbePoolEntry(std::move(entry)) : entry;
}

// Rates come from tblSystem: the general pool's for PoolGeneral, and the long-life pool's for any
// other type.
SbePoolEntry SbePoolEntryFor(Database &db, int poolType, Money amountPooled, int pooledYear, int groupType,
                             Day pooledDate)
{
    const bool general = poolType == PoolGeneral;
    const Money rate1 = systemMoney(db, general ? QStringLiteral("System_GeneralPool_Rate_1")
                                                : QStringLiteral("System_LongLifePool_Rate_1"));
    const Money rate2 = systemMoney(db, general ? QStringLiteral("System_GeneralPool_Rate_2")
                                                : QStringLiteral("System_LongLifePool_Rate_2"));
    const int currentYear = currentYearOf(db);
    const int lastMonth = int(db.ScalarInt(QStringLiteral("SELECT System_Month FROM tblSystem ORDER BY System_Seq")));
    return SbePoolEntryFor(amountPooled, pooledYear, currentYear, rate1, rate2,
                           MotorVehicleReformRule(groupType, currentYear, lastMonth, pooledDate));
}

// Posts only for the two SBE pools and a non-zero key. The first year's journal line carries the
// pooled amount and first-year depreciation; each later year gets a line with depreciation alone.
// A later year's opening amount is added to its ledger row directly, as the journal has no column
// for it. PostPoolMovement has ensured that row just before.
void PostSbePoolEntry(Database &db, std::int64_t transactionKey, int poolType, const SbePoolEntry &entry)
{
    if (transactionKey == 0 || !IsSbePool(poolType))
        return;
    InUnitOfWork(db, [&] {
        PostPoolMovement(db, transactionKey, entry.pooledYear, poolType, entry.pooled, Money(),
                         entry.firstYearDepreciation, Money());
        for (const SbePoolYear &y : entry.laterYears) {
            PostPoolMovement(db, transactionKey, y.year, poolType, Money(), Money(), y.depreciation, Money());
            addToRow(db, poolType, y.year, {{"Open_Balance", y.openingAdded}});
        }
    });
}

// Changes the ledger only; no journal line is written.
void AdjustSbePool(Database &db, int firstYear, int poolType, Money amount, int groupType, Day pooledDate)
{
    if (!IsSbePool(poolType))
        return;
    AddSbePoolEntry(db, poolType, SbePoolEntryFor(db, poolType, amount, firstYear, groupType, pooledDate));
}

// Adds the entry to the ledger rows alone. Each year's row is created first, since addToRow skips
// missing rows.
void AddSbePoolEntry(Database &db, int poolType, const SbePoolEntry &entry)
{
    if (!IsSbePool(poolType))
        return;
    InUnitOfWork(db, [&] {
        EnsurePoolYear(db, entry.pooledYear, poolType);
        addToRow(db, poolType, entry.pooledYear,
                 {{"Assets_Pooled", entry.pooled}, {"Depreciation", entry.firstYearDepreciation}});
        for (const SbePoolYear &y : entry.laterYears) {
            EnsurePoolYear(db, y.year, poolType);
            addToRow(db, poolType, y.year, {{"Open_Balance", y.openingAdded}, {"Depreciation", y.depreciation}});
        }
    });
}

// Rebuilds what PostSbePoolEntry posted for a transaction, reading its lines by year and then in
// the order written. The first year's lines are summed into the pooled amount and first-year
// depreciation. Every line of a later year becomes a later year of its own, with an opening amount
// carried from what remained. Pooled amounts on later-year lines are not taken into the entry, and
// no lines gives nullopt.
std::optional<SbePoolEntry> PostedSbePoolEntry(Database &db, std::int64_t transactionKey, int poolType)
{
    if (transactionKey == 0 || !IsSbePool(poolType))
        return std::nullopt;
    Statement q = db.prepare(QStringLiteral(
        "SELECT PoolJournal_Fin_Year, PoolJournal_Pooled, PoolJournal_Depreciation FROM tblPoolJournal"
        " WHERE PoolJournal_Transaction_Seq = ? AND PoolJournal_Pool_Type = ?"
        " ORDER BY PoolJournal_Fin_Year, rowid"));
    q.bindAll({transactionKey, poolType});
    std::optional<SbePoolEntry> entry;
    Money remaining;
    while (q.next()) {
        const int year = int(q.toInt(0));
        const Money pooled = q.toMoney(1);
        const Money depreciation = q.toMoney(2);
        if (!entry) {
            entry.emplace();
            entry->pooledYear = year;
            entry->pooled = pooled;
            entry->firstYearDepreciation = depreciation;
            remaining = pooled - depreciation;
        } else if (year == entry->pooledYear) {
            entry->pooled += pooled;
            entry->firstYearDepreciation += depreciation;
            remaining += pooled - depreciation;
        } else {
            entry->laterYears.push_back({year, remaining, depreciation});
            remaining -= depreciation;
        }
    }
    return entry;
}

// Keeps the years and negates every amount, so adding the negated entry to the ledger cancels what
// adding the entry did.
SbePoolEntry NegatedSbePoolEntry(SbePoolEntry entry)
{
    entry.pooled = -entry.pooled;
    entry.firstYearDepreciation = -entry.firstYearDepreciation;
    for (SbePoolYear &y : entry.laterYears) {
        y.openingAdded = -y.openingAdded;
        y.depreciation = -y.depreciation;
    }
    return entry;
}

// 2024 gives "2023-2024".
QString PoolYearRange(int year)
{
    return QStringLiteral("%1-%2").arg(year - 1).arg(year);
}

// An onlyYear of 0 loads every year, newest first; any other value loads that year alone. Columns
// are read by name, so the tables' column order does not matter here.
std::vector<PoolLedgerRow> LoadPoolLedger(Database &db, const SystemSettings &settings, int poolType, int onlyYear)
{
    std::vector<PoolLedgerRow> rows;
    if (!IsPoolType(poolType))
        return rows;
    const QString table = PoolLedgerTable(poolType);
    const QString yearColumn = column(poolType, "Fin_Year");
    Statement q = db.prepare(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ? = 0 OR ") + yearColumn
                             + QStringLiteral(" = ? ORDER BY ") + yearColumn + QStringLiteral(" DESC"));
    q.bindAll({onlyYear, onlyYear});

    // The full-depreciation threshold of the current year's end applies to every row loaded. For
    // long-life the threshold is 1000, and for the other pools none is used.
    const Day currentYearEnd = FinYearEndFor(FinYearStartFor(settings.currentYear, settings.month));
    Money threshold;
    bool full = false;
    if (poolType == PoolGeneral) {
        threshold = FullDepreciationLimit(currentYearEnd, settings.sts, settings.countryIndex);
        full = settings.generalPoolFull;
    } else if (poolType == PoolLongLife) {
        threshold = Money::fromUnits(1000);
        full = settings.longLifePoolFull;
    }

    while (q.next()) {
        PoolLedgerRow r;
        r.poolType = poolType;
        r.year = int(q.toInt(yearColumn));
        r.yearRange = PoolYearRange(r.year);
        r.pooled = q.toMoney(column(poolType, "Assets_Pooled"));
        // Software rows have no opening balance, sales or adjustments; their depreciation is the
        // sum of the four year amounts.
        if (poolType == PoolSoftware) {
            static const char *const deps[] = {"Depreciation_1", "Depreciation_2", "Depreciation_3", "Depreciation_4"};
            static const char *const rates[] = {"Year_1_Rate", "Year_2_Rate", "Year_3_Rate", "Year_4_Rate"};
            for (int k = 0; k < 4; ++k) {
                r.depreciationByYear[k] = q.toMoney(column(poolType, deps[k]));
                r.yearRates[k] = q.toMoney(column(poolType, rates[k]));
                r.depreciation += r.depreciationByYear[k];
            }
            r.yearInPool = int(q.toInt(column(poolType, "Year_In_Pool")));
            r.closing = r.pooled - r.depreciation;
            r.shownDepreciation = r.depreciation;
            r.shownClosing = r.closing;
            rows.push_back(r);
            continue;
        }
        r.openBalance = q.toMoney(column(poolType, "Open_Balance"));
        r.depreciation = q.toMoney(column(poolType, "Depreciation"));
        r.sales = q.toMoney(column(poolType, "Sales"));
        if (poolType != PoolLowValue)
            r.adjustments = q.toMoney(column(poolType, "Adjustments"));
        // Example: threshold 1000, opening 800, nothing pooled or sold, depreciation 120. The
        // closing is 680, and with the full flag set the shown depreciation becomes 800 and the
        // shown closing 0.
        const Money beforeDepreciation = r.openBalance + r.pooled + r.adjustments - r.sales;
        r.closing = beforeDepreciation - r.depreciation;
        r.shownDepreciation = r.depreciation;
        r.shownClosing = r.closing;
        // A negative low-value closing is shown as 0, while the closing itself stays as computed.
        if (poolType == PoolLowValue) {
            r.shownClosing = Max(r.closing, Money());
        } else if (full && beforeDepreciation < threshold) {
            r.shownDepreciation = r.depreciation + r.closing;
            r.shownClosing = Money();
        }
        rows.push_back(r);
    }
    return rows;
}

QString PoolStatusText(const CompanySettingsTexts &texts, int poolType)
{
    switch (poolType) {
    case PoolLowValue:
        return texts.PoolStatus_LowValue;
    case PoolGeneral:
        return texts.PoolStatus_General;
    case PoolLongLife:
        return texts.PoolStatus_LongLife;
    case PoolSoftware:
        return texts.PoolStatus_Software;
    default:
        return QString();
    }
}

// Takes only assets flagged as pooled with this pool type, ordered by Asset_ID_Numeric and then
// Asset_ID, with each ID formatted by FormatAssetID.
std::vector<PooledAssetRow> LoadPooledAssets(Database &db, int poolType)
{
    std::vector<PooledAssetRow> rows;
    Statement s = db.prepare(QStringLiteral(
        "SELECT Asset_Seq, Asset_ID, Asset_Description, Asset_Date_Acquired, Asset_Cost, Asset_Date_Sold,"
        " Asset_Sale_Amount FROM tblAsset WHERE Asset_Pooled = 1 AND Asset_Pool_Type = ?"
        " ORDER BY Asset_ID_Numeric, Asset_ID"));
    s.bind(1, poolType);
    while (s.next())
        rows.push_back({s.toInt(0), FormatAssetID(s.toText(1)), s.toText(2), s.toDay(3), s.toMoney(4), s.toDay(5),
                        s.toMoney(6)});
    return rows;
}

} // namespace fx
