#include "ledger/journallists.h"

#include "store/database.h"

namespace fx {

std::vector<JournalListLine> LoadJournalPreview(Database &db)
{
    std::vector<JournalListLine> lines;
    Statement s = db.prepare(QStringLiteral(
        "SELECT TranJournal_Book_Tax, Account_Number, Account_Name, TranJournal_DR, TranJournal_CR, TranJournal_Date"
        " FROM tblTranJournal LEFT JOIN tblAccount ON tblTranJournal.TranJournal_Account_Seq = tblAccount.Account_Seq"
        " ORDER BY TranJournal_Book_Tax, TranJournal_Seq"));
    while (s.next())
        lines.push_back({0, int(s.toInt(QStringLiteral("TranJournal_Book_Tax"))), s.toText(QStringLiteral("Account_Number")),
                         s.toText(QStringLiteral("Account_Name")), s.toMoney(QStringLiteral("TranJournal_DR")),
                         s.toMoney(QStringLiteral("TranJournal_CR")), s.toDay(QStringLiteral("TranJournal_Date"))});
    return lines;
}

std::vector<JournalListLine> LoadPostedJournal(Database &db, std::int64_t transactionKey)
{
    std::vector<JournalListLine> lines;
    Statement s = db.prepare(QStringLiteral(
        "SELECT j.Journal_Transaction_Seq, j.Journal_Book_Tax, a.Account_Number, a.Account_Name, j.Journal_DR,"
        " j.Journal_CR, j.Journal_Date FROM tblJournal j LEFT JOIN tblAccount a ON a.Account_Seq = j.Journal_Account_Seq"
        " WHERE (:Key = 0 OR j.Journal_Transaction_Seq = :Key) AND NOT (j.Journal_Account_Seq = 0 AND j.Journal_DR = 0"
        " AND j.Journal_CR = 0) ORDER BY j.Journal_Transaction_Seq, j.Journal_Book_Tax, j.Journal_Seq"));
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

} // namespace fx
