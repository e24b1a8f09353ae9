#include "store/assetlistrebuild.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/schema.h"

#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace fx {
namespace {

// The branch queries count the detail assets of each branch first and look up the names of
// the few branches afterwards, so a header, group or card is read once per branch rather than
// once per asset.
const QString kHeaderKey = QStringLiteral("Key10(FormatAssetID(h.Asset_ID)) || '0000000000'");
const QString kCardName =
    QStringLiteral("TRIM(COALESCE(c.Card_Name, '') || ' ' || COALESCE(c.Card_First_Name, ''))");

// The detail rows: every detail asset with its header's reference (`parentId`) and its list
// key (`listKey`), the header found by `headerJoin`.
QString detailRowsWith(const QString &parentId, const QString &listKey, const QString &headerJoin)
{
    return QStringLiteral(
        "INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Asset_Seq, AssetList_Asset_ID,"
        " AssetList_Description, AssetList_Asset_Description, AssetList_Parent_Seq, AssetList_Parent_ID, AssetList_ID,"
        " AssetList_Group_Seq, AssetList_CostCentre_Seq, AssetList_Location_Seq, AssetList_Custodian_Seq,"
        " AssetList_Vendor_Seq, AssetList_ServiceProvider_Seq, AssetList_Date_Acquired, AssetList_Date_Sold,"
        " AssetList_Cost, AssetList_Book_OWDV, AssetList_Tax_OWDV, AssetList_Sale_Amount, AssetList_Asset_Count,"
        " AssetList_Pooled, AssetList_Sold, AssetList_Written_Off)"
        " SELECT 128, 'Detail', a.Asset_Seq, a.Asset_ID, a.Asset_Description, a.Asset_Description, a.Asset_Parent_Seq, ")
           + parentId + QStringLiteral(", ") + listKey
           + QStringLiteral(
               ", a.Asset_Group_Seq, a.Asset_CostCentre_Seq, a.Asset_Location_Seq, a.Asset_Custodian_Seq, a.Asset_Vendor_Seq,"
               " a.Asset_ServiceProvider_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Cost, a.Asset_Book_OWDV,"
               " a.Asset_Tax_Notional_OWDV, a.Asset_Sale_Amount, 1, a.Asset_Pooled, a.Asset_Sold, a.Asset_Written_Off"
               " FROM tblAsset a ")
           + headerJoin + QStringLiteral(" WHERE +a.") + kIsDetailAsset; // every row is read: in key order, not through an index
}

QString detailRows()
{
    return detailRowsWith(
        QStringLiteral("CASE WHEN h.Asset_Seq IS NULL THEN '' ELSE COALESCE(FormatAssetID(h.Asset_ID), '') END"),
        QStringLiteral("CASE WHEN h.Asset_Seq IS NULL THEN Key10(FormatAssetID(a.Asset_ID)) || '0000000000'"
                       " ELSE Key10(FormatAssetID(h.Asset_ID)) || Key10(FormatAssetID(a.Asset_ID)) END"),
        QStringLiteral("LEFT JOIN tblAsset h ON h.Asset_Seq = a.Asset_Parent_Seq AND a.Asset_Parent_Seq <> 0"));
}

// The same rows with each header's ID and key read from a small table of the headers in use
// (tmpListParents) instead of a look-up in the wide asset table per detail asset.
QString detailRowsFromParents()
{
    return detailRowsWith(
        QStringLiteral("CASE WHEN p.Parent_Seq IS NULL THEN '' ELSE COALESCE(p.Parent_ID, '') END"),
        QStringLiteral("CASE WHEN p.Parent_Seq IS NULL THEN Key10(FormatAssetID(a.Asset_ID)) || '0000000000'"
                       " ELSE p.Parent_Key || Key10(FormatAssetID(a.Asset_ID)) END"),
        QStringLiteral("LEFT JOIN temp.tmpListParents p ON p.Parent_Seq = a.Asset_Parent_Seq AND a.Asset_Parent_Seq <> 0"));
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

// The five groupings of the list: list type, the Type text and tblAsset column of its card
// rows (none for the asset-group view).
struct Grouping
{
    int listType;
    const char *cardType;
    const char *cardColumn;
};

const Grouping kGroupings[] = {
    {10, "", ""},
    {1, "Location", "Location_Seq"},
    {2, "Cost Centre", "CostCentre_Seq"},
    {3, "Vendor", "Vendor_Seq"},
    {4, "Custodian", "Custodian_Seq"},
};
constexpr int kGroupingCount = int(std::size(kGroupings));

enum class Part { Details, Headers, BranchHeaders, BranchGroups, BranchCards };

// One step of the rebuild: the rows it appends and its set-based form.
struct RebuildStep
{
    AssetListAppendQuery query;
    Part part;
    int grouping; // index into kGroupings for the branch parts
};

std::vector<RebuildStep> buildSteps()
{
    auto header = [](const char *name, int g) {
        return RebuildStep{{QLatin1String(name), branchHeaderRows(kGroupings[g].listType, QLatin1String(kGroupings[g].cardColumn))},
                           Part::BranchHeaders, g};
    };
    auto group = [](const char *name, int g) {
        return RebuildStep{{QLatin1String(name), branchGroupRows(kGroupings[g].listType, QLatin1String(kGroupings[g].cardColumn))},
                           Part::BranchGroups, g};
    };
    auto card = [](const char *name, int g) {
        return RebuildStep{{QLatin1String(name), branchCardRows(kGroupings[g].listType, QLatin1String(kGroupings[g].cardType),
                                                                QLatin1String(kGroupings[g].cardColumn))},
                           Part::BranchCards, g};
    };
    return {
        {{QStringLiteral("qryAppendAsset"), detailRows()}, Part::Details, 0},
        header("qryAppendAssetGroupParent", 0),
        group("qryAppendAssetGroup", 0),
        header("qryAppendAssetLocationGroupParent", 1),
        card("qryAppendAssetLocation", 1),
        group("qryAppendAssetLocationGroup", 1),
        card("qryAppendAssetCustodian", 4),
        group("qryAppendAssetCustodianGroup", 4),
        header("qryAppendAssetCustodianGroupParent", 4),
        card("qryAppendAssetVendor", 3),
        group("qryAppendAssetVendorGroup", 3),
        header("qryAppendAssetVendorGroupParent", 3),
        card("qryAppendAssetCostCentre", 2),
        group("qryAppendAssetCostCentreGroup", 2),
        header("qryAppendAssetCostCentreGroupParent", 2),
        {{QStringLiteral("qryAppendParent"), headerRows()}, Part::Headers, 0},
    };
}

const std::vector<RebuildStep> &rebuildSteps()
{
    static const std::vector<RebuildStep> steps = buildSteps();
    return steps;
}

// ---------------------------------------------------------------------------------------------
// The counting pass: every branch row of every grouping from one read of the detail assets

// The keys the branch rows count by, read from the narrow list index in (group, header) order.
// Its columns follow kGroupings: the card of grouping g is column g + 1.
const QString kCountingKeys = QStringLiteral(
    "SELECT a.Asset_Group_Seq, a.Asset_Parent_Seq, a.Asset_Location_Seq, a.Asset_CostCentre_Seq, a.Asset_Vendor_Seq,"
    " a.Asset_Custodian_Seq FROM tblAsset a WHERE a.") + kIsDetailAsset
    + QStringLiteral(" ORDER BY a.Asset_Group_Seq, a.Asset_Parent_Seq");

// A counted branch row: its card (0 in the asset-group view and for card rows' own key), group
// (0 for card rows), header (0 unless a "Header" row) and the number of detail assets.
struct Counted
{
    std::int64_t card, group, parent, count;
};

bool countedBefore(const Counted &a, const Counted &b)
{
    return std::tie(a.card, a.group, a.parent) < std::tie(b.card, b.group, b.parent);
}

bool countedInIndexOrder(const Counted &a, const Counted &b)
{
    return std::tie(a.group, a.parent, a.card) < std::tie(b.group, b.parent, b.card);
}

// The set-based "Header" query of a grouping groups by (card, group, header). SQLite reads
// those groups straight from idxAsset_List, in (group, header, card) order, when the grouping's
// card column follows the type, group and header in that index; otherwise it sorts them by
// (card, group, header). The pass appends them in the same order.
bool headersInIndexOrder(const Grouping &g)
{
    const TableDef *assets = AssetFileTable(QStringLiteral("tblAsset"));
    for (const IndexDef &index : assets->indexes) {
        if (index.name == u"idxAsset_List")
            return index.columns.size() > 3 && index.columns[3] == QStringLiteral("Asset_") + QLatin1String(g.cardColumn);
    }
    return false;
}

struct GroupingCounts
{
    std::vector<Counted> headers, groups, cards;
};

struct BranchCounts
{
    std::array<GroupingCounts, kGroupingCount> groupings;
    std::vector<std::int64_t> parents; // every header seq a detail asset names, ascending
};

struct PairHash
{
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t> &k) const noexcept
    {
        return std::hash<std::int64_t>()(k.first * 1000003 ^ k.second);
    }
};

// Counts every branch row of the five groupings, each in the order of its GROUP BY: a "Header"
// row per (card, group, header), a "Group" row per (card, group), a card row per card, with the
// same exclusions as the set-based queries (no group 0, no header 0, no card 0 for card rows).
// Nothing when a key is not an integer: such a file is left to the set-based queries, whose
// grouping and ordering rules for other value types this pass does not repeat.
std::optional<BranchCounts> countBranches(Database &db)
{
    BranchCounts out;
    // (card, group) counts over the whole pass, group 0 included for the card totals.
    std::array<std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::int64_t, PairHash>, kGroupingCount> byCardGroup;
    // The cards of the current (group, header) run, one entry per asset.
    std::array<std::vector<std::int64_t>, kGroupingCount> runCards;
    std::int64_t runGroup = 0, runParent = 0;
    auto closeRun = [&] {
        for (int g = 0; g < kGroupingCount; ++g) {
            std::vector<std::int64_t> &cards = runCards[std::size_t(g)];
            std::sort(cards.begin(), cards.end());
            for (std::size_t i = 0; i < cards.size();) {
                std::size_t j = i + 1;
                while (j < cards.size() && cards[j] == cards[i])
                    ++j;
                out.groupings[std::size_t(g)].headers.push_back({cards[i], runGroup, runParent, std::int64_t(j - i)});
                i = j;
            }
            cards.clear();
        }
    };

    Statement keys = db.prepareOnce(kCountingKeys);
    bool first = true;
    while (keys.next()) {
        for (int c = 0; c < keys.columnCount(); ++c) {
            if (!keys.isInteger(c))
                return std::nullopt;
        }
        const std::int64_t group = keys.toInt(0);
        const std::int64_t parent = keys.toInt(1);
        if (first || group != runGroup || parent != runParent) {
            if (!first)
                closeRun();
            if (parent != 0)
                out.parents.push_back(parent); // once per run: a header recurs only under other groups
            first = false;
            runGroup = group;
            runParent = parent;
        }
        for (int g = 0; g < kGroupingCount; ++g) {
            const std::int64_t card = g == 0 ? 0 : keys.toInt(g + 1);
            ++byCardGroup[std::size_t(g)][{card, group}];
            if (group != 0 && parent != 0)
                runCards[std::size_t(g)].push_back(card);
        }
    }
    if (!first)
        closeRun();

    std::sort(out.parents.begin(), out.parents.end());
    out.parents.erase(std::unique(out.parents.begin(), out.parents.end()), out.parents.end());
    for (int g = 0; g < kGroupingCount; ++g) {
        GroupingCounts &counts = out.groupings[std::size_t(g)];
        std::unordered_map<std::int64_t, std::int64_t> cardTotals;
        for (const auto &[key, count] : byCardGroup[std::size_t(g)]) {
            if (key.second != 0)
                counts.groups.push_back({key.first, key.second, 0, count});
            if (g != 0 && key.first != 0)
                cardTotals[key.first] += count;
        }
        for (const auto &[card, count] : cardTotals)
            counts.cards.push_back({card, 0, 0, count});
        std::sort(counts.headers.begin(), counts.headers.end(),
                  headersInIndexOrder(kGroupings[g]) ? countedInIndexOrder : countedBefore);
        std::sort(counts.groups.begin(), counts.groups.end(), countedBefore);
        std::sort(counts.cards.begin(), counts.cards.end(), countedBefore);
    }
    return out;
}

// The names a branch row shows, looked up once per key with the same joins as the set-based
// queries (a missing group, card or header gives what their LEFT JOIN gives).
class BranchNames
{
public:
    explicit BranchNames(Database &db)
        : m_group(db.prepareOnce(QStringLiteral("SELECT g.Group_Name FROM (SELECT 1) LEFT JOIN tblGroup g ON g.Group_Seq = ?"))),
          m_card(db.prepareOnce(QStringLiteral("SELECT ") + kCardName
                                + QStringLiteral(" FROM (SELECT 1) LEFT JOIN tblCard c ON c.Card_Seq = ?"))),
          m_header(db.prepareOnce(QStringLiteral("SELECT h.Asset_ID, h.Asset_Description, ") + kHeaderKey
                                  + QStringLiteral(" FROM (SELECT 1) LEFT JOIN tblAsset h ON h.Asset_Seq = ?")))
    {
    }

