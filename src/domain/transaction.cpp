// The transaction object: what is entered, what the type fixes, the checks, the preview and
// the posting. The tax figures are in transactiontax.cpp, the lines in transactionlines.cpp.
#include "domain/transaction.h"

#include "domain/transactionrow.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/assetlistrebuild.h"
#include "store/calendar.h"
#include "store/database.h"
#include "store/prompter.h"

#include <algorithm>

namespace fx {
namespace {

// Dates on or after this day default to the GST code and show the tax part of the entry; earlier
// dates use FRE and hide it.
const Day kGstStart = Day::fromYmd(2000, 7, 1);

} // namespace

// Exactly these five kinds mark the asset sold when posted, and only they are refused for a
// negative amount.
bool IsDisposalType(int type)
{
    switch (type) {
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled:
        return true;
    default:
        return false;
    }
}

// Types outside this set have their tax cleared and post the entered amount whole as the net
// amount.
bool TypeCarriesTaxCode(int type)
{
    return IsDisposalType(type) || type == TranSecondElement || type == TranSecondElementPooled;
}

// The asset object shares the same open file, so both read and write through one database and one
// financial-year state.
TTransaction::TTransaction(AssetFile &file) : asset(file), m_file(file) {}

Database &TTransaction::db() const
{
    return m_file.db();
}

void TTransaction::clearFigures()
{
    // Only derived figures are cleared here; entered values such as type, date and amount are
    // kept, so they can be recomputed from the same inputs.
    bookGainLoss = taxAdjustedSaleAmount = privateUseAdjustment = taxAdjustedAdditionalGain = Money();
    closePoolBalance = taxGainLoss = taxAdditionalGainLoss = assessableGain = capitalGain = Money();
    secValue = secDepreciation = newCost = newOpeningWdv = newOpeningAdjustableValue = Money();
    indexationApplied = false;
}

void TTransaction::ResetTransaction()
{
    asset.ResetAsset();
    // -1 means no type chosen; CheckReadyToPost refuses to post until one is set.
    type = -1;
    description.clear();
    date = Day();
    adjustmentValue = amount = netAmount = taxAmount = openPoolBalance = Money();
    tax.clear();
    m_taxChosen = false;
    // Tax-inclusive is the default, so an entered amount is split into net and GST rather than
    // having GST added to it.
    taxInclusive = true;
    retain = balancingOffset = false;
    newPrivateUse = 0;
    latestTransactionDate = Day();
    taxPartShown = dateFixed = false;
    thisYearRelief = nextYearRelief = notOffset = Money();
    clearFigures();
    key = 0;
    ClearBalanceEntries(db());
}

bool TTransaction::LoadTransactionAsset(std::int64_t assetKey)
{
    // Resetting first keeps figures from a previously loaded asset out of the new one even when
    // the load below fails.
    ResetTransaction();
    if (!asset.LoadAssetForTransaction(assetKey))
        return false;
    InitPostingAccounts(db(), m_accounts);
    LoadGroupAccounts(db(), m_accounts, asset.groupSeq);
    // The newest existing transaction date lets CheckTransactionDate enforce date order; it stays
    // null for an asset with no transactions.
    latestTransactionDate = db().ScalarDate(
        QStringLiteral("SELECT MAX(Transaction_Date) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"), {assetKey});
    // Starting from the asset's current percentage means a change of private use posts nothing
    // until a different percentage is entered.
    newPrivateUse = asset.privateUse;
    return true;
}

QString TTransaction::CanTransactMessage() const
{
    // Checks run in this order, so a sold asset that is also written off reports only the sale.
    if (asset.sold)
        return QStringLiteral("This asset has been sold.");
    if (asset.writtenOff)
        return QStringLiteral("This asset has been written off.");
    if (asset.deleted)
        return QStringLiteral("This asset has been deleted.");
    return QString();
}

bool TTransaction::CanTransact(Prompter &prompter) const
{
    const QString why = CanTransactMessage();
    if (why.isEmpty())
        return true;
    prompter.message(why, MessageKind::Warning);
    return false;
}

// Builds the type list from the asset's pooling, methods and the year's SBE setting, and
// preselects the first entry. An unpooled, rolled asset with prime-cost methods in an SBE year
// gets voluntary and involuntary disposal, write-off, revalue, change of private use, second
// element and adjustment, seven in all, with voluntary disposal chosen.
std::vector<int> TTransaction::AvailableTransactionTypes()
{
    std::vector<int> types;
    // With no asset loaded, the list is empty and the current type is left as it is.
    if (asset.seq == 0)
        return types;
    const bool fullBook = asset.bookMethod == MethodFullAtPurchase;
    // A pooled asset can be disposed of only through its own pool's disposal type; a pool type not
    // listed here adds no disposal at all.
    if (asset.pooled) {
        switch (asset.poolType) {
        case PoolLongLife:
            types.push_back(TranDisposalLongLifePooled);
            break;
        case PoolGeneral:
            types.push_back(TranDisposalGeneralPooled);
            break;
        case PoolLowValue:
            types.push_back(TranDisposalLowValuePooled);
            break;
        default:
            break;
        }
    } else {
        types.push_back(TranVoluntaryDisposal);
        if (asset.taxMethod != MethodFullAtPurchase)
            types.push_back(TranInvoluntaryDisposal);
    }
    types.push_back(TranWriteOff);
    if (!fullBook)
        types.push_back(TranRevalue);
    // A private-use change needs a rolled asset outside the low-value and software pools.
    if (asset.rolled && asset.poolType != PoolLowValue && asset.poolType != PoolSoftware)
        types.push_back(TranChangePrivateUse);
    const OpenFileState &state = m_file.state();
    if (state.ThisYear.sbe) {
        if (!asset.pooled) {
            types.push_back(TranSecondElement);
            if (asset.rolled)
                types.push_back(TranAdjustment);
        } else if (IsSbePool(asset.poolType)) {
            types.push_back(TranSecondElementPooled);
            if (asset.rolled)
                types.push_back(TranPoolAdjustment);
        }
    }
    // When no type is available, type keeps its previous value.
    if (!types.empty())
        type = types.front();
    return types;
}

void TTransaction::ShowTransactionAsset(Prompter &prompter)
{
    if (asset.group.groupType == GroupBuildings)
        prompter.message(QStringLiteral("Calculation of a gain or loss on the sale of a building is beyond the scope of"
                                        " this program.\nTo determine the correct gain or loss on the sale of this"
                                        " building please contact your accountant."));
    // Loading a new asset drops any balancing-offset choice, since the relief figures belonged to
    // the earlier asset.
    balancingOffset = false;
}

QString TTransaction::DefaultTaxCode() const
{
    // A null date falls to FRE, the same as a date before the GST start.
    return !date.isNull() && date >= kGstStart ? QStringLiteral("GST") : QStringLiteral("FRE");
}

void TTransaction::PrepareTransactionType()
{
    const OpenFileState &state = m_file.state();
    dateFixed = false;
    switch (type) {
    case TranSecondElement:
    case TranSecondElementPooled:
        // A second element counts from the later of acquisition and year start: an asset acquired
        // mid-year takes its acquisition date, an older one the first day of the year.
        date = asset.dateAcquired >= state.FinYearStart ? asset.dateAcquired : state.FinYearStart;
        dateFixed = true;
        break;
    case TranChangePrivateUse:
    case TranAdjustment:
    case TranPoolAdjustment:
        date = state.FinYearStart;
        dateFixed = true;
        break;
    case TranWriteOff:
        // A write-off carries no amount; this runs on every Refresh, so any amount entered is
        // discarded.
        amount = netAmount = Money();
        break;
    default:
        break;
    }
    if (TypeCarriesTaxCode(type)) {
        taxPartShown = !date.isNull() && date >= kGstStart;
        // The default code is loaded only while the user has not picked one; SetType clears that
        // flag when the type changes, so a new type gets its own default.
        if (!m_taxChosen)
            tax.load(db(), TaxKeyForCode(db(), DefaultTaxCode()));
    } else {
        taxPartShown = false;
        tax.clear();
    }
    // The opening pool balance is worked out again on each call, so switching away from a pooled
    // type leaves it at zero.
    openPoolBalance = Money();
    int pool = PoolNone;
    switch (type) {
    case TranDisposalLowValuePooled:
        pool = PoolLowValue;
        break;
    case TranDisposalGeneralPooled:
        pool = PoolGeneral;
        break;
    case TranDisposalLongLifePooled:
        pool = PoolLongLife;
        break;
    case TranSecondElementPooled:
    case TranPoolAdjustment:
        // Pooled second elements and pool adjustments use the asset's own pool, while pooled
        // disposals take the pool their type names.
        pool = asset.poolType;
        break;
    default:
        break;
    }
    if (IsPoolType(pool)) {
        const std::vector<PoolLedgerRow> rows = LoadPoolLedger(db(), m_file.settings(), pool);
        // The first ledger row's shown closing balance becomes this transaction's opening pool
        // balance; an empty ledger leaves it at zero.
        if (!rows.empty())
            openPoolBalance = rows.front().shownClosing;
    }
}

void TTransaction::SplitTransactionAmount()
{
    // For an adjustment, the entered amount is kept as adjustmentValue, which updatePostedAsset
    // adds to the year-to-date adjustment.
    if (type == TranAdjustment)
        adjustmentValue = amount;
    // With no taxable type, no shown tax part or no tax code, the net amount equals the entered
    // amount and no GST is recorded.
    if (!TypeCarriesTaxCode(type) || !taxPartShown || tax.key == 0) {
        netAmount = amount;
        taxAmount = Money();
        return;
    }
    const SaleTax split = CalculateSaleTax(tax.rate, date, type == TranRevalue, taxInclusive, amount);
    netAmount = split.net;
    taxAmount = split.gst;
}

void TTransaction::BringAssetToDate()
{
    // Without a date or an asset there is no day to depreciate to.
    if (date.isNull() || asset.seq == 0)
        return;
    asset.BookDepreciationToDate(date);
    asset.TaxDepreciationToDate(date);
}

void TTransaction::SetType(int newType)
{
    // Only a real change of type drops the chosen tax code; picking the same type again keeps it.
    if (newType != type) {
        tax.clear();
        m_taxChosen = false;
    }
    type = newType;
    // Every edit clears the balancing offset, because its relief figures rest on the gain worked
    // out before the edit.
    balancingOffset = false;
    Refresh();
}

void TTransaction::SetDate(Day newDate)
{
    date = newDate;
    balancingOffset = false;
    Refresh();
}

void TTransaction::SetAmount(Money entered)
{
    amount = entered;
    balancingOffset = false;
    Refresh();
}

void TTransaction::SetTaxInclusive(bool inclusive)
{
    taxInclusive = inclusive;
    balancingOffset = false;
    Refresh();
}

void TTransaction::SetBalancingOffset(bool on)
{
    balancingOffset = on;
    // The entered fields are unchanged here, so only the figures are recalculated, without the
    // full Refresh.
    RecalculateTransaction();
}

void TTransaction::Refresh()
{
    // The order matters: the type may fix the date, depreciation is then brought to that date, and
    // the amount is split before the figures use the net amount.
    PrepareTransactionType();
    BringAssetToDate();
    SplitTransactionAmount();
    RecalculateTransaction();
}

void TTransaction::SetTaxCode(std::int64_t taxKey)
{
    tax.load(db(), taxKey);
    // Marking the code as chosen stops the next Refresh from replacing it with the date's default.
    m_taxChosen = true;
    SplitTransactionAmount();
    RecalculateTransaction();
}

void TTransaction::SetNewPrivateUse(double percent)
{
    newPrivateUse = percent;
    // This year's entry is always dated at the financial year's first day, with the percentage
    // scaled for exact comparison.
    asset.privateUseList.SetCurrentPrivateUse(m_file.state().FinYearStart, ToScaled(percent));
    RecalculateTransaction();
}

void TTransaction::ApplyBalancingRelief(Money thisYear, Money nextYear)
{
    thisYearRelief = thisYear;
    nextYearRelief = nextYear;
    // Whatever is not relieved remains: a gain of 1000 with 600 relieved this year and 300 next
    // leaves 100 not offset. It is not recomputed when the gain later changes.
    notOffset = assessableGain - thisYear - nextYear;
}

QString TTransaction::CheckTransactionDate(Day candidate) const
{
    const OpenFileState &state = m_file.state();
    // Only the first failing check is reported.
    if (candidate < state.FinYearStart || candidate > state.FinYearEnd)
        return QStringLiteral("Transaction Date cannot be outside current financial year.");
    if (candidate < asset.dateAcquired)
        return QStringLiteral("The Transaction Date cannot be earlier than the Acquisition date");
    // A date equal to the latest transaction's is accepted; only strictly earlier dates are
    // refused.
    if (!latestTransactionDate.isNull() && candidate < latestTransactionDate)
        return QStringLiteral("There are other transactions past this date. Transactions must be processed in date order.");
    return QString();
}

QString TTransaction::CheckReadyToPost() const
{
    if (asset.seq == 0)
        return QStringLiteral("Please select Asset.");
    if (type < 0)
        return QStringLiteral("Please select the Transaction Type.");
    if (date.isNull())
        return QStringLiteral("Please enter the Transaction Date.");
    if (SaleAmountBelowNil())
        return kSaleAmountBelowNilMessage;
    return SecondElementAfterRevaluationMessage();
}

QString TTransaction::SecondElementAfterRevaluationMessage() const
{
    if (type != TranSecondElement && type != TranSecondElementPooled)
        return QString();
    // Looks for a revaluation dated on or after the second element's date; if one exists, the
    // second element is blocked until that revaluation is removed.
    const Day revalued(std::int32_t(db().ScalarInt(
        QStringLiteral("SELECT COALESCE(MAX(History_Date), 0) FROM tblHistory"
                       " WHERE History_Asset_Seq = ? AND History_Revalue = 1 AND History_Date >= ?"),
        {static_cast<long long>(asset.seq), date})));
    if (revalued.isNull())
        return QString();
    return QStringLiteral("This asset was revalued on %1, after %2, the date a second element of cost counts from."
                          " Delete the revaluation, enter the second element of cost, then revalue the asset again.")
        .arg(revalued.toString(), date.toString());
}

bool TTransaction::SaleAmountBelowNil() const
{
    return IsDisposalType(type) && amount < Money();
}

BalancingDisposal TTransaction::Disposal() const
{
    const OpenFileState &state = m_file.state();
    // The due date for the balancing disposal depends on the year end, the business-size setting
    // and the transaction type.
    return BalancingDisposalFor(db(), asset.seq, date, type, BalancingDueDate(state.FinYearEnd, state.LargeBusiness, type));
}

void TTransaction::PreviewTransaction()
{
    // A preview clears the journal and writes the lines under key 0 in one unit of work, so no
    // transaction row is created.
    InUnitOfWork(db(), [&] {
        db().exec(QStringLiteral("DELETE FROM tblTranJournal"));
        writeLines(0);
    });
}

std::int64_t TTransaction::PostTransaction()
{
    // Any failed check makes the call return 0 without writing anything.
    if (!CheckReadyToPost().isEmpty() || !CanTransactMessage().isEmpty())
        return 0;
    const Scaled currentUse = ToScaled(asset.privateUse);
    // The percentages are compared in scaled form, so a change to the same percentage posts
    // nothing.
    if (type == TranChangePrivateUse && ToScaled(newPrivateUse) == currentUse)
        return 0;
    Database &d = db();
    key = 0;
    // Every write below is made inside this unit of work and becomes permanent only at commit.
    UnitOfWork uow(d);
    AssetListStampKeeper listStamp(d);
    if (type == TranChangePrivateUse)
        removeEarlierPrivateUseChanges();
    // A blank or whitespace-only description falls back to the type's name.
    const QString text = description.trimmed().isEmpty() ? TransactionTypeName(type) : description;
    TransactionRowWriter row(asset.seq, type, text, date);
    fillTransactionRow(row);
    const std::int64_t posted = row.insert(d);
    // Lines are written under the new row's key, unlike the preview's key 0.
    writeLines(posted);
    if (type == TranChangePrivateUse)
        writePrivateUseEntry();
    updatePostedAsset();
    // The list stamp is renewed inside the unit of work, so it commits together with the posting.
    listStamp.renew();
    uow.commit();
    // The key is recorded only after a successful commit.
    key = posted;
    return posted;
}

// A second change of private use in the year replaces the first.
void TTransaction::removeEarlierPrivateUseChanges()
{
    Database &d = db();
    std::vector<std::int64_t> earlier;
    {
        // The keys are collected and the statement goes out of scope before the rows are deleted.
        Statement s = d.prepare(QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Type = ?"
                                               " AND Transaction_Asset_Seq = ?"));
        s.bindAll({int(TranChangePrivateUse), asset.seq});
        while (s.next())
            earlier.push_back(s.toInt(QStringLiteral("Transaction_Seq")));
    }
    if (!earlier.empty()) {
        DeleteTransactionRows(d, earlier);
        // The pool year is rebuilt only when something was deleted, for the current year and the
        // pool recorded in the private-use list.
        RebuildPoolYear(d, m_file.state().CurrentYear, asset.privateUseList.poolType);
    }
}

