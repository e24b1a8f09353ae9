#pragma once

#include "reports/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {

// What a column of a spreadsheet extract is, decided by its name.
enum class ExtractRole {
    Data,   // a data column, offered for selection; its name is the heading
    Header, // contains TITLE_ (also SUBTITLE_) or FILTER_: a header line, never a data column
    Group,  // contains GROUP_: not a data column; a group field when the name starts with it
    Hidden, // contains HIDDEN_: not a data column
};

ExtractRole ExtractRoleOf(const QString &columnName);

// The plan of a workbook: data columns in order, the group fields, the header lines (values of
// the first row) and the rows (0-based) of the headings and of the first data row.
struct ExtractPlan
{
    QList<int> dataColumns;  // indexes in the data set
    QList<int> groupColumns; // columns whose name starts with GROUP_
    QStringList headerLines; // in column order
    int headingRow = 1;      // 0-based: row 2
    int firstDataRow = 2;    // 0-based: row 3
};

ExtractPlan PlanExtract(const DataTable &data);

// Writes the workbook: header lines at the top (Verdana, navy, merged across the columns),
// the headings on the heading row, the rows grouped under the group fields (bold group
// headings bordered across the row, sums of the amount columns under each group, a thin row
// between groups, outline levels so the groups fold), the report's totals, widths fitted
// to the contents. Unselected data columns are hidden. Returns an error text, empty on
// success; the file is written whole or not at all.
QString WriteExtractWorkbook(const DataTable &data, const ExtractPlan &plan, const QList<bool> &selected,
                             const QString &path, const QString &sheetName);

// Whether a workbook is held open by a spreadsheet program (a lock file beside it, or the
// file cannot be opened for writing).
bool IsWorkbookLocked(const QString &path);

} // namespace fx
