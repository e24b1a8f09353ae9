/*
 * Keeps the data set's rows in copy-on-write storage that DataRows shares between copies. Each
 * cell is a type byte and a 64-bit value. A whole number is the value itself and a real is its bit
 * pattern. A text or blob is an address into the byte chunks, and any other variant is an index
 * into a side list. Writers must detach the shared store first, and value-by-value appending needs
 * beginRow before the appendX calls for that row.
 */
#include "reports/datarows.h"

#include <algorithm>
#include <cstring>

namespace fx {

// Rows are kept in blocks, so a growing data set never copies what it holds and never needs
// twice its size while it grows; texts and bytes go into chunks the same way. The first block
// and chunks start small and grow to their full size, so the many small tables (the row a
// template reads, a sub-report) stay small. A text or bytes value is addressed by its chunk and
// place there, where its length comes first.
struct DataRows::Store
{
    // Rows per block. Row 1500 lies in block 1 at in-block row 476.
    static constexpr qsizetype kBlockRows = 1024;
    // Chunks double from kFirstChunkBytes (4096, 8192, …) but never beyond this. A single value
    // longer than the room gets a chunk of exactly its own size.
    static constexpr std::size_t kChunkBytes = std::size_t(1) << 20;
    static constexpr std::size_t kFirstChunkBytes = 4096;

    struct Block
    {
        std::vector<Cell> cells;
        std::vector<std::int64_t> values;
    };

    int width = 0;
    qsizetype rows = 0;
    std::vector<Block> blocks;
    std::vector<std::vector<char>> chunks;
    std::vector<QVariant> others;
    int filled = 0; // values given to the row being appended

    // Cells of one block sit row after row, width to a row. For example, with width 3, row 1500,
    // column 2 is at slot 476 * 3 + 2 = 1430 of block 1.
    qsizetype slot(qsizetype row, int column) const { return (row % kBlockRows) * width + column; }
    Cell cellAt(qsizetype row, int column) const { return blocks[std::size_t(row / kBlockRows)].cells[std::size_t(slot(row, column))]; }
    std::int64_t valueAt(qsizetype row, int column) const
    {
        return blocks[std::size_t(row / kBlockRows)].values[std::size_t(slot(row, column))];
    }
    void put(qsizetype row, int column, Cell cell, std::int64_t value)
    {
        Block &b = blocks[std::size_t(row / kBlockRows)];
        b.cells[std::size_t(slot(row, column))] = cell;
        b.values[std::size_t(slot(row, column))] = value;
    }

    QByteArrayView bytes(std::int64_t address) const
    {
        // The high 32 bits of an address pick the chunk and the low 32 bits the offset, so chunk
        // 2, offset 100 is (2 << 32) | 100.
        const std::vector<char> &chunk = chunks[std::size_t(address >> 32)];
        const std::size_t at = std::size_t(address & 0xffffffff);
        std::uint32_t length = 0;
        std::memcpy(&length, chunk.data() + at, sizeof length);
        return QByteArrayView(chunk.data() + at + sizeof length, qsizetype(length));
    }
    std::int64_t store(QByteArrayView bytes)
    {
        const std::uint32_t length = std::uint32_t(bytes.size());
        const std::size_t need = sizeof length + std::size_t(length);
        // A new chunk is opened only when the last one's reserved capacity cannot take the length
        // prefix plus the bytes. Because of this, resize below never reallocates and earlier
        // addresses stay valid.
        if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < need) {
            const std::size_t room = chunks.empty() ? kFirstChunkBytes : std::min(kChunkBytes, 2 * chunks.back().capacity());
            chunks.emplace_back();
            chunks.back().reserve(std::max(room, need));
        }
        std::vector<char> &chunk = chunks.back();
        const std::size_t at = chunk.size();
        chunk.resize(at + need);
        std::memcpy(chunk.data() + at, &length, sizeof length);
        if (length > 0)
            std::memcpy(chunk.data() + at + sizeof length, bytes.data(), length);
        // The offset is taken before the resize, so it points at the length prefix that bytes()
        // reads first.
        return (std::int64_t(chunks.size() - 1) << 32) | std::int64_t(at);
    }

