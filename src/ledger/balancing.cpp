/*
 * Keeps the balancing-charge ledger (tblBalance) and lets a window spread a disposal's balancing
 * charge over replacement assets. A BalancingChargeSession holds the rows being edited; Accept
 * writes them to tblBalanceEntry. PostDisposalBalancing and SettlePendingCharge read that table
 * back to write ledger rows, tax-side journal lines and history lines, and to lock each
 * replacement asset. Whatever is left unoffset stays in tblBalance, grouped by sold asset and due
 * date, as a pending charge that blocks the year end once it falls due. CompactBalancingLedger
 * folds the offsets each asset received into its cost adjustment and rewrites only the pending
 * charges. Allocations are positive in memory but stored negated.
 */
#include "ledger/balancing.h"

#include "ledger/history.h"
#include "ledger/journalentry.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

#include <algorithm>

namespace fx {
namespace {

long long key(std::int64_t value)
{
    return static_cast<long long>(value);
}

// One ledger row of a disposal.
void insertLedgerRow(Database &db, const BalancingDisposal &d, std::int64_t assetSeq, Money amount,
                     std::int64_t transactionKey)
{
    // A Balance_Asset_Seq of 0 marks a row that belongs to the sold asset itself (gain, not-offset
    // or compacted pending amount). Any other value names the replacement asset that received the
    // amount.
    db.exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Sold_ID, Balance_Sold_Description,"
                           " Balance_Sold_Group_Seq, Balance_Sold_Date_Sold, Balance_Asset_Seq, Balance_Amount,"
                           " Balance_Due_Date, Balance_Transaction_Type, Balance_Transaction_Seq)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {key(d.soldSeq), d.soldId, d.soldDescription, key(d.soldGroupSeq), d.dateSold, key(assetSeq), amount,
             d.dueDate, d.disposalType, key(transactionKey)});
}

// The history lines of one allocation: a note on the sold asset, the reduction on the
// replacement asset.
void allocationHistory(Database &db, std::int64_t transactionKey, const BalancingDisposal &d,
                       const BalancingAllocation &row, Day date)
{
    // The sold asset's line carries only the note; the amounts go on the replacement's line.
    HistoryLine sold;
    sold.transactionKey = transactionKey;
    sold.assetSeq = d.soldSeq;
    sold.date = d.dateSold;
    sold.description = QStringLiteral("Balancing Charge of ") + FormatMoney(row.allocated, QStringLiteral("#,0.00"))
                       + QStringLiteral(" to asset ") + row.assetId;
    AppendHistory(db, sold);
    HistoryLine replacement;
    replacement.transactionKey = transactionKey;
    replacement.assetSeq = row.assetSeq;
    replacement.date = date;
    replacement.description = QStringLiteral("Balancing Charge from asset ") + d.soldId;
    // The reduction is negated. For example, an allocation of 500 gives -500 for notional, actual
    // and reduction on the replacement.
    replacement.notional = replacement.actual = replacement.reduction = -row.allocated;
    AppendHistory(db, replacement);
}

// An asset that received an offset or had a charge settled keeps its acquisition: posting it
// again would drop the transactions and history lines the charge wrote for it.
void lockAsset(Database &db, std::int64_t assetSeq)
{
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Can_Edit = 0 WHERE Asset_Seq = ?"), {key(assetSeq)});
}

// A "Balancing Charge" transaction row.
std::int64_t insertBalancingTransaction(Database &db, std::int64_t assetSeq, Day date, Money offset)
{
    db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Description,"
                           " Transaction_Date, Transaction_Balance_Offset) VALUES (?, ?, ?, ?, ?)"),
            {key(assetSeq), int(TranBalancingCharge), QStringLiteral("Balancing Charge"), date, offset});
    // Read straight after the INSERT, so it is the new transaction's key.
    return db.lastInsertId();
}

