/*
 * Drives three jobs the way a user would in the windows: posting a transaction against an asset,
 * allocating and settling a pending balancing charge, and deleting a posted transaction.
 * PostTransaction runs chooseAssetAndType, enterDate, enterAmounts, enterBalancing and
 * changeAccounts in that order on one TTransaction, because each step reads what the one before
 * set: the type decides whether the date is fixed, and the journal preview needs a transaction
 * that is ready to post. Every check that fails shows a warning through refuse and returns false,
 * which stops the chain. Each public action runs its work inside RunAction, and clears its key or
 * transaction list when the action is not done.
 */
#include "usecases/transactionactions.h"

#include "domain/transaction.h"
#include "domain/transactiondelete.h"
#include "ledger/journalpreview.h"
#include "ledger/tax.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/prompter.h"

#include <algorithm>

namespace fx::usecase {
namespace {

// Shows the warning and returns false, so a step can stop the chain with a single `return
// refuse(...)`; callers outside a lambda ignore the result.
bool refuse(Prompter &prompter, const QString &text)
{
    prompter.message(text, MessageKind::Warning);
    return false;
}

// Builds the "Available:" part of a refusal. For example, types {4, 23} give "4 (<name of 4>), 23
// (<name of 23>)". The caller supplies "none" when the list is empty.
QString typeList(const std::vector<int> &types)
{
    QStringList names;
    for (int t : types)
        names << QStringLiteral("%1 (%2)").arg(t).arg(TransactionTypeName(t));
    return names.join(QStringLiteral(", "));
}

// Fills the "Balancing Charge" window's grid as a user would: the amount to offset, then each
// replacement asset with its allocation (computed for a large business), then OK. False when
// a check refused (its message has been shown).
bool allocate(BalancingChargeSession &session, Prompter &prompter, const BalancingInput &in)
{
    // When no amount is given, the window's starting value stays as the amount to offset.
    if (in.amountToOffset && !session.SetAmountToOffset(prompter, *in.amountToOffset))
        return false;
    for (const AllocationInput &a : in.allocations) {
        // A key of 0 means the typed ID names no asset, so the allocation stops before a row is
        // touched.
        const std::int64_t assetKey = session.AssetKeyForTypedId(a.assetId);
        if (assetKey == 0)
            return refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(a.assetId));
        // Each allocation goes into the grid's last row. AppendRowAfterLast then adds a new empty
        // row, so the next allocation lands there.
        const int row = int(session.rows().size()) - 1;
        if (!session.ChooseAsset(prompter, row, assetKey))
            return false;
        // For a large business the grid computes the allocation, and any amount given is ignored.
        // Otherwise the given amount is used, or the grid's own prefill when none is given.
        if (!session.largeBusiness())
            session.SetAllocation(row, a.amount.value_or(session.PrefillAllocation(row)));
        session.AppendRowAfterLast();
    }
    // Accept runs the window's OK checks, and its result is allocate's result. With no
    // allocations, only the amount to offset has been set before this.
    return session.Accept(prompter);
}

// The asset, offered types and the type, as the transaction window starts.
bool chooseAssetAndType(TTransaction &t, Prompter &prompter, const TransactionInput &in)
{
    // AssetWithId gives 0 when no asset has this ID.
    const std::int64_t assetKey = AssetWithId(t.file().db(), in.assetId);
    // A group asset, or one that fails to load, is refused with the same message as an unknown ID.
    if (assetKey == 0 || !t.LoadTransactionAsset(assetKey) || !t.asset.IsDetail())
        return refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(in.assetId));
    // CanTransact shows its own message when it refuses.
    if (!t.CanTransact(prompter))
        return false;
    // When the note was already shown, the asset is not shown again; only the balancing offset
    // flag is cleared.
    if (in.assetNoteShown)
        t.balancingOffset = false;
    else
        t.ShowTransactionAsset(prompter);
    // The requested type must be one the asset offers. The refusal lists what is on offer.
    const std::vector<int> types = t.AvailableTransactionTypes();
    if (std::find(types.begin(), types.end(), in.type) == types.end())
        return refuse(prompter, QStringLiteral("Transaction type %1 is not available for this asset. Available: %2.")
                                    .arg(in.type)
                                    .arg(types.empty() ? QStringLiteral("none") : typeList(types)));
    // The type is set before the date because enterDate reads dateFixed, which depends on the
    // type.
    t.SetType(in.type);
    return true;
}

