/*
 * Wraps one SQLite connection for the store. Database opens the file, undoing an interrupted
 * transaction even for a read-only open, registers the extra SQL functions, and hands out
 * Statements: RAII holders of a sqlite3_stmt that bind SqlParam values and read columns as store
 * types. Statements prepared with `prepare` are cached by exact SQL text and marked in use until
 * released, so a nested use of the same text gets its own statement. One progress handler serves a
 * time limit and a progress hook; while the hook or a helper-thread step runs, `m_inHook` makes
 * every new use of the connection throw. TableChangeWatch collects changed rowids through the
 * update hook and authorizer, and UnitOfWork nests savepoints counted in `m_savepointDepth`.
 */
#include "store/database.h"

#include "store/jetfunctions.h"
#include "store/safefile.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace fx {

// Keeps the SQLite result code beside the message so callers can tell, for example, an interrupt
// from a busy file.
DbError::DbError(const QString &message, int code)
    : std::runtime_error(message.toStdString()), m_code(code)
{
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database *db, sqlite3_stmt *stmt, bool cached) : m_db(db), m_stmt(stmt), m_cached(cached) {}

// The source's handle is cleared so its destructor releases nothing; its database pointer may
// stay.
Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_cached(other.m_cached), m_columns(std::move(other.m_columns))
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The statement already held is returned to the cache or finalized before the other's is
        // taken over.
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_cached = other.m_cached;
        m_columns = std::move(other.m_columns);
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

