/*
 * Builds company files for conversion tests and rewrites a current-layout file into the release 24
 * layout. MakeEarlierYearCompany and MakeSbeYearCompany create a file through the posting
 * fixtures, enter assets and return its path, or an empty string if any step fails. MakeRelease24
 * then opens that path and, in one unit of work, splits transactions into book and tax rows and
 * drops the columns, indexes and tables the later layout added. It also removes the accounts that
 * layout brought and stores the given data version. UnbalancedJournalSides reads a file and lists
 * each transaction side whose debits and credits differ.
 */
#include "release24.h"

#include "postingfixture.h"
#include "upgradefixture.h"

#include "migrations/schemachanges.h"
#include "store/database.h"

#include <QtTest>

namespace fx::test {
namespace {

void dropColumns(Database &db, const QString &table, const QStringList &columns)
{
    // Columns already absent are skipped, so one list serves files that lack some of them.
    for (const QString &c : columns) {
        if (TableHasColumn(db, table, c))
            db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, c));
    }
}

// Each transaction with journal lines on both sides becomes a book row and a tax row (the tax
// row carries the lines of the tax side and the tax figures); a transaction with tax lines
// only is a tax row of its own.
void splitTransactionPairs(Database &db)
{
    // Both new columns default to 0, so every existing row starts out as a book row.
    db.exec(QStringLiteral("ALTER TABLE tblTransaction ADD Transaction_Book_Tax INTEGER NOT NULL DEFAULT 0"));
    db.exec(QStringLiteral("ALTER TABLE tblTransaction ADD Transaction_Parent_Seq INTEGER NOT NULL DEFAULT 0"));
    // Each row becomes its own parent. The copies made below are taken after this, so they inherit
    // the original's sequence as their Parent_Seq.
    db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Parent_Seq = Transaction_Seq"));
    QList<std::int64_t> both, taxOnly;
    // The first count is book-side journal lines (Journal_Book_Tax 0), the second is tax-side
    // lines (1).
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT Transaction_Seq, (SELECT COUNT(*) FROM tblJournal WHERE Journal_Transaction_Seq = Transaction_Seq"
        " AND Journal_Book_Tax = 0), (SELECT COUNT(*) FROM tblJournal WHERE Journal_Transaction_Seq = Transaction_Seq"
        " AND Journal_Book_Tax = 1) FROM tblTransaction"));
    // Sequences are gathered before any insert, so the copies made below are never read by this
    // scan. A transaction with only book lines, or with no lines, is in neither list and stays a
    // book row.
    while (q.next()) {
        if (q.toInt(1) > 0 && q.toInt(2) > 0)
            both << q.toInt(0);
        else if (q.toInt(2) > 0)
            taxOnly << q.toInt(0);
    }
    QStringList columns = TableColumns(db, QStringLiteral("tblTransaction"));
    // Transaction_Seq is left out of the copied columns so that each insert gets a fresh sequence.
    columns.removeAll(QStringLiteral("Transaction_Seq"));
    const QString list = columns.join(u", ");
    // These tax figures are zeroed on the original after it is copied, so they survive only on the
    // tax row.
    const QString taxFigures = QStringLiteral(
        "Transaction_Tax_Notional = 0, Transaction_Tax_Actual = 0, Transaction_Tax_Adjusted_Sale_Amount = 0,"
        " Transaction_Tax_Gain_Loss = 0, Transaction_Tax_Cost_Base = 0, Transaction_Tax_Assessable_Gain = 0");
    for (std::int64_t t : both) {
        db.exec(QStringLiteral("INSERT INTO tblTransaction (%1) SELECT %1 FROM tblTransaction WHERE Transaction_Seq = ?").arg(list),
                {static_cast<long long>(t)});
        // Example: transaction 5 has both sides and is copied to, say, row 9. Row 9 is flagged as
        // tax, takes the tax-side journal lines of 5 and keeps Parent_Seq 5, while row 5 keeps its
        // book lines and loses its tax figures.
        const std::int64_t taxRow = db.lastInsertId();
        db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Book_Tax = 1 WHERE Transaction_Seq = ?"),
                {static_cast<long long>(taxRow)});
        // This relies on Journal_Book_Tax still existing, which is why MakeRelease24 calls this
        // function before dropping that column.
        db.exec(QStringLiteral("UPDATE tblJournal SET Journal_Transaction_Seq = ? WHERE Journal_Transaction_Seq = ?"
                               " AND Journal_Book_Tax = 1"),
                {static_cast<long long>(taxRow), static_cast<long long>(t)});
        db.exec(QStringLiteral("UPDATE tblTransaction SET %1 WHERE Transaction_Seq = ?").arg(taxFigures),
                {static_cast<long long>(t)});
    }
    for (std::int64_t t : taxOnly)
        db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Book_Tax = 1 WHERE Transaction_Seq = ?"),
                {static_cast<long long>(t)});
    db.exec(QStringLiteral("CREATE INDEX Transaction_Parent_Seq ON tblTransaction (Transaction_Parent_Seq)"));
    db.exec(QStringLiteral("CREATE INDEX Transaction_Session ON tblTransaction (Transaction_Saved)"));
}

} // namespace

