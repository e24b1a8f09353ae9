/*
 * Works out account balances on the book or tax side and closes a year into the accounts'
 * brought-forward balances. Classes above Equity are treated as profit and loss throughout:
 * AccountBalance ignores their retained balance, while the two database functions add their
 * journal lines dated before the year start. CarryBalancesForward depends on the DR and CR totals
 * having already been worked out to the year's last day.
 */
#include "ledger/balances.h"

#include "ledger/posting.h"
#include "store/database.h"

namespace fx {

Money AccountBalance(const Account &account, int side)
{
    const bool tax = side == SideTax;
    // A profit and loss account's stored retained balance is skipped. For example, an income
    // account with balanceBook 100, drBook 0 and crBook 50 gives -50, not 50.
    const Money broughtForward = ClassHasRetainedBalance(account.accountClass)
                                     ? (tax ? account.balanceTax : account.balanceBook)
                                     : Money();
    return tax ? broughtForward + account.drTax - account.crTax : broughtForward + account.drBook - account.crBook;
}

Money EarlierYearsProfitAndLoss(Database &db, Day fyStart, int side)
{
    // Classes 4 to 8 (Income through Other Expense) are the profit and loss ones; this is what
    // earlier rollovers left on them.
    const Money carried = db.ScalarAmount(
        side == SideTax ? QStringLiteral("SELECT SUM(Account_Balance_Tax) FROM tblAccount WHERE Account_Class > ?")
                        : QStringLiteral("SELECT SUM(Account_Balance_Book) FROM tblAccount WHERE Account_Class > ?"),
        {int(ClassEquity)});
    // Journal_Book_Tax is compared with side itself, so side must be 0 (book) or 1 (tax), as the
    // journal stores it.
    const Money inJournal = db.ScalarAmount(
        QStringLiteral("SELECT SUM(Journal_DR - Journal_CR) FROM tblJournal"
                       " INNER JOIN tblAccount ON tblJournal.Journal_Account_Seq = tblAccount.Account_Seq"
                       " WHERE Account_Class > ? AND Journal_Book_Tax = ? AND Journal_Date < ?"),
        {int(ClassEquity), side, fyStart});
    return carried + inJournal;
}

void CarryBalancesForward(Database &db, Day fyStart)
{
    // Both columns are set in one UPDATE, so each reads the row's values from before the update.
    // COALESCE keeps an account with no earlier lines from turning the whole sum NULL. ?1 and ?2
    // are each bound once and reused in both subqueries.
    db.exec(QStringLiteral(
                "UPDATE tblAccount SET"
                " Account_Balance_Book = Account_Balance_Book + Account_DR_Book - Account_CR_Book"
                " + CASE WHEN Account_Class > ?1 THEN COALESCE((SELECT SUM(Journal_DR - Journal_CR) FROM tblJournal"
                "   WHERE Journal_Account_Seq = Account_Seq AND Journal_Book_Tax = 0 AND Journal_Date < ?2), 0) ELSE 0 END,"
                " Account_Balance_Tax = Account_Balance_Tax + Account_DR_Tax - Account_CR_Tax"
                " + CASE WHEN Account_Class > ?1 THEN COALESCE((SELECT SUM(Journal_DR - Journal_CR) FROM tblJournal"
                "   WHERE Journal_Account_Seq = Account_Seq AND Journal_Book_Tax = 1 AND Journal_Date < ?2), 0) ELSE 0 END"),
            {int(ClassEquity), fyStart});
}

} // namespace fx
