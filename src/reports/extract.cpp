/*
 * Builds a spreadsheet extract of a report with libxlsxwriter. PlanExtract decides the header
 * lines, columns, groups and totals label, either from the column-name prefixes of an extract
 * query or from the report's own layout. ExtractRowBreaks turns data rows into an ordered series
 * of sheet rows: group headings, details, group sums, spacers and totals. ExtractWorkbookWriter
 * writes those rows strictly in order into a constant-memory workbook held in a SafeFile's
 * temporary file. Streamed reports are read a batch at a time; only the last row of the previous
 * batch is kept, for sums rows that refer back to it.
 */
#include "reports/extract.h"

#include "reports/renderer.h"
#include "reports/reportrunner.h"
#include "store/codetables.h"
#include "store/day.h"
#include "store/money.h"
#include "store/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace fx {
namespace {

// Outline levels are clamped to this, the deepest a worksheet row can take.
constexpr int kMaxOutlineLevel = 7;
constexpr qsizetype kMaxCellText = 32767; // characters a worksheet cell holds

bool isHeaderLineName(const QString &name)
{
    // Only names beginning with these prefixes become header lines. ExtractRoleOf matches the
    // words anywhere in a name, so a header-role column that merely contains them is dropped.
    return name.startsWith(QLatin1String("TITLE_")) || name.startsWith(QLatin1String("SUBTITLE_")) ||
           name.startsWith(QLatin1String("FILTER_"));
}

QString headingOf(const QString &name)
{
    // "FIRST_NAME" becomes "FIRST NAME".
    QString s = name;
    s.replace(u'_', u' ');
    return s.trimmed();
}

bool isMoneyFormat(FieldFormat f)
{
    return f == FieldFormat::Money || f == FieldFormat::MoneyBlankZero || f == FieldFormat::Dollars;
}

// The spreadsheet's name for column `c` (0-based): A, B, ... Z, AA, ...
QString columnLetters(int c)
{
    // Bijective base 26 counted from 1. For c = 27 the loop takes 28, gives 'B' and then 'A', so
    // the result is "AB"; c = 25 gives "Z" and c = 26 gives "AA".
    QString name;
    ++c;
    while (c > 0) {
        const int rem = (c - 1) % 26;
        name.prepend(QChar(u'A' + rem));
        c = (c - 1) / 26;
    }
    return name;
}

// Cuts a text to what a cell holds and converts it for the library.
QByteArray cellText(const QString &text)
{
    // Characters past the cell limit are dropped before the text is converted to UTF-8.
    return text.left(kMaxCellText).toUtf8();
}

// The workbook's formats.
struct Formats
{
    // All formats are added to the workbook, which owns them and frees them when it is closed.
    // They are created once per workbook, after its sheet.
    lxw_format *title = nullptr;
    lxw_format *heading = nullptr;
    lxw_format *headingRight = nullptr;
    lxw_format *money = nullptr;
    lxw_format *date = nullptr;
    lxw_format *group = nullptr;
    // Also used for blank cells and unsummed places in sums rows, including the totals row.
    lxw_format *sumLabel = nullptr; // the label and the plain numbers of a sums row
    lxw_format *sumMoney = nullptr;
    lxw_format *totalNumber = nullptr;
    lxw_format *totalMoney = nullptr;
    lxw_format *spacer = nullptr;

