#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// Opens the user guide at a page (when the viewer takes one); a missing guide is reported
// through the prompter.
void OpenUserGuide(Prompter &prompter, int page = 1);
// Context help: the user guide at the page of a view's help number.
void OpenHelp(Prompter &prompter, int helpNumber);
// Opens a document or a web address with the desktop's default program.
bool OpenDocument(const QString &pathOrUrl);
// Makes F1 run `openHelp` while `widget` or a child has the focus.
void InstallHelpKey(QWidget *widget, std::function<void()> openHelp);

} // namespace fx::ui
