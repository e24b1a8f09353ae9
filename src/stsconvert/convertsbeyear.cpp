// Part of the conversion for a file whose current year is under the SBE rules: the year's
// settings, lives and transactions rebuilt, old assets moved into the SBE pools (STS) or
// small assets into the low-value pool (Non-STS), and this year's assets posted afresh.
#include "stsconvert/conversionparts.h"

#include "ledger/journalentry.h"
#include "ledger/tax.h"
#include "migrations/migrationsteps.h"
#include "pools/pools.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionchoices.h"
#include "stsconvert/conversionfile.h"
#include "stsconvert/conversionlists.h"

#include <cmath>

namespace fx {
namespace {

using LD = long double;

// The history description used both to find and to write full-depreciation lines, so it must match
// the stored text exactly.
const QString kFullAtPurchase = QStringLiteral("Full Depreciation at Purchase");

// Casts a row key to long long, the type every key is passed as in the parameter lists below.
long long key(std::int64_t k)
{
    return static_cast<long long>(k);
}

// The slots and figures of one pool as the conversion posts into it.
struct PoolPosting
{
    // The pool type with the tax method and transaction type that go with it; the three slots take
    // the private part, the pooled balance and the pool's depreciation.
    int poolType;
    int method;
    int transactionType;
    QString description;
    PostingSlot privateSlot;
    PostingSlot poolSlot;
    PostingSlot depreciationSlot;
};

// Any type other than General or Long Life falls to the low-value pool. poolOldAssets only passes
// those two, and postYearAssets skips no pool and Software before calling.
PoolPosting poolPosting(int poolType)
{
    switch (poolType) {
    case PoolGeneral:
        return {PoolGeneral, MethodPooledGeneral, TranAssignGeneralPool, QStringLiteral("Assign Asset to General STS Pool"),
                SlotGeneralPrivate, SlotGeneralPool, SlotGeneralDepreciation};
    case PoolLongLife:
        return {PoolLongLife, MethodPooledLongLife, TranAssignLongLifePool,
                QStringLiteral("Assign Asset to Long Life STS Pool"), SlotLongLifePrivate, SlotLongLifePool,
                SlotLongLifeDepreciation};
    default:
        return {PoolLowValue, MethodPooledLowValue, TranAssignLowValuePool, QStringLiteral("Assign Asset to Low-Value Pool"),
                SlotLowValuePrivate, SlotLowValuePool, SlotLowValueDepreciation};
    }
}

// A new transaction row of the converted structure; its key.
std::int64_t appendTransaction(Database &db, std::int64_t asset, int type, const QString &description, Day date,
                               std::initializer_list<std::pair<const char *, SqlParam>> values = {})
{
    // The four fixed columns are always written; each extra pair adds its column name and one more
    // '?', e.g. two extras give six columns and six marks. The names go into the SQL text as
    // given. Returns the inserted row's key.
    QString columns = QStringLiteral("Transaction_Asset_Seq, Transaction_Type, Transaction_Description, Transaction_Date");
    QString marks = QStringLiteral("?, ?, ?, ?");
    SqlParams params{key(asset), type, description, date};
    for (const auto &[column, value] : values) {
        columns += QStringLiteral(", ") + QString::fromLatin1(column);
        marks += QStringLiteral(", ?");
        params.push_back(value);
    }
    db.exec(QStringLiteral("INSERT INTO tblTransaction (%1) VALUES (%2)").arg(columns, marks), params);
    return db.lastInsertId();
}

// The business share of an amount: (100 - private use) per cent, to the cent.
Money businessShare(Money amount, double privateUse)
{
    // Worked in long double and then rounded, e.g. 1,000.00 at 25 per cent private use gives
    // 750.00.
    return RoundToCents((100 - LD(privateUse)) * amount.toLongDouble() / 100);
}

void writeSettings(ConversionContext &c)
{
    Database &db = c.db;
    const ConversionChoices &k = c.choices;
    // The STS flag is written in either case; the pool limits and rates written next depend on it.
    db.exec(QStringLiteral("UPDATE tblSystem SET System_STS = ?"), {k.sts});
    if (k.sts) {
        db.exec(QStringLiteral("UPDATE tblSystem SET System_Full_Depreciation_Limit = ?, System_GeneralPool_Limit = ?,"
                               " System_GeneralPool_Rate_1 = ?, System_GeneralPool_Rate_2 = ?, System_GeneralPool_Rate_3 = ?,"
                               " System_GeneralPool_Full = ?, System_LongLifePool_Limit = ?, System_LongLifePool_Rate_1 = ?,"
                               " System_LongLifePool_Rate_2 = ?, System_LongLifePool_Rate_3 = ?,"
                               " System_LongLifePool_Full = ?"),
                {k.stsFullLimit, k.generalPoolLimit, k.generalPoolRates[0], k.generalPoolRates[1], k.generalPoolRates[2],
                 k.generalPoolFull, k.generalPoolLimit, k.longLifePoolRates[0], k.longLifePoolRates[1],
                 k.longLifePoolRates[2], k.longLifePoolFull});
    } else {
        // Without STS the low-cost pooling starts in the year being converted.
        db.exec(QStringLiteral("UPDATE tblSystem SET System_Full_Depreciation_Limit = ?, System_Pooling_Start_Year = ?,"
                               " System_Pooling = ?, System_Pooling_Limit = ?, System_Pool_Rate_1 = ?,"
                               " System_Pool_Rate_2 = ?, System_Pool_Rate_3 = ?"),
                {k.nonStsFullLimit, c.values.year, k.pooling, k.lowCostPoolLimit, k.lowCostPoolRates[0],
                 k.lowCostPoolRates[1], k.lowCostPoolRates[2]});
    }
    // Software pool rates are written whether or not STS is chosen.
    db.exec(QStringLiteral("UPDATE tblSystem SET System_SoftwarePooling_Year_1_Rate = ?, System_SoftwarePooling_Year_2_Rate = ?,"
                           " System_SoftwarePooling_Year_3_Rate = ?, System_SoftwarePooling_Year_4_Rate = ?"),
            {k.softwarePoolRates[0], k.softwarePoolRates[1], k.softwarePoolRates[2], k.softwarePoolRates[3]});
}

// A small business's rate assets keep their lives as effective-life lines from the start of
// the year.
void addLifeLines(ConversionContext &c)
{
    // Both lines start at the year start and take the asset's lives as the rate-asset list gives
    // them, read with the general pool limit.
    const Day fys = c.values.finYearStart;
    for (const ConversionAsset &a :
         LoadConversionList(c.db, ConversionList::RateAssets, c.values, {c.choices.generalPoolLimit, {}})) {
        // Side 0 is the book life and side 1 the tax life.
        for (const auto &[side, life] : {std::pair{0, a.bookLife}, std::pair{1, a.taxLife}}) {
            const int years = int(std::floor(life));
            // Months come from the life rounded to whole months: 7.5 years gives 7 years and 90 %
            // 12 = 6 months, so the line runs to the year start plus 7 years and then 6 months.
            const int months = int(std::lround(life * 12)) % 12;
            const Day to = AddPeriod(PeriodMonths, months, AddPeriod(PeriodYears, years, fys));
            c.db.exec(QStringLiteral("INSERT INTO tblLife (Life_Book_Tax, Life_Asset_Seq, Life_From, Life_To, Life_Effective,"
                                     " Life_Years) VALUES (?, ?, ?, ?, ?, ?)"),
                      {side, key(a.seq), fys, to, fys, life});
        }
    }
}

// This year's transactions are posted afresh from the assets; the low-value pool assignment
// of an older asset stays, moved to the tax side.
void rebuildYearTransactions(ConversionContext &c)
{
    Database &db = c.db;
    struct Row
    {
        std::int64_t transaction;
        int type;
        bool scanned;
        std::int64_t asset;
        Day acquired;
        std::int64_t group;
        int taxMethod;
    };
    std::vector<Row> rows;
    // Every transaction of the year but type 10, with its asset's details; rows are collected
    // first because the loop deletes transactions.
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT t.Transaction_Seq, t.Transaction_Type, a.Asset_Scanned, a.Asset_Seq, a.Asset_Date_Acquired,"
        " a.Asset_Group_Seq, a.Asset_Tax_Depreciation_Method FROM tblTransaction t"
        " INNER JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
        " WHERE t.Transaction_Type <> 10 AND t.Transaction_Date >= ? ORDER BY t.Transaction_Seq"));
    q.bind(1, c.values.finYearStart);
    while (q.next())
        rows.push_back({q.toInt(0), int(q.toInt(1)), q.toBool(2), q.toInt(3), q.toDay(4), q.toInt(5), int(q.toInt(6))});

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        c.detail(int(i + 1), int(rows.size()));
        // Anything but a low-value pool assignment is dropped with its lines; postYearAssets posts
        // the acquisitions again.
        if (r.type != TranAssignLowValuePool) {
            DeleteTransactionWithLines(db, r.transaction);
            continue;
        }
        // Under STS the old low-value assignment goes too, and the asset leaves the pool with its
        // group's tax method.
        if (c.choices.sts) {
            DeleteTransactionWithLines(db, r.transaction);
            const int groupMethod = int(db.ScalarInt(QStringLiteral("SELECT Group_Tax_Method FROM tblGroup WHERE Group_Seq = ?"),
                                                     {key(r.group)}));
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 0, Asset_Date_Pooled = 0, Asset_Pool_Type = 0,"
                                   " Asset_Amount_Pooled = 0, Asset_Pooled_In_Future = 0,"
                                   " Asset_Tax_Depreciation_Method = ? WHERE Asset_Seq = ?"),
                    {groupMethod, key(r.asset)});
            continue;
        }
        // A scanned asset's assignment is dropped and the asset left as it is.
        if (r.scanned) {
            DeleteTransactionWithLines(db, r.transaction);
            continue;
        }
        // Method 4 is set before the test below, which reads the method as loaded with the row.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Depreciation_Method = 4 WHERE Asset_Seq = ?"), {key(r.asset)});
        // An asset of this year is posted afresh with its pool assignment below; keeping the
        // old one as well would pool it twice.
        if (r.taxMethod != MethodPooledLowValue || r.acquired >= c.values.finYearStart) {
            DeleteTransactionWithLines(db, r.transaction);
            continue;
        }
        // A kept assignment of an older asset moves all its lines to the tax side.
        db.exec(QStringLiteral("UPDATE tblJournal SET Journal_Book_Tax = 1 WHERE Journal_Transaction_Seq = ?"),
                {key(r.transaction)});
        const Money pooled = db.ScalarAmount(
            QStringLiteral("SELECT PoolJournal_Pooled FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = ?"),
            {key(r.transaction)});
        struct Line
        {
            std::int64_t seq;
            std::int64_t account;
            Money dr, cr;
            Day date;
            bool divider, depreciation;
        };
        // The old lines are read before the new line is posted, so the list holds only them.
        std::vector<Line> earlier;
        Statement lines = db.prepareOnce(QStringLiteral(
            "SELECT Journal_Seq, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date, Journal_Divider,"
            " Journal_Depreciation FROM tblJournal WHERE Journal_Transaction_Seq = ? ORDER BY Journal_Seq"));
        lines.bind(1, key(r.transaction));
        while (lines.next())
            earlier.push_back({lines.toInt(0), lines.toInt(1), lines.toMoney(2), lines.toMoney(3), lines.toDay(4),
                               lines.toBool(5), lines.toBool(6)});
        // One tax-side line to the low-value pool slot at the year start carries the pooled amount
        // from tblPoolJournal.
        PostJournalLine(db, c.accounts,
                        {false, SideTax, SlotLowValuePool, false, c.values.finYearStart, Money(), pooled, r.transaction});
        // Each old line with an amount is inserted again as a tax-side row and its original
        // deleted; a line zero on both sides is skipped and stays as it was.
        for (const Line &l : earlier) {
            if (l.dr.isZero() && l.cr.isZero())
                continue;
            db.exec(QStringLiteral("INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR,"
                                   " Journal_CR, Journal_Date, Journal_Divider, Journal_Depreciation, Journal_Book_Tax)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                    {key(r.transaction), key(l.account), l.dr, l.cr, l.date, l.divider, l.depreciation});
            db.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Seq = ?"), {key(l.seq)});
        }
    }
}

