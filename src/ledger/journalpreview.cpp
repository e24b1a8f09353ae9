/*
 * Reads and edits the journal preview in tblTranJournal. LoadPreviewLines joins each preview line
 * of one side to its account for its number and name. ChangePreviewAccount redirects a side's
 * lines by account. CopyPreviewAccounts reads the lines back so each slot in PostingAccounts takes
 * the account now on its line, ready for the posting that follows.
 */
#include "ledger/journalpreview.h"

#include "ledger/posting.h"
#include "store/database.h"

namespace fx {

std::vector<PreviewLine> LoadPreviewLines(Database &db, int side)
{
    std::vector<PreviewLine> lines;
    // The inner join leaves out any line whose account has no tblAccount row, so such a line
    // neither shows in the preview nor reaches CopyPreviewAccounts.
    Statement s = db.prepare(QStringLiteral(
        "SELECT j.TranJournal_Seq, j.TranJournal_Book_Tax, j.TranJournal_Account_Type, j.TranJournal_Account_Seq,"
        " a.Account_Number, a.Account_Name, j.TranJournal_DR, j.TranJournal_CR, j.TranJournal_Date, j.TranJournal_Divider"
        " FROM tblTranJournal j INNER JOIN tblAccount a ON j.TranJournal_Account_Seq = a.Account_Seq"
        " WHERE j.TranJournal_Book_Tax = ? ORDER BY j.TranJournal_Seq"));
    s.bind(1, side);
    while (s.next()) {
        PreviewLine l;
        l.seq = s.toInt(0);
        l.side = int(s.toInt(1));
        l.slot = int(s.toInt(2));
        l.account = s.toInt(3);
        l.accountNumber = s.toText(4);
        l.accountName = s.toText(5);
        l.debit = s.toMoney(6);
        l.credit = s.toMoney(7);
        l.date = s.toDay(8);
        l.divider = s.toBool(9);
        lines.push_back(l);
    }
    return lines;
}

int PreviewSlotPickerCode(int slot, bool acquisition)
{
    if (slot == SlotBank || slot == SlotLoan)
        return -2;
    if (!acquisition && (slot == SlotDepreciationExpense || slot == SlotLossOnSale))
        return -3;
    return 0;
}

void ChangePreviewAccount(Database &db, int side, AccountKey oldAccount, AccountKey newAccount)
{
    db.exec(QStringLiteral("UPDATE tblTranJournal SET TranJournal_Account_Seq = ? WHERE TranJournal_Book_Tax = ?"
                           " AND TranJournal_Account_Seq = ?"),
            {static_cast<long long>(newAccount), side, static_cast<long long>(oldAccount)});
}

void CopyPreviewAccounts(Database &db, PostingAccounts &accounts)
{
    for (int side = 0; side < kPostingSideCount; ++side)
        for (const PreviewLine &l : LoadPreviewLines(db, side))
            if (l.slot > 0 && l.slot < kPostingSlotCount)
                accounts.set(side, l.slot, l.account);
}

} // namespace fx
