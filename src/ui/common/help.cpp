#include "ui/common/help.h"

#include "shell/session.h"
#include "store/prompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

namespace fx::ui {
namespace {

bool openOnDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

UrlOpener &currentOpener()
{
    static UrlOpener opener = openOnDesktop;
    return opener;
}

} // namespace

UrlOpener SetUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(currentOpener());
    currentOpener() = opener ? std::move(opener) : UrlOpener(openOnDesktop);
    return previous;
}

bool OpenUrl(const QUrl &url)
{
    return currentOpener()(url);
}

bool OpenDocument(const QString &pathOrUrl)
{
    return OpenUrl(pathOrUrl.contains(u"://") ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl));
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
    OpenUrl(url);
}

void OpenHelp(Prompter &prompter, HelpTopic topic)
{
    OpenUserGuide(prompter, HelpPageFor(topic));
}

void InstallHelpKey(QWidget *widget, std::function<void()> openHelp)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), widget);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, widget, std::move(openHelp));
}

} // namespace fx::ui
