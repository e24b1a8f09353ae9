#pragma once

// The asset object: one row of tblAsset with the records it refers to, the amounts derived
// from it (cost net of claimable GST, car limit, prior depreciation, opening values, pooled
// amount), the allowed tax methods, validation, save and delete.
//
// The asset entry window edits one instance, the transaction object owns its own; both create
// it over the open file and free it with them. Nothing is written until SaveAsset, which
// writes only what changed, in one unit of work.

#include "depreciation/assetvalues.h"
#include "depreciation/depreciation.h"
#include "domain/assetrow.h"
#include "domain/lifelist.h"
#include "domain/privateuselist.h"
#include "domain/records.h"
#include "ledger/posting.h"
#include "ledger/tax.h"
#include "register/assetlist.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fx {

class AssetFile;
class Prompter;
class TAsset;
struct SbePoolEntry;

// The acquisition and pool-assignment postings a save triggers. `accounts` holds the posting
// accounts with the asset's group loaded; `preview` sends the lines to the journal preview
// (transaction key 0) instead of writing a transaction. Unset hooks post nothing.
struct AssetPosting
{
    std::function<void(TAsset &asset, PostingAccounts &accounts, bool preview)> postAcquisition;
    std::function<void(TAsset &asset, PostingAccounts &accounts, bool preview)> postPoolAssignment;
};
// The postings every new asset object starts with (domain/assetposting.h).
AssetPosting DefaultAssetPosting();

// The outcome of a check: Ok, or the first failure with its message, the page of the entry
// window that holds the field, and the field.
enum class AssetCheck {
    Ok,
    NoId,
    NoDescription,
    NoGroup,
    GroupIncomplete, // the window opens the group editor on the asset's group
    NoAcquisitionDate,
    ZeroCostDeclined,   // the question about a zero cost was answered No
    PoolDisposalsDeclined, // the warning about SBE pool disposals with a gain was answered No
    NoTaxCode,
    // Field checks of the entry window.
    DateAfterYearEnd,
    HistoricalAfterRollover,
    Before2012Rules,
    LifeNotPositive,
    LifeTooLong,
    RateAboveHundred,
    RateBelowZero,
    RateZero,
    PrivateUseOutOfRange,
    LifeBelowMinimum, // a warning: the value stays
};

struct AssetValidation
{
    AssetCheck code = AssetCheck::Ok;
    QString message;
    QString page;
    QString field;

    bool ok() const { return code == AssetCheck::Ok; }
    // A warning that lets the value stand.
    bool warningOnly() const { return code == AssetCheck::LifeBelowMinimum; }
    // A question answered No; `message` holds the question.
    bool declinedQuestion() const
    {
        return code == AssetCheck::ZeroCostDeclined || code == AssetCheck::PoolDisposalsDeclined;
    }
};

inline const QString kAssetProfilePage = QStringLiteral("Asset Profile");
inline const QString kAcquisitionPage = QStringLiteral("Acquisition && Depreciation");

// A line of the asset's service log.
struct ServiceEntry
{
    std::int64_t seq = 0;
    Day date;
    QString description;
    std::int64_t providerSeq = 0;
};

// The opening-value box the user typed into, which a recalculation must keep.
enum class OpeningBox { None, BookOpening, NotionalOpening, ReductionsOpening };

// A picture file name as stored: only its base name (a path from an import or an old file is
// cut off, whichever separator it uses).
QString PictureBaseName(const QString &name);

class TAsset : public AssetRow
{
public:
    enum class RecordState { New = 1, Loaded = 2 };

    explicit TAsset(AssetFile &file);

    // --- state ---------------------------------------------------------------------------
    RecordState recordState = RecordState::New;
    bool rowChanged = false;       // the last save changed the row
    bool repost = false;           // a financial value changed: the acquisition is posted again
    bool poolChanged = false;      // only pool data changed
    bool hierarchyChanged = false; // the last save moved the asset in the list
    bool copy = false;             // a copy being saved as new
    // The tax method is the user's (chosen in the window or given on the command line) or a
    // stored one; until then a new asset's method is the default for its cost, date and group,
    // chosen again by every recalculation.
    bool taxMethodChosen = false;

