#include "reports/extract.h"

#include "store/day.h"
#include "store/money.h"
#include "store/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>

namespace fx {
namespace {

bool isHeaderLineName(const QString &name)
{
    return name.startsWith(QLatin1String("TITLE_")) || name.startsWith(QLatin1String("SUBTITLE_")) ||
           name.startsWith(QLatin1String("FILTER_"));
}

QString headingOf(const QString &name)
{
    QString s = name;
    s.replace(u'_', u' ');
    return s.trimmed();
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Text width of a value in characters, for fitting columns.
int widthOf(const QString &text)
{
    return int(text.size());
}

} // namespace

ExtractRole ExtractRoleOf(const QString &name)
{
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
    ExtractPlan plan;
    for (int c = 0; c < data.columns.size(); ++c) {
        const QString &name = data.columns[c].name;
        switch (ExtractRoleOf(name)) {
        case ExtractRole::Data:
            plan.dataColumns << c;
            break;
        case ExtractRole::Group:
            if (name.startsWith(QLatin1String("GROUP_")))
                plan.groupColumns << c;
            break;
        case ExtractRole::Header:
            if (isHeaderLineName(name)) {
                plan.headerLines << (data.isEmpty() ? QString() : data.value(0, c).toString());
                ++plan.headingRow;
                ++plan.firstDataRow;
            }
            break;
        case ExtractRole::Hidden:
            break;
        }
    }
    return plan;
}

bool IsWorkbookLocked(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Desktop spreadsheet programs leave a lock file beside an open workbook.
    if (QFileInfo::exists(info.path() + QStringLiteral("/.~lock.") + info.fileName() + u'#'))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return true;
    return false;
}

namespace {

// The cell formats of an extract.
struct ExtractFormats
{
    lxw_format *title = nullptr;
    lxw_format *heading = nullptr;
    lxw_format *headingRight = nullptr;
    lxw_format *money = nullptr;
    lxw_format *date = nullptr;
    lxw_format *group = nullptr;
    lxw_format *sumMoney = nullptr;
    lxw_format *sumLabel = nullptr;
    lxw_format *totalMoney = nullptr;
    lxw_format *spacer = nullptr;
};

ExtractFormats AddExtractFormats(lxw_workbook *workbook)
{
    ExtractFormats f;
    f.title = workbook_add_format(workbook);
    format_set_font_name(f.title, "Verdana");
    format_set_font_size(f.title, 12); // 16 pixels
    format_set_font_color(f.title, LXW_COLOR_NAVY);
    format_set_align(f.title, LXW_ALIGN_LEFT);
    f.heading = workbook_add_format(workbook);
    format_set_bold(f.heading);
    format_set_bottom(f.heading, LXW_BORDER_THIN);
    f.headingRight = workbook_add_format(workbook);
    format_set_bold(f.headingRight);
    format_set_bottom(f.headingRight, LXW_BORDER_THIN);
    format_set_align(f.headingRight, LXW_ALIGN_RIGHT);
    f.money = workbook_add_format(workbook);
    format_set_num_format(f.money, "#,##0.00");
    f.date = workbook_add_format(workbook);
    format_set_num_format(f.date, "dd/mm/yyyy");
    format_set_align(f.date, LXW_ALIGN_LEFT);
    f.group = workbook_add_format(workbook);
    format_set_bold(f.group);
    format_set_font_size(f.group, 12);
    format_set_align(f.group, LXW_ALIGN_LEFT);
    format_set_border(f.group, LXW_BORDER_THIN);
    f.sumMoney = workbook_add_format(workbook);
    format_set_bold(f.sumMoney);
    format_set_num_format(f.sumMoney, "#,##0.00");
    format_set_top(f.sumMoney, LXW_BORDER_THIN);
    f.sumLabel = workbook_add_format(workbook);
    format_set_bold(f.sumLabel);
    format_set_top(f.sumLabel, LXW_BORDER_THIN);
    f.totalMoney = workbook_add_format(workbook);
    format_set_bold(f.totalMoney);
    format_set_num_format(f.totalMoney, "#,##0.00");
    format_set_top(f.totalMoney, LXW_BORDER_THIN);
    format_set_bottom(f.totalMoney, LXW_BORDER_DOUBLE);
    f.spacer = workbook_add_format(workbook);
    format_set_font_size(f.spacer, 2);
    return f;
}

// The spreadsheet's letters of a zero-based column (0 = A, 26 = AA).
QString ColumnLetters(int column)
{
    QString name;
    int c = column + 1;
    while (c > 0) {
        const int rem = (c - 1) % 26;
        name.prepend(QChar(u'A' + rem));
        c = (c - 1) / 26;
    }
    return name;
}

// A sheet name the spreadsheet accepts: at most 31 characters, none of []:*?/\.
QByteArray SheetName(const QString &wanted)
{
    QString sheet = wanted.left(31);
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        sheet.replace(bad, u' ');
    return utf8(sheet.trimmed().isEmpty() ? QStringLiteral("Report") : sheet.trimmed());
}

// Writes one extract sheet: header lines, headings, the rows grouped with their subtotals,
// the grand total, then the column widths. Keeps the first failed cell write.
class ExtractSheetWriter
{
public:
    ExtractSheetWriter(lxw_workbook *workbook, lxw_worksheet *sheet, const DataTable &data, const ExtractPlan &plan)
        : m_ws(sheet), m_data(data), m_plan(plan), m_format(AddExtractFormats(workbook)), m_n(int(plan.dataColumns.size())),
          m_lastCol(std::max(0, m_n - 1)), m_widths(m_n, 8), m_groupCount(int(plan.groupColumns.size())),
          m_keys(m_groupCount), m_groupSums(m_groupCount, QList<qint64>(m_n, 0)), m_groupFirst(m_groupCount, 0),
          m_grand(m_n, 0)
    {
        for (int i = 0; i < m_n && m_firstMoney < 0; ++i) {
            if (isMoney(i))
                m_firstMoney = i;
        }
    }

