/*
 * Works out the extra values some reports need before they print, chosen by the report's
 * special-case number. ComputeSpecialCase dispatches each number to one routine. Cases 1 and 2
 * first depreciate every detail asset to the year end, then build the tax-return schedule labels
 * or refill the worksheet table tblWS1. Cases 3 to 6 read a pool's ledger row, case 8 fills a
 * temporary reconciliation table, and case 7 runs the insurance depreciation. Values go back as
 * named placeholders; the table-filling cases leave rows for the report's own query. The helpers
 * sumOf and readPool wrap the queries shared by these routines.
 */
#include "reports/specialcases.h"

#include "reports/precomputation.h"
#include "reports/reportparameters.h"
#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"

#include <cmath>

namespace fx {
namespace {

// An amount placeholder in the store's form (x 10000), which the report reads as money.
PlaceholderValue amountValue(const char *name, Money m)
{
    return PlaceholderValue::Bound(QString::fromLatin1(name), m);
}

// Sums the first column (amounts) of a query.
Money sumOf(Database &db, const QString &sql, const SqlParams &params = {})
{
    Statement q = db.prepareOnce(sql);
    q.bindAll(params);
    // Starts from a default Money, which the code uses throughout as zero, so a query with no rows
    // sums to zero.
    Money total;
    while (q.next())
        total += q.toMoney(0);
    return total;
}

// Every detail asset; cases 1 and 2 pass this selection to depreciateToDate before reading the
// results.
const QString kAllDetailAssets = QStringLiteral("SELECT tblAsset.* FROM tblAsset WHERE tblAsset.") + kIsDetailAsset;

// One year's ledger row of a pool; when no row is found, `found` stays false and every amount
// keeps its default of zero.
struct PoolYear
{
    bool found = false;
    Money open, adjustments, pooled, depreciation, sales;
};

// The ledger row of a pool for a year; with `orFirst`, the earliest row when that year has none.
PoolYear readPool(Database &db, const QString &table, const QString &prefix, bool hasAdjustments, int year, bool orFirst)
{
    PoolYear r;
    // The second column is the adjustments column, or a literal 0 when the table has none, so
    // index 1 can always be read. With prefix "Pooling" and no adjustments it reads
    // "Pooling_Open_Balance, 0, Pooling_Assets_Pooled, ...".
    const QString columns = QStringLiteral("%1_Open_Balance, %2, %1_Assets_Pooled, %1_Depreciation, %1_Sales")
                                .arg(prefix, hasAdjustments ? prefix + QStringLiteral("_Adjustments") : QStringLiteral("0"));
    // The first pass asks for the exact year. With `orFirst` an empty filter is added, so a second
    // pass reads the whole table in year order and takes its first row, the earliest year.
    QStringList filters = {QStringLiteral(" WHERE %1_Fin_Year = :Year").arg(prefix)};
    if (orFirst)
        filters << QString();
    for (const QString &where : filters) {
        Statement q = db.prepareOnce(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4_Fin_Year")
                                         .arg(columns, table, where, prefix));
        // Only the year filter has a :Year marker; the unfiltered pass binds nothing.
        if (!where.isEmpty())
            q.bind(QStringLiteral(":Year"), year);
        // Only the first row of each pass is read; the first pass that finds one ends the search.
        if (q.next()) {
            r.found = true;
            r.open = q.toMoney(0);
            r.adjustments = q.toMoney(1);
            r.pooled = q.toMoney(2);
            r.depreciation = q.toMoney(3);
            r.sales = q.toMoney(4);
            return r;
        }
    }
    return r;
}

// Reads the general pool (`general`) or the long-life pool for the current year, falling back to
// the earliest year on file. It yields the opening balance and a 0/1 compare flag for the report.
PlaceholderValues sbePool(AssetFile &file, bool general)
{
    Database &db = file.db();
    const OpenFileState &state = file.state();
    const PoolYear pool = general ? readPool(db, QStringLiteral("tblGeneralPooling"), QStringLiteral("GeneralPooling"), true, state.CurrentYear, true)
                                  : readPool(db, QStringLiteral("tblLongLifePooling"), QStringLiteral("LongLifePooling"), true, state.CurrentYear, true);
    // Example: open 800, pooled 100, adjustments 0, depreciation 300 and sales 0 give a closing
    // balance of 600 and a balance before depreciation of 900.
    const Money closing = pool.open + pool.pooled + pool.adjustments - pool.depreciation - pool.sales;
    const Money beforeDepreciation = pool.open + pool.pooled + pool.adjustments - pool.sales;
    // The general pool's limit depends on the year end, the small-business flag and the country.
    // The long-life pool uses a fixed 1000.
    const Money threshold = general ? FullDepreciationLimit(state.FinYearEnd, state.IsSbe, state.CountryIndex)
                                    : Money::fromUnits(1000);
    const bool full = general ? file.settings().generalPoolFull : file.settings().longLifePoolFull;
    // The flag is 0 only when all three hold: the balance before depreciation is under the limit,
    // the pool's full write-off setting is on, and something is still left at close. Any other
    // case gives 1. Example: 900 < 1000, the setting on and a closing of 600 give 0.
    const int compare = (beforeDepreciation < threshold && full && closing > Money()) ? 0 : 1;
    return {amountValue("DATAPoolOpeningBalance", pool.open),
            PlaceholderValue::Bound(QStringLiteral("DATAPoolCompare"), compare)};
}

// The rows of the "Register and Ledger Reconciliation" report, in a temporary table so that
// the report adds nothing to the file.
void FillLedgerCheckTable(Database &db, const LedgerCheckResult &check)
{
    // IF NOT EXISTS lets the report run again on the same connection, and the DELETE below then
    // clears the earlier run's rows so only this check is shown.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS fx_ledger_check (Check_Line INTEGER, Check_Side TEXT,"
                           " Check_Subject TEXT, Check_Rule TEXT, Check_Ledger INTEGER, Check_Register INTEGER,"
                           " Check_Difference INTEGER, Check_Assets TEXT)"));
    db.exec(QStringLiteral("DELETE FROM temp.fx_ledger_check"));
    Statement insert = db.prepare(QStringLiteral("INSERT INTO temp.fx_ledger_check VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Pre-incremented in `add`, so rows are numbered from 1 in the order they are added.
    int line = 0;
    auto add = [&](const QString &side, const QString &subject, const QString &rule, Money ledger, Money expected,
                   const QString &assets) {
        // The one prepared insert is reset before each bind so it can be reused for every row.
        insert.reset();
        // The difference column is ledger minus expected, for example 500 - 450 = 50.
        insert.bindAll({++line, side, subject, rule, ledger, expected, ledger - expected, assets});
        insert.run();
    };
    // Each difference becomes a row whose side reads "Book", "Tax" or blank. Its rule text is
    // formed as "rule (ledger label against expected label)".
    for (const LedgerDifference &d : check.differences)
        add(d.side == SideBook ? QStringLiteral("Book") : d.side == SideTax ? QStringLiteral("Tax") : QString(),
            d.subject, d.rule + QStringLiteral(" (") + d.ledgerLabel + QStringLiteral(" against ") + d.expectedLabel + u')',
            d.ledger, d.expected, d.assets.join(QStringLiteral(", ")));
    // When the check agrees, a summary row with zero amounts follows any difference rows and
    // reports how many assets and accounts were checked.
    if (check.agrees())
        add(QString(), QStringLiteral("The books agree with the register"),
            QStringLiteral("%1 assets and %2 accounts checked on the book and the tax side").arg(check.assets).arg(check.accounts),
            Money(), Money(), QString());
}

} // namespace

QString TaxReturnDollars(Money amount)
{
    // The pattern has semicolon-separated forms for positive amounts, negative amounts in
    // parentheses, and zero as a blank.
    return FormatMoney(amount, QStringLiteral("#,0.;(#,0.); "));
}

std::int64_t TaxReturnWholeDollars(Money amount)
{
    // Rounds half to even to a whole multiple of the scale, then divides, giving whole units. An
    // amount of 2.5 units gives 2, and 3.5 gives 4.
    return RoundHalfEvenToMultiple(amount.raw(), Money::Scale) / Money::Scale;
}

// Builds the schedule's labels A to T with their printed texts and matching "_Dollars" numbers.
// "This year" throughout means on or after the financial year start `y`.
PlaceholderValues TaxReturnSchedulePlaceholders(AssetFile &file, const QString &reportHeader)
{
    Database &db = file.db();
    const OpenFileState &state = file.state();
    const SystemSettings &settings = file.settings();
    const Day y = state.FinYearStart;
    const int endYear = state.FinYearEnd.year();
    PlaceholderValues v;
    auto add = [&v](const char *name, const QString &value) {
        v.append(PlaceholderValue::Bound(QString::fromLatin1(name), value));
    };
    // A money label: its printed text, and its whole dollars as a number for the spreadsheet.
    auto addDollars = [&v, &add](const char *name, Money amount, const QString &text) {
        add(name, text);
        v.append(PlaceholderValue::Bound(QString::fromLatin1(name) + QStringLiteral("_Dollars"),
                                         qint64(TaxReturnWholeDollars(amount))));
    };
    auto dollars = [&addDollars](const char *name, Money amount) { addDollars(name, amount, TaxReturnDollars(amount)); };

    // The heading is the report header followed by the year-end's year.
    add("Heading", reportHeader + u' ' + QString::number(endYear));
    add("FinYear", QString::number(endYear));
    add("ABN", CleanText(settings.abn));
    // The tax file number appears only when the settings ask for it on the schedule; otherwise the
    // label is empty.
    add("TFN", settings.taxOnSchedule ? CleanText(settings.tfn) : QString());

    // The LEFT JOIN keeps assets that have no group, and COALESCE then treats their group type as
    // 0.
    const QString base = QStringLiteral(" FROM tblAsset a LEFT JOIN tblGroup g ON g.Group_Seq = a.Asset_Group_Seq"
                                        " WHERE a.")
                         + kIsDetailAsset;
    const Money limit = Money::fromUnits(1000);
    // The sum of an amount over the detail assets that meet a condition.
    auto assets = [&](const char *amount, const QString &condition, const SqlParams &params) {
        return sumOf(db, QStringLiteral("SELECT %1").arg(QLatin1String(amount)) + base + condition, params);
    };
    // A and B split this year's acquisitions in group types 0 and 3 at a cost of 1000, and B also
    // leaves out method 4. C takes group type 2, summed by cost limit rather than cost.
    dollars("A", assets("a.Asset_Cost + a.Asset_SEC_YTD",
                    QStringLiteral(" AND a.Asset_Date_Acquired >= ? AND COALESCE(g.Group_Type, 0) IN (0, 3) AND a.Asset_Cost < ?"
                                   " AND a.Asset_Tax_Depreciation_Method IN (0, 1, 4, 7, 3)"),
                    {y, limit}));
    dollars("B", assets("a.Asset_Cost + a.Asset_SEC_YTD",
                    QStringLiteral(" AND a.Asset_Date_Acquired >= ? AND COALESCE(g.Group_Type, 0) IN (0, 3) AND a.Asset_Cost >= ?"
                                   " AND a.Asset_Tax_Depreciation_Method IN (0, 1, 7, 3)"),
                    {y, limit}));
    dollars("C", assets("a.Asset_Cost_Limit + a.Asset_SEC_YTD",
                    QStringLiteral(" AND a.Asset_Date_Acquired >= ? AND g.Group_Type = 2"
                                   " AND a.Asset_Tax_Depreciation_Method IN (0, 1, 3)"),
                    {y}));

    // D, E, F: assets of this year whose tax life differs from their group's.
    {
        Statement q = db.prepareOnce(QStringLiteral("SELECT a.Asset_Tax_Depreciation_Life, g.Group_Tax_Life,"
                                                    " COALESCE(g.Group_Type, 0), a.Asset_Cost, a.Asset_Cost_Limit, a.Asset_SEC_YTD") +
                                     base +
                                     QStringLiteral(" AND a.Asset_Date_Acquired >= ? AND COALESCE(g.Group_Type, 0) <> 1"
                                                    " AND a.Asset_Tax_Depreciation_Method IN (0, 1, 3)"));
        // The ? marker is the acquisition-date test.
        q.bind(1, y);
        bool any = false;
        Money e, f;
        while (q.next()) {
            // Asset lives are years as numbers; group lives are held x 10000: compare in hundredths.
            const qint64 assetLife = qint64(std::llround(q.toReal(0) * 100.0));
            const qint64 groupLife = RoundHalfEvenToMultiple(q.toInt(1), 100) / 100;
            if (assetLife == groupLife)
                continue;
            any = true;
            // Group type 0 adds cost plus SEC to E, type 2 adds cost limit plus SEC to F, and any
            // other type only sets D.
            if (q.toInt(2) == 0)
                e += q.toMoney(3) + q.toMoney(5);
            else if (q.toInt(2) == 2)
                f += q.toMoney(4) + q.toMoney(5);
        }
        add("D", any ? QStringLiteral("YES") : QStringLiteral("NO"));
        // With no differing asset the printed texts are "0", while the _Dollars numbers still come
        // from the zero amounts.
        addDollars("E", e, any ? TaxReturnDollars(e) : QStringLiteral("0"));
        addDollars("F", f, any ? TaxReturnDollars(f) : QStringLiteral("0"));
    }

    // Limits a query to assets that are not pooled and whose group type is not 1; assets with no
    // group count as type 0.
    const QString notPooledOutsideBuildings = QStringLiteral(" AND a.Asset_Pooled = 0 AND COALESCE(g.Group_Type, 0) <> 1");
    {
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT t.Transaction_Tax_Assessable_Gain, t.Transaction_Tax_This_Year_Relief, t.Transaction_Tax_Next_Year_Relief"
            " FROM (tblTransaction t INNER JOIN tblAsset a ON a.Asset_Seq = t.Transaction_Asset_Seq)"
            " LEFT JOIN tblGroup g ON g.Group_Seq = a.Asset_Group_Seq"
            " WHERE t.Transaction_Tax_Assessable_Gain > 0") + notPooledOutsideBuildings);
        Money g;
        while (q.next())
            g += q.toMoney(0) - q.toMoney(1) - q.toMoney(2);
        dollars("G", g);
    }
    // Leaves out method 2, and method 3 assets acquired before the year start. Its ? comes last,
    // which is why the queries that use it bind `y` once more.
    const QString notExcluded = QStringLiteral(" AND a.Asset_Tax_Depreciation_Method <> 2"
                                               " AND NOT (a.Asset_Tax_Depreciation_Method = 3 AND a.Asset_Date_Acquired < ?)");
    {
        // Sums the negative assessable gains of type 3 and 4 transactions on non-pooled assets
        // sold this year.
        const Money losses = sumOf(db,
                                   QStringLiteral("SELECT t.Transaction_Tax_Assessable_Gain FROM tblTransaction t"
                                                  " INNER JOIN tblAsset a ON a.Asset_Seq = t.Transaction_Asset_Seq"
                                                  " WHERE a.") + kIsDetailAsset + QStringLiteral(" AND a.Asset_Pooled = 0 AND a.Asset_Sold = 1"
                                                  " AND a.Asset_Date_Sold >= ? AND t.Transaction_Type IN (3, 4)"
                                                  " AND t.Transaction_Tax_Assessable_Gain < 0") + notExcluded,
                                   {y, y});
        // Sums the notional amounts of type 6 transactions on non-pooled assets written off this
        // year.
        const Money writtenOff = sumOf(db,
                                       QStringLiteral("SELECT t.Transaction_Tax_Notional FROM tblTransaction t"
                                                      " INNER JOIN tblAsset a ON a.Asset_Seq = t.Transaction_Asset_Seq"
                                                      " WHERE a.") + kIsDetailAsset + QStringLiteral(" AND a.Asset_Pooled = 0 AND a.Asset_Written_Off = 1"
                                                      " AND a.Asset_Date_Sold >= ? AND t.Transaction_Type = 6") + notExcluded,
                                       {y, y});
        // The losses are negative, so they are negated. Losses of -400 and write-offs of 150 give
        // H = 550.
        dollars("H", -losses + writtenOff);
    }
    dollars("I", assets("a.Asset_YTD_Actual", QStringLiteral(" AND a.Asset_Tax_Depreciation_Method = 1") + notPooledOutsideBuildings, {}));
    dollars("J", assets("a.Asset_YTD_Actual", QStringLiteral(" AND a.Asset_Tax_Depreciation_Method IN (0, 3)") + notPooledOutsideBuildings,
                    {}));
    // K has no ? of its own; its one bound `y` serves the notExcluded condition.
    dollars("K", assets("a.Asset_WDV_Notional",
                    QStringLiteral(" AND a.Asset_Pooled = 0 AND a.Asset_Sold = 0 AND a.Asset_Written_Off = 0") + notExcluded, {y}));

    // The plain pool table has no adjustments column and no fallback year. With no row for the
    // current year, L, P and Q are all zero.
    const PoolYear current = readPool(db, QStringLiteral("tblPooling"), QStringLiteral("Pooling"), false, state.CurrentYear, false);
    dollars("L", current.open);
    // M takes the cost of this year's acquisitions pooled this year with pool type -1. N takes the
    // notional opening value of earlier acquisitions pooled this year.
    dollars("M", assets("a.Asset_Cost",
                    QStringLiteral(" AND a.Asset_Date_Acquired >= ? AND a.Asset_Pool_Type = -1 AND a.Asset_Date_Pooled >= ?"), {y, y}));
    dollars("N", assets("a.Asset_Tax_Notional_OWDV",
                    QStringLiteral(" AND a.Asset_Date_Acquired < ? AND a.Asset_Pool_Type = -1 AND a.Asset_Date_Pooled >= ?"), {y, y}));
    add("O", QStringLiteral(" "));
    const Money closing = current.open + current.pooled - current.depreciation - current.sales;
    // The closing balance is floored at zero. Example: 500 + 100 - 200 - 600 = -200 prints as 0.
    dollars("P", closing < Money() ? Money() : closing);
    dollars("Q", current.sales);

    // R, S, T: assets with more than one qualifying effective-life record.
    {
        // An asset counts when more than one of its life records qualifies. A record qualifies if
        // it is a tax record (Life_Book_Tax = 1) while the asset is held, or if the asset was sold
        // before the year start. No detail-asset filter is applied here.
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT a.Asset_Tax_Notional_OWDV, a.Asset_SEC_YTD, a.Asset_Adjustment_YTD, COALESCE(g.Group_Type, 0)"
            " FROM tblAsset a LEFT JOIN tblGroup g ON g.Group_Seq = a.Asset_Group_Seq"
            " WHERE (SELECT COUNT(*) FROM tblLife l WHERE l.Life_Asset_Seq = a.Asset_Seq AND"
            "   ((l.Life_Book_Tax = 1 AND a.Asset_Sold = 0 AND a.Asset_Written_Off = 0)"
            "    OR (a.Asset_Sold = 1 AND a.Asset_Date_Sold < ?))) > 1"));
        q.bind(1, y);
        bool any = false;
        Money s, t;
        while (q.next()) {
            any = true;
            const Money amount = q.toMoney(0) + q.toMoney(1) + q.toMoney(2);
            // Group type 2 goes to T, and every other type, including no group, goes to S.
            if (q.toInt(3) == 2)
                t += amount;
            else
                s += amount;
        }
        add("R", any ? QStringLiteral("YES") : QStringLiteral("NO"));
        // With no qualifying asset, S and T print blank rather than "0".
        addDollars("S", s, any ? TaxReturnDollars(s) : QStringLiteral(" "));
        addDollars("T", t, any ? TaxReturnDollars(t) : QStringLiteral(" "));
    }
    return v;
}