    // Room for `columns` values a row: the rows held so far are laid out again when wider.
    void widen(int columns)
    {
        if (columns <= width)
            return;
        // Every held row is copied to the new stride. Going from width 2 to 3, for example, moves
        // row r's value c from r * 2 + c to r * 3 + c, and the new column starts Null.
        const int old = width;
        width = columns;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            Block &b = blocks[i];
            // The rows of the block (rows of no values hold no cells until now).
            const qsizetype held = std::min(kBlockRows, rows - qsizetype(i) * kBlockRows);
            std::vector<Cell> cells(std::size_t(held * width), Cell::Null);
            std::vector<std::int64_t> values(std::size_t(held * width), 0);
            for (qsizetype r = 0; r < held; ++r) {
                for (int c = 0; c < old; ++c) {
                    cells[std::size_t(r * width + c)] = b.cells[std::size_t(r * old + c)];
                    values[std::size_t(r * width + c)] = b.values[std::size_t(r * old + c)];
                }
            }
            b.cells = std::move(cells);
            b.values = std::move(values);
        }
    }
    void beginRow(int columns)
    {
        // Widening runs before a new block is added, so the block loop in widen only lays out
        // blocks that already hold rows.
        widen(columns);
        if (rows % kBlockRows == 0)
            blocks.emplace_back();
        // The block grows a row at a time (its vectors doubling), up to kBlockRows rows.
        Block &b = blocks.back();
        // Growth for a width of 3 goes like this: the first row needs 3 slots and reserves 3, the
        // second needs 6 and reserves max(6, 2 * 3) = 6, and the third needs 9 and reserves 12,
        // capped at 1024 * 3.
        const std::size_t size = std::size_t((rows % kBlockRows + 1) * width);
        if (b.cells.capacity() < size) {
            const std::size_t full = std::size_t(kBlockRows * width);
            b.cells.reserve(std::min(full, std::max(size, 2 * b.cells.capacity())));
            b.values.reserve(b.cells.capacity());
        }
        b.cells.resize(size, Cell::Null);
        b.values.resize(size, 0);
        ++rows;
        filled = 0;
    }
    // The next value of the row being appended; texts and bytes equal to the ones above them
    // are kept once.
    void add(Cell cell, std::int64_t value) { put(rows - 1, filled++, cell, value); }
    void addBytes(Cell cell, QByteArrayView bytes)
    {
        const qsizetype row = rows - 1;
        // Only the same column of the previous row is checked, and only when it holds the same
        // kind. A repeated text therefore shares one stored copy, but a text equal to a blob above
        // it does not.
        if (row > 0 && cellAt(row - 1, filled) == cell) {
            const std::int64_t above = valueAt(row - 1, filled);
            if (this->bytes(above) == bytes) {
                add(cell, above);
                return;
            }
        }
        add(cell, store(bytes));
    }
    void addVariant(const QVariant &v)
    {
        switch (v.typeId()) {
        // A null QString or QByteArray breaks out to the Other branch instead of becoming Text or
        // Blob. This keeps null apart from empty when the value is read back. Kinds not listed
        // here, such as int, bool or dates, are also kept whole as Other.
        case QMetaType::UnknownType:
            add(Cell::Null, 0);
            return;
        case QMetaType::LongLong:
            add(Cell::Integer, v.toLongLong());
            return;
        case QMetaType::Double: {
            const double d = v.toDouble();
            std::int64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            add(Cell::Real, bits);
            return;
        }
        case QMetaType::QString: {
            const QString s = v.toString();
            if (!s.isNull()) {
                addBytes(Cell::Text, s.toUtf8());
                return;
            }
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            if (!b.isNull()) {
                addBytes(Cell::Blob, b);
                return;
            }
            break;
        }
        default:
            break;
        }
        others.push_back(v);
        add(Cell::Other, std::int64_t(others.size() - 1));
    }
    QVariant variant(qsizetype row, int column) const
    {
        const std::int64_t value = valueAt(row, column);
        switch (cellAt(row, column)) {
        case Cell::Null:
            return QVariant();
        case Cell::Integer:
            // Integers go in only from LongLong variants, so rebuilding them as qint64 returns the
            // kind they came in as.
            return QVariant::fromValue<qint64>(value);
        case Cell::Real: {
            double d = 0;
            std::memcpy(&d, &value, sizeof d);
            return d;
        }
        case Cell::Text: {
            const QByteArrayView b = bytes(value);
            return QString::fromUtf8(b.data(), b.size());
        }
        case Cell::Blob: {
            const QByteArrayView b = bytes(value);
            return QByteArray(b.data(), b.size());
        }
        case Cell::Other:
            return others[std::size_t(value)];
        }
        return QVariant();
    }
};

