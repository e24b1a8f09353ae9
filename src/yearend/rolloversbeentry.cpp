// Step 14: a business that enters the SBE rules with the new year (or becomes an SBE) puts
// every asset marked for the SBE pools into the general pool (effective life below the limit)
// or the long-life pool, on the new year's first day, and the new year's pool totals are made
// from the pool journal.
#include "ledger/balancing.h"
#include "ledger/history.h"
#include "ledger/posting.h"
#include "pools/pools.h"
#include "store/codetables.h"
#include "store/database.h"
#include "yearend/eoylists.h"
#include "yearend/rollovercontext.h"

namespace fx {
namespace {

using LD = long double;

struct SbePool
{
    int poolType;
    int transactionType;
    int method;
    PostingSlot privateSlot;
    PostingSlot poolSlot;
    PostingSlot expenseSlot;
    Money secondYearRate;
};

void enterSbePool(RolloverContext &c, const RolloverAsset &a)
{
    const AssetDepreciationValues &v = a.values;
    const bool general = v.taxLife < c.choices.generalPoolLimit;
    const SbePool pool = general ? SbePool{PoolGeneral, TranAssignGeneralPool, MethodPooledGeneral, SlotGeneralPrivate,
                                           SlotGeneralPool, SlotGeneralDepreciation, c.choices.generalPoolRates[1]}
                                 : SbePool{PoolLongLife, TranAssignLongLifePool, MethodPooledLongLife, SlotLongLifePrivate,
                                           SlotLongLifePool, SlotLongLifeDepreciation, c.choices.longLifePoolRates[1]};
    const Day on = c.newYearStart;
    const Money nW = v.taxNotionalOwdv;
    const LD pp = nW.toLongDouble() * LD(v.privateUse) / 100;
    // The private part is rounded once, so the pooled part and the private part make up nW.
    const Money privatePart = RoundToCents(pp);
    const Money pooled = nW - privatePart;
    // The accumulated depreciation account holds the asset's depreciation and the balancing
    // charges offset against it; both leave with it.
    const Money prior = a.taxPriorDepn - OffsetsReceived(c.db, v.seq);
    // The cost account holds the asset with its second elements; all of it leaves for the pool.
    const Money cost = v.cost + v.sec + v.secYtd;
    const Money depreciation = RoundToCents(pool.secondYearRate.toLongDouble() / 100 * pooled.toLongDouble());
    const QString text = TransactionTypeName(pool.transactionType);

    LoadGroupAccounts(c.db, c.accounts, v.groupSeq);
    const std::int64_t key = c.appendTransaction(v.seq, pool.transactionType, text, on,
                                                 {{"Transaction_Acq_Tax_WDV_N", RoundToCents(nW.toLongDouble() - pp)},
                                                  {"Transaction_Date_Pooled", on},
                                                  {"Transaction_Amount_Pooled", pooled}});
    JournalEntry entry(c.db, c.accounts, key);
    entry.header(SideTax, on);
    entry.debit(SideTax, SlotAccumulatedDepreciation, prior, on, kDivider);
    entry.debit(SideTax, SlotUnclaimableDepreciation, cost - prior - nW, on);
    entry.debit(SideTax, pool.privateSlot, privatePart, on);
    entry.debit(SideTax, pool.poolSlot, pooled, on);
    entry.credit(SideTax, SlotAssetsAtCost, cost, on);
    entry.debit(SideTax, pool.expenseSlot, depreciation, on, kDepreciationDivider);
    entry.credit(SideTax, pool.poolSlot, depreciation, on, kDepreciation);
    // The pool ledger takes the depreciation the journal credits to the pool.
    PostPoolMovement(c.db, key, c.newYear, pool.poolType, pooled, Money(), depreciation, Money());
    const Money reduction = general ? -(nW - pooled) : -(pooled - v.taxActualOwdv);
    AppendHistory(c.db, {key, v.seq, on, text, Money(), -nW, -pooled, reduction});
    c.db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 1, Asset_Pool_Type = ?, Asset_Tax_Depreciation_Method = ?,"
                             " Asset_Date_Pooled = ?, Asset_Amount_Pooled = ? WHERE Asset_Seq = ?"),
              {pool.poolType, pool.method, on, pooled, static_cast<long long>(v.seq)});
    ++c.result.assetsPooledSbe;
}

} // namespace

void RolloverEnterSbePools(RolloverContext &c)
{
    const bool entering = c.nextYear.sbe && !c.thisYear.sbe;
    const bool becoming = c.thisYear.sbe && c.nextYear.sbe && !c.sbeAtOpening && c.choices.sbe;
    if (!entering && !becoming)
        return;
    if (c.choices.sbe) {
        InitPostingAccounts(c.db, c.accounts);
        const QString where = QStringLiteral(" WHERE a.") + kIsDetailAsset
            + QStringLiteral(" AND a.Asset_Pooled = 0 AND a.Asset_Tax_Depreciation_Method <> ?"
            " AND a.Asset_Tax_Depreciation_Method <> ? AND a.Asset_Sold = 0 AND a.Asset_Written_Off = 0"
            " AND a.Asset_Acquisition_Acc_Seq = ? AND COALESCE(g.Group_Type, 0) <> ?");
        const SqlParams params{int(MethodNonDepreciable), int(MethodFullAtPurchase),
                               static_cast<long long>(kSbePoolSelected), int(GroupBuildings)};
        // Read first: pooling an asset changes the columns the selection reads.
        std::vector<RolloverAsset> assets;
        {
            Statement s = c.db.prepare(RolloverAssetSelect() + where + QStringLiteral(" ORDER BY a.Asset_Seq"));
            s.bindAll(params);
            while (s.next()) {
                assets.emplace_back();
                ReadRolloverAsset(s, assets.back());
            }
        }
        for (std::size_t i = 0; i < assets.size(); ++i) {
            c.detail(int(i), int(assets.size()), assets[i].description);
            enterSbePool(c, assets[i]);
        }
    }
    for (const int pool : {int(PoolLowValue), int(PoolGeneral), int(PoolLongLife)})
        RebuildPoolYear(c.db, c.newYear, pool);
}

} // namespace fx
