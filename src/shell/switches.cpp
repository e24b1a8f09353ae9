#include "shell/switches.h"

namespace fx {

StartupSwitches ParseSwitches(const QStringList &arguments)
{
    StartupSwitches s;
    for (const QString &a : arguments) {
        if (a == u"DEBUG")
            s.debug = true;
        else if (a == u"MAINTENANCE")
            s.maintenance = true;
        else if (a == u"TESMOOR")
            s.tesmoor = true;
        else if (a == u"SKIP_WEB_UPDATE_DOWNLOAD")
            s.skipWebUpdateDownload = true;
        else if (a == u"INSURANCE")
            s.insurance = true;
        else if (a.size() >= 4 && a.right(4).toUpper() == u".DAT")
            s.fileToOpen = a;
    }
    return s;
}

} // namespace fx
