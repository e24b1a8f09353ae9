#include "store/legacy/jetpagecheck.h"

#include "store/legacy/jetdatabase.h"

#include <QtEndian>

#include <algorithm>

namespace fx {
namespace {

constexpr int kDataPage = 0x01;
constexpr int kDefinitionPage = 0x02;
constexpr int kUsageBitmapPage = 0x05;
// Continuation pages of a definition carry their bytes after an eight-byte header.
constexpr int kContinuationHeader = 8;
constexpr int kNextPageOffset = 4;
constexpr int kOwnerOffset = 4; // data pages: the page of the table definition they belong to
// Row offsets: the low 13 bits, a deleted flag and an overflow (pointer elsewhere) flag.
constexpr int kOffsetMask = 0x1fff;
constexpr int kDeletedFlag = 0x8000;
constexpr int kOverflowFlag = 0x4000;
// Jet's own limits: columns of a table, characters of a name, indexes of a table (with margin).
constexpr int kMostColumns = 255;
constexpr int kMostNameChars = 64;
constexpr std::int64_t kMostIndexes = 255;
// Memo and OLE values: a 12-byte header (length and kind, pointer, unused).
constexpr int kLongValueHeader = 12;
constexpr std::uint32_t kLongValueInline = 0x80000000u;
constexpr std::uint32_t kLongValueOnePage = 0x40000000u;
constexpr int kMemoType = 0x0c;
constexpr int kOleType = 0x0b;

int u8(const QByteArray &b, int at)
{
    return static_cast<unsigned char>(b.at(at));
}
int u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}
std::uint32_t u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

} // namespace

JetPageCheck::JetPageCheck(const JetLayout &layout, std::int64_t fileSize, const QString &fileName, PageReader readPage)
    : m_layout(layout), m_fileName(fileName), m_readPage(std::move(readPage))
{
    if (fileSize % layout.pageSize != 0)
        throw JetError(QStringLiteral("%1 is damaged and cannot be read: it is cut short (%2 bytes is not a whole number "
                                      "of %3-byte pages).")
                           .arg(fileName)
                           .arg(fileSize)
                           .arg(layout.pageSize));
    m_pageCount = std::uint32_t(std::min<std::int64_t>(fileSize / layout.pageSize, 0xffffffffLL));
}

void JetPageCheck::refuse(std::uint32_t pageNumber, const QString &what) const
{
    throw JetError(QStringLiteral("%1 is damaged and cannot be read: the table %2, page %3: %4.")
                       .arg(m_fileName, m_table)
                       .arg(pageNumber)
                       .arg(what));
}

QByteArray JetPageCheck::page(std::uint32_t number, const QString &what)
{
    if (number == 0 || number >= m_pageCount)
        refuse(number, QStringLiteral("%1 lies beyond the end of the file (its last page is %2)").arg(what).arg(m_pageCount - 1));
    QByteArray bytes;
    if (!m_readPage(number, bytes) || bytes.size() != m_layout.pageSize)
        refuse(number, QStringLiteral("%1 cannot be read").arg(what));
    return bytes;
}

// The definition as libmdb reads it: the first page whole, then each continuation page after
// its header.
QByteArray JetPageCheck::definitionBytes(std::uint32_t first)
{
    QByteArray bytes;
    std::set<std::uint32_t> seen;
    for (std::uint32_t number = first; number != 0;) {
        if (!seen.insert(number).second)
            refuse(number, QStringLiteral("the definition's pages run in a circle"));
        const QByteArray p = page(number, QStringLiteral("the table definition"));
        if (u8(p, 0) != kDefinitionPage)
            refuse(number, QStringLiteral("the page is not a table definition (page type %1)").arg(u8(p, 0)));
        bytes += number == first ? p : p.mid(kContinuationHeader);
        number = u32(p, kNextPageOffset);
    }
    return bytes;
}

