#pragma once

#include <QElapsedTimer>
#include <QString>

namespace fx {

class Database;
class Prompter;

// Progress with Cancel for reading that runs as one long statement (a sort over the whole
// register, say), which has no steps of its own to report. While it lives, every statement of
// the connection is watched: once one has run for a moment a progress window with Cancel
// shows, kept moving while the statement runs; Cancel stops the statement. Short reads show
// nothing. Only for reading: the progress window lets the program's windows repaint, and
// anything they read meanwhile must not come from this connection.
class StatementProgress
{
public:
    StatementProgress(Database &db, Prompter &prompter, const QString &caption);
    ~StatementProgress();
    StatementProgress(const StatementProgress &) = delete;
    StatementProgress &operator=(const StatementProgress &) = delete;

    // True once the user pressed Cancel (the statement then failed with an interrupt).
    bool cancelled() const { return m_cancelled; }

    // When the window shows and how often the statement is looked at: tests show it at once
    // and look at every few steps, so that a small file's reading can be cancelled.
    static void setTiming(int showAfterMs, int everySteps);

    // Runs `read`; a statement stopped by Cancel comes out as WorkCancelled.
    template <typename F>
    auto run(F &&read)
    {
        try {
            return read();
        } catch (...) {
            rethrowCancelled();
            throw;
        }
    }

private:
    bool tick();
    void rethrowCancelled() const;

    Database &m_db;
    Prompter &m_prompter;
    QString m_caption;
    QElapsedTimer m_clock;
    int m_ticks = 0;
    bool m_shown = false;
    bool m_cancelled = false;
    bool m_offeredBefore = false;
};

} // namespace fx
