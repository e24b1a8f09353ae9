// The calculator: book, tax and prior-years depreciation of one asset described on the
// command line, without a file.
#include "cliargs.h"
#include "commands.h"

#include "depreciation/depreciation.h"
#include "store/codetables.h"

#include <cstdio>

namespace fx::cli {
namespace {

// These are the names of the options commonArgs reads. calcOptions spells the same names as
// literals, so renaming one means changing both places.
const QString kFyStart = QStringLiteral("fy-start");
const QString kMethod = QStringLiteral("method");
const QString kBasis = QStringLiteral("basis");
const QString kRate = QStringLiteral("rate");
const QString kLife = QStringLiteral("life");
const QString kAcquired = QStringLiteral("acquired");

// NumberOption checks the text against the given maximum, and raw() returns the scaled integer
// that the depreciation inputs store.
Scaled scaledArg(const Args &args, const QString &name, std::int64_t maximum)
{
    return NumberOption(args, name, maximum).raw();
}

// When --private-use is absent the value is 0. When it is present it is capped at 100, since it is
// a percentage.
Scaled privateUseArg(const Args &args)
{
    const QString name = QStringLiteral("private-use");
    return args.has(name) ? scaledArg(args, name, 100) : 0;
}

// The settings every calculation shares.
struct Common
{
    // Built from --fy-start; every calculation uses it to place the year's periods.
    FinYearContext fy;
    int method = 0;
    int basis = 0;
    // True when --rate was given. Rate and life are both filled either way, one of them derived
    // from the other.
    bool useRate = false;
    Scaled rate = 0;
    Scaled life = 0;
    Day acquired;

