// The pools at the year end: the low-value pool depreciated into the new year and the
// low-cost assets put into it, the general and long-life SBE pools depreciated, written off
// or (in the 2012 reform's first year) merged and opened for the new year, and the software
// pool's rows moved on a year.
#include "depreciation/depreciationstore.h"
#include "ledger/history.h"
#include "ledger/posting.h"
#include "ledger/tax.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "yearend/rollovercontext.h"

namespace fx {
namespace {

using LD = long double;

// rate % of an amount, to the cent.
Money percentOf(Money rate, Money amount)
{
    return RoundToCents(rate.toLongDouble() * amount.toLongDouble() / 100);
}

// One pool-depreciation transaction of the rollover: the pool's expense debited and the pool
// credited on the tax side, both lines depreciation.
std::int64_t postPoolDepreciation(RolloverContext &c, int type, const QString &text, Day on, PostingSlot expenseSlot,
                                  PostingSlot poolSlot, Money amount)
{
    const std::int64_t key = c.appendTransaction(0, type, text, on);
    JournalEntry entry(c.db, c.accounts, key);
    entry.header(SideTax, on);
    entry.debit(SideTax, expenseSlot, amount, on, kDepreciationDivider);
    entry.credit(SideTax, poolSlot, amount, on, kDepreciation);
    return key;
}

// Step 3, "Classify Low-Value Assets for pool": a low-cost asset marked to be pooled whose
// notional value at the year end is below the limit enters the low-value pool on the new
// year's first day (its row follows in step 8).
void classifyLowCostAssets(RolloverContext &c)
{
    c.label(QStringLiteral("Classify Low-Value Assets for pool"));
    const QString where = QStringLiteral(" WHERE a.Asset_Sold = 0 AND a.Asset_Written_Off = 0 AND a.Asset_Pooled = 0"
                                         " AND a.Asset_Pooled_In_Future = 1");
    const int count = int(c.db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset a") + where));
    Statement s = c.db.prepare(RolloverAssetSelect() + where + QStringLiteral(" ORDER BY a.Asset_Seq"));
    const QString text = TransactionTypeName(TranAssignLowValuePool);
    const Day on = c.newYearStart;
    RolloverAsset a;
    for (int i = 0; s.next(); ++i) {
        ReadRolloverAsset(s, a);
        c.detail(i, count, a.description);
        const TaxDepreciationResult r = TaxToDate(c, a, c.yearEnd);
        const Money nW = r.NotionalWdv;
        if (!(nW < c.choices.poolingLimit))
            continue;
        const LD PU = a.values.privateUse;
        LoadGroupAccounts(c.db, c.accounts, a.values.groupSeq);
        const Money pooled = RoundToCents(nW.toLongDouble() - PU * nW.toLongDouble() / 100);
        const std::int64_t key = c.appendTransaction(a.values.seq, TranAssignLowValuePool, text, on,
                                                     {{"Transaction_Acq_Tax_WDV_N", pooled},
                                                      {"Transaction_Date_Pooled", on},
                                                      {"Transaction_Amount_Pooled", pooled}});
        const Money privatePart = Money::fromLongDouble(RoundToCents(PU * nW.toLongDouble()).toLongDouble() / 100);
        const Money prior = a.taxPriorDepn + r.FullDepreciation;
        const Money cost = a.values.cost;
        const Money depreciation =
            RoundToCents(c.choices.poolRates[1].toLongDouble() / 100 * (100 - PU) * nW.toLongDouble() / 100);
        JournalEntry entry(c.db, c.accounts, key);
        entry.header(SideTax, on);
        entry.debit(SideTax, SlotAccumulatedDepreciation, prior, on, kDivider);
        entry.debit(SideTax, SlotLowValuePool, cost - prior - privatePart, on);
        entry.debit(SideTax, SlotLowValuePrivate, privatePart, on);
        entry.credit(SideTax, SlotAssetsAtCost, cost, on);
        entry.debit(SideTax, SlotLowValueDepreciation, depreciation, on, kDepreciationDivider);
        entry.credit(SideTax, SlotLowValuePool, depreciation, on, kDepreciation);
        PostPoolMovement(c.db, key, c.newYear, PoolLowValue, pooled, Money(), depreciation, Money());
        // The reduction is the private-use part, as on the other pooling lines.
        AppendHistory(c.db, {key, a.values.seq, on, text, Money(), -nW, -r.ActualWdv, -(nW - pooled)});
    }
}

// Opening balance plus movements before and after depreciation of an SBE pool's year.
struct SbePoolBalance
{
    Money beforeDepreciation;
    Money closing;
};
SbePoolBalance sbePoolBalance(Database &db, int poolType, int year)
{
    SbePoolBalance b;
    // Table and column names come from the pool type, never from input.
    const QString table = PoolLedgerTable(poolType);
    const QString p = table.mid(3) + u'_';
    Statement s = db.prepare(QStringLiteral("SELECT %1Open_Balance + %1Adjustments + %1Assets_Pooled - %1Sales,"
                                            " %1Depreciation FROM %2 WHERE %1Fin_Year = ?")
                                 .arg(p, table));
    s.bind(1, year);
    if (s.next()) {
        b.beforeDepreciation = s.toMoney(0);
        b.closing = b.beforeDepreciation - s.toMoney(1);
    }
    return b;
}

bool generalPoolWrittenOff(const RolloverContext &c)
{
    return c.choices.generalPoolFull
           && c.generalBeforeDepreciation
                  < FullDepreciationLimit(c.yearEnd, c.sbeAtOpening, c.opened.countryIndex);
}

bool longLifePoolWrittenOff(const RolloverContext &c)
{
    return c.choices.longLifePoolFull && c.longLifeBeforeDepreciation < Money::fromUnits(1000);
}

// The closing year's pool falls below its threshold with its Full flag set: the year's
// depreciation takes the closing balance. Posted on the year's last day (with the closing
// year's entries) so the pool account and the ledger agree.
void writeOffClosingPool(RolloverContext &c, int poolType, Money closing)
{
    const bool general = poolType == PoolGeneral;
    if (!closing.isZero()) {
        const std::int64_t key =
            general ? postPoolDepreciation(c, TranEoyGeneralPoolDepreciation, QStringLiteral("EOY General Pool Write-Off"),
                                           c.yearEnd, SlotGeneralDepreciation, SlotGeneralPool, closing)
                    : postPoolDepreciation(c, TranEoyLongLifePoolDepreciation,
                                           QStringLiteral("EOY Long Life Pool Write-Off"), c.yearEnd,
                                           SlotLongLifeDepreciation, SlotLongLifePool, closing);
        c.journalPoolMovement(key, c.closingYear, poolType, Money(), closing);
    }
    if (general)
        c.db.exec(QStringLiteral("UPDATE tblGeneralPooling SET GeneralPooling_Depreciation = GeneralPooling_Depreciation + ?"
                                 " WHERE GeneralPooling_Fin_Year = ?"),
                  {closing, c.closingYear});
    else
        c.db.exec(QStringLiteral("UPDATE tblLongLifePooling SET LongLifePooling_Depreciation = LongLifePooling_Depreciation + ?"
                                 " WHERE LongLifePooling_Fin_Year = ?"),
                  {closing, c.closingYear});
}

// The first year of the 2012 reform: the long-life pool closes and its closing value moves
// into the general pool, where it is depreciated at the general rate; its assets become
// general pool assets. A long-life pool written off in the closing year has nothing to move.
void mergeLongLifePool(RolloverContext &c)
{
    const Day on = c.newYearStart;
    if (!longLifePoolWrittenOff(c)) {
        const Money T = c.longLifeClosing;
        c.transferred = T;
        const std::int64_t from = c.appendTransaction(0, TranPoolAdjustment,
                                                      QStringLiteral("Transfer closing value from Long Life Pool"), on);
        c.journalPoolMovement(from, c.newYear, PoolGeneral, T, Money());
        // The value moves between the two pool accounts too.
        JournalEntry entry(c.db, c.accounts, from);
        entry.header(SideTax, on);
        entry.debit(SideTax, SlotGeneralPool, T, on, kDivider);
        entry.credit(SideTax, SlotLongLifePool, T, on);
        const std::int64_t to =
            c.appendTransaction(0, TranPoolAdjustment, QStringLiteral("Transfer closing value to General Pool"), on);
        c.journalPoolMovement(to, c.newYear, PoolLongLife, -T, Money());
        const Money TD = percentOf(c.choices.generalPoolRates[2], T);
        c.generalDepreciation += TD;
        const std::int64_t depreciation =
            postPoolDepreciation(c, TranEoyGeneralPoolDepreciation, QStringLiteral("Depreciation of transferred assets"),
                                 on, SlotGeneralDepreciation, SlotGeneralPool, TD);
        c.journalPoolMovement(depreciation, c.newYear, PoolGeneral, Money(), TD);
    }
    c.db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pool_Type = ?, Asset_Tax_Depreciation_Method = ? WHERE Asset_Pool_Type = ?"),
              {int(PoolGeneral), int(MethodPooledGeneral), int(PoolLongLife)});
    c.longLifeDepreciation = Money();
}

// Step 4: the SBE pools of the closing year are depreciated into the new year.
void closingYearSbePools(RolloverContext &c)
{
    const Day on = c.newYearStart;
    const SbePoolBalance general = sbePoolBalance(c.db, PoolGeneral, c.closingYear);
    c.generalBeforeDepreciation = general.beforeDepreciation;
    c.generalClosing = general.closing;
    if (!generalPoolWrittenOff(c)) {
        c.generalDepreciation = percentOf(c.choices.generalPoolRates[2], c.generalClosing);
        const std::int64_t key =
            postPoolDepreciation(c, TranEoyGeneralPoolDepreciation, QStringLiteral("EOY General Pool Depreciation"), on,
                                 SlotGeneralDepreciation, SlotGeneralPool, c.generalDepreciation);
        c.journalPoolMovement(key, c.newYear, PoolGeneral, Money(), c.generalDepreciation);
    }
    const SbePoolBalance longLife = sbePoolBalance(c.db, PoolLongLife, c.closingYear);
    c.longLifeBeforeDepreciation = longLife.beforeDepreciation;
    c.longLifeClosing = longLife.closing;

    // Car limit and luxury-car-tax thresholds in force in the new year.
    c.db.exec(QStringLiteral("UPDATE tblTax SET Tax_Car_Limit = ? WHERE Tax_Type = ?"), {CarLimitFor(on), int(TaxLct)});
    c.db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold = ? WHERE Tax_Type = ?"),
              {LctThresholdFor(false, on), int(TaxLct)});
    c.db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold_E = ? WHERE Tax_Type = ?"),
              {LctThresholdFor(true, on), int(TaxLct)});

