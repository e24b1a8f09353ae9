// The transaction commands: post (one transaction, as the transaction window posts it),
// journal (the posted journal lines) and balancing (the pending balancing charges and their
// settlement).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "ledger/balancing.h"
#include "ledger/journallists.h"
#include "store/codetables.h"
#include "store/database.h"
#include "usecases/transactionactions.h"

#include <algorithm>
#include <cstdio>

namespace fx::cli {
namespace {

const QString kPassword = QStringLiteral("password");

// The --offset and --allocate ID=AMOUNT options, in the order given.
usecase::BalancingInput balancingOptions(const Args &args)
{
    usecase::BalancingInput in;
    if (args.has(QStringLiteral("offset")))
        in.amountToOffset = AmountOption(args, QStringLiteral("offset"));
    QStringList given = args.values(QStringLiteral("allocate"));
    std::reverse(given.begin(), given.end());
    for (const QString &text : given) {
        usecase::AllocationInput a;
        const qsizetype eq = text.indexOf(u'=');
        a.assetId = (eq < 0 ? text : text.left(eq)).trimmed();
        if (eq >= 0) {
            const auto amount = Money::parse(text.mid(eq + 1).trimmed());
            if (!amount)
                throw UsageError(QStringLiteral("--allocate must read ID=AMOUNT, not \"%1\".").arg(text));
            a.amount = *amount;
        }
        if (a.assetId.isEmpty())
            throw UsageError(QStringLiteral("--allocate needs an asset ID."));
        in.allocations.push_back(a);
    }
    return in;
}

int runPost(const QStringList &arguments)
{
    const Args args(arguments,
                    {QStringLiteral("asset"), QStringLiteral("type"), QStringLiteral("date"), QStringLiteral("amount"),
                     QStringLiteral("sale-amount"), QStringLiteral("revalue"), QStringLiteral("private-use"),
                     QStringLiteral("tax-code"), QStringLiteral("description"), QStringLiteral("offset"),
                     QStringLiteral("allocate"), kPassword},
                    {QStringLiteral("tax-inclusive"), QStringLiteral("retain"), QStringLiteral("balancing-offset"),
                     QStringLiteral("yes")});
    usecase::TransactionInput in;
    in.assetId = args.required(QStringLiteral("asset")).trimmed();
    in.type = args.requiredInt(QStringLiteral("type"));
    in.date = OptionalDateOption(args, QStringLiteral("date"));
    int amountOptions = 0;
    for (const char *name : {"amount", "sale-amount", "revalue"}) {
        if (args.has(QLatin1String(name))) {
            ++amountOptions;
            in.amount = AmountOption(args, QLatin1String(name));
        }
    }
    if (amountOptions > 1)
        throw UsageError(QStringLiteral("Give one of --amount, --sale-amount and --revalue."));
    in.description = args.value(QStringLiteral("description")).value_or(QString()).trimmed();
    if (in.description.size() > 50)
        throw UsageError(QStringLiteral("--description may be at most 50 characters."));
    in.balancingOffset = args.flag(QStringLiteral("balancing-offset"));
    const bool allocating = args.has(QStringLiteral("offset")) || args.has(QStringLiteral("allocate"));
    if (allocating && !in.balancingOffset)
        throw UsageError(QStringLiteral("--offset and --allocate need --balancing-offset."));
    if (allocating)
        in.balancing = balancingOptions(args);
    if (args.has(QStringLiteral("tax-code")))
        in.taxCode = args.required(QStringLiteral("tax-code")).trimmed();
    in.taxInclusive = args.flag(QStringLiteral("tax-inclusive"));
    if (args.has(QStringLiteral("private-use")))
        in.privateUse = AmountOption(args, QStringLiteral("private-use")).toDouble();
    in.retain = args.flag(QStringLiteral("retain"));

    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const ActionResult posted = usecase::PostTransaction(*file, prompter, in);
    if (!posted.done())
        return 1;
    if (posted.key == 0 && in.type == TranChangePrivateUse)
        prompter.message(QStringLiteral("The private use is unchanged: nothing was posted."));
    std::printf("%lld\n", static_cast<long long>(posted.key));
    return 0;
}

int runSettle(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("asset"), QStringLiteral("offset"), QStringLiteral("allocate"), kPassword},
                    {QStringLiteral("yes")});
    const QString assetId = args.required(QStringLiteral("asset")).trimmed();
    const usecase::BalancingInput balancing = balancingOptions(args);
    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const usecase::SettlementResult settled = usecase::SettleBalancingCharge(*file, prompter, assetId, balancing);
    if (!settled.done())
        return 1;
    for (const std::int64_t k : settled.transactions)
        std::printf("%lld\n", static_cast<long long>(k));
    return 0;
}

int runPending(const QStringList &arguments)
{
    const Args args(arguments, {kPassword}, {});
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    PrintTabbedRow({"Asset ID", "Name", "Date Sold", "Due Date", "Balancing Charge"});
    for (const PendingCharge &c : LoadPendingCharges(file->db()))
        PrintTabbedRow({c.disposal.soldId, c.disposal.soldDescription, c.disposal.dateSold.toString(),
                        c.disposal.dueDate.toString(), PlainAmount(c.amount)});
    return 0;
}

} // namespace

int RunPost(const QStringList &arguments)
{
    return runPost(arguments);
}

int RunJournal(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("transaction"), kPassword}, {});
    const bool one = args.has(QStringLiteral("transaction"));
    const long long transaction = one ? args.requiredInt(QStringLiteral("transaction")) : 0;
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    PrintTabbedRow({"Transaction", "Side", "Account", "Name", "DR", "CR", "Date"});
    for (const JournalListLine &line : LoadPostedJournal(file->db(), one ? transaction : 0))
        PrintTabbedRow({QString::number(line.transactionKey),
                        line.side == SideTax ? QStringLiteral("Tax") : QStringLiteral("Book"), line.accountNumber,
                        line.accountName, PlainAmount(line.debit), PlainAmount(line.credit), line.date.toString()});
    return 0;
}

int RunBalancing(const QStringList &arguments)
{
    if (!arguments.isEmpty() && arguments.first() == u"settle")
        return runSettle(arguments.mid(1));
    return runPending(arguments);
}

} // namespace fx::cli
