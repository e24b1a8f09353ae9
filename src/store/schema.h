#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace fx {

// The storage class of a column of the asset file.
enum class ColumnKind {
    Key,      // INTEGER PRIMARY KEY AUTOINCREMENT
    Integer,  // BYTE, SHORT, LONG: INTEGER NOT NULL DEFAULT 0
    Real,     // SINGLE, DOUBLE: REAL NOT NULL DEFAULT 0
    Money,    // CURRENCY: INTEGER amount x 10000
    Decimal,  // DECIMAL(p,s): INTEGER value x 10000
    Date,     // DATETIME: INTEGER day number, 0 = not set
    Bool,     // YESNO: INTEGER 0 or 1
    Text,     // TEXT(n) and MEMO: TEXT COLLATE NOCASE, NULL when never written
};

struct ColumnDef
{
    QString name;
    ColumnKind kind;
    int width = 0;           // characters of TEXT(n); 0 for MEMO and non-text
    bool primaryKey = false; // a non-autoincrement integer key
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef
{
    QString name;
    std::vector<ColumnDef> columns; // in the binding column order
    std::vector<IndexDef> indexes;

    const ColumnDef *column(const QString &columnName) const;
    QString createSql() const;
    QStringList createIndexSql() const;
};

// The column's definition in CREATE TABLE and ALTER TABLE ADD COLUMN: its name and its type,
// with NOT NULL DEFAULT 0 for every kind but text.
QString ColumnDeclaration(const ColumnDef &column);

// Every table of the asset file, in a fixed order.
const std::vector<TableDef> &AssetFileSchema();
const TableDef *AssetFileTable(const QString &name);

// Marks an SQLite database as an asset file (PRAGMA application_id).
constexpr int kAssetFileApplicationId = 0x46584150; // "FXAP"
// Data version of the current structure, held x 10000 (8.02).
constexpr long long kCurrentDataVersion = 80200;

} // namespace fx
