#pragma once

#include "reports/dataset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fx {

// How a field is shown.
enum class FieldFormat {
    Auto,           // by the column's kind
    Text,
    Money,          // 1,234.56 and (1,234.56) for negatives
    MoneyBlankZero, // the same, blank for zero
    Dollars,        // whole dollars: 1,235 and (1,235), blank for zero
    Date,           // dd/mm/yyyy, blank for no date
    AssetId,        // the asset ID's display form
    Integer,
    Number,         // `decimals` places, grouped
    Percent,        // 12.50%
    YesNo,
};

enum class Alignment { Auto, Left, Right, Center };

struct LayoutColumn
{
    QString field;
    QString caption;
    double weight = 1.0; // share of the spare width among the wrapping text columns
    FieldFormat format = FieldFormat::Auto;
    int decimals = 2;
    Alignment align = Alignment::Auto;
    bool total = false;  // summed on group footers and the summary
};

struct LayoutGroup
{
    QString field;   // rows are grouped while this field keeps its value
    QString heading; // template, e.g. "{Group_Name}"
    QString footer;  // template of the totals line; empty = no footer line
    bool newPage = false;
};

// A sub-report printed under each detail row: the rows of its data set whose link field
// equals the master row's field.
struct LayoutSubreport
{
    int source = 1; // 1 or 2
    QString link;   // field of the sub-report's rows; default its first column
    QString master = QStringLiteral("Asset_Seq");
    QString title;
    QList<LayoutColumn> columns;
    QString footer; // template of its totals line; empty = none
};

// A placed item of a form-style page (millimetres from the top left of the body area).
struct FormItem
{
    double x = 0, y = 0, w = 0, h = 0;
    QString text; // template
    bool bold = false;
    double fontSize = 0; // 0 = the layout's size
    Alignment align = Alignment::Left;
    bool box = false;    // ruled box around the item
    bool shade = false;  // light grey fill
    bool rule = false;   // a line along the bottom edge
};

// A report layout: the document stored in a catalogue row's template column.
struct ReportLayout
{
    bool landscape = false;
    double fontSize = 8.0;        // points
    QString title;                // default: the catalogue row's header
    QStringList subtitles;        // templates on the first row; default: its SUBTITLE_ and FILTER_ columns
    QList<LayoutColumn> columns;  // empty: every shown column of the data set
    QList<LayoutGroup> groups;
    bool detail = true;
    QString summary;              // caption of the grand-total line; empty = none
    bool levels = false;          // the report level hides deeper groups and the detail
    QList<LayoutSubreport> subreports;
    QList<FormItem> form;         // non-empty: a form-style report, one page per row
    QStringList notes;            // lines printed after the body
    QHash<QString, ValueKind> kinds; // kinds of computed columns
    QString emptyText;            // printed instead of a body without rows

    bool isForm() const { return !form.isEmpty(); }
    // The declared kinds, including those implied by the formats of the columns.
    QHash<QString, ValueKind> declaredKinds() const;
};

// Parses a layout document; an empty text is the empty layout. Nothing on a mistake.
std::optional<ReportLayout> ParseLayout(const QString &json, QString *error = nullptr);

// The fallback layout of a data set: every shown column in order, totals of money columns.
ReportLayout DefaultLayout(const DataTable &data);

// Column roles shared by the layouts and the spreadsheet extract, by name.
bool IsHeaderRoleColumn(const QString &name); // contains TITLE_ or FILTER_
bool IsHiddenRoleColumn(const QString &name); // contains HIDDEN_ or GROUP_
bool IsShownColumn(const QString &name);      // neither of the above

// A layout column bound to its data set: the data column, its kind, and the format and
// alignment it is shown with.
struct ResolvedColumn
{
    LayoutColumn layout;
    int index = -1; // in the data set
    ValueKind kind = ValueKind::Text;
    FieldFormat format = FieldFormat::Text;
    Alignment align = Alignment::Left;
    bool moneyTotal = false;
};

QList<ResolvedColumn> ResolveColumns(const QList<LayoutColumn> &columns, const DataTable &data);
// The formats of the resolved columns by field, for expanding templates.
QHash<QString, FieldFormat> FieldFormats(const QList<ResolvedColumn> &columns);

// Whether the column shows a text value as it is (FormatValue leaves it unchanged).
bool ShowsTextAsIs(const ResolvedColumn &column);

// Formats one value for display.
QString FormatValue(const QVariant &value, ValueKind kind, FieldFormat format, int decimals = 2);
// Whether a value of this kind and format is right-aligned by default.
bool IsNumericDisplay(ValueKind kind, FieldFormat format);

// Expands "{Field}" references of a template from one row; "{count}" is `count`, and
// "{count:asset}" or "{count:entry|entries}" counts in words. Unknown names are left as they are.
QString ExpandTemplate(const QString &text, const DataTable &data, int row, int count = 0,
                       const QHash<QString, FieldFormat> &formats = {});

} // namespace fx