// An old asset as poolOldAssets reads it; selectedLongLife is a positive
// Asset_Acquisition_Acc_Seq, the column ConvertSbeYear clears for every asset at the end.
struct PoolableAsset
{
    std::int64_t seq;
    std::int64_t group;
    int groupType;
    Money cost;
    double privateUse;
    double taxLife;
    bool selectedLongLife;
    Money notionalOwdv, actualOwdv, taxPrior;
};

// Full depreciation at purchase is not allowed at 1,000.00 or more under STS.
void undoFullDepreciationAtOrOver1000(ConversionContext &c)
{
    // Asset_WDV_Book is cleared on every asset and then set to 1.00 as a mark on this year's
    // detail assets costing 1,000.00 or more under tax method 3.
    Database &db = c.db;
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book = 0"));
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book = ? WHERE ") + kIsDetailAsset
                + QStringLiteral(" AND Asset_Cost >= ?"
                                 " AND Asset_Date_Acquired >= ? AND Asset_Tax_Depreciation_Method = 3"),
            {Money::fromUnits(1), Money::fromUnits(1000), c.values.finYearStart});
    for (const ConversionAsset &a :
         LoadConversionList(db, ConversionList::FullDepreciationOver1000, c.values, {c.choices.generalPoolLimit, {}})) {
        // The asset goes to tax method 0.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Depreciation_Method = 0 WHERE Asset_Seq = ?"), {key(a.seq)});
        const std::int64_t history =
            db.ScalarInt(QStringLiteral("SELECT History_Seq FROM tblHistory WHERE History_Asset_Seq = ?"
                                        " AND History_Description = ? ORDER BY History_Seq LIMIT 1"),
                         {key(a.seq), kFullAtPurchase});
        // Only the first history row with the full-depreciation description is looked at; with
        // none there is nothing more to undo.
        if (history == 0)
            continue;
        // If the book side is also full at purchase, the history row still carries the book figure
        // and keeps it with its tax figures zeroed; otherwise the row goes.
        if (a.bookMethod == MethodFullAtPurchase)
            db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Seq = ?"), {key(history)});
        else
            db.exec(QStringLiteral("UPDATE tblHistory SET History_Notional = 0, History_Actual = 0, History_Reduction = 0"
                                   " WHERE History_Seq = ?"),
                    {key(history)});
    }
}

