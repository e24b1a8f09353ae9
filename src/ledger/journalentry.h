#pragma once

// The journal lines of one transaction, written side by side through PostJournalLine. A
// transaction key of 0 sends every line to the journal preview (tblTranJournal).

#include "ledger/posting.h"

namespace fx {

// How a line is marked: the first line of a block (divider) and depreciation lines, which
// the account totals leave to the depreciation journal.
struct LineMarks
{
    bool divider = false;
    bool depreciation = false;
};
inline constexpr LineMarks kDivider{true, false};
inline constexpr LineMarks kDepreciation{false, true};
inline constexpr LineMarks kDepreciationDivider{true, true};

class JournalEntry
{
public:
    JournalEntry(Database &db, const PostingAccounts &accounts, std::int64_t transactionKey)
        : m_db(db), m_accounts(accounts), m_key(transactionKey)
    {
    }

    std::int64_t key() const { return m_key; }
    bool preview() const { return m_key < 1; }

    // The all-zero header line on slot 0 that starts a side of a posted transaction.
    void header(int side, Day date);
    // A line on a slot; a negative amount goes to the other side, a zero line is skipped.
    void debit(int side, PostingSlot slot, Money amount, Day date, LineMarks marks = {});
    void credit(int side, PostingSlot slot, Money amount, Day date, LineMarks marks = {});

private:
    void write(int side, PostingSlot slot, Money debit, Money credit, Day date, LineMarks marks);

    Database &m_db;
    const PostingAccounts &m_accounts;
    std::int64_t m_key;
};

} // namespace fx