BalancingAllocation readAllocation(const Statement &s)
{
    BalancingAllocation r;
    r.assetSeq = s.toInt(0);
    r.assetId = s.toText(1);
    r.description = s.toText(2);
    r.acquired = s.toDay(3);
    r.cost = s.toMoney(4);
    r.notionalWdv = s.toMoney(5);
    // Entries are stored negated (see SaveBalanceEntries), so negating again gives a positive
    // allocation. Column 7 holds what SaveBalanceEntries wrote from previouslyReceived.
    r.allocated = -s.toMoney(6);
    r.previouslyReceived = s.toMoney(7);
    return r;
}

// Groups every row of one disposal, across all assets and transactions. The gain nets against the
// allocations and not-offset rows; HAVING drops disposals that net to nil. For example, gain 1000,
// allocations 600 and 0 not offset leave 400 pending.
const QString kPendingGrouping = QStringLiteral(
    " FROM tblBalance GROUP BY Balance_Sold_Seq, Balance_Sold_ID, Balance_Sold_Description, Balance_Sold_Group_Seq,"
    " Balance_Sold_Date_Sold, Balance_Due_Date, Balance_Transaction_Type HAVING Sum(Balance_Amount) <> 0");

} // namespace

Day BalancingDueDate(Day finYearEnd, bool largeBusiness, int disposalType)
{
    // A large business always has one year. Otherwise a voluntary disposal gets two years and any
    // other type one, counted from the financial year's end.
    const int years = largeBusiness ? 1 : (disposalType == TranVoluntaryDisposal ? 2 : 1);
    return AddPeriod(PeriodYears, years, finYearEnd);
}

BalancingDisposal BalancingDisposalFor(Database &db, std::int64_t soldSeq, Day dateSold, int disposalType, Day dueDate)
{
    BalancingDisposal d;
    d.soldSeq = soldSeq;
    d.dateSold = dateSold;
    d.disposalType = disposalType;
    d.dueDate = dueDate;
    // An unknown soldSeq leaves the id, description and group at their defaults.
    Statement s = db.prepare(QStringLiteral("SELECT Asset_ID, Asset_Description, Asset_Group_Seq FROM tblAsset WHERE Asset_Seq = ?"));
    s.bind(1, key(soldSeq));
    if (s.next()) {
        d.soldId = FormatAssetID(s.toText(0));
        d.soldDescription = s.toText(1);
        d.soldGroupSeq = s.toInt(2);
    }
    return d;
}

Money AllowedCharge(const BalancingAllocation &row, Day finYearStart)
{
    // An asset acquired in this year allows its cost; an older one allows its notional
    // written-down value. previouslyReceived is a sum of negated allocations, so earlier offsets
    // reduce the allowance. For example, cost 2000 and 300 received before give 2000 + (-300) =
    // 1700.
    const Money base = row.acquired >= finYearStart ? row.cost : row.notionalWdv;
    return base + row.previouslyReceived;
}

Day AllocationDate(const BalancingAllocation &row, Day finYearStart)
{
    // An asset acquired before the year is dated at the year start instead.
    return row.acquired < finYearStart ? finYearStart : row.acquired;
}

BalancingAllocation AllocationRowFor(Database &db, std::int64_t assetSeq)
{
    BalancingAllocation r;
    Statement s = db.prepare(QStringLiteral("SELECT Asset_ID, Asset_Description, Asset_Date_Acquired, Asset_Cost,"
                                            " Asset_Tax_Notional_OWDV FROM tblAsset WHERE Asset_Seq = ?"));
    s.bind(1, key(assetSeq));
    // An unknown key returns a default row with no asset key set.
    if (!s.next())
        return r;
    r.assetSeq = assetSeq;
    r.assetId = FormatAssetID(s.toText(0));
    r.description = s.toText(1);
    r.acquired = s.toDay(2);
    r.cost = s.toMoney(3);
    r.notionalWdv = s.toMoney(4);
    s.reset();
    // Sums only the rows still in tblBalance, so amounts already compacted into the cost
    // adjustment are not counted here.
    r.previouslyReceived = db.ScalarAmount(QStringLiteral("SELECT SUM(Balance_Amount) FROM tblBalance WHERE Balance_Asset_Seq = ?"),
                                           {key(assetSeq)});
    return r;
}

