#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace fx {

struct PreparedReport;
struct ReportBody;
class PagedReport;
class PageSource;

// The formats of the "Export Report" dialog.
enum class ReportExportFormat { Pdf, Html, Xhtml, Xlsx, Csv, Text, Png, Jpeg, Bmp, Svg };

struct ExportFormatInfo
{
    ReportExportFormat format;
    QString entry;     // as listed under "Format:"
    QString extension; // with its point
};
const QList<ExportFormatInfo> &ExportFormats();
const ExportFormatInfo &ExportFormatInfoOf(ReportExportFormat format);

// The files an export of `pageCount` pages writes for `path`: one, or for the image formats
// one per page ("name-2.png", "name-3.png" after the first).
QStringList ExportFileNames(ReportExportFormat format, const QString &path, int pageCount);

// Writes the report in a format. Returns the files written; on failure nothing (a partly
// written file is removed) and the reason in `error`.
QStringList ExportReport(const PreparedReport &report, const ReportBody &body, const PagedReport &pages,
                         ReportExportFormat format, const QString &path, QString *error);

// The single writers.
bool WritePdf(const PageSource &pages, const QString &path, const QString &title, QString *error);
// The printed report to a PDF file, laid out and painted a page at a time over its rows, so a
// streamed report is never held whole.
bool SaveReportPdf(const PreparedReport &report, const QString &path, QString *error);
QString ReportHtml(const ReportBody &body, bool xhtml);
QString ReportText(const ReportBody &body);
// The main data set as CSV: a heading line and one line per row, amounts as plain numbers
// with two decimals and dates as dd/mm/yyyy.
QString ReportCsv(const PreparedReport &report);
// The same lines written to a device as they are made; a streamed report's rows are read a
// batch at a time, so memory holds one batch. False when a write failed.
bool WriteReportCsv(const PreparedReport &report, QIODevice &device);
// The CSV written safely to `path` (temporary file, checked, renamed over the target).
bool SaveReportCsv(const PreparedReport &report, const QString &path, QString *error);
// The rows a streamed report reads at a time.
inline constexpr int kCsvBatchRows = 2000;
// A text cell of a CSV file: text that a spreadsheet would run as a formula (it begins with
// = + - @, a tab or a carriage return) gets a leading apostrophe so it is read as text; plain
// numbers, negative ones included, stay numbers.
QString CsvTextCell(const QString &text);

// Writes text through a temporary file that replaces the target only when complete.
bool SaveTextFile(const QString &path, const QString &text, QString *error);

} // namespace fx
