#pragma once

#include <QByteArrayView>
#include <QList>
#include <QVariant>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace fx {

// The rows of a report's data set, kept compactly so a register of a million assets can be held
// for a preview: one type byte and eight bytes a cell, texts as UTF-8 in large blocks, and a
// text equal to the one above it in its column kept once. Every value comes back as the QVariant
// it went in as: a whole number, a real, a text or bytes as the file gives them, any other kind
// (as tests and computed tables make) exactly as it was. Copies share the rows until one of
// them changes.
class DataRows
{
public:
    enum class Cell : std::uint8_t { Null, Integer, Real, Text, Blob, Other };

    DataRows();
    DataRows(std::initializer_list<QVariantList> rows);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    void clear();

    // A row, with as many values as the longest row appended (a shorter row's missing values
    // come back invalid, as reading past a list's end gives).
    void append(const QVariantList &row);
    DataRows &operator<<(const QVariantList &row)
    {
        append(row);
        return *this;
    }
    DataRows &operator<<(const DataRows &rows);

    // Appending straight from a statement, value by value: `columns` values a row, in order.
    void beginRow(int columns);
    void appendNull();
    void appendInteger(std::int64_t value);
    void appendReal(double value);
    void appendText(QByteArrayView utf8);
    void appendBlob(QByteArrayView bytes);

    // A value, invalid outside the rows or the row's values.
    QVariant value(qsizetype row, int column) const;
    void setValue(qsizetype row, int column, const QVariant &value);
    // The values of a row without making a variant: its kind, and for each kind its value.
    Cell cell(qsizetype row, int column) const;
    std::int64_t integerAt(qsizetype row, int column) const;
    QByteArrayView bytesAt(qsizetype row, int column) const; // a text's UTF-8 or a blob's bytes

    // Copies of a row's values: const, so that changing one cannot look like changing the rows
    // (setValue does that).
    const QVariantList row(qsizetype row) const;
    const QVariantList operator[](qsizetype r) const { return row(r); }
    const QVariantList first() const { return row(0); }
    const QVariantList last() const { return row(size() - 1); }
    int width() const; // the values a row holds

    bool operator==(const DataRows &other) const;
    bool operator!=(const DataRows &other) const { return !(*this == other); }

private:
    struct Store;
    Store &detached();
    std::shared_ptr<Store> m_store;
};

} // namespace fx