// Rewrites the worksheet table tblWS1 with one row per qualifying asset and returns the total
// balancing adjustment as a placeholder. The delete and all the inserts are committed together at
// the end.
PlaceholderValues FillDepreciationWorksheet(AssetFile &file)
{
    Database &db = file.db();
    const Day y = file.state().FinYearStart;
    UnitOfWork uow(db);
    db.exec(QStringLiteral("DELETE FROM tblWS1"));
    // Takes non-pooled detail assets, leaving out method 2 and method 3 assets acquired before the
    // year start. It keeps assets that are not written off or were disposed of this year, ordered
    // by their ID. Both :Y markers share one bind.
    Statement assets = db.prepareOnce(QStringLiteral(
        "SELECT Asset_Seq, Asset_Date_Acquired, Asset_Description, Asset_Cost_Limit, Asset_Tax_Actual_OWDV,"
        " Asset_Tax_Notional_OWDV, Asset_Sold, Asset_Written_Off, Asset_Date_Sold, Asset_Sale_Amount, Asset_Private_Use,"
        " Asset_Tax_Depreciation_Method, Asset_Cost, Asset_Tax_Rate_Type, Asset_Tax_Depreciation_Rate,"
        " Asset_Tax_Depreciation_Life, Asset_YTD_Notional, Asset_WDV_Actual, Asset_WDV_Notional"
        " FROM tblAsset WHERE ") + kIsDetailAsset + QStringLiteral(" AND Asset_Pooled = 0 AND Asset_Tax_Depreciation_Method <> 2"
        " AND NOT (Asset_Tax_Depreciation_Method = 3 AND Asset_Date_Acquired < :Y)"
        " AND (Asset_Written_Off = 0 OR Asset_Date_Sold >= :Y)"
        " ORDER BY Asset_ID_Numeric, Asset_ID"));
    assets.bind(QStringLiteral(":Y"), y);
    // Only the first row is read, so this takes the latest sale-type transaction.
    Statement disposal = db.prepare(QStringLiteral(
        "SELECT Transaction_Tax_Assessable_Gain, Transaction_Tax_This_Year_Relief, Transaction_Tax_Next_Year_Relief"
        " FROM tblTransaction WHERE Transaction_Asset_Seq = :Seq AND Transaction_Type IN (3, 4)"
        " ORDER BY Transaction_Date DESC, Transaction_Seq DESC"));
    // Only the first row is read: a type 6 transaction if any exists, otherwise the asset's latest
    // transaction.
    Statement writeOff = db.prepare(QStringLiteral(
        "SELECT Transaction_Tax_Notional FROM tblTransaction WHERE Transaction_Asset_Seq = :Seq"
        " ORDER BY CASE WHEN Transaction_Type = 6 THEN 0 ELSE 1 END, Transaction_Date DESC, Transaction_Seq DESC"));
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO tblWS1 (WS1_Date, WS1_Description, WS1_OWDV, WS1_OUDC, WS1_CUDC, WS1_CWDV, WS1_Prime_Cost,"
        " WS1_Diminishing_Value, WS1_Depn_Rate, WS1_Depn_Life, WS1_PU, WS1_Sale_Date, WS1_Sale_Value, WS1_Sale_Income,"
        " WS1_Sale_Deductible, WS1_Sale_Balancing) VALUES (:Date, :Description, :OWDV, :OUDC, :CUDC, :CWDV, :PC, :DV,"
        " :Rate, :Life, :PU, :SaleDate, :SaleValue, :Income, :Deductible, 0)"));
    Money balancing;
    while (assets.next()) {
        const qint64 seq = assets.toInt(0);
        const Day acquired = assets.toDay(1);
        const int method = int(assets.toInt(11));
        const bool sold = assets.toBool(6);
        const bool writtenOff = assets.toBool(7);
        const Money saleAmount = assets.toMoney(9);
        Day saleDate;
        Money saleValue, income, deductible;
        // For a sale with a positive amount, a positive gain is income and its relief adds to the
        // balancing total. Otherwise the loss becomes deductible, so a gain of -300 gives 300.
        if (sold && saleAmount > Money()) {
            saleDate = assets.toDay(8);
            saleValue = saleAmount;
            disposal.bind(QStringLiteral(":Seq"), seq);
            if (disposal.next()) {
                const Money gain = disposal.toMoney(0);
                if (gain > Money()) {
                    income = gain;
                    balancing += disposal.toMoney(1) + disposal.toMoney(2);
                } else {
                    deductible = -gain;
                }
            }
            // Reset so the statement can be bound again for the next asset.
            disposal.reset();
        } else if (writtenOff || sold) {
            saleDate = assets.toDay(8);
            writeOff.bind(QStringLiteral(":Seq"), seq);
            if (writeOff.next())
                deductible = writeOff.toMoney(0);
            writeOff.reset();
        }
        Money rate, life;
        // Full-at-purchase assets get a rate of 100. Others get either a rate or a life, by rate
        // type, rounded to cents, and only when their cost is not zero; otherwise both stay zero.
        if (method == MethodFullAtPurchase) {
            rate = Money::fromUnits(100);
        } else if (!assets.toMoney(12).isZero()) {
            if (assets.toInt(13) == RateTypeRate)
                rate = RoundToCents(Money::fromLongDouble(assets.toReal(14)));
            else
                life = RoundToCents(Money::fromLongDouble(assets.toReal(15)));
        }
        const Money ytdNotional = assets.toMoney(16);
        insert.bind(QStringLiteral(":Date"), acquired);
        insert.bind(QStringLiteral(":Description"), assets.toText(2));
        // Assets acquired this year open at their cost limit; earlier ones open at their actual
        // tax value.
        insert.bind(QStringLiteral(":OWDV"), acquired >= y ? assets.toMoney(3) : assets.toMoney(4));
        insert.bind(QStringLiteral(":OUDC"), assets.toMoney(5));
        insert.bind(QStringLiteral(":CUDC"), assets.toMoney(18));
        insert.bind(QStringLiteral(":CWDV"), assets.toMoney(17));
        // The year's notional depreciation goes in the prime-cost column for the prime-cost
        // method, and in the diminishing-value column for every other method.
        insert.bind(QStringLiteral(":PC"), method == MethodPrimeCost ? ytdNotional : Money());
        insert.bind(QStringLiteral(":DV"), method == MethodPrimeCost ? Money() : ytdNotional);
        insert.bind(QStringLiteral(":Rate"), rate);
        insert.bind(QStringLiteral(":Life"), life);
        insert.bind(QStringLiteral(":PU"), Money::fromLongDouble(assets.toReal(10)));
        insert.bind(QStringLiteral(":SaleDate"), saleDate);
        insert.bind(QStringLiteral(":SaleValue"), saleValue);
        insert.bind(QStringLiteral(":Income"), income);
        insert.bind(QStringLiteral(":Deductible"), deductible);
        insert.run();
    }
    uow.commit();
    return {amountValue("WS1_Sale_Balancing", balancing)};
}

