#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace fx {

class Database;
class Prompter;

// One of the saved append queries that rebuild tblAssetList, in the order they run.
struct AssetListQuery
{
    QString name;
    QString sql;
};
const std::vector<AssetListQuery> &AssetListQueries();

// Empties tblAssetList and rebuilds it from tblAsset, tblGroup and tblCard: one detail row
// per detail asset, one header row per header asset, and for each of the five groupings the
// counted branch rows. `onStep(done, total)` is called after each query. Throws DbError.
void RebuildAssetList(Database &db, const std::function<void(int, int)> &onStep = {});

} // namespace fx
