#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace fx {

// A database error carrying SQLite's message and result code.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, int code);
    int code() const noexcept { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

// Bytes bound as a blob.
struct SqlBlob
{
    QByteArray bytes;
    friend bool operator==(const SqlBlob &, const SqlBlob &) = default;
};

// A value bound to a statement parameter. Money binds as its ×10000 integer, a Day as its
// day number, a bool as 0 or 1.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, QString, Money, Day, bool, SqlBlob>;

struct SqlParam
{
    SqlValue value;
    SqlParam(std::nullptr_t) : value(nullptr) {}
    SqlParam(int v) : value(std::int64_t(v)) {}
    SqlParam(long v) : value(std::int64_t(v)) {}
    SqlParam(long long v) : value(std::int64_t(v)) {}
    SqlParam(unsigned v) : value(std::int64_t(v)) {}
    SqlParam(double v) : value(v) {}
    SqlParam(const QString &v) : value(v) {}
    SqlParam(const char16_t *v) : value(QString::fromUtf16(v)) {}
    SqlParam(QLatin1String v) : value(QString(v)) {}
    SqlParam(Money v) : value(v) {}
    SqlParam(Day v) : value(v) {}
    SqlParam(bool v) : value(v) {}
    SqlParam(SqlBlob v) : value(std::move(v)) {}
};
using SqlParams = std::vector<SqlParam>;

class Database;
class TableChangeWatch;

// A copy of one result value, kept with its exact storage class so that it binds back
// unchanged (an integer stays an integer, text keeps its bytes, NULL stays NULL).
class SqlCell
{
public:
    SqlCell() = default;
    SqlCell(SqlCell &&other) noexcept : m_value(other.m_value) { other.m_value = nullptr; }
    SqlCell &operator=(SqlCell &&other) noexcept;
    SqlCell(const SqlCell &) = delete;
    SqlCell &operator=(const SqlCell &) = delete;
    ~SqlCell();

private:
    friend class Statement;
    sqlite3_value *m_value = nullptr; // NULL when empty
};

// A prepared statement. Parameters are positional ("?") or named (":Name"); values bind by
// position from 1 or by name. A statement from Database::prepare is cached and reset on reuse.
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    Statement &bind(int position, const SqlParam &value);
    Statement &bind(const QString &name, const SqlParam &value);
    Statement &bindAll(const SqlParams &values);
    // Direct binders for loops over many rows: no variant, no conversion. bindUtf8 does not
    // copy: the bytes must stay alive and unchanged until the statement has run.
    Statement &bindInt(int position, std::int64_t value);
    Statement &bindUtf8(int position, const QByteArray &utf8);
    Statement &bindCell(int position, const SqlCell &cell);

    // Runs to the next row; false when done. Throws DbError on failure.
    bool next();
    // Runs a statement that returns no rows. Throws DbError on failure.
    void run();
    void reset();
    // True when the statement cannot change the database.
    bool isReadOnly() const;

    int columnCount() const;
    QString columnName(int column) const;
    // "table.column" of a result column taken straight from a table column (also through an
    // alias or a scalar sub-query); empty for a computed column.
    QString columnOrigin(int column) const;
    int columnIndex(const QString &name) const; // -1 when absent
    // The position of a named column (letter case ignored); throws DbError when the statement
    // has none. Loops over many rows look their columns up once with it.
    int requireColumn(const QString &name) const;
    bool isNull(int column) const;
    // True when the column holds an integer (not NULL, a real, text or a blob).
    bool isInteger(int column) const;
    std::int64_t toInt(int column) const;
    double toReal(int column) const;
    QString toText(int column) const;
    Money toMoney(int column) const;
    Day toDay(int column) const;
    bool toBool(int column) const;
    QVariant toVariant(int column) const;
    SqlCell toCell(int column) const;
    // How SQLite holds a column's value, and a text's UTF-8 or a blob's bytes without a copy
    // (valid until the statement moves on): for readers that keep many rows compactly.
    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage(int column) const;
    QByteArrayView bytes(int column) const;

    std::int64_t toInt(const QString &name) const { return toInt(requireColumn(name)); }
    double toReal(const QString &name) const { return toReal(requireColumn(name)); }
    QString toText(const QString &name) const { return toText(requireColumn(name)); }
    Money toMoney(const QString &name) const { return toMoney(requireColumn(name)); }
    Day toDay(const QString &name) const { return toDay(requireColumn(name)); }
    bool toBool(const QString &name) const { return toBool(requireColumn(name)); }

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt, bool cached);
    void release();

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_cached = false;
    mutable QHash<QString, int> m_columns;
};