    Formats(lxw_workbook *wb, const QByteArray &moneyFormat)
    {
        title = workbook_add_format(wb);
        format_set_font_name(title, "Verdana");
        format_set_font_size(title, 12); // 16 pixels
        format_set_font_color(title, LXW_COLOR_NAVY);
        format_set_align(title, LXW_ALIGN_LEFT);
        heading = workbook_add_format(wb);
        format_set_bold(heading);
        format_set_bottom(heading, LXW_BORDER_THIN);
        headingRight = workbook_add_format(wb);
        format_set_bold(headingRight);
        format_set_bottom(headingRight, LXW_BORDER_THIN);
        format_set_align(headingRight, LXW_ALIGN_RIGHT);
        money = workbook_add_format(wb);
        format_set_num_format(money, moneyFormat.constData());
        date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        format_set_align(date, LXW_ALIGN_LEFT);
        group = workbook_add_format(wb);
        format_set_bold(group);
        format_set_font_size(group, 12);
        format_set_align(group, LXW_ALIGN_LEFT);
        format_set_border(group, LXW_BORDER_THIN);
        // Sums rows are bold and ruled above; the totals row also double-ruled below.
        auto sums = [&](bool isMoney, bool isTotal) {
            lxw_format *f = workbook_add_format(wb);
            format_set_bold(f);
            if (isMoney)
                format_set_num_format(f, moneyFormat.constData());
            format_set_top(f, LXW_BORDER_THIN);
            if (isTotal)
                format_set_bottom(f, LXW_BORDER_DOUBLE);
            return f;
        };
        sumLabel = sums(false, false);
        sumMoney = sums(true, false);
        totalNumber = sums(false, true);
        totalMoney = sums(true, true);
        spacer = workbook_add_format(wb);
        // Sized for the 3-point spacer rows that follow a group's sums.
        format_set_font_size(spacer, 2);
    }
};

// Running sums of the summed columns: amounts exactly in ten-thousandths, other numbers as
// they come.
struct Sums
{
    QList<qint64> money;
    QList<double> numbers;
    int count = 0;

    // One slot per plan column, in the same order. Unsummed slots stay zero.
    explicit Sums(int n = 0) : money(n, 0), numbers(n, 0.0) {}
};

bool isMoneyColumn(const DataTable &data, const ExtractColumn &c)
{
    // A column counts as money if it is stored as money or formatted as money. A column without a
    // data index can only count by its format.
    return (c.index >= 0 && data.columns[c.index].kind == ValueKind::Money) || isMoneyFormat(c.format);
}

void addRow(Sums &sums, const DataTable &data, const ExtractPlan &plan, int row)
{
    // Money is added as raw integers, so group and grand totals stay exact. Other numbers are
    // added as doubles, and a null value adds 0.
    ++sums.count;
    for (qsizetype i = 0; i < plan.columns.size(); ++i) {
        const ExtractColumn &c = plan.columns[i];
        if (!c.summed || c.index < 0)
            continue;
        const QVariant v = data.value(row, c.index);
        if (isMoneyColumn(data, c))
            sums.money[i] += v.toLongLong();
        else
            sums.numbers[i] += v.toDouble();
    }
}

} // namespace

ExtractRole ExtractRoleOf(const QString &name)
{
    // The checks run in this order, so "GROUP_TITLE_X" is a header and "HIDDEN_GROUP_X" is a
    // group.
    if (name.contains(QLatin1String("TITLE_")) || name.contains(QLatin1String("FILTER_")))
        return ExtractRole::Header;
    if (name.contains(QLatin1String("GROUP_")))
        return ExtractRole::Group;
    if (name.contains(QLatin1String("HIDDEN_")))
        return ExtractRole::Hidden;
    return ExtractRole::Data;
}

ExtractPlan PlanExtract(const DataTable &data)
{
    // Each data column becomes an extract column that is summed when its kind is Money. Only names
    // starting with GROUP_ make groups, with the heading "{GROUP_x}" and the footer "Total
    // {GROUP_x}". Each header line takes the first row's value, or an empty text when there are no
    // rows, and moves the heading row and the first data row down by one.
    ExtractPlan plan;
    for (int c = 0; c < data.columns.size(); ++c) {
        const DataColumn &column = data.columns[c];
        switch (ExtractRoleOf(column.name)) {
        case ExtractRole::Data:
            plan.columns << ExtractColumn{c, headingOf(column.name), FieldFormat::Auto, column.kind == ValueKind::Money};
            break;
        case ExtractRole::Group:
            if (column.name.startsWith(QLatin1String("GROUP_"))) {
                const QString field = u'{' + column.name + u'}';
                plan.groups << ExtractGroup{c, field, QStringLiteral("Total ") + field};
            }
            break;
        case ExtractRole::Header:
            if (isHeaderLineName(column.name)) {
                plan.headerLines << (data.isEmpty() ? QString() : FormatValue(data.value(0, c), column.kind, FieldFormat::Auto));
                ++plan.headingRow;
                ++plan.firstDataRow;
            }
            break;
        case ExtractRole::Hidden:
            break;
        }
    }
    // A totals row is planned only when some column is summed.
    if (std::any_of(plan.columns.cbegin(), plan.columns.cend(), [](const ExtractColumn &c) { return c.summed; }))
        plan.totalLabel = QStringLiteral("Total");
    return plan;
}

