/*
 * Builds a small Jet 4 database file, page by page, from in-memory table descriptions for tests
 * that read legacy files. WriteJet4Database lays out a header, a catalogue page and one usage-map
 * page, then each table's definition pages and its data pages. The definition pages come from
 * tableDefinition and definitionPages. DataPages fills the data pages with rows that packRow
 * encodes using the column layout from placesOf. The catalogue and the usage maps are filled in
 * last because they record page numbers known only after every table is placed.
 * JetTablesOfAssetFile turns the tables of an SQLite asset file into such descriptions.
 */
#include "jetwriter.h"

#include "store/database.h"
#include "store/legacy/jetheader.h"
#include "store/schema.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace fx::test {
namespace {

// Every page, the header included, has this size; WriteJet4Database checks each write against it.
constexpr int kPageSize = 4096;
constexpr int kRowCountOffset = 12; // data pages: number of rows, then their offsets
constexpr int kTdefHeader = 8;      // table definition pages: type, 1, free space, next page
// Bytes of one column's descriptor in a table definition.
constexpr int kColumnEntry = 25;

// Writes value little-endian at offset; the caller must already have sized bytes to hold it.
template<typename T>
void put(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Grows bytes by sizeof(T) and writes value there; for example, append<quint16> on a 3-byte array
// fills bytes 3 and 4.
template<typename T>
void append(QByteArray &bytes, T value)
{
    const int at = int(bytes.size());
    bytes.resize(at + qsizetype(sizeof(T)));
    put(bytes, at, value);
}

// Any type not listed gets 0.
quint8 typeCode(JetType type)
{
    switch (type) {
    case JetType::Boolean: return 0x01;
    case JetType::Byte: return 0x02;
    case JetType::Integer: return 0x03;
    case JetType::LongInteger: return 0x04;
    case JetType::Currency: return 0x05;
    case JetType::Single: return 0x06;
    case JetType::Double: return 0x07;
    case JetType::DateTime: return 0x08;
    case JetType::Text: return 0x0a;
    case JetType::OleObject: return 0x0b;
    case JetType::Memo: return 0x0c;
    case JetType::Numeric: return 0x10;
    default: return 0;
    }
}

// Bytes a fixed column takes in a row; -1 for a variable column.
int fixedSize(JetType type)
{
    switch (type) {
    case JetType::Boolean: return 0; // held in the null mask
    case JetType::Byte: return 1;
    case JetType::Integer: return 2;
    case JetType::LongInteger:
    case JetType::Single: return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime: return 8;
    case JetType::Numeric: return 17;
    default: return -1;
    }
}

// Two little-endian bytes per UTF-16 code unit, with no terminator or length; "ab" gives 4 bytes.
QByteArray ucs2(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        append<quint16>(bytes, c.unicode());
    return bytes;
}

// A Numeric at scale 4: a sign byte, then the unscaled magnitude as four 32-bit words, the
// most significant first, each little-endian.
QByteArray numeric(const QString &text)
{
    // Text that Money cannot parse becomes a default Money, so the value is written as zero.
    const Money m = Money::parse(text).value_or(Money());
    const quint64 magnitude = quint64(m.raw() < 0 ? -m.raw() : m.raw());
    QByteArray bytes(17, '\0');
    bytes[0] = char(m.raw() < 0 ? 0x80 : 0x00);
    // Only the low 64 bits of the magnitude are written, into the last two words; bytes 1 to 8
    // stay zero.
    put<quint32>(bytes, 9, quint32(magnitude >> 32));
    put<quint32>(bytes, 13, quint32(magnitude & 0xffffffffu));
    return bytes;
}

// Encodes a non-null value by its column's type; the variant must hold the alternative that type
// reads, or std::get throws. Boolean, OleObject and unlisted types give an empty array.
QByteArray encode(const JetWriterColumn &column, const JetValue &value)
{
    QByteArray bytes;
    switch (column.type) {
    case JetType::Byte: append<quint8>(bytes, quint8(std::get<std::int64_t>(value))); break;
    case JetType::Integer: append<qint16>(bytes, qint16(std::get<std::int64_t>(value))); break;
    case JetType::LongInteger: append<qint32>(bytes, qint32(std::get<std::int64_t>(value))); break;
    case JetType::Currency: append<qint64>(bytes, std::get<JetCurrency>(value).raw); break;
    case JetType::Single: append<float>(bytes, float(std::get<double>(value))); break;
    case JetType::Double: append<double>(bytes, std::get<double>(value)); break;
    case JetType::DateTime: append<double>(bytes, std::get<JetDateTime>(value).value); break;
    case JetType::Numeric: bytes = numeric(std::get<JetDecimal>(value).text); break;
    case JetType::Text: bytes = ucs2(std::get<QString>(value)); break;
    case JetType::Memo: {
        const QByteArray text = ucs2(std::get<QString>(value));
        // Inline memo: its length in three bytes, the in-row flag, eight unused bytes.
        bytes = QByteArray(12, '\0');
        put<quint32>(bytes, 0, quint32(text.size()) | 0x80000000u);
        bytes += text;
        break;
    }
    default: break;
    }
    return bytes;
}

// Where a column sits in a packed row: a fixed column by its byte offset among the fixed data, a
// variable one by its order among the variable columns.
struct ColumnPlace
{
    bool fixed = true;
    int size = 0;
    int fixedOffset = 0;
    int varIndex = 0;
};

// Assigns places in column order; fixed offsets accumulate, and a Boolean adds nothing. For
// example, LongInteger, Text(10), Double gives fixed offsets 0 and 4, while the Text is variable
// index 0 with size 20.
std::vector<ColumnPlace> placesOf(const std::vector<JetWriterColumn> &columns, int *varCount)
{
    std::vector<ColumnPlace> places;
    int offset = 0;
    int vars = 0;
    for (const JetWriterColumn &c : columns) {
        ColumnPlace p;
        const int size = fixedSize(c.type);
        p.fixed = size >= 0;
        if (p.fixed) {
            p.size = size;
            p.fixedOffset = offset;
            offset += size;
        } else {
            p.size = c.type == JetType::Text ? c.textLength * 2 : 0;
            p.varIndex = vars++;
        }
        places.push_back(p);
    }
    *varCount = vars;
    return places;
}

// One row as a Jet 4 data page holds it.
QByteArray packRow(const std::vector<JetWriterColumn> &columns, const std::vector<ColumnPlace> &places, int varCount,
                   const JetRow &row)
{
    // Layout: the column count, the fixed data, the variable data, the end offset of the variable
    // data, the variable offsets last-first, the variable count and, at the very end, the null
    // mask.
    const int count = int(columns.size());
    QByteArray bytes;
    append<quint16>(bytes, quint16(count));
    QByteArray nullMask((count + 7) / 8, '\0');
    // A mask bit is set for each non-null column; for a Boolean the bit is the value itself, so a
    // null and a false Boolean both leave it clear.
    for (int i = 0; i < count; ++i) {
        const bool present = !std::holds_alternative<std::monostate>(row[std::size_t(i)]);
        const bool bit = columns[std::size_t(i)].type == JetType::Boolean ? present && std::get<bool>(row[std::size_t(i)])
                                                                          : present;
        if (bit)
            nullMask[i / 8] = char(nullMask.at(i / 8) | (1 << (i % 8)));
    }
    for (int i = 0; i < count; ++i) {
        const ColumnPlace &p = places[std::size_t(i)];
        if (!p.fixed)
            continue;
        QByteArray value(p.size, '\0');
        // A null fixed column, like every Boolean, still takes its full size in zeros, so later
        // fixed offsets stay where placesOf put them.
        if (columns[std::size_t(i)].type != JetType::Boolean && !std::holds_alternative<std::monostate>(row[std::size_t(i)]))
            value = encode(columns[std::size_t(i)], row[std::size_t(i)]);
        bytes += value;
    }
    // Offsets count from the row start, and a null variable column adds no bytes, so its length
    // comes out as zero. For example, with Id LongInteger and Name "ab": Name starts at 6, the end
    // offset is 10, then come offset 6, the count 1 and one mask byte.
    if (varCount > 0) {
        std::vector<quint16> offsets;
        for (int i = 0; i < count; ++i) {
            if (places[std::size_t(i)].fixed)
                continue;
            offsets.push_back(quint16(bytes.size()));
            if (!std::holds_alternative<std::monostate>(row[std::size_t(i)]))
                bytes += encode(columns[std::size_t(i)], row[std::size_t(i)]);
        }
        append<quint16>(bytes, quint16(bytes.size())); // end of the variable data
        for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
            append<quint16>(bytes, *it);
        append<quint16>(bytes, quint16(varCount));
    }
    bytes += nullMask;
    return bytes;
}

QByteArray emptyPage()
{
    return QByteArray(kPageSize, '\0');
}

// Data pages of one table (or of the usage maps), filled from the end of each page.
class DataPages
{
public:
    // Every page started here carries owner at bytes 4 to 7; WriteJet4Database passes the table's
    // definition page.
    explicit DataPages(quint32 owner) : m_owner(owner) {}
    // Adds a row; the page index (among this object's pages) and row number.
    std::pair<int, int> add(const QByteArray &row)
    {
        // Rows grow downward from the page end while the offset table grows up from byte 14, and
        // bytes 2 and 3 hold the gap between them. For example, a 100-byte row on a new page lands
        // at 3996, the count becomes 1 and the free space drops from 4082 to 3980.
        if (m_pages.empty() || !fits(row))
            startPage();
        QByteArray &page = m_pages.back();
        const int rows = qFromLittleEndian<quint16>(page.constData() + kRowCountOffset);
        // The previous row's start is where the new row must end.
        const int end = rows == 0 ? kPageSize : qFromLittleEndian<quint16>(page.constData() + kRowCountOffset + 2 * rows);
        const int start = end - int(row.size());
        std::memcpy(page.data() + start, row.constData(), std::size_t(row.size()));
        put<quint16>(page, kRowCountOffset + 2 + 2 * rows, quint16(start));
        put<quint16>(page, kRowCountOffset, quint16(rows + 1));
        put<quint16>(page, 2, quint16(start - (kRowCountOffset + 2 + 2 * (rows + 1))));
        // The row number counts from 0 within its page.
        return {int(m_pages.size()) - 1, rows};
    }
    std::vector<QByteArray> &pages() { return m_pages; }

private:
    bool fits(const QByteArray &row) const
    {
        const QByteArray &page = m_pages.back();
        // The row needs its own bytes plus two for its offset slot.
        return qFromLittleEndian<quint16>(page.constData() + 2) >= row.size() + 2;
    }
    void startPage()
    {
        QByteArray page = emptyPage();
        page[0] = 0x01;
        page[1] = 0x01;
        put<quint32>(page, 4, m_owner);
        put<quint16>(page, 2, quint16(kPageSize - kRowCountOffset - 2));
        m_pages.push_back(page);
    }

    quint32 m_owner;
    std::vector<QByteArray> m_pages;
};

// The table definition's bytes after the page header.
QByteArray tableDefinition(const JetWriterTable &table, bool system, quint32 usageMap)
{
    // Row count and next autonumber are taken from the table as given; the first four bytes get
    // the body's total length once it is complete.
    int varCount = 0;
    const std::vector<ColumnPlace> places = placesOf(table.columns, &varCount);
    QByteArray body(55, '\0');
    put<quint32>(body, 8, quint32(table.rows.size()));
    put<quint32>(body, 12, quint32(table.nextAutoNumber));
    body[32] = char(system ? 0x53 : 0x4e);
    // The column count is written at both 33 and 37, with the variable column count between them.
    put<quint16>(body, 33, quint16(table.columns.size()));
    put<quint16>(body, 35, quint16(varCount));
    put<quint16>(body, 37, quint16(table.columns.size()));
    // usageMap names a row of the usage-map page: the page number shifted left 8 bits, with the
    // row number in the low byte.
    put<quint32>(body, 47, usageMap); // pages in use
    put<quint32>(body, 51, usageMap); // pages with free space
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const JetWriterColumn &c = table.columns[i];
        const ColumnPlace &p = places[i];
        QByteArray entry(kColumnEntry, '\0');
        entry[0] = char(typeCode(c.type));
        put<quint16>(entry, 5, quint16(i));
        put<quint16>(entry, 7, quint16(p.fixed ? 0 : p.varIndex));
        put<quint16>(entry, 9, quint16(i));
        if (c.type == JetType::Numeric) {
            entry[11] = 18; // precision
            entry[12] = 4;  // scale
        } else if (c.type == JetType::Text || c.type == JetType::Memo) {
            put<quint16>(entry, 11, 0x409); // general sort order
        }
        // 0x01 marks a fixed column and 0x04 an autonumber; 0x02 is set on every column.
        entry[15] = char((p.fixed ? 0x01 : 0x00) | 0x02 | (c.autoNumber ? 0x04 : 0x00));
        // Variable columns keep fixed offset 0; the size gives a Text its byte length and a Memo
        // 0.
        put<quint16>(entry, 21, quint16(p.fixedOffset));
        put<quint16>(entry, 23, quint16(p.size));
        body += entry;
    }
    // Names follow all the descriptors in column order, each as a byte length then UTF-16 text;
    // 0xffff closes the body.
    for (const JetWriterColumn &c : table.columns) {
        const QByteArray name = ucs2(c.name);
        append<quint16>(body, quint16(name.size()));
        body += name;
    }
    append<quint16>(body, 0xffff);
    // The stored length counts these four bytes too.
    put<quint32>(body, 0, quint32(body.size()));
    return body;
}

// Spreads a table definition over pages chained by their next-page numbers.
std::vector<QByteArray> definitionPages(const QByteArray &body, quint32 firstPage)
{
    // Each page carries up to 4088 body bytes after its 8-byte header and records what it left
    // unused. For example, a 5000-byte body gives a full first page and a second page holding 912
    // bytes with 3176 free. The pages must be stored consecutively from firstPage, because each
    // page except the last points to the page after it.
    std::vector<QByteArray> pages;
    const int room = kPageSize - kTdefHeader;
    for (int at = 0; at < body.size(); at += room) {
        QByteArray page = emptyPage();
        page[0] = 0x02;
        page[1] = 0x01;
        const QByteArray chunk = body.mid(at, room);
        std::memcpy(page.data() + kTdefHeader, chunk.constData(), std::size_t(chunk.size()));
        put<quint16>(page, 2, quint16(room - chunk.size()));
        pages.push_back(page);
    }
    for (std::size_t i = 0; i + 1 < pages.size(); ++i)
        put<quint32>(pages[i], 4, firstPage + quint32(i) + 1);
    return pages;
}

QByteArray headerPage(const QString &password)
{
    QByteArray page = emptyPage();
    page[1] = 0x01;
    // Copies the 15 characters and their terminating zero.
    std::memcpy(page.data() + 4, "Standard Jet DB", 16);
    page[kJetVersionOffset] = 0x01; // Jet 4
    put<quint16>(page, 0x3c, 1252);
    put<double>(page, kJetCreationDateOffset, 38912.4375); // 13 July 2006, 10:30
    // As in SetJetPassword for Jet 4, the mask is taken from the unscrambled page, and the UTF-16
    // password, cut to kJet4PasswordBytes bytes and zero-padded, is XORed with it four bytes at a
    // time before the whole header is scrambled.
    const QByteArray mask = Jet4PasswordMask(page);
    QByteArray stored(kJet4PasswordBytes, '\0');
    const QByteArray plain = ucs2(password).left(kJet4PasswordBytes);
    std::memcpy(stored.data(), plain.constData(), std::size_t(plain.size()));
    for (int i = 0; i < kJet4PasswordBytes; ++i)
        stored[i] = char(stored.at(i) ^ mask.at(i % 4));
    std::memcpy(page.data() + kJetPasswordOffset, stored.constData(), kJet4PasswordBytes);
    ToggleJetHeaderScrambling(page);
    return page;
}

} // namespace

