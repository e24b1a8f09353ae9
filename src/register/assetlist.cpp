/*
 * Keeps tblAssetList's branch rows, detail rows and header rows in step with tblAsset, one asset
 * at a time. The kViews table drives all branch work: branchRows turns an asset's keys and a set
 * of count flags into the Header, Group and card rows that should count it, and findBranchRow
 * locates each of them by its identifying columns. changeBranchCounts then moves their counts in
 * one statement, inserting missing rows only when adding. Subtraction reads the asset's stored
 * keys, so callers subtract before rewriting tblAsset and add after. An asset's own row is rebuilt
 * from tblAsset with fixed column expressions.
 */
#include "register/assetlist.h"

#include "store/codetables.h"
#include "store/database.h"

#include <vector>

namespace fx {
namespace {

// List types of an asset's own row: details use 128 and headers 0; 10 is the list type of the
// asset-group grouping.
constexpr int kDetailList = AssetKindDetail; // 128
constexpr int kHeaderList = AssetKindHeader; // 0
constexpr int kGroupView = 10;

// Padding appended to the sort key of a detail without a header, matching the '0000000000' literal
// in the SQL below.
const QString kZeros = QStringLiteral("0000000000");

// One grouping of the list: its list type, the Type text and column of its card rows
// (empty for the asset-group view) and its three count flags (no card flag for the
// asset-group view).
struct View
{
    int listType;
    const char *cardType;
    const char *cardColumn;
    // Pointer to the AssetListKeys field holding this view's card. It is null for the asset-group
    // view, which is how hasCardColumn tells the views apart.
    std::int64_t AssetListKeys::*card;
    unsigned cardFlag, groupFlag, headerFlag;
};

// The asset-group view comes first. A card view's list type (1 to 4) equals its card type, which
// RenameCardInAssetList relies on through viewOf.
const View kViews[] = {
    {kGroupView, "", "", nullptr, 0, BranchGroupViewGroup, BranchGroupViewHeader},
    {1, "Location", "AssetList_Location_Seq", &AssetListKeys::locationSeq, BranchLocation, BranchLocationGroup,
     BranchLocationHeader},
    {2, "Cost Centre", "AssetList_CostCentre_Seq", &AssetListKeys::costCentreSeq, BranchCostCentre,
     BranchCostCentreGroup, BranchCostCentreHeader},
    {3, "Vendor", "AssetList_Vendor_Seq", &AssetListKeys::vendorSeq, BranchVendor, BranchVendorGroup,
     BranchVendorHeader},
    {4, "Custodian", "AssetList_Custodian_Seq", &AssetListKeys::custodianSeq, BranchCustodian, BranchCustodianGroup,
     BranchCustodianHeader},
};

enum class RowKind { Header, Group, Card };

// One branch row an asset belongs to, with the values that find it.
struct BranchRow
{
    // Points into kViews, which lives for the whole program.
    const View *view;
    RowKind kind;
    // For the Header and Group rows of a card view this is the asset's card even when it is 0, so
    // each card value has its own Group and Header rows.
    std::int64_t cardSeq;
    std::int64_t groupSeq;
    std::int64_t headerSeq;
};

bool hasCardColumn(const View &v)
{
    return v.card != nullptr;
}

// The branch rows of the flags for an asset at `keys`, in the order the counts are added:
// every view's "Header" row, then every "Group" row, then the card rows. Rows the guards
// exclude are left out.
std::vector<BranchRow> branchRows(const AssetListKeys &keys, AssetListCountFlags flags)
{
    std::vector<BranchRow> rows;
    for (const View &v : kViews) {
        // A Header row needs both a group and a header; a detail lacking either gets none.
        if (flags.bits & v.headerFlag && keys.groupSeq != 0 && keys.parentSeq != 0)
            rows.push_back({&v, RowKind::Header, hasCardColumn(v) ? keys.*v.card : 0, keys.groupSeq, keys.parentSeq});
    }
    for (const View &v : kViews) {
        if (flags.bits & v.groupFlag && keys.groupSeq != 0)
            rows.push_back({&v, RowKind::Group, hasCardColumn(v) ? keys.*v.card : 0, keys.groupSeq, 0});
    }
    for (const View &v : kViews) {
        if (hasCardColumn(v) && flags.bits & v.cardFlag && keys.*v.card != 0)
            rows.push_back({&v, RowKind::Card, keys.*v.card, 0, 0});
    }
    return rows;
}

QString typeText(const BranchRow &r)
{
    switch (r.kind) {
    case RowKind::Header:
        return QStringLiteral("Header");
    case RowKind::Group:
        return QStringLiteral("Group");
    case RowKind::Card:
        return QString::fromLatin1(r.view->cardType);
    }
    return QString();
}

// The rowid of a branch row; 0 when it does not exist. The statement is built from the
// fixed column names of the view.
std::int64_t findBranchRow(Database &db, const BranchRow &r)
{
    // Example: the location view's Group row for location 7 and group 3 is found by ListType 1,
    // Type 'Group', AssetList_Location_Seq 7 and AssetList_Group_Seq 3. A card row matches on the
    // card column alone, and only Header rows also match the parent.
    QString sql = QStringLiteral("SELECT rowid FROM tblAssetList WHERE AssetList_ListType = ? AND AssetList_Type = ?");
    SqlParams params{r.view->listType, typeText(r)};
    if (hasCardColumn(*r.view)) {
        sql += QStringLiteral(" AND ") + QLatin1String(r.view->cardColumn) + QStringLiteral(" = ?");
        params.push_back(r.cardSeq);
    }
    if (r.kind != RowKind::Card) {
        sql += QStringLiteral(" AND AssetList_Group_Seq = ?");
        params.push_back(r.groupSeq);
    }
    if (r.kind == RowKind::Header) {
        sql += QStringLiteral(" AND AssetList_Parent_Seq = ?");
        params.push_back(r.headerSeq);
    }
    // With duplicate rows, the first by rowid is the one whose count moves.
    return db.ScalarInt(sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), params);
}

// A missing branch row, inserted with count 1 and the columns the rebuild gives it.
void insertBranchRow(Database &db, const BranchRow &r)
{
    const View &v = *r.view;
    const QString cardInsert = hasCardColumn(v) ? QStringLiteral(", ") + QLatin1String(v.cardColumn) : QString();
    const QString cardValue = hasCardColumn(v) ? QStringLiteral(", ?") : QString();
    // Each insert selects FROM (SELECT 1) LEFT JOIN the named record, so a row is written even
    // when the header, group or card does not exist; its name columns then come from NULL.
    switch (r.kind) {
    case RowKind::Header: {
        SqlParams params{v.listType, r.groupSeq};
        if (hasCardColumn(v))
            params.push_back(r.cardSeq);
        // Three more placeholders: the header's key goes into both Asset_Seq and Parent_Seq and
        // then drives the join. The %1 and %2 markers place the card column and its value right
        // after the group.
        params.insert(params.end(), {r.headerSeq, r.headerSeq, r.headerSeq});
        db.exec(QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Group_Seq%1,"
                               " AssetList_Asset_Seq, AssetList_Parent_Seq, AssetList_Asset_ID, AssetList_Description,"
                               " AssetList_Asset_Description, AssetList_Parent_ID, AssetList_ID, AssetList_Asset_Count)"
                               " SELECT ?, 'Header', ?%2, ?, ?, h.Asset_ID, h.Asset_Description, h.Asset_Description,"
                               " h.Asset_ID, Key10(FormatAssetID(h.Asset_ID)) || '0000000000', 1"
                               " FROM (SELECT 1) LEFT JOIN tblAsset h ON h.Asset_Seq = ?")
                    .arg(cardInsert, cardValue),
                params);
        break;
    }
    case RowKind::Group: {
        SqlParams params{v.listType, r.groupSeq};
        if (hasCardColumn(v))
            params.push_back(r.cardSeq);
        params.push_back(r.groupSeq);
        db.exec(QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Group_Seq%1,"
                               " AssetList_Description, AssetList_Asset_Count)"
                               " SELECT ?, 'Group', ?%2, g.Group_Name, 1"
                               " FROM (SELECT 1) LEFT JOIN tblGroup g ON g.Group_Seq = ?")
                    .arg(cardInsert, cardValue),
                params);
        break;
    }
    case RowKind::Card:
        // The description is the card's name and first name joined by a space. COALESCE keeps a
        // missing part from nulling the whole, and TRIM drops the space when either part is empty.
        db.exec(QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, %1, AssetList_Description,"
                               " AssetList_Asset_Count)"
                               " SELECT ?, ?, ?, TRIM(COALESCE(c.Card_Name, '') || ' ' || COALESCE(c.Card_First_Name, '')), 1"
                               " FROM (SELECT 1) LEFT JOIN tblCard c ON c.Card_Seq = ?")
                    .arg(QLatin1String(v.cardColumn)),
                {v.listType, typeText(r), r.cardSeq, r.cardSeq});
        break;
    }
}

