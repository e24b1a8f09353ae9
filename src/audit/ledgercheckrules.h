#pragma once

// The families of rules the books-against-register check applies, one function each; every
// one appends what does not agree.

#include "audit/ledgercheck.h"
#include "depreciation/depreciation.h"
#include "ledger/accounts.h"

#include <vector>

namespace fx {

class Database;
struct OpenFileState;
struct SystemSettings;

struct LedgerCheckContext
{
    Database &db;
    const OpenFileState &state;
    FinYearContext fy;
    Day asAt;
    std::vector<Account> accounts; // with their totals worked out to asAt
    std::vector<LedgerDifference> &differences;

    void add(LedgerDifference d) { differences.push_back(std::move(d)); }
    const Account *account(AccountKey key) const;
    QString accountName(AccountKey key) const; // "Account 1200 Plant at Cost"
};

// Debits equal credits on each side; each transaction's lines balance; no line on an account
// the chart does not hold.
void CheckDebitsEqualCredits(LedgerCheckContext &c);

// Cost, accumulated depreciation and revaluation reserve accounts against the assets held in
// the groups that post to them, and each asset's history against its values; one pass over
// the register. Returns the number of detail assets.
int CheckAssetAccountsAndHistory(LedgerCheckContext &c, Prompter &prompter);

// Pool accounts against the pool ledgers' closing balances (at the year's end), and each pool
// ledger year against the year before.
void CheckPoolLedgers(LedgerCheckContext &c, const SystemSettings &settings);

// No journal line or stored amount with a fraction of a cent.
void CheckWholeCents(LedgerCheckContext &c);

} // namespace fx