// The date: entered with its checks, or fixed by the type.
bool enterDate(TTransaction &t, Prompter &prompter, const TransactionInput &in)
{
    // For a fixed-date type, a missing date takes the fixed one; a given date passes only when it
    // equals the fixed date.
    if (t.dateFixed) {
        if (!in.date.isNull() && in.date != t.date)
            return refuse(prompter, QStringLiteral("The date of a \"%1\" transaction is fixed at %2.")
                                        .arg(TransactionTypeName(in.type), t.date.toString()));
        return true;
    }
    if (in.date.isNull())
        return refuse(prompter, QStringLiteral("Please enter the Transaction Date."));
    // An empty string means the date passed; otherwise the string is the message to show.
    const QString why = t.CheckTransactionDate(in.date);
    if (!why.isEmpty())
        return refuse(prompter, why);
    t.SetDate(in.date);
    return true;
}

// The tax code (GST codes only), the amount, the private use and the rest of the entry.
bool enterAmounts(TTransaction &t, Prompter &prompter, const TransactionInput &in)
{
    const int type = in.type;
    // A tax code is checked in two stages: the type must carry one, then the code must exist and
    // be of GST type.
    if (in.taxCode) {
        if (!TypeCarriesTaxCode(type))
            return refuse(prompter, QStringLiteral("A \"%1\" transaction carries no tax code.").arg(TransactionTypeName(type)));
        Database &db = t.file().db();
        const std::int64_t taxKey = TaxKeyForCode(db, *in.taxCode);
        // A key of 0 skips the load, so an unknown code and a non-GST code get the same refusal.
        const auto taxCode = taxKey != 0 ? LoadTaxCode(db, taxKey) : std::nullopt;
        if (!taxCode || taxCode->type != TaxGst)
            return refuse(prompter, QStringLiteral("There is no GST tax code \"%1\".").arg(*in.taxCode));
        t.SetTaxCode(taxKey);
    }
    // Tax-inclusive is applied whether or not a code was given.
    t.SetTaxInclusive(in.taxInclusive);
    if (in.amount) {
        if (type == TranWriteOff || type == TranChangePrivateUse)
            return refuse(prompter, QStringLiteral("A \"%1\" transaction takes no amount.").arg(TransactionTypeName(type)));
        t.SetAmount(*in.amount);
    }
    // A change of private use requires a percentage from 0 to 100 inclusive: 100 passes, 100.5 is
    // refused.
    if (type == TranChangePrivateUse) {
        if (!in.privateUse)
            return refuse(prompter, QStringLiteral("Please enter the new private use percentage."));
        if (*in.privateUse < 0 || *in.privateUse > 100)
            return refuse(prompter, QStringLiteral("Please enter percentage value between 0% and 100%"));
        t.SetNewPrivateUse(*in.privateUse);
    } else if (in.privateUse) {
        return refuse(prompter, QStringLiteral("A new private use belongs to a change of private use (type 23)."));
    }
    if (in.indexedCost) {
        if (type != TranInvoluntaryDisposal)
            return refuse(prompter, QStringLiteral("An indexed cost belongs to an involuntary disposal (type 4)."));
        // The indexed cost is written straight onto the asset, then the transaction is
        // recalculated so its derived figures use the new cost.
        t.asset.indexedCost = *in.indexedCost;
        t.RecalculateTransaction();
    }
    // Description and retain are copied as given; an empty description is passed on unchanged.
    t.description = in.description;
    t.retain = in.retain;
    return true;
}

// The balancing box of a disposal and the allocation made now.
bool enterBalancing(TTransaction &t, Prompter &prompter, const TransactionInput &in)
{
    // With the box unticked, nothing about balancing is checked, even if an allocation was
    // supplied.
    if (!in.balancingOffset)
        return true;
    if (in.type != TranVoluntaryDisposal && in.type != TranInvoluntaryDisposal)
        return refuse(prompter, QStringLiteral("Only a disposal can create a balancing charge."));
    // SetBalancingOffset can leave the flag false. Reading it back tells whether this disposal has
    // a gain to offset.
    t.SetBalancingOffset(true);
    if (!t.balancingOffset)
        return refuse(prompter, QStringLiteral("This disposal has no assessable gain that can be offset."));
    // Ticking the box without an allocation is enough; the charge can be allocated later.
    if (!in.balancing)
        return true;
    const OpenFileState &state = t.file().state();
    // The session is seeded from this disposal's assessable gain and its reliefs for this year and
    // next, as recalculated by the steps before.
    BalancingChargeSession session =
        BalancingChargeSession::ForDisposal(t.file().db(), t.Disposal(), t.assessableGain, t.thisYearRelief,
                                            t.nextYearRelief, state.LargeBusiness, state.FinYearStart);
    if (!allocate(session, prompter, *in.balancing))
        return false;
    // The offsets the session settled on replace the reliefs, then the transaction is
    // recalculated.
    t.ApplyBalancingRelief(session.OffsetThisYear(), session.OffsetNextYear());
    t.RecalculateTransaction();
    return true;
}