// Adds `delta` to the counts of the rows (by rowid) in one statement.
void changeCounts(Database &db, const std::vector<std::int64_t> &rowids, int delta)
{
    // Nothing to update; the placeholder list below needs at least one rowid.
    if (rowids.empty())
        return;
    QString sql = QStringLiteral("UPDATE tblAssetList SET AssetList_Asset_Count = AssetList_Asset_Count + ? WHERE rowid IN (");
    // The delta binds first, ahead of the rowid placeholders. For example, three rows give "IN (?,
    // ?, ?)" with params {delta, r1, r2, r3}.
    SqlParams params{delta};
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        params.push_back(rowids[i]);
    }
    db.exec(sql + QStringLiteral(")"), params);
}

struct StoredAsset
{
    int assetType = 0;
    AssetListKeys keys;
};

std::optional<StoredAsset> storedAsset(Database &db, std::int64_t assetSeq)
{
    Statement q = db.prepare(QStringLiteral(
        "SELECT Asset_Asset_Type, Asset_Parent_Seq, Asset_Group_Seq, Asset_Location_Seq, Asset_CostCentre_Seq,"
        " Asset_Vendor_Seq, Asset_Custodian_Seq FROM tblAsset WHERE Asset_Seq = ?"));
    q.bind(1, assetSeq);
    if (!q.next())
        return std::nullopt;
    StoredAsset a;
    a.assetType = int(q.toInt(0));
    // Aggregate order of AssetListKeys: parent, group, location, cost centre, vendor, custodian,
    // matching result columns 1 to 6.
    a.keys = {q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5), q.toInt(6)};
    return a;
}

