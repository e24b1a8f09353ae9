/*
 * Reads the posted journal for display. LoadPostedJournal and LoadDepreciationJournal return flat
 * lines of tblJournal and tblDepnJournal with each account's number and name. LoadJournalList
 * builds a filtered query over one side: it marks lines with account 0 as headings and fills a
 * heading's date, asset ID and description from its transaction. LoadJournalView reads one
 * transaction and its lines on one side, summing their debits and credits.
 */
#include "ledger/journallists.h"

#include "store/codetables.h"
#include "store/database.h"

namespace fx {

std::vector<JournalListLine> LoadPostedJournal(Database &db, std::int64_t transactionKey)
{
    std::vector<JournalListLine> lines;
    // A key of 0 selects every transaction. The all-zero heading lines (account 0, both amounts 0)
    // are left out, while the LEFT JOIN keeps lines whose account row is missing.
    Statement s = db.prepare(QStringLiteral(
        "SELECT j.Journal_Transaction_Seq, j.Journal_Book_Tax, a.Account_Number, a.Account_Name, j.Journal_DR,"
        " j.Journal_CR, j.Journal_Date FROM tblJournal j LEFT JOIN tblAccount a ON a.Account_Seq = j.Journal_Account_Seq"
        " WHERE (:Key = 0 OR j.Journal_Transaction_Seq = :Key) AND NOT (j.Journal_Account_Seq = 0 AND j.Journal_DR = 0"
        " AND j.Journal_CR = 0) ORDER BY j.Journal_Transaction_Seq, j.Journal_Book_Tax, j.Journal_Seq"));
    // The named parameter fills both occurrences of :Key with one value.
    s.bind(QStringLiteral(":Key"), static_cast<long long>(transactionKey));
    while (s.next())
        lines.push_back({s.toInt(QStringLiteral("Journal_Transaction_Seq")), int(s.toInt(QStringLiteral("Journal_Book_Tax"))),
                         s.toText(QStringLiteral("Account_Number")), s.toText(QStringLiteral("Account_Name")),
                         s.toMoney(QStringLiteral("Journal_DR")), s.toMoney(QStringLiteral("Journal_CR")),
                         s.toDay(QStringLiteral("Journal_Date"))});
    return lines;
}

std::vector<DepreciationJournalLine> LoadDepreciationJournal(Database &db)
{
    std::vector<DepreciationJournalLine> lines;
    Statement s = db.prepare(QStringLiteral(
        "SELECT j.DepnJournal_Group_Seq, j.DepnJournal_Line_Type, j.DepnJournal_Account_Seq, a.Account_Number,"
        " a.Account_Name, j.DepnJournal_DR, j.DepnJournal_CR FROM tblDepnJournal j"
        " LEFT JOIN tblAccount a ON a.Account_Seq = j.DepnJournal_Account_Seq ORDER BY j.rowid"));
    while (s.next())
        lines.push_back({s.toInt(QStringLiteral("DepnJournal_Group_Seq")), int(s.toInt(QStringLiteral("DepnJournal_Line_Type"))),
                         s.toInt(QStringLiteral("DepnJournal_Account_Seq")), s.toText(QStringLiteral("Account_Number")),
                         s.toText(QStringLiteral("Account_Name")), s.toMoney(QStringLiteral("DepnJournal_DR")),
                         s.toMoney(QStringLiteral("DepnJournal_CR"))});
    return lines;
}

const QStringList &JournalKindChoices()
{
    // The order follows JournalKind's values 0, 1 and 2, so a choice's index equals its kind.
    static const QStringList texts{QStringLiteral("All Journals"), QStringLiteral("Acquisition Journals"),
                                   QStringLiteral("Transaction Journals")};
    return texts;
}

std::vector<JournalListRow> LoadJournalList(Database &db, const JournalListFilter &filter)
{
    // The INNER JOIN drops journal lines whose transaction no longer exists. The LEFT JOIN on
    // tblAsset keeps transactions without an asset.
    QString sql = QStringLiteral(
        "SELECT t.Transaction_Type, t.Transaction_Date, j.Journal_Date, t.Transaction_Seq, a.Asset_ID,"
        " t.Transaction_Description, c.Account_Number, c.Account_Name, j.Journal_Account_Seq, j.Journal_DR, j.Journal_CR,"
        " j.Journal_Divider"
        " FROM ((tblJournal j LEFT JOIN tblAccount c ON j.Journal_Account_Seq = c.Account_Seq)"
        " INNER JOIN tblTransaction t ON j.Journal_Transaction_Seq = t.Transaction_Seq)"
        " LEFT JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
        " WHERE j.Journal_Book_Tax = ?");
    // The values are pushed in the same order their ? placeholders are appended: the side first,
    // then asset, from and to as each applies.
    SqlParams params{filter.side};
    // Type 1 is an acquisition, and any higher type counts as a transaction.
    if (filter.kind == JournalKind::Acquisitions)
        sql += QStringLiteral(" AND t.Transaction_Type = 1");
    else if (filter.kind == JournalKind::Transactions)
        sql += QStringLiteral(" AND t.Transaction_Type > 1");
    // This test is on the joined asset, so when it is set, transactions without an asset drop out.
    if (filter.assetSeq != 0) {
        sql += QStringLiteral(" AND a.Asset_Seq = ?");
        params.push_back(static_cast<long long>(filter.assetSeq));
    }
    // A null Day leaves that end open. Both ends are inclusive, so from and to on the same day
    // give that day's transactions.
    if (!filter.from.isNull()) {
        sql += QStringLiteral(" AND t.Transaction_Date >= ?");
        params.push_back(filter.from);
    }
    if (!filter.to.isNull()) {
        sql += QStringLiteral(" AND t.Transaction_Date <= ?");
        params.push_back(filter.to);
    }
    // Sorting by date, asset and transaction keeps each transaction's lines together, and
    // Journal_Seq keeps them in the order they were written.
    sql += QStringLiteral(" ORDER BY j.Journal_Book_Tax, t.Transaction_Date, a.Asset_Seq, t.Transaction_Seq, j.Journal_Seq");
    std::vector<JournalListRow> rows;
    Statement s = db.prepare(sql);
    s.bindAll(params);
    while (s.next()) {
        JournalListRow r;
        r.transactionType = int(s.toInt(0));
        r.transactionKey = s.toInt(3);
        // A line on account 0 is the transaction's heading.
        r.heading = s.toInt(8) == 0;
        r.debit = s.toMoney(9);
        r.credit = s.toMoney(10);
        r.divider = s.toBool(11);
        if (r.heading) {
            r.date = s.toDay(1);
            r.number = FormatAssetID(s.toText(4));
            r.description = s.toText(5);
            // A transaction without a description is headed by its type's name.
            if (r.description.isEmpty())
                r.description = TransactionTypeName(r.transactionType);
        } else {
            // Only the first line of a block carries its date, so each block shows its date once.
            if (r.divider)
                r.date = s.toDay(2);
            r.number = s.toText(6);
            r.description = s.toText(7);
        }
        rows.push_back(r);
    }
    return rows;
}

JournalView LoadJournalView(Database &db, std::int64_t transactionKey, int side)
{
    JournalView v;
    {
        Statement s = db.prepare(QStringLiteral(
            "SELECT t.Transaction_Type, t.Transaction_Date, t.Transaction_Description, a.Asset_ID, a.Asset_Description"
            " FROM tblTransaction t LEFT OUTER JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
            " WHERE t.Transaction_Seq = ?"));
        s.bind(1, static_cast<long long>(transactionKey));
        // An unknown key returns an empty view: type 0 and no lines.
        if (!s.next())
            return v;
        v.type = int(s.toInt(0));
        v.typeName = TransactionTypeName(v.type);
        v.date = s.toDay(1);
        v.note = s.toText(2);
        v.assetId = FormatAssetID(s.toText(3));
        v.assetName = s.toText(4);
    }
    // The INNER JOIN on tblAccount drops the account-0 heading line.
    Statement s = db.prepare(QStringLiteral(
        "SELECT j.Journal_Account_Seq, c.Account_Number, c.Account_Name, j.Journal_DR, j.Journal_CR, j.Journal_Date"
        " FROM tblJournal j INNER JOIN tblAccount c ON j.Journal_Account_Seq = c.Account_Seq"
        " WHERE j.Journal_Transaction_Seq = ? AND j.Journal_Book_Tax = ? ORDER BY j.Journal_Seq"));
    s.bindAll({static_cast<long long>(transactionKey), side});
    while (s.next()) {
        // The account number is cut to 10 characters and the name to 50.
        JournalViewLine l{s.toInt(0), s.toText(1).left(10), s.toText(2).left(50), s.toMoney(3), s.toMoney(4), s.toDay(5)};
        v.totalDebit += l.debit;
        v.totalCredit += l.credit;
        v.lines.push_back(l);
    }
    return v;
}

QString NoJournalsText(int side)
{
    // Only SideTax gets the tax wording; any other side gets the book message.
    return side == SideTax ? QStringLiteral("There are no Tax Journals for this transaction.")
                           : QStringLiteral("There are no journals for this transaction.");
}

} // namespace fx
