/*
 * Maps posting slots to accounts and writes journal lines with them. InitPostingAccounts fills
 * both rows of a PostingAccounts from the account defaults and the pool account sets.
 * LoadGroupAccounts then overwrites slots 1, 3 and 7 for each asset's group. PostJournalLine looks
 * up each line's account there and writes the line to the preview or to the posted journal.
 * RecomputeAccountTotals rebuilds tblAccount's book and tax totals from the posted journal plus
 * the depreciation journal that a caller-supplied run writes into tblDepnJournal.
 */
#include "ledger/posting.h"

#include "store/codetables.h"
#include "store/database.h"

#include <stdexcept>

namespace fx {
namespace {

// Guards both indices of m_slots for at() and set(). A negative or too-large side or slot throws
// std::out_of_range instead of indexing past the arrays.
void checkSlot(int side, int slot)
{
    if (side < 0 || side >= kPostingSideCount || slot < 0 || slot >= kPostingSlotCount)
        throw std::out_of_range("posting slot out of range");
}

// The pool slots of the tax row: slot, pool pseudo-group, account type.
struct PoolSlot
{
    int slot;
    int pool;
    int type;
};
// Eleven tax-side pool slots; the software pool has no private-use slot. The pool column is the
// pseudo-group key passed to GroupAccountOf, so each pool's accounts are found as a group's would
// be.
constexpr PoolSlot kPoolSlots[] = {
    {SlotLowValuePrivate, PoolLowValue, AccountPrivateUse},
    {SlotLowValuePool, PoolLowValue, AccountLowValuePool},
    {SlotLowValueDepreciation, PoolLowValue, AccountDepreciationExpense},
    {SlotGeneralPrivate, PoolGeneral, AccountPrivateUse},
    {SlotGeneralPool, PoolGeneral, AccountGeneralSbePool},
    {SlotGeneralDepreciation, PoolGeneral, AccountDepreciationExpense},
    {SlotLongLifePrivate, PoolLongLife, AccountPrivateUse},
    {SlotLongLifePool, PoolLongLife, AccountLongLifeSbePool},
    {SlotLongLifeDepreciation, PoolLongLife, AccountDepreciationExpense},
    {SlotSoftwarePool, PoolSoftware, AccountSoftwarePool},
    {SlotSoftwareDepreciation, PoolSoftware, AccountDepreciationExpense},
};

// The group's own account types: LoadGroupAccounts fills their slots for each asset.
constexpr bool isGroupAccountType(int type)
{
    return type == AccountAssetsAtCost || type == AccountAccumulatedDepreciation || type == AccountDepreciationExpense;
}

} // namespace

PoolSlots PoolSlotsOf(int poolType)
{
    // Example: PoolLowValue gives private 16, pool 17, depreciation 18 and SlotHeader (0) for
    // adjustments. Any other value falls to the general pool's 19, 20, 21 and 35.
    switch (poolType) {
    case PoolLowValue:
        return {SlotLowValuePrivate, SlotLowValuePool, SlotLowValueDepreciation, SlotHeader};
    case PoolLongLife:
        return {SlotLongLifePrivate, SlotLongLifePool, SlotLongLifeDepreciation, SlotLongLifePoolAdjustments};
    case PoolSoftware:
        return {SlotHeader, SlotSoftwarePool, SlotSoftwareDepreciation, SlotHeader};
    default:
        return {SlotGeneralPrivate, SlotGeneralPool, SlotGeneralDepreciation, SlotGeneralPoolAdjustments};
    }
}

AccountKey PostingAccounts::at(int side, int slot) const
{
    checkSlot(side, slot);
    return m_slots[side][slot];
}

void PostingAccounts::set(int side, int slot, AccountKey account)
{
    checkSlot(side, slot);
    m_slots[side][slot] = account;
}

AccountKey DefaultAccountOf(Database &db, int type)
{
    // The ORDER BY puts the lowest Account_Seq first when several accounts of the type are marked
    // default.
    return db.ScalarInt(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Type = ? AND Account_Default = 1"
                                       " ORDER BY Account_Seq"),
                        {type});
}

