#pragma once

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace fx::ui {

// The frame the program's wizards share: a heading band with the page title and a line under
// it, the page stack, a rule, and the buttons Back, Next, Finish and Cancel on the right.
struct WizardFrame
{
    QLabel *title = nullptr;
    QLabel *step = nullptr;
    QStackedWidget *stack = nullptr;
};

// Lays the frame out on the dialog around the four buttons (which it does not connect; Next
// is the default button). The caller adds the pages to the stack.
WizardFrame LayOutWizard(QDialog &dialog, QPushButton *back, QPushButton *next, QPushButton *finish, QPushButton *cancel);

} // namespace fx::ui
