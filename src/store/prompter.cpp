/*
 * Implements the recording ScriptedPrompter used by the command line and tests, the text shown for
 * a cancelled action, and the DetailProgressPrompter that redirects a nested run's progress to its
 * outer prompter's second bar. The scripted methods append every text shown to its list and take
 * scripted answers and entries from the front.
 */
#include "store/prompter.h"

namespace fx {

void ScriptedPrompter::message(const QString &text, MessageKind)
{
    messages << text;
}

Answer ScriptedPrompter::question(const QString &text, Buttons)
{
    questions << text;
    // With no answers left, every question gets defaultAnswer, which is Cancel unless set.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

Answer ScriptedPrompter::titledQuestion(const QString &title, const QString &text, Buttons buttons)
{
    // The title is recorded, and then question() records the text and supplies the answer.
    questionTitles << title;
    return question(text, buttons);
}

std::optional<QString> ScriptedPrompter::askText(const QString &, const QString &prompt, const QString &)
{
    prompts << prompt;
    // askPassword comes through here, so password and text entries take turns from the same list,
    // in order.
    if (entries.isEmpty())
        return std::nullopt;
    return entries.takeFirst();
}

std::optional<QString> ScriptedPrompter::askPassword(const QString &prompt)
{
    return askText(QString(), prompt);
}

QString ActionCancelledText(const QString &what)
{
    return QStringLiteral("%1 was cancelled.\nNothing was changed.").arg(what);
}

void ScriptedPrompter::progressBegin(const QString &text, int)
{
    progressTexts << text;
}

void ScriptedPrompter::progressStep(int)
{
    ++progressSteps;
}

void ScriptedPrompter::progressLabel(const QString &text)
{
    progressLabels << text;
}

bool ScriptedPrompter::progressCancelled()
{
    // Cancel counts only while it is offered; with cancelAfterSteps at 3, this is true from the
    // third step on.
    return cancelOffered() && cancelAfterSteps >= 0 && progressSteps >= cancelAfterSteps;
}

void DetailProgressPrompter::progressBegin(const QString &text, int steps)
{
    m_text = text;
    m_steps = steps;
    m_done = 0;
    // Each change sends the step count, steps done and text together, because the outer bar takes
    // its whole state in every call.
    m_outer.progressDetail(m_done, m_steps, m_text);
}

void DetailProgressPrompter::progressStep(int done)
{
    m_done = done;
    m_outer.progressDetail(m_done, m_steps, m_text);
}

void DetailProgressPrompter::progressLabel(const QString &text)
{
    m_text = text;
    m_outer.progressDetail(m_done, m_steps, m_text);
}

} // namespace fx
