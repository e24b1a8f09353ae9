// The journal, history and pool lines of a transaction, for the posting (a transaction key)
// and for the journal preview (key 0: the lines go to tblTranJournal, nothing else is written).
//
// Every side balances to the cent: where the rules round two parts of one amount separately,
// one part is the remainder of the other, and the book profit or loss of a disposal is the
// amount that balances its lines (it equals the sale amount less the written-down value).
#include "domain/transaction.h"

#include "depreciation/runs.h"
#include "ledger/balancing.h"
#include "ledger/history.h"
#include "ledger/journalentry.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/database.h"

#include <algorithm>
#include <iterator>

namespace fx {
namespace {

using LD = long double;

Money cents(LD value)
{
    return RoundToCents(value);
}

// The temporary "Depreciation to" line of the asset brought to a date (tax figures), as the
// to-date run writes it.
void writeTemporaryTaxLine(Database &db, std::int64_t assetSeq, Day date, Money notional, Money actual)
{
    const std::int64_t line = db.ScalarInt(
        QStringLiteral("SELECT MIN(History_Seq) FROM tblHistory WHERE History_Asset_Seq = ? AND History_Temp = 1"),
        {static_cast<long long>(assetSeq)});
    if (line != 0)
        db.exec(QStringLiteral("UPDATE tblHistory SET History_Date = ?, History_Description = ?, History_Notional = ?,"
                               " History_Actual = ?, History_Reduction = ? WHERE History_Seq = ?"),
                {date, DepreciationToText(date), -notional, -actual, -(notional - actual), static_cast<long long>(line)});
    else
        db.exec(QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date,"
                               " History_Description, History_Book, History_Notional, History_Actual, History_Reduction,"
                               " History_Temp, History_Revalue) VALUES (?, 0, ?, ?, 0, ?, ?, ?, 1, 0)"),
                {static_cast<long long>(assetSeq), date, DepreciationToText(date), -notional, -actual,
                 -(notional - actual)});
}

// One transaction's lines being written: the journal entry and the amounts the rules name.
// Amounts are the asset's as brought to the transaction date.
struct TransactionLines
{
    TTransaction &t;
    Database &db;
    JournalEntry entry;
    std::int64_t key;      // the transaction's key; 0 for the preview
    bool posting;          // not a preview: history, pool and balancing lines are written too
    Day date;
    QString text;          // the transaction's description

    // The book side.
    Money saleAmount{};      // net of GST: the sale amount, the new value or the second element
    Money gst{};             // the GST on it
    Money cost{};
    Money costWithSec{};     // the cost with the second elements of cost
    long double privateUse{}; // percent
    Money lastPeriodBook{};  // book depreciation since the last revaluation, to the date
    Money bookWdv{};         // book written-down value at the date
    Money bookDepreciation{}; // prior and year-to-date book depreciation
    Money revalued{};        // the revaluations booked so far

    // The tax side.
    Money ytdNotional{};
    Money ytdActual{};
    Money ytdFull{};             // full tax depreciation to the date, private share included
    Money priorTaxDepreciation{};
    Money balancingReceived{};   // offsets received as a replacement asset
    Money assessableGain{};
    Money taxAdjustedSale{};     // the sale amount as the pool takes it (car limit applied)
    Money privatePart{};         // the private-use adjustment
    Money openPoolBalance{};

