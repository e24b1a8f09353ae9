#pragma once

// Balancing charges: the ledger of assessable gains from disposals that the taxpayer offsets
// against replacement assets (tblBalance), the allocation being entered (tblBalanceEntry),
// the rows and journal lines a disposal and a later settlement write, the year-end gate and
// the year-end compaction of the ledger.
//
// Ledger rows of one disposal repeat the sold asset's key, ID, description, group, disposal
// date, due date and disposal type. Kinds: the gain line (+gain, asset 0), the not-offset line
// (-(gain - offset), asset 0), allocation lines (-allocated, the replacement asset) and
// settlement lines (-amount no longer offset, asset 0). A disposal is pending while its rows
// do not sum to 0; the allocation lines of a replacement asset sum to the offset it received.

#include "ledger/posting.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class Database;
class Prompter;

// The disposal a balancing charge comes from.
struct BalancingDisposal
{
    std::int64_t soldSeq = 0;
    QString soldId; // display form
    QString soldDescription;
    std::int64_t soldGroupSeq = 0;
    Day dateSold;
    Day dueDate;
    int disposalType = 0; // 3 voluntary, 4 involuntary
};

// The disposal of an asset with its due date: the last day of the current financial year plus
// one year for a large business; otherwise plus two years for a voluntary and one year for an
// involuntary disposal.
Day BalancingDueDate(Day finYearEnd, bool largeBusiness, int disposalType);
// The sold asset's key, ID (display form), description and group with the date, type and due
// date given.
BalancingDisposal BalancingDisposalFor(Database &db, std::int64_t soldSeq, Day dateSold, int disposalType, Day dueDate);

// One replacement asset of an allocation: a row of the allocation grid and of tblBalanceEntry.
struct BalancingAllocation
{
    std::int64_t assetSeq = 0;
    QString assetId; // display form
    QString description;
    Day acquired;
    Money cost;
    Money notionalWdv;        // Asset_Tax_Notional_OWDV (shown as "OUDC")
    Money previouslyReceived; // the offsets the asset has received so far (negative)
    Money allocated;          // the "Charge Value", positive

    bool hasAsset() const { return assetSeq != 0; }
};

// What an allocation to the asset may be: cost (acquired on or after `finYearStart`) or
// notional written-down value (older), plus the offsets already received.
Money AllowedCharge(const BalancingAllocation &row, Day finYearStart);
// The date an allocation is posted on: the replacement asset's acquisition date, or the first
// day of the current year for an asset acquired earlier.
Day AllocationDate(const BalancingAllocation &row, Day finYearStart);
// A replacement asset's row filled from the file (no allocation yet); no asset when the key
// names none.
BalancingAllocation AllocationRowFor(Database &db, std::int64_t assetSeq);

// The allocation being entered.
std::vector<BalancingAllocation> LoadBalanceEntries(Database &db);
// Replaces tblBalanceEntry by the rows that name an asset.
void SaveBalanceEntries(Database &db, const std::vector<BalancingAllocation> &rows);
void ClearBalanceEntries(Database &db);

// What a disposal leaves: the assessable gain and how much of it is offset this year (by the
// allocations of tblBalanceEntry), next year, and not at all.
struct DisposalRelief
{
    Money gain;
    Money thisYear;
    Money nextYear;
    Money notOffset;
};

// The ledger rows and tax journal lines of a disposal whose offset box is set, called after
// the disposal's transaction row exists (transaction key 0: the journal preview only). The
// posting accounts hold the sold asset's group. The gain line, the not-offset line when that
// part is above 0, next year's offset moved from "Profit on Sale" to "Unapportioned Balancing
// Charge", and per allocation of tblBalanceEntry its ledger row, "Profit on Sale" to
// "Accumulated Depreciation" and the history lines of both assets. Throws DbError.
void PostDisposalBalancing(Database &db, const PostingAccounts &accounts, std::int64_t disposalKey,
                           const BalancingDisposal &disposal, const DisposalRelief &relief, Day finYearStart);

// A pending disposal (the list of pending charges).
struct PendingCharge
{
    BalancingDisposal disposal;
    Money amount; // what is still pending
};
// Disposals whose rows do not sum to 0, by due date.
std::vector<PendingCharge> LoadPendingCharges(Database &db);

// Settles a pending charge in one unit of work: each allocation of tblBalanceEntry becomes a
// "Balancing Charge" transaction of the replacement asset (ledger row, "Unapportioned
// Balancing Charge" to "Accumulated Depreciation", history lines), and `notOffset` above 0 a
// "Balancing Charge" transaction of the sold asset taken back into "Profit on Sale" with its
// settlement row. The posting accounts are reloaded for the sold asset's group. Returns the
// keys of the transactions written. Throws DbError (nothing written).
std::vector<std::int64_t> SettlePendingCharge(Database &db, PostingAccounts &accounts, const PendingCharge &charge,
                                              Money notOffset, Day finYearStart, Day finYearEnd);

