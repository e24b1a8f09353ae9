#pragma once

// The logic of the "Asset List" window: the query for each choice of sort, selection, filter
// and displayed values (assembled from fixed fragments, values bound), the rows it reads,
// their calculated fields (ID, arrow, indentation, OWDV text), the type-ahead look-ups and
// the barcode label queue.

#include "store/database.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Prompter;

// "Sort by", in the order of the window's list.
enum class AssetListSort { AssetGroup, Location, CostCentre, Vendor, Custodian, AssetId, Name, Cost, Owdv };
// "Search in".
enum class AssetListSearch { AssetId, Name };
// "Display Values".
enum class AssetListDisplay { Book, Tax };
// "Select:" of the flat sorts.
enum class AssetListFilter { AllAssets, AssetsSold, AcquiredThisYear, Headers };

// The window's choices; the window opens sorted by asset group, searching by Asset ID, showing
// book values.
struct AssetListViewOptions
{
    AssetListSort sort = AssetListSort::AssetGroup;
    AssetListDisplay display = AssetListDisplay::Book;
    // The group or card chosen for a grouping sort; 0 for all of them.
    std::int64_t selected = 0;
    // The filter of a flat sort.
    AssetListFilter filter = AssetListFilter::AllAssets;
    // First day of the current financial year ("Acquired This Year").
    Day finYearStart;
};

// The five grouping sorts (asset group and the four card roles).
bool IsGroupingSort(AssetListSort sort);
// The list type a grouping sort reads besides the detail rows: 10, 1, 2, 3, 4; 0 otherwise.
int ListTypeOfSort(AssetListSort sort);
// "Asset Group", "Location", "Cost Centre", "Vendor", "Custodian", "Asset ID", "Name",
// "Asset Cost", "Asset OWDV/OAV".
QString SortCaption(AssetListSort sort);
const QStringList &SortCaptions();
// The two radio buttons of a grouping sort: "Select Location" and "All Locations".
QString SelectOneCaption(AssetListSort sort);
QString SelectAllCaption(AssetListSort sort);
const QStringList &FilterCaptions(); // "All Assets", "Assets Sold", "Acquired This Year", "Headers"

// A statement assembled from fixed fragments with its bound values.
struct AssembledQuery
{
    QString sql;
    SqlParams params;
};
bool SameQuery(const AssembledQuery &a, const AssembledQuery &b);

// The window's query and the count shown in "Asset Count".
AssembledQuery AssetListQuery(const AssetListViewOptions &options);
// The same rows in the same order with other columns (of tblAssetList) in place of the row's.
AssembledQuery AssetListQuery(const AssetListViewOptions &options, const QString &columns);
AssembledQuery AssetListCountQuery(const AssetListViewOptions &options);
// One row of tblAssetList (its rowid bound as the last parameter) with the given columns when
// the view shows it; no row otherwise.
AssembledQuery AssetListRowQuery(const AssetListViewOptions &options, const QString &columns);
// The view's order, from its first key to its last, which is the row of tblAssetList: no two
// rows of a view sort alike. Text keys are columns declared NOCASE.
struct AssetListOrderKey
{
    QString expression;
    bool descending = false;
};
std::vector<AssetListOrderKey> AssetListOrder(const AssetListViewOptions &options);

// One row of the window's query.
struct AssetListRow
{
    int listType = 0;
    QString type;           // AssetList_Type
    std::int64_t assetSeq = 0;
    QString assetId;
    QString description;    // AssetList_Description
    QString assetDescription;
    std::int64_t parentSeq = 0; // in the Headers view: a detail naming the header, else 0
    QString parentId;
    QString listId;
    std::int64_t groupSeq = 0;
    Day acquired;
    Day dateSold;
    Money cost;
    Money bookOwdv;
    Money taxOwdv;
    bool pooled = false;
    bool sold = false;
    bool writtenOff = false;

    bool isDetail() const { return listType == 128; }
    // A branch row: neither a detail row nor a header's own row.
    bool isBranch() const { return listType != 128 && listType != 0; }
};

