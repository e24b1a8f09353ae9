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

// Reads a required method number, ignoring blanks around it. Anything that is not a whole number
// from 0 to `highest` throws UsageError, quoting the trimmed text.
int methodOption(const Args &args, const QString &name, int highest)
{
    const QString text = args.required(name).trimmed();
    bool ok = false;
    const int method = text.toInt(&ok);
    if (!ok || method < 0 || method > highest)
        throw UsageError(QStringLiteral("--%1 must be a method number from 0 to %2, not \"%3\".").arg(name).arg(highest).arg(text));
    return method;
}

// The comparison ignores case, so "Daily" and "MONTHLY" are accepted; the error quotes the lowered
// text.
int basisOption(const Args &args, const QString &name)
{
    const QString text = args.required(name).trimmed().toLower();
    if (text == u"daily")
        return BasisDaily;
    if (text == u"monthly")
        return BasisMonthly;
    throw UsageError(QStringLiteral("--%1 must be daily or monthly, not \"%2\".").arg(name, text));
}

// The limit counts the characters of the trimmed text, so blanks around the value do not count
// against it. Example: "  PC-0001  " counts as 7 and passes a width of 10.
QString textOption(const Args &args, const QString &name, int width)
{
    const QString text = args.required(name).trimmed();
    if (text.size() > width)
        throw UsageError(QStringLiteral("--%1 may be at most %2 characters.").arg(name).arg(width));
    return text;
}

// The command specs at the end spell these same names as literals, so renaming an option means
// changing both places.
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
    // Both the asset option that names a card and the --type word that card add accepts for it.
    QString option;
    // The card-type value stored for that option.
    int cardType;
};
// The order must match the `cards` array in runAdd, which pairs each entry with an AssetInput
// field by index.
const CardOption kCardOptions[] = {
    {QStringLiteral("location"), CardLocation},
    {QStringLiteral("cost-centre"), CardCostCentre},
    {QStringLiteral("vendor"), CardVendor},
    {QStringLiteral("custodian"), CardCustodian},
};

// A rate or life given for one side.
void rateOrLifeOptions(const Args &args, const QString &rateName, const QString &lifeName, usecase::AssetSideInput &side)
{
    // A rate and a life for the same side exclude each other. Giving neither leaves the side's
    // fields as AssetInput set them.
    if (args.has(rateName) && args.has(lifeName))
        throw UsageError(QStringLiteral("Give either --%1 or --%2, not both.").arg(rateName, lifeName));
    // Both the rate and the life are capped at 1000 by NumberOption; the held value is converted
    // to a double for AssetSideInput.
    if (args.has(rateName))
        side.rate = NumberOption(args, rateName, 1000).toDouble();
    if (args.has(lifeName))
        side.life = NumberOption(args, lifeName, 1000).toDouble();
}

// Every option is parsed into an AssetInput before the file is opened, so a usage mistake throws
// UsageError without touching the file. EnterAsset then runs the checks and the save, and the new
// key is printed on its own line.
int runAdd(const Args &args)
{
    // Everything the words say is read before the file is opened.
    usecase::AssetInput in;
    in.id = textOption(args, kId, 10);
    in.description = textOption(args, kDescription, 50);
    // Unlike the ID and description, the group name has no length check here.
    in.group = args.required(kGroup).trimmed();
    in.acquired = DateOption(args, kAcquired);
    in.cost = AmountOption(args, kCost);
    if (args.has(kTaxCode))
        in.taxCode = args.required(kTaxCode).trimmed();
    in.taxInclusive = args.flag(QStringLiteral("tax-inclusive"));
    // Private use is read as an amount, so no 0-to-100 range is enforced at this point.
    if (args.has(kPrivateUse))
        in.privateUse = AmountOption(args, kPrivateUse).toDouble();
    // The highest allowed number differs by side: MethodFullAtPurchase for the book,
    // MethodPooledSoftware for the tax.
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
    // Pointers to the four card fields, in the same order as kCardOptions.
    QString *cards[] = {&in.location, &in.costCentre, &in.vendor, &in.custodian};
    for (std::size_t i = 0; i < std::size(kCardOptions); ++i) {
        if (args.has(kCardOptions[i].option))
            *cards[i] = args.required(kCardOptions[i].option).trimmed();
    }
    // This check comes after textOption because `required` only proves the option was given; a
    // value of blanks trims to empty.
    if (in.id.isEmpty())
        throw UsageError(QStringLiteral("--id must not be empty."));

    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // EnterAsset reports its own checks and failures through the prompter; this command only turns
    // a failure into exit status 1.
    const ActionResult added = usecase::EnterAsset(*file, prompter, in);
    if (!added.done())
        return 1;
    // The key is cast to long long to match %lld on every platform.
    std::printf("%lld\n", static_cast<long long>(added.key));
    return 0;
}

