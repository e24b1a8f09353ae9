/*
 * Wraps the register's card, asset group, account, label and identifier operations as user
 * actions. Each function passes the fx namespace's operation of the same name to RunAction or
 * RunSaveAction with a label. Inside the lambda the explicit fx:: is needed, because an
 * unqualified name in fx::usecase would find the wrapper itself. The ActionResult key is the card,
 * group or asset the action was about, or 0 when there is none. Operations that may refuse return
 * their own bool; setup-only steps always return true.
 */
#include "usecases/registeractions.h"

#include "ledger/groupaccounts.h"
#include "store/assetfile.h"

namespace fx::usecase {

ActionOutcome<CardSaveResult> SaveCard(AssetFile &file, Prompter &prompter, const CardEntry &card, EditMode mode)
{
    return RunSaveAction<CardSaveResult>(file.db(), prompter, QStringLiteral("Saving the card"),
                                         [&] { return fx::SaveCard(file.db(), prompter, card, mode); });
}

ActionResult DeleteCard(AssetFile &file, Prompter &prompter, std::int64_t cardKey)
{
    // The key is returned whether or not the delete happened, so the caller can tell which row the
    // result is about.
    return {RunAction(file.db(), prompter, QStringLiteral("Deleting the card"),
                      [&] { return fx::DeleteCard(file.db(), prompter, cardKey); }),
            cardKey};
}

ActionOutcome<GroupSaveResult> SaveGroup(AssetFile &file, Prompter &prompter, const GroupEntry &group, EditMode mode)
{
    return RunSaveAction<GroupSaveResult>(file.db(), prompter, QStringLiteral("Saving the asset group"),
                                          [&] { return fx::SaveGroup(file.db(), prompter, group, mode); });
}

ActionResult DeleteGroup(AssetFile &file, Prompter &prompter, std::int64_t groupKey)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Deleting the asset group"),
                      [&] { return fx::DeleteGroup(file.db(), prompter, groupKey); }),
            groupKey};
}

ActionResult SaveCardIdentifiers(AssetFile &file, Prompter &prompter, const std::array<QString, 26> &captions)
{
    // The settings are copied from the file, changed and saved back whole, so the fields these
    // captions do not cover keep their current values.
    return {RunAction(file.db(), prompter, QStringLiteral("Saving the identifiers"), [&] {
                SystemSettings settings = file.settings();
                // Each caption is trimmed before it is stored, so a caption of only spaces is
                // stored as empty.
                for (std::size_t i = 0; i < captions.size(); ++i)
                    settings.identifiers[i] = captions[i].trimmed();
                file.saveSettings(settings);
                return true;
            }),
            0};
}

ActionResult StartNewGroupAccounts(AssetFile &file, Prompter &prompter)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Preparing the new group's accounts"),
                      [&] {
                          // This always returns true, so the action can only fail, never be
                          // refused.
                          StartScratchGroupAccounts(file.db());
                          return true;
                      }),
            0};
}

ActionResult ReplaceGroupAccount(AssetFile &file, Prompter &prompter, std::int64_t groupKey, AccountKey current,
                                 AccountKey replacement)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Changing the group's account"),
                      [&] { return fx::ReplaceGroupAccount(file.db(), groupKey, current, replacement); }),
            groupKey};
}

ActionResult QueueAssetLabel(AssetFile &file, Prompter &prompter, std::int64_t assetSeq, const QString &displayId)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Queuing the label"),
                      [&] { return fx::QueueAssetLabel(file.db(), prompter, assetSeq, displayId); }),
            assetSeq};
}

ActionResult QueueListedLabels(AssetFile &file, Prompter &prompter, const AssetListViewOptions &view)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Queuing the labels"),
                      [&] { return fx::QueueListedLabels(file.db(), prompter, view); }),
            0};
}

} // namespace fx::usecase