// Old assets into the General pool (tax life below the pool limit) or, when selected, the
// Long Life pool, at their notional opening value less private use.
void poolOldAssets(ConversionContext &c)
{
    Database &db = c.db;
    const Day fys = c.values.finYearStart;
    std::vector<PoolableAsset> assets;
    // Detail assets acquired before the year start that are not pooled, not under tax method 2 or
    // 3, and neither sold nor written off. The left join keeps assets without a group.
    Statement q = db.prepareOnce(
        QStringLiteral("SELECT a.Asset_Seq, a.Asset_Group_Seq, g.Group_Type, a.Asset_Cost, a.Asset_Private_Use,"
                       " a.Asset_Tax_Depreciation_Life, a.Asset_Acquisition_Acc_Seq, a.Asset_Tax_Notional_OWDV, "
                       "a.Asset_Tax_Actual_OWDV,"
                       " a.Asset_Tax_Prior_Depn FROM tblAsset a LEFT JOIN tblGroup g ON a.Asset_Group_Seq = g.Group_Seq"
                       " WHERE a.")
        + kIsDetailAsset
        + QStringLiteral(
            " AND a.Asset_Pooled = 0 AND a.Asset_Tax_Depreciation_Method NOT IN (2, 3)"
            " AND a.Asset_Sold = 0 AND a.Asset_Written_Off = 0 AND a.Asset_Date_Acquired < ? ORDER BY a.Asset_Seq"));
    q.bind(1, fys);
    while (q.next())
        assets.push_back({q.toInt(0), q.toInt(1), int(q.toInt(2)), q.toMoney(3), q.toReal(4), q.toReal(5), q.toInt(6) > 0,
                          q.toMoney(7), q.toMoney(8), q.toMoney(9)});

    for (std::size_t i = 0; i < assets.size(); ++i) {
        const PoolableAsset &a = assets[i];
        c.detail(int(i + 1), int(assets.size()));
        // Buildings are never pooled.
        if (a.groupType == GroupBuildings)
            continue;
        int poolType = 0;
        // With a pool limit of 25, a tax life of 20 goes to the General pool; a life of 40 goes to
        // Long Life only when selected, otherwise the asset stays out of the pools.
        if (a.taxLife < c.choices.generalPoolLimit)
            poolType = PoolGeneral;
        else if (a.selectedLongLife)
            poolType = PoolLongLife;
        else
            continue;
        const PoolPosting pool = poolPosting(poolType);
        // Old assets take the second rate of the pool, this year's assets (postYearAssets) the
        // first.
        const Money rate = poolType == PoolGeneral ? c.choices.generalPoolRates[1] : c.choices.longLifePoolRates[1];
        LoadGroupAccounts(db, c.accounts, a.group);
        const Money N = a.notionalOwdv;
        const Money A = a.actualOwdv;
        // E.g. a notional value of 10,000.00 at 15 per cent private use: the rounded private share
        // 1,500.00 leaves 8,500.00 pooled, and at a rate of 30 the depreciation is 2,550.00.
        const Money pooled = N - RoundToCents(N.toLongDouble() * a.privateUse / 100);
        // The private part is what is not pooled, so the entry balances to the cent.
        const Money privatePart = N - pooled;
        const Money depreciation = RoundToCents(rate.toLongDouble() / 100 * pooled.toLongDouble());

        // The assignment is dated the year start, on the tax side, and records the pooled amount
        // as its notional value.
        const std::int64_t t = appendTransaction(db, a.seq, pool.transactionType, pool.description, fys,
                                                 {{"Transaction_Book_Tax", 1}, {"Transaction_Acq_Tax_WDV_N", pooled}});
        JournalEntry entry(db, c.accounts, t);
        // The debits add up to the cost: prior depreciation, plus the cost less prior depreciation
        // less the notional value, plus the private part and the pooled part, which together are
        // the notional value.
        entry.header(SideTax, fys);
        entry.debit(SideTax, SlotAccumulatedDepreciation, a.taxPrior, fys, kDivider);
        entry.debit(SideTax, SlotUnclaimableDepreciation, a.cost - a.taxPrior - N, fys);
        entry.debit(SideTax, pool.privateSlot, privatePart, fys);
        entry.debit(SideTax, pool.poolSlot, pooled, fys);
        entry.credit(SideTax, SlotAssetsAtCost, a.cost, fys);
        // The first year's depreciation is taken out of the pool in the same entry.
        entry.debit(SideTax, pool.depreciationSlot, depreciation, fys, kDepreciationDivider);
        entry.credit(SideTax, pool.poolSlot, depreciation, fys, kDepreciation);
        PostPoolMovement(db, t, c.values.year, poolType, pooled, Money(), depreciation, Money());
        // History writes the whole notional value off, and the actual value on the last two
        // figures.
        AppendConvertedHistory(db, t, a.seq, fys, pool.description, Money(), -N, -A, -A);
        // The asset is marked pooled from the year start with the pool's method and the pooled
        // amount.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 1, Asset_Pool_Type = ?, Asset_Tax_Depreciation_Method = ?,"
                               " Asset_Date_Pooled = ?, Asset_Amount_Pooled = ? WHERE Asset_Seq = ?"),
                {poolType, pool.method, fys, pooled, key(a.seq)});
    }
}

