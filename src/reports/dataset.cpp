/*
 * Gives DataTable its lookups and finds group breaks by comparing key columns as text. It binds
 * named parameters, skipping those a statement does not use. DataRowReader types each column once
 * from the asset-file schema, then the report's declared kinds, then the first non-NULL value. It
 * then streams statement values straight into DataRows batch by batch. LoadDataTable is a single
 * unbounded batch from a temporary reader.
 */
#include "reports/dataset.h"

#include "store/schema.h"

#include <sqlite3.h>

#include <optional>

namespace fx {

int DataTable::columnIndex(const QString &name) const
{
    // This is a linear scan, so with duplicate names the first match wins.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant DataTable::value(int row, int column) const
{
    // Negative columns and rows pass through to DataRows::value, which returns an invalid variant
    // for them. A missing name (-1) therefore also reads as invalid.
    if (column >= columns.size())
        return QVariant();
    return rows.value(row, column);
}

QVariant DataTable::value(int row, const QString &name) const
{
    return value(row, columnIndex(name));
}

int FirstChangedGroup(const DataTable &data, int row, const QList<int> &keyColumns, QStringList &keys, bool first)
{
    const int levels = int(keyColumns.size());
    keys.resize(levels);
    int changed = levels;
    // Keys are compared as text. For example, if the stored keys are {"A", "X"} and the row has
    // "A", "Y", the result is 1 and only keys[1] becomes "Y". With no key columns the result is 0.
    for (int d = 0; d < levels; ++d) {
        if (first || data.value(row, keyColumns[d]).toString() != keys[d]) {
            changed = d;
            break;
        }
    }
    for (int d = changed; d < levels; ++d)
        keys[d] = data.value(row, keyColumns[d]).toString();
    return changed;
}

void BindNamedParams(Statement &statement, const NamedParams &params)
{
    for (const auto &[name, value] : params) {
        try {
            statement.bind(name, value);
        } catch (const DbError &e) {
            // SQLITE_RANGE is the SQLite code for a parameter the statement does not contain, so
            // only that error is swallowed.
            if (e.code() != SQLITE_RANGE)
                throw;
        }
    }
}

namespace {

struct SchemaColumn
{
    ValueKind kind = ValueKind::Text;
    bool tenThousandths = false; // a rate or life held x 10000: read as its number
};

std::optional<SchemaColumn> schemaColumn(const QString &table, const QString &column)
{
    // The map is built once, on the first call, from the schema. Keys are lowercased
    // "table.column", which makes lookups case-insensitive, and a later table with the same key
    // overwrites an earlier one.
    static const QHash<QString, SchemaColumn> columns = [] {
        QHash<QString, SchemaColumn> map;
        for (const TableDef &t : AssetFileSchema()) {
            for (const ColumnDef &c : t.columns) {
                SchemaColumn k;
                switch (c.kind) {
                case ColumnKind::Key:
                case ColumnKind::Integer:
                    k.kind = ValueKind::Integer;
                    break;
                case ColumnKind::Real:
                    k.kind = ValueKind::Real;
                    break;
                case ColumnKind::Money:
                    k.kind = ValueKind::Money;
                    break;
                case ColumnKind::Decimal:
                    // Decimal columns are read as Real but flagged, so next() divides the stored
                    // integer instead of showing it raw.
                    k = {ValueKind::Real, true};
                    break;
                case ColumnKind::Date:
                    k.kind = ValueKind::Date;
                    break;
                case ColumnKind::Bool:
                    k.kind = ValueKind::Bool;
                    break;
                case ColumnKind::Text:
                    k.kind = ValueKind::Text;
                    break;
                }
                map.insert((t.name + u'.' + c.name).toLower(), k);
            }
        }
        return map;
    }();
    const auto it = columns.constFind((table + u'.' + column).toLower());
    if (it == columns.cend())
        return std::nullopt;
    return *it;
}

} // namespace

DataRowReader::DataRowReader(Database &db, const QString &sql, const NamedParams &params,
                             const QHash<QString, ValueKind> &declared)
    : m_query(db.prepareOnce(sql)), m_params(params)
{
    BindNamedParams(m_query, params);
    const int n = m_query.columnCount();
    m_scaled = QList<bool>(n, false);
    m_settled = QList<bool>(n, true);
    for (int i = 0; i < n; ++i) {
        DataColumn c;
        c.name = m_query.columnName(i);
        c.origin = m_query.columnOrigin(i);
        const qsizetype dot = c.origin.indexOf(u'.');
        // The origin is split at its first dot and needs a non-empty table part. An empty origin,
        // as a computed column has, skips the schema.
        const auto fromSchema = dot > 0 ? schemaColumn(c.origin.left(dot), c.origin.mid(dot + 1)) : std::nullopt;
        if (fromSchema) {
            c.kind = fromSchema->kind;
            m_scaled[i] = fromSchema->tenThousandths;
        } else if (const auto it = declared.constFind(c.name); it != declared.cend()) {
            c.kind = *it;
        } else {
            c.kindFromValues = true;
            // Only columns typed by their values start unsettled. Schema and declared kinds are
            // fixed here.
            m_settled[i] = false;
        }
        m_columns << c;
    }
}

bool DataRowReader::next(DataTable &table, int maxRows)
{
    // The rows are cleared on every call, even once the statement is exhausted, so a call that
    // returns false leaves an empty batch.
    table.rows.clear();
    const int n = int(m_columns.size());
    qsizetype read = 0;
    // A maxRows of 0 or below reads to the end.
    while (!m_done && (maxRows <= 0 || read < maxRows)) {
        if (!m_query.next()) {
            m_done = true;
            break;
        }
        // Values go straight from the statement into the compact rows, as toVariant would
        // give them.
        table.rows.beginRow(n);
        for (int i = 0; i < n; ++i) {
            const Statement::Storage storage = m_query.storage(i);
            if (storage == Statement::Storage::Null) {
                table.rows.appendNull();
                continue;
            }
            if (!m_settled[i]) {
                m_settled[i] = true;
                m_columns[i].kind = m_scaled[i] || storage == Statement::Storage::Real ? ValueKind::Real
                                    : storage == Statement::Storage::Integer         ? ValueKind::Integer
                                                                                      : ValueKind::Text;
            }
            if (m_scaled[i]) {
                // A flagged column's stored integer is divided by Money::Scale. With the file's x
                // 10000 storage, 125000 reads as 12.5.
                table.rows.appendReal(double(m_query.toInt(i)) / double(Money::Scale));
                continue;
            }
            switch (storage) {
            case Statement::Storage::Integer:
                table.rows.appendInteger(m_query.toInt(i));
                break;
            case Statement::Storage::Real:
                table.rows.appendReal(m_query.toReal(i));
                break;
            case Statement::Storage::Text:
                table.rows.appendText(m_query.bytes(i));
                break;
            // Any other storage, that is a blob, goes in as bytes.
            default:
                table.rows.appendBlob(m_query.bytes(i));
                break;
            }
        }
        ++read;
    }
    // Columns are copied after the rows, so kinds settled during this batch come with it.
    table.columns = m_columns;
    return read > 0;
}

void DataRowReader::rewind()
{
    // The reset is followed by binding the stored parameters again for the next pass. The columns
    // and their settled kinds are left as they are.
    m_query.reset();
    BindNamedParams(m_query, m_params);
    m_done = false;
}

DataTable LoadDataTable(Database &db, const QString &sql, const NamedParams &params,
                        const QHash<QString, ValueKind> &declared)
{
    DataTable table;
    // A maxRows of 0 makes the temporary reader's single next() read every row.
    DataRowReader(db, sql, params, declared).next(table, 0);
    return table;
}

} // namespace fx
