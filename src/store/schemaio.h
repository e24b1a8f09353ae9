#pragma once

#include "store/database.h"
#include "store/schema.h"

#include <optional>

namespace fx {

// Creates every table and index of the asset file in an empty database and marks it as an
// asset file.
void CreateAssetFileTables(Database &db);

// The value of a column written as readable text: dates as yyyy-mm-dd or dd/mm/yyyy (empty
// for none), amounts and decimals as plain decimals, booleans as 1/0, yes/no or true/false.
// Nothing when the text does not fit the column.
std::optional<SqlParam> ColumnValueFromText(const ColumnDef &column, const QString &text);

} // namespace fx
