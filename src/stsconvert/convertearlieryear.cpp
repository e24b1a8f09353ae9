// Part of the conversion for a file whose current year is before the SBE rules: the old
// book row and tax row of each transaction become one row, each journal line keeping its side.
#include "stsconvert/conversionparts.h"

#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionfile.h"

namespace fx {
namespace {

// Casts a row key to long long, the type every key is passed as in the parameter lists below.
long long key(std::int64_t k)
{
    return static_cast<long long>(k);
}

// Copies columns of one row to another of tblTransaction.
void copyFromRow(Database &db, std::int64_t to, std::int64_t from, const QStringList &columns)
{
    // Each column gets its own subquery with its own placeholder, so the parameters hold `from`
    // once per column and then `to` for the outer WHERE: two columns give {from, from, to}. Column
    // names go into the SQL text as given; only the keys are bound.
    QStringList sets;
    for (const QString &c : columns)
        sets << QStringLiteral("%1 = (SELECT s.%1 FROM tblTransaction s WHERE s.Transaction_Seq = ?)").arg(c);
    SqlParams params(std::size_t(columns.size()), SqlParam(key(from)));
    params.push_back(key(to));
    db.exec(QStringLiteral("UPDATE tblTransaction SET %1 WHERE Transaction_Seq = ?").arg(sets.join(u", ")), params);
}

// The parent rows take what the one-row structure keeps on the transaction: the asset's
// acquisition figures and tax code, its pooling, and the tax row's disposal figures.
void fillParentRows(ConversionContext &c)
{
    Database &db = c.db;
    // Parent rows are those whose Transaction_Parent_Seq is their own key; the inner join leaves
    // out transactions without an asset.
    struct Parent
    {
        std::int64_t seq;
        int type;
        std::int64_t asset;
    };
    std::vector<Parent> parents;
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT t.Transaction_Seq, t.Transaction_Type, a.Asset_Seq FROM tblTransaction t"
        " INNER JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
        " WHERE t.Transaction_Seq = t.Transaction_Parent_Seq ORDER BY t.Transaction_Seq"));
    // All parents are read before any is updated, and their count feeds the progress detail.
    while (q.next())
        parents.push_back({q.toInt(0), int(q.toInt(1)), q.toInt(2)});