// A cached statement stays owned by the database's cache, which finalizes it on close; it is only
// reset, cleared and marked free so `prepare` can hand it out again. The database must outlive
// every Statement it returns.
void Statement::release()
{
    if (!m_stmt)
        return;
    if (m_cached) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_db->m_inUse.remove(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

// Positions count from 1. Money is stored as its raw integer, Day as its day number and bool as 0
// or 1, matching the toMoney, toDay and toBool readers; text and blobs use SQLITE_TRANSIENT so
// SQLite copies them before the temporary UTF-8 goes away.
Statement &Statement::bind(int position, const SqlParam &param)
{
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
                rc = sqlite3_bind_null(m_stmt, position);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                rc = sqlite3_bind_int64(m_stmt, position, v);
            } else if constexpr (std::is_same_v<V, double>) {
                rc = sqlite3_bind_double(m_stmt, position, v);
            } else if constexpr (std::is_same_v<V, QString>) {
                const QByteArray utf8 = v.toUtf8();
                rc = sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<V, Money>) {
                rc = sqlite3_bind_int64(m_stmt, position, v.raw());
            } else if constexpr (std::is_same_v<V, Day>) {
                rc = sqlite3_bind_int64(m_stmt, position, v.number());
            } else if constexpr (std::is_same_v<V, bool>) {
                rc = sqlite3_bind_int64(m_stmt, position, v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, SqlBlob>) {
                rc = sqlite3_bind_blob64(m_stmt, position, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                                         SQLITE_TRANSIENT);
            }
        },
        param.value);
    if (rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

Statement &Statement::bind(const QString &name, const SqlParam &value)
{
    // "id" and ":id" both look up ":id", so only colon-named parameters are found; index 0 means
    // the statement has no such parameter.
    const QByteArray key = (name.startsWith(u':') ? name : u':' + name).toUtf8();
    const int position = sqlite3_bind_parameter_index(m_stmt, key.constData());
    if (position == 0)
        throw DbError(QStringLiteral("No parameter named %1").arg(name), SQLITE_RANGE);
    return bind(position, value);
}

Statement &Statement::bindAll(const SqlParams &values)
{
    // values[0] binds to parameter 1, values[1] to 2, and so on.
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(int(i + 1), values[i]);
    return *this;
}

Statement &Statement::bindInt(int position, std::int64_t value)
{
    if (const int rc = sqlite3_bind_int64(m_stmt, position, value); rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

Statement &Statement::bindCell(int position, const SqlCell &cell)
{
    // SQLite copies the cell's value into the binding; an empty cell binds NULL.
    const int rc = cell.m_value ? sqlite3_bind_value(m_stmt, position, cell.m_value) : sqlite3_bind_null(m_stmt, position);
    if (rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

Statement &Statement::bindUtf8(int position, const QByteArray &utf8)
{
    // With SQLITE_STATIC SQLite keeps the pointer itself, so `utf8` must stay alive and unchanged
    // while the statement can still read it.
    if (const int rc = sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC); rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

bool Statement::next()
{
    // Stepping is refused while the progress hook or a helper-thread step holds the connection.
    if (m_db)
        m_db->refuseWhileBusy();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before the throw so a cached statement can be used again.
    sqlite3_reset(m_stmt);
    m_db->fail(rc);
}

void Statement::run()
{
    // Rows are stepped through and dropped; the reset afterwards lets the statement be run again.
    while (next()) {
    }
    sqlite3_reset(m_stmt);
}

void Statement::reset()
{
    // Clearing the bindings turns every parameter back to NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

// Gives "table.column" for a result column taken directly from a table; an expression or a column
// SQLite cannot trace gives an empty text.
QString Statement::columnOrigin(int column) const
{
    const char *table = sqlite3_column_table_name(m_stmt, column);
    const char *origin = sqlite3_column_origin_name(m_stmt, column);
    if (!table || !origin)
        return QString();
    return QString::fromUtf8(table) + u'.' + QString::fromUtf8(origin);
}

int Statement::columnIndex(const QString &name) const
{
    // The lower-cased name map is built once, on the first look-up; where two columns share a name
    // the first keeps it, and a missing name gives -1.
    if (m_columns.isEmpty()) {
        for (int i = 0, n = columnCount(); i < n; ++i) {
            const QString c = columnName(i).toLower();
            if (!m_columns.contains(c))
                m_columns.insert(c, i);
        }
    }
    return m_columns.value(name.toLower(), -1);
}

int Statement::requireColumn(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("No column named %1").arg(name), SQLITE_RANGE);
    return i;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

SqlCell Statement::toCell(int column) const
{
    SqlCell cell;
    // The value is copied so the cell outlives the next step; a null copy is only acceptable when
    // the column itself is NULL, otherwise it means memory ran out.
    cell.m_value = sqlite3_value_dup(sqlite3_column_value(m_stmt, column));
    if (!cell.m_value && sqlite3_column_type(m_stmt, column) != SQLITE_NULL)
        throw DbError(QStringLiteral("Out of memory copying a value"), SQLITE_NOMEM);
    return cell;
}

SqlCell &SqlCell::operator=(SqlCell &&other) noexcept
{
    if (this != &other) {
        // The old value is freed before taking the other's; freeing a null value does nothing.
        sqlite3_value_free(m_value);
        m_value = other.m_value;
        other.m_value = nullptr;
    }
    return *this;
}

SqlCell::~SqlCell()
{
    sqlite3_value_free(m_value);
}

std::int64_t Statement::toInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::toReal(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::toText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

Money Statement::toMoney(int column) const
{
    return Money::fromRaw(sqlite3_column_int64(m_stmt, column));
}

Day Statement::toDay(int column) const
{
    // The stored integer is narrowed to 32 bits to make the day number.
    return Day(static_cast<std::int32_t>(sqlite3_column_int64(m_stmt, column)));
}

bool Statement::toBool(int column) const
{
    return sqlite3_column_int64(m_stmt, column) != 0;
}

QVariant Statement::toVariant(int column) const
{
    // The type follows this row's stored value, which may differ from row to row; blobs are copied
    // because the view points into SQLite's memory.
    switch (storage(column)) {
    case Storage::Integer:
        return QVariant::fromValue<qint64>(toInt(column));
    case Storage::Real:
        return toReal(column);
    case Storage::Text:
        return toText(column);
    case Storage::Blob:
        return bytes(column).toByteArray();
    case Storage::Null:
        break;
    }
    return QVariant();
}

Statement::Storage Statement::storage(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_TEXT:
        return Storage::Text;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Null;
    }
}

// The view is only valid until the statement steps again or is reset.
QByteArrayView Statement::bytes(int column) const
{
    // The text or blob pointer first, then its length, as SQLite asks.
    const void *data = sqlite3_column_type(m_stmt, column) == SQLITE_BLOB ? sqlite3_column_blob(m_stmt, column)
                                                                          : static_cast<const void *>(sqlite3_column_text(m_stmt, column));
    // A NULL column gives an empty view.
    if (!data)
        return {};
    return QByteArrayView(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
}

// ---------------------------------------------------------------------------------------------
// Database

namespace {

// Whether a read finds an interrupted transaction that only a writer can undo.
bool needsRecovery(sqlite3 *handle)
{
    // The first read checks for a hot journal; the extended codes distinguishing these cases are
    // reported because `connect` enables them.
    const int rc = sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    return rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY;
}

} // namespace

Database::Database(sqlite3 *db, const QString &path) : m_db(db), m_path(path) {}

Database::~Database()
{
    // Watches are detached first so their destructors do not call back into this freed database.
    for (TableChangeWatch *watch : m_watches)
        watch->m_db = nullptr;
    // Every cached statement is finalized before the handle closes.
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
    if (m_registered)
        UnregisterOpenDatabase(m_path);
    // A read-only open removes only side files it caused: an empty "-wal" that did not exist
    // before, and the "-shm" once no "-wal" remains.
    if (m_removeMadeLog) {
        const QString log = m_path + QStringLiteral("-wal"), index = m_path + QStringLiteral("-shm");
        if (!m_hadLog && QFileInfo(log).exists() && QFileInfo(log).size() == 0)
            QFile::remove(log);
        if (!m_hadIndex && !QFileInfo::exists(log))
            QFile::remove(index);
    }
}

std::unique_ptr<Database> Database::open(const QString &path, OpenMode mode)
{
    // NOMUTEX: SQLite does not serialize calls on this connection, so callers must not use it from
    // two threads at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // Only Create may make a new file; the other modes fail first with SQLITE_CANTOPEN.
    if (mode != OpenMode::Create && !QFile::exists(path))
        throw DbError(QStringLiteral("File not found: %1").arg(path), SQLITE_CANTOPEN);
    // Recorded before opening so the destructor knows which side files this connection made.
    const bool hadLog = QFileInfo::exists(path + QStringLiteral("-wal"));
    const bool hadIndex = QFileInfo::exists(path + QStringLiteral("-shm"));
    sqlite3 *handle = nullptr;
    const QByteArray file = path.toUtf8();
    // On failure the handle, when SQLite returned one, supplies the message and is closed before
    // the throw.
    const auto connect = [&](int openFlags) {
        const int rc = sqlite3_open_v2(file.constData(), &handle, openFlags, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(handle);
            handle = nullptr;
            throw DbError(message, rc);
        }
        sqlite3_extended_result_codes(handle, 1);
    };
    connect(flags);
    // A program that stopped in the middle of a transaction leaves a hot journal beside the
    // file. A read-only connection cannot roll it back and refuses every read; one read on a
    // read-write connection rolls it back, leaving the file as it was before that transaction.
    if (mode == OpenMode::ReadOnly && needsRecovery(handle)) {
        sqlite3_close_v2(handle);
        handle = nullptr;
        // Reopened read-write without CREATE, just long enough for one read to roll the journal
        // back.
        connect(SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE);
        const int rc = sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        sqlite3_close_v2(handle);
        handle = nullptr;
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("The interrupted changes to %1 could not be undone: %2")
                              .arg(path, QString::fromUtf8(sqlite3_errstr(rc))),
                          rc);
        // Reopened in the mode asked for, now that the file is consistent.
        connect(flags);
    }
    std::unique_ptr<Database> db(new Database(handle, path));
    // An empty path or a name starting with ":", such as ":memory:", has no side files to clean
    // up.
    db->m_removeMadeLog = mode == OpenMode::ReadOnly && !path.isEmpty() && !path.startsWith(u':');
    db->m_hadLog = hadLog;
    db->m_hadIndex = hadIndex;
    db->registerFunctions();
    // No file writer of this process may replace a database it holds open.
    if (!path.isEmpty() && !path.startsWith(u':')) {
        // Undone in the destructor through `m_registered`.
        RegisterOpenDatabase(path);
        db->m_registered = true;
    }
    // Foreign keys are not declared; keep writes durable and the journal beside the file.
    db->execScript(QStringLiteral("PRAGMA synchronous = FULL;"));
    return db;
}

void Database::registerFunctions()
{
    RegisterJetFunctions(m_db);
}

// Always throws; the message is the connection's latest error text and the code is the one given.
void Database::fail(int code) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    throw DbError(message, code);
}

void Database::lockExclusively()
{
    // In EXCLUSIVE locking mode a lock once taken is kept, so the empty exclusive transaction
    // leaves the file locked against other connections until this one closes or the mode changes.
    execScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"));
}

void Database::refuseWhileBusy() const
{
    // `m_inHook` is set while the progress hook runs and while stepAnswering waits on its helper
    // thread.
    if (m_inHook)
        throw DbError(QStringLiteral("The file is busy with a long reading; try again when it has finished."), SQLITE_BUSY);
}

Statement Database::prepare(const QString &sql)
{
    refuseWhileBusy();
    // The cache key is the exact text, so SQL differing only in blanks or case gets separate
    // entries.
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd()) {
        // The same text may be running further up the stack (a loop over its rows); give
        // the nested user its own statement rather than resetting the outer one.
        if (m_inUse.contains(it.value()))
            return prepareOnce(sql);
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        m_inUse.insert(it.value());
        return Statement(this, it.value(), true);
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // Text made only of blanks or comments prepares to no statement.
    if (!stmt)
        throw DbError(QStringLiteral("Empty statement"), SQLITE_MISUSE);
    m_cache.insert(sql, stmt);
    m_inUse.insert(stmt);
    return Statement(this, stmt, true);
}

// Uncached: the statement is finalized when its Statement is released.
Statement Database::prepareOnce(const QString &sql)
{
    refuseWhileBusy();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!stmt)
        throw DbError(QStringLiteral("Empty statement"), SQLITE_MISUSE);
    return Statement(this, stmt, false);
}

Statement Database::prepareSingle(const QString &sql)
{
    refuseWhileBusy();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!stmt)
        throw DbError(QStringLiteral("Empty statement"), SQLITE_MISUSE);
    Statement first(this, stmt, false);
    // Whatever follows must be nothing but blanks, semicolons and comments.
    const int rest = int(text.constData() + text.size() - tail);
    if (rest > 0) {
        sqlite3_stmt *next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, rest, &next, nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next)
            throw DbError(QStringLiteral("Only one statement can be run at a time; remove everything after the first \";\"."),
                          SQLITE_MISUSE);
    }
    return first;
}

void Database::setTimeLimit(int seconds)
{
    // The limit is an absolute time: 30 seconds gives now + 30000 ms; 0 or less removes it.
    m_deadlineMs = seconds > 0 ? QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000 : 0;
    installProgressHandler();
}

void Database::setProgressHook(std::function<bool()> hook, int everySteps, int everyMs)
{
    m_progressHook = std::move(hook);
    // Without a hook the handler runs every 10000 steps, only to check the deadline.
    m_progressEvery = m_progressHook ? std::max(1, everySteps) : 10000;
    m_progressEveryMs = everyMs;
    // Restarted so the first call of the hook waits a full `everyMs`.
    m_sinceHook.start();
    installProgressHandler();
}

// --- watches of changed rows ---------------------------------------------------------------

TableChangeWatch::TableChangeWatch(Database &db, const QString &table, const QStringList &wholeTables, std::size_t limit)
    : m_db(&db), m_table(table.toUtf8()), m_limit(limit)
{
    for (const QString &t : wholeTables)
        m_wholeTables << t.toUtf8();
    db.addWatch(this);
}

TableChangeWatch::~TableChangeWatch()
{
    // The database clears `m_db` when it is destroyed first.
    if (m_db)
        m_db->removeWatch(this);
}

void TableChangeWatch::clear()
{
    m_rows.clear();
    m_wide = false;
}

bool TableChangeWatch::watches(const char *table) const
{
    // Compared without case, as SQLite treats table names.
    if (qstricmp(table, m_table.constData()) == 0)
        return true;
    return std::any_of(m_wholeTables.begin(), m_wholeTables.end(),
                       [table](const QByteArray &t) { return qstricmp(table, t.constData()) == 0; });
}

void TableChangeWatch::markWide()
{
    m_wide = true;
    m_rows.clear();
}

void TableChangeWatch::rowChanged(const char *table, std::int64_t rowid)
{
    // A wide watch already stands for every row changed, so single rows are no longer kept.
    if (m_wide)
        return;
    // A change in one of the whole tables cannot be pinned to rows of the watched table, so it
    // counts as every row changed.
    if (qstricmp(table, m_table.constData()) != 0) {
        if (watches(table))
            markWide();
        return;
    }
    m_rows.insert(rowid);
    // With a limit of 100, the 101st distinct row turns the watch wide and drops the kept rows.
    if (std::size_t(m_rows.size()) > m_limit)
        markWide();
}

void Database::addWatch(TableChangeWatch *watch)
{
    m_watches.push_back(watch);
    // The hooks are installed with the first watch and removed when the last one goes.
    if (m_watches.size() == 1)
        installWatchHooks();
}

void Database::removeWatch(TableChangeWatch *watch)
{
    m_watches.erase(std::remove(m_watches.begin(), m_watches.end(), watch), m_watches.end());
    if (m_watches.empty())
        installWatchHooks();
}

void Database::installWatchHooks()
{
    if (m_watches.empty()) {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
        return;
    }
    // Every row SQLite changes in the main file, one by one.
    sqlite3_update_hook(
        m_db,
        [](void *data, int, const char *database, const char *table, sqlite3_int64 rowid) {
            // Only the main schema counts; rows of attached or temp databases are ignored.
            if (std::strcmp(database, "main") != 0)
                return;
            for (TableChangeWatch *watch : static_cast<Database *>(data)->m_watches)
                watch->rowChanged(table, rowid);
        },
        this);
    // What the row hook cannot see: a DELETE without a condition empties a table without
    // reporting its rows, unless the authorizer answers "ignore", which makes SQLite delete the
    // rows one by one; a dropped or altered table is a change of every row. Everything else is
    // allowed as it would be without an authorizer. (Setting it makes prepared statements
    // prepare again when next run.)
    sqlite3_set_authorizer(
        m_db,
        [](void *data, int action, const char *first, const char *second, const char *database, const char *) {
            auto *self = static_cast<Database *>(data);
            // For ALTER TABLE SQLite passes the schema first and the table second; for the other
            // actions the table comes first and the schema in `database`.
            const char *table = action == SQLITE_ALTER_TABLE ? second : first;
            const char *schema = action == SQLITE_ALTER_TABLE ? first : database;
            if (!table || (schema && std::strcmp(schema, "main") != 0))
                return SQLITE_OK;
            bool watched = false;
            for (TableChangeWatch *watch : self->m_watches) {
                if (!watch->watches(table))
                    continue;
                watched = true;
                if (action == SQLITE_DROP_TABLE || action == SQLITE_ALTER_TABLE)
                    watch->markWide();
            }
            // IGNORE is answered only for deletes from watched tables, so other deletes keep
            // SQLite's faster whole-table path.
            return watched && action == SQLITE_DELETE ? SQLITE_IGNORE : SQLITE_OK;
        },
        this);
}

// One SQLite handler serves both the time limit and the progress hook.
void Database::installProgressHandler()
{
    // With neither a deadline nor a hook the handler is removed, so statements run without the
    // check.
    if (m_deadlineMs == 0 && !m_progressHook) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db, m_progressHook ? m_progressEvery : 10000,
        [](void *data) -> int {
            auto *self = static_cast<Database *>(data);
            // A non-zero answer makes SQLite abort the running statement with SQLITE_INTERRUPT.
            if (self->m_deadlineMs != 0 && QDateTime::currentMSecsSinceEpoch() > self->m_deadlineMs)
                return 1;
            // `m_inHook` keeps the hook from being entered again while it already runs, including
            // during stepAnswering, where the caller's thread calls it.
            if (!self->m_progressHook || self->m_inHook)
                return 0;
            // With a time interval set, the hook runs at most once per interval however often
            // SQLite calls.
            if (self->m_progressEveryMs > 0) {
                if (self->m_sinceHook.elapsed() < self->m_progressEveryMs)
                    return 0;
                self->m_sinceHook.restart();
            }
            self->m_inHook = true;
            // Starts as true so an exception from the hook stops the statement.
            bool stop = true;
            try {
                stop = self->m_progressHook();
            } catch (...) {
                // Nothing may unwind through SQLite: an error in the hook stops the statement.
            }
            self->m_inHook = false;
            return stop ? 1 : 0;
        },
        this);
}

void Database::exec(const QString &sql, const SqlParams &params)
{
    Statement s = prepare(sql);
    s.bindAll(params);
    s.run();
}

void Database::execAnswering(const QString &sql)
{
    // Without a hook to answer, the statement simply runs on this thread.
    if (!answersOnHelper()) {
        exec(sql);
        return;
    }
    Statement s = prepare(sql);
    stepAnswering(s, {});
}

QStringList Database::textRowsAnswering(const QString &sql)
{
    Statement s = prepare(sql);
    QStringList rows;
    if (!answersOnHelper()) {
        while (s.next())
            rows << s.toText(0);
        return rows;
    }
    // The row callback runs on the helper thread; a NULL value becomes an empty text.
    stepAnswering(s, [&] { rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.m_stmt, 0))); });
    return rows;
}

