/*
 * Drives one randomly drawn company file through several financial years and stops at the first
 * check that does not hold. Sequence owns the open file, a generator seeded from the seed and the
 * sequence number, and m_assets, its own record of the assets it entered. run makes the company;
 * runYear then draws sorted dates and weighted actions; yearEnd settles the charges that fall due,
 * depreciates to the year end, rolls over and reopens the file. Each action goes through perform,
 * which answers Yes to every prompt, logs it and checks the books. Each failed check goes through
 * fail, which records the whole log and returns false so every caller unwinds.
 */
#include "actionmodel.h"

#include "independentdepreciation.h"
#include "testsupport.h"

#include "domain/assetentry.h"
#include "ledger/balancing.h"
#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "usecases/assetactions.h"
#include "usecases/depreciationactions.h"
#include "usecases/ledgeractions.h"
#include "usecases/startnewyear.h"
#include "usecases/transactionactions.h"
#include "yearend/eoywizard.h"

#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace fx::test {
namespace {

// The eras the program knows, by the financial years (ending in June) they cover.
struct Era
{
    const char *name;
    int firstYear;
    int lastYear;
};

// makeCompany draws one era uniformly, then a year inside it with both ends included. The name
// only appears in the outcome's start text.
constexpr Era kEras[] = {
    {"simplified tax system 2001-07", 2001, 2007},
    {"small business entity 2007-12", 2008, 2012},
    {"2012 reform", 2013, 2015},
    {"20,000 write-off 2015-19", 2016, 2019},
    {"unlimited write-off 2020-23", 2020, 2023},
    {"2023-27", 2024, 2027},
};

// drawAction picks these by the weights of kActionMix, and act maps each one to the method that
// carries it out.
enum class ActionKind {
    Acquire,
    Dispose,
    WriteOff,
    Revalue,
    SecondElement,
    PrivateUse,
    SettleCharge,
    DeleteTransaction,
    DeleteAsset,
    Depreciate,
};

struct Weighted
{
    ActionKind kind;
    int weight;
};

// The weights total 86, so a draw of 1 to 30 gives Acquire (30 in 86) and 31 to 40 gives Dispose.
// The order of the entries fixes which draw maps to which kind.
constexpr Weighted kActionMix[] = {
    {ActionKind::Acquire, 30},          {ActionKind::Dispose, 10},          {ActionKind::WriteOff, 5},
    {ActionKind::Revalue, 6},           {ActionKind::SecondElement, 6},     {ActionKind::PrivateUse, 6},
    {ActionKind::SettleCharge, 3},      {ActionKind::DeleteTransaction, 7}, {ActionKind::DeleteAsset, 3},
    {ActionKind::Depreciate, 10},
};

// acquire casts draw(0, 4) to this type, so the five enumerators must stay in this order and
// count.
enum class AssetKind { Plant, CarAboveLimit, LowCost, LongLife, PrivateUse };

// What the harness knows of an asset it entered.
struct ModelAsset
{
    // The harness's own number as text. It is what the transaction inputs name the asset by.
    QString id;
    // The Asset_Seq returned by the entry action, used to read the row back and to find its
    // transactions.
    std::int64_t key = 0;
    // Compared with the financial year's start to choose replacement assets for balancing offsets.
    Day acquired;
    // No transaction but the acquisition was ever posted on it, nor an offset allocated to it:
    // its depreciation is compared with the independent calculation.
    bool simple = true;
    // The values it opened the current year with, by the independent calculation (an asset of
    // the current year opens at its acquisition values).
    WrittenDownValues opening;
    // The closing values of the year-end comparison, which the rollover must carry forward.
    std::optional<WrittenDownValues> closing;
};

// The asset row's columns the comparison reads.
struct AssetRow
{
    bool exists = false;
    SimpleAsset terms;
    bool pooled = false;
    bool gone = false; // sold or written off
    int poolType = 0;
    // Any non-zero value makes the row fall outside the independent calculation (see comparable).
    Money balancingAdjustment;
    Money sec, secYtd, adjustment, adjustmentYtd;
    Money ytdBook, ytdNotional, ytdActual;
    Money wdvBook, wdvNotional, wdvActual;
    WrittenDownValues owdv;
};

// Reads the row by its key. When no row matches, only exists stays false and the rest keep their
// defaults, which comparable rejects.
AssetRow readAsset(Database &db, std::int64_t key)
{
    AssetRow r;
    Statement s = db.prepare(QStringLiteral("SELECT * FROM tblAsset WHERE Asset_Seq = ?"));
    s.bindAll({static_cast<long long>(key)});
    if (!s.next())
        return r;
    r.exists = true;
    SimpleAsset &t = r.terms;
    t.acquired = s.toDay(QStringLiteral("Asset_Date_Acquired"));
    t.cost = s.toMoney(QStringLiteral("Asset_Cost"));
    const Money limit = s.toMoney(QStringLiteral("Asset_Cost_Limit"));
    // A zero limit means no limit. For example, cost 80,000 with limit 60,000 gives 60,000, while
    // limit 90,000 leaves the cost of 80,000.
    t.limitedCost = !limit.isZero() && limit < t.cost ? limit : t.cost;
    t.privateUse = s.toReal(QStringLiteral("Asset_Private_Use"));
    // One stored flag decides for both book and tax terms whether the rate or the life drives the
    // formula.
    const bool useRate = s.toBool(QStringLiteral("Asset_Use_Rate"));
    t.book = {int(s.toInt(QStringLiteral("Asset_Book_Depreciation_Method"))),
              int(s.toInt(QStringLiteral("Asset_Book_Depreciation_Calculated"))), useRate,
              s.toReal(QStringLiteral("Asset_Book_Depreciation_Rate")), s.toReal(QStringLiteral("Asset_Book_Depreciation_Life"))};
    t.tax = {int(s.toInt(QStringLiteral("Asset_Tax_Depreciation_Method"))),
             int(s.toInt(QStringLiteral("Asset_Tax_Depreciation_Calculated"))), useRate,
             s.toReal(QStringLiteral("Asset_Tax_Depreciation_Rate")), s.toReal(QStringLiteral("Asset_Tax_Depreciation_Life"))};
    r.pooled = s.toBool(QStringLiteral("Asset_Pooled"));
    r.gone = s.toBool(QStringLiteral("Asset_Sold")) || s.toBool(QStringLiteral("Asset_Written_Off"));
    r.poolType = int(s.toInt(QStringLiteral("Asset_Pool_Type")));
    r.balancingAdjustment = s.toMoney(QStringLiteral("Asset_Cost_Balancing_Adjustment"));
    r.sec = s.toMoney(QStringLiteral("Asset_SEC"));
    r.secYtd = s.toMoney(QStringLiteral("Asset_SEC_YTD"));
    r.adjustment = s.toMoney(QStringLiteral("Asset_Adjustment"));
    r.adjustmentYtd = s.toMoney(QStringLiteral("Asset_Adjustment_YTD"));
    r.ytdBook = s.toMoney(QStringLiteral("Asset_YTD_Book"));
    r.ytdNotional = s.toMoney(QStringLiteral("Asset_YTD_Notional"));
    r.ytdActual = s.toMoney(QStringLiteral("Asset_YTD_Actual"));
    r.wdvBook = s.toMoney(QStringLiteral("Asset_WDV_Book"));
    r.wdvNotional = s.toMoney(QStringLiteral("Asset_WDV_Notional"));
    r.wdvActual = s.toMoney(QStringLiteral("Asset_WDV_Actual"));
    r.owdv = {s.toMoney(QStringLiteral("Asset_Book_OWDV")), s.toMoney(QStringLiteral("Asset_Tax_OWDV")),
              s.toMoney(QStringLiteral("Asset_Tax_Notional_OWDV")), s.toMoney(QStringLiteral("Asset_Tax_Actual_OWDV"))};
    return r;
}

// True only for diminishing value or prime cost on a daily or monthly basis, with a positive rate
// when the rate is used and otherwise a positive life.
bool depreciatesByFormula(const DepreciationTerms &t)
{
    if (t.method != MethodDiminishingValue && t.method != MethodPrimeCost)
        return false;
    if (t.basis != BasisDaily && t.basis != BasisMonthly)
        return false;
    return t.useRate ? t.rate > 0 : t.life > 0;
}

// Whether the row still has the simple history the independent calculation covers.
bool comparable(const AssetRow &r)
{
    // Every one of these conditions must hold. Any pooling, sale, write-off, balancing adjustment,
    // second element or adjustment, or a method outside the formula, puts the asset beyond the
    // independent calculation.
    return r.exists && !r.pooled && !r.gone && r.poolType == PoolNone && r.balancingAdjustment.isZero() && r.sec.isZero()
           && r.secYtd.isZero() && r.adjustment.isZero() && r.adjustmentYtd.isZero() && depreciatesByFormula(r.terms.book)
           && depreciatesByFormula(r.terms.tax);
}

// Two decimal places of plain text, for the log and the difference reports.
QString money(Money m)
{
    return m.toPlain(2);
}

class Sequence
{
public:
    // Seeding from both numbers gives each sequence number its own stream under one seed, and the
    // same pair replays the same run.
    explicit Sequence(const SequenceOptions &o) : m_options(o)
    {
        const quint32 seeds[] = {o.seed, quint32(o.sequence)};
        m_random = QRandomGenerator(seeds);
    }

