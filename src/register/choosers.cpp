/*
 * Builds the rows of the pick-from-list dialogs (cards, asset groups, custom list entries, tax
 * codes, insurance policies, assets) and finds rows in them by typed prefix, exact text or key.
 * Each builder returns a ChooserList of a title, column headers and rows that carry a key, the
 * text typing is matched against, the displayed cells and an extra value. The second half looks up
 * detail assets by ID: by exact display ID, by key, by ID prefix (two index ranges merged) and in
 * parts by contained text, each part reporting where it stopped so the next one can continue. The
 * asset look-ups keep the index order of Asset_ID_Numeric, then Asset_ID.
 */
#include "register/choosers.h"

#include "ledger/grouplist.h"
#include "ledger/tax.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"

#include <algorithm>
#include <functional>

namespace fx {
namespace {

// A row whose search text is also its only cell; callers append further cells or set extra
// afterwards.
ChooserRow plainRow(std::int64_t key, const QString &text)
{
    ChooserRow r;
    r.key = key;
    r.text = text;
    r.cells = {text};
    return r;
}

} // namespace

ChooserList CardChooserList(Database &db, int cardType)
{
    // The title names the card type; rows keep the order CardsOfType returns.
    ChooserList list{QStringLiteral("Select ") + CardTypeName(cardType), {QStringLiteral("Card Name")}, {}};
    for (const TypeAheadHit &card : CardsOfType(db, cardType))
        list.rows.push_back(plainRow(card.key, card.text));
    return list;
}

ChooserList GroupChooserList(Database &db)
{
    ChooserList list{QStringLiteral("Select Asset Group"), {QStringLiteral("Asset Group Name")}, {}};
    // The group type travels in extra so the caller can tell the chosen group's type without
    // another query.
    for (const GroupListRow &g : LoadGroupList(db)) {
        ChooserRow r = plainRow(g.key, g.name);
        r.extra = g.groupType;
        list.rows.push_back(r);
    }
    return list;
}

ChooserList CustomListChooserList(Database &db, int listNumber)
{
    ChooserList list{QStringLiteral("Select Custom List Entry"), {QStringLiteral("Custom List Name")}, {}};
    // Entries of one numbered custom list only, ordered by description so prefix search finds the
    // first alphabetically.
    Statement s = db.prepare(QStringLiteral("SELECT CustomList_Seq, CustomList_Description FROM tblCustomList"
                                            " WHERE CustomList_Number = ? ORDER BY CustomList_Description"));
    s.bind(1, listNumber);
    while (s.next())
        list.rows.push_back(plainRow(s.toInt(0), s.toText(1)));
    return list;
}

ChooserList TaxCodeChooserList(Database &db, int taxType)
{
    ChooserList list{QStringLiteral("Select Tax Code"),
                     {QStringLiteral("Tax Code"), QStringLiteral("Description"), QStringLiteral("Rate")},
                     {}};
    for (const TaxCode &code : LoadTaxCodes(db, taxType)) {
        ChooserRow r;
        r.key = code.key;
        // Typing matches the code itself, while the cells also show the description and the
        // formatted rate; extra keeps the code's type.
        r.text = code.code;
        r.cells = {code.code, code.description, TaxRateText(code.rate)};
        r.extra = code.type;
        list.rows.push_back(r);
    }
    return list;
}

ChooserList PolicyChooserList(Database &db)
{
    ChooserList list{QStringLiteral("Select Insurance Policy"),
                     {QStringLiteral("Policy Number"), QStringLiteral("Insurer")},
                     {}};
    // The LEFT JOIN keeps policies with no insurer card; their insurer cell is built from the null
    // name columns.
    Statement s = db.prepare(QStringLiteral("SELECT Policy_Seq, Policy_Number, Card_Name, Card_First_Name FROM tblPolicy"
                                            " LEFT JOIN tblCard ON tblPolicy.Insurer_Seq = tblCard.Card_Seq"
                                            " ORDER BY Policy_Number"));
    while (s.next()) {
        ChooserRow r = plainRow(s.toInt(0), s.toText(1));
        r.cells << CardDisplayName(s.toText(2), s.toText(3));
        list.rows.push_back(r);
    }
    return list;
}

ChooserList AssetChooserList(Database &db, AssetChooserKind kind, AssetChooserSearch search)
{
    ChooserList list;
    list.title = QStringLiteral("Select Asset");
    list.headers = {QStringLiteral("Asset ID"), QStringLiteral("Asset Name")};
    // Deleted assets are never offered; Details adds the Acquired column and keeps detail assets,
    // Headers keeps header assets, and Both keeps every kind and adds an Asset Type column.
    QString where = QStringLiteral(" WHERE Asset_Deleted = 0");
    switch (kind) {
    case AssetChooserKind::Details:
        list.headers << QStringLiteral("Acquired");
        where += QStringLiteral(" AND ") + kIsDetailAsset;
        break;
    case AssetChooserKind::Headers:
        where += QStringLiteral(" AND ") + kIsHeaderAsset;
        break;
    case AssetChooserKind::Both:
        list.headers << QStringLiteral("Asset Type");
        break;
    }
    // The row order follows the search mode, which matters because FindChooserRow returns the
    // first row whose text matches.
    const QString order = search == AssetChooserSearch::AssetId ? QStringLiteral(" ORDER BY Asset_ID_Numeric, Asset_ID")
                                                                 : QStringLiteral(" ORDER BY Asset_Description");
    Statement s = db.prepareOnce(QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_ID_Numeric, Asset_Description,"
                                                " Asset_Asset_Type, Asset_Date_Acquired, Asset_Sold, Asset_Written_Off"
                                                " FROM tblAsset")
                                 + where + order);
    while (s.next()) {
        ChooserRow r;
        r.key = s.toInt(0);
        const QString displayId = FormatAssetID(s.toText(1));
        // The numeric ID is kept so an all-digit entry can be matched exactly in
        // FindAssetChooserRow.
        r.number = s.toInt(2);
        r.description = s.toText(3);
        r.extra = int(s.toInt(4));
        // The text that typing is matched against is the display ID or the name, according to the
        // search mode.
        r.text = search == AssetChooserSearch::AssetId ? displayId : r.description;
        r.cells = {displayId, r.description};
        // extra holds the asset kind; every non-detail row is bold, and a detail row is dimmed
        // when it is sold or written off.
        const bool detail = r.extra == AssetKindDetail;
        if (kind == AssetChooserKind::Details)
            r.cells << s.toDay(5).toString();
        else if (kind == AssetChooserKind::Both)
            r.cells << (detail ? QStringLiteral("Detail") : QStringLiteral("Header"));
        r.bold = !detail;
        r.dimmed = detail && (s.toBool(6) || s.toBool(7));
        list.rows.push_back(r);
    }
    return list;
}