std::vector<JetPageCheck::Column> JetPageCheck::columnsOf(const QByteArray &definition, int count, int varCount,
                                                          std::int64_t realIndexes, std::uint32_t definitionPage)
{
    const JetLayout &l = m_layout;
    const std::int64_t entries = l.tableColumnsStart + realIndexes * l.realIndexEntrySize;
    if (entries + std::int64_t(count) * l.columnEntrySize > definition.size())
        refuse(definitionPage, QStringLiteral("its %1 column entries run past the end of the definition").arg(count));
    std::vector<Column> columns;
    int at = int(entries);
    int fixedSeen = 0;
    for (int c = 0; c < count; ++c, at += l.columnEntrySize) {
        Column col;
        col.type = u8(definition, at);
        col.fixed = (u8(definition, at + l.columnFlagsOffset) & 0x01) != 0;
        col.size = u16(definition, at + l.columnSizeOffset);
        col.number = u16(definition, at + l.columnNumberOffset);
        col.varNumber = u16(definition, at + l.columnVarNumberOffset);
        col.fixedOffset = u16(definition, at + l.columnFixedOffset);
        const int rowNumber = u16(definition, at + l.columnRowNumberOffset);
        if (col.fixed && col.fixedOffset + col.size > l.pageSize)
            refuse(definitionPage, QStringLiteral("column %1 lies outside a row (offset %2, size %3)")
                                       .arg(c + 1)
                                       .arg(col.fixedOffset)
                                       .arg(col.size));
        if (!col.fixed && col.varNumber >= 256)
            refuse(definitionPage, QStringLiteral("column %1 has variable-column number %2").arg(c + 1).arg(col.varNumber));
        if (rowNumber > kMostColumns)
            refuse(definitionPage, QStringLiteral("column %1 has row position %2").arg(c + 1).arg(rowNumber));
        fixedSeen += col.fixed ? 1 : 0;
        columns.push_back(col);
    }
    if (count - fixedSeen > varCount)
        refuse(definitionPage, QStringLiteral("it has %1 variable columns but counts %2").arg(count - fixedSeen).arg(varCount));
    // The names follow the entries: a length (two bytes in Jet 4, one in Jet 3), then the name.
    const int lengthBytes = l.jet3 ? 1 : 2;
    const int mostBytes = kMostNameChars * (l.jet3 ? 1 : 2);
    for (int c = 0; c < count; ++c) {
        if (at + lengthBytes > definition.size())
            refuse(definitionPage, QStringLiteral("the name of column %1 runs past the end of the definition").arg(c + 1));
        const int length = l.jet3 ? u8(definition, at) : u16(definition, at);
        at += lengthBytes;
        if (length == 0 || length > mostBytes || at + length > definition.size())
            refuse(definitionPage, QStringLiteral("the name of column %1 is damaged (%2 bytes)").arg(c + 1).arg(length));
        at += length;
    }
    // libmdb takes the columns in the order of their numbers.
    std::stable_sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) { return a.number < b.number; });
    return columns;
}

JetPageCheck::Row JetPageCheck::rowOf(const QByteArray &bytes, std::uint32_t pageNumber, int row)
{
    const int countAt = m_layout.rowCountOffset;
    const int rows = u16(bytes, countAt);
    const int tableEnd = countAt + 2 + 2 * rows;
    if (tableEnd > m_layout.pageSize)
        refuse(pageNumber, QStringLiteral("the page counts %1 rows, more than it can hold").arg(rows));
    if (row >= rows)
        refuse(pageNumber, QStringLiteral("row %1 does not exist (the page holds %2)").arg(row).arg(rows));
    const int raw = u16(bytes, countAt + 2 + 2 * row);
    Row r;
    r.start = raw & kOffsetMask;
    r.end = row == 0 ? m_layout.pageSize : (u16(bytes, countAt + 2 * row) & kOffsetMask);
    r.deleted = (raw & kDeletedFlag) != 0;
    r.overflow = (raw & kOverflowFlag) != 0;
    if (r.start < tableEnd || r.end > m_layout.pageSize || r.start > r.end)
        refuse(pageNumber, QStringLiteral("row %1 lies outside the page (bytes %2 to %3)").arg(row).arg(r.start).arg(r.end));
    return r;
}

