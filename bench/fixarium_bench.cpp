// fixarium-bench: generates a realistic asset file and times what a large register costs:
// the full open (gates, asset-list rebuild, settings), the book and tax runs to a date, and the
// depreciation journal rebuild, with the time and the peak memory of each.
//
//   fixarium-bench [--assets N] [--seed S] [--file PATH] [--keep]
//   fixarium-bench --generate FILE [--assets N] [--seed S]
//   fixarium-bench --compare FILE [--pairs P] [--to YYYY-MM-DD] [--only depreciate,run,info,rebuild,csv,pdf]
//
// --compare times the command line against the floor (fixarium-floor, SQLite alone doing the
// same reads and writes without the arithmetic) in interleaved pairs, each run on a fresh
// synced copy of FILE, and prints the medians and the spread of the ratios with the machine's
// load: the depreciate command, the run alone, info on an unchanged register, a forced
// asset-list rebuild, and the Asset List report to CSV and to PDF.
#include "depreciation/runs.h"
#include "domain/asset.h"
#include "fileservices/newcompanyfile.h"
#include "store/assetfile.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

#include "procfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace fx;

// environ is passed to posix_spawn so each child runs with this process's environment.
extern char **environ;

using fx::bench::loadAverage;
using fx::bench::statusMegabytes;