bool Database::answersOnHelper() const
{
    return m_progressHook && m_callerAlone && !m_inHook;
}

void Database::stepAnswering(Statement &s, const std::function<void()> &eachRow)
{
    // Until the statement ends the connection is busy as inside the hook: the hook's window
    // may repaint, but nothing may use the connection, and SQLite's progress handler (on the
    // helper thread) leaves the hook to this thread.
    m_inHook = true;
    // The helper's final SQLite code comes back through this future.
    std::promise<int> result;
    std::future<int> done = result.get_future();
    std::thread helper([stmt = s.m_stmt, &result, &eachRow] {
        int rc = sqlite3_step(stmt);
        try {
            // Every row is stepped on the helper thread while this thread keeps answering the
            // hook.
            for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
                if (eachRow)
                    eachRow();
            }
        } catch (...) {
            rc = SQLITE_NOMEM; // nothing may unwind past the helper: a row that cannot be kept fails the statement
        }
        result.set_value(rc);
    });
    bool stopped = false;
    const auto askHook = [&] {
        try {
            stopped = m_progressHook();
        } catch (...) {
            stopped = true; // nothing may unwind past the helper: an error in the hook stops the statement
        }
        if (stopped)
            sqlite3_interrupt(m_db);
    };
    // The hook is asked once at the start and then every kAnswerEveryMs until the helper finishes;
    // after a stop, the interrupt is sent once and the loop only waits.
    askHook();
    while (done.wait_for(std::chrono::milliseconds(kAnswerEveryMs)) != std::future_status::ready) {
        if (!stopped)
            askHook();
    }
    // The helper is joined before `m_inHook` is cleared, so nothing else reaches the connection
    // while it still steps.
    helper.join();
    m_inHook = false;
    const int rc = done.get();
    // A stop during the run ends the statement with SQLITE_INTERRUPT, which fails here with the
    // connection's message.
    if (rc != SQLITE_DONE) {
        sqlite3_reset(s.m_stmt);
        fail(rc);
    }
    sqlite3_reset(s.m_stmt);
    // A stop asked for as the last step finished still stops the caller's work.
    if (stopped)
        throw DbError(QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)), SQLITE_INTERRUPT);
}

