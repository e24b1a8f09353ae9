#pragma once

// The rows of one view of the asset list, read as they are shown: the view's order is read
// once as the rows' keys (8 bytes a row), and the rows themselves a block at a time, keeping
// only the blocks last used. A register of a million assets is then shown without holding it.

#include "register/assetlistview.h"

#include <QSet>

#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fx {

class Database;

class AssetListPages
{
public:
    AssetListPages() = default;
    // Reads the order of the view and its asset count (throws DbError); the rows are read
    // later on `db`.
    AssetListPages(Database &db, const AssetListViewOptions &options);

    int size() const { return int(m_keys.size()); }
    // The view's "Asset Count" (AssetListCount).
    int count() const { return m_count; }
    const AssetListViewOptions &options() const { return m_options; }

    // The row at a position of the view (reading its block when it is not kept); nothing
    // outside the view. Throws DbError.
    std::optional<AssetListRow> row(int position);
    // False while the file is busy inside another statement: only kept rows can be shown.
    bool canRead() const;
    // The row when its block is kept, without reading.
    std::optional<AssetListRow> keptRow(int position) const;
    // The view's row of an asset (its detail or header row); -1 when it is not shown.
    int rowOfAsset(std::int64_t assetSeq);
    // The first row of the view, in view order, that opens an asset (not a group's row) and
    // whose asset description starts with the text, letter case ignored; -1 when none.
    int rowByName(const QString &typed);

    // Brings the view up to date after changes to the rows of tblAssetList named by rowid:
    // each changed row leaves its place and, when the view shows it now, takes its place by
    // the view's order among the rows that did not change; kept rows are read again. Sound
    // only when nothing else that selects or orders the view's rows changed (its groups and
    // cards). The count follows. False when the view's rows were not as kept (the view must
    // be read again). Throws DbError; on false or an error the order is as it was.
    bool placeChanged(const QSet<std::int64_t> &rows);

    // How many rows a block holds, and how many blocks are kept.
    static constexpr int kBlockRows = 128;
    static constexpr std::size_t kKeptBlocks = 64;

private:
    const std::vector<AssetListRow> &block(int index);
    int positionOfKey(std::int64_t key);
    bool countsInView(std::int64_t listType) const;
    void makePositionIndex();

    Database *m_db = nullptr;
    AssetListViewOptions m_options;
    std::vector<std::int64_t> m_keys; // tblAssetList rowids in view order
    // Whether each row of m_keys counts in the asset count (a detail row; any row of the
    // Headers view), and how many do.
    std::vector<bool> m_counted;
    int m_countedShown = 0;
    // The count, and the rows it counts that the view does not show (a detail whose group is
    // missing, in the asset-group view).
    int m_count = 0;
    int m_countedUnshown = 0;
    // (rowid, position) sorted by rowid, made when a look-up first needs it.
    std::vector<std::pair<std::int64_t, int>> m_positions;
    std::unordered_map<int, std::vector<AssetListRow>> m_blocks;
    std::list<int> m_recent; // block indexes, most recently used first
};

} // namespace fx