    void history(const QString &line, Day on, Money book = {}, Money notional = {}, Money actual = {},
                 Money reduction = {}, bool revalue = false)
    {
        AppendHistory(db, HistoryLine{key, t.asset.seq, on, line, book, notional, actual, reduction, revalue});
    }
    void taxHistory(const QString &line, Day on, Money notional, Money actual, Money reduction)
    {
        UpsertHistory(db, HistoryLine{key, t.asset.seq, on, line, Money(), notional, actual, reduction, false});
    }
    void rebuildPool(int pool)
    {
        if (posting)
            RebuildPoolYear(db, t.file().state().CurrentYear, pool);
    }
    void poolMovement(int pool, Money adjustments, Money depreciation, Money sales)
    {
        if (posting)
            PostPoolMovement(db, key, t.file().state().CurrentYear, pool, Money(), adjustments, depreciation, sales);
    }
    // The header line of the tax side, with what the tax side reads.
    void beginTaxSide()
    {
        entry.header(SideTax, date);
        balancingReceived = OffsetsReceived(db, t.asset.seq);
    }
};

// --- the book side ------------------------------------------------------------------------------

// The book depreciation to the date, which the depreciation journal supplies: marked as such,
// the account totals count it once.
void bookDepreciationToDate(TransactionLines &l)
{
    l.entry.debit(SideBook, SlotDepreciationExpense, l.lastPeriodBook, l.date, kDepreciationDivider);
    l.entry.credit(SideBook, SlotAccumulatedDepreciation, l.lastPeriodBook, l.date, kDepreciation);
}

// The asset leaves the books at its cost and accumulated depreciation, the sale amount (if
// any) against the bank; the book profit or loss balances the lines. Its revaluations were
// booked to the revaluation account, not to the cost account, so each leaves its own
// account and both are nil once the asset is gone.
void bookDisposal(TransactionLines &l, bool sold)
{
    l.entry.header(SideBook, l.date);
    bookDepreciationToDate(l);
    const Money costOut = l.costWithSec + l.revalued;
    if (sold) {
        l.entry.debit(SideBook, SlotBank, l.saleAmount + l.gst, l.date, kDivider);
        l.entry.credit(SideBook, SlotAssetsAtCost, l.costWithSec, l.date);
    } else {
        l.entry.credit(SideBook, SlotAssetsAtCost, l.costWithSec, l.date, kDivider);
    }
    l.entry.credit(SideBook, SlotRevaluationReserve, l.revalued, l.date);
    l.entry.debit(SideBook, SlotAccumulatedDepreciation, l.bookDepreciation, l.date);
    if (sold) {
        const Money profit = l.saleAmount + l.bookDepreciation - costOut;
        if (profit > Money())
            l.entry.credit(SideBook, SlotProfitOnSale, profit, l.date);
        else
            l.entry.debit(SideBook, SlotLossOnSale, -profit, l.date);
        l.entry.credit(SideBook, SlotTaxesCollected, l.gst, l.date);
    } else {
        l.entry.debit(SideBook, SlotLossOnSale, costOut - l.bookDepreciation, l.date);
    }
    l.history(DepreciationToText(l.date), l.date, -l.lastPeriodBook);
    l.history(l.text, l.date, -l.bookWdv);
}

// A second element of cost: the amount and its GST against the bank; the GST of the private
// share is no input tax and joins the cost.
Money privateShareOfGst(const TransactionLines &l)
{
    return cents(l.gst.toLongDouble() * l.privateUse / 100);
}

void secondElementEntries(TransactionLines &l, int side)
{
    const Money privateGst = privateShareOfGst(l);
    if (side == SideBook) {
        l.entry.debit(side, SlotAssetsAtCost, l.saleAmount, l.date);
        l.entry.debit(side, SlotTaxesPaid, l.gst, l.date);
        l.entry.credit(side, SlotBank, l.saleAmount + l.gst, l.date, kDivider);
    } else {
        l.entry.debit(side, SlotAssetsAtCost, l.saleAmount, l.date, kDivider);
        l.entry.debit(side, SlotTaxesPaid, l.gst, l.date);
        l.entry.credit(side, SlotBank, l.saleAmount + l.gst, l.date);
    }
    l.entry.debit(side, SlotAssetsAtCost, privateGst, l.date, kDivider);
    l.entry.credit(side, SlotTaxesPaid, privateGst, l.date);
}

// The second element is dated no earlier than the acquisition.
Day secondElementDate(const TransactionLines &l)
{
    return l.date > l.t.asset.dateAcquired ? l.date : l.t.asset.dateAcquired;
}

// A second element of an asset written off in full when bought is written off in full when it
// is incurred: the business share is deductible, the private share is not. The lines are this
// year's depreciation, counted once by the depreciation journal.
void fullDepreciationOfSecondElement(TransactionLines &l, int side)
{
    const Money value = l.t.secValue;
    const Money business = side == SideTax ? cents((100 - l.privateUse) * value.toLongDouble() / 100) : value;
    l.entry.debit(side, SlotDepreciationExpense, business, l.date, kDepreciationDivider);
    l.entry.debit(side, SlotUnclaimableDepreciation, value - business, l.date, kDepreciation);
    l.entry.credit(side, SlotAccumulatedDepreciation, value, l.date, kDepreciation);
    const QString text = QStringLiteral("Full Depreciation of Second Element");
    if (side == SideBook)
        l.history(text, secondElementDate(l), -value);
    else
        l.taxHistory(text, secondElementDate(l), -value, -value, -value);
}

void bookSecondElement(TransactionLines &l, bool pooled)
{
    l.entry.header(SideBook, l.date);
    secondElementEntries(l, SideBook);
    const Day on = secondElementDate(l);
    l.history(QStringLiteral("Second Element of Cost"), on, privateShareOfGst(l) + l.saleAmount);
    if (!pooled && l.t.asset.bookMethod == MethodFullAtPurchase)
        fullDepreciationOfSecondElement(l, SideBook);
    if (pooled)
        l.history(QStringLiteral("Second Element of Cost of ") + FormatMoney(l.saleAmount, QStringLiteral("$#,0.00"))
                      + QStringLiteral(" added to Pool"),
                  on);
}

// --- the tax side -------------------------------------------------------------------------------

// The tax depreciation to the date: the actual part is deductible, the private part is not.
void taxDepreciationToDate(TransactionLines &l)
{
    l.entry.debit(SideTax, SlotDepreciationExpense, l.ytdActual, l.date, kDepreciationDivider);
    l.entry.debit(SideTax, SlotUnclaimableDepreciation, l.ytdFull - l.ytdActual, l.date, kDepreciation);
    l.entry.credit(SideTax, SlotAccumulatedDepreciation, l.ytdFull, l.date, kDepreciation);
}

void taxDisposalHistory(TransactionLines &l)
{
    const TAsset &a = l.t.asset;
    l.taxHistory(DepreciationToText(l.date), l.date, -l.ytdNotional, -l.ytdActual, -(l.ytdNotional - l.ytdActual));
    l.taxHistory(l.text, l.date, -a.wdvNotional, -a.wdvActual, -a.ClosingAdjustableValue());
}

void assessableGainOrLoss(TransactionLines &l)
{
    if (l.assessableGain > Money())
        l.entry.credit(SideTax, SlotProfitOnSale, l.assessableGain, l.date);
    else
        l.entry.debit(SideTax, SlotLossOnSale, -l.assessableGain, l.date);
}

// --- one function per transaction type ---------------------------------------------------------

// A voluntary or involuntary disposal. The tax side takes out the cost and the depreciation;
// the assessable gain, the indexation of an old involuntary disposal and the unclaimable part
// balance it. An SBE year keeps the second elements in the cost and the asset's temporary
// "Depreciation to" line.
void disposalLines(TransactionLines &l)
{
    bookDisposal(l, true);
    TTransaction &t = l.t;
    const TAsset &a = t.asset;
    const bool sbe = t.file().state().ThisYear.sbe;
    l.beginTaxSide();
    taxDepreciationToDate(l);
    l.entry.debit(SideTax, SlotBank, l.saleAmount + l.gst, l.date, kDivider);
    if (sbe) {
        const Money indexation = t.type == TranInvoluntaryDisposal ? a.indexedCost - l.cost : Money();
        const Money depreciation = l.priorTaxDepreciation + l.ytdFull - l.balancingReceived;
        l.entry.credit(SideTax, SlotAssetsAtCost, l.costWithSec, l.date);
        l.entry.debit(SideTax, SlotAccumulatedDepreciation, depreciation, l.date);
        assessableGainOrLoss(l);
        l.entry.credit(SideTax, SlotIndexationOnSale, indexation, l.date);
        l.entry.credit(SideTax, SlotUnclaimableDepreciation,
                       l.saleAmount - l.costWithSec + depreciation - l.assessableGain - indexation, l.date);
        l.entry.credit(SideTax, SlotTaxesCollected, l.gst, l.date);
        if (l.posting)
            writeTemporaryTaxLine(l.db, a.seq, l.date, l.ytdNotional, l.ytdActual);
    } else {
        const Money indexation = t.indexationApplied ? a.indexedCost - l.cost : Money();
        const Money depreciation = l.priorTaxDepreciation + l.ytdFull - l.balancingReceived;
        l.entry.credit(SideTax, SlotTaxesCollected, l.gst, l.date);
        l.entry.credit(SideTax, SlotAssetsAtCost, l.cost, l.date);
        l.entry.debit(SideTax, SlotAccumulatedDepreciation, depreciation, l.date);
        assessableGainOrLoss(l);
        l.entry.credit(SideTax, SlotIndexationOnSale, indexation, l.date);
        l.entry.credit(SideTax, SlotUnclaimableDepreciation,
                       l.saleAmount - l.cost + depreciation - l.assessableGain - indexation, l.date);
    }
    taxDisposalHistory(l);
    if (t.balancingOffset)
        PostDisposalBalancing(l.db, t.accounts(), l.key, t.Disposal(),
                              {l.assessableGain, t.thisYearRelief, t.nextYearRelief, t.notOffset},
                              t.file().state().FinYearStart);
}

// A disposal from the low-value pool: the sale amount leaves the pool (its private share the
// private-use account); what the pool cannot take is a profit; the part above the car limit
// is no pool amount.
void lowValuePoolDisposalLines(TransactionLines &l)
{
    bookDisposal(l, true);
    l.beginTaxSide();
    l.entry.debit(SideTax, SlotBank, l.saleAmount + l.gst, l.date, kDivider);
    l.entry.credit(SideTax, SlotTaxesCollected, l.gst, l.date);
    const Money privateShare = cents(l.taxAdjustedSale.toLongDouble() * l.privateUse / 100);
    const Money poolShare = l.taxAdjustedSale - privateShare;
    // The pool gives up at most its balance; what the sale brings above it is a profit, so the
    // ledger's sales are what its account is credited with (a later addition to the pool this
    // year is not reduced by the excess a second time).
    l.poolMovement(PoolLowValue, Money(), Money(), std::min(poolShare, Max(l.openPoolBalance, Money())));
    if (l.openPoolBalance >= poolShare) {
        l.entry.credit(SideTax, SlotLowValuePool, poolShare, l.date);
        l.entry.credit(SideTax, SlotLowValuePrivate, privateShare, l.date);
    } else {
        l.entry.credit(SideTax, SlotLowValuePool, l.openPoolBalance, l.date);
        l.entry.credit(SideTax, SlotLowValuePrivate, privateShare, l.date);
        l.entry.credit(SideTax, SlotProfitOnSale, poolShare - l.openPoolBalance, l.date);
    }
    l.entry.credit(SideTax, SlotUnclaimableDepreciation, l.saleAmount - l.taxAdjustedSale, l.date);
    l.taxHistory(l.text, l.date, Money(), Money(), Money());
    l.rebuildPool(PoolLowValue);
}

// A disposal from an SBE pool: the sale amount less its private part leaves the pool; with an
// assessable gain the pool gives up its open balance and the gain is a profit.
void sbePoolDisposalLines(TransactionLines &l)
{
    bookDisposal(l, true);
    const int pool = l.t.type == TranDisposalLongLifePooled ? int(PoolLongLife) : int(PoolGeneral);
    const PoolSlots poolSlots = PoolSlotsOf(pool);
    l.beginTaxSide();
    l.entry.debit(SideTax, SlotBank, l.saleAmount + l.gst, l.date, kDivider);
    l.entry.credit(SideTax, SlotTaxesCollected, l.gst, l.date);
    Money sales;
    if (l.assessableGain > Money()) {
        l.entry.credit(SideTax, poolSlots.pool, l.openPoolBalance, l.date);
        sales = l.openPoolBalance;
        l.entry.credit(SideTax, poolSlots.privateUse, l.privatePart, l.date);
        l.entry.credit(SideTax, SlotProfitOnSale, l.assessableGain, l.date);
    } else {
        l.entry.credit(SideTax, poolSlots.pool, l.taxAdjustedSale - l.privatePart, l.date);
        sales = l.taxAdjustedSale - l.privatePart;
        l.entry.credit(SideTax, poolSlots.privateUse, l.privatePart, l.date);
    }
    l.entry.credit(SideTax, SlotUnclaimableDepreciation, l.saleAmount - l.taxAdjustedSale, l.date);
    l.poolMovement(pool, Money(), Money(), sales);
    l.taxHistory(l.text, l.date, Money(), Money(), Money());
    l.rebuildPool(pool);
}

// A write-off: the asset leaves at a loss of its written-down value. A pooled asset's tax
// value is the pool's, which a write-off does not touch.
void writeOffLines(TransactionLines &l)
{
    bookDisposal(l, false);
    if (l.t.asset.pooled)
        return;
    l.beginTaxSide();
    const Money depreciation = l.priorTaxDepreciation + l.ytdFull - l.balancingReceived;
    taxDepreciationToDate(l);
    l.entry.credit(SideTax, SlotAssetsAtCost, l.costWithSec, l.date, kDivider);
    l.entry.debit(SideTax, SlotAccumulatedDepreciation, depreciation, l.date);
    l.entry.debit(SideTax, SlotLossOnSale, -l.assessableGain, l.date);
    l.entry.debit(SideTax, SlotUnclaimableDepreciation, -(depreciation - l.assessableGain - l.costWithSec), l.date);
    taxDisposalHistory(l);
}

// A revaluation (books only): the written-down value moves to the new value through the
// revaluation reserve, a fall beyond it is an expense and a rise a gain.
void revaluationLines(TransactionLines &l)
{
    const Money newValue = l.saleAmount;
    const Money wdv = l.bookWdv;
    l.entry.header(SideBook, l.date);
    bookDepreciationToDate(l);
    if (wdv >= newValue) {
        l.entry.debit(SideBook, SlotRevaluationExpense, wdv - newValue, l.date);
        l.entry.credit(SideBook, SlotRevaluationReserve, wdv - newValue, l.date);
    } else {
        l.entry.debit(SideBook, SlotRevaluationReserve, newValue - wdv, l.date);
        l.entry.credit(SideBook, SlotRevaluationGain, newValue - wdv, l.date);
    }
    l.history(DepreciationToText(l.date), l.date, -l.lastPeriodBook);
    l.history(l.text, l.date, newValue - wdv, {}, {}, {}, true);
}

// A second element of cost of an asset outside the pools.
void secondElementLines(TransactionLines &l)
{
    bookSecondElement(l, false);
    l.beginTaxSide();
    secondElementEntries(l, SideTax);
    const Money value = l.t.secValue;
    l.taxHistory(l.text, secondElementDate(l), value, value, value);
    if (l.t.asset.taxMethod == MethodFullAtPurchase)
        fullDepreciationOfSecondElement(l, SideTax);
}

// A second element of cost of a pooled asset: its business share joins the pool (the private
// share the private-use account), with the pool's depreciation on it.
void secondElementPooledLines(TransactionLines &l)
{
    bookSecondElement(l, true);
    const TAsset &a = l.t.asset;
    const PoolSlots poolSlots = PoolSlotsOf(a.poolType);
    const Money poolShare = cents((100 - l.privateUse) * l.saleAmount.toLongDouble() / 100);
    const Money privateGst = privateShareOfGst(l);
    // The pool account takes what the pool ledger takes (the value less its private part);
    // the GST line carries the remainder, so the two agree to the cent.
    const Money poolGst = l.t.secValue - l.privatePart - poolShare;
    const Money depreciation = l.t.secDepreciation;
    l.beginTaxSide();
    l.entry.debit(SideTax, poolSlots.pool, poolShare, l.date);
    l.entry.debit(SideTax, poolSlots.privateUse, l.saleAmount - poolShare, l.date);
    l.entry.debit(SideTax, SlotTaxesPaid, l.gst, l.date);
    l.entry.credit(SideTax, SlotBank, l.saleAmount + l.gst, l.date);
    l.entry.debit(SideTax, poolSlots.pool, poolGst, l.date, kDivider);
    l.entry.debit(SideTax, poolSlots.privateUse, privateGst - poolGst, l.date);
    l.entry.credit(SideTax, SlotTaxesPaid, privateGst, l.date);
    l.entry.debit(SideTax, poolSlots.depreciation, depreciation, l.date, kDivider);
    l.entry.credit(SideTax, poolSlots.pool, depreciation, l.date);
    l.poolMovement(a.poolType, l.t.secValue - l.privatePart, depreciation, Money());
    l.rebuildPool(a.poolType);
}

// A change of private use. An asset in an SBE pool moves the private-use adjustment into the
// pool (out of it when negative, as for a rise in private use) at the start of the year, with
// the pool's second-year depreciation on it; the pool account moves as the pool ledger does.
void privateUseChangeLines(TransactionLines &l)
{
    TTransaction &t = l.t;
    const TAsset &a = t.asset;
    l.history(QStringLiteral("Change in Private Use to ") + QString::number(t.newPrivateUse, 'f', 2) + u'%',
              a.privateUseList.current ? a.privateUseList.current->From : l.date);
    l.beginTaxSide();
    const int pool = a.privateUseList.poolType;
    if (!a.pooled || l.privatePart.isZero()
        || (a.taxMethod != MethodPooledGeneral && a.taxMethod != MethodPooledLongLife))
        return;
    const PoolSlots poolSlots = PoolSlotsOf(pool);
    const Day on = t.file().state().FinYearStart;
    const SystemSettings &settings = t.file().settings();
    const Money rate = pool == PoolGeneral ? settings.generalPoolRates[1] : settings.longLifePoolRates[1];
    const Money depreciation = cents(l.privatePart.toLongDouble() * rate.toLongDouble() / 100);
    l.entry.debit(SideTax, poolSlots.pool, l.privatePart, on, kDivider);
    l.entry.credit(SideTax, poolSlots.privateUse, l.privatePart, on);
    l.entry.debit(SideTax, poolSlots.depreciation, depreciation, on, kDivider);
    l.entry.credit(SideTax, poolSlots.pool, depreciation, on);
    l.poolMovement(pool, l.privatePart, depreciation, Money());
    l.rebuildPool(pool);
}

// An adjustment of the tax value of an asset outside the pools: a rise above the depreciation
// taken is a depreciation adjustment gain.
void adjustmentLines(TransactionLines &l)
{
    const Money adjustment = l.t.adjustmentValue;
    l.beginTaxSide();
    if (l.assessableGain > Money()) {
        l.entry.credit(SideTax, SlotAccumulatedDepreciation, -adjustment, l.date, kDivider);
        l.entry.debit(SideTax, SlotDepreciationExpense, -adjustment - l.assessableGain, l.date);
        l.entry.debit(SideTax, SlotDepreciationAdjustmentGain, l.assessableGain, l.date, kDivider);
    } else {
        l.entry.debit(SideTax, SlotAccumulatedDepreciation, adjustment, l.date, kDivider);
        l.entry.credit(SideTax, SlotDepreciationExpense, adjustment, l.date);
    }
    const Money notional = adjustment + l.assessableGain;
    const Money actual = cents((100 - l.privateUse) * notional.toLongDouble() / 100);
    l.history(l.text, l.date, Money(), notional, actual, notional - actual);
}

// An adjustment of an SBE pool through one of its assets, with the pool's depreciation on it.
void poolAdjustmentLines(TransactionLines &l)
{
    const TAsset &a = l.t.asset;
    const PoolSlots poolSlots = PoolSlotsOf(a.poolType);
    const Money value = l.t.secValue;
    const Money depreciation = l.t.secDepreciation;
    l.beginTaxSide();
    l.entry.debit(SideTax, poolSlots.pool, value, l.date);
    l.entry.credit(SideTax, poolSlots.adjustments, value, l.date);
    l.entry.debit(SideTax, poolSlots.depreciation, depreciation, l.date, kDivider);
    l.entry.credit(SideTax, poolSlots.pool, depreciation, l.date);
    l.poolMovement(a.poolType, value, depreciation, Money());
    l.history(QStringLiteral("Adjustment of ") + FormatMoney(value, QStringLiteral("$#,0.00"))
                  + QStringLiteral(" against Pool"),
              l.date);
    l.rebuildPool(a.poolType);
}

using LineWriter = void (*)(TransactionLines &);
struct TypeLines
{
    int type;
    LineWriter write;
};
constexpr TypeLines kLineWriters[] = {
    {TranVoluntaryDisposal, disposalLines},
    {TranInvoluntaryDisposal, disposalLines},
    {TranDisposalLowValuePooled, lowValuePoolDisposalLines},
    {TranDisposalGeneralPooled, sbePoolDisposalLines},
    {TranDisposalLongLifePooled, sbePoolDisposalLines},
    {TranWriteOff, writeOffLines},
    {TranRevalue, revaluationLines},
    {TranSecondElement, secondElementLines},
    {TranSecondElementPooled, secondElementPooledLines},
    {TranChangePrivateUse, privateUseChangeLines},
    {TranAdjustment, adjustmentLines},
    {TranPoolAdjustment, poolAdjustmentLines},
};

} // namespace

