#pragma once

// The rows of the choosers that the entry windows share: "Select Asset" and the list choosers
// of cards (by type), asset groups, custom-list entries, tax codes and insurance policies,
// with the type-ahead look-up that their "Look for" boxes and the entry fields use.

#include "register/assetlistview.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;

// One row of a chooser.
struct ChooserRow
{
    std::int64_t key = 0;
    QStringList cells;        // the shown columns
    QString text;             // what the look-up completes against and a field shows
    int extra = 0;            // a group's type; an asset's kind (128 detail, 0 header)
    std::int64_t number = 0;  // an asset's numeric ID
    QString description;      // an asset's name
    bool bold = false;        // header assets
    bool dimmed = false;      // sold or written-off detail assets
};

struct ChooserList
{
    QString title;
    QStringList headers;
    std::vector<ChooserRow> rows;
};

// Cards of one type by name and first name ("Card Name").
ChooserList CardChooserList(Database &db, int cardType);
// Every asset group by name ("Asset Group Name"); `extra` holds the group type.
ChooserList GroupChooserList(Database &db);
// The entries of custom list 1, 2 or 3 by description ("Custom List Name").
ChooserList CustomListChooserList(Database &db, int listNumber);
// Tax codes of one type (every code for -1) by code: "Tax Code", "Description", rate.
ChooserList TaxCodeChooserList(Database &db, int taxType = -1);
// Insurance policies by number with their insurer's name: "Policy Number", "Insurer".
ChooserList PolicyChooserList(Database &db);

// "Select Asset": detail assets with their acquisition date, headers, or both with their kind.
// Assets marked deleted are never listed.
enum class AssetChooserKind { Details = 0, Headers = 1, Both = 2 };
enum class AssetChooserSearch { AssetId, Name };
ChooserList AssetChooserList(Database &db, AssetChooserKind kind, AssetChooserSearch search);

// The first row whose text starts with `typed` (letter case ignored); -1 when none.
int FindChooserRow(const ChooserList &list, const QString &typed);
// The look-up of "Select Asset": by ID an all-digit entry matches the numeric ID exactly and
// any other entry the start of the display ID; by name the start of the name.
int FindAssetChooserRow(const ChooserList &list, AssetChooserSearch search, const QString &typed);
// The row whose text equals `text` (letter case ignored); -1 when none.
int ChooserRowWithText(const ChooserList &list, const QString &text);
int ChooserRowOfKey(const ChooserList &list, std::int64_t key);

// The asset whose ID is exactly the typed one (an all-digit entry by its number; letter case
// ignored otherwise); 0 when none. `headersOnly` restricts the search to header assets.
std::int64_t AssetWithId(Database &db, const QString &typed, bool headersOnly = false);
// Detail assets by ID (deleted ones too), for the report prompts' asset fields.
struct AssetIdRow
{
    std::int64_t key = 0;
    QString displayId;
    QString description;
};
// They are read a few at a time, as the user types: the one whose display ID is `text` (letter
// case ignored), the one of a key, and up to `limit` in ID order whose display ID starts with
// `text` (the first ones for an empty text).
std::optional<AssetIdRow> DetailAssetWithDisplayId(Database &db, const QString &text);
std::optional<AssetIdRow> DetailAssetOfKey(Database &db, std::int64_t key);
std::vector<AssetIdRow> DetailAssetIdsStartingWith(Database &db, const QString &text, int limit);
// The detail assets whose display ID or description contains `text` (letter case ignored; all
// for an empty text), read a part at a time in ID order: up to `rows` assets looked at after
// the position `after` (from the start without one). A long register is searched in short
// steps so that the window answers between them.
struct AssetIdPosition
{
    std::int64_t numeric = 0;
    QString id;
    std::int64_t key = 0;
};
struct AssetIdPart
{
    std::vector<AssetIdRow> matches;
    std::optional<AssetIdPosition> reached; // none when the end was reached
};
AssetIdPart DetailAssetIdsContaining(Database &db, const QString &text, const std::optional<AssetIdPosition> &after, int rows);
// The card of a type whose display name or name is `name` (the first by key); 0 when none.
std::int64_t CardWithName(Database &db, int cardType, const QString &name);
} // namespace fx
