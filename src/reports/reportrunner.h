#pragma once

#include "reports/dataset.h"
#include "reports/layout.h"
#include "reports/reportcatalogue.h"
#include "reports/placeholders.h"
#include "reports/reportparameters.h"

#include <memory>

namespace fx {

class AssetFile;
class Prompter;
class ReportPrecomputation;

enum class ReportMode { Print, Preview, Extract };

// The report host of one run: the catalogue entry and row, the layout, the three data sets
// and what the page header prints.
struct PreparedReport
{
    ReportEntry entry;
    ReportRow row;
    ReportLayout layout;
    ReportMode mode = ReportMode::Preview;
    DataTable main;
    // Set when the run streams its main data set: `main` then holds its first batch of rows
    // and the reader the rest, read batch by batch by the writer; a paged layout rewinds it for
    // each of its passes.
    std::shared_ptr<DataRowReader> mainRows;
    DataTable subreport1;
    DataTable subreport2;
    QString companyName;
    QString moneyFormat;      // the file's money format, for the spreadsheet
    int reportLevel = 0;      // 1 .. entry.reportLevels; 0 when the report has no levels
    QStringList finalSql;     // the SQL of every data set, as run (with its parameter values)

    QString title() const { return layout.title.isEmpty() ? (row.header.isEmpty() ? entry.title : row.header) : layout.title; }
    // True when the main data set came from the catalogue's extract query; an extract of a
    // report without one is the report's own data set.
    bool usesExtractQuery() const { return mode == ReportMode::Extract && !row.sqlExcel.trimmed().isEmpty(); }
};

// What RunReport asks of the program around it: the parameter dialog, the printer dialog,
// the debug window and the output. The desktop answers with windows, the command line and
// the tests without.
class ReportFrontEnd
{
public:
    virtual ~ReportFrontEnd() = default;
    // The "Report Filters" dialog for the entry; true on OK.
    virtual bool showFilters(const ReportEntry &entry) = 0;
    // The printer dialog before a print; false when cancelled.
    virtual bool choosePrinter() = 0;
    // The DEBUG window with the final SQL of one data set.
    virtual void showDebug(const QString &sql) = 0;
    // Print, preview or extract the prepared report.
    virtual void output(const std::shared_ptr<PreparedReport> &report) = 0;
};

struct ReportRunContext
{
    AssetFile &file;
    ReportCatalogue &catalogue;
    ReportParameters &params;
    Prompter &prompter;
    ReportFrontEnd &frontEnd;
    ReportPrecomputation *runs = nullptr; // nullptr: MakeReportPrecomputation for the file
    bool debug = false;                    // the DEBUG start switch
    int streamBatch = 0;                   // > 0: read the main data set in batches of this many rows
    bool flatRows = false;                 // the output shows the main rows alone: no sub-report is read
};

// Runs a report by its exact title: the single entry point of every window. Mode: extract
// when `extract`, else preview when `preview`, else print. Returns true when the report
// reached its output.
bool RunReport(ReportRunContext &context, const QString &title, bool preview, bool extract, bool printWithoutDialog,
               bool askFirst);

// The data preparation of a run (the catalogue row, clause assembly, pre-computations,
// placeholders, the data sets), without messages: throws DbError, PrecomputationError or
// std::runtime_error("Report not found: " + title).
std::shared_ptr<PreparedReport> PrepareReport(ReportRunContext &context, const ReportEntry &entry, ReportMode mode);

// The final SQL of the main data set of a report for its current answers, with the
// pre-computations run (used by PrepareReport).
struct FinalQuery
{
    QString sql;
    NamedParams params;
    PlaceholderValues placeholders; // for the sub-report queries
};
FinalQuery AssembleReportQuery(ReportRunContext &context, const ReportEntry &entry, const QString &storedSql,
                               const QString &reportHeader, ReportPrecomputation &runs);

// The text of the DEBUG window for a statement and its bound values.
QString DebugText(const QString &sql, const NamedParams &params);

} // namespace fx
