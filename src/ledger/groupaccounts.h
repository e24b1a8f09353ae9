#pragma once

#include "ledger/accounts.h"

#include <cstdint>
#include <vector>

namespace fx {

class Database;

// The account sets of tblGroupAcc: a group's accounts of types 1, 3 and 7 under its key,
// the scratch set of a group being entered under 0, and the four pool account sets under
// the pool pseudo-groups -1 to -4.
inline constexpr std::int64_t kScratchGroupSet = 0;

// One link of a set with the account it names.
struct GroupAccountRow
{
    std::int64_t groupKey = 0;
    Account account;
};

// The set's links joined to their accounts: ordered by account type for a group (and the
// scratch set), by pool order for a pool pseudo-group.
std::vector<GroupAccountRow> LoadGroupAccountSet(Database &db, std::int64_t groupKey);

// Starts the scratch set of a new group: empties set 0 and links the default accounts of
// types 1, 3 and 7 to it.
void StartScratchGroupAccounts(Database &db);
// Gives the scratch set to the group just saved under `groupKey`.
void AdoptScratchGroupAccounts(Database &db, std::int64_t groupKey);

// Replaces one link of a set: the link to `current` now names `replacement`. Refused (false,
// nothing written) when the set has no such link, the replacement does not exist or is of
// another account type than the account it replaces.
bool ReplaceGroupAccount(Database &db, std::int64_t groupKey, AccountKey current, AccountKey replacement);

} // namespace fx