// The detail row's columns, in the order the rebuild writes them, read from the asset.
const QString kDetailColumns = QStringLiteral(
    "AssetList_ListType, AssetList_Type, AssetList_Asset_Seq, AssetList_Asset_ID, AssetList_Description,"
    " AssetList_Asset_Description, AssetList_Parent_Seq, AssetList_Parent_ID, AssetList_ID, AssetList_Group_Seq,"
    " AssetList_CostCentre_Seq, AssetList_Location_Seq, AssetList_Custodian_Seq, AssetList_Vendor_Seq,"
    " AssetList_ServiceProvider_Seq, AssetList_Date_Acquired, AssetList_Date_Sold, AssetList_Cost,"
    " AssetList_Book_OWDV, AssetList_Tax_OWDV, AssetList_Sale_Amount, AssetList_Asset_Count, AssetList_Pooled,"
    " AssetList_Sold, AssetList_Written_Off");
// Holds 25 values in the same order as kDetailColumns. A detail with a header gets a sort key made
// of the header's key followed by its own; one without gets its own key followed by ten zeros. A
// header's details therefore share its prefix.
const QString kDetailValues = QStringLiteral(
    "128, 'Detail', a.Asset_Seq, a.Asset_ID, a.Asset_Description, a.Asset_Description, a.Asset_Parent_Seq,"
    " CASE WHEN h.Asset_Seq IS NULL THEN '' ELSE FormatAssetID(h.Asset_ID) END,"
    " CASE WHEN h.Asset_Seq IS NULL THEN Key10(FormatAssetID(a.Asset_ID)) || '0000000000'"
    " ELSE Key10(FormatAssetID(h.Asset_ID)) || Key10(FormatAssetID(a.Asset_ID)) END,"
    " a.Asset_Group_Seq, a.Asset_CostCentre_Seq, a.Asset_Location_Seq, a.Asset_Custodian_Seq, a.Asset_Vendor_Seq,"
    " a.Asset_ServiceProvider_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Cost, a.Asset_Book_OWDV,"
    " a.Asset_Tax_Notional_OWDV, a.Asset_Sale_Amount, 1, a.Asset_Pooled, a.Asset_Sold, a.Asset_Written_Off");
