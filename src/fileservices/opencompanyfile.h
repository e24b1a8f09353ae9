#pragma once

#include "store/assetfile.h"
#include "store/legacy/jetcopy.h"

#include <functional>
#include <memory>
#include <vector>

namespace fx {

class Prompter;
class TransitionalAssistant;
struct TransitionalCandidate;

// What the program around an open offers for the upgrade of an older file.
struct UpgradeFrontEnd
{
    // Shows the transitional assistant to its end: true when it finished on the done page,
    // false when it was cancelled. The desktop runs its wizard, the command line drives the
    // assistant itself.
    std::function<bool(TransitionalAssistant &assistant)> runAssistant;
    // File > Restore from the assistant: true when a backup was restored under a new name.
    std::function<bool()> restore;
    // Prints the "Asset History" report of one asset of the file being upgraded (0 book, 1 tax).
    std::function<void(AssetFile &file, const TransitionalCandidate &asset, int bookTax)> printAssetHistory;
    // The printer the assistant offers first.
    std::function<QString()> printerName;
};

// The upgrade an open runs on a file below the current data version: the migration chain in
// one unit of work, with the transitional assistant of the front end for a 3.14 file (its
// backup holds the file as it was before the chain). True when the file is current afterwards.
bool UpgradeAssetFile(AssetFile &file, std::int64_t version, Prompter &prompter, const UpgradeFrontEnd &frontEnd);

// The options of OpenAssetFile that upgrade an older file with this front end.
OpenOptions UpgradingOpenOptions(const UpgradeFrontEnd &frontEnd);

// Copies a Jet company file of the original program into a new asset file at `newPath` and
// opens that through every gate, the upgrade included. The Jet file is never changed; when
// anything refuses the file or fails, the user is told why and nothing is left at `newPath`.
// `tables` receives the tables copied with their row counts.
std::unique_ptr<AssetFile> ConvertLegacyCompanyFile(const QString &jetPath, const QString &newPath, Prompter &prompter,
                                                    const UpgradeFrontEnd &frontEnd,
                                                    std::vector<CopiedTable> *tables = nullptr);

// File > Open and a file named on the command line. A Jet company file is copied into a new
// asset file beside it ("Acme (converted).dat") and that is opened, the user being told where
// it is; once that copy exists, opening the Jet file again offers the copy instead. Any other
// file goes through OpenAssetFile with the upgrade.
std::unique_ptr<AssetFile> OpenCompanyFile(const QString &path, Prompter &prompter, const UpgradeFrontEnd &frontEnd);

} // namespace fx
