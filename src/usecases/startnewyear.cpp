/*
 * Gates and runs the year-end rollover and writes the message shown once it is done.
 * YearEndGateOpen checks the user's right and any pending balancing charges before the wizard is
 * used. StartNewYear moves the wizard to processing, runs the rollover inside RunAction, and then
 * keeps the wizard's edits. Any result other than Done sends the wizard back through
 * processingFailed.
 */
#include "usecases/startnewyear.h"

#include "ledger/balancing.h"
#include "store/assetfile.h"
#include "yearend/eoywizard.h"

namespace fx {

bool YearEndGateOpen(AssetFile &file, Prompter &prompter)
{
    // The right is checked first, so a user without it never sees the balancing-charge message.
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
    // The wizard enters processing before the unit starts, so that processingFailed below has a
    // state to undo.
    wizard.startProcessing();
    outcome.status = RunAction(file.db(), prompter, kStartNewYearAction, [&] {
        outcome.result = RunRollover(file, wizard.choices, prompter);
        return true;
    });
    // The edits are kept only after the rollover is done, and a database error at this point still
    // turns the whole outcome into Failed.
    if (outcome.status == ActionStatus::Done) {
        try {
            wizard.keepEdits();
        } catch (const DbError &e) {
            prompter.message(ActionFailureText(kStartNewYearAction, e.message()), MessageKind::Error);
            outcome.status = ActionStatus::Failed;
        }
    }
    // A refused action also counts as not done here.
    if (outcome.status != ActionStatus::Done)
        wizard.processingFailed();
    return outcome;
}

QString NewYearStartedText(const RolloverResult &r)
{
    // A year is named by the calendar year it ends in: 2024 gives "2023-24" and 2005 gives
    // "2004-05", because the second part is padded to two digits.
    const auto years = [](int endYear) { return QStringLiteral("%1-%2").arg(endYear - 1).arg(endYear % 100, 2, 10, QLatin1Char('0')); };
    QString text = QStringLiteral("The financial year %1 is closed and %2 has started.").arg(years(r.closedYear), years(r.newYear));
    QStringList lines;
    // The count of carried-forward assets is always listed, while the removed and pooled counts
    // appear only when they are above zero.
    lines << QStringLiteral("Assets depreciated to the year end and carried forward: %1").arg(r.assetsRolled);
    if (r.assetsRemoved > 0)
        lines << QStringLiteral("Assets sold or written off and removed: %1").arg(r.assetsRemoved);
    if (r.assetsPooledLowValue > 0)
        lines << QStringLiteral("Assets put into the low-value pool: %1").arg(r.assetsPooledLowValue);
    if (r.assetsPooledSbe > 0)
        lines << QStringLiteral("Assets put into an SBE pool: %1").arg(r.assetsPooledSbe);
    return text + QStringLiteral("\n\n") + lines.join(u'\n');
}

} // namespace fx
