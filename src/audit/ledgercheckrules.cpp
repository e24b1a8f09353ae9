/*
 * Applies the families of rules for the books-against-register check, all sharing one
 * LedgerCheckContext. Each function reads the database and the context's account list, and appends
 * a LedgerDifference for each figure that disagrees. CheckAssetAccountsAndHistory makes one pass
 * over the assets at the date. It sums, per side, what each cost and accumulated-depreciation
 * account should hold, then compares those sums with the chart. The stored asset figures and the
 * history sums are loaded in bulk beforehand, keyed by asset sequence, so that pass runs no query
 * per asset for them.
 */
#include "audit/ledgercheckrules.h"

#include "depreciation/runs.h"
#include "ledger/balances.h"
#include "ledger/posting.h"
#include "pools/pools.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/openfilestate.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace fx {
namespace {

// Caps the asset IDs kept for one figure, so a large account's line names at most eight assets.
constexpr int kMostAssetsNamed = 8;

// What one account should hold by the register, and the assets behind it.
struct Expected
{
    Money amount;
    QStringList assets;

    void add(Money value, const QString &assetId)
    {
        amount += value;
        // Every value counts toward the amount, but only non-zero ones name their asset, so an
        // asset that adds nothing is never listed as behind a difference.
        if (assets.size() < kMostAssetsNamed && !value.isZero())
            assets << assetId;
    }
};
using ExpectedByAccount = std::map<AccountKey, Expected>;

// The stored figures of an asset the engine's inputs leave out.
struct AssetFigures
{
    QString id;
    Money bookPrior;
    Money taxPrior;
    // A balancing charge offset against the asset lowers its tax value through accumulated
    // depreciation: the offsets received this year, and those of earlier years the rollover
    // moved into the asset's cost adjustment (both kept as negative amounts).
    Money offsets;
};

// An asset's history: the sums of its lines before the year and up to the date.
struct HistorySums
{
    // "Before" means strictly before the year's start; "to date" includes the date itself.
    Money bookBefore, notionalBefore, actualBefore;
    Money bookToDate, notionalToDate;
    Money revaluations;
};

QHash<std::int64_t, AssetFigures> loadAssetFigures(Database &db)
{
    QHash<std::int64_t, AssetFigures> figures;
    // The last column adds the asset's tblBalance rows to its cost balancing adjustment; COALESCE
    // makes an asset with no such rows add 0 rather than null. Only detail assets are loaded.
    Statement q = db.prepare(QStringLiteral("SELECT a.Asset_Seq, a.Asset_ID, a.Asset_Book_Prior_Depn, a.Asset_Tax_Prior_Depn,"
                                            " a.Asset_Cost_Balancing_Adjustment + COALESCE((SELECT SUM(b.Balance_Amount)"
                                            " FROM tblBalance b WHERE b.Balance_Asset_Seq = a.Asset_Seq), 0)"
                                            " FROM tblAsset a WHERE a.")
                             + kIsDetailAsset);
    while (q.next())
        figures.insert(q.toInt(0), {FormatAssetID(q.toText(1)), q.toMoney(2), q.toMoney(3), q.toMoney(4)});
    return figures;
}

QHash<std::int64_t, HistorySums> loadHistorySums(Database &db, Day yearStart, Day asAt)
{
    QHash<std::int64_t, HistorySums> sums;
    // One grouped pass gives six sums per asset: ?1 is the year's start and ?2 the date. A line
    // dated on the year's start counts in the to-date sums but not in the before sums.
    // Revaluations are the book amounts of revaluation lines up to the date. Lines with
    // History_Temp set are left out.
    Statement q = db.prepare(QStringLiteral(
        "SELECT History_Asset_Seq,"
        " SUM(CASE WHEN History_Date < ?1 THEN History_Book ELSE 0 END),"
        " SUM(CASE WHEN History_Date < ?1 THEN History_Notional ELSE 0 END),"
        " SUM(CASE WHEN History_Date < ?1 THEN History_Actual ELSE 0 END),"
        " SUM(CASE WHEN History_Date <= ?2 THEN History_Book ELSE 0 END),"
        " SUM(CASE WHEN History_Date <= ?2 THEN History_Notional ELSE 0 END),"
        " SUM(CASE WHEN History_Date <= ?2 AND History_Revalue = 1 THEN History_Book ELSE 0 END)"
        " FROM tblHistory WHERE History_Temp = 0 GROUP BY History_Asset_Seq"));
    q.bindAll({yearStart, asAt});
    while (q.next())
        sums.insert(q.toInt(0), {q.toMoney(1), q.toMoney(2), q.toMoney(3), q.toMoney(4), q.toMoney(5), q.toMoney(6)});
    return sums;
}

bool isPooledMethod(int method)
{
    // Relies on the pooled methods being numbered in one unbroken range, from MethodPooledLowValue
    // to MethodPooledSoftware.
    return method >= MethodPooledLowValue && method <= MethodPooledSoftware;
}

// The accounts of one type compared with what the register says they should hold; an account
// no asset posts to should hold nil.
void compareAccounts(LedgerCheckContext &c, int side, int type, const ExpectedByAccount &expected, const QString &rule)
{
    // Covers every account of the type, including those no asset posts to. Their register figure
    // is then nil, so any balance they hold is reported.
    for (const Account &a : c.accounts) {
        if (a.type != type)
            continue;
        const auto it = expected.find(a.seq);
        const Money register_ = it == expected.end() ? Money() : it->second.amount;
        const Money ledger = AccountBalance(a, side);
        if (ledger != register_)
            c.add({side, c.accountName(a.seq), rule, ledger, register_,
                   it == expected.end() ? QStringList() : it->second.assets});
    }
    // Assets whose group names no account of the type, or one the chart no longer has.
    for (const auto &[key, e] : expected) {
        // This pass catches register amounts the first pass cannot see: a key missing from the
        // chart, or one naming an account of another type. Key 0 is labelled "No account". Nil
        // amounts raise nothing.
        const Account *a = c.account(key);
        if ((!a || a->type != type) && !e.amount.isZero())
            c.add({side, key == 0 ? QStringLiteral("No account") : c.accountName(key), rule, Money(), e.amount, e.assets});
    }
}

// Debits that do not equal credits.
LedgerDifference unbalanced(int side, const QString &subject, const QString &rule, Money debits, Money credits,
                            const QStringList &assets = {})
{
    // Debits go in the ledger slot and credits in the expected slot, with the labels renamed to
    // match, so text() prints debits less credits as the difference.
    LedgerDifference d{side, subject, rule, debits, credits, assets};
    d.ledgerLabel = QStringLiteral("debits");
    d.expectedLabel = QStringLiteral("credits");
    return d;
}

void addAssetDifference(LedgerCheckContext &c, int side, const QString &assetId, const QString &rule, Money stored,
                        Money history)
{
    if (stored != history)
        c.add({side, QStringLiteral("Asset ") + assetId, rule, stored, history, {assetId}});
}

} // namespace