    SequenceOutcome run();

private:
    // --- drawing -----------------------------------------------------------------------
    int draw(int lowest, int highest) { return m_random.bounded(lowest, highest + 1); }
    // Because draw includes both ends, percent 30 is true for 30 of the 100 values; 0 is never
    // true and 100 always is.
    bool chance(int percent) { return draw(1, 100) <= percent; }
    // Bounds are whole units turned into cents, with the upper one made inclusive. For example,
    // 100 to 999 draws from 10,000 to 99,900 cents.
    Money amountBetween(int lowestUnits, int highestUnits)
    {
        return Money::fromCents(m_random.bounded(qint64(lowestUnits) * 100, qint64(highestUnits) * 100 + 1));
    }
    ActionKind drawAction();
    ModelAsset *drawAsset();
    // Both ends are included, so a year's last day can be drawn and two dates can coincide.
    Day drawDate(Day from, Day to) { return from + draw(0, to - from); }

    // --- the run -------------------------------------------------------------------------
    bool makeCompany();
    bool runYear();
    bool yearEnd();
    bool rollover();
    bool act(ActionKind kind, Day date);
    bool acquire(Day date);
    bool dispose(Day date);
    bool simpleTransaction(ActionKind kind, Day date);
    bool settleCharge(Day date, bool dueOnly);
    bool deleteTransaction(Day date);
    bool deleteAsset(Day date);
    bool depreciate(Day date, bool yearEnd);

