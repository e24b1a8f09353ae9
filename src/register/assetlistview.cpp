/*
 * Builds the SQL for each view of the asset list and reads its rows, and also serves the list's
 * type-ahead searches, barcode-label queue and report settings. A view is chosen by its sort,
 * filter and selected group or card. viewQuery assembles the rows, orderBy or AssetListOrder
 * supplies their order, and AssetListCountQuery supplies the asset count, all from the same
 * options. The flat sort with the Headers filter takes its own query over list-type 0 rows. Every
 * order ends with rowid, so a whole read and AssetListPages' one-row reads (AssetListRowQuery,
 * with the rowid bound last) place rows alike.
 */
#include "register/assetlistview.h"

#include "ledger/grouplist.h"
#include "register/assetlist.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/prompter.h"
#include "store/statementprogress.h"

namespace fx {
namespace {

// The columns every view reads, in the order LoadAssetListRows expects them.
const QString kRowColumns = QStringLiteral(
    "tblAssetList.AssetList_ListType, tblAssetList.AssetList_Type, tblAssetList.AssetList_Asset_Seq,"
    " tblAssetList.AssetList_Asset_ID, tblAssetList.AssetList_Description, tblAssetList.AssetList_Asset_Description,"
    " %1, tblAssetList.AssetList_Parent_ID, tblAssetList.AssetList_ID, tblAssetList.AssetList_Group_Seq,"
    " tblAssetList.AssetList_Date_Acquired, tblAssetList.AssetList_Date_Sold, tblAssetList.AssetList_Cost,"
    " tblAssetList.AssetList_Book_OWDV, tblAssetList.AssetList_Tax_OWDV, tblAssetList.AssetList_Pooled,"
    " tblAssetList.AssetList_Sold, tblAssetList.AssetList_Written_Off");

// The plain parent column fills the %1 slot; the Headers view puts a computed parent there instead
// (headersQuery, AssetListRowColumns).
QString rowColumns()
{
    return kRowColumns.arg(QStringLiteral("tblAssetList.AssetList_Parent_Seq"));
}

// Only sorts without a grouping take the filter; grouping sorts take a selected group or card
// instead (appendConditions).
bool isFlatFilterSort(AssetListSort sort)
{
    return !IsGroupingSort(sort);
}

// The selection or filter conditions the view and its count share.
void appendConditions(const AssetListViewOptions &o, AssembledQuery &q)
{
    // A grouping sort ignores o.filter entirely, and a selected value of 0 adds no condition, so
    // the view shows every group or card.
    if (IsGroupingSort(o.sort)) {
        if (o.selected != 0) {
            // The asset-group sort narrows by the group's sequence; a card sort narrows by the
            // card column of its list type, e.g. Location (list type 1).
            const QString column = o.sort == AssetListSort::AssetGroup ? QStringLiteral("AssetList_Group_Seq")
                                                                       : AssetListCardColumn(ListTypeOfSort(o.sort));
            q.sql += QStringLiteral(" AND tblAssetList.") + column + QStringLiteral(" = ?");
            q.params.push_back(o.selected);
        }
        return;
    }
    // All Assets and Headers add nothing here; Headers never reaches this point from viewQuery or
    // the count query, which both branch off first.
    switch (o.filter) {
    case AssetListFilter::AssetsSold:
        q.sql += QStringLiteral(" AND (tblAssetList.AssetList_Sold = 1 OR tblAssetList.AssetList_Written_Off = 1)");
        break;
    case AssetListFilter::AcquiredThisYear:
        // finYearStart is bound rather than spliced in, so two views differing only in year give
        // the same SQL but unequal params (see SameQuery).
        q.sql += QStringLiteral(" AND tblAssetList.AssetList_Date_Acquired >= ?");
        q.params.push_back(o.finYearStart);
        break;
    default:
        break;
    }
}

// Header rows (list type 0) are joined to the assets whose parent is the header's asset.
// MAX(COALESCE(...,0)) gives the header's own sequence when it has at least one child, else 0.
// GROUP BY rowid folds the join back to one row per list row. The one-row condition must come
// before GROUP BY. No selection, filter or Asset_Count condition applies to this view.
AssembledQuery headersQuery(const QString &columns, bool oneRow)
{
    AssembledQuery q;
    q.sql = QStringLiteral("SELECT ") + (columns.isEmpty() ? kRowColumns.arg(QStringLiteral("MAX(COALESCE(tblAsset.Asset_Parent_Seq, 0))")) : columns)
            + QStringLiteral(" FROM tblAssetList LEFT JOIN tblAsset ON tblAsset.Asset_Parent_Seq = tblAssetList.AssetList_Asset_Seq"
                             " WHERE tblAssetList.AssetList_ListType = 0");
    if (oneRow)
        q.sql += QStringLiteral(" AND tblAssetList.rowid = ?");
    q.sql += QStringLiteral(" GROUP BY tblAssetList.rowid");
    return q;
}

// " ORDER BY ..." of a view's order.
QString orderBy(const AssetListViewOptions &o)
{
    // Terms come from AssetListOrder, so the SQL order and the order AssetListPages compares in
    // memory cannot drift apart.
    QStringList terms;
    for (const AssetListOrderKey &key : AssetListOrder(o))
        terms << (key.descending ? key.expression + QStringLiteral(" DESC") : key.expression);
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// The rows of a view (or of one row of tblAssetList, bound last, when it is in the view),
// without their order. A view holds most of the list's rows: the "+" keeps SQLite scanning the
// list in storage order rather than fetching each row through the list-type index.
AssembledQuery viewQuery(const AssetListViewOptions &o, const QString &selectedColumns, bool oneRow)
{
    // Same test as AssetListOrder and AssetListCountQuery use for the Headers view; the three must
    // agree.
    if (isFlatFilterSort(o.sort) && o.filter == AssetListFilter::Headers)
        return headersQuery(selectedColumns, oneRow);

    AssembledQuery q;
    const int listType = ListTypeOfSort(o.sort);
    const QString columns = selectedColumns.isEmpty() ? rowColumns() : selectedColumns;
    // The INNER JOIN drops rows whose group is missing, while the count query has no join and
    // still counts them. Group_Name is selected after the row columns so the order can use it;
    // ReadAssetListRow never reads that extra column.
    if (o.sort == AssetListSort::AssetGroup) {
        q.sql = QStringLiteral("SELECT ") + columns
                + QStringLiteral(", tblGroup.Group_Name FROM (tblAssetList INNER JOIN tblGroup ON"
                                 " tblAssetList.AssetList_Group_Seq = tblGroup.Group_Seq)"
                                 " WHERE (+tblAssetList.AssetList_ListType = 128 OR +tblAssetList.AssetList_ListType = 10)");
    } else if (listType != 0) {
        // Card sorts use LEFT JOINs, so rows without a group or card stay in the view, sorting
        // with NULL names first. Rows are details (128) or the sort's own list type.
        q.sql = QStringLiteral("SELECT ") + columns
                + QStringLiteral(", tblGroup.Group_Name, tblCard.Card_Name FROM (tblAssetList LEFT JOIN tblGroup ON"
                                 " tblAssetList.AssetList_Group_Seq = tblGroup.Group_Seq) LEFT JOIN tblCard ON"
                                 " tblAssetList.")
                + AssetListCardColumn(listType)
                + QStringLiteral(" = tblCard.Card_Seq WHERE (+tblAssetList.AssetList_ListType = 128 OR"
                                 " +tblAssetList.AssetList_ListType = ")
                + QString::number(listType) + QStringLiteral(")");
    } else if (o.sort == AssetListSort::AssetId || o.sort == AssetListSort::Name) {
        // The ID and Name sorts also list header rows (list type 0); the Cost and OWDV sorts below
        // list only detail rows.
        q.sql = QStringLiteral("SELECT ") + columns
                + QStringLiteral(" FROM tblAssetList WHERE (+tblAssetList.AssetList_ListType = 128 OR"
                                 " +tblAssetList.AssetList_ListType = 0)");
    } else {
        q.sql = QStringLiteral("SELECT ") + columns
                + QStringLiteral(" FROM tblAssetList WHERE (+tblAssetList.AssetList_ListType = 128)");
    }
    appendConditions(o, q);
    // Appended after appendConditions, so every view and its count drop rows whose Asset_Count is
    // not positive.
    q.sql += QStringLiteral(" AND tblAssetList.AssetList_Asset_Count > 0");
    // The rowid placeholder comes after any condition parameters, so callers bind it at index
    // params.size()+1.
    if (oneRow)
        q.sql += QStringLiteral(" AND tblAssetList.rowid = ?");
    return q;
}

QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

// Every sort that maps to a nonzero list type groups its rows; AssetId, Name, Cost and Owdv map to
// 0.
bool IsGroupingSort(AssetListSort sort)
{
    return ListTypeOfSort(sort) != 0;
}

// The number is the list type of the sort's own grouping rows in tblAssetList; card sorts also
// pass it on as a card column or card type.
int ListTypeOfSort(AssetListSort sort)
{
    switch (sort) {
    case AssetListSort::AssetGroup:
        return 10;
    case AssetListSort::Location:
        return 1;
    case AssetListSort::CostCentre:
        return 2;
    case AssetListSort::Vendor:
        return 3;
    case AssetListSort::Custodian:
        return 4;
    default:
        return 0;
    }
}

// SortCaption indexes this list by the sort's integer value, so its order has to follow the
// enum's.
const QStringList &SortCaptions()
{
    static const QStringList captions{QStringLiteral("Asset Group"), QStringLiteral("Location"),
                                      QStringLiteral("Cost Centre"), QStringLiteral("Vendor"),
                                      QStringLiteral("Custodian"),   QStringLiteral("Asset ID"),
                                      QStringLiteral("Name"),        QStringLiteral("Asset Cost"),
                                      QStringLiteral("Asset OWDV/OAV")};
    return captions;
}

QString SortCaption(AssetListSort sort)
{
    // QStringList::value returns an empty string for an index out of range, so an unknown sort
    // gives just "Select " or "All s".
    return SortCaptions().value(int(sort));
}

QString SelectOneCaption(AssetListSort sort)
{
    return QStringLiteral("Select ") + SortCaption(sort);
}

QString SelectAllCaption(AssetListSort sort)
{
    // Plural by appending "s", e.g. "All Vendors".
    return QStringLiteral("All ") + SortCaption(sort) + QStringLiteral("s");
}

const QStringList &FilterCaptions()
{
    static const QStringList captions{QStringLiteral("All Assets"), QStringLiteral("Assets Sold"),
                                      QStringLiteral("Acquired This Year"), QStringLiteral("Headers")};
    return captions;
}

// Two queries are the same only when their SQL text and every bound value match in order; e.g. the
// same filter with another year start differs.
bool SameQuery(const AssembledQuery &a, const AssembledQuery &b)
{
    if (a.sql != b.sql || a.params.size() != b.params.size())
        return false;
    for (std::size_t i = 0; i < a.params.size(); ++i) {
        if (a.params[i].value != b.params[i].value)
            return false;
    }
    return true;
}

AssembledQuery AssetListQuery(const AssetListViewOptions &o)
{
    return AssetListQuery(o, QString());
}

// An empty column list means kRowColumns (plus any joined names), in the order ReadAssetListRow
// reads them.
AssembledQuery AssetListQuery(const AssetListViewOptions &o, const QString &selectedColumns)
{
    AssembledQuery q = viewQuery(o, selectedColumns, false);
    q.sql += orderBy(o);
    return q;
}

// No ORDER BY; AssetListPages binds this query's params and then the rowid to read one row's keys.
AssembledQuery AssetListRowQuery(const AssetListViewOptions &o, const QString &columns)
{
    return viewQuery(o, columns, true);
}

// Each expression must name a table the view's query joins: tblGroup only in grouping sorts,
// tblCard only in card sorts.
std::vector<AssetListOrderKey> AssetListOrder(const AssetListViewOptions &o)
{
    const auto key = [](const char *expression, bool descending = false) {
        return AssetListOrderKey{QLatin1String(expression), descending};
    };
    std::vector<AssetListOrderKey> keys;
    // The Headers view orders Cost and OWDV sorts by rowid alone, since header rows carry no cost
    // to sort by.
    const bool headers = isFlatFilterSort(o.sort) && o.filter == AssetListFilter::Headers;
    switch (o.sort) {
    case AssetListSort::AssetGroup:
        keys = {key("tblGroup.Group_Name"), key("tblAssetList.AssetList_ID")};
        break;
    case AssetListSort::Location:
    case AssetListSort::CostCentre:
    case AssetListSort::Vendor:
    case AssetListSort::Custodian:
        keys = {key("tblCard.Card_Name"), key("tblGroup.Group_Name"), key("tblAssetList.AssetList_ID")};
        break;
    case AssetListSort::AssetId:
        keys = {key("tblAssetList.AssetList_ID")};
        break;
    case AssetListSort::Name:
        keys = {key("tblAssetList.AssetList_Asset_Description")};
        break;
    case AssetListSort::Cost:
        if (!headers)
            keys = {key("tblAssetList.AssetList_Cost", true)};
        break;
    case AssetListSort::Owdv:
        if (!headers)
            keys = {o.display == AssetListDisplay::Book ? key("tblAssetList.AssetList_Book_OWDV", true)
                                                        : key("tblAssetList.AssetList_Tax_OWDV", true)};
        break;
    }
    // Rows with equal keys keep the order of the list itself, so that every reading of a view,
    // whole or a row at a time, places them alike.
    keys.push_back(key("tblAssetList.rowid"));
    return keys;
}

// Counts rows of tblAssetList without the view's joins, so it can count detail rows the
// asset-group view does not show.
AssembledQuery AssetListCountQuery(const AssetListViewOptions &o)
{
    AssembledQuery q;
    if (isFlatFilterSort(o.sort) && o.filter == AssetListFilter::Headers) {
        // The Headers count is every list-type 0 row, with no filter or Asset_Count condition,
        // matching headersQuery.
        q.sql = QStringLiteral("SELECT COUNT(*) AS iCount FROM tblAssetList WHERE (AssetList_ListType = 0)");
        return q;
    }
    // Other views count only detail rows (128), never group or header rows, under the same
    // conditions as the view.
    q.sql = QStringLiteral("SELECT COUNT(*) AS iCount FROM tblAssetList WHERE +tblAssetList.AssetList_ListType = 128");
    appendConditions(o, q);
    q.sql += QStringLiteral(" AND tblAssetList.AssetList_Asset_Count > 0");
    return q;
}

// Columns are read by position in kRowColumns order; column 6 is whatever filled %1, the parent
// sequence or the computed one.
AssetListRow ReadAssetListRow(const Statement &s)
{
    AssetListRow r;
    r.listType = int(s.toInt(0));
    r.type = s.toText(1);
    r.assetSeq = s.toInt(2);
    r.assetId = s.toText(3);
    r.description = s.toText(4);
    r.assetDescription = s.toText(5);
    r.parentSeq = s.toInt(6);
    r.parentId = s.toText(7);
    r.listId = s.toText(8);
    r.groupSeq = s.toInt(9);
    r.acquired = s.toDay(10);
    r.dateSold = s.toDay(11);
    r.cost = s.toMoney(12);
    r.bookOwdv = s.toMoney(13);
    r.taxOwdv = s.toMoney(14);
    r.pooled = s.toBool(15);
    r.sold = s.toBool(16);
    r.writtenOff = s.toBool(17);
    return r;
}

// The one-row read selects from tblAssetList alone, without headersQuery's join, so a correlated
// subquery gives the same parent value: the header's own sequence when any asset names it as
// parent, else 0.
QString AssetListRowColumns(const AssetListViewOptions &o)
{
    if (isFlatFilterSort(o.sort) && o.filter == AssetListFilter::Headers)
        return kRowColumns.arg(QStringLiteral("COALESCE((SELECT MAX(tblAsset.Asset_Parent_Seq) FROM tblAsset"
                                              " WHERE tblAsset.Asset_Parent_Seq = tblAssetList.AssetList_Asset_Seq), 0)"));
    return rowColumns();
}

std::vector<AssetListRow> LoadAssetListRows(Database &db, const AssembledQuery &query)
{
    std::vector<AssetListRow> rows;
    Statement s = db.prepare(query.sql);
    s.bindAll(query.params);
    while (s.next())
        rows.push_back(ReadAssetListRow(s));
    return rows;
}

// Only detail rows (128) are kept, in view order; header and grouping rows are skipped.
std::vector<std::int64_t> ListedDetailAssets(Database &db, const AssetListViewOptions &options)
{
    std::vector<std::int64_t> assets;
    const AssembledQuery q = AssetListQuery(
        options, QStringLiteral("tblAssetList.AssetList_ListType, tblAssetList.AssetList_Asset_Seq"));
    Statement s = db.prepare(q.sql);
    s.bindAll(q.params);
    while (s.next()) {
        if (s.toInt(0) == 128)
            assets.push_back(s.toInt(1));
    }
    return assets;
}

int AssetListCount(Database &db, const AssetListViewOptions &options)
{
    const AssembledQuery q = AssetListCountQuery(options);
    return int(db.ScalarInt(q.sql, q.params));
}

// A detail row shows its own asset ID; any other row shows its parent's, which may be empty.
QString AssetListRowId(const AssetListRow &row)
{
    return FormatAssetID(row.isDetail() ? row.assetId : row.parentId);
}

// A row opens an asset only when that formatted ID is not empty.
bool AssetListRowOpens(const AssetListRow &row)
{
    return !AssetListRowId(row).isEmpty();
}

std::int64_t AssetListRowAsset(const AssetListRow &row)
{
    return row.assetSeq;
}

// Indent widths by sort. Asset group: header 3, detail 4, or 8 under a header. Card sorts: group
// 3, header 6, detail 8, or 12 under a header. ID sort: detail under a header 4. Any other case
// gets none. The Sold and Acquired filters never count a detail as under a header.
QString AssetListIndentedDescription(const AssetListRow &row, const AssetListViewOptions &o)
{
    const bool header = row.type == QLatin1String("Header");
    const bool group = row.type == QLatin1String("Group");
    const bool underHeader = row.isDetail() && row.parentSeq != 0
                             && !(isFlatFilterSort(o.sort)
                                  && (o.filter == AssetListFilter::AssetsSold
                                      || o.filter == AssetListFilter::AcquiredThisYear));
    int indent = 0;
    if (o.sort == AssetListSort::AssetGroup) {
        if (header)
            indent = 3;
        else if (row.isDetail())
            indent = underHeader ? 8 : 4;
    } else if (IsGroupingSort(o.sort)) {
        if (group)
            indent = 3;
        else if (header)
            indent = 6;
        else if (row.isDetail())
            indent = underHeader ? 12 : 8;
    } else if (o.sort == AssetListSort::AssetId) {
        if (row.isDetail() && underHeader)
            indent = 4;
    }
    return blanks(indent) + row.description;
}

// Only detail rows carry an OWDV; a pooled asset shows "Pooled" only in the Tax display, never a
// tax figure.
QString AssetListOwdvText(const AssetListRow &row, AssetListDisplay display, const QString &moneyFormat)
{
    if (!row.isDetail())
        return QString();
    if (display == AssetListDisplay::Tax)
        return row.pooled ? QStringLiteral("Pooled") : FormatMoney(row.taxOwdv, moneyFormat);
    return FormatMoney(row.bookOwdv, moneyFormat);
}

// All-digit text matches the numeric ID exactly, e.g. "12" through AssetIdNumeric. Other text
// matches as a prefix under NOCASE, which folds ASCII letters only. LIMIT 1 with the
// numeric-then-text order picks the first ID.
std::optional<TypeAheadHit> FindAssetById(Database &db, const QString &typed, bool headersOnly)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const bool digits = IsAllDigits(text);
    const QString kind = headersOnly ? QStringLiteral(" AND ") + kIsHeaderAsset : QString();
    Statement s = db.prepare(QStringLiteral("SELECT Asset_Seq, Asset_ID FROM tblAsset WHERE Asset_Deleted = 0") + kind
                             + (digits ? QStringLiteral(" AND Asset_ID_Numeric = ?")
                                       : QStringLiteral(" AND substr(Asset_ID, 1, ?) = ? COLLATE NOCASE"))
                             + QStringLiteral(" ORDER BY Asset_ID_Numeric, Asset_ID LIMIT 1"));
    if (digits)
        s.bind(1, AssetIdNumeric(text));
    else
        s.bindAll({int(text.size()), text});
    if (!s.next())
        return std::nullopt;
    return TypeAheadHit{s.toInt(0), s.toText(1)};
}

// Same prefix match on group names; the first name in SQLite's order wins.
std::optional<TypeAheadHit> FindGroupByName(Database &db, const QString &typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    Statement s = db.prepare(QStringLiteral(
        "SELECT Group_Seq, Group_Name FROM tblGroup WHERE substr(Group_Name, 1, ?) = ? COLLATE NOCASE ORDER BY Group_Name LIMIT 1"));
    s.bindAll({int(typed.size()), typed});
    if (!s.next())
        return std::nullopt;
    return TypeAheadHit{s.toInt(0), s.toText(1)};
}

// Compares in Qt with case ignored, so non-ASCII letters fold too. The first hit in Card_Name,
// Card_First_Name order wins, though the match is on the display name.
std::optional<TypeAheadHit> FindCardByName(Database &db, int cardType, const QString &typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    for (const TypeAheadHit &hit : CardsOfType(db, cardType)) {
        if (hit.text.startsWith(typed, Qt::CaseInsensitive))
            return hit;
    }
    return std::nullopt;
}

// The in-memory counterpart of AssetListPages::rowByName. It skips asset-group rows (list type 10)
// and rows that open no asset, and returns the first position in view order.
int FindRowByName(const std::vector<AssetListRow> &rows, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].listType != 10 && AssetListRowOpens(rows[i]) && rows[i].assetDescription.startsWith(typed, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

// Matches only detail or header rows, so a grouping row carrying the same sequence is never
// returned.
int FindRowOfAsset(const std::vector<AssetListRow> &rows, std::int64_t assetSeq)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if ((rows[i].isDetail() || rows[i].listType == 0) && rows[i].assetSeq == assetSeq)
            return int(i);
    }
    return -1;
}

std::vector<TypeAheadHit> CardsOfType(Database &db, int cardType)
{
    std::vector<TypeAheadHit> cards;
    Statement s = db.prepare(QStringLiteral("SELECT Card_Seq, Card_Name, Card_First_Name FROM tblCard"
                                            " WHERE Card_Type = ? ORDER BY Card_Name, Card_First_Name"));
    s.bind(1, cardType);
    while (s.next())
        cards.push_back({s.toInt(QStringLiteral("Card_Seq")),
                         CardDisplayName(s.toText(QStringLiteral("Card_Name")), s.toText(QStringLiteral("Card_First_Name")))});
    return cards;
}

// Only the asset-group sort and the four card sorts have entries; flat sorts get an empty list.
std::vector<TypeAheadHit> SelectorEntries(Database &db, AssetListSort sort)
{
    std::vector<TypeAheadHit> entries;
    if (sort == AssetListSort::AssetGroup) {
        for (const GroupListRow &g : LoadGroupList(db))
            entries.push_back({g.key, g.name});
    } else if (const int cardType = ListTypeOfSort(sort)) {
        entries = CardsOfType(db, cardType);
    }
    return entries;
}

// The join leaves out queued labels whose asset has no row in tblAsset.
int QueuedLabelCount(Database &db)
{
    return int(db.ScalarInt(
        QStringLiteral("SELECT COUNT(*) FROM tblLabel INNER JOIN tblAsset ON tblLabel.Label_Asset_Seq = tblAsset.Asset_Seq")));
}

// The question is asked only when the asset is already queued; a No answer returns false before
// anything is inserted.
bool QueueAssetLabel(Database &db, Prompter &prompter, std::int64_t assetSeq, const QString &displayId)
{
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblLabel WHERE Label_Asset_Seq = ?"), {assetSeq}) > 0
        && prompter.question(QStringLiteral("This asset is already selected for printing. Do you want to add it anyway?"),
                             Buttons::YesNo)
               != Answer::Yes)
        return false;
    db.exec(QStringLiteral("INSERT INTO tblLabel (Label_Asset_Seq) VALUES (?)"), {assetSeq});
    prompter.message(QStringLiteral("Asset ") + displayId + QStringLiteral(" added to Barcode list.\nThere are now ")
                     + QString::number(QueuedLabelCount(db)) + QStringLiteral(" Barcode labels selected for printing."));
    return true;
}

