#pragma once

// An asset's history (tblHistory): the movements each transaction brought, one line each.
// Amounts are movements: depreciation negative, cost positive.

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>

namespace fx {

class Database;

struct HistoryLine
{
    std::int64_t transactionKey = 0; // 0: a preview, nothing is written
    std::int64_t assetSeq = 0;
    Day date;
    QString description;
    Money book;
    Money notional;
    Money actual;
    Money reduction;
    bool revalue = false;
};

// Appends the line; nothing for transaction key 0.
void AppendHistory(Database &db, const HistoryLine &line);
// The line of the same transaction, asset, date and description takes the notional, actual
// and reduction amounts and the revaluation mark of `line` (its book amount stays); without
// one the line is appended. Nothing for transaction key 0.
void UpsertHistory(Database &db, const HistoryLine &line);

} // namespace fx
