#pragma once

// The transaction actions: posting one transaction against an asset, and settling a pending
// balancing charge. Both take what the transaction window and the "Balancing Charge" window
// take, in the order those windows take it.

#include "ledger/balancing.h"
#include "usecases/actionguard.h"

#include <QString>

#include <optional>
#include <vector>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// A replacement asset of a balancing-charge allocation, by its ID. A large business's
// allocations are computed: no amount is given for them.
struct AllocationInput
{
    QString assetId;
    std::optional<Money> amount; // none: what the grid fills in for the row
};

// The "Balancing Charge" window's entries: the amount to offset (the window's starting value
// when not given) and the replacement assets allocated to now.
struct BalancingInput
{
    std::optional<Money> amountToOffset;
    std::vector<AllocationInput> allocations;
};

// A journal line's account changed in the journal preview: the account of the slot becomes
// `account`, and so does every other line of that side that had the slot's old account.
struct AccountOverride
{
    int side = 0; // 0 book, 1 tax
    int slot = 0; // PostingSlot
    AccountKey account = 0;
};

struct TransactionInput
{
    QString assetId;
    int type = -1;                    // TransactionType
    Day date;                         // none for the types whose date is fixed
    std::optional<Money> amount;      // sale amount, new value or second element as entered
    std::optional<QString> taxCode;   // a GST code; the type's default when not given
    bool taxInclusive = false;
    std::optional<double> privateUse; // type 23: the new percentage
    std::optional<Money> indexedCost; // type 4: the cost base indexed to 30/9/1999
    QString description;              // empty: the type's name
    bool retain = false;              // a write-off kept after the year end
    bool balancingOffset = false;     // "Create Balancing Charge/Offset" of a disposal
    std::optional<BalancingInput> balancing; // the offset allocated now (needs balancingOffset)
    std::vector<AccountOverride> accounts;   // the journal preview's account changes
    bool assetNoteShown = false;             // the window showed the asset's note when it was chosen
};


// Posts one transaction: the asset and type checks, the date rules, the entry, the balancing
// allocation, then the transaction with its journal, history, pool and balancing lines in one
// unit of work. The key is the posted transaction's (0 when a change of private use to the
// percentage in force posted nothing).
ActionResult PostTransaction(AssetFile &file, Prompter &prompter, const TransactionInput &input);

// The "Balancing Charge" window's allocation, kept in tblBalanceEntry between its OK and the
// posting or settlement: opening the window for a pending charge starts it empty; OK runs the
// window's checks and keeps the rows that name an asset.
ActionResult StartBalancingAllocation(AssetFile &file, Prompter &prompter);
ActionResult KeepBalancingAllocation(AssetFile &file, Prompter &prompter, BalancingChargeSession &session);

// What a settlement wrote: the keys of its "Balancing Charge" transactions.
struct SettlementResult : ActionResult
{
    std::vector<std::int64_t> transactions;
};

// Settles a pending charge whose allocation the "Balancing Charge" window has left in
// tblBalanceEntry: `notOffset` is the part no longer offset.
SettlementResult SettleBalancingCharge(AssetFile &file, Prompter &prompter, const PendingCharge &charge, Money notOffset);
// Settles the pending charge of the sold asset with this ID, allocating as the window would.
SettlementResult SettleBalancingCharge(AssetFile &file, Prompter &prompter, const QString &soldAssetId,
                                       const BalancingInput &balancing);

struct TransactionDeleteInput
{
    std::int64_t key = 0;
    bool assetBeingEdited = false; // the "Asset Information" window is open
};

// The transaction list's Delete: the right to delete, the refusals, the question, then the
// undo of the posting in one unit of work (nothing of it stays when a step fails).
ActionResult DeleteTransaction(AssetFile &file, Prompter &prompter, const TransactionDeleteInput &input);

} // namespace fx::usecase
