#pragma once

// The rules of the "Asset Information" window without its widgets: what the window shows for
// the asset it edits, what each field does when it is left (its check, its message, whether
// the focus stays, the recalculation it runs), leaving the first page of a new asset, the
// picture, and the buttons OK, Copy, Delete and Journals. The window owns one form and one
// asset object; it shows the layout this form computes and passes every edit through it.

#include "domain/asset.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class AssetFile;
class Prompter;

// Which depreciation panel shows: none, the editable one, or the read-only one.
enum class EntryPanel { None, Editable, ReadOnly };

// What one side of the depreciation panel shows.
struct EntrySideLayout
{
    bool rateType = false;
    bool rate = false;
    bool life = false;
    bool basis = false;
    bool rateEnabled = false;   // the rate box takes input (rate type "Rate (%)")
    bool lifeEnabled = false;   // the life box takes input (rate type "Effective Life")
    bool lifeHistory = false;   // the button of the effective-life changes
    bool prior = false;         // prior (notional) depreciation
    bool opening = false;       // (notional) opening balance
    bool openingEditable = false;
    // Tax side only.
    bool privateUse = false;
    bool reductions = false;    // the "Reductions:" and "Actual Decline:" lines
    bool reductionsEditable = false;
};

struct AssetEntryLayout
{
    bool header = false;         // a header asset: ID, name and picture only
    bool typeChoice = false;     // "Asset Type:" is offered (a new asset)
    QString idPrompt;            // "Asset ID" or "Header ID"
    bool groupEditable = false;  // the group is chosen here (a new asset that is not a copy)
    bool writtenOff = false;     // "This Asset has been written off " and "Retain After Rollover"
    bool dateCostEditable = false;
    bool fuelBox = false;        // "This is Fuel Efficient Vehicle" as a box
    bool fuelLabel = false;      // ... as a label
    bool taxBlock = false;       // "Tax Code:" and "Tax:"
    bool taxEditable = false;
    EntryPanel panel = EntryPanel::None;
    EntrySideLayout book;
    EntrySideLayout tax;
    bool carLimits = false;      // "Car Limit:" and "LCT Threshhold:"
    bool lowValueBox = false;    // "Include in Low-Value Pool"
    bool futureBox = false;      // "Include in Low Value Pool when Adjustable Value falls below $1,000.00"
    bool poolBoxesEnabled = false;
    bool insurancePage = false;
};

// The pages of the window, in order.
enum class EntryPage { Profile = 0, Acquisition = 1, Details = 2, Service = 3, Insurance = 4 };
EntryPage EntryPageNamed(const QString &page);

// The picture area's size for a stored style: 0 stretched to the area, 1 fit the width, 2 fit
// the height, 3 natural size, 4 half, 5 a quarter.
QSize PictureDisplaySize(int style, QSize area, QSize picture);
// The number of picture styles (0 to 5).
inline constexpr int kPictureStyles = 6;

// What "Picture Information" returns: whether a picture stays linked, the file newly chosen
// for it (empty: the linked one stays) and the style.
struct PictureChoice
{
    bool linked = false;
    QString newFile;
    int style = 0;
};

class AssetEntryForm
{
public:
    AssetEntryForm(AssetFile &file, Prompter &prompter, bool insuranceMode = false, bool maintenanceMode = false);

    // The asset as edited so far. Every change goes through the form's operations below, so
    // that each runs its rule; the window and the use cases only read it.
    const TAsset &asset() const { return m_asset; }
    AssetFile &file() const { return m_file; }
    Prompter &prompter() const { return m_prompter; }

    // --- opening -----------------------------------------------------------------------------
    // A blank new asset (with the next automatic number when the file numbers automatically).
    void NewAsset();
    // False (and a blank new asset) when there is no such asset.
    bool LoadAsset(std::int64_t key);
    bool autoNumbering() const;

    AssetEntryLayout Layout() const;

    // --- "Asset Profile" ---------------------------------------------------------------------
    // "Detail Asset" (128) or "Header" (0), offered for a new asset.
    void SetAssetKind(int kind);
    // The ID as given, without the look-up of LeaveAssetId (an entry from outside the window,
    // which has checked that no asset has it).
    void SetAssetId(const QString &id);
    void SetDescription(const QString &description);
    enum class IdOutcome {
        Unchanged,  // the shown asset's ID (only shown again in its display form)
        KeepFocus,  // refused; the message was shown
        Loaded,     // the typed ID is another asset's: that asset is now shown
        Changed,    // a new ID (a loaded asset became a blank new one first)
    };
    IdOutcome LeaveAssetId(const QString &typed);
    // The header typed into "Header ID:": false when no header has that ID (the window then
    // offers the header chooser). An empty text clears the header.
    bool LeaveHeaderId(const QString &typed);
    void SetHeader(std::int64_t headerKey);
    // The group chosen in the group field; applied to the asset when the page is left.
    void ChooseGroup(std::int64_t groupKey);
    std::int64_t chosenGroup() const { return m_chosenGroup; }
    // The chosen group's record (the asset's own while it is the same group).
    TGroup ChosenGroup() const;
    int chosenGroupType() const { return ChosenGroup().groupType; }
    // A group chosen through the chooser is checked at once: false (message shown) when its
    // depreciation settings are incomplete; the window then opens the group on it.
    bool CheckChosenGroup();
    enum class PageLeave { Allowed, Refused, ChooseGroup, GroupIncomplete };
    // Leaving "Asset Profile" of a new asset.
    PageLeave LeaveProfilePage();
    // Applies the chosen group when it differs from the asset's: its settings become the
    // asset's (a second group clears the acquisition date first), then the recalculation.
    void ApplyChosenGroup();
    void SetFuelEfficient(bool fuelEfficient);
    // "Retain After Rollover" of a written-off asset.
    void SetRetain(bool retain);

