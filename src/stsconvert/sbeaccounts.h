#pragma once

// The accounts the SBE structure needs in a converted file.

namespace fx {

class Database;

// The three SBE pool accounts ("General STS Pool", "Long Life STS Pool", "Software Expense
// Pool") with their pool account sets, unless the file has a general pool account already;
// the General and Long Life sets also take the default private-use and depreciation-expense
// accounts, the Software set the depreciation-expense account.
void CreateSbePoolAccounts(Database &db);

// The default accounts of types 19 to 28 (GST, capital gains, adjustments) that the SBE
// structure brings, each unless the file has an account of that type already.
void CreateSbeDefaultAccounts(Database &db);

} // namespace fx
