#pragma once

// The delimited text files the Import Data commands read: the import kinds with their
// program fields, the user's options, and the splitting of one line into trimmed fields.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fx {

class AssetFile;

// The menu command's tag of each import.
enum class ImportKind : int { Assets = 0, ServiceLog = 2, Groups = 3, Cards = 4, Accounts = 6, BookOwdv = 7 };

// One program field of an import: its caption, whether it must be matched, and the file
// column matched to it (-1 when none).
struct ImportField
{
    QString caption;
    bool required = false;
    int column = -1;
    bool matched() const { return column >= 0; }
};

// The fields of a kind in field-number order. Assets carry the three opening-value columns
// only when `openingValueColumns` (files that are not SBE files).
std::vector<ImportField> ImportFieldsFor(ImportKind kind, bool openingValueColumns);
// Whether an asset import of this file offers the opening-value columns: under the pool rules
// only files outside the simplified tax system; before them large businesses, or every file
// before the business-size years.
bool ImportOffersOpeningValues(const AssetFile &file);

// The asset fields by number.
enum AssetImportField : int {
    AfAssetId, AfHeaderId, AfDescription, AfAssetType, AfGroup, AfAcquired, AfPrice, AfTaxCode, AfTaxInclusive,
    AfBookMethod, AfBookRate, AfBookLife, AfBookCalculated, AfTaxMethod, AfTaxRate, AfTaxLife, AfTaxCalculated,
    AfCostLimit, AfPrivateUse, AfLocation, AfCostCentre, AfVendor, AfCustodian, AfServiceProvider, AfNextService,
    AfServiceContact, AfSerialNumber, AfWarranty, AfPolicy, AfMarketValue, AfBookOwdv, AfTaxNotionalOwdv,
    AfTaxActualOwdv
};

struct ImportOptions
{
    QChar delimiter = u'\t';   // tab or comma
    bool headerFirst = true;   // the first line names the columns
    bool updateDuplicates = false; // "Update Existing Record" rather than "Reject Them"
};

// Splits one line: every delimiter splits, and each field is trimmed of blanks and control
// characters. In a comma-separated line a field that begins with a double quote runs to its
// closing quote (a doubled quote inside stands for one), so a comma inside it stays.
QStringList SplitImportLine(const QString &line, QChar delimiter);

// The largest import file read (a plain file only) and the longest line taken from it.
inline constexpr qint64 kImportFileLimit = 64LL * 1024 * 1024;
inline constexpr qsizetype kImportLineLimit = 32768;

// The lines of an import file (UTF-8, or Windows Latin text when not valid UTF-8), split at
// LF, CR LF or CR. Nothing when the file cannot be read, is no plain file or is larger than
// `maxBytes`; `error` then says why.
std::optional<QStringList> ReadImportLines(const QString &path, QString *error = nullptr,
                                           qint64 maxBytes = kImportFileLimit);

// "Match All": field i to column i for as many as both lists have.
void MatchAll(std::vector<ImportField> &fields, int columnCount);
void UnmatchAll(std::vector<ImportField> &fields);
// Whether every required field is matched.
bool RequiredFieldsMatched(const std::vector<ImportField> &fields);
QString MandatoryFieldsMessage();

} // namespace fx
