#pragma once

// The one error guard of every user action. A window or a command runs its action through
// RunAction: the work runs in one unit of work; when it returns true the unit commits, when it
// returns false (the action was refused, its message already shown) everything rolls back; a
// database or any other unexpected error rolls everything back and becomes one clear message
// naming what failed. The program goes on either way.

#include "store/database.h"
#include "store/prompter.h"

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

namespace fx {

// "<what> failed: <reason>\nNothing was changed." — the message of a failed action.
QString ActionFailureText(const QString &what, const QString &reason);

// How an action ended.
enum class ActionStatus { Done, Refused, Failed };

// A failure of an action that the action itself describes (what the user should know).
class ActionError : public std::runtime_error
{
public:
    explicit ActionError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
};

template<typename Work>
ActionStatus RunAction(Database &db, Prompter &prompter, const QString &what, Work &&work)
{
    try {
        UnitOfWork unit(db);
        if (!std::forward<Work>(work)())
            return ActionStatus::Refused;
        unit.commit();
        return ActionStatus::Done;
    } catch (const DbError &e) {
        prompter.message(ActionFailureText(what, e.message()), MessageKind::Error);
    } catch (const std::exception &e) {
        prompter.message(ActionFailureText(what, QString::fromUtf8(e.what())), MessageKind::Error);
    }
    return ActionStatus::Failed;
}

// The same guard for an action that changes no open file but writes files of its own (a
// backup, a restore): those are written whole or not at all, so a failure leaves nothing
// changed either.
template<typename Work>
ActionStatus RunFileAction(Prompter &prompter, const QString &what, Work &&work)
{
    try {
        return std::forward<Work>(work)() ? ActionStatus::Done : ActionStatus::Refused;
    } catch (const DbError &e) {
        prompter.message(ActionFailureText(what, e.message()), MessageKind::Error);
    } catch (const std::exception &e) {
        prompter.message(ActionFailureText(what, QString::fromUtf8(e.what())), MessageKind::Error);
    }
    return ActionStatus::Failed;
}

} // namespace fx
