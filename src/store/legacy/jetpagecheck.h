#pragma once

// The structures of a Jet file that libmdb follows without checking them: each table's
// definition pages and column entries, its usage maps, its data pages, the rows on them (their
// offsets, overflow pointers and variable-column tables) and the long values they point to.
// libmdb reads out of bounds on a damaged file, so the reader checks each table here first and
// refuses the file, naming the table and the page, when anything does not hold.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace fx {

// Where the fields of a table definition, a column entry and a data page lie (libmdb's format
// constants for the file's Jet version).
struct JetLayout
{
    bool jet3 = false;
    int pageSize = 4096;
    int rowCountOffset = 0;
    int tableRowsOffset = 0;
    int tableColumnsOffset = 0; // the variable-column count sits in the two bytes before it
    int tableIndexesOffset = 0;
    int tableRealIndexesOffset = 0;
    int tableUsageMapOffset = 0;
    int tableFreeMapOffset = 0;
    int tableColumnsStart = 0;
    int realIndexEntrySize = 0;
    int columnEntrySize = 0;
    int columnFlagsOffset = 0;
    int columnSizeOffset = 0;
    int columnNumberOffset = 0;
    int columnVarNumberOffset = 0;
    int columnFixedOffset = 0;
    int columnRowNumberOffset = 0;
};

// What a table's definition says, once its pages have passed.
struct JetTableShape
{
    int columns = 0;
    std::int64_t rows = 0;
};

class JetPageCheck
{
public:
    // Reads page `page` (whole and unscrambled) into `bytes`; false when it cannot be read.
    using PageReader = std::function<bool(std::uint32_t page, QByteArray &bytes)>;

    // Throws JetError when the file is not a whole number of pages.
    JetPageCheck(const JetLayout &layout, std::int64_t fileSize, const QString &fileName, PageReader readPage);

    // Checks the table whose definition starts at `definitionPage`: the definition, its column
    // entries and names, both usage maps, and every data page the map lists with every row and
    // long value on it. Throws JetError naming the table and the page.
    JetTableShape checkTable(const QString &table, std::uint32_t definitionPage);

    std::uint32_t pageCount() const { return m_pageCount; }

private:
    struct Column
    {
        int type = 0;
        bool fixed = false;
        int size = 0;
        int number = 0;
        int varNumber = 0;
        int fixedOffset = 0;
    };
    struct Row
    {
        int start = 0;
        int end = 0; // one past the last byte
        bool deleted = false;
        bool overflow = false;
    };

    QByteArray page(std::uint32_t number, const QString &what);
    QByteArray definitionBytes(std::uint32_t first);
    std::vector<Column> columnsOf(const QByteArray &definition, int count, int varCount, std::int64_t realIndexes,
                                  std::uint32_t definitionPage);
    Row rowOf(const QByteArray &bytes, std::uint32_t pageNumber, int row);
    QByteArray mapRow(std::uint32_t pointer, const QString &what);
    std::vector<std::uint32_t> mappedPages(const QByteArray &map, std::uint32_t mapPage);
    void checkDataPage(std::uint32_t number, std::uint32_t definitionPage, const std::vector<Column> &columns,
                       int varCount);
    void checkRow(const QByteArray &bytes, std::uint32_t pageNumber, const Row &row, const std::vector<Column> &columns,
                  int varCount);
    std::vector<int> varOffsets(const QByteArray &bytes, std::uint32_t pageNumber, const Row &row, int nullBytes,
                                int &varCount);
    void checkLongValue(const char *field, int size, std::uint32_t pageNumber);
    Row pointedRow(std::uint32_t pointer, std::uint32_t fromPage, QByteArray &bytes);
    [[noreturn]] void refuse(std::uint32_t pageNumber, const QString &what) const;

    JetLayout m_layout;
    QString m_fileName;
    PageReader m_readPage;
    std::uint32_t m_pageCount = 0;
    QString m_table;
};

} // namespace fx
