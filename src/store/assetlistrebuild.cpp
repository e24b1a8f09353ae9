#include "store/assetlistrebuild.h"

#include "store/codetables.h"
#include "store/database.h"

namespace fx {
namespace {

// The branch queries count the detail assets of each branch first and look up the names of
// the few branches afterwards, so a header, group or card is read once per branch rather than
// once per asset.
const QString kHeaderKey = QStringLiteral("Key10(FormatAssetID(h.Asset_ID)) || '0000000000'");
const QString kCardName =
    QStringLiteral("TRIM(COALESCE(c.Card_Name, '') || ' ' || COALESCE(c.Card_First_Name, ''))");

QString detailRows()
{
    return QStringLiteral(
        "INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Asset_Seq, AssetList_Asset_ID,"
        " AssetList_Description, AssetList_Asset_Description, AssetList_Parent_Seq, AssetList_Parent_ID, AssetList_ID,"
        " AssetList_Group_Seq, AssetList_CostCentre_Seq, AssetList_Location_Seq, AssetList_Custodian_Seq,"
        " AssetList_Vendor_Seq, AssetList_ServiceProvider_Seq, AssetList_Date_Acquired, AssetList_Date_Sold,"
        " AssetList_Cost, AssetList_Book_OWDV, AssetList_Tax_OWDV, AssetList_Sale_Amount, AssetList_Asset_Count,"
        " AssetList_Pooled, AssetList_Sold, AssetList_Written_Off)"
        " SELECT 128, 'Detail', a.Asset_Seq, a.Asset_ID, a.Asset_Description, a.Asset_Description, a.Asset_Parent_Seq,"
        " CASE WHEN h.Asset_Seq IS NULL THEN NULL ELSE FormatAssetID(h.Asset_ID) END,"
        " CASE WHEN h.Asset_Seq IS NULL THEN Key10(FormatAssetID(a.Asset_ID)) || '0000000000'"
        " ELSE Key10(FormatAssetID(h.Asset_ID)) || Key10(FormatAssetID(a.Asset_ID)) END,"
        " a.Asset_Group_Seq, a.Asset_CostCentre_Seq, a.Asset_Location_Seq, a.Asset_Custodian_Seq, a.Asset_Vendor_Seq,"
        " a.Asset_ServiceProvider_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Cost, a.Asset_Book_OWDV,"
        " a.Asset_Tax_Notional_OWDV, a.Asset_Sale_Amount, 1, a.Asset_Pooled, a.Asset_Sold, a.Asset_Written_Off"
        " FROM tblAsset a LEFT JOIN tblAsset h ON h.Asset_Seq = a.Asset_Parent_Seq AND a.Asset_Parent_Seq <> 0"
        " WHERE +a.") + kIsDetailAsset; // every row is read: in key order, not through an index
}

QString headerRows()
{
    return QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Asset_Seq,"
                          " AssetList_Asset_ID, AssetList_Description, AssetList_Asset_Description, AssetList_Parent_Seq,"
                          " AssetList_Parent_ID, AssetList_ID, AssetList_Asset_Count)"
                          " SELECT 0, 'Header', h.Asset_Seq, h.Asset_ID, h.Asset_Description, h.Asset_Description,"
                          " h.Asset_Seq, h.Asset_ID, ")
           + kHeaderKey + QStringLiteral(", 1 FROM tblAsset h WHERE h.") + kIsHeaderAsset;
}

// The card column of a grouping in the insert list, the counting select and the outer
// select; all empty for the asset-group view, which has no card.
struct CardColumnSql
{
    QString insert, select, groupBy, outer;
};

CardColumnSql cardColumnSql(const QString &cardColumn)
{
    if (cardColumn.isEmpty())
        return {};
    const QString column = QStringLiteral("a.Asset_") + cardColumn;
    return {QStringLiteral(", AssetList_") + cardColumn, column + QStringLiteral(" AS k, "), column + QStringLiteral(", "),
            QStringLiteral(", x.k")};
}

// "Header" branch rows of a grouping: one per (card, group, header), or (group, header) for
// the asset-group view where cardColumn is empty.
QString branchHeaderRows(int listType, const QString &cardColumn)
{
    const auto [cardInsert, cardSelect, cardGroupBy, cardOuter] = cardColumnSql(cardColumn);
    return (QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Asset_Seq,"
                          " AssetList_Asset_ID, AssetList_Description, AssetList_Asset_Description, AssetList_Parent_Seq,"
                          " AssetList_Parent_ID, AssetList_ID, AssetList_Group_Seq%1, AssetList_Asset_Count)"
                          " SELECT %2, 'Header', x.p, h.Asset_ID, h.Asset_Description, h.Asset_Description, x.p, h.Asset_ID,"
                          " %3, x.g%4, x.n"
                          " FROM (SELECT %5a.Asset_Group_Seq AS g, a.Asset_Parent_Seq AS p, COUNT(*) AS n FROM tblAsset a"
                          " WHERE a.")
               + kIsDetailAsset
               + QStringLiteral(" AND a.Asset_Group_Seq <> 0 AND a.Asset_Parent_Seq <> 0"
                                " GROUP BY %6a.Asset_Group_Seq, a.Asset_Parent_Seq) x"
                                " LEFT JOIN tblAsset h ON h.Asset_Seq = x.p"))
        .arg(cardInsert, QString::number(listType), kHeaderKey, cardOuter, cardSelect, cardGroupBy);
}