    if (c.thisYear.reform2012 || !c.nextYear.reform2012) {
        if (!longLifePoolWrittenOff(c)) {
            c.longLifeDepreciation = percentOf(c.choices.longLifePoolRates[2], c.longLifeClosing);
            const std::int64_t key =
                postPoolDepreciation(c, TranEoyLongLifePoolDepreciation, QStringLiteral("EOY Long Life Pool Depreciation"),
                                     on, SlotLongLifeDepreciation, SlotLongLifePool, c.longLifeDepreciation);
            c.journalPoolMovement(key, c.newYear, PoolLongLife, Money(), c.longLifeDepreciation);
        }
        c.transferred = Money();
    } else {
        mergeLongLifePool(c);
    }
}

// The new year's row of an SBE pool: its opening balance, adjustments and depreciation.
void openSbePoolYear(RolloverContext &c, int poolType, Money open, Money adjustments, Money depreciation)
{
    // Table and column names come from the pool type, never from input.
    const QString table = PoolLedgerTable(poolType);
    c.db.exec(QStringLiteral("INSERT INTO %1 (%2Fin_Year, %2Open_Balance, %2Assets_Pooled, %2Adjustments, %2Depreciation,"
                             " %2Sales) VALUES (?, ?, 0, ?, ?, 0)")
                  .arg(table, table.mid(3) + u'_'),
              {c.newYear, open, adjustments, depreciation});
}

