#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace fx::cli {

class Args;

// One option of a command. The parser, the help, the manual page and the shell completion are
// all made from these, so an option exists exactly as it is described here.
struct OptionSpec
{
    enum Trait : unsigned {
        Optional = 0,
        Required = 1,   // the command refuses to run without it
        OneOf = 2,      // exactly one of the command's OneOf options must be given
        Repeatable = 4, // may be given several times; each value counts
    };

    const char *name;              // without the leading dashes
    const char *value;             // the value's placeholder ("DATE", or choices "daily|monthly"); nullptr for a switch
    const char *meaning;           // one line: what it does
    const char *fallback = nullptr; // what applies when it is not given, when that is worth saying
    unsigned traits = Optional;

    bool takesValue() const { return value != nullptr; }
    bool has(Trait trait) const { return (traits & trait) != 0; }
    QString dashed() const { return QStringLiteral("--") + QLatin1String(name); }
    // "--to DATE", "--param NAME=VALUE ..."
    QString label() const;
    // The meaning with the default and "(required)" where they apply: the option's help line.
    QString description() const;
};

// One positional argument of a command, such as FILE or TITLE.
struct ArgumentSpec
{
    const char *name;    // the placeholder shown in the usage
    const char *meaning; // one line
};

// One command of fixarium-cli: its words ("asset add"), what it takes and what runs it. The run
// function gets the arguments already read by this description; it returns the exit status (0 done,
// 1 refused or failed) and throws UsageError for a mistake in the words (status 2).
struct CommandSpec
{
    const char *name;
    const char *summary; // one line for the command list
    std::vector<ArgumentSpec> arguments;
    std::vector<OptionSpec> options;
    int (*run)(const Args &args);
    const char *details = nullptr; // a paragraph for the help and the manual page
    bool needsGui = false;         // lays out text (reports): runs under a GUI application without a display

    QStringList words() const { return QString::fromLatin1(name).split(u' '); }
    const OptionSpec *option(const QString &name) const;
    bool hasOptionalOptions() const;
};

// Words as a sentence lists them: "a, b and c" (or "a, b or c" with `last` "or").
QString JoinWords(const QStringList &words, const QString &last);

// The exit statuses, as help and the manual page state them.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr char kExitStatusText[] = "Exit status: 0 done, 1 refused or failed, 2 bad arguments.";

// "fixarium-cli info FILE [OPTIONS]": the command's words, its arguments and required options.
QString Synopsis(const CommandSpec &command);
// The synopsis and one line per argument and option: what a mistake prints after saying what
// was wrong.
QString Usage(const CommandSpec &command);
// What --help prints for the commands: synopsis, summary, details, arguments and options, exit status.
QString Help(const std::vector<const CommandSpec *> &specs);
// What fixarium-cli --help prints: how to call it and the list of commands.
QString Overview();
// The program version and the data version of the files it writes.
QString VersionText();

} // namespace fx::cli
