#include "register/assetlistpages.h"

#include "store/database.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace fx {
namespace {

bool isHeadersView(const AssetListViewOptions &o)
{
    return !IsGroupingSort(o.sort) && o.filter == AssetListFilter::Headers;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A value of a key of the view's order, compared as SQLite orders it: NULL first, then
// numbers, then text, then blobs. Text keys are NOCASE columns: ASCII letters fold, the rest
// compares by its UTF-8 bytes, and a shorter text that starts the longer sorts first.
struct OrderValue
{
    enum Kind { Null, Number, Text, Blob } kind = Null;
    bool integral = true;
    std::int64_t integer = 0;
    double real = 0;
    QByteArray bytes;
};
using OrderKeys = std::vector<OrderValue>;

OrderValue readOrderValue(const Statement &s, int column)
{
    OrderValue v;
    const QVariant value = s.toVariant(column);
    switch (value.typeId()) {
    case QMetaType::LongLong:
        v.kind = OrderValue::Number;
        v.integer = value.toLongLong();
        break;
    case QMetaType::Double:
        v.kind = OrderValue::Number;
        v.integral = false;
        v.real = value.toDouble();
        break;
    case QMetaType::QString:
        v.kind = OrderValue::Text;
        v.bytes = value.toString().toUtf8();
        break;
    case QMetaType::QByteArray:
        v.kind = OrderValue::Blob;
        v.bytes = value.toByteArray();
        break;
    default:
        break;
    }
    return v;
}

int compareNoCase(const QByteArray &a, const QByteArray &b)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? int(c - 'A' + 'a') : int(static_cast<unsigned char>(c)); };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (const int d = fold(a[i]) - fold(b[i]))
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compareValues(const OrderValue &a, const OrderValue &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case OrderValue::Null:
        return 0;
    case OrderValue::Number:
        if (a.integral && b.integral)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        {
            const double x = a.integral ? double(a.integer) : a.real, y = b.integral ? double(b.integer) : b.real;
            return x < y ? -1 : x > y ? 1 : 0;
        }
    case OrderValue::Text:
        return compareNoCase(a.bytes, b.bytes);
    case OrderValue::Blob: {
        const int d = std::memcmp(a.bytes.constData(), b.bytes.constData(), std::size_t(std::min(a.bytes.size(), b.bytes.size())));
        return d != 0 ? d : a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
    }
    }
    return 0;
}

// True when a row with keys `a` comes before one with keys `b` in the view.
bool sortsBefore(const OrderKeys &a, const OrderKeys &b, const std::vector<AssetListOrderKey> &order)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (const int d = compareValues(a[i], b[i]))
            return order[i].descending ? d > 0 : d < 0;
    }
    return false;
}

} // namespace

AssetListPages::AssetListPages(Database &db, const AssetListViewOptions &options)
    : m_db(&db), m_options(options)
{
    const AssembledQuery keys = AssetListQuery(options, QStringLiteral("tblAssetList.rowid, tblAssetList.AssetList_ListType"));
    Statement s = db.prepare(keys.sql);
    s.bindAll(keys.params);
    while (s.next()) {
        m_keys.push_back(s.toInt(0));
        m_counted.push_back(countsInView(s.toInt(1)));
        m_countedShown += m_counted.back() ? 1 : 0;
    }
    m_count = AssetListCount(db, options);
    m_countedUnshown = m_count - m_countedShown;
}