// The transaction row: the tax code and the figures the type keeps.
void TTransaction::fillTransactionRow(TransactionRowWriter &row) const
{
    const OpenFileState &state = m_file.state();
    // The book written-down value is written for every type.
    row.set("Transaction_Book_WDV", asset.wdvBook);
    if (TypeCarriesTaxCode(type)) {
        // Without a loaded tax code, an empty code is stored, while the inclusive flag and tax
        // amount are still written.
        row.set("Transaction_Tax_Code", tax.key != 0 ? tax.code : QString());
        row.set("Transaction_Tax_Inclusive", taxInclusive);
        row.set("Transaction_Tax_Amount", taxAmount);
    }
    switch (type) {
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
        row.set("Transaction_Sale_Amount", netAmount);
        row.set("Transaction_Book_Gain_Loss", bookGainLoss);
        row.set("Transaction_Tax_Notional", asset.wdvNotional);
        row.set("Transaction_Tax_Actual", asset.ClosingAdjustableValue());
        row.set("Transaction_Tax_Adjusted_Sale_Amount", taxAdjustedSaleAmount);
        row.set("Transaction_Tax_Gain_Loss", taxGainLoss);
        row.set("Transaction_Tax_Additional_Gain_Loss", taxAdditionalGainLoss);
        row.set("Transaction_Tax_Cost_Base", asset.indexedCost);
        row.set("Transaction_Tax_Adjusted_Additional_Gain", taxAdjustedAdditionalGain);
        row.set("Transaction_Tax_Assessable_Gain", assessableGain);
        row.set("Transaction_Tax_Balancing", balancingOffset);
        // Relief amounts are stored only when balancing offset is on.
        if (balancingOffset) {
            row.set("Transaction_Tax_This_Year_Relief", thisYearRelief);
            row.set("Transaction_Tax_Next_Year_Relief", nextYearRelief);
        }
        row.set("Transaction_Private_Use_Adjustment", privateUseAdjustment);
        row.set("Transaction_Capital_Gain", capitalGain);
        break;
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled:
        row.set("Transaction_Sale_Amount", netAmount);
        row.set("Transaction_Book_Gain_Loss", bookGainLoss);
        row.set("Transaction_Tax_Open_Pool_Balance", openPoolBalance);
        row.set("Transaction_Tax_Adjusted_Sale_Amount", taxAdjustedSaleAmount);
        row.set("Transaction_Private_Use_Adjustment", privateUseAdjustment);
        row.set("Transaction_Tax_Close_Pool_Balance", closePoolBalance);
        row.set("Transaction_Tax_Assessable_Gain", assessableGain);
        row.set("Transaction_Capital_Gain", capitalGain);
        break;
    case TranWriteOff:
        row.set("Transaction_Retain", retain);
        row.set("Transaction_Tax_Notional", asset.wdvNotional);
        row.set("Transaction_Tax_Actual", asset.ClosingAdjustableValue());
        break;
    case TranRevalue:
        row.set("Transaction_Revalue", netAmount);
        break;
    case TranSecondElement:
    case TranSecondElementPooled:
        row.set("Transaction_Acq_Cost", amount);
        row.set("Transaction_SEC_Cost", asset.cost);
        row.set("Transaction_SEC_Value", secValue);
        row.set("Transaction_SEC_YTD", asset.secYtd);
        row.set("Transaction_SEC_New_Cost", newCost);
        row.set("Transaction_SEC_OWDV", asset.bookOwdv);
        row.set("Transaction_SEC_New_OWDV", newOpeningWdv);
        // An unpooled second element records opening adjustable values and an assessable gain; a
        // pooled one records the pool's balances, private-use adjustment and depreciation instead.
        if (type == TranSecondElement) {
            row.set("Transaction_SEC_OAV", asset.taxNotionalOwdv);
            row.set("Transaction_SEC_New_OAV", newOpeningAdjustableValue);
            row.set("Transaction_Tax_Assessable_Gain", assessableGain);
        } else {
            row.set("Transaction_Tax_Open_Pool_Balance", openPoolBalance);
            row.set("Transaction_Private_Use_Adjustment", privateUseAdjustment);
            row.set("Transaction_SEC_Depreciation", secDepreciation);
            row.set("Transaction_Tax_Close_Pool_Balance", closePoolBalance);
        }
        break;
    case TranChangePrivateUse:
        row.set("Transaction_Private_Use_Current", StoredFraction(asset.privateUse));
        row.set("Transaction_Private_Use_New", StoredFraction(newPrivateUse));
        // The effective date is the current entry's date, or the year start when no current entry
        // exists.
        row.set("Transaction_Private_Use_Effective",
                asset.privateUseList.current ? asset.privateUseList.current->From : state.FinYearStart);
        row.set("Transaction_Private_Use_Adjustment", privateUseAdjustment);
        row.set("Transaction_Tax_Amount", taxAmount);
        break;
    case TranAdjustment:
        // The opening adjustable value stored includes adjustments already posted this year.
        row.set("Transaction_SEC_OAV", asset.taxNotionalOwdv + asset.adjustmentYtd);
        row.set("Transaction_SEC_New_OAV", newOpeningAdjustableValue);
        row.set("Transaction_Tax_Assessable_Gain", assessableGain);
        break;
    case TranPoolAdjustment:
        row.set("Transaction_Tax_Open_Pool_Balance", openPoolBalance);
        row.set("Transaction_SEC_Value", secValue);
        row.set("Transaction_SEC_Depreciation", secDepreciation);
        row.set("Transaction_Tax_Close_Pool_Balance", closePoolBalance);
        break;
    default:
        break;
    }
}