AccountKey GroupAccountOf(Database &db, std::int64_t groupKey, int type)
{
    // The join to tblAccount is what selects by type: tblGroupAcc lists a group's accounts, and
    // each account's own Account_Type picks the one asked for.
    return db.ScalarInt(QStringLiteral("SELECT GroupAcc_Account_Seq FROM tblGroupAcc INNER JOIN tblAccount"
                                       " ON tblGroupAcc.GroupAcc_Account_Seq = tblAccount.Account_Seq"
                                       " WHERE GroupAcc_Group_Seq = ? AND Account_Type = ?"),
                        {groupKey, type});
}

void InitPostingAccounts(Database &db, PostingAccounts &accounts)
{
    // Walks account types 1 to 28. Types 16 to 18 map to SlotHeader and are skipped, as are the
    // group types 1, 3 and 7, so their book slots keep earlier values. Example: type 20 maps to
    // slot 20 - 19 + 27 = 28.
    for (int type = AccountAssetsAtCost; type <= AccountLongLifeSbePoolAdjustments; ++type) {
        const PostingSlot slot = SlotOfAccountType(type);
        if (slot != SlotHeader && !isGroupAccountType(type))
            accounts.set(SideBook, slot, DefaultAccountOf(db, type));
    }
    // The tax row starts as a copy of the book row over slots 1 to 36. This includes 16 to 26,
    // which the book loop never set, so they hold whatever an earlier call left (zero on a fresh
    // object).
    for (int slot = SlotAssetsAtCost; slot <= SlotLongLifePoolAdjustments; ++slot)
        accounts.set(SideTax, slot, accounts.at(SideBook, slot));
    // Must come after the copy, or the copy would replace these pool accounts with book-row
    // values.
    for (const PoolSlot &p : kPoolSlots)
        accounts.set(SideTax, p.slot, GroupAccountOf(db, p.pool, p.type));
}

void LoadGroupAccounts(Database &db, PostingAccounts &accounts, std::int64_t groupKey)
{
    // Both rows get the same group account for each type. A type the group lacks writes 0, which
    // clears the previous asset's account instead of keeping it.
    for (int type : {AccountAssetsAtCost, AccountAccumulatedDepreciation, AccountDepreciationExpense}) {
        const AccountKey account = GroupAccountOf(db, groupKey, type);
        accounts.set(SideBook, SlotOfAccountType(type), account);
        accounts.set(SideTax, SlotOfAccountType(type), account);
    }
}

void NormaliseJournalSides(Money &debit, Money &credit)
{
    // A negative amount moves to the other side; a line keeps its net effect
    // (debit - credit) even when both sides were given.
    const Money zero;
    // Example: debit 50 and credit -20 give debit 50 + 20 = 70 and credit 0. Debit -30 and credit
    // 10 give debit 0 and credit 10 + 30 = 40.
    const Money d = Max(debit, zero) + Max(-credit, zero);
    const Money c = Max(credit, zero) + Max(-debit, zero);
    debit = d;
    credit = c;
}