    // --- derived values ------------------------------------------------------------------
    bool taxUseRate = false;   // the tax side uses the rate (TaxUsesRate), never stored
    Money exTaxAmount;         // the entered cost without GST and LCT
    Money gstAmount;           // GST of the acquisition
    Money claimableGst;
    Money unclaimableGst;
    Money privatePooledPart;   // the private part of the pooled base
    Money indexedCost;         // LoadAssetForTransaction
    Money ytdFullTax;          // full tax depreciation of the last TaxDepreciationToDate
    Money lastPeriodBook;      // book depreciation after the last revaluation
    int loadedPoolType = 0;    // pool values as loaded, undone when the asset is re-posted
    int loadedPooledYear = 0;
    Money loadedAmountPooled;
    Day loadedDatePooled;
    int loadedGroupType = 0;
    std::vector<int> allowedTaxMethods;
    QString taxMethodName;

    // --- records it refers to ------------------------------------------------------------
    TGroup group;
    TCard location, costCentre, vendor, custodian, serviceProvider;
    std::array<TCustomList, 3> customLists;
    TParent parent;
    TTax tax;
    TLifeList bookLives;
    TLifeList taxLives;
    TPrivateUseList privateUseList;
    std::vector<ServiceEntry> services;

    // The postings a save runs; starts as DefaultAssetPosting().
    AssetPosting posting;

    // --- operations ----------------------------------------------------------------------
    void ResetAsset();
    // A blank new asset; with automatic numbering its ID is the next free number.
    void NewAsset();
    // Keeps every value and turns the object into a new record (key 0, editable, copy, a new
    // automatic ID or none) whose lists are saved afresh and whose acquisition is posted.
    void CopyAsNew();
    // Reads the row and every record it refers to; false (object reset) when there is none.
    bool LoadAsset(std::int64_t key);
    // LoadAsset and the indexed cost.
    bool LoadAssetForTransaction(std::int64_t key);
    // Writes what changed and what follows from it, in one unit of work; true when anything
    // was written. Throws DbError (nothing written) when the file refuses.
    bool SaveAsset();
    // The checks of "OK", in order; the failure is shown through the prompter and the zero-cost
    // question asked through it. `costBoxShown`: the window shows the cost field.
    AssetValidation ValidateAsset(Prompter &prompter, bool costBoxShown = true);
    // Removes the asset and everything hanging off it, in one unit of work.
    void DeleteAsset();

    void ApplyGroupDefaults();
    void ApplyDefaultTaxCode();
    void RecalculateCost();
    // Pooled when the pooled mark is set while the pool box shows, or by a pooled tax method.
    void ApplyPoolType(bool poolBoxShown);
    void ApplyPoolType() { ApplyPoolType(LowValuePoolBoxShown()); }
    void CalculatePoolAmount();
    void BookPriorDepreciation();
    void TaxPriorDepreciation(OpeningBox keep = OpeningBox::None);
    BookDepreciationResult BookDepreciationToDate(Day date);
    TaxDepreciationResult TaxDepreciationToDate(Day date);
    // The tax methods the asset may use (only recomputed while it can be edited).
    const std::vector<int> &AllowedTaxMethods();
    // The chosen method while it is allowed, else the default: full depreciation at purchase
    // below its limit, the group's method, then the list's second (or only) method.
    int ChooseTaxMethod() const;
    bool TaxUsesRate() const;
    double AveragePrivateUse(int years) const;
    int PooledYear() const;
    // Fills tblTranJournal with the acquisition posting (nothing is written elsewhere).
    void PreviewAcquisitionJournal();
    // The journal preview was accepted: its accounts (bank and loan lines redirected by the
    // user) become the posting table of the next save.
    void UsePreviewAccounts();
    // Reads the asset's service log again (newest first).
    void loadServices();

