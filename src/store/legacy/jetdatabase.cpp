/*
 * Reads a Jet 3 or Jet 4 file through libmdb without writing to it. open checks the header and the
 * password, then opens libmdb and has a JetPageCheck verify the catalogue and each user table's
 * definition before libmdb reads them. It records each table's columns, row count and next
 * AutoNumber in m_tables. readRows later reopens a table by name, checks its columns still match,
 * and fetches rows one by one. Variable-size values come from libmdb's bound text and fixed-size
 * ones from the page bytes, and the number of rows read is compared with the definition's count.
 * The libmdb handle lives in Handle and is closed with the JetDatabase.
 */
#include "store/legacy/jetdatabase.h"

#include "store/legacy/jetpagecheck.h"

#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>

// libmdb's header opens an extern "C" block around its glib include; glib must come first.
#include <glib.h>
#include <mdbtools.h>

namespace fx {
namespace {

// Room for the longest text libmdb hands back: a memo of 65,535 characters as UTF-8, with
// margin. A value that fills it is refused rather than cut short.
constexpr std::size_t kBindSize = 256 * 1024;

// Jet holds dates from 1 January 100 to 31 December 9999.
const Day kFirstJetDay = Day::fromYmd(100, 1, 1);
const Day kLastJetDay = Day::fromYmd(9999, 12, 31);

// Any libmdb type not listed becomes Other.
JetType typeOf(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return JetType::Boolean;
    case MDB_BYTE: return JetType::Byte;
    case MDB_INT: return JetType::Integer;
    case MDB_LONGINT: return JetType::LongInteger;
    case MDB_MONEY: return JetType::Currency;
    case MDB_FLOAT: return JetType::Single;
    case MDB_DOUBLE: return JetType::Double;
    case MDB_DATETIME: return JetType::DateTime;
    case MDB_BINARY: return JetType::Binary;
    case MDB_TEXT: return JetType::Text;
    case MDB_OLE: return JetType::OleObject;
    case MDB_MEMO: return JetType::Memo;
    case MDB_REPID: return JetType::ReplicationId;
    case MDB_NUMERIC: return JetType::Numeric;
    default: return JetType::Other;
    }
}

// Values of these types are read as libmdb's text; the fixed-size ones from their bytes.
bool readAsText(JetType type)
{
    // Booleans come as text because open sets libmdb to format booleans as numbers; readRows takes
    // a leading '1' as true.
    switch (type) {
    case JetType::Boolean:
    case JetType::Text:
    case JetType::Memo:
    case JetType::Numeric:
    case JetType::ReplicationId:
    case JetType::OleObject:
    case JetType::Other:
        return true;
    default:
        return false;
    }
}

// Copies libmdb's format constants for this file's Jet version, so the page check reads pages at
// the same offsets libmdb does.
JetLayout layoutOf(MdbHandle *mdb)
{
    const MdbFormatConstants &f = *mdb->fmt;
    JetLayout l;
    l.jet3 = IS_JET3(mdb);
    l.pageSize = int(f.pg_size);
    l.rowCountOffset = f.row_count_offset;
    l.tableRowsOffset = f.tab_num_rows_offset;
    l.tableColumnsOffset = f.tab_num_cols_offset;
    l.tableIndexesOffset = f.tab_num_idxs_offset;
    l.tableRealIndexesOffset = f.tab_num_ridxs_offset;
    l.tableUsageMapOffset = f.tab_usage_map_offset;
    l.tableFreeMapOffset = f.tab_free_map_offset;
    l.tableColumnsStart = f.tab_cols_start_offset;
    l.realIndexEntrySize = f.tab_ridx_entry_size;
    l.columnEntrySize = f.tab_col_entry_size;
    l.columnFlagsOffset = f.col_flags_offset;
    l.columnSizeOffset = f.col_size_offset;
    l.columnNumberOffset = f.col_num_offset;
    l.columnVarNumberOffset = f.tab_col_offset_var;
    l.columnFixedOffset = f.tab_col_offset_fixed;
    l.columnRowNumberOffset = f.tab_row_col_num_offset;
    return l;
}

// The page check reads through libmdb, which unscrambles the pages of an encoded file.
JetPageCheck pageCheckOf(MdbHandle *mdb, const QString &path)
{
    // The reader loads pages through libmdb's own page buffer and refuses any read shorter than a
    // full page. A check therefore moves pg_buf, which is why each check runs before libmdb reads
    // that table.
    const JetLayout layout = layoutOf(mdb);
    return JetPageCheck(layout, QFileInfo(path).size(), QFileInfo(path).fileName(),
                        [mdb, layout](std::uint32_t page, QByteArray &bytes) {
                            if (mdb_read_pg(mdb, page) != layout.pageSize)
                                return false;
                            bytes = QByteArray(reinterpret_cast<const char *>(mdb->pg_buf), layout.pageSize);
                            return true;
                        });
}

// The catalogue of every Jet file: the table definition on page 2.
constexpr std::uint32_t kCatalogDefinitionPage = 2;

} // namespace

