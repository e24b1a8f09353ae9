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

// The --offset and --allocate ID=AMOUNT options, in the order given.
usecase::BalancingInput balancingOptions(const Args &args)
{
    // Any option not given keeps the default BalancingInput has.
    usecase::BalancingInput in;
    // Without --offset, amountToOffset keeps its default, which the option's text gives as the
    // whole amount that may be offset.
    if (args.has(QStringLiteral("offset")))
        in.amountToOffset = AmountOption(args, QStringLiteral("offset"));
    // values are reversed so that the allocations keep the order given on the command line.
    QStringList given = args.values(QStringLiteral("allocate"));
    std::reverse(given.begin(), given.end());
    for (const QString &text : given) {
        usecase::AllocationInput a;
        const qsizetype eq = text.indexOf(u'=');
        // The text before the first '=' is the ID. With no '=', the whole text is the ID and the
        // amount keeps its default. For example, "A12=150.00" gives ID A12 with 150.00, and "A12"
        // gives the ID alone.
        a.assetId = (eq < 0 ? text : text.left(eq)).trimmed();
        if (eq >= 0) {
            const auto amount = Money::parse(text.mid(eq + 1).trimmed());
            // A text after '=' that Money::parse rejects, such as "A12=abc", is a usage error.
            if (!amount)
                throw UsageError(QStringLiteral("--allocate must read ID=AMOUNT, not \"%1\".").arg(text));
            a.amount = *amount;
        }
        // This check comes after the amount is parsed, so "=x" is reported as a bad amount, while
        // "=5" is reported as a missing ID.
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
    // Each given SLOT=ACCOUNTNUMBER adds one override for each side of its option. The overrides
    // come in option order (--account, then --book-account, then --tax-account), each in the order
    // given.
    std::vector<usecase::AccountOverride> out;
    auto add = [&](const QString &option, std::initializer_list<int> sides) {
        QStringList given = args.values(option);
        std::reverse(given.begin(), given.end());
        for (const QString &text : given) {
            const qsizetype eq = text.indexOf(u'=');
            bool ok = false;
            // Without '=', ok stays false and the text is refused. For example, "3=1200" gives
            // slot 3 and number "1200", while "x=1200" fails toInt.
            const int slot = eq < 0 ? 0 : text.left(eq).trimmed().toInt(&ok);
            const QString number = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
            if (!ok || number.isEmpty())
                throw UsageError(QStringLiteral("--%1 must read SLOT=ACCOUNTNUMBER, not \"%2\".").arg(option, text));
            AccountKey key = 0;
            const int code = PreviewSlotPickerCode(slot, false);
            // Only accounts the picker offers for the slot are searched. A picker code of 0 is
            // passed on as -2.
            for (const Account &a : LoadPickerAccounts(db, code == 0 ? -2 : code)) {
                // Numbers are compared as exact strings. A number shared by two offered accounts
                // is refused rather than one being picked.
                if (a.number == number) {
                    if (key != 0)
                        throw UsageError(QStringLiteral("More than one account has the number %1.").arg(number));
                    key = a.seq;
                }
            }
            // key stays 0 when no offered account has the number.
            if (key == 0)
                throw UsageError(QStringLiteral("No account numbered %1 can take the lines of slot %2.").arg(number).arg(slot));
            // For example, "--account 3=1200" adds two overrides, for SideBook and then SideTax,
            // both for slot 3 and the account found.
            for (const int side : sides)
                out.push_back({side, slot, key});
        }
    };
    add(QStringLiteral("account"), {SideBook, SideTax});
    add(QStringLiteral("book-account"), {SideBook});
    add(QStringLiteral("tax-account"), {SideTax});
    return out;
}

// Builds the transaction input from the options before the file is opened. The account overrides
// are resolved after the open, because they are looked up in the file. It then posts and prints
// the new key; any refusal exits 1.
int runPost(const Args &args)
{
    usecase::TransactionInput in;
    in.assetId = args.required(QStringLiteral("asset")).trimmed();
    in.type = args.requiredInt(QStringLiteral("type"));
    in.date = OptionalDateOption(args, QStringLiteral("date"));
    int amountOptions = 0;
    // The three names set the same field. They are counted so that two or more, such as --amount 5
    // --revalue 6, are refused.
    for (const char *name : {"amount", "sale-amount", "revalue"}) {
        if (args.has(QLatin1String(name))) {
            ++amountOptions;
            in.amount = AmountOption(args, QLatin1String(name));
        }
    }
    if (amountOptions > 1)
        throw UsageError(QStringLiteral("Give one of --amount, --sale-amount and --revalue."));
    in.description = args.value(QStringLiteral("description")).value_or(QString()).trimmed();
    // The limit applies after trimming.
    if (in.description.size() > 50)
        throw UsageError(QStringLiteral("--description may be at most 50 characters."));
    in.balancingOffset = args.flag(QStringLiteral("balancing-offset"));
    // Without --offset or --allocate, in.balancing keeps its default. With either,
    // --balancing-offset must also be given.
    const bool allocating = args.has(QStringLiteral("offset")) || args.has(QStringLiteral("allocate"));
    if (allocating && !in.balancingOffset)
        throw UsageError(QStringLiteral("--offset and --allocate need --balancing-offset."));
    if (allocating)
        in.balancing = balancingOptions(args);
    // in.taxCode is set only when --tax-code is given, which leaves the type's default otherwise.
    if (args.has(QStringLiteral("tax-code")))
        in.taxCode = args.required(QStringLiteral("tax-code")).trimmed();
    in.taxInclusive = args.flag(QStringLiteral("tax-inclusive"));
    // The percentage uses the same syntax as an amount, then becomes a double; "12.5" gives 12.5.
    if (args.has(QStringLiteral("private-use")))
        in.privateUse = AmountOption(args, QStringLiteral("private-use")).toDouble();
    in.retain = args.flag(QStringLiteral("retain"));
    if (args.has(QStringLiteral("indexed-cost")))
        in.indexedCost = AmountOption(args, QStringLiteral("indexed-cost"));

    ConsolePrompter prompter;
    // The prompter's answer is Yes only with --yes, and No otherwise.
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // A bad account number throws here, after the file is open but before anything is posted.
    in.accounts = accountOptions(args, file->db());
    const ActionResult posted = usecase::PostTransaction(*file, prompter, in);
    if (!posted.done())
        return 1;
    // A private-use change that leaves the use as it was is done with key 0. The message says why
    // 0 is printed.
    if (posted.key == 0 && in.type == TranChangePrivateUse)
        prompter.message(QStringLiteral("The private use is unchanged: nothing was posted."));
    std::printf("%lld\n", static_cast<long long>(posted.key));
    return 0;
}

// Reads the asset ID and balancing options before opening the file. It settles the charge through
// SettleBalancingCharge and prints each transaction key it returns on its own line. A result that
// is not done exits 1.
int runSettle(const Args &args)
{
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

// Prints a header, then one tab-separated line per pending charge, with its amount as PlainAmount
// gives it.
int runPending(const Args &args)
{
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
    // Maps each short word to the text the transaction list uses.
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
    // Without --kind, the kind is "all".
    const QString given = args.value(QStringLiteral("kind")).value_or(QStringLiteral("all")).trimmed();
    // The lookup is case-insensitive. An unknown word falls back to the text as given, so
    // "Disposals" becomes "Asset Disposals", while "Asset Disposals" passes through unchanged.
    // TransactionTypesOfKind then decides whether the text is accepted.
    const QString kind = words.value(given.toLower(), given);
    if (TransactionTypesOfKind(kind).empty())
        throw UsageError(QStringLiteral("--kind must be one of %1.").arg(QStringList(words.keys()).join(QStringLiteral(", "))));
    return kind;
}

// Builds the kind and date filter before the file is opened, then resolves --asset against the
// file. It prints a header and one line per transaction, leaving Value empty when a row has none.
int runTransactionList(const Args &args)
{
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
        // AssetWithId gives 0 for an unknown ID, which is refused rather than listing every asset.
        if (filter.assetSeq == 0)
            return Refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(id));
    }
    PrintTabbedRow({"Transaction", "Asset ID", "Type", "Type Name", "Date", "Value"});
    for (const TransactionListRow &r : LoadTransactionList(file->db(), filter))
        PrintTabbedRow({QString::number(r.key), r.assetId, QString::number(r.type), r.typeName, r.date.toString(),
                        r.value ? PlainAmount(*r.value) : QString()});
    return 0;
}

