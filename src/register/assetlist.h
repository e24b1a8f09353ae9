#pragma once

// Keeping tblAssetList in step with tblAsset between two full rebuilds: the small targeted
// statements an asset save, an asset delete, a disposal, a reconciliation move or a rename of
// a group or card issue. Together they leave exactly the rows (with a count above 0) and the
// counts a full rebuild (store/assetlistrebuild.h) would give. Every statement binds its
// values and runs inside the caller's unit of work; a database error throws DbError so the
// caller's unit of work rolls back whole.

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace fx {

class Database;

// The branch rows of the five groupings, one bit each, in the order of the count flags:
// asset-group view "Group" and "Header"; then for the location, cost-centre, vendor and
// custodian views the card row, its "Group" row and its "Header" row.
enum AssetListBranch : unsigned {
    BranchGroupViewGroup = 1u << 0,
    BranchGroupViewHeader = 1u << 1,
    BranchLocation = 1u << 2,
    BranchLocationGroup = 1u << 3,
    BranchLocationHeader = 1u << 4,
    BranchCostCentre = 1u << 5,
    BranchCostCentreGroup = 1u << 6,
    BranchCostCentreHeader = 1u << 7,
    BranchVendor = 1u << 8,
    BranchVendorGroup = 1u << 9,
    BranchVendorHeader = 1u << 10,
    BranchCustodian = 1u << 11,
    BranchCustodianGroup = 1u << 12,
    BranchCustodianHeader = 1u << 13,
};

// Which branch rows an asset's save or delete must touch.
struct AssetListCountFlags
{
    unsigned bits = 0;

    static constexpr AssetListCountFlags All() { return {(1u << 14) - 1}; }
    // The location view's three rows (a reconciliation move).
    static constexpr AssetListCountFlags LocationView()
    {
        return {BranchLocation | BranchLocationGroup | BranchLocationHeader};
    }
    bool has(AssetListBranch branch) const { return (bits & branch) != 0; }
    bool any() const { return bits != 0; }
    bool operator==(const AssetListCountFlags &) const = default;
};

// What places an asset in the list: its key, kind, header and the group and card of each view.
struct AssetListKeys
{
    std::int64_t parentSeq = 0;
    std::int64_t groupSeq = 0;
    std::int64_t locationSeq = 0;
    std::int64_t costCentreSeq = 0;
    std::int64_t vendorSeq = 0;
    std::int64_t custodianSeq = 0;
    bool operator==(const AssetListKeys &) const = default;
};

// The asset's list keys as tblAsset holds them now; nothing when the asset does not exist.
std::optional<AssetListKeys> StoredAssetListKeys(Database &db, std::int64_t assetSeq);

// The flags of an existing detail asset moving from `before` to `after`: a changed group
// marks every "Group" and "Header" row, a changed header the five "Header" rows, a changed
// card its view's three rows.
AssetListCountFlags ChangedAssetListFlags(const AssetListKeys &before, const AssetListKeys &after);

// Lowers by one the count of each flagged branch row that holds the asset at the values
// tblAsset has for it now (before the asset is rewritten). Never inserts or deletes a row.
void SubtractAssetListCounts(Database &db, std::int64_t assetSeq, AssetListCountFlags flags);
// Raises by one the count of each flagged branch row that holds the asset at its values in
// tblAsset (after the rewrite), creating a missing row with count 1. "Header" rows only for
// an asset with a group and a header, "Group" rows only with a group (a card view's "Group"
// row also for card 0), card rows only for a card.
void AddAssetListCounts(Database &db, std::int64_t assetSeq, AssetListCountFlags flags);

// Inserts or refreshes the asset's own row from tblAsset: a detail row (ListType 128) or a
// header row (ListType 0). A header's new description and ID reach its branch "Header" rows,
// and a new header ID its details' header reference and list keys.
void UpdateAssetListRow(Database &db, std::int64_t assetSeq);

// Takes an asset (still in tblAsset) out of the list: its counts are lowered at its stored
// values and its own row deleted. A header takes its branch "Header" rows with it, and the
// details that named it become details without a header (in tblAsset and in the list).
void DeleteFromAssetList(Database &db, std::int64_t assetSeq);

// Disposal marks on the asset's detail row, set when a disposal or write-off is posted and
// cleared when that transaction is deleted.
void MarkAssetListSold(Database &db, std::int64_t assetSeq, Money saleAmount, Day dateSold);
void MarkAssetListWrittenOff(Database &db, std::int64_t assetSeq, Day dateWrittenOff);
void ClearAssetListSold(Database &db, std::int64_t assetSeq);
void ClearAssetListWrittenOff(Database &db, std::int64_t assetSeq);
void ClearAssetListPooled(Database &db, std::int64_t assetSeq);

// A group's new name in its "Group" rows of every view.
void RenameGroupInAssetList(Database &db, std::int64_t groupSeq, const QString &name);
// A card's new display name in the card rows of its role (card types 1 to 4; service
// providers have no view).
void RenameCardInAssetList(Database &db, std::int64_t cardSeq, int cardType, const QString &displayName);

// The grouping of a list type (10 asset group, 1 location, 2 cost centre, 3 vendor,
// 4 custodian): the Type text of its card rows and its card column; both empty for the
// asset-group view and for anything else.
QString AssetListCardTypeText(int listType);
QString AssetListCardColumn(int listType);

} // namespace fx