// The Parent_Seq <> 0 guard keeps a detail without a header from joining any asset. h is then NULL
// and the CASE branches above take the no-header form.
const QString kDetailSource = QStringLiteral(
    " FROM tblAsset a LEFT JOIN tblAsset h ON h.Asset_Seq = a.Asset_Parent_Seq AND a.Asset_Parent_Seq <> 0"
    " WHERE a.Asset_Seq = ?");

void updateDetailRow(Database &db, std::int64_t assetSeq)
{
    const std::int64_t rowid = db.ScalarInt(
        QStringLiteral("SELECT rowid FROM tblAssetList WHERE AssetList_ListType = 128 AND AssetList_Asset_Seq = ?"
                       " ORDER BY rowid LIMIT 1"),
        {assetSeq});
    // No detail row yet, so one is inserted from the same column expressions; the only bound value
    // is the asset key.
    if (rowid == 0) {
        db.exec(QStringLiteral("INSERT INTO tblAssetList (") + kDetailColumns + QStringLiteral(") SELECT ") + kDetailValues
                    + kDetailSource,
                {assetSeq});
        return;
    }
    // Every column the rebuild fills is refreshed from the asset, so the row always equals
    // the one a rebuild would make.
    db.exec(QStringLiteral("UPDATE tblAssetList SET (") + kDetailColumns + QStringLiteral(") = (SELECT ") + kDetailValues
                + kDetailSource + QStringLiteral(") WHERE rowid = ?"),
            {assetSeq, rowid});
}

void updateHeaderRows(Database &db, std::int64_t headerSeq)
{
    const std::int64_t rowid = db.ScalarInt(
        QStringLiteral("SELECT rowid FROM tblAssetList WHERE AssetList_ListType = 0 AND AssetList_Asset_Seq = ?"
                       " ORDER BY rowid LIMIT 1"),
        {headerSeq});
    if (rowid == 0) {
        // A new header row names itself as its parent, so the Parent_Seq filter used on refresh
        // and delete finds it alongside its branch Header rows.
        db.exec(QStringLiteral(
                    "INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Asset_Seq, AssetList_Asset_ID,"
                    " AssetList_Description, AssetList_Asset_Description, AssetList_Parent_Seq, AssetList_Parent_ID,"
                    " AssetList_ID, AssetList_Asset_Count)"
                    " SELECT 0, 'Header', h.Asset_Seq, h.Asset_ID, h.Asset_Description, h.Asset_Description, h.Asset_Seq,"
                    " h.Asset_ID, Key10(FormatAssetID(h.Asset_ID)) || '0000000000', 1 FROM tblAsset h WHERE h.Asset_Seq = ?"),
                {headerSeq});
        return;
    }
    // The header's own row and its branch "Header" rows carry its ID and description.
    db.exec(QStringLiteral(
                "UPDATE tblAssetList SET (AssetList_Asset_ID, AssetList_Parent_ID, AssetList_Description,"
                " AssetList_Asset_Description, AssetList_ID) = (SELECT h.Asset_ID, h.Asset_ID, h.Asset_Description,"
                " h.Asset_Description, Key10(FormatAssetID(h.Asset_ID)) || '0000000000' FROM tblAsset h"
                " WHERE h.Asset_Seq = ?)"
                " WHERE AssetList_Type = 'Header' AND AssetList_Parent_Seq = ? AND AssetList_ListType <> 128"),
            {headerSeq, headerSeq});
    // Its details show its ID in their header reference and sort under it.
    db.exec(QStringLiteral(
                "UPDATE tblAssetList SET (AssetList_Parent_ID, AssetList_ID) = (SELECT FormatAssetID(h.Asset_ID),"
                " Key10(FormatAssetID(h.Asset_ID)) || Key10(FormatAssetID(tblAssetList.AssetList_Asset_ID))"
                " FROM tblAsset h WHERE h.Asset_Seq = ?)"
                " WHERE AssetList_ListType = 128 AND AssetList_Parent_Seq = ?"),
            {headerSeq, headerSeq});
}