// This year's assets under STS: 1,000.00 or more into an SBE pool, less fully depreciated.
void settleYearAssetsSts(ConversionContext &c)
{
    Database &db = c.db;
    // This year's detail assets under tax method 0 or 1, leaving out group type 1; an asset
    // without a group counts as type 0.
    Statement q = db.prepareOnce(
        QStringLiteral("SELECT a.Asset_Seq, a.Asset_Cost, a.Asset_Private_Use, a.Asset_Tax_Depreciation_Life, "
                       "a.Asset_Date_Acquired"
                       " FROM tblAsset a LEFT JOIN tblGroup g ON a.Asset_Group_Seq = g.Group_Seq WHERE a.")
        + kIsDetailAsset
        + QStringLiteral(" AND a.Asset_Date_Acquired >= ? AND COALESCE(g.Group_Type, 0) <> 1"
                         " AND a.Asset_Tax_Depreciation_Method IN (0, 1)"));
    q.bind(1, c.values.finYearStart);
    struct Row
    {
        std::int64_t seq;
        Money cost;
        double privateUse, taxLife;
        Day acquired;
    };
    std::vector<Row> rows;
    while (q.next())
        rows.push_back({q.toInt(0), q.toMoney(1), q.toReal(2), q.toReal(3), q.toDay(4)});
    for (const Row &r : rows) {
        // From 1,000.00 the pool follows the tax life, and the amount pooled is the business share
        // of the cost; e.g. 999.99 instead goes to method 3, unpooled.
        if (r.cost >= Money::fromUnits(1000)) {
            const int poolType = r.taxLife < c.choices.generalPoolLimit ? PoolGeneral : PoolLongLife;
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 1, Asset_Originally_STS = 1, Asset_Date_Pooled = ?,"
                                   " Asset_Pool_Type = ?, Asset_Tax_Depreciation_Method = ?, Asset_Amount_Pooled = ?"
                                   " WHERE Asset_Seq = ?"),
                    {r.acquired, poolType, PoolTaxMethod(poolType), businessShare(r.cost, r.privateUse), key(r.seq)});
        } else {
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 0, Asset_Originally_STS = 1, Asset_Date_Pooled = 0,"
                                   " Asset_Pool_Type = 0, Asset_Tax_Depreciation_Method = 3, Asset_Amount_Pooled = 0"
                                   " WHERE Asset_Seq = ?"),
                    {key(r.seq)});
        }
    }
}