    // Runs one action with a prompter that answers Yes, logs it and checks the books.
    bool perform(Day date, const QString &what, const std::function<ActionResult(Prompter &)> &action,
                 ActionResult *result = nullptr, bool check = true);
    bool checkBooks();
    bool compareDepreciation(Day to, bool yearEnd);
    bool compareCarriedForward();
    bool fail(const QString &why);

    // Both accessors go through m_file, so they hold only while a file is open; rollover resets it
    // and opens it again.
    Database &db() { return m_file->db(); }
    const OpenFileState &state() { return m_file->state(); }

    // Kept whole, because fail reports the seed and sequence with the failure.
    SequenceOptions m_options;
    QRandomGenerator m_random;
    SequenceOutcome m_outcome;
    QString m_path;
    // Replaced on each rollover, because the file is reopened in its new year.
    std::unique_ptr<AssetFile> m_file;
    // Pointers that drawAsset and the replacement searches hand out point into this vector. Any
    // push_back or erase_if invalidates them, so they are used only within the action that drew
    // them.
    std::vector<ModelAsset> m_assets;
    // One line per action and per year heading, never cleared, so a failure shows everything from
    // the start.
    QStringList m_log;
    // Advanced before each entry is tried, so ids stay unique even when the entry is refused or
    // the asset later deleted.
    int m_nextId = 1;
};

// Walks the weights down from a draw in 1..total. For example, a draw of 35 leaves 5 after Acquire
// and -5 after Dispose, so it returns Dispose.
ActionKind Sequence::drawAction()
{
    int total = 0;
    for (const Weighted &w : kActionMix)
        total += w.weight;
    int pick = draw(1, total);
    for (const Weighted &w : kActionMix) {
        pick -= w.weight;
        if (pick <= 0)
            return w.kind;
    }
    return ActionKind::Acquire;
}

// Returns null only on an empty model. act sends the methods that dereference the result here only
// when m_assets is not empty.
ModelAsset *Sequence::drawAsset()
{
    if (m_assets.empty())
        return nullptr;
    return &m_assets[std::size_t(draw(0, int(m_assets.size()) - 1))];
}

// The year is 0 when no file is open, as after a failed reopen. It returns false so callers can
// write return fail(...).
bool Sequence::fail(const QString &why)
{
    m_outcome.failure = QStringLiteral("seed %1, sequence %2 (%3), year %4:\n  %5\n%6")
                            .arg(m_options.seed)
                            .arg(m_options.sequence)
                            .arg(m_outcome.start)
                            .arg(m_file ? m_file->state().CurrentYear : 0)
                            .arg(m_log.join(QStringLiteral("\n  ")), why);
    return false;
}

// Uses a prompter with no default answer. A check that cannot run fails with whatever it said; a
// check that runs lists each ledger difference on its own line.
bool Sequence::checkBooks()
{
    ScriptedPrompter prompter;
    const ActionOutcome<LedgerCheckResult> check = usecase::CheckBooks(*m_file, prompter);
    if (!check.done())
        return fail(QStringLiteral("The check could not run: ") + prompter.messages.join(u' '));
    if (check.detail.agrees())
        return true;
    QStringList lines;
    for (const LedgerDifference &d : check.detail.differences)
        lines << d.text();
    return fail(QStringLiteral("The books do not agree with the register:\n    ") + lines.join(QStringLiteral("\n    ")));
}

// Only an ActionStatus::Failed result ends the run. A refusal is counted, logged with the
// prompter's messages and then treated like a done action, including the books check.
bool Sequence::perform(Day date, const QString &what, const std::function<ActionResult(Prompter &)> &action,
                       ActionResult *result, bool check)
{
    ScriptedPrompter prompter;
    prompter.defaultAnswer = Answer::Yes;
    const ActionResult r = action(prompter);
    // Counts every attempt, done or refused.
    ++m_outcome.actions;
    const QString said = prompter.messages.join(QStringLiteral(" / "));
    m_log << QStringLiteral("%1 %2: %3").arg(date.toString(), what,
                                             r.done() ? QStringLiteral("done") : QStringLiteral("refused (%1)").arg(said));
    if (r.status == ActionStatus::Failed)
        return fail(QStringLiteral("The action failed: ") + said);
    if (!r.done())
        ++m_outcome.refused;
    // The result is copied out before the books check, so when the check fails, the caller returns
    // false without using it.
    if (result)
        *result = r;
    // With check false, the books are left to the caller, as rollover does after reopening the
    // file.
    return !check || checkBooks();
}

bool Sequence::makeCompany()
{
    const Era &era = kEras[draw(0, int(std::size(kEras)) - 1)];
    const int year = draw(era.firstYear, era.lastYear);
    // Most companies end their year in June; some in December or March.
    const int lastMonth = chance(80) ? 6 : (chance(50) ? 12 : 3);
    NewCompanyOptions o = CompanyOptions(year, lastMonth, false, true);
    o.companyName = QStringLiteral("Sequence %1 Pty Ltd").arg(m_options.sequence);
    // Each option is drawn only in an era where it applies. Low-value pooling is drawn only for a
    // company that is not an SBE, and otherwise keeps whatever CompanyOptions set.
    if (BusinessSizeEra(year, lastMonth))
        o.largeBusiness = chance(50);
    if (SbeEra(year, lastMonth))
        o.sbe = chance(50);
    if (LowValuePoolEra(year, lastMonth) && !o.sbe)
        o.pooling = chance(50);
    m_outcome.start = QStringLiteral("%1: year %2 ending in month %3, %4%5%6")
                          .arg(QString::fromLatin1(era.name))
                          .arg(year)
                          .arg(lastMonth)
                          .arg(o.largeBusiness ? QStringLiteral("large") : QStringLiteral("small"),
                               o.sbe ? QStringLiteral(", SBE") : QString(),
                               o.pooling ? QStringLiteral(", low-value pooling") : QString());
    // The file is made in the options' folder under one fixed name; run later removes it or
    // renames it by sequence.
    m_file = MakeCompanyFile(m_options.folder, o, QStringLiteral("sequence.dat"));
    if (!m_file)
        return fail(QStringLiteral("The company file could not be made."));
    m_path = m_file->path();
    // The new file's books must agree before any action is drawn.
    return checkBooks();
}

bool Sequence::acquire(Day date)
{
    usecase::AssetInput in;
    // The id is taken even if the entry is refused, so later ids skip it.
    in.id = QString::number(m_nextId++);
    in.acquired = date;
    in.taxInclusive = true;
    const auto kind = AssetKind(draw(0, 4));
    // Only for an SBE whose full-depreciation limit at the date exceeds a million units may a
    // low-cost asset draw a cost of 1,000 to 30,000 (40% of the time). Otherwise its cost stays
    // between 100 and 999.
    const bool anyCostWrittenOff = state().IsSbe && FullDepreciationLimit(date, true, 0) > Money::fromUnits(1000000);
    QString what;
    switch (kind) {
    case AssetKind::Plant: {
        static const char *const groups[] = {"Plant and Equipment", "Office Equipment", "Computer Equipment",
                                             "Furniture and Fittings"};
        in.group = QString::fromLatin1(groups[draw(0, 3)]);
        in.cost = amountBetween(2000, 60000);
        // Fields left unset keep whatever the entry action chooses. The log below names only the
        // fields drawn here.
        if (chance(30))
            in.book.basis = in.tax.basis = BasisMonthly;
        if (chance(25))
            in.tax.method = MethodPrimeCost;
        if (chance(15))
            in.book.method = MethodDiminishingValue;
        what = QStringLiteral("plant");
        break;
    }
    case AssetKind::CarAboveLimit:
        in.group = QStringLiteral("Motor Vehicles");
        in.cost = amountBetween(60000, 150000);
        if (chance(50))
            in.privateUse = draw(10, 50);
        what = QStringLiteral("car");
        break;
    case AssetKind::LowCost:
        in.group = QStringLiteral("Office Equipment");
        in.cost = chance(60) || !anyCostWrittenOff ? amountBetween(100, 999) : amountBetween(1000, 30000);
        what = QStringLiteral("low-cost asset");
        break;
    case AssetKind::LongLife:
        in.group = QStringLiteral("Plant and Equipment");
        in.cost = amountBetween(20000, 200000);
        in.tax.life = draw(25, 40);
        in.book.life = draw(25, 50);
        what = QStringLiteral("long-life asset");
        break;
    case AssetKind::PrivateUse:
        in.group = QStringLiteral("Plant and Equipment");
        in.cost = amountBetween(1500, 40000);
        // For 20% of these assets the share comes in halves from 0.5 to 69.5 (a draw of 139 gives
        // 69.5); otherwise it is a whole 5 to 70.
        in.privateUse = chance(20) ? draw(1, 139) / 2.0 : draw(5, 70);
        what = QStringLiteral("private-use asset");
        break;
    }
    in.description = QStringLiteral("Harness ") + what;
    QString detail = QStringLiteral("acquire %1 %2 (%3, cost %4").arg(what, in.id, in.group, money(in.cost));
    if (in.privateUse)
        detail += QStringLiteral(", private use %1%").arg(*in.privateUse);
    if (in.tax.method)
        detail += QStringLiteral(", tax method %1").arg(*in.tax.method);
    if (in.book.method)
        detail += QStringLiteral(", book method %1").arg(*in.book.method);
    // Only the plant case sets a basis, and only to monthly, so a set basis is logged as monthly.
    if (in.tax.basis)
        detail += QStringLiteral(", monthly");
    // Only the long-life case sets either life, and it sets both, so the book life is printed with
    // the tax life.
    if (in.tax.life)
        detail += QStringLiteral(", tax life %1, book life %2").arg(*in.tax.life).arg(*in.book.life);
    detail += u')';
    ActionResult r;
    if (!perform(date, detail, [&](Prompter &p) { return usecase::EnterAsset(*m_file, p, in); }, &r))
        return false;
    // Only an asset actually entered joins the model, under the key the action returned. It starts
    // simple, with default opening values.
    if (r.done()) {
        ModelAsset a;
        a.id = in.id;
        a.key = r.key;
        a.acquired = date;
        m_assets.push_back(a);
    }
    return true;
}

// A disposal of the kind the asset's pool takes; a third of the voluntary and involuntary
// ones offset their balancing charge against a replacement asset of the year.
bool Sequence::dispose(Day date)
{
    // Non-null because act sends Dispose here only when the model has assets.
    ModelAsset *asset = drawAsset();
    const AssetRow row = readAsset(db(), asset->key);
    usecase::TransactionInput in;
    in.assetId = asset->id;
    in.date = date;
    in.taxInclusive = true;
    // A pooled asset takes its pool's disposal type. Any other asset is disposed of involuntarily
    // 25% of the time and voluntarily otherwise.
    switch (row.poolType) {
    case PoolLowValue: in.type = TranDisposalLowValuePooled; break;
    case PoolGeneral: in.type = TranDisposalGeneralPooled; break;
    case PoolLongLife: in.type = TranDisposalLongLifePooled; break;
    default: in.type = chance(25) ? TranInvoluntaryDisposal : TranVoluntaryDisposal; break;
    }
    // The cost in whole units, at least 1. The sale draws from 0 to 130% of it, capped at 400,000.
    // For example, a cost of 50,000 allows up to 65,000, and a cost under one unit allows up to 1.
    const long long costUnits = std::max<long long>(1, row.terms.cost.raw() / Money::Scale);
    in.amount = amountBetween(0, int(std::min<long long>(costUnits * 13 / 10, 400000)));
    QString detail = QStringLiteral("dispose %1 (type %2, sale %3").arg(asset->id).arg(in.type).arg(money(*in.amount));
    ModelAsset *replacement = nullptr;
    // Only unpooled disposals may offset, a third of the time, and only when some other asset was
    // acquired in the current financial year.
    if ((in.type == TranVoluntaryDisposal || in.type == TranInvoluntaryDisposal) && chance(33)
) {
        std::vector<ModelAsset *> candidates;
        for (ModelAsset &a : m_assets) {
            if (a.key != asset->key && a.acquired >= state().FinYearStart)
                candidates.push_back(&a);
        }
        if (!candidates.empty()) {
            replacement = candidates[std::size_t(draw(0, int(candidates.size()) - 1))];
            in.balancingOffset = true;
            in.balancing = usecase::BalancingInput{std::nullopt, {{replacement->id, std::nullopt}}};
            detail += QStringLiteral(", offset against %1").arg(replacement->id);
        }
    }
    detail += u')';
    ActionResult r;
    if (!perform(date, detail, [&](Prompter &p) { return usecase::PostTransaction(*m_file, p, in); }, &r))
        return false;
    if (r.done()) {
        // Once a disposal is done, neither the sold asset nor its replacement has a history the
        // independent calculation covers.
        asset->simple = false;
        if (replacement)
            replacement->simple = false;
    }
    return true;
}

bool Sequence::simpleTransaction(ActionKind kind, Day date)
{
    ModelAsset *asset = drawAsset();
    const AssetRow row = readAsset(db(), asset->key);
    usecase::TransactionInput in;
    in.assetId = asset->id;
    in.date = date;
    QString detail;
    switch (kind) {
    case ActionKind::WriteOff:
        in.type = TranWriteOff;
        in.retain = chance(50);
        detail = QStringLiteral("write off %1%2").arg(asset->id, in.retain ? QStringLiteral(" (retained)") : QString());
        break;
    case ActionKind::Revalue:
        in.type = TranRevalue;
        // A whole percentage from 20 to 150 of the cost.
        in.amount = Money::fromCents(row.terms.cost.raw() / 100 * draw(20, 150) / 100);
        detail = QStringLiteral("revalue %1 to %2").arg(asset->id, money(*in.amount));
        break;
    case ActionKind::SecondElement:
        // General and long-life pool members take the pooled kind of second element; every other
        // asset takes the plain one.
        in.type = row.poolType == PoolGeneral || row.poolType == PoolLongLife ? TranSecondElementPooled : TranSecondElement;
        // Second elements and private-use changes are posted with an empty date; the log still
        // records the drawn date.
        in.date = Day();
        in.taxInclusive = true;
        in.amount = amountBetween(500, 8000);
        detail = QStringLiteral("second element of %1 on %2 (type %3)").arg(money(*in.amount), asset->id).arg(in.type);
        break;
    default:
        in.type = TranChangePrivateUse;
        in.date = Day();
        // 30% of the changes go back to no private use; the rest take 5 to 60%.
        in.privateUse = chance(30) ? 0 : draw(5, 60);
        detail = QStringLiteral("private use of %1 to %2%").arg(asset->id).arg(*in.privateUse);
        break;
    }
    ActionResult r;
    if (!perform(date, detail, [&](Prompter &p) { return usecase::PostTransaction(*m_file, p, in); }, &r))
        return false;
    // Any done transaction takes the asset out of the depreciation comparison for good.
    if (r.done())
        asset->simple = false;
    return true;
}

// Settles one pending balancing charge (only those due this year when `dueOnly`): offset
// against a replacement asset of the year, or taken back whole.
bool Sequence::settleCharge(Day date, bool dueOnly)
{
    // The charges are reloaded each time, so one settled by an earlier call is not offered again.
    std::vector<PendingCharge> pending = LoadPendingCharges(db());
    if (dueOnly) {
        const Day end = state().FinYearEnd;
        std::erase_if(pending, [&](const PendingCharge &c) { return c.disposal.dueDate > end; });
    }
    if (pending.empty())
        return true;
    // Points into the local vector, which lives until the action below has run.
    const PendingCharge &charge = pending[std::size_t(draw(0, int(pending.size()) - 1))];
    usecase::BalancingInput balancing;
    ModelAsset *replacement = nullptr;
    // Only a settlement outside the year end may offset, half the time. The loop keeps the last
    // asset of the current year in model order, not a random one, and skips the asset sold.
    if (!dueOnly && chance(50)) {
        for (ModelAsset &a : m_assets) {
            if (a.acquired >= state().FinYearStart && a.id != charge.disposal.soldId)
                replacement = &a;
        }
    }
    if (replacement)
        balancing.allocations.push_back({replacement->id, std::nullopt});
    else
        balancing.amountToOffset = Money();
    const QString detail = QStringLiteral("settle the balancing charge of %1 (%2)%3")
                               .arg(charge.disposal.soldId, money(charge.amount),
                                    replacement ? QStringLiteral(" against ") + replacement->id : QString());
    ActionResult r;
    if (!perform(date, detail,
                 [&](Prompter &p) { return usecase::SettleBalancingCharge(*m_file, p, charge.disposal.soldId, balancing); },
                 &r))
        return false;
    // The replacement's history now holds an offset allocation, so it leaves the comparison.
    if (r.done() && replacement)
        replacement->simple = false;
    return true;
}

bool Sequence::deleteTransaction(Day date)
{
    ModelAsset *asset = drawAsset();
    // Takes the asset's latest transaction by date, then by sequence. ScalarInt's 0 means it has
    // none, and then no action is tried or counted.
    const std::int64_t key = db().ScalarInt(QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Asset_Seq = ?"
                                                           " ORDER BY Transaction_Date DESC, Transaction_Seq DESC LIMIT 1"),
                                            {static_cast<long long>(asset->key)});
    if (key == 0)
        return true;
    const QString detail = QStringLiteral("delete transaction %1 of %2").arg(key).arg(asset->id);
    return perform(date, detail, [&](Prompter &p) { return usecase::DeleteTransaction(*m_file, p, {key, false}); });
}

