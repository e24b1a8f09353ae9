/*
 * Runs depreciation over many assets of an open file and writes the results. A to-date run updates
 * each asset's year-to-date and written-down values and its temporary history line. A period run
 * writes, per asset, depreciation at the period's end less depreciation on the day before its
 * start. The journal build posts a range's book or tax depreciation to expense and accumulated
 * accounts. Asset rows are read once in ascending key order, and the side data a run needs
 * (revaluations, balancing charges, temporary history lines) is read up front into key-ordered
 * lists that forward cursors walk in that same order. Writing runs go through InUnitOfWork, and
 * RunProgress throws WorkCancelled on Cancel so all of a run's writes roll back together.
 */
#include "depreciation/runs.h"

#include "depreciation/assetvalues.h"
#include "ledger/accounts.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <optional>
#include <span>

namespace fx {
namespace {

// The columns the engine needs, then the description.
const QString kValueColumns = QStringLiteral(
    "a.Asset_Seq, a.Asset_Group_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Sold, a.Asset_Written_Off,"
    " a.Asset_Use_Rate, a.Asset_Book_Depreciation_Method, a.Asset_Book_Depreciation_Calculated,"
    " a.Asset_Book_Depreciation_Rate, a.Asset_Book_Depreciation_Life, a.Asset_Tax_Depreciation_Method,"
    " a.Asset_Tax_Depreciation_Calculated, a.Asset_Tax_Depreciation_Rate, a.Asset_Tax_Depreciation_Life, a.Asset_Cost,"
    " a.Asset_Cost_Limit, a.Asset_SEC, a.Asset_SEC_YTD, a.Asset_Book_OWDV, a.Asset_Pooled, a.Asset_Date_Pooled,"
    " a.Asset_Tax_OWDV, a.Asset_Tax_Actual_OWDV, a.Asset_Tax_Notional_OWDV, a.Asset_Private_Use, a.Asset_Adjustment,"
    " a.Asset_Adjustment_YTD, a.Asset_Description");

// Where the columns of kValueColumns are in a statement, looked up by name once per run.
struct ValueColumns
{
    // Each name is resolved once against the prepared statement, so readValues can read every row
    // by plain integer position.
    explicit ValueColumns(const Statement &s)
        : seq(s.requireColumn(QStringLiteral("Asset_Seq"))),
          groupSeq(s.requireColumn(QStringLiteral("Asset_Group_Seq"))),
          acquired(s.requireColumn(QStringLiteral("Asset_Date_Acquired"))),
          sold(s.requireColumn(QStringLiteral("Asset_Date_Sold"))),
          soldFlag(s.requireColumn(QStringLiteral("Asset_Sold"))),
          writtenOff(s.requireColumn(QStringLiteral("Asset_Written_Off"))),
          useRate(s.requireColumn(QStringLiteral("Asset_Use_Rate"))),
          bookMethod(s.requireColumn(QStringLiteral("Asset_Book_Depreciation_Method"))),
          bookBasis(s.requireColumn(QStringLiteral("Asset_Book_Depreciation_Calculated"))),
          bookRate(s.requireColumn(QStringLiteral("Asset_Book_Depreciation_Rate"))),
          bookLife(s.requireColumn(QStringLiteral("Asset_Book_Depreciation_Life"))),
          taxMethod(s.requireColumn(QStringLiteral("Asset_Tax_Depreciation_Method"))),
          taxBasis(s.requireColumn(QStringLiteral("Asset_Tax_Depreciation_Calculated"))),
          taxRate(s.requireColumn(QStringLiteral("Asset_Tax_Depreciation_Rate"))),
          taxLife(s.requireColumn(QStringLiteral("Asset_Tax_Depreciation_Life"))),
          cost(s.requireColumn(QStringLiteral("Asset_Cost"))),
          costLimit(s.requireColumn(QStringLiteral("Asset_Cost_Limit"))),
          sec(s.requireColumn(QStringLiteral("Asset_SEC"))),
          secYtd(s.requireColumn(QStringLiteral("Asset_SEC_YTD"))),
          bookOwdv(s.requireColumn(QStringLiteral("Asset_Book_OWDV"))),
          pooled(s.requireColumn(QStringLiteral("Asset_Pooled"))),
          pooledDate(s.requireColumn(QStringLiteral("Asset_Date_Pooled"))),
          taxOwdv(s.requireColumn(QStringLiteral("Asset_Tax_OWDV"))),
          taxActualOwdv(s.requireColumn(QStringLiteral("Asset_Tax_Actual_OWDV"))),
          taxNotionalOwdv(s.requireColumn(QStringLiteral("Asset_Tax_Notional_OWDV"))),
          privateUse(s.requireColumn(QStringLiteral("Asset_Private_Use"))),
          adjustment(s.requireColumn(QStringLiteral("Asset_Adjustment"))),
          adjustmentYtd(s.requireColumn(QStringLiteral("Asset_Adjustment_YTD"))),
          description(s.requireColumn(QStringLiteral("Asset_Description")))
    {
    }
    // One result-column index per column of kValueColumns, in the same order.
    int seq, groupSeq, acquired, sold, soldFlag, writtenOff, useRate, bookMethod, bookBasis, bookRate, bookLife, taxMethod,
        taxBasis, taxRate, taxLife, cost, costLimit, sec, secYtd, bookOwdv, pooled, pooledDate, taxOwdv, taxActualOwdv,
        taxNotionalOwdv, privateUse, adjustment, adjustmentYtd, description;
};

// Copies one row into `v`. forEachAsset reuses a single values object for every row, so a field
// not assigned here keeps what an earlier row left in it.
void readValues(const Statement &s, const ValueColumns &c, AssetDepreciationValues &v)
{
    v.seq = s.toInt(c.seq);
    v.groupSeq = s.toInt(c.groupSeq);
    v.acquired = s.toDay(c.acquired);
    v.sold = s.toDay(c.sold);
    v.soldFlag = s.toBool(c.soldFlag);
    v.writtenOff = s.toBool(c.writtenOff);
    // One stored column feeds both the book and the tax use-rate flags.
    v.useRate = v.taxUseRate = s.toBool(c.useRate);
    v.bookMethod = int(s.toInt(c.bookMethod));
    v.bookBasis = int(s.toInt(c.bookBasis));
    v.bookRate = s.toReal(c.bookRate);
    v.bookLife = s.toReal(c.bookLife);
    v.taxMethod = int(s.toInt(c.taxMethod));
    v.taxBasis = int(s.toInt(c.taxBasis));
    v.taxRate = s.toReal(c.taxRate);
    v.taxLife = s.toReal(c.taxLife);
    v.cost = s.toMoney(c.cost);
    v.costLimit = s.toMoney(c.costLimit);
    v.sec = s.toMoney(c.sec);
    v.secYtd = s.toMoney(c.secYtd);
    v.bookOwdv = s.toMoney(c.bookOwdv);
    v.pooled = s.toBool(c.pooled);
    v.pooledDate = s.toDay(c.pooledDate);
    v.taxOwdv = s.toMoney(c.taxOwdv);
    v.taxActualOwdv = s.toMoney(c.taxActualOwdv);
    v.taxNotionalOwdv = s.toMoney(c.taxNotionalOwdv);
    v.privateUse = s.toReal(c.privateUse);
    v.adjustment = s.toMoney(c.adjustment);
    v.adjustmentYtd = s.toMoney(c.adjustmentYtd);
}

// The FROM and WHERE of a run's assets (alias a), with the values to bind. A key selection
// is put into a temporary table first, so the statement stays the same for any number of
// keys.
struct SelectionSql
{
    QString from;
    QString countFrom; // the same rows, counted from the narrow index on the kind
    SqlParams params;
    bool narrowed = false; // not every asset of the file
};

// The `?` placeholders are added in the same order as their values in params, so both statements
// built from `from` bind the same list. The `+` before the detail condition is SQLite's way of
// keeping that term off an index.
SelectionSql selectionSql(Database &db, const AssetSelection &selection, const QString &extraConditions)
{
    SelectionSql s;
    // Every detail asset in key order: a scan of the table, not of an index on the type.
    s.from = QStringLiteral(" FROM tblAsset a WHERE +a.") + kIsDetailAsset;
    if (selection.keys) {
        // The temp table is created once per connection and emptied on each use, so a later run
        // never sees an earlier run's keys.
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS fx_run_keys (Seq INTEGER PRIMARY KEY)"));
        db.exec(QStringLiteral("DELETE FROM temp.fx_run_keys"));
        // OR IGNORE drops a repeated key, which the primary key would otherwise reject.
        Statement insert = db.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.fx_run_keys (Seq) VALUES (?)"));
        for (std::int64_t key : *selection.keys) {
            insert.bind(1, static_cast<long long>(key));
            insert.run();
        }
        s.from += QStringLiteral(" AND a.Asset_Seq IN (SELECT Seq FROM temp.fx_run_keys)");
        s.narrowed = true;
    }
    // Each nonzero filter adds one condition and one bound value, in this order, and zero means no
    // filter on that field. Example: groupSeq 5 and vendorSeq 9 add " AND a.Asset_Group_Seq = ?
    // AND a.Asset_Vendor_Seq = ?" and push 5, then 9.
    const std::pair<std::int64_t, const char *> narrowing[] = {
        {selection.groupSeq, " AND a.Asset_Group_Seq = ?"},
        {selection.locationSeq, " AND a.Asset_Location_Seq = ?"},
        {selection.costCentreSeq, " AND a.Asset_CostCentre_Seq = ?"},
        {selection.vendorSeq, " AND a.Asset_Vendor_Seq = ?"},
        {selection.custodianSeq, " AND a.Asset_Custodian_Seq = ?"},
    };
    for (const auto &[value, condition] : narrowing) {
        if (value != 0) {
            s.from += QLatin1String(condition);
            s.params.push_back(static_cast<long long>(value));
            s.narrowed = true;
        }
    }
    // Extra conditions are raw SQL and add no parameters to params.
    s.from += extraConditions;
    // Only the index-blocking `+` is removed. The rest of the text is identical, so COUNT(*) sees
    // the same rows and binds the same params.
    s.countFrom = QString(s.from).replace(QStringLiteral(" WHERE +a."), QStringLiteral(" WHERE a."));
    // The flag tells RevaluationIndex whether to restrict its read to the selected assets. Extra
    // conditions count as narrowing too.
    s.narrowed = s.narrowed || !extraConditions.isEmpty();
    return s;
}

// The revaluations of a run's assets up to a date, grouped by asset in key order. Assets are
// visited in ascending key order, so a cursor walks the list once.
class RevaluationIndex
{
public:
    // Fills two parallel vectors, asset key and (date, amount), sorted by asset, then date, then
    // entry order within a day.
    RevaluationIndex(Database &db, const SelectionSql &selection, Day upTo)
    {
        // Revaluations are few: for a run over every asset all of them are read at once.
        QString sql = QStringLiteral("SELECT t.Transaction_Asset_Seq, t.Transaction_Date, t.Transaction_Revalue"
                                     " FROM tblTransaction t WHERE t.Transaction_Type = ? AND t.Transaction_Date <= ?");
        SqlParams params{int(TranRevalue), upTo};
        if (selection.narrowed) {
            // The run's own FROM/WHERE becomes a subquery here. Its parameters come after this
            // statement's two, which matches the placeholder order in the text.
            sql += QStringLiteral(" AND t.Transaction_Asset_Seq IN (SELECT a.Asset_Seq") + selection.from + QStringLiteral(")");
            params.insert(params.end(), selection.params.begin(), selection.params.end());
        }
        Statement s = db.prepare(sql + QStringLiteral(" ORDER BY t.Transaction_Asset_Seq, t.Transaction_Date, t.Transaction_Seq"));
        s.bindAll(params);
        while (s.next()) {
            m_assets.push_back(s.toInt(0));
            m_values.push_back({s.toDay(1), s.toMoney(2)});
        }
    }

