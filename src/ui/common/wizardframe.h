#pragma once

#include <QDialog>
#include <QPushButton>

class QLabel;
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

// A dialog laid out in the wizard frame. The wizard builds the frame round its pages with
// buildFrame and connects the buttons; the accessors serve keyboard order and tests.
class WizardDialog : public QDialog
{
public:
    using QDialog::QDialog;

    QPushButton *backButton() const { return m_frame.back; }
    QPushButton *nextButton() const { return m_frame.next; }
    QPushButton *finishButton() const { return m_frame.finish; }
    QPushButton *cancelButton() const { return m_frame.cancel; }

protected:
    void buildFrame(QWidget *pages, bool withHelp = false) { m_frame = BuildWizardFrame(this, pages, withHelp); }
    // Back, Next, Finish and Cancel call the wizard's goBack, goNext, finish and cancelWizard.
    template<typename Wizard>
    void connectButtons(Wizard *wizard)
    {
        connect(m_frame.back, &QPushButton::clicked, wizard, &Wizard::goBack);
        connect(m_frame.next, &QPushButton::clicked, wizard, &Wizard::goNext);
        connect(m_frame.finish, &QPushButton::clicked, wizard, &Wizard::finish);
        connect(m_frame.cancel, &QPushButton::clicked, wizard, &Wizard::cancelWizard);
    }
    // Enter presses Finish on the last page (when it is enabled) and Next before it.
    void setDefaultButtonFor(bool lastPage)
    {
        m_frame.finish->setDefault(lastPage && m_frame.finish->isEnabled());
        m_frame.next->setDefault(!m_frame.finish->isDefault());
    }

    WizardFrame m_frame;
};

} // namespace fx::ui