bool Sequence::deleteAsset(Day date)
{
    ModelAsset *asset = drawAsset();
    const std::int64_t key = asset->key;
    ActionResult r;
    if (!perform(date, QStringLiteral("delete asset %1").arg(asset->id),
                 [&](Prompter &p) {
                     // A form that cannot load the asset reports Failed, which perform turns into
                     // a failure of the whole run.
                     AssetEntryForm form(*m_file, p);
                     if (!form.LoadAsset(key))
                         return ActionResult{ActionStatus::Failed, 0};
                     return usecase::DeleteAssetEntry(form);
                 },
                 &r))
        return false;
    // Removed by key, because the asset pointer may no longer be used once the model changes.
    if (r.done())
        std::erase_if(m_assets, [&](const ModelAsset &a) { return a.key == key; });
    return true;
}

bool Sequence::depreciate(Day date, bool yearEnd)
{
    // An empty start date with the drawn end date, on both ledger sides.
    const usecase::DepreciationInput in{Day(), date, LedgerSides::Both};
    // The comparison runs only when the run and its books check succeeded.
    return perform(date, QStringLiteral("depreciate to %1").arg(date.toString()),
                   [&](Prompter &p) { return ActionResult(usecase::Depreciate(*m_file, p, in)); })
           && compareDepreciation(date, yearEnd);
}

