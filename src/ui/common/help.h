#pragma once

#include "store/userguide.h"

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// Opens the user guide at a page (the page goes to the viewer as "#page=N"); a missing guide
// is reported through the prompter, and so is a guide no program can show: the user may copy
// its path or open its folder.
void OpenUserGuide(Prompter &prompter, int page = 1);
// The question asked when no program could show the guide at `guide`.
QString GuideNotOpenedMessage(const QString &guide);
// Context help: the user guide at the section of the topic.
void OpenHelp(Prompter &prompter, HelpTopic topic);
// Opens a document or a web address with the desktop's default program.
bool OpenDocument(const QString &pathOrUrl);
// Makes F1 run `openHelp` while `widget` or a child has the focus.
void InstallHelpKey(QWidget *widget, std::function<void()> openHelp);

// Everything the program opens on the desktop goes through one opener: the desktop's own
// (QDesktopServices) unless a test puts another in its place; an empty one puts the desktop's
// back. Returns the one it replaced.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl &url);

} // namespace fx::ui