// The journal preview's account changes, replayed as the "Transaction Journal" window makes
// them: the preview is written, each change moves every line of its side that had the slot's
// account, and the preview's accounts become the posting table's.
bool changeAccounts(TTransaction &t, Prompter &prompter, const TransactionInput &in)
{
    if (in.accounts.empty())
        return true;
    // The preview can only be written for a transaction that is ready to post, so readiness is
    // checked before the first override.
    const QString notReady = t.CheckReadyToPost();
    if (!notReady.isEmpty())
        return refuse(prompter, notReady);
    Database &db = t.file().db();
    t.PreviewTransaction();
    for (const AccountOverride &o : in.accounts) {
        const QString side = o.side == SideTax ? QStringLiteral("tax") : QStringLiteral("book");
        // A picker code of 0 means the slot's account cannot be changed.
        const int code = PreviewSlotPickerCode(o.slot, false);
        if (code == 0)
            return refuse(prompter, QStringLiteral("The account of posting slot %1 cannot be changed: only the bank and"
                                                   " loan (2, 6), depreciation expense (7) and loss on sale (9) lines"
                                                   " can be.").arg(o.slot));
        const auto account = LoadAccount(db, o.account);
        // The account must exist and be of a type the slot's picker accepts.
        if (!account || !PickerAccepts(code, account->type))
            return refuse(prompter, QStringLiteral("That account cannot be used for posting slot %1.").arg(o.slot));
        // The lines are reloaded for each override, so a later override sees the accounts that
        // earlier ones changed.
        const std::vector<PreviewLine> lines = LoadPreviewLines(db, o.side);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const PreviewLine &l) { return l.slot == o.slot; });
        if (line == lines.end())
            return refuse(prompter, QStringLiteral("No %1 journal line of this transaction posts to slot %2.").arg(side).arg(o.slot));
        // The replacement is keyed by the line's old account, so every line of that side with the
        // same account moves with it.
        ChangePreviewAccount(db, o.side, line->account, o.account);
    }
    // The preview's accounts are copied into the transaction's posting table; without this the
    // posting would use the accounts it had before.
    CopyPreviewAccounts(db, t.accounts());
    return true;
}

// One label is shared by both settlement overloads.
const QString kSettling = QStringLiteral("Settling the balancing charge");

// The settlement of a pending charge whose allocation is in tblBalanceEntry.
std::vector<std::int64_t> settle(AssetFile &file, const PendingCharge &charge, Money notOffset)
{
    const OpenFileState &state = file.state();
    PostingAccounts accounts;
    // The posting accounts are built fresh from the file for each settlement.
    InitPostingAccounts(file.db(), accounts);
    return SettlePendingCharge(file.db(), accounts, charge, notOffset, state.FinYearStart, state.FinYearEnd);
}

} // namespace

ActionResult PostTransaction(AssetFile &file, Prompter &prompter, const TransactionInput &input)
{
    // The transaction lives outside the lambda so that its window-like state spans every step.
    TTransaction t(file);
    ActionResult result;
    result.status = RunAction(file.db(), prompter, QStringLiteral("Posting the transaction"), [&] {
        if (!chooseAssetAndType(t, prompter, input) || !enterDate(t, prompter, input) || !enterAmounts(t, prompter, input)
            || !enterBalancing(t, prompter, input) || !changeAccounts(t, prompter, input))
            return false;
        // Readiness is checked again here, because changeAccounts checks it only when there are
        // overrides.
        const QString notReady = t.CheckReadyToPost();
        if (!notReady.isEmpty())
            return refuse(prompter, notReady);
        // The key can be 0 when a change of private use to the percentage already in force posts
        // nothing.
        result.key = t.PostTransaction();
        return true;
    });
    // Any key from a run that did not finish is dropped.
    if (!result.done())
        result.key = 0;
    return result;
}

ActionResult StartBalancingAllocation(AssetFile &file, Prompter &prompter)
{
    ActionResult result;
    result.status = RunAction(file.db(), prompter, QStringLiteral("Starting the allocation"), [&] {
        // Clears tblBalanceEntry so the window starts with no allocation.
        ClearBalanceEntries(file.db());
        return true;
    });
    return result;
}

ActionResult KeepBalancingAllocation(AssetFile &file, Prompter &prompter, BalancingChargeSession &session)
{
    ActionResult result;
    // Accept's own checks decide whether the allocation is kept.
    result.status = RunAction(file.db(), prompter, QStringLiteral("Keeping the allocation"),
                              [&] { return session.Accept(prompter); });
    return result;
}

