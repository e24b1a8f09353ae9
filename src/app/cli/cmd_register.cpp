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

int RunService(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first() != u"add")
        throw UsageError(QStringLiteral("Say what to do: add."));
    const Args args(arguments.mid(1),
                    {QStringLiteral("asset"), QStringLiteral("date"), QStringLiteral("description"),
                     QStringLiteral("provider"), QStringLiteral("next"), QStringLiteral("password")},
                    {});
    const QString assetId = args.required(QStringLiteral("asset")).trimmed();
    ServiceEntryInput input;
    input.date = DateOption(args, QStringLiteral("date"));
    // "\n" in the text starts a new line of the details.
    input.description = args.required(QStringLiteral("description")).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    input.nextServiceDue = OptionalDateOption(args, QStringLiteral("next"));
    const QString provider = args.value(QStringLiteral("provider")).value_or(QString()).trimmed();

    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();
    input.assetSeq = AssetWithId(db, assetId);
    if (input.assetSeq == 0 || !LoadServiceAsset(db, input.assetSeq))
        return Refuse(prompter, QStringLiteral("There is no detail asset with the ID \"%1\".").arg(assetId));
    if (!provider.isEmpty()) {
        const ChooserList providers = CardChooserList(db, CardServiceProvider);
        const int row = ChooserRowWithText(providers, provider);
        if (row < 0)
            return Refuse(prompter, QStringLiteral("There is no service provider named \"%1\".").arg(provider));
        input.providerSeq = providers.rows[std::size_t(row)].key;
    }
    const ServiceSaveResult result = SaveServiceEntry(db, prompter, input);
    if (result.status != ActionStatus::Done)
        return 1;
    std::printf("%lld\n", static_cast<long long>(result.key));
    return 0;
}

int RunToDo(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("password")},
                    {QStringLiteral("insurance")});
    const DateRange range = DateRangeOptions(args);
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    QList<ToDoKind> kinds{ToDoKind::ServiceDue, ToDoKind::WarrantyDue};
    if (args.flag(QStringLiteral("insurance")))
        kinds << ToDoKind::InsuranceExpiry;
    for (const ToDoKind kind : kinds) {
        for (const ToDoRow &r : LoadToDoList(file->db(), kind, range.from, range.to))
            PrintTabbedRow({ToDoKindWord(kind), ToDoDisplayId(r), r.name, r.due.toString(), r.party, r.detail});
    }
    return 0;
}

} // namespace fx::cli