void Database::execScript(const QString &sql)
{
    char *error = nullptr;
    // sqlite3_exec runs the statements one after another and stops at the first error; SQLite's
    // message is freed after copying.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DbError(message, rc);
    }
}

// Exceptions are turned into false with the message kept in `m_lastError`; success clears it.
bool Database::ExecSql(const QString &sql, const SqlParams &params) noexcept
{
    try {
        exec(sql, params);
        m_lastError.clear();
        return true;
    } catch (const DbError &e) {
        m_lastError = e.message();
        return false;
    } catch (...) {
        m_lastError = QStringLiteral("Unknown error");
        return false;
    }
}

std::int64_t Database::ScalarInt(const QString &sql, const SqlParams &params)
{
    Statement s = prepare(sql);
    s.bindAll(params);
    // The first column of the first row; no row gives 0. The Scalar readers leave further rows
    // unread until the statement is released.
    return s.next() ? s.toInt(0) : 0;
}

QString Database::ScalarText(const QString &sql, const SqlParams &params)
{
    Statement s = prepare(sql);
    s.bindAll(params);
    return s.next() ? s.toText(0) : QString();
}

Money Database::ScalarAmount(const QString &sql, const SqlParams &params)
{
    Statement s = prepare(sql);
    s.bindAll(params);
    return s.next() ? s.toMoney(0) : Money();
}

