/*
 * Adds to tblAccount the default and pool accounts an SBE-structured file needs, and ties pool
 * accounts to their pools in tblGroupAcc. appendAccount writes one default account with the number
 * xxxx and returns its new key, which linkToSet then pairs with a pool. Both public functions
 * check what is already there before adding.
 */
#include "stsconvert/sbeaccounts.h"

#include "ledger/posting.h"
#include "store/database.h"

namespace fx {
namespace {

std::int64_t appendAccount(Database &db, int type, const QString &name, int accountClass, int poolOrder)
{
    db.exec(QStringLiteral("INSERT INTO tblAccount (Account_Type, Account_Name, Account_Number, Account_Class,"
                           " Account_Default, Account_Pool_Order) VALUES (?, ?, ?, ?, 1, ?)"),
            {type, name, QStringLiteral("xxxx"), accountClass, poolOrder});
    return db.lastInsertId();
}

void linkToSet(Database &db, std::int64_t pool, std::int64_t account)
{
    db.exec(QStringLiteral("INSERT INTO tblGroupAcc (GroupAcc_Group_Seq, GroupAcc_Account_Seq) VALUES (?, ?)"),
            {static_cast<long long>(pool), static_cast<long long>(account)});
}

} // namespace

void CreateSbePoolAccounts(Database &db)
{
    // Only the general pool's account is checked; when it is found, none of the three pool
    // accounts or any links are added.
    if (GroupAccountOf(db, PoolGeneral, AccountGeneralSbePool) != 0)
        return;
    linkToSet(db, PoolGeneral, appendAccount(db, AccountGeneralSbePool, QStringLiteral("General STS Pool"), ClassAsset, 1));
    linkToSet(db, PoolLongLife,
              appendAccount(db, AccountLongLifeSbePool, QStringLiteral("Long Life STS Pool"), ClassAsset, 1));
    linkToSet(db, PoolSoftware,
              appendAccount(db, AccountSoftwarePool, QStringLiteral("Software Expense Pool"), ClassAsset, 1));
    // The private-use and depreciation-expense defaults are looked up, not created. The software
    // pool gets only the expense link.
    const AccountKey privateUse = DefaultAccountOf(db, AccountPrivateUse);
    const AccountKey expense = DefaultAccountOf(db, AccountDepreciationExpense);
    linkToSet(db, PoolGeneral, privateUse);
    linkToSet(db, PoolGeneral, expense);
    linkToSet(db, PoolLongLife, privateUse);
    linkToSet(db, PoolLongLife, expense);
    linkToSet(db, PoolSoftware, expense);
}

void CreateSbeDefaultAccounts(Database &db)
{
    struct NewAccount
    {
        int type;
        const char *name;
        int accountClass;
        int poolOrder;
    };
    // The two pool adjustment accounts take pool order 4; the rest take 0.
    static const NewAccount accounts[] = {
        {19, "GST Collected", ClassLiability, 0},
        {20, "GST Paid", ClassLiability, 0},
        {21, "Unclaimable Taxes", ClassOtherExpense, 0},
        {22, "Non-Depreciable Assets", ClassOtherExpense, 0},
        {23, "Capital Gain", ClassOtherIncome, 0},
        {24, "Capital Loss", ClassOtherExpense, 0},
        {25, "Depreciation Adjustments Gain", ClassOtherIncome, 0},
        {26, "Depreciation Adjustments Expense", ClassOtherExpense, 0},
        {27, "General STS Pool Adjustments", ClassOtherIncome, 4},
        {28, "Long Life STS Pool Adjustments", ClassOtherIncome, 4},
    };
    for (const NewAccount &a : accounts) {
        // A chart that has the type already keeps its own default.
        if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount WHERE Account_Type = ?"), {a.type}) > 0)
            continue;
        appendAccount(db, a.type, QString::fromLatin1(a.name), a.accountClass, a.poolOrder);
    }
}

} // namespace fx