int FindChooserRow(const ChooserList &list, const QString &typed)
{
    // An empty entry finds nothing; otherwise every text would start with it and row 0 would
    // always be chosen.
    if (typed.isEmpty())
        return -1;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].text.startsWith(typed, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

int FindAssetChooserRow(const ChooserList &list, AssetChooserSearch search, const QString &typed)
{
    const QString text = typed.trimmed();
    // In ID search an all-digit entry is compared by number with each row, not as a prefix, and
    // gives -1 when no number matches; any other entry falls back to the prefix search.
    if (search == AssetChooserSearch::AssetId && IsAllDigits(text) && !text.isEmpty()) {
        const std::int64_t number = AssetIdNumeric(text);
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            if (list.rows[i].number == number)
                return int(i);
        }
        return -1;
    }
    return FindChooserRow(list, text);
}

int ChooserRowWithText(const ChooserList &list, const QString &text)
{
    // Whole-text, case-insensitive equality after trimming; the first equal row wins.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].text.compare(t, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int ChooserRowOfKey(const ChooserList &list, std::int64_t key)
{
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].key == key)
            return int(i);
    }
    return -1;
}

// Returns 0 for blank input; all-digit text is matched on the numeric ID, other text on Asset_ID
// ignoring case, and on duplicates the lowest Asset_Seq wins.
std::int64_t AssetWithId(Database &db, const QString &typed, bool headersOnly)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    const QString kind = headersOnly ? QStringLiteral(" AND ") + kIsHeaderAsset : QString();
    if (IsAllDigits(text))
        return db.ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Deleted = 0 AND Asset_ID_Numeric = ?")
                                + kind + QStringLiteral(" ORDER BY Asset_Seq LIMIT 1"),
                            {static_cast<long long>(AssetIdNumeric(text))});
    return db.ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Deleted = 0 AND Asset_ID = ? COLLATE NOCASE")
                            + kind + QStringLiteral(" ORDER BY Asset_Seq LIMIT 1"),
                        {text});
}