    // Copies the shared settings into a calculation's input.
    template<typename Input>
    void applyTo(Input &in) const
    {
        // Any input type with these six members can be filled this way; the book, tax and schedule
        // inputs all are.
        in.method = method;
        in.basis = basis;
        in.useRate = useRate;
        in.rateScaled = rate;
        in.lifeScaled = life;
        in.acquired = acquired;
    }
};

// Reads and checks the options shared by all three calculations. A bad value is thrown as a
// UsageError naming the option.
Common commonArgs(const Args &args)
{
    Common c;
    // The start date must fall on the 1st of a month: 2023-07-01 is accepted, while 2023-07-15 is
    // refused with its text echoed back.
    const Day fyStart = DateOption(args, kFyStart);
    if (fyStart.dayOfMonth() != 1)
        throw UsageError(QStringLiteral("--fy-start must be the first day of the financial year (the 1st of a month), not %1.")
                             .arg(fyStart.toString()));
    c.fy = MakeFinYearContext(fyStart);

    const QString methodText = args.required(kMethod).trimmed();
    bool ok = false;
    // toInt fails on text that is not a whole number; for example, "2a" leaves ok false and is
    // refused with the range message.
    c.method = methodText.toInt(&ok);
    // The accepted range runs from MethodDiminishingValue to MethodPooledSoftware, which the
    // message and the help both give as 0 to 7.
    if (!ok || c.method < MethodDiminishingValue || c.method > MethodPooledSoftware)
        throw UsageError(QStringLiteral("--method must be a method number from 0 to 7, not \"%1\".").arg(methodText));

    // The basis is trimmed and lower-cased before it is compared, so " Daily" is accepted; a
    // refused value is echoed in its lowered form.
    const QString basis = args.required(kBasis).trimmed().toLower();
    if (basis == u"daily")
        c.basis = BasisDaily;
    else if (basis == u"monthly")
        c.basis = BasisMonthly;
    else
        throw UsageError(QStringLiteral("--basis must be daily or monthly, not \"%1\".").arg(basis));

    c.acquired = DateOption(args, kAcquired);
    // When --rate is given it decides the calculation, and the life is derived from it for the
    // method and the acquisition date. Otherwise --life is read and the rate is derived. Each is
    // capped at 1000 and converted through FromScaled and ToScaled.
    if (args.has(kRate)) {
        c.useRate = true;
        c.rate = scaledArg(args, kRate, 1000);
        c.life = ToScaled(LifeFromRate(c.method, FromScaled(c.rate), c.acquired));
    } else {
        c.life = scaledArg(args, kLife, 1000);
        c.rate = ToScaled(RateFromEffectiveLife(c.method, FromScaled(c.life), c.acquired));
    }
    return c;
}

// Amounts are printed as plain decimals with four places.
void printValue(const char *name, Money value)
{
    std::printf("%s: %s\n", name, qPrintable(value.toPlain(4)));
}

// The common settings are applied first and the book options after them. A bad common option ends
// the command through the UsageError that commonArgs throws; otherwise the status is 0.
int runBook(const Args &args)
{
    const Common c = commonArgs(args);
    BookDepreciationInput in;
    c.applyTo(in);
    in.cost = AmountOption(args, QStringLiteral("cost"));
    in.toDate = DateOption(args, QStringLiteral("to"));
    in.sold = OptionalDateOption(args, QStringLiteral("sale"));
    in.sec = OptionalAmountOption(args, QStringLiteral("sec"));
    in.secYtd = OptionalAmountOption(args, QStringLiteral("sec-ytd"));
    in.openingWdv = OptionalAmountOption(args, QStringLiteral("owdv"));
    // The result's three amounts are printed in a fixed order as "Name: value" lines.
    const BookDepreciationResult r = CalcBookDepreciation(in, c.fy);
    printValue("YearToDate", r.YearToDate);
    printValue("LastPeriod", r.LastPeriod);
    printValue("ClosingWdv", r.ClosingWdv);
    return 0;
}

int runTax(const Args &args)
{
    const Common c = commonArgs(args);
    TaxDepreciationInput in;
    c.applyTo(in);
    in.cost = AmountOption(args, QStringLiteral("cost"));
    // A limit of 0 or above the cost leaves the cost, as the asset's limited cost does.
    in.limitedCost = LimitedCost(in.cost, OptionalAmountOption(args, QStringLiteral("limited-cost")));
    in.privateUseScaled = privateUseArg(args);
    in.toDate = DateOption(args, QStringLiteral("to"));
    in.sold = OptionalDateOption(args, QStringLiteral("sale"));
    // The notional and actual opening values default to the one before them.
    in.owdv = OptionalAmountOption(args, QStringLiteral("owdv"));
    // With only --owdv 500 given, the notional and then the actual opening values both become 500.
    // Giving --owdv-notional 400 as well makes the actual value 400.
    in.notionalOwdv = OptionalAmountOption(args, QStringLiteral("owdv-notional"), in.owdv);
    in.actualOwdv = OptionalAmountOption(args, QStringLiteral("owdv-actual"), in.notionalOwdv);
    in.sec = OptionalAmountOption(args, QStringLiteral("sec"));
    in.secYtd = OptionalAmountOption(args, QStringLiteral("sec-ytd"));
    in.adjustment = OptionalAmountOption(args, QStringLiteral("adj"));
    in.adjustmentYtd = OptionalAmountOption(args, QStringLiteral("adj-ytd"));
    // Whether the asset is pooled comes from the presence of --pooled-date; the date itself is
    // read separately.
    in.pooled = args.has(QStringLiteral("pooled-date"));
    in.pooledDate = OptionalDateOption(args, QStringLiteral("pooled-date"));
    const TaxDepreciationResult r = CalcTaxDepreciation(in, c.fy);
    printValue("NotionalDepreciation", r.NotionalDepreciation);
    printValue("NotionalWdv", r.NotionalWdv);
    printValue("ActualDepreciation", r.ActualDepreciation);
    printValue("ActualWdv", r.ActualWdv);
    printValue("FullDepreciation", r.FullDepreciation);
    printValue("FullWdv", r.FullWdv);
    return 0;
}

int runSchedule(const Args &args)
{
    const Common c = commonArgs(args);
    ScheduleInput in;
    c.applyTo(in);
    in.mainBase = AmountOption(args, QStringLiteral("main-base"));
    // Without --second-base the actual depreciation uses the same base as the main one.
    in.secondBase = OptionalAmountOption(args, QStringLiteral("second-base"), in.mainBase);
    in.privateUseScaled = privateUseArg(args);
    const PriorYearsSchedule s = BuildPriorYearsSchedule(in, c.fy);
    // One line per entry: the period end, then depreciation, actual, reduction and private
    // portion, each with four decimals and separated by tabs. Only the depreciation total is
    // printed after the lines.
    for (const ScheduleEntry &e : s.entries) {
        std::printf("%s\t%s\t%s\t%s\t%s\n", qPrintable(e.PeriodEnd.toString()), qPrintable(e.Depreciation.toPlain(4)),
                    qPrintable(e.Actual.toPlain(4)), qPrintable(e.Reduction.toPlain(4)),
                    qPrintable(e.PrivatePortion.toPlain(4)));
    }
    printValue("Total", s.totals.Depreciation);
    return 0;
}

// The options every calculation takes, around its own: the year and method first, the
// asset's dates and figures after.
std::vector<OptionSpec> calcOptions(std::initializer_list<OptionSpec> own)
{
    // The year, method, basis and acquisition date are required. --rate and --life are marked
    // OneOf, matching the choice commonArgs makes between them.
    std::vector<OptionSpec> options{
        {"fy-start", "DATE", "the first day of the financial year (the 1st of its first month)", nullptr,
         OptionSpec::Required},
        {"method", "N", "the method: 0 Diminishing Value, 1 Prime Cost, 2 Non Depreciable, 3 Full Depn at Purchase, 4 to 7 "
                        "the pools",
         nullptr, OptionSpec::Required},
        {"basis", "daily|monthly", "counts the depreciation by days or by whole months", nullptr, OptionSpec::Required},
        {"rate", "R", "depreciates by this rate per cent a year", nullptr, OptionSpec::OneOf},
        {"life", "L", "depreciates over this effective life in years", nullptr, OptionSpec::OneOf},
        {"acquired", "DATE", "the date the asset was acquired", nullptr, OptionSpec::Required},
    };
    // The command's own options are appended after the shared ones, so help lists the shared ones
    // first.
    options.insert(options.end(), own);
    return options;
}

// For these shared specs the fourth field is the text shown for what applies when the option is
// absent, and it is nullptr where the option is required.
const OptionSpec kPrivateUseOption{"private-use", "P", "the private use in per cent", "0"};
const OptionSpec kToOption{"to", "DATE", "depreciates up to this date", nullptr, OptionSpec::Required};
const OptionSpec kSaleOption{"sale", "DATE", "the date the asset was sold", "not sold"};
const OptionSpec kSecOption{"sec", "X", "the second elements of cost of earlier years", "0"};
const OptionSpec kSecYtdOption{"sec-ytd", "X", "the second elements of cost of this year", "0"};

} // namespace

// Command names such as "calc book" hold a space; each calculation takes no positional arguments
// and reads no file.
const CommandSpec kCalcBookCommand{
    "calc book",
    "Work out one asset's book depreciation without a file",
    {},
    calcOptions({
        {"cost", "X", "the asset's cost", nullptr, OptionSpec::Required},
        kToOption,
        kSaleOption,
        kSecOption,
        kSecYtdOption,
        {"owdv", "X", "the opening written-down value of an asset from an earlier year", "0"},
    }),
    runBook,
    "Prints YearToDate, LastPeriod and ClosingWdv. Dates as YYYY-MM-DD or dd/mm/yyyy, amounts as plain decimals such "
    "as 1234.56; no file is read or written.",
};

// The defaults shown for --owdv-notional and --owdv-actual describe the chain that runTax builds.
const CommandSpec kCalcTaxCommand{
    "calc tax",
    "Work out one asset's tax depreciation without a file",
    {},
    calcOptions({
        {"cost", "X", "the asset's cost", nullptr, OptionSpec::Required},
        {"limited-cost", "X", "the cost limit of a car", "the cost"},
        kPrivateUseOption,
        kToOption,
        kSaleOption,
        {"owdv", "X", "the full opening value of an asset from an earlier year", "0"},
        {"owdv-notional", "X", "the notional opening value", "--owdv"},
        {"owdv-actual", "X", "the actual opening value", "--owdv-notional"},
        kSecOption,
        kSecYtdOption,
        {"adj", "X", "the adjustments of earlier years", "0"},
        {"adj-ytd", "X", "the adjustments of this year", "0"},
        {"pooled-date", "DATE", "the date the asset went into a pool", "not pooled"},
    }),
    runTax,
    "Prints the notional, actual and full depreciation and written-down values. Dates as YYYY-MM-DD or dd/mm/yyyy, "
    "amounts as plain decimals such as 1234.56; no file is read or written.",
};

// The schedule has no --to or --sale; it uses the common settings and the two bases.
const CommandSpec kCalcScheduleCommand{
    "calc schedule",
    "Work out the prior years' depreciation of an asset from an earlier year",
    {},
    calcOptions({
        {"main-base", "X", "the asset's cost", nullptr, OptionSpec::Required},
        {"second-base", "X", "the base of the actual depreciation: the cost (book) or the limited cost (tax)", "--main-base"},
        kPrivateUseOption,
    }),
    runSchedule,
    "Prints one tab-separated line per year (period end, depreciation, actual, reduction, private portion) and the "
    "total. Dates as YYYY-MM-DD or dd/mm/yyyy, amounts as plain decimals such as 1234.56.",
};

} // namespace fx::cli
