/*
 * Implements each step of the migration chain as a function taking a MigrationContext, along with
 * the helpers those steps share. Each step reads what it needs straight from the file as earlier
 * steps left it, through readFileYear and SQL queries. It adds missing tables and columns through
 * the schema-change calls and rewrites rows in place. Steps that read rows and then write collect
 * the rows first and update afterwards. Several steps can be rerun without doubling their effect,
 * because of the IfMissing calls, the INSERT OR IGNORE, or the NOT EXISTS test.
 */
#include "migrations/migrationsteps.h"

#include "depreciation/depreciation.h"
#include "ledger/accounts.h"
#include "pools/pools.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "migrations/schemachanges.h"
#include "store/repairs.h"

#include <QMap>

#include <tuple>
#include <vector>

namespace fx {
namespace {

const QString kAsset = QStringLiteral("tblAsset");
const QString kGroup = QStringLiteral("tblGroup");
const QString kTax = QStringLiteral("tblTax");

// The settings the steps read, as the file holds them when the step runs.
struct FileYear
{
    // These defaults remain when tblSystem has no row, for example a last month of 6.
    int currentYear = 0;
    int lastMonth = 6;
    Day finYearStart;
    bool largeBusiness = false;
    bool sbe = false;
    int countryIndex = 0;
};

// Only the first row of tblSystem is read.
FileYear readFileYear(Database &db)
{
    Statement q = db.prepare(QStringLiteral(
        "SELECT System_Current_Year, System_Month, System_Fin_Year_Start, System_Business_Size, System_STS,"
        " System_Country_Index FROM tblSystem LIMIT 1"));
    FileYear y;
    if (q.next()) {
        y.currentYear = int(q.toInt(0));
        y.lastMonth = int(q.toInt(1));
        y.finYearStart = q.toDay(2);
        // Only the stored value 1 counts as a large business. Any other number reads as false.
        y.largeBusiness = q.toInt(3) == 1;
        y.sbe = q.toBool(4);
        y.countryIndex = int(q.toInt(5));
    }
    return y;
}

// Sums of one amount column of the transactions of a type, by asset.
QMap<std::int64_t, Money> sumsByAsset(Database &db, const QString &column, int type)
{
    QMap<std::int64_t, Money> sums;
    // The column name is put straight into the SQL text. The type is bound as a parameter.
    Statement q = db.prepareOnce(QStringLiteral("SELECT Transaction_Asset_Seq, %1 FROM tblTransaction"
                                                " WHERE Transaction_Type = ?")
                                     .arg(column));
    q.bind(1, type);
    while (q.next())
        sums[q.toInt(0)] += q.toMoney(1);
    return sums;
}

void fillNameTable(Database &db, const QString &table, const QList<std::pair<int, QString>> &rows)
{
    CreateTableIfMissing(db, table);
    // OR IGNORE skips any row that the table's constraints reject, so rows already present keep
    // their names.
    Statement insert = db.prepareOnce(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (?, ?)").arg(table));
    for (const auto &[number, name] : rows) {
        // The statement is reset before each new binding so it can run again.
        insert.reset();
        insert.bindAll({number, name});
        insert.run();
    }
}

// The transaction type names as the 3.5 release numbered them: 1 to 25 without gaps.
const QStringList &firstTransactionTypeNames()
{
    // These names are numbered from their position plus one by CreateNameTables. For example,
    // "Depreciation" at index 8 becomes 9.
    static const QStringList names{
        QStringLiteral("General Ledger Journal"),
        QStringLiteral("Asset Acquisition"),
        QStringLiteral("Assign Asset to Low-Value Pool"),
        QStringLiteral("Voluntary Disposal of Asset"),
        QStringLiteral("Involuntary Disposal of Asset"),
        QStringLiteral("Disposal of Pooled Asset"),
        QStringLiteral("Write Off Asset"),
        QStringLiteral("Revalue Asset"),
        QStringLiteral("Depreciation"),
        QStringLiteral("Balancing Charge"),
        QStringLiteral("EOY Pool Depreciation"),
        QStringLiteral("Assign Asset to General SBE Pool"),
        QStringLiteral("Assign Asset to Long Life SBE Pool"),
        QStringLiteral("Assign Asset to Software Pool"),
        QStringLiteral("EOY General Pool Depreciation"),
        QStringLiteral("EOY Long Life Pool Depreciation"),
        QStringLiteral("EOY Software Pool Depreciation"),
        QStringLiteral("Disposal of General SBE Pooled Asset"),
        QStringLiteral("Disposal of Long Life Pooled Asset"),
        QStringLiteral("Second Element of Cost"),
        QStringLiteral("SBE Pool Private Use Adjustment"),
        QStringLiteral("Second Element of Cost for Pooled Asset"),
        QStringLiteral("Change Private Use Percentage"),
        QStringLiteral("Adjustment Transaction"),
        QStringLiteral("Pool Adjustment Transaction"),
    };
    return names;
}

// The non-depreciable settings of one side of the assets of buildings groups whose rate (by
// rate) or life (by effective life) is zero.
void makeBuildingAssetsNonDepreciable(Database &db, const QString &side)
{
    // The `sets` string has already filled in its own %1. It is then passed as the first argument
    // of the outer arg.
    const QString sets = QStringLiteral("Asset_%1_Depreciation_Method = ?, Asset_%1_Depreciation_Rate = 0,"
                                        " Asset_%1_Depreciation_Life = 0, Asset_%1_Depreciation_Calculated = 0")
                             .arg(side);
    const QString buildings =
        QStringLiteral("Asset_Group_Seq IN (SELECT Group_Seq FROM tblGroup WHERE Group_Buildings = 1)");
    // Rate-based assets (Asset_Use_Rate = 1) are matched on a zero rate. Life-based assets (0) are
    // matched on a zero life in the next statement. An asset is judged on its own value, not on
    // its group's.
    db.exec(QStringLiteral("UPDATE tblAsset SET %1 WHERE %2 AND Asset_%3_Depreciation_Rate = 0 AND Asset_Use_Rate = 1")
                .arg(sets, buildings, side),
            {int(MethodNonDepreciable)});
    db.exec(QStringLiteral("UPDATE tblAsset SET %1 WHERE %2 AND Asset_%3_Depreciation_Life = 0 AND Asset_Use_Rate = 0")
                .arg(sets, buildings, side),
            {int(MethodNonDepreciable)});
}

} // namespace

void DeleteTransactionWithLines(Database &db, std::int64_t transaction)
{
    // Dependent rows are deleted first and the transaction row last, in this list's order.
    for (const char *sql : {"DELETE FROM tblJournal WHERE Journal_Transaction_Seq = ?",
                            "DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = ?",
                            "DELETE FROM tblHistory WHERE History_Transaction_Seq = ?",
                            "DELETE FROM tblBalance WHERE Balance_Transaction_Seq = ?",
                            "DELETE FROM tblTransaction WHERE Transaction_Seq = ?"})
        db.exec(QString::fromLatin1(sql), {static_cast<long long>(transaction)});
}

void RemoveDuplicatePoolAssignments(MigrationContext &c)
{
    Database &db = c.db;
    struct Pair
    {
        std::int64_t asset;
        Day date;
    };
    QList<Pair> pairs;
    // Only an asset and date that have exactly two assignments are taken. Three or more on one
    // date are left alone.
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT Transaction_Asset_Seq, Transaction_Date FROM tblTransaction WHERE Transaction_Type = ?"
        " GROUP BY Transaction_Asset_Seq, Transaction_Date HAVING COUNT(*) = 2"));
    q.bind(1, int(TranAssignLowValuePool));
    // The pairs are collected before any deletion, so the query never reads a table that is being
    // changed.
    while (q.next())
        pairs << Pair{q.toInt(0), q.toDay(1)};
    // Of the pair, the earlier assignment goes (the one of that date: another assignment of the
    // same asset on another day is not a duplicate).
    for (const Pair &p : pairs) {
        const std::int64_t first = db.ScalarInt(
            QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Type = ?"
                           " AND Transaction_Asset_Seq = ? AND Transaction_Date = ? ORDER BY Transaction_Seq LIMIT 1"),
            {int(TranAssignLowValuePool), static_cast<long long>(p.asset), p.date});
        // A 0 result, meaning no matching transaction was found, deletes nothing.
        if (first != 0)
            DeleteTransactionWithLines(db, first);
    }
    // After the deletions, the low-value pool of the current year is rebuilt, so its figures no
    // longer include the removed assignments.
    RebuildPoolYear(db, readFileYear(db).currentYear, PoolLowValue);
    const std::int64_t noTax = db.ScalarInt(QStringLiteral("SELECT Tax_Seq FROM tblTax WHERE Tax_Code = ?"),
                                            {QStringLiteral("N-T")});
    // Assets with a tax sequence of 0 are given the sequence of the tax row whose code is N-T.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Seq = ? WHERE Asset_Tax_Seq = 0"),
            {static_cast<long long>(noTax)});
}

