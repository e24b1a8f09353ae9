/*
 * Runs the company-file conversion without its window, with command-line options standing in for
 * the answers the conversion's pages would take. BatchConversionCommand declares the options that
 * Args parses. RunBatchConversion builds a ConversionSession and hands RunConversionUnattended two
 * callbacks: `answer`, called with each page the run reaches, and `beforeFinish`, which checks the
 * visited pages against the page each option belongs to. Options given more than once are read
 * back in the order given, because Args keeps the last one first. Usage mistakes end with exit
 * status 2 and the usage text, other failures with 1, and success prints the new file's path.
 */
#include "batchmode.h"

#include "cliargs.h"
#include "consoleprompter.h"
#include "usage.h"

#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionsession.h"

#include <QFileInfo>
#include <QTextStream>

namespace fx {
namespace {

using namespace fx::cli;

// Short name for the flag that lets an option be given more than once.
constexpr unsigned kRepeatable = OptionSpec::Repeatable;

} // namespace

const CommandSpec &BatchConversionCommand()
{
    // Built on the first call and returned by reference afterwards. Each option entry lists its
    // name, its value's placeholder (nullptr for a flag that takes no value) and its help; some
    // also carry a fourth text such as "25", and kRepeatable.
    static const CommandSpec command{
        "stsconvert --batch",
        "converts a company file of data version 2.4 into a new file of data version 3.11",
        {{"SOURCE", "the company file to convert (only read)"}, {"NEWFILE", "the new file"}},
        {
            {"batch", nullptr, "runs without the window"},
            {"sts", nullptr, "the business type STS", "STS"},
            {"non-sts", nullptr, "the business type Non STS"},
            {"full-limit", "X", "the full-depreciation limit"},
            {"general-limit", "N", "the general pool limit in years", "25"},
            {"general-rate", "R", "a general pool rate, in order", nullptr, kRepeatable},
            {"general-full", nullptr, "depreciates the general pool fully below $1,000"},
            {"no-general-full", nullptr, "does not depreciate the general pool fully"},
            {"long-life-rate", "R", "a long-life pool rate, in order", nullptr, kRepeatable},
            {"long-life-full", nullptr, "depreciates the long-life pool fully below $1,000"},
            {"no-long-life-full", nullptr, "does not depreciate the long-life pool fully"},
            {"software-rate", "R", "a software pool rate, in order", nullptr, kRepeatable},
            {"pooling", nullptr, "pools every new low-cost asset from this year (with --yes)"},
            {"no-pooling", nullptr, "does not pool new low-cost assets"},
            {"pooling-limit", "X", "the low-cost pool limit"},
            {"pool-rate", "R", "a low-cost pool rate, in order", nullptr, kRepeatable},
            {"asset-life", "ID=BOOK,TAX", "a rate asset's book and tax lives", nullptr, kRepeatable},
            {"select-long-life", "ID", "an old long-life asset for the Long Life pool", "all of them", kRepeatable},
            {"full-depreciate", "ID", "a small asset of the year to fully depreciate", nullptr, kRepeatable},
            {"asset-method", "ID=0|1|2", "a listed asset's new tax method", nullptr, kRepeatable},
            {"yes", nullptr, "answers Yes to the questions and replaces an existing NEWFILE"},
        },
        nullptr,
    };
    return command;
}

namespace {

// Up to `count` rates given one per option ("--general-rate 15 --general-rate 30"), in order.
template<std::size_t N>
void ratesFrom(const Args &args, const QString &name, std::array<Money, N> &rates)
{
    QStringList given = args.values(name);
    std::reverse(given.begin(), given.end()); // the option list keeps the last given first
    // More values than the array holds is a usage error. Fewer values leave the rest of the array
    // as it was: two --general-rate values with N of 3 replace rates[0] and rates[1] and keep
    // rates[2].
    if (qsizetype(given.size()) > qsizetype(N))
        throw UsageError(QStringLiteral("--%1 is given at most %2 times.").arg(name).arg(N));
    for (qsizetype i = 0; i < given.size(); ++i) {
        // Each value must parse as Money from 0 to 100 inclusive, so "101", "-1" or "x" throws.
        const auto rate = Money::parse(given[i].trimmed());
        if (!rate || *rate < Money() || *rate > Money::fromUnits(100))
            throw UsageError(QStringLiteral("--%1: \"%2\" is not a rate from 0 to 100.").arg(name, given[i]));
        rates[std::size_t(i)] = *rate;
    }
}

QStringList inOrder(const Args &args, const QString &name)
{
    // Returns the option's values in command-line order by undoing the last-first order Args
    // keeps.
    QStringList given = args.values(name);
    std::reverse(given.begin(), given.end());
    return given;
}

// "ID=VALUE" pairs of an option.
QList<std::pair<QString, QString>> pairs(const Args &args, const QString &name)
{
    QList<std::pair<QString, QString>> out;
    for (const QString &v : inOrder(args, name)) {
        const qsizetype eq = v.indexOf(u'=');
        // eq <= 0 rejects both a missing '=' (index -1) and an empty ID ("=2" gives 0). The value
        // may be empty: "A1=" gives ("A1", "").
        if (eq <= 0)
            throw UsageError(QStringLiteral("--%1 takes ID=VALUE (\"%2\").").arg(name, v));
        out.append({v.left(eq), v.mid(eq + 1)});
    }
    return out;
}

// Parses a life in years. Fractions are allowed and the range is 0 to 999 inclusive, so " 7.5 "
// gives 7.5 and "1000" throws.
double lifeValue(const QString &text, const QString &option)
{
    bool ok = false;
    const double life = text.trimmed().toDouble(&ok);
    if (!ok || life < 0 || life > 999)
        throw UsageError(QStringLiteral("--%1: \"%2\" is not a number of years.").arg(option, text));
    return life;
}

// Applies the options that select assets of a list: the listed IDs selected, the others not.
bool selectListed(Prompter &prompter, const std::vector<ConversionAsset> &list, const QStringList &ids,
                  const std::function<void(std::int64_t, bool)> &select, const QString &listName)
{
    // Every ID is checked before anything is selected, so one unknown ID leaves the whole list
    // untouched and fails the page.
    for (const QString &id : ids) {
        const bool found = std::any_of(list.begin(), list.end(),
                                       [&](const ConversionAsset &a) { return a.id.compare(id, Qt::CaseInsensitive) == 0; });
        if (!found) {
            prompter.message(QStringLiteral("Asset %1 is not on the list of %2.").arg(id, listName), MessageKind::Error);
            return false;
        }
    }
    // Every asset on the list is then switched on or off, with IDs matched ignoring case ("a1"
    // selects "A1"). An empty ids list switches every asset off.
    for (const ConversionAsset &a : list)
        select(a.seq, ids.contains(a.id, Qt::CaseInsensitive));
    return true;
}

std::int64_t assetKeyOf(ConversionSession &session, const QString &id)
{
    // Looks up the detail asset's key by its ID, ignoring case. The asset-life page treats a
    // result of 0 as "no such asset".
    return session.database()->ScalarInt(
        QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_ID = ? COLLATE NOCASE AND ") + kIsDetailAsset, {id});
}

} // namespace

QString BatchConversionUsage()
{
    // Printed after the message of any UsageError.
    return QStringLiteral(
        "stsconvert --batch SOURCE NEWFILE [--sts|--non-sts] [--full-limit X]\n"
        "    [--general-limit N] [--general-rate R ...] [--general-full|--no-general-full]\n"
        "    [--long-life-rate R ...] [--long-life-full|--no-long-life-full] [--software-rate R ...]\n"
        "    [--pooling|--no-pooling] [--pooling-limit X] [--pool-rate R ...]\n"
        "    [--asset-life ID=BOOK,TAX ...] [--select-long-life ID ...] [--full-depreciate ID ...]\n"
        "    [--asset-method ID=0|1|2 ...] [--yes]\n");
}

int RunBatchConversion(const QStringList &arguments)
{
    QTextStream err(stderr);
    ConsolePrompter prompter;
    try {
        // The two positionals are SOURCE and NEWFILE; any other count is a usage error.
        const Args args(arguments, BatchConversionCommand());
        if (args.positional().size() != 2)
            throw UsageError(QStringLiteral("Give the file to convert and the name of the new file."));
        if (args.flag(QStringLiteral("sts")) && args.flag(QStringLiteral("non-sts")))
            throw UsageError(QStringLiteral("--sts and --non-sts cannot both be given."));
        // With --yes every question the session asks is answered Yes, otherwise No.
        prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;

        ConversionSession session(prompter);
        ConversionChoices &choices = session.choices();
        session.setSourcePath(args.positional(0, QStringLiteral("SOURCE")));
        session.setNewPath(args.positional(1, QStringLiteral("NEWFILE")));
        // An existing NEWFILE is refused before any page runs, unless --yes is given.
        if (QFileInfo::exists(session.newPath()) && !args.flag(QStringLiteral("yes")))
            throw UsageError(QStringLiteral("%1 exists; give --yes to replace it.").arg(session.newPath()));

        // Called with each page the unattended run reaches; returning false stops the conversion.
        // Options are read here rather than up front, so only the pages this source file actually
        // shows take their options.
        const auto answer = [&](int page) -> bool {
            switch (page) {
            case PageStsConversionYear:
                // STS is the default; only --non-sts turns it off.
                choices.sts = !args.flag(QStringLiteral("non-sts"));
                return true;
            case PageGeneralPool:
                // An absent option keeps what the session already put in choices; intValue falls
                // back to the current generalPoolLimit.
                choices.generalPoolLimit = args.intValue(QStringLiteral("general-limit"), choices.generalPoolLimit);
                ratesFrom(args, QStringLiteral("general-rate"), choices.generalPoolRates);
                // The choice changes only when one of the pair is given. If both are given,
                // --general-full wins.
                if (args.flag(QStringLiteral("general-full")) || args.flag(QStringLiteral("no-general-full")))
                    choices.generalPoolFull = args.flag(QStringLiteral("general-full"));
                return true;
            case PageLongLifePool:
                ratesFrom(args, QStringLiteral("long-life-rate"), choices.longLifePoolRates);
                if (args.flag(QStringLiteral("long-life-full")) || args.flag(QStringLiteral("no-long-life-full")))
                    choices.longLifePoolFull = args.flag(QStringLiteral("long-life-full"));
                return true;
            case PageSoftwarePool:
                ratesFrom(args, QStringLiteral("software-rate"), choices.softwarePoolRates);
                return true;
            case PageLowCostPool:
                // When pooling is not fixed for this file (poolingIsLabel false) and either flag
                // is given, setPooling is asked. Its refusal fails the page only for --pooling; a
                // refused --no-pooling is let through.
                if (!session.poolingIsLabel() && (args.flag(QStringLiteral("pooling")) || args.flag(QStringLiteral("no-pooling")))
                    && !session.setPooling(args.flag(QStringLiteral("pooling")))
                    && args.flag(QStringLiteral("pooling")))
                    return false;
                // The limit and rates are read only while pooling is on. With pooling off,
                // --pooling-limit and --pool-rate take no effect here.
                if (choices.pooling) {
                    choices.lowCostPoolLimit = OptionalAmountOption(args, QStringLiteral("pooling-limit"), choices.lowCostPoolLimit);
                    ratesFrom(args, QStringLiteral("pool-rate"), choices.lowCostPoolRates);
                }
                return true;
            case PageAssetLife:
                // "A1=5,10" gives asset A1 a book life of 5 and a tax life of 10. Both lives are
                // checked by lifeValue before editAssetLives is called, and an unknown ID fails
                // the page.
                for (const auto &[id, lives] : pairs(args, QStringLiteral("asset-life"))) {
                    const QStringList both = lives.split(u',');
                    if (both.size() != 2)
                        throw UsageError(QStringLiteral("--asset-life takes ID=BOOK,TAX (\"%1\").").arg(lives));
                    const std::int64_t seq = assetKeyOf(session, id);
                    if (seq == 0) {
                        prompter.message(QStringLiteral("There is no asset %1.").arg(id), MessageKind::Error);
                        return false;
                    }
                    if (!session.editAssetLives(seq, lifeValue(both[0], QStringLiteral("asset-life")),
                                                lifeValue(both[1], QStringLiteral("asset-life"))))
                        return false;
                }
                return true;
            case PageLongLifeAssets:
                if (!args.has(QStringLiteral("select-long-life")))
                    return true; // every candidate stays selected, as the page starts
                return selectListed(prompter, session.list(ConversionList::LongLifeCandidates),
                                    inOrder(args, QStringLiteral("select-long-life")),
                                    [&](std::int64_t seq, bool on) { session.setLongLifeSelected(seq, on); },
                                    QStringLiteral("long-life assets"));
            case PageFullDepreciationValue:
                // The limit goes to the STS or the Non STS field according to choices.sts as it
                // stands when this page is reached.
                if (args.has(QStringLiteral("full-limit"))) {
                    const Money limit = AmountOption(args, QStringLiteral("full-limit"));
                    (choices.sts ? choices.stsFullLimit : choices.nonStsFullLimit) = limit;
                }
                return true;
            case PageUnder300:
                // Called even without --full-depreciate, so with none given every asset on the
                // Under300 list is switched off.
                return selectListed(prompter, session.list(ConversionList::Under300),
                                    inOrder(args, QStringLiteral("full-depreciate")),
                                    [&](std::int64_t seq, bool on) { session.setUnder300Selected(seq, on); },
                                    QStringLiteral("assets to be fully depreciated"));
            case PageEquals1000:
            case PageFullDepreciationOver1000:
            case PageFullDepreciationOver300:
                // The same --asset-method options are offered to all three pages. Each page
                // applies only the IDs found on its own list and passes over the rest.
                for (const auto &[id, method] : pairs(args, QStringLiteral("asset-method"))) {
                    const std::int64_t seq = assetKeyOf(session, id);
                    bool ok = false;
                    const int index = method.toInt(&ok);
                    if (!ok || index < 0 || index > 2)
                        throw UsageError(QStringLiteral("--asset-method takes ID=0, 1 or 2 (\"%1\").").arg(method));
                    const auto listed = session.list(page == PageEquals1000 ? ConversionList::Equals1000
                                                     : page == PageFullDepreciationOver1000
                                                         ? ConversionList::FullDepreciationOver1000
                                                         : ConversionList::FullDepreciationOver300);
                    const auto it = std::find_if(listed.begin(), listed.end(),
                                                 [&](const ConversionAsset &a) { return a.seq == seq; });
                    if (it == listed.end())
                        continue; // for another of these pages
                    // Only the method index changes; the asset's listed taxCalculated and taxLife
                    // are passed back as they are.
                    if (!session.editAssetMethod(seq, index, it->taxCalculated, it->taxLife))
                        return false;
                }
                return true;
            default:
                return true;
            }
        };
        // Filled by RunConversionUnattended with the pages it reached, then read by beforeFinish.
        QSet<int> visited;
        const auto beforeFinish = [&] {
            // Ties each option to the page that reads it, so an option given for a page this file
            // never showed is refused with the message below. --asset-method, --yes and --batch
            // are not in the table.
            RefuseOptionsNotAsked(args,
                                  {{"general-limit", PageGeneralPool},
                                   {"general-rate", PageGeneralPool},
                                   {"general-full", PageGeneralPool},
                                   {"no-general-full", PageGeneralPool},
                                   {"long-life-rate", PageLongLifePool},
                                   {"long-life-full", PageLongLifePool},
                                   {"no-long-life-full", PageLongLifePool},
                                   {"software-rate", PageSoftwarePool},
                                   {"pooling", PageLowCostPool},
                                   {"no-pooling", PageLowCostPool},
                                   {"pooling-limit", PageLowCostPool},
                                   {"pool-rate", PageLowCostPool},
                                   {"asset-life", PageAssetLife},
                                   {"select-long-life", PageLongLifeAssets},
                                   {"full-limit", PageFullDepreciationValue},
                                   {"full-depreciate", PageUnder300},
                                   {"sts", PageStsConversionYear},
                                   {"non-sts", PageStsConversionYear}},
                                  visited, QStringLiteral("--%1 is not asked for this file."));
            return true;
        };
        try {
            // Ends with exit status 1 when a page's answer or the run itself fails.
            if (!RunConversionUnattended(session, answer, beforeFinish, &visited))
                return 1;
        } catch (...) {
            // An exception during the run cancels the session first, then reaches the outer
            // handlers.
            session.cancel();
            throw;
        }
        // On success the new file's path is printed to stdout.
        QTextStream(stdout) << session.newPath() << '\n';
        return 0;
    } catch (const UsageError &e) {
        // Usage mistakes, including those thrown while pages are answered, exit with status 2.
        err << e.message() << '\n' << BatchConversionUsage();
        return 2;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}

} // namespace fx
