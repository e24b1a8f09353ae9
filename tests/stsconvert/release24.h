#pragma once

// Company files of data version 2.4 (and 2.1 to 2.3), made from a file entered at the
// current structure by taking away what the SBE structure added and writing each transaction
// back into the old book row / tax row pair.

#include <QString>

#include <cstdint>

namespace fx::test {

// A large business in 2000-01 (before the SBE years) with low-value pooling: an asset of the
// year, a pooled one, one from an earlier year that is sold during the year. The file's path
// at the current structure.
QString MakeEarlierYearCompany(const QString &folder);

// A small business in 2002-03 (an SBE year) with low-value pooling: three old assets (tax
// lives 10, 30 and 30; the first with 33.333 per cent private use and a notional opening
// value of 100.00) and this year's assets costing 999.99, 1,000.00, 250.00 and 500.00 (10 per
// cent private use). The file's path at the current structure.
QString MakeSbeYearCompany(const QString &folder);

// Turns the closed file at `path` into a file of data version `version` (24000 for 2.4;
// 21000, 22000, 23000 also lack the columns those versions added).
void MakeRelease24(const QString &path, std::int64_t version = 24000);

// Journal sides that do not balance, as "transaction side difference" lines; empty when
// every side of every transaction balances.
QStringList UnbalancedJournalSides(const QString &path);

} // namespace fx::test
