/*
 * Reads the rows that the year-end wizard's grids show, and writes what their buttons change, all
 * through SQL on tblAsset and tblGroup. Both asset grids share one SELECT that keeps detail assets
 * outside buildings groups. A caller appends its own conditions, each starting with " AND", and
 * binds their parameters; kAssetOrder is added last. Group and asset rows are turned into names
 * and lives by lives(), which relies on both queries having the same column layout.
 */
#include "yearend/eoylists.h"

#include "store/codetables.h"
#include "store/database.h"

namespace fx {
namespace {

// The asset columns both asset grids show; `a` is tblAsset.
const QString kAssetColumns = QStringLiteral(
    "SELECT a.Asset_Seq, a.Asset_ID, a.Asset_Description, a.Asset_Book_Depreciation_Method,"
    " a.Asset_Book_Depreciation_Calculated, a.Asset_Book_Depreciation_Life, a.Asset_Tax_Depreciation_Method,"
    " a.Asset_Tax_Depreciation_Calculated, a.Asset_Tax_Depreciation_Life, a.Asset_Acquisition_Acc_Seq"
    " FROM tblAsset a LEFT JOIN tblGroup g ON g.Group_Seq = a.Asset_Group_Seq"
    " WHERE a.") + kIsDetailAsset + QStringLiteral(" AND COALESCE(g.Group_Buildings, 0) = 0");
// Sorts by the numeric form of the ID first, then by the text ID to break ties.
const QString kAssetOrder = QStringLiteral(" ORDER BY a.Asset_ID_Numeric, a.Asset_ID");

// Book method and basis, then (two columns on) tax method and basis, from column `first`.
EoyLives lives(const Statement &s, int first, double bookLife, double taxLife)
{
    // Reads the book method and basis at first and first+1, and the tax method and basis at
    // first+3 and first+4. The two lives sit at first+2 and first+5; the caller reads them because
    // groups and assets store them in different types. Assets start at column 3.
    return {MethodName(int(s.toInt(first))), BasisName(int(s.toInt(first + 1))), bookLife,
            MethodName(int(s.toInt(first + 3))), BasisName(int(s.toInt(first + 4))), taxLife};
}

std::vector<EoyAssetRow> assetRows(Database &db, const QString &conditions, const SqlParams &params)
{
    std::vector<EoyAssetRow> rows;
    // The order of the parts matters: the conditions must follow the WHERE clause and come before
    // ORDER BY.
    Statement s = db.prepare(kAssetColumns + conditions + kAssetOrder);
    s.bindAll(params);
    while (s.next()) {
        EoyAssetRow r;
        r.key = s.toInt(0);
        r.id = FormatAssetID(s.toText(1));
        r.description = s.toText(2);
        r.lives = lives(s, 3, s.toReal(5), s.toReal(8));
        // Only the selected mark counts as selected; the not-selected mark or any other value
        // reads as false.
        r.selected = s.toInt(9) == kSbePoolSelected;
        rows.push_back(r);
    }
    return rows;
}

} // namespace

std::vector<EoyGroupRow> LoadEoyGroupRows(Database &db)
{
    std::vector<EoyGroupRow> rows;
    Statement s = db.prepare(QStringLiteral(
        "SELECT Group_Seq, Group_Name, Group_Type, Group_Book_Method, Group_Book_Calculated, Group_Book_Life,"
        " Group_Tax_Method, Group_Tax_Calculated, Group_Tax_Life FROM tblGroup ORDER BY Group_Name"));
    while (s.next()) {
        EoyGroupRow r;
        r.key = s.toInt(0);
        r.name = s.toText(1);
        r.groupType = int(s.toInt(2));
        r.typeText = GroupTypeName(r.groupType);
        // Group lives are DECIMAL (held x 10000), asset lives REAL years.
        r.lives = lives(s, 3, s.toMoney(5).toDouble(), s.toMoney(8).toDouble());
        rows.push_back(r);
    }
    return rows;
}

std::vector<EoyAssetRow> LoadRateAssetRows(Database &db)
{
    return assetRows(db, QStringLiteral(" AND a.Asset_Use_Rate = 1"), {});
}

std::vector<EoyAssetRow> LoadLongLifeCandidates(Database &db, int lifeLimit)
{
    // The three parameters bind to the placeholders in order: the life limit, then the two
    // excluded methods.
    return assetRows(db,
                     QStringLiteral(" AND a.Asset_Tax_Depreciation_Life > ? AND a.Asset_Tax_Depreciation_Method <> ?"
                                    " AND a.Asset_Tax_Depreciation_Method <> ?"),
                     {lifeLimit, int(MethodNonDepreciable), int(MethodFullAtPurchase)});
}

bool HasAssetsInSbePools(Database &db)
{
    // Counts only assets whose pool type is the general or the long-life pool.
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Pool_Type = ? OR Asset_Pool_Type = ?"),
                        {int(PoolGeneral), int(PoolLongLife)})
           > 0;
}

bool HasRateAssets(Database &db)
{
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Use_Rate = 1")) > 0;
}

void ReplaceAssetLivesWithGroupLives(Database &db)
{
    // Group lives are DECIMAL (held x 10000), asset lives REAL years.
    db.exec(QStringLiteral(
        "UPDATE tblAsset SET Asset_Book_Depreciation_Life = g.Group_Book_Life / 10000.0,"
        " Asset_Tax_Depreciation_Life = g.Group_Tax_Life / 10000.0"
        " FROM tblGroup g WHERE g.Group_Seq = tblAsset.Asset_Group_Seq"
        " AND tblAsset.") + kIsDetailAsset + QStringLiteral(" AND g.Group_Buildings = 0 AND tblAsset.Asset_Use_Rate = 1"));
}

void MarkAllAssetsForSbePools(Database &db)
{
    // There is no WHERE clause, so every row of tblAsset is marked, detail or not.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Acquisition_Acc_Seq = ?"), {static_cast<long long>(kSbePoolSelected)});
}

void SetSbePoolMarks(Database &db, const std::vector<std::int64_t> &assetSeqs, bool selected)
{
    // Prepared once and rebound for each key. An empty list writes nothing.
    Statement s = db.prepare(QStringLiteral("UPDATE tblAsset SET Asset_Acquisition_Acc_Seq = ? WHERE Asset_Seq = ?"));
    for (const std::int64_t seq : assetSeqs) {
        s.bindAll({static_cast<long long>(selected ? kSbePoolSelected : kSbePoolNotSelected), static_cast<long long>(seq)});
        s.run();
    }
}

} // namespace fx