// A linear search of the loaded chart; null when the key is absent. The pointer points into
// accounts, so it stays valid only while that vector is unchanged.
const Account *LedgerCheckContext::account(AccountKey key) const
{
    for (const Account &a : accounts) {
        if (a.seq == key)
            return &a;
    }
    return nullptr;
}

QString LedgerCheckContext::accountName(AccountKey key) const
{
    const Account *a = account(key);
    // A key missing from the chart still gets a name that carries the key, e.g. "Account key 42
    // (not in the chart)".
    if (!a)
        return QStringLiteral("Account key %1 (not in the chart)").arg(key);
    // trimmed() drops the trailing space left when the account has no name.
    return QStringLiteral("Account %1 %2").arg(a->number, a->name).trimmed();
}

void CheckDebitsEqualCredits(LedgerCheckContext &c)
{
    // For each side, a positive balance counts as a debit and a negative one as a credit by its
    // size. Balances of 500 and -500 thus give debits 500 and credits 500, which balance.
    for (int side : {int(SideBook), int(SideTax)}) {
        Money debits, credits;
        auto take = [&](Money balance) {
            if (balance > Money())
                debits += balance;
            else
                credits -= balance;
        };
        for (const Account &a : c.accounts)
            take(AccountBalance(a, side));
        // Earlier years' profit and loss joins the trial balance as one more balance, taken the
        // same way as an account's.
        take(EarlierYearsProfitAndLoss(c.db, c.fy.start, side));
        if (debits != credits)
            c.add(unbalanced(side, QStringLiteral("Trial balance"), QStringLiteral("debits equal credits"), debits, credits));
    }

    {
        // Lines up to the date that carry an amount but whose account key has no row in
        // tblAccount, where the LEFT JOIN leaves the account null. They are grouped per side, and
        // the count of lines goes into the rule text.
        Statement q = c.db.prepare(QStringLiteral(
            "SELECT j.Journal_Book_Tax, SUM(j.Journal_DR), SUM(j.Journal_CR), COUNT(*) FROM tblJournal j"
            " LEFT JOIN tblAccount ac ON j.Journal_Account_Seq = ac.Account_Seq"
            " WHERE ac.Account_Seq IS NULL AND (j.Journal_DR <> 0 OR j.Journal_CR <> 0) AND j.Journal_Date <= ?"
            " GROUP BY j.Journal_Book_Tax"));
        q.bindAll({c.asAt});
        while (q.next())
            c.add(unbalanced(int(q.toInt(0)), QStringLiteral("Journal lines on no account of the chart"),
                             QStringLiteral("%1 lines post to an account the chart does not hold").arg(q.toInt(3)),
                             q.toMoney(1), q.toMoney(2)));
    }

    // Transactions whose lines up to the date do not balance, one row per transaction and side.
    // The LEFT JOINs keep lines whose transaction or asset row is missing.
    Statement q = c.db.prepare(QStringLiteral(
        "SELECT j.Journal_Transaction_Seq, j.Journal_Book_Tax, SUM(j.Journal_DR), SUM(j.Journal_CR),"
        " MIN(t.Transaction_Type), MIN(a.Asset_ID) FROM tblJournal j"
        " LEFT JOIN tblTransaction t ON j.Journal_Transaction_Seq = t.Transaction_Seq"
        " LEFT JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
        " WHERE j.Journal_Date <= ?"
        " GROUP BY j.Journal_Transaction_Seq, j.Journal_Book_Tax HAVING SUM(j.Journal_DR) <> SUM(j.Journal_CR)"
        " ORDER BY j.Journal_Transaction_Seq, j.Journal_Book_Tax"));
    q.bindAll({c.asAt});
    while (q.next()) {
        // A transaction without an asset names none.
        const QString assetId = q.isNull(5) ? QString() : FormatAssetID(q.toText(5));
        QString name = TransactionTypeName(int(q.toInt(4)));
        // A type without a name falls back to its number, e.g. "type 12".
        if (name.isEmpty())
            name = QStringLiteral("type %1").arg(q.toInt(4));
        c.add(unbalanced(int(q.toInt(1)), QStringLiteral("Transaction %1 (%2)").arg(q.toInt(0)).arg(name),
                         QStringLiteral("its lines balance"), q.toMoney(2), q.toMoney(3),
                         assetId.isEmpty() ? QStringList() : QStringList{assetId}));
    }
}

