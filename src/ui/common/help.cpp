/*
 * Sends every desktop open (documents, web addresses, the user guide and its folder) through one
 * replaceable opener held in a function-local static. SetUrlOpener swaps that opener, and OpenUrl
 * calls whichever one is current. OpenUserGuide adds a page fragment to the guide's file address;
 * if opening fails, it asks through the prompter whether to copy the path or open the folder.
 * InstallHelpKey ties F1 to a callback for one widget subtree.
 */
#include "ui/common/help.h"

#include "shell/session.h"
#include "store/prompter.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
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
    // Initialised on first use, so the desktop opener is in place before any SetUrlOpener call.
    static UrlOpener opener = openOnDesktop;
    return opener;
}

} // namespace

UrlOpener SetUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(currentOpener());
    // Calling an empty std::function throws, so an empty replacement puts the desktop opener back
    // instead.
    currentOpener() = opener ? std::move(opener) : UrlOpener(openOnDesktop);
    return previous;
}

bool OpenUrl(const QUrl &url)
{
    return currentOpener()(url);
}

bool OpenDocument(const QString &pathOrUrl)
{
    // Text with a scheme separator is taken as a URL; anything else is taken as a local path.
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
    // Page 1 or lower gets no fragment; page 7 gives "#page=7".
    if (page > 1)
        url.setFragment(QStringLiteral("page=%1").arg(page));
    if (OpenUrl(url))
        return;
    // No program shows the guide (no PDF viewer): say so and give the user its path.
    const Answer answer = prompter.question(GuideNotOpenedMessage(guide), Buttons::YesNoCancel);
    // Cancel, or any other answer, does nothing further.
    if (answer == Answer::Yes) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(QDir::toNativeSeparators(guide));
    } else if (answer == Answer::No) {
        const QString folder = QFileInfo(guide).absolutePath();
        if (!OpenUrl(QUrl::fromLocalFile(folder)))
            prompter.message(QStringLiteral("The folder could not be opened either. The user guide is:\n") +
                                 QDir::toNativeSeparators(guide),
                             MessageKind::Warning);
    }
}

QString GuideNotOpenedMessage(const QString &guide)
{
    return QStringLiteral("The user guide could not be opened: no program to show PDF files is set up on this computer.\n\n"
                          "The guide is:\n%1\n\n"
                          "Yes copies its path to the clipboard, No opens its folder.")
        .arg(QDir::toNativeSeparators(guide));
}

void OpenHelp(Prompter &prompter, HelpTopic topic)
{
    OpenUserGuide(prompter, HelpPageFor(topic));
}

void InstallHelpKey(QWidget *widget, std::function<void()> openHelp)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), widget);
    // Limits F1 to this widget and its children, so each window can install its own help key.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, widget, std::move(openHelp));
}

} // namespace fx::ui