int runTransactionDelete(const Args &args)
{
    bool ok = false;
    // Position 1 follows FILE at position 0. For example, "12abc", "0" and "-3" are all refused.
    const long long key = args.positional(1, QStringLiteral("the transaction number")).toLongLong(&ok);
    if (!ok || key <= 0)
        throw UsageError(QStringLiteral("The transaction number must be a whole number above 0."));
    // Remembers the question, so that a delete stopped by it says how to confirm.
    struct AskingPrompter : ConsolePrompter
    {
        // Holds the text of the last question asked; it stays empty when none was asked.
        QString asked;
        // Records the question, then leaves the answering to ConsolePrompter unchanged.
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
    // A successful delete exits 0 with nothing printed.
    if (usecase::DeleteTransaction(*file, prompter, in).done())
        return 0;
    // The hint is given only when a question was asked and the answer was not Yes. It repeats the
    // question and tells how to confirm. Other failures rely on what DeleteTransaction itself
    // reported.
    if (!prompter.asked.isEmpty() && prompter.answer != Answer::Yes)
        prompter.message(QStringLiteral("%1 Nothing was deleted: give --yes to answer Yes.").arg(prompter.asked));
    return 1;
}

int runJournal(const Args &args)
{
    const bool one = args.has(QStringLiteral("transaction"));
    // Both an absent --transaction and --transaction 0 pass 0 to LoadPostedJournal.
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

// kOffsetOption, kAllocateOption and kYesOption are shared by post and balancing settle.
// balancingOptions reads the first two for both commands.
const OptionSpec kOffsetOption{"offset", "X", "the amount of the gain to offset against replacement assets",
                                "the whole amount that may be offset"};
// The amount is optional, as balancingOptions parses it. The option may be repeated, once per
// replacement asset.
const OptionSpec kAllocateOption{"allocate", "ID[=AMOUNT]",
                                 "allocates part of the offset to a replacement asset now; a large business's "
                                 "allocations are worked out, so give the ID alone",
                                 nullptr, OptionSpec::Repeatable};
// This kYesOption lives in this file's own anonymous namespace. It is a different option from the
// one of the same name in the legacy commands.
const OptionSpec kYesOption{"yes", nullptr, "answers Yes to the question about an old replacement asset", "No"};

} // namespace

// runPost enforces rules this table only describes: one amount option, a description of at most 50
// characters, and --balancing-offset for --offset and --allocate. The last three options can be
// repeated and are resolved by accountOptions.
const CommandSpec kPostCommand{
    "post",
    "Enter one transaction as the transaction window does",
    {{"FILE", "the asset file"}},
    {
        {"asset", "ID", "the asset's ID", nullptr, OptionSpec::Required},
        {"type", "N", "the transaction type: 3 and 4 disposals, 5, 17 and 18 pooled disposals, 6 write-off, "
                      "7 revaluation, 20 and 22 second elements of cost, 23 private use, 24 and 25 adjustments",
         nullptr, OptionSpec::Required},
        {"date", "DATE", "the transaction date, in the current year (types 20 to 25 fix their date)", "the fixed date"},
        {"amount", "X", "the amount", "0"},
        {"sale-amount", "X", "the same as --amount, for a sale"},
        {"revalue", "X", "the same as --amount, for a revaluation"},
        {"tax-inclusive", nullptr, "the amount includes GST"},
        {"tax-code", "CODE", "a GST tax code for the amount", "the type's default"},
        {"private-use", "P", "the new private use in per cent (type 23)"},
        {"description", "TEXT", "replaces the type's name, at most 50 characters", "the type's name"},
        {"retain", nullptr, "keeps a written-off asset after the year end"},
        {"balancing-offset", nullptr, "ticks the balancing box of a disposal"},
        {"indexed-cost", "X", "the indexed cost of a disposal, where the dates allow indexation"},
        kOffsetOption,
        kAllocateOption,
        kYesOption,
        {"account", "SLOT=ACCOUNTNUMBER", "posts the lines of a posting slot on both sides to another account",
         nullptr, OptionSpec::Repeatable},
        {"book-account", "SLOT=ACCOUNTNUMBER", "the same for the book lines only", nullptr, OptionSpec::Repeatable},
        {"tax-account", "SLOT=ACCOUNTNUMBER", "the same for the tax lines only", nullptr, OptionSpec::Repeatable},
        kPasswordOption,
    },
    runPost,
    "The asset must be one that may take a transaction and the type one it is offered; the date must not be before the "
    "acquisition or the asset's last transaction. --offset and --allocate need --balancing-offset. Prints the new "
    "transaction's key.",
};

// --transaction narrows the listing to one transaction. Without it, runJournal passes 0 and every
// posted line is listed.
const CommandSpec kJournalCommand{
    "journal",
    "List the posted journal lines",
    {{"FILE", "the asset file"}},
    {
        {"transaction", "N", "only the lines of this transaction", "every transaction"},
        kPasswordOption,
    },
    runJournal,
    "Prints the transaction, side, account number and name, debit, credit and date, tab-separated.",
};

// Lists the charges that balancing settle works on. The first column is the sold asset's ID, which
// settle takes as --asset.
const CommandSpec kBalancingCommand{
    "balancing",
    "List the pending balancing charges",
    {{"FILE", "the asset file"}},
    {kPasswordOption},
    runPending,
    nullptr,
};

// runSettle requires --asset, while the offset, allocations and --yes are optional.
const CommandSpec kBalancingSettleCommand{
    "balancing settle",
    "Settle a pending balancing charge as the pending list's Edit does",
    {{"FILE", "the asset file"}},
    {
        {"asset", "ID", "the ID of the asset sold", nullptr, OptionSpec::Required},
        kOffsetOption,
        kAllocateOption,
        kYesOption,
        kPasswordOption,
    },
    runSettle,
    "Prints the keys of the transactions it posts.",
};

// The words listed for --kind are the keys of kindOption's table. The list's own texts are
// accepted too.
const CommandSpec kTransactionsCommand{
    "transactions",
    "List the transactions of the current year, as the Transaction List shows them",
    {{"FILE", "the asset file"}},
    {
        {"asset", "ID", "only this asset's transactions"},
        {"kind", "all|acquisitions|disposals|write-offs|revaluations|balancing|pool|second-element|private-use|adjustments",
         "only transactions of this kind", "all"},
        {"from", "DATE", "only transactions on or after this date"},
        {"to", "DATE", "only transactions on or before this date"},
        kPasswordOption,
    },
    runTransactionList,
};

// N is read at position 1 by runTransactionDelete. --yes is what AskingPrompter's hint tells the
// user to give.
const CommandSpec kTransactionDeleteCommand{
    "transaction delete",
    "Delete a posted transaction and everything it posted",
    {{"FILE", "the asset file"}, {"N", "the transaction's number, as transactions lists it"}},
    {
        {"yes", nullptr, "answers Yes to the question before the delete", "No"},
        kPasswordOption,
    },
    runTransactionDelete,
    "Types that cannot be undone are refused. The delete lands whole or not at all.",
};

} // namespace fx::cli