    // Keys must be asked for in non-decreasing order, because the cursor never moves back.
    // Example: rows for assets 3, 3, 7 and calls of(3), of(5), of(7) give two entries, none, then
    // one. The span points into m_values and is valid only while the index lives.
    std::span<const Revaluation> of(std::int64_t assetSeq)
    {
        while (m_at < m_assets.size() && m_assets[m_at] < assetSeq)
            ++m_at;
        std::size_t end = m_at;
        while (end < m_assets.size() && m_assets[end] == assetSeq)
            ++end;
        return std::span<const Revaluation>(m_values.data() + m_at, end - m_at);
    }

private:
    std::vector<std::int64_t> m_assets;
    std::vector<Revaluation> m_values;
    std::size_t m_at = 0;
};

// Key-ordered (asset, value) pairs looked up with a forward cursor.
template<typename T>
class ForwardIndex
{
public:
    // Keys must be added in ascending order, because find assumes it.
    void add(std::int64_t key, T value) { m_rows.push_back({key, value}); }
    // Moves past smaller keys and never back, so lookups must come in ascending key order. It
    // returns a pointer into m_rows, or null when the key is absent. A missing key leaves the
    // cursor on the next larger key, ready for the next lookup.
    const T *find(std::int64_t key)
    {
        while (m_at < m_rows.size() && m_rows[m_at].first < key)
            ++m_at;
        return m_at < m_rows.size() && m_rows[m_at].first == key ? &m_rows[m_at].second : nullptr;
    }

private:
    std::vector<std::pair<std::int64_t, T>> m_rows;
    std::size_t m_at = 0;
};

// The balancing charges allocated to each asset.
ForwardIndex<Money> balancingCharges(Database &db)
{
    ForwardIndex<Money> index;
    // Rows with asset key 0 are left out. Grouping and ordering by asset give one summed amount
    // per asset in the ascending order ForwardIndex needs.
    Statement s = db.prepare(QStringLiteral("SELECT Balance_Asset_Seq, SUM(Balance_Amount) FROM tblBalance"
                                            " WHERE Balance_Asset_Seq <> 0 GROUP BY Balance_Asset_Seq ORDER BY Balance_Asset_Seq"));
    while (s.next())
        index.add(s.toInt(0), s.toMoney(1));
    return index;
}

// The progress of a run: the bar moves and the label names the asset at each whole per cent.
// It shows from the start of the run's preparation, which answers too (preparing()).
class RunProgress
{
public:
    // The scope's range is 0 to 100, in per cents. The asset count can come later through
    // setCount, and until then it stays 0.
    RunProgress(Prompter &prompter, const QString &caption, int count = 0)
        : m_prompter(prompter), m_scope(prompter, caption, 100), m_count(count)
    {
        m_scope.label(QStringLiteral("Depreciating..."));
        m_sinceStep.start();
    }
    void setCount(int count) { m_count = count; }
    // Called often while the run reads what it needs before the first asset: every few dozen
    // milliseconds the window answers and Cancel is heard.
    void preparing()
    {
        // Between throttled steps nothing happens but a timer read, so calling this on every few
        // rows costs little.
        if (m_sinceStep.elapsed() < Database::kAnswerEveryMs)
            return;
        m_sinceStep.restart();
        m_scope.step(0);
        if (m_prompter.progressCancelled())
            throw WorkCancelled();
    }
    void at(int index, const Statement &row, int descriptionColumn)
    {
        // The bar moves at each whole per cent, and the window answers at least every few
        // dozen milliseconds however long a per cent takes (a big register on a busy machine).
        const int percent = m_count > 0 ? int(static_cast<long long>(index) * 100 / m_count) : 0;
        // Returns early while the per cent is unchanged, unless the asset is a multiple of 64 and
        // the last step was at least kAnswerEveryMs ago, so the timer is read only every 64th
        // asset.
        if (percent == m_percent && (index % 64 != 0 || m_sinceStep.elapsed() < Database::kAnswerEveryMs))
            return;
        m_sinceStep.restart();
        if (percent != m_percent) {
            m_percent = percent;
            // The label is rebuilt only when the per cent changes, naming the asset at which it
            // changed.
            m_scope.label(QStringLiteral("Depreciating ") + row.toText(descriptionColumn));
        }
        m_scope.step(percent);
        // A run writes inside its caller's unit of work: stopping here rolls all of it back.
        if (m_prompter.progressCancelled())
            throw WorkCancelled();
    }

private:
    Prompter &m_prompter;
    ProgressScope m_scope;
    int m_count;
    // Starts at -1 so the first call always counts as a change and sets the label.
    int m_percent = -1;
    QElapsedTimer m_sinceStep;
};

// The temporary history line of each asset (the first when there are several).
ForwardIndex<std::int64_t> temporaryHistoryLines(Database &db, RunProgress *progress = nullptr)
{
    ForwardIndex<std::int64_t> index;
    // MIN picks the lowest History_Seq when an asset has several temporary lines, so HistoryWriter
    // updates only that one.
    Statement s = db.prepare(QStringLiteral("SELECT History_Asset_Seq, MIN(History_Seq) FROM tblHistory"
                                            " WHERE History_Temp = 1 GROUP BY History_Asset_Seq ORDER BY History_Asset_Seq"));
    for (int row = 0; s.next(); ++row) {
        index.add(s.toInt(0), s.toInt(1));
        // Every 1024th row gives the progress a chance to answer and to see Cancel before any
        // asset is processed.
        if (progress && row % 1024 == 0)
            progress->preparing();
    }
    return index;
}

// Runs `perAsset(values, row)` for every asset of the selection in key order, with progress.
template<typename F>
int forEachAsset(Database &db, const SelectionSql &selection, RunProgress &progress, F &&perAsset)
{
    // The count uses countFrom with the same params, so the bar's total covers the same rows the
    // loop below reads.
    const int count = int(db.ScalarInt(QStringLiteral("SELECT COUNT(*)") + selection.countFrom, selection.params));
    progress.setCount(count);
    // Ascending Asset_Seq is the order every forward cursor of the run (revaluations, charges,
    // history lines) depends on; another order would make them skip assets.
    Statement s = db.prepare(QStringLiteral("SELECT ") + kValueColumns + selection.from + QStringLiteral(" ORDER BY a.Asset_Seq"));
    s.bindAll(selection.params);
    const ValueColumns columns(s);
    AssetDepreciationValues values;
    int index = 0;
    while (s.next()) {
        // Progress is reported before the asset is handled, so a Cancel throws before that asset's
        // writes.
        progress.at(index, s, columns.description);
        readValues(s, columns, values);
        perAsset(values, s);
        ++index;
    }
    // Returns how many assets were visited.
    return index;
}

// Owns a progress with no count yet; the other overload sets the count before the first row.
template<typename F>
int forEachAsset(Database &db, const SelectionSql &selection, const QString &caption, Prompter &prompter, F &&perAsset)
{
    RunProgress progress(prompter, caption);
    return forEachAsset(db, selection, progress, std::forward<F>(perAsset));
}

// Which sides a run computes and writes. Both sides run fused: each asset is read once,
// computed for book and tax, and written with one UPDATE and one history write.
struct RunSides
{
    bool book = false;
    bool tax = false;