enum class OpenMode { ReadOnly, ReadWrite, Create };

// One SQLite connection with the Jet-dialect functions registered.
class Database
{
public:
    // Throws DbError when the file cannot be opened.
    static std::unique_ptr<Database> open(const QString &path, OpenMode mode);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Takes and holds an exclusive lock on the file until the connection closes.
    // Throws DbError (SQLITE_BUSY) when another connection holds the file.
    void lockExclusively();

    // Prepares (or fetches from the cache) a statement. Throws DbError.
    Statement prepare(const QString &sql);
    // Prepares a statement that is not cached (for one-off text).
    Statement prepareOnce(const QString &sql);
    // As prepareOnce, for text typed by a user: throws DbError when the text holds more than
    // one statement, rather than running the first and ignoring the rest.
    Statement prepareSingle(const QString &sql);
    // From now on, stops any statement still running `seconds` after this call (SQLite's
    // interrupt, a DbError). 0 lifts the limit.
    void setTimeLimit(int seconds);
    // How often a hook that keeps a window answering is called.
    static constexpr int kAnswerEveryMs = 40;
    // While set, `hook` is called during any running statement, every `everySteps` steps of
    // SQLite's machine once `everyMs` milliseconds have passed since its last call (0: at every
    // such step); when it returns true the statement stops (SQLite's interrupt, a DbError). The
    // hook must not use this connection. An empty function removes it.
    void setProgressHook(std::function<bool()> hook, int everySteps = 10000, int everyMs = kAnswerEveryMs);
    // True while the progress hook runs, inside a statement of this connection: nothing may
    // read or write through the connection then (a window repainting meanwhile shows what it
    // holds). Statements stepped or prepared then fail with a DbError rather than disturb it.
    bool busyInStatement() const { return m_inHook; }

    // Runs one statement that returns no rows; throws DbError on failure.
    void exec(const QString &sql, const SqlParams &params = {});
    // Runs one statement that SQLite performs as a single step of its machine, so that the
    // progress hook is not called inside it (emptying a table, dropping an index). While the
    // progress hook is set and the connection is marked as its caller's alone, the statement
    // runs on a helper thread and this thread calls the hook every kAnswerEveryMs meanwhile:
    // its window answers, and when it says stop the statement is interrupted and a DbError
    // thrown (a step under way finishes first, and the caller's unit of work then rolls back).
    // Otherwise the same as exec().
    void execAnswering(const QString &sql);
    // The same for a statement whose rows are wanted (SQLite's quick check, which does not
    // call the progress handler through all of its work): the first column of each row, as text.
    QStringList textRowsAnswering(const QString &sql);
    // Marks the connection as reachable by its caller alone (a file being opened or checked,
    // before any window has it): only then do execAnswering and textRowsAnswering use a
    // helper thread.
    void setCallerAlone(bool alone) { m_callerAlone = alone; }

    // Runs a script of several statements without parameters; throws DbError.
    void execScript(const QString &sql);

    // Runs one statement; true on success, false on any database error (swallowed).
    bool ExecSql(const QString &sql, const SqlParams &params = {}) noexcept;
    // First column of the first row; 0, empty text, 0 or the null day when there is no row.
    // A failing statement throws DbError.
    std::int64_t ScalarInt(const QString &sql, const SqlParams &params = {});
    QString ScalarText(const QString &sql, const SqlParams &params = {});
    Money ScalarAmount(const QString &sql, const SqlParams &params = {});
    Day ScalarDate(const QString &sql, const SqlParams &params = {});

