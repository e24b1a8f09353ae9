/*
 * A read-only table model template over a vector of rows. setRows replaces the whole list inside a
 * model reset, rowAt and rowOf look a row up by position or by its key field, and data asks the
 * subclass's cell for display text only. Row needs a key member that compares with a 64-bit
 * integer, and the header list fixes the column count.
 */
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fx::ui {

// A read-only grid over a list of rows that each carry a `key`: the rows, their look-up by
// row and by key, the headers; a subclass gives the text of each cell.
template<typename Row>
class RowListModel : public QAbstractTableModel
{
public:
    RowListModel(QStringList headers, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_headers(std::move(headers))
    {
    }

    // Takes the rows by value and moves them in; the reset tells attached views to drop selections
    // and re-read everything, so no row index from before the call stays valid.
    void setRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<Row> &rows() const { return m_rows; }
    // Null for any index outside 0 to size-1, so data and callers can pass -1 or a stale row
    // without checking bounds first.
    const Row *rowAt(int row) const { return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr; }
    int rowOf(std::int64_t key) const
    {
        // A linear scan that returns the first match, or -1 when there is none; with keys 7, 9, 7,
        // key 7 gives row 0.
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].key == key)
                return int(i);
        }
        return -1;
    }

    // A flat table: a valid parent would mean a child level, and that level has no rows or
    // columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_headers.size()); }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const Row *r = rowAt(index.row());
        return r && role == Qt::DisplayRole ? QVariant(cell(*r, index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headers.value(section);
        return {};
    }

protected:
    virtual QString cell(const Row &row, int column) const = 0;

private:
    QStringList m_headers;
    std::vector<Row> m_rows;
};

} // namespace fx::ui