// This year's private-use entry of a change of private use.
void TTransaction::writePrivateUseEntry()
{
    Database &d = db();
    const OpenFileState &state = m_file.state();
    const TPrivateUse current = asset.privateUseList.current.value_or(TPrivateUse{});
    // Deleting first leaves exactly one row for the asset at the year start; the change and
    // adjustment come from the current entry, or zero when there is none.
    d.exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ? AND PrivateUse_From = ?"),
           {asset.seq, state.FinYearStart});
    const SqlParams entry{asset.seq, state.FinYearStart, StoredFraction(newPrivateUse),
                          FromScaled(current.Change), current.Adjustment};
    d.exec(QStringLiteral("INSERT INTO tblPrivateUse (PrivateUse_Asset_Seq, PrivateUse_From, PrivateUse_Private_Use,"
                          " PrivateUse_Change, PrivateUse_Adjustment) VALUES (?, ?, ?, ?, ?)"),
           entry);
}

// The asset after the posting, and its row in the list: it can no longer be edited.
void TTransaction::updatePostedAsset()
{
    Database &d = db();
    const SqlParams assetKey{asset.seq};
    if (IsDisposalType(type)) {
        // tblAsset stores the sale amount rounded to cents, while the list row receives the
        // unrounded net amount.
        d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Sale_Amount = ?, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
               {RoundToCents(netAmount), date, asset.seq});
        MarkAssetListSold(d, asset.seq, netAmount, date);
    } else if (type == TranWriteOff) {
        d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Written_Off = 1, Asset_Retain = ?, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
               {retain, date, asset.seq});
        MarkAssetListWrittenOff(d, asset.seq, date);
    } else if (type == TranRevalue) {
        d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Last_Revalue = ?, Asset_Last_Revalue_Date = ? WHERE Asset_Seq = ?"),
               {netAmount, date, asset.seq});
    } else if (type == TranSecondElement || type == TranSecondElementPooled) {
        // Second elements accumulate: the new value is added to the year's running total.
        d.exec(QStringLiteral("UPDATE tblAsset SET Asset_SEC_YTD = ? WHERE Asset_Seq = ?"),
               {asset.secYtd + secValue, asset.seq});
    } else if (type == TranChangePrivateUse) {
        d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Private_Use = ? WHERE Asset_Seq = ?"),
               {StoredFraction(newPrivateUse), asset.seq});
    } else if (type == TranAdjustment) {
        d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Adjustment_YTD = ? WHERE Asset_Seq = ?"),
               {asset.adjustmentYtd + adjustmentValue + assessableGain, asset.seq});
    }
    // Every posted type locks the asset against editing, including types with no branch above,
    // such as pool adjustments.
    d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Can_Edit = 0 WHERE Asset_Seq = ?"), assetKey);
}

} // namespace fx