ExtractPlan PlanExtract(const PreparedReport &report, int rowCount)
{
    if (report.usesExtractQuery()) {
        ExtractPlan plan = PlanExtract(report.main);
        plan.moneyFormat = report.moneyFormat;
        return plan;
    }
    // The report's own data set, as the report shows it.
    ExtractPlan plan;
    plan.moneyFormat = report.moneyFormat;
    const ReportLayout layout = EffectiveLayout(report);
    const QList<LayoutColumn> columns = layout.columns.isEmpty() ? DefaultLayout(report.main).columns : layout.columns;
    const QList<ResolvedColumn> resolved = ResolveColumns(columns, report.main);
    plan.formats = FieldFormats(resolved);
    // The company, the title and the subtitles. A subtitle may count rows, which is why the row
    // count is passed in.
    plan.headerLines << report.companyName << ReportTitleText(report) << ReportSubtitles(report, layout, plan.formats, rowCount);
    plan.headingRow += int(plan.headerLines.size());
    plan.firstDataRow += int(plan.headerLines.size());
    for (const ResolvedColumn &c : resolved) {
        // An empty caption falls back to the field name with underscores as spaces.
        const QString heading = c.layout.caption.isEmpty() ? headingOf(c.layout.field) : c.layout.caption;
        plan.columns << ExtractColumn{c.index, heading, c.format, c.layout.total};
    }
    for (const LayoutGroup &g : layout.groups)
        plan.groups << ExtractGroup{report.main.columnIndex(g.field), g.heading, g.footer};
    plan.totalLabel = layout.summary;
    return plan;
}

ExtractRowBreaks::ExtractRowBreaks(const ExtractPlan &plan)
    : m_plan(plan), m_breaks([&plan] {
          QList<int> keys;
          for (const ExtractGroup &g : plan.groups)
              keys << g.index;
          return keys;
      }()),
      m_counts(int(plan.groups.size()), 0)
{
}

void ExtractRowBreaks::closeGroup(int depth, QList<ExtractRow> &out)
{
    // The sums row and the spacer both refer to the last row added, which is the final row of the
    // closing group. The sums row, written only when the group has a footer template, carries the
    // group's detail count. The spacer is always written, and the count is reset for the next
    // group.
    const int last = m_breaks.rows() - 1;
    if (!m_plan.groups[depth].footer.isEmpty())
        out << ExtractRow{ExtractRow::GroupSums, last, depth, m_counts[depth]};
    out << ExtractRow{ExtractRow::Spacer, last, depth, 0};
    m_counts[depth] = 0;
}

void ExtractRowBreaks::add(const DataTable &batch, int index, QList<ExtractRow> &out)
{
    const int groupCount = int(m_plan.groups.size());
    // Read before the helper takes the row, so this is the new row's running index. Headings
    // opened by this row refer to it.
    const int row = m_breaks.rows();
    m_breaks.add(
        batch, index, [&](int depth) { closeGroup(depth, out); },
        [&](int depth) { out << ExtractRow{ExtractRow::GroupHeading, row, depth, 0}; });
    // Every open group counts the row, and the detail row goes at the depth below the deepest
    // group.
    for (int d = 0; d < groupCount; ++d)
        ++m_counts[d];
    out << ExtractRow{ExtractRow::Detail, row, groupCount, 0};
}

void ExtractRowBreaks::finish(QList<ExtractRow> &out)
{
    const int rows = m_breaks.rows();
    // With no rows, nothing is added: no group is closed and there is no totals row.
    if (rows == 0)
        return;
    // Closes every group still open, then adds the totals row, which refers to the last row and
    // counts all rows.
    m_breaks.finish([&](int depth) { closeGroup(depth, out); });
    if (!m_plan.totalLabel.isEmpty())
        out << ExtractRow{ExtractRow::Totals, rows - 1, 0, rows};
}

QList<ExtractRow> ExtractRows(const DataTable &data, const ExtractPlan &plan)
{
    // The whole table in one pass, for data already in memory.
    QList<ExtractRow> rows;
    ExtractRowBreaks breaks(plan);
    for (int r = 0; r < data.rowCount(); ++r)
        breaks.add(data, r, rows);
    breaks.finish(rows);
    return rows;
}