// The row of a usage map: a page and row number packed as page << 8 | row.
QByteArray JetPageCheck::mapRow(std::uint32_t pointer, const QString &what)
{
    const std::uint32_t number = pointer >> 8;
    const QByteArray p = page(number, what);
    if (u8(p, 0) != kDataPage)
        refuse(number, QStringLiteral("%1 is not on a data page (page type %2)").arg(what).arg(u8(p, 0)));
    const Row r = rowOf(p, number, int(pointer & 0xff));
    if (r.start == r.end)
        refuse(number, QStringLiteral("%1 is empty").arg(what));
    return p.mid(r.start, r.end - r.start);
}

// The pages a usage map marks: an inline bitmap from a first page, or a list of bitmap pages.
std::vector<std::uint32_t> JetPageCheck::mappedPages(const QByteArray &map, std::uint32_t mapPage)
{
    std::vector<std::uint32_t> pages;
    auto mark = [&](std::uint32_t number, std::uint32_t from) {
        if (number >= m_pageCount)
            refuse(from, QStringLiteral("the usage map lists page %1, beyond the end of the file (its last page is %2)")
                             .arg(number)
                             .arg(m_pageCount - 1));
        pages.push_back(number);
    };
    const int kind = u8(map, 0);
    if (kind == 0) {
        if (map.size() < 5)
            refuse(mapPage, QStringLiteral("the usage map is too short"));
        const std::uint32_t first = u32(map, 1);
        for (int i = 0; i < (map.size() - 5) * 8; ++i) {
            if (u8(map, 5 + i / 8) & (1 << (i % 8)))
                mark(first + std::uint32_t(i), mapPage);
        }
        return pages;
    }
    if (kind != 1)
        refuse(mapPage, QStringLiteral("the usage map is of unknown kind %1").arg(kind));
    const std::uint32_t perPage = std::uint32_t(m_layout.pageSize - 4) * 8;
    for (int i = 0; i + 4 < map.size(); i += 4) {
        const std::uint32_t bitmapPage = u32(map, 1 + i);
        if (bitmapPage == 0)
            continue;
        const QByteArray bitmap = page(bitmapPage, QStringLiteral("a page of the usage map"));
        if (u8(bitmap, 0) != kUsageBitmapPage)
            refuse(bitmapPage, QStringLiteral("the usage map's page is not a bitmap page (page type %1)").arg(u8(bitmap, 0)));
        for (std::uint32_t bit = 0; bit < perPage; ++bit) {
            if (u8(bitmap, 4 + int(bit / 8)) & (1 << (bit % 8)))
                mark(std::uint32_t(i / 4) * perPage + bit, bitmapPage);
        }
    }
    return pages;
}

JetTableShape JetPageCheck::checkTable(const QString &table, std::uint32_t definitionPage)
{
    m_table = table;
    const JetLayout &l = m_layout;
    const QByteArray definition = definitionBytes(definitionPage);
    const int columnCount = u16(definition, l.tableColumnsOffset);
    const int varCount = u16(definition, l.tableColumnsOffset - 2);
    const std::int64_t indexes = u32(definition, l.tableIndexesOffset);
    const std::int64_t realIndexes = u32(definition, l.tableRealIndexesOffset);
    if (columnCount < 1 || columnCount > kMostColumns)
        refuse(definitionPage, QStringLiteral("its definition gives %1 columns, where a table has 1 to %2")
                                   .arg(columnCount)
                                   .arg(kMostColumns));
    if (varCount > columnCount)
        refuse(definitionPage, QStringLiteral("its definition gives %1 variable columns of %2").arg(varCount).arg(columnCount));
    if (indexes > kMostIndexes || realIndexes > kMostIndexes)
        refuse(definitionPage, QStringLiteral("its definition gives %1 indexes").arg(std::max(indexes, realIndexes)));
    const std::vector<Column> columns = columnsOf(definition, columnCount, varCount, realIndexes, definitionPage);

    const std::uint32_t usage = u32(definition, l.tableUsageMapOffset);
    const std::uint32_t free = u32(definition, l.tableFreeMapOffset);
    const QByteArray usageMap = mapRow(usage, QStringLiteral("the usage map"));
    mapRow(free, QStringLiteral("the free-space map"));
    std::set<std::uint32_t> seen;
    for (std::uint32_t number : mappedPages(usageMap, usage >> 8)) {
        if (seen.insert(number).second)
            checkDataPage(number, definitionPage, columns, varCount);
    }
    return JetTableShape{columnCount, std::int64_t(u32(definition, l.tableRowsOffset))};
}

