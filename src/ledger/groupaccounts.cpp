/*
 * Reads and rewrites the account sets of tblGroupAcc. LoadGroupAccountSet joins a set's links to
 * tblAccount. For a new group, StartScratchGroupAccounts fills set 0 with the default accounts,
 * and AdoptScratchGroupAccounts later moves those links to the saved group's key, so the first
 * must run before the second. ReplaceGroupAccount swaps one link after checking that both accounts
 * exist and share a type. Every write here runs inside InUnitOfWork.
 */
#include "ledger/groupaccounts.h"

#include "store/database.h"

namespace fx {

std::vector<GroupAccountRow> LoadGroupAccountSet(Database &db, std::int64_t groupKey)
{
    // Pool sets list the pool, expense and accumulated accounts in pool order.
    const QString order = groupKey < 0 ? QStringLiteral(" ORDER BY Account_Pool_Order, Account_Type")
                                       : QStringLiteral(" ORDER BY Account_Type");
    Statement q = db.prepare(
        QStringLiteral("SELECT GroupAcc_Group_Seq, Account_Seq, Account_Type, Account_Name, Account_Number,"
                       " Account_Class, Account_Default, Account_Pool_Order"
                       " FROM tblGroupAcc INNER JOIN tblAccount ON tblGroupAcc.GroupAcc_Account_Seq = tblAccount.Account_Seq"
                       " WHERE GroupAcc_Group_Seq = ?")
        + order);
    q.bind(1, groupKey);
    std::vector<GroupAccountRow> rows;
    while (q.next()) {
        GroupAccountRow row;
        row.groupKey = q.toInt(0);
        row.account.seq = q.toInt(1);
        row.account.type = int(q.toInt(2));
        row.account.name = q.toText(3);
        row.account.number = q.toText(4);
        row.account.accountClass = int(q.toInt(5));
        row.account.isDefault = q.toBool(6);
        row.account.poolOrder = int(q.toInt(7));
        rows.push_back(row);
    }
    return rows;
}

void StartScratchGroupAccounts(Database &db)
{
    InUnitOfWork(db, [&] {
        // Emptying set 0 first keeps a restarted entry from adding a second copy of each link.
        db.exec(QStringLiteral("DELETE FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {kScratchGroupSet});
        // Every default account of the three types is linked, so two defaults of one type give two
        // links. The ORDER BY makes the links go in by type.
        db.exec(QStringLiteral("INSERT INTO tblGroupAcc (GroupAcc_Group_Seq, GroupAcc_Account_Seq)"
                               " SELECT ?, Account_Seq FROM tblAccount WHERE Account_Default = 1"
                               " AND Account_Type IN (?, ?, ?) ORDER BY Account_Type"),
                {kScratchGroupSet, AccountAssetsAtCost, AccountAccumulatedDepreciation, AccountDepreciationExpense});
    });
}

void AdoptScratchGroupAccounts(Database &db, std::int64_t groupKey)
{
    InUnitOfWork(db, [&] {
        // Moves every link of set 0, which leaves the scratch set empty for the next new group.
        db.exec(QStringLiteral("UPDATE tblGroupAcc SET GroupAcc_Group_Seq = ? WHERE GroupAcc_Group_Seq = ?"),
                {groupKey, kScratchGroupSet});
    });
}

bool ReplaceGroupAccount(Database &db, std::int64_t groupKey, AccountKey current, AccountKey replacement)
{
    const std::optional<Account> from = LoadAccount(db, current);
    const std::optional<Account> to = LoadAccount(db, replacement);
    // Refused before anything is written when either account is missing or their types differ.
    if (!from || !to || from->type != to->type)
        return false;
    return InUnitOfWork(db, [&] {
        // The set has no key: replace exactly one link.
        db.exec(QStringLiteral("UPDATE tblGroupAcc SET GroupAcc_Account_Seq = ? WHERE rowid ="
                               " (SELECT rowid FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ? AND GroupAcc_Account_Seq = ?"
                               " LIMIT 1)"),
                {replacement, groupKey, current});
        // 0 changed rows means the set had no link to `current`.
        return db.changes() == 1;
    });
}

} // namespace fx
