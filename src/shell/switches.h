#pragma once

#include <QString>
#include <QStringList>

namespace fx {

// The words the desktop program understands on its command line. Each word is compared
// exactly (case-sensitive); several may be given in any order.
struct StartupSwitches
{
    bool debug = false;                 // "DEBUG": show the SQL of reports and text exports first
    bool maintenance = false;           // "MAINTENANCE": the Maintenance menu
    bool tesmoor = false;               // "TESMOOR": the maker's support menu
    bool skipWebUpdateDownload = false; // "SKIP_WEB_UPDATE_DOWNLOAD"
    bool insurance = false;             // "INSURANCE": insurance policy features
    QString fileToOpen;                 // the last path whose extension, upper-cased, is ".DAT"
};

// One mode word: the word, the flag it sets and what that does. The parser and the manual page
// fixarium(1) are both made from these.
struct ModeWord
{
    const char *word;
    bool StartupSwitches::*flag;
    const char *meaning; // one sentence
};

inline constexpr ModeWord kModeWords[] = {
    {"DEBUG", &StartupSwitches::debug,
     "Debug mode: a report or a text export shows its SQL query, which may be changed, before it runs."},
    {"MAINTENANCE", &StartupSwitches::maintenance,
     "Maintenance mode: the Maintenance menu (Fix LVP Assets), File > Import > Book OWDV, and the "
     "deletion of assets entered in earlier years."},
    {"TESMOOR", &StartupSwitches::tesmoor,
     "Support mode: the maker's support menu (Depreciation Testing, Check for updates)."},
    {"SKIP_WEB_UPDATE_DOWNLOAD", &StartupSwitches::skipWebUpdateDownload,
     "The program update window's Download button closes it without fetching anything."},
    {"INSURANCE", &StartupSwitches::insurance,
     "Insurance mode: insurance policies in place of the custom lists, and the insurance reports "
     "and to-do items."},
};

// Reads the switches from the program's arguments (without the program name).
StartupSwitches ParseSwitches(const QStringList &arguments);

} // namespace fx