ExtractCell ExtractCellOf(const QVariant &value, ValueKind kind, FieldFormat format)
{
    ExtractCell cell;
    // A null value stays a blank cell.
    if (value.isNull())
        return cell;
    // Shown as text however the value is stored.
    if (format == FieldFormat::AssetId || format == FieldFormat::Text || format == FieldFormat::YesNo ||
        (format == FieldFormat::Auto && kind == ValueKind::Bool)) {
        cell.kind = ExtractCell::Text;
        cell.text = FormatValue(value, kind, format);
        return cell;
    }
    // A Bool reaching the switch has an explicit numeric format and is written as 0 or 1. A null
    // day leaves the cell blank.
    switch (kind) {
    case ValueKind::Money:
        cell.kind = ExtractCell::Money;
        cell.number = Money::fromRaw(value.toLongLong()).toDouble();
        break;
    case ValueKind::Date: {
        const Day day(std::int32_t(value.toLongLong()));
        if (!day.isNull()) {
            // Spreadsheet serial days count from the same day as the store's day numbers.
            cell.kind = ExtractCell::Date;
            cell.number = day.number();
        }
        break;
    }
    case ValueKind::Integer:
    case ValueKind::Real:
    case ValueKind::Bool:
        cell.kind = ExtractCell::Number;
        cell.number = value.toDouble();
        break;
    case ValueKind::Text:
        cell.kind = ExtractCell::Text;
        cell.text = value.toString();
        break;
    }
    return cell;
}

QString SpreadsheetMoneyFormat(const QString &moneyFormat)
{
    // With no money format given, the default is "#,##0.00". Each ;-separated section is converted
    // on its own, so "#,0.00;(#,0.00)" becomes "#,##0.00;(#,##0.00)". A section that already has
    // "#,##0" is left unchanged.
    if (moneyFormat.trimmed().isEmpty())
        return QStringLiteral("#,##0.00");
    QStringList sections = moneyFormat.split(u';');
    for (QString &s : sections) {
        // "#,0" groups thousands in the file's formats; a spreadsheet spells it "#,##0".
        if (!s.contains(QLatin1String("#,##0")))
            s.replace(QLatin1String("#,0"), QLatin1String("#,##0"));
    }
    return sections.join(u';');
}

QString SaveReportExtract(const PreparedReport &report, const QString &path, int batchRows)
{
    // A report without a row reader is planned and written from report.main in one go, with every
    // column shown.
    if (!report.mainRows) {
        const ExtractPlan plan = PlanExtract(report);
        return WriteExtractWorkbook(report.main, plan, QList<bool>(plan.columns.size(), true), path, report.title());
    }
    // The headings are written before the rows: a column whose kind its values decide, or a
    // heading line that counts the rows, needs one reading of every row first.
    DataRowReader &rows = *report.mainRows;
    const ReportLayout layout = EffectiveLayout(report);
    // A subtitle containing "{count" needs the total before the header lines are written.
    const bool counts = std::any_of(layout.subtitles.cbegin(), layout.subtitles.cend(),
                                    [](const QString &s) { return s.contains(QLatin1String("{count")); });
    // Stays −1 when no counting pass is needed. Otherwise it is report.main's rows plus the rows
    // of every further batch.
    int rowCount = -1;
    if (!rows.settled() || counts) {
        rowCount = int(report.main.rowCount());
        DataTable batch;
        while (rows.next(batch, batchRows))
            rowCount += int(batch.rowCount());
    }
    // The reader goes back to the start, and its first batch replaces the main data of a copy of
    // the report. The plan is then made from data the reader has had a chance to settle, and the
    // writer continues from the same reader.
    rows.rewind();
    PreparedReport settled = report;
    rows.next(settled.main, batchRows);
    const ExtractPlan plan = PlanExtract(settled, rowCount);
    return WriteExtractWorkbook(settled.main, &rows, plan, QList<bool>(plan.columns.size(), true), path, report.title(), batchRows);
}