// Numbers without a case, such as 0 for none, return no values. Cases 7 and 8 also return none and
// work through their side effects.
PlaceholderValues ComputeSpecialCase(int specialCase, AssetFile &file, ReportPrecomputation &runs,
                                     const ReportParameters &p, const QString &reportHeader)
{
    Database &db = file.db();
    const OpenFileState &state = file.state();
    switch (specialCase) {
    case 1:
        runs.depreciateToDate({kAllDetailAssets, {}}, state.FinYearEnd, false, true);
        return TaxReturnSchedulePlaceholders(file, reportHeader);
    case 2:
        runs.depreciateToDate({kAllDetailAssets, {}}, state.FinYearEnd, false, true);
        return FillDepreciationWorksheet(file);
    case 3: {
        const PoolYear pool = readPool(db, QStringLiteral("tblPooling"), QStringLiteral("Pooling"), false, state.CurrentYear, false);
        // Case 3 has no year fallback, so a missing row for the current year gives L = 0.
        return {amountValue("L", pool.open)};
    }
    case 4:
        return sbePool(file, true);
    case 5:
        return sbePool(file, false);
    case 6: {
        Statement q = db.prepareOnce(QStringLiteral("SELECT Pooling_Open_Balance FROM tblPooling WHERE Pooling_Fin_Year = ?"));
        // Case 6 uses the year from the report's parameters rather than the open file's current
        // year, and gives zero when that year has no row.
        q.bind(1, p.year);
        return {amountValue("DATAPoolOpeningBalance", q.next() ? q.toMoney(0) : Money())};
    }
    case 8:
        // The check runs to the chosen month, or to the financial year end when no month is given.
        FillLedgerCheckTable(db, runs.checkBooksAgainstRegister(p.monthTo.isNull() ? state.FinYearEnd : p.monthTo));
        return {};
    case 7:
        // A missing start or end date is replaced by a wide fixed bound, so a blank date leaves
        // that side open.
        runs.depreciateForInsurance(p.dateFrom.isNull() ? Day::fromYmd(1900, 1, 1) : p.dateFrom,
                                    p.dateTo.isNull() ? Day::fromYmd(2100, 1, 1) : p.dateTo);
        return {};
    default:
        return {};
    }
}

} // namespace fx