// Step 5: the new year's rows open with the closing balances (nothing for a pool written
// off) and hold the new year's depreciation of them.
void newYearSbePools(RolloverContext &c)
{
    if (generalPoolWrittenOff(c)) {
        writeOffClosingPool(c, PoolGeneral, c.generalClosing);
        c.generalClosing = Money();
    }
    openSbePoolYear(c, PoolGeneral, c.generalClosing, c.transferred, c.generalDepreciation);
    if (longLifePoolWrittenOff(c)) {
        writeOffClosingPool(c, PoolLongLife, c.longLifeClosing);
        c.longLifeClosing = Money();
    }
    openSbePoolYear(c, PoolLongLife, c.longLifeClosing, -c.transferred, c.longLifeDepreciation);
}

} // namespace

// Step 3.
void RolloverLowValuePool(RolloverContext &c)
{
    if (!c.nextYear.lowValuePool)
        return;
    Money closing, depreciation;
    if (c.thisYear.lowValuePool) {
        closing = Max(c.db.ScalarAmount(QStringLiteral("SELECT Pooling_Open_Balance + Pooling_Assets_Pooled"
                                                       " - Pooling_Depreciation - Pooling_Sales FROM tblPooling"
                                                       " WHERE Pooling_Fin_Year = ?"),
                                        {c.closingYear}),
                      Money());
        depreciation = percentOf(c.choices.poolRates[2], closing);
    }
    c.db.exec(QStringLiteral("INSERT INTO tblPooling (Pooling_Fin_Year, Pooling_Open_Balance, Pooling_Depreciation)"
                             " VALUES (?, ?, 0)"),
              {c.newYear, closing});
    if (depreciation > Money()) {
        const std::int64_t key = postPoolDepreciation(c, TranEoyPoolDepreciation, QStringLiteral("EOY Pool Depreciation"),
                                                      c.newYearStart, SlotLowValueDepreciation, SlotLowValuePool,
                                                      depreciation);
        PostPoolMovement(c.db, key, c.newYear, PoolLowValue, Money(), Money(), depreciation, Money());
    }
    c.db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Depreciation_Method = ? WHERE Asset_Tax_Depreciation_Method = ?"
                             " AND Asset_Pooled = 1"),
              {int(MethodPooledLowValue), int(MethodDiminishingValue)});
    classifyLowCostAssets(c);
}

