// fixarium-bench: generates a realistic asset file and times what a large register costs:
// the full open (gates, asset-list rebuild, settings), the book and tax runs to a date, and the
// depreciation journal rebuild, with the time and the peak memory of each.
//
//   fixarium-bench [--assets N] [--seed S] [--file PATH] [--keep]
//   fixarium-bench --generate FILE [--assets N] [--seed S]
//   fixarium-bench --plain FILE [--to YYYY-MM-DD]
//
// --plain is the yardstick: a pass with SQLite alone that reads the columns the book and tax
// runs read and writes the columns they write (the asset rows and the temporary history
// lines), with no depreciation arithmetic, each side in one transaction.
#include "depreciation/runs.h"
#include "domain/asset.h"
#include "fileservices/newcompanyfile.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <random>

using namespace fx;

namespace {

// ---------------------------------------------------------------------------------------------
// Measuring

// Peak resident memory is reset before each step (Linux), so each figure is the step's own.
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double statusMegabytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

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
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------
// Generating

// Deterministic numbers from a seed, the same on every platform.
class Numbers
{
public:
    explicit Numbers(std::uint64_t seed) : m_engine(seed) {}
    // 0 .. n - 1
    int below(int n) { return int(m_engine() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 m_engine;
};

const char *const kNouns[] = {"Forklift", "Lathe",   "Laptop",  "Desk",     "Server",  "Ute",     "Van",
                              "Press",    "Printer", "Chair",   "Scanner",  "Compressor", "Router", "Trailer",
                              "Crane",    "Monitor", "Cabinet", "Generator", "Pump",   "Welder"};

struct Generated
{
    int assets = 0;
    int headers = 0;
    int revaluations = 0;
    int disposals = 0;
};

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
    const int span = file->state().FinYearEnd - tenYearsAgo;

    UnitOfWork uow(db);

    // More groups, monthly and daily, with the template's accounts.
    for (int i = 0; i < 12; ++i) {
        db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Buildings, Group_Motor_Vehicles,"
                               " Group_Book_Method, Group_Book_Life, Group_Book_Rate, Group_Book_Calculated,"
                               " Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate, Group_Tax_Calculated,"
                               " Group_Book_Rate_Type, Group_Tax_Rate_Type) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
                {QStringLiteral("Class %1 Equipment").arg(QChar(u'A' + i)), i % 5 == 4 ? 2 : 0, i % 5 == 4, i % 2,
                 Money::fromUnits(3 + i), Money::fromLongDouble((i % 2 ? 100.0L : 200.0L) / (3 + i)), i % 2,
                 (i + 1) % 2, Money::fromUnits(3 + i), Money::fromLongDouble(((i + 1) % 2 ? 100.0L : 200.0L) / (3 + i)),
                 (i / 2) % 2});
        const std::int64_t group = db.lastInsertId();
        for (int type : {1, 3, 7})
            db.exec(QStringLiteral("INSERT INTO tblGroupAcc VALUES (?, ?)"), {static_cast<long long>(group), type});
    }
    std::vector<TGroup> groups;
    {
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
    std::vector<std::int64_t> cards[6];
    for (int type = CardLocation; type <= CardServiceProvider; ++type) {
        for (int i = 0; i < cardCounts[type]; ++i) {
            db.exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name) VALUES (?, ?, ?)"),
                    {type, QStringLiteral("%1 %2").arg(CardTypeName(type)).arg(i + 1),
                     type == CardCustodian ? QStringLiteral("Pat") : QString()});
            cards[type].push_back(db.lastInsertId());
        }
    }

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
    const int headerCount = std::max(1, count / 40);
    for (int i = 0; i < headerCount; ++i) {
        a.ResetAsset();
        a.assetType = AssetKindHeader;
        a.id = QStringLiteral("H%1").arg(i + 1);
        a.description = QStringLiteral("Site %1").arg(i + 1);
        headers.push_back(InsertAssetRow(db, a.RowToWrite()));
        sites.push_back({headers.back(), groups[std::size_t(n.below(int(groups.size())))].key,
                         cards[CardLocation][std::size_t(n.below(200))], cards[CardCostCentre][std::size_t(n.below(50))],
                         cards[CardCustodian][std::size_t(n.below(120))]});
    }
    g.headers = headerCount;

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
        const Site *site = n.chance(30) ? &sites[std::size_t(n.below(headerCount))] : nullptr;
        std::size_t groupIndex = std::size_t(n.below(int(groups.size())));
        if (site && n.chance(70)) {
            while (groups[groupIndex].key != site->group)
                groupIndex = (groupIndex + 1) % groups.size();
        }
        const TGroup &group = groups[groupIndex];
        a.group = group;
        a.groupSeq = group.key;
        a.ApplyGroupDefaults();
        a.dateAcquired = tenYearsAgo + n.below(span + 1);
        a.taxInclusive = n.chance(70);
        // Costs from 150.00 to about 75,000.00, many of them small.
        const int magnitude = n.below(4);
        a.costDisplayed = Money::fromRaw((15000 + std::int64_t(n.below(100000)) * (magnitude == 0 ? 1 : magnitude * 25)) * 100);
        if (a.dateAcquired >= Day::fromYmd(2000, 7, 1)) {
            const TTax &code = group.groupType == GroupBuildings       ? noTax
                               : group.groupType == GroupMotorVehicles ? car
                                                                       : gst;
            a.tax = code;
            a.taxSeq = code.key;
        }
        if (group.groupType == GroupMotorVehicles ? n.chance(40) : n.chance(8))
            a.privateUse = double(5 * (1 + n.below(10)));
        a.locationSeq = n.chance(90) ? cards[CardLocation][std::size_t(n.below(200))] : 0;
        a.costCentreSeq = n.chance(80) ? cards[CardCostCentre][std::size_t(n.below(50))] : 0;
        a.vendorSeq = n.chance(85) ? cards[CardVendor][std::size_t(n.below(300))] : 0;
        a.custodianSeq = n.chance(60) ? cards[CardCustodian][std::size_t(n.below(120))] : 0;
        a.serviceProviderSeq = n.chance(20) ? cards[CardServiceProvider][std::size_t(n.below(20))] : 0;
        if (site) {
            a.parentSeq = site->seq;
            if (n.chance(85)) {
                a.locationSeq = site->location;
                a.costCentreSeq = site->costCentre;
                a.custodianSeq = site->custodian;
            }
        }