    // Book gives only book, Tax gives only tax, and any other value, such as Both, sets both
    // flags.
    static RunSides of(LedgerSides sides)
    {
        return {sides != LedgerSides::Tax, sides != LedgerSides::Book};
    }
    const QString &caption() const
    {
        return book && tax ? kBookAndTaxRunCaption : book ? kBookRunCaption : kTaxRunCaption;
    }
};

// "SET a = ?1, b = ?2 ... WHERE <key> = ?n AND (a IS NOT ?1 OR b IS NOT ?2 ...)": a row that
// already holds every value is left as it is, so a run repeated to the same date writes
// nothing (no page of the file changes, nothing goes to the journal). Texts are compared byte
// by byte, whatever the column's collation; numbers have none.
QString unlessUnchangedSql(const QString &table, const QStringList &columns, const QString &key)
{
    // Example: columns {X, Y} with key K give "UPDATE t SET X = ?1, Y = ?2 WHERE K = ?3 AND (X IS
    // NOT ?1 COLLATE BINARY OR Y IS NOT ?2 COLLATE BINARY)". Each value is bound once and used
    // twice by number, and IS NOT also counts NULL against a value as a change.
    QStringList set, changed;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        set << QStringLiteral("%1 = ?%2").arg(columns[i]).arg(i + 1);
        changed << QStringLiteral("%1 IS NOT ?%2 COLLATE BINARY").arg(columns[i]).arg(i + 1);
    }
    // The key's placeholder is number columns.size() + 1, which is why AssetUpdate and
    // HistoryWriter bind the key last.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4 AND (%5)")
        .arg(table, set.join(QStringLiteral(", ")), key)
        .arg(columns.size() + 1)
        .arg(changed.join(QStringLiteral(" OR ")));
}

// The result columns of the asset row a run writes, then the key. The dates are bound: the
// depreciated-to date of a to-date run, 0 for a period run.
QString assetUpdateSql(RunSides sides)
{
    // This order fixes AssetUpdate's binding order: the three book columns, then the five tax
    // columns, then the key.
    QStringList columns;
    if (sides.book)
        columns << QStringLiteral("Asset_YTD_Book") << QStringLiteral("Asset_WDV_Book") << QStringLiteral("Asset_WDV_Book_Date");
    if (sides.tax)
        columns << QStringLiteral("Asset_YTD_Notional") << QStringLiteral("Asset_YTD_Actual") << QStringLiteral("Asset_WDV_Notional")
                << QStringLiteral("Asset_WDV_Actual") << QStringLiteral("Asset_WDV_Tax_Date");
    return unlessUnchangedSql(QStringLiteral("tblAsset"), columns, QStringLiteral("Asset_Seq"));
}

// The temporary history line's columns a run writes: its date and text, then the amounts of
// the sides it computes.
QString historyUpdateSql(RunSides sides)
{
    // HistoryWriter::write binds in exactly this order: date, text, the book amount, then
    // notional, actual and reduction, then the line key.
    QStringList columns{QStringLiteral("History_Date"), QStringLiteral("History_Description")};
    if (sides.book)
        columns << QStringLiteral("History_Book");
    if (sides.tax)
        columns << QStringLiteral("History_Notional") << QStringLiteral("History_Actual") << QStringLiteral("History_Reduction");
    return unlessUnchangedSql(QStringLiteral("tblHistory"), columns, QStringLiteral("History_Seq"));
}

// One asset's results, bound straight into the run's UPDATE in column order.
class AssetUpdate
{
public:
    // Each bind advances m_at from 1. When both sides run, book() must therefore come before
    // tax(), and run() binds the key at the next number and resets for the next asset.
    AssetUpdate(Database &db, RunSides sides) : m_update(db.prepare(assetUpdateSql(sides))) {}
    void book(Money ytd, Money wdv, Day date)
    {
        next(ytd.raw());
        next(wdv.raw());
        next(date.number());
    }
    void tax(Money notional, Money actual, Money notionalWdv, Money actualWdv, Day date)
    {
        for (const Money m : {notional, actual, notionalWdv, actualWdv})
            next(m.raw());
        next(date.number());
    }
    void run(std::int64_t assetSeq)
    {
        m_update.bindInt(m_at, assetSeq);
        m_update.run();
        m_at = 1;
    }

private:
    void next(std::int64_t value) { m_update.bindInt(m_at++, value); }

