#pragma once

struct sqlite3;

namespace fx {

// Registers the functions that statements written in the Jet dialect expect and SQLite lacks
// or defines differently: Year, Month, Day, DateSerial (on day numbers), IsNull, Right and
// Right$, Left, Mid, Len, a case-insensitive InStr, IIf, Nz, and ROUND rounding half to even;
// and the program's own FormatAssetID and Key10. ISNULL is an operator in SQLite, so the
// function is written with its name quoted: "IsNull"(x).
void RegisterJetFunctions(sqlite3 *db);

} // namespace fx
