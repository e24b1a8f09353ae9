/*
 * Runs each label and sheet change through RunUnrefusedAction on the open file's database. Queued
 * labels are tblLabel rows; the sheet layout is stored into a copy of the system settings, which
 * is then saved back.
 */
#include "usecases/labelactions.h"

#include "store/assetfile.h"
#include "store/prompter.h"

namespace fx::usecase {

ActionResult AddQueuedLabel(AssetFile &file, Prompter &prompter, std::int64_t assetSeq)
{
    ActionResult result = RunUnrefusedAction(file.db(), prompter, QStringLiteral("Adding the label"), [&] {
        file.db().exec(QStringLiteral("INSERT INTO tblLabel (Label_Asset_Seq) VALUES (?)"), {assetSeq});
    });
    // The new row's key is read only when the insert is done; otherwise key is left unset.
    if (result.done())
        result.key = file.db().lastInsertId();
    return result;
}

ActionResult DeleteQueuedLabel(AssetFile &file, Prompter &prompter, std::int64_t labelSeq)
{
    return RunUnrefusedAction(file.db(), prompter, QStringLiteral("Deleting the label"),
               [&] { file.db().exec(QStringLiteral("DELETE FROM tblLabel WHERE Label_Seq = ?"), {labelSeq}); });
}

ActionResult SaveLabelSheet(AssetFile &file, Prompter &prompter, const LabelSheet &sheet)
{
    return RunUnrefusedAction(file.db(), prompter, QStringLiteral("Saving the label layout"), [&] {
        SystemSettings settings = file.settings();
        StoreLabelSheet(settings, sheet);
        file.saveSettings(settings);
    });
}

ActionResult OfferToClearLabelQueue(AssetFile &file, Prompter &prompter)
{
    // Any answer but Yes returns an empty result and leaves the queue untouched.
    if (prompter.question(ClearLabelQueueQuestion(), Buttons::YesNo) != Answer::Yes)
        return {};
    return RunUnrefusedAction(file.db(), prompter, QStringLiteral("Clearing the label list"),
               [&] { file.db().exec(QStringLiteral("DELETE FROM tblLabel")); });
}

} // namespace fx::usecase
