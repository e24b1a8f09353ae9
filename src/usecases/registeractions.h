#pragma once

// The actions of the register's own windows: cards, asset groups and the card identifiers.

#include "domain/cardentry.h"
#include "domain/groupentry.h"
#include "register/assetlistview.h"
#include "usecases/actionguard.h"

#include <QString>

#include <array>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// "Card File Entry" OK: the card rules, then the save (with the rename that reaches the asset
// list) in one unit of work.
ActionOutcome<CardSaveResult> SaveCard(AssetFile &file, Prompter &prompter, const CardEntry &card, EditMode mode);
// The card list's Delete: the question, the refusals, the delete.
ActionResult DeleteCard(AssetFile &file, Prompter &prompter, std::int64_t cardKey);

// "Asset Group Entry" OK and the group list's Delete.
ActionOutcome<GroupSaveResult> SaveGroup(AssetFile &file, Prompter &prompter, const GroupEntry &group, EditMode mode);
ActionResult DeleteGroup(AssetFile &file, Prompter &prompter, std::int64_t groupKey);

// "Asset Group Entry" for a new group: its accounts start as the default accounts, kept aside
// until the group is saved.
ActionResult StartNewGroupAccounts(AssetFile &file, Prompter &prompter);
// The group's account grid: the account of one type replaced by another of that type.
ActionResult ReplaceGroupAccount(AssetFile &file, Prompter &prompter, std::int64_t groupKey, AccountKey current,
                                 AccountKey replacement);

// The barcode label queue: one asset ("Barcode", "One Asset") or every detail asset of a view
// ("All Listed"), after their questions.
ActionResult QueueAssetLabel(AssetFile &file, Prompter &prompter, std::int64_t assetSeq, const QString &displayId);
ActionResult QueueListedLabels(AssetFile &file, Prompter &prompter, const AssetListViewOptions &view);

// "Identifiers" OK: the captions of the card identifiers A to Z, trimmed.
ActionResult SaveCardIdentifiers(AssetFile &file, Prompter &prompter, const std::array<QString, 26> &captions);

} // namespace fx::usecase