// Clears every pool column and sets the given tax method.
void unpool(Database &db, std::int64_t asset, int method)
{
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 0, Asset_Date_Pooled = 0, Asset_Pool_Type = 0,"
                           " Asset_Amount_Pooled = 0, Asset_Pooled_In_Future = 0, Asset_Tax_Depreciation_Method = ?"
                           " WHERE Asset_Seq = ?"),
            {method, key(asset)});
}

// Pools the business share of the cost, not rounded to the cent, dated on acquisition, as pool
// type -1 with method 4. An asset that is not found is left alone.
void poolInLowValue(Database &db, std::int64_t asset)
{
    Statement q = db.prepareOnce(QStringLiteral("SELECT Asset_Cost, Asset_Private_Use FROM tblAsset WHERE Asset_Seq = ?"));
    q.bind(1, key(asset));
    if (!q.next())
        return;
    const Money amount = Money::fromLongDouble(q.toMoney(0).toLongDouble() * (100 - LD(q.toReal(1))) / 100);
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 1, Asset_Date_Pooled = Asset_Date_Acquired, Asset_Pool_Type = -1,"
                           " Asset_Amount_Pooled = ?, Asset_Pooled_In_Future = 0, Asset_Tax_Depreciation_Method = 4"
                           " WHERE Asset_Seq = ?"),
            {amount, key(asset)});
}

// Non-STS with low-value pooling: small assets of this year into the pool unless selected
// for full depreciation; assets costing exactly 1,000.00 leave it with their new method.
void settleYearAssetsNonSts(ConversionContext &c)
{
    // With pooling off nothing changes.
    if (!c.choices.pooling)
        return;
    Database &db = c.db;
    const ConversionListParameters parameters{c.choices.generalPoolLimit, c.choices.nonStsFullLimit};
    const std::vector<ConversionAsset> under300 = LoadConversionList(db, ConversionList::Under300, c.values, parameters);
    // A large business only takes assets out of the pool: the Equals1000 list back to their own
    // method, and the selected under-300 assets to full depreciation; unselected ones are not
    // touched.
    if (c.values.largeBusiness) {
        for (const ConversionAsset &a : LoadConversionList(db, ConversionList::Equals1000, c.values, parameters))
            unpool(db, a.seq, a.taxMethod);
        for (const ConversionAsset &a : under300) {
            if (a.selected)
                unpool(db, a.seq, MethodFullAtPurchase);
        }
        return;
    }
    // A small business pools every unselected under-300 asset and sends selected ones to full
    // depreciation.
    for (const ConversionAsset &a : under300) {
        if (a.selected)
            unpool(db, a.seq, MethodFullAtPurchase);
        else
            poolInLowValue(db, a.seq);
    }
    // Then this year's assets costing more than 300.00 and less than 1,000.00, other than method
    // 3, are pooled; costs of exactly 300.00 or 1,000.00 are not caught here.
    std::vector<std::int64_t> between;
    Statement q =
        db.prepareOnce(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE ") + kIsDetailAsset
                       + QStringLiteral(" AND Asset_Cost > ? AND Asset_Cost < ?"
                                        " AND Asset_Date_Acquired >= ? AND Asset_Tax_Depreciation_Method <> 3"));
    q.bindAll({Money::fromUnits(300), Money::fromUnits(1000), c.values.finYearStart});
    while (q.next())
        between.push_back(q.toInt(0));
    for (std::int64_t a : between)
        poolInLowValue(db, a);
}