bool IsWorkbookLocked(const QString &path)
{
    const QFileInfo info(path);
    // A missing file cannot be locked.
    if (!info.exists())
        return false;
    // Desktop spreadsheet programs leave a lock file beside an open workbook.
    if (QFileInfo::exists(info.path() + QStringLiteral("/.~lock.") + info.fileName() + u'#'))
        return true;
    QFile file(path);
    // Opening for read-write does not truncate, and the QFile closes on return, so the check
    // leaves the workbook unchanged.
    if (!file.open(QIODevice::ReadWrite))
        return true;
    return false;
}

QString WriteExtractWorkbook(const DataTable &data, const ExtractPlan &plan, const QList<bool> &selected,
                             const QString &path, const QString &sheetName)
{
    // Without a reader, only `data` is written.
    return WriteExtractWorkbook(data, nullptr, plan, selected, path, sheetName);
}

namespace {

// The workbook being written, step by step: open it, the header lines, the headings, the rows
// below them in order, the columns' widths, then finish. Every step returns false once the
// library has failed; finish() closes the workbook in any case and says what went wrong.
class ExtractWorkbookWriter
{
public:
    ExtractWorkbookWriter(SafeFile &target, const ExtractPlan &plan, const DataTable &columnsOf)
        : m_target(target), m_plan(plan), m_cols(plan.columns), m_n(int(m_cols.size())), m_lastCol(std::max(0, m_n - 1)),
          m_widths(m_n, 8), m_money(m_n, false), m_groupSums(int(plan.groups.size()), Sums(m_n)),
          m_groupFirst(int(plan.groups.size()), 0), m_grand(m_n), m_row(lxw_row_t(plan.firstDataRow))
    {
        for (int i = 0; i < m_n; ++i) {
            m_money[i] = isMoneyColumn(columnsOf, m_cols[i]);
            if (m_firstSummed < 0 && m_cols[i].summed)
                m_firstSummed = i;
        }
    }

    // Creates the workbook in the target's temporary file. False when it cannot be created
    // (nothing to finish) and sets `error`.
    bool create(QString &error)
    {
        const QByteArray tempName = QFile::encodeName(m_target.tempPath());
        // Rows are written in order, so the library keeps one row in memory and not the sheet.
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        // In this mode a row cannot be written after a later one, which is why header lines,
        // headings and data rows go out strictly top to bottom.
        m_workbook = workbook_new_opt(tempName.constData(), &options);
        if (!m_workbook)
            error = QStringLiteral("The spreadsheet could not be created.");
        return m_workbook != nullptr;
    }

    // The one worksheet, named after the report, and the workbook's formats.
    bool addSheet(const QString &sheetName)
    {
        // A sheet name takes at most 31 characters and none of these; each is replaced by a space,
        // so "Sales: Q1/Q2" becomes "Sales  Q1 Q2".
        QString sheet = sheetName.left(31);
        for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
            sheet.replace(bad, u' ');
        QByteArray sheetUtf8 = sheet.trimmed().toUtf8();
        // A title the spreadsheet does not take as a sheet name (empty, or in apostrophes) names it "Report".
        if (sheetUtf8.isEmpty() || workbook_validate_sheet_name(m_workbook, sheetUtf8.constData()) != LXW_NO_ERROR)
            sheetUtf8 = QByteArrayLiteral("Report");
        m_ws = workbook_add_worksheet(m_workbook, sheetUtf8.constData());
        if (!m_ws) {
            // Adding a worksheet returns no error code, so a memory failure is recorded for
            // finish() to report.
            m_failure = LXW_ERROR_MEMORY_MALLOC_FAILED;
            return false;
        }
        // The report's money format is converted to spreadsheet syntax and shared by every money
        // cell and money sum.
        m_formats = std::make_unique<Formats>(m_workbook, SpreadsheetMoneyFormat(m_plan.moneyFormat).toUtf8());
        return true;
    }

    bool writeHeaderLines()
    {
        for (qsizetype i = 0; i < m_plan.headerLines.size(); ++i) {
            // Each header line is merged across all columns in the title style, on a row 18 points
            // high.
            if (!writeAcross(lxw_row_t(i), m_plan.headerLines[i], m_formats->title) ||
                !check(worksheet_set_row(m_ws, lxw_row_t(i), 18, nullptr)))
                return false;
        }
        return true;
    }