int CheckAssetAccountsAndHistory(LedgerCheckContext &c, Prompter &prompter)
{
    // Loaded once for the whole pass; the lookups below are by asset sequence.
    const QHash<std::int64_t, AssetFigures> figures = loadAssetFigures(c.db);
    const QHash<std::int64_t, HistorySums> history = loadHistorySums(c.db, c.fy.start, c.asAt);
    QHash<std::int64_t, std::pair<AccountKey, AccountKey>> groupAccounts;
    // Each group's two accounts are looked up once and cached, since many assets share a group.
    auto accountsOf = [&](std::int64_t group) {
        auto it = groupAccounts.constFind(group);
        if (it == groupAccounts.constEnd())
            it = groupAccounts.insert(group, {GroupAccountOf(c.db, group, AccountAssetsAtCost),
                                              GroupAccountOf(c.db, group, AccountAccumulatedDepreciation)});
        return *it;
    };

    // Indexed by side, with SideBook and SideTax used as 0 and 1.
    ExpectedByAccount cost[2], accumulated[2];
    Expected reserve; // every revaluation reserve account together
    int count = 0;
    ForEachAssetAtDate(c.db, c.fy, c.asAt, prompter, [&](const AssetAtDate &at) {
        // Counted before the skip below, so the returned count includes assets that are gone or
        // not yet acquired at the date.
        ++count;
        const AssetDepreciationValues &v = at.values;
        // Assets disposed of, or acquired after the date, add nothing to any account, and their
        // histories are not checked.
        if (at.gone || v.acquired > c.asAt)
            return;
        // QHash::value gives default, zero figures with an empty ID for an asset missing from
        // either map.
        const AssetFigures f = figures.value(v.seq);
        const HistorySums h = history.value(v.seq);
        const auto [costAccount, accumulatedAccount] = accountsOf(v.groupSeq);
        const Money costWithSec = v.cost + v.sec + v.secYtd;

        // Cost includes the second elements, both those held and those of this year.
        cost[SideBook][costAccount].add(costWithSec, f.id);
        // Accumulated depreciation is a credit balance.
        accumulated[SideBook][accumulatedAccount].add(-(f.bookPrior + at.book.YearToDate), f.id);
        // Revaluations go into one figure for all groups, compared below with every reserve
        // account together.
        reserve.add(h.revaluations, f.id);
        // For an asset that is pooled, or on a pooled tax method, nothing goes to the tax cost and
        // accumulated-depreciation accounts, and its tax history is not checked.
        const bool taxPooled = v.pooled || isPooledMethod(v.taxMethod);
        if (!taxPooled) {
            cost[SideTax][costAccount].add(costWithSec, f.id);
            // Offsets are kept negative, so subtracting them adds to the depreciation, and the
            // whole is negated as a credit. Prior 1,000, this year's 200 and offsets of -50 give
            // -(1,000 + 200 + 50) = -1,250.
            accumulated[SideTax][accumulatedAccount].add(-(f.taxPrior + at.tax.FullDepreciation - f.offsets), f.id);
        }

        // The year opens where the history closed the last one.
        if (v.acquired < c.fy.start) {
            // Only assets acquired before the year have an opening value to compare.
            addAssetDifference(c, SideBook, f.id, QStringLiteral("opening book value equals its history before the year"),
                               v.bookOwdv, h.bookBefore);
            if (!taxPooled) {
                addAssetDifference(c, SideTax, f.id,
                                   QStringLiteral("opening notional value equals its history before the year"),
                                   v.taxNotionalOwdv, h.notionalBefore);
                addAssetDifference(c, SideTax, f.id,
                                   QStringLiteral("opening actual value equals its history before the year"),
                                   v.taxActualOwdv, h.actualBefore);
            }
        }
        // The history, less the depreciation it does not hold yet, is the value at the date.
        if (v.bookMethod != MethodFullAtPurchase)
            addAssetDifference(c, SideBook, f.id, QStringLiteral("book value equals its history less its depreciation since"),
                               at.book.ClosingWdv, h.bookToDate - at.book.LastPeriod);
        // Assets written off in full at purchase skip this comparison on either side. History of
        // 9,000, with 300 of depreciation not yet in it, gives an expected 8,700.
        if (!taxPooled && v.taxMethod != MethodFullAtPurchase)
            addAssetDifference(c, SideTax, f.id,
                               QStringLiteral("notional value equals its history less its depreciation since"),
                               at.tax.NotionalWdv, h.notionalToDate - at.tax.NotionalDepreciation);
    });

    // Compared only after the whole pass, since each account's figure sums over all its assets.
    for (int side : {int(SideBook), int(SideTax)}) {
        compareAccounts(c, side, AccountAssetsAtCost, cost[side],
                        QStringLiteral("cost of the assets held in the groups that post to it"));
        compareAccounts(c, side, AccountAccumulatedDepreciation, accumulated[side],
                        QStringLiteral("depreciation to date of the assets held in the groups that post to it"));
    }
    // Revaluations are booked to the default reserve; every reserve account together holds them.
    Money reserveLedger;
    // The book balance of every reserve account together is the ledger side of the single register
    // figure.
    for (const Account &a : c.accounts) {
        if (a.type == AccountRevaluationReserve)
            reserveLedger += AccountBalance(a, SideBook);
    }
    if (reserveLedger != reserve.amount)
        c.add({SideBook, QStringLiteral("Revaluation reserve accounts"), QStringLiteral("revaluations of the assets held"),
               reserveLedger, reserve.amount, reserve.assets});
    return count;
}