void JetPageCheck::checkDataPage(std::uint32_t number, std::uint32_t definitionPage, const std::vector<Column> &columns,
                                 int varCount)
{
    const QByteArray bytes = page(number, QStringLiteral("a data page"));
    if (u8(bytes, 0) != kDataPage || u32(bytes, kOwnerOffset) != definitionPage)
        refuse(number, QStringLiteral("the usage map lists it as a data page of the table, but it is not one (page type "
                                      "%1, of the definition at page %2)")
                           .arg(u8(bytes, 0))
                           .arg(u32(bytes, kOwnerOffset)));
    const int rows = u16(bytes, m_layout.rowCountOffset);
    for (int i = 0; i < rows; ++i) {
        const Row row = rowOf(bytes, number, i);
        if (row.deleted)
            continue;
        if (row.start == row.end)
            refuse(number, QStringLiteral("row %1 is empty").arg(i));
        if (!row.overflow) {
            checkRow(bytes, number, row, columns, varCount);
            continue;
        }
        // An overflow row holds only where the row went: a row of another page of the table.
        if (row.end - row.start < 4)
            refuse(number, QStringLiteral("row %1 points elsewhere but is too short to say where").arg(i));
        const std::uint32_t pointer = u32(bytes, row.start);
        QByteArray target;
        const Row moved = pointedRow(pointer, number, target);
        if (u32(target, kOwnerOffset) != definitionPage)
            refuse(number, QStringLiteral("row %1 points to page %2, which is not the table's").arg(i).arg(pointer >> 8));
        if (moved.start == moved.end)
            refuse(pointer >> 8, QStringLiteral("row %1 is empty").arg(pointer & 0xff));
        checkRow(target, pointer >> 8, moved, columns, varCount);
    }
}

JetPageCheck::Row JetPageCheck::pointedRow(std::uint32_t pointer, std::uint32_t fromPage, QByteArray &bytes)
{
    const std::uint32_t number = pointer >> 8;
    if (number == 0 || number >= m_pageCount)
        refuse(fromPage, QStringLiteral("a row points to page %1, beyond the end of the file (its last page is %2)")
                             .arg(number)
                             .arg(m_pageCount - 1));
    bytes = page(number, QStringLiteral("a page a row points to"));
    if (u8(bytes, 0) != kDataPage)
        refuse(fromPage, QStringLiteral("a row points to page %1, which is not a data page").arg(number));
    return rowOf(bytes, number, int(pointer & 0xff));
}

// The offsets of the row's variable columns, read as libmdb reads them; `varCount` receives
// how many columns the row holds. The last offset is where the variable data ends.
std::vector<int> JetPageCheck::varOffsets(const QByteArray &bytes, std::uint32_t pageNumber, const Row &row,
                                          int nullBytes, int &varCount)
{
    const int start = row.start;
    const int last = row.end - 1;
    std::vector<int> offsets;
    int lowest = 0; // the first byte of the offset table
    if (m_layout.jet3) {
        varCount = u8(bytes, last - nullBytes);
        int jumps = (last - start) / 256;
        const int tableTop = last - nullBytes - jumps - 1;
        if ((tableTop - start - varCount) / 256 < jumps)
            --jumps;
        lowest = tableTop - varCount;
        if (lowest < start + 1)
            refuse(pageNumber, QStringLiteral("a row's %1 variable columns do not fit it").arg(varCount));
        int used = 0;
        for (int i = 0; i <= varCount; ++i) {
            while (used < jumps && i == u8(bytes, last - nullBytes - used - 1))
                ++used;
            offsets.push_back(u8(bytes, tableTop - i) + used * 256);
        }
    } else {
        if (last - nullBytes - 1 < start + 2)
            refuse(pageNumber, QStringLiteral("a row is too short for its null mask"));
        varCount = u16(bytes, last - nullBytes - 1);
        lowest = last - nullBytes - 3 - 2 * varCount;
        if (lowest < start + 2)
            refuse(pageNumber, QStringLiteral("a row's %1 variable columns do not fit it").arg(varCount));
        for (int i = 0; i <= varCount; ++i)
            offsets.push_back(u16(bytes, last - nullBytes - 3 - 2 * i));
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (start + offsets[i] > lowest || (i > 0 && offsets[i] < offsets[i - 1]))
            refuse(pageNumber, QStringLiteral("a row's variable column %1 lies outside the row").arg(i + 1));
    }
    return offsets;
}

