// The asset commands: asset add, asset show, depreciate, depreciation-journal.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "depreciation/runs.h"
#include "domain/asset.h"
#include "ledger/accounts.h"
#include "register/choosers.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"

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

// The key of a card of a type by its display name or its name; 0 when there is none.
std::int64_t cardKey(Database &db, int cardType, const QString &name)
{
    return db.ScalarInt(QStringLiteral("SELECT Card_Seq FROM tblCard WHERE Card_Type = ? AND"
                                       " (TRIM(COALESCE(Card_Name, '') || ' ' || COALESCE(Card_First_Name, '')) = ?"
                                       " OR Card_Name = ?) ORDER BY Card_Seq LIMIT 1"),
                        {cardType, name, name});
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

// A rate or life given for one side: checked, then set as the entry window sets it.
int applyRateOrLife(TAsset &asset, ConsolePrompter &prompter, const Args &args, int side, const QString &rateName,
                    const QString &lifeName)
{
    if (args.has(rateName) && args.has(lifeName))
        throw UsageError(QStringLiteral("Give either --%1 or --%2, not both.").arg(rateName, lifeName));
    if (args.has(rateName)) {
        const double rate = NumberOption(args, rateName, 1000).toDouble();
        const AssetValidation v = TAsset::CheckRate(rate);
        if (!v.ok())
            return Refuse(prompter, v.message);
        (side == SideBook ? asset.bookRateType : asset.taxRateType) = RateTypeRate;
        asset.SetRate(side, rate);
    } else if (args.has(lifeName)) {
        const double life = NumberOption(args, lifeName, 1000).toDouble();
        const AssetValidation v =
            TAsset::CheckLife(side == SideBook ? asset.bookMethod : asset.taxMethod, life, asset.dateAcquired);
        if (!v.ok() && !v.warningOnly())
            return Refuse(prompter, v.message);
        if (v.warningOnly())
            prompter.message(v.message, MessageKind::Warning);
        (side == SideBook ? asset.bookRateType : asset.taxRateType) = RateTypeLife;
        asset.SetLife(side, life);
    }
    return 0;
}

QString methodList(const std::vector<int> &methods)
{
    QStringList names;
    for (int m : methods)
        names << QStringLiteral("%1 (%2)").arg(m).arg(MethodName(m));
    return names.join(QStringLiteral(", "));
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
    const QString id = textOption(args, kId, 10);
    const QString description = textOption(args, kDescription, 50);
    const QString groupName = args.required(kGroup).trimmed();
    const Day acquired = DateOption(args, kAcquired);
    const Money cost = AmountOption(args, kCost);
    // An option not given leaves the group's setting (kNotGiven) or nothing.
    constexpr int kNotGiven = -2;
    const int bookMethod = args.has(kBookMethod) ? methodOption(args, kBookMethod, MethodFullAtPurchase) : kNotGiven;
    const int taxMethod = args.has(kTaxMethod) ? methodOption(args, kTaxMethod, MethodPooledSoftware) : kNotGiven;
    const int bookBasis = args.has(kBookBasis) ? basisOption(args, kBookBasis) : kNotGiven;
    const int taxBasis = args.has(kTaxBasis) ? basisOption(args, kTaxBasis) : kNotGiven;
    const Money privateUse = OptionalAmountOption(args, kPrivateUse);
    const Money bookOwdv = OptionalAmountOption(args, kBookOwdv);
    const Money taxOwdv = OptionalAmountOption(args, kTaxOwdv);
    if (id.isEmpty())
        throw UsageError(QStringLiteral("--id must not be empty."));

    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();

    if (AssetWithId(db, id, false) != 0)
        return Refuse(prompter, QStringLiteral("Asset ID %1 is already in use.").arg(id));

    TAsset asset(*file);
    asset.NewAsset();
    asset.id = id;
    asset.description = description;

    // The group and its depreciation settings.
    const std::int64_t groupSeq = db.ScalarInt(
        QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = ? ORDER BY Group_Seq LIMIT 1"), {groupName});
    if (groupSeq == 0)
        return Refuse(prompter, QStringLiteral("There is no asset group named \"%1\".").arg(groupName));
    asset.SetGroup(groupSeq);
    asset.ApplyGroupDefaults();

    // The acquisition date with its checks, then the default tax code.
    const AssetValidation dateCheck = asset.CheckAcquisitionDate(acquired);
    if (!dateCheck.ok())
        return Refuse(prompter, dateCheck.message);
    asset.dateAcquired = acquired;
    asset.ApplyDefaultTaxCode();
    if (args.has(kTaxCode)) {
        const QString code = args.required(kTaxCode).trimmed();
        const std::int64_t taxKey = TaxKeyForCode(db, code);
        if (taxKey == 0)
            return Refuse(prompter, QStringLiteral("There is no tax code \"%1\".").arg(code));
        asset.SetTaxCode(taxKey);
    }
    asset.taxInclusive = args.flag(QStringLiteral("tax-inclusive"));
    asset.costDisplayed = cost;
    if (args.has(kPrivateUse)) {
        const AssetValidation v = TAsset::CheckPrivateUse(privateUse.toDouble());
        if (!v.ok())
            return Refuse(prompter, v.message);
        asset.privateUse = privateUse.toDouble();
    }

    // The header and the cards.
    if (args.has(kHeader)) {
        const QString headerId = args.required(kHeader).trimmed();
        const std::int64_t header = AssetWithId(db, headerId, true);
        if (header == 0)
            return Refuse(prompter, QStringLiteral("There is no header asset with the ID \"%1\".").arg(headerId));
        asset.SetParent(header);
    }
    for (const CardOption &c : kCardOptions) {
        if (!args.has(c.option))
            continue;
        const QString name = args.required(c.option).trimmed();
        const std::int64_t card = cardKey(db, c.cardType, name);
        if (card == 0)
            return Refuse(prompter, QStringLiteral("There is no %1 named \"%2\".").arg(CardTypeName(c.cardType).toLower(), name));
        asset.SetCard(c.cardType, card);
    }

    // Methods, bases, rates and lives as chosen, then the recalculation of the entry window.
    if (bookMethod != kNotGiven)
        asset.bookMethod = bookMethod;
    if (taxMethod != kNotGiven)
        asset.taxMethod = taxMethod;
    if (bookBasis != kNotGiven)
        asset.bookCalculated = bookBasis;
    if (taxBasis != kNotGiven)
        asset.taxCalculated = taxBasis;
    asset.Recalculate(true);
    if (taxMethod != kNotGiven && asset.taxMethod != taxMethod)
        return Refuse(prompter, QStringLiteral("Tax method %1 (%2) is not allowed for this asset. Allowed: %3.")
                                    .arg(taxMethod)
                                    .arg(MethodName(taxMethod), methodList(asset.allowedTaxMethods)));
    if (const int failed = applyRateOrLife(asset, prompter, args, SideBook, kBookRate, kBookLife))
        return failed;
    if (const int failed = applyRateOrLife(asset, prompter, args, SideTax, kTaxRate, kTaxLife))
        return failed;
    asset.ApplyPoolType();
    asset.CalculatePoolAmount();

    // Opening values of an asset brought in from an earlier year.
    if ((args.has(kBookOwdv) || args.has(kTaxOwdv)) && !asset.IsPriorYearAsset())
        return Refuse(prompter, QStringLiteral("Opening values apply only to an asset acquired before the current"
                                               " financial year."));
    if (args.has(kBookOwdv))
        asset.SetBookOpeningValue(bookOwdv);
    if (args.has(kTaxOwdv))
        asset.SetNotionalOpeningValue(taxOwdv);

    const AssetValidation valid = asset.ValidateAsset(prompter);
    if (!valid.ok()) {
        if (valid.code == AssetCheck::ZeroCostDeclined)
            prompter.message(QStringLiteral("The Acquisition Cost is 0 and may be in error. Continue?"));
        return 1;
    }
    asset.SaveAsset();
    std::printf("%lld\n", static_cast<long long>(asset.seq));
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
    if (AssetWithId(file->db(), id, false) != 0)
        return Refuse(prompter, QStringLiteral("Asset ID %1 is already in use.").arg(id));
    TAsset header(*file);
    header.NewAsset();
    header.assetType = AssetKindHeader;
    header.id = id;
    header.description = description;
    if (!header.ValidateAsset(prompter).ok())
        return 1;
    header.SaveAsset();
    std::printf("%lld\n", static_cast<long long>(header.seq));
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
    const QString name = textOption(args, QStringLiteral("name"), 50);
    const QString firstName = args.has(QStringLiteral("first-name")) ? textOption(args, QStringLiteral("first-name"), 30)
                                                                     : QString();
    if (name.isEmpty())
        throw UsageError(QStringLiteral("--name must not be empty."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();
    if (cardKey(db, cardType, CardDisplayName(name, firstName)) != 0)
        return Refuse(prompter, QStringLiteral("There is already a %1 named \"%2\".")
                                    .arg(CardTypeName(cardType).toLower(), CardDisplayName(name, firstName)));
    db.exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name) VALUES (?, ?, ?)"),
            {cardType, name, firstName.isEmpty() ? SqlParam(nullptr) : SqlParam(firstName)});
    std::printf("%lld\n", static_cast<long long>(db.lastInsertId()));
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
    const OpenFileState &state = file->state();
    RunTotals totals;
    if (from.isNull()) {
        totals = DepreciateToDate(*file, AssetSelection::All(), to, sides, prompter);
    } else {
        if (from < state.FinYearStart || to > state.FinYearEnd)
            return Refuse(prompter, QStringLiteral("The period must lie in the current financial year, %1 to %2.")
                                        .arg(state.FinYearStart.toString(), state.FinYearEnd.toString()));
        totals = DepreciateForPeriod(*file, AssetSelection::All(), from, to, sides, prompter);
    }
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
    Database &db = file->db();
    const int side = args.flag(QStringLiteral("tax")) ? SideTax : SideBook;
    BuildDepreciationJournal(db, MakeFinYearContext(file->state()), side, from, to, prompter);
    PrintTabbedRow({"Group", "LineType", "Account", "Number", "Name", "DR", "CR"});
    Statement s = db.prepare(QStringLiteral(
        "SELECT j.DepnJournal_Group_Seq, j.DepnJournal_Line_Type, j.DepnJournal_Account_Seq, a.Account_Number,"
        " a.Account_Name, j.DepnJournal_DR, j.DepnJournal_CR FROM tblDepnJournal j"
        " LEFT JOIN tblAccount a ON a.Account_Seq = j.DepnJournal_Account_Seq ORDER BY j.rowid"));
    while (s.next())
        PrintTabbedRow({QString::number(s.toInt(0)), QString::number(s.toInt(1)), QString::number(s.toInt(2)),
                        s.toText(3), s.toText(4), amountText(s.toMoney(5)), amountText(s.toMoney(6))});
    return 0;
}

} // namespace fx::cli