void setDetailColumns(Database &db, std::int64_t assetSeq, const QString &sets, SqlParams params)
{
    // The asset key goes last because the WHERE placeholder follows any placeholders in `sets`;
    // for example, MarkAssetListSold binds {amount, date, assetSeq}.
    params.push_back(assetSeq);
    db.exec(QStringLiteral("UPDATE tblAssetList SET ") + sets
                + QStringLiteral(" WHERE AssetList_ListType = 128 AND AssetList_Asset_Seq = ?"),
            params);
}

const View *viewOf(int listType)
{
    // Linear search over the five views; nullptr for a list type none of them has.
    for (const View &v : kViews) {
        if (v.listType == listType)
            return &v;
    }
    return nullptr;
}

} // namespace

std::optional<AssetListKeys> StoredAssetListKeys(Database &db, std::int64_t assetSeq)
{
    const auto a = storedAsset(db, assetSeq);
    if (!a)
        return std::nullopt;
    return a->keys;
}

AssetListCountFlags ChangedAssetListFlags(const AssetListKeys &before, const AssetListKeys &after)
{
    AssetListCountFlags flags;
    // A new group moves every view's Group and Header rows, since both are keyed by group.
    if (before.groupSeq != after.groupSeq) {
        for (const View &v : kViews)
            flags.bits |= v.groupFlag | v.headerFlag;
    }
    if (before.parentSeq != after.parentSeq) {
        for (const View &v : kViews)
            flags.bits |= v.headerFlag;
    }
    // Example: when only the location changes, from 4 to 9, bits 2, 3 and 4 are set, which equals
    // LocationView(). The asset-group view is skipped because it has no card.
    for (const View &v : kViews) {
        if (hasCardColumn(v) && before.*v.card != after.*v.card)
            flags.bits |= v.cardFlag | v.groupFlag | v.headerFlag;
    }
    return flags;
}

// Moves the counts of the flagged branch rows that hold the asset at its values in tblAsset
// by `delta`; missing rows are created with count 1 when `createMissing`.
static void changeBranchCounts(Database &db, std::int64_t assetSeq, AssetListCountFlags flags, int delta, bool createMissing)
{
    const auto asset = storedAsset(db, assetSeq);
    // Only detail assets are counted; headers, unknown assets and empty flags leave the counts
    // alone.
    if (!asset || asset->assetType != kDetailList || !flags.any())
        return;
    std::vector<std::int64_t> found;
    for (const BranchRow &r : branchRows(asset->keys, flags)) {
        // A newly inserted row already holds count 1 and is not added to found, so it is not
        // raised again. When subtracting, a missing row is simply skipped.
        if (const std::int64_t rowid = findBranchRow(db, r))
            found.push_back(rowid);
        else if (createMissing)
            insertBranchRow(db, r);
    }
    changeCounts(db, found, delta);
}

void SubtractAssetListCounts(Database &db, std::int64_t assetSeq, AssetListCountFlags flags)
{
    changeBranchCounts(db, assetSeq, flags, -1, false);
}

void AddAssetListCounts(Database &db, std::int64_t assetSeq, AssetListCountFlags flags)
{
    changeBranchCounts(db, assetSeq, flags, +1, true);
}

void UpdateAssetListRow(Database &db, std::int64_t assetSeq)
{
    const auto asset = storedAsset(db, assetSeq);
    if (!asset)
        return;
    // Any asset type other than the detail kind is treated as a header.
    if (asset->assetType == kDetailList)
        updateDetailRow(db, assetSeq);
    else
        updateHeaderRows(db, assetSeq);
}