namespace {

// ---------------------------------------------------------------------------------------------
// Measuring

// Peak resident memory is reset before each step (Linux), so each figure is the step's own.
void resetPeakMemory()
{
    // Where the file cannot be opened for writing nothing is reset, and each printed peak is the
    // highest since the process started.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Prints the step's wall seconds, the peak resident memory since the reset and the resident memory
// just before; resident is read before the timer starts, so reading it is not counted in the
// step's time.
void measure(const char *what, const std::function<void()> &step)
{
    resetPeakMemory();
    const double before = statusMegabytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    step();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%-34s %8.3f s   peak %7.1f MB   (resident before %6.1f MB)\n", what, seconds,
                statusMegabytes("VmHWM:"), before);
    // Flushing after each line lets a long run's figures appear step by step when stdout is a pipe
    // or a file.
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------
// Generating

// Deterministic numbers from a seed, the same on every platform.
class Numbers
{
public:
    // std::mt19937_64 is fully specified by the C++ standard, so a seed gives the same stream
    // anywhere; but each asset's values depend on every draw before it, so adding or reordering a
    // call to below or chance changes every later asset.
    explicit Numbers(std::uint64_t seed) : m_engine(seed) {}
    // 0 .. n - 1
    int below(int n) { return int(m_engine() % std::uint64_t(n)); }
    // n must be positive in below; chance(30) is true for the 30 values 0..29 of below(100), about
    // 30 in 100.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 m_engine;
};

// Twenty nouns, matching the n.below(20) that picks one in generate; a longer list needs that
// bound changed too.
const char *const kNouns[] = {"Forklift", "Lathe",   "Laptop",  "Desk",     "Server",  "Ute",     "Van",
                              "Press",    "Printer", "Chair",   "Scanner",  "Compressor", "Router", "Trailer",
                              "Crane",    "Monitor", "Cabinet", "Generator", "Pump",   "Welder"};

// The counts printed after generation; headers, revaluations and disposals are counted as they are
// written.
struct Generated
{
    int assets = 0;
    int headers = 0;
    int revaluations = 0;
    int disposals = 0;
};

// Builds a new company file at path with count detail assets, the seeded draws making the random
// choices, and returns the counts; if the file cannot be created the process exits with status 1.
Generated generate(const QString &path, int count, std::uint64_t seed)
{
    ScriptedPrompter prompter;
    NewCompanyOptions options;
    options.companyName = QStringLiteral("Benchmark Holdings Pty Ltd");
    options.year = 2016;
    options.lastMonth = 6;
    options.largeBusiness = true;
    options.pooling = true;
    options.generalPoolLifeLimit = GeneralPoolLifeLimitFor(2016, 6);
    QString error;
    std::unique_ptr<AssetFile> file = CreateCompanyFile(path, options, prompter, &error);
    if (!file) {
        std::fprintf(stderr, "Cannot make the file: %s\n", qPrintable(error));
        std::exit(1);
    }
    Database &db = file->db();
    Numbers n(seed);
    Generated g;
    const Day fyStart = file->state().FinYearStart;
    const Day tenYearsAgo = Day::fromYmd(2006, 7, 1);
    // span is the number of days from 1 July 2006 to the year end, so acquisition dates drawn as
    // tenYearsAgo + below(span + 1) fall anywhere in that range, both ends included.
    const int span = file->state().FinYearEnd - tenYearsAgo;

    // All the inserts below run inside this unit of work and are committed together near the end,
    // before the asset list is rebuilt.
    UnitOfWork uow(db);

    // More groups, monthly and daily, with the template's accounts.
    for (int i = 0; i < 12; ++i) {
        // Twelve groups named Class A to Class L; i % 5 == 4 (i = 4 and 9) gives Group_Type 2 and
        // the motor-vehicle flag, book method follows i % 2 and tax method the opposite, life is 3
        // + i with rate 200 / life or 100 / life, e.g. i = 0 gives life 3 and book rate 66.67, i =
        // 1 gives life 4 and book rate 25.
        db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Buildings, Group_Motor_Vehicles,"
                               " Group_Book_Method, Group_Book_Life, Group_Book_Rate, Group_Book_Calculated,"
                               " Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate, Group_Tax_Calculated,"
                               " Group_Book_Rate_Type, Group_Tax_Rate_Type) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
                {QStringLiteral("Class %1 Equipment").arg(QChar(u'A' + i)), i % 5 == 4 ? 2 : 0, i % 5 == 4, i % 2,
                 Money::fromUnits(3 + i), Money::fromLongDouble((i % 2 ? 100.0L : 200.0L) / (3 + i)), i % 2,
                 (i + 1) % 2, Money::fromUnits(3 + i), Money::fromLongDouble(((i + 1) % 2 ? 100.0L : 200.0L) / (3 + i)),
                 (i / 2) % 2});
        // The group's key is read before the account inserts, which would change lastInsertId.
        const std::int64_t group = db.lastInsertId();
        for (int type : {1, 3, 7})
            db.exec(QStringLiteral("INSERT INTO tblGroupAcc VALUES (?, ?)"), {static_cast<long long>(group), type});
    }
    std::vector<TGroup> groups;
    {
        // The list holds the template's groups as well as the twelve added; every key is read
        // before any group is loaded, so the select has finished before load queries the database.
        Statement s = db.prepare(QStringLiteral("SELECT Group_Seq FROM tblGroup ORDER BY Group_Seq"));
        std::vector<std::int64_t> keys;
        while (s.next())
            keys.push_back(s.toInt(0));
        for (std::int64_t key : keys) {
            TGroup group;
            group.load(db, key);
            groups.push_back(group);
        }
    }

    // Cards of the four roles the list groups by, and service providers.
    const int cardCounts[] = {0, 200, 50, 300, 120, 20};
    // cards is indexed by card type, as cardCounts is, whose first entry is zero; the n.below
    // bound used with each cards[type] further down must stay within that type's count here.
    std::vector<std::int64_t> cards[6];
    for (int type = CardLocation; type <= CardServiceProvider; ++type) {
        for (int i = 0; i < cardCounts[type]; ++i) {
            db.exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name) VALUES (?, ?, ?)"),
                    {type, QStringLiteral("%1 %2").arg(CardTypeName(type)).arg(i + 1),
                     type == CardCustodian ? QStringLiteral("Pat") : QString()});
            cards[type].push_back(db.lastInsertId());
        }
    }

    // The three tax codes are looked up by their codes in the template; each taxed asset gets one
    // of them.
    TTax gst, noTax, car;
    gst.load(db, TaxKeyForCode(db, QStringLiteral("GST")));
    noTax.load(db, TaxKeyForCode(db, QStringLiteral("N-T")));
    car.load(db, TaxKeyForCode(db, QStringLiteral("LCG")));

    // Header assets: a site or a composite item whose parts mostly share its group, location,
    // cost centre and custodian.
    struct Site
    {
        std::int64_t seq, group, location, costCentre, custodian;
    };
    std::vector<Site> sites;
    TAsset a(*file);
    std::vector<std::int64_t> headers;
    // One header per 40 assets, at least one so sites is never empty when an asset draws a site:
    // 100,000 assets give 2,500 headers.
    const int headerCount = std::max(1, count / 40);
    for (int i = 0; i < headerCount; ++i) {
        a.ResetAsset();
        a.assetType = AssetKindHeader;
        a.id = QStringLiteral("H%1").arg(i + 1);
        a.description = QStringLiteral("Site %1").arg(i + 1);
        // Each header is written at once and remembered with a drawn group, location, cost centre
        // and custodian, which members of the site may copy later.
        headers.push_back(InsertAssetRow(db, a.RowToWrite()));
        sites.push_back({headers.back(), groups[std::size_t(n.below(int(groups.size())))].key,
                         cards[CardLocation][std::size_t(n.below(200))], cards[CardCostCentre][std::size_t(n.below(50))],
                         cards[CardCustodian][std::size_t(n.below(120))]});
    }
    g.headers = headerCount;

    // These four statements are prepared once and rebound for each row rather than parsed for each
    // asset.
    Statement life = db.prepare(QStringLiteral("INSERT INTO tblLife (Life_Book_Tax, Life_Asset_Seq, Life_From, Life_To,"
                                               " Life_Effective, Life_Years, Life_Rate) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    Statement privateUse = db.prepare(QStringLiteral(
        "INSERT INTO tblPrivateUse (PrivateUse_Asset_Seq, PrivateUse_From, PrivateUse_Private_Use, PrivateUse_Change,"
        " PrivateUse_Adjustment) VALUES (?, ?, ?, 0, 0)"));
    Statement transaction = db.prepare(QStringLiteral(
        "INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date, Transaction_Revalue)"
        " VALUES (?, ?, ?, ?)"));
    Statement journal = db.prepare(QStringLiteral(
        "INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date,"
        " Journal_Divider, Journal_Depreciation, Journal_Book_Tax) VALUES (?, ?, ?, ?, ?, 0, 1, ?)"));
    // Writes one life row for each entry of a book or tax life list, tagged with the side and the
    // asset's key.
    auto saveLives = [&](const TLifeList &list, int side, std::int64_t seq) {
        for (const TLife &l : list.entries) {
            life.bindAll({side, static_cast<long long>(seq), l.From, l.To, l.Effective, l.Years, l.Rate});
            life.run();
        }
    };

    for (int i = 0; i < count; ++i) {
        a.ResetAsset();
        a.id = QString::number(i + 1);
        a.description = QStringLiteral("%1 %2").arg(QLatin1String(kNouns[n.below(20)])).arg(i + 1);
        // About 30 in 100 assets belong to a site; their parentSeq is set further down.
        const Site *site = n.chance(30) ? &sites[std::size_t(n.below(headerCount))] : nullptr;
        std::size_t groupIndex = std::size_t(n.below(int(groups.size())));
        // For 70 in 100 of those the group index walks forward, wrapping round, to the site's
        // group; the walk ends because the site's group was itself drawn from groups.
        if (site && n.chance(70)) {
            while (groups[groupIndex].key != site->group)
                groupIndex = (groupIndex + 1) % groups.size();
        }
        const TGroup &group = groups[groupIndex];
        a.group = group;
        a.groupSeq = group.key;
        // ApplyGroupDefaults is called once group and groupSeq are set; the book method, lives and
        // rates set below come after it.
        a.ApplyGroupDefaults();
        a.dateAcquired = tenYearsAgo + n.below(span + 1);
        a.taxInclusive = n.chance(70);
        // Costs from 150.00 to about 75,000.00, many of them small.
        const int magnitude = n.below(4);
        // Raw cost is (15,000 + a draw below 100,000 times 1, 25, 50 or 75) times 100: magnitude 0
        // with draw 0 gives 1,500,000 raw, the 150.00 floor, and magnitude 3 with draw 99,999
        // gives 751,492,500 raw, about 75,149.25; one draw in four stays under 1,150.00.
        a.costDisplayed = Money::fromRaw((15000 + std::int64_t(n.below(100000)) * (magnitude == 0 ? 1 : magnitude * 25)) * 100);
        // Buildings take N-T, motor vehicles LCG and the rest GST; dates drawn from tenYearsAgo
        // all pass this test.
        if (a.dateAcquired >= Day::fromYmd(2000, 7, 1)) {
            const TTax &code = group.groupType == GroupBuildings       ? noTax
                               : group.groupType == GroupMotorVehicles ? car
                                                                       : gst;
            a.tax = code;
            a.taxSeq = code.key;
        }
        // Private use, 5 to 50 in steps of 5, is drawn for 40 in 100 motor vehicles and 8 in 100
        // other assets.
        if (group.groupType == GroupMotorVehicles ? n.chance(40) : n.chance(8))
            a.privateUse = double(5 * (1 + n.below(10)));
        // Each card link is drawn with its own chance, and 0 leaves the link empty.
        a.locationSeq = n.chance(90) ? cards[CardLocation][std::size_t(n.below(200))] : 0;
        a.costCentreSeq = n.chance(80) ? cards[CardCostCentre][std::size_t(n.below(50))] : 0;
        a.vendorSeq = n.chance(85) ? cards[CardVendor][std::size_t(n.below(300))] : 0;
        a.custodianSeq = n.chance(60) ? cards[CardCustodian][std::size_t(n.below(120))] : 0;
        a.serviceProviderSeq = n.chance(20) ? cards[CardServiceProvider][std::size_t(n.below(20))] : 0;
        if (site) {
            a.parentSeq = site->seq;
            // 85 in 100 site members then take the site's location, cost centre and custodian in
            // place of the ones just drawn; vendor and service provider stay their own.
            if (n.chance(85)) {
                a.locationSeq = site->location;
                a.costCentreSeq = site->costCentre;
                a.custodianSeq = site->custodian;
            }
        }

        // Every book method and both bases; lives or rates of various lengths.
        const int bookPick = n.below(20);
        // bookPick spreads its 20 values: 0-8 diminishing value (9 in 20), 9-16 prime cost (8),
        // 17-18 non-depreciable (2) and 19 full at purchase (1).
        a.bookMethod = bookPick < 9 ? MethodDiminishingValue : bookPick < 17 ? MethodPrimeCost
                       : bookPick < 19                       ? MethodNonDepreciable
                                                             : MethodFullAtPurchase;
        a.bookCalculated = n.below(2);
        a.taxCalculated = n.below(2);
        // Recalculate runs before the tax method draw, which picks from allowedTaxMethods as it
        // stands afterwards; half the assets keep their method, as does any with an empty list.
        a.Recalculate(true);
        if (n.chance(50) && !a.allowedTaxMethods.empty())
            a.taxMethod = a.allowedTaxMethods[std::size_t(n.below(int(a.allowedTaxMethods.size())))];
        // Lives run from 2 to 25 years, a fifth of them with half a year added, e.g. a draw of 3
        // plus the half gives 5.5.
        const double lifeYears = 2 + n.below(24) + (n.chance(20) ? 0.5 : 0.0);
        // 15 in 100 assets carry a book rate worked from that life by prime cost at the
        // acquisition date; the others, and every tax side, carry the life itself.
        if (n.chance(15)) {
            a.bookRateType = RateTypeRate;
            a.SetRate(SideBook, RateFromEffectiveLife(MethodPrimeCost, lifeYears, a.dateAcquired));
        } else {
            a.SetLife(SideBook, lifeYears);
        }
        a.SetLife(SideTax, lifeYears);
        // These run after both sides are set; a.pooled is read only after them, to keep pooled
        // assets out of the disposals.
        a.TaxPriorDepreciation();
        a.ApplyPoolType();
        a.CalculatePoolAmount();

        // Disposals and write-offs of this year.
        if (!a.pooled && n.chance(6)) {
            // The disposal date falls from the later of acquisition and the year start up to the
            // year end, both included, so it is in this year and never before purchase.
            const Day from = std::max(a.dateAcquired, fyStart);
            const int days = file->state().FinYearEnd - from;
            a.dateSold = from + n.below(days + 1);
            if (n.chance(80)) {
                a.sold = true;
                // The sale price is 20 to 79 percent of cost, the raw cost over 100 times the
                // percentage, rounded to cents, e.g. 1,500,000 raw at 50 gives 750,000 raw, 75.00.
                a.saleAmount = RoundToCents(Money::fromRaw(a.cost.raw() / 100 * (20 + n.below(60))));
            } else {
                a.writtenOff = true;
            }
            ++g.disposals;
        }

        // The asset row goes in first because its lives, private use and transactions refer to its
        // key.
        const std::int64_t seq = InsertAssetRow(db, a.RowToWrite());
        // Life rows are kept only for a side that uses lives; book checks useRate and tax checks
        // taxUseRate.
        if (!a.useRate)
            saveLives(a.bookLives, SideBook, seq);
        if (!a.taxUseRate)
            saveLives(a.taxLives, SideTax, seq);
        // A private-use row starts at acquisition and is written only when the scaled fraction is
        // above zero.
        if (ToScaled(a.privateUse) > 0) {
            privateUse.bindAll({static_cast<long long>(seq), a.dateAcquired, StoredFraction(a.privateUse)});
            privateUse.run();
        }
        if (a.sold || a.writtenOff) {
            // A sale or write-off becomes one transaction on the sale date with no revaluation
            // amount.
            transaction.bindAll({static_cast<long long>(seq), a.sold ? int(TranVoluntaryDisposal) : int(TranWriteOff),
                                 a.dateSold, Money()});
            transaction.run();
        }
        // Revaluations of this year.
        if (!a.sold && !a.writtenOff && a.IsPriorYearAsset() && a.bookMethod != MethodFullAtPurchase && n.chance(4)) {
            // Only kept prior-year assets that are not fully depreciated at purchase, 4 in 100,
            // are revalued, to 70 to 129 percent of the book opening written-down value on a day 0
            // to 299 days into the year.
            transaction.bindAll({static_cast<long long>(seq), int(TranRevalue), fyStart + n.below(300),
                                 RoundToCents(Money::fromRaw(a.bookOwdv.raw() / 100 * (70 + n.below(60))))});
            transaction.run();
            ++g.revaluations;
        }
        // Full depreciation at purchase this year is posted with the acquisition.
        if (a.bookMethod == MethodFullAtPurchase && !a.IsPriorYearAsset()) {
            transaction.bindAll({static_cast<long long>(seq), int(TranAcquisition), a.dateAcquired, Money()});
            transaction.run();
            // The acquisition's key is read before the journal inserts, which take it as their
            // transaction.
            const std::int64_t tx = db.lastInsertId();
            // Each side gets a debit and a matching credit of the full cost on the acquisition
            // date, account 7 debited and 3 credited.
            for (int side : {int(SideBook), int(SideTax)}) {
                journal.bindAll({static_cast<long long>(tx), 7, a.cost, Money(), a.dateAcquired, side});
                journal.run();
                journal.bindAll({static_cast<long long>(tx), 3, Money(), a.cost, a.dateAcquired, side});
                journal.run();
            }
        }
    }
    g.assets = count;
    uow.commit();
    // A file the program has opened holds its asset list; so does a generated one, so that
    // opening it, or a session that changes nothing, does not build the list into it.
    RebuildAssetList(db);
    return g;
}

