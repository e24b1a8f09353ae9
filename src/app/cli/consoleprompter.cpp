/*
 * Answers the core's prompts without any dialogue. Messages and progress go to standard error, and
 * questions get the preset answer. Text requests get nothing, and each password request takes the
 * next password stored by usePasswords.
 */
#include "consoleprompter.h"

#include <algorithm>
#include <cstdio>

namespace fx::cli {

void ConsolePrompter::usePasswords(const QStringList &givenLastFirst)
{
    passwords = givenLastFirst;
    // The list is reversed so that takeFirst hands the passwords out in the reverse of the order
    // passed in.
    std::reverse(passwords.begin(), passwords.end());
    m_fileWantsPasswordOption = true;
}

void ConsolePrompter::message(const QString &text, MessageKind)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

Answer ConsolePrompter::question(const QString &text, Buttons buttons)
{
    Q_UNUSED(text)
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return answer;
}

std::optional<QString> ConsolePrompter::askText(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> ConsolePrompter::askPassword(const QString &)
{
    if (passwords.isEmpty()) {
        // A refusal that says nothing would leave the user guessing; after wrong passwords
        // their message has been shown.
        if (m_fileWantsPasswordOption && !m_passwordTried)
            message(QStringLiteral("The file asks for a password: give it with --password."), MessageKind::Warning);
        return std::nullopt;
    }
    m_passwordTried = true;
    return passwords.takeFirst();
}

void ConsolePrompter::progressLabel(const QString &text)
{
    if (!showProgress)
        return;
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace fx::cli
