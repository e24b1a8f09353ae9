#pragma once

// The Import Data commands: a delimited file of assets, service log entries, asset groups,
// cards, accounts or opening book values read line by line, every line checked and logged,
// and the records that pass applied through the same rules as the entry windows. One file is
// one unit of work: a failure of the program leaves the asset file as it was.

#include "interchange/importformat.h"
#include "usecases/actionguard.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

struct ImportRequest
{
    ImportKind kind = ImportKind::Assets;
    QString path;
    ImportOptions options;
    std::vector<ImportField> fields; // the kind's fields with their matched columns
    QString logPath;                 // empty: "QUORVLOG.TXT" in the documents folder
};

struct ImportOutcome : ActionResult
{
    int clean = 0;
    int skipped = 0;
    int withWarnings = 0;
    QStringList countLines; // the three count lines as the log has them
    QString logPath;
};

// The file's column list: the first line split (names from a header, or the first record's
// values). Nothing when the file cannot be read or is empty; `error` then says why the file
// could not be read.
std::optional<QStringList> ImportFileColumns(const QString &path, const ImportOptions &options,
                                             QString *error = nullptr);

// Checks the matches ("You have to select all mandatory fields."), then imports every line
// with the progress window "Import Data", writes the log and, after assets, rebuilds the
// asset list. Done when the file was imported (refused lines included).
ImportOutcome ImportRecords(AssetFile &file, Prompter &prompter, const ImportRequest &request);

} // namespace fx::usecase