void TTransaction::writeLines(std::int64_t transactionKey)
{
    Database &d = db();
    TransactionLines l{*this, d, JournalEntry(d, m_accounts, transactionKey), transactionKey, transactionKey > 0, date,
                       description.trimmed().isEmpty() ? TransactionTypeName(type) : description};
    l.saleAmount = netAmount;
    l.gst = taxAmount;
    l.cost = asset.cost;
    l.costWithSec = asset.cost + asset.sec + asset.secYtd;
    l.privateUse = asset.privateUse;
    l.lastPeriodBook = asset.lastPeriodBook;
    l.bookWdv = asset.wdvBook;
    l.bookDepreciation = asset.bookPriorDepn + asset.ytdBook;
    l.revalued = d.ScalarAmount(
        QStringLiteral("SELECT SUM(History_Book) FROM tblHistory WHERE History_Revalue = 1 AND History_Asset_Seq = ?"),
        {static_cast<long long>(asset.seq)});
    l.ytdNotional = asset.ytdNotional;
    l.ytdActual = asset.ytdActual;
    l.ytdFull = asset.ytdFullTax;
    l.priorTaxDepreciation = asset.taxPriorDepn;
    l.assessableGain = assessableGain;
    l.taxAdjustedSale = taxAdjustedSaleAmount;
    l.privatePart = privateUseAdjustment;
    l.openPoolBalance = openPoolBalance;

    const auto writer = std::find_if(std::begin(kLineWriters), std::end(kLineWriters),
                                     [this](const TypeLines &w) { return w.type == type; });
    if (writer != std::end(kLineWriters))
        writer->write(l);
    else
        l.beginTaxSide(); // a type without lines of its own: the empty tax side
}

} // namespace fx
