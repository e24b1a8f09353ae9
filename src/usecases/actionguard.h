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
#include <utility>

namespace fx {

// "<what> failed: <reason>\nNothing was changed." — the message of a failed action.
QString ActionFailureText(const QString &what, const QString &reason);

// How an action ended.
enum class ActionStatus { Done, Refused, Failed };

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

} // namespace fx