bool AssetListPages::countsInView(std::int64_t listType) const
{
    return isHeadersView(m_options) || listType == 128;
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

void AssetListPages::makePositionIndex()
{
    if (!m_positions.empty() || m_keys.empty())
        return;
    m_positions.reserve(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        m_positions.emplace_back(m_keys[i], int(i));
    std::sort(m_positions.begin(), m_positions.end());
}

int AssetListPages::positionOfKey(std::int64_t key)
{
    // One look-up reads the order through; the index is made for the look-ups by name, which
    // ask for many keys.
    if (m_positions.empty()) {
        const auto found = std::find(m_keys.begin(), m_keys.end(), key);
        return found != m_keys.end() ? int(found - m_keys.begin()) : -1;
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

bool AssetListPages::placeChanged(const QSet<std::int64_t> &rows)
{
    m_blocks.clear();
    m_recent.clear();
    m_positions.clear();
    if (rows.isEmpty())
        return true;
    const std::vector<AssetListOrderKey> order = AssetListOrder(m_options);
    QStringList expressions;
    for (const AssetListOrderKey &key : order)
        expressions << key.expression;
    expressions << QStringLiteral("tblAssetList.AssetList_ListType");
    const AssembledQuery one = AssetListRowQuery(m_options, expressions.join(QStringLiteral(", ")));
    Statement s = m_db->prepare(one.sql);
    const int rowidParameter = int(one.params.size()) + 1;
    const auto keysOf = [&](std::int64_t rowid) -> std::optional<OrderKeys> {
        s.reset();
        s.bindAll(one.params);
        s.bindInt(rowidParameter, rowid);
        if (!s.next())
            return std::nullopt;
        OrderKeys keys;
        keys.reserve(order.size() + 1);
        for (int i = 0; i <= int(order.size()); ++i)
            keys.push_back(readOrderValue(s, i));
        s.reset();
        return keys;
    };
    const auto counted = [&](const OrderKeys &keys) { return countsInView(keys.back().integer); };

    // The changed rows the view shows now, in view order.
    std::vector<std::pair<OrderKeys, std::int64_t>> shown;
    for (const std::int64_t rowid : rows) {
        if (std::optional<OrderKeys> keys = keysOf(rowid))
            shown.emplace_back(std::move(*keys), rowid);
    }
    std::sort(shown.begin(), shown.end(),
              [&](const auto &a, const auto &b) { return sortsBefore(a.first, b.first, order); });

    // The rows that did not change keep their order; each shown row goes before the first of
    // them that sorts after it. The kept order changes only once all is read, so a reading
    // stopped half-way leaves the view as it was.
    std::vector<std::int64_t> rest;
    std::vector<bool> restCounted;
    rest.reserve(m_keys.size());
    restCounted.reserve(m_keys.size());
    int countedShown = 0;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (rows.contains(m_keys[i]))
            continue;
        rest.push_back(m_keys[i]);
        restCounted.push_back(m_counted[i]);
        countedShown += m_counted[i] ? 1 : 0;
    }
    std::vector<std::size_t> places;
    places.reserve(shown.size());
    std::size_t low = 0;
    for (const auto &[keys, rowid] : shown) {
        std::size_t high = rest.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const std::optional<OrderKeys> there = keysOf(rest[middle]);
            if (!there)
                return false; // a row that did not change left the view: something else changed
            if (sortsBefore(*there, keys, order))
                low = middle + 1;
            else
                high = middle;
        }
        places.push_back(low);
    }
    std::vector<std::int64_t> keys;
    std::vector<bool> keysCounted;
    keys.reserve(rest.size() + shown.size());
    keysCounted.reserve(rest.size() + shown.size());
    std::size_t from = 0;
    const auto copyRest = [&](std::size_t to) {
        keys.insert(keys.end(), rest.begin() + std::ptrdiff_t(from), rest.begin() + std::ptrdiff_t(to));
        keysCounted.insert(keysCounted.end(), restCounted.begin() + std::ptrdiff_t(from),
                           restCounted.begin() + std::ptrdiff_t(to));
        from = to;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        copyRest(places[i]);
        keys.push_back(shown[i].second);
        keysCounted.push_back(counted(shown[i].first));
        countedShown += keysCounted.back() ? 1 : 0;
    }
    copyRest(rest.size());

    // The count is the counted rows shown, unless it counts rows the view does not show: then
    // it is read again (a changed row may have been one of them).
    int countedUnshown = m_countedUnshown;
    if (countedUnshown == 0) {
        const AssembledQuery countOne = AssetListCountQuery(m_options);
        Statement c = m_db->prepare(countOne.sql + QStringLiteral(" AND tblAssetList.rowid = ?"));
        std::unordered_set<std::int64_t> shownRows;
        for (const auto &row : shown)
            shownRows.insert(row.second);
        for (const std::int64_t rowid : rows) {
            if (shownRows.count(rowid))
                continue;
            c.reset();
            c.bindAll(countOne.params);
            c.bindInt(int(countOne.params.size()) + 1, rowid);
            if (c.next() && c.toInt(0) > 0)
                ++countedUnshown;
        }
        c.reset();
    }
    const int count = countedUnshown == 0 ? countedShown : AssetListCount(*m_db, m_options);

    m_keys = std::move(keys);
    m_counted = std::move(keysCounted);
    m_countedShown = countedShown;
    m_count = count;
    m_countedUnshown = count - countedShown;
    return true;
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
    makePositionIndex();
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
