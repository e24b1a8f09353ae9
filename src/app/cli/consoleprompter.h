#pragma once

#include "store/prompter.h"

namespace fx::cli {

// The command line's prompter: messages go to standard error verbatim; questions take the
// answer given by the command's options (or the default); password entries come from
// --password options in order.
class ConsolePrompter : public Prompter
{
public:
    Answer answer = Answer::No;
    QStringList passwords;
    // Long work names each of its steps on standard error as it starts it.
    bool showProgress = false;

    // The --password options of a command, tried in the order given.
    void usePasswords(const QStringList &givenLastFirst);

    void message(const QString &text, MessageKind kind = MessageKind::Information) override;
    Answer question(const QString &text, Buttons buttons) override;
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial = {}) override;
    std::optional<QString> askPassword(const QString &prompt) override;
    void progressLabel(const QString &text) override;

private:
    bool m_fileWantsPasswordOption = false; // the prompts are the file's, answered by --password
    bool m_passwordTried = false;
};

} // namespace fx::cli
