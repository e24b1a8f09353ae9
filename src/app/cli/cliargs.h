#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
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

struct CommandSpec;

// The arguments of one command, read by its description: positional words, "--name value" (or
// "--name=value") options and "--flag" switches; "--" ends the options. A word the description does
// not know, a missing value, a missing or extra argument and a missing required option throw
// UsageError. "--help" stops the reading: the caller prints the help instead of running.
class Args
{
public:
    Args(const QStringList &arguments, const CommandSpec &command);

    bool helpWanted() const { return m_help; }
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
    bool m_help = false;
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

// A pool's rates as a list ("15,30,30"), each from 0 to 100; `rates` keeps its values when the
// option is not given.
template<std::size_t N>
void RatesOption(const Args &args, const QString &name, std::array<Money, N> &rates)
{
    const auto text = args.value(name);
    if (!text)
        return;
    const QStringList parts = text->split(u',');
    if (parts.size() != qsizetype(N))
        throw UsageError(QStringLiteral("--%1 needs %2 rates separated by commas.").arg(name).arg(N));
    for (std::size_t i = 0; i < N; ++i) {
        const auto rate = Money::parse(parts[qsizetype(i)].trimmed());
        if (!rate || *rate < Money() || *rate > Money::fromUnits(100))
            throw UsageError(QStringLiteral("--%1: \"%2\" is not a rate from 0 to 100.").arg(name, parts[qsizetype(i)]));
        rates[i] = *rate;
    }
}

// Options that belong to pages of an assistant: each given option whose page was not visited
// is refused with `notAsked` (its %1 is the option's name).
struct OptionPage
{
    const char *option;
    int page;
};
void RefuseOptionsNotAsked(const Args &args, std::initializer_list<OptionPage> options, const QSet<int> &visited,
                           const QString &notAsked);

} // namespace fx::cli