// The tax code of an asset as the acquisition split needs it, from the columns the converted
// structure has; car codes take the car limit of the year.
TTax loadTax(Database &db, std::int64_t taxKey, Day finYearStart)
{
    // With no tblTax row the default TTax is returned; postYearAssets then writes an empty tax
    // code, since the key is 0.
    TTax t;
    Statement q = db.prepareOnce(QStringLiteral("SELECT Tax_Seq, Tax_Code, Tax_Description, Tax_Type, Tax_Rate,"
                                                " Tax_Linked_Acc_Seq, Tax_Linked_GST, Tax_Linked_LCT, Tax_LCT_Threshold"
                                                " FROM tblTax WHERE Tax_Seq = ?"));
    q.bind(1, key(taxKey));
    if (!q.next())
        return t;
    t.key = q.toInt(0);
    t.code = q.toText(1);
    t.description = q.toText(2);
    t.type = int(q.toInt(3));
    t.rate = q.toMoney(4).toDouble();
    t.linkedAccount = q.toInt(5);
    t.linkedGst = q.toInt(6);
    t.linkedLct = q.toInt(7);
    t.lctThreshold = q.toMoney(8);
    // A car limit is set for a tax of the LCT type, and also when a linked LCT row is found.
    if (t.type == TaxLct)
        t.carLimit = CarLimitFor(finYearStart);
    if (t.linkedGst > 0)
        t.LinkedGstRate =
            db.ScalarAmount(QStringLiteral("SELECT Tax_Rate FROM tblTax WHERE Tax_Seq = ?"), {key(t.linkedGst)}).toDouble();
    // A linked LCT row replaces the threshold read from the tax itself.
    if (t.linkedLct > 0) {
        Statement l = db.prepareOnce(QStringLiteral("SELECT Tax_Rate, Tax_LCT_Threshold FROM tblTax WHERE Tax_Seq = ?"));
        l.bind(1, key(t.linkedLct));
        if (l.next()) {
            t.LinkedLctRate = l.toMoney(0).toDouble();
            t.lctThreshold = l.toMoney(1);
            t.carLimit = CarLimitFor(finYearStart);
        }
    }
    return t;
}