    const SqlCell &group(std::int64_t seq) { return lookUp(m_groups, m_group, seq, 1)[0]; }
    const SqlCell &card(std::int64_t seq) { return lookUp(m_cards, m_card, seq, 1)[0]; }
    // The header's ID, description and list key.
    const std::vector<SqlCell> &header(std::int64_t seq) { return lookUp(m_headers, m_header, seq, 3); }

private:
    using Cache = std::unordered_map<std::int64_t, std::vector<SqlCell>>;

    static const std::vector<SqlCell> &lookUp(Cache &cache, Statement &query, std::int64_t seq, int columns)
    {
        auto it = cache.find(seq);
        if (it != cache.end())
            return it->second;
        query.reset();
        query.bindInt(1, seq);
        std::vector<SqlCell> cells;
        if (query.next()) {
            for (int c = 0; c < columns; ++c)
                cells.push_back(query.toCell(c));
        }
        cells.resize(std::size_t(columns));
        return cache.emplace(seq, std::move(cells)).first->second;
    }

    Statement m_group, m_card, m_header;
    Cache m_groups, m_cards, m_headers;
};

QString cardInsertColumn(const Grouping &g)
{
    return *g.cardColumn ? QStringLiteral(", AssetList_") + QLatin1String(g.cardColumn) : QString();
}

// Inserts the rows with multi-row INSERTs of up to kBatch rows each, which costs SQLite far
// less per row than one statement per row. `bind(statement, firstParameter, row)` binds one
// row's values and returns the next free parameter.
template<typename Bind>
void insertInBatches(Database &db, const QString &head, const QString &rowValues, const std::vector<Counted> &rows,
                     Bind bind)
{
    constexpr std::size_t kBatch = 64;
    auto sqlFor = [&](std::size_t n) {
        QString sql = head + QStringLiteral(" VALUES ") + rowValues;
        for (std::size_t i = 1; i < n; ++i)
            sql += QStringLiteral(", ") + rowValues;
        return sql;
    };
    std::optional<Statement> full, tail;
    for (std::size_t at = 0; at < rows.size(); at += kBatch) {
        const std::size_t n = std::min(kBatch, rows.size() - at);
        if (n == kBatch && !full)
            full.emplace(db.prepareOnce(sqlFor(kBatch)));
        if (n < kBatch)
            tail.emplace(db.prepareOnce(sqlFor(n)));
        Statement &insert = n == kBatch ? *full : *tail;
        int parameter = 1;
        for (std::size_t i = 0; i < n; ++i)
            parameter = bind(insert, parameter, rows[at + i]);
        insert.run();
    }
}

// The last values of a "Header" or "Group" row: its card (card views only) and its count.
int bindCardAndCount(Statement &insert, int at, const Counted &c, bool hasCard)
{
    if (hasCard)
        insert.bindInt(at++, c.card);
    insert.bindInt(at++, c.count);
    return at;
}

// Appends the counted rows of one branch step, with the columns its set-based query fills.
void appendBranchRows(Database &db, const RebuildStep &step, const GroupingCounts &counts, BranchNames &names)
{
    const Grouping &g = kGroupings[step.grouping];
    const bool hasCard = *g.cardColumn != 0;
    const QString listType = QString::number(g.listType);
    const QString card = hasCard ? QStringLiteral(", ?") : QString();
    // Column names and texts come from kGroupings, never from the data.
    switch (step.part) {
    case Part::BranchHeaders:
        insertInBatches(
            db,
            QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Asset_Seq,"
                           " AssetList_Asset_ID, AssetList_Description, AssetList_Asset_Description, AssetList_Parent_Seq,"
                           " AssetList_Parent_ID, AssetList_ID, AssetList_Group_Seq%1, AssetList_Asset_Count)")
                .arg(cardInsertColumn(g)),
            QStringLiteral("(%1, 'Header', ?, ?, ?, ?, ?, ?, ?, ?%2, ?)").arg(listType, card), counts.headers,
            [&](Statement &insert, int at, const Counted &c) {
                const std::vector<SqlCell> &header = names.header(c.parent);
                insert.bindInt(at, c.parent).bindCell(at + 1, header[0]).bindCell(at + 2, header[1]);
                insert.bindCell(at + 3, header[1]).bindInt(at + 4, c.parent).bindCell(at + 5, header[0]);
                insert.bindCell(at + 6, header[2]).bindInt(at + 7, c.group);
                return bindCardAndCount(insert, at + 8, c, hasCard);
            });
        break;
    case Part::BranchGroups:
        insertInBatches(db,
                        QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Description,"
                                       " AssetList_Group_Seq%1, AssetList_Asset_Count)")
                            .arg(cardInsertColumn(g)),
                        QStringLiteral("(%1, 'Group', ?, ?%2, ?)").arg(listType, card), counts.groups,
                        [&](Statement &insert, int at, const Counted &c) {
                            insert.bindCell(at, names.group(c.group)).bindInt(at + 1, c.group);
                            return bindCardAndCount(insert, at + 2, c, hasCard);
                        });
        break;
    case Part::BranchCards:
        insertInBatches(db,
                        QStringLiteral("INSERT INTO tblAssetList (AssetList_ListType, AssetList_Type, AssetList_Description%1,"
                                       " AssetList_Asset_Count)")
                            .arg(cardInsertColumn(g)),
                        QStringLiteral("(%1, '%2', ?, ?, ?)").arg(listType, QLatin1String(g.cardType)), counts.cards,
                        [&](Statement &insert, int at, const Counted &c) {
                            insert.bindCell(at, names.card(c.card)).bindInt(at + 1, c.card).bindInt(at + 2, c.count);
                            return at + 3;
                        });
        break;
    case Part::Details:
    case Part::Headers:
        break;
    }
}

