// The calculator: book, tax and prior-years depreciation of one asset described on the
// command line, without a file.
#include "cliargs.h"
#include "commands.h"

#include "depreciation/depreciation.h"
#include "store/codetables.h"

#include <cstdio>

namespace fx::cli {
namespace {

const QString kFyStart = QStringLiteral("fy-start");
const QString kMethod = QStringLiteral("method");
const QString kBasis = QStringLiteral("basis");
const QString kRate = QStringLiteral("rate");
const QString kLife = QStringLiteral("life");
const QString kAcquired = QStringLiteral("acquired");

// The options of one calculation: those every calculation takes and its own.
Args parseArgs(const QStringList &arguments, const QStringList &ownOptions)
{
    const Args args(arguments, QStringList{kFyStart, kMethod, kBasis, kRate, kLife, kAcquired} + ownOptions, {});
    if (!args.positional().isEmpty())
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(args.positional().first()));
    return args;
}

Scaled scaledArg(const Args &args, const QString &name, std::int64_t maximum)
{
    return NumberOption(args, name, maximum).raw();
}

Scaled privateUseArg(const Args &args)
{
    const QString name = QStringLiteral("private-use");
    return args.has(name) ? scaledArg(args, name, 100) : 0;
}

// The settings every calculation shares.
struct Common
{
    FinYearContext fy;
    int method = 0;
    int basis = 0;
    bool useRate = false;
    Scaled rate = 0;
    Scaled life = 0;
    Day acquired;

    // Copies the shared settings into a calculation's input.
    template<typename Input>
    void applyTo(Input &in) const
    {
        in.method = method;
        in.basis = basis;
        in.useRate = useRate;
        in.rateScaled = rate;
        in.lifeScaled = life;
        in.acquired = acquired;
    }
};

Common commonArgs(const Args &args)
{
    Common c;
    const Day fyStart = DateOption(args, kFyStart);
    if (fyStart.dayOfMonth() != 1)
        throw UsageError(QStringLiteral("--fy-start must be the first day of the financial year (the 1st of a month), not %1.")
                             .arg(fyStart.toString()));
    c.fy = MakeFinYearContext(fyStart);

    const QString methodText = args.required(kMethod).trimmed();
    bool ok = false;
    c.method = methodText.toInt(&ok);
    if (!ok || c.method < MethodDiminishingValue || c.method > MethodPooledSoftware)
        throw UsageError(QStringLiteral("--method must be a method number from 0 to 7, not \"%1\".").arg(methodText));

    const QString basis = args.required(kBasis).trimmed().toLower();
    if (basis == u"daily")
        c.basis = BasisDaily;
    else if (basis == u"monthly")
        c.basis = BasisMonthly;
    else
        throw UsageError(QStringLiteral("--basis must be daily or monthly, not \"%1\".").arg(basis));

    c.acquired = DateOption(args, kAcquired);
    if (args.has(kRate) == args.has(kLife))
        throw UsageError(QStringLiteral("Give either --rate (a rate per cent) or --life (an effective life in years)."));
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

void printValue(const char *name, Money value)
{
    std::printf("%s: %s\n", name, qPrintable(value.toPlain(4)));
}

int runBook(const QStringList &arguments)
{
    const Args args = parseArgs(arguments, {QStringLiteral("cost"), QStringLiteral("to"), QStringLiteral("sale"),
                                            QStringLiteral("sec"), QStringLiteral("sec-ytd"), QStringLiteral("owdv")});
    const Common c = commonArgs(args);
    BookDepreciationInput in;
    c.applyTo(in);
    in.cost = AmountOption(args, QStringLiteral("cost"));
    in.toDate = DateOption(args, QStringLiteral("to"));
    in.sold = OptionalDateOption(args, QStringLiteral("sale"));
    in.sec = OptionalAmountOption(args, QStringLiteral("sec"));
    in.secYtd = OptionalAmountOption(args, QStringLiteral("sec-ytd"));
    in.openingWdv = OptionalAmountOption(args, QStringLiteral("owdv"));
    const BookDepreciationResult r = CalcBookDepreciation(in, c.fy);
    printValue("YearToDate", r.YearToDate);
    printValue("LastPeriod", r.LastPeriod);
    printValue("ClosingWdv", r.ClosingWdv);
    return 0;
}

int runTax(const QStringList &arguments)
{
    const Args args = parseArgs(arguments, {QStringLiteral("cost"), QStringLiteral("limited-cost"),
                                            QStringLiteral("private-use"), QStringLiteral("to"), QStringLiteral("sale"),
                                            QStringLiteral("owdv"), QStringLiteral("owdv-notional"),
                                            QStringLiteral("owdv-actual"), QStringLiteral("sec"), QStringLiteral("sec-ytd"),
                                            QStringLiteral("adj"), QStringLiteral("adj-ytd"), QStringLiteral("pooled-date")});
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
    in.notionalOwdv = OptionalAmountOption(args, QStringLiteral("owdv-notional"), in.owdv);
    in.actualOwdv = OptionalAmountOption(args, QStringLiteral("owdv-actual"), in.notionalOwdv);
    in.sec = OptionalAmountOption(args, QStringLiteral("sec"));
    in.secYtd = OptionalAmountOption(args, QStringLiteral("sec-ytd"));
    in.adjustment = OptionalAmountOption(args, QStringLiteral("adj"));
    in.adjustmentYtd = OptionalAmountOption(args, QStringLiteral("adj-ytd"));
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

int runSchedule(const QStringList &arguments)
{
    const Args args =
        parseArgs(arguments, {QStringLiteral("main-base"), QStringLiteral("second-base"), QStringLiteral("private-use")});
    const Common c = commonArgs(args);
    ScheduleInput in;
    c.applyTo(in);
    in.mainBase = AmountOption(args, QStringLiteral("main-base"));
    in.secondBase = OptionalAmountOption(args, QStringLiteral("second-base"), in.mainBase);
    in.privateUseScaled = privateUseArg(args);
    const PriorYearsSchedule s = BuildPriorYearsSchedule(in, c.fy);
    for (const ScheduleEntry &e : s.entries) {
        std::printf("%s\t%s\t%s\t%s\t%s\n", qPrintable(e.PeriodEnd.toString()), qPrintable(e.Depreciation.toPlain(4)),
                    qPrintable(e.Actual.toPlain(4)), qPrintable(e.Reduction.toPlain(4)),
                    qPrintable(e.PrivatePortion.toPlain(4)));
    }
    printValue("Total", s.totals.Depreciation);
    return 0;
}

} // namespace

int RunCalc(const QStringList &arguments)
{
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("Say what to calculate: book, tax or schedule."));
    const QString what = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (what == u"book")
        return runBook(rest);
    if (what == u"tax")
        return runTax(rest);
    if (what == u"schedule")
        return runSchedule(rest);
    throw UsageError(QStringLiteral("Unknown calculation \"%1\": use book, tax or schedule.").arg(what));
}

} // namespace fx::cli
