#pragma once

// The journal preview (tblTranJournal): the lines a transaction or an acquisition would post,
// read by side, and the accounts the user may redirect before posting. A change moves every
// line of the side that had the old account; accepting the preview copies each line's account
// back into the posting table for its slot, so the posting that follows uses it.

#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <vector>

namespace fx {

class Database;
class PostingAccounts;

struct PreviewLine
{
    std::int64_t seq = 0;
    int side = 0; // 0 book, 1 tax
    int slot = 0; // TranJournal_Account_Type
    AccountKey account = 0;
    QString accountNumber;
    QString accountName;
    Money debit;
    Money credit;
    Day date;
    bool divider = false;
};

// The preview lines of one side, in the order they were written.
std::vector<PreviewLine> LoadPreviewLines(Database &db, int side);

// The account picker code for a line's slot: -2 (bank and loan accounts) for the bank and
// loan slots, -3 (expense and loss accounts) for the depreciation-expense and loss-on-sale
// slots of a transaction (not of an acquisition); 0 when the slot's account cannot change.
int PreviewSlotPickerCode(int slot, bool acquisition);

// Every preview line of the side with the old account takes the new one.
void ChangePreviewAccount(Database &db, int side, AccountKey oldAccount, AccountKey newAccount);

// Side 0 then side 1: each preview line's account becomes the account of its slot.
void CopyPreviewAccounts(Database &db, PostingAccounts &accounts);

} // namespace fx