std::int64_t CardWithName(Database &db, int cardType, const QString &name)
{
    // A card matches by its name followed by its first name, or by its name alone; COALESCE and
    // TRIM let a card without a first name match "Smith" rather than "Smith ". The lowest Card_Seq
    // wins.
    return db.ScalarInt(QStringLiteral("SELECT Card_Seq FROM tblCard WHERE Card_Type = ? AND"
                                       " (TRIM(COALESCE(Card_Name, '') || ' ' || COALESCE(Card_First_Name, '')) = ?"
                                       " OR Card_Name = ?) ORDER BY Card_Seq LIMIT 1"),
                        {cardType, name, name});
}


namespace {

// Detail assets by one of the ID indexes: the kind is tested on the row (the unary plus keeps
// SQLite from choosing the list index on the kind and sorting every detail asset instead).
const QString kAssetIdColumns =
    QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_ID_Numeric, Asset_Description FROM tblAsset WHERE +") + kIsDetailAsset;
// The index order every ID look-up below keeps and re-sorts to.
const QString kAssetIdOrder = QStringLiteral(" ORDER BY Asset_ID_Numeric, Asset_ID");

// Keeps the sort keys next to the row so rows from two queries can be merged back into index
// order.
struct OrderedAssetId
{
    std::int64_t numeric = 0;
    QString id;
    AssetIdRow row;
};

// Runs a query of kAssetIdColumns, keeping the rows `keep` accepts (in the query's order).
std::vector<OrderedAssetId> assetIdRows(Statement &s, const std::function<bool(const AssetIdRow &)> &keep = {})
{
    std::vector<OrderedAssetId> rows;
    while (s.next()) {
        // Column positions follow kAssetIdColumns: 0 key, 1 ID, 2 numeric ID, 3 description.
        OrderedAssetId r{s.toInt(2), s.toText(1), {s.toInt(0), FormatAssetID(s.toText(1)), s.toText(3)}};
        if (!keep || keep(r.row))
            rows.push_back(std::move(r));
    }
    return rows;
}

// The range of numeric IDs whose zero-filled display ID starts with these digits; empty
// (first == second) when the text is not digits or is longer than the display ID.
std::pair<std::int64_t, std::int64_t> numericRangeOfPrefix(const QString &digits)
{
    // Example: "12" gives scale 10^8 and the range [1200000000, 1300000000); "0012" gives
    // [12000000, 13000000). Text longer than 10 digits or non-digit text gives an empty range, so
    // the numeric query returns nothing.
    if (digits.isEmpty() || digits.size() > 10 || !IsAllDigits(digits))
        return {0, 0};
    std::int64_t scale = 1;
    for (qsizetype i = digits.size(); i < 10; ++i)
        scale *= 10;
    const std::int64_t start = digits.toLongLong();
    return {start * scale, (start + 1) * scale};
}

// Drops the sort keys and keeps the rows in their current order.
std::vector<AssetIdRow> rowsOnly(std::vector<OrderedAssetId> rows)
{
    std::vector<AssetIdRow> out;
    out.reserve(rows.size());
    for (OrderedAssetId &r : rows)
        out.push_back(std::move(r.row));
    return out;
}

} // namespace

std::optional<AssetIdRow> DetailAssetWithDisplayId(Database &db, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // An all-digit display ID is the number zero-filled: found by its number; any other by
    // the ID itself (the column ignores letter case).
    Statement s = db.prepare(kAssetIdColumns + QStringLiteral(" AND (Asset_ID_Numeric = ? OR Asset_ID = ?)") + kAssetIdOrder);
    // For non-digit text -1 is bound in place of a number; the rows found are then kept only when
    // their display form equals the entry ignoring case, and the first in ID order is returned.
    s.bind(1, IsAllDigits(wanted) ? AssetIdNumeric(wanted) : std::int64_t(-1));
    s.bind(2, wanted);
    auto rows = assetIdRows(s, [&](const AssetIdRow &r) { return r.displayId.compare(wanted, Qt::CaseInsensitive) == 0; });
    if (rows.empty())
        return std::nullopt;
    return rows.front().row;
}

std::optional<AssetIdRow> DetailAssetOfKey(Database &db, std::int64_t key)
{
    // Only a detail asset is found; a header asset or an unknown key gives nothing.
    Statement s = db.prepare(kAssetIdColumns + QStringLiteral(" AND Asset_Seq = ?"));
    s.bind(1, key);
    auto rows = assetIdRows(s);
    if (rows.empty())
        return std::nullopt;
    return rows.front().row;
}

