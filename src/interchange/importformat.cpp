/*
 * Describes the columns each kind of import expects and turns an import file into trimmed fields.
 * ReadImportLines decodes the file into lines, SplitImportLine cuts each line into fields, and the
 * match functions tie each expected field to a column number, with -1 for none;
 * RequiredFieldsMatched then decides whether the import may go on.
 */
#include "interchange/importformat.h"

#include "interchange/outsidefile.h"
#include "store/assetfile.h"

#include <QStringDecoder>

namespace fx {
namespace {

ImportField field(const char *caption, bool required = false)
{
    // A column of -1 marks a field that has no column yet.
    return ImportField{QString::fromLatin1(caption), required, -1};
}

// Blanks and control characters.
bool isTrimmed(QChar c)
{
    // Covers space, tab and every other code up to 0x20, plus DEL; other Unicode spaces are kept.
    return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

QString trimField(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

std::vector<ImportField> ImportFieldsFor(ImportKind kind, bool openingValueColumns)
{
    switch (kind) {
    case ImportKind::Assets: {
        std::vector<ImportField> f{
            field("Asset ID", true), field("Header ID"), field("Asset Description", true), field("Asset Type", true),
            field("Asset Group", true), field("Acquisition Date", true), field("Purchase Price", true),
            field("Tax Code", true), field("Tax Inclusive", true), field("Book Depreciation Method"),
            field("Book Depreciation Rate"), field("Book Depreciation Life"), field("Book Calculated"),
            field("Tax Depreciation Method"), field("Tax Depreciation Rate"), field("Tax Depreciation Life"),
            field("Tax Calculated"), field("Cost Limit"), field("Private Use %"), field("Location"),
            field("Cost Centre"), field("Vendor"), field("Custodian"), field("Service Provider"),
            field("Due Date of Next Service"), field("Service Contact"), field("Serial Number"),
            field("Warranty Date"), field("Policy Number"), field("Market Value")};
        if (openingValueColumns) {
            // The opening value columns come last, so a file without them still matches the first
            // 30 fields by position.
            f.push_back(field("Book OWDV"));
            f.push_back(field("Tax Notional OWDV"));
            f.push_back(field("Tax Actual   OWDV"));
        }
        return f;
    }
    case ImportKind::ServiceLog:
        return {field("Asset ID", true), field("Service Date", true), field("Service Provider"), field("Service Details")};
    case ImportKind::Groups:
        return {field("Asset Group Name", true), field("Asset at Cost Account", true),
                field("Accumulated Depn Account", true), field("Depreciation Expense Account", true),
                field("Book Depreciation Method", true), field("Book Depreciation Rate", true),
                field("Book Depreciation Life", true), field("Book Calculated", true),
                field("Tax Depreciation Method", true), field("Tax Depreciation Rate", true),
                field("Tax Depreciation Life", true), field("Tax Calculated", true), field("Group Type", true)};
    case ImportKind::Cards:
        return {field("Last Name/Company Name", true), field("First Name", true), field("Card Type", true),
                field("Street Address Line 1"), field("Street Address Line 2"), field("Street Address Line 3"),
                field("Street Address City"), field("Street Address State"), field("Street Address Post Code"),
                field("Postal Address Line 1"), field("Postal Address Line 2"), field("Postal Address Line 3"),
                field("Postal Address City"), field("Postal Address State"), field("Postal Address Post Code"),
                field("Phone #"), field("Mobile #"), field("Fax #"), field("Email"), field("Identifiers"),
                field("Salutation"), field("Contact Name"), field("Notes")};
    case ImportKind::Accounts:
        return {field("Account Number", true), field("Account Name", true), field("Account Type", true),
                field("Ledger Code"), field("Tax Rate")};
    case ImportKind::BookOwdv:
        return {field("Asset ID", true), field("Book OWDV", true)};
    }
    return {};
}

bool ImportOffersOpeningValues(const AssetFile &file)
{
    const OpenFileState &s = file.state();
    // The branches are checked in order: with sbe set, sts alone decides; otherwise with
    // businessSize set, LargeBusiness decides; only then do the current year and last month
    // decide.
    if (s.ThisYear.sbe)
        return !file.settings().sts;
    if (s.ThisYear.businessSize)
        return s.LargeBusiness;
    return s.CurrentYear < 1999 || (s.CurrentYear == 1999 && s.LastMonth <= 8);
}

QStringList SplitImportLine(const QString &line, QChar delimiter)
{
    QStringList fields;
    // Only comma-separated lines honour quotes; with any other delimiter a quote is kept as plain
    // text.
    const bool quoting = delimiter == u',';
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString text;
        qsizetype start = i;
        // Leading blanks are skipped only to look for an opening quote; the delimiter test keeps a
        // tab delimiter from being swallowed as a blank.
        while (start < n && line[start] != delimiter && isTrimmed(line[start]))
            ++start;
        if (quoting && start < n && line[start] == u'"') {
            i = start + 1;
            while (i < n) {
                if (line[i] == u'"') {
                    // Two quotes in a row stand for one quote; a quote that is never closed takes
                    // the rest of the line, delimiters included.
                    if (i + 1 < n && line[i + 1] == u'"') {
                        text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += line[i++];
            }
        }
        // The rest of the field up to the next delimiter (all of it for an unquoted field).
        while (i < n && line[i] != delimiter)
            text += line[i++];
        // Text after a closing quote is kept and trimmed with it: `  "x,""y""" , z` splits into
        // `x,"y"` and `z`.
        fields << trimField(text);
        // A line ending in a delimiter yields a final empty field, and an empty line yields one
        // empty field.
        if (i >= n)
            break;
        ++i; // past the delimiter
    }
    return fields;
}

std::optional<QStringList> ReadImportLines(const QString &path, QString *error, qint64 maxBytes)
{
    const OutsideFileRead read = ReadOutsideFile(path, maxBytes, QStringLiteral("The file"));
    if (!read.bytes) {
        if (error)
            *error = read.error;
        return std::nullopt;
    }
    const QByteArray &bytes = *read.bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // A single invalid UTF-8 sequence makes the whole file read as Latin-1, so one file is never
    // decoded both ways.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CRLF is replaced first so that it becomes one break, not two; a lone CR then counts as a
    // break too.
    text.replace(u'\r', u'\n');
    // Only one trailing empty entry is dropped, so "a\n\n" gives the line "a" followed by one
    // empty line.
    QStringList lines = text.split(u'\n');
    // The line break that ends the last line opens no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void MatchAll(std::vector<ImportField> &fields, int columnCount)
{
    // Field i takes column i while the file has that many columns; with 5 columns, fields 0 to 4
    // are matched and the rest get -1.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i].column = int(i) < columnCount ? int(i) : -1;
}

void UnmatchAll(std::vector<ImportField> &fields)
{
    for (ImportField &f : fields)
        f.column = -1;
}

bool RequiredFieldsMatched(const std::vector<ImportField> &fields)
{
    for (const ImportField &f : fields) {
        // Optional fields are never examined; a single required field that is not matched fails
        // the whole check.
        if (f.required && !f.matched())
            return false;
    }
    return true;
}

QString MandatoryFieldsMessage()
{
    return QStringLiteral("You have to select all mandatory fields.");
}

} // namespace fx