    Statement m_update;
    int m_at = 1;
};

// The temporary history line of each asset: updated in place (only the amounts of the sides
// the run computes) or appended (zeros for a side not run).
class HistoryWriter
{
public:
    // Reads the existing temporary line keys up front, reporting progress, so no per-asset lookup
    // query is needed. The forward cursor means write must be called in ascending asset order.
    HistoryWriter(Database &db, RunSides sides, RunProgress &progress)
        : m_lines(temporaryHistoryLines(db, &progress)),
          m_update(db.prepare(historyUpdateSql(sides))),
          m_insert(db.prepare(QStringLiteral(
              "INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date, History_Description,"
              " History_Book, History_Notional, History_Actual, History_Reduction, History_Temp, History_Revalue)"
              " VALUES (?, 0, ?, ?, ?, ?, ?, ?, 1, 0)"))),
          m_sides(sides)
    {
    }

    // An asset with a temporary line gets that line updated, in the computed sides' columns only,
    // and only when a value differs. Otherwise a new line is inserted with History_Temp 1,
    // transaction 0 and revalue 0.
    void write(std::int64_t assetSeq, Day date, const QByteArray &text, Money bookAmount, Money notional, Money actual,
               Money reduction)
    {
        if (const std::int64_t *line = m_lines.find(assetSeq)) {
            m_update.bindInt(1, date.number());
            m_update.bindUtf8(2, text);
            int at = 3;
            if (m_sides.book)
                m_update.bindInt(at++, bookAmount.raw());
            if (m_sides.tax) {
                for (const Money m : {notional, actual, reduction})
                    m_update.bindInt(at++, m.raw());
            }
            // The line key goes in the placeholder after the last value, as historyUpdateSql
            // numbers it.
            m_update.bindInt(at, *line);
            m_update.run();
        } else {
            // The insert binds all four amounts whatever the sides, so the zero amounts a caller
            // passes stand for a side not run.
            m_insert.bindInt(1, assetSeq).bindInt(2, date.number()).bindUtf8(3, text).bindInt(4, bookAmount.raw());
            m_insert.bindInt(5, notional.raw()).bindInt(6, actual.raw()).bindInt(7, reduction.raw());
            m_insert.run();
        }
    }

private:
    ForwardIndex<std::int64_t> m_lines;
    Statement m_update;
    Statement m_insert;
    RunSides m_sides;
};

// "Depreciation to dd/mm/yyyy" as UTF-8, made once per date (the to-date and the sale dates).
// The bytes stay put while the run binds them.
class DateTexts
{
public:
    // Formats a date's text on its first request and returns the stored bytes for later assets
    // with the same date.
    const QByteArray &operator()(Day date)
    {
        auto it = m_texts.constFind(date.number());
        if (it == m_texts.constEnd())
            it = m_texts.insert(date.number(), DepreciationToText(date).toUtf8());
        return *it;
    }

private:
    QHash<std::int32_t, QByteArray> m_texts;
};

// What a run reads besides the asset rows: its selection, and the revaluations up to a date
// (book) and the balancing charges (tax) of its assets.
struct RunSources
{
    // Balancing charges are read only when the tax side runs, and revaluations only when the book
    // side runs. bookInput therefore needs a run with the book side.
    RunSources(Database &db, const AssetSelection &selection, RunSides sides, Day upTo)
        : sql(selectionSql(db, selection, QString())), charges(sides.tax ? balancingCharges(db) : ForwardIndex<Money>())
    {
        if (sides.book)
            revaluations.emplace(db, sql, upTo);
    }
    // An asset's engine inputs to a date with what the run read besides its row (assets are
    // asked for in key order).
    BookDepreciationInput bookInput(const AssetDepreciationValues &v, Day to)
    {
        BookDepreciationInput in = v.bookInput(to);
        // Replaces the row's revaluations with this asset's span. The span points into the index,
        // which lives as long as these sources.
        in.revaluations = revaluations->of(v.seq);
        return in;
    }
    TaxDepreciationInput taxInput(const AssetDepreciationValues &v, Day to)
    {
        TaxDepreciationInput in = v.taxInput(to);
        // An asset with no charges keeps whatever v.taxInput set.
        if (const Money *charge = charges.find(v.seq))
            in.balancingCharges = *charge;
        return in;
    }