QString MakeEarlierYearCompany(const QString &folder)
{
    // Every failure below returns an empty string instead of a path.
    NewCompanyOptions options = CompanyOptions(2001, 6, false, true);
    options.pooling = true;
    auto file = MakeCompanyFile(folder, options, QStringLiteral("earlier.dat"));
    if (!file)
        return {};
    const std::int64_t plant = EnterAsset(*file, {.id = QStringLiteral("100"), .acquired = ymd(2000, 8, 1), .cost = "11000"});
    const std::int64_t pooled = EnterAsset(*file, {.id = QStringLiteral("101"), .group = QStringLiteral("Office Equipment"),
                                                   .acquired = ymd(2000, 9, 1), .cost = "880",
                                                   .taxMethod = MethodPooledLowValue});
    const std::int64_t older = EnterAsset(*file, {.id = QStringLiteral("102"), .group = QStringLiteral("Computer Equipment"),
                                                  .acquired = ymd(1998, 10, 1), .cost = "5500"});
    // EnterAsset yields 0 when an asset can't be entered, so any zero ends the build.
    if (!(plant && pooled && older))
        return {};
    // Asset 102 gets a voluntary disposal for 1100, so the file holds a disposal as well as the
    // three entries.
    if (!Post(*file, older, {.type = TranVoluntaryDisposal, .date = ymd(2001, 3, 31), .amount = "1100"}))
        return {};
    return file->path();
}

QString MakeSbeYearCompany(const QString &folder)
{
    NewCompanyOptions options = CompanyOptions(2003, 6, false, false);
    options.pooling = true;
    auto file = MakeCompanyFile(folder, options, QStringLiteral("sbeyear.dat"));
    if (!file)
        return {};
    // All seven entries are attempted before any is checked; the loop below reports the first that
    // failed.
    const std::int64_t ids[] = {
        EnterAsset(*file, {.id = QStringLiteral("200"), .acquired = ymd(1999, 7, 1), .cost = "5000", .privateUse = 33.333,
                           .inclusive = false, .taxLife = 10, .taxOwdv = "100"}),
        EnterAsset(*file, {.id = QStringLiteral("201"), .acquired = ymd(1999, 7, 1), .cost = "40000", .inclusive = false,
                           .taxLife = 30}),
        EnterAsset(*file, {.id = QStringLiteral("202"), .acquired = ymd(1999, 7, 1), .cost = "30000", .inclusive = false,
                           .taxLife = 30}),
        EnterAsset(*file, {.id = QStringLiteral("210"), .group = QStringLiteral("Office Equipment"),
                           .acquired = ymd(2002, 8, 1), .cost = "999.99", .inclusive = false}),
        EnterAsset(*file, {.id = QStringLiteral("211"), .group = QStringLiteral("Office Equipment"),
                           .acquired = ymd(2002, 8, 1), .cost = "1000", .inclusive = false,
                           .taxMethod = MethodDiminishingValue}),
        EnterAsset(*file, {.id = QStringLiteral("212"), .group = QStringLiteral("Office Equipment"),
                           .acquired = ymd(2002, 9, 1), .cost = "250", .inclusive = false,
                           .taxMethod = MethodPooledLowValue}),
        EnterAsset(*file, {.id = QStringLiteral("213"), .group = QStringLiteral("Office Equipment"),
                           .acquired = ymd(2002, 9, 1), .cost = "500", .privateUse = 10, .inclusive = false}),
    };
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        if (ids[i] == 0) {
            // The index is the position in this list: 0 for asset 200 up to 6 for asset 213.
            qWarning("asset %d not entered", int(i));
            return {};
        }
    }
    return file->path();
}

