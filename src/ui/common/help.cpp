#include "ui/common/help.h"

#include "store/folders.h"
#include "store/prompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace fx::ui {

void ShowHelp(int helpNumber, Prompter &prompter)
{
    const QString guide = UserGuidePath();
    if (!QFileInfo::exists(guide)) {
        prompter.message(QStringLiteral("The user guide was not found at %1. Reinstall the program to restore it.").arg(guide),
                         MessageKind::Warning);
        return;
    }
    QUrl url = QUrl::fromLocalFile(guide);
    url.setFragment(QStringLiteral("page=%1").arg(HelpPageFor(helpNumber)));
    if (!QDesktopServices::openUrl(url))
        QDesktopServices::openUrl(QUrl::fromLocalFile(guide));
}

} // namespace fx::ui
