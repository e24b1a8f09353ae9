#include "store/assetlistrebuild.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/schema.h"

#include <QRegularExpression>

#include <sqlite3.h>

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
        " CASE WHEN h.Asset_Seq IS NULL THEN '' ELSE COALESCE(FormatAssetID(h.Asset_ID), '') END,"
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

namespace {

// Raise when the list's queries change, so lists built by the old ones are rebuilt.
constexpr int kAssetListDefinition = 1;
const QString kStampTable = QStringLiteral("tblAssetListStamp");

struct StampTrigger
{
    const char *name;
    const char *event;
};

// The triggers that remove the stamp. %1 is the watched columns of tblAsset.
const StampTrigger kStampTriggers[] = {
    {"trgAssetListStamp_AssetInsert", "INSERT ON tblAsset"},
    {"trgAssetListStamp_AssetDelete", "DELETE ON tblAsset"},
    {"trgAssetListStamp_AssetUpdate", "UPDATE OF %1 ON tblAsset"},
    {"trgAssetListStamp_GroupInsert", "INSERT ON tblGroup"},
    {"trgAssetListStamp_GroupDelete", "DELETE ON tblGroup"},
    {"trgAssetListStamp_GroupUpdate", "UPDATE ON tblGroup"},
    {"trgAssetListStamp_CardInsert", "INSERT ON tblCard"},
    {"trgAssetListStamp_CardDelete", "DELETE ON tblCard"},
    {"trgAssetListStamp_CardUpdate", "UPDATE ON tblCard"},
};

std::int64_t schemaVersion(Database &db)
{
    return db.ScalarInt(QStringLiteral("PRAGMA schema_version"));
}

bool stampTriggersPresent(Database &db)
{
    QStringList names;
    for (const StampTrigger &t : kStampTriggers)
        names << QLatin1String(t.name);
    Statement s = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN"
                                            " ('tblAsset', 'tblGroup', 'tblCard')"));
    int found = 0;
    while (s.next())
        found += names.contains(s.toText(0)) ? 1 : 0;
    return found == int(names.size());
}

void installStamp(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tblAssetListStamp (Stamp_Schema_Version INTEGER NOT NULL,"
                           " Stamp_List_Definition INTEGER NOT NULL)"));
    const QString columns = AssetListSourceColumns().join(QStringLiteral(", "));
    for (const StampTrigger &t : kStampTriggers) {
        // Names and columns come from this file, never from the data.
        const QString event = QString::fromLatin1(t.event).replace(QStringLiteral("%1"), columns);
        db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 BEGIN DELETE FROM tblAssetListStamp; END")
                    .arg(QLatin1String(t.name), event));
    }
}

void writeStamp(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM tblAssetListStamp"));
    db.exec(QStringLiteral("INSERT INTO tblAssetListStamp (Stamp_Schema_Version, Stamp_List_Definition) VALUES (?, ?)"),
            {static_cast<long long>(schemaVersion(db)), kAssetListDefinition});
}

} // namespace

QStringList AssetListSourceColumns()
{
    static const QStringList columns = [] {
        static const QRegularExpression column(QStringLiteral("\\b[ah]\\.(Asset_\\w+)"));
        QStringList found;
        for (const AssetListQuery &q : AssetListQueries()) {
            for (const QRegularExpressionMatch &m : column.globalMatch(q.sql)) {
                if (!found.contains(m.captured(1)))
                    found << m.captured(1);
            }
        }
        found.sort();
        return found;
    }();
    return columns;
}

void RebuildAssetList(Database &db, const std::function<void(int, int)> &onStep)
{
    UnitOfWork uow(db);
    const TableDef *list = AssetFileTable(QStringLiteral("tblAssetList"));
    // Filled without its indexes, which are built once over the whole list afterwards. SQLite
    // refuses to drop an index while a read is still in progress on the connection; the list is
    // then refilled under its indexes: the same rows, only slower.
    bool indexesDropped = true;
    try {
        for (const IndexDef &index : list->indexes)
            db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + index.name);
    } catch (const DbError &e) {
        if ((e.code() & 0xff) != SQLITE_LOCKED)
            throw;
        indexesDropped = false;
    }
    db.exec(QStringLiteral("DELETE FROM tblAssetList"));
    const auto &queries = AssetListQueries();
    const int total = int(queries.size()) + 1;
    int done = 0;
    for (const AssetListQuery &q : queries) {
        db.exec(q.sql);
        ++done;
        if (onStep)
            onStep(done, total);
    }
    if (indexesDropped) {
        for (const QString &sql : list->createIndexSql())
            db.exec(sql);
    }
    installStamp(db);
    writeStamp(db);
    if (onStep)
        onStep(total, total);
    uow.commit();
}

bool AssetListIsCurrent(Database &db)
{
    if (!db.tableExists(kStampTable) || !stampTriggersPresent(db))
        return false;
    Statement s = db.prepare(QStringLiteral("SELECT Stamp_Schema_Version, Stamp_List_Definition FROM tblAssetListStamp"));
    return s.next() && s.toInt(0) == schemaVersion(db) && s.toInt(1) == kAssetListDefinition;
}

bool RefreshAssetList(Database &db, const std::function<void(int, int)> &onStep)
{
    if (AssetListIsCurrent(db))
        return false;
    RebuildAssetList(db, onStep);
    return true;
}

} // namespace fx
