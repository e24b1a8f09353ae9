// The commands for older files: import-legacy (a Jet company file into a new asset file),
// legacy-tables (the tables of any Jet file) and upgrade (an asset file below the current
// data version).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "store/database.h"
#include "store/legacy/jetdatabase.h"
#include "store/migrations/dataversion.h"
#include "store/schema.h"

#include <QFileInfo>

#include <cstdio>

namespace fx::cli {
namespace {

CommandLineUpgrade upgradeChoices(const Args &args)
{
    CommandLineUpgrade choices;
    if (const auto backup = args.value(QStringLiteral("backup")))
        choices.backupPath = QFileInfo(*backup).absoluteFilePath();
    choices.deleteTransactions = args.flag(QStringLiteral("yes"));
    return choices;
}

} // namespace

int RunImportLegacy(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("backup"), QStringLiteral("password")}, {QStringLiteral("yes")});
    const QString jetPath = QFileInfo(args.positional(0, QStringLiteral("JETFILE"))).absoluteFilePath();
    const QString newPath = QFileInfo(args.positional(1, QStringLiteral("NEWFILE"))).absoluteFilePath();
    ConsolePrompter prompter;
    if (QFileInfo::exists(newPath))
        return Refuse(prompter, QStringLiteral("%1 already exists; give the name of a new file.").arg(newPath));
    prompter.usePasswords(args.values(QStringLiteral("password")));
    std::vector<CopiedTable> tables;
    auto file = ConvertLegacyCompanyFile(jetPath, newPath, prompter, CommandLineUpgradeFrontEnd(upgradeChoices(args), prompter),
                                         &tables);
    if (!file)
        return 1;
    for (const CopiedTable &t : tables)
        PrintTabbedRow({t.name, QString::number(t.rows)});
    return 0;
}

int RunLegacyTables(const QStringList &arguments)
{
    const Args args(arguments, {}, {});
    const QString path = args.positional(0, QStringLiteral("JETFILE"));
    ConsolePrompter prompter;
    try {
        // A diagnostic of any Jet file: its password is not asked for.
        const auto jet = JetDatabase::open(path, std::nullopt);
        PrintTabbedRow({QStringLiteral("Table"), QStringLiteral("Rows")});
        for (const QString &name : jet->tableNames())
            PrintTabbedRow({name, QString::number(jet->countRows(*jet->table(name)))});
    } catch (const JetError &e) {
        return Refuse(prompter, e.message());
    }
    return 0;
}

int RunUpgrade(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("backup"), QStringLiteral("password")}, {QStringLiteral("yes")});
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    ConsolePrompter prompter;
    if (IsJetDatabaseFile(path))
        return Refuse(prompter, QStringLiteral("%1 is a file of the original Windows program; copy it into a new "
                                               "company file with: fixarium-cli import-legacy JETFILE NEWFILE")
                                    .arg(path));
    std::int64_t version = 0;
    try {
        auto db = Database::open(path, OpenMode::ReadOnly);
        if (IsAssetFileDatabase(*db))
            version = db->ScalarAmount(QStringLiteral("SELECT System_Data_Version FROM tblSystem")).raw();
    } catch (const DbError &) {
        version = 0; // the open below says why
    }
    if (version == kCurrentDataVersion) {
        std::printf("%s is at data version %s already.\n", qPrintable(path), qPrintable(DataVersionText(version)));
        return 0;
    }
    auto file = OpenFileForCommand(args, prompter, upgradeChoices(args));
    if (!file)
        return 1;
    std::printf("%s is upgraded from data version %s to %s.\n", qPrintable(path), qPrintable(DataVersionText(version)),
                qPrintable(DataVersionText(file->dataVersion().raw())));
    return 0;
}

} // namespace fx::cli