std::vector<AssetListRow> LoadAssetListRows(Database &db, const AssembledQuery &query);
// One row of a statement that selects the row's columns (AssetListRowColumns) first.
AssetListRow ReadAssetListRow(const Statement &statement);
// The row's columns of a view, read from tblAssetList alone (one row by its rowid, say).
QString AssetListRowColumns(const AssetListViewOptions &options);
// The detail assets of a view in view order (the assets "All Listed" queues).
std::vector<std::int64_t> ListedDetailAssets(Database &db, const AssetListViewOptions &options);
int AssetListCount(Database &db, const AssetListViewOptions &options);

// Calculated fields of a row. ID: the display form of the asset's own ID for a detail row, of
// the header reference for every other row (empty for group and card rows).
QString AssetListRowId(const AssetListRow &row);
// Rows with an ID show the arrow and can be opened.
bool AssetListRowOpens(const AssetListRow &row);
// The asset a row opens: its own asset, or the header of a "Header" row.
std::int64_t AssetListRowAsset(const AssetListRow &row);
// The description with the indentation of its sort: asset group: "Group" none, "Header" 3,
// detail 4, detail under a header 8 blanks; card sorts: card row none, "Group" 3, "Header" 6,
// detail 8, detail under a header 12; Asset ID: detail under a header 4; others none. Detail
// rows are not indented as children under the "Assets Sold" and "Acquired This Year" filters.
QString AssetListIndentedDescription(const AssetListRow &row, const AssetListViewOptions &options);
// The OWDV column of a detail row: "Pooled" for a pooled asset shown with tax values, else the
// chosen value in the money format; empty for every other row.
QString AssetListOwdvText(const AssetListRow &row, AssetListDisplay display, const QString &moneyFormat);

// The type-ahead look-up shared by the selector fields: the first record whose text starts
// with what was typed (letter case ignored).
struct TypeAheadHit
{
    std::int64_t key = 0;
    QString text; // the record's full text
};
// Assets in the order of Asset_ID_Numeric and Asset_ID; an all-digit entry is matched exactly
// against the numeric ID. Assets marked deleted are skipped; `headersOnly` looks only at
// header assets.
std::optional<TypeAheadHit> FindAssetById(Database &db, const QString &typed, bool headersOnly = false);
// Groups by name; cards of a type by their display name.
std::optional<TypeAheadHit> FindGroupByName(Database &db, const QString &typed);
std::optional<TypeAheadHit> FindCardByName(Database &db, int cardType, const QString &typed);
// A row of the current view whose asset description starts with the text; -1 when none.
int FindRowByName(const std::vector<AssetListRow> &rows, const QString &typed);
// The view's row of an asset (its detail or header row); -1 when it is not shown.
int FindRowOfAsset(const std::vector<AssetListRow> &rows, std::int64_t assetSeq);

// The cards of a type with their display names, ordered by name and first name.
std::vector<TypeAheadHit> CardsOfType(Database &db, int cardType);
// The groups or cards a grouping sort selects from, ordered by name.
std::vector<TypeAheadHit> SelectorEntries(Database &db, AssetListSort sort);

// The barcode label queue. Labels counted are the queue rows whose asset exists.
int QueuedLabelCount(Database &db);
// "One Asset": asks first when the asset is queued already; true when a label was queued.
bool QueueAssetLabel(Database &db, Prompter &prompter, std::int64_t assetSeq, const QString &displayId);
// "All Listed": after the question, replaces the queue by one label for each of the view's
// detail assets, in view order (ListedDetailAssets, read with progress and Cancel); true when
// the queue was replaced.
bool QueueListedLabels(Database &db, Prompter &prompter, const AssetListViewOptions &view);

// The report Print and Preview run for a view, with its answers.
struct AssetListReport
{
    QString title;           // "Asset List by Asset Group", "Asset List by Card", "Asset List"
    std::int64_t selected = 0; // group or card (0 for all)
    int cardRole = 0;          // 1 Location .. 4 Custodian for the card report
    int filterIndex = 0;       // the flat sorts' filter
    QString filterText;
    int orderIndex = 0;        // 0 Asset ID, 1 Name, 2 Cost, 3 Book OWDV, 4 Tax OAV
};
// Nothing for the "Headers" view, which names no report.
std::optional<AssetListReport> AssetListReportFor(const AssetListViewOptions &options);

} // namespace fx
