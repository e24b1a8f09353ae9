/*
 * Parses a command line against its CommandSpec into positional arguments, option values and
 * flags, then checks the argument count, required options and the one-of group, throwing
 * UsageError for each problem. The getters and the free helpers read those parsed values and turn
 * them into days, ranges and amounts, naming the option when the text does not fit. A -h or --help
 * stops parsing at once and skips every later check, though an error in an argument before it is
 * still thrown first.
 */
#include "cliargs.h"

#include "usage.h"

namespace fx::cli {

// Arguments after a lone "--" are all positional, so "-- --to" keeps "--to" as text; a single-dash
// word other than -h is also positional.
Args::Args(const QStringList &arguments, const CommandSpec &command)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (optionsEnded || !a.startsWith(QStringLiteral("--"))) {
            if (!optionsEnded && a == u"-h") {
                m_help = true;
                return;
            }
            m_positional << a;
            continue;
        }
        if (a.size() == 2) {
            optionsEnded = true;
            continue;
        }
        QString name = a.mid(2);
        QString inlineValue;
        // Splits at the first '=', so "--note=a=b" gives the value "a=b"; "--help=x" is not a help
        // request and is looked up as an option named help.
        const qsizetype eq = name.indexOf(u'=');
        const bool hasInline = eq >= 0;
        if (hasInline) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (name == u"help" && !hasInline) {
            m_help = true;
            return;
        }
        const OptionSpec *option = command.option(name);
        if (!option)
            throw UsageError(QStringLiteral("Unknown option --%1.").arg(name));
        if (option->takesValue()) {
            if (hasInline) {
                m_values.insert(name, inlineValue);
            } else {
                if (i + 1 >= arguments.size())
                    throw UsageError(QStringLiteral("--%1 needs a value.").arg(name));
                // The next argument is taken as the value even if it starts with "--", and ++i
                // keeps it from being parsed again; repeating an option inserts again, and value
                // returns the latest.
                m_values.insert(name, arguments[++i]);
            }
        } else if (hasInline) {
            throw UsageError(QStringLiteral("--%1 takes no value.").arg(name));
        } else {
            m_flags << name;
        }
    }

    // The count must match exactly; when short, the message names the first missing argument, e.g.
    // arguments[1] when two are specified and one given.
    if (m_positional.size() < qsizetype(command.arguments.size()))
        throw UsageError(QStringLiteral("Missing %1.").arg(QLatin1String(command.arguments[m_positional.size()].name)));
    if (m_positional.size() > qsizetype(command.arguments.size()))
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(m_positional[command.arguments.size()]));
    QStringList oneOf;
    int oneOfGiven = 0;
    for (const OptionSpec &o : command.options) {
        const QString name = QLatin1String(o.name);
        const bool given = o.takesValue() ? has(name) : flag(name);
        if (o.has(OptionSpec::Required) && !given)
            throw UsageError(QStringLiteral("--%1 is required.").arg(name));
        if (o.has(OptionSpec::OneOf)) {
            oneOf << o.dashed();
            oneOfGiven += given ? 1 : 0;
        }
    }
    // Applies only when the command has OneOf options: giving none of them or two of them both
    // fail.
    if (!oneOf.isEmpty() && oneOfGiven != 1)
        throw UsageError(QStringLiteral("Give exactly one of %1.").arg(JoinWords(oneOf, QStringLiteral("and"))));
}

QString Args::positional(int index, const QString &what) const
{
    if (index >= m_positional.size())
        throw UsageError(QStringLiteral("Missing %1.").arg(what));
    return m_positional[index];
}

std::optional<QString> Args::value(const QString &name) const
{
    if (!m_values.contains(name))
        return std::nullopt;
    // QMultiHash returns the most recent value first.
    return m_values.value(name);
}

QString Args::required(const QString &name) const
{
    const auto v = value(name);
    if (!v)
        throw UsageError(QStringLiteral("--%1 is required.").arg(name));
    return *v;
}

int Args::intValue(const QString &name, int fallback) const
{
    const auto v = value(name);
    if (!v)
        return fallback;
    bool ok = false;
    const int n = v->toInt(&ok);
    // toInt also fails on text like "12.5" or a number beyond int range.
    if (!ok)
        throw UsageError(QStringLiteral("--%1 must be a whole number, not \"%2\".").arg(name, *v));
    return n;
}

int Args::requiredInt(const QString &name) const
{
    // Throws when absent, so the fallback 0 below is never returned.
    required(name);
    return intValue(name, 0);
}

Day DateOption(const Args &args, const QString &name)
{
    const QString text = args.required(name).trimmed();
    const auto day = Day::parse(text);
    if (!day || day->isNull())
        throw UsageError(QStringLiteral("--%1 must be a date as YYYY-MM-DD or dd/mm/yyyy, not \"%2\".").arg(name, text));
    return *day;
}

Day OptionalDateOption(const Args &args, const QString &name)
{
    return args.has(name) ? DateOption(args, name) : Day();
}

DateRange DateRangeOptions(const Args &args)
{
    const DateRange range{DateOption(args, QStringLiteral("from")), DateOption(args, QStringLiteral("to"))};
    // Equal dates pass, giving a one-day range.
    if (range.from > range.to)
        throw UsageError(QStringLiteral("--from must not be after --to."));
    return range;
}

Money AmountOption(const Args &args, const QString &name)
{
    const QString text = args.required(name).trimmed();
    const auto amount = Money::parse(text);
    if (!amount)
        throw UsageError(QStringLiteral("--%1 must be a plain decimal amount such as 1234.56, not \"%2\".").arg(name, text));
    // A parsed amount can still be refused; the problem text follows the option name.
    if (const QString problem = AmountEntryProblem(*amount); !problem.isEmpty())
        throw UsageError(QStringLiteral("--%1: %2").arg(name, problem));
    return *amount;
}

Money OptionalAmountOption(const Args &args, const QString &name, Money fallback)
{
    return args.has(name) ? AmountOption(args, name) : fallback;
}

Money NumberOption(const Args &args, const QString &name, std::int64_t maximum)
{
    const QString text = args.required(name).trimmed();
    const auto value = Money::parse(text);
    // Rejects unparsable text, negatives and anything above Money::fromUnits(maximum); both bounds
    // are inclusive.
    if (!value || *value < Money() || *value > Money::fromUnits(maximum))
        throw UsageError(QStringLiteral("--%1 must be a number from 0 to %2, not \"%3\".").arg(name).arg(maximum).arg(text));
    return *value;
}

void RefuseOptionsNotAsked(const Args &args, std::initializer_list<OptionPage> options, const QSet<int> &visited,
                           const QString &notAsked)
{
    // notAsked is a format whose %1 receives the option name; an option given as a value or a flag
    // fails when its page is not in visited.
    for (const OptionPage &o : options) {
        const QString name = QLatin1String(o.option);
        if ((args.has(name) || args.flag(name)) && !visited.contains(o.page))
            throw UsageError(notAsked.arg(name));
    }
}

} // namespace fx::cli