// The stored figures of every asset with a simple history against the independent
// calculation to `to`; at the year end the closing values are kept for the rollover.
bool Sequence::compareDepreciation(Day to, bool yearEnd)
{
    // Expected figures run from the financial year's start, from each asset's opening values.
    const Day start = state().FinYearStart;
    QStringList differences;
    for (ModelAsset &a : m_assets) {
        if (!a.simple)
            continue;
        const AssetRow row = readAsset(db(), a.key);
        // An asset found outside the calculation is marked not simple for the rest of the run.
        if (!comparable(row)) {
            a.simple = false;
            continue;
        }
        // An asset acquired after the run's date has nothing to compare yet and stays simple.
        if (row.terms.acquired > to)
            continue;
        const YearFigures want = ExpectedYearFigures(row.terms, start, to, a.opening);
        const std::pair<const char *, std::pair<Money, Money>> figures[] = {
            {"book depreciation", {row.ytdBook, want.book}},
            {"notional depreciation", {row.ytdNotional, want.notional}},
            {"actual depreciation", {row.ytdActual, want.actual}},
            {"book written-down value", {row.wdvBook, want.closing.book}},
            {"notional written-down value", {row.wdvNotional, want.closing.notional}},
            {"actual written-down value", {row.wdvActual, want.closing.actual}},
        };
        // Counts assets compared, not figures.
        ++m_outcome.compared;
        for (const auto &[name, pair] : figures) {
            if (pair.first != pair.second)
                differences << QStringLiteral("asset %1 to %2: %3 stored %4, calculated %5")
                                   .arg(a.id, to.toString(), QString::fromLatin1(name), money(pair.first), money(pair.second));
        }
        // The year-end closing values are kept even when some figures differ, but the run then
        // fails before the rollover.
        if (yearEnd)
            a.closing = want.closing;
    }
    if (!differences.isEmpty())
        return fail(QStringLiteral("Depreciation differs from the independent calculation:\n    ")
                    + differences.join(QStringLiteral("\n    ")));
    return true;
}

