#pragma once

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace fx::ui {

// The frame the program's wizards share: a band with the page's title (and a line under it)
// over the pages, a rule, and the Back, Next, Finish and Cancel buttons (and Help when asked
// for), Next the default. The wizard connects the buttons itself.
struct WizardFrame
{
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;
    QPushButton *back = nullptr;
    QPushButton *next = nullptr;
    QPushButton *finish = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *help = nullptr;
};
WizardFrame BuildWizardFrame(QDialog *dialog, QWidget *pages, bool withHelp = false);

} // namespace fx::ui
