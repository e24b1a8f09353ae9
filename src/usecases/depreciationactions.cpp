/*
 * Runs depreciation over every asset and rebuilds the depreciation journal, each inside RunAction.
 * A null `from` runs up to `to` with no period check. A set `from` needs both dates inside the
 * current financial year, checked before DepreciateForPeriod runs.
 */
#include "usecases/depreciationactions.h"

#include "store/assetfile.h"
#include "store/prompter.h"

namespace fx::usecase {

DepreciationResult Depreciate(AssetFile &file, Prompter &prompter, const DepreciationInput &input)
{
    DepreciationResult result;
    // Created before the action, so the cancel offer lasts through the whole run.
    const ProgressCancelOffer cancel(prompter);
    result.status = RunAction(file.db(), prompter, QStringLiteral("Depreciating the assets"), [&] {
        if (input.from.isNull()) {
            result.totals = DepreciateToDate(file, AssetSelection::All(), input.to, input.sides, prompter);
            return true;
        }
        const OpenFileState &state = file.state();
        // Only `from` is checked against the year start and only `to` against the year end.
        if (input.from < state.FinYearStart || input.to > state.FinYearEnd) {
            prompter.message(QStringLiteral("The period must lie in the current financial year, %1 to %2.")
                                 .arg(state.FinYearStart.toString(), state.FinYearEnd.toString()),
                             MessageKind::Warning);
            return false;
        }
        result.totals = DepreciateForPeriod(file, AssetSelection::All(), input.from, input.to, input.sides, prompter);
        return true;
    });
    return result;
}

DepreciationJournalResult RebuildDepreciationJournal(AssetFile &file, Prompter &prompter,
                                                     const DepreciationJournalInput &input)
{
    DepreciationJournalResult result;
    result.status = RunAction(file.db(), prompter, QStringLiteral("Building the depreciation journal"), [&] {
        BuildDepreciationJournal(file.db(), MakeFinYearContext(file.state()), input.side, input.from, input.to, prompter);
        // The lines are loaded only after the build, so they show the journal just rebuilt.
        result.lines = LoadDepreciationJournal(file.db());
        return true;
    });
    return result;
}

} // namespace fx::usecase
