/*
 * Every posting method of JournalEntry goes through write. It builds one JournalLine stamped with
 * the entry's transaction key and passes it, with the entry's posting accounts, to
 * PostJournalLine.
 */
#include "ledger/journalentry.h"

namespace fx {

void JournalEntry::header(int side, Day date)
{
    // A header line has zero debit and credit and no marks.
    write(side, SlotHeader, Money(), Money(), date, {});
}

void JournalEntry::debit(int side, PostingSlot slot, Money amount, Day date, LineMarks marks)
{
    write(side, slot, amount, Money(), date, marks);
}

void JournalEntry::credit(int side, PostingSlot slot, Money amount, Day date, LineMarks marks)
{
    write(side, slot, Money(), amount, date, marks);
}

// Debit and credit both arrive here, with the other column left as a zero Money.
void JournalEntry::write(int side, PostingSlot slot, Money debit, Money credit, Day date, LineMarks marks)
{
    JournalLine line;
    line.isDepreciation = marks.depreciation;
    // The side goes to bookTax: 0 is book and 1 is tax.
    line.bookTax = side;
    line.slot = slot;
    line.divider = marks.divider;
    line.date = date;
    line.debit = debit;
    line.credit = credit;
    line.transactionKey = m_key;
    PostJournalLine(m_db, m_accounts, line);
}

} // namespace fx
