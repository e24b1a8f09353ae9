#pragma once

// The Export Data menu's actions, for the desktop program and fixarium-cli alike: the text
// exports, the two barcode extracts and the journals for the user's own ledger.

#include "ledgerexport/journalcsv.h"
#include "ledgerexport/ledgerjournals.h"
#include "shell/textexport.h"
#include "usecases/actionguard.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// Where an export goes, asked once there is something to write: the desktop's save dialog
// (with its overwrite question), the command line's --out. Nothing stops the export.
using ExportTarget = std::function<std::optional<QString>()>;

// A text export of the Export Data menu: the rows of the kind's chosen fields (the
// depreciation journal as it was last built), "Nothing to export." when there are none, then
// the file at the target. `key` of the result is the number of records written.
ActionResult ExportText(AssetFile &file, Prompter &prompter, ExportKind kind, const ExportOptions &options,
                        const ExportTarget &target);

// "&Location Barcode File" (`locations`) or "Ass&et Barcode File": refused when a location's
// code would not be its own; the lines go to the target, then the closing message.
ActionResult ExtractBarcodes(AssetFile &file, Prompter &prompter, bool locations, const ExportTarget &target);

// What happens when an export meets accounts without a ledger code, or files that exist.
enum class ExportChoice { Ask, Yes, No };

struct LedgerExportInput
{
    LedgerExportRequest request;
    LedgerCsvFormat format = LedgerCsvFormat::Cloud;
    QString path;                                     // the cloud layout may become numbered files beside it
    ExportChoice useAccountNumbers = ExportChoice::Ask; // for accounts without a ledger code
    ExportChoice replaceFiles = ExportChoice::Ask;      // for files of those names that exist
};

struct LedgerExportDone
{
    QStringList files;
    int journals = 0;
    int lines = 0;
    int withoutCode = 0;  // refused: this many accounts have no ledger code
    QStringList existing; // refused: these files exist
};

// "Journals for Your Ledger...": builds the journals of the side and period, names the
// accounts without a ledger code (the program's account numbers stand in only when the user
// agrees), refuses a journal that does not balance to the cent, splits the cloud layout into
// files of at most 300 lines without splitting a journal, and writes every file through the
// safe writer. Nothing is written when anything refuses; the asset file is left as it was.
ActionOutcome<LedgerExportDone> ExportLedgerJournals(AssetFile &file, Prompter &prompter, const LedgerExportInput &input);

// The question that names the accounts without a ledger code.
QString MissingLedgerCodesQuestion(const std::vector<LedgerJournalLine> &accounts);
// The refusal that names them when the program's numbers may not stand in.
QString MissingLedgerCodesMessage(const std::vector<LedgerJournalLine> &accounts);
// What the export says when it is done.
QString LedgerExportDoneMessage(const LedgerExportDone &done);

} // namespace fx::usecase