// The opening values of the new year against the closing values of the old one.
bool Sequence::compareCarriedForward()
{
    QStringList differences;
    for (ModelAsset &a : m_assets) {
        if (!a.closing)
            continue;
        const WrittenDownValues closing = *a.closing;
        // Cleared at once, so each year's closing values are compared against one rollover only.
        a.closing.reset();
        const AssetRow row = readAsset(db(), a.key);
        if (!a.simple || !comparable(row)) {
            a.simple = false;
            continue;
        }
        const std::pair<const char *, std::pair<Money, Money>> figures[] = {
            {"book opening value", {row.owdv.book, closing.book}},
            {"tax opening value", {row.owdv.full, closing.full}},
            {"notional opening value", {row.owdv.notional, closing.notional}},
            {"actual opening value", {row.owdv.actual, closing.actual}},
        };
        for (const auto &[name, pair] : figures) {
            if (pair.first != pair.second)
                differences << QStringLiteral("asset %1: %2 %3, closed at %4")
                                   .arg(a.id, QString::fromLatin1(name), money(pair.first), money(pair.second));
        }
        // The checked closing values become the next year's opening, which ExpectedYearFigures
        // starts from.
        a.opening = closing;
    }
    // Sold assets and write-offs not retained are gone.
    std::erase_if(m_assets, [&](const ModelAsset &a) {
        // An asset whose row is gone after the rollover leaves the model, together with any
        // non-simple ones. This happens before any difference is reported.
        return db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Seq = ?"),
                              {static_cast<long long>(a.key)})
               == 0;
    });
    if (!differences.isEmpty())
        return fail(QStringLiteral("The rollover did not carry the closing values forward:\n    ")
                    + differences.join(QStringLiteral("\n    ")));
    return true;
}

