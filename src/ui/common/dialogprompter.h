#pragma once

#include "store/prompter.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace fx::ui {

// The desktop program's prompter: message boxes, questions, input dialogs and a progress
// window, all modal to the given parent.
class DialogPrompter : public Prompter
{
public:
    explicit DialogPrompter(QWidget *parent = nullptr);
    ~DialogPrompter() override;

    void message(const QString &text, MessageKind kind = MessageKind::Information) override;
    Answer question(const QString &text, Buttons buttons) override;
    Answer titledQuestion(const QString &title, const QString &text, Buttons buttons) override;
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial = {}) override;
    std::optional<QString> askPassword(const QString &prompt) override;
    void progressBegin(const QString &text, int steps) override;
    void progressStep(int done) override;
    void progressLabel(const QString &text) override;
    void progressEnd() override;
    bool progressCancelled() override;

private:
    QPointer<QWidget> m_parent;
    QProgressDialog *m_progress = nullptr;
    QString m_progressCaption;
    bool m_progressCancellable = false;
};

// The caption of the program's message boxes.
QString ProgramTitle();

} // namespace fx::ui
