/*
 * Drives the asset count. It loads a scan file into the register and moves, ticks or places the
 * assets listed under a reconciliation filter. Every write runs inside RunAction or
 * RunUnrefusedAction with a label, so that each button press is one unit of work. Questions are
 * asked before the unit starts, and the rows to act on are read inside it, so the rows that get
 * written are the rows the unit read.
 */
#include "usecases/reconcileactions.h"

#include "store/assetfile.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx::usecase {

ScanUploadOutcome UploadScanFile(AssetFile &file, Prompter &prompter, const QString &path)
{
    ScanUploadOutcome out;
    QString error;
    // The file is read whole before anything is asked or written; on a read error the user is told
    // that nothing changed.
    const std::optional<QStringList> lines = ReadScanLines(path, &error);
    if (!lines) {
        prompter.message(ScanReadErrorMessage(error + QStringLiteral("\nNothing was changed.")), MessageKind::Error);
        out.status = ActionStatus::Failed;
        return out;
    }
    // The override question is asked only after an earlier upload. Answering No still uploads,
    // adding to the marks already loaded.
    const bool override = file.settings().recScanLoaded && prompter.question(ScanOverrideQuestion(), Buttons::YesNo) == Answer::Yes;
    // The override, the loaded mark and every line are one unit of work: a failure anywhere
    // leaves the earlier marks and the setting as they were.
    out.status = RunAction(file.db(), prompter, QStringLiteral("Uploading the scanned information"), [&] {
        if (override)
            OverrideScannedInformation(file.db());
        // A fresh copy of the settings is taken inside the unit so that only the loaded mark
        // changes.
        SystemSettings settings = file.settings();
        settings.recScanLoaded = true;
        file.saveSettings(settings);
        out.count = ApplyScanLines(file.db(), *lines);
        return true;
    });
    if (!out.done()) {
        // The setting kept in memory follows the file back.
        try {
            // Without this reload the copy in memory would keep recScanLoaded true after the
            // database rolled back. A database error here is swallowed because the upload's own
            // failure has already been reported.
            file.ReloadSettings();
        } catch (const DbError &) {
        }
    }
    return out;
}

ActionResult ReconcileAssets(AssetFile &file, Prompter &prompter, const ReconcileFilter &filter)
{
    ActionResult result;
    // A No to either question returns the result untouched, and nothing is written.
    if (prompter.question(ReconcileQuestion(), Buttons::YesNo) != Answer::Yes)
        return result;
    if (filter.filtered() && prompter.question(ReconcileFilteredWarning(), Buttons::YesNo) != Answer::Yes)
        return result;
    // The count stays 0 unless ReconcileListed returns, so a failed action reports no assets
    // moved.
    int moved = 0;
    result.status = RunAction(file.db(), prompter, QStringLiteral("Reconciling the assets"), [&] {
        moved = ReconcileListed(file.db(), ReconcileRows(file.db(), filter));
        return true;
    });
    result.key = moved;
    return result;
}

ActionResult ToggleReconciledAsset(AssetFile &file, Prompter &prompter, std::int64_t assetSeq)
{
    return RunUnrefusedAction(file.db(), prompter, QStringLiteral("Ticking the asset"),
                              [&] { ToggleReconciled(file.db(), assetSeq); });
}

ActionResult ChooseFoundLocation(AssetFile &file, Prompter &prompter, std::int64_t assetSeq, std::int64_t cardSeq)
{
    return RunUnrefusedAction(file.db(), prompter, QStringLiteral("Setting the location found"),
                              [&] { SetFoundLocation(file.db(), assetSeq, cardSeq); });
}

ActionResult TickListed(AssetFile &file, Prompter &prompter, const ReconcileFilter &filter, bool ticked)
{
    const QString what = ticked ? QStringLiteral("Ticking the listed assets") : QStringLiteral("Clearing the listed assets");
    return RunUnrefusedAction(file.db(), prompter, what, [&] {
        // The rows come from the filter at the moment of the click, inside the same unit as the
        // ticks.
        const std::vector<ReconcileRow> rows = ReconcileRows(file.db(), filter);
        ticked ? TickAll(file.db(), rows) : TickNone(file.db(), rows);
    });
}

} // namespace fx::usecase
