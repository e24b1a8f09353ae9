// The acquisition and pool-assignment postings that saving an asset runs. Every asset object
// takes these hooks when it is created, so the save posts through them without its callers
// doing anything.
#include "domain/assetposting.h"

#include "depreciation/runs.h"
#include "domain/transactionrow.h"
#include "ledger/history.h"
#include "ledger/journalentry.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/database.h"

namespace fx {
namespace {

using LD = long double;

// History text of the line that writes an asset's whole cost off on its acquisition date; the book
// side appends it and the tax side upserts it.
const QString kFullAtPurchase = QStringLiteral("Full Depreciation at Purchase");

// Maps a pool type to the transaction type of its assignment row. Software, long-life and general
// pools have their own types; any other type, low-value included, gets the low-value assignment.
int assignmentType(int poolType)
{
    switch (poolType) {
    case PoolSoftware:
        return TranAssignSoftwarePool;
    case PoolLongLife:
        return TranAssignLongLifePool;
    case PoolGeneral:
        return TranAssignGeneralPool;
    default:
        return TranAssignLowValuePool;
    }
}

// The first-year and second-year rates of a pool.
std::pair<Money, Money> poolRates(const SystemSettings &settings, int poolType)
{
    // General and long-life pools read their own pair of rates; every other pool type, low-value
    // included, reads poolRates. PostPoolAssignment uses the first rate, or the second for a
    // prior-year asset entering the low-value pool.
    switch (poolType) {
    case PoolGeneral:
        return {settings.generalPoolRates[0], settings.generalPoolRates[1]};
    case PoolLongLife:
        return {settings.longLifePoolRates[0], settings.longLifePoolRates[1]};
    default:
        return {settings.poolRates[0], settings.poolRates[1]};
    }
}

// Full depreciation at purchase posts the whole cost on the acquisition date whatever the year. A
// non-depreciable asset and a current-year asset get no further book lines; a prior-year asset
// gets one pair of lines for each year of its prior schedule.
void bookLines(TAsset &a, JournalEntry &entry, bool currentYear)
{
    Database &db = a.file().db();
    if (a.bookMethod == MethodFullAtPurchase) {
        // A current-year asset's write-off lines carry the depreciation marks; a prior-year
        // asset's carry only the divider on the first line.
        const LineMarks first = currentYear ? kDepreciationDivider : kDivider;
        const LineMarks next = currentYear ? kDepreciation : LineMarks{};
        entry.debit(SideBook, SlotDepreciationExpense, a.cost, a.dateAcquired, first);
        entry.credit(SideBook, SlotAccumulatedDepreciation, a.cost, a.dateAcquired, next);
        AppendHistory(db, {entry.key(), a.seq, a.dateAcquired, kFullAtPurchase, -a.cost, Money(), Money(), Money()});
        return;
    }
    if (a.bookMethod == MethodNonDepreciable || currentYear)
        return;
    const PriorYearsSchedule schedule = BuildPriorYearsSchedule(a.BookScheduleInput(), MakeFinYearContext(a.file().state()));
    for (std::size_t i = 0; i < schedule.entries.size(); ++i) {
        const ScheduleEntry &e = schedule.entries[i];
        Money amount = e.Depreciation;
        // The last year takes up whatever the stored bookPriorDepn differs from the schedule's
        // total, so the posted lines add up to the stored figure. Example: schedule total 900.00
        // and stored 905.50 gives the last year 5.50 more.
        if (i + 1 == schedule.entries.size())
            amount += a.bookPriorDepn - schedule.totals.Depreciation;
        entry.debit(SideBook, SlotDepreciationExpense, amount, e.PeriodEnd, kDivider);
        entry.credit(SideBook, SlotAccumulatedDepreciation, amount, e.PeriodEnd);
        AppendHistory(db, {entry.key(), a.seq, e.PeriodEnd, DepreciationToText(e.PeriodEnd), -amount, Money(), Money(), Money()});
    }
}

void taxLines(TAsset &a, JournalEntry &entry, bool currentYear)
{
    Database &db = a.file().db();
    const LD PU = a.privateUse;
    if (a.taxMethod == MethodFullAtPurchase) {
        // The deductible part is the business share of the limited cost; the rest (private use
        // and a car's cost above the car limit) is unclaimable, so the lines balance to the cent.
        const Money limited = a.LimitedCost();
        // Example: a limited cost of 50,000.00, a cost of 60,000.00 and 20% private use give a
        // deductible 40,000.00, an unclaimable 20,000.00 and a credit of 60,000.00.
        const Money actual = RoundToCents((100 - PU) * limited.toLongDouble() / 100);
        const LineMarks first = currentYear ? kDepreciationDivider : kDivider;
        const LineMarks next = currentYear ? kDepreciation : LineMarks{};
        entry.debit(SideTax, SlotDepreciationExpense, actual, a.dateAcquired, first);
        entry.debit(SideTax, SlotUnclaimableDepreciation, a.cost - actual, a.dateAcquired, next);
        entry.credit(SideTax, SlotAccumulatedDepreciation, a.cost, a.dateAcquired, next);
        // Takes the tax values the acquisition line gave (the limited cost) back to nil.
        UpsertHistory(db, {entry.key(), a.seq, a.dateAcquired, kFullAtPurchase, Money(), -limited, -limited, -limited});
        return;
    }
    // Pooled tax methods get no prior-year depreciation lines from this function.
    if (a.taxMethod == MethodNonDepreciable || a.taxMethod == MethodPooledGeneral || a.taxMethod == MethodPooledLongLife
        || a.taxMethod == MethodPooledSoftware || currentYear)
        return;
    const PriorYearsSchedule schedule = BuildPriorYearsSchedule(a.TaxScheduleInput(), MakeFinYearContext(a.file().state()));
    // The notional figure is the business part plus the private part of each year; the actual
    // figure is the business part only.
    Money sumNotional, sumActual;
    for (const ScheduleEntry &e : schedule.entries) {
        sumNotional += e.Actual + e.PrivatePortion;
        sumActual += e.Actual;
    }
    // The last year takes up what the stored prior figures differ from the schedule.
    const Money dN = a.taxPriorNotionalDepn - sumNotional;
    const Money dA = a.taxPriorActualDepn - sumActual;
    // The private-use difference is whatever of the notional difference the actual difference does
    // not cover.
    const Money dR = dN - dA;
    Money runningReduction;
    for (std::size_t i = 0; i < schedule.entries.size(); ++i) {
        const ScheduleEntry &e = schedule.entries[i];
        const bool last = i + 1 == schedule.entries.size();
        const Money n = last ? dN : Money();
        const Money act = last ? dA : Money();
        const Money r = last ? dR : Money();
        // The book column stays zero; the notional, actual and private columns fall by that year's
        // figures, and the last year also by the differences.
        UpsertHistory(db, {entry.key(), a.seq, e.PeriodEnd, DepreciationToText(e.PeriodEnd), Money(),
                           -(e.Actual + e.PrivatePortion + n), -(e.Actual + act), -(e.PrivatePortion + r)});
        const Money credit = e.Depreciation + n;
        runningReduction += e.Reduction;
        // Once any reduction has built up, including in earlier years, the debit splits into the
        // deductible part and the unclaimable rest. Until then the whole credit is expense.
        if (!runningReduction.isZero()) {
            const Money deductible = RoundToCents(e.Actual + act);
            entry.debit(SideTax, SlotDepreciationExpense, deductible, e.PeriodEnd, kDivider);
            entry.debit(SideTax, SlotUnclaimableDepreciation, credit - deductible, e.PeriodEnd);
        } else {
            entry.debit(SideTax, SlotDepreciationExpense, credit, e.PeriodEnd, kDivider);
        }
        entry.credit(SideTax, SlotAccumulatedDepreciation, credit, e.PeriodEnd);
    }
}

} // namespace

// A preview writes no transaction row or history and builds the journal under key 0; a save
// inserts the acquisition row first so that the journal and history lines refer to its key.
void PostAcquisition(TAsset &a, PostingAccounts &accounts, bool preview)
{
    Database &db = a.file().db();
    std::int64_t key = 0;
    if (!preview) {
        TransactionRowWriter row(a.seq, TranAcquisition, TransactionTypeName(TranAcquisition), a.dateAcquired);
        row.set("Transaction_Acq_Cost", a.costDisplayed);
        row.set("Transaction_Acq_Book_Prior", a.bookPriorDepn);
        row.set("Transaction_Acq_Book_WDV", a.bookOwdv);
        row.set("Transaction_Acq_Tax_Prior_N", a.taxPriorNotionalDepn);
        row.set("Transaction_Acq_Tax_Prior_A", a.taxPriorActualDepn);
        row.set("Transaction_Acq_Tax_WDV_N", a.taxNotionalOwdv);
        row.set("Transaction_Acq_Tax_WDV_A", a.taxActualOwdv);
        row.set("Transaction_Tax_Code", a.tax.key != 0 ? a.tax.code : QString());
        row.set("Transaction_Tax_Inclusive", a.taxInclusive);
        row.set("Transaction_Tax_Amount", a.taxValue);
        key = row.insert(db);
        const Money limited = a.LimitedCost();
        // History starts with the cost in the book column and the limited cost in each tax column;
        // later lines subtract from these.
        AppendHistory(db, {key, a.seq, a.dateAcquired, TransactionTypeName(TranAcquisition), a.cost, limited, limited,
                           limited});
    }
    JournalEntry entry(db, accounts, key);
    // Both sides post the same acquisition: the gross cost less GST to assets at cost and the GST
    // to taxes paid, against the bank. Unclaimable GST then moves from taxes paid back into assets
    // at cost.
    const Money gross = a.GrossCost();
    for (int side : {int(SideBook), int(SideTax)}) {
        entry.header(side, a.dateAcquired);
        entry.debit(side, SlotAssetsAtCost, gross - a.gstAmount, a.dateAcquired, kDivider);
        entry.debit(side, SlotTaxesPaid, a.gstAmount, a.dateAcquired);
        entry.credit(side, SlotBank, gross, a.dateAcquired);
        entry.debit(side, SlotAssetsAtCost, a.unclaimableGst, a.dateAcquired, kDivider);
        entry.credit(side, SlotTaxesPaid, a.unclaimableGst, a.dateAcquired);
        if (side == SideBook)
            bookLines(a, entry, !a.IsPriorYearAsset());
        else
            taxLines(a, entry, !a.IsPriorYearAsset());
    }
}

// Posts nothing unless the asset is pooled into a known pool type. As in PostAcquisition, a
// preview inserts no row and uses key 0.
void PostPoolAssignment(TAsset &a, PostingAccounts &accounts, bool preview)
{
    if (!a.pooled || !IsPoolType(a.poolType))
        return;
    Database &db = a.file().db();
    const OpenFileState &state = a.file().state();
    const int type = assignmentType(a.poolType);
    const QString text = TransactionTypeName(type);
    std::int64_t key = 0;
    if (!preview) {
        TransactionRowWriter row(a.seq, type, text, a.datePooled);
        row.set("Transaction_Date_Pooled", a.datePooled);
        row.set("Transaction_Amount_Pooled", a.amountPooled);
        key = row.insert(db);
    }
    JournalEntry entry(db, accounts, key);
    const Day on = a.datePooled;
    // The tax-side cost of the asset: the gross cost net of claimable GST.
    const Money base = a.GrossCost() - a.gstAmount + a.unclaimableGst;
    entry.header(SideTax, on);

    // A software pool takes the asset's whole cost, with no first-year depreciation and no private
    // or non-depreciable split.
    if (a.poolType == PoolSoftware) {
        entry.debit(SideTax, SlotSoftwarePool, a.cost, on, kDivider);
        entry.credit(SideTax, SlotAssetsAtCost, a.cost, on);
        PostPoolMovement(db, key, a.PooledYear(), PoolSoftware, a.cost, Money(), Money(), Money());
        AppendHistory(db, {key, a.seq, on, text, Money(), -a.cost, -a.cost, -a.cost});
        return;
    }

    const PoolSlots poolSlot = PoolSlotsOf(a.poolType);
    const auto [rate1, rate2] = poolRates(a.file().settings(), a.poolType);
    const bool currentYear = !a.IsPriorYearAsset();
    int poolYear = state.CurrentYear;
    Money opening; // depreciation the asset had before it entered the low-value pool
    Money rate = rate1;
    // A prior-year asset entering the low-value pool carries its prior notional depreciation out
    // of accumulated depreciation and uses the second-year rate. Other prior-year assets post to
    // the pool year of their pooling. Current-year assets use the current year and the first rate.
    if (!currentYear && a.poolType == PoolLowValue) {
        opening = a.taxPriorNotionalDepn;
        rate = rate2;
    } else if (!currentYear) {
        poolYear = a.PooledYear();
    }
    // The part of the pooled base that is not pooled goes to the pool's private-use account.
    const Money privatePart = a.PooledBase() - a.amountPooled;
    entry.debit(SideTax, SlotAccumulatedDepreciation, opening, on, kDivider);
    entry.debit(SideTax, poolSlot.pool, a.amountPooled, on, opening.isZero() ? kDivider : LineMarks{});
    entry.debit(SideTax, poolSlot.privateUse, privatePart, on);
    // Whatever of the base the other debits do not take goes to non-depreciable assets, so the
    // debits equal the credit. Example: base 10,000, opening 0, pooled 8,000, private 1,000 leaves
    // 1,000.
    entry.debit(SideTax, SlotNonDepreciableAssets, base - (opening + a.amountPooled + privatePart), on);
    entry.credit(SideTax, SlotAssetsAtCost, base, on);
    const bool reformRule = MotorVehicleReformRule(a.group.groupType, state.CurrentYear, state.LastMonth, on);
    // First-year depreciation of the pooled amount at the chosen rate; MotorVehicleReformRule
    // decides from the group type, the current year and the pool date which rule
    // PoolFirstYearDepreciation applies.
    const Money firstYear = PoolFirstYearDepreciation(a.amountPooled, rate, reformRule);
    entry.debit(SideTax, poolSlot.depreciation, firstYear, on, kDepreciationDivider);
    entry.credit(SideTax, poolSlot.pool, firstYear, on, kDepreciation);

    if (IsSbePool(a.poolType)) {
        const SbePoolEntry pool = SbePoolEntryFor(db, a.poolType, a.amountPooled, poolYear, a.group.groupType, on);
        // The depreciation of the earlier years since the pooled one, each at its year's end,
        // so that the pool account opens this year at the pool's opening balance; and this
        // year's on that opening balance, on the year's first day as the rollover posts it, so
        // that the account closes the year at the pool's closing balance.
        for (const SbePoolYear &y : pool.laterYears) {
            // Only years up to the current one are posted; later years of the pool entry are
            // skipped.
            if (y.year > state.CurrentYear)
                continue;
            // Earlier years post on their own year's last day; the current year posts on its first
            // day.
            const Day on = y.year == state.CurrentYear ? state.FinYearStart
                                                       : FinYearEndFor(FinYearStartFor(y.year, state.LastMonth));
            entry.debit(SideTax, poolSlot.depreciation, y.depreciation, on, kDepreciationDivider);
            entry.credit(SideTax, poolSlot.pool, y.depreciation, on, kDepreciation);
        }
        PostSbePoolEntry(db, key, a.poolType, pool);
        AppendHistory(db, {key, a.seq, on, text, Money(), -a.amountPooled, -a.amountPooled, -a.amountPooled});
    } else {
        // The low-value pool movement carries the pooled amount rounded to cents and the
        // first-year depreciation.
        PostPoolMovement(db, key, poolYear, PoolLowValue, RoundToCents(a.amountPooled), Money(), firstYear, Money());
        // A current-year asset removes its cost from each tax column; a prior-year asset removes
        // its notional and actual written-down values and its adjustable value.
        if (currentYear)
            AppendHistory(db, {key, a.seq, on, text, Money(), -a.cost, -a.cost, -a.cost});
        else
            AppendHistory(db, {key, a.seq, on, text, Money(), -a.taxNotionalOwdv, -a.taxActualOwdv, -a.AdjustableValue()});
    }
}

// The pair of hooks every asset takes: the acquisition posting first, then the pool assignment.
AssetPosting DefaultAssetPosting()
{
    return {PostAcquisition, PostPoolAssignment};
}

} // namespace fx
