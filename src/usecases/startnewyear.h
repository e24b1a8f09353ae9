#pragma once

// "Start a New Year": the year-end gate and the rollover as one user action. The window and
// `fixarium-cli rollover` both open the gate, drive an EndOfYearWizard through its pages and
// finish it here.

#include "usecases/actionguard.h"
#include "yearend/rollover.h"

namespace fx {

class AssetFile;
class EndOfYearWizard;
class Prompter;

inline const QString kStartNewYearAction = QStringLiteral("Start a New Year");
inline const QString kNoEndOfYearRightMessage =
    QStringLiteral("Your password does not allow you to start a new year. Open the file with the master password.");

// Whether the year may be ended now: the user has the right, and no balancing charge falls due
// this financial year. Otherwise shows why and returns false.
bool YearEndGateOpen(AssetFile &file, Prompter &prompter);

struct StartNewYearOutcome
{
    ActionStatus status = ActionStatus::Failed;
    RolloverResult result;
};

// Finish: runs the rollover with the wizard's choices on its progress page, in one unit of
// work with everything the wizard wrote. Done: the file is in the new year and the wizard's
// edits are kept. Failed: the message names the step that failed, nothing of the rollover is
// kept and the wizard is back on its ready page (its own edits still undone by Cancel).
StartNewYearOutcome StartNewYear(EndOfYearWizard &wizard, Prompter &prompter);

// What the user is told once the new year has started: the years, and what became of the
// assets.
QString NewYearStartedText(const RolloverResult &result);

} // namespace fx