    SelectionSql sql;
    std::optional<RevaluationIndex> revaluations;
    ForwardIndex<Money> charges;
};

RunTotals depreciateToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                           RunSides sides, Prompter &prompter)
{
    // All reads and writes, including filling the temp key table, happen inside the unit of work,
    // so a cancel undoes them together.
    return InUnitOfWork(db, [&] {
        RunTotals totals;
        // Progress is made first because HistoryWriter's constructor reports through it while
        // reading the temporary lines.
        RunProgress progress(prompter, sides.caption());
        RunSources sources(db, selection, sides, toDate);
        HistoryWriter history(db, sides, progress);
        DateTexts texts;
        AssetUpdate update(db, sides);
        totals.assets = forEachAsset(db, sources.sql, progress, [&](const AssetDepreciationValues &v, const Statement &) {
            // Example: an asset sold on day 10, with toDate day 20, is computed to day 10. Its
            // written-down values and history amounts become zero, while its year-to-date
            // depreciation still goes to the row and the totals.
            const bool gone = v.goneBy(toDate);
            const Day effective = gone ? v.sold : toDate;
            Money historyBook, notional, actual;
            if (sides.book) {
                const BookDepreciationResult r = CalcBookDepreciation(sources.bookInput(v, effective), fy);
                const Money wdv = gone ? Money() : r.ClosingWdv;
                update.book(r.YearToDate, wdv, effective);
                // The history's book amount is the negated LastPeriod, or zero for a gone asset.
                historyBook = gone ? Money() : -r.LastPeriod;
                totals.ytdBook += r.YearToDate;
                totals.wdvBook += wdv;
            }
            if (sides.tax) {
                const TaxDepreciationResult r = CalcTaxDepreciation(sources.taxInput(v, effective), fy);
                const Money notionalWdv = gone ? Money() : r.NotionalWdv;
                const Money actualWdv = gone ? Money() : r.ActualWdv;
                update.tax(r.NotionalDepreciation, r.ActualDepreciation, notionalWdv, actualWdv, effective);
                // For MethodFullAtPurchase, or a gone asset, the history's tax amounts stay zero,
                // though the asset row and totals still get the year-to-date amounts.
                if (v.taxMethod != MethodFullAtPurchase && !gone) {
                    notional = r.NotionalDepreciation;
                    actual = r.ActualDepreciation;
                }
                totals.ytdNotional += r.NotionalDepreciation;
                totals.ytdActual += r.ActualDepreciation;
                totals.wdvNotional += notionalWdv;
                totals.wdvActual += actualWdv;
            }
            // The asset row is written before its history line. The row's UPDATE changes nothing
            // when every value is already stored.
            update.run(v.seq);
            // Reduction is notional minus actual, negated like the others. Example: notional 100
            // and actual 80 write -100, -80 and -20.
            history.write(v.seq, effective, texts(effective), historyBook, -notional, -actual, -(notional - actual));
        });
        return totals;
    });
}

