#pragma once

#include <QString>
#include <QStringList>

namespace fx {

class Database;
struct TableDef;

// Structure changes of the migration chain, in SQLite's terms. SQLite cannot add a key or
// change a column in place, so those changes rebuild the table.

// The columns of a table as the file holds them, in order.
QStringList TableColumns(Database &db, const QString &table);
bool TableHasColumn(Database &db, const QString &table, const QString &column);
// Adds the column of the current structure to the table unless it is there already (a chain
// that runs again over a half-upgraded file adds nothing twice).
void AddColumnIfMissing(Database &db, const QString &table, const QString &column);
// Creates a table of the current structure with its indexes unless it exists.
void CreateTableIfMissing(Database &db, const QString &table);

// tblSystem gets its key column System_Seq = 1 (files below data version 4.0 have none).
// Throws DbError when the table does not hold exactly one row.
void AddSystemKey(Database &db);

// Rebuilds every table of the asset file whose definition differs from the current structure
// (column order, types, defaults, keys) with the current definition and its indexes, keeping
// every row and key; missing tables are created. Columns the current structure does not know
// are not carried over. Tables outside the asset file's structure are left as they are.
void ConformToCurrentStructure(Database &db);

} // namespace fx