std::vector<BalancingAllocation> LoadBalanceEntries(Database &db)
{
    std::vector<BalancingAllocation> rows;
    Statement s = db.prepare(QStringLiteral(
        "SELECT BalanceEntry_Asset_Seq, BalanceEntry_Asset_ID, BalanceEntry_Asset_Description,"
        " BalanceEntry_Asset_Date_Acquired, BalanceEntry_Cost, BalanceEntry_OWDV, BalanceEntry_Amount,"
        " BalanceEntry_Balance_Allocated FROM tblBalanceEntry ORDER BY BalanceEntry_Balance_Seq"));
    while (s.next())
        rows.push_back(readAllocation(s));
    return rows;
}

void SaveBalanceEntries(Database &db, const std::vector<BalancingAllocation> &rows)
{
    // Replaces every saved entry as one unit of work. A failure partway through leaves the earlier
    // entries in place.
    InUnitOfWork(db, [&] {
        ClearBalanceEntries(db);
        for (const BalancingAllocation &r : rows) {
            // Rows without an asset, such as the blank row the window keeps at the end, are not
            // saved.
            if (!r.hasAsset())
                continue;
            db.exec(QStringLiteral("INSERT INTO tblBalanceEntry (BalanceEntry_Asset_Seq, BalanceEntry_Asset_ID,"
                                   " BalanceEntry_Asset_Description, BalanceEntry_Asset_Date_Acquired, BalanceEntry_Cost,"
                                   " BalanceEntry_OWDV, BalanceEntry_Amount, BalanceEntry_Balance_Allocated)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {key(r.assetSeq), r.assetId, r.description, r.acquired, r.cost, r.notionalWdv, -r.allocated,
                     r.previouslyReceived});
        }
    });
}

void ClearBalanceEntries(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM tblBalanceEntry"));
}

namespace {

// The accounts with the replacement asset's group accounts: an offset reduces the
// replacement's depreciable value, so it is credited to the accumulated depreciation account
// of the replacement's group, where the register counts it.
PostingAccounts withReplacementGroup(Database &db, const PostingAccounts &accounts, std::int64_t assetSeq)
{
    PostingAccounts replacement = accounts;
    LoadGroupAccounts(db, replacement,
                      db.ScalarInt(QStringLiteral("SELECT Asset_Group_Seq FROM tblAsset WHERE Asset_Seq = ?"),
                                   {static_cast<long long>(assetSeq)}));
    return replacement;
}

} // namespace

void PostDisposalBalancing(Database &db, const PostingAccounts &accounts, std::int64_t disposalKey,
                           const BalancingDisposal &disposal, const DisposalRelief &relief, Day finYearStart)
{
    InUnitOfWork(db, [&] {
        // When preview() is true, the tblBalance rows and asset locks are skipped. The journal
        // calls and the history lines still run.
        JournalEntry entry(db, accounts, disposalKey);
        if (!entry.preview()) {
            insertLedgerRow(db, disposal, 0, relief.gain, disposalKey);
            // The not-offset part goes in as a negative row, so it nets out of the pending charge.
            if (relief.notOffset > Money())
                insertLedgerRow(db, disposal, 0, -relief.notOffset, disposalKey);
        }
        // Next year's relief moves on the tax side from profit on sale to the unapportioned
        // balancing charge, dated the sale.
        entry.debit(SideTax, SlotProfitOnSale, relief.nextYear, disposal.dateSold, kDivider);
        entry.credit(SideTax, SlotUnapportionedBalancingCharge, relief.nextYear, disposal.dateSold);
        // Each saved allocation gets its own entry built on the replacement's group accounts. The
        // credit therefore lands in that group's accumulated depreciation, dated by
        // AllocationDate.
        for (const BalancingAllocation &row : LoadBalanceEntries(db)) {
            const Day date = AllocationDate(row, finYearStart);
            if (!entry.preview()) {
                insertLedgerRow(db, disposal, row.assetSeq, -row.allocated, disposalKey);
                lockAsset(db, row.assetSeq);
            }
            const PostingAccounts replacement = withReplacementGroup(db, accounts, row.assetSeq);
            JournalEntry offset(db, replacement, disposalKey);
            offset.debit(SideTax, SlotProfitOnSale, row.allocated, date, kDivider);
            offset.credit(SideTax, SlotAccumulatedDepreciation, row.allocated, date);
            allocationHistory(db, disposalKey, disposal, row, date);
        }
    });
}