RunTotals depreciateForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start, Day end,
                              RunSides sides, Prompter &prompter)
{
    return InUnitOfWork(db, [&] {
        RunTotals totals;
        RunSources sources(db, selection, sides, end);
        AssetUpdate update(db, sides);
        totals.assets = forEachAsset(db, sources.sql, sides.caption(), prompter, [&](const AssetDepreciationValues &v, const Statement &) {
            // An asset gone before the period gets zeros.
            const bool inPeriod = !(v.soldFlag || v.writtenOff) || v.sold > start;
            const bool gone = v.goneBy(end);
            if (sides.book) {
                Money ytd, wdv;
                const std::span<const Revaluation> revalued = sources.revaluations->of(v.seq);
                if (inPeriod) {
                    // The period's depreciation is the year-to-date at the end less the
                    // year-to-date on the day before `start`. Example: 300 at the end and 120 on
                    // start - 1 give 180.
                    BookDepreciationInput in = v.bookInput(start - 1);
                    in.revaluations = revalued;
                    const Money before = CalcBookDepreciation(in, fy).YearToDate;
                    // Reusing `in` keeps its revaluations; only the date changes, to the sale day
                    // when the asset is gone by `end`.
                    in.toDate = gone ? v.sold : end;
                    const BookDepreciationResult r = CalcBookDepreciation(in, fy);
                    ytd = r.YearToDate - before;
                    wdv = gone ? Money() : r.ClosingWdv;
                }
                update.book(ytd, wdv, Day());
                totals.ytdBook += ytd;
                totals.wdvBook += wdv;
            }
            if (sides.tax) {
                Money notional, actual, notionalWdv, actualWdv;
                const Money *charge = sources.charges.find(v.seq);
                if (inPeriod) {
                    TaxDepreciationInput in = v.taxInput(start - 1);
                    if (charge)
                        in.balancingCharges = *charge;
                    // The same difference is taken on the tax side, for notional and actual
                    // depreciation separately.
                    const TaxDepreciationResult before = CalcTaxDepreciation(in, fy);
                    in.toDate = gone ? v.sold : end;
                    const TaxDepreciationResult r = CalcTaxDepreciation(in, fy);
                    notional = r.NotionalDepreciation - before.NotionalDepreciation;
                    actual = r.ActualDepreciation - before.ActualDepreciation;
                    notionalWdv = gone ? Money() : r.NotionalWdv;
                    actualWdv = gone ? Money() : r.ActualWdv;
                }
                update.tax(notional, actual, notionalWdv, actualWdv, Day());
                totals.ytdNotional += notional;
                totals.ytdActual += actual;
                totals.wdvNotional += notionalWdv;
                totals.wdvActual += actualWdv;
            }
            update.run(v.seq);
        });
        return totals;
    });
}

// One row per account, in the order the accounts first appear; later amounts add to it.
class JournalLines
{
public:
    // Lines are keyed by account alone. A later add for an account already present sums into its
    // debit and credit, and the group and kind stay as first added.
    void add(std::int64_t group, int kind, AccountKey account, Money debit, Money credit)
    {
        const auto it = m_index.constFind(account);
        if (it != m_index.constEnd()) {
            m_lines[std::size_t(*it)].debit += debit;
            m_lines[std::size_t(*it)].credit += credit;
            return;
        }
        m_index.insert(account, int(m_lines.size()));
        m_lines.push_back({group, kind, account, debit, credit});
    }

    // Inserts positionally into the table's five columns, in first-appearance order.
    void write(Database &db) const
    {
        Statement insert = db.prepare(QStringLiteral("INSERT INTO tblDepnJournal VALUES (?, ?, ?, ?, ?)"));
        for (const Line &l : m_lines) {
            insert.bindAll({static_cast<long long>(l.group), l.kind, static_cast<long long>(l.account), l.debit, l.credit});
            insert.run();
        }
    }

private:
    struct Line
    {
        std::int64_t group;
        int kind;
        AccountKey account;
        Money debit, credit;
    };
    std::vector<Line> m_lines;
    QHash<AccountKey, int> m_index;
};

// A group's depreciation-expense and accumulated-depreciation accounts, read once per group.
class GroupAccounts
{
public:
    explicit GroupAccounts(Database &db) : m_db(db) {}
    // Looks up both accounts on a group's first request and caches the pair, so each group costs
    // two lookups per journal build.
    std::pair<AccountKey, AccountKey> of(std::int64_t group)
    {
        auto it = m_cache.constFind(group);
        if (it == m_cache.constEnd())
            it = m_cache.insert(group, {GroupAccountOf(m_db, group, AccountDepreciationExpense),
                                        GroupAccountOf(m_db, group, AccountAccumulatedDepreciation)});
        return *it;
    }

private:
    Database &m_db;
    QHash<std::int64_t, std::pair<AccountKey, AccountKey>> m_cache;
};

// Passed to DefaultAccountOf to get the account that receives the private share of tax
// depreciation in the journal.
constexpr int kUnclaimableDepreciationType = 14;

} // namespace