void RebuildSecondElementTotals(MigrationContext &c)
{
    Database &db = c.db;
    // All four totals are zeroed first, so an asset with no matching transactions ends at 0.
    // Asset_SEC itself is never refilled here.
    db.exec(QStringLiteral(
        "UPDATE tblAsset SET Asset_SEC = 0, Asset_SEC_YTD = 0, Asset_Adjustment = 0, Asset_Adjustment_YTD = 0"));
    const QMap<std::int64_t, Money> secondElements =
        sumsByAsset(db, QStringLiteral("Transaction_SEC_Value"), TranSecondElement);
    for (auto it = secondElements.cbegin(); it != secondElements.cend(); ++it)
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_SEC_YTD = ? WHERE Asset_Seq = ?"),
                {it.value(), static_cast<long long>(it.key())});

    // This year's adjustments: new adjustable values less the old ones and the assessable gains.
    const QMap<std::int64_t, Money> newValues = sumsByAsset(db, QStringLiteral("Transaction_SEC_New_OAV"), TranAdjustment);
    const QMap<std::int64_t, Money> oldValues = sumsByAsset(db, QStringLiteral("Transaction_SEC_OAV"), TranAdjustment);
    const QMap<std::int64_t, Money> gains = sumsByAsset(db, QStringLiteral("Transaction_Tax_Assessable_Gain"), TranAdjustment);
    for (auto it = newValues.cbegin(); it != newValues.cend(); ++it) {
        // QMap::value gives a zero Money for an asset that is missing from a map. For example, new
        // 1000, old 700 and gains 100 give 200. An asset that has old values but no new ones keeps
        // 0.
        const Money adjustment = it.value() - oldValues.value(it.key()) - gains.value(it.key());
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Adjustment_YTD = ? WHERE Asset_Seq = ?"),
                {adjustment, static_cast<long long>(it.key())});
    }
}