// The year-end gate: a pending charge due on or before the last day of the financial year.
bool HasPendingBalancingCharges(Database &db, Day finYearEnd);
QString PendingBalancingChargesMessage();

// The year-end work on the ledger, in one unit of work: the offsets each replacement asset
// received become part of its Asset_Cost_Balancing_Adjustment, and the ledger is reduced to one
// row per pending disposal (asset 0, transaction 0) holding its remaining amount.
void CompactBalancingLedger(Database &db);

// An asset that received an offset cannot be deleted.
bool AssetReceivedBalancingCharge(Database &db, std::int64_t assetSeq);
// The balancing charges offset against an asset so far, negative: those the year ends
// compacted into the asset and those still in the balancing ledger. The tax accumulated
// depreciation account holds them beside the asset's depreciation.
Money OffsetsReceived(Database &db, std::int64_t assetSeq);
QString AssetReceivedBalancingChargeMessage();

// What deleting transactions does to the ledger: deleting a disposal removes its rows, every
// transaction that a row of its charge names (with journal and history lines, clearing the
// depreciation dates of the assets of those rows) and the remaining rows of the sold asset;
// deleting a "Balancing Charge" transaction removes the rows it wrote. Run inside the
// caller's unit of work. Returns the replacement assets of the charge.
std::vector<std::int64_t> DeleteDisposalBalancing(Database &db, std::int64_t disposalKey, std::int64_t soldSeq);
void DeleteBalancingChargeRows(Database &db, std::int64_t transactionKey);

// --- the allocation window's rules -------------------------------------------------------

enum class BalancingMode { Disposal, Pending };

// The state of the "Balancing Charge" window: the sold asset, the gain, the amount to offset
// and the grid of replacement assets (the last row is the empty row new assets go in).
class BalancingChargeSession
{
public:
    // From the disposal being entered: the grid holds tblBalanceEntry plus one empty row; the
    // amount to offset starts as this year's plus next year's relief.
    static BalancingChargeSession ForDisposal(Database &db, const BalancingDisposal &disposal, Money assessableGain,
                                              Money thisYearRelief, Money nextYearRelief, bool largeBusiness,
                                              Day finYearStart);
    // From the pending list: the pending amount is both the gain and the amount to offset; the
    // grid starts with one empty row.
    static BalancingChargeSession ForPending(Database &db, const PendingCharge &charge, bool largeBusiness,
                                             Day finYearStart);

    BalancingMode mode() const { return m_mode; }
    const BalancingDisposal &disposal() const { return m_disposal; }
    bool largeBusiness() const { return m_large; }
    Money assessableGain() const { return m_gain; }
    Money amountToOffset() const { return m_offset; }
    Money assessableGainAfterOffset() const { return m_gain - m_offset; }
    const std::vector<BalancingAllocation> &rows() const { return m_rows; }

    // The asset an ID typed in the grid names (leading zeros do not matter); 0 when none.
    std::int64_t AssetKeyForTypedId(const QString &typed) const;
    // Chooses a replacement asset for a row, checking in order: not the sold asset, not in
    // another row, depreciable and not fully depreciated at purchase, not sold, not written
    // off, not pooled, no private use, and the date rule (a question the user may accept).
    // The refusal is shown through the prompter and the row is left as it was.
    bool ChooseAsset(Prompter &prompter, int row, std::int64_t assetSeq);
    // Moving on from the last row with an asset in it adds an empty row.
    void AppendRowAfterLast();
    // Removes a row; the only row is cleared instead.
    void RemoveRow(int row);
    // Typed allocations (not for a large business, whose allocations are computed).
    void SetAllocation(int row, Money allocated);
    // What an empty allocation cell starts with: the allowed charge, at most what is left of
    // the amount to offset.
    Money PrefillAllocation(int row) const;
    // Leaving "Amount to Offset": refused above the assessable gain.
    bool SetAmountToOffset(Prompter &prompter, Money amount);

    Money TotalAllowedCharge() const;
    Money OffsetThisYear() const;
    Money OffsetNextYear() const { return m_offset - OffsetThisYear(); }

    // OK: the checks in order (the first failure is shown and false returned), then the
    // allocation is written to tblBalanceEntry.
    bool Accept(Prompter &prompter);

private:
    BalancingChargeSession(Database &db) : m_db(&db) {}
    void recompute();

    Database *m_db;
    BalancingMode m_mode = BalancingMode::Disposal;
    BalancingDisposal m_disposal;
    bool m_large = false;
    Day m_finYearStart;
    Money m_gain;
    Money m_offset;
    std::vector<BalancingAllocation> m_rows;
};

} // namespace fx