SettlementResult SettleBalancingCharge(AssetFile &file, Prompter &prompter, const PendingCharge &charge, Money notOffset)
{
    SettlementResult result;
    result.status = RunAction(file.db(), prompter, kSettling, [&] {
        result.transactions = settle(file, charge, notOffset);
        return true;
    });
    // Transactions from a run that did not finish are dropped.
    if (!result.done())
        result.transactions.clear();
    return result;
}

SettlementResult SettleBalancingCharge(AssetFile &file, Prompter &prompter, const QString &soldAssetId,
                                       const BalancingInput &balancing)
{
    Database &db = file.db();
    // The key is 0 when the sold asset no longer exists, for example after a year end.
    const std::int64_t soldKey = AssetWithId(db, soldAssetId);
    const std::vector<PendingCharge> pending = LoadPendingCharges(db);
    // The sold asset is found by its ID as the charge keeps it: a year end removes the sold
    // asset but keeps its charge, due the year after.
    const QString typed = soldAssetId.trimmed();
    const auto namesTheSoldAsset = [&](const PendingCharge &c) {
        const QString id = c.disposal.soldId.trimmed();
        // While the sold asset exists, its key settles the match. Otherwise two IDs made only of
        // digits are compared through AssetIdNumeric, and any other IDs are compared
        // case-insensitively after trimming, so " ab1" matches "AB1 ".
        if (soldKey != 0 && c.disposal.soldSeq == soldKey)
            return true;
        if (IsAllDigits(typed) && IsAllDigits(id))
            return AssetIdNumeric(typed) == AssetIdNumeric(id);
        // An empty or blank typed ID never matches by text.
        return !typed.isEmpty() && QString::compare(typed, id, Qt::CaseInsensitive) == 0;
    };
    // The first matching charge is settled.
    const auto charge = std::find_if(pending.begin(), pending.end(), namesTheSoldAsset);
    SettlementResult result;
    if (charge == pending.end()) {
        // The refusal happens before RunAction, so the result keeps its default status and no
        // transactions.
        refuse(prompter, QStringLiteral("There is no pending balancing charge for the asset \"%1\".").arg(soldAssetId));
        return result;
    }
    const OpenFileState &state = file.state();
    result.status = RunAction(db, prompter, kSettling, [&] {
        // The table is cleared before the session is built, so entries left from an earlier window
        // do not mix in.
        ClearBalanceEntries(db);
        BalancingChargeSession session = BalancingChargeSession::ForPending(db, *charge, state.LargeBusiness, state.FinYearStart);
        if (!allocate(session, prompter, balancing))
            return false;
        // The part not offset is the charge less what the allocation offsets. For example, a
        // 10,000 charge with 6,000 offset leaves 4,000.
        result.transactions = settle(file, *charge, charge->amount - session.amountToOffset());
        return true;
    });
    if (!result.done())
        result.transactions.clear();
    return result;
}

ActionResult DeleteTransaction(AssetFile &file, Prompter &prompter, const TransactionDeleteInput &input)
{
    ActionResult result;
    const OpenFileState &state = file.state();
    // The rights check and the open-editor check run before RunAction starts.
    if (!state.Rights.CanDelete) {
        refuse(prompter, QStringLiteral("Your password does not allow deleting records."));
        return result;
    }
    if (input.assetBeingEdited) {
        refuse(prompter, QStringLiteral("Cannot delete transactions while an asset is being edited. Please close asset"
                                        " information form."));
        return result;
    }
    result.status = RunAction(file.db(), prompter, QStringLiteral("Deleting the transaction"), [&] {
        Database &db = file.db();
        const auto posted = LoadPostedTransaction(db, input.key);
        if (!posted)
            return refuse(prompter, QStringLiteral("There is no transaction %1.").arg(input.key));
        // An empty string means deletion is allowed; otherwise it is the reason shown.
        const QString why = TransactionDeleteRefusal(db, state, *posted);
        if (!why.isEmpty())
            return refuse(prompter, why);
        // Any answer but Yes stops the deletion without a further message.
        if (prompter.question(ConfirmTransactionDeleteText(), Buttons::YesNo) != Answer::Yes)
            return false;
        // The keeper is created before the undo and renewed after it, so the asset list stamp
        // spans the undone posting.
        AssetListStampKeeper listStamp(db);
        UndoTransaction(db, state, *posted);
        listStamp.renew();
        // The result carries the key of the deleted transaction.
        result.key = posted->key;
        return true;
    });
    return result;
}

} // namespace fx::usecase