void MarkRevaluationHistory(MigrationContext &c)
{
    AddColumnIfMissing(c.db, QStringLiteral("tblHistory"), QStringLiteral("History_Revalue"));
    // Only history rows whose description is exactly this text are marked.
    c.db.exec(QStringLiteral("UPDATE tblHistory SET History_Revalue = 1 WHERE History_Description = ?"),
              {QStringLiteral("Revalue Asset")});
}

void RunTransitionalStep(MigrationContext &c)
{
    // With no hook set, the step passes without asking. Only a hook that returns false cancels the
    // chain.
    if (c.transitionalStep && !c.transitionalStep())
        c.cancelled = true;
}

void CreateNameTables(MigrationContext &c)
{
    QList<std::pair<int, QString>> classes;
    // Account classes are numbered from 1 and type rows from 0, following the two loops.
    for (int k = 1; k <= kAccountClassCount; ++k)
        classes.append({k, AccountClassName(k)});
    fillNameTable(c.db, QStringLiteral("tblAccountClass"), classes);

    QList<std::pair<int, QString>> types;
    for (int k = 0; k < kAccountTypeRowCount; ++k)
        types.append({k, AccountTypeRowName(k)});
    fillNameTable(c.db, QStringLiteral("tblAccountType"), types);

    QList<std::pair<int, QString>> transactions;
    const QStringList &names = firstTransactionTypeNames();
    for (int k = 0; k < names.size(); ++k)
        transactions.append({k + 1, names[k]});
    fillNameTable(c.db, QStringLiteral("tblTransactionType"), transactions);
}

void RenameReportHeadings(MigrationContext &)
{
    // The headings live in the report catalogue, which this program builds from its own sources
    // (they say SBE) and copies afresh at every start: the asset file has nothing to change.
}

void ZeroPoolJournalAdjustments(MigrationContext &c)
{
    // The default of 0 comes with the table's current definition at the end of the chain.
    c.db.exec(QStringLiteral("UPDATE tblPoolJournal SET PoolJournal_Adjustments = 0 WHERE PoolJournal_Adjustments IS NULL"));
}