        // Every book method and both bases; lives or rates of various lengths.
        const int bookPick = n.below(20);
        a.bookMethod = bookPick < 9 ? MethodDiminishingValue : bookPick < 17 ? MethodPrimeCost
                       : bookPick < 19                       ? MethodNonDepreciable
                                                             : MethodFullAtPurchase;
        a.bookCalculated = n.below(2);
        a.taxCalculated = n.below(2);
        a.Recalculate(true);
        if (n.chance(50) && !a.allowedTaxMethods.empty())
            a.taxMethod = a.allowedTaxMethods[std::size_t(n.below(int(a.allowedTaxMethods.size())))];
        const double lifeYears = 2 + n.below(24) + (n.chance(20) ? 0.5 : 0.0);
        if (n.chance(15)) {
            a.bookRateType = RateTypeRate;
            a.SetRate(SideBook, RateFromEffectiveLife(MethodPrimeCost, lifeYears, a.dateAcquired));
        } else {
            a.SetLife(SideBook, lifeYears);
        }
        a.SetLife(SideTax, lifeYears);
        a.TaxPriorDepreciation();
        a.ApplyPoolType();
        a.CalculatePoolAmount();

        // Disposals and write-offs of this year.
        if (!a.pooled && n.chance(6)) {
            const Day from = std::max(a.dateAcquired, fyStart);
            const int days = file->state().FinYearEnd - from;
            a.dateSold = from + n.below(days + 1);
            if (n.chance(80)) {
                a.sold = true;
                a.saleAmount = RoundToCents(Money::fromRaw(a.cost.raw() / 100 * (20 + n.below(60))));
            } else {
                a.writtenOff = true;
            }
            ++g.disposals;
        }

