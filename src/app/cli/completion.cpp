// The bash completion of fixarium-cli, written from the same specs as its help.
#include "clidocs.h"
#include "commands.h"

#include <algorithm>

namespace fx::cli {
namespace {

// What a placeholder completes to. Choices ("daily|monthly") complete to their words.
QString kindOfPlaceholder(const QString &placeholder)
{
    // Named placeholders map to the kinds the script's _fixarium_cli_complete handles: assetfile
    // completes *.dat files, zip completes *.zip, file completes any file and title completes
    // report titles.
    static const struct
    {
        const char *placeholder;
        const char *kind;
    } kinds[] = {
        {"FILE", "assetfile"}, {"NEWFILE", "file"}, {"OUT", "file"}, {"ZIP", "zip"}, {"TITLE", "title"},
    };
    for (const auto &k : kinds) {
        if (placeholder == QLatin1String(k.placeholder))
            return QLatin1String(k.kind);
    }
    // A placeholder with a bar and no equals sign is a list of choices: "large|small" becomes
    // "words:large small", which the script completes with compgen -W. Anything else that is not
    // in the table yields an empty kind, which completes nothing.
    if (placeholder.contains(u'|') && !placeholder.contains(u'='))
        return QStringLiteral("words:") + QString(placeholder).replace(u'|', u' ');
    return {};
}

QString quoted(const QString &words)
{
    // Single quotes keep the words as one shell word in the generated script; the words are not
    // escaped, so they must hold no single quote.
    return u'\'' + words + u'\'';
}

QStringList firstWords()
{
    QStringList words;
    // Each first word is kept once, in kCommands order, so "balancing" and "balancing settle" give
    // a single "balancing".
    for (const CommandSpec *command : kCommands) {
        const QString first = command->words().first();
        if (!words.contains(first))
            words << first;
    }
    return words;
}

QStringList subcommands(const QString &first)
{
    QStringList subs;
    // The result includes the one-word command itself; only names with a second word add to the
    // list, so "balancing" yields "settle".
    for (const CommandSpec *command : CommandsStartingWith({first})) {
        const QStringList words = command->words();
        if (words.size() > 1)
            subs << words[1];
    }
    return subs;
}

// The case branch of one command: its options, the options that take a value, the kinds of
// its arguments and the completion of each option value.
QString commandBranch(const CommandSpec &command)
{
    QStringList options, valued, kinds, valueCases;
    for (const OptionSpec &o : command.options) {
        options << o.dashed();
        // Flags join only options. valued lists the options whose next word is a value, and the
        // script skips that word when it counts arguments.
        if (!o.takesValue())
            continue;
        valued << o.dashed();
        const QString kind = kindOfPlaceholder(QLatin1String(o.value));
        // Only options whose placeholder has a kind get a case on $prev. Either way, the script's
        // later valued check returns before any argument completion.
        if (!kind.isEmpty())
            valueCases << QStringLiteral("            %1) _fixarium_cli_complete %2 ;;\n").arg(o.dashed(), quoted(kind));
    }
    // --help is offered to every command, though no spec lists it.
    options << QStringLiteral("--help");
    // The script indexes kinds by argument position; an argument with no kind gives '' and
    // completes nothing.
    for (const ArgumentSpec &a : command.arguments)
        kinds << quoted(kindOfPlaceholder(QLatin1String(a.name)));
    // For rollover this writes 'rollover') with options='--business … --help', valued='--business
    // --exclude-from-pool …' and kinds=('assetfile'). A two-word name such as 'balancing settle'
    // matches because the group code has already appended the second word to $command.
    QString branch = QStringLiteral("    %1)\n        options=%2\n        valued=%3\n        kinds=(%4)\n")
                         .arg(quoted(QLatin1String(command.name)), quoted(options.join(u' ')), quoted(valued.join(u' ')),
                              kinds.join(u' '));
    if (!valueCases.isEmpty())
        branch += QStringLiteral("        case $prev in\n") + valueCases.join(QString()) + QStringLiteral("        esac\n");
    return branch + QStringLiteral("        ;;\n");
}

} // namespace

// The script is built from the specs: one case per command group for the second word, one for
// help's third word and one branch per command. These are spliced into a fixed bash template.
QString BashCompletion()
{
    const QStringList first = firstWords();
    QString groups;     // commands whose second word says which kind
    QString helpWords;  // the second words after "help FIRST"
    for (const QString &word : first) {
        const QStringList subs = subcommands(word);
        if (subs.isEmpty())
            continue;
        // Some first words are commands in their own right as well as group names, such as
        // "balancing".
        const bool headToo = FindCommand({word}) != nullptr;
        // After "help FIRST", the third word completes to that group's second words.
        helpWords += QStringLiteral("            %1) COMPREPLY=($(compgen -W %2 -- \"$cur\")) ;;\n").arg(word, quoted(subs.join(u' ')));
        // In this case the second word may be either the command's argument or a subcommand. At
        // position 2, also offers the subcommands beside the argument completion. If the second
        // word is a subcommand, it joins the command name and argument counting starts at 3.
        if (headToo) {
            // "balancing FILE" and "balancing settle FILE": the second word may be either.
            groups += QStringLiteral("    %1)\n"
                                     "        if ((COMP_CWORD == 2)); then also=%2; fi\n"
                                     "        case ${COMP_WORDS[2]} in %3) command+=\" ${COMP_WORDS[2]}\"; first=3 ;; esac\n"
                                     "        ;;\n")
                          .arg(word, quoted(subs.join(u' ')), subs.join(u'|'));
        } else {
            // A pure group offers only its subcommands at position 2. After that, its second word
            // always joins the command name.
            groups += QStringLiteral("    %1)\n"
                                     "        if ((COMP_CWORD == 2)); then\n"
                                     "            COMPREPLY=($(compgen -W %2 -- \"$cur\"))\n"
                                     "            return 0\n"
                                     "        fi\n"
                                     "        command+=\" ${COMP_WORDS[2]}\"; first=3\n"
                                     "        ;;\n")
                          .arg(word, quoted(subs.join(u' ')));
        }
    }
    QString branches;
    for (const CommandSpec *command : kCommands)
        branches += commandBranch(*command);

    // One arg() call fills the slots: %1 the first words plus help, --help and --version; %2 the
    // first words after help; %3 help's subcommand cases; %4 the group cases; %5 the command
    // branches. For "rollover --business large F", F is the first non-option word once large is
    // skipped, so it completes as kinds[0], an asset file.
    return QStringLiteral(
               "# bash completion for fixarium-cli, made from its usage texts when the program was built.\n"
               "\n"
               "# Files whose lower-case names match $1 (any file when empty), and folders.\n"
               "_fixarium_cli_files()\n"
               "{\n"
               "    local f\n"
               "    local -a names\n"
               "    mapfile -t names < <(compgen -f -- \"$cur\")\n"
               "    for f in \"${names[@]}\"; do\n"
               "        if [[ -z $1 || -d $f || ${f,,} == $1 ]]; then\n"
               "            COMPREPLY+=(\"$f\")\n"
               "        fi\n"
               "    done\n"
               "    compopt -o filenames 2>/dev/null\n"
               "}\n"
               "\n"
               "# The report titles of the catalogue the program finds (with the insurance reports when\n"
               "# --insurance is on the line).\n"
               "_fixarium_cli_titles()\n"
               "{\n"
               "    local program=${COMP_WORDS[0]/#\\~/$HOME} word=${cur#[\\\"\\']} type title rest\n"
               "    local -a extra=()\n"
               "    [[ \" ${COMP_WORDS[*]} \" == *' --insurance '* ]] && extra=(--insurance)\n"
               "    while IFS=$'\\t' read -r type title rest; do\n"
               "        [[ $title == \"$word\"* ]] && COMPREPLY+=(\"$title\")\n"
               "    done < <(\"$program\" reports \"${extra[@]}\" 2>/dev/null | tail -n +2)\n"
               "    # Quotes the blanks of the titles as for file names.\n"
               "    compopt -o filenames 2>/dev/null\n"
               "}\n"
               "\n"
               "_fixarium_cli_complete()\n"
               "{\n"
               "    case $1 in\n"
               "    assetfile) _fixarium_cli_files '*.dat' ;;\n"
               "    zip) _fixarium_cli_files '*.zip' ;;\n"
               "    file) _fixarium_cli_files '' ;;\n"
               "    title) _fixarium_cli_titles ;;\n"
               "    words:*) COMPREPLY+=($(compgen -W \"${1#words:}\" -- \"$cur\")) ;;\n"
               "    esac\n"
               "}\n"
               "\n"
               "_fixarium_cli()\n"
               "{\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
               "    COMPREPLY=()\n"
               "    if ((COMP_CWORD == 1)); then\n"
               "        COMPREPLY=($(compgen -W %1 -- \"$cur\"))\n"
               "        return 0\n"
               "    fi\n"
               "    local command=${COMP_WORDS[1]} first=2 also=''\n"
               "    case $command in\n"
               "    help)\n"
               "        if ((COMP_CWORD == 2)); then\n"
               "            COMPREPLY=($(compgen -W %2 -- \"$cur\"))\n"
               "        elif ((COMP_CWORD == 3)); then\n"
               "            case ${COMP_WORDS[2]} in\n"
               "%3"
               "            esac\n"
               "        fi\n"
               "        return 0\n"
               "        ;;\n"
               "%4"
               "    esac\n"
               "\n"
               "    local options valued\n"
               "    local -a kinds\n"
               "    case $command in\n"
               "%5"
               "    *) return 0 ;;\n"
               "    esac\n"
               "\n"
               "    # The value of an option.\n"
               "    if [[ \" $valued \" == *\" $prev \"* ]]; then\n"
               "        return 0\n"
               "    fi\n"
               "    if [[ $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
               "        return 0\n"
               "    fi\n"
               "    # Which argument this word is, the values of options skipped.\n"
               "    local i n=0\n"
               "    for ((i = first; i < COMP_CWORD; i++)); do\n"
               "        if [[ ${COMP_WORDS[i]} == --* ]]; then\n"
               "            [[ \" $valued \" == *\" ${COMP_WORDS[i]} \"* ]] && ((i++))\n"
               "        else\n"
               "            ((n++))\n"
               "        fi\n"
               "    done\n"
               "    [[ -n $also ]] && COMPREPLY+=($(compgen -W \"$also\" -- \"$cur\"))\n"
               "    _fixarium_cli_complete \"${kinds[n]}\"\n"
               "    return 0\n"
               "}\n"
               "complete -F _fixarium_cli fixarium-cli\n")
        .arg(quoted((first + QStringList{QStringLiteral("help"), QStringLiteral("--help"), QStringLiteral("--version")}).join(u' ')),
             quoted(first.join(u' ')), helpWords, groups,
             branches);
}

} // namespace fx::cli
