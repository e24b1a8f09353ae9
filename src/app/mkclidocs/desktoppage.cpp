// The manual page of the desktop program fixarium.
#include "manpages.h"

#include "clidocs.h"
#include "roff.h"

#include "shell/switches.h"
#include "store/folders.h"

namespace fx {

// Builds fixarium(1) as roff text: fixed sections with the program version in the title line, one
// .TP paragraph per entry of kModeWords, a note on Qt's options, an example, and the shared ending
// from ManPageEnding.
QString DesktopManPage()
{
    using namespace fx::cli;
    // .arg fills the version into this first block before any mode word is added, so a % in a mode
    // word's text is never read as a placeholder.
    QString out = QStringLiteral(
        ".TH FIXARIUM 1 \"\" \"Fixarium Pro %1\" \"User Commands\"\n"
        ".SH NAME\n"
        "fixarium \\- Fixarium Pro, a fixed-asset register and depreciation ledger\n"
        ".SH SYNOPSIS\n"
        ".B fixarium\n"
        ".RI [ FILE ]\n"
        ".RI [ MODE \" ...]\"\n"
        ".SH DESCRIPTION\n"
        ".B fixarium\n"
        "is the desktop program of Fixarium Pro, the fixed-asset register of Australian businesses.\n"
        "One company's assets live in one asset file (an SQLite database, *.dat). The program\n"
        "depreciates every asset for the books and for tax, runs the tax pools, posts every\n"
        "transaction as double-entry journal lines, rolls the file into each new financial year,\n"
        "prints reports, imports, exports and backs up.\n"
        ".PP\n"
        "Without a file it starts at the welcome choices: open a file, create one with the\n"
        "assistant, or explore a sample company. Help and F1 open the user guide.\n"
        ".SH OPTIONS\n"
        ".TP\n"
        ".I FILE\n"
        "An asset file to open at once: an argument whose name ends in .dat, in any case.\n"
        "When several are given, the last is opened.\n"
        ".PP\n"
        "The mode words below switch on modes for support and special work. Each is written\n"
        "exactly as shown, in capitals; several may be given, in any order. Other arguments\n"
        "are ignored.\n")
                      .arg(ProgramVersion());
    // Each mode word is in bold and its meaning is the paragraph; both pass through Roff so
    // backslashes and leading dots stay text.
    for (const ModeWord &mode : kModeWords)
        out += QStringLiteral(".TP\n") + RoffBold(QLatin1String(mode.word)) + u'\n' + Roff(QLatin1String(mode.meaning)) + u'\n';
    // In this literal, \\- gives roff a minus sign, so the Qt option prints with a real dash.
    out += QStringLiteral(
        ".PP\n"
        "The program also takes the options every Qt program takes, such as\n"
        "\\fB\\-platform\\fR \\fIname\\fR (for example \\fB\\-platform xcb\\fR or \\fBwayland\\fR).\n"
        ".SH EXAMPLES\n"
        ".TP\n"
        "\\fBfixarium \"My Company.dat\" INSURANCE\\fR\n"
        "Opens My Company.dat with the insurance policy features.\n");
    return out + ManPageEnding(QStringLiteral("fixarium"));
}

} // namespace fx
