/*
 * Builds a tblTransaction row column by column and appends it with one INSERT that binds every
 * value, returning the new row's key; a separate function deletes transactions along with their
 * journal, history and pool-journal rows.
 */
#include "domain/transactionrow.h"

namespace fx {

TransactionRowWriter::TransactionRowWriter(std::int64_t assetSeq, int type, const QString &description, Day date)
{
    set("Transaction_Asset_Seq", static_cast<long long>(assetSeq));
    set("Transaction_Type", type);
    set("Transaction_Description", description);
    set("Transaction_Date", date);
}

void TransactionRowWriter::set(const char *column, SqlParam value)
{
    const QString name = QLatin1String(column);
    // Setting a column that is already named replaces its value in place, so the column list and
    // the value list stay the same length and in the same order.
    const qsizetype at = m_columns.indexOf(name);
    if (at >= 0) {
        m_values[std::size_t(at)] = std::move(value);
        return;
    }
    m_columns << name;
    m_values.push_back(std::move(value));
}

std::int64_t TransactionRowWriter::insert(Database &db) const
{
    // One placeholder per column, bound in the order the columns were set.
    QStringList marks;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO tblTransaction (") + m_columns.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
            m_values);
    return db.lastInsertId();
}

void DeleteTransactionRows(Database &db, const std::vector<std::int64_t> &transactionKeys)
{
    // Each key is deleted with its own statements; an empty list deletes nothing.
    for (const std::int64_t key : transactionKeys) {
        const SqlParams k{static_cast<long long>(key)};
        db.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Transaction_Seq = ?"), k);
        db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Transaction_Seq = ?"), k);
        db.exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Seq = ?"), k);
        db.exec(QStringLiteral("DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq = ?"), k);
    }
}

} // namespace fx
