#pragma once

#include <QStringList>

namespace fx::cli {

// One command of fixarium-cli: its words, a usage line and what runs it. A command returns
// the exit status: 0 done, 1 refused or failed; usage mistakes throw UsageError (status 2).
struct Command
{
    const char *name;
    const char *usage;
    int (*run)(const QStringList &arguments);
    bool needsGui = false; // fonts and painting (reports): runs under a headless QGuiApplication
};

int RunNew(const QStringList &arguments);
int RunInfo(const QStringList &arguments);
int RunSql(const QStringList &arguments);
int RunCalc(const QStringList &arguments);
int RunAccounts(const QStringList &arguments);
int RunTaxCodes(const QStringList &arguments);
int RunPools(const QStringList &arguments);
int RunReportCommand(const QStringList &arguments);
int RunReportsCommand(const QStringList &arguments);
int RunAsset(const QStringList &arguments);
int RunDepreciate(const QStringList &arguments);
int RunDepreciationJournal(const QStringList &arguments);
int RunCard(const QStringList &arguments);
int RunPost(const QStringList &arguments);
int RunJournal(const QStringList &arguments);
int RunBalancing(const QStringList &arguments);
int RunImportLegacy(const QStringList &arguments);
int RunLegacyTables(const QStringList &arguments);
int RunUpgrade(const QStringList &arguments);
int RunRolloverCommand(const QStringList &arguments);
int RunBackupCommand(const QStringList &arguments);
int RunRestoreCommand(const QStringList &arguments);
int RunCheckUpdate(const QStringList &arguments);

// Every command, in the order help lists them.
inline constexpr Command kCommands[] = {
    {"new",
     "new FILE --company NAME --year YYYY [--last-month M] [--country NAME] [--address TEXT] [--phone TEXT]\n"
     "        [--abn N] [--abn-branch N] [--acn N] [--tfn N] [--business large|small] [--sbe | --non-sbe]\n"
     "        [--pooling [--pooling-limit AMOUNT] [--pool-rates R1,R2,R3]]\n"
     "        [--general-pool-life YEARS] [--general-pool-rates R1,R2,R3] [--general-pool-full]\n"
     "        [--long-life-pool-rates R1,R2,R3] [--long-life-pool-full] [--software-pool-rates R1,R2,R3,R4]\n"
     "        [--keep-group NAME ... | --no-groups] [--overwrite]",
     RunNew},
    {"info", "info FILE [--password P ...]", RunInfo},
    {"sql", "sql FILE \"SELECT ...\" [--time-limit SECONDS]", RunSql},
    {"calc",
     "calc book --fy-start DATE --method N --basis daily|monthly (--rate R | --life L) --cost X --acquired DATE "
     "--to DATE [--sale DATE] [--sec X] [--sec-ytd X] [--owdv X]\n"
     "  fixarium-cli calc tax --fy-start DATE --method N --basis daily|monthly (--rate R | --life L) --cost X "
     "[--limited-cost X] [--private-use P] --acquired DATE --to DATE [--sale DATE] [--owdv X] [--owdv-notional X] "
     "[--owdv-actual X] [--sec X] [--sec-ytd X] [--adj X] [--adj-ytd X] [--pooled-date DATE]\n"
     "  fixarium-cli calc schedule --fy-start DATE --method N --basis daily|monthly (--rate R | --life L) "
     "--main-base X [--second-base X] [--private-use P] --acquired DATE",
     RunCalc},
    {"accounts", "accounts FILE [--password P ...]", RunAccounts},
    {"taxcodes", "taxcodes FILE [--password P ...]", RunTaxCodes},
    {"pools", "pools FILE [--year Y] [--password P ...]", RunPools},
    {"report", "report FILE \"TITLE\" (--pdf OUT | --csv OUT | --xlsx OUT) [--param NAME=VALUE ...] [--password P] [--debug]"
               " [--insurance]",
     RunReportCommand, true},
    {"reports", "reports [--insurance] [--parameters]", RunReportsCommand},
    {"asset",
     "asset add FILE --id ID --description TEXT --group NAME --acquired DATE --cost X [--tax-code CODE] "
     "[--tax-inclusive] [--private-use P] [--book-method N] [--book-basis daily|monthly] [--book-rate R | --book-life L] "
     "[--tax-method N] [--tax-basis daily|monthly] [--tax-rate R | --tax-life L] [--header ID] [--location NAME] "
     "[--cost-centre NAME] [--vendor NAME] [--custodian NAME] [--book-owdv X] [--tax-owdv X]\n"
     "  fixarium-cli asset header FILE --id ID --description TEXT\n"
     "  fixarium-cli asset show FILE ID",
     RunAsset},
    {"card", "card add FILE --type location|cost-centre|vendor|custodian|service-provider --name NAME [--first-name NAME]",
     RunCard},
    {"post",
     "post FILE --asset ID --type N [--date DATE] [--amount X | --sale-amount X | --revalue X] [--private-use P]\n"
     "        [--tax-code CODE] [--tax-inclusive] [--description TEXT] [--retain]\n"
     "        [--balancing-offset [--offset X] [--allocate ID[=AMOUNT] ...] [--yes]]",
     RunPost},
    {"journal", "journal FILE [--transaction N]", RunJournal},
    {"balancing",
     "balancing FILE\n"
     "  fixarium-cli balancing settle FILE --asset ID [--offset X] [--allocate ID[=AMOUNT] ...] [--yes]",
     RunBalancing},
    {"depreciate", "depreciate FILE --to DATE [--from DATE] [--book] [--tax]", RunDepreciate},
    {"depreciation-journal", "depreciation-journal FILE --from DATE --to DATE [--tax]", RunDepreciationJournal},
    {"import-legacy", "import-legacy JETFILE NEWFILE [--yes] [--backup ZIP] [--password P ...]", RunImportLegacy, true},
    {"legacy-tables", "legacy-tables JETFILE", RunLegacyTables},
    {"upgrade", "upgrade FILE [--yes] [--backup ZIP] [--password P ...]", RunUpgrade, true},
    {"rollover",
     "rollover FILE [--business large|small] [--sbe | --non-sbe] [--exclude-from-pool ID ...]\n"
     "        [--pooling] [--pooling-limit AMOUNT] [--pool-rates R1,R2,R3] [--general-pool-life YEARS]\n"
     "        [--general-pool-rates R1,R2,R3] [--general-pool-full | --no-general-pool-full]\n"
     "        [--long-life-pool-rates R1,R2,R3] [--long-life-pool-full | --no-long-life-pool-full]\n"
     "        [--software-pool-rates R1,R2,R3,R4] [--yes] [--progress] [--password P ...]",
     RunRolloverCommand},
    {"backup", "backup FILE [--to ZIP] [--overwrite]", RunBackupCommand},
    {"restore", "restore ZIP NEWFILE", RunRestoreCommand},
    {"check-update", "check-update [--url URL] [--download]", RunCheckUpdate},
};

} // namespace fx::cli
