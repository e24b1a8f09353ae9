#pragma once

#include "ledger/accounts.h"
#include "store/codetables.h"
#include "store/day.h"
#include "store/money.h"

#include <array>
#include <cstdint>
#include <functional>

namespace fx {

class Database;

inline constexpr int kPostingSlotCount = 51; // slots 0..50; 37..50 are not used
inline constexpr int kPostingSideCount = 2;  // 0 book, 1 tax

// The posting slots: the account a journal line is posted to, by what it stands for. Slots 1
// to 15 hold the account of the account type of the same number (the group's for 1, 3 and 7,
// else the type's default), 16 to 26 the pools' accounts on the tax side, and 27 to 36 the
// defaults of account types 19 to 28. Posting code names every slot it posts to.
enum PostingSlot : int {
    SlotHeader = 0, // the all-zero line that starts a side of a posted transaction
    SlotAssetsAtCost = 1,
    SlotBank = 2,
    SlotAccumulatedDepreciation = 3,
    SlotLowValuePoolDefault = 4,
    SlotPrivateUse = 5,
    SlotLoan = 6,
    SlotDepreciationExpense = 7,
    SlotProfitOnSale = 8,
    SlotLossOnSale = 9,
    SlotRevaluationReserve = 10,
    SlotRevaluationExpense = 11,
    SlotRevaluationGain = 12,
    SlotIndexationOnSale = 13,
    SlotUnclaimableDepreciation = 14,
    SlotUnapportionedBalancingCharge = 15,
    SlotLowValuePrivate = 16,
    SlotLowValuePool = 17,
    SlotLowValueDepreciation = 18,
    SlotGeneralPrivate = 19,
    SlotGeneralPool = 20,
    SlotGeneralDepreciation = 21,
    SlotLongLifePrivate = 22,
    SlotLongLifePool = 23,
    SlotLongLifeDepreciation = 24,
    SlotSoftwarePool = 25,
    SlotSoftwareDepreciation = 26,
    SlotTaxesCollected = 27,
    SlotTaxesPaid = 28,
    SlotUnclaimableTaxesPaid = 29,
    SlotNonDepreciableAssets = 30,
    SlotCapitalGain = 31,
    SlotCapitalLoss = 32,
    SlotDepreciationAdjustmentGain = 33,
    SlotDepreciationAdjustmentLoss = 34,
    SlotGeneralPoolAdjustments = 35,
    SlotLongLifePoolAdjustments = 36,
};

// The slot that holds the account of an account type (1 to 15, 19 to 28); SlotHeader for the
// types no slot holds (0 and the pool types 16 to 18, whose accounts come from the pools'
// account sets).
constexpr PostingSlot SlotOfAccountType(int type)
{
    if (type >= AccountAssetsAtCost && type <= AccountUnapportionedBalancingCharge)
        return PostingSlot(type);
    if (type >= AccountTaxesCollected && type <= AccountLongLifeSbePoolAdjustments)
        return PostingSlot(type - AccountTaxesCollected + SlotTaxesCollected);
    return SlotHeader;
}
static_assert(SlotOfAccountType(AccountLongLifeSbePoolAdjustments) == SlotLongLifePoolAdjustments);
static_assert(SlotOfAccountType(AccountProfitOnSale) == SlotProfitOnSale);

// The tax-side slots of a pool's accounts: its private use, the pool, its depreciation expense
// and its adjustments (SlotHeader where the pool has none).
struct PoolSlots
{
    PostingSlot privateUse;
    PostingSlot pool;
    PostingSlot depreciation;
    PostingSlot adjustments;
};
// The slots of a pool type (PoolType); the general pool's for a value that names no pool.
PoolSlots PoolSlotsOf(int poolType);

// The account each posting slot stands for, on the book row (0) and the tax row (1).
// Refills overwrite only the slots they fill: a slot not touched keeps its earlier value.
class PostingAccounts
{
public:
    AccountKey at(int side, int slot) const;
    void set(int side, int slot, AccountKey account);

private:
    std::array<std::array<AccountKey, kPostingSlotCount>, kPostingSideCount> m_slots{};
};

// The default account of an account type; 0 when the type has none.
AccountKey DefaultAccountOf(Database &db, int type);
// The account of `type` that a group (or pool pseudo-group) names; 0 when none.
AccountKey GroupAccountOf(Database &db, std::int64_t groupKey, int type);

// Fills slots 1..36: the default account of each type a slot holds (but the group's types 1,
// 3 and 7), copied from the book row to the tax row; then the tax row's pool slots 16..26
// from the pool account sets. Run once before a batch of postings.
void InitPostingAccounts(Database &db, PostingAccounts &accounts);
// Slots 1, 3 and 7 of both rows from the group's accounts of those types. Run before
// posting each asset's transaction.
void LoadGroupAccounts(Database &db, PostingAccounts &accounts, std::int64_t groupKey);

// One journal line as the posting code describes it. A negative amount is posted on the
// other side.
struct JournalLine
{
    bool isDepreciation = false;
    int bookTax = 0; // 0 book, 1 tax
    int slot = 0;
    bool divider = false; // first line of a side of the entry
    Day date;
    Money credit;
    Money debit;
    std::int64_t transactionKey = 0; // below 1: a preview line
};

// The debit and credit a line is written with: debit >= 0 and credit < 0 becomes a debit of
// -credit; debit < 0 becomes a credit of -debit.
void NormaliseJournalSides(Money &debit, Money &credit);

// Writes one journal line with the account of its slot. A preview line (transaction key
// below 1) goes to tblTranJournal and is skipped when both amounts are zero; a posted line
// goes to tblJournal and is skipped when both amounts are zero, except the slot-0 header
// line, which is always written. True when a row was written; throws DbError when the write
// fails, so the caller's unit of work rolls back.
bool PostJournalLine(Database &db, const PostingAccounts &accounts, const JournalLine &line);

// Which sides' depreciation journals RecomputeAccountTotals adds.
enum class LedgerSides { Book, Tax, Both };

// Fills tblDepnJournal with the depreciation journal of one side (0 book, 1 tax) for a
// period, as the depreciation run builds it.
using DepreciationJournalRun = std::function<void(Database &db, int side, Day from, Day to)>;

// Rebuilds every account's period debit and credit totals: posted journal lines up to
// toDate that are not depreciation lines (depreciation lines dated before fyStart count as
// posted), plus, for each side asked for, the depreciation journal from fyStart to toDate.
// Lines dated before fyStart on a profit and loss account (class above Equity) are no part
// of the year's totals: their net is that account's retained balance, as closing those
// years would have left it (an asset taken on from an earlier year posts its earlier
// years' depreciation). Runs in one unit of work; throws DbError.
void RecomputeAccountTotals(Database &db, Day toDate, Day fyStart, LedgerSides sides,
                            const DepreciationJournalRun &depreciationJournal);

} // namespace fx
