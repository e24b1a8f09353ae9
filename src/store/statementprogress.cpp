#include "store/statementprogress.h"

#include "store/database.h"
#include "store/prompter.h"

namespace fx {
namespace {

// A read shorter than this shows no window; the statement is looked at every this many steps.
qint64 showAfterMs = 300;
int everySteps = 10000;
// The bar of work with no count of its own goes round this many steps.
constexpr int kBarSteps = 50;

} // namespace

StatementProgress::StatementProgress(Database &db, Prompter &prompter, const QString &caption)
    : m_db(db), m_prompter(prompter), m_caption(caption), m_offeredBefore(prompter.cancelOffered())
{
    m_clock.start();
    // The window is looked after every few dozen milliseconds (at every step with the tests'
    // timing, so that a small file's reading can be cancelled).
    m_db.setProgressHook([this] { return tick(); }, everySteps, showAfterMs > 0 ? Database::kAnswerEveryMs : 0);
}

void StatementProgress::setTiming(int showAfter, int steps)
{
    showAfterMs = showAfter;
    everySteps = steps;
}

StatementProgress::~StatementProgress()
{
    m_db.setProgressHook({});
    if (m_shown) {
        m_prompter.progressEnd();
        m_prompter.setCancelOffered(m_offeredBefore);
    }
}

bool StatementProgress::tick()
{
    if (m_cancelled)
        return true;
    if (!m_shown) {
        if (m_clock.elapsed() < showAfterMs)
            return false;
        m_shown = true;
        m_prompter.setCancelOffered(true);
        m_prompter.progressBegin(m_caption, kBarSteps);
    }
    m_ticks = (m_ticks + 1) % kBarSteps;
    m_prompter.progressStep(m_ticks);
    m_cancelled = m_prompter.progressCancelled();
    return m_cancelled;
}

void StatementProgress::rethrowCancelled() const
{
    if (m_cancelled)
        throw WorkCancelled();
}

} // namespace fx