// tmpListParents: the ID and key of every header the detail assets name, with the same values
// as detailRows()'s look-up of the header (a seq that names no asset has no row).
void makeParentTable(Database &db, const std::vector<std::int64_t> &parents)
{
    // Emptied rather than dropped: SQLite refuses to drop a table while a read is in progress.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmpListParents (Parent_Seq INTEGER PRIMARY KEY, Parent_ID,"
                           " Parent_Key)"));
    db.exec(QStringLiteral("DELETE FROM temp.tmpListParents"));
    Statement insert = db.prepareOnce(
        QStringLiteral("INSERT INTO temp.tmpListParents (Parent_Seq, Parent_ID, Parent_Key)"
                       " SELECT h.Asset_Seq, FormatAssetID(h.Asset_ID), Key10(FormatAssetID(h.Asset_ID)) FROM tblAsset h"
                       " WHERE h.Asset_Seq = ?"));
    for (const std::int64_t seq : parents) {
        insert.reset();
        insert.bindInt(1, seq);
        insert.run();
    }
}

// Fills the emptied list step by step: details and headers by their set-based queries, the
// branch rows from one counting pass when every key is an integer, else by their queries.
void fillAssetList(Database &db, const std::function<void(int, int)> &onStep, int total, bool onePass)
{
    const std::optional<BranchCounts> counts = onePass ? countBranches(db) : std::nullopt;
    std::optional<BranchNames> names;
    if (counts)
        names.emplace(db);
    int done = 0;
    for (const RebuildStep &step : rebuildSteps()) {
        if (step.part == Part::Details && counts) {
            makeParentTable(db, counts->parents);
            db.exec(detailRowsFromParents());
            db.exec(QStringLiteral("DELETE FROM temp.tmpListParents"));
        } else if (step.part == Part::Details || step.part == Part::Headers || !counts) {
            db.exec(step.query.sql);
        } else {
            appendBranchRows(db, step, counts->groupings[std::size_t(step.grouping)], *names);
        }
        ++done;
        if (onStep)
            onStep(done, total);
    }
}

} // namespace

