#include "usecases/startnewyear.h"

#include "ledger/balancing.h"
#include "store/assetfile.h"
#include "yearend/eoywizard.h"

namespace fx {

bool YearEndGateOpen(AssetFile &file, Prompter &prompter)
{
    if (!file.state().Rights.CanRunEndOfYear) {
        prompter.message(kNoEndOfYearRightMessage, MessageKind::Warning);
        return false;
    }
    if (HasPendingBalancingCharges(file.db(), file.state().FinYearEnd)) {
        prompter.message(PendingBalancingChargesMessage(), MessageKind::Warning);
        return false;
    }
    return true;
}

StartNewYearOutcome StartNewYear(EndOfYearWizard &wizard, Prompter &prompter)
{
    StartNewYearOutcome outcome;
    AssetFile &file = wizard.file();
    wizard.startProcessing();
    outcome.status = RunAction(file.db(), prompter, kStartNewYearAction, [&] {
        outcome.result = RunRollover(file, wizard.choices, prompter);
        return true;
    });
    if (outcome.status == ActionStatus::Done) {
        try {
            wizard.keepEdits();
        } catch (const DbError &e) {
            prompter.message(ActionFailureText(kStartNewYearAction, e.message()), MessageKind::Error);
            outcome.status = ActionStatus::Failed;
        }
    }
    if (outcome.status != ActionStatus::Done)
        wizard.processingFailed();
    return outcome;
}

} // namespace fx
