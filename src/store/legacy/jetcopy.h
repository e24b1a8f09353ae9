#pragma once

#include "store/legacy/jetdatabase.h"
#include "store/schema.h"

#include <functional>
#include <optional>

namespace fx {

class Database;
struct SqlParam;

// How a Jet column is kept in SQLite: booleans as 0/1, currency and decimals as x 10000
// integers, dates as day numbers, texts as text. Binary and OLE columns have no store kind
// (they are kept as blobs).
std::optional<ColumnKind> StoreKindOfJetType(JetType type);

// The value to store for a Jet value in a column of `kind` (nothing: a blob column); nothing
// when the value does not fit the kind (a text in an amount column, a date Jet cannot hold).
// A missing value becomes 0 in every kind but text and blobs, as the asset file keeps them.
std::optional<SqlParam> StoreValueOfJetValue(const JetValue &value, std::optional<ColumnKind> kind);

struct JetCopyOptions
{
    // Columns of tables the asset file knows take the asset file's kinds; the passwords of
    // tblPass are stored hashed, never in clear.
    bool assetFile = false;
    // After each table: tables done, tables in all, the table's name.
    std::function<void(int done, int total, const QString &table)> progress;
};

struct CopiedTable
{
    QString name;
    std::int64_t rows = 0;
};

// Copies every user table of a Jet database into an SQLite database: a table of the same name
// with the same columns in the same order, and every row with every key as it was. One unit
// of work on `target`. Throws JetError (with the table and column that cannot be read or
// stored) or DbError.
std::vector<CopiedTable> CopyJetTables(const JetDatabase &jet, Database &target, const JetCopyOptions &options = {});

} // namespace fx