void DeleteFromAssetList(Database &db, std::int64_t assetSeq)
{
    const auto asset = storedAsset(db, assetSeq);
    if (!asset)
        return;
    // Counts are lowered first, while the asset still has its stored keys. For a header this
    // changes nothing, because changeBranchCounts counts only details.
    SubtractAssetListCounts(db, assetSeq, AssetListCountFlags::All());
    if (asset->assetType == kDetailList) {
        db.exec(QStringLiteral("DELETE FROM tblAssetList WHERE AssetList_ListType = 128 AND AssetList_Asset_Seq = ?"),
                {assetSeq});
        return;
    }
    // Removes the header's own row and every branch Header row it heads, whatever their counts.
    // ListType <> 128 spares its details' rows, which carry the same Parent_Seq.
    db.exec(QStringLiteral("DELETE FROM tblAssetList WHERE AssetList_Parent_Seq = ? AND AssetList_ListType <> 128"),
            {assetSeq});
    // Its details then lose the header both in tblAsset and in the list, where their sort key
    // falls back to their own key plus ten zeros.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Parent_Seq = 0 WHERE Asset_Parent_Seq = ?"), {assetSeq});
    db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_ID = Key10(FormatAssetID(AssetList_Asset_ID)) || ?,"
                           " AssetList_Parent_Seq = 0, AssetList_Parent_ID = ''"
                           " WHERE AssetList_Parent_Seq = ? AND AssetList_ListType = 128"),
            {kZeros, assetSeq});
}

void MarkAssetListSold(Database &db, std::int64_t assetSeq, Money saleAmount, Day dateSold)
{
    // The sale amount is stored rounded to cents.
    setDetailColumns(db, assetSeq,
                     QStringLiteral("AssetList_Sold = 1, AssetList_Sale_Amount = ?, AssetList_Date_Sold = ?"),
                     {RoundToCents(saleAmount), dateSold});
}

void MarkAssetListWrittenOff(Database &db, std::int64_t assetSeq, Day dateWrittenOff)
{
    // A write-off records its date in the sold-date column.
    setDetailColumns(db, assetSeq, QStringLiteral("AssetList_Written_Off = 1, AssetList_Date_Sold = ?"), {dateWrittenOff});
}

void ClearAssetListSold(Database &db, std::int64_t assetSeq)
{
    // Clearing resets the date and amount to 0 as well as the flag.
    setDetailColumns(db, assetSeq, QStringLiteral("AssetList_Sold = 0, AssetList_Date_Sold = 0, AssetList_Sale_Amount = 0"),
                     {});
}

void ClearAssetListWrittenOff(Database &db, std::int64_t assetSeq)
{
    setDetailColumns(db, assetSeq, QStringLiteral("AssetList_Written_Off = 0, AssetList_Date_Sold = 0"), {});
}

void ClearAssetListPooled(Database &db, std::int64_t assetSeq)
{
    setDetailColumns(db, assetSeq, QStringLiteral("AssetList_Pooled = 0"), {});
}

void RenameGroupInAssetList(Database &db, std::int64_t groupSeq, const QString &name)
{
    // The group's Group rows are renamed in every view; Header and card rows keep their own
    // descriptions.
    db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Description = ? WHERE AssetList_Type = 'Group'"
                           " AND AssetList_Group_Seq = ?"),
            {name, groupSeq});
}

void RenameCardInAssetList(Database &db, std::int64_t cardSeq, int cardType, const QString &displayName)
{
    // The card type doubles as the list type. The asset-group view and unknown types have no card
    // rows, so nothing is written for them.
    const View *v = viewOf(cardType);
    if (!v || !hasCardColumn(*v))
        return;
    // Matching on the card's Type text keeps that view's Group and Header rows, which carry the
    // same card column, from being renamed.
    db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Description = ? WHERE AssetList_Type = ? AND ")
                + QLatin1String(v->cardColumn) + QStringLiteral(" = ?"),
            {displayName, QString::fromLatin1(v->cardType), cardSeq});
}

QString AssetListCardTypeText(int listType)
{
    const View *v = viewOf(listType);
    // An unknown list type gives a null string and the asset-group view an empty one; both test as
    // empty.
    return v ? QString::fromLatin1(v->cardType) : QString();
}

QString AssetListCardColumn(int listType)
{
    const View *v = viewOf(listType);
    return v ? QString::fromLatin1(v->cardColumn) : QString();
}

} // namespace fx