// The description given to each temporary history line, and cached per date by DateTexts.
QString DepreciationToText(Day date)
{
    return QStringLiteral("Depreciation to ") + date.toString();
}

RunTotals DepreciateBookToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                               Prompter &prompter)
{
    return depreciateToDate(db, fy, selection, toDate, RunSides::of(LedgerSides::Book), prompter);
}

RunTotals DepreciateTaxToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                              Prompter &prompter)
{
    return depreciateToDate(db, fy, selection, toDate, RunSides::of(LedgerSides::Tax), prompter);
}

RunTotals DepreciateToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                           LedgerSides sides, Prompter &prompter)
{
    return depreciateToDate(db, fy, selection, toDate, RunSides::of(sides), prompter);
}

RunTotals DepreciateBookForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start,
                                  Day end, Prompter &prompter)
{
    return depreciateForPeriod(db, fy, selection, start, end, RunSides::of(LedgerSides::Book), prompter);
}

RunTotals DepreciateTaxForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start,
                                 Day end, Prompter &prompter)
{
    return depreciateForPeriod(db, fy, selection, start, end, RunSides::of(LedgerSides::Tax), prompter);
}

RunTotals DepreciateForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start, Day end,
                              LedgerSides sides, Prompter &prompter)
{
    return depreciateForPeriod(db, fy, selection, start, end, RunSides::of(sides), prompter);
}

// The financial-year context is built from the file's state on each call.
RunTotals DepreciateToDate(AssetFile &file, const AssetSelection &selection, Day toDate, LedgerSides sides,
                           Prompter &prompter)
{
    return DepreciateToDate(file.db(), MakeFinYearContext(file.state()), selection, toDate, sides, prompter);
}

RunTotals DepreciateForPeriod(AssetFile &file, const AssetSelection &selection, Day start, Day end, LedgerSides sides,
                              Prompter &prompter)
{
    return DepreciateForPeriod(file.db(), MakeFinYearContext(file.state()), selection, start, end, sides, prompter);
}

// Empties tblDepnJournal and refills it for one side and a date range. It first adds posted
// depreciation summed by account, then each asset's computed depreciation for the range, and
// JournalLines merges lines that share an account.
void BuildDepreciationJournal(Database &db, const FinYearContext &fy, int side, Day start, Day end, Prompter &prompter)
{
    InUnitOfWork(db, [&] {
        const bool book = side == SideBook;
        // Deleting inside the unit of work means a cancel restores the previous journal.
        db.exec(QStringLiteral("DELETE FROM tblDepnJournal"));
        JournalLines lines;

        // Depreciation posted with the transactions of the range, by account: the write-offs of
        // assets bought and of their second elements, and the pools' depreciation.
        {
            Statement posted = db.prepare(QStringLiteral(
                "SELECT tblAccount.Account_Seq, tblAccount.Account_Type, Sum(tblJournal.Journal_DR - tblJournal.Journal_CR)"
                " FROM (tblJournal INNER JOIN tblAccount ON tblJournal.Journal_Account_Seq = tblAccount.Account_Seq)"
                " INNER JOIN tblTransaction ON tblJournal.Journal_Transaction_Seq = tblTransaction.Transaction_Seq"
                " WHERE tblAccount.Account_Type IN (3, 4, 7, 14, 16, 17, 18) AND tblJournal.Journal_Depreciation = 1"
                " AND tblJournal.Journal_Book_Tax = ? AND tblTransaction.Transaction_Type IN (1, 2, 10, 11, 12, 14, 15, 16, 20)"
                " AND tblJournal.Journal_Date >= ? AND tblJournal.Journal_Date <= ?"
                " GROUP BY tblAccount.Account_Seq, tblAccount.Account_Type"));
            // `side` is bound against Journal_Book_Tax, so it uses the same side code that is
            // compared with SideBook above.
            posted.bindAll({side, start, end});
            while (posted.next()) {
                const Money sum = posted.toMoney(2);
                if (sum.isZero())
                    continue;
                // Accumulated-depreciation accounts get kind 1 and all others kind 2. A positive
                // net goes to debit, and a negative one to credit as its magnitude; for example,
                // -50 gives credit 50.
                const int kind = posted.toInt(1) == AccountAccumulatedDepreciation ? 1 : 2;
                lines.add(0, kind, posted.toInt(0), sum > Money() ? sum : Money(), sum > Money() ? Money() : -sum);
            }
        }

        // Each asset's depreciation of the range, computed.
        const QString conditions = book ? QStringLiteral(" AND a.Asset_Book_Depreciation_Method <> 3")
                                        : QStringLiteral(" AND a.Asset_Pooled = 0 AND a.Asset_Tax_Depreciation_Method <> 3");
        // The conditions above are raw SQL appended to the all-assets selection. The book side
        // leaves out one book method, and the tax side leaves out pooled assets and one tax
        // method.
        const SelectionSql sql = selectionSql(db, AssetSelection::All(), conditions);
        const AccountKey unclaimable = DefaultAccountOf(db, kUnclaimableDepreciationType);
        GroupAccounts groups(db);
        // When the range starts after the year's first day, an asset's amount is the year-to-date
        // at `end` less the year-to-date on start - 1. Otherwise the full year-to-date at `end` is
        // taken.
        const bool fromStart = start > fy.start;
        if (book) {
            RevaluationIndex revaluations(db, sql, end);
            forEachAsset(db, sql, kBookRunCaption, prompter, [&](const AssetDepreciationValues &v, const Statement &) {
                BookDepreciationInput in = v.bookInput(end);
                in.revaluations = revaluations.of(v.seq);
                Money before;
                if (fromStart) {
                    BookDepreciationInput earlier = in;
                    earlier.toDate = start - 1;
                    before = CalcBookDepreciation(earlier, fy).YearToDate;
                }
                // Example: a year-to-date of 500 at the end and 200 on start - 1 give 300.
                const Money amount = CalcBookDepreciation(in, fy).YearToDate - before;
                const auto [expense, accumulated] = groups.of(v.groupSeq);
                // The same amount is debited to expense and credited to accumulated, and
                // JournalLines merges these per account across the group's assets.
                lines.add(v.groupSeq, 1, expense, amount, Money());
                lines.add(v.groupSeq, 2, accumulated, Money(), amount);
            });
        } else {
            ForwardIndex<Money> charges = balancingCharges(db);
            forEachAsset(db, sql, kTaxRunCaption, prompter, [&](const AssetDepreciationValues &v, const Statement &) {
                TaxDepreciationInput in = v.taxInput(end);
                if (const Money *charge = charges.find(v.seq))
                    in.balancingCharges = *charge;
                Money fullBefore, actualBefore;
                if (fromStart) {
                    TaxDepreciationInput earlier = in;
                    earlier.toDate = start - 1;
                    const TaxDepreciationResult r = CalcTaxDepreciation(earlier, fy);
                    fullBefore = r.FullDepreciation;
                    actualBefore = r.ActualDepreciation;
                }
                const TaxDepreciationResult r = CalcTaxDepreciation(in, fy);
                const Money full = r.FullDepreciation - fullBefore;
                const Money actual = r.ActualDepreciation - actualBefore;
                // The private share is full less actual depreciation. Example: full 100 and actual
                // 70 debit 70 to expense and 30 to the unclaimable account, and credit 100 to
                // accumulated, so debits equal credits.
                const Money private_ = full - actual;
                const auto [expense, accumulated] = groups.of(v.groupSeq);
                lines.add(v.groupSeq, 1, expense, actual, Money());
                if (!private_.isZero())
                    lines.add(v.groupSeq, 2, unclaimable, private_, Money());
                lines.add(v.groupSeq, 2, accumulated, Money(), full);
            });
        }
        lines.write(db);
    });
}