void MakeRelease24(const QString &path, std::int64_t version)
{
    // The unit of work spans every change below, up to uow.commit() at the end.
    auto db = Database::open(path, OpenMode::ReadWrite);
    UnitOfWork uow(*db);
    // Must run before the next step, since it reads Journal_Book_Tax and the next line drops it.
    splitTransactionPairs(*db);
    dropColumns(*db, QStringLiteral("tblJournal"), {QStringLiteral("Journal_Book_Tax")});
    dropColumns(*db, QStringLiteral("tblTransaction"),
                {"Transaction_Private_Use_Adjustment", "Transaction_Acq_Cost", "Transaction_Capital_Gain",
                 "Transaction_Private_Use_Current", "Transaction_Private_Use_New", "Transaction_Private_Use_Effective",
                 "Transaction_SEC_YTD", "Transaction_SEC_Value", "Transaction_SEC_Cost", "Transaction_SEC_OWDV",
                 "Transaction_SEC_New_Cost", "Transaction_SEC_New_OWDV", "Transaction_SEC_OAV", "Transaction_SEC_New_OAV",
                 "Transaction_SEC_Depreciation", "Transaction_Tax_Code", "Transaction_Tax_Inclusive",
                 "Transaction_Tax_Amount", "Transaction_Retain", "Transaction_Date_Pooled", "Transaction_Amount_Pooled"});
    dropColumns(*db, QStringLiteral("tblSystem"),
                {"System_STS", "System_GeneralPool_Limit", "System_GeneralPool_Rate_1", "System_GeneralPool_Rate_2",
                 "System_GeneralPool_Rate_3", "System_GeneralPool_Full", "System_LongLifePool_Limit",
                 "System_LongLifePool_Rate_1", "System_LongLifePool_Rate_2", "System_LongLifePool_Rate_3",
                 "System_LongLifePool_Full", "System_SoftwarePooling_Year_1_Rate", "System_SoftwarePooling_Year_2_Rate",
                 "System_SoftwarePooling_Year_3_Rate", "System_SoftwarePooling_Year_4_Rate"});
    RecreateTable(*db, QStringLiteral("tblSystem"), {QStringLiteral("System_Seq")});
    dropColumns(*db, QStringLiteral("tblAsset"),
                {"Asset_Pool_Type", "Asset_SEC", "Asset_SEC_YTD", "Asset_Originally_STS", "Asset_Can_Edit",
                 "Asset_Adjustment", "Asset_Adjustment_YTD", "Asset_Fuel_Efficient", "Asset_Policy_Seq",
                 "Asset_Replacement_Value", "Asset_Book_Rate_Type", "Asset_Tax_Rate_Type"});
    // The one column added here defaults to 0, so existing asset rows need no value.
    db->exec(QStringLiteral("ALTER TABLE tblAsset ADD Asset_Cost_Limit_Displayed INTEGER NOT NULL DEFAULT 0"));
    dropColumns(*db, QStringLiteral("tblPrivateUse"), {"PrivateUse_Change", "PrivateUse_Adjustment"});
    // idxTax_Code gives way to an index named Tax_Code on tblTax (Tax_Code).
    db->exec(QStringLiteral("DROP INDEX idxTax_Code"));
    db->exec(QStringLiteral("CREATE INDEX Tax_Code ON tblTax (Tax_Code)"));
    dropColumns(*db, QStringLiteral("tblTax"),
                {"Tax_Linked_LCT", "Tax_Linked_GST", "Tax_LCT_Threshold", "Tax_LCT_Threshold_E", "Tax_Car_Limit"});
    dropColumns(*db, QStringLiteral("tblGroup"), {"Group_Type", "Group_Book_Rate_Type", "Group_Tax_Rate_Type"});
    db->exec(QStringLiteral("DROP INDEX idxPoolJournal_Year"));
    dropColumns(*db, QStringLiteral("tblPoolJournal"), {"PoolJournal_Adjustments", "PoolJournal_Pool_Type"});
    dropColumns(*db, QStringLiteral("tblHistory"), {"History_Reduction", "History_Revalue"});
    dropColumns(*db, QStringLiteral("tblWS1"), {"WS1_PU"});
    dropColumns(*db, QStringLiteral("tblLife"), {"Life_Rate"});
    // IF EXISTS lets files that lack some of these tables pass through.
    for (const char *t : {"tblGeneralPooling", "tblLongLifePooling", "tblSoftwarePooling", "tblPolicy", "tblAccountClass",
                          "tblAccountType", "tblTransactionType"})
        db->exec(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(t));
    db->exec(QStringLiteral("CREATE INDEX Balance_Transaction_Seq ON tblBalance (Balance_Transaction_Seq)"));
    // The accounts the SBE structure brings were not there yet.
    db->exec(QStringLiteral("DELETE FROM tblGroupAcc WHERE GroupAcc_Group_Seq IN (-2, -3, -4)"));
    // Group links to these accounts are removed first, so no link is left pointing at a deleted
    // account.
    db->exec(QStringLiteral("DELETE FROM tblGroupAcc WHERE GroupAcc_Account_Seq IN"
                            " (SELECT Account_Seq FROM tblAccount WHERE Account_Type >= 16)"));
    db->exec(QStringLiteral("DELETE FROM tblAccount WHERE Account_Type >= 16"));
    // Lower versions lose more. Below 24000 three asset columns go, below 23000 two more, and
    // below 22000 two system columns; a version of 21000 takes all three steps.
    if (version < 24000)
        dropColumns(*db, QStringLiteral("tblAsset"), {"Asset_Location_Found_Seq", "Asset_Reconciled", "Asset_Scanned"});
    if (version < 23000)
        dropColumns(*db, QStringLiteral("tblAsset"), {"Asset_Last_Revalue", "Asset_Last_Revalue_Date"});
    if (version < 22000)
        dropColumns(*db, QStringLiteral("tblSystem"), {"System_Rec_ScanLoaded", "System_Rec_RecLoaded"});
    // The version passed in is stored as the file's data version.
    db->exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {Money::fromRaw(version)});
    uow.commit();
}

QStringList UnbalancedJournalSides(const QString &path)
{
    // The query needs Journal_Book_Tax, so it works on files in the current layout, not on one
    // that MakeRelease24 has rewritten.
    auto db = Database::open(path, OpenMode::ReadOnly);
    QStringList out;
    Statement q = db->prepareOnce(QStringLiteral(
        "SELECT Journal_Transaction_Seq, Journal_Book_Tax, SUM(Journal_DR) - SUM(Journal_CR) FROM tblJournal"
        " GROUP BY Journal_Transaction_Seq, Journal_Book_Tax HAVING SUM(Journal_DR) <> SUM(Journal_CR)"));
    // Each entry gives sequence, side and debits minus credits to four places. For example,
    // transaction 7 with tax-side DR 100 and CR 90 gives "7 1 10.0000"; an empty list means every
    // side balances.
    while (q.next())
        out << QStringLiteral("%1 %2 %3").arg(q.toInt(0)).arg(q.toInt(1)).arg(q.toMoney(2).toPlain(4));
    return out;
}

} // namespace fx::test