    // The disposal columns the tax row hands to its parent, eleven in all.
    static const QStringList disposal{
        "Transaction_Tax_Notional", "Transaction_Tax_Actual", "Transaction_Tax_Adjusted_Sale_Amount",
        "Transaction_Tax_Gain_Loss", "Transaction_Tax_Additional_Gain_Loss", "Transaction_Tax_Cost_Base",
        "Transaction_Tax_Adjusted_Additional_Gain", "Transaction_Tax_Assessable_Gain", "Transaction_Tax_Balancing",
        "Transaction_Tax_This_Year_Relief", "Transaction_Tax_Next_Year_Relief"};
    // A write-off takes six of the disposal columns only.
    static const QStringList writeOff{"Transaction_Tax_Notional", "Transaction_Tax_Actual",
                                      "Transaction_Tax_Adjusted_Sale_Amount", "Transaction_Tax_Gain_Loss",
                                      "Transaction_Tax_Adjusted_Additional_Gain", "Transaction_Tax_Assessable_Gain"};
    for (std::size_t i = 0; i < parents.size(); ++i) {
        const Parent &p = parents[i];
        // Progress is one-based, e.g. the third of ten parents reports 3 of 10.
        c.detail(int(i + 1), int(parents.size()));
        switch (p.type) {
        case TranAcquisition:
            // The tax code comes from the asset's tblTax row by Asset_Tax_Seq; with no such row
            // the scalar subquery yields NULL.
            db.exec(QStringLiteral(
                        "UPDATE tblTransaction SET (Transaction_Acq_Tax_Prior_N, Transaction_Acq_Tax_Prior_A,"
                        " Transaction_Acq_Tax_WDV_N, Transaction_Acq_Tax_WDV_A, Transaction_Acq_Cost, Transaction_Tax_Code,"
                        " Transaction_Tax_Inclusive, Transaction_Tax_Amount) = (SELECT a.Asset_Tax_Prior_Notional_Depn,"
                        " a.Asset_Tax_Prior_Actual_Depn, a.Asset_Tax_Notional_OWDV, a.Asset_Tax_Actual_OWDV, a.Asset_Cost,"
                        " (SELECT x.Tax_Code FROM tblTax x WHERE x.Tax_Seq = a.Asset_Tax_Seq), a.Asset_Tax_Inclusive,"
                        " a.Asset_Tax_Value FROM tblAsset a WHERE a.Asset_Seq = ?) WHERE Transaction_Seq = ?"),
                    {key(p.asset), key(p.seq)});
            break;
        case TranAssignLowValuePool:
            // The pooled date is stored as the plain date it is.
            db.exec(QStringLiteral("UPDATE tblTransaction SET (Transaction_Date_Pooled, Transaction_Amount_Pooled) ="
                                   " (SELECT a.Asset_Date_Pooled, a.Asset_Amount_Pooled FROM tblAsset a"
                                   " WHERE a.Asset_Seq = ?) WHERE Transaction_Seq = ?"),
                    {key(p.asset), key(p.seq)});
            break;
        case TranVoluntaryDisposal:
        case TranInvoluntaryDisposal:
        case TranWriteOff: {
            // The lowest-keyed child on the tax side (Transaction_Book_Tax = 1). A result of 0 is
            // taken as no tax row, and a tax row that is the parent itself is skipped, since
            // copying a row onto itself changes nothing.
            const std::int64_t taxRow = db.ScalarInt(QStringLiteral("SELECT Transaction_Seq FROM tblTransaction"
                                                                    " WHERE Transaction_Parent_Seq = ? AND Transaction_Book_Tax = 1"
                                                                    " ORDER BY Transaction_Seq LIMIT 1"),
                                                     {key(p.seq)});
            if (taxRow != 0 && taxRow != p.seq)
                copyFromRow(db, p.seq, taxRow, p.type == TranWriteOff ? writeOff : disposal);
            // A write-off also takes the asset's retain flag.
            if (p.type == TranWriteOff)
                db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Retain = (SELECT a.Asset_Retain FROM tblAsset a"
                                       " WHERE a.Asset_Seq = ?) WHERE Transaction_Seq = ?"),
                        {key(p.asset), key(p.seq)});
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

// Order matters: the new columns come first, journal lines take their side from their own
// transaction row and the parents take the figures of their pair, all while the old pair rows
// still exist; only then are the pairs collapsed and their columns dropped.
void ConvertEarlierYear(ConversionContext &c)
{
    Database &db = c.db;
    c.label(QStringLiteral("Converting Transactions"));
    AddTransactionColumns(db);
    db.exec(QStringLiteral("UPDATE tblJournal SET Journal_Book_Tax = (SELECT t.Transaction_Book_Tax FROM tblTransaction t"
                           " WHERE t.Transaction_Seq = tblJournal.Journal_Transaction_Seq)"
                           " WHERE Journal_Transaction_Seq IN (SELECT Transaction_Seq FROM tblTransaction)"));
    fillParentRows(c);
    // Every pooled asset goes into pool type -1, the type poolInLowValue uses for the low-value
    // pool.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pool_Type = -1 WHERE Asset_Pooled = 1"));
    CollapseTransactionPairs(db);
    DropTransactionPairColumns(db);
    // Assets not rolled and acquired from the year start on lose their opening and prior
    // depreciation figures on both sides.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_Prior_Depn = 0, Asset_Book_OWDV = 0, Asset_Tax_Prior_Depn = 0,"
                           " Asset_Tax_Prior_Notional_Depn = 0, Asset_Tax_Prior_Actual_Depn = 0, Asset_Tax_OWDV = 0,"
                           " Asset_Tax_Notional_OWDV = 0, Asset_Tax_Actual_OWDV = 0 WHERE Asset_Rolled = 0"
                           " AND Asset_Date_Acquired >= ?"),
            {c.values.finYearStart});
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Can_Edit = 1 WHERE Asset_Rolled = 0"));
    // Tax methods 2 and 3 keep no private use.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Private_Use = 0 WHERE Asset_Tax_Depreciation_Method IN (2, 3)"));
}

} // namespace fx
