#pragma once

#include <QString>

class QWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// Opens the user guide (at the page of a help number when the viewer takes one); a missing
// guide is reported through the prompter.
void OpenUserGuide(Prompter &prompter, int helpNumber = 0);
// Opens a document or a web address with the desktop's default program.
bool OpenDocument(const QString &pathOrUrl);
// Makes F1 open the user guide at a help number while `widget` or a child has the focus.
void InstallHelpKey(QWidget *widget, Prompter &prompter, int helpNumber);

} // namespace fx::ui