std::vector<PendingCharge> LoadPendingCharges(Database &db)
{
    std::vector<PendingCharge> charges;
    Statement s = db.prepare(QStringLiteral("SELECT Balance_Sold_Seq, Balance_Sold_ID, Balance_Sold_Description,"
                                            " Balance_Sold_Group_Seq, Balance_Sold_Date_Sold, Sum(Balance_Amount),"
                                            " Balance_Due_Date, Balance_Transaction_Type")
                             + kPendingGrouping + QStringLiteral(" ORDER BY Balance_Due_Date, Balance_Sold_Seq"));
    while (s.next()) {
        PendingCharge c;
        c.disposal.soldSeq = s.toInt(0);
        c.disposal.soldId = s.toText(1);
        c.disposal.soldDescription = s.toText(2);
        c.disposal.soldGroupSeq = s.toInt(3);
        c.disposal.dateSold = s.toDay(4);
        c.amount = s.toMoney(5);
        c.disposal.dueDate = s.toDay(6);
        c.disposal.disposalType = int(s.toInt(7));
        charges.push_back(c);
    }
    return charges;
}

std::vector<std::int64_t> SettlePendingCharge(Database &db, PostingAccounts &accounts, const PendingCharge &charge,
                                              Money notOffset, Day finYearStart, Day finYearEnd)
{
    return InUnitOfWork(db, [&] {
        std::vector<std::int64_t> keys;
        const BalancingDisposal &d = charge.disposal;
        // This loads the sold asset's group accounts into the caller's accounts, which the
        // not-offset entry below uses.
        LoadGroupAccounts(db, accounts, d.soldGroupSeq);
        for (const BalancingAllocation &row : LoadBalanceEntries(db)) {
            const Day date = AllocationDate(row, finYearStart);
            // Each allocation becomes its own Balancing Charge transaction on the replacement
            // asset, and the ledger row is keyed to it. DeleteDisposalBalancing can then find and
            // remove it.
            const std::int64_t k = insertBalancingTransaction(db, row.assetSeq, date, row.allocated);
            keys.push_back(k);
            insertLedgerRow(db, d, row.assetSeq, -row.allocated, k);
            lockAsset(db, row.assetSeq);
            const PostingAccounts replacement = withReplacementGroup(db, accounts, row.assetSeq);
            JournalEntry entry(db, replacement, k);
            entry.header(SideTax, finYearEnd);
            // This debits the unapportioned balancing charge, because PostDisposalBalancing moved
            // the deferred amount there at the disposal.
            entry.debit(SideTax, SlotUnapportionedBalancingCharge, row.allocated, date, kDivider);
            entry.credit(SideTax, SlotAccumulatedDepreciation, row.allocated, date);
            allocationHistory(db, k, d, row, date);
        }
        // The part that is not offset goes back to profit on sale at year end, on a transaction of
        // the sold asset. Its negative ledger row reduces the pending amount.
        if (notOffset > Money()) {
            const std::int64_t k = insertBalancingTransaction(db, d.soldSeq, finYearEnd, Money());
            keys.push_back(k);
            JournalEntry entry(db, accounts, k);
            entry.header(SideTax, finYearEnd);
            entry.debit(SideTax, SlotUnapportionedBalancingCharge, notOffset, finYearEnd, kDivider);
            entry.credit(SideTax, SlotProfitOnSale, notOffset, finYearEnd);
            insertLedgerRow(db, d, 0, -notOffset, k);
            lockAsset(db, d.soldSeq);
        }
        // Returns the keys of every transaction written, allocations first.
        return keys;
    });
}

