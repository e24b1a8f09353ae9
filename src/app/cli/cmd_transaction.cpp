// The transaction commands: post (one transaction, as the transaction window posts it),
// journal (the posted journal lines) and balancing (the pending balancing charges and their
// settlement).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "domain/transaction.h"
#include "ledger/balancing.h"
#include "ledger/tax.h"
#include "register/choosers.h"
#include "store/codetables.h"
#include "store/database.h"

#include <algorithm>
#include <cstdio>

namespace fx::cli {
namespace {

QString typeList(const std::vector<int> &types)
{
    QStringList names;
    for (int t : types)
        names << QStringLiteral("%1 (%2)").arg(t).arg(TransactionTypeName(t));
    return names.join(QStringLiteral(", "));
}

// The --allocate ID=AMOUNT options in the order given.
struct Allocation
{
    QString assetId;
    Money amount;
    bool hasAmount = false;
};
std::vector<Allocation> allocationOptions(const Args &args)
{
    std::vector<Allocation> out;
    QStringList given = args.values(QStringLiteral("allocate"));
    std::reverse(given.begin(), given.end());
    for (const QString &text : given) {
        Allocation a;
        const qsizetype eq = text.indexOf(u'=');
        a.assetId = (eq < 0 ? text : text.left(eq)).trimmed();
        if (eq >= 0) {
            const auto amount = Money::parse(text.mid(eq + 1).trimmed());
            if (!amount)
                throw UsageError(QStringLiteral("--allocate must read ID=AMOUNT, not \"%1\".").arg(text));
            a.amount = *amount;
            a.hasAmount = true;
        }
        if (a.assetId.isEmpty())
            throw UsageError(QStringLiteral("--allocate needs an asset ID."));
        out.push_back(a);
    }
    return out;
}

// Fills the balancing window's grid as a user would: the amount to offset, then each
// replacement asset with its allocation (computed for a large business). False when a check
// refused (its message has been shown).
bool fillAllocation(BalancingChargeSession &session, ConsolePrompter &prompter, const Args &args)
{
    if (args.has(QStringLiteral("offset")) && !session.SetAmountToOffset(prompter, AmountOption(args, QStringLiteral("offset"))))
        return false;
    for (const Allocation &a : allocationOptions(args)) {
        const std::int64_t assetKey = session.AssetKeyForTypedId(a.assetId);
        if (assetKey == 0) {
            Refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(a.assetId));
            return false;
        }
        const int row = int(session.rows().size()) - 1;
        if (!session.ChooseAsset(prompter, row, assetKey))
            return false;
        if (!session.largeBusiness())
            session.SetAllocation(row, a.hasAmount ? a.amount : session.PrefillAllocation(row));
        session.AppendRowAfterLast();
    }
    return session.Accept(prompter);
}

int runPost(const Args &args)
{
    const QString assetId = args.required(QStringLiteral("asset")).trimmed();
    const int type = args.requiredInt(QStringLiteral("type"));
    const Day date = OptionalDateOption(args, QStringLiteral("date"));
    int amountOptions = 0;
    Money amount;
    for (const char *name : {"amount", "sale-amount", "revalue"}) {
        if (args.has(QLatin1String(name))) {
            ++amountOptions;
            amount = AmountOption(args, QLatin1String(name));
        }
    }
    if (amountOptions > 1)
        throw UsageError(QStringLiteral("Give one of --amount, --sale-amount and --revalue."));
    const QString description = args.value(QStringLiteral("description")).value_or(QString()).trimmed();
    if (description.size() > 50)
        throw UsageError(QStringLiteral("--description may be at most 50 characters."));
    if ((args.has(QStringLiteral("offset")) || args.has(QStringLiteral("allocate"))) && !args.flag(QStringLiteral("balancing-offset")))
        throw UsageError(QStringLiteral("--offset and --allocate need --balancing-offset."));

    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();
    const std::int64_t assetKey = AssetWithId(db, assetId);
    TTransaction t(*file);
    if (assetKey == 0 || !t.LoadTransactionAsset(assetKey) || !t.asset.IsDetail())
        return Refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(assetId));
    if (!t.CanTransact(prompter))
        return 1;
    t.ShowTransactionAsset(prompter);
    const std::vector<int> types = t.AvailableTransactionTypes();
    if (std::find(types.begin(), types.end(), type) == types.end())
        return Refuse(prompter, QStringLiteral("Transaction type %1 is not available for this asset. Available: %2.")
                                    .arg(type)
                                    .arg(types.empty() ? QStringLiteral("none") : typeList(types)));
    t.SetType(type);

