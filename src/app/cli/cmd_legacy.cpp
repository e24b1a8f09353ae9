// The commands for older files: import-legacy (a Jet company file into a new asset file),
// legacy-tables (the tables of any Jet file) and upgrade (an asset file below the current
// data version).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "migrations/dataversion.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/legacy/jetdatabase.h"
#include "store/legacy/jetheader.h"
#include "store/schema.h"

#include <QFileInfo>

#include <cstdio>

namespace fx::cli {
namespace {

// Builds the upgrade answers shared by import-legacy and upgrade. The --backup path is made
// absolute here, so a relative name is resolved against the current directory. Without --yes,
// deleteTransactions is false.
CommandLineUpgrade upgradeChoices(const Args &args)
{
    CommandLineUpgrade choices;
    // When --backup is absent, backupPath keeps the value a default CommandLineUpgrade gives it.
    if (const auto backup = args.value(QStringLiteral("backup")))
        choices.backupPath = QFileInfo(*backup).absoluteFilePath();
    choices.deleteTransactions = args.flag(QStringLiteral("yes"));
    return choices;
}

// Resolves both paths and runs the checks before anything is converted. It then converts with the
// upgrade answers and prints the tables copied. It returns 1 on a refusal or a failed conversion,
// and 0 once the rows are printed.
int runImportLegacy(const Args &args)
{
    const QString typedJet = args.positional(0, QStringLiteral("JETFILE"));
    const QString typedNew = args.positional(1, QStringLiteral("NEWFILE"));
    const QString jetPath = QFileInfo(typedJet).absoluteFilePath();
    const QString newPath = QFileInfo(typedNew).absoluteFilePath();
    ConsolePrompter prompter;
    // This runs ahead of the general file checks, so an existing NEWFILE gets its own message
    // naming the absolute path.
    if (PathTaken(newPath))
        return Refuse(prompter, QStringLiteral("%1 already exists; give the name of a new file.").arg(newPath));
    // The names go in as typed, each with the use it needs: JETFILE only read, NEWFILE created. An
    // empty string means no problem was found.
    if (const QString problem = CommandFilesProblem({{typedJet, FileUse::Read}, {typedNew, FileUse::CreateFile}});
        !problem.isEmpty())
        return Refuse(prompter, problem);
    // Every --password value is handed to the prompter before the conversion runs.
    prompter.usePasswords(args.values(QStringLiteral("password")));
    // ConvertLegacyCompanyFile fills this through the pointer. It is only printed when a file
    // comes back.
    std::vector<CopiedTable> tables;
    auto file = ConvertLegacyCompanyFile(jetPath, newPath, prompter, CommandLineUpgradeFrontEnd(upgradeChoices(args), prompter),
                                         &tables);
    // A null file means the conversion refused or failed. Nothing more is printed here; the exit
    // code is 1.
    if (!file)
        return 1;
    // One tab-separated line per table: its name and the row count copied. Unlike legacy-tables,
    // there is no header line.
    for (const CopiedTable &t : tables)
        PrintTabbedRow({t.name, QString::number(t.rows)});
    return 0;
}

// Checks the path as typed and opens it. It prints a header, then one line per table. Any
// JetError, from the open or from a count, becomes a refusal with the error's message.
int runLegacyTables(const Args &args)
{
    const QString path = args.positional(0, QStringLiteral("JETFILE"));
    ConsolePrompter prompter;
    if (const QString problem = CommandFileProblem(path, FileUse::Read); !problem.isEmpty())
        return Refuse(prompter, problem);
    try {
        // A diagnostic of any Jet file: its password is not asked for.
        const auto jet = JetDatabase::open(path, std::nullopt);
        // The header comes only after a successful open, so a file that fails to open prints
        // nothing to standard output. An error while counting a later table leaves the lines
        // already printed.
        PrintTabbedRow({QStringLiteral("Table"), QStringLiteral("Rows")});
        for (const QString &name : jet->tableNames())
            PrintTabbedRow({name, QString::number(jet->countRows(*jet->table(name)))});
    } catch (const JetError &e) {
        return Refuse(prompter, e.message());
    }
    return 0;
}

// Reads the file's data version without changing the file. A file already current is reported with
// exit 0. Otherwise the file goes through OpenFileForCommand with the upgrade answers. The version
// it then reports is printed as the new one.
int runUpgrade(const Args &args)
{
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    ConsolePrompter prompter;
    // A Jet file is never opened as an asset file. The refusal points to import-legacy instead.
    if (IsJetDatabaseFile(path))
        return Refuse(prompter, QStringLiteral("%1 is a file of the original Windows program; copy it into a new "
                                               "company file with: fixarium-cli import-legacy JETFILE NEWFILE")
                                    .arg(path));
    // 0 marks a version that could not be read: the file is not an asset file database, or the
    // read-only open failed.
    std::int64_t version = 0;
    try {
        // db exists only inside this try block, so it is gone before the full open below.
        auto db = Database::open(path, OpenMode::ReadOnly);
        // Only a database IsAssetFileDatabase accepts has tblSystem queried. Any other keeps
        // version 0.
        if (IsAssetFileDatabase(*db))
            version = db->ScalarAmount(QStringLiteral("SELECT System_Data_Version FROM tblSystem")).raw();
    } catch (const DbError &) {
        version = 0; // the open below says why
    }
    // A current file is left alone, without the full open that OpenFileForCommand would do.
    if (version == kCurrentDataVersion) {
        std::printf("%s is at data version %s already.\n", qPrintable(path), qPrintable(DataVersionText(version)));
        return 0;
    }
    // A null file means the open or its upgrade refused or failed, and the exit code is 1.
    auto file = OpenFileForCommand(args, prompter, upgradeChoices(args));
    if (!file)
        return 1;
    // The "from" version is the one read above, 0 when it could not be read. The "to" version is
    // what the opened file now reports.
    std::printf("%s is upgraded from data version %s to %s.\n", qPrintable(path), qPrintable(DataVersionText(version)),
                qPrintable(DataVersionText(file->dataVersion().raw())));
    return 0;
}

// The transitional assistant's answers, for a file of data version 3.14.
const OptionSpec kYesOption{
    "yes", nullptr,
    "deletes the later transactions of the assets the transitional assistant lists, after writing their Asset History",
    "they keep their transactions and the old rate"};
// ZIP is the placeholder for the option's value. The last text says what applies when the option
// is left out. Both options here serve import-legacy and upgrade, which read them through
// upgradeChoices.
const OptionSpec kBackupOption{"backup", "ZIP",
                               "where the transitional assistant writes the backup of the file as it was before",
                               "the proposed name in the documents folder"};

} // namespace

// The positional names match those runImportLegacy passes to args.positional. The options are the
// ones upgradeChoices and usePasswords read.
const CommandSpec kImportLegacyCommand{
    "import-legacy",
    "Copy a company file of the original Windows program into a new asset file and open it",
    {{"JETFILE", "the Jet company file; it is only read"}, {"NEWFILE", "the asset file to create; it must not exist"}},
    {kYesOption, kBackupOption, kPasswordOption},
    runImportLegacy,
    "Every table is copied (amounts exactly, Yes/No as 1/0, dates as day numbers, keys kept), then NEWFILE goes through "
    "the password gate and the upgrade to the current data version. Prints every table copied with its row count, "
    "tab-separated. When anything refuses or fails, NEWFILE is not left behind.",
    true,
};

// There are no options, not even --password, in keeping with runLegacyTables opening the file with
// no password.
const CommandSpec kLegacyTablesCommand{
    "legacy-tables",
    "List the tables of a Jet file with their row counts",
    {{"JETFILE", "any Jet 3 or Jet 4 file; it is only read"}},
    {},
    runLegacyTables,
    "Prints every table and its row count, tab-separated under a header line. No password is asked.",
};

// upgrade takes the same three options as import-legacy. Both turn them into answers through
// upgradeChoices.
const CommandSpec kUpgradeCommand{
    "upgrade",
    "Bring an asset file below the current data version up to it in place",
    {{"FILE", "the asset file"}},
    {kYesOption, kBackupOption, kPasswordOption},
    runUpgrade,
    "The whole migration chain runs in one unit of work: a step that fails leaves the file as it was. A file of data "
    "version 3.14 goes through the transitional assistant without windows. Any command that opens an older file "
    "upgrades it the same way, without --yes.",
    true,
};

} // namespace fx::cli