bool Sequence::act(ActionKind kind, Day date)
{
    // With no assets in the model, every kind that needs one becomes an acquisition, so the first
    // action of an empty company always enters an asset.
    if (kind != ActionKind::Acquire && kind != ActionKind::SettleCharge && kind != ActionKind::Depreciate
        && m_assets.empty())
        kind = ActionKind::Acquire;
    switch (kind) {
    case ActionKind::Acquire: return acquire(date);
    case ActionKind::Dispose: return dispose(date);
    case ActionKind::WriteOff:
    case ActionKind::Revalue:
    case ActionKind::SecondElement:
    case ActionKind::PrivateUse: return simpleTransaction(kind, date);
    case ActionKind::SettleCharge: return settleCharge(date, false);
    case ActionKind::DeleteTransaction: return deleteTransaction(date);
    case ActionKind::DeleteAsset: return deleteAsset(date);
    case ActionKind::Depreciate: return depreciate(date, false);
    }
    return true;
}

bool Sequence::runYear()
{
    const Day start = state().FinYearStart;
    const Day end = state().FinYearEnd;
    m_log << QStringLiteral("-- year %1 (%2 to %3)").arg(state().CurrentYear).arg(start.toString(), end.toString());
    std::vector<Day> dates;
    // Between the minimum and maximum actions, both included. Sorting the dates makes the year's
    // actions go forward in time; equal dates may repeat.
    for (int n = draw(m_options.minActions, m_options.maxActions); n > 0; --n)
        dates.push_back(drawDate(start, end));
    std::sort(dates.begin(), dates.end());
    for (Day date : dates) {
        if (!act(drawAction(), date))
            return false;
    }
    return yearEnd();
}

