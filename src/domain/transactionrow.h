#pragma once

// A tblTransaction row as the posting code writes it: named columns and their values,
// inserted in one statement with every value bound. Column names come from the code only.

#include "store/database.h"

#include <QStringList>

#include <cstdint>

namespace fx {

class TransactionRowWriter
{
public:
    TransactionRowWriter(std::int64_t assetSeq, int type, const QString &description, Day date);

    void set(const char *column, SqlParam value);
    // Appends the row; its Transaction_Seq.
    std::int64_t insert(Database &db) const;

private:
    QStringList m_columns;
    SqlParams m_values;
};

// Removes transactions with their journal, history and pool-journal lines.
void DeleteTransactionRows(Database &db, const std::vector<std::int64_t> &transactionKeys);

} // namespace fx