void WriteJet4Database(const QString &path, const std::vector<JetWriterTable> &tables, const QString &password)
{
    // Page 0 the header, page 1 the (unread) global usage map, page 2 the catalogue's table
    // definition, page 3 the usage maps of every table; then each table's definition and data.
    constexpr quint32 kCatalogPage = 2;
    constexpr quint32 kMapPage = 3;
    // Pages 2 and 3 stay empty placeholders until the catalogue rows and usage maps are known.
    std::vector<QByteArray> pages{headerPage(password), emptyPage(), QByteArray(), QByteArray()};
    JetWriterTable catalog{QStringLiteral("MSysObjects"),
                           {{QStringLiteral("Id"), JetType::LongInteger},
                            {QStringLiteral("Name"), JetType::Text, 128},
                            {QStringLiteral("Type"), JetType::Integer},
                            {QStringLiteral("Flags"), JetType::LongInteger},
                            {QStringLiteral("LvProp"), JetType::OleObject}},
                           {}};
    // Index 0 lists the catalogue's data pages and index t + 1 those of table t; this order
    // becomes the row order of the usage-map page.
    std::vector<std::vector<quint32>> dataPagesOf(tables.size() + 1);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const JetWriterTable &table = tables[t];
        // The definition starts at the next free page, and the table's data pages follow right
        // after it, owned by that page number.
        const quint32 definitionPage = quint32(pages.size());
        // Row t + 1 of page 3, for example 0x301 for the first table, since row 0 is the
        // catalogue's map.
        const quint32 usageMap = (kMapPage << 8) | quint32(t + 1);
        for (QByteArray &p : definitionPages(tableDefinition(table, false, usageMap), definitionPage))
            pages.push_back(p);
        int varCount = 0;
        const std::vector<ColumnPlace> places = placesOf(table.columns, &varCount);
        DataPages data(definitionPage);
        for (const JetRow &row : table.rows)
            data.add(packRow(table.columns, places, varCount, row));
        for (QByteArray &p : data.pages()) {
            dataPagesOf[t + 1].push_back(quint32(pages.size()));
            pages.push_back(p);
        }
        // Id is the table's definition page, Type is 1, Flags is 0 and LvProp is null.
        catalog.rows.push_back({std::int64_t(definitionPage), table.name, std::int64_t(1), std::int64_t(0), std::monostate{}});
    }
    int catalogVars = 0;
    const std::vector<ColumnPlace> catalogPlaces = placesOf(catalog.columns, &catalogVars);
    // The catalogue's data pages come after every table's pages.
    DataPages catalogData(kCatalogPage);
    for (const JetRow &row : catalog.rows)
        catalogData.add(packRow(catalog.columns, catalogPlaces, catalogVars, row));
    for (QByteArray &p : catalogData.pages()) {
        dataPagesOf[0].push_back(quint32(pages.size()));
        pages.push_back(p);
    }
    // Built last so its row count covers every table; if it needs more than the one reserved page,
    // the function returns without writing the file.
    const std::vector<QByteArray> catalogDefinition = definitionPages(tableDefinition(catalog, true, kMapPage << 8), kCatalogPage);
    QVERIFY2(catalogDefinition.size() == 1, "the catalogue's definition must fit its page");
    pages[kCatalogPage] = catalogDefinition.front();

    // A type 0 usage map per table: the first page it maps, then one bit per page.
    DataPages maps(0);
    // Each map spans every page of the file, one bit per page from page 0, after a five-byte
    // prefix left zero. For example, with 20 pages each map is 5 + 3 bytes, and page 9 sets bit 1
    // of byte 6.
    const int mapBytes = int(pages.size() + 7) / 8;
    for (const std::vector<quint32> &owned : dataPagesOf) {
        QByteArray map(5 + mapBytes, '\0');
        for (quint32 page : owned)
            map[5 + int(page / 8)] = char(map.at(5 + int(page / 8)) | (1 << (page % 8)));
        maps.add(map);
    }
    // Returns before writing if the maps spill onto a second page.
    QVERIFY2(maps.pages().size() == 1, "the usage maps must fit their page");
    pages[kMapPage] = maps.pages().front();

    QFile file(path);
    // Each page must be written whole.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray &page : pages)
        QCOMPARE(file.write(page), qint64(kPageSize));
}