// The label list is replaced, not added to, so the user confirms first; refusing changes nothing.
bool QueueListedLabels(Database &db, Prompter &prompter, const AssetListViewOptions &view)
{
    if (prompter.question(QStringLiteral("Adding all selected Assets to Barcode List will clear any already selected. Do"
                                         " you want to add it anyway?"),
                          Buttons::YesNo)
        != Answer::Yes)
        return false;
    std::vector<std::int64_t> assets;
    {
        // The listed assets are read under progress in their own scope, so that read is done
        // before any write to tblLabel starts.
        StatementProgress progress(db, prompter, QStringLiteral("Reading the listed assets"));
        assets = progress.run([&] { return ListedDetailAssets(db, view); });
    }
    // The delete and every insert run inside one InUnitOfWork call; a duplicate asset in the list
    // would be queued twice.
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tblLabel"));
        Statement insert = db.prepare(QStringLiteral("INSERT INTO tblLabel (Label_Asset_Seq) VALUES (?)"));
        for (const std::int64_t asset : assets) {
            insert.bindInt(1, asset);
            insert.run();
        }
    });
    prompter.message(QStringLiteral("Selected Assets added to Barcode list.\nThere are now ")
                     + QString::number(QueuedLabelCount(db)) + QStringLiteral(" Barcode labels selected for printing."));
    return true;
}

