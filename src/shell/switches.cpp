#include "shell/switches.h"

namespace fx {

StartupSwitches ParseSwitches(const QStringList &arguments)
{
    StartupSwitches s;
    for (const QString &a : arguments) {
        bool known = false;
        for (const SwitchSpec &spec : kSwitchSpecs) {
            if (a == QLatin1String(spec.word)) {
                s.*spec.flag = true;
                known = true;
            }
        }
        if (!known && a.size() >= 4 && a.right(4).toUpper() == u".DAT")
            s.fileToOpen = a;
    }
    return s;
}

} // namespace fx