    std::int64_t lastInsertId() const;
    int changes() const;
    bool tableExists(const QString &table);
    QString lastError() const { return m_lastError; }

    bool inTransaction() const;

private:
    friend class UnitOfWork;
    friend class Statement;
    friend class TableChangeWatch;
    void addWatch(TableChangeWatch *watch);
    void removeWatch(TableChangeWatch *watch);
    void installWatchHooks();
    std::vector<TableChangeWatch *> m_watches;
    explicit Database(sqlite3 *db, const QString &path);
    void registerFunctions();
    [[noreturn]] void fail(int code) const;
    // Whether a statement can run on a helper thread while this one asks the progress hook.
    bool answersOnHelper() const;
    // Steps `s` to its end on a helper thread (`eachRow` runs there for each row) while this
    // thread asks the progress hook; throws DbError as execAnswering does.
    void stepAnswering(Statement &s, const std::function<void()> &eachRow);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt *> m_cache;
    QSet<sqlite3_stmt *> m_inUse; // cached statements currently handed out
    int m_savepointDepth = 0;
    std::int64_t m_deadlineMs = 0; // QDateTime msecs since epoch; 0 = no limit
    std::function<bool()> m_progressHook;
    bool m_inHook = false;
    bool m_callerAlone = false;
    void refuseWhileBusy() const;
    int m_progressEvery = 10000;
    int m_progressEveryMs = 0;
    QElapsedTimer m_sinceHook;
    void installProgressHandler();
    QString m_lastError;
    bool m_registered = false;
    // A read-only connection to a file marked for a write-ahead log makes its -wal and -shm
    // files and cannot remove them when it closes; those it made (an empty log and its
    // index) are removed after it closes, so a look at a file leaves nothing beside it.
    bool m_removeMadeLog = false;
    bool m_hadLog = false, m_hadIndex = false;
};

// Collects the rows of one table that the connection's statements insert, change or delete
// while it lives (by rowid), so that a view of the table can be brought up to date without
// reading it all again. A change it cannot name row by row makes it wide: more rows than its
// limit, the table dropped or altered, or any change to the tables it watches as a whole. A
// rolled-back change stays listed (its rows are then as they were, which a view may read
// again harmlessly). While a watch lives, a DELETE of a watched table removes its rows one by
// one (SQLite would otherwise empty the table at once, unseen and without answering). A VACUUM,
// which may renumber rows, is not seen: nothing vacuums a file while it is open.
class TableChangeWatch
{
public:
    TableChangeWatch(Database &db, const QString &table, const QStringList &wholeTables, std::size_t limit);
    ~TableChangeWatch();
    TableChangeWatch(const TableChangeWatch &) = delete;
    TableChangeWatch &operator=(const TableChangeWatch &) = delete;

    bool wide() const { return m_wide; }
    bool changed() const { return m_wide || !m_rows.empty(); }
    // The rowids changed since the last clear(); meaningless once wide.
    const QSet<std::int64_t> &rows() const { return m_rows; }
    void clear();

private:
    friend class Database;
    // Called for every row SQLite reports changed, and for a whole-table change.
    void rowChanged(const char *table, std::int64_t rowid);
    bool watches(const char *table) const;
    void markWide();

    Database *m_db;
    QByteArray m_table;
    QList<QByteArray> m_wholeTables;
    std::size_t m_limit;
    QSet<std::int64_t> m_rows;
    bool m_wide = false;
};

// One unit of work: everything done on the connection while it lives commits whole on
// commit() or rolls back whole when it is destroyed without commit (also on an exception).
// Units nest as savepoints.
class UnitOfWork
{
public:
    explicit UnitOfWork(Database &db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    void commit();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
    bool m_outermost = false; // it began the connection's transaction
};

// Runs `work` in one unit of work and commits it; on an exception everything rolls back and
// the exception propagates.
template<typename F>
auto InUnitOfWork(Database &db, F &&work)
{
    UnitOfWork uow(db);
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        uow.commit();
    } else {
        auto result = work();
        uow.commit();
        return result;
    }
}

} // namespace fx
