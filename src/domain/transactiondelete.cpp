/*
 * Deletes a posted transaction in three steps: LoadPostedTransaction reads the transaction row
 * together with the facts about its asset, TransactionDeleteRefusal decides whether the delete may
 * go ahead, and UndoTransaction reverses the posting type by type. UndoTransaction works by
 * removing the rows keyed on the transaction's Seq and putting back the asset columns and
 * asset-list marks that the posting changed. It then rebuilds the current year of any pool
 * involved and re-checks each touched asset for editing. The helpers in the anonymous namespace
 * each run one statement against the caller's open unit of work.
 */
#include "domain/transactiondelete.h"

#include "ledger/balancing.h"
#include "pools/pools.h"
#include "register/assetlist.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/openfilestate.h"

#include <stdexcept>

namespace fx {
namespace {

// The rows a posting keyed on the transaction: J, H, T and P.
void deleteJournal(Database &db, std::int64_t key)
{
    db.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Transaction_Seq = ?"), {key});
}

void deleteHistory(Database &db, std::int64_t key)
{
    db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Transaction_Seq = ?"), {key});
}

void deleteRow(Database &db, std::int64_t key)
{
    db.exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Seq = ?"), {key});
}

void deletePoolJournal(Database &db, std::int64_t key)
{
    db.exec(QStringLiteral("DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = ?"), {key});
}

// Zeroes the sale flag, amount and date, then clears the sold mark in the asset list, so both the
// table and the list show the asset as unsold again.
void unsell(Database &db, std::int64_t assetSeq)
{
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 0, Asset_Sale_Amount = 0, Asset_Date_Sold = 0 WHERE Asset_Seq = ?"),
            {assetSeq});
    ClearAssetListSold(db, assetSeq);
}

void takeBackSecondElement(Database &db, const PostedTransaction &t)
{
    // Subtracts exactly what this transaction added, using Transaction_SEC_Value as loaded into
    // t.secValue.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_SEC_YTD = Asset_SEC_YTD - ? WHERE Asset_Seq = ?"),
            {t.secValue, t.assetSeq});
}

// The latest revaluation left in the year becomes the asset's last one again; without one
// the asset has none.
void restoreLastRevaluation(Database &db, std::int64_t assetSeq)
{
    // Ties on date go to the higher Seq. For example, with two revaluations on the same day at Seq
    // 10 and Seq 12, deleting 12 leaves 10 as the last one. UndoTransaction calls this after
    // deleteRow, so the revaluation being deleted is no longer found.
    Statement s = db.prepare(QStringLiteral("SELECT Transaction_Revalue, Transaction_Date FROM tblTransaction"
                                            " WHERE Transaction_Asset_Seq = ? AND Transaction_Type = ?"
                                            " ORDER BY Transaction_Date DESC, Transaction_Seq DESC LIMIT 1"));
    s.bindAll({assetSeq, int(TranRevalue)});
    // When no revaluation is left, these stay default-constructed and are written as they are.
    Money value;
    Day date;
    if (s.next()) {
        value = s.toMoney(0);
        date = s.toDay(1);
    }
    s.reset();
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Last_Revalue = ?, Asset_Last_Revalue_Date = ? WHERE Asset_Seq = ?"),
            {value, date, assetSeq});
}

// An unrolled asset whose transactions are again only those its own save posts (the
// acquisition and its pool assignment) can have its financial details edited again, unless it
// still holds an offset of another disposal's balancing charge (a new save would drop it).
void unlockWhenOnlyAcquisitionLeft(Database &db, std::int64_t assetSeq)
{
    // A rolled asset stays locked whatever transactions remain.
    const bool rolled =
        db.ScalarInt(QStringLiteral("SELECT Asset_Rolled FROM tblAsset WHERE Asset_Seq = ?"), {assetSeq}) != 0;
    if (rolled || AssetReceivedBalancingCharge(db, assetSeq))
        return;
    // This runs after the deletes, so the removed transaction is no longer counted. The
    // acquisition and the four pool assignments are ignored, even though a low-value pool
    // assignment can itself be deleted.
    const std::int64_t others = db.ScalarInt(
        QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"
                       " AND Transaction_Type NOT IN (?, ?, ?, ?, ?)"),
        {assetSeq, int(TranAcquisition), int(TranAssignLowValuePool), int(TranAssignGeneralPool),
         int(TranAssignLongLifePool), int(TranAssignSoftwarePool)});
    // This only ever sets the flag; it never clears Asset_Can_Edit.
    if (others == 0)
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Can_Edit = 1 WHERE Asset_Seq = ?"), {assetSeq});
}

} // namespace

