#include "reports/dataset.h"

#include "store/schema.h"

#include <sqlite3.h>

namespace fx {

int DataTable::columnIndex(const QString &name) const
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant DataTable::value(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= columns.size())
        return QVariant();
    return rows[row].value(column);
}

QVariant DataTable::value(int row, const QString &name) const
{
    return value(row, columnIndex(name));
}

void BindNamedParams(Statement &statement, const NamedParams &params)
{
    for (const auto &[name, value] : params) {
        try {
            statement.bind(name, value);
        } catch (const DbError &e) {
            if (e.code() != SQLITE_RANGE)
                throw;
        }
    }
}

std::optional<ValueKind> SchemaKindOf(const QString &columnName)
{
    static const QHash<QString, ValueKind> kinds = [] {
        QHash<QString, ValueKind> map;
        for (const TableDef &t : AssetFileSchema()) {
            for (const ColumnDef &c : t.columns) {
                ValueKind k = ValueKind::Text;
                switch (c.kind) {
                case ColumnKind::Key:
                case ColumnKind::Integer:
                    k = ValueKind::Integer;
                    break;
                case ColumnKind::Real:
                    k = ValueKind::Real;
                    break;
                case ColumnKind::Money:
                case ColumnKind::Decimal:
                    k = ValueKind::Money;
                    break;
                case ColumnKind::Date:
                    k = ValueKind::Date;
                    break;
                case ColumnKind::Bool:
                    k = ValueKind::Bool;
                    break;
                case ColumnKind::Text:
                    k = ValueKind::Text;
                    break;
                }
                map.insert(c.name.toLower(), k);
            }
        }
        return map;
    }();
    const auto it = kinds.constFind(columnName.toLower());
    if (it == kinds.cend())
        return std::nullopt;
    return *it;
}

DataTable LoadDataTable(Database &db, const QString &sql, const NamedParams &params,
                        const QHash<QString, ValueKind> &declared)
{
    DataTable table;
    Statement q = db.prepareOnce(sql);
    BindNamedParams(q, params);
    const int n = q.columnCount();
    QList<bool> known;
    for (int i = 0; i < n; ++i) {
        DataColumn c;
        c.name = q.columnName(i);
        bool isKnown = true;
        if (const auto it = declared.constFind(c.name); it != declared.cend())
            c.kind = *it;
        else if (const auto k = SchemaKindOf(c.name))
            c.kind = *k;
        else
            isKnown = false;
        table.columns << c;
        known << isKnown;
    }
    // Columns of no known kind take the kind of the first value that is not NULL.
    QList<bool> settled = known;
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.toVariant(i);
            if (!settled[i] && !v.isNull()) {
                settled[i] = true;
                const int t = v.typeId();
                table.columns[i].kind = t == QMetaType::LongLong ? ValueKind::Integer
                                        : t == QMetaType::Double ? ValueKind::Real
                                                                 : ValueKind::Text;
            }
            row << v;
        }
        table.rows << row;
    }
    return table;
}

} // namespace fx
