#include "ui/common/help.h"

#include "shell/session.h"
#include "store/folders.h"
#include "store/prompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <QUrl>

namespace fx::ui {

bool OpenDocument(const QString &pathOrUrl)
{
    const QUrl url = pathOrUrl.contains(u"://") ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void OpenUserGuide(Prompter &prompter, int helpNumber)
{
    const QString guide = UserGuidePath();
    if (!QFileInfo::exists(guide)) {
        prompter.message(MissingFileMessage(guide), MessageKind::Warning);
        return;
    }
    QUrl url = QUrl::fromLocalFile(guide);
    if (helpNumber > 0)
        url.setFragment(QStringLiteral("page=%1").arg(HelpPageFor(helpNumber)));
    QDesktopServices::openUrl(url);
}

void InstallHelpKey(QWidget *widget, Prompter &prompter, int helpNumber)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), widget);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, widget, [&prompter, helpNumber] { OpenUserGuide(prompter, helpNumber); });
}

} // namespace fx::ui