std::optional<PostedTransaction> LoadPostedTransaction(Database &db, std::int64_t key)
{
    // The LEFT JOIN still returns the transaction when its asset row is missing. std::nullopt is
    // returned only when no transaction has this key.
    Statement s = db.prepare(QStringLiteral(
        "SELECT t.Transaction_Seq, t.Transaction_Asset_Seq, t.Transaction_Type, t.Transaction_Date, t.Transaction_SEC_Value,"
        " a.Asset_Date_Acquired, a.Asset_Pool_Type, a.Asset_Rolled"
        " FROM tblTransaction t LEFT JOIN tblAsset a ON a.Asset_Seq = t.Transaction_Asset_Seq WHERE t.Transaction_Seq = ?"));
    s.bind(1, key);
    if (!s.next())
        return std::nullopt;
    PostedTransaction t;
    t.key = s.toInt(0);
    t.assetSeq = s.toInt(1);
    t.type = int(s.toInt(2));
    t.date = s.toDay(3);
    t.secValue = s.toMoney(4);
    t.assetAcquired = s.toDay(5);
    t.assetPoolType = int(s.toInt(6));
    t.assetRolled = s.toBool(7);
    return t;
}

bool TransactionTypeCanBeDeleted(int type)
{
    // These are the same fourteen types that UndoTransaction's switch handles. Acquisitions and
    // every pool assignment other than low-value are left out.
    switch (type) {
    case TranAssignLowValuePool:
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled:
    case TranWriteOff:
    case TranRevalue:
    case TranBalancingCharge:
    case TranSecondElement:
    case TranSecondElementPooled:
    case TranChangePrivateUse:
    case TranAdjustment:
    case TranPoolAdjustment:
        return true;
    default:
        return false;
    }
}

QString TransactionDeleteRefusal(Database &db, const OpenFileState &state, const PostedTransaction &t)
{
    if (t.type == TranAcquisition)
        return QStringLiteral("Cannot delete Asset Aquisitions.");
    if (t.date < state.FinYearStart || t.date > state.FinYearEnd)
        return QStringLiteral("Only current year transactions can be deleted.");
    // Only a higher Seq dated on or after this date blocks the delete. For example, when deleting
    // Seq 40 dated 10 March, Seq 41 dated 1 March does not block it, but Seq 42 dated 10 March
    // does.
    const std::int64_t later = db.ScalarInt(
        QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Asset_Seq = ?"
                       " AND (Transaction_Date >= ?) AND (Transaction_Seq > ?)"),
        {t.assetSeq, t.date, t.key});
    if (later != 0)
        return QStringLiteral("There are transactions that occured after this transaction. Only the last transaction can"
                              " be deleted.");
    // A low-value pool assignment of an asset acquired in the current year is refused, even though
    // the type can otherwise be undone.
    if (t.type == TranAssignLowValuePool && t.assetAcquired >= state.FinYearStart)
        return QStringLiteral("This transaction cannot be deleted");
    // An SBE or software pool assignment is posted by the asset's own save, and a pool's
    // private-use adjustment by the year end; neither can be undone on its own here.
    if (!TransactionTypeCanBeDeleted(t.type))
        return QStringLiteral("A \"%1\" transaction cannot be deleted.").arg(TransactionTypeName(t.type));
    return QString();
}

QString ConfirmTransactionDeleteText()
{
    return QStringLiteral("Are you sure you want to delete this Transaction?");
}

