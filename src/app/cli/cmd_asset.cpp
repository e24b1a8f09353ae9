// The asset commands: asset add, asset show, depreciate, depreciation-journal.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "depreciation/runs.h"
#include "domain/assetrow.h"
#include "register/choosers.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"
#include "usecases/assetactions.h"
#include "usecases/depreciationactions.h"
#include "usecases/registeractions.h"

#include <cstdio>

namespace fx::cli {
namespace {

int methodOption(const Args &args, const QString &name, int highest)
{
    const QString text = args.required(name).trimmed();
    bool ok = false;
    const int method = text.toInt(&ok);
    if (!ok || method < 0 || method > highest)
        throw UsageError(QStringLiteral("--%1 must be a method number from 0 to %2, not \"%3\".").arg(name).arg(highest).arg(text));
    return method;
}

int basisOption(const Args &args, const QString &name)
{
    const QString text = args.required(name).trimmed().toLower();
    if (text == u"daily")
        return BasisDaily;
    if (text == u"monthly")
        return BasisMonthly;
    throw UsageError(QStringLiteral("--%1 must be daily or monthly, not \"%2\".").arg(name, text));
}

QString textOption(const Args &args, const QString &name, int width)
{
    const QString text = args.required(name).trimmed();
    if (text.size() > width)
        throw UsageError(QStringLiteral("--%1 may be at most %2 characters.").arg(name).arg(width));
    return text;
}

const QString kId = QStringLiteral("id");
const QString kDescription = QStringLiteral("description");
const QString kGroup = QStringLiteral("group");
const QString kAcquired = QStringLiteral("acquired");
const QString kCost = QStringLiteral("cost");
const QString kTaxCode = QStringLiteral("tax-code");
const QString kPrivateUse = QStringLiteral("private-use");
const QString kBookMethod = QStringLiteral("book-method");
const QString kBookBasis = QStringLiteral("book-basis");
const QString kBookRate = QStringLiteral("book-rate");
const QString kBookLife = QStringLiteral("book-life");
const QString kTaxMethod = QStringLiteral("tax-method");
const QString kTaxBasis = QStringLiteral("tax-basis");
const QString kTaxRate = QStringLiteral("tax-rate");
const QString kTaxLife = QStringLiteral("tax-life");
const QString kHeader = QStringLiteral("header");
const QString kBookOwdv = QStringLiteral("book-owdv");
const QString kTaxOwdv = QStringLiteral("tax-owdv");

// The cards named on the command line, with their types.
struct CardOption
{
    QString option;
    int cardType;
};
const CardOption kCardOptions[] = {
    {QStringLiteral("location"), CardLocation},
    {QStringLiteral("cost-centre"), CardCostCentre},
    {QStringLiteral("vendor"), CardVendor},
    {QStringLiteral("custodian"), CardCustodian},
};

// A rate or life given for one side.
void rateOrLifeOptions(const Args &args, const QString &rateName, const QString &lifeName, usecase::AssetSideInput &side)
{
    if (args.has(rateName) && args.has(lifeName))
        throw UsageError(QStringLiteral("Give either --%1 or --%2, not both.").arg(rateName, lifeName));
    if (args.has(rateName))
        side.rate = NumberOption(args, rateName, 1000).toDouble();
    if (args.has(lifeName))
        side.life = NumberOption(args, lifeName, 1000).toDouble();
}

int runAdd(const QStringList &arguments)
{
    QStringList options{kId, kDescription, kGroup, kAcquired, kCost, kTaxCode, kPrivateUse, kBookMethod, kBookBasis,
                        kBookRate, kBookLife, kTaxMethod, kTaxBasis, kTaxRate, kTaxLife, kHeader, kBookOwdv, kTaxOwdv,
                        QStringLiteral("password")};
    for (const CardOption &c : kCardOptions)
        options << c.option;
    const Args args(arguments, options, {QStringLiteral("tax-inclusive")});

    // Everything the words say is read before the file is opened.
    usecase::AssetInput in;
    in.id = textOption(args, kId, 10);
    in.description = textOption(args, kDescription, 50);
    in.group = args.required(kGroup).trimmed();
    in.acquired = DateOption(args, kAcquired);
    in.cost = AmountOption(args, kCost);
    if (args.has(kTaxCode))
        in.taxCode = args.required(kTaxCode).trimmed();
    in.taxInclusive = args.flag(QStringLiteral("tax-inclusive"));
    if (args.has(kPrivateUse))
        in.privateUse = AmountOption(args, kPrivateUse).toDouble();
    if (args.has(kBookMethod))
        in.book.method = methodOption(args, kBookMethod, MethodFullAtPurchase);
    if (args.has(kTaxMethod))
        in.tax.method = methodOption(args, kTaxMethod, MethodPooledSoftware);
    if (args.has(kBookBasis))
        in.book.basis = basisOption(args, kBookBasis);
    if (args.has(kTaxBasis))
        in.tax.basis = basisOption(args, kTaxBasis);
    rateOrLifeOptions(args, kBookRate, kBookLife, in.book);
    rateOrLifeOptions(args, kTaxRate, kTaxLife, in.tax);
    if (args.has(kBookOwdv))
        in.book.openingValue = AmountOption(args, kBookOwdv);
    if (args.has(kTaxOwdv))
        in.tax.openingValue = AmountOption(args, kTaxOwdv);
    if (args.has(kHeader))
        in.header = args.required(kHeader).trimmed();
    QString *cards[] = {&in.location, &in.costCentre, &in.vendor, &in.custodian};
    for (std::size_t i = 0; i < std::size(kCardOptions); ++i) {
        if (args.has(kCardOptions[i].option))
            *cards[i] = args.required(kCardOptions[i].option).trimmed();
    }
    if (in.id.isEmpty())
        throw UsageError(QStringLiteral("--id must not be empty."));

    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const ActionResult added = usecase::EnterAsset(*file, prompter, in);
    if (!added.done())
        return 1;
    std::printf("%lld\n", static_cast<long long>(added.key));
    return 0;
}

int runShow(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("password")}, {});
    const QString id = args.positional(1, QStringLiteral("asset ID")).trimmed();
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const std::int64_t key = AssetWithId(file->db(), id, false);
    const std::optional<AssetRow> row = key != 0 ? LoadAssetRow(file->db(), key) : std::nullopt;
    if (!row)
        return Refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(id));
    const QStringList &columns = AssetColumnNames();
    for (int i = 0; i < columns.size(); ++i)
        PrintNameValue(columns[i], AssetColumnText(*row, i));
    return 0;
}

