#pragma once

// The private-use schedule of an asset (tblPrivateUse): the percentages in force before the
// current financial year and this year's change, with the pool adjustment that change brings.
// Percentages are held scaled by 10000 (25 % is 250000) so comparisons are exact.

#include "depreciation/depreciation.h"
#include "store/day.h"
#include "store/money.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
struct SystemSettings;

// One tblPrivateUse row.
struct TPrivateUse
{
    Day From;              // PrivateUse_From
    Scaled PrivateUse = 0; // PrivateUse_Private_Use * 10000
    Scaled Change = 0;     // PrivateUse_Change (percentage points) * 10000
    Money Adjustment;      // PrivateUse_Adjustment
};

class TPrivateUseList
{
public:
    // Entries dated before the first day of the current year, in date order.
    std::vector<TPrivateUse> entries;
    // This year's change, if any.
    std::optional<TPrivateUse> current;

    // Filled by the asset object when it loads.
    std::int64_t assetSeq = 0;
    bool originallySts = false; // Asset_Originally_STS: entered under the simplified tax system
    Money costWithSec;          // cost + SEC + SEC_YTD
    Money taxValue;             // the acquisition's GST
    Day pooledDate;
    Day acquired;
    int poolType = 0;
    int bookMethod = 0;
    int taxMethod = 0;
    bool rolled = false;
    bool changed = false;

    // Reads the asset's rows: those before `finYearStart` become entries, a row on or after it
    // the current entry (a later one replaces an earlier one). Clears the changed flag.
    void LoadPrivateUseList(Database &db, std::int64_t asset, Day finYearStart);
    // When changed, in one unit of work: deletes the asset's rows, writes every entry, then the
    // current entry when its percentage differs from PriorPrivateUse. Clears the changed flag.
    void SavePrivateUseList(Database &db);

    // The percentage in force before this year (the last entry's), 0 when there is none.
    Scaled PriorPrivateUse() const noexcept;
    // The last entry's date, or the acquisition date when there is none.
    Day PriorPrivateUseDate() const noexcept;
    // The percentage in force on a day: that of the last entry or current change dated on or
    // before it, 0 when there is none.
    Scaled PrivateUseOn(Day day) const noexcept;
    // One-year steps from the pooled date until `day` is reached; 0 when `day` is not after it.
    int YearsSincePooled(Day day) const noexcept;
    // The percentage pool adjustments are measured against: the first entry's, replaced by each
    // later entry (before the current year) that moves more than 10 points from it and is dated
    // after the pooled date.
    Scaled ReferencePrivateUse(Day finYearStart) const noexcept;
    // The pool's second-year rate as a fraction for the general (-2) and long-life (-3) SBE
    // pools, else 0.
    long double PoolSecondYearRate(const SystemSettings &settings) const noexcept;
    // The notional amount of the history line that assigned the asset to its SBE pool (either
    // wording of the pool's name), 0 when there is none.
    Money PooledNotionalValue(Database &db) const;

    // The amount the change of private use posts, to 0.0001 (not to cents). 0 without a
    // current entry.
    Money PrivateUseAdjustment(Day finYearStart, long double secondYearRate, Money pooledNotional) const noexcept;
    // The same with the rate and the current year's first day from the settings; the pooled
    // notional value is read only when the rule needs it.
    Money PrivateUseAdjustment(Database &db, const SystemSettings &settings) const;
    // The current entry's change (its percentage less PriorPrivateUse) and adjustment, the
    // latter rounded to cents.
    void RecalculatePrivateUseChange(Database &db, const SystemSettings &settings);

    // Sets this year's change (no change yet computed); marks the list changed.
    void SetCurrentPrivateUse(Day from, Scaled privateUse);
    // Replaces everything by one acquisition entry; marks the list changed.
    void ResetToAcquisitionEntry(Day acquiredOn, Scaled privateUse);
};

// Texts of the history line that assigns an asset to the general and the long-life SBE pool,
// as the program writes them now and as files converted from the simplified-tax era carry them.
inline const QString kAssignGeneralPoolText = QStringLiteral("Assign Asset to General SBE Pool");
inline const QString kAssignGeneralPoolOldText = QStringLiteral("Assign Asset to General STS Pool");
inline const QString kAssignLongLifePoolText = QStringLiteral("Assign Asset to Long Life SBE Pool");
inline const QString kAssignLongLifePoolOldText = QStringLiteral("Assign Asset to Long Life STS Pool");

} // namespace fx
