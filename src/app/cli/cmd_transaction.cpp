// The transaction commands: post (one transaction, as the transaction window posts it),
// journal (the posted journal lines) and balancing (the pending balancing charges and their
// settlement).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "domain/transactionlist.h"
#include "ledger/balancing.h"
#include "ledger/journallists.h"
#include "ledger/journalpreview.h"
#include "register/choosers.h"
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

// The --account, --book-account and --tax-account SLOT=ACCOUNTNUMBER options: the journal
// preview's account changes, book before tax for --account. The number is looked up among the
// accounts the preview's account picker offers for the slot.
std::vector<usecase::AccountOverride> accountOptions(const Args &args, Database &db)
{
    std::vector<usecase::AccountOverride> out;
    auto add = [&](const QString &option, std::initializer_list<int> sides) {
        QStringList given = args.values(option);
        std::reverse(given.begin(), given.end());
        for (const QString &text : given) {
            const qsizetype eq = text.indexOf(u'=');
            bool ok = false;
            const int slot = eq < 0 ? 0 : text.left(eq).trimmed().toInt(&ok);
            const QString number = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
            if (!ok || number.isEmpty())
                throw UsageError(QStringLiteral("--%1 must read SLOT=ACCOUNTNUMBER, not \"%2\".").arg(option, text));
            AccountKey key = 0;
            const int code = PreviewSlotPickerCode(slot, false);
            for (const Account &a : LoadPickerAccounts(db, code == 0 ? -2 : code)) {
                if (a.number == number) {
                    if (key != 0)
                        throw UsageError(QStringLiteral("More than one account has the number %1.").arg(number));
                    key = a.seq;
                }
            }
            if (key == 0)
                throw UsageError(QStringLiteral("No account numbered %1 can take the lines of slot %2.").arg(number).arg(slot));
            for (const int side : sides)
                out.push_back({side, slot, key});
        }
    };
    add(QStringLiteral("account"), {SideBook, SideTax});
    add(QStringLiteral("book-account"), {SideBook});
    add(QStringLiteral("tax-account"), {SideTax});
    return out;
}

int runPost(const QStringList &arguments)
{
    const Args args(arguments,
                    {QStringLiteral("asset"), QStringLiteral("type"), QStringLiteral("date"), QStringLiteral("amount"),
                     QStringLiteral("sale-amount"), QStringLiteral("revalue"), QStringLiteral("private-use"),
                     QStringLiteral("tax-code"), QStringLiteral("description"), QStringLiteral("offset"),
                     QStringLiteral("allocate"), QStringLiteral("account"), QStringLiteral("book-account"),
                     QStringLiteral("tax-account"), QStringLiteral("indexed-cost"), kPassword},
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
    if (args.has(QStringLiteral("indexed-cost")))
        in.indexedCost = AmountOption(args, QStringLiteral("indexed-cost"));

    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    in.accounts = accountOptions(args, file->db());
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

// --kind: a short word or the list's own text.
QString kindOption(const Args &args)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("all"), QStringLiteral("All Transactions")},
        {QStringLiteral("acquisitions"), QStringLiteral("Asset Acquisitions")},
        {QStringLiteral("disposals"), QStringLiteral("Asset Disposals")},
        {QStringLiteral("write-offs"), QStringLiteral("Asset Write-Offs")},
        {QStringLiteral("revaluations"), QStringLiteral("Asset Revaluations")},
        {QStringLiteral("balancing"), QStringLiteral("Balancing Charge")},
        {QStringLiteral("pool"), QStringLiteral("Pool Transactions")},
        {QStringLiteral("second-element"), QStringLiteral("Second Element of Cost")},
        {QStringLiteral("private-use"), QStringLiteral("Change in Private Use Percentage")},
        {QStringLiteral("adjustments"), QStringLiteral("Adjustment Transaction")},
    };
    const QString given = args.value(QStringLiteral("kind")).value_or(QStringLiteral("all")).trimmed();
    const QString kind = words.value(given.toLower(), given);
    if (TransactionTypesOfKind(kind).empty())
        throw UsageError(QStringLiteral("--kind must be one of %1.").arg(QStringList(words.keys()).join(QStringLiteral(", "))));
    return kind;
}

int runTransactionList(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("asset"), QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to"), kPassword},
                    {});
    TransactionListFilter filter;
    filter.kind = kindOption(args);
    filter.from = OptionalDateOption(args, QStringLiteral("from"));
    filter.to = OptionalDateOption(args, QStringLiteral("to"));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    if (args.has(QStringLiteral("asset"))) {
        const QString id = args.required(QStringLiteral("asset")).trimmed();
        filter.assetSeq = AssetWithId(file->db(), id);
        if (filter.assetSeq == 0)
            return Refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(id));
    }
    PrintTabbedRow({"Transaction", "Asset ID", "Type", "Type Name", "Date", "Value"});
    for (const TransactionListRow &r : LoadTransactionList(file->db(), filter))
        PrintTabbedRow({QString::number(r.key), r.assetId, QString::number(r.type), r.typeName, r.date.toString(),
                        r.value ? PlainAmount(*r.value) : QString()});
    return 0;
}

int runTransactionDelete(const QStringList &arguments)
{
    const Args args(arguments, {kPassword}, {QStringLiteral("yes")});
    bool ok = false;
    const long long key = args.positional(1, QStringLiteral("the transaction number")).toLongLong(&ok);
    if (!ok || key <= 0)
        throw UsageError(QStringLiteral("The transaction number must be a whole number above 0."));
    // Remembers the question, so that a delete stopped by it says how to confirm.
    struct AskingPrompter : ConsolePrompter
    {
        QString asked;
        Answer question(const QString &text, Buttons buttons) override
        {
            asked = text;
            return ConsolePrompter::question(text, buttons);
        }
    } prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    usecase::TransactionDeleteInput in;
    in.key = key;
    if (usecase::DeleteTransaction(*file, prompter, in).done())
        return 0;
    if (!prompter.asked.isEmpty() && prompter.answer != Answer::Yes)
        prompter.message(QStringLiteral("%1 Nothing was deleted: give --yes to answer Yes.").arg(prompter.asked));
    return 1;
}

} // namespace

int RunTransactions(const QStringList &arguments)
{
    return runTransactionList(arguments);
}

int RunTransaction(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first() != u"delete")
        throw UsageError(QStringLiteral("Say \"transaction delete FILE N\"."));
    return runTransactionDelete(arguments.mid(1));
}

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
