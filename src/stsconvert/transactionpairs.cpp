// The transaction structure a converted file moves to: one row per transaction, the side
// kept on each journal line.
#include "stsconvert/conversionparts.h"

#include "migrations/schemachanges.h"
#include "store/database.h"

namespace fx {

// Adds each new column only when the table lacks it, so a rerun on a file that is partly converted
// adds just the missing ones. The book/tax side goes onto tblJournal, and the pooling,
// private-use, tax and SEC amounts go onto tblTransaction.
void AddTransactionColumns(Database &db)
{
    AddColumnIfMissing(db, QStringLiteral("tblJournal"), QStringLiteral("Journal_Book_Tax"));
    for (const char *column :
         {"Transaction_Private_Use_Adjustment", "Transaction_Acq_Cost", "Transaction_Capital_Gain",
          "Transaction_Private_Use_Current", "Transaction_Private_Use_New", "Transaction_Private_Use_Effective",
          "Transaction_SEC_YTD", "Transaction_SEC_Value", "Transaction_SEC_Cost", "Transaction_SEC_OWDV",
          "Transaction_SEC_New_Cost", "Transaction_SEC_New_OWDV", "Transaction_SEC_OAV", "Transaction_SEC_New_OAV",
          "Transaction_SEC_Depreciation", "Transaction_Tax_Code", "Transaction_Tax_Inclusive", "Transaction_Tax_Amount",
          "Transaction_Retain", "Transaction_Date_Pooled", "Transaction_Amount_Pooled"})
        AddColumnIfMissing(db, QStringLiteral("tblTransaction"), QString::fromLatin1(column));
}

// Must run before DropTransactionPairColumns, because both queries here read
// Transaction_Parent_Seq, which that step drops.
void CollapseTransactionPairs(Database &db)
{
    // The tax row of a pair is the one that is not its own parent. Everything that hangs on
    // it moves to the parent, so no line is left pointing at a removed row.
    const QString taxRows = QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Parent_Seq > 0"
                                           " AND Transaction_Seq <> Transaction_Parent_Seq");
    // A correlated subquery: %1 becomes the outer table's qualified column, so each row gets the
    // parent of the row it points at now. For example, a journal line on seq 42, whose row has
    // parent 41, moves to 41.
    const QString parentOf = QStringLiteral("(SELECT t.Transaction_Parent_Seq FROM tblTransaction t WHERE t.Transaction_Seq = %1)");
    for (const auto &[table, column] : {std::pair{"tblJournal", "Journal_Transaction_Seq"},
                                        std::pair{"tblHistory", "History_Transaction_Seq"},
                                        std::pair{"tblPoolJournal", "PoolJournal_Transaction_Seq"},
                                        std::pair{"tblBalance", "Balance_Transaction_Seq"}}) {
        const QString t = QString::fromLatin1(table);
        const QString c = QString::fromLatin1(column);
        // Only rows that point at a tax row change. Rows on a parent or on an unpaired transaction
        // fall outside taxRows and keep their value.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IN (%4)")
                    .arg(t, c, parentOf.arg(t + u'.' + c), taxRows));
    }
    // Uses the same tax-row test as above, except that tax rows of type 10 stay in tblTransaction.
    db.exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Parent_Seq > 0"
                           " AND Transaction_Seq <> Transaction_Parent_Seq AND Transaction_Type <> 10"));
}

// The indexes go before the columns. IF EXISTS and the column check let a rerun on a file that is
// already converted pass without an error.
void DropTransactionPairColumns(Database &db)
{
    for (const char *index : {"Transaction_Session", "Transaction_Parent_Seq"})
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(index)));
    for (const char *column : {"Transaction_Book_Tax", "Transaction_Parent_Seq"}) {
        if (TableHasColumn(db, QStringLiteral("tblTransaction"), QString::fromLatin1(column)))
            db.exec(QStringLiteral("ALTER TABLE tblTransaction DROP COLUMN %1").arg(QString::fromLatin1(column)));
    }
}

// Writes one tblHistory row with bound parameters. The 64-bit keys are passed as long long in the
// value list.
void AppendConvertedHistory(Database &db, std::int64_t transaction, std::int64_t asset, Day date,
                            const QString &description, Money book, Money notional, Money actual, Money reduction)
{
    db.exec(QStringLiteral("INSERT INTO tblHistory (History_Transaction_Seq, History_Asset_Seq, History_Date,"
                           " History_Description, History_Book, History_Notional, History_Actual, History_Reduction)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {static_cast<long long>(transaction), static_cast<long long>(asset), date, description, book, notional, actual,
             reduction});
}

} // namespace fx
