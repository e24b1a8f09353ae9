/*
 * Builds the text fixarium-cli prints about its commands from the CommandSpec tables. That text
 * covers the one-line synopsis, an aligned list of arguments and options, the full help, the
 * overview of all commands and the version text. OptionSpec::label and description make the two
 * columns of an option's line. lines gathers those columns for a command and always ends with a
 * --help line, and formatLines pads the labels into one column. Usage and Help both start from
 * Synopsis, so a change there shows in both.
 */
#include "usage.h"

#include "commands.h"

#include "store/folders.h"
#include "store/money.h"
#include "store/schema.h"

#include <algorithm>

namespace fx::cli {
namespace {

constexpr char kProgram[] = "fixarium-cli";
// Labels longer than this do not push every meaning of the command further right.
constexpr qsizetype kWidestLabel = 30;

struct Line
{
    QString label;
    QString meaning;
};

std::vector<Line> lines(const CommandSpec &command)
{
    std::vector<Line> out;
    for (const ArgumentSpec &a : command.arguments)
        out.push_back({QLatin1String(a.name), QLatin1String(a.meaning)});
    for (const OptionSpec &o : command.options)
        out.push_back({o.label(), o.description()});
    out.push_back({QStringLiteral("--help"), QStringLiteral("shows this help")});
    return out;
}

QString formatLines(const std::vector<Line> &lines)
{
    qsizetype width = 0;
    for (const Line &l : lines) {
        // Labels longer than kWidestLabel don't widen the column but are still printed whole. With
        // labels of 6, 12 and 40 characters, the column is 12 wide, and only the 40-character line
        // has its meaning further right.
        if (l.label.size() <= kWidestLabel)
            width = std::max(width, l.label.size());
    }
    QString out;
    for (const Line &l : lines)
        out += QStringLiteral("  ") + l.label.leftJustified(width) + QStringLiteral("  ") + l.meaning + u'\n';
    return out;
}

} // namespace

QString OptionSpec::label() const
{
    QString text = dashed();
    if (value)
        text += u' ' + QLatin1String(value);
    if (has(Repeatable))
        text += QStringLiteral(" ...");
    return text;
}

QString JoinWords(const QStringList &words, const QString &last)
{
    // No word or one word comes back as it is, so an empty list gives an empty string; "a", "b",
    // "c" with "and" gives "a, b and c".
    if (words.size() < 2)
        return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + u' ' + last + u' ' + words.last();
}

QString OptionSpec::description() const
{
    QString text = QLatin1String(meaning);
    if (fallback)
        text += QStringLiteral(" (default: %1)").arg(QLatin1String(fallback));
    if (has(Required))
        text += QStringLiteral(" (required)");
    return text;
}

const OptionSpec *CommandSpec::option(const QString &optionName) const
{
    for (const OptionSpec &o : options) {
        if (optionName == QLatin1String(o.name))
            return &o;
    }
    return nullptr;
}

bool CommandSpec::hasOptionalOptions() const
{
    // Only options that are neither Required nor OneOf count; those two kinds already appear in
    // the synopsis, and the rest are summed up as [OPTIONS].
    return std::any_of(options.begin(), options.end(),
                       [](const OptionSpec &o) { return !o.has(OptionSpec::Required) && !o.has(OptionSpec::OneOf); });
}

QString Synopsis(const CommandSpec &command)
{
    QStringList parts{QLatin1String(kProgram), QLatin1String(command.name)};
    for (const ArgumentSpec &a : command.arguments)
        parts << QLatin1String(a.name);
    QStringList oneOf;
    for (const OptionSpec &o : command.options) {
        // Required wins when an option has both traits, so it is listed on its own rather than
        // inside the alternatives.
        if (o.has(OptionSpec::Required))
            parts << o.label();
        else if (o.has(OptionSpec::OneOf))
            oneOf << o.label();
    }
    if (!oneOf.isEmpty())
        parts << u'(' + oneOf.join(QStringLiteral(" | ")) + u')';
    if (command.hasOptionalOptions())
        parts << QStringLiteral("[OPTIONS]");
    return parts.join(u' ');
}

QString Usage(const CommandSpec &command)
{
    return QStringLiteral("Usage: ") + Synopsis(command) + u'\n' + formatLines(lines(command));
}

QString Help(const std::vector<const CommandSpec *> &specs)
{
    QString out;
    for (const CommandSpec *command : specs) {
        // One block per command: the synopsis, a blank line, and the summary closed by a full
        // stop, then the details and the argument lines; the exit statuses are printed once at the
        // end.
        out += QStringLiteral("Usage: ") + Synopsis(*command) + QStringLiteral("\n\n") + QLatin1String(command->summary)
               + QStringLiteral(".\n");
        if (command->details)
            out += QLatin1String(command->details) + u'\n';
        out += u'\n' + formatLines(lines(*command)) + u'\n';
    }
    return out + QLatin1String(kExitStatusText) + u'\n';
}

QString Overview()
{
    std::vector<Line> list;
    for (const CommandSpec *command : kCommands)
        list.push_back({QLatin1String(command->name), QLatin1String(command->summary)});
    return QStringLiteral("Usage: fixarium-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
                          "       fixarium-cli help COMMAND\n"
                          "       fixarium-cli --version\n"
                          "\n"
                          "Fixarium Pro's work on asset files without a window. Messages go to standard error.\n"
                          "\n"
                          "Commands:\n")
           + formatLines(list)
           + QStringLiteral("\n"
                            "\"fixarium-cli help COMMAND\" or \"fixarium-cli COMMAND --help\" shows a command's arguments and\n"
                            "options; \"fixarium-cli --version\" shows the program version and the data version.\n")
           + QLatin1String(kExitStatusText) + u'\n';
}

QString VersionText()
{
    // The data version is turned into a Money from its raw value and printed with two decimal
    // places.
    return QStringLiteral("fixarium-cli (Fixarium Pro) %1\nData version %2\n")
        .arg(ProgramVersion(), Money::fromRaw(kCurrentDataVersion).toPlain(2));
}

} // namespace fx::cli
