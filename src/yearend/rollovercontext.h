#pragma once

// What the steps of the rollover share: the closing and the new year, the regime tests, the
// settings as the file was opened, the wizard's choices, the posting accounts, the pool figures
// that one step hands to the next, and the progress. Internal to the rollover.

#include "depreciation/assetvalues.h"
#include "ledger/journalentry.h"
#include "store/calendar.h"
#include "store/prompter.h"
#include "store/systemsettings.h"
#include "yearend/rollover.h"
#include "yearend/rolloverchoices.h"

namespace fx {

class AssetFile;
class Database;
class Statement;

struct RolloverContext
{
    RolloverContext(AssetFile &file, const RolloverChoices &choices, Prompter &prompter);

    AssetFile &file;
    Database &db;
    const RolloverChoices &choices;
    Prompter &prompter;
    // Nested runs (the depreciation journal) report on the second bar.
    DetailProgressPrompter detailPrompter;

    // The file as it was opened: the in-memory state the steps compute with.
    const SystemSettings opened;
    int closingYear = 0; // Y
    int newYear = 0;     // N
    int lastMonth = 6;
    Day yearStart;       // FYS
    Day yearEnd;         // FYE
    Day newYearStart;    // D1: every transaction the rollover makes for the new year is dated on it
    FinYearContext fy;   // the closing year
    YearRegime thisYear;
    YearRegime nextYear; // with the business size the new year takes
    bool sbeAtOpening = false;
    PostingAccounts accounts;

    // The SBE pools of the closing year (step 4), opened in the new year (step 5).
    Money generalBeforeDepreciation; // B
    Money generalClosing;            // GC
    Money generalDepreciation;       // GD, the new year's
    Money longLifeBeforeDepreciation; // LB
    Money longLifeClosing;           // LC
    Money longLifeDepreciation;      // LD, the new year's
    Money transferred;               // T, long-life to general in the 2012 reform's first year

    RolloverResult result;
    QString step; // the step being run, named when it fails

    // The first label names the part of the step being run; the second bar and label follow
    // the rows of a long step.
    void label(const QString &text);
    void detail(int done, int total, const QString &text);

    // A transaction of the rollover (no tax code, no amounts but those set by the caller).
    std::int64_t appendTransaction(std::int64_t assetSeq, int type, const QString &description, Day date,
                                   std::initializer_list<std::pair<const char *, SqlParam>> columns = {});
    // A pool-journal row written straight, as the year-end movements are (no ledger totals).
    void journalPoolMovement(std::int64_t transactionKey, int finYear, int poolType, Money adjustments,
                             Money depreciation);
};

// An asset row as the rollover reads it: the engine's values and the rest it needs.
struct RolloverAsset
{
    AssetDepreciationValues values;
    QString description;
    int groupType = 0;
    int assetType = 0;
    bool retain = false;
    int poolType = 0;
    Money amountPooled;
    bool pooledInFuture = false;
    Money bookPriorDepn;
    Money taxPriorDepn;
    Money taxPriorNotionalDepn;
    Money taxPriorActualDepn;
    std::int64_t sbePoolMark = 0; // Asset_Acquisition_Acc_Seq
};
// The SELECT list and FROM of asset rows (alias a) for ReadRolloverAsset.
QString RolloverAssetSelect();
void ReadRolloverAsset(const Statement &row, RolloverAsset &asset);

// Tax depreciation of an asset of the closing year to the year's end (or an earlier date),
// with its balancing charges.
TaxDepreciationResult TaxToDate(RolloverContext &c, const RolloverAsset &asset, Day toDate);

// The steps, in the order they run.
void RolloverLowValuePool(RolloverContext &c);      // 3
void RolloverSbePools(RolloverContext &c);          // 4 and 5
void RolloverSoftwarePool(RolloverContext &c);      // 6
void RolloverDepreciateAssets(RolloverContext &c);  // 8
void RolloverDeleteSoldAssets(RolloverContext &c);  // 9
void RolloverRetainedWriteOffs(RolloverContext &c); // 10
void RolloverMarkAssetsRolled(RolloverContext &c);  // 13
void RolloverEnterSbePools(RolloverContext &c);     // 14

} // namespace fx
