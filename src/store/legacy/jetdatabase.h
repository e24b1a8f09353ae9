#pragma once

#include "store/day.h"
#include "store/legacy/jetheader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace fx {

// A Jet database that cannot be read, with a message for the user.
class JetError : public std::runtime_error
{
public:
    explicit JetError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

enum class JetType {
    Boolean,
    Byte,
    Integer,     // 16 bits
    LongInteger, // 32 bits
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    OleObject,
    Memo,
    ReplicationId,
    Numeric,
    Other,
};

struct JetColumn
{
    QString name;
    JetType type = JetType::Other;
    int size = 0;
    int precision = 0; // Numeric only
    int scale = 0;     // Numeric only
    bool autoNumber = false;
};

struct JetTable
{
    QString name;
    std::vector<JetColumn> columns;
    // The value the table's AutoNumber column hands out next (0 when Jet keeps none).
    std::int64_t nextAutoNumber = 0;
    // The number of rows the table's definition gives; reading them checks it.
    std::int64_t rows = 0;
    // The page where the table's definition starts.
    std::uint32_t definitionPage = 0;

    // Index of a column by name without regard to letter case; -1 when absent.
    int columnIndex(const QString &columnName) const;
};

// Column values as Jet holds them, without loss.
struct JetCurrency
{
    std::int64_t raw = 0; // the amount x 10000
    friend bool operator==(const JetCurrency &, const JetCurrency &) = default;
};
struct JetDecimal
{
    QString text; // the exact decimal, e.g. "-12.345"
    friend bool operator==(const JetDecimal &, const JetDecimal &) = default;
};
struct JetDateTime
{
    double value = 0; // days since 30 December 1899; the time of day is the fraction
    friend bool operator==(const JetDateTime &, const JetDateTime &) = default;
};
using JetValue = std::variant<std::monostate, bool, std::int64_t, double, JetCurrency, JetDecimal, JetDateTime, QString,
                              QByteArray>;
using JetRow = std::vector<JetValue>;

// The day of a Jet date: its whole-day part (the time of day is dropped). Nothing when the
// value lies outside the years 100 to 9999 that Jet can hold.
std::optional<Day> JetDayNumber(JetDateTime value);

// A Jet database opened read-only through libmdb. Nothing in the file is ever written.
class JetDatabase
{
public:
    // Opens a Jet 3 or Jet 4 database. With a password, the database must be protected by
    // exactly that password or by none; without one the password is not looked at. Throws
    // JetError when the file is not a Jet database, cannot be read, or has another password.
    static std::unique_ptr<JetDatabase> open(const QString &path, const std::optional<QString> &password);
    ~JetDatabase();
    JetDatabase(const JetDatabase &) = delete;
    JetDatabase &operator=(const JetDatabase &) = delete;

    const QString &path() const { return m_path; }
    const JetHeader &header() const { return m_header; }

    // The user tables (system tables left out), in catalogue order.
    QStringList tableNames() const;
    // The table of that name without regard to letter case; nothing when absent.
    std::optional<JetTable> table(const QString &name) const;

    // Calls `row` for every row of the table, values in column order. Throws JetError.
    void readRows(const JetTable &table, const std::function<void(const JetRow &)> &row) const;
    // The number of rows, by reading them.
    std::int64_t countRows(const JetTable &table) const;

private:
    struct Handle;
    JetDatabase(QString path, JetHeader header, std::unique_ptr<Handle> handle);

    QString m_path;
    JetHeader m_header;
    std::unique_ptr<Handle> m_handle;
    std::vector<JetTable> m_tables;
};

} // namespace fx
