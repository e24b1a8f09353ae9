#pragma once

// The posted transactions as the transaction list shows them: filtered by kind, asset and
// date range, in date order, each with the value that stands for it.

#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;

// The kinds the "Transactions:" choice offers, in order. The pool, second-element, private-use
// and adjustment kinds only when the file pools or the year is an SBE year.
QStringList TransactionKindChoices(bool poolKindsShown);
// The transaction types of a kind (by its text); empty for a text that names no kind.
std::vector<int> TransactionTypesOfKind(const QString &kind);

struct TransactionListFilter
{
    QString kind = QStringLiteral("All Transactions");
    std::int64_t assetSeq = 0; // 0: every asset
    Day from;                  // none: no lower bound
    Day to;                    // none: no upper bound
};

struct TransactionListRow
{
    std::int64_t key = 0;
    std::int64_t assetSeq = 0;
    QString assetId; // display form
    QString assetName;
    int type = 0;
    QString typeName;
    Day date;
    QString description;
    std::optional<Money> value; // none for a type that carries no value
};

// The value of a transaction by its type (tax added when the amount included it).
struct TransactionValueInputs
{
    int type = 0;
    Money assetCost, amountPooled, revalue, balanceOffset, acqCost, secNewOav, secOav, assessableGain, secValue,
        saleAmount, taxAmount;
    bool taxInclusive = false;
};
std::optional<Money> TransactionValue(const TransactionValueInputs &in);

std::vector<TransactionListRow> LoadTransactionList(Database &db, const TransactionListFilter &filter);

} // namespace fx