// A header asset: an ID and a name that detail assets can be listed under.
int runHeader(const QStringList &arguments)
{
    const Args args(arguments, {kId, kDescription, QStringLiteral("password")}, {});
    const QString id = textOption(args, kId, 10);
    const QString description = textOption(args, kDescription, 50);
    if (id.isEmpty())
        throw UsageError(QStringLiteral("--id must not be empty."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const ActionResult added = usecase::EnterHeader(*file, prompter, {id, description});
    if (!added.done())
        return 1;
    std::printf("%lld\n", static_cast<long long>(added.key));
    return 0;
}

QString amountText(Money amount)
{
    return PlainAmount(amount);
}

} // namespace

int RunAsset(const QStringList &arguments)
{
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("Say what to do: add, header or show."));
    const QString what = arguments.first();
    if (what == u"add")
        return runAdd(arguments.mid(1));
    if (what == u"show")
        return runShow(arguments.mid(1));
    if (what == u"header")
        return runHeader(arguments.mid(1));
    throw UsageError(QStringLiteral("Unknown asset command \"%1\": use add, header or show.").arg(what));
}

int RunCard(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first() != u"add")
        throw UsageError(QStringLiteral("Say what to do: add."));
    const Args args(arguments.mid(1),
                    {QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("first-name"), QStringLiteral("password")},
                    {});
    const QString typeText = args.required(QStringLiteral("type")).trimmed().toLower();
    int cardType = 0;
    for (const CardOption &c : kCardOptions) {
        if (typeText == c.option)
            cardType = c.cardType;
    }
    if (typeText == u"service-provider")
        cardType = CardServiceProvider;
    if (cardType == 0)
        throw UsageError(QStringLiteral("--type must be location, cost-centre, vendor, custodian or service-provider."));
    CardEntry card;
    card.cardType = cardType;
    card.name = textOption(args, QStringLiteral("name"), 50);
    if (args.has(QStringLiteral("first-name"))) {
        if (!CardTypeOffersIndividual(cardType))
            throw UsageError(QStringLiteral("--first-name belongs to a vendor, custodian or service provider."));
        card.firstName = textOption(args, QStringLiteral("first-name"), 30);
        card.addressType = CardIndividual;
    }
    if (card.name.isEmpty())
        throw UsageError(QStringLiteral("--name must not be empty."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const auto saved = usecase::SaveCard(*file, prompter, card, EditMode::New);
    if (!saved.done())
        return 1;
    std::printf("%lld\n", static_cast<long long>(saved.key));
    return 0;
}

int RunDepreciate(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("to"), QStringLiteral("from"), QStringLiteral("password")},
                    {QStringLiteral("book"), QStringLiteral("tax")});
    const Day to = DateOption(args, QStringLiteral("to"));
    const Day from = OptionalDateOption(args, QStringLiteral("from"));
    if (!from.isNull() && from > to)
        throw UsageError(QStringLiteral("--from must not be after --to."));
    const bool book = args.flag(QStringLiteral("book"));
    const bool tax = args.flag(QStringLiteral("tax"));
    const LedgerSides sides = book == tax ? LedgerSides::Both : book ? LedgerSides::Book : LedgerSides::Tax;

    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const usecase::DepreciationResult run = usecase::Depreciate(*file, prompter, {from, to, sides});
    if (!run.done())
        return 1;
    const RunTotals &totals = run.totals;
    PrintNameValue(QStringLiteral("Assets"), QString::number(totals.assets));
    if (sides != LedgerSides::Tax) {
        PrintNameValue(QStringLiteral("BookDepreciation"), amountText(totals.ytdBook));
        PrintNameValue(QStringLiteral("BookWdv"), amountText(totals.wdvBook));
    }
    if (sides != LedgerSides::Book) {
        PrintNameValue(QStringLiteral("NotionalDepreciation"), amountText(totals.ytdNotional));
        PrintNameValue(QStringLiteral("ActualDepreciation"), amountText(totals.ytdActual));
        PrintNameValue(QStringLiteral("NotionalWdv"), amountText(totals.wdvNotional));
        PrintNameValue(QStringLiteral("ActualWdv"), amountText(totals.wdvActual));
    }
    return 0;
}

int RunDepreciationJournal(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("password")},
                    {QStringLiteral("tax")});
    const Day from = DateOption(args, QStringLiteral("from"));
    const Day to = DateOption(args, QStringLiteral("to"));
    if (from > to)
        throw UsageError(QStringLiteral("--from must not be after --to."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const int side = args.flag(QStringLiteral("tax")) ? SideTax : SideBook;
    const usecase::DepreciationJournalResult journal = usecase::RebuildDepreciationJournal(*file, prompter, {side, from, to});
    if (!journal.done())
        return 1;
    PrintTabbedRow({"Group", "LineType", "Account", "Number", "Name", "DR", "CR"});
    for (const DepreciationJournalLine &line : journal.lines)
        PrintTabbedRow({QString::number(line.groupSeq), QString::number(line.lineType), QString::number(line.account),
                        line.accountNumber, line.accountName, amountText(line.debit), amountText(line.credit)});
    return 0;
}

} // namespace fx::cli
