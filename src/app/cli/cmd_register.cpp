// The registers that hang off the assets: service add, todo.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "register/choosers.h"
#include "register/servicelog.h"
#include "register/todolist.h"
#include "store/codetables.h"
#include "usecases/servicelogactions.h"

#include <cstdio>

namespace fx::cli {
namespace {

// Reads every option before the file is opened. It resolves the asset and the optional provider
// against the file, saves the entry and prints its key. Any refusal or a save that is not Done
// exits 1.
int runServiceAdd(const Args &args)
{
    const QString assetId = args.required(QStringLiteral("asset")).trimmed();
    ServiceEntryInput input;
    input.date = DateOption(args, QStringLiteral("date"));
    // "\n" in the text starts a new line of the details.
    input.description = args.required(QStringLiteral("description")).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    input.nextServiceDue = OptionalDateOption(args, QStringLiteral("next"));
    // An absent or blank --provider leaves input.providerSeq unset.
    const QString provider = args.value(QStringLiteral("provider")).value_or(QString()).trimmed();

    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();
    input.assetSeq = AssetWithId(db, assetId);
    // AssetWithId gives 0 for an unknown ID. A known ID that LoadServiceAsset does not accept gets
    // the same refusal.
    if (input.assetSeq == 0 || !LoadServiceAsset(db, input.assetSeq))
        return Refuse(prompter, QStringLiteral("There is no detail asset with the ID \"%1\".").arg(assetId));
    if (!provider.isEmpty()) {
        const ChooserList providers = CardChooserList(db, CardServiceProvider);
        // A negative row means no provider in the list has this text. Otherwise the row indexes
        // that same list for the key.
        const int row = ChooserRowWithText(providers, provider);
        if (row < 0)
            return Refuse(prompter, QStringLiteral("There is no service provider named \"%1\".").arg(provider));
        input.providerSeq = providers.rows[std::size_t(row)].key;
    }
    const ServiceSaveResult result = SaveServiceEntry(db, prompter, input);
    // Any status but Done exits 1. SaveServiceEntry has the prompter for its own messages.
    if (result.status != ActionStatus::Done)
        return 1;
    std::printf("%lld\n", static_cast<long long>(result.key));
    return 0;
}

// Prints the due items of each kind between the --from and --to dates, one tab-separated line
// each, with no header. Each line starts with the kind's word.
int runToDo(const Args &args)
{
    const DateRange range = DateRangeOptions(args);
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // The order of this list fixes the output order: services, then warranties, then insurance
    // expiries when --insurance is given.
    QList<ToDoKind> kinds{ToDoKind::ServiceDue, ToDoKind::WarrantyDue};
    if (args.flag(QStringLiteral("insurance")))
        kinds << ToDoKind::InsuranceExpiry;
    for (const ToDoKind kind : kinds) {
        for (const ToDoRow &r : LoadToDoList(file->db(), kind, range.from, range.to))
            PrintTabbedRow({ToDoKindWord(kind), ToDoDisplayId(r), r.name, r.due.toString(), r.party, r.detail});
    }
    return 0;
}

} // namespace

// Only --provider and --next may be left out. Without them, runServiceAdd leaves the provider and
// the next due date unset.
const CommandSpec kServiceAddCommand{
    "service add",
    "Enter a service of an asset in its service log",
    {{"FILE", "the asset file"}},
    {
        {"asset", "ID", "the detail asset's ID", nullptr, OptionSpec::Required},
        {"date", "DATE", "the date of the service", nullptr, OptionSpec::Required},
        {"description", "TEXT", "what was done; \\n starts a new line", nullptr, OptionSpec::Required},
        {"provider", "NAME", "the service provider, by name"},
        {"next", "DATE", "the date the next service is due"},
        kPasswordOption,
    },
    runServiceAdd,
    "Prints the new entry's key.",
};

// --from and --to are both required. DateRangeOptions reads them into the range given to
// LoadToDoList.
const CommandSpec kToDoCommand{
    "todo",
    "List the services, warranties and insurance policies falling due, as the To Do List shows them",
    {{"FILE", "the asset file"}},
    {
        {"from", "DATE", "the first due date", nullptr, OptionSpec::Required},
        {"to", "DATE", "the last due date", nullptr, OptionSpec::Required},
        {"insurance", nullptr, "lists the insurance policies too"},
        kPasswordOption,
    },
    runToDo,
};

} // namespace fx::cli