    // --- "Acquisition && Depreciation" -------------------------------------------------------
    // False (message shown, the focus stays) when the date is refused.
    bool LeaveAcquisitionDate(Day date);
    void SetCost(Money displayedCost);
    void SetTaxCode(std::int64_t taxKey);
    void SetTaxInclusive(bool inclusive);
    // A cost limit given with the asset (an import); zero means the cost itself.
    void SetCostLimit(Money limit);
    bool LeavePrivateUse(double privateUse);
    // A changed life or rate: false when refused; a warning lets the value stand.
    bool LeaveLife(int side, double life);
    bool LeaveRate(int side, double rate);
    void SetRateType(int side, int rateType);
    void SetMethod(int side, int method);
    void SetBasis(int side, int basis);
    // Opening values of a prior-year asset.
    void SetBookOpening(Money openingWdv);
    void SetNotionalOpening(Money openingValue);
    void SetReductionsOpening(Money reductionsOpening);
    // "Include in Low-Value Pool", ticked on the panel that shows.
    void SetLowValuePool(bool ticked);
    void SetPooledInFuture(bool ticked);
    // The effective-life changes of one side, for the "Changes in Effective Life" window: a
    // side without entries starts from the asset's life at acquisition. LifeListEdited then
    // takes the life in force (the last entry's) into the asset.
    TLifeList &LifeListForEditing(int side);
    void LifeListEdited(int side);
    // The tax methods offered and the book methods offered.
    std::vector<int> TaxMethodChoices() const;
    static std::vector<int> BookMethodChoices();

    // Values the window shows.
    Money Reductions() const;        // private use share of the prior notional depreciation
    Money ReductionsOpening() const; // the limited cost less the reductions
    Money CarLimit() const;
    Money LctThreshold() const;

    // --- "Asset Details", "Service Details" and "Insurance" ------------------------------------
    void SetCard(int cardType, std::int64_t cardKey);
    void SetCustomList(int number, std::int64_t entryKey);
    // Custom field 1 to 3.
    void SetCustomField(int number, const QString &text);
    void SetSerialNumber(const QString &serialNumber);
    void SetWarrantyDate(Day date);
    void SetNextServiceDue(Day date);
    void SetServiceContract(const QString &contract);
    // Reads the service log again after another window changed it.
    void ReloadServices();
    void SetPolicy(std::int64_t policyKey);
    // The policy the asset is covered by (none: a record with key 0).
    TPolicy Policy() const;
    void SetReplacementValue(Money value);

    // --- the picture ---------------------------------------------------------------------------
    // Copies a chosen file into the pictures folder (asking before replacing another file of
    // that name) and links it with style 0; false when nothing was linked.
    bool LinkPicture(const QString &sourcePath);
    void UnlinkPicture();
    // The choice of "Picture Information": unlinks, links a new file (as LinkPicture) or keeps
    // the linked one, then takes the style. False when the new file was not linked.
    bool ChoosePicture(const PictureChoice &choice);
    void SetPictureStyle(int style);
    // The linked picture's path when the file is there; empty otherwise.
    QString PicturePath() const;

    // --- buttons -----------------------------------------------------------------------------
    // "OK": validation, the SBE pool disposal warning, the save. False when it stopped; then
    // `lastCheck` says where (page, field, or the group to open). A failing write throws
    // DbError with nothing written: windows and commands run the buttons through the use
    // cases (usecases/assetactions.h), which turn that into a message.
    bool Save();
    AssetValidation lastCheck;
    // An entry that takes every record as given (an import) answers the warning about SBE pool
    // disposals Yes before it is asked: Save then neither asks it nor searches every
    // transaction for such a disposal, which would make each save slower than the last.
    void AcceptPoolDisposalWarning() { m_poolDisposalsAccepted = true; }
    // "Copy": saves the shown asset and turns it into a new copy; false when refused.
    bool Copy();
    // "Delete": the refusals, the questions and the delete; true when the asset was deleted.
    bool Delete();
    // "Journals": fills the journal preview; false (message shown) when there is nothing to show.
    bool PreviewJournals();
    // "Transaction Journal" was closed with OK: its accounts are used by the next save.
    void UsePreviewAccounts() { m_asset.UsePreviewAccounts(); }
    // The group's settings were saved in the group window: an editable asset of that group
    // takes them again.
    void GroupSettingsChanged(std::int64_t groupKey);

private:
    bool priorYear() const { return m_asset.IsPriorYearAsset(); }
    void afterTaxMethod();
    // Each side's life list starts again from the asset's rate, life and acquisition date.
    void restartLives();

    AssetFile &m_file;
    Prompter &m_prompter;
    TAsset m_asset;
    bool m_insurance = false;
    bool m_maintenance = false;
    bool m_poolDisposalsAccepted = false;
    std::int64_t m_chosenGroup = 0;
};

} // namespace fx