bool HasPendingBalancingCharges(Database &db, Day finYearEnd)
{
    // Groups only by sold asset and due date. Any non-nil group due on or before finYearEnd is
    // enough to return true.
    Statement q = db.prepare(QStringLiteral("SELECT Balance_Sold_Seq, Sum(Balance_Amount), Balance_Due_Date FROM tblBalance"
                                            " GROUP BY Balance_Sold_Seq, Balance_Due_Date"
                                            " HAVING Sum(Balance_Amount) <> 0 AND Balance_Due_Date <= ?"));
    q.bind(1, finYearEnd);
    return q.next();
}

QString PendingBalancingChargesMessage()
{
    return QStringLiteral("There are pending balancing charges due this financial year.\n"
                          "You must settle balancing charges before you can run End of Year process.");
}

void CompactBalancingLedger(Database &db)
{
    InUnitOfWork(db, [&] {
        struct Received
        {
            std::int64_t asset;
            Money amount;
        };
        std::vector<Received> received;
        {
            // Rows with asset 0 belong to sold assets, not receivers, so they are left out here.
            Statement s = db.prepare(QStringLiteral("SELECT Balance_Asset_Seq, Sum(Balance_Amount) FROM tblBalance"
                                                    " WHERE Balance_Asset_Seq <> 0 GROUP BY Balance_Asset_Seq"
                                                    " HAVING Sum(Balance_Amount) <> 0"));
            while (s.next())
                received.push_back({s.toInt(0), s.toMoney(1)});
        }
        for (const Received &r : received) {
            const Money before = db.ScalarAmount(
                QStringLiteral("SELECT Asset_Cost_Balancing_Adjustment FROM tblAsset WHERE Asset_Seq = ?"), {key(r.asset)});
            // Adds each asset's received total to its cost adjustment, so OffsetsReceived gives
            // the same value after the ledger is emptied below.
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Cost_Balancing_Adjustment = ? WHERE Asset_Seq = ?"),
                    {before + r.amount, key(r.asset)});
        }
        // Read before the DELETE. Each pending charge comes back as one row with asset 0 and
        // transaction 0, and charges that net to nil disappear.
        const std::vector<PendingCharge> pending = LoadPendingCharges(db);
        db.exec(QStringLiteral("DELETE FROM tblBalance"));
        for (const PendingCharge &c : pending)
            insertLedgerRow(db, c.disposal, 0, c.amount, 0);
    });
}

bool AssetReceivedBalancingCharge(Database &db, std::int64_t assetSeq)
{
    // Counts rows regardless of their sum. Compaction leaves no row with a non-zero asset, so
    // assets compacted before count as not received.
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblBalance WHERE Balance_Asset_Seq = ?"), {key(assetSeq)}) > 0;
}

Money OffsetsReceived(Database &db, std::int64_t assetSeq)
{
    // The compacted adjustment plus the ledger rows not yet compacted. Received offsets are
    // negative.
    return db.ScalarAmount(QStringLiteral("SELECT Asset_Cost_Balancing_Adjustment + COALESCE((SELECT SUM(Balance_Amount)"
                                          " FROM tblBalance WHERE Balance_Asset_Seq = Asset_Seq), 0)"
                                          " FROM tblAsset WHERE Asset_Seq = ?"),
                           {key(assetSeq)});
}

QString AssetReceivedBalancingChargeMessage()
{
    return QStringLiteral("This Asset received balancing charge and cannot be deleted.");
}

