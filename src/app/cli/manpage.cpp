// The manual page of fixarium-cli, written from the same specs as its help.
#include "clidocs.h"
#include "commands.h"
#include "roff.h"

#include "store/folders.h"

namespace fx::cli {
namespace {

// Each command becomes a .SS subsection: its synopsis, its summary with a full stop added, its
// details when it has any, then its arguments and options. All of it passes through Roff.
QString commandSection(const CommandSpec &command)
{
    QString out = QStringLiteral(".SS\n") + Roff(Synopsis(command)) + QStringLiteral("\n");
    out += Roff(QLatin1String(command.summary) + u'.') + u'\n';
    // A command without details has a null pointer here, which is skipped rather than printed.
    if (command.details)
        out += Roff(QLatin1String(command.details)) + u'\n';
    return out + RoffArgumentsAndOptions(command);
}

} // namespace

QString ManPageEnding(const QString &program)
{
    QStringList others;
    // The See Also list names the other two of the three pages and leaves out the program's own;
    // for fixarium-cli it gives fixarium and stsconvert.
    for (const char *page : {"fixarium", "fixarium-cli", "stsconvert"}) {
        if (program != QLatin1String(page))
            others << QStringLiteral(".BR ") + QString::fromLatin1(page).replace(u'-', QStringLiteral("\\-")) + QStringLiteral(" (1)");
    }
    // The entries are joined with a comma and a line break, and the last one ends with a newline.
    return QStringLiteral(
        ".SH FILES\n"
        ".TP\n"
        ".I share/fixarium\\-pro/Application Data\n"
        "The template of new company files and the report catalogue.\n"
        ".TP\n"
        ".I share/fixarium\\-pro/Help/FixariumUserGuide.pdf\n"
        "The user guide.\n"
        ".TP\n"
        ".I ~/Documents/Fixarium Pro\n"
        "The user's asset files and backups.\n"
        ".SH SEE ALSO\n")
        + others.join(QStringLiteral(",\n")) + u'\n';
}

QString ManPage()
{
    // %1 takes ProgramVersion() in the fourth field of the .TH header; the date field is left
    // empty.
    QString out = QStringLiteral(
        ".TH FIXARIUM-CLI 1 \"\" \"Fixarium Pro %1\" \"User Commands\"\n"
        ".SH NAME\n"
        "fixarium-cli \\- Fixarium Pro's work on asset files without a window\n"
        ".SH SYNOPSIS\n"
        ".B fixarium-cli\n"
        ".I COMMAND\n"
        ".RI [ ARGUMENTS ]\n"
        ".RI [ OPTIONS ]\n"
        ".br\n"
        ".B fixarium-cli help\n"
        ".I COMMAND\n"
        ".br\n"
        ".B fixarium-cli\n"
        ".I COMMAND\n"
        ".B \\-\\-help\n"
        ".br\n"
        ".B fixarium-cli \\-\\-version\n"
        ".SH DESCRIPTION\n"
        ".B fixarium-cli\n"
        "runs the work of the desktop program Fixarium Pro on a company's asset file (an SQLite\n"
        "database, *.dat) without a window: new files, listings, assets, transactions, depreciation,\n"
        "reports and backups, through the same checks and with the same messages. Messages that the\n"
        "desktop program shows in a box are printed to standard error; results go to standard output.\n"
        ".PP\n"
        "Dates are given as YYYY\\-MM\\-DD or dd/mm/yyyy, amounts as plain decimals such as 1234.56.\n"
        "An option's value follows it as the next word or after an equals sign\n"
        "(\\fB\\-\\-to\\fR \\fI2016\\-06\\-30\\fR or \\fB\\-\\-to=\\fR\\fI2016\\-06\\-30\\fR); \\fB\\-\\-\\fR ends the options.\n"
        "A file the command cannot use is named with the reason: no such file, a folder, no permission\n"
        "to read or write it, in use by another program, not an asset file.\n"
        ".SH OPTIONS\n"
        ".TP\n"
        ".B \\-\\-help\n"
        "Shows the list of commands; after a command's name, or as \\fBhelp\\fR \\fICOMMAND\\fR, that command's\n"
        "arguments and options.\n"
        ".TP\n"
        ".B \\-\\-version\n"
        "Shows the program version and the data version of the asset files it writes.\n"
        ".SH COMMANDS\n")
                      .arg(ProgramVersion());
    // Sections follow kCommands, the same order help lists them.
    for (const CommandSpec *command : kCommands)
        out += commandSection(*command);
    // These exit statuses are fixed text here and are not derived from the commands' code.
    out += QStringLiteral(
        ".SH EXIT STATUS\n"
        ".TP\n"
        ".B 0\n"
        "The work was done.\n"
        ".TP\n"
        ".B 1\n"
        "The work was refused or failed; standard error says why.\n"
        ".TP\n"
        ".B 2\n"
        "A mistake in the command's words: an unknown command or option, a missing argument or value, a value\n"
        "that does not read. Standard error says what was wrong, followed by the command's usage.\n");
    return out + ManPageEnding(QStringLiteral("fixarium-cli"));
}

} // namespace fx::cli