Day Database::ScalarDate(const QString &sql, const SqlParams &params)
{
    Statement s = prepare(sql);
    s.bindAll(params);
    return s.next() ? s.toDay(0) : Day();
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::tableExists(const QString &table)
{
    // Compared without case, as SQLite itself matches table names.
    return ScalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                     {table}) > 0;
}

bool Database::inTransaction() const
{
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

// ---------------------------------------------------------------------------------------------
// UnitOfWork

UnitOfWork::UnitOfWork(Database &db) : m_db(db)
{
    // Names follow the nesting depth: the first unit uses "fx_unit_1", one nested in it
    // "fx_unit_2".
    m_name = QStringLiteral("fx_unit_%1").arg(++m_db.m_savepointDepth);
    // A SAVEPOINT outside any transaction starts one, so this unit owns the whole transaction.
    m_outermost = sqlite3_get_autocommit(m_db.m_db) != 0;
    try {
        m_db.execScript(QStringLiteral("SAVEPOINT ") + m_name);
    } catch (...) {
        // The depth is restored if the savepoint could not be made, since the destructor will not
        // run.
        --m_db.m_savepointDepth;
        throw;
    }
}

UnitOfWork::~UnitOfWork()
{
    if (!m_done) {
        try {
            // The outermost unit ends its transaction with ROLLBACK: rolling back to the
            // savepoint and releasing it would commit an empty transaction, which still
            // writes the file's header (its change counter) though nothing changed.
            if (m_outermost)
                m_db.execScript(QStringLiteral("ROLLBACK"));
            else
                m_db.execScript(QStringLiteral("ROLLBACK TO ") + m_name + QStringLiteral("; RELEASE ") + m_name);
        } catch (...) {
            // The connection may already have rolled back on its own (a failed COMMIT or an
            // I/O error); there is nothing more to undo.
        }
    }
    // The depth drops whether the unit committed or rolled back.
    --m_db.m_savepointDepth;
}

void UnitOfWork::commit()
{
    if (m_done)
        return;
    // Releasing the outermost savepoint commits; an inner one merges into its enclosing unit.
    // `m_done` is set only after success, so a failed release is still rolled back by the
    // destructor.
    m_db.execScript(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

} // namespace fx
