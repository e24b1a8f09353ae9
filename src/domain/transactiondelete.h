#pragma once

// Deleting a posted transaction: the refusals, and the undo of what its posting wrote, type by
// type (journal, history, the transaction row, pool journal and ledgers, balancing rows, the
// asset's columns and its marks in the asset list). Only the last transaction of an asset in
// the current financial year can be deleted.

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
struct OpenFileState;

// A posted transaction with what its delete needs to know of the asset.
struct PostedTransaction
{
    std::int64_t key = 0;
    std::int64_t assetSeq = 0;
    int type = -1;
    Day date;
    Money secValue; // Transaction_SEC_Value: the second element added to the asset
    Day assetAcquired;
    int assetPoolType = 0;
    bool assetRolled = false;
};

std::optional<PostedTransaction> LoadPostedTransaction(Database &db, std::int64_t key);

// The types whose posting can be undone here.
bool TransactionTypeCanBeDeleted(int type);

// Why the transaction may not be deleted, in the order the checks run (acquisition, outside
// the current year, not the asset's last, a pool assignment of an asset bought this year, a
// type that cannot be undone); empty when it may.
QString TransactionDeleteRefusal(Database &db, const OpenFileState &state, const PostedTransaction &t);

// The question asked before a delete.
QString ConfirmTransactionDeleteText();

// Undoes the transaction's posting. Runs inside the caller's unit of work; throws DbError
// when a statement fails, so nothing of the delete stays. Returns the assets it touched (the
// transaction's asset and, for a disposal, the replacement assets of its balancing charge).
std::vector<std::int64_t> UndoTransaction(Database &db, const OpenFileState &state, const PostedTransaction &t);

} // namespace fx
