#pragma once

#include "store/database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace fx {

// What a column of a report's data set holds. Money columns carry the amount x 10000 and
// date columns a day number (0 = none), as the asset file stores them.
enum class ValueKind { Text, Integer, Real, Money, Date, Bool };

struct DataColumn
{
    QString name;
    ValueKind kind = ValueKind::Text;
};

// A report's data set read whole into memory: the column list and the rows in query order.
class DataTable
{
public:
    QList<DataColumn> columns;
    QList<QVariantList> rows;

    int columnIndex(const QString &name) const; // case-insensitive; -1 when absent
    bool isEmpty() const { return rows.isEmpty(); }
    int rowCount() const { return int(rows.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
};

// Named parameters of an assembled statement (":Name" -> value).
using NamedParams = QList<QPair<QString, SqlParam>>;

// Binds the named parameters that the statement uses; the others are skipped.
void BindNamedParams(Statement &statement, const NamedParams &params);

// Runs a query and reads it whole. A column's kind comes from `declared` (by name), else from
// the asset-file column of the same name, else from the values it holds. Throws DbError.
DataTable LoadDataTable(Database &db, const QString &sql, const NamedParams &params = {},
                        const QHash<QString, ValueKind> &declared = {});

// The kind of an asset-file column of this name (any table); Text when unknown.
std::optional<ValueKind> SchemaKindOf(const QString &columnName);

} // namespace fx