std::vector<std::int64_t> DeleteDisposalBalancing(Database &db, std::int64_t disposalKey, std::int64_t soldSeq)
{
    return InUnitOfWork(db, [&] {
        // Every row of the sold asset is read before any is removed: the allocations made at
        // the disposal are keyed to the disposal itself, and their replacement assets need
        // their written-down-value dates cleared too.
        struct Named
        {
            std::int64_t transaction;
            std::int64_t asset;
        };
        std::vector<Named> named;
        {
            Statement s = db.prepare(QStringLiteral("SELECT Balance_Transaction_Seq, Balance_Asset_Seq FROM tblBalance"
                                                    " WHERE Balance_Sold_Seq = ?"));
            s.bind(1, key(soldSeq));
            while (s.next())
                named.push_back({s.toInt(0), s.toInt(1)});
        }
        // Only the rows keyed to the disposal transaction are removed here. Rows of later
        // settlements stay until the final DELETE below.
        db.exec(QStringLiteral("DELETE FROM tblBalance WHERE Balance_Transaction_Seq = ?"), {key(disposalKey)});
        std::vector<std::int64_t> replacements;
        for (const Named &n : named) {
            // Transaction 0 marks compacted rows, which have no journal, history or transaction
            // rows to remove.
            if (n.transaction != 0) {
                db.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Transaction_Seq = ?"), {key(n.transaction)});
                db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Transaction_Seq = ?"), {key(n.transaction)});
                db.exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Seq = ?"), {key(n.transaction)});
            }
            if (n.asset != 0) {
                db.exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book_Date = 0, Asset_WDV_Tax_Date = 0 WHERE Asset_Seq = ?"),
                        {key(n.asset)});
                // Each replacement asset appears once in the returned list, even if it was named
                // by several rows.
                if (std::find(replacements.begin(), replacements.end(), n.asset) == replacements.end())
                    replacements.push_back(n.asset);
            }
        }
        // Removes what is left for the sold asset, including compacted pending rows and settlement
        // rows.
        db.exec(QStringLiteral("DELETE FROM tblBalance WHERE Balance_Sold_Seq = ?"), {key(soldSeq)});
        return replacements;
    });
}

void DeleteBalancingChargeRows(Database &db, std::int64_t transactionKey)
{
    db.exec(QStringLiteral("DELETE FROM tblBalance WHERE Balance_Transaction_Seq = ?"), {key(transactionKey)});
}

// ---------------------------------------------------------------------------------------------
// The allocation window's rules

BalancingChargeSession BalancingChargeSession::ForDisposal(Database &db, const BalancingDisposal &disposal,
                                                           Money assessableGain, Money thisYearRelief,
                                                           Money nextYearRelief, bool largeBusiness, Day finYearStart)
{
    BalancingChargeSession s(db);
    s.m_mode = BalancingMode::Disposal;
    s.m_disposal = disposal;
    s.m_large = largeBusiness;
    s.m_finYearStart = finYearStart;
    s.m_gain = assessableGain;
    // The amount to offset starts as the whole relief, this year's and next year's together.
    s.m_offset = thisYearRelief + nextYearRelief;
    s.m_rows = LoadBalanceEntries(db);
    // A blank row is always kept at the end for the next asset to be chosen.
    s.m_rows.emplace_back();
    s.recompute();
    return s;
}

BalancingChargeSession BalancingChargeSession::ForPending(Database &db, const PendingCharge &charge,
                                                          bool largeBusiness, Day finYearStart)
{
    BalancingChargeSession s(db);
    s.m_mode = BalancingMode::Pending;
    s.m_disposal = charge.disposal;
    s.m_large = largeBusiness;
    s.m_finYearStart = finYearStart;
    // The pending amount is both the limit and the starting offset. No saved entries are loaded,
    // so the window starts with only the blank row.
    s.m_gain = s.m_offset = charge.amount;
    s.m_rows.emplace_back();
    return s;
}

std::int64_t BalancingChargeSession::AssetKeyForTypedId(const QString &typed) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    // Leading zeros are ignored on both sides, so "0042" matches "42". Where several assets match,
    // the lowest Asset_Seq is used.
    return m_db->ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE ") + kIsDetailAsset
                               + QStringLiteral(" AND LTRIM(Asset_ID, '0') = LTRIM(?, '0') ORDER BY Asset_Seq LIMIT 1"),
                           {text});
}