// ---------------------------------------------------------------------------------------------
// Timing steps in this process, for the comparison

// Opens the file (not timed) and prints the seconds of one step on it.
int timeAfterOpen(const QString &path, const std::function<void(AssetFile &, Prompter &)> &step)
{
    // The open comes before the timer starts; if the file will not open nothing is printed and 1
    // is returned, which spawn treats as a failure and exits on.
    ScriptedPrompter prompter;
    std::unique_ptr<AssetFile> file = OpenAssetFile(path, prompter);
    if (!file)
        return 1;
    QElapsedTimer timer;
    timer.start();
    step(*file, prompter);
    // The seconds go to stdout alone with six decimals, the form measureSide reads back for a
    // self-timed side.
    std::printf("%.6f\n", double(timer.nsecsElapsed()) / 1e9);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The comparison with the floor: interleaved pairs on fresh synced copies

struct Measured
{
    double seconds = 0;
    double peakMegabytes = 0;
    // Up to the first 4,096 bytes of the child's standard output.
    QByteArray out;
};

// Runs a program with its standard output to `outPath`; its wall time and peak memory.
Measured spawn(const QStringList &command, const QString &outPath)
{
    // The encoded arguments stay in bytes for the whole call and argv's pointers are taken only
    // once bytes is complete, so they stay valid; argv ends with the null posix_spawn requires.
    std::vector<QByteArray> bytes;
    for (const QString &a : command)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = QFile::encodeName(outPath);
    // The file actions make the child's stdout the output file, truncated, and its stderr
    // /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    Measured m;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so the first word of the command
    // must be a path; the callers pass paths built from this program's own directory.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "Cannot run %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    // wait4 blocks until the child ends and fills in the child's own resource usage, so the peak
    // is the child's, not this process's; the wall time covers starting and ending the process.
    wait4(pid, &status, 0, &usage);
    m.seconds = double(timer.nsecsElapsed()) / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    // A child killed by a signal or ending with a non-zero status stops the whole comparison.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    m.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    QFile f(outPath);
    if (f.open(QIODevice::ReadOnly))
        m.out = f.read(4096);
    return m;
}

// A fresh copy of the original, written to disk before it is used.
void freshCopy(const QString &from, const QString &to)
{
    // An old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "Cannot copy %s\n", qPrintable(from));
        std::exit(1);
    }
    QFile f(to);
    // The copy is reopened read-write only to get a handle for fsync; if it will not open, the run
    // goes ahead unsynced.
    if (f.open(QIODevice::ReadWrite))
        ::fsync(f.handle());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // Sorts its own copy; an odd count takes the middle value, an even count the mean of the two
    // middle ones, e.g. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, and an empty list gives 0.
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One side of a pair: a command over the fresh copy, timed by wall clock or by the seconds
// the command prints itself.
struct Side
{
    QStringList command; // "%FILE" stands for the copy
    // When set, the seconds are read from the command's own output instead of the wall clock, so
    // process start and the file's open are left out.
    bool selfTimed = false;
};

struct Comparison
{
    const char *key; // what --only names it by
    const char *name;
    Side program;
    Side floor; // no command: the program's figures alone
};

// Each side runs on its own fresh copy at work/run.dat, so a run never sees what an earlier one
// wrote; %FILE in any argument becomes that path.
Measured measureSide(const Side &side, const QString &original, const QString &work)
{
    const QString copy = work + QStringLiteral("/run.dat");
    freshCopy(original, copy);
    QStringList command = side.command;
    command.replaceInStrings(QStringLiteral("%FILE"), copy);
    Measured m = spawn(command, work + QStringLiteral("/out.txt"));
    if (side.selfTimed)
        m.seconds = m.out.trimmed().toDouble();
    return m;
}

// Runs the pairs and prints the median program seconds, the highest program peak and, when there
// is a floor, the floor's median with the median, least and greatest of the per-pair ratios
// program / floor.
void compare(const Comparison &c, const QString &original, const QString &work, int pairs)
{
    std::vector<double> program, floor, ratios, programPeak, floorPeak;
    for (int i = 0; i < pairs; ++i) {
        // Interleaved: the order of the two alternates from pair to pair.
        Measured a, b;
        // Even pairs run the program first and odd pairs the floor first; with no floor the
        // program runs alone each time, e.g. three pairs run P F, F P, P F.
        if (i % 2 == 0 || c.floor.command.isEmpty()) {
            a = measureSide(c.program, original, work);
            if (!c.floor.command.isEmpty())
                b = measureSide(c.floor, original, work);
        } else {
            b = measureSide(c.floor, original, work);
            a = measureSide(c.program, original, work);
        }
        program.push_back(a.seconds);
        programPeak.push_back(a.peakMegabytes);
        if (!c.floor.command.isEmpty()) {
            floor.push_back(b.seconds);
            floorPeak.push_back(b.peakMegabytes);
            // The ratio is taken within a pair, so each one compares two runs made back to back.
            ratios.push_back(a.seconds / b.seconds);
        }
    }
    std::printf("%-34s %8.3f s  peak %7.1f MB", c.name, median(program), *std::max_element(programPeak.begin(), programPeak.end()));
    if (!ratios.empty()) {
        std::printf("   floor %8.3f s   ratio median %5.2f (%.2f-%.2f)", median(floor), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
    std::printf("   load %s\n", qPrintable(loadAverage()));
    std::fflush(stdout);
}

// The report's own query as the command line shows it with --debug, its parameters written in.
QString reportQuery(const QString &cli, const QString &original, const QString &work)
{
    // The report runs once on its own fresh copy with --debug; its stderr holds the SQL, then a
    // block starting "-- Parameters" with lines such as "-- :name = value".
    const QString copy = work + QStringLiteral("/query.dat");
    freshCopy(original, copy);
    QProcess p;
    p.start(cli, {QStringLiteral("report"), copy, QStringLiteral("Asset List"), QStringLiteral("--csv"),
                  work + QStringLiteral("/query.csv"), QStringLiteral("--debug")});
    p.waitForFinished(-1);
    const QString debug = QString::fromUtf8(p.readAllStandardError());
    // The SQL is the text before the blank line and the parameter block, trimmed.
    QString sql = debug.section(QStringLiteral("\n\n-- Parameters"), 0, 0).trimmed();
    QList<QPair<QString, QString>> params;
    static const QRegularExpression line(QStringLiteral("^-- (:\\w+) = (.*)$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : line.globalMatch(debug))
        params.append({m.captured(1), m.captured(2)});
    // Longer names first, so no name is replaced inside another.
    std::sort(params.begin(), params.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    // Values go in exactly as the debug output printed them, at every occurrence of the name, e.g.
    // with :from and :fromDate, :fromDate is replaced first so :from does not replace its start.
    for (const auto &[name, value] : params)
        sql.replace(name, value);
    return sql;
}

int compareWithFloor(const QString &original, int pairs, Day toDate, const QStringList &only)
{
    // fixarium-cli and fixarium-floor are looked for beside this program; self is this program,
    // run again with --time-run and --time-rebuild.
    const QString bin = QCoreApplication::applicationDirPath();
    const QString cli = bin + QStringLiteral("/fixarium-cli");
    const QString floor = bin + QStringLiteral("/fixarium-floor");
    const QString self = QCoreApplication::applicationFilePath();
    // The work directory is made beside the original and removed, with its copies and outputs,
    // when dir goes out of scope.
    QTemporaryDir dir(QFileInfo(original).absolutePath() + QStringLiteral("/compare-XXXXXX"));
    const QString work = dir.path();
    // The floor takes the date as its day number and the command line as an ISO date, e.g.
    // 2016-06-30.
    const QString day = QString::number(toDate.number());
    const QString date = toDate.toIso();

    // The register was opened once before, as a user's file has been.
    spawn({cli, QStringLiteral("info"), original}, work + QStringLiteral("/out.txt"));
    const bool reports = only.isEmpty() || only.contains(QStringLiteral("csv")) || only.contains(QStringLiteral("pdf"));
    // The query is read only when a report row will run, since reading it runs the report once.
    const QString query = reports ? reportQuery(cli, original, work) : QString();
    const QString out = work + QStringLiteral("/report");
    std::printf("%d interleaved pairs on fresh synced copies of %s; %d cores, load at the start %s\n", pairs,
                qPrintable(original), QThread::idealThreadCount(), qPrintable(loadAverage()));
    // One floor run serves the depreciate, run and info rows; csv and pdf share the floor's CSV of
    // the report query; the rebuild row has no floor.
    const Side floorRun{{floor, QStringLiteral("run"), QStringLiteral("%FILE"), day}};
    const Side floorCsv{{floor, QStringLiteral("csv"), QStringLiteral("%FILE"), query}};
    const Comparison comparisons[] = {
        {"depreciate", "depreciate (open included)", {{cli, QStringLiteral("depreciate"), QStringLiteral("%FILE"), QStringLiteral("--to"), date}}, floorRun},
        {"run", "book and tax run alone", {{self, QStringLiteral("--time-run"), QStringLiteral("%FILE"), QStringLiteral("--to"), date}, true}, floorRun},
        {"info", "info (register unchanged)", {{cli, QStringLiteral("info"), QStringLiteral("%FILE")}}, floorRun},
        {"rebuild", "forced asset-list rebuild", {{self, QStringLiteral("--time-rebuild"), QStringLiteral("%FILE")}, true}, {}},
        {"csv", "report Asset List --csv", {{cli, QStringLiteral("report"), QStringLiteral("%FILE"), QStringLiteral("Asset List"), QStringLiteral("--csv"), out + QStringLiteral(".csv")}}, floorCsv},
        {"pdf", "report Asset List --pdf", {{cli, QStringLiteral("report"), QStringLiteral("%FILE"), QStringLiteral("Asset List"), QStringLiteral("--pdf"), out + QStringLiteral(".pdf")}}, floorCsv},
    };
    // --only keeps the rows whose key it names; an empty list keeps them all.
    for (const Comparison &c : comparisons) {
        if (only.isEmpty() || only.contains(QLatin1String(c.key)))
            compare(c, original, work, pairs);
    }
    return 0;
}

// Returns the argument after the first occurrence of name; a missing name, or one given last,
// gives fallback, e.g. --pairs 9 gives "9".
QString option(const QStringList &args, const QString &name, const QString &fallback = QString())
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

constexpr const char *kUsage =
    "Usage: fixarium-bench [--assets N] [--seed S] [--file PATH] [--keep]\n"
    "       fixarium-bench --generate FILE [--assets N] [--seed S]\n"
    "       fixarium-bench --compare FILE [--pairs P] [--to YYYY-MM-DD] [--only depreciate,run,info,rebuild,csv,pdf]\n"
    "       fixarium-bench --time-run FILE [--to YYYY-MM-DD]\n"
    "       fixarium-bench --time-rebuild FILE\n"
    "\n"
    "Generates an asset file of N assets (100,000 by default) and times the full open, the book and\n"
    "tax runs, the asset-list rebuild and the depreciation journals, with each step's peak memory.\n"
    "--generate only writes the file. --compare times the command line against the SQLite floor in\n"
    "interleaved pairs on fresh copies of FILE. --time-run and --time-rebuild time one step after\n"
    "opening FILE.\n"
    "\n"
    "The desktop program's steps (open, Asset List window, report filters, Depreciate to, preview,\n"
    "close) are timed by fixarium-desktop-bench FILE; see its --help.\n";

// The options the program takes, each with whether a value follows it.
struct BenchOption
{
    const char *name;
    bool takesValue;
};
// Every option main reads must be listed here, with takesValue set where option() reads a value,
// or argumentError rejects it.
constexpr BenchOption kOptions[] = {{"--assets", true},  {"--seed", true},      {"--file", true},
                                    {"--keep", false},   {"--generate", true},  {"--compare", true},
                                    {"--pairs", true},   {"--to", true},        {"--only", true},
                                    {"--time-run", true}, {"--time-rebuild", true}};

// Empty when every argument is a known option with its value; else what is wrong.
QString argumentError(const QStringList &args)
{
    // A value option skips the argument after it without looking at it, so "--file --keep" takes
    // --keep as the path; a bare word such as a file name is unknown, and "--assets" given last
    // gives "--assets needs a value".
    for (qsizetype i = 0; i < args.size(); ++i) {
        const auto known = std::find_if(std::begin(kOptions), std::end(kOptions),
                                        [&](const BenchOption &o) { return args[i] == QLatin1String(o.name); });
        if (known == std::end(kOptions))
            return QStringLiteral("Unknown argument: %1").arg(args[i]);
        if (known->takesValue && ++i >= args.size())
            return QStringLiteral("%1 needs a value").arg(QLatin1String(known->name));
    }
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    const QStringList args = app.arguments().mid(1);
    // --help and -h are checked before the other arguments, so they print the usage even beside
    // unknown ones.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (const QString error = argumentError(args); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), kUsage);
        return 2;
    }
    // Text that toInt or toULongLong cannot read gives 0; a --to that Day::parse rejects gives
    // Day().
    const int count = option(args, QStringLiteral("--assets"), QStringLiteral("100000")).toInt();
    const std::uint64_t seed = option(args, QStringLiteral("--seed"), QStringLiteral("1")).toULongLong();
    const Day toDate = Day::parse(option(args, QStringLiteral("--to"), QStringLiteral("2016-06-30"))).value_or(Day());

    // The modes are tried in this order and the first present wins: --compare, --time-run,
    // --time-rebuild, --generate, then the full timing run.
    if (args.contains(QStringLiteral("--compare")))
        return compareWithFloor(option(args, QStringLiteral("--compare")), option(args, QStringLiteral("--pairs"), QStringLiteral("5")).toInt(), toDate,
                                option(args, QStringLiteral("--only")).split(u',', Qt::SkipEmptyParts));
    if (args.contains(QStringLiteral("--time-run")))
        return timeAfterOpen(option(args, QStringLiteral("--time-run")), [&](AssetFile &file, Prompter &prompter) {
            DepreciateToDate(file, AssetSelection::All(), toDate, LedgerSides::Both, prompter);
        });
    if (args.contains(QStringLiteral("--time-rebuild")))
        return timeAfterOpen(option(args, QStringLiteral("--time-rebuild")),
                             [](AssetFile &file, Prompter &) { RebuildAssetList(file.db()); });

    if (args.contains(QStringLiteral("--generate"))) {
        const QString path = option(args, QStringLiteral("--generate"));
        // Any old file at the path is removed first so the company file is made from scratch.
        QFile::remove(path);
        const Generated g = generate(path, count, seed);
        std::printf("%d assets, %d headers, %d revaluations, %d disposals: %s\n", g.assets, g.headers, g.revaluations,
                    g.disposals, qPrintable(path));
        return 0;
    }

    // Without --file the file lives in a temporary directory removed at exit unless --keep is
    // given; a --file path is removed first and left in place after.
    QTemporaryDir dir;
    const QString path = option(args, QStringLiteral("--file"), dir.filePath(QStringLiteral("bench.dat")));
    QFile::remove(path);
    if (args.contains(QStringLiteral("--keep")))
        dir.setAutoRemove(false);
    std::printf("fixarium-bench: %d assets, seed %llu, %s\n", count, static_cast<unsigned long long>(seed),
                qPrintable(path));

    Generated g;
    measure("generate the file", [&] { g = generate(path, count, seed); });
    std::printf("  %d assets, %d headers, %d revaluations, %d disposals\n", g.assets, g.headers, g.revaluations,
                g.disposals);

    ScriptedPrompter prompter;
    std::unique_ptr<AssetFile> file;
    // The open is timed on its own; the prompter collects any messages, printed if the open fails.
    measure("open (gates, asset list, settings)", [&] { file = OpenAssetFile(path, prompter); });
    if (!file) {
        std::fprintf(stderr, "The file did not open: %s\n", qPrintable(prompter.messages.join(QLatin1Char(' '))));
        return 1;
    }
    // The year context comes from the opened file's state, and every run below uses it with
    // toDate.
    const FinYearContext fy = MakeFinYearContext(file->state());
    RunTotals book, tax;
    measure("book run to 30/06/2016", [&] { book = DepreciateBookToDate(file->db(), fy, AssetSelection::All(), toDate, prompter); });
    measure("tax run to 30/06/2016", [&] { tax = DepreciateTaxToDate(file->db(), fy, AssetSelection::All(), toDate, prompter); });
    // The second book run repeats the first over the history it left, and the one-pass run then
    // does both sides together.
    measure("book run again (history in place)", [&] { DepreciateBookToDate(file->db(), fy, AssetSelection::All(), toDate, prompter); });
    measure("book and tax run, one pass", [&] { DepreciateToDate(file->db(), fy, AssetSelection::All(), toDate, LedgerSides::Both, prompter); });
    measure("asset-list rebuild", [&] { RebuildAssetList(file->db()); });
    // Journals are built from the year start to toDate, first for the book side and then for tax.
    measure("depreciation journal, book", [&] { BuildDepreciationJournal(file->db(), fy, SideBook, fy.start, toDate, prompter); });
    measure("depreciation journal, tax", [&] { BuildDepreciationJournal(file->db(), fy, SideTax, fy.start, toDate, prompter); });
    // The totals printed are those of the first book run and the first tax run.
    std::printf("  book depreciation %s, tax actual %s over %d assets\n", qPrintable(book.ytdBook.toPlain(2)),
                qPrintable(tax.ytdActual.toPlain(2)), book.assets);
    // Resetting file closes it before main returns and dir removes the temporary directory.
    file.reset();
    return 0;
}