    bool writeHeadings(const DataTable &columnsOf)
    {
        for (int i = 0; i < m_n; ++i) {
            // Headings over money or numeric columns are right-aligned to match their values. A
            // column without a data index counts as text.
            const bool right =
                m_money[i] || IsNumericDisplay(m_cols[i].index >= 0 ? columnsOf.columns[m_cols[i].index].kind : ValueKind::Text,
                                               m_cols[i].format);
            if (!check(worksheet_write_string(m_ws, lxw_row_t(m_plan.headingRow), lxw_col_t(i),
                                              cellText(m_cols[i].heading).constData(),
                                              right ? m_formats->headingRight : m_formats->heading)))
                return false;
            m_widths[i] = std::max(m_widths[i], int(m_cols[i].heading.size()) + 2);
        }
        return true;
    }

    // The next row of the sheet; its data row is row `at` of `rowData`.
    bool writeRow(const ExtractRow &r, const DataTable &rowData, int at)
    {
        // Every plan row writes exactly one sheet row, and m_row advances even when the write
        // fails.
        bool ok = true;
        switch (r.kind) {
        case ExtractRow::GroupHeading:
            ok = writeAcross(m_row, ExpandTemplate(m_plan.groups[r.depth].heading, rowData, at, 0, m_plan.formats),
                             m_formats->group) &&
                 setLevel(m_row, r.depth, 16);
            // The group's SUBTOTAL range starts on the row below its heading.
            m_groupFirst[r.depth] = m_row + 1;
            break;
        case ExtractRow::Detail:
            ok = writeDetail(rowData, at);
            break;
        case ExtractRow::GroupSums:
            ok = setLevel(m_row, r.depth) &&
                 writeSums(ExpandTemplate(m_plan.groups[r.depth].footer, rowData, at, r.count, m_plan.formats),
                           m_groupSums[r.depth], m_groupFirst[r.depth], false);
            break;
        case ExtractRow::Spacer:
            // The spacer comes after the group's sums row, so the running sums can be reset here
            // for the next group at this depth.
            ok = setLevel(m_row, r.depth, 3, m_formats->spacer);
            m_groupSums[r.depth] = Sums(m_n);
            break;
        case ExtractRow::Totals:
            ok = writeSums(ExpandTemplate(m_plan.totalLabel, rowData, at, r.count, m_plan.formats), m_grand,
                           lxw_row_t(m_plan.firstDataRow), true);
            break;
        }
        ++m_row;
        return ok;
    }

