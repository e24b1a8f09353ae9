#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace fx::cli {

// A command-line mistake: reported on standard error, exit status 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The arguments of one command: positional words, "--name value" options (an option may be
// given several times) and "--flag" switches. Options and flags are declared up front so a
// mistyped one is reported, not ignored.
class Args
{
public:
    Args(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flags);

    const QStringList &positional() const { return m_positional; }
    QString positional(int index, const QString &what) const; // throws UsageError when missing
    bool flag(const QString &name) const { return m_flags.contains(name); }
    bool has(const QString &name) const { return m_values.contains(name); }
    std::optional<QString> value(const QString &name) const;
    QStringList values(const QString &name) const { return m_values.values(name); }
    QString required(const QString &name) const; // throws UsageError when missing

    int intValue(const QString &name, int fallback) const;
    int requiredInt(const QString &name) const;

private:
    QStringList m_positional;
    QMultiHash<QString, QString> m_values;
    QStringList m_flags;
};

// Typed option values; a value that does not read throws UsageError naming the option.
// Dates as YYYY-MM-DD or dd/mm/yyyy; amounts as plain decimals such as 1234.56.
Day DateOption(const Args &args, const QString &name);
Day OptionalDateOption(const Args &args, const QString &name); // the null day when absent
// --from and --to, both required; a range that ends before it starts throws UsageError.
struct DateRange
{
    Day from;
    Day to;
};
DateRange DateRangeOptions(const Args &args);
Money AmountOption(const Args &args, const QString &name);
Money OptionalAmountOption(const Args &args, const QString &name, Money fallback = Money());
// A rate, life or percentage: a plain decimal number from 0 to `maximum`, held x 10000.
Money NumberOption(const Args &args, const QString &name, std::int64_t maximum);

} // namespace fx::cli