// This year's assets posted afresh: acquisition (with full depreciation at purchase) and,
// for a pooled asset, its pool assignment.
void postYearAssets(ConversionContext &c)
{
    Database &db = c.db;
    struct Row
    {
        std::int64_t seq, group, taxKey;
        int groupType, bookMethod, taxMethod;
        Day acquired;
        Money costDisplayed;
        bool inclusive;
        double privateUse;
    };
    std::vector<Row> rows;
    // Every detail asset acquired from the year start, pooled or not.
    Statement q = db.prepareOnce(
        QStringLiteral(
            "SELECT a.Asset_Seq, a.Asset_Group_Seq, a.Asset_Tax_Seq, COALESCE(g.Group_Type, 0), "
            "a.Asset_Book_Depreciation_Method,"
            " a.Asset_Tax_Depreciation_Method, a.Asset_Date_Acquired, a.Asset_Cost_Displayed, a.Asset_Tax_Inclusive,"
            " a.Asset_Private_Use FROM tblAsset a LEFT JOIN tblGroup g ON a.Asset_Group_Seq = g.Group_Seq"
            " WHERE a.")
        + kIsDetailAsset + QStringLiteral(" AND a.Asset_Date_Acquired >= ? ORDER BY a.Asset_Seq"));
    q.bind(1, c.values.finYearStart);
    while (q.next())
        rows.push_back({q.toInt(0), q.toInt(1), q.toInt(2), int(q.toInt(3)), int(q.toInt(4)), int(q.toInt(5)), q.toDay(6),
                        q.toMoney(7), q.toBool(8), q.toReal(9)});

    // The posting accounts are set up once; each asset then loads its group's accounts.
    InitPostingAccounts(db, c.accounts);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        c.detail(int(i + 1), int(rows.size()));
        TTax tax = loadTax(db, r.taxKey, c.values.finYearStart);
        const AcquisitionTax split = CalculateAcquisitionTax(tax, r.acquired, r.inclusive, r.costDisplayed, r.privateUse);
        const Money cost = split.netCost;
        // Gross is the net amount plus all tax, the amount credited to the bank.
        const Money gross = split.net + split.totalTax;
        // A zero limit means no limit applies, so the limited cost is then the net cost.
        const Money costLimit = r.groupType == GroupMotorVehicles ? MotorVehicleCostLimit(r.acquired, cost) : Money();
        const Money limited = costLimit.isZero() ? cost : costLimit;

        // The pool methods 4 to 7 are the pools -1 to -4.
        const bool poolMethod = r.taxMethod >= MethodPooledLowValue && r.taxMethod <= MethodPooledSoftware;
        // Any method outside the pool range gives no pool.
        const int poolType = poolMethod ? MethodPooledLowValue - 1 - r.taxMethod : PoolNone;
        Money base = cost;
        // An SBE pool takes at most the car limit: a cost of 80,000.00 under a limit of 60,000.00
        // pools from 60,000.00, and at 10 per cent private use puts 54,000.00 in the pool and
        // 6,000.00 in the private part.
        if (IsSbePool(poolType) && !tax.carLimit.isZero() && tax.carLimit < cost)
            base = tax.carLimit;
        const Money amountPooled = poolType != 0 ? businessShare(base, r.privateUse) : Money();
        const Money privatePart = poolType != 0 ? base - amountPooled : Money();
        // The asset is rewritten from the split; an unpooled asset gets an empty pooled date and a
        // zero amount.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Cost = ?, Asset_Tax_Value = ?, Asset_Cost_Limit = ?,"
                               " Asset_Pooled = ?, Asset_Pool_Type = ?, Asset_Date_Pooled = ?, Asset_Amount_Pooled = ?"
                               " WHERE Asset_Seq = ?"),
                {cost, split.totalTax, costLimit, poolType != 0, poolType, poolType != 0 ? r.acquired : Day(), amountPooled,
                 key(r.seq)});
        LoadGroupAccounts(db, c.accounts, r.group);

        const std::int64_t t = appendTransaction(
            db, r.seq, TranAcquisition, QStringLiteral("Asset Acquisition"), r.acquired,
            {{"Transaction_Acq_Cost", r.costDisplayed},
             {"Transaction_Tax_Code", tax.key != 0 ? SqlParam(tax.code) : SqlParam(QString())},
             {"Transaction_Tax_Inclusive", r.inclusive},
             {"Transaction_Tax_Amount", split.totalTax}});
        AppendConvertedHistory(db, t, r.seq, r.acquired, QStringLiteral("Asset Acquisition"), cost, limited, limited, limited);
        JournalEntry entry(db, c.accounts, t);
        // Both sides get the same acquisition: the cost less GST and the GST are debited against
        // the gross to the bank, then the unclaimable GST moves from taxes paid to the asset's
        // cost.
        for (int side : {int(SideBook), int(SideTax)}) {
            entry.header(side, r.acquired);
            entry.debit(side, SlotAssetsAtCost, gross - split.gst, r.acquired, kDivider);
            entry.debit(side, SlotTaxesPaid, split.gst, r.acquired);
            entry.credit(side, SlotBank, gross, r.acquired);
            entry.debit(side, SlotAssetsAtCost, split.unclaimableGst, r.acquired, kDivider);
            entry.credit(side, SlotTaxesPaid, split.unclaimableGst, r.acquired);
            // Book full depreciation writes off the whole net cost, and its history row carries
            // -cost on the first figure only.
            if (side == SideBook && r.bookMethod == MethodFullAtPurchase) {
                entry.debit(side, SlotDepreciationExpense, cost, r.acquired, kDepreciationDivider);
                entry.credit(side, SlotAccumulatedDepreciation, cost, r.acquired, kDepreciation);
                AppendConvertedHistory(db, t, r.seq, r.acquired, kFullAtPurchase, -cost, Money(), Money(), Money());
            }
            if (side == SideTax && r.taxMethod == MethodFullAtPurchase) {
                // Only the business share of the limited cost is deductible (as the asset save posts it).
                const Money actual = businessShare(limited, r.privateUse);
                entry.debit(side, SlotDepreciationExpense, actual, r.acquired, kDepreciationDivider);
                entry.debit(side, SlotUnclaimableDepreciation, cost - actual, r.acquired, kDepreciation);
                entry.credit(side, SlotAccumulatedDepreciation, cost, r.acquired, kDepreciation);
                // The book side runs first, so if it added a full-depreciation history row for
                // this transaction, that row gets the tax figures too and one row holds both
                // sides.
                const std::int64_t line = db.ScalarInt(
                    QStringLiteral("SELECT History_Seq FROM tblHistory WHERE History_Transaction_Seq = ?"
                                   " AND History_Description = ? LIMIT 1"),
                    {key(t), kFullAtPurchase});
                if (line != 0)
                    db.exec(QStringLiteral("UPDATE tblHistory SET History_Notional = ?, History_Actual = ?,"
                                           " History_Reduction = ? WHERE History_Seq = ?"),
                            {-limited, -limited, -limited, key(line)});
                else
                    AppendConvertedHistory(db, t, r.seq, r.acquired, kFullAtPurchase, Money(), -limited, -limited, -limited);
            }
        }
        // Unpooled and software-pool assets get no pool assignment.
        if (poolType == 0 || poolType == PoolSoftware)
            continue;

        const PoolPosting pool = poolPosting(poolType);
        // This year's assets take the first rate of their pool.
        const Money rate1 = poolType == PoolGeneral    ? c.choices.generalPoolRates[0]
                            : poolType == PoolLongLife ? c.choices.longLifePoolRates[0]
                                                       : c.choices.lowCostPoolRates[0];
        const Day on = r.acquired;
        // E.g. a rate of 15 on 54,000.00 pooled gives 8,100.00.
        const Money depreciation = RoundToCents(rate1.toLongDouble() * amountPooled.toLongDouble() / 100);
        // assetBase is what the acquisition left at cost; whatever of it the pool and the private
        // part do not take goes to non-depreciable assets, so the entry balances.
        const Money assetBase = gross - split.gst + split.unclaimableGst;
        const std::int64_t p = appendTransaction(db, r.seq, pool.transactionType, pool.description, on,
                                                 {{"Transaction_Date_Pooled", on}, {"Transaction_Amount_Pooled", amountPooled}});
        JournalEntry poolEntry(db, c.accounts, p);
        poolEntry.header(SideTax, on);
        poolEntry.debit(SideTax, pool.poolSlot, amountPooled, on, kDivider);
        poolEntry.debit(SideTax, pool.privateSlot, privatePart, on);
        poolEntry.debit(SideTax, SlotNonDepreciableAssets, assetBase - (amountPooled + privatePart), on);
        poolEntry.credit(SideTax, SlotAssetsAtCost, assetBase, on);
        poolEntry.debit(SideTax, pool.depreciationSlot, depreciation, on, kDepreciationDivider);
        poolEntry.credit(SideTax, pool.poolSlot, depreciation, on, kDepreciation);
        PostPoolMovement(db, p, c.values.year, poolType, RoundToCents(amountPooled), Money(), depreciation, Money());
        // History writes the whole net cost off on the last three figures.
        AppendConvertedHistory(db, p, r.seq, on, pool.description, Money(), -cost, -cost, -cost);
    }
}

} // namespace