    void write(const QList<bool> &selected)
    {
        writeHeaderLines();
        writeHeadings();
        m_row = lxw_row_t(m_plan.firstDataRow);
        for (int r = 0; r < m_data.rowCount(); ++r)
            writeDataRow(r);
        if (!m_data.isEmpty()) {
            for (int d = m_groupCount - 1; d >= 0; --d)
                closeGroup(d);
            if (m_firstMoney >= 0)
                writeSums(QStringLiteral("Total"), m_grand, lxw_row_t(m_plan.firstDataRow), m_row - 1, true);
        }
        for (int i = 0; i < m_n; ++i) {
            lxw_row_col_options hide = {uint8_t(selected.value(i, true) ? 0 : 1), 0, 0};
            worksheet_set_column_opt(m_ws, lxw_col_t(i), lxw_col_t(i), m_widths[i], nullptr, &hide);
        }
        if (m_groupCount > 0)
            worksheet_outline_settings(m_ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
        worksheet_freeze_panes(m_ws, lxw_row_t(m_plan.firstDataRow), 0);
    }

    lxw_error firstError() const { return m_firstError; }

private:
    void check(lxw_error rc)
    {
        if (rc != LXW_NO_ERROR && m_firstError == LXW_NO_ERROR)
            m_firstError = rc;
    }

    bool isMoney(int i) const { return m_data.columns[m_plan.dataColumns[i]].kind == ValueKind::Money; }

    // A line of text across every column.
    void writeAcross(lxw_row_t row, const QString &text, lxw_format *format)
    {
        const QByteArray bytes = utf8(text);
        if (m_lastCol > 0)
            check(worksheet_merge_range(m_ws, row, 0, row, lxw_col_t(m_lastCol), bytes.constData(), format));
        else
            check(worksheet_write_string(m_ws, row, 0, bytes.constData(), format));
    }

    void writeHeaderLines()
    {
        for (qsizetype i = 0; i < m_plan.headerLines.size(); ++i) {
            writeAcross(lxw_row_t(i), m_plan.headerLines[i], m_format.title);
            worksheet_set_row(m_ws, lxw_row_t(i), 18, nullptr);
        }
    }

    void writeHeadings()
    {
        for (int i = 0; i < m_n; ++i) {
            const QString h = headingOf(m_data.columns[m_plan.dataColumns[i]].name);
            check(worksheet_write_string(m_ws, lxw_row_t(m_plan.headingRow), lxw_col_t(i), utf8(h).constData(),
                                         isMoney(i) ? m_format.headingRight : m_format.heading));
            m_widths[i] = std::max(m_widths[i], widthOf(h) + 2);
        }
    }

    // A sums row: the label merged over the columns before the first amount, SUBTOTAL formulas
    // (which skip nested subtotals) carrying the exact sums.
    void writeSums(const QString &label, const QList<qint64> &sums, lxw_row_t from, lxw_row_t to, bool final)
    {
        const QByteArray text = utf8(label);
        if (m_firstMoney < 0) {
            check(worksheet_write_string(m_ws, m_row, 0, text.constData(), m_format.sumLabel));
        } else {
            if (m_firstMoney > 1)
                check(worksheet_merge_range(m_ws, m_row, 0, m_row, lxw_col_t(m_firstMoney - 1), text.constData(),
                                            m_format.sumLabel));
            else if (m_firstMoney == 1)
                check(worksheet_write_string(m_ws, m_row, 0, text.constData(), m_format.sumLabel));
            for (int i = m_firstMoney; i < m_n; ++i) {
                if (!isMoney(i)) {
                    check(worksheet_write_blank(m_ws, m_row, lxw_col_t(i), m_format.sumLabel));
                    continue;
                }
                const QString formula =
                    QStringLiteral("=SUBTOTAL(9,%1%2:%1%3)").arg(ColumnLetters(i)).arg(from + 1).arg(to + 1);
                check(worksheet_write_formula_num(m_ws, m_row, lxw_col_t(i), utf8(formula).constData(),
                                                  final ? m_format.totalMoney : m_format.sumMoney,
                                                  Money::fromRaw(sums[i]).toDouble()));
            }
        }
        ++m_row;
    }

    void closeGroup(int depth)
    {
        lxw_row_col_options level = {0, uint8_t(depth), 0};
        worksheet_set_row_opt(m_ws, m_row, LXW_DEF_ROW_HEIGHT, nullptr, &level);
        writeSums(QStringLiteral("Total ") + m_keys[depth], m_groupSums[depth], m_groupFirst[depth], m_row - 1, false);
        worksheet_set_row(m_ws, m_row, 3, m_format.spacer);
        ++m_row;
        m_groupSums[depth] = QList<qint64>(m_n, 0);
    }

    // Closes the groups whose key changes at row `r` and opens the new ones with their titles.
    void changeGroups(int r)
    {
        int changed = m_groupCount;
        for (int d = 0; d < m_groupCount; ++d) {
            if (r == 0 || m_data.value(r, m_plan.groupColumns[d]).toString() != m_keys[d]) {
                changed = d;
                break;
            }
        }
        if (r > 0) {
            for (int d = m_groupCount - 1; d >= changed; --d)
                closeGroup(d);
        }
        for (int d = changed; d < m_groupCount; ++d) {
            m_keys[d] = m_data.value(r, m_plan.groupColumns[d]).toString();
            writeAcross(m_row, m_keys[d], m_format.group);
            worksheet_set_row(m_ws, m_row, 16, nullptr);
            ++m_row;
            m_groupFirst[d] = m_row;
        }
    }

    void writeDataRow(int r)
    {
        changeGroups(r);
        if (m_groupCount > 0) {
            lxw_row_col_options level = {0, uint8_t(std::min(m_groupCount, 7)), 0};
            worksheet_set_row_opt(m_ws, m_row, LXW_DEF_ROW_HEIGHT, nullptr, &level);
        }
        for (int i = 0; i < m_n; ++i)
            writeValue(i, m_data.columns[m_plan.dataColumns[i]].kind, m_data.value(r, m_plan.dataColumns[i]));
        ++m_row;
    }

    // One value of the current row in column i, added to the sums when it is an amount.
    void writeValue(int i, ValueKind kind, const QVariant &v)
    {
        if (v.isNull())
            return;
        const lxw_col_t col = lxw_col_t(i);
        switch (kind) {
        case ValueKind::Money: {
            const qint64 raw = v.toLongLong();
            check(worksheet_write_number(m_ws, m_row, col, Money::fromRaw(raw).toDouble(), m_format.money));
            for (int d = 0; d < m_groupCount; ++d)
                m_groupSums[d][i] += raw;
            m_grand[i] += raw;
            m_widths[i] = std::max(m_widths[i], widthOf(Money::fromRaw(raw).toPlain(2)) + 4);
            break;
        }
        case ValueKind::Date: {
            const Day day(std::int32_t(v.toLongLong()));
            if (!day.isNull()) {
                // Spreadsheet serial dates count from the same day as the store's.
                check(worksheet_write_number(m_ws, m_row, col, day.number(), m_format.date));
                m_widths[i] = std::max(m_widths[i], 12);
            }
            break;
        }
        case ValueKind::Integer:
        case ValueKind::Real:
            check(worksheet_write_number(m_ws, m_row, col, v.toDouble(), nullptr));
            m_widths[i] = std::max(m_widths[i], widthOf(v.toString()) + 2);
            break;
        case ValueKind::Bool:
            check(worksheet_write_string(m_ws, m_row, col, v.toLongLong() ? "Yes" : "No", nullptr));
            break;
        case ValueKind::Text: {
            const QString t = v.toString();
            check(worksheet_write_string(m_ws, m_row, col, utf8(t).constData(), nullptr));
            m_widths[i] = std::max(m_widths[i], std::min(60, widthOf(t) + 2));
            break;
        }
        }
    }

    lxw_worksheet *m_ws;
    const DataTable &m_data;
    const ExtractPlan &m_plan;
    const ExtractFormats m_format;
    const int m_n;
    const int m_lastCol;
    QList<int> m_widths;
    const int m_groupCount;
    QStringList m_keys;
    QList<QList<qint64>> m_groupSums;
    QList<lxw_row_t> m_groupFirst;
    QList<qint64> m_grand;
    int m_firstMoney = -1;
    lxw_row_t m_row = 0;
    lxw_error m_firstError = LXW_NO_ERROR;
};

} // namespace

QString WriteExtractWorkbook(const DataTable &data, const ExtractPlan &plan, const QList<bool> &selected,
                             const QString &path, const QString &sheetName)
{
    // The workbook is written to a temporary file beside the target and renamed over it only
    // when every cell and the closing write succeeded.
    SafeFile file(path);
    if (!file.open())
        return file.error();
    const QByteArray partialName = QFile::encodeName(file.tempPath());
    lxw_workbook *workbook = workbook_new(partialName.constData());
    if (!workbook)
        return QStringLiteral("Cannot create %1").arg(path);
    const QByteArray sheet = SheetName(sheetName);
    ExtractSheetWriter writer(workbook, workbook_add_worksheet(workbook, sheet.constData()), data, plan);
    writer.write(selected);

    const lxw_error rc = workbook_close(workbook);
    if (writer.firstError() != LXW_NO_ERROR)
        file.fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(writer.firstError()))));
    if (rc != LXW_NO_ERROR)
        file.fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(rc))));
    if (!file.commit())
        return file.error();
    return QString();
}

} // namespace fx