int runShow(const Args &args)
{
    // Index 1 because index 0 is FILE. The ID is read before the file is opened, so a missing ID
    // throws UsageError first.
    const QString id = args.positional(1, QStringLiteral("asset ID")).trimmed();
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // A key of 0 means no asset carries that ID, and LoadAssetRow is then skipped.
    const std::int64_t key = AssetWithId(file->db(), id, false);
    const std::optional<AssetRow> row = key != 0 ? LoadAssetRow(file->db(), key) : std::nullopt;
    if (!row)
        return Refuse(prompter, QStringLiteral("There is no asset with the ID \"%1\".").arg(id));
    const QStringList &columns = AssetColumnNames();
    // Names and texts are paired by column index, so each line shows one column of the row.
    for (int i = 0; i < columns.size(); ++i)
        PrintNameValue(columns[i], AssetColumnText(*row, i));
    return 0;
}

// A header asset: an ID and a name that detail assets can be listed under.
int runHeader(const Args &args)
{
    // A header uses the same limits as a detail asset: 10 characters for the ID and 50 for the
    // description.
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

int runCardAdd(const Args &args)
{
    // The type word is matched against the option names in kCardOptions. Example: "Vendor" lowers
    // to "vendor" and takes CardVendor.
    const QString typeText = args.required(QStringLiteral("type")).trimmed().toLower();
    int cardType = 0;
    for (const CardOption &c : kCardOptions) {
        if (typeText == c.option)
            cardType = c.cardType;
    }
    // Service providers are checked separately because kCardOptions lists only the cards an asset
    // can name.
    if (typeText == u"service-provider")
        cardType = CardServiceProvider;
    // A card type of 0 here means no word matched.
    if (cardType == 0)
        throw UsageError(QStringLiteral("--type must be location, cost-centre, vendor, custodian or service-provider."));
    CardEntry card;
    card.cardType = cardType;
    card.name = textOption(args, QStringLiteral("name"), 50);
    // A first name is accepted only for card types where CardTypeOffersIndividual holds. Giving
    // one marks the card as an individual.
    if (args.has(QStringLiteral("first-name"))) {
        if (!CardTypeOffersIndividual(cardType))
            throw UsageError(QStringLiteral("--first-name belongs to a vendor, custodian or service provider."));
        card.firstName = textOption(args, QStringLiteral("first-name"), 30);
        card.addressType = CardIndividual;
    }
    // The empty-name check comes after textOption, which trims blanks, so a name of blanks is
    // refused.
    if (card.name.isEmpty())
        throw UsageError(QStringLiteral("--name must not be empty."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // Saved as a new card; SaveCard reports its own messages through the prompter.
    const auto saved = usecase::SaveCard(*file, prompter, card, EditMode::New);
    if (!saved.done())
        return 1;
    std::printf("%lld\n", static_cast<long long>(saved.key));
    return 0;
}

int runDepreciate(const Args &args)
{
    // --to is required, while --from gives the null day when absent. The two are compared only
    // when --from was given.
    const Day to = DateOption(args, QStringLiteral("to"));
    const Day from = OptionalDateOption(args, QStringLiteral("from"));
    if (!from.isNull() && from > to)
        throw UsageError(QStringLiteral("--from must not be after --to."));
    const bool book = args.flag(QStringLiteral("book"));
    const bool tax = args.flag(QStringLiteral("tax"));
    // Example: neither --book nor --tax, or both together, give Both; --book alone gives Book, and
    // --tax alone gives Tax.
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
    // The book lines print unless the run is tax-only, and the tax lines print unless it is
    // book-only, so Both prints all six totals.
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

int runDepreciationJournal(const Args &args)
{
    // DateRangeOptions throws for a range that ends before it starts, before the file is opened.
    const auto [from, to] = DateRangeOptions(args);
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // --tax picks the tax side's journal; otherwise the book side's is rebuilt.
    const int side = args.flag(QStringLiteral("tax")) ? SideTax : SideBook;
    const usecase::DepreciationJournalResult journal = usecase::RebuildDepreciationJournal(*file, prompter, {side, from, to});
    if (!journal.done())
        return 1;
    // The header row comes first, then one row per journal line in the order the rebuild returned
    // them.
    PrintTabbedRow({"Group", "LineType", "Account", "Number", "Name", "DR", "CR"});
    for (const DepreciationJournalLine &line : journal.lines)
        PrintTabbedRow({QString::number(line.groupSeq), QString::number(line.lineType), QString::number(line.account),
                        line.accountNumber, line.accountName, amountText(line.debit), amountText(line.credit)});
    return 0;
}

// Shared by asset add and asset header, which both read the ID and description through textOption
// with these limits.
const OptionSpec kIdOption{"id", "ID", "the asset's ID, at most 10 characters", nullptr, OptionSpec::Required};
const OptionSpec kDescriptionOption{"description", "TEXT", "the asset's name, at most 50 characters", nullptr,
                                    OptionSpec::Required};

} // namespace

// Each option named here must match a name that runAdd reads; runAdd reads only the options listed
// here, anything else throws UsageError.
const CommandSpec kAssetAddCommand{
    "asset add",
    "Enter a detail asset as the asset entry window does on OK",
    {{"FILE", "the asset file"}},
    {
        kIdOption,
        kDescriptionOption,
        {"group", "NAME", "the asset group, whose depreciation settings the asset takes", nullptr, OptionSpec::Required},
        {"acquired", "DATE", "the acquisition date, YYYY-MM-DD or dd/mm/yyyy", nullptr, OptionSpec::Required},
        {"cost", "X", "the acquisition cost, a plain decimal", nullptr, OptionSpec::Required},
        {"tax-code", "CODE", "the tax code of the cost", "the default tax code for the date"},
        {"tax-inclusive", nullptr, "the cost includes the tax"},
        {"private-use", "P", "the private use in per cent", "0"},
        {"book-method", "N", "the book method: 0 Diminishing Value, 1 Prime Cost, 2 Non Depreciable, 3 Full Depn at Purchase",
         "the group's"},
        {"book-basis", "daily|monthly", "counts the book depreciation by days or by whole months", "the group's"},
        {"book-rate", "R", "the book rate per cent a year, instead of a life", "the group's"},
        {"book-life", "L", "the book effective life in years, instead of a rate", "the group's"},
        {"tax-method", "N", "the tax method: 0 to 3 as for the book, 4 to 7 the pools; only an allowed one",
         "the group's, when allowed"},
        {"tax-basis", "daily|monthly", "counts the tax depreciation by days or by whole months", "the group's"},
        {"tax-rate", "R", "the tax rate per cent a year, instead of a life", "the group's"},
        {"tax-life", "L", "the tax effective life in years, instead of a rate", "the group's"},
        {"header", "ID", "the ID of the header asset the asset is listed under", "none"},
        {"location", "NAME", "the location card", "none"},
        {"cost-centre", "NAME", "the cost centre card", "none"},
        {"vendor", "NAME", "the vendor card", "none"},
        {"custodian", "NAME", "the custodian card", "none"},
        {"book-owdv", "X", "the book opening value of an asset acquired before the current year", "worked out"},
        {"tax-owdv", "X", "the tax opening value of an asset acquired before the current year", "worked out"},
        kPasswordOption,
    },
    runAdd,
    "Runs the entry window's checks with their messages, then saves the asset and posts its acquisition (and its "
    "assignment to a pool) with the journal, history and pool lines. Prints the new asset's key.",
};

const CommandSpec kAssetHeaderCommand{
    "asset header",
    "Enter a header asset that detail assets are listed under",
    {{"FILE", "the asset file"}},
    {kIdOption, kDescriptionOption, kPasswordOption},
    runHeader,
    "Prints the new header's key.",
};

const CommandSpec kAssetShowCommand{
    "asset show",
    "Print every column of an asset",
    {{"FILE", "the asset file"}, {"ID", "the asset's ID"}},
    {kPasswordOption},
    runShow,
    "Prints \"Name: value\" lines: amounts as decimals, dates as dd/mm/yyyy, flags as True or False.",
};

// The --type choices listed here must match the words runCardAdd accepts.
const CommandSpec kCardAddCommand{
    "card add",
    "Enter a location, cost centre, vendor, custodian or service provider",
    {{"FILE", "the asset file"}},
    {
        {"type", "location|cost-centre|vendor|custodian|service-provider", "the kind of card", nullptr,
         OptionSpec::Required},
        {"name", "NAME", "the card's name, at most 50 characters", nullptr, OptionSpec::Required},
        {"first-name", "NAME", "a person's first name, at most 30 characters", "none"},
        kPasswordOption,
    },
    runCardAdd,
    "Prints the new card's key.",
};

// The --book and --tax switches combine as runDepreciate decides: both or neither mean both sides.
const CommandSpec kDepreciateCommand{
    "depreciate",
    "Bring every asset's stored depreciation up to a date",
    {{"FILE", "the asset file"}},
    {
        {"to", "DATE", "depreciates up to this date", nullptr, OptionSpec::Required},
        {"from", "DATE", "depreciates only the period from this date, in the current year", "the start of the year"},
        {"book", nullptr, "only the book side", "both sides"},
        {"tax", nullptr, "only the tax side", "both sides"},
        kPasswordOption,
    },
    runDepreciate,
    "Prints the number of assets and the totals of each side.",
};

const CommandSpec kDepreciationJournalCommand{
    "depreciation-journal",
    "Rebuild and print the depreciation journal of a period",
    {{"FILE", "the asset file"}},
    {
        {"from", "DATE", "the first day of the period", nullptr, OptionSpec::Required},
        {"to", "DATE", "the last day of the period", nullptr, OptionSpec::Required},
        {"tax", nullptr, "the tax side's journal", "the book side's"},
        kPasswordOption,
    },
    runDepreciationJournal,
    "Prints the journal by account, tab-separated under a header line.",
};

} // namespace fx::cli