std::vector<std::int64_t> UndoTransaction(Database &db, const OpenFileState &state, const PostedTransaction &t)
{
    const std::int64_t key = t.key;
    const std::int64_t asset = t.assetSeq;
    const int year = state.CurrentYear;
    // Starts with the transaction's own asset; a disposal appends its replacement assets below.
    std::vector<std::int64_t> touched{asset};
    switch (t.type) {
    case TranAssignLowValuePool:
        // Puts the asset back outside the pool, setting the tax depreciation method to 0.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 0, Asset_Date_Pooled = 0, Asset_Amount_Pooled = 0,"
                               " Asset_Tax_Depreciation_Method = 0 WHERE Asset_Seq = ?"),
                {asset});
        ClearAssetListPooled(db, asset);
        deletePoolJournal(db, key);
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        // The pool is rebuilt after its journal and transaction rows are gone, so the rebuilt year
        // leaves them out. The same order applies in each pooled case.
        RebuildPoolYear(db, year, PoolLowValue);
        break;
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal: {
        unsell(db, asset);
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        // Runs after the transaction row is deleted. The replacement assets it returns are added
        // to touched so that each of them gets the unlock check.
        const std::vector<std::int64_t> replacements = DeleteDisposalBalancing(db, key, asset);
        touched.insert(touched.end(), replacements.begin(), replacements.end());
        break;
    }
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled:
        unsell(db, asset);
        deletePoolJournal(db, key);
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        // The pool comes from the asset's Asset_Pool_Type as loaded, not from the transaction
        // type.
        RebuildPoolYear(db, year, t.assetPoolType);
        break;
    case TranWriteOff:
        // Clears the write-off marks; Asset_Sale_Amount is left as it is.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 0, Asset_Written_Off = 0, Asset_Retain = 0,"
                               " Asset_Date_Sold = 0 WHERE Asset_Seq = ?"),
                {asset});
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        ClearAssetListWrittenOff(db, asset);
        break;
    case TranRevalue:
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        restoreLastRevaluation(db, asset);
        break;
    case TranBalancingCharge:
        deleteRow(db, key);
        deleteJournal(db, key);
        deleteHistory(db, key);
        DeleteBalancingChargeRows(db, key);
        break;
    case TranSecondElement:
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        takeBackSecondElement(db, t);
        break;
    case TranSecondElementPooled:
        deleteJournal(db, key);
        deleteHistory(db, key);
        deletePoolJournal(db, key);
        deleteRow(db, key);
        takeBackSecondElement(db, t);
        RebuildPoolYear(db, year, t.assetPoolType);
        break;
    case TranChangePrivateUse:
        // Removes only the private-use entry that starts at the beginning of the current financial
        // year.
        db.exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ? AND PrivateUse_From = ?"),
                {asset, state.FinYearStart});
        // The latest private use left in the list, or the one in force before the change.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Private_Use = COALESCE((SELECT PrivateUse_Private_Use"
                               " FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ? ORDER BY PrivateUse_From DESC LIMIT 1),"
                               " (SELECT Transaction_Private_Use_Current FROM tblTransaction WHERE Transaction_Seq = ?),"
                               " Asset_Private_Use) WHERE Asset_Seq = ?"),
                {asset, key, asset});
        deleteJournal(db, key);
        deleteHistory(db, key);
        deleteRow(db, key);
        deletePoolJournal(db, key);
        RebuildPoolYear(db, year, t.assetPoolType);
        break;
    case TranAdjustment:
        deleteJournal(db, key);
        deleteHistory(db, key);
        // Reads the row before deleteRow removes it. For example, with SEC_OAV 1000 and
        // SEC_New_OAV 1200, Asset_Adjustment_YTD drops by 200.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Adjustment_YTD = Asset_Adjustment_YTD - (SELECT"
                               " Transaction_SEC_New_OAV - Transaction_SEC_OAV FROM tblTransaction WHERE Transaction_Seq = ?)"
                               " WHERE Asset_Seq = ?"),
                {key, asset});
        deleteRow(db, key);
        break;
    case TranPoolAdjustment:
        deleteRow(db, key);
        deletePoolJournal(db, key);
        deleteJournal(db, key);
        deleteHistory(db, key);
        RebuildPoolYear(db, year, t.assetPoolType);
        break;
    default:
        // Reached only for types that TransactionTypeCanBeDeleted rejects. Because the caller's
        // unit of work receives the exception, the statements already run in this call do not
        // stay.
        throw std::logic_error("a transaction of this type cannot be undone");
    }
    // Runs once every delete is done, so the count of remaining transactions is final for each
    // touched asset.
    for (const std::int64_t a : touched)
        unlockWhenOnlyAcquisitionLeft(db, a);
    return touched;
}

} // namespace fx