bool Sequence::yearEnd()
{
    const Day end = state().FinYearEnd;
    // The year cannot end while a balancing charge falls due in it.
    for (int guard = 0; guard < 20 && HasPendingBalancingCharges(db(), end); ++guard) {
        if (!settleCharge(end, true))
            return false;
    }
    // Each step runs only when the one before it held.
    return depreciate(end, true) && rollover() && compareCarriedForward();
}

// "Start a New Year" as the user walks it: the business type and the SBE choice where the
// route asks them, sometimes low-value pooling switched on.
bool Sequence::rollover()
{
    const int closing = state().CurrentYear;
    // All choices are drawn before the wizard runs, so the random stream advances the same way
    // whichever pages the route shows.
    const bool large = chance(50);
    const bool flipSbe = chance(15);
    const bool chooseSbe = chance(50);
    const bool pooling = chance(30);
    QString choices;
    ActionResult r;
    // The books are checked once the file is open in its new year.
    const bool checked = perform(state().FinYearEnd, QStringLiteral("rollover"), [&](Prompter &p) {
        ActionResult result;
        if (!YearEndGateOpen(*m_file, p))
            return result;
        EndOfYearWizard wizard(*m_file, p);
        RolloverChoices &c = wizard.choices;
        // At most 40 pages. A wizard that has not reached EoyPageReady by then makes the action
        // Failed.
        for (int guard = 0; guard < 40 && wizard.page() != EoyPageReady; ++guard) {
            switch (wizard.page()) {
            case EoyPageBusinessType:
                c.largeBusiness = large;
                choices += large ? QStringLiteral(" large") : QStringLiteral(" small");
                break;
            case EoyPageEnteringSbe:
                c.sbe = chooseSbe;
                choices += chooseSbe ? QStringLiteral(" SBE") : QStringLiteral(" non-SBE");
                break;
            case EoyPageSbeTypeChange:
                if (flipSbe)
                    c.sbe = !c.sbe;
                choices += c.sbe ? QStringLiteral(" SBE") : QStringLiteral(" non-SBE");
                break;
            case EoyPageLowValuePool:
                // Pooling is logged only when the wizard accepts switching it on.
                if (pooling && !c.pooling && wizard.setPooling(true))
                    choices += QStringLiteral(" pooling");
                break;
            default:
                break;
            }
            wizard.next();
        }
        if (wizard.page() != EoyPageReady)
            return ActionResult{ActionStatus::Failed, 0};
        result.status = StartNewYear(wizard, p).status;
        return result;
    }, &r, false);
    // The choices made inside the action are added to the line perform just logged for it.
    m_log.last() += choices;
    if (!checked)
        return false;
    if (!r.done())
        return fail(QStringLiteral("The year could not be ended."));
    // The desktop program opens the file again in its new year.
    m_file.reset();
    ScriptedPrompter prompter;
    m_file = OpenAssetFile(m_path, prompter);
    if (!m_file)
        return fail(QStringLiteral("The rolled file does not open: ") + prompter.messages.join(u' '));
    // The rollover must advance the year by exactly one.
    if (state().CurrentYear != closing + 1)
        return fail(QStringLiteral("The rollover left the file in year %1.").arg(state().CurrentYear));
    ++m_outcome.years;
    return checkBooks();
}

SequenceOutcome Sequence::run()
{
    if (!makeCompany())
        return m_outcome;
    // The number of years is drawn after the company, with both bounds included; a failed year
    // ends the loop early.
    const int years = draw(m_options.minYears, m_options.maxYears);
    for (int y = 0; y < years; ++y) {
        if (!runYear())
            break;
    }
    // The file is closed before it is renamed or removed.
    m_file.reset();
    // Only a failed sequence's file is kept, and only when asked; otherwise the file is deleted.
    if (m_options.keepFile && !m_outcome.failure.isEmpty())
        QFile::rename(m_path, QStringLiteral("%1/sequence-%2.dat").arg(m_options.folder).arg(m_options.sequence));
    else
        QFile::remove(m_path);
    return m_outcome;
}

} // namespace

// Each call builds a fresh Sequence, so the same options replay the same run.
SequenceOutcome RunYearsSequence(const SequenceOptions &options)
{
    Sequence s(options);
    return s.run();
}

} // namespace fx::test