void RepairLowValuePoolDates(MigrationContext &c)
{
    FixLowValuePoolAssets(c.db);
}

void NoChange(MigrationContext &) {}

void RenumberTransactionTypes(MigrationContext &c)
{
    CreateTableIfMissing(c.db, QStringLiteral("tblTransactionType"));
    // Every existing row is deleted first, so the table then holds only the numbering given by
    // TransactionTypeRowNumbers.
    c.db.exec(QStringLiteral("DELETE FROM tblTransactionType"));
    Statement insert = c.db.prepareOnce(QStringLiteral("INSERT INTO tblTransactionType VALUES (?, ?)"));
    for (int type : TransactionTypeRowNumbers()) {
        insert.reset();
        insert.bindAll({type, TransactionTypeRowName(type)});
        insert.run();
    }
}

void AddLuxuryCarTaxThresholds(MigrationContext &c)
{
    Database &db = c.db;
    AddColumnIfMissing(db, kTax, QStringLiteral("Tax_LCT_Threshold_E"));
    // Both thresholds are worked out for the start date of the file's financial year. The second
    // argument selects the value for the _E column.
    const Day start = readFileYear(db).finYearStart;
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold = ? WHERE Tax_Type = ?"),
            {LctThreshold(false, start), int(TaxLct)});
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold_E = ? WHERE Tax_Type = ?"),
            {LctThreshold(true, start), int(TaxLct)});
    // This asset column is only added here. No rows are set.
    AddColumnIfMissing(db, kAsset, QStringLiteral("Asset_Fuel_Efficient"));
}

void AddInsurancePolicies(MigrationContext &c)
{
    CreateTableIfMissing(c.db, QStringLiteral("tblPolicy"));
    AddColumnIfMissing(c.db, kAsset, QStringLiteral("Asset_Policy_Seq"));
}

void ResetFullDepreciationLimit(MigrationContext &c)
{
    const FileYear y = readFileYear(c.db);
    // The last day of the year is taken as the day before the same date one year after the year's
    // start.
    const Day lastDay = AddPeriod(PeriodYears, 1, y.finYearStart) - 1;
    c.db.exec(QStringLiteral("UPDATE tblSystem SET System_Full_Depreciation_Limit = ?"),
              {FullDepreciationLimit(lastDay, y.sbe, y.countryIndex)});
}

void AddCarLimits(MigrationContext &c)
{
    AddColumnIfMissing(c.db, kTax, QStringLiteral("Tax_Car_Limit"));
    c.db.exec(QStringLiteral("UPDATE tblTax SET Tax_Car_Limit = ? WHERE Tax_Type = ?"),
              {CarLimit(readFileYear(c.db).finYearStart), int(TaxLct)});
}

void MakeUnratedBuildingsNonDepreciable(MigrationContext &c)
{
    Database &db = c.db;
    // A buildings group becomes non-depreciable on a side that has neither a rate nor a life;
    // a rate or life the user gave the group stays.
    for (const QString &side : {QStringLiteral("Book"), QStringLiteral("Tax")}) {
        // The group is changed only when both its rate and its life are zero on that side.
        db.exec(QStringLiteral("UPDATE tblGroup SET Group_%1_Method = ?, Group_%1_Life = 0, Group_%1_Rate = 0,"
                               " Group_%1_Calculated = 0 WHERE Group_Buildings = 1 AND Group_%1_Rate = 0"
                               " AND Group_%1_Life = 0")
                    .arg(side),
                {int(MethodNonDepreciable)});
        // Assets are then checked separately, on their own rate or life, so they can change even
        // when their group keeps a value.
        makeBuildingAssetsNonDepreciable(db, side);
    }
}

void AddReplacementValues(MigrationContext &c)
{
    AddColumnIfMissing(c.db, kAsset, QStringLiteral("Asset_Replacement_Value"));
}