    // The widths fitted to the contents, unselected columns hidden, the outline and the panes.
    bool writeColumns(const QList<bool> &selected)
    {
        for (int i = 0; i < m_n; ++i) {
            // The options are hidden, level and collapsed. A column missing from `selected` counts
            // as shown.
            lxw_row_col_options hide = {uint8_t(selected.value(i, true) ? 0 : 1), 0, 0};
            if (!check(worksheet_set_column_opt(m_ws, lxw_col_t(i), lxw_col_t(i), m_widths[i], nullptr, &hide)))
                return false;
        }
        if (!m_plan.groups.isEmpty())
            worksheet_outline_settings(m_ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
        // Freezing at the first data row keeps the header lines and headings in view.
        worksheet_freeze_panes(m_ws, lxw_row_t(m_plan.firstDataRow), 0);
        return true;
    }

    // Closes the workbook (the library frees it) and puts it in place, or discards the
    // temporary file after the first failure. Returns an error text, empty on success.
    QString finish()
    {
        // The workbook is always closed, which frees it even after an earlier failure. An earlier
        // failure takes precedence over a close error.
        const lxw_error closed = workbook_close(m_workbook);
        if (m_failure == LXW_NO_ERROR && closed != LXW_NO_ERROR)
            m_failure = closed;
        if (m_failure != LXW_NO_ERROR) {
            m_target.discard();
            // This library error comes from writing past the sheet's last row.
            if (m_failure == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
                return QStringLiteral("The report has more rows than a worksheet can hold.");
            return QString::fromUtf8(lxw_strerror(m_failure));
        }
        if (!m_target.commit())
            return m_target.error();
        return QString();
    }

private:
    // The first failure of the library stops the writing.
    bool check(lxw_error rc)
    {
        // Only the first error is kept, and every later step then reports false, even when its own
        // call succeeded.
        if (rc != LXW_NO_ERROR && m_failure == LXW_NO_ERROR)
            m_failure = rc;
        return m_failure == LXW_NO_ERROR;
    }

    // A text merged across every column (header lines and group headings).
    bool writeAcross(lxw_row_t row, const QString &text, lxw_format *format)
    {
        const QByteArray bytes = cellText(text);
        // A single column has nothing to merge, so a plain string cell is written instead.
        if (m_lastCol > 0)
            return check(worksheet_merge_range(m_ws, row, 0, row, lxw_col_t(m_lastCol), bytes.constData(), format));
        return check(worksheet_write_string(m_ws, row, 0, bytes.constData(), format));
    }

    bool setLevel(lxw_row_t row, int level, double height = LXW_DEF_ROW_HEIGHT, lxw_format *format = nullptr)
    {
        // The options are hidden, level and collapsed; the level is clamped to 0–7.
        lxw_row_col_options options = {0, uint8_t(std::clamp(level, 0, kMaxOutlineLevel)), 0};
        return check(worksheet_set_row_opt(m_ws, row, height, format, &options));
    }

    bool writeDetail(const DataTable &rowData, int at)
    {
        const int groupCount = int(m_plan.groups.size());
        // Details sit one level below the deepest group. With no groups, the row keeps its default
        // height and level.
        bool ok = groupCount == 0 || setLevel(m_row, groupCount);
        for (int i = 0; i < m_n && ok; ++i) {
            const ExtractColumn &c = m_cols[i];
            if (c.index < 0)
                continue;
            const ExtractCell cell = ExtractCellOf(rowData.value(at, c.index), rowData.columns[c.index].kind, c.format);
            switch (cell.kind) {
            case ExtractCell::Blank:
                break;
            case ExtractCell::Money:
                ok = check(worksheet_write_number(m_ws, m_row, lxw_col_t(i), cell.number, m_formats->money));
                m_widths[i] =
                    std::max(m_widths[i], int(Money::fromRaw(rowData.value(at, c.index).toLongLong()).toPlain(2).size()) + 4);
                break;
            case ExtractCell::Date:
                ok = check(worksheet_write_number(m_ws, m_row, lxw_col_t(i), cell.number, m_formats->date));
                m_widths[i] = std::max(m_widths[i], 12);
                break;
            case ExtractCell::Number:
                ok = check(worksheet_write_number(m_ws, m_row, lxw_col_t(i), cell.number, nullptr));
                m_widths[i] = std::max(m_widths[i], int(QString::number(cell.number).size()) + 2);
                break;
            case ExtractCell::Text:
                // Always a string cell: a text is never taken for a formula, whatever it begins with.
                ok = check(worksheet_write_string(m_ws, m_row, lxw_col_t(i), cellText(cell.text).constData(), nullptr));
                // Long texts widen their column to at most 60 characters.
                m_widths[i] = std::max(m_widths[i], std::min(60, int(cell.text.size()) + 2));
                break;
            }
        }
        // The row is added to every group's running sums and the grand sums, whatever the cells'
        // outcome.
        for (int d = 0; d < groupCount; ++d)
            addRow(m_groupSums[d], rowData, m_plan, at);
        addRow(m_grand, rowData, m_plan, at);
        return ok;
    }

    // A sums row: the label merged over the columns before the first summed one, SUBTOTAL
    // formulas (which skip the nested sums) over the rows from `from` to the row above,
    // carrying the exact sums.
    bool writeSums(const QString &label, const Sums &sums, lxw_row_t from, bool total)
    {
        // The label goes in column A when no column is summed or the first summed column is B. It
        // is merged across the columns before the first summed one when that is C or later, and it
        // is not written when column A itself is summed. With no summed column, only the label is
        // written.
        const lxw_row_t row = m_row;
        const lxw_row_t to = m_row - 1;
        const QByteArray text = cellText(label);
        if (m_firstSummed < 0 || m_firstSummed == 1) {
            if (!check(worksheet_write_string(m_ws, row, 0, text.constData(), m_formats->sumLabel)))
                return false;
        } else if (m_firstSummed > 1) {
            if (!check(worksheet_merge_range(m_ws, row, 0, row, lxw_col_t(m_firstSummed - 1), text.constData(),
                                             m_formats->sumLabel)))
                return false;
        }
        if (m_firstSummed < 0)
            return true;
        for (int i = m_firstSummed; i < m_n; ++i) {
            if (!m_cols[i].summed) {
                if (!check(worksheet_write_blank(m_ws, row, lxw_col_t(i), m_formats->sumLabel)))
                    return false;
                continue;
            }
            // For column index 2 summing sheet rows 5 to 9 (0-based), this gives
            // "=SUBTOTAL(9,C6:C10)". The exact running sum is stored as the cached result, so a
            // reader that does not recalculate still shows the right total.
            const QByteArray formula =
                QStringLiteral("=SUBTOTAL(9,%1%2:%1%3)").arg(columnLetters(i)).arg(from + 1).arg(to + 1).toUtf8();
            const double value = m_money[i] ? Money::fromRaw(sums.money[i]).toDouble() : sums.numbers[i];
            lxw_format *format = m_money[i] ? (total ? m_formats->totalMoney : m_formats->sumMoney)
                                            : (total ? m_formats->totalNumber : m_formats->sumLabel);
            if (!check(worksheet_write_formula_num(m_ws, row, lxw_col_t(i), formula.constData(), format, value)))
                return false;
        }
        return true;
    }

    SafeFile &m_target;
    const ExtractPlan &m_plan;
    const QList<ExtractColumn> &m_cols;
    const int m_n;
    const int m_lastCol;
    QList<int> m_widths;
    QList<bool> m_money;
    int m_firstSummed = -1;
    QList<Sums> m_groupSums;
    QList<lxw_row_t> m_groupFirst;
    Sums m_grand;
    lxw_row_t m_row;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_ws = nullptr;
    std::unique_ptr<Formats> m_formats;
    lxw_error m_failure = LXW_NO_ERROR;
};

} // namespace

QString WriteExtractWorkbook(const DataTable &first, DataRowReader *rest, const ExtractPlan &plan, const QList<bool> &selected,
                             const QString &path, const QString &sheetName, int batchRows)
{
    // The workbook is written to the SafeFile's temporary path. finish() commits it or discards
    // it, except when the workbook cannot be created.
    SafeFile target(path);
    if (!target.open())
        return target.error();
    ExtractWorkbookWriter writer(target, plan, first);
    QString error;
    if (!writer.create(error))
        return error;
    if (!writer.addSheet(sheetName) || !writer.writeHeaderLines() || !writer.writeHeadings(first))
        return writer.finish();

    // The rows of one batch at a time; a group's sums may name the last row of the batch before.
    DataTable batch = first;
    int batchStart = 0;
    // Holds the previous batch's columns and its last row, the only earlier row a closing group
    // can refer to.
    DataTable previous; // the last row of the batch before
    ExtractRowBreaks breaks(plan);
    QList<ExtractRow> pending;
    // A plan row whose data row lies before the current batch refers to the previous batch's last
    // row, which is index 0 of `previous`.
    auto writePending = [&] {
        for (const ExtractRow &r : std::as_const(pending)) {
            const bool inBatch = r.dataRow >= batchStart;
            if (!writer.writeRow(r, inBatch ? batch : previous, inBatch ? r.dataRow - batchStart : 0))
                return false;
        }
        return true;
    };
    // An empty first batch ends the loop at once, so `rest` is never read.
    for (bool more = !batch.isEmpty(); more;) {
        for (int i = 0; i < batch.rowCount(); ++i) {
            pending.clear();
            breaks.add(batch, i, pending);
            if (!writePending())
                return writer.finish();
        }
        previous.columns = batch.columns;
        // Kept before the next batch overwrites `batch`.
        previous.rows = {batch.rows.last()};
        batchStart += batch.rowCount();
        more = rest && rest->next(batch, batchRows);
    }
    pending.clear();
    breaks.finish(pending);
    // The last groups are closed and the totals written, then the column widths, hidden columns,
    // outline and panes are set, because they depend on every row.
    if (!writePending() || !writer.writeColumns(selected))
        return writer.finish();
    // finish() both reports and settles the outcome, whether or not an earlier step failed.
    return writer.finish();
}

} // namespace fx
