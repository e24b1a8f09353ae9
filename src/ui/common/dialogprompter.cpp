/*
 * Implements the program's Prompter with Qt dialogs. Each message, question and input runs as a
 * stack dialog through RunDialog, so a test runner can answer it. The parent is held by QPointer,
 * so it reads as null after the parent widget is destroyed. The progress window is the only object
 * kept between calls: progressBegin creates it, progressStep and progressLabel update it,
 * progressCancelled reads it, and progressEnd, also called by the destructor, deletes it.
 */
#include "ui/common/dialogprompter.h"

#include "ui/common/dialogrunner.h"
#include "ui/shell/passworddialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace fx::ui {

QString ProgramTitle()
{
    return QStringLiteral("Fixarium Pro");
}

DialogPrompter::DialogPrompter(QWidget *parent) : m_parent(parent) {}

DialogPrompter::~DialogPrompter()
{
    progressEnd();
}

void DialogPrompter::message(const QString &text, MessageKind kind)
{
    // Error gets the critical icon and Warning the warning icon; any other kind shows as
    // information.
    const auto icon = kind == MessageKind::Error     ? QMessageBox::Critical
                      : kind == MessageKind::Warning ? QMessageBox::Warning
                                                     : QMessageBox::Information;
    QMessageBox box(icon, ProgramTitle(), text, QMessageBox::Ok, m_parent);
    RunDialog(box);
}

Answer DialogPrompter::question(const QString &text, Buttons buttons)
{
    return titledQuestion(ProgramTitle(), text, buttons);
}

Answer DialogPrompter::titledQuestion(const QString &title, const QString &text, Buttons buttons)
{
    QMessageBox::StandardButtons standard;
    switch (buttons) {
    case Buttons::Ok:
        standard = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(QMessageBox::Question, title, text, standard, m_parent);
    // Any result other than Ok, Yes or No counts as Cancel, for example closing the box with
    // Escape.
    switch (RunDialog(box)) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> DialogPrompter::askText(const QString &title, const QString &prompt, const QString &initial)
{
    QInputDialog dialog(m_parent);
    // An empty title falls back to the program's caption.
    dialog.setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // A rejected dialog gives nullopt, so cancelling differs from accepting an empty text.
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> DialogPrompter::askPassword(const QString &prompt)
{
    // The password is asked on the login page of the passwords dialog, with the prompt passed
    // through to it.
    SetUpPasswordsDialog dialog(SetUpPasswordsDialog::Page::Login, prompt, m_parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

void DialogPrompter::progressBegin(const QString &text, int steps)
{
    // Any window left from earlier work is removed first, so at most one progress window exists.
    progressEnd();
    // Cancel only for work that offered it; that work stops at its next step and rolls back.
    m_progressCancellable = cancelOffered();
    // An empty cancel text leaves the window without a Cancel button.
    m_progress = new QProgressDialog(text, m_progressCancellable ? QStringLiteral("Cancel") : QString(), 0, steps, m_parent);
    m_progress->setWindowTitle(ProgramTitle());
    m_progress->setWindowModality(Qt::ApplicationModal);
    // The window appears only if the work lasts longer than 300 ms.
    m_progress->setMinimumDuration(300);
    m_progress->setValue(0);
    m_progressCaption = text;
}

void DialogPrompter::progressStep(int done)
{
    if (!m_progress)
        return;
    // Pumping events lets the window repaint during long work and lets a press on Cancel register.
    m_progress->setValue(done);
    // The window is modal: with Cancel on it, the user's input can only reach that button.
    QApplication::processEvents(m_progressCancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool DialogPrompter::progressCancelled()
{
    // A cancel counts only for work that offered Cancel and only while the window exists.
    return m_progressCancellable && m_progress && m_progress->wasCanceled();
}

void DialogPrompter::progressLabel(const QString &text)
{
    if (!m_progress)
        return;
    // With a label of its own the window takes the caption as its title.
    m_progress->setWindowTitle(m_progressCaption);
    m_progress->setLabelText(text);
}

void DialogPrompter::progressEnd()
{
    if (m_progress) {
        // The window is closed before it is deleted, and the pointer is cleared, so later progress
        // calls see no window and return.
        m_progress->close();
        delete m_progress;
        m_progress = nullptr;
    }
}

} // namespace fx::ui