// std::trunc rounds toward zero, so a value of 45000.75 gives day 45000 and a value of -0.5 gives
// day 0. A NaN or a day outside the years 100 to 9999 gives nothing.
std::optional<Day> JetDayNumber(JetDateTime value)
{
    if (!std::isfinite(value.value))
        return std::nullopt;
    const double whole = std::trunc(value.value);
    if (whole < kFirstJetDay.number() || whole > kLastJetDay.number())
        return std::nullopt;
    return Day(static_cast<std::int32_t>(whole));
}

// Returns the first column matching without regard to case, by a linear search.
int JetTable::columnIndex(const QString &columnName) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Owns the libmdb handle and closes it on destruction, including when open throws after creating
// it.
struct JetDatabase::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

JetDatabase::JetDatabase(QString path, JetHeader header, std::unique_ptr<Handle> handle)
    : m_path(std::move(path)), m_header(std::move(header)), m_handle(std::move(handle))
{
}

JetDatabase::~JetDatabase() = default;

std::unique_ptr<JetDatabase> JetDatabase::open(const QString &path, const std::optional<QString> &password)
{
    // Rejects directories and missing paths before anything tries to read them.
    if (!QFileInfo(path).isFile())
        throw JetError(QStringLiteral("%1 is not a plain file.").arg(QFileInfo(path).fileName()));
    const std::optional<JetHeader> header = ReadJetHeader(path);
    if (!header)
        throw JetError(QStringLiteral("%1 is not a Microsoft Access (Jet 3 or Jet 4) database.").arg(QFileInfo(path).fileName()));
    // The password is compared only when the caller gives one and the header holds one; an empty
    // header password counts as none.
    if (password && !header->password.isEmpty() && header->password != *password)
        throw JetError(QStringLiteral("%1 is protected by a database password other than the one set for older "
                                      "Fixarium files, so it cannot be read.")
                           .arg(QFileInfo(path).fileName()));

    auto handle = std::make_unique<Handle>();
    // encodeName gives the path in the file system's encoding for libmdb's C API.
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb)
        throw JetError(QStringLiteral("%1 cannot be read: the file is damaged or not a database this program can read.")
                           .arg(QFileInfo(path).fileName()));
    // The bind size matches kBindSize, which readRows uses to size its text buffers and to detect
    // texts too long to read.
    mdb_set_bind_size(handle->mdb, kBindSize);
    mdb_set_boolean_fmt_numbers(handle->mdb);

    // The JetDatabase takes the handle before any table is read, so a JetError thrown below still
    // closes libmdb.
    std::unique_ptr<JetDatabase> db(new JetDatabase(path, *header, std::move(handle)));
    MdbHandle *mdb = db->m_handle->mdb;
    const QString fileName = QFileInfo(path).fileName();
    // libmdb follows what the pages say without checking it: every table it will walk, the
    // catalogue first, is checked before it does.
    JetPageCheck check = pageCheckOf(mdb, path);
    const JetTableShape catalog = check.checkTable(QStringLiteral("MSysObjects"), kCatalogDefinitionPage);
    // The catalogue libmdb reads must hold as many entries as the checked page gives; fewer means
    // entries were lost.
    if (!mdb_read_catalog(mdb, MDB_ANY) || mdb->num_catalog != catalog.rows)
        throw JetError(QStringLiteral("%1 cannot be read: its list of tables is damaged (%2 entries of %3 could be read).")
                           .arg(fileName)
                           .arg(mdb->num_catalog)
                           .arg(catalog.rows));
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Skips objects that are not tables, and system tables.
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        JetTable table;
        table.name = QString::fromUtf8(entry->object_name);
        // Each user table's definition is checked before mdb_read_table follows it.
        const JetTableShape shape = check.checkTable(table.name, std::uint32_t(entry->table_pg));
        table.rows = shape.rows;
        table.definitionPage = std::uint32_t(entry->table_pg);
        MdbTableDef *def = mdb_read_table(entry);
        if (!def)
            throw JetError(QStringLiteral("%1 cannot be read: the table %2 is damaged.").arg(fileName, table.name));
        // libmdb's column count must agree with the checked definition and with its own column
        // array. The tabledef is freed before throwing.
        if (!mdb_read_columns(def) || def->num_cols != unsigned(shape.columns) || def->columns->len != def->num_cols) {
            mdb_free_tabledef(def);
            throw JetError(QStringLiteral("%1 cannot be read: the columns of the table %2 are damaged (page %3).")
                               .arg(fileName, table.name)
                               .arg(entry->table_pg));
        }
        // Column details are copied out so nothing refers to the tabledef once it is freed.
        for (unsigned c = 0; c < def->num_cols; ++c) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, c));
            JetColumn column;
            column.name = QString::fromUtf8(col->name);
            column.type = typeOf(col->col_type);
            column.size = col->col_size;
            column.precision = col->col_prec;
            column.scale = col->col_scale;
            column.autoNumber = col->is_long_auto != 0;
            table.columns.push_back(column);
        }
        mdb_free_tabledef(def);
        // The next AutoNumber sits in the table definition's first page.
        if (mdb_read_pg(mdb, entry->table_pg) > 0)
            table.nextAutoNumber = std::uint32_t(mdb_get_int32(mdb->pg_buf, header->jetVersion == 3 ? 16 : 20));
        db->m_tables.push_back(std::move(table));
    }
    return db;
}