void ConvertSbeYear(ConversionContext &c)
{
    Database &db = c.db;
    const Day fys = c.values.finYearStart;
    writeSettings(c);
    // Assets of the year lose their use rate.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Use_Rate = 0 WHERE Asset_Date_Acquired >= ?"), {fys});
    // Only a small business keeps its lives as effective-life lines.
    if (!c.values.largeBusiness)
        addLifeLines(c);
    // Sales and write-offs from the year start on are undone on the asset, since
    // rebuildYearTransactions deletes the year's transactions.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 0, Asset_Date_Sold = 0, Asset_Sale_Amount = 0,"
                           " Asset_Written_Off = 0 WHERE Asset_Date_Sold >= ?"),
            {fys});
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Last_Revalue = 0, Asset_Last_Revalue_Date = 0"
                           " WHERE Asset_Last_Revalue_Date >= ?"),
            {fys});
    AddTransactionColumns(db);
    // Lines of the old pairs know their side from their row before anything moves them.
    db.exec(QStringLiteral("UPDATE tblJournal SET Journal_Book_Tax = (SELECT t.Transaction_Book_Tax FROM tblTransaction t"
                           " WHERE t.Transaction_Seq = tblJournal.Journal_Transaction_Seq)"
                           " WHERE Journal_Transaction_Seq IN (SELECT Transaction_Seq FROM tblTransaction)"));
    // rebuildYearTransactions posts a journal line through these accounts, so they are set up
    // first.
    InitPostingAccounts(db, c.accounts);
    rebuildYearTransactions(c);
    if (c.choices.sts) {
        undoFullDepreciationAtOrOver1000(c);
        InitPostingAccounts(db, c.accounts);
        poolOldAssets(c);
        settleYearAssetsSts(c);
    } else {
        settleYearAssetsNonSts(c);
    }
    // Earlier years' transactions (end-of-year pool depreciation) become one row each too.
    CollapseTransactionPairs(db);
    DropTransactionPairColumns(db);
    postYearAssets(c);
    // The acquisition account column served as the long-life mark and is cleared for every asset.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 0, Asset_Scanned = 0, Asset_Acquisition_Acc_Seq = 0"));
    // Pool years are rebuilt for the low-value, General and Long Life pools only.
    for (int pool : {int(PoolLowValue), int(PoolGeneral), int(PoolLongLife)})
        RebuildPoolYear(db, c.values.year, pool);
}

} // namespace fx
