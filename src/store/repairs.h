#pragma once

namespace fx {

class Database;

// Repairs low-value pool entries dated at the start of the previous financial year: an asset
// below the pooling limit, acquired before that date and pooled on it, is pooled on its
// acquisition date with its cost less private use. One unit of work; returns the number of
// assets repaired. Throws DbError.
int FixLowValuePoolAssets(Database &db);

} // namespace fx