bool PostJournalLine(Database &db, const PostingAccounts &accounts, const JournalLine &line)
{
    Money debit = line.debit;
    Money credit = line.credit;
    NormaliseJournalSides(debit, credit);
    // The account is looked up before the zero test, so a bad side or slot throws even for a line
    // that would be skipped.
    const AccountKey account = accounts.at(line.bookTax, line.slot);
    const bool zero = debit.isZero() && credit.isZero();
    // Preview lines keep their slot in TranJournal_Account_Type, which CopyPreviewAccounts later
    // reads back to refill PostingAccounts.
    if (line.transactionKey < 1) {
        if (zero)
            return false;
        db.exec(QStringLiteral("INSERT INTO tblTranJournal (TranJournal_Account_Type, TranJournal_Account_Seq,"
                               " TranJournal_DR, TranJournal_CR, TranJournal_Book_Tax, TranJournal_Date,"
                               " TranJournal_Divider) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {line.slot, account, debit, credit, line.bookTax, line.date, line.divider});
        return true;
    }
    // Only slot 0 passes with both amounts zero. Each posted side therefore keeps its empty header
    // line, which the journal lists leave out.
    if (line.slot > 0 && zero)
        return false;
    db.exec(QStringLiteral("INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR,"
                           " Journal_Date, Journal_Divider, Journal_Depreciation, Journal_Book_Tax)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {line.transactionKey, account, debit, credit, line.date, line.divider, line.isDepreciation, line.bookTax});
    return true;
}

void RecomputeAccountTotals(Database &db, Day toDate, Day fyStart, LedgerSides sides,
                            const DepreciationJournalRun &depreciationJournal)
{
    // Totals are zeroed first and after that only added to, so every run starts from nothing. Both
    // steps share one unit of work.
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral(
            "UPDATE tblAccount SET Account_DR_Book = 0, Account_CR_Book = 0, Account_DR_Tax = 0, Account_CR_Tax = 0"));
        // Posted lines other than this year's depreciation, which the depreciation journal
        // supplies; depreciation of earlier years (an asset pooled before this year) has no
        // other source and counts as posted. Lines of earlier years on the profit and loss
        // accounts are no part of this year's profit: they belong to the profit and loss of
        // earlier years (EarlierYearsProfitAndLoss), as closing those years would have left them.
        struct Sum
        {
            int side;
            AccountKey account;
            Money debit, credit;
        };
        std::vector<Sum> sums;
        {
            Statement q = db.prepare(QStringLiteral(
                "SELECT Journal_Book_Tax, Journal_Account_Seq, Sum(Journal_DR), Sum(Journal_CR)"
                " FROM tblJournal INNER JOIN tblAccount ON tblJournal.Journal_Account_Seq = tblAccount.Account_Seq"
                " WHERE (Journal_Depreciation = 0 OR Journal_Date < ?) AND Journal_Date <= ?"
                " AND NOT (Account_Class > ? AND Journal_Date < ?)"
                " GROUP BY Journal_Book_Tax, Journal_Account_Seq"));
            // The values follow the placeholders: fyStart for the depreciation cut, toDate for the
            // upper bound, then ClassEquity and fyStart again for the profit-and-loss cut.
            q.bindAll({fyStart, toDate, int(ClassEquity), fyStart});
            while (q.next())
                sums.push_back({int(q.toInt(0)), q.toInt(1), q.toMoney(2), q.toMoney(3)});
        }
        for (const Sum &s : sums) {
            // A group with a Journal_Book_Tax other than 0 or 1 is ignored instead of being added
            // to either side.
            if (s.side != SideBook && s.side != SideTax)
                continue;
            // Additions, not assignments. The GROUP BY gives each account one row per side, and
            // the totals start from the zeros set above.
            db.exec(s.side == SideBook ? QStringLiteral("UPDATE tblAccount SET Account_DR_Book = Account_DR_Book + ?,"
                                                        " Account_CR_Book = Account_CR_Book + ? WHERE Account_Seq = ?")
                                       : QStringLiteral("UPDATE tblAccount SET Account_DR_Tax = Account_DR_Tax + ?,"
                                                        " Account_CR_Tax = Account_CR_Tax + ? WHERE Account_Seq = ?"),
                    {s.debit, s.credit, s.account});
        }

        for (int side : {int(SideBook), int(SideTax)}) {
            // Both runs each side; Book skips the tax side and Tax skips the book side. A skipped
            // side keeps only its posted-line totals.
            if ((side == SideBook && sides == LedgerSides::Tax) || (side == SideTax && sides == LedgerSides::Book))
                continue;
            // With no run supplied, the totals hold posted lines only.
            if (!depreciationJournal)
                continue;
            // The run fills tblDepnJournal for this side. The table is read straight after it,
            // before the next side's run fills it again.
            depreciationJournal(db, side, fyStart, toDate);
            std::vector<Sum> lines;
            {
                Statement q = db.prepare(
                    QStringLiteral("SELECT DepnJournal_Account_Seq, DepnJournal_DR, DepnJournal_CR FROM tblDepnJournal"));
                while (q.next())
                    lines.push_back({side, q.toInt(0), q.toMoney(1), q.toMoney(2)});
            }
            for (const Sum &l : lines) {
                // The account is reloaded for each line, so the update adds to the total as stored
                // now, including earlier lines of this loop for the same account. A key with no
                // account row is skipped.
                std::optional<Account> account = LoadAccount(db, l.account);
                if (!account)
                    continue;
                if (side == SideBook)
                    db.exec(QStringLiteral("UPDATE tblAccount SET Account_DR_Book = ?, Account_CR_Book = ? WHERE Account_Seq = ?"),
                            {account->drBook + l.debit, account->crBook + l.credit, l.account});
                else
                    db.exec(QStringLiteral("UPDATE tblAccount SET Account_DR_Tax = ?, Account_CR_Tax = ? WHERE Account_Seq = ?"),
                            {account->drTax + l.debit, account->crTax + l.credit, l.account});
            }
        }
    });
}

} // namespace fx