    // The date: entered, or fixed by the type.
    if (t.dateFixed) {
        if (!date.isNull() && date != t.date)
            return Refuse(prompter, QStringLiteral("The date of a \"%1\" transaction is fixed at %2.")
                                        .arg(TransactionTypeName(type), t.date.toString()));
    } else {
        if (date.isNull())
            return Refuse(prompter, QStringLiteral("Please enter the Transaction Date."));
        const QString why = t.CheckTransactionDate(date);
        if (!why.isEmpty())
            return Refuse(prompter, why);
        t.SetDate(date);
    }

    // The tax code (GST codes only), the amount and the rest of the entry.
    if (args.has(QStringLiteral("tax-code"))) {
        if (!TypeCarriesTaxCode(type))
            return Refuse(prompter, QStringLiteral("A \"%1\" transaction carries no tax code.").arg(TransactionTypeName(type)));
        const QString code = args.required(QStringLiteral("tax-code")).trimmed();
        const std::int64_t taxKey = TaxKeyForCode(db, code);
        const auto taxCode = taxKey != 0 ? LoadTaxCode(db, taxKey) : std::nullopt;
        if (!taxCode || taxCode->type != TaxGst)
            return Refuse(prompter, QStringLiteral("There is no GST tax code \"%1\".").arg(code));
        t.SetTaxCode(taxKey);
    }
    t.SetTaxInclusive(args.flag(QStringLiteral("tax-inclusive")));
    if (amountOptions > 0) {
        if (type == TranWriteOff || type == TranChangePrivateUse)
            return Refuse(prompter, QStringLiteral("A \"%1\" transaction takes no amount.").arg(TransactionTypeName(type)));
        t.SetAmount(amount);
    }
    if (type == TranChangePrivateUse) {
        if (!args.has(QStringLiteral("private-use")))
            return Refuse(prompter, QStringLiteral("Please enter the new private use percentage."));
        const double percent = AmountOption(args, QStringLiteral("private-use")).toDouble();
        if (percent < 0 || percent > 100)
            return Refuse(prompter, QStringLiteral("Please enter percentage value between 0% and 100%"));
        t.SetNewPrivateUse(percent);
    } else if (args.has(QStringLiteral("private-use"))) {
        return Refuse(prompter, QStringLiteral("--private-use belongs to a change of private use (type 23)."));
    }
    t.description = description;
    t.retain = args.flag(QStringLiteral("retain"));

    // The balancing offset and its allocation.
    if (args.flag(QStringLiteral("balancing-offset"))) {
        if (type != TranVoluntaryDisposal && type != TranInvoluntaryDisposal)
            return Refuse(prompter, QStringLiteral("Only a disposal can create a balancing charge."));
        t.SetBalancingOffset(true);
        if (!t.balancingOffset)
            return Refuse(prompter, QStringLiteral("This disposal has no assessable gain that can be offset."));
        if (args.has(QStringLiteral("offset")) || args.has(QStringLiteral("allocate"))) {
            const OpenFileState &state = file->state();
            BalancingChargeSession session = BalancingChargeSession::ForDisposal(
                db, t.Disposal(), t.assessableGain, t.thisYearRelief, t.nextYearRelief, state.LargeBusiness,
                state.FinYearStart);
            if (!fillAllocation(session, prompter, args))
                return 1;
            t.ApplyBalancingRelief(session.OffsetThisYear(), session.OffsetNextYear());
            t.RecalculateTransaction();
        }
    }