bool BalancingChargeSession::ChooseAsset(Prompter &prompter, int row, std::int64_t assetSeq)
{
    if (row < 0 || row >= int(m_rows.size()) || assetSeq == 0)
        return false;
    // Choosing the asset already in the row succeeds with no checks, and its allocation is kept.
    if (m_rows[std::size_t(row)].assetSeq == assetSeq)
        return true;
    auto refuse = [&](const QString &text) {
        prompter.message(text, MessageKind::Warning);
        return false;
    };
    // The checks run in order and the first failure shows its warning. An unknown assetSeq fails
    // with no message.
    if (assetSeq == m_disposal.soldSeq)
        return refuse(QStringLiteral("Cannot allocate asset balancing charge to itself."));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (int(i) != row && m_rows[i].assetSeq == assetSeq)
            return refuse(QStringLiteral("This Asset is already selected."));
    }
    Statement s = m_db->prepare(QStringLiteral("SELECT Asset_Tax_Depreciation_Method, Asset_Sold, Asset_Written_Off,"
                                               " Asset_Pooled, Asset_Private_Use, Asset_Date_Acquired FROM tblAsset"
                                               " WHERE Asset_Seq = ?"));
    s.bind(1, key(assetSeq));
    if (!s.next())
        return false;
    const int method = int(s.toInt(0));
    const bool sold = s.toBool(1);
    const bool writtenOff = s.toBool(2);
    const bool pooled = s.toBool(3);
    const double privateUse = s.toReal(4);
    const Day acquired = s.toDay(5);
    s.reset();
    if (method == MethodNonDepreciable)
        return refuse(QStringLiteral("This Asset is non-depreciable and cannot be used for balancing charge."));
    if (method == MethodFullAtPurchase)
        return refuse(QStringLiteral("This Asset is fully depreciated at purchase and cannot be used for balancing charge."));
    if (sold)
        return refuse(QStringLiteral("This Asset is already sold and cannot be used to offset the balancing charge."));
    if (writtenOff)
        return refuse(QStringLiteral("This Asset is written off and cannot be used for balancing charge."));
    if (pooled)
        return refuse(QStringLiteral("This Asset is pooled and cannot be used for balancing charge."));
    if (privateUse > 0)
        return refuse(QStringLiteral("This asset has a private use component and cannot be used for balancing charge."));
    auto dateRule = [&] {
        // Asks for confirmation only when the asset was acquired more than one year before the
        // sale date.
        if (!(AddPeriod(PeriodYears, 1, acquired) < m_disposal.dateSold))
            return true;
        return prompter.question(QStringLiteral("The acquisition date of the asset selected to offset the balancing charge"
                                                " is outside the scope of the rule applicable.  Do you still want to"
                                                " continue?"),
                                 Buttons::YesNo)
               == Answer::Yes;
    };
    // A large business gets only the date rule. A small business checks an involuntary disposal
    // for an earlier offset to the asset and then the date rule, and checks a voluntary one
    // against neither.
    if (m_large) {
        if (!dateRule())
            return false;
    } else if (m_disposal.disposalType == TranInvoluntaryDisposal) {
        if (AssetReceivedBalancingCharge(*m_db, assetSeq))
            return refuse(QStringLiteral("This Asset is already used for balancing charge."));
        if (!dateRule())
            return false;
    }
    // The row is rebuilt from the database, so any allocation typed before is dropped.
    m_rows[std::size_t(row)] = AllocationRowFor(*m_db, assetSeq);
    recompute();
    return true;
}

void BalancingChargeSession::AppendRowAfterLast()
{
    // A new blank row is added only when the last row has an asset, so at most one blank row is at
    // the end.
    if (!m_rows.empty() && m_rows.back().hasAsset())
        m_rows.emplace_back();
}

void BalancingChargeSession::RemoveRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // The only row is cleared instead of erased, so the window always has a row to edit.
    if (m_rows.size() == 1)
        m_rows[0] = BalancingAllocation();
    else
        m_rows.erase(m_rows.begin() + row);
    recompute();
}

