// The year-end command: rollover, the "Start a New Year" wizard run without a window. The
// options answer its pages as the user would, page by page along the route the file's year
// takes; an option for a page that route does not show is refused.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "pools/pools.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "usecases/startnewyear.h"
#include "yearend/eoywizard.h"

#include <QSet>

#include <algorithm>
#include <cstdio>

namespace fx::cli {
namespace {

// The given flag pair as a choice: true, false or not given.
std::optional<bool> flagChoice(const Args &args, const QString &on, const QString &off)
{
    // Giving both flags of a pair is a usage error, thrown before either one is read. Giving
    // neither returns nullopt, so the caller's value_or keeps the wizard's own preset.
    if (args.flag(on) && args.flag(off))
        throw UsageError(QStringLiteral("Give either --%1 or --%2.").arg(on, off));
    if (args.flag(on))
        return true;
    if (args.flag(off))
        return false;
    return std::nullopt;
}

// The long-life assets to keep out of the long-life pool, by key: each ID must be one the
// long-life page lists.
bool excludeFromLongLifePool(EndOfYearWizard &wizard, ConsolePrompter &prompter, const QStringList &ids)
{
    // The rows are read once, before any selection, so every ID is checked against the list as the
    // long-life page showed it.
    const std::vector<EoyAssetRow> listed = wizard.longLifeRows();
    std::vector<std::int64_t> keys;
    for (const QString &id : ids) {
        const std::int64_t key = AssetWithId(wizard.file().db(), id.trimmed());
        // A key of 0 never counts as listed. The first ID that is not listed refuses the whole
        // command before selectForLongLifePool runs, so nothing is excluded. Example: IDs A1 and
        // ZZ, with only A1 listed, are refused at ZZ and A1 stays in the pool.
        if (std::none_of(listed.begin(), listed.end(), [&](const EoyAssetRow &r) { return key != 0 && r.key == key; })) {
            Refuse(prompter, QStringLiteral("The asset \"%1\" is not one of the long-life assets that may be kept out of "
                                            "the Long Life SBE Pool.")
                                 .arg(id));
            return false;
        }
        keys.push_back(key);
    }
    // All gathered keys go in one call with false, which keeps them out of the pool. With no
    // --exclude-from-pool the list is empty and the call still runs.
    wizard.selectForLongLifePool(keys, false);
    return true;
}

// Options are parsed and range-checked before the file opens, so a usage mistake throws before any
// prompt or file access. The wizard's pages are then walked and answered, the options checked
// against the route taken, and only then does the year start. Refusals return 1; success prints
// the year and returns 0.
int runRollover(const Args &args)
{
    const std::optional<bool> sbe = flagChoice(args, QStringLiteral("sbe"), QStringLiteral("non-sbe"));
    const std::optional<bool> generalFull =
        flagChoice(args, QStringLiteral("general-pool-full"), QStringLiteral("no-general-pool-full"));
    const std::optional<bool> longLifeFull =
        flagChoice(args, QStringLiteral("long-life-pool-full"), QStringLiteral("no-long-life-pool-full"));
    std::optional<bool> large;
    if (const auto business = args.value(QStringLiteral("business"))) {
        if (*business != u"large" && *business != u"small")
            throw UsageError(QStringLiteral("--business must be large or small."));
        large = *business == u"large";
    }
    // The default 25 is read even when the option is absent, but the general pool page applies it
    // only when the option was given. Values of 0 or 1000 throw.
    const int generalLife = args.intValue(QStringLiteral("general-pool-life"), 25);
    if (generalLife < 1 || generalLife > 999)
        throw UsageError(QStringLiteral("--general-pool-life must be from 1 to 999 years."));

    ConsolePrompter prompter;
    // The prompter gives this answer to every question that is not an Ok-only box. Without --yes,
    // such questions get No.
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    prompter.showProgress = args.flag(QStringLiteral("progress"));
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    if (!YearEndGateOpen(*file, prompter))
        return 1;

    // Walk the pages, answering each from the options.
    EndOfYearWizard wizard(*file, prompter);
    RolloverChoices &c = wizard.choices;
    QSet<int> visited;
    // The loop stops only at EoyPageReady. Each pass records the page, applies that page's
    // options, then lets next() choose the following page. The cases that run therefore depend on
    // the route this file's year takes.
    while (wizard.page() != EoyPageReady) {
        visited.insert(wizard.page());
        switch (wizard.page()) {
        case EoyPageBusinessType:
            // value_or keeps the wizard's preset when --business was not given.
            c.largeBusiness = large.value_or(c.largeBusiness);
            break;
        case EoyPageEnteringSbe:
        // Both SBE pages set the same choice from the same flag pair.
        case EoyPageSbeTypeChange:
            c.sbe = sbe.value_or(c.sbe);
            break;
        case EoyPageLongLifeAssets:
            // This runs even without --exclude-from-pool; an empty list passes and excludes
            // nothing.
            if (!excludeFromLongLifePool(wizard, prompter, args.values(QStringLiteral("exclude-from-pool"))))
                return 1;
            break;
        case EoyPageLowValuePool:
            // If setPooling(true) fails, the command refuses and shows the pooling question with
            // the hint to give --yes. This ties the question setPooling asks to the prompter's
            // answer.
            if (args.flag(QStringLiteral("pooling")) && !wizard.setPooling(true))
                return Refuse(prompter, LowValuePoolingQuestion() + QStringLiteral("\nGive --yes to answer Yes."));
            // The check comes after setPooling, so --pooling has already set c.pooling. A limit or
            // rates without pooling switched on is a usage error.
            if ((args.has(QStringLiteral("pooling-limit")) || args.has(QStringLiteral("pool-rates"))) && !c.pooling)
                throw UsageError(QStringLiteral("--pooling-limit and --pool-rates belong to low-value pooling (--pooling)."));
            // The current limit is passed in as the value to keep when the option is absent.
            c.poolingLimit = OptionalAmountOption(args, QStringLiteral("pooling-limit"), c.poolingLimit);
            RatesOption(args, QStringLiteral("pool-rates"), c.poolRates);
            break;
        case EoyPageGeneralPool:
            // This tests whether the option was given, not the parsed value, so the default 25
            // never overrides the wizard's own limit.
            if (args.has(QStringLiteral("general-pool-life"))) {
                // The page may not show the limit for this new year; a limit given for such a year
                // is refused rather than stored.
                if (!wizard.generalPoolLimitShown())
                    throw UsageError(QStringLiteral("--general-pool-life no longer applies to the financial year %1.")
                                         .arg(wizard.newYear()));
                c.generalPoolLimit = generalLife;
            }
            RatesOption(args, QStringLiteral("general-pool-rates"), c.generalPoolRates);
            c.generalPoolFull = generalFull.value_or(c.generalPoolFull);
            break;
        case EoyPageLongLifePool:
            RatesOption(args, QStringLiteral("long-life-pool-rates"), c.longLifePoolRates);
            c.longLifePoolFull = longLifeFull.value_or(c.longLifePoolFull);
            break;
        case EoyPageSoftwarePool:
            RatesOption(args, QStringLiteral("software-pool-rates"), c.softwarePoolRates);
            break;
        default:
            break;
        }
        // next() comes after this page's options are applied, so the wizard moves on with those
        // answers in place.
        wizard.next();
    }
    // This runs after the walk, so visited holds the whole route. Any listed option whose page was
    // not visited is refused, with %1 taking the option's name. When only the SBE type change page
    // was visited, EoyPageEnteringSbe is added so that --sbe and --non-sbe still count as asked.
    RefuseOptionsNotAsked(args,
                          {{"business", EoyPageBusinessType},
                           {"sbe", EoyPageEnteringSbe},
                           {"non-sbe", EoyPageEnteringSbe},
                           {"exclude-from-pool", EoyPageLongLifeAssets},
                           {"pooling", EoyPageLowValuePool},
                           {"pooling-limit", EoyPageLowValuePool},
                           {"pool-rates", EoyPageLowValuePool},
                           {"general-pool-life", EoyPageGeneralPool},
                           {"general-pool-rates", EoyPageGeneralPool},
                           {"general-pool-full", EoyPageGeneralPool},
                           {"no-general-pool-full", EoyPageGeneralPool},
                           {"long-life-pool-rates", EoyPageLongLifePool},
                           {"long-life-pool-full", EoyPageLongLifePool},
                           {"no-long-life-pool-full", EoyPageLongLifePool},
                           {"software-pool-rates", EoyPageSoftwarePool}},
                          // Both SBE pages ask the same question.
                          visited.contains(EoyPageSbeTypeChange) ? visited + QSet<int>{EoyPageEnteringSbe} : visited,
                          QStringLiteral("--%1 is not asked when this file starts its new year."));

    // The rollover itself starts only after every option has been accepted. Any status other than
    // Done exits with 1.
    const StartNewYearOutcome outcome = StartNewYear(wizard, prompter);
    if (outcome.status != ActionStatus::Done)
        return 1;
    // Only the new year number and a newline go to standard output; messages go to standard error.
    std::printf("%d\n", outcome.result.newYear);
    return 0;
}

} // namespace

// Repeatable lets --exclude-from-pool be given once per asset, and args.values reads all of them
// as a list. The "25" shown for general-pool-life matches the default runRollover passes to
// intValue.
const CommandSpec kRolloverCommand{
    "rollover",
    "Start a new year: depreciate to the year end, roll the pools and carry the closing values forward",
    {{"FILE", "the asset file"}},
    {
        {"business", "large|small", "the business size, where the new year asks it"},
        {"sbe", nullptr, "the business is a small business entity in the new year, where asked"},
        {"non-sbe", nullptr, "the business is not a small business entity in the new year, where asked"},
        {"exclude-from-pool", "ID", "keeps this long-life asset out of the Long Life SBE Pool; again for each asset",
         nullptr, OptionSpec::Repeatable},
        {"pooling", nullptr, "pools low-value assets, where the new year asks it"},
        {"pooling-limit", "AMOUNT", "the low-value pool's cost limit (with --pooling)"},
        {"pool-rates", "R1,R2,R3", "the low-value pool's rates (with --pooling)"},
        {"general-pool-life", "YEARS", "the general pool's effective-life limit, where the year asks it", "25"},
        {"general-pool-rates", "R1,R2,R3", "the SBE general pool's rates"},
        {"general-pool-full", nullptr, "writes the SBE general pool off in full"},
        {"no-general-pool-full", nullptr, "does not write the SBE general pool off in full"},
        {"long-life-pool-rates", "R1,R2,R3", "the SBE long-life pool's rates"},
        {"long-life-pool-full", nullptr, "writes the SBE long-life pool off in full"},
        {"no-long-life-pool-full", nullptr, "does not write the SBE long-life pool off in full"},
        {"software-pool-rates", "R1,R2,R3,R4", "the software pool's rates"},
        {"yes", nullptr, "answers Yes to the questions the rollover asks"},
        {"progress", nullptr, "shows each step on standard error"},
        kPasswordOption,
    },
    runRollover,
    "The options answer the wizard's pages along the route the file's year takes; an option for a page that route "
    "does not show is refused. Prints the new financial year. It cannot be undone: back the file up first.",
};

} // namespace fx::cli