std::vector<JetWriterTable> JetTablesOfAssetFile(Database &db)
{
    std::vector<JetWriterTable> tables;
    QStringList names;
    {
        // User tables are taken in sqlite_master rowid order; SQLite's own tables are left out.
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
            " AND name <> 'tblAssetListStamp' ORDER BY rowid")); // the asset list's stamp is this program's own
        while (q.next())
            names << q.toText(0);
    }
    for (const QString &name : names) {
        const TableDef *def = AssetFileTable(name);
        JetWriterTable table;
        table.name = name;
        std::vector<ColumnKind> kinds;
        Statement info = db.prepareOnce(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        info.bind(1, name);
        while (info.next()) {
            JetWriterColumn column;
            column.name = info.toText(0);
            // A table or column that AssetFileTable does not describe becomes a LongInteger. c is
            // null only in that case, so the Text branch never reads through a null c.
            const ColumnDef *c = def ? def->column(column.name) : nullptr;
            const ColumnKind kind = c ? c->kind : ColumnKind::Integer;
            switch (kind) {
            case ColumnKind::Key: column.type = JetType::LongInteger; column.autoNumber = true; break;
            case ColumnKind::Integer: column.type = JetType::LongInteger; break;
            case ColumnKind::Real: column.type = JetType::Double; break;
            case ColumnKind::Money: column.type = JetType::Currency; break;
            case ColumnKind::Decimal: column.type = JetType::Numeric; break;
            case ColumnKind::Date: column.type = JetType::DateTime; break;
            case ColumnKind::Bool: column.type = JetType::Boolean; break;
            case ColumnKind::Text:
                // Widths 1 to 255 give Text of that length; a width of 0, a negative width or a
                // width above 255 gives Memo.
                column.type = c->width > 0 && c->width <= 255 ? JetType::Text : JetType::Memo;
                column.textLength = c->width;
                break;
            }
            kinds.push_back(kind);
            table.columns.push_back(column);
        }
        // Without an sqlite_sequence table, nextAutoNumber keeps its default.
        if (db.tableExists(QStringLiteral("sqlite_sequence")))
            table.nextAutoNumber = db.ScalarInt(QStringLiteral("SELECT seq + 1 FROM sqlite_sequence WHERE name = ?"), {name});
        // SELECT * returns columns in cid order, the order in which kinds was filled, so kinds[i]
        // matches column i.
        Statement rows = db.prepareOnce(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name));
        while (rows.next()) {
            JetRow row;
            for (int i = 0; i < rows.columnCount(); ++i) {
                if (rows.isNull(i)) {
                    row.emplace_back(std::monostate{});
                    continue;
                }
                switch (kinds[std::size_t(i)]) {
                case ColumnKind::Key:
                case ColumnKind::Integer: row.emplace_back(rows.toInt(i)); break;
                case ColumnKind::Real: row.emplace_back(rows.toReal(i)); break;
                // The stored integer is carried unchanged into JetCurrency.raw.
                case ColumnKind::Money: row.emplace_back(JetCurrency{rows.toInt(i)}); break;
                // Four decimal places match the scale 4 that tableDefinition gives Numeric
                // columns.
                case ColumnKind::Decimal: row.emplace_back(JetDecimal{rows.toMoney(i).toPlain(4)}); break;
                case ColumnKind::Date:
                    // A zero date is written as null.
                    if (rows.toInt(i) == 0)
                        row.emplace_back(std::monostate{});
                    else
                        row.emplace_back(JetDateTime{double(rows.toInt(i))});
                    break;
                case ColumnKind::Bool: row.emplace_back(rows.toInt(i) != 0); break;
                case ColumnKind::Text: row.emplace_back(rows.toText(i)); break;
                }
            }
            table.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

} // namespace fx::test