void BalancingChargeSession::SetAllocation(int row, Money allocated)
{
    // Ignored for a large business, because recompute sets those shares from cost. No recompute
    // runs here.
    if (m_large || row < 0 || row >= int(m_rows.size()) || !m_rows[std::size_t(row)].hasAsset())
        return;
    m_rows[std::size_t(row)].allocated = allocated;
}

Money BalancingChargeSession::PrefillAllocation(int row) const
{
    if (row < 0 || row >= int(m_rows.size()) || !m_rows[std::size_t(row)].hasAsset())
        return Money();
    Money others;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (int(i) != row)
            others += m_rows[i].allocated;
    }
    // The row's allowance or what the other rows leave of the offset, whichever is smaller, and
    // never below nil. For example, offset 1000, others 700 and allowed 500 give 300.
    return Max(Min(AllowedCharge(m_rows[std::size_t(row)], m_finYearStart), m_offset - others), Money());
}

bool BalancingChargeSession::SetAmountToOffset(Prompter &prompter, Money amount)
{
    // The offset must lie between nil and the assessable gain. It is left unchanged when refused.
    if (amount > m_gain) {
        prompter.message(QStringLiteral("Value of the offset cannot be greater than Assessible Gain"), MessageKind::Warning);
        return false;
    }
    if (amount < Money()) {
        prompter.message(QStringLiteral("Value of the offset cannot be negative."), MessageKind::Warning);
        return false;
    }
    m_offset = amount;
    recompute();
    return true;
}

Money BalancingChargeSession::TotalAllowedCharge() const
{
    Money total;
    for (const BalancingAllocation &r : m_rows) {
        if (r.hasAsset())
            total += AllowedCharge(r, m_finYearStart);
    }
    return total;
}

Money BalancingChargeSession::OffsetThisYear() const
{
    Money total;
    // Counts every row, the blank one included.
    for (const BalancingAllocation &r : m_rows)
        total += r.allocated;
    return total;
}

void BalancingChargeSession::recompute()
{
    // Only a large business spreads the offset by cost. Other businesses keep the amounts entered
    // row by row.
    if (!m_large)
        return;
    Money costs;
    for (const BalancingAllocation &r : m_rows)
        costs += r.hasAsset() ? r.cost : Money();
    // Each share is the difference of the rounded running totals, so the shares add up to the
    // offset exactly instead of drifting a cent over it when every share is rounded on its own.
    Money costSoFar;
    Money roundedSoFar;
    for (BalancingAllocation &r : m_rows) {
        if (!r.hasAsset() || costs.isZero()) {
            r.allocated = Money();
            continue;
        }
        costSoFar += r.cost;
        const Money roundedTotal =
            RoundToCents(m_offset.toLongDouble() * costSoFar.toLongDouble() / costs.toLongDouble());
        r.allocated = Min(roundedTotal - roundedSoFar, AllowedCharge(r, m_finYearStart));
        roundedSoFar = roundedTotal;
    }
}

bool BalancingChargeSession::Accept(Prompter &prompter)
{
    // The total is checked first. The rows are then checked in order, and the first row with a
    // problem stops the save.
    if (m_offset < OffsetThisYear()) {
        prompter.message(QStringLiteral("Allocated Balancing Charge cannot be greater than Amount to Offset."),
                         MessageKind::Warning);
        return false;
    }
    for (const BalancingAllocation &r : m_rows) {
        if (!r.hasAsset())
            continue;
        const QString prefix = QStringLiteral("Allocated Balancing Charge to asset: ") + r.description;
        QString problem;
        if (r.allocated > AllowedCharge(r, m_finYearStart))
            problem = QStringLiteral(" cannot be greater than Allowed Charge.");
        else if (r.allocated < Money())
            problem = QStringLiteral(" cannot be negative.");
        else if (r.allocated.isZero())
            problem = QStringLiteral(" must have a value.");
        if (!problem.isEmpty()) {
            prompter.message(prefix + problem, MessageKind::Warning);
            return false;
        }
    }
    // Replaces every saved entry with these rows, skipping the blank ones.
    SaveBalanceEntries(*m_db, m_rows);
    return true;
}

} // namespace fx
