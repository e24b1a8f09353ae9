#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace fx {

class Database;
class Prompter;

// One of the saved append queries that rebuild tblAssetList, in the order they run.
struct AssetListAppendQuery
{
    QString name;
    QString sql;
};
const std::vector<AssetListAppendQuery> &AssetListQueries();

// Empties tblAssetList and rebuilds it from tblAsset, tblGroup and tblCard: one detail row
// per detail asset, one header row per header asset, and for each of the five groupings the
// counted branch rows. The branch rows of all groupings are counted in one pass over the
// detail assets' keys. The list's indexes are built after it is filled. Ends by stamping the
// list as current. `onStep(done, total)` is called after each step. Throws DbError.
void RebuildAssetList(Database &db, const std::function<void(int, int)> &onStep = {});
// The same rebuild with every step run as its set-based query (AssetListQueries). The one
// pass falls back to it when a key column holds something other than an integer; it leaves
// the same rows in the same order.
void RebuildAssetListByQueries(Database &db);

// The stamp says tblAssetList matches the register. Triggers in the file remove it on every
// change any program makes to assets and headers (the columns the list shows), groups and
// cards, so no write path can skip it. The stamp also records the schema version and the
// list's own definition: a file whose triggers were dropped or altered, or whose list was
// built by another definition, is rebuilt.
bool AssetListIsCurrent(Database &db);
// Rebuilds the list unless its stamp says it is current; true when it rebuilt.
bool RefreshAssetList(Database &db, const std::function<void(int, int)> &onStep = {});
// The tblAsset columns the list is built from (the stamp's triggers watch these).
QStringList AssetListSourceColumns();

// Keeps the stamp through an action whose changes reach the list by the in-session upkeep
// (register/assetlist.h), so the next open does not rebuild a list that is right. Made in the
// action's unit of work before its first change, it reads the stamp; renew() after the upkeep
// puts that same stamp back where the triggers removed it on the change. A stamp that was
// missing or stale stays so, and the next open rebuilds as it would have.
class AssetListStampKeeper
{
public:
    explicit AssetListStampKeeper(Database &db);
    void renew();

private:
    Database &m_db;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_stamp; // schema version, list definition
};

// The stamp's table and triggers, each with its statement as SQLite keeps it in the schema.
struct AssetListStampObject
{
    QString type; // "table" or "trigger"
    QString name;
    QString sql;
};
const std::vector<AssetListStampObject> &AssetListStampObjects();

} // namespace fx
