#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace fx::ui {

// The dialog the program's wizards share: a heading band with the page title and a line under
// it, the page stack, a rule, and the buttons Back, Next, Finish and Cancel on the right (Next
// is the default button). The buttons call the wizard's own goBack, goNext, finish and
// cancelWizard; the wizard adds its pages to the stack.
class WizardDialog : public QDialog
{
    Q_OBJECT

public:
    struct ButtonCaptions
    {
        QString back;
        QString next;
        QString finish;
        QString cancel;
    };

    virtual void goNext() = 0;
    virtual void goBack() = 0;
    virtual void finish() = 0;
    virtual void cancelWizard() = 0;

    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *finishButton() const { return m_finish; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    WizardDialog(const ButtonCaptions &captions, QWidget *parent);

    QLabel *m_title = nullptr;
    QLabel *m_step = nullptr; // a line under the title
    QStackedWidget *m_stack = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace fx::ui
