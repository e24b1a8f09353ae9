// Last part of every conversion: the asset history cleaned up as the new structure reads it,
// and the version.
#include "stsconvert/conversionparts.h"

#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionfile.h"

namespace fx {
namespace {

// Casts a 64-bit key to long long for the parameter lists passed to exec and ScalarInt.
long long key(std::int64_t k)
{
    return static_cast<long long>(k);
}

// Full-depreciation assets carry no "Depreciation to" amounts on the tax side.
void clearFullDepreciationYears(Database &db)
{
    // Zeroes only lines with History_Transaction_Seq = -1 whose description contains "Depreciation
    // to ", and only for assets with tax method 3; History_Book is left as it stands. The delete
    // that follows in CleanUpHistory then removes any of these lines whose book amount is also
    // zero.
    db.exec(QStringLiteral("UPDATE tblHistory SET History_Notional = 0, History_Actual = 0, History_Reduction = 0"
                           " WHERE History_Transaction_Seq = -1 AND InStr(History_Description, 'Depreciation to ') > 0"
                           " AND History_Asset_Seq IN (SELECT Asset_Seq FROM tblAsset WHERE Asset_Tax_Depreciation_Method = 3)"));
}

// Every fully depreciated asset has its line of full depreciation at purchase.
void addFullDepreciationLines(Database &db)
{
    struct Row
    {
        std::int64_t seq;
        Day acquired;
        Money cost;
        bool book, tax;
    };
    std::vector<Row> rows;
    // Picks assets with book or tax method 3 that lack a line described "Full Depreciation at
    // Purchase". The two comparisons in the select list come back as 1 or 0 and are read as the
    // book and tax flags.
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT a.Asset_Seq, a.Asset_Date_Acquired, a.Asset_Cost, a.Asset_Book_Depreciation_Method = 3,"
        " a.Asset_Tax_Depreciation_Method = 3 FROM tblAsset a WHERE (a.Asset_Book_Depreciation_Method = 3"
        " OR a.Asset_Tax_Depreciation_Method = 3) AND NOT EXISTS (SELECT 1 FROM tblHistory h"
        " WHERE h.History_Asset_Seq = a.Asset_Seq AND h.History_Description = 'Full Depreciation at Purchase')"));
    // All rows are gathered before any insert, so no insert into tblHistory runs while q is still
    // stepping over a query that reads tblHistory.
    while (q.next())
        rows.push_back({q.toInt(0), q.toDay(1), q.toMoney(2), q.toBool(3), q.toBool(4)});
    for (const Row &r : rows) {
        const Money cost = RoundToCents(r.cost);
        // A side whose method is not 3 gets zero. E.g. cost 500 with only the tax method 3 gives
        // book 0 and -500 in notional, actual and reduction.
        const Money book = r.book ? -cost : Money();
        const Money tax = r.tax ? -cost : Money();
        db.exec(QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Date, History_Description, History_Book,"
                               " History_Notional, History_Actual, History_Reduction) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {key(r.seq), r.acquired, QStringLiteral("Full Depn at Purchase"), book, tax, tax, tax});
    }
}

// A revalued asset that was then disposed of or written off: the book depreciation line of
// the disposal takes the difference between the revalued amount and the written-down value.
void settleRevaluedDisposals(Database &db)
{
    struct Revaluation
    {
        std::int64_t asset;
        Money revalue;
    };
    std::vector<Revaluation> revaluations;
    // Revaluations are taken in transaction order. Each is matched below to the earliest type 3 or
    // 6 transaction of the same asset.
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT Transaction_Asset_Seq, Transaction_Revalue FROM tblTransaction WHERE Transaction_Type = 7"
        " ORDER BY Transaction_Seq"));
    while (q.next())
        revaluations.push_back({q.toInt(0), q.toMoney(1)});
    for (const Revaluation &r : revaluations) {
        Statement d = db.prepareOnce(QStringLiteral(
            "SELECT Transaction_Seq, Transaction_Date, Transaction_Book_WDV FROM tblTransaction"
            " WHERE Transaction_Type IN (3, 6) AND Transaction_Asset_Seq = ? ORDER BY Transaction_Seq LIMIT 1"));
        d.bind(1, key(r.asset));
        // A revalued asset with no type 3 or 6 transaction is left alone.
        if (!d.next())
            continue;
        const std::int64_t disposal = d.toInt(0);
        const Day date = d.toDay(1);
        // E.g. revalued to 10,000 with a book WDV of 7,500 on that transaction gives gain 2,500,
        // written below as History_Book -2,500.
        const Money gain = r.revalue - d.toMoney(2);
        // Finds the first line of that transaction described "Depreciation To " followed by the
        // date as Day::toString gives it. The code takes 0 to mean no such line.
        const std::int64_t line = db.ScalarInt(
            QStringLiteral("SELECT History_Seq FROM tblHistory WHERE History_Transaction_Seq = ? AND History_Description = ?"
                           " ORDER BY History_Seq LIMIT 1"),
            {key(disposal), QStringLiteral("Depreciation To ") + date.toString()});
        // An asset revalued more than once is updated once per revaluation against the same
        // transaction, so the amount from the last revaluation by Transaction_Seq is the one that
        // stays.
        if (line != 0)
            db.exec(QStringLiteral("UPDATE tblHistory SET History_Book = ? WHERE History_Seq = ?"), {-gain, key(line)});
    }
}