void JetPageCheck::checkRow(const QByteArray &bytes, std::uint32_t pageNumber, const Row &row,
                            const std::vector<Column> &columns, int tableVarCount)
{
    const int countBytes = m_layout.jet3 ? 1 : 2;
    const int size = row.end - row.start;
    if (size < countBytes + 1)
        refuse(pageNumber, QStringLiteral("a row of %1 bytes is too short").arg(size));
    const int rowColumns = m_layout.jet3 ? u8(bytes, row.start) : u16(bytes, row.start);
    const int nullBytes = (rowColumns + 7) / 8;
    if (countBytes + nullBytes > size)
        refuse(pageNumber, QStringLiteral("a row counts %1 columns, more than its %2 bytes hold").arg(rowColumns).arg(size));
    int rowVarCount = 0;
    std::vector<int> offsets;
    if (tableVarCount > 0)
        offsets = varOffsets(bytes, pageNumber, row, nullBytes, rowVarCount);
    const int varStart = offsets.empty() ? size - nullBytes : offsets.front();
    const int rowFixedCount = rowColumns - rowVarCount;
    int fixedFound = 0;
    for (const Column &col : columns) {
        if (col.fixed) {
            if (fixedFound++ >= rowFixedCount)
                continue;
            if (countBytes + col.fixedOffset + col.size > std::max(varStart, countBytes))
                refuse(pageNumber, QStringLiteral("a row is too short for its column at offset %1").arg(col.fixedOffset));
            continue;
        }
        if (col.varNumber >= rowVarCount)
            continue;
        const int at = offsets[std::size_t(col.varNumber)];
        const int length = offsets[std::size_t(col.varNumber) + 1] - at;
        if ((col.type == kMemoType || col.type == kOleType) && length > 0)
            checkLongValue(bytes.constData() + row.start + at, length, pageNumber);
    }
}

// A memo or OLE value: inline, on one other page, or a chain of pages, each part a row whose
// first four bytes point to the next.
void JetPageCheck::checkLongValue(const char *field, int size, std::uint32_t pageNumber)
{
    if (size < kLongValueHeader)
        refuse(pageNumber, QStringLiteral("a long value of %1 bytes is shorter than its header").arg(size));
    const std::uint32_t head = qFromLittleEndian<std::uint32_t>(field);
    const std::int64_t length = head & 0x3fffffffu;
    const std::uint32_t pointer = qFromLittleEndian<std::uint32_t>(field + 4);
    if (head & kLongValueInline) {
        if (length > size - kLongValueHeader)
            refuse(pageNumber, QStringLiteral("a long value says %1 bytes but holds %2").arg(length).arg(size - kLongValueHeader));
        return;
    }
    QByteArray bytes;
    if (head & kLongValueOnePage) {
        const Row r = pointedRow(pointer, pageNumber, bytes);
        if (r.end - r.start < length)
            refuse(pointer >> 8, QStringLiteral("a long value says %1 bytes but its row holds %2").arg(length).arg(r.end - r.start));
        return;
    }
    std::int64_t total = 0;
    std::set<std::uint32_t> seen;
    for (std::uint32_t part = pointer; part != 0;) {
        if (!seen.insert(part).second)
            refuse(pageNumber, QStringLiteral("a long value's pages run in a circle"));
        const Row r = pointedRow(part, pageNumber, bytes);
        if (r.end - r.start < 4)
            refuse(part >> 8, QStringLiteral("a part of a long value is too short"));
        total += r.end - r.start - 4;
        if (total > length)
            refuse(part >> 8, QStringLiteral("a long value holds more than the %1 bytes it says").arg(length));
        part = u32(bytes, r.start);
    }
    if (total != length)
        refuse(pageNumber, QStringLiteral("a long value says %1 bytes but its pages hold %2").arg(length).arg(total));
}

} // namespace fx
