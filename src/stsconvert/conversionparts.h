#pragma once

// The parts of the conversion run, each on the open unit of work of RunSbeConversion.

#include "ledger/posting.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace fx {

class Database;
class Prompter;
struct ConversionChoices;
struct ConversionFileValues;

struct ConversionContext
{
    Database &db;
    const ConversionFileValues &values;
    const ConversionChoices &choices;
    // The step label and the current step's progress.
    std::function<void(const QString &label)> label;
    std::function<void(int done, int total)> detail;
    PostingAccounts accounts;
};

// A: the SBE tables and columns, the pool settings' defaults, the pool ledgers' rows of the
// year, the default accounts and tax codes, history reductions, car groups.
void ConvertStructure(ConversionContext &c);
// B: the current (SBE) year under the new rules.
void ConvertSbeYear(ConversionContext &c);
// C: an earlier year's book/tax transaction pairs become one row each.
void ConvertEarlierYear(ConversionContext &c);
// D: the history clean-up and the version 3.11.
void CleanUpHistory(ConversionContext &c);

// Shared by the parts.

// Adds the one-row-per-transaction columns (Journal_Book_Tax and the transaction columns of
// the SBE structure).
void AddTransactionColumns(Database &db);
// Gives every journal line of a transaction still in the two-row form its side, moves the
// lines, history, pool-journal and balancing lines of each tax row to its book row, and
// deletes the tax rows (end-of-year pool depreciation rows stay).
void CollapseTransactionPairs(Database &db);
// Removes the two-row columns and their indexes.
void DropTransactionPairColumns(Database &db);
// A history line as the converted file holds it (without the later revaluation mark).
void AppendConvertedHistory(Database &db, std::int64_t transaction, std::int64_t asset, Day date,
                            const QString &description, Money book, Money notional, Money actual, Money reduction);

} // namespace fx