void AddRateTypes(MigrationContext &c)
{
    Database &db = c.db;
    AddColumnIfMissing(db, kGroup, QStringLiteral("Group_Book_Rate_Type"));
    AddColumnIfMissing(db, kGroup, QStringLiteral("Group_Tax_Rate_Type"));
    const FileYear y = readFileYear(db);
    // Every group gets the same rate type. Life is used when the business is large or the year
    // falls in the SBE era, otherwise Rate.
    const int groupRateType = (y.largeBusiness || SbeEra(y.currentYear, y.lastMonth)) ? RateTypeLife : RateTypeRate;
    db.exec(QStringLiteral("UPDATE tblGroup SET Group_Book_Rate_Type = ?, Group_Tax_Rate_Type = ?"),
            {groupRateType, groupRateType});

    AddColumnIfMissing(db, kAsset, QStringLiteral("Asset_Book_Rate_Type"));
    AddColumnIfMissing(db, kAsset, QStringLiteral("Asset_Tax_Rate_Type"));
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_Rate_Type = ?, Asset_Tax_Rate_Type = ? WHERE Asset_Use_Rate = 1"),
            {int(RateTypeRate), int(RateTypeRate)});
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_Rate_Type = ?, Asset_Tax_Rate_Type = ? WHERE Asset_Use_Rate = 0"),
            {int(RateTypeLife), int(RateTypeLife)});

    AddColumnIfMissing(db, QStringLiteral("tblLife"), QStringLiteral("Life_Rate"));
    struct LifeRate
    {
        std::int64_t seq;
        double rate;
    };
    QList<LifeRate> rates;
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT a.Asset_Book_Depreciation_Method, a.Asset_Tax_Depreciation_Method, l.Life_Seq, l.Life_Book_Tax,"
        " l.Life_Effective, l.Life_Years FROM tblLife l INNER JOIN tblAsset a ON l.Life_Asset_Seq = a.Asset_Seq"));
    while (q.next()) {
        // A nonzero Life_Book_Tax takes the asset's tax method (column 1); otherwise its book
        // method (column 0) is used.
        const int method = int(q.toInt(3) != 0 ? q.toInt(1) : q.toInt(0));
        rates << LifeRate{q.toInt(2), RateFromEffectiveLife(method, q.toReal(5), q.toDay(4))};
    }
    Statement update = db.prepareOnce(QStringLiteral("UPDATE tblLife SET Life_Rate = ? WHERE Life_Seq = ?"));
    // The rates are worked out in full before any update, so the join query is finished before
    // tblLife is written.
    for (const LifeRate &r : rates) {
        update.reset();
        update.bindAll({r.rate, static_cast<long long>(r.seq)});
        update.run();
    }
}


