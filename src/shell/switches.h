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

// Reads the switches from the program's arguments (without the program name).
StartupSwitches ParseSwitches(const QStringList &arguments);

} // namespace fx