std::vector<AssetIdRow> DetailAssetIdsStartingWith(Database &db, const QString &text, int limit)
{
    if (text.isEmpty()) {
        // With no text, the first `limit` detail assets in ID order are returned.
        Statement s = db.prepare(kAssetIdColumns + kAssetIdOrder + QStringLiteral(" LIMIT ?"));
        s.bind(1, limit);
        return rowsOnly(assetIdRows(s));
    }
    // Two index ranges: the numbers whose display ID starts with the digits, and the IDs that
    // start with the text; merged in ID order.
    const auto startsWith = [&](const AssetIdRow &r) { return r.displayId.startsWith(text, Qt::CaseInsensitive); };
    const auto [low, high] = numericRangeOfPrefix(text);
    // Each query has its own LIMIT, so up to twice `limit` rows may be merged before the list is
    // cut back.
    Statement numbers = db.prepare(kAssetIdColumns + QStringLiteral(" AND Asset_ID_Numeric >= ? AND Asset_ID_Numeric < ?") +
                                   kAssetIdOrder + QStringLiteral(" LIMIT ?"));
    numbers.bind(1, low).bind(2, high).bind(3, limit);
    std::vector<OrderedAssetId> rows = assetIdRows(numbers, startsWith);
    Statement ids = db.prepare(kAssetIdColumns + QStringLiteral(" AND Asset_ID >= ? AND Asset_ID < ?") + kAssetIdOrder +
                               QStringLiteral(" LIMIT ?"));
    // IDs from the text up to the text followed by U+FFFF cover the IDs that start with it in the
    // column's order; startsWith then checks the display form.
    ids.bind(1, text).bind(2, text + QChar(0xFFFF)).bind(3, limit);
    for (OrderedAssetId &r : assetIdRows(ids, startsWith)) {
        // An asset can fall in both ranges, so rows already found by number are not added twice.
        if (std::none_of(rows.begin(), rows.end(), [&](const OrderedAssetId &o) { return o.row.key == r.row.key; }))
            rows.push_back(std::move(r));
    }
    // The merged rows are re-sorted into index order (number, then ID ignoring case) and only then
    // cut to `limit`, so the first rows overall are kept.
    std::sort(rows.begin(), rows.end(), [](const OrderedAssetId &a, const OrderedAssetId &b) {
        return a.numeric != b.numeric ? a.numeric < b.numeric : a.id.compare(b.id, Qt::CaseInsensitive) < 0;
    });
    if (rows.size() > std::size_t(limit))
        rows.resize(std::size_t(limit));
    return rowsOnly(std::move(rows));
}

AssetIdPart DetailAssetIdsContaining(Database &db, const QString &text, const std::optional<AssetIdPosition> &after, int rows)
{
    // Keyed by the index's own order (number, ID, then the key), so a part starts exactly
    // where the last one stopped.
    const QString order = QStringLiteral(" ORDER BY Asset_ID_Numeric, Asset_ID, Asset_Seq LIMIT ?");
    // The row-value comparison resumes strictly after the last position read, including its key,
    // so equal IDs are neither skipped nor repeated.
    Statement s = after ? db.prepare(kAssetIdColumns + QStringLiteral(" AND (Asset_ID_Numeric, Asset_ID, Asset_Seq) > (?, ?, ?)") + order)
                        : db.prepare(kAssetIdColumns + order);
    int at = 1;
    if (after) {
        s.bind(at++, after->numeric);
        s.bind(at++, after->id);
        s.bind(at++, after->key);
    }
    // LIMIT is the last parameter: position 1 without a start position, 4 with one.
    s.bind(at, rows);
    AssetIdPart part;
    int read = 0;
    while (s.next()) {
        ++read;
        const QString id = s.toText(1);
        // The position moves with every row read, matched or not, so the next part starts after
        // the rows this one scanned even when none of them matched.
        part.reached = AssetIdPosition{s.toInt(2), id, s.toInt(0)};
        AssetIdRow row{s.toInt(0), FormatAssetID(id), s.toText(3)};
        if (text.isEmpty() || row.displayId.contains(text, Qt::CaseInsensitive) || row.description.contains(text, Qt::CaseInsensitive))
            part.matches.push_back(std::move(row));
    }
    // Fewer rows than asked means the index is exhausted; the cleared position tells the caller no
    // further part exists. When the end falls exactly on a full part, the next call returns an
    // empty part with no position.
    if (read < rows)
        part.reached.reset();
    return part;
}

} // namespace fx