void CheckPoolLedgers(LedgerCheckContext &c, const SystemSettings &settings)
{
    struct PoolAccount
    {
        int pool;
        int accountType;
    };
    constexpr PoolAccount kPools[] = {{PoolLowValue, AccountLowValuePool},
                                      {PoolGeneral, AccountGeneralSbePool},
                                      {PoolLongLife, AccountLongLifeSbePool},
                                      {PoolSoftware, AccountSoftwarePool}};
    const int year = c.state.CurrentYear;
    ExpectedByAccount expected;
    for (const PoolAccount &p : kPools) {
        std::vector<PoolLedgerRow> rows = LoadPoolLedger(c.db, settings, p.pool);
        // Sorted by year, so the carried-balance check below can pair each row with the year
        // before.
        std::sort(rows.begin(), rows.end(), [](const PoolLedgerRow &a, const PoolLedgerRow &b) { return a.year < b.year; });
        Money closing;
        for (const PoolLedgerRow &r : rows) {
            // The software pool sums every year up to the current one; the other pools take only
            // the current year's row. A negative low-value closing counts as nil, so -20 adds 0.
            if (p.pool == PoolSoftware ? r.year <= year : r.year == year)
                closing += p.pool == PoolLowValue ? Max(r.closing, Money()) : r.closing;
        }
        // Keyed by the account the pool posts to, so pools that share an account add into one
        // figure.
        Expected &e = expected[GroupAccountOf(c.db, p.pool, p.accountType)];
        e.amount += closing;

        // The software pool's years are not checked against each other.
        if (p.pool == PoolSoftware)
            continue;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const PoolLedgerRow &before = rows[i - 1];
            const PoolLedgerRow &r = rows[i];
            // Only consecutive years are compared; after a gap in the years, the later row is not
            // checked.
            if (before.year + 1 != r.year)
                continue;
            // As in the sum above, a negative low-value closing carries forward as nil.
            const Money carried = p.pool == PoolLowValue ? Max(before.closing, Money()) : before.closing;
            if (r.openBalance != carried)
                c.add({SideTax, PoolName(p.pool) + u' ' + r.yearRange,
                       QStringLiteral("the year opens at the closing balance of the year before"), r.openBalance,
                       carried, {}});
        }
    }
    // Pool rows carry no dates, so the accounts are compared only when the date is on or after the
    // year's end.
    if (c.asAt < c.fy.end)
        return;
    for (const auto &[key, e] : expected) {
        const Account *a = c.account(key);
        // A key not in the chart compares the pools' total with nil.
        const Money ledger = a ? AccountBalance(*a, SideTax) : Money();
        if (ledger != e.amount)
            c.add({SideTax, a ? c.accountName(key) : QStringLiteral("No pool account"),
                   QStringLiteral("closing balance of the pools that post to it"), ledger, e.amount, {}});
    }
}

