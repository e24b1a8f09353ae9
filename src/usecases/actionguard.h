#pragma once

// The one error guard of every user action. A window or a command runs its action through
// RunAction: the work runs in one unit of work; when it returns true the unit commits, when it
// returns false (the action was refused, its message already shown) everything rolls back; a
// database or any other unexpected error rolls everything back and becomes one clear message
// naming what failed. The program goes on either way.

#include "store/database.h"
#include "store/prompter.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

namespace fx {

// "<what> failed: <reason>\nNothing was changed." — the message of a failed action.
QString ActionFailureText(const QString &what, const QString &reason);


// The message of an error that escaped every action's guard and was caught at the top of the
// program: what stopped, and that its unfinished unit of work was undone.
QString EscapedErrorText(const QString &reason);

// How an action ended.
enum class ActionStatus { Done, Refused, Failed };

// What a user action did: how it ended and the key of the record it wrote (0 when none).
struct ActionResult
{
    ActionStatus status = ActionStatus::Refused;
    std::int64_t key = 0;

    bool done() const { return status == ActionStatus::Done; }
};

// A failure of an action that the action itself describes (what the user should know).
class ActionError : public std::runtime_error
{
public:
    explicit ActionError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
};

// The guard for an action that changes no open file but writes files of its own (a backup, a
// restore): those are written whole or not at all, so a failure leaves nothing changed either.
template<typename Work>
ActionStatus RunFileAction(Prompter &prompter, const QString &what, Work &&work)
{
    try {
        return std::forward<Work>(work)() ? ActionStatus::Done : ActionStatus::Refused;
    } catch (const WorkCancelled &) {
        prompter.message(ActionCancelledText(what), MessageKind::Information);
        return ActionStatus::Refused;
    } catch (const DbError &e) {
        prompter.message(ActionFailureText(what, e.message()), MessageKind::Error);
    } catch (const std::exception &e) {
        prompter.message(ActionFailureText(what, QString::fromUtf8(e.what())), MessageKind::Error);
    }
    return ActionStatus::Failed;
}

template<typename Work>
ActionStatus RunAction(Database &db, Prompter &prompter, const QString &what, Work &&work)
{
    return RunFileAction(prompter, what, [&] {
        UnitOfWork unit(db);
        if (!std::forward<Work>(work)())
            return false;
        unit.commit();
        return true;
    });
}

// RunAction for work that is never refused (a tick, a queued label): done unless it fails.
template<typename Work>
ActionResult RunUnrefusedAction(Database &db, Prompter &prompter, const QString &what, Work &&work)
{
    ActionResult result;
    result.status = RunAction(db, prompter, what, [&] {
        std::forward<Work>(work)();
        return true;
    });
    return result;
}

// What an action did when its rules report more than the key (the field a refusal names,
// whether a record was renamed): that report as `detail`.
template<typename Detail>
struct ActionOutcome : ActionResult
{
    Detail detail{};
};

// RunAction for rules that report their outcome as a struct with `saved` and `key`: the unit
// commits when it says saved.
template<typename Detail, typename Work>
ActionOutcome<Detail> RunSaveAction(Database &db, Prompter &prompter, const QString &what, Work &&work)
{
    ActionOutcome<Detail> out;
    out.status = RunAction(db, prompter, what, [&] {
        out.detail = std::forward<Work>(work)();
        return out.detail.saved;
    });
    if (out.done())
        out.key = out.detail.key;
    return out;
}

} // namespace fx
