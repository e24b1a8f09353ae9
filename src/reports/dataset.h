#pragma once

#include "reports/datarows.h"
#include "store/database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace fx {

// What a column of a report's data set holds. Money columns carry the amount x 10000 and
// date columns a day number (0 = none), as the asset file stores them. Every output (preview,
// print, CSV, spreadsheet) shows a value by its column's kind, so they cannot disagree.
enum class ValueKind { Text, Integer, Real, Money, Date, Bool };

struct DataColumn
{
    QString name;
    ValueKind kind = ValueKind::Text;
    QString origin;              // "tblAsset.Asset_Cost" for a table column, empty when computed
    bool kindFromValues = false; // computed and not declared: the kind was read off the values
};

// A report's data set read whole into memory: the column list and the rows in query order.
class DataTable
{
public:
    QList<DataColumn> columns;
    DataRows rows;

    int columnIndex(const QString &name) const; // case-insensitive; -1 when absent
    bool isEmpty() const { return rows.isEmpty(); }
    int rowCount() const { return int(rows.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
};

// Where groups break in a data set read in group order: the outermost level (0-based) whose key
// column changes at `row` (0 at the data set's first row, `first`), or the number of levels when
// none does. `keys` holds the current key of each level and is brought up to `row`; a data set
// read in batches keeps them from one batch to the next.
int FirstChangedGroup(const DataTable &data, int row, const QList<int> &keyColumns, QStringList &keys, bool first);

// The group breaks of data rows read in group order, one batch after another: for each row the
// groups it ends and the groups it begins. The printed report body and the spreadsheet extract
// both break their groups here.
class GroupBreaks
{
public:
    explicit GroupBreaks(QList<int> keyColumns = {}) : m_keyColumns(std::move(keyColumns)) {}

    int levels() const { return int(m_keyColumns.size()); }
    // The data rows read so far; inside add()'s calls, the index of the row being added.
    int rows() const { return m_rows; }
    // From the first row again.
    void rewind()
    {
        m_keys.clear();
        m_rows = 0;
    }
    // Row `row` of `data`: close(depth) for each group it ends, deepest first (none at the first
    // row), then open(depth) for each group it begins, outermost first; then the row counts.
    template <typename Close, typename Open>
    void add(const DataTable &data, int row, Close &&close, Open &&open)
    {
        const int changed = FirstChangedGroup(data, row, m_keyColumns, m_keys, m_rows == 0);
        if (m_rows > 0) {
            for (int d = levels() - 1; d >= changed; --d)
                close(d);
        }
        for (int d = changed; d < levels(); ++d)
            open(d);
        ++m_rows;
    }
    // After the last row: close(depth) for every group still open, deepest first (none when no
    // row was read).
    template <typename Close>
    void finish(Close &&close) const
    {
        if (m_rows == 0)
            return;
        for (int d = levels() - 1; d >= 0; --d)
            close(d);
    }

private:
    QList<int> m_keyColumns;
    QStringList m_keys;
    int m_rows = 0;
};

// Named parameters of an assembled statement (":Name" -> value).
using NamedParams = QList<QPair<QString, SqlParam>>;

// Binds the named parameters that the statement uses; the others are skipped.
void BindNamedParams(Statement &statement, const NamedParams &params);

// Reads a query's rows a batch at a time, so a long data set is never held whole. Columns and
// values are those LoadDataTable gives; a column whose kind comes from its values takes it at
// its first value that is not NULL, so a batch's columns can be more settled than an earlier
// batch's (the earlier rows held only NULL in them).
class DataRowReader
{
public:
    DataRowReader(Database &db, const QString &sql, const NamedParams &params = {},
                  const QHash<QString, ValueKind> &declared = {});
    // Replaces the table's columns and rows with the next `maxRows` rows (all when 0); false
    // when no row was left. Throws DbError.
    bool next(DataTable &table, int maxRows);
    // Starts again from the first row. Columns keep the kinds their values settled, so every
    // later pass reads the columns a whole read would have given.
    void rewind();
    // Whether every column has its kind: none still waits for a value that is not NULL.
    bool settled() const { return !m_settled.contains(false); }

private:
    Statement m_query;
    NamedParams m_params;
    QList<DataColumn> m_columns;
    QList<bool> m_scaled;
    QList<bool> m_settled;
    bool m_done = false;
};

// Runs a query and reads it whole. A column taken from a table column (under any alias) has
// that column's kind (a rate or life the file holds x 10000 is read as its number, Real); a
// computed column has the kind the report declares for its name in
// `declared`; only an undeclared computed column takes the kind of its first value that is not
// NULL (whole numbers Integer, fractions Real, else Text). Throws DbError.
DataTable LoadDataTable(Database &db, const QString &sql, const NamedParams &params = {},
                        const QHash<QString, ValueKind> &declared = {});

} // namespace fx