const std::vector<AssetListAppendQuery> &AssetListQueries()
{
    static const std::vector<AssetListAppendQuery> queries = [] {
        std::vector<AssetListAppendQuery> out;
        for (const RebuildStep &step : rebuildSteps())
            out.push_back(step.query);
        return out;
    }();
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
    // Names and columns come from this file, never from the data.
    for (const AssetListStampObject &object : AssetListStampObjects()) {
        QString sql = object.sql;
        sql.insert(sql.indexOf(object.name), QStringLiteral("IF NOT EXISTS "));
        db.exec(sql);
    }
}

void writeStamp(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM tblAssetListStamp"));
    db.exec(QStringLiteral("INSERT INTO tblAssetListStamp (Stamp_Schema_Version, Stamp_List_Definition) VALUES (?, ?)"),
            {static_cast<long long>(schemaVersion(db)), kAssetListDefinition});
}

} // namespace

const std::vector<AssetListStampObject> &AssetListStampObjects()
{
    static const std::vector<AssetListStampObject> objects = [] {
        std::vector<AssetListStampObject> out;
        out.push_back({QStringLiteral("table"), kStampTable,
                       QStringLiteral("CREATE TABLE tblAssetListStamp (Stamp_Schema_Version INTEGER NOT NULL,"
                                      " Stamp_List_Definition INTEGER NOT NULL)")});
        const QString columns = AssetListSourceColumns().join(QStringLiteral(", "));
        for (const StampTrigger &t : kStampTriggers) {
            const QString name = QLatin1String(t.name);
            const QString event = QString::fromLatin1(t.event).replace(QStringLiteral("%1"), columns);
            out.push_back({QStringLiteral("trigger"), name,
                           QStringLiteral("CREATE TRIGGER %1 AFTER %2 BEGIN DELETE FROM tblAssetListStamp; END").arg(name, event)});
        }
        return out;
    }();
    return objects;
}

