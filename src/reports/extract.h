#pragma once

#include "reports/dataset.h"
#include "reports/layout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace fx {

struct PreparedReport;

// What a column of an extract query is, decided by its name.
enum class ExtractRole {
    Data,   // a data column, offered for selection; its name is the heading
    Header, // contains TITLE_ (also SUBTITLE_) or FILTER_: a header line, never a data column
    Group,  // contains GROUP_: not a data column; a group field when the name starts with it
    Hidden, // contains HIDDEN_: not a data column
};

ExtractRole ExtractRoleOf(const QString &columnName);

// A data column of the workbook.
struct ExtractColumn
{
    int index = -1;                         // in the data set; -1 writes blank cells
    QString heading;
    FieldFormat format = FieldFormat::Auto; // how the report shows it: asset IDs and Yes/No are text
    bool summed = false;                    // summed on the group and total rows
};

// A group level of the workbook: rows stay in one group while its key column keeps its value.
struct ExtractGroup
{
    int index = -1;  // the key column in the data set
    QString heading; // template of the heading row, e.g. "{Group_Name}"
    QString footer;  // template of the sums row; empty = no sums row
};

// The plan of a workbook: the header lines, the data columns, the groups, the totals and
// the rows (0-based) of the headings and of the first data row.
struct ExtractPlan
{
    QStringList headerLines;
    QList<ExtractColumn> columns;
    QList<ExtractGroup> groups;
    QString totalLabel;                  // template of the totals row; empty = none
    QHash<QString, FieldFormat> formats; // formats of the fields the templates name
    QString moneyFormat;                 // the file's money format ("#,0.00;-#,0.00"); empty = "#,0.00"
    int headingRow = 1;                  // 0-based: row 2
    int firstDataRow = 2;                // 0-based: row 3
};

// The plan of an extract query's data set, by the roles of its column names: header lines
// from the first row, data columns headed by their names, GROUP_ columns as groups, every
// amount column summed.
ExtractPlan PlanExtract(const DataTable &data);

// The plan of a prepared report: by the roles of its extract query when it ran one, else by
// its layout (the printed heading lines, its columns and captions, groups, group footers and
// summary, summing the columns it totals).
// `rowCount` is the data set's rows when `main` holds only its first batch.
ExtractPlan PlanExtract(const PreparedReport &report, int rowCount = -1);

// One row of the worksheet from the first data row on.
struct ExtractRow
{
    enum Kind { GroupHeading, Detail, GroupSums, Spacer, Totals };
    Kind kind = Detail;
    int dataRow = -1; // Detail: its row; heading: the group's first row; sums: the group's last row
    int depth = 0;    // the group level of headings and sums
    int count = 0;    // sums and totals: the data rows they add up
};

// The rows the workbook writes below the headings, in order.
QList<ExtractRow> ExtractRows(const DataTable &data, const ExtractPlan &plan);

// The same for data rows read in order, a batch at a time: the group breaks are carried from
// one batch to the next, and the rows count from the first row of the data set.
class ExtractRowBreaks
{
public:
    explicit ExtractRowBreaks(const ExtractPlan &plan);
    // The rows that the data row at `index` of `batch` makes (the group sums and headings
    // before it, then itself).
    void add(const DataTable &batch, int index, QList<ExtractRow> &out);
    // The rows after the last data row: the open groups' sums and the totals.
    void finish(QList<ExtractRow> &out);

private:
    void closeGroup(int depth, QList<ExtractRow> &out);

    const ExtractPlan &m_plan;
    GroupBreaks m_breaks;
    QList<int> m_counts;
};

// A value as the workbook writes it: nothing, a number (amounts in dollars, dates as serial
// days) or a text.
struct ExtractCell
{
    enum Kind { Blank, Number, Money, Date, Text };
    Kind kind = Blank;
    double number = 0;
    QString text;
};
ExtractCell ExtractCellOf(const QVariant &value, ValueKind kind, FieldFormat format);

// The spreadsheet number format of a money format of the file ("$#,0.00;-$#,0.00" becomes
// "$#,##0.00;-$#,##0.00").
QString SpreadsheetMoneyFormat(const QString &moneyFormat);

// Writes the workbook: header lines at the top (Verdana, navy, merged across the columns),
// the headings on the heading row, the rows grouped under the group fields (bold group
// headings bordered across the row, sums of the summed columns under each group, a thin row
// between groups, outline levels so the groups fold), the totals, widths fitted to the
// contents. Unselected data columns are hidden. Returns an error text, empty on success; the
// file is written whole through a temporary file or not at all.
QString WriteExtractWorkbook(const DataTable &data, const ExtractPlan &plan, const QList<bool> &selected,
                             const QString &path, const QString &sheetName);
// The same for a data set read in batches: `first` and then the batches of `rest` (when set),
// written as they are read, so memory holds one batch and one row of the sheet. The columns
// of `first` must have their settled kinds (see SettleExtractColumns).
// The rows a streamed extract reads at a time.
inline constexpr int kExtractBatchRows = 2000;
QString WriteExtractWorkbook(const DataTable &first, DataRowReader *rest, const ExtractPlan &plan,
                             const QList<bool> &selected, const QString &path, const QString &sheetName,
                             int batchRows = kExtractBatchRows);
// The spreadsheet extract of a prepared report, held or streamed. Returns an error text.
QString SaveReportExtract(const PreparedReport &report, const QString &path, int batchRows = kExtractBatchRows);

// Whether a workbook is held open by a spreadsheet program (a lock file beside it, or the
// file cannot be opened for writing).
bool IsWorkbookLocked(const QString &path);

} // namespace fx