// Steps 4 and 5.
void RolloverSbePools(RolloverContext &c)
{
    if (c.thisYear.sbe)
        closingYearSbePools(c);
    if (c.nextYear.sbe)
        newYearSbePools(c);
}

// Step 6: every software row moves on a year in the pool, with the depreciation of its new
// year at its own rate, journaled on the new year's first day; the new year's row opens with
// the wizard's rates.
void RolloverSoftwarePool(RolloverContext &c)
{
    if (!c.nextYear.softwarePool)
        return;
    const Day on = c.newYearStart;
    c.db.exec(QStringLiteral("UPDATE tblSoftwarePooling SET SoftwarePooling_Year_In_Pool = 4 WHERE SoftwarePooling_Year_In_Pool = 3"));
    const std::int64_t key =
        c.appendTransaction(0, TranEoySoftwarePoolDepreciation, QStringLiteral("EOY Software Pool Depreciation"), on);

    // Rows in their first, second and third year take the depreciation of the next.
    struct Row
    {
        int year;
        int yearInPool;
        Money depreciation;
    };
    std::vector<Row> rows;
    {
        Statement s = c.db.prepare(QStringLiteral(
            "SELECT SoftwarePooling_Fin_Year, SoftwarePooling_Year_In_Pool, SoftwarePooling_Assets_Pooled,"
            " SoftwarePooling_Year_2_Rate, SoftwarePooling_Year_3_Rate, SoftwarePooling_Year_4_Rate"
            " FROM tblSoftwarePooling WHERE SoftwarePooling_Year_In_Pool BETWEEN 0 AND 2"
            " ORDER BY SoftwarePooling_Year_In_Pool DESC, SoftwarePooling_Fin_Year"));
        while (s.next()) {
            const int yearInPool = int(s.toInt(1));
            rows.push_back({int(s.toInt(0)), yearInPool, percentOf(s.toMoney(3 + yearInPool), s.toMoney(2))});
        }
    }
    JournalEntry entry(c.db, c.accounts, key);
    bool headerWritten = false;
    for (int k = 2; k <= 4; ++k) {
        Money v;
        for (const Row &r : rows)
            v += r.yearInPool == k - 2 ? r.depreciation : Money();
        if (!(v > Money()))
            continue;
        if (!headerWritten)
            entry.header(SideTax, on);
        headerWritten = true;
        entry.debit(SideTax, SlotSoftwareDepreciation, v, on, kDepreciationDivider);
        entry.credit(SideTax, SlotSoftwarePool, v, on, kDepreciation);
    }
    // Highest first, so no row moves twice.
    static const char *const kDepreciationColumn[] = {"SoftwarePooling_Depreciation_2", "SoftwarePooling_Depreciation_3",
                                                      "SoftwarePooling_Depreciation_4"};
    for (const Row &r : rows)
        c.db.exec(QStringLiteral("UPDATE tblSoftwarePooling SET %1 = ?, SoftwarePooling_Year_In_Pool = ?"
                                 " WHERE SoftwarePooling_Fin_Year = ?")
                      .arg(QLatin1String(kDepreciationColumn[r.yearInPool])),
                  {r.depreciation, r.yearInPool + 1, r.year});

    const auto &rates = c.choices.softwarePoolRates;
    c.db.exec(QStringLiteral("INSERT INTO tblSoftwarePooling (SoftwarePooling_Fin_Year, SoftwarePooling_Year_In_Pool,"
                             " SoftwarePooling_Depreciation_1, SoftwarePooling_Depreciation_2, SoftwarePooling_Depreciation_3,"
                             " SoftwarePooling_Depreciation_4, SoftwarePooling_Year_1_Rate, SoftwarePooling_Year_2_Rate,"
                             " SoftwarePooling_Year_3_Rate, SoftwarePooling_Year_4_Rate) VALUES (?, 0, 0, 0, 0, 0, ?, ?, ?, ?)"),
              {c.newYear, rates[0], rates[1], rates[2], rates[3]});
}

} // namespace fx