QStringList AssetListSourceColumns()
{
    static const QStringList columns = [] {
        static const QRegularExpression column(QStringLiteral("\\b[ah]\\.(Asset_\\w+)"));
        QStringList found;
        for (const AssetListAppendQuery &q : AssetListQueries()) {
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

namespace {

// Lets SQLite's sorter use helper threads while the list's indexes are built, and restores the
// connection's setting afterwards.
class SorterThreads
{
public:
    explicit SorterThreads(Database &db) : m_db(db), m_before(db.ScalarInt(QStringLiteral("PRAGMA threads")))
    {
        if (QThread::idealThreadCount() > 1)
            m_db.exec(QStringLiteral("PRAGMA threads = 2"));
    }
    ~SorterThreads()
    {
        try {
            m_db.exec(QStringLiteral("PRAGMA threads = %1").arg(m_before));
        } catch (const DbError &) {
            // Only the sorter's speed depends on it.
        }
    }
    SorterThreads(const SorterThreads &) = delete;
    SorterThreads &operator=(const SorterThreads &) = delete;

private:
    Database &m_db;
    std::int64_t m_before;
};

void rebuild(Database &db, const std::function<void(int, int)> &onStep, bool onePass)
{
    UnitOfWork uow(db);
    const TableDef *list = AssetFileTable(QStringLiteral("tblAssetList"));
    // Filled without its indexes, which are built once over the whole list afterwards. SQLite
    // refuses to drop an index while a read is still in progress on the connection; the list is
    // then refilled under its indexes: the same rows, only slower.
    // Dropping an index and emptying the table are single steps of SQLite's machine: they run
    // so that a progress window answers through them.
    bool indexesDropped = true;
    try {
        for (const IndexDef &index : list->indexes)
            db.execAnswering(QStringLiteral("DROP INDEX IF EXISTS ") + index.name);
    } catch (const DbError &e) {
        if ((e.code() & 0xff) != SQLITE_LOCKED)
            throw;
        indexesDropped = false;
    }
    db.execAnswering(QStringLiteral("DELETE FROM tblAssetList"));
    const int total = int(rebuildSteps().size()) + 1;
    fillAssetList(db, onStep, total, onePass);
    if (indexesDropped) {
        const SorterThreads threads(db);
        for (const QString &sql : list->createIndexSql())
            db.exec(sql);
    }
    installStamp(db);
    writeStamp(db);
    if (onStep)
        onStep(total, total);
    uow.commit();
}

} // namespace

void RebuildAssetList(Database &db, const std::function<void(int, int)> &onStep)
{
    rebuild(db, onStep, true);
}

void RebuildAssetListByQueries(Database &db)
{
    rebuild(db, {}, false);
}

bool AssetListIsCurrent(Database &db)
{
    if (!db.tableExists(kStampTable) || !stampTriggersPresent(db))
        return false;
    Statement s = db.prepare(QStringLiteral("SELECT Stamp_Schema_Version, Stamp_List_Definition FROM tblAssetListStamp"));
    return s.next() && s.toInt(0) == schemaVersion(db) && s.toInt(1) == kAssetListDefinition;
}

AssetListStampKeeper::AssetListStampKeeper(Database &db) : m_db(db)
{
    if (!db.tableExists(kStampTable))
        return;
    Statement s = db.prepare(QStringLiteral("SELECT Stamp_Schema_Version, Stamp_List_Definition FROM tblAssetListStamp"));
    if (s.next())
        m_stamp = {s.toInt(0), s.toInt(1)};
}

void AssetListStampKeeper::renew()
{
    // An action that changed nothing the triggers watch finds the stamp in place and writes nothing.
    if (m_stamp && m_db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAssetListStamp")) == 0)
        m_db.exec(QStringLiteral("INSERT INTO tblAssetListStamp (Stamp_Schema_Version, Stamp_List_Definition) VALUES (?, ?)"),
                  {static_cast<long long>(m_stamp->first), static_cast<long long>(m_stamp->second)});
}

bool RefreshAssetList(Database &db, const std::function<void(int, int)> &onStep)
{
    if (AssetListIsCurrent(db))
        return false;
    RebuildAssetList(db, onStep);
    return true;
}

} // namespace fx