// "Group" branch rows of a grouping: one per group in use, or per (card, group) pair. A
// card-view "Group" row exists for card 0 too.
QString branchGroupRows(int listType, const QString &cardColumn)
{
    const auto [cardInsert, cardSelect, cardGroupBy, cardOuter] = cardColumnSql(cardColumn);
    return (QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Description,"
                          " AssetList_Group_Seq%1, AssetList_Asset_Count)"
                          " SELECT %2, 'Group', g.Group_Name, x.g%3, x.n"
                          " FROM (SELECT %4a.Asset_Group_Seq AS g, COUNT(*) AS n FROM tblAsset a WHERE a.")
               + kIsDetailAsset
               + QStringLiteral(" AND a.Asset_Group_Seq <> 0 GROUP BY %5a.Asset_Group_Seq) x"
                                " LEFT JOIN tblGroup g ON g.Group_Seq = x.g"))
        .arg(cardInsert, QString::number(listType), cardOuter, cardSelect, cardGroupBy);
}

// Card branch rows ("Location", "Cost Centre", "Vendor", "Custodian"): one per card in use.
QString branchCardRows(int listType, const QString &typeText, const QString &cardColumn)
{
    return (QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Description,"
                          " AssetList_%1, AssetList_Asset_Count)"
                          " SELECT %2, '%3', %4, x.k, x.n"
                          " FROM (SELECT a.Asset_%1 AS k, COUNT(*) AS n FROM tblAsset a WHERE a.")
               + kIsDetailAsset
               + QStringLiteral(" AND a.Asset_%1 <> 0 GROUP BY a.Asset_%1) x"
                                " LEFT JOIN tblCard c ON c.Card_Seq = x.k"))
        .arg(cardColumn, QString::number(listType), typeText, kCardName);
}

std::vector<AssetListQuery> buildQueries()
{
    const QString location = QStringLiteral("Location_Seq");
    const QString custodian = QStringLiteral("Custodian_Seq");
    const QString vendor = QStringLiteral("Vendor_Seq");
    const QString costCentre = QStringLiteral("CostCentre_Seq");
    return {
        {QStringLiteral("qryAppendAsset"), detailRows()},
        {QStringLiteral("qryAppendAssetGroupParent"), branchHeaderRows(10, QString())},
        {QStringLiteral("qryAppendAssetGroup"), branchGroupRows(10, QString())},
        {QStringLiteral("qryAppendAssetLocationGroupParent"), branchHeaderRows(1, location)},
        {QStringLiteral("qryAppendAssetLocation"), branchCardRows(1, QStringLiteral("Location"), location)},
        {QStringLiteral("qryAppendAssetLocationGroup"), branchGroupRows(1, location)},
        {QStringLiteral("qryAppendAssetCustodian"), branchCardRows(4, QStringLiteral("Custodian"), custodian)},
        {QStringLiteral("qryAppendAssetCustodianGroup"), branchGroupRows(4, custodian)},
        {QStringLiteral("qryAppendAssetCustodianGroupParent"), branchHeaderRows(4, custodian)},
        {QStringLiteral("qryAppendAssetVendor"), branchCardRows(3, QStringLiteral("Vendor"), vendor)},
        {QStringLiteral("qryAppendAssetVendorGroup"), branchGroupRows(3, vendor)},
        {QStringLiteral("qryAppendAssetVendorGroupParent"), branchHeaderRows(3, vendor)},
        {QStringLiteral("qryAppendAssetCostCentre"), branchCardRows(2, QStringLiteral("Cost Centre"), costCentre)},
        {QStringLiteral("qryAppendAssetCostCentreGroup"), branchGroupRows(2, costCentre)},
        {QStringLiteral("qryAppendAssetCostCentreGroupParent"), branchHeaderRows(2, costCentre)},
        {QStringLiteral("qryAppendParent"), headerRows()},
    };
}

} // namespace

const std::vector<AssetListQuery> &AssetListQueries()
{
    static const std::vector<AssetListQuery> queries = buildQueries();
    return queries;
}

void RebuildAssetList(Database &db, const std::function<void(int, int)> &onStep)
{
    UnitOfWork uow(db);
    db.exec(QStringLiteral("DELETE FROM tblAssetList"));
    const auto &queries = AssetListQueries();
    const int total = int(queries.size());
    int done = 0;
    for (const AssetListQuery &q : queries) {
        db.exec(q.sql);
        ++done;
        if (onStep)
            onStep(done, total);
    }
    db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Parent_ID = '' WHERE AssetList_Parent_ID IS NULL"
                           " AND AssetList_ListType = 128"));
    uow.commit();
}

} // namespace fx
