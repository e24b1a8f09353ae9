/*
 * Writes the lines of tblHistory. AppendHistory inserts one line with History_Temp set to 0.
 * UpsertHistory looks for a line with the same transaction, asset, date and description and
 * updates its amounts, otherwise it falls back to AppendHistory. Both return without writing for
 * transaction key 0, the preview.
 */
#include "ledger/history.h"

#include "store/database.h"

namespace fx {

void AppendHistory(Database &db, const HistoryLine &line)
{
    // Key 0 is a preview, so nothing is stored.
    if (line.transactionKey == 0)
        return;
    db.exec(QStringLiteral("INSERT INTO tblHistory (History_Transaction_Seq, History_Asset_Seq, History_Date,"
                           " History_Description, History_Book, History_Notional, History_Actual, History_Reduction,"
                           " History_Temp, History_Revalue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {static_cast<long long>(line.transactionKey), static_cast<long long>(line.assetSeq), line.date,
             line.description, line.book, line.notional, line.actual, line.reduction, line.revalue});
}

void UpsertHistory(Database &db, const HistoryLine &line)
{
    if (line.transactionKey == 0)
        return;
    // When several lines match, only the one with the lowest History_Seq is updated; a result of 0
    // is taken as no match.
    const std::int64_t existing = db.ScalarInt(
        QStringLiteral("SELECT History_Seq FROM tblHistory WHERE History_Transaction_Seq = ? AND History_Asset_Seq = ?"
                       " AND History_Date = ? AND History_Description = ? ORDER BY History_Seq LIMIT 1"),
        {static_cast<long long>(line.transactionKey), static_cast<long long>(line.assetSeq), line.date,
         line.description});
    if (existing == 0) {
        AppendHistory(db, line);
        return;
    }
    // History_Book is left out of the SET, so the line keeps its first book amount.
    db.exec(QStringLiteral("UPDATE tblHistory SET History_Notional = ?, History_Actual = ?, History_Reduction = ?,"
                           " History_Revalue = ? WHERE History_Seq = ?"),
            {line.notional, line.actual, line.reduction, line.revalue, static_cast<long long>(existing)});
}

} // namespace fx
