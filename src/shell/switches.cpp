#include "shell/switches.h"

namespace fx {

StartupSwitches ParseSwitches(const QStringList &arguments)
{
    StartupSwitches s;
    for (const QString &a : arguments) {
        bool known = false;
        for (const ModeWord &mode : kModeWords) {
            if (a == QLatin1String(mode.word)) {
                s.*mode.flag = true;
                known = true;
            }
        }
        if (!known && a.size() >= 4 && a.right(4).toUpper() == u".DAT")
            s.fileToOpen = a;
    }
    return s;
}

} // namespace fx