void CheckWholeCents(LedgerCheckContext &c)
{
    struct AmountColumns
    {
        const char *table;
        const char *key;
        std::initializer_list<const char *> columns;
    };
    // Each listed column is checked on its own. An amount counts as whole cents only when it
    // divides by 100, which is what the query below tests.
    static const AmountColumns kAmounts[] = {
        {"tblJournal", "Journal_Seq", {"Journal_DR", "Journal_CR"}},
        {"tblAccount", "Account_Seq", {"Account_Balance_Book", "Account_Balance_Tax"}},
        {"tblAsset", "Asset_Seq",
         {"Asset_Cost", "Asset_SEC", "Asset_SEC_YTD", "Asset_Book_Prior_Depn", "Asset_Book_OWDV", "Asset_Tax_Prior_Depn",
          "Asset_Tax_Prior_Notional_Depn", "Asset_Tax_Prior_Actual_Depn", "Asset_Tax_OWDV", "Asset_Tax_Notional_OWDV",
          "Asset_Tax_Actual_OWDV", "Asset_Amount_Pooled"}},
        {"tblHistory", "History_Seq", {"History_Book", "History_Notional", "History_Actual", "History_Reduction"}},
        {"tblPoolJournal", "PoolJournal_Transaction_Seq",
         {"PoolJournal_Pooled", "PoolJournal_Adjustments", "PoolJournal_Depreciation", "PoolJournal_Sales"}},
        {"tblPooling", "Pooling_Fin_Year",
         {"Pooling_Open_Balance", "Pooling_Assets_Pooled", "Pooling_Depreciation", "Pooling_Sales"}},
        {"tblGeneralPooling", "GeneralPooling_Fin_Year",
         {"GeneralPooling_Open_Balance", "GeneralPooling_Adjustments", "GeneralPooling_Assets_Pooled",
          "GeneralPooling_Depreciation", "GeneralPooling_Sales"}},
        {"tblLongLifePooling", "LongLifePooling_Fin_Year",
         {"LongLifePooling_Open_Balance", "LongLifePooling_Adjustments", "LongLifePooling_Assets_Pooled",
          "LongLifePooling_Depreciation", "LongLifePooling_Sales"}},
    };
    for (const AmountColumns &t : kAmounts) {
        for (const char *column : t.columns) {
            const QString col = QString::fromLatin1(column);
            // Fixed table and column names from the list above; nothing from the file is joined in.
            Statement q = c.db.prepare(QStringLiteral("SELECT COUNT(*), MIN(%1), MIN(%2) FROM %3 WHERE %2 % 100 <> 0")
                                           .arg(QString::fromLatin1(t.key), col, QString::fromLatin1(t.table)));
            // A column with no offending rows adds nothing.
            if (!q.next() || q.toInt(0) == 0)
                continue;
            const QString subject = QString::fromLatin1(t.table) + u'.' + col;
            // The key and the amount are each the lowest among the offending rows, and need not
            // come from the same row. The side is -1, so the line has no Book or Tax prefix.
            LedgerDifference d{-1, subject,
                               QStringLiteral("%1 rows hold a fraction of a cent (the first: %2 %3)")
                                   .arg(q.toInt(0))
                                   .arg(QString::fromLatin1(t.key))
                                   .arg(q.toInt(1)),
                               q.toMoney(2), RoundToCents(q.toMoney(2)), {}};
            // Expected is the lowest amount rounded to cents, so text()'s difference is the stray
            // fraction.
            d.ledgerLabel = QStringLiteral("lowest");
            d.expectedLabel = QStringLiteral("in cents");
            c.add(d);
        }
    }
}

} // namespace fx