        const std::int64_t seq = InsertAssetRow(db, a.RowToWrite());
        if (!a.useRate)
            saveLives(a.bookLives, SideBook, seq);
        if (!a.taxUseRate)
            saveLives(a.taxLives, SideTax, seq);
        if (ToScaled(a.privateUse) > 0) {
            privateUse.bindAll({static_cast<long long>(seq), a.dateAcquired, StoredFraction(a.privateUse)});
            privateUse.run();
        }
        if (a.sold || a.writtenOff) {
            transaction.bindAll({static_cast<long long>(seq), a.sold ? int(TranVoluntaryDisposal) : int(TranWriteOff),
                                 a.dateSold, Money()});
            transaction.run();
        }
        // Revaluations of this year.
        if (!a.sold && !a.writtenOff && a.IsPriorYearAsset() && a.bookMethod != MethodFullAtPurchase && n.chance(4)) {
            transaction.bindAll({static_cast<long long>(seq), int(TranRevalue), fyStart + n.below(300),
                                 RoundToCents(Money::fromRaw(a.bookOwdv.raw() / 100 * (70 + n.below(60))))});
            transaction.run();
            ++g.revaluations;
        }
        // Full depreciation at purchase this year is posted with the acquisition.
        if (a.bookMethod == MethodFullAtPurchase && !a.IsPriorYearAsset()) {
            transaction.bindAll({static_cast<long long>(seq), int(TranAcquisition), a.dateAcquired, Money()});
            transaction.run();
            const std::int64_t tx = db.lastInsertId();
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
    return g;
}

// ---------------------------------------------------------------------------------------------
// The plain SQLite pass

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
    return s;
}

// One side: read the run's columns, write the run's asset columns and history line.
void plainSide(sqlite3 *db, bool book, int toDate)
{
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> lines;
    {
        sqlite3_stmt *s = prepare(db, "SELECT History_Asset_Seq, MIN(History_Seq) FROM tblHistory WHERE History_Temp = 1"
                                      " GROUP BY History_Asset_Seq ORDER BY History_Asset_Seq");
        while (sqlite3_step(s) == SQLITE_ROW)
            lines.emplace_back(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1));
        sqlite3_finalize(s);
    }
    sqlite3_stmt *read = prepare(db,
        "SELECT a.Asset_Seq, a.Asset_Group_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Sold,"
        " a.Asset_Written_Off, a.Asset_Use_Rate, a.Asset_Book_Depreciation_Method, a.Asset_Book_Depreciation_Calculated,"
        " a.Asset_Book_Depreciation_Rate, a.Asset_Book_Depreciation_Life, a.Asset_Tax_Depreciation_Method,"
        " a.Asset_Tax_Depreciation_Calculated, a.Asset_Tax_Depreciation_Rate, a.Asset_Tax_Depreciation_Life, a.Asset_Cost,"
        " a.Asset_Cost_Limit, a.Asset_SEC, a.Asset_SEC_YTD, a.Asset_Book_OWDV, a.Asset_Pooled, a.Asset_Date_Pooled,"
        " a.Asset_Tax_OWDV, a.Asset_Tax_Actual_OWDV, a.Asset_Tax_Notional_OWDV, a.Asset_Private_Use, a.Asset_Adjustment,"
        " a.Asset_Adjustment_YTD, a.Asset_Description FROM tblAsset a WHERE a.Asset_Asset_Type = 128 ORDER BY a.Asset_Seq");
    sqlite3_stmt *update = prepare(db, book ? "UPDATE tblAsset SET Asset_YTD_Book = ?, Asset_WDV_Book = ?,"
                                              " Asset_WDV_Book_Date = ? WHERE Asset_Seq = ?"
                                            : "UPDATE tblAsset SET Asset_YTD_Notional = ?, Asset_YTD_Actual = ?,"
                                              " Asset_WDV_Notional = ?, Asset_WDV_Actual = ?, Asset_WDV_Tax_Date = ?"
                                              " WHERE Asset_Seq = ?");
    sqlite3_stmt *historyUpdate =
        prepare(db, book ? "UPDATE tblHistory SET History_Date = ?, History_Description = ?, History_Book = ? WHERE History_Seq = ?"
                         : "UPDATE tblHistory SET History_Date = ?, History_Description = ?, History_Notional = ?,"
                           " History_Actual = ?, History_Reduction = ? WHERE History_Seq = ?");
    sqlite3_stmt *historyInsert = prepare(db,
        "INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date, History_Description, History_Book,"
        " History_Notional, History_Actual, History_Reduction, History_Temp, History_Revalue) VALUES (?, 0, ?, ?, ?, ?, ?, ?, 1, 0)");
    const QByteArray textBytes = (QStringLiteral("Depreciation to ") + Day(toDate).toString()).toUtf8();
    const char *text = textBytes.constData();
    std::size_t at = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const sqlite3_int64 seq = sqlite3_column_int64(read, 0);
        const sqlite3_int64 cost = sqlite3_column_int64(read, 15);
        const sqlite3_int64 amount = cost / 10;
        if (book) {
            sqlite3_bind_int64(update, 1, amount);
            sqlite3_bind_int64(update, 2, cost - amount);
            sqlite3_bind_int(update, 3, toDate);
            sqlite3_bind_int64(update, 4, seq);
        } else {
            for (int i = 1; i <= 4; ++i)
                sqlite3_bind_int64(update, i, amount);
            sqlite3_bind_int(update, 5, toDate);
            sqlite3_bind_int64(update, 6, seq);
        }
        check(sqlite3_step(update), db);
        sqlite3_reset(update);
        while (at < lines.size() && lines[at].first < seq)
            ++at;
        if (at < lines.size() && lines[at].first == seq) {
            sqlite3_bind_int(historyUpdate, 1, toDate);
            sqlite3_bind_text(historyUpdate, 2, text, -1, SQLITE_STATIC);
            const int last = book ? 3 : 5;
            for (int i = 3; i <= last; ++i)
                sqlite3_bind_int64(historyUpdate, i, -amount);
            sqlite3_bind_int64(historyUpdate, last + 1, lines[at].second);
            check(sqlite3_step(historyUpdate), db);
            sqlite3_reset(historyUpdate);
        } else {
            sqlite3_bind_int64(historyInsert, 1, seq);
            sqlite3_bind_int(historyInsert, 2, toDate);
            sqlite3_bind_text(historyInsert, 3, text, -1, SQLITE_STATIC);
            for (int i = 4; i <= 7; ++i)
                sqlite3_bind_int64(historyInsert, i, book == (i == 4) ? -amount : 0);
            check(sqlite3_step(historyInsert), db);
            sqlite3_reset(historyInsert);
        }
    }
    for (sqlite3_stmt *s : {read, update, historyUpdate, historyInsert})
        sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

