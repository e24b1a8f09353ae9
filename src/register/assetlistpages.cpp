#include "register/assetlistpages.h"

#include "store/database.h"

#include <algorithm>

namespace fx {
namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

AssetListPages::AssetListPages(Database &db, const AssetListViewOptions &options)
    : m_db(&db), m_options(options)
{
    const AssembledQuery keys = AssetListQuery(options, QStringLiteral("tblAssetList.rowid"));
    Statement s = db.prepare(keys.sql);
    s.bindAll(keys.params);
    while (s.next())
        m_keys.push_back(s.toInt(0));
}

const std::vector<AssetListRow> &AssetListPages::block(int index)
{
    if (auto found = m_blocks.find(index); found != m_blocks.end()) {
        m_recent.remove(index);
        m_recent.push_front(index);
        return found->second;
    }
    Statement s = m_db->prepare(QStringLiteral("SELECT ") + AssetListRowColumns(m_options)
                                + QStringLiteral(" FROM tblAssetList WHERE tblAssetList.rowid = ?"));
    std::vector<AssetListRow> rows;
    const std::size_t first = std::size_t(index) * kBlockRows;
    const std::size_t last = std::min(m_keys.size(), first + kBlockRows);
    rows.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        s.reset();
        s.bindInt(1, m_keys[i]);
        // A row gone since the order was read (another window changed the list) shows empty
        // until the view is read again.
        rows.push_back(s.next() ? ReadAssetListRow(s) : AssetListRow{});
    }
    if (m_blocks.size() >= kKeptBlocks) {
        m_blocks.erase(m_recent.back());
        m_recent.pop_back();
    }
    m_recent.push_front(index);
    return m_blocks.emplace(index, std::move(rows)).first->second;
}

std::optional<AssetListRow> AssetListPages::row(int position)
{
    if (position < 0 || position >= size())
        return std::nullopt;
    return block(position / kBlockRows)[std::size_t(position % kBlockRows)];
}

bool AssetListPages::canRead() const
{
    return m_db && !m_db->busyInStatement();
}

std::optional<AssetListRow> AssetListPages::keptRow(int position) const
{
    if (position < 0 || position >= size())
        return std::nullopt;
    const auto found = m_blocks.find(position / kBlockRows);
    if (found == m_blocks.end())
        return std::nullopt;
    return found->second[std::size_t(position % kBlockRows)];
}

int AssetListPages::positionOfKey(std::int64_t key)
{
    if (m_positions.empty() && !m_keys.empty()) {
        m_positions.reserve(m_keys.size());
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            m_positions.emplace_back(m_keys[i], int(i));
        std::sort(m_positions.begin(), m_positions.end());
    }
    const auto found = std::lower_bound(m_positions.begin(), m_positions.end(), std::make_pair(key, 0));
    return found != m_positions.end() && found->first == key ? found->second : -1;
}

int AssetListPages::rowOfAsset(std::int64_t assetSeq)
{
    if (!m_db || assetSeq == 0)
        return -1;
    // The asset's own rows of the list: its detail row, or its row as a header.
    Statement s = m_db->prepare(QStringLiteral(
        "SELECT rowid FROM tblAssetList WHERE AssetList_Asset_Seq = ?"
        " AND (AssetList_ListType = 128 OR AssetList_ListType = 0)"));
    s.bindInt(1, assetSeq);
    int best = -1;
    while (s.next()) {
        const int position = positionOfKey(s.toInt(0));
        if (position >= 0 && (best < 0 || position < best))
            best = position;
    }
    return best;
}

int AssetListPages::rowByName(const QString &typed)
{
    if (!m_db || typed.isEmpty())
        return -1;
    // The list narrows the candidates when the text is plain ASCII (SQLite's NOCASE folds only
    // those letters); any other text is compared by the program on every row.
    const bool ascii = isAscii(typed);
    Statement s = m_db->prepare(
        QStringLiteral("SELECT rowid, AssetList_ListType, AssetList_Asset_ID, AssetList_Parent_ID,"
                       " AssetList_Asset_Description FROM tblAssetList WHERE AssetList_ListType <> 10")
        + (ascii ? QStringLiteral(" AND substr(AssetList_Asset_Description, 1, ?) = ? COLLATE NOCASE") : QString()));
    if (ascii)
        s.bindAll({int(typed.size()), typed});
    int best = -1;
    while (s.next()) {
        AssetListRow r;
        r.listType = int(s.toInt(1));
        r.assetId = s.toText(2);
        r.parentId = s.toText(3);
        if (!AssetListRowOpens(r) || !s.toText(4).startsWith(typed, Qt::CaseInsensitive))
            continue;
        const int position = positionOfKey(s.toInt(0));
        if (position >= 0 && (best < 0 || position < best))
            best = position;
    }
    return best;
}

} // namespace fx
