/*
 * Wraps the pure book and tax depreciation calculations with reads from the open file. An asset's
 * revaluation transactions or its balancing-charge sum are fetched by asset key and replace the
 * matching part of the engine's input before the calculation runs. CalcDepreciationToDate combines
 * both sides for one asset. It clamps the day into the current financial year, computes a gone
 * asset only to its sale day, and reports zero written-down values for it, without writing
 * anything back.
 */
#include "depreciation/depreciationstore.h"

#include "store/codetables.h"
#include "store/database.h"

#include <algorithm>

namespace fx {

void LoadRevaluations(Database &db, std::int64_t assetSeq, Day toDate, std::vector<Revaluation> &out)
{
    // Clearing first lets a caller reuse one vector across many assets.
    out.clear();
    Statement s = db.prepare(QStringLiteral(
        "SELECT Transaction_Date, Transaction_Revalue FROM tblTransaction "
        "WHERE Transaction_Type = ? AND Transaction_Asset_Seq = ? AND Transaction_Date <= ? "
        "ORDER BY Transaction_Date, Transaction_Seq"));
    s.bindAll({int(TranRevalue), static_cast<long long>(assetSeq), toDate});
    while (s.next())
        out.push_back({s.toDay(0), s.toMoney(1)});
}

std::vector<Revaluation> LoadRevaluations(Database &db, std::int64_t assetSeq, Day toDate)
{
    std::vector<Revaluation> out;
    LoadRevaluations(db, assetSeq, toDate, out);
    return out;
}

Money RevaluedValueAt(Database &db, std::int64_t assetSeq, Day toDate, Money defaultAmount)
{
    Statement s = db.prepare(QStringLiteral(
        "SELECT Transaction_Revalue FROM tblTransaction "
        "WHERE Transaction_Type = ? AND Transaction_Asset_Seq = ? AND Transaction_Date <= ? "
        "ORDER BY Transaction_Date DESC, Transaction_Seq DESC LIMIT 1"));
    s.bindAll({int(TranRevalue), static_cast<long long>(assetSeq), toDate});
    // With no revaluation on or before the day, the caller's default comes back unchanged.
    return s.next() ? s.toMoney(0) : defaultAmount;
}

Money BalancingChargeSum(Database &db, std::int64_t assetSeq)
{
    return db.ScalarAmount(QStringLiteral("SELECT Sum(Balance_Amount) FROM tblBalance WHERE Balance_Asset_Seq = ?"),
                           {static_cast<long long>(assetSeq)});
}

BookDepreciationResult CalcBookDepreciation(Database &db, std::int64_t assetSeq, BookDepreciationInput in,
                                            const FinYearContext &fy)
{
    const std::vector<Revaluation> revaluations = LoadRevaluations(db, assetSeq, in.toDate);
    // The list read here replaces any revaluations the caller put in `in`, which is taken by
    // value.
    in.revaluations = revaluations;
    return CalcBookDepreciation(in, fy);
}

TaxDepreciationResult CalcTaxDepreciation(Database &db, std::int64_t assetSeq, TaxDepreciationInput in,
                                          const FinYearContext &fy)
{
    // The stored sum overwrites the caller's balancing charges even when it is zero.
    in.balancingCharges = BalancingChargeSum(db, assetSeq);
    return CalcTaxDepreciation(in, fy);
}

DepreciationToDate CalcDepreciationToDate(Database &db, const AssetDepreciationValues &asset, const FinYearContext &fy,
                                          Day toDate)
{
    DepreciationToDate out;
    // Example: a day after fy.end becomes fy.end, and out.toDate reports that clamped day rather
    // than the one asked for.
    out.toDate = std::clamp(toDate, fy.start, fy.end);
    const bool gone = asset.goneBy(out.toDate);
    // An asset gone by the clamped day is computed only up to its sale day, so nothing accrues
    // after disposal.
    const Day effective = gone ? asset.sold : out.toDate;
    const BookDepreciationResult book = CalcBookDepreciation(db, asset.seq, asset.bookInput(effective), fy);
    const TaxDepreciationResult tax = CalcTaxDepreciation(db, asset.seq, asset.taxInput(effective), fy);
    out.bookYtd = book.YearToDate;
    // A gone asset keeps its year-to-date depreciation in the result but has no written-down
    // value, on both sides.
    out.bookWdv = gone ? Money() : book.ClosingWdv;
    out.taxYtd = tax.NotionalDepreciation;
    out.taxWdv = gone ? Money() : tax.NotionalWdv;
    return out;
}

} // namespace fx