// The callable copies fy but holds the prompter by reference, so the prompter must outlive it.
DepreciationJournalRun DepreciationJournalRunFor(const FinYearContext &fy, Prompter &prompter)
{
    return [fy, &prompter](Database &db, int side, Day from, Day to) { BuildDepreciationJournal(db, fy, side, from, to, prompter); };
}

// Writes nothing and opens no unit of work. perAsset receives every asset of the file in ascending
// key order, with its gone flag and both sides' results.
void ForEachAssetAtDate(Database &db, const FinYearContext &fy, Day toDate, Prompter &prompter,
                        const std::function<void(const AssetAtDate &)> &perAsset)
{
    const RunSides sides = RunSides::of(LedgerSides::Both);
    RunSources sources(db, AssetSelection::All(), sides, toDate);
    forEachAsset(db, sources.sql, sides.caption(), prompter, [&](const AssetDepreciationValues &v, const Statement &) {
        // Same rule as a to-date run: a gone asset is computed to its sale day.
        const bool gone = v.goneBy(toDate);
        const Day effective = gone ? v.sold : toDate;
        perAsset(AssetAtDate{v, gone, CalcBookDepreciation(sources.bookInput(v, effective), fy),
                             CalcTaxDepreciation(sources.taxInput(v, effective), fy)});
    });
}

// Values each asset whose policy expires within [start, end] at that policy's expiry date. It
// stores the book closing written-down value, with a zero date, and totals those values; only the
// book side is computed.
RunTotals DepreciateForInsurance(Database &db, const FinYearContext &fy, Day start, Day end, Prompter &prompter)
{
    return InUnitOfWork(db, [&] {
        RunTotals totals;
        SelectionSql sql;
        // A hand-built selection. Setting `narrowed` makes RevaluationIndex restrict its read to
        // these assets through the same FROM/WHERE and params.
        sql.from = QStringLiteral(" FROM tblAsset a INNER JOIN tblPolicy p ON a.Asset_Policy_Seq = p.Policy_Seq"
                                  " WHERE p.Policy_Expiry_Date >= ? AND p.Policy_Expiry_Date <= ?");
        sql.params = {start, end};
        sql.narrowed = true;
        RevaluationIndex revaluations(db, sql, end);
        Statement update = db.prepare(
            QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book = ?, Asset_WDV_Book_Date = 0 WHERE Asset_Seq = ?"));
        // The count uses `from` directly, since this selection has no `+` term to strip.
        const int count = int(db.ScalarInt(QStringLiteral("SELECT COUNT(*)") + sql.from, sql.params));
        RunProgress progress(prompter, kInsuranceRunCaption, count);
        Statement s = db.prepare(QStringLiteral("SELECT ") + kValueColumns + QStringLiteral(", p.Policy_Expiry_Date")
                                 + sql.from + QStringLiteral(" ORDER BY a.Asset_Seq"));
        s.bindAll(sql.params);
        const ValueColumns columns(s);
        const int expiryColumn = s.requireColumn(QStringLiteral("Policy_Expiry_Date"));
        AssetDepreciationValues v;
        while (s.next()) {
            // totals.assets doubles as the row index for progress, so it is incremented only after
            // the row's write.
            progress.at(totals.assets, s, columns.description);
            readValues(s, columns, v);
            const Day expiry = s.toDay(expiryColumn);
            const std::span<const Revaluation> revalued = revaluations.of(v.seq);
            Money value;
            // An asset flagged sold or written off on or before its policy's expiry is stored with
            // a zero value.
            if (!(v.soldFlag || v.writtenOff) || v.sold > expiry) {
                // Before the current year the value is the one the year opened with.
                BookDepreciationInput in = v.bookInput(std::max(expiry, fy.start - 1));
                in.revaluations = revalued;
                value = CalcBookDepreciation(in, fy).ClosingWdv;
            }
            // Each asset is written whatever its value, without the unchanged-row check the other
            // runs use.
            update.bindAll({value, static_cast<long long>(v.seq)});
            update.run();
            totals.wdvBook += value;
            ++totals.assets;
        }
        return totals;
    });
}

} // namespace fx
