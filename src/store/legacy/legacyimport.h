#pragma once

#include "store/legacy/jetcopy.h"
#include "store/legacy/jetdatabase.h"

#include <cstdint>
#include <memory>

namespace fx {

class Prompter;

// A company file of the original program (a Jet database under the legacy database password),
// opened for reading.
struct LegacyAssetFile
{
    std::unique_ptr<JetDatabase> jet;
    std::int64_t dataVersion = 0; // System_Data_Version x 10000
};

// Opens a Jet file as an older company file with the legacy database password of the
// settings. Throws JetError with a message for the user when it cannot be read, carries
// another password, or is an Access database but not a company file.
LegacyAssetFile OpenLegacyAssetFile(const QString &path);

// Copies an older company file into a new SQLite asset file at `newPath`: every table with
// every row and key (CopyJetTables, passwords hashed), marked as an asset file, at the data
// version it had; the migration chain brings it up to date when it is opened. The new file is
// written through SafeFile, so nothing appears at `newPath` unless the copy is complete, and a
// file already there is refused. The Jet file is only read. Progress goes to the prompter.
// Throws JetError or DbError.
std::vector<CopiedTable> WriteConvertedAssetFile(const LegacyAssetFile &legacy, const QString &newPath,
                                                 Prompter &prompter);

// The name the converted copy of a Jet company file gets beside it: "Acme.dat" gives
// "Acme (converted).dat".
QString ConvertedAssetFilePath(const QString &jetPath);

} // namespace fx