    const QString notReady = t.CheckReadyToPost();
    if (!notReady.isEmpty())
        return Refuse(prompter, notReady);
    const std::int64_t posted = t.PostTransaction();
    if (posted == 0 && type == TranChangePrivateUse)
        prompter.message(QStringLiteral("The private use is unchanged: nothing was posted."));
    std::printf("%lld\n", static_cast<long long>(posted));
    return 0;
}

int runSettle(const Args &args)
{
    const QString assetId = args.required(QStringLiteral("asset")).trimmed();
    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();
    const std::int64_t soldKey = AssetWithId(db, assetId);
    const std::vector<PendingCharge> pending = LoadPendingCharges(db);
    const auto charge = std::find_if(pending.begin(), pending.end(),
                                     [&](const PendingCharge &c) { return c.disposal.soldSeq == soldKey; });
    if (soldKey == 0 || charge == pending.end())
        return Refuse(prompter, QStringLiteral("There is no pending balancing charge for the asset \"%1\".").arg(assetId));
    const OpenFileState &state = file->state();
    ClearBalanceEntries(db);
    BalancingChargeSession session = BalancingChargeSession::ForPending(db, *charge, state.LargeBusiness, state.FinYearStart);
    if (!fillAllocation(session, prompter, args))
        return 1;
    PostingAccounts accounts;
    InitPostingAccounts(db, accounts);
    const std::vector<std::int64_t> keys = SettlePendingCharge(
        db, accounts, *charge, charge->amount - session.amountToOffset(), state.FinYearStart, state.FinYearEnd);
    for (const std::int64_t k : keys)
        std::printf("%lld\n", static_cast<long long>(k));
    return 0;
}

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

int runJournal(const Args &args)
{
    const bool one = args.has(QStringLiteral("transaction"));
    const long long transaction = one ? args.requiredInt(QStringLiteral("transaction")) : 0;
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Statement s = file->db().prepare(QStringLiteral(
        "SELECT j.Journal_Transaction_Seq, j.Journal_Book_Tax, a.Account_Number, a.Account_Name, j.Journal_DR,"
        " j.Journal_CR, j.Journal_Date FROM tblJournal j LEFT JOIN tblAccount a ON a.Account_Seq = j.Journal_Account_Seq"
        " WHERE (? = 0 OR j.Journal_Transaction_Seq = ?) AND NOT (j.Journal_Account_Seq = 0 AND j.Journal_DR = 0"
        " AND j.Journal_CR = 0) ORDER BY j.Journal_Transaction_Seq, j.Journal_Book_Tax, j.Journal_Seq"));
    s.bindAll({one ? 1 : 0, transaction});
    PrintTabbedRow({"Transaction", "Side", "Account", "Name", "DR", "CR", "Date"});
    while (s.next())
        PrintTabbedRow({QString::number(s.toInt(0)), s.toInt(1) == SideTax ? QStringLiteral("Tax") : QStringLiteral("Book"),
                        s.toText(2), s.toText(3), PlainAmount(s.toMoney(4)), PlainAmount(s.toMoney(5)),
                        s.toDay(6).toString()});
    return 0;
}

const OptionSpec kOffsetOption{"offset", "X", "the amount of the gain to offset against replacement assets",
                                "the whole amount that may be offset"};
const OptionSpec kAllocateOption{"allocate", "ID[=AMOUNT]",
                                 "allocates part of the offset to a replacement asset now; a large business's "
                                 "allocations are worked out, so give the ID alone",
                                 nullptr, OptionSpec::Repeatable};
const OptionSpec kYesOption{"yes", nullptr, "answers Yes to the question about an old replacement asset", "No"};

} // namespace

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
        kOffsetOption,
        kAllocateOption,
        kYesOption,
        kPasswordOption,
    },
    runPost,
    "The asset must be one that may take a transaction and the type one it is offered; the date must not be before the "
    "acquisition or the asset's last transaction. --offset and --allocate need --balancing-offset. Prints the new "
    "transaction's key.",
};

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

const CommandSpec kBalancingCommand{
    "balancing",
    "List the pending balancing charges",
    {{"FILE", "the asset file"}},
    {kPasswordOption},
    runPending,
    nullptr,
};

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

} // namespace fx::cli
