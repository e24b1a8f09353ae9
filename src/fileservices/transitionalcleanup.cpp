/*
 * Undoes an asset's transactions from a given day. RemoveLaterTransactions reads the qualifying
 * transactions into a list first, then walks that list newest first. For each type it resets the
 * asset columns that type set, deletes its rows through deleteRows and, for pooled types, rebuilds
 * that pool's current-year ledger. Disposals also call removeBalancingOffsets for the charges they
 * left on other assets, and the whole pass runs inside one unit of work.
 */
#include "fileservices/transitionalcleanup.h"

#include "pools/pools.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/money.h"

#include <QList>

namespace fx {
namespace {

using Key = long long;

// Runs each statement in the order given, with the transaction's sequence as its one parameter, so
// the order of the list is the order in which rows are deleted.
void deleteRows(Database &db, std::initializer_list<const char *> tables, std::int64_t transaction)
{
    for (const char *statement : tables)
        db.exec(QString::fromLatin1(statement), {Key(transaction)});
}

// Each statement deletes by one transaction sequence; each case below picks the ones its type
// needs.
constexpr const char *kJournal = "DELETE FROM tblJournal WHERE Journal_Transaction_Seq = ?";
constexpr const char *kPoolJournal = "DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = ?";
constexpr const char *kHistory = "DELETE FROM tblHistory WHERE History_Transaction_Seq = ?";
constexpr const char *kBalance = "DELETE FROM tblBalance WHERE Balance_Transaction_Seq = ?";
constexpr const char *kTransaction = "DELETE FROM tblTransaction WHERE Transaction_Seq = ?";

// One transaction as read before any change, so the undo works from the values it was recorded
// with.
struct Listed
{
    std::int64_t seq = 0;
    int type = 0;
    Money secondElement;
    Money adjustment; // new less old adjustable value
    int poolType = 0;
    bool rolled = false;
};

// The SET text is spliced into the statement and only the asset sequence is bound; every call here
// passes a fixed literal.
void setAsset(Database &db, const QString &sets, std::int64_t asset)
{
    db.exec(QStringLiteral("UPDATE tblAsset SET ") + sets + QStringLiteral(" WHERE Asset_Seq = ?"), {Key(asset)});
}

// Reads and then writes, so the amount is added to the stored value: an Asset_SEC_YTD of 500 with
// a second element of 120, passed as -120, becomes 380.
void addToColumn(Database &db, const QString &column, Money amount, std::int64_t asset)
{
    const Money now = db.ScalarAmount(QStringLiteral("SELECT %1 FROM tblAsset WHERE Asset_Seq = ?").arg(column), {Key(asset)});
    db.exec(QStringLiteral("UPDATE tblAsset SET %1 = ? WHERE Asset_Seq = ?").arg(column), {now + amount, Key(asset)});
}

// The balancing charges a disposal left on other assets go with it.
void removeBalancingOffsets(Database &db, std::int64_t soldAsset)
{
    // The pairs are read in full before anything is deleted, so no row changes while the select
    // still steps through tblBalance.
    QList<std::pair<std::int64_t, std::int64_t>> lines;
    Statement q = db.prepareOnce(
        QStringLiteral("SELECT Balance_Transaction_Seq, Balance_Asset_Seq FROM tblBalance WHERE Balance_Sold_Seq = ?"));
    q.bind(1, Key(soldAsset));
    while (q.next())
        lines.append({q.toInt(0), q.toInt(1)});
    for (const auto &[transaction, asset] : lines) {
        deleteRows(db, {kTransaction, kJournal, kHistory}, transaction);
        // The asset the charge reduced is depreciated afresh at its next run.
        setAsset(db, QStringLiteral("Asset_WDV_Book_Date = 0, Asset_WDV_Tax_Date = 0"), asset);
    }
    // The balance lines themselves go last, once every charge they point to is gone.
    db.exec(QStringLiteral("DELETE FROM tblBalance WHERE Balance_Sold_Seq = ?"), {Key(soldAsset)});
}

} // namespace

Day TransitionalCutOff()
{
    return Day::fromYmd(2006, 5, 10);
}

int RemoveLaterTransactions(Database &db, std::int64_t asset, Day from)
{
    return InUnitOfWork(db, [&] {
        // Read once: the current year feeds every pool rebuild below, and the year start picks the
        // private-use row to drop.
        const int currentYear = int(db.ScalarInt(QStringLiteral("SELECT System_Current_Year FROM tblSystem")));
        const Day yearStart = db.ScalarDate(QStringLiteral("SELECT System_Fin_Year_Start FROM tblSystem"));

        QList<Listed> listed;
        // Newest first by date, then by the higher sequence on the same day, so the last change is
        // taken back before the ones it followed.
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT t.Transaction_Seq, t.Transaction_Type, t.Transaction_SEC_Value, t.Transaction_SEC_New_OAV,"
            " t.Transaction_SEC_OAV, a.Asset_Pool_Type, a.Asset_Rolled"
            " FROM tblTransaction t INNER JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
            " WHERE t.Transaction_Type > 1 AND a.Asset_Seq = ? AND t.Transaction_Date >= ?"
            " ORDER BY t.Transaction_Date DESC, t.Transaction_Seq DESC"));
        q.bindAll({Key(asset), from});
        while (q.next())
            listed << Listed{q.toInt(0), int(q.toInt(1)), q.toMoney(2), q.toMoney(3) - q.toMoney(4), int(q.toInt(5)),
                             q.toBool(6)};

        // The asset list is rebuilt from the assets when the file loads, so only the assets change here.
        for (const Listed &t : listed) {
            switch (t.type) {
            case TranAssignLowValuePool:
                setAsset(db,
                         QStringLiteral("Asset_Pooled = 0, Asset_Date_Pooled = 0, Asset_Amount_Pooled = 0,"
                                        " Asset_Tax_Depreciation_Method = 0"),
                         asset);
                deleteRows(db, {kPoolJournal, kJournal, kHistory, kTransaction}, t.seq);
                // The low-value pool is named outright here, while the other pooled cases rebuild
                // t.poolType.
                RebuildPoolYear(db, currentYear, PoolLowValue);
                break;
            case TranVoluntaryDisposal:
            case TranInvoluntaryDisposal:
                setAsset(db, QStringLiteral("Asset_Sold = 0, Asset_Sale_Amount = 0, Asset_Date_Sold = 0"), asset);
                // This transaction's balance rows go with it; removeBalancingOffsets then clears
                // the charges this asset's sale put on other assets.
                deleteRows(db, {kJournal, kBalance, kHistory, kTransaction}, t.seq);
                removeBalancingOffsets(db, asset);
                break;
            case TranDisposalLowValuePooled:
            case TranDisposalGeneralPooled:
            case TranDisposalLongLifePooled:
                setAsset(db, QStringLiteral("Asset_Sold = 0, Asset_Date_Sold = 0, Asset_Sale_Amount = 0"), asset);
                deleteRows(db, {kPoolJournal, kJournal, kHistory, kTransaction}, t.seq);
                RebuildPoolYear(db, currentYear, t.poolType);
                break;
            case TranWriteOff:
                setAsset(db, QStringLiteral("Asset_Sold = 0, Asset_Written_Off = 0, Asset_Retain = 0, Asset_Date_Sold = 0"),
                         asset);
                deleteRows(db, {kJournal, kHistory, kTransaction}, t.seq);
                break;
            case TranRevalue:
                deleteRows(db, {kJournal, kHistory, kTransaction}, t.seq);
                setAsset(db, QStringLiteral("Asset_Last_Revalue_Date = 0, Asset_Last_Revalue = 0"), asset);
                break;
            case TranBalancingCharge:
                // Only this charge's rows go; no asset column is reset.
                deleteRows(db, {kTransaction, kJournal, kHistory, kBalance}, t.seq);
                break;
            case TranSecondElement:
                deleteRows(db, {kJournal, kHistory, kTransaction}, t.seq);
                addToColumn(db, QStringLiteral("Asset_SEC_YTD"), -t.secondElement, asset);
                break;
            case TranSecondElementPooled:
                deleteRows(db, {kJournal, kHistory, kPoolJournal, kTransaction}, t.seq);
                addToColumn(db, QStringLiteral("Asset_SEC_YTD"), -t.secondElement, asset);
                RebuildPoolYear(db, currentYear, t.poolType);
                break;
            case TranChangePrivateUse: {
                // Only the private-use row starting at the financial year start is dropped. The
                // asset then takes the newest remaining row's private use, or 0 when none is left.
                db.exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ? AND PrivateUse_From = ?"),
                        {Key(asset), yearStart});
                deleteRows(db, {kJournal, kHistory, kTransaction, kPoolJournal}, t.seq);
                RebuildPoolYear(db, currentYear, t.poolType);
                Statement latest = db.prepareOnce(QStringLiteral(
                    "SELECT PrivateUse_Private_Use FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ?"
                    " ORDER BY PrivateUse_From DESC LIMIT 1"));
                latest.bind(1, Key(asset));
                const double privateUse = latest.next() ? latest.toReal(0) : 0.0;
                db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Private_Use = ? WHERE Asset_Seq = ?"),
                        {privateUse, Key(asset)});
                break;
            }
            case TranAdjustment:
                deleteRows(db, {kJournal, kHistory}, t.seq);
                // The difference is taken back: a new adjustable value of 1200 over an old one of
                // 1000 leaves 200, so Asset_Adjustment_YTD drops by 200. The transaction row goes
                // only after this update.
                addToColumn(db, QStringLiteral("Asset_Adjustment_YTD"), -t.adjustment, asset);
                deleteRows(db, {kTransaction}, t.seq);
                break;
            case TranPoolAdjustment:
                deleteRows(db, {kTransaction, kPoolJournal, kJournal, kHistory}, t.seq);
                RebuildPoolYear(db, currentYear, t.poolType);
                break;
            // Types without a rule stay in place but are still counted in the result.
            default:
                break;
            }
        }
        // Every row belongs to the same asset, so the last row's rolled flag stands for the asset.
        const bool rolled = !listed.isEmpty() && listed.back().rolled;
        // Editing reopens only when something was removed, the asset is not rolled and exactly one
        // transaction is left, as with an acquisition whose disposal was undone.
        if (!listed.isEmpty() && !rolled
            && db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"),
                            {Key(asset)})
                   == 1)
            setAsset(db, QStringLiteral("Asset_Can_Edit = 1"), asset);
        return int(listed.size());
    });
}

} // namespace fx
