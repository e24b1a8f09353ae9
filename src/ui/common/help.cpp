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

void OpenUserGuide(Prompter &prompter, int page)
{
    const QString guide = UserGuidePath();
    if (!QFileInfo::exists(guide)) {
        prompter.message(MissingFileMessage(guide), MessageKind::Warning);
        return;
    }
    QUrl url = QUrl::fromLocalFile(guide);
    if (page > 1)
        url.setFragment(QStringLiteral("page=%1").arg(page));
    QDesktopServices::openUrl(url);
}

void OpenHelp(Prompter &prompter, int helpNumber)
{
    OpenUserGuide(prompter, HelpPageFor(helpNumber));
}

void InstallHelpKey(QWidget *widget, std::function<void()> openHelp)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), widget);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, widget, std::move(openHelp));
}

} // namespace fx::ui
