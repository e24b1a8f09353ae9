// The assets at the year end: each one depreciated to the last day of the year and its
// closing values carried forward, sold and written-off assets removed (retained write-offs
// keep their final year's depreciation), and every asset marked rolled.
#include "depreciation/depreciationstore.h"
#include "depreciation/runs.h"
#include "store/codetables.h"
#include "store/database.h"
#include "yearend/rollovercontext.h"

namespace fx {
namespace {

using LD = long double;

// A "Depreciation to" line of the asset's history, kept with the asset after its year's
// transactions are gone.
class DepreciationHistory
{
public:
    explicit DepreciationHistory(Database &db)
        : m_insert(db.prepare(QStringLiteral(
              "INSERT INTO tblHistory (History_Transaction_Seq, History_Asset_Seq, History_Date, History_Description,"
              " History_Book, History_Notional, History_Actual, History_Reduction, History_Temp, History_Revalue)"
              " VALUES (0, ?, ?, ?, ?, ?, ?, ?, 0, 0)")))
    {
    }
    void write(std::int64_t assetSeq, Day date, Money book, Money notional = {}, Money actual = {}, Money reduction = {})
    {
        if (m_date != date || m_text.isEmpty()) {
            m_date = date;
            m_text = DepreciationToText(date);
        }
        m_insert.bindAll({static_cast<long long>(assetSeq), date, m_text, book, notional, actual, reduction});
        m_insert.run();
    }

private:
    Statement m_insert;
    Day m_date;
    QString m_text;
};

// The year's figures of one asset as they are carried forward.
struct YearFigures
{
    Money bookDepreciation; // BD
    Money bookWdv;          // BW
    Money fullDepreciation;
    Money notionalDepreciation;
    Money actualDepreciation;
    Money fullWdv;
    Money notionalWdv;
    Money actualWdv;
};

} // namespace

// Step 8.
void RolloverDepreciateAssets(RolloverContext &c)
{
    Database &db = c.db;
    const QString where = QStringLiteral(" WHERE a.") + kIsDetailAsset + QStringLiteral(" AND a.Asset_Sold = 0 AND a.Asset_Written_Off = 0");
    const int count = int(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset a") + where));
    Statement s = db.prepare(RolloverAssetSelect() + where + QStringLiteral(" ORDER BY a.Asset_Seq"));
    Statement lastRevaluation = db.prepare(QStringLiteral(
        "SELECT Transaction_Date, Transaction_Revalue FROM tblTransaction WHERE Transaction_Type = ? AND Transaction_Asset_Seq = ?"
        " ORDER BY Transaction_Date DESC, Transaction_Seq DESC LIMIT 1"));
    Statement carry = db.prepare(QStringLiteral(
        "UPDATE tblAsset SET Asset_Last_Revalue = ?, Asset_Last_Revalue_Date = ?, Asset_Book_Prior_Depn = ?,"
        " Asset_Tax_Prior_Depn = ?, Asset_Tax_Prior_Notional_Depn = ?, Asset_Tax_Prior_Actual_Depn = ?, Asset_Book_OWDV = ?,"
        " Asset_Tax_OWDV = ?, Asset_Tax_Notional_OWDV = ?, Asset_Tax_Actual_OWDV = ? WHERE Asset_Seq = ?"));
    Statement enterLowValuePool = db.prepare(QStringLiteral(
        "UPDATE tblAsset SET Asset_Pooled_In_Future = 0, Asset_Pooled = 1, Asset_Pool_Type = ?, Asset_Date_Pooled = ?,"
        " Asset_Amount_Pooled = ?, Asset_Tax_Depreciation_Method = ? WHERE Asset_Seq = ?"));
    DepreciationHistory history(db);
    const auto &poolRates = c.choices.poolRates;

    RolloverAsset a;
    for (int i = 0; s.next(); ++i) {
        ReadRolloverAsset(s, a);
        const AssetDepreciationValues &v = a.values;
        const long long key = static_cast<long long>(v.seq);
        c.detail(i, count, a.description);
        YearFigures y;
        const BookDepreciationResult book = CalcBookDepreciation(db, v.seq, v.bookInput(c.yearEnd), c.fy);
        y.bookDepreciation = book.YearToDate;
        y.bookWdv = book.ClosingWdv;

        // The value and date of the asset's last revaluation of the year.
        Money revalued;
        Day revaluedOn;
        lastRevaluation.bindAll({int(TranRevalue), key});
        if (lastRevaluation.next()) {
            revaluedOn = lastRevaluation.toDay(0);
            revalued = lastRevaluation.toMoney(1);
        }
        lastRevaluation.reset();

        if (v.pooled) {
            // The asset's share of the pool, at the low-value pool's rates.
            const bool pooledThisYear = v.pooledDate >= c.yearStart;
            const Money base = pooledThisYear ? a.amountPooled : v.taxOwdv;
            const Money depreciation =
                RoundToCents((pooledThisYear ? poolRates[0] : poolRates[2]).toLongDouble() * base.toLongDouble() / 100);
            y.fullWdv = y.notionalWdv = y.actualWdv = base - depreciation;
            y.actualDepreciation = y.fullDepreciation = depreciation;
            history.write(v.seq, c.yearEnd, -book.LastPeriod);
        } else {
            const TaxDepreciationResult tax = TaxToDate(c, a, c.yearEnd);
            y.notionalDepreciation = tax.NotionalDepreciation;
            y.notionalWdv = tax.NotionalWdv;
            y.actualDepreciation = tax.ActualDepreciation;
            y.actualWdv = tax.ActualWdv;
            y.fullDepreciation = tax.FullDepreciation;
            y.fullWdv = tax.FullWdv;
            if (v.taxMethod == MethodFullAtPurchase)
                history.write(v.seq, c.yearEnd, -book.LastPeriod);
            else
                history.write(v.seq, c.yearEnd, -book.LastPeriod, -tax.NotionalDepreciation, -tax.ActualDepreciation,
                              -(tax.NotionalDepreciation - tax.ActualDepreciation));
            // A low-cost asset marked to be pooled enters the low-value pool (its pooling was
            // posted in step 3).
            if (a.pooledInFuture && c.nextYear.lowValuePool && y.notionalWdv < c.choices.poolingLimit) {
                const LD nW = y.notionalWdv.toLongDouble();
                enterLowValuePool.bindAll({int(PoolLowValue), c.newYearStart,
                                           RoundToCents(nW - LD(v.privateUse) * nW / 100), int(MethodPooledLowValue), key});
                enterLowValuePool.run();
                ++c.result.assetsPooledLowValue;
            }
        }

        carry.bindAll({revalued, revaluedOn, a.bookPriorDepn + y.bookDepreciation, a.taxPriorDepn + y.fullDepreciation,
                       a.taxPriorNotionalDepn + y.notionalDepreciation, a.taxPriorActualDepn + y.actualDepreciation,
                       y.bookWdv, y.fullWdv, y.notionalWdv, y.actualWdv, key});
        carry.run();
        ++c.result.assetsRolled;
    }
}

// Step 9: sold assets and written-off assets that are not retained go, with their history,
// lives, private use and service log.
void RolloverDeleteSoldAssets(RolloverContext &c)
{
    Database &db = c.db;
    struct Gone
    {
        long long seq;
        QString description;
    };
    std::vector<Gone> gone;
    {
        Statement s = db.prepare(QStringLiteral("SELECT Asset_Seq, Asset_Description FROM tblAsset"
                                                " WHERE Asset_Sold = 1 OR (Asset_Written_Off = 1 AND Asset_Retain = 0)"
                                                " ORDER BY Asset_Seq"));
        while (s.next())
            gone.push_back({static_cast<long long>(s.toInt(0)), s.toText(1)});
    }
    static const char *const kDeletes[] = {
        "DELETE FROM tblHistory WHERE History_Asset_Seq = ?",   "DELETE FROM tblLife WHERE Life_Asset_Seq = ?",
        "DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ?", "DELETE FROM tblService WHERE Service_Asset_Seq = ?",
        "DELETE FROM tblAsset WHERE Asset_Seq = ?",
    };
    for (std::size_t i = 0; i < gone.size(); ++i) {
        c.detail(int(i), int(gone.size()), gone[i].description);
        for (const char *sql : kDeletes)
            db.exec(QLatin1String(sql), {gone[i].seq});
    }
    c.result.assetsRemoved = int(gone.size());
}

// Step 10: a write-off of the closing year that is retained keeps its final year's
// depreciation (the "Depreciation to" line its write-off wrote) in its prior figures; every
// written-off asset carries nothing forward.
void RolloverRetainedWriteOffs(RolloverContext &c)
{
    Database &db = c.db;
    const QString where = QStringLiteral(" WHERE a.Asset_Written_Off = 1 AND a.Asset_Retain = 1"
                                         " AND a.Asset_Date_Sold >= ? AND a.Asset_Date_Sold <= ?");
    const SqlParams year{c.yearStart, c.yearEnd};
    const int count = int(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset a") + where, year));
    Statement s = db.prepare(RolloverAssetSelect() + where + QStringLiteral(" ORDER BY a.Asset_Seq"));
    s.bindAll(year);
    Statement line = db.prepare(QStringLiteral(
        "SELECT History_Book, History_Notional, History_Actual FROM tblHistory WHERE History_Transaction_Seq ="
        " (SELECT MAX(Transaction_Seq) FROM tblTransaction WHERE Transaction_Asset_Seq = ? AND Transaction_Type = ?)"
        " AND History_Description = ? ORDER BY History_Seq LIMIT 1"));
    Statement carry = db.prepare(QStringLiteral(
        "UPDATE tblAsset SET Asset_Book_Prior_Depn = ?, Asset_Tax_Prior_Depn = ?, Asset_Tax_Prior_Notional_Depn = ?,"
        " Asset_Tax_Prior_Actual_Depn = ? WHERE Asset_Seq = ?"));
    RolloverAsset a;
    for (int i = 0; s.next(); ++i) {
        ReadRolloverAsset(s, a);
        const AssetDepreciationValues &v = a.values;
        c.detail(i, count, a.description);
        Money book, notional, actual;
        line.bindAll({static_cast<long long>(v.seq), int(TranWriteOff), DepreciationToText(v.sold)});
        if (line.next()) {
            book = -line.toMoney(0);
            notional = -line.toMoney(1);
            actual = -line.toMoney(2);
        }
        line.reset();
        // The history keeps no full-cost figure: the engine gives the year's depreciation to
        // the write-off.
        const Money full = TaxToDate(c, a, v.sold).FullDepreciation;
        carry.bindAll({a.bookPriorDepn + book, a.taxPriorDepn + full, a.taxPriorNotionalDepn + notional,
                       a.taxPriorActualDepn + actual, static_cast<long long>(v.seq)});
        carry.run();
    }
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_OWDV = 0, Asset_Tax_OWDV = 0, Asset_Tax_Notional_OWDV = 0,"
                           " Asset_Tax_Actual_OWDV = 0 WHERE Asset_Written_Off = 1"));
}

// Step 13: every asset is rolled and locked; this year's second elements and adjustments
// join the earlier ones.
void RolloverMarkAssetsRolled(RolloverContext &c)
{
    c.label(QStringLiteral("Updating Private Use"));
    c.label(QStringLiteral("Rolling Assets"));
    c.db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1, Asset_Can_Edit = 0, Asset_SEC = Asset_SEC + Asset_SEC_YTD,"
                             " Asset_SEC_YTD = 0, Asset_Adjustment = Asset_Adjustment + Asset_Adjustment_YTD,"
                             " Asset_Adjustment_YTD = 0"));
}

} // namespace fx
