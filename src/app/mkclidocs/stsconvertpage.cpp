// The manual page of stsconvert, the upgrade assistant of files of data version 2.4.
#include "manpages.h"

#include "batchmode.h"
#include "clidocs.h"
#include "roff.h"
#include "usage.h"

#include "store/folders.h"

namespace fx {

// Builds stsconvert(1) from a fixed description of the assistant and of --batch. The OPTIONS
// section is made from the batch command's spec by RoffArgumentsAndOptions, followed by fixed
// notes on the method numbers and the exit statuses, and the ending from ManPageEnding.
QString StsconvertManPage()
{
    using namespace fx::cli;
    // The spec of the batch mode, so the OPTIONS list comes from the same table of arguments and
    // options as the batch parser.
    const CommandSpec &batch = BatchConversionCommand();
    // Only this first block carries %1; the later blocks are appended without .arg, so nothing in
    // them can be taken for a placeholder.
    QString out = QStringLiteral(
        ".TH STSCONVERT 1 \"\" \"Fixarium Pro %1\" \"User Commands\"\n"
        ".SH NAME\n"
        "stsconvert \\- converts Fixarium Pro files of data version 2.4 to 3.11\n"
        ".SH SYNOPSIS\n"
        ".B stsconvert\n"
        ".br\n"
        ".B stsconvert \\-\\-batch\n"
        ".I SOURCE NEWFILE\n"
        ".RI [ OPTIONS ]\n"
        ".SH DESCRIPTION\n"
        ".B stsconvert\n")
                      .arg(ProgramVersion());
    out += QStringLiteral(
        "converts a company file written before the simplified-tax (STS) rules, of data\n"
        "version 2.4 (or 2.1 to 2.3), which Fixarium Pro refuses to open, into a new file of\n"
        "data version 3.11. The program opens the new file like any older file and upgrades\n"
        "it to the current version. The file converted is only read and\n"
        "never changed.\n"
        ".PP\n"
        "Without arguments it is an assistant in a window. It asks for the file to convert (a\n"
        "Jet file of the original program or an SQLite company file) and for the name of a new\n"
        "file and, when the file's current year is under the STS rules, for the business type\n"
        "(STS or Non STS), the pool settings, the effective lives of groups and assets, the old\n"
        "long-life assets that go into the Long Life pool and the small assets of the year that\n"
        "are fully depreciated. Finish converts the new file in one unit of work; Cancel deletes\n"
        "it, and a conversion that fails removes it and says which part failed.\n"
        ".PP\n"
        "With \\fB\\-\\-batch\\fR it runs the same conversion without the window: the options answer\n"
        "the assistant's pages along the route the file takes, and what the assistant refuses is\n"
        "refused with its message. An option for a page the route does not show is refused. The\n"
        "rate options give a pool's rates in order, one per option. On success the new file's\n"
        "name is printed.\n"
        ".SH OPTIONS\n");
    // One .TP paragraph per argument and then per option of the batch spec; RoffOptionTag makes
    // each option tag, with its value placeholder and " ..." for repeatable options.
    out += RoffArgumentsAndOptions(batch);
    // The three statuses written here have the same values as kExitDone, kExitFailed and
    // kExitUsage.
    out += QStringLiteral(
        ".PP\n"
        "The methods of \\fB\\-\\-asset\\-method\\fR are 0 Diminishing Value, 1 Prime Cost and\n"
        "2 Non Depreciable.\n"
        ".SH EXIT STATUS\n"
        "In batch mode:\n"
        ".TP\n"
        ".B 0\n"
        "The file was converted.\n"
        ".TP\n"
        ".B 1\n"
        "The conversion was refused or failed; the new file is not left behind.\n"
        ".TP\n"
        ".B 2\n"
        "A mistake in the options; standard error says what was wrong, followed by the usage.\n");
    return out + ManPageEnding(QStringLiteral("stsconvert"));
}

} // namespace fx
