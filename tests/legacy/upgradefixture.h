#pragma once

// Files of older data versions, made from a file of the current structure by taking away
// what later versions added and leaving its data as an older release would have left it.

#include "fileservices/opencompanyfile.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace fx {
class Database;
}

namespace fx::test {

// The company the upgrade tests start from, entered and posted at 8.0 by this program: a large
// business in 2006-07 with low-value pooling, five assets (one pooled, one from an earlier
// year, one without a reportable tax code, one building) with a revaluation, a second element
// of cost and a disposal, depreciated to the year end. The file's path.
QString MakeReferenceCompany(const QString &folder);

// The upgrade as the command line runs it: the assistant without windows, its backup as
// "backup.zip" in `folder`, nothing deleted; `assistantRan` tells whether it was shown.
UpgradeFrontEnd UnattendedUpgrade(const QString &folder, bool *assistantRan = nullptr);

// The versions the migration chain lists, oldest first.
const QList<std::int64_t> &ListedDataVersions();

// Turns the closed file at `path` (current structure) into a file of `version`:
// - structure: the columns and tables the steps from `version` on add are removed (a key
//   column by rebuilding its table), tblTransactionType is numbered as before 4.2, and pool
//   journal adjustments may be empty before 4.0;
// - data as older releases left it: a duplicated low-value pool assignment and assets without
//   a tax code (before 3.12), wrong second-element and adjustment totals (before 3.13), empty
//   pool journal adjustments (before 4.0), thresholds, car limits and the full-depreciation
//   limit not yet worked out (before the steps that set them);
// - System_Data_Version = `version`.
// Every change is one the chain undoes, so the upgraded file must equal the original.
void MakeOldRelease(const QString &path, std::int64_t version);

// Sets every effective-life line's rate as the 7.0 step works it out (the rule of the
// depreciation engine for its method, life and date), the rate an upgraded file holds.
void ExpectUpgradedLifeRates(Database &db);

// What the reference company holds after an upgrade would have brought it to 8.0: its dump
// (DumpFile), opened afresh so its asset list is rebuilt as an upgraded file's is when it
// loads, with the life rates of ExpectUpgradedLifeRates. The file itself is not changed.
QString UpgradedReferenceDump(const QString &referencePath);

// The first line where two dumps of files (DumpFile) part, empty when they agree; the rows of
// sqlite_sequence are compared in any order.
QString FirstDumpDifference(const QString &actual, const QString &expected);

// Rebuilds a table without some of its columns and with others allowed to be empty.
void RecreateTable(Database &db, const QString &table, const QStringList &dropped, const QStringList &nullable = {});

} // namespace fx::test