DataRows::DataRows() : m_store(std::make_shared<Store>()) {}

DataRows::DataRows(std::initializer_list<QVariantList> rows) : DataRows()
{
    for (const QVariantList &r : rows)
        append(r);
}

DataRows::Store &DataRows::detached()
{
    // A shared store is copied whole before any change. The copy's vectors are separate, so the
    // other DataRows keep their rows untouched.
    if (m_store.use_count() > 1)
        m_store = std::make_shared<Store>(*m_store);
    return *m_store;
}

qsizetype DataRows::size() const
{
    return m_store->rows;
}

int DataRows::width() const
{
    return m_store->width;
}

void DataRows::clear()
{
    // If the store is shared, a fresh one is taken instead of emptying it, so other copies keep
    // their rows.
    if (m_store.use_count() > 1)
        m_store = std::make_shared<Store>();
    else
        *m_store = Store();
}

void DataRows::append(const QVariantList &row)
{
    Store &s = detached();
    s.beginRow(int(row.size()));
    for (const QVariant &v : row)
        s.addVariant(v);
}

DataRows &DataRows::operator<<(const DataRows &rows)
{
    // The local copy holds the original store. If rows is this object, append detaches this onto a
    // new store while keep still reads the old rows, and the loop count stays fixed.
    const DataRows keep = rows; // the same rows may be appended to themselves
    for (qsizetype r = 0; r < keep.size(); ++r)
        append(keep.row(r));
    return *this;
}

void DataRows::beginRow(int columns)
{
    detached().beginRow(columns);
}

void DataRows::appendNull()
{
    // These value-by-value appends skip detaching. They rely on beginRow having detached the store
    // and opened the row, and they must not add more values than beginRow's columns.
    m_store->add(Cell::Null, 0);
}

void DataRows::appendInteger(std::int64_t value)
{
    m_store->add(Cell::Integer, value);
}

void DataRows::appendReal(double value)
{
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    m_store->add(Cell::Real, bits);
}

void DataRows::appendText(QByteArrayView utf8)
{
    m_store->addBytes(Cell::Text, utf8);
}

void DataRows::appendBlob(QByteArrayView bytes)
{
    m_store->addBytes(Cell::Blob, bytes);
}

QVariant DataRows::value(qsizetype row, int column) const
{
    const Store &s = *m_store;
    if (row < 0 || row >= s.rows || column < 0 || column >= s.width)
        return QVariant();
    return s.variant(row, column);
}

void DataRows::setValue(qsizetype row, int column, const QVariant &value)
{
    // A column past the current width is accepted and widens every row. A row outside the held
    // rows is ignored.
    if (row < 0 || row >= size() || column < 0)
        return;
    Store &s = detached();
    s.widen(column + 1);
    // The value is appended as a row's next value would be, then put in its place.
    const qsizetype rows = s.rows;
    const int filled = s.filled;
    s.rows = row + 1;
    s.filled = column;
    s.addVariant(value);
    s.rows = rows;
    s.filled = filled;
}

DataRows::Cell DataRows::cell(qsizetype row, int column) const
{
    const Store &s = *m_store;
    if (row < 0 || row >= s.rows || column < 0 || column >= s.width)
        return Cell::Null;
    return s.cellAt(row, column);
}

std::int64_t DataRows::integerAt(qsizetype row, int column) const
{
    // Any cell that is not an Integer, including Null and Real, reads as 0.
    return cell(row, column) == Cell::Integer ? m_store->valueAt(row, column) : 0;
}

QByteArrayView DataRows::bytesAt(qsizetype row, int column) const
{
    const Cell c = cell(row, column);
    if (c != Cell::Text && c != Cell::Blob)
        return {};
    return m_store->bytes(m_store->valueAt(row, column));
}

const QVariantList DataRows::row(qsizetype row) const
{
    const Store &s = *m_store;
    QVariantList values;
    if (row < 0 || row >= s.rows)
        return values;
    values.reserve(s.width);
    for (int c = 0; c < s.width; ++c)
        values << s.variant(row, c);
    return values;
}

bool DataRows::operator==(const DataRows &other) const
{
    // Sharing one store means equal without a scan. Otherwise rows are compared as variant lists,
    // which also compares their widths.
    if (m_store == other.m_store)
        return true;
    if (size() != other.size())
        return false;
    for (qsizetype r = 0; r < size(); ++r) {
        if (row(r) != other.row(r))
            return false;
    }
    return true;
}

} // namespace fx
