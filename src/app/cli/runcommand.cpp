/*
 * Dispatches fixarium-cli's words to a command spec. RunCommand deals with help and version words
 * first. FindCommand then picks the command whose name is the longest prefix of the words, and
 * runSpec reads the remaining words into Args and runs the command. Words that start a group of
 * commands but name no whole command get a message listing the next words that would fit. Mistakes
 * print on standard error with kExitUsage, help prints on standard output with kExitDone, and
 * exceptions from a command become kExitFailed.
 */
#include "runcommand.h"

#include "cliargs.h"
#include "commands.h"

#include "usecases/actionguard.h"

#include <cstdio>

namespace fx::cli {
namespace {

const QString kHelpHint = QStringLiteral("Run \"fixarium-cli --help\" for the list of commands.");

void print(FILE *out, const QString &text)
{
    std::fputs(text.toUtf8().constData(), out);
}

bool startsWith(const QStringList &words, const QStringList &prefix)
{
    // An empty prefix is no match, so CommandsStartingWith with no words finds nothing; printHelp
    // deals with empty words before it gets there.
    if (prefix.isEmpty() || words.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (words[i] != prefix[i])
            return false;
    }
    return true;
}

bool isHelpWord(const QString &word)
{
    return word == u"--help" || word == u"-h";
}

int usageMistake(const QString &what, const QString &usage)
{
    print(stderr, what + u'\n' + usage);
    return kExitUsage;
}

// "add, header or show"
QString choices(const std::vector<const CommandSpec *> &specs, qsizetype wordIndex)
{
    // Takes the word at wordIndex from each spec that has one, keeping first-seen order and
    // dropping repeats. For "asset add", "asset show", "asset add" and index 1, the result is "add
    // or show".
    QStringList names;
    for (const CommandSpec *s : specs) {
        const QStringList words = s->words();
        if (words.size() > wordIndex && !names.contains(words[wordIndex]))
            names << words[wordIndex];
    }
    return JoinWords(names, QStringLiteral("or"));
}

QString synopses(const std::vector<const CommandSpec *> &specs)
{
    QString out;
    for (const CommandSpec *s : specs)
        out += (out.isEmpty() ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + Synopsis(*s) + u'\n';
    return out;
}

// help WORDS: every command whose name starts with them.
int printHelp(const QStringList &words)
{
    if (words.isEmpty()) {
        print(stdout, Overview());
        return kExitDone;
    }
    const std::vector<const CommandSpec *> specs = CommandsStartingWith(words);
    if (specs.empty()) {
        print(stderr, QStringLiteral("Unknown command \"%1\". %2\n").arg(words.join(u' '), kHelpHint));
        return kExitUsage;
    }
    print(stdout, Help(specs));
    return kExitDone;
}

int runSpec(const CommandSpec &command, const QStringList &arguments)
{
    try {
        const Args args(arguments, command);
        // Help asked for among a command's arguments lists every command whose name starts with
        // this command's words, not just this one.
        if (args.helpWanted())
            return printHelp(command.words());
        return command.run(args);
    } catch (const UsageError &e) {
        return usageMistake(e.message(), Usage(command));
    } catch (const std::exception &e) {
        // The last line of defence behind the use cases' guard: the unit of work that
        // failed has rolled back; its reason is the message.
        std::fprintf(stderr, "%s\n", e.what());
        return kExitFailed;
    } catch (...) {
        std::fprintf(stderr, "%s\n", qPrintable(EscapedErrorText(QStringLiteral("an unexpected error"))));
        return kExitFailed;
    }
}

} // namespace

const CommandSpec *FindCommand(const QStringList &words, qsizetype *taken)
{
    const CommandSpec *best = nullptr;
    qsizetype bestSize = 0;
    for (const CommandSpec *command : kCommands) {
        const QStringList name = command->words();
        // Keeps the longest name whose words all lead the given words; for "asset add X", a
        // command "asset add" beats one named "asset".
        if (name.size() > bestSize && startsWith(words, name)) {
            best = command;
            bestSize = name.size();
        }
    }
    if (taken)
        *taken = bestSize;
    return best;
}

std::vector<const CommandSpec *> CommandsStartingWith(const QStringList &words)
{
    std::vector<const CommandSpec *> out;
    for (const CommandSpec *command : kCommands) {
        if (startsWith(command->words(), words))
            out.push_back(command);
    }
    return out;
}

bool CommandNeedsGui(const QStringList &words)
{
    const CommandSpec *command = FindCommand(words);
    return command && command->needsGui;
}

int RunCommand(const QStringList &words)
{
    if (words.isEmpty())
        return usageMistake(QStringLiteral("No command given."), Overview());
    const QString &first = words.first();
    // Only "help" takes the following words as the command to describe; --help or -h counts here
    // only as the first word.
    if (first == u"help")
        return printHelp(words.mid(1));
    if (isHelpWord(first))
        return printHelp({});
    if (first == u"--version") {
        print(stdout, VersionText());
        return kExitDone;
    }
    // Any other word with a leading dash is an unknown option; no usage follows the message
    // because no command was named.
    if (first.startsWith(u'-'))
        return usageMistake(QStringLiteral("Unknown option %1. %2").arg(first, kHelpHint), QString());

    qsizetype taken = 0;
    if (const CommandSpec *command = FindCommand(words, &taken))
        return runSpec(*command, words.mid(taken));

    // The first word of a command with several kinds ("asset add", "asset show").
    const std::vector<const CommandSpec *> group = CommandsStartingWith({first});
    if (group.empty())
        return usageMistake(QStringLiteral("Unknown command \"%1\". %2").arg(first, kHelpHint), QString());
    // "asset --help" gives the help of every command in the group.
    if (words.size() > 1 && isHelpWord(words[1]))
        return printHelp({first});
    // With only the group word, the message asks what to do; otherwise it names both words, as in
    // "Unknown command "asset remove": use add or show." when the group has add and show.
    const QString mistake = words.size() < 2
                                ? QStringLiteral("Say what to do: %1.").arg(choices(group, 1))
                                : QStringLiteral("Unknown command \"%1 %2\": use %3.").arg(first, words[1], choices(group, 1));
    return usageMistake(mistake, synopses(group));
}

} // namespace fx::cli
