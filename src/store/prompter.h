#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace fx {

enum class Answer { Ok, Cancel, Yes, No };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageKind { Information, Warning, Error };

// The one way the logic talks to the user: messages, questions, text and password entry,
// and progress of long work. The desktop program answers with dialogs; the command line and
// the tests answer from a script. Message texts pass through verbatim.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void message(const QString &text, MessageKind kind = MessageKind::Information) = 0;
    virtual Answer question(const QString &text, Buttons buttons) = 0;
    // A question in a window with a title of its own; elsewhere the same as question().
    virtual Answer titledQuestion(const QString &title, const QString &text, Buttons buttons)
    {
        Q_UNUSED(title)
        return question(text, buttons);
    }
    // Nothing when the user cancels.
    virtual std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial = {}) = 0;
    // A masked entry; nothing when the user cancels.
    virtual std::optional<QString> askPassword(const QString &prompt) = 0;

    // Progress of long work: begin with a caption and the number of steps, advance, end.
    virtual void progressBegin(const QString &text, int steps) { Q_UNUSED(text) Q_UNUSED(steps) }
    virtual void progressStep(int done) { Q_UNUSED(done) }
    // The line under the bar (which item is being worked on); the caption given to
    // progressBegin stays as the window's title.
    virtual void progressLabel(const QString &text) { Q_UNUSED(text) }
    virtual void progressEnd() {}
    // A second bar and line under the first, for long work done in steps: how far the
    // current step has come and the row it is working on. Progress windows without a second
    // bar ignore it.
    virtual void progressDetail(int done, int steps, const QString &text)
    {
        Q_UNUSED(done) Q_UNUSED(steps) Q_UNUSED(text)
    }

    // Cancel on the progress windows of work that can stop cleanly: such work offers it while
    // it runs (ProgressCancelOffer) and asks progressCancelled() as it goes; asked to stop, it
    // throws WorkCancelled, which rolls back its unit of work, and the action's guard says so.
    // Other work shows no Cancel and is never told to stop.
    void setCancelOffered(bool offered) { m_cancelOffered = offered; }
    bool cancelOffered() const { return m_cancelOffered; }
    virtual bool progressCancelled() { return false; }

private:
    bool m_cancelOffered = false;
};

// Thrown by work whose progress window's Cancel was pressed.
class WorkCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// "<what> was cancelled.\nNothing was changed." — an action stopped by its progress window's Cancel.
QString ActionCancelledText(const QString &what);

// Offers Cancel on the prompter's progress windows for the lifetime of the object.
class ProgressCancelOffer
{
public:
    explicit ProgressCancelOffer(Prompter &prompter) : m_prompter(prompter), m_before(prompter.cancelOffered())
    {
        m_prompter.setCancelOffered(true);
    }
    ~ProgressCancelOffer() { m_prompter.setCancelOffered(m_before); }
    ProgressCancelOffer(const ProgressCancelOffer &) = delete;
    ProgressCancelOffer &operator=(const ProgressCancelOffer &) = delete;

private:
    Prompter &m_prompter;
    bool m_before;
};

// Passes messages and questions to another prompter and turns the progress of the work it is
// given to into that prompter's second bar: the caption and label of a nested run become
// the line under the second bar.
class DetailProgressPrompter : public Prompter
{
public:
    explicit DetailProgressPrompter(Prompter &outer) : m_outer(outer) {}

    void message(const QString &text, MessageKind kind = MessageKind::Information) override
    {
        m_outer.message(text, kind);
    }
    Answer question(const QString &text, Buttons buttons) override { return m_outer.question(text, buttons); }
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial = {}) override
    {
        return m_outer.askText(title, prompt, initial);
    }
    std::optional<QString> askPassword(const QString &prompt) override { return m_outer.askPassword(prompt); }
    void progressBegin(const QString &text, int steps) override;
    void progressStep(int done) override;
    void progressLabel(const QString &text) override;
    void progressDetail(int done, int steps, const QString &text) override { m_outer.progressDetail(done, steps, text); }
    bool progressCancelled() override { return m_outer.progressCancelled(); }

private:
    Prompter &m_outer;
    QString m_text;
    int m_steps = 0;
    int m_done = 0;
};

// Shows a progress window for the lifetime of the object.
class ProgressScope
{
public:
    ProgressScope(Prompter &prompter, const QString &text, int steps) : m_prompter(prompter)
    {
        m_prompter.progressBegin(text, steps);
    }
    ~ProgressScope() { m_prompter.progressEnd(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    void step(int done) { m_prompter.progressStep(done); }
    void label(const QString &text) { m_prompter.progressLabel(text); }

private:
    Prompter &m_prompter;
};

// Answers from a script and records every text it was shown: the tests' and the command
// line's prompter. Questions without a scripted answer take the given default; entries
// without a scripted answer are cancelled.
class ScriptedPrompter : public Prompter
{
public:
    QStringList messages;     // every message shown, in order
    QStringList questions;    // every question asked, in order
    QStringList questionTitles; // the titles of the questions asked in windows of their own
    QStringList prompts;      // every text or password prompt, in order
    QStringList progressTexts;
    QStringList progressLabels;

    QList<Answer> answers;      // consumed by question(), first first
    QStringList entries;        // consumed by askText() and askPassword()
    Answer defaultAnswer = Answer::Cancel;
    // Presses the offered Cancel once this many progress steps have been shown (never when
    // negative).
    int cancelAfterSteps = -1;
    int progressSteps = 0;

    void message(const QString &text, MessageKind kind = MessageKind::Information) override;
    Answer question(const QString &text, Buttons buttons) override;
    Answer titledQuestion(const QString &title, const QString &text, Buttons buttons) override;
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial = {}) override;
    std::optional<QString> askPassword(const QString &prompt) override;
    void progressBegin(const QString &text, int steps) override;
    void progressStep(int done) override;
    void progressLabel(const QString &text) override;
    bool progressCancelled() override;
};

} // namespace fx
