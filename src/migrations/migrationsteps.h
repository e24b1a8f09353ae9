#pragma once

#include <cstdint>
#include <functional>

namespace fx {

class Database;

// What a step of the chain works on. The transitional step asks its caller: true to go on,
// false when the user cancelled the assistant (the chain then stops).
struct MigrationContext
{
    Database &db;
    std::function<bool()> transitionalStep;
    bool cancelled = false;
};

// Deletes a transaction with its journal, pool-journal, history and balancing lines. Used by
// the steps and by stsconvert's conversion.
void DeleteTransactionWithLines(Database &db, std::int64_t transaction);

// The steps of the chain, each named for what it does to the file; dataversion.cpp lists them
// with their versions. Each throws DbError when a statement fails.

// 3.11: an asset with exactly two low-value pool assignments on one date loses the earlier one
// with its journal, pool journal, history and balancing lines; the current year's low-value
// pool ledger row is recomputed; assets without a tax code get "N-T".
void RemoveDuplicatePoolAssignments(MigrationContext &c);
// 3.12: the current year's second-element and adjustment totals rebuilt from the transactions.
void RebuildSecondElementTotals(MigrationContext &c);
// 3.13: history lines get the revaluation mark.
void MarkRevaluationHistory(MigrationContext &c);
// 3.14: the transitional assistant.
void RunTransitionalStep(MigrationContext &c);
// 3.5: the account class, account type and transaction type name tables.
void CreateNameTables(MigrationContext &c);
// 3.6: report headings say SBE instead of STS (in the report catalogue, not the asset file).
void RenameReportHeadings(MigrationContext &c);
// 3.7: pool journal adjustments default to 0.
void ZeroPoolJournalAdjustments(MigrationContext &c);
// 4.0: low-value pool entries dated at the start of the previous year take their acquisition
// date and cost less private use.
void RepairLowValuePoolDates(MigrationContext &c);
// 4.01, 4.02: nothing changes.
void NoChange(MigrationContext &c);
// 4.03: the transaction type names renumbered as the program lists them.
void RenumberTransactionTypes(MigrationContext &c);
// 4.2: luxury-car-tax thresholds of the year on the LCT codes; the fuel-efficient flag.
void AddLuxuryCarTaxThresholds(MigrationContext &c);
// 4.3: insurance policies.
void AddInsurancePolicies(MigrationContext &c);
// 4.31: the full-depreciation limit of the current year.
void ResetFullDepreciationLimit(MigrationContext &c);
// 4.32: the car limit of the year on the LCT codes.
void AddCarLimits(MigrationContext &c);
// 5.0: buildings without a rate or life become non-depreciable.
void MakeUnratedBuildingsNonDepreciable(MigrationContext &c);
// 6.0: the insurance replacement value.
void AddReplacementValues(MigrationContext &c);
// 7.0: rate types of groups and assets, and the rate of every effective-life line.
void AddRateTypes(MigrationContext &c);
// 8.01: the books across years. The profit and loss accounts' brought-forward balances hold
// the profit and loss of the closed years (they held a figure worked out again from the
// journal, and the rollover carried none); a rolled file gets what its closed years' profit
// and loss must have been. An SBE pool asset taken on from an earlier year gets this year's
// pool depreciation in the journal, as the pool ledger has it.
void MendBooksAcrossYears(MigrationContext &c);
// 8.02: each account's code in the user's own ledger (empty until entered) and the name of its
// tax rate there ("BAS Excluded").
void AddLedgerCodes(MigrationContext &c);

} // namespace fx
