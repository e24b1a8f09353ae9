#pragma once

// What the wizard's grids show and what their buttons change: the asset groups with their
// effective lives, the assets depreciated by rate with theirs, the long-life assets an SBE may
// keep out of the long-life pool, and the marks that say which assets the rollover puts into
// the SBE pools (Asset_Acquisition_Acc_Seq: 11 selected, 10 not).

#include "store/day.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

inline constexpr std::int64_t kSbePoolSelected = 11;
inline constexpr std::int64_t kSbePoolNotSelected = 10;

// The book and tax depreciation a grid row shows: method and basis names, lives in years.
struct EoyLives
{
    QString bookMethod;
    QString bookBasis;
    double bookLife = 0;
    QString taxMethod;
    QString taxBasis;
    double taxLife = 0;
};

// A group of the group-lives grid, by name.
struct EoyGroupRow
{
    std::int64_t key = 0; // Group_Seq
    QString name;
    int groupType = 0;
    QString typeText; // "General Asset Group", "Building Assets", ...
    EoyLives lives;
};
std::vector<EoyGroupRow> LoadEoyGroupRows(Database &db);

// A detail asset of the asset-lives grid or of the long-life list, by numeric ID then ID.
struct EoyAssetRow
{
    std::int64_t key = 0; // Asset_Seq
    QString id; // display form
    QString description;
    EoyLives lives;
    bool selected = false; // marked for the SBE pools
};
// Detail assets depreciated by rate, outside buildings groups.
std::vector<EoyAssetRow> LoadRateAssetRows(Database &db);
// Detail assets outside buildings groups whose tax life is above the limit and whose tax
// method is neither non-depreciable nor full depreciation at purchase.
std::vector<EoyAssetRow> LoadLongLifeCandidates(Database &db, int lifeLimit);

bool HasAssetsInSbePools(Database &db);
bool HasRateAssets(Database &db);

// Every detail asset depreciated by rate outside a buildings group takes its group's book and
// tax effective lives.
void ReplaceAssetLivesWithGroupLives(Database &db);

// Marks every asset for the SBE pools.
void MarkAllAssetsForSbePools(Database &db);
// Marks or unmarks the given assets.
void SetSbePoolMarks(Database &db, const std::vector<std::int64_t> &assetSeqs, bool selected);

} // namespace fx