int plainPass(const QString &path, Day toDate)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    plainSide(db, true, toDate.number());
    plainSide(db, false, toDate.number());
    sqlite3_close(db);
    std::printf("plain SQLite pass (book and tax)   %8.3f s\n", double(timer.nsecsElapsed()) / 1e9);
    return 0;
}

QString option(const QStringList &args, const QString &name, const QString &fallback = QString())
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    const QStringList args = app.arguments().mid(1);
    const int count = option(args, QStringLiteral("--assets"), QStringLiteral("100000")).toInt();
    const std::uint64_t seed = option(args, QStringLiteral("--seed"), QStringLiteral("1")).toULongLong();
    const Day toDate = Day::parse(option(args, QStringLiteral("--to"), QStringLiteral("2016-06-30"))).value_or(Day());

    if (args.contains(QStringLiteral("--plain")))
        return plainPass(option(args, QStringLiteral("--plain")), toDate);

    if (args.contains(QStringLiteral("--generate"))) {
        const QString path = option(args, QStringLiteral("--generate"));
        QFile::remove(path);
        const Generated g = generate(path, count, seed);
        std::printf("%d assets, %d headers, %d revaluations, %d disposals: %s\n", g.assets, g.headers, g.revaluations,
                    g.disposals, qPrintable(path));
        return 0;
    }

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
    measure("open (gates, asset list, settings)", [&] { file = OpenAssetFile(path, prompter); });
    if (!file) {
        std::fprintf(stderr, "The file did not open: %s\n", qPrintable(prompter.messages.join(QLatin1Char(' '))));
        return 1;
    }
    const FinYearContext fy = MakeFinYearContext(file->state());
    RunTotals book, tax;
    measure("book run to 30/06/2016", [&] { book = DepreciateBookToDate(file->db(), fy, AssetSelection::All(), toDate, prompter); });
    measure("tax run to 30/06/2016", [&] { tax = DepreciateTaxToDate(file->db(), fy, AssetSelection::All(), toDate, prompter); });
    measure("book run again (history in place)", [&] { DepreciateBookToDate(file->db(), fy, AssetSelection::All(), toDate, prompter); });
    measure("depreciation journal, book", [&] { BuildDepreciationJournal(file->db(), fy, SideBook, fy.start, toDate, prompter); });
    measure("depreciation journal, tax", [&] { BuildDepreciationJournal(file->db(), fy, SideTax, fy.start, toDate, prompter); });
    std::printf("  book depreciation %s, tax actual %s over %d assets\n", qPrintable(book.ytdBook.toPlain(2)),
                qPrintable(tax.ytdActual.toPlain(2)), book.assets);
    file.reset();
    return 0;
}
