#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
struct CompanySettingsTexts;
struct SystemSettings;

// Asked when the user chooses to pool every new low-cost asset from now on.
QString LowValuePoolingQuestion();

// The four pools are the pool types -1 (low-value), -2 (general SBE), -3 (long-life SBE) and
// -4 (software) of codetables.h.
bool IsPoolType(int poolType);
bool IsSbePool(int poolType); // -2 and -3
// The ledger table of a pool ("tblPooling", ...); empty for anything else.
QString PoolLedgerTable(int poolType);
// "Low-Value", "General SBE", "Long Life SBE", "Software"; empty for anything else.
QString PoolName(int poolType);
// The tax depreciation method of an asset in the pool (4 to 7); 0 for anything else.
int PoolTaxMethod(int poolType);

// Makes sure the pool ledger has the financial year's row: a new row holds zeros, and a
// software row copies the four software pool rates of the settings. Nothing for any other
// pool type. True when a row was created.
bool EnsurePoolYear(Database &db, int finYear, int poolType);

// Records one pool movement of a transaction: the year's row is created when missing, the
// movement is journaled, and the ledger's running totals take the pooled, depreciation and
// sales amounts (the adjustments are journaled only; RebuildPoolYear brings the ledger's
// adjustments in line). A software row is recomputed from the journal with its year in
// pool. Nothing for transaction key 0. One unit of work; throws DbError.
void PostPoolMovement(Database &db, std::int64_t transactionKey, int finYear, int poolType, Money pooled,
                      Money adjustments, Money depreciation, Money sales);

// Sets a year's pooled, adjustments, depreciation and sales totals from the pool journal
// (a software row: pooled and its four depreciation amounts). Nothing unless the pool type
// is negative and the year non-zero. One unit of work; throws DbError.
void RebuildPoolYear(Database &db, int finYear, int poolType);

// Whether the first-year amount of a pooled motor vehicle follows the 2012 reform rule:
// a "Motor Vehicles" group, a current year in the reform era and a pooled date before
// 1 January 2014.
bool MotorVehicleReformRule(int groupType, int currentYear, int lastMonth, Day pooledDate);

// The first-year pool depreciation of an amount pooled at `ratePercent`:
// RoundToCents(rate x amount / 100); under the motor-vehicle reform rule the first
// 5,000.00 is written off whole and the rate applies to the rest (a smaller amount is
// written off whole). A negative amount (taking an asset out) gives the exact negative of
// the positive amount's depreciation.
Money PoolFirstYearDepreciation(Money amountPooled, Money ratePercent, bool motorVehicleRule);

// What an amount entering an SBE pool in `pooledYear` contributes to the ledger: the amount
// pooled and first-year depreciation in the pooled year, then for every later year up to
// `currentYear` the remaining value added to the opening balance and its depreciation at the
// second-year rate. Negating the amount negates every figure, so taking an asset out undoes
// exactly what putting it in did. Used by the pool assignment posting and AdjustSbePool.
struct SbePoolYear
{
    int year = 0;
    Money openingAdded;
    Money depreciation;
};
struct SbePoolEntry
{
    int pooledYear = 0;
    Money pooled;
    Money firstYearDepreciation;
    std::vector<SbePoolYear> laterYears;
};
SbePoolEntry SbePoolEntryFor(Money amountPooled, int pooledYear, int currentYear, Money firstYearRate,
                             Money secondYearRate, bool motorVehicleRule);
// The same with the pool's rates and the current year read from the file; `groupType` and
// `pooledDate` decide the motor-vehicle rule.
SbePoolEntry SbePoolEntryFor(Database &db, int poolType, Money amountPooled, int pooledYear, int groupType,
                             Day pooledDate);

// Puts an SBE pool entry into the ledger as the pool assignment posts it: the pooled year's
// amount and first-year depreciation and each later year's depreciation through the pool
// journal (PostPoolMovement), each later year's remaining value into its opening balance.
// One unit of work; nothing for transaction key 0 or a pool other than -2 and -3.
void PostSbePoolEntry(Database &db, std::int64_t transactionKey, int poolType, const SbePoolEntry &entry);

// Adds an SBE pool entry (a negative amount takes one out) straight into the General (-2) or
// Long Life (-3) ledger rows from `firstYear` on, without pool-journal rows: the pooled
// year's pooled and depreciation, the later years' opening balances and depreciation, as
// SbePoolEntryFor computes them. Any other pool type writes nothing. One unit of work.
void AdjustSbePool(Database &db, int firstYear, int poolType, Money amount, int groupType, Day pooledDate);
// The same with an entry already worked out (its signs say whether it goes in or out).
void AddSbePoolEntry(Database &db, int poolType, const SbePoolEntry &entry);

// The SBE pool entry a pool-assignment transaction posted, read back from its pool-journal
// rows: the pooled year's amount and first-year depreciation, then each later year's
// depreciation with the remaining value that year's opening balance received. Nothing when
// the transaction has no row of that pool in the pooled year. Taking an asset out with the
// negated entry removes exactly what went in, whatever the rates or rules are now.
std::optional<SbePoolEntry> PostedSbePoolEntry(Database &db, std::int64_t transactionKey, int poolType);
// The entry with every figure negated.
SbePoolEntry NegatedSbePoolEntry(SbePoolEntry entry);

// One year of a pool ledger as the pool views show it.
struct PoolLedgerRow
{
    int poolType = 0;
    int year = 0;
    QString yearRange; // "2015-2016"
    Money openBalance;
    Money adjustments;
    Money pooled;
    Money depreciation;
    Money sales;
    Money closing; // the stored figures' closing balance
    // Software rows.
    Money depreciationByYear[4];
    int yearInPool = 0;
    Money yearRates[4];
    // What the view shows: the low-value closing is never below 0; a General or Long Life
    // pool below its threshold with its Full flag set shows its closing as depreciated.
    Money shownDepreciation;
    Money shownClosing;
};

// "(year - 1)-year".
QString PoolYearRange(int year);
// The ledger of one pool, newest year first; one year only when `onlyYear` is non-zero.
std::vector<PoolLedgerRow> LoadPoolLedger(Database &db, const SystemSettings &settings, int poolType,
                                          int onlyYear = 0);
// An asset of a pool as the pool windows list it.
struct PooledAssetRow
{
    std::int64_t assetSeq = 0;
    QString assetId; // display form
    QString description;
    Day acquired;
    Money cost;
    Day sold;
    Money saleAmount;
};
// The pooled assets of a pool by asset ID.
std::vector<PooledAssetRow> LoadPooledAssets(Database &db, int poolType);

// "Active" or "Not Active" for a pool, from the calculated company texts.
QString PoolStatusText(const CompanySettingsTexts &texts, int poolType);

} // namespace fx