namespace {

// This is the first half of MendBooksAcrossYears. It resets the profit and loss balances and, in
// files that have been rolled over, puts the balance-sheet difference on one profit and loss
// account.
void carryEarlierYearsProfitAndLoss(Database &db)
{
    // Classes above Equity (3) are the profit and loss accounts.
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_Balance_Book = 0, Account_Balance_Tax = 0 WHERE Account_Class > 3"));
    // In a file that has never been rolled over, the profit and loss balances stay at 0.
    if (db.ScalarInt(QStringLiteral("SELECT System_Rolled FROM tblSystem")) == 0)
        return;
    // The profit and loss the rollovers left out is what leaves the brought-forward balances
    // of the balance-sheet accounts unbalanced; it goes to the default depreciation expense
    // account (type 7), or the first profit and loss account when that is not one.
    std::int64_t account = db.ScalarInt(QStringLiteral(
        "SELECT Account_Seq FROM tblAccount WHERE Account_Type = 7 AND Account_Default = 1 AND Account_Class > 3"));
    if (account == 0)
        account = db.ScalarInt(QStringLiteral("SELECT MIN(Account_Seq) FROM tblAccount WHERE Account_Class > 3"));
    if (account == 0)
        return;
    // The chosen account has a class above 3 and was zeroed above, so it is not in the sum. For
    // example, balance-sheet book balances summing to 500 give it -500, and all the book balances
    // then total 0.
    db.exec(QStringLiteral("UPDATE tblAccount SET"
                           " Account_Balance_Book = -(SELECT COALESCE(SUM(Account_Balance_Book), 0) FROM tblAccount WHERE Account_Class <= 3),"
                           " Account_Balance_Tax = -(SELECT COALESCE(SUM(Account_Balance_Tax), 0) FROM tblAccount WHERE Account_Class <= 3)"
                           " WHERE Account_Seq = ?"),
            {static_cast<long long>(account)});
}

// An SBE pool asset taken on from an earlier year had this year's depreciation on its opening
// balance in the pool ledger but not in the journal; it is posted as the asset's save now posts
// it, on the year's first day, to the accounts of the transaction's own depreciation lines.
void postThisYearsPoolDepreciation(Database &db)
{
    const FileYear year = readFileYear(db);
    struct Missing
    {
        std::int64_t transaction;
        Money amount;
        std::int64_t expense;
        std::int64_t pool;
    };
    std::vector<Missing> missing;
    {
        // For each transaction, the debit and credit accounts are taken from its first book-tax 1
        // depreciation line on that side. The NOT EXISTS test skips a transaction that already has
        // a line on the year's first day, so running this again does not post twice.
        Statement q = db.prepare(QStringLiteral(
            "SELECT pj.PoolJournal_Transaction_Seq, SUM(pj.PoolJournal_Depreciation),"
            " (SELECT j.Journal_Account_Seq FROM tblJournal j WHERE j.Journal_Transaction_Seq = pj.PoolJournal_Transaction_Seq"
            "   AND j.Journal_Book_Tax = 1 AND j.Journal_Depreciation = 1 AND j.Journal_DR > 0 ORDER BY j.Journal_Seq LIMIT 1),"
            " (SELECT j.Journal_Account_Seq FROM tblJournal j WHERE j.Journal_Transaction_Seq = pj.PoolJournal_Transaction_Seq"
            "   AND j.Journal_Book_Tax = 1 AND j.Journal_Depreciation = 1 AND j.Journal_CR > 0 ORDER BY j.Journal_Seq LIMIT 1)"
            " FROM tblPoolJournal pj INNER JOIN tblTransaction t ON t.Transaction_Seq = pj.PoolJournal_Transaction_Seq"
            " WHERE t.Transaction_Type IN (11, 12) AND pj.PoolJournal_Fin_Year = ?1 AND t.Transaction_Date < ?2"
            " AND NOT EXISTS (SELECT 1 FROM tblJournal j WHERE j.Journal_Transaction_Seq = pj.PoolJournal_Transaction_Seq"
            "   AND j.Journal_Book_Tax = 1 AND j.Journal_Date = ?2)"
            " GROUP BY pj.PoolJournal_Transaction_Seq HAVING SUM(pj.PoolJournal_Depreciation) <> 0"));
        q.bindAll({year.currentYear, year.finYearStart});
        while (q.next()) {
            // A transaction that lacks either a debit or a credit depreciation line is skipped,
            // because there is no account to post to.
            if (!q.isNull(2) && !q.isNull(3))
                missing.push_back({q.toInt(0), q.toMoney(1), q.toInt(2), q.toInt(3)});
        }
    }
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date,"
        " Journal_Divider, Journal_Depreciation, Journal_Book_Tax) VALUES (?, ?, ?, ?, ?, ?, 1, 1)"));
    for (const Missing &m : missing) {
        // A negative amount (an asset taken out) goes the other way round.
        const bool out = m.amount < Money();
        const Money amount = out ? -m.amount : m.amount;
        const std::int64_t debit = out ? m.pool : m.expense;
        const std::int64_t credit = out ? m.expense : m.pool;
        for (const auto &[account, dr, cr, divider] :
             {std::tuple{debit, amount, Money(), true}, std::tuple{credit, Money(), amount, false}}) {
            insert.reset();
            insert.bindAll({static_cast<long long>(m.transaction), static_cast<long long>(account), dr, cr,
                            year.finYearStart, divider});
            insert.run();
        }
    }
}

} // namespace

void MendBooksAcrossYears(MigrationContext &c)
{
    // Profit and loss is carried before the pool depreciation is posted. The carry only changes
    // tblAccount balances, and the posting only adds tblJournal lines.
    carryEarlierYearsProfitAndLoss(c.db);
    postThisYearsPoolDepreciation(c.db);
}

void AddLedgerCodes(MigrationContext &c)
{
    AddColumnIfMissing(c.db, QStringLiteral("tblAccount"), QStringLiteral("Account_Ledger_Code"));
    AddColumnIfMissing(c.db, QStringLiteral("tblAccount"), QStringLiteral("Account_Tax_Rate"));
    // Only accounts whose tax rate is null or empty get the default. Rates that are already set
    // stay as they are.
    c.db.exec(QStringLiteral("UPDATE tblAccount SET Account_Tax_Rate = ? WHERE IFNULL(Account_Tax_Rate, '') = ''"),
              {QString::fromUtf16(kDefaultLedgerTaxRate)});
}

} // namespace fx