// A balancing charge written twice (once by its transaction, once by the year end) keeps
// the transaction's line.
void removeDuplicateBalancingLines(Database &db)
{
    struct Line
    {
        std::int64_t asset;
        Money book, notional, actual;
    };
    std::vector<Line> lines;
    // Lines made by a transaction (History_Transaction_Seq > 0) are collected first so the deletes
    // do not run while q reads the same table.
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT History_Asset_Seq, History_Book, History_Notional, History_Actual FROM tblHistory"
        " WHERE History_Transaction_Seq > 0 AND History_Description = 'Balancing Charge'"));
    while (q.next())
        lines.push_back({q.toInt(0), q.toMoney(1), q.toMoney(2), q.toMoney(3)});
    // Deletes a year-end line (History_Transaction_Seq < 0) only when its asset, book, notional
    // and actual all equal a collected line's. History_Reduction is not compared, and every
    // matching year-end line of that asset is removed.
    for (const Line &l : lines)
        db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Asset_Seq = ? AND History_Description = 'Balancing Charge'"
                               " AND History_Transaction_Seq < 0 AND History_Book = ? AND History_Notional = ?"
                               " AND History_Actual = ?"),
                {key(l.asset), l.book, l.notional, l.actual});
}

} // namespace

// Runs six steps in a fixed order, reporting each to c.detail as step n of 6. Zeroing the
// full-depreciation year lines comes before the delete of all-zero lines so that delete removes
// them. The full-depreciation lines are added after it, so the line of a zero-cost asset, with
// every amount zero, is not deleted.
void CleanUpHistory(ConversionContext &c)
{
    Database &db = c.db;
    clearFullDepreciationYears(db);
    c.detail(1, 6);
    db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Book = 0 AND History_Notional = 0 AND History_Actual = 0"
                           " AND History_Reduction = 0"));
    c.detail(2, 6);
    addFullDepreciationLines(db);
    c.detail(3, 6);
    settleRevaluedDisposals(db);
    c.detail(4, 6);
    removeDuplicateBalancingLines(db);
    c.detail(5, 6);
    // The version is stored as Money built from its raw value, the form ReadDataVersion reads back
    // with raw().
    db.exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {Money::fromRaw(kConvertedDataVersion)});
    // Resets these four choices to 0 in every tblSystem row.
    db.exec(QStringLiteral("UPDATE tblSystem SET System_To_Do_List = 0, System_Asset_Inquiry = 0, System_Graphs = 0,"
                           " System_Reports_Item = 0"));
    c.detail(6, 6);
}

} // namespace fx
