#pragma once

#include "usage.h"

#include <QStringList>

#include <vector>

namespace fx::cli {

// Every command of fixarium-cli. Each is a CommandSpec defined beside its run function in its
// cmd_*.cpp file: words, summary, arguments and options with their meanings and defaults. The
// parser, the help texts, the manual page and the shell completion are all made from these.
extern const CommandSpec kNewCommand;
extern const CommandSpec kInfoCommand;
extern const CommandSpec kSqlCommand;
extern const CommandSpec kCalcBookCommand;
extern const CommandSpec kCalcTaxCommand;
extern const CommandSpec kCalcScheduleCommand;
extern const CommandSpec kAccountsCommand;
extern const CommandSpec kTaxCodesCommand;
extern const CommandSpec kPoolsCommand;
extern const CommandSpec kCheckCommand;
extern const CommandSpec kReportCommand;
extern const CommandSpec kReportsCommand;
extern const CommandSpec kAssetAddCommand;
extern const CommandSpec kAssetHeaderCommand;
extern const CommandSpec kAssetShowCommand;
extern const CommandSpec kCardAddCommand;
extern const CommandSpec kPostCommand;
extern const CommandSpec kTransactionsCommand;
extern const CommandSpec kTransactionDeleteCommand;
extern const CommandSpec kJournalCommand;
extern const CommandSpec kBalancingCommand;
extern const CommandSpec kBalancingSettleCommand;
extern const CommandSpec kDepreciateCommand;
extern const CommandSpec kDepreciationJournalCommand;
extern const CommandSpec kServiceAddCommand;
extern const CommandSpec kToDoCommand;
extern const CommandSpec kImportLegacyCommand;
extern const CommandSpec kLegacyTablesCommand;
extern const CommandSpec kUpgradeCommand;
extern const CommandSpec kRolloverCommand;
extern const CommandSpec kBackupCommand;
extern const CommandSpec kRestoreCommand;
extern const CommandSpec kCheckUpdateCommand;
extern const CommandSpec kImportCommand;
extern const CommandSpec kLabelsCommand;
extern const CommandSpec kImportCnvCommand;
extern const CommandSpec kScanUploadCommand;
extern const CommandSpec kScanReconcileCommand;
extern const CommandSpec kExportCommand;
extern const CommandSpec kLedgerExportCommand;

// In the order help lists them.
inline const CommandSpec *const kCommands[] = {
    &kNewCommand,
    &kInfoCommand,
    &kSqlCommand,
    &kCalcBookCommand,
    &kCalcTaxCommand,
    &kCalcScheduleCommand,
    &kAccountsCommand,
    &kTaxCodesCommand,
    &kPoolsCommand,
    &kCheckCommand,
    &kReportCommand,
    &kReportsCommand,
    &kAssetAddCommand,
    &kAssetHeaderCommand,
    &kAssetShowCommand,
    &kCardAddCommand,
    &kPostCommand,
    &kTransactionsCommand,
    &kTransactionDeleteCommand,
    &kJournalCommand,
    &kBalancingCommand,
    &kBalancingSettleCommand,
    &kDepreciateCommand,
    &kDepreciationJournalCommand,
    &kServiceAddCommand,
    &kToDoCommand,
    &kImportLegacyCommand,
    &kLegacyTablesCommand,
    &kUpgradeCommand,
    &kRolloverCommand,
    &kBackupCommand,
    &kRestoreCommand,
    &kImportCommand,
    &kImportCnvCommand,
    &kExportCommand,
    &kLedgerExportCommand,
    &kScanUploadCommand,
    &kScanReconcileCommand,
    &kLabelsCommand,
    &kCheckUpdateCommand,
};

// The command named by the first words, the longest name that fits ("balancing settle" before
// "balancing"); `taken` is set to the number of words its name has. Nothing when none fits.
const CommandSpec *FindCommand(const QStringList &words, qsizetype *taken = nullptr);
// The commands whose names start with these words, in list order ("asset": add, header, show).
std::vector<const CommandSpec *> CommandsStartingWith(const QStringList &words);

} // namespace fx::cli