// Grouping views keep the selected group or card for the report. Flat views clear it and pass the
// filter and order as indexes: ID 0, Name 1, Cost 2, OWDV 3 for Book or else 4. The Headers filter
// has no report.
std::optional<AssetListReport> AssetListReportFor(const AssetListViewOptions &o)
{
    AssetListReport r;
    r.selected = o.selected;
    if (o.sort == AssetListSort::AssetGroup) {
        r.title = QStringLiteral("Asset List by Asset Group");
        return r;
    }
    if (IsGroupingSort(o.sort)) {
        r.title = QStringLiteral("Asset List by Card");
        r.cardRole = ListTypeOfSort(o.sort);
        return r;
    }
    if (o.filter == AssetListFilter::Headers)
        return std::nullopt;
    r.title = QStringLiteral("Asset List");
    r.selected = 0;
    r.filterIndex = int(o.filter);
    r.filterText = FilterCaptions().value(r.filterIndex);
    switch (o.sort) {
    case AssetListSort::Name:
        r.orderIndex = 1;
        break;
    case AssetListSort::Cost:
        r.orderIndex = 2;
        break;
    case AssetListSort::Owdv:
        r.orderIndex = o.display == AssetListDisplay::Book ? 3 : 4;
        break;
    default:
        r.orderIndex = 0;
        break;
    }
    return r;
}

} // namespace fx
