#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fx {

class Database;
class Prompter;

// The kinds of text export, numbered as the import kinds they mirror.
enum class ExportKind : int { Assets = 0, Journals = 1, ServiceLog = 2, Groups = 3, Cards = 4, Accounts = 6 };

// How a column read from the file is written.
enum class ExportFormat {
    Text,        // as it is
    Date,        // dd/mm/yyyy, empty when not set
    Money,       // plain decimal amount
    Scaled,      // DECIMAL column held x 10000, written as a plain number
    Number,      // floating-point number
    Method,      // depreciation method name
    Basis,       // "Daily" / "Monthly"
    AssetKind,   // "Header" / "Detail"
    YesNo,       // "Yes" / "No"
    CardType,    // card type name
    GroupType,   // group type name
    AccountType, // account type name
    MemoLine,    // one line of a memo (`line` from 1)
};

// One field the user can export: its name (the same as the import field) and the SQL
// expression that reads it, written in code only.
struct ExportField
{
    QString caption;
    QString expression;
    ExportFormat format = ExportFormat::Text;
    int line = 0;
};

struct ExportKindInfo
{
    ExportKind kind;
    QString fileName;  // the default file name of the save dialog
    QString from;      // FROM ... [WHERE ...]
    QString orderBy;
    QList<ExportField> fields;
};

const ExportKindInfo &ExportKindFor(ExportKind kind);
// The kinds in the order of the Export Data menu.
QList<ExportKind> ExportKinds();

// What the user chose in the field dialog.
struct ExportOptions
{
    QList<int> fields; // indexes into the kind's fields, in the order they are written
    QChar delimiter = u'\t';
    bool header = true;
};

// The SELECT statement of an export (built from the kind's fixed fragments only).
QString ExportSelectSql(const ExportKindInfo &kind, const QList<int> &fields);
// The rows of an export, each value already formatted.
QList<QStringList> ExportRows(Database &db, const ExportKindInfo &kind, const QList<int> &fields);
// One value formatted for the file.
QString FormatExportValue(const QVariant &value, const ExportField &field);

// One record of the file: the values separated by the delimiter, none after the last; a value
// that holds the delimiter is written between double quotes (its own quotes are left as they
// are); the line ends in CR LF.
QString ExportRecord(const QStringList &values, QChar delimiter);

// Writes the records of an export (the header line first when asked) to `path`, replacing the
// file only once everything was written. Progress goes through the prompter. False with the
// reason in `error` when the file cannot be written.
bool WriteExportFile(const QString &path, const QStringList &header, const QList<QStringList> &rows, QChar delimiter,
                     Prompter &prompter, QString *error);

// Lines of the two barcode extracts.
QStringList LocationBarcodeLines(Database &db);
QStringList AssetBarcodeLines(Database &db);
// Writes lines ending in CR LF, replacing the file only once everything was written.
bool WriteTextLines(const QString &path, const QStringList &lines, QString *error);

// Texts of the exports.
QString ExportOverwriteQuestion();
QString NothingToExportMessage();
QString LocationsExtractedMessage(const QString &path);
QString AssetsExtractedMessage(const QString &path);

} // namespace fx