    // --- what the entry window does when a field is left ---------------------------------
    // The records behind a key; loading them keeps the members in step.
    void SetGroup(std::int64_t groupSeq);
    void SetParent(std::int64_t headerSeq);
    void SetCard(int cardType, std::int64_t cardSeq);
    void SetCustomList(int number, std::int64_t entrySeq);
    void SetTaxCode(std::int64_t taxSeq);
    // The recalculation after a change of cost, tax code, tax-inclusive mark, acquisition date,
    // private use or fuel-efficient mark. `taxRuleChanged`: the date, tax code or tax-inclusive
    // mark changed, so the use-rate rule is applied again.
    void Recalculate(bool taxRuleChanged);
    // A life or rate typed for one side: the other is derived, a side using lives gets a
    // one-entry life list, and a prior-year asset its prior depreciation again.
    void SetLife(int side, double life);
    void SetRate(int side, double rate);
    // Opening values typed for a prior-year asset.
    void SetBookOpeningValue(Money openingWdv);
    void SetNotionalOpeningValue(Money openingValue);
    void SetReductionsOpeningValue(Money reductionsOpening);

    // The field checks of the entry window (no message is shown; the caller shows it).
    AssetValidation CheckAcquisitionDate(Day date) const;
    // The shortest effective life that can be computed with (a rate of 10,000 %).
    static constexpr double kMinimumEffectiveLife = 0.01;
    // The longest effective life a life box takes (four digits and four decimals).
    static constexpr double kLargestEffectiveLife = 9999.9999;
    static AssetValidation CheckLife(int method, double life, Day acquired);
    static AssetValidation CheckRate(double rate);
    static AssetValidation CheckPrivateUse(double privateUse);

    // --- derived values ------------------------------------------------------------------
    Money LimitedCost() const { return fx::LimitedCost(cost, costLimit); }
    Money GrossCost() const { return exTaxAmount + taxValue; }
    Money PriorReduction() const { return taxPriorNotionalDepn - taxPriorActualDepn; }
    Money AdjustableValue() const;
    Money YearToDateReduction() const { return ytdNotional - ytdActual; }
    Money ClosingAdjustableValue() const { return AdjustableValue() - YearToDateReduction(); }
    // Acquired before the first day of the current financial year.
    bool IsPriorYearAsset() const;
    bool IsDetail() const { return assetType == AssetKindDetail; }
    // The "Include in Low-Value Pool" boxes show: pooling on, diminishing value, no car limit
    // below the cost, not a software group.
    bool LowValuePoolBoxShown() const;
    // The values the depreciation engine reads.
    AssetDepreciationValues DepreciationValues() const;
    // The prior-years schedule inputs of each side: the book side on the cost, the tax side on
    // the cost and the limited cost.
    ScheduleInput BookScheduleInput() const;
    ScheduleInput TaxScheduleInput() const;
    // What the pooled amount is a share of: the cost, the notional opening value of a
    // low-value asset acquired before this year, or the car limit below the cost (SBE pools:
    // the asset's own cost limit, else its tax code's).
    Money PooledBase() const;
    // The keys that place the asset in the asset list.
    AssetListKeys ListKeys() const;
    // The row as SaveAsset writes it: the numeric ID, the limited cost in the cost-limit
    // column, the picture's base name.
    AssetRow RowToWrite() const;

    AssetFile &file() const { return m_file; }

private:
    Database &db() const;
    Day finYearStart() const;
    FinYearContext finYear() const;
    void loadRecords();
    void seedLifeLists();
    void resetDerived();
    bool savePrivateUse();
    void deleteTransactions(bool keepLifeHistory);
    void undoLoadedPool(const std::optional<SbePoolEntry> &posted);
    std::optional<SbePoolEntry> postedPoolEntry();
    void markListsChanged();
    void setRateAndLife(int side, double rate, double life);

    AssetFile &m_file;
    PostingAccounts m_accounts;
    bool m_previewAccounts = false; // m_accounts holds the accepted preview's accounts
};

} // namespace fx
