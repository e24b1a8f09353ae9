// The journal, history and pool lines of a transaction, for the posting (a transaction key)
// and for the journal preview (key 0: the lines go to tblTranJournal, nothing else is written).
//
// Every side balances to the cent: where the rules round two parts of one amount separately,
// one part is the remainder of the other, and the book profit or loss of a disposal is the
// amount that balances its lines (it equals the sale amount less the written-down value).
#include "domain/transaction.h"

#include "depreciation/runs.h"
#include "ledger/history.h"
#include "ledger/journalentry.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/database.h"

namespace fx {
namespace {

using LD = long double;

Money cents(LD value)
{
    return RoundToCents(value);
}

// The accounts of an SBE pool: private use, the pool, its depreciation expense and its
// adjustments.
struct PoolSlots
{
    int privateUse;
    int pool;
    int depreciation;
    int adjustments;
};
PoolSlots poolSlots(int poolType)
{
    switch (poolType) {
    case PoolLowValue:
        return {SlotLowValuePrivate, SlotLowValuePool, SlotLowValueDepreciation, 0};
    case PoolLongLife:
        return {SlotLongLifePrivate, SlotLongLifePool, SlotLongLifeDepreciation, 36};
    default:
        return {SlotGeneralPrivate, SlotGeneralPool, SlotGeneralDepreciation, 35};
    }
}

int poolOfDisposal(int type, int assetPool)
{
    switch (type) {
    case TranDisposalLowValuePooled:
        return PoolLowValue;
    case TranDisposalGeneralPooled:
        return PoolGeneral;
    case TranDisposalLongLifePooled:
        return PoolLongLife;
    default:
        return assetPool;
    }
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

} // namespace

void TTransaction::writeLines(std::int64_t transactionKey)
{
    Database &d = db();
    const OpenFileState &state = m_file.state();
    const SystemSettings &settings = m_file.settings();
    JournalEntry entry(d, m_accounts, transactionKey);
    const bool posting = transactionKey > 0;
    const long long assetKey = static_cast<long long>(asset.seq);
    const QString text = description.trimmed().isEmpty() ? TransactionTypeName(type) : description;

    const Money S = netAmount;
    const Money T = taxAmount;
    const Money C = asset.cost;
    const Money cWithSec = asset.cost + asset.sec + asset.secYtd;
    const LD PU = asset.privateUse;
    const Money LP = asset.lastPeriodBook;
    const Money B = asset.wdvBook;
    const Money bookDepreciation = asset.bookPriorDepn + asset.ytdBook;

    auto history = [&](const QString &line, Day on, Money book = {}, Money notional = {}, Money actual = {},
                       Money reduction = {}, bool revalue = false) {
        HistoryLine h{transactionKey, asset.seq, on, line, book, notional, actual, reduction, revalue};
        AppendHistory(d, h);
    };
    auto taxHistory = [&](const QString &line, Day on, Money notional, Money actual, Money reduction) {
        HistoryLine h{transactionKey, asset.seq, on, line, Money(), notional, actual, reduction, false};
        UpsertHistory(d, h);
    };
    auto rebuild = [&](int pool) {
        if (posting)
            RebuildPoolYear(d, state.CurrentYear, pool);
    };

    // --- book side -------------------------------------------------------------------------
    const Money revalued = d.ScalarAmount(
        QStringLiteral("SELECT SUM(History_Book) FROM tblHistory WHERE History_Revalue = 1 AND History_Asset_Seq = ?"),
        {assetKey});
    switch (type) {
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled: {
        entry.header(SideBook, date);
        entry.debit(SideBook, AccountDepreciationExpense, LP, date, kDepreciationDivider);
        entry.credit(SideBook, AccountAccumulatedDepreciation, LP, date, kDepreciation);
        entry.debit(SideBook, AccountBank, S + T, date, kDivider);
        entry.credit(SideBook, AccountAssetsAtCost, cWithSec + revalued, date);
        entry.debit(SideBook, AccountAccumulatedDepreciation, bookDepreciation, date);
        const Money gain = S + bookDepreciation - cWithSec - revalued;
        if (gain > Money())
            entry.credit(SideBook, 8, gain, date);
        else
            entry.debit(SideBook, AccountLossOnSale, -gain, date);
        entry.credit(SideBook, SlotTaxesCollected, T, date);
        history(DepreciationToText(date), date, -LP);
        history(text, date, -B);
        break;
    }
    case TranWriteOff:
        entry.header(SideBook, date);
        entry.debit(SideBook, AccountDepreciationExpense, LP, date, kDepreciationDivider);
        entry.credit(SideBook, AccountAccumulatedDepreciation, LP, date, kDepreciation);
        entry.credit(SideBook, AccountAssetsAtCost, cWithSec + revalued, date, kDivider);
        entry.debit(SideBook, AccountAccumulatedDepreciation, bookDepreciation, date);
        entry.debit(SideBook, AccountLossOnSale, cWithSec + revalued - bookDepreciation, date);
        history(DepreciationToText(date), date, -LP);
        history(text, date, -B);
        break;
    case TranRevalue: {
        // The depreciation to the revaluation is part of the year's depreciation that the
        // depreciation journal supplies; marked as such, the account totals count it once.
        const Money newValue = S;
        entry.header(SideBook, date);
        entry.debit(SideBook, AccountDepreciationExpense, LP, date, kDepreciationDivider);
        entry.credit(SideBook, AccountAccumulatedDepreciation, LP, date, kDepreciation);
        if (B >= newValue) {
            entry.debit(SideBook, 11, B - newValue, date);
            entry.credit(SideBook, 10, B - newValue, date);
        } else {
            entry.debit(SideBook, 10, newValue - B, date);
            entry.credit(SideBook, 12, newValue - B, date);
        }
        history(DepreciationToText(date), date, -LP);
        history(text, date, newValue - B, {}, {}, {}, true);
        break;
    }
    case TranSecondElement:
    case TranSecondElementPooled: {
        const Money privateGst = cents(LD(T.toLongDouble()) * PU / 100);
        entry.header(SideBook, date);
        entry.debit(SideBook, AccountAssetsAtCost, S, date);
        entry.debit(SideBook, SlotTaxesPaid, T, date);
        entry.credit(SideBook, AccountBank, S + T, date, kDivider);
        entry.debit(SideBook, AccountAssetsAtCost, privateGst, date, kDivider);
        entry.credit(SideBook, SlotTaxesPaid, privateGst, date);
        const Day on = date > asset.dateAcquired ? date : asset.dateAcquired;
        history(QStringLiteral("Second Element of Cost"), on, privateGst + S);
        if (type == TranSecondElementPooled)
            history(QStringLiteral("Second Element of Cost of ") + FormatMoney(S, QStringLiteral("$#,0.00"))
                        + QStringLiteral(" added to Pool"),
                    on);
        break;
    }
    case TranChangePrivateUse:
        history(QStringLiteral("Change in Private Use to ") + QString::number(newPrivateUse, 'f', 2) + u'%',
                asset.privateUseList.current ? asset.privateUseList.current->From : date);
        break;
    default:
        break;
    }

    // --- tax side --------------------------------------------------------------------------
    if (type == TranRevalue || (type == TranWriteOff && asset.pooled))
        return;
    entry.header(SideTax, date);
    const Money YN = asset.ytdNotional;
    const Money YA = asset.ytdActual;
    const Money YF = asset.ytdFullTax;
    const Money PRT = asset.taxPriorDepn;
    const Money BAL = d.ScalarAmount(QStringLiteral("SELECT SUM(Balance_Amount) FROM tblBalance WHERE Balance_Asset_Seq = ?"),
                                     {assetKey});
    const Money AG = assessableGain;
    const Money TAS = taxAdjustedSaleAmount;
    const Money P = privateUseAdjustment;
    const Money OPB = openPoolBalance;

    auto depreciationBlock = [&] {
        entry.debit(SideTax, AccountDepreciationExpense, YA, date, kDepreciationDivider);
        entry.debit(SideTax, 14, YF - YA, date, kDepreciation);
        entry.credit(SideTax, AccountAccumulatedDepreciation, YF, date, kDepreciation);
    };
    auto disposalHistory = [&] {
        taxHistory(DepreciationToText(date), date, -YN, -YA, -(YN - YA));
        taxHistory(text, date, -asset.wdvNotional, -asset.wdvActual, -asset.ClosingAdjustableValue());
    };
    auto gainOrLoss = [&] {
        if (AG > Money())
            entry.credit(SideTax, 8, AG, date);
        else
            entry.debit(SideTax, AccountLossOnSale, -AG, date);
    };
    auto balancing = [&] {
        if (!balancingOffset)
            return;
        PostDisposalBalancing(d, m_accounts, transactionKey, Disposal(),
                              {AG, thisYearRelief, nextYearRelief, notOffset}, state.FinYearStart);
    };

    switch (type) {
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
        depreciationBlock();
        entry.debit(SideTax, AccountBank, S + T, date, kDivider);
        if (state.ThisYear.sbe) {
            const Money IX = type == TranInvoluntaryDisposal ? asset.indexedCost - C : Money();
            entry.credit(SideTax, AccountAssetsAtCost, cWithSec, date);
            entry.debit(SideTax, AccountAccumulatedDepreciation, PRT + YF, date);
            gainOrLoss();
            entry.credit(SideTax, 13, IX, date);
            entry.credit(SideTax, 14, S - cWithSec + PRT + YF - AG - IX, date);
            entry.credit(SideTax, SlotTaxesCollected, T, date);
            if (posting)
                writeTemporaryTaxLine(d, asset.seq, date, YN, YA);
        } else {
            const Money IX = indexationApplied ? asset.indexedCost - C : Money();
            entry.credit(SideTax, SlotTaxesCollected, T, date);
            entry.credit(SideTax, AccountAssetsAtCost, C, date);
            entry.debit(SideTax, AccountAccumulatedDepreciation, PRT + YF - BAL, date);
            gainOrLoss();
            entry.credit(SideTax, 13, IX, date);
            entry.credit(SideTax, 14, S - C + PRT + YF - BAL - AG - IX, date);
        }
        disposalHistory();
        balancing();
        break;
    case TranDisposalLowValuePooled: {
        entry.debit(SideTax, AccountBank, S + T, date, kDivider);
        entry.credit(SideTax, SlotTaxesCollected, T, date);
        const Money privatePart = cents(TAS.toLongDouble() * PU / 100);
        const Money poolPart = TAS - privatePart;
        if (posting)
            PostPoolMovement(d, transactionKey, state.CurrentYear, PoolLowValue, Money(), Money(), Money(), poolPart);
        if (OPB >= poolPart) {
            entry.credit(SideTax, SlotLowValuePool, poolPart, date);
            entry.credit(SideTax, SlotLowValuePrivate, privatePart, date);
        } else {
            entry.credit(SideTax, SlotLowValuePool, OPB, date);
            entry.credit(SideTax, SlotLowValuePrivate, privatePart, date);
            entry.credit(SideTax, 8, poolPart - OPB, date);
        }
        // The part of the proceeds above the car limit is no pool amount.
        entry.credit(SideTax, 14, S - TAS, date);
        taxHistory(text, date, Money(), Money(), Money());
        rebuild(PoolLowValue);
        break;
    }
    case TranWriteOff:
        depreciationBlock();
        entry.credit(SideTax, AccountAssetsAtCost, cWithSec, date, kDivider);
        entry.debit(SideTax, AccountAccumulatedDepreciation, PRT + YF - BAL, date);
        entry.debit(SideTax, AccountLossOnSale, -AG, date);
        entry.debit(SideTax, 14, -(PRT + YF - BAL - AG - cWithSec), date);
        disposalHistory();
        break;
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled: {
        const int pool = poolOfDisposal(type, asset.poolType);
        const PoolSlots poolSlot = poolSlots(pool);
        entry.debit(SideTax, AccountBank, S + T, date, kDivider);
        entry.credit(SideTax, SlotTaxesCollected, T, date);
        Money sales;
        if (AG > Money()) {
            entry.credit(SideTax, poolSlot.pool, OPB, date);
            sales = OPB;
            entry.credit(SideTax, poolSlot.privateUse, P, date);
            entry.credit(SideTax, 8, AG, date);
        } else {
            entry.credit(SideTax, poolSlot.pool, TAS - P, date);
            sales = TAS - P;
            entry.credit(SideTax, poolSlot.privateUse, P, date);
        }
        entry.credit(SideTax, 14, S - TAS, date);
        if (posting)
            PostPoolMovement(d, transactionKey, state.CurrentYear, pool, Money(), Money(), Money(), sales);
        taxHistory(text, date, Money(), Money(), Money());
        rebuild(pool);
        break;
    }
    case TranSecondElement: {
        const Money privateGst = cents(T.toLongDouble() * PU / 100);
        entry.debit(SideTax, AccountAssetsAtCost, S, date, kDivider);
        entry.debit(SideTax, SlotTaxesPaid, T, date);
        entry.credit(SideTax, AccountBank, S + T, date);
        entry.debit(SideTax, AccountAssetsAtCost, privateGst, date, kDivider);
        entry.credit(SideTax, SlotTaxesPaid, privateGst, date);
        const Day on = date > asset.dateAcquired ? date : asset.dateAcquired;
        taxHistory(text, on, secValue, secValue, secValue);
        break;
    }
    case TranSecondElementPooled: {
        const PoolSlots poolSlot = poolSlots(asset.poolType);
        const Money poolShare = cents((100 - PU) * S.toLongDouble() / 100);
        entry.debit(SideTax, poolSlot.pool, poolShare, date);
        entry.debit(SideTax, poolSlot.privateUse, S - poolShare, date);
        entry.debit(SideTax, SlotTaxesPaid, T, date);
        entry.credit(SideTax, AccountBank, S + T, date);
        const Money privateGst = cents(T.toLongDouble() * PU / 100);
        const Money poolGst = cents(T.toLongDouble() * PU / 100 * (100 - PU) / 100);
        entry.debit(SideTax, poolSlot.pool, poolGst, date, kDivider);
        entry.debit(SideTax, poolSlot.privateUse, privateGst - poolGst, date);
        entry.credit(SideTax, SlotTaxesPaid, privateGst, date);
        entry.debit(SideTax, poolSlot.depreciation, secDepreciation, date, kDivider);
        entry.credit(SideTax, poolSlot.pool, secDepreciation, date);
        if (posting)
            PostPoolMovement(d, transactionKey, state.CurrentYear, asset.poolType, Money(), secValue - P,
                             secDepreciation, Money());
        rebuild(asset.poolType);
        break;
    }
    case TranChangePrivateUse: {
        const int pool = asset.privateUseList.poolType;
        if (asset.pooled && !P.isZero()
            && (asset.taxMethod == MethodPooledGeneral || asset.taxMethod == MethodPooledLongLife)) {
            const PoolSlots poolSlot = poolSlots(pool);
            const Day on = state.FinYearStart;
            entry.debit(SideTax, poolSlot.privateUse, P, on, kDivider);
            entry.credit(SideTax, poolSlot.pool, P, on);
            const Money rate = pool == PoolGeneral ? settings.generalPoolRates[1] : settings.longLifePoolRates[1];
            if (posting)
                PostPoolMovement(d, transactionKey, state.CurrentYear, pool, Money(), P, cents(P.toLongDouble() * rate.toLongDouble() / 100),
                                 Money());
            rebuild(pool);
        }
        break;
    }
    case TranAdjustment: {
        const Money A = adjustmentValue;
        if (AG > Money()) {
            entry.credit(SideTax, AccountAccumulatedDepreciation, -A, date, kDivider);
            entry.debit(SideTax, AccountDepreciationExpense, -A - AG, date);
            entry.debit(SideTax, 33, AG, date, kDivider);
        } else {
            entry.debit(SideTax, AccountAccumulatedDepreciation, A, date, kDivider);
            entry.credit(SideTax, AccountDepreciationExpense, A, date);
        }
        const Money X = A + AG;
        const Money actual = cents((100 - PU) * X.toLongDouble() / 100);
        history(text, date, Money(), X, actual, X - actual);
        break;
    }
    case TranPoolAdjustment: {
        const PoolSlots poolSlot = poolSlots(asset.poolType);
        entry.debit(SideTax, poolSlot.pool, secValue, date);
        entry.credit(SideTax, poolSlot.adjustments, secValue, date);
        entry.debit(SideTax, poolSlot.depreciation, secDepreciation, date, kDivider);
        entry.credit(SideTax, poolSlot.pool, secDepreciation, date);
        if (posting)
            PostPoolMovement(d, transactionKey, state.CurrentYear, asset.poolType, Money(), secValue, secDepreciation,
                             Money());
        history(QStringLiteral("Adjustment of ") + FormatMoney(secValue, QStringLiteral("$#,0.00"))
                    + QStringLiteral(" against Pool"),
                date);
        rebuild(asset.poolType);
        break;
    }
    default:
        break;
    }
}

} // namespace fx