QStringList JetDatabase::tableNames() const
{
    QStringList names;
    // Names follow m_tables, which keeps catalogue order.
    for (const JetTable &t : m_tables)
        names << t.name;
    return names;
}

std::optional<JetTable> JetDatabase::table(const QString &name) const
{
    // Returns a copy of the first table whose name matches without regard to case.
    for (const JetTable &t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

void JetDatabase::readRows(const JetTable &table, const std::function<void(const JetRow &)> &row) const
{
    MdbHandle *mdb = m_handle->mdb;
    const QByteArray name = table.name.toUtf8();
    // The tabledef is reopened on each call. libmdb takes a non-const name, hence the const_cast.
    MdbTableDef *def = mdb_read_table_by_name(mdb, const_cast<gchar *>(name.constData()), MDB_TABLE);
    if (!def)
        throw JetError(QStringLiteral("The table %1 of %2 cannot be read.").arg(table.name, QFileInfo(m_path).fileName()));
    // Frees the tabledef on every exit, including a throw from the row callback.
    struct TableGuard
    {
        MdbTableDef *def;
        ~TableGuard() { mdb_free_tabledef(def); }
    } guard{def};
    // The columns must still match what open recorded, or the positions in JetRow would be wrong.
    if (!mdb_read_columns(def) || def->num_cols != table.columns.size() || def->columns->len != def->num_cols)
        throw JetError(QStringLiteral("The table %1 of %2 changed while it was read.").arg(table.name, QFileInfo(m_path).fileName()));

    const std::size_t columnCount = table.columns.size();
    std::vector<std::unique_ptr<char[]>> buffers(columnCount);
    std::vector<int> lengths(columnCount, 0);
    std::vector<MdbColumn *> cols(columnCount);
    for (std::size_t c = 0; c < columnCount; ++c) {
        cols[c] = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, c));
        // Only text-read columns are bound. Each buffer is one byte larger than kBindSize and ends
        // in a NUL, so strlen stops inside it.
        if (readAsText(table.columns[c].type)) {
            buffers[c] = std::make_unique<char[]>(kBindSize + 1);
            buffers[c][kBindSize] = '\0';
            mdb_bind_column(def, int(c) + 1, buffers[c].get(), &lengths[c]);
        }
    }

    // Builds the error for a column; callers throw it.
    auto fail = [&](const JetColumn &column, const QString &why) {
        return JetError(QStringLiteral("The column %1 of the table %2 in %3 %4.")
                            .arg(column.name, table.name, QFileInfo(m_path).fileName(), why));
    };

    // Copies the whole OLE value into a QByteArray, then frees libmdb's buffer with std::free.
    auto readOle = [&](MdbColumn *col) {
        std::size_t oleSize = 0;
        void *ole = mdb_ole_read_full(mdb, col, &oleSize);
        QByteArray bytes(static_cast<const char *>(ole), qsizetype(oleSize));
        std::free(ole);
        return JetValue(bytes);
    };

    // Which values of the row just fetched are missing: libmdb hands an empty text and a
    // missing one back alike, so the row is cracked again for its null mask.
    std::vector<bool> missing(columnCount, false);
    // Takes cur_row - 1 as the row just fetched. When the row cannot be found or cracked, every
    // column stays not missing, so an empty text reads as "".
    auto readNullMask = [&] {
        std::fill(missing.begin(), missing.end(), false);
        int start = 0;
        std::size_t size = 0;
        if (def->cur_row == 0 || mdb_find_row(mdb, int(def->cur_row) - 1, &start, &size) != 0 || size == 0)
            return;
        MdbField fields[MDB_MAX_COLS];
        if (mdb_crack_row(def, start & 0x1fff, size, fields) < 0)
            return;
        for (std::size_t c = 0; c < columnCount && c < MDB_MAX_COLS; ++c)
            missing[std::size_t(fields[c].colnum)] = fields[c].is_null != 0;
    };

    // Rewinds so each call starts from the first row.
    mdb_rewind_table(def);
    // One vector is reused; every column is assigned on each row before the callback sees it.
    JetRow values(columnCount);
    std::int64_t rowsRead = 0;
    while (mdb_fetch_row(def)) {
        ++rowsRead;
        readNullMask();
        for (std::size_t c = 0; c < columnCount; ++c) {
            const JetColumn &column = table.columns[c];
            MdbColumn *col = cols[c];
            const unsigned char *bytes = mdb->pg_buf + col->cur_value_start;
            const int size = col->cur_value_len;
            JetValue &v = values[c];
            if (readAsText(column.type)) {
                const char *text = buffers[c].get();
                if (column.type == JetType::Boolean) {
                    // Any text not starting with '1', including an empty one, is false.
                    v = text[0] == '1';
                } else if (column.type == JetType::OleObject) {
                    // An OLE value of zero length is missing.
                    v = size == 0 ? JetValue() : readOle(col);
                } else {
                    const std::size_t length = std::strlen(text);
                    // A text reaching kBindSize - 1 bytes may have been cut short by the bind
                    // size, so it is refused rather than kept.
                    if (length >= kBindSize - 1)
                        throw fail(column, QStringLiteral("holds a text too long to read"));
                    // An empty Numeric is always missing, since a decimal has no empty form. An
                    // empty text counts as missing only when the null mask says so.
                    if (length == 0 && (missing[c] || column.type == JetType::Numeric))
                        v = std::monostate{};
                    else if (column.type == JetType::Numeric)
                        v = JetDecimal{QString::fromLatin1(text, qsizetype(length))};
                    else
                        v = QString::fromUtf8(text, qsizetype(length)); // "" for an empty text
                }
                continue;
            }
            // A fixed-size value of zero length is missing.
            if (size == 0) {
                v = std::monostate{};
                continue;
            }
            // Refuses any value with fewer bytes than its type needs, before they are read.
            auto need = [&](int bytesNeeded) {
                if (size < bytesNeeded)
                    throw fail(column, QStringLiteral("holds a value of the wrong size"));
            };
            switch (column.type) {
            case JetType::Byte:
                need(1);
                v = std::int64_t(bytes[0]);
                break;
            case JetType::Integer:
                need(2);
                // Jet stores numbers little-endian; the value is sign-extended to 64 bits.
                v = std::int64_t(qFromLittleEndian<std::int16_t>(bytes));
                break;
            case JetType::LongInteger:
                need(4);
                v = std::int64_t(qFromLittleEndian<std::int32_t>(bytes));
                break;
            case JetType::Currency:
                need(8);
                v = JetCurrency{qFromLittleEndian<std::int64_t>(bytes)};
                break;
            case JetType::Single: {
                need(4);
                float f;
                const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(bytes);
                // memcpy reinterprets the bits as a float without breaking aliasing rules.
                std::memcpy(&f, &bits, sizeof f);
                v = double(f);
                break;
            }
            case JetType::Double:
            case JetType::DateTime: {
                need(8);
                double d;
                const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(bytes);
                std::memcpy(&d, &bits, sizeof d);
                if (column.type == JetType::DateTime)
                    v = JetDateTime{d};
                else
                    v = d;
                break;
            }
            case JetType::Binary:
                // A Binary value keeps all its bytes, whatever their number.
                v = QByteArray(reinterpret_cast<const char *>(bytes), size);
                break;
            default:
                v = std::monostate{};
                break;
            }
        }
        // The callback receives the same vector on each row, so it must copy what it keeps.
        row(values);
    }
    // libmdb passes over a data page it cannot use with a warning; the definition's count of
    // rows tells whether any were lost.
    if (rowsRead != table.rows)
        throw JetError(QStringLiteral("%1 is damaged and cannot be read: the table %2 holds %3 rows by its definition "
                                      "(page %4), but %5 could be read.")
                           .arg(QFileInfo(m_path).fileName(), table.name)
                           .arg(table.rows)
                           .arg(table.definitionPage)
                           .arg(rowsRead));
}

// Reads every row, so it throws in the same cases readRows does, including a row count that
// disagrees with the definition.
std::int64_t JetDatabase::countRows(const JetTable &table) const
{
    std::int64_t n = 0;
    readRows(table, [&](const JetRow &) { ++n; });
    return n;
}

} // namespace fx
