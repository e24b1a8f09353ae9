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
    // The first failure of any cell write; the extract is refused when one failed.
    lxw_error firstError = LXW_NO_ERROR;
    auto check = [&firstError](lxw_error rc) {
        if (rc != LXW_NO_ERROR && firstError == LXW_NO_ERROR)
            firstError = rc;
    };
    QString sheet = sheetName.left(31);
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        sheet.replace(bad, u' ');
    const QByteArray sheetUtf8 = utf8(sheet.trimmed().isEmpty() ? QStringLiteral("Report") : sheet.trimmed());
    lxw_worksheet *ws = workbook_add_worksheet(workbook, sheetUtf8.constData());

    lxw_format *title = workbook_add_format(workbook);
    format_set_font_name(title, "Verdana");
    format_set_font_size(title, 12); // 16 pixels
    format_set_font_color(title, LXW_COLOR_NAVY);
    format_set_align(title, LXW_ALIGN_LEFT);
    lxw_format *heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format *headingRight = workbook_add_format(workbook);
    format_set_bold(headingRight);
    format_set_bottom(headingRight, LXW_BORDER_THIN);
    format_set_align(headingRight, LXW_ALIGN_RIGHT);
    lxw_format *money = workbook_add_format(workbook);
    format_set_num_format(money, "#,##0.00");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    format_set_align(date, LXW_ALIGN_LEFT);
    lxw_format *group = workbook_add_format(workbook);
    format_set_bold(group);
    format_set_font_size(group, 12);
    format_set_align(group, LXW_ALIGN_LEFT);
    format_set_border(group, LXW_BORDER_THIN);
    lxw_format *sumMoney = workbook_add_format(workbook);
    format_set_bold(sumMoney);
    format_set_num_format(sumMoney, "#,##0.00");
    format_set_top(sumMoney, LXW_BORDER_THIN);
    lxw_format *sumLabel = workbook_add_format(workbook);
    format_set_bold(sumLabel);
    format_set_top(sumLabel, LXW_BORDER_THIN);
    lxw_format *totalMoney = workbook_add_format(workbook);
    format_set_bold(totalMoney);
    format_set_num_format(totalMoney, "#,##0.00");
    format_set_top(totalMoney, LXW_BORDER_THIN);
    format_set_bottom(totalMoney, LXW_BORDER_DOUBLE);
    lxw_format *spacer = workbook_add_format(workbook);
    format_set_font_size(spacer, 2);

    const QList<int> &cols = plan.dataColumns;
    const int n = int(cols.size());
    const int lastCol = std::max(0, n - 1);
    QList<int> widths(n, 8);
    auto isMoney = [&](int i) { return data.columns[cols[i]].kind == ValueKind::Money; };

    // Header lines, merged across the columns.
    for (qsizetype i = 0; i < plan.headerLines.size(); ++i) {
        const QByteArray text = utf8(plan.headerLines[i]);
        if (lastCol > 0)
            check(worksheet_merge_range(ws, lxw_row_t(i), 0, lxw_row_t(i), lxw_col_t(lastCol), text.constData(), title));
        else
            check(worksheet_write_string(ws, lxw_row_t(i), 0, text.constData(), title));
        worksheet_set_row(ws, lxw_row_t(i), 18, nullptr);
    }
    for (int i = 0; i < n; ++i) {
        const QString h = headingOf(data.columns[cols[i]].name);
        check(worksheet_write_string(ws, lxw_row_t(plan.headingRow), lxw_col_t(i), utf8(h).constData(),
                               isMoney(i) ? headingRight : heading));
        widths[i] = std::max(widths[i], widthOf(h) + 2);
    }

    lxw_row_t row = lxw_row_t(plan.firstDataRow);
    const int groupCount = int(plan.groupColumns.size());
    QStringList keys(groupCount);
    QList<QList<qint64>> groupSums(groupCount, QList<qint64>(n, 0));
    QList<lxw_row_t> groupFirst(groupCount, 0);
    QList<qint64> grand(n, 0);
    const int firstMoney = [&] {
        for (int i = 0; i < n; ++i) {
            if (isMoney(i))
                return i;
        }
        return -1;
    }();
    auto colName = [](int c) {
        QString name;
        ++c;
        while (c > 0) {
            const int rem = (c - 1) % 26;
            name.prepend(QChar(u'A' + rem));
            c = (c - 1) / 26;
        }
        return name;
    };
    // A sums row: the label merged over the columns before the first amount, SUBTOTAL formulas
    // (which skip nested subtotals) carrying the exact sums.
    auto writeSums = [&](const QString &label, const QList<qint64> &sums, lxw_row_t from, lxw_row_t to, bool final) {
        if (firstMoney < 0) {
            check(worksheet_write_string(ws, row, 0, utf8(label).constData(), sumLabel));
        } else {
            if (firstMoney > 1)
                check(worksheet_merge_range(ws, row, 0, row, lxw_col_t(firstMoney - 1), utf8(label).constData(), sumLabel));
            else if (firstMoney == 1)
                check(worksheet_write_string(ws, row, 0, utf8(label).constData(), sumLabel));
            for (int i = firstMoney; i < n; ++i) {
                if (!isMoney(i)) {
                    check(worksheet_write_blank(ws, row, lxw_col_t(i), sumLabel));
                    continue;
                }
                const QString formula = QStringLiteral("=SUBTOTAL(9,%1%2:%1%3)").arg(colName(i)).arg(from + 1).arg(to + 1);
                check(worksheet_write_formula_num(ws, row, lxw_col_t(i), utf8(formula).constData(), final ? totalMoney : sumMoney,
                                            Money::fromRaw(sums[i]).toDouble()));
            }
        }
        ++row;
    };
    auto closeGroup = [&](int depth) {
        lxw_row_col_options level = {0, uint8_t(depth), 0};
        worksheet_set_row_opt(ws, row, LXW_DEF_ROW_HEIGHT, nullptr, &level);
        writeSums(QStringLiteral("Total ") + keys[depth], groupSums[depth], groupFirst[depth], row - 1, false);
        worksheet_set_row(ws, row, 3, spacer);
        ++row;
        groupSums[depth] = QList<qint64>(n, 0);
    };

    for (int r = 0; r < data.rowCount(); ++r) {
        int changed = groupCount;
        for (int d = 0; d < groupCount; ++d) {
            if (r == 0 || data.value(r, plan.groupColumns[d]).toString() != keys[d]) {
                changed = d;
                break;
            }
        }
        if (r > 0) {
            for (int d = groupCount - 1; d >= changed; --d)
                closeGroup(d);
        }
        for (int d = changed; d < groupCount; ++d) {
            keys[d] = data.value(r, plan.groupColumns[d]).toString();
            const QByteArray text = utf8(keys[d]);
            if (lastCol > 0)
                check(worksheet_merge_range(ws, row, 0, row, lxw_col_t(lastCol), text.constData(), group));
            else
                check(worksheet_write_string(ws, row, 0, text.constData(), group));
            worksheet_set_row(ws, row, 16, nullptr);
            ++row;
            groupFirst[d] = row;
        }
        if (groupCount > 0) {
            lxw_row_col_options level = {0, uint8_t(std::min(groupCount, 7)), 0};
            worksheet_set_row_opt(ws, row, LXW_DEF_ROW_HEIGHT, nullptr, &level);
        }
        for (int i = 0; i < n; ++i) {
            const DataColumn &dc = data.columns[cols[i]];
            const QVariant v = data.value(r, cols[i]);
            if (v.isNull())
                continue;
            switch (dc.kind) {
            case ValueKind::Money: {
                const qint64 raw = v.toLongLong();
                check(worksheet_write_number(ws, row, lxw_col_t(i), Money::fromRaw(raw).toDouble(), money));
                for (int d = 0; d < groupCount; ++d)
                    groupSums[d][i] += raw;
                grand[i] += raw;
                widths[i] = std::max(widths[i], widthOf(Money::fromRaw(raw).toPlain(2)) + 4);
                break;
            }
            case ValueKind::Date: {
                const Day day(std::int32_t(v.toLongLong()));
                if (!day.isNull()) {
                    // Spreadsheet serial dates count from the same day as the store's.
                    check(worksheet_write_number(ws, row, lxw_col_t(i), day.number(), date));
                    widths[i] = std::max(widths[i], 12);
                }
                break;
            }
            case ValueKind::Integer:
            case ValueKind::Real:
                check(worksheet_write_number(ws, row, lxw_col_t(i), v.toDouble(), nullptr));
                widths[i] = std::max(widths[i], widthOf(v.toString()) + 2);
                break;
            case ValueKind::Bool:
                check(worksheet_write_string(ws, row, lxw_col_t(i), v.toLongLong() ? "Yes" : "No", nullptr));
                break;
            case ValueKind::Text: {
                const QString t = v.toString();
                check(worksheet_write_string(ws, row, lxw_col_t(i), utf8(t).constData(), nullptr));
                widths[i] = std::max(widths[i], std::min(60, widthOf(t) + 2));
                break;
            }
            }
        }
        ++row;
    }
    if (!data.isEmpty()) {
        for (int d = groupCount - 1; d >= 0; --d)
            closeGroup(d);
        if (firstMoney >= 0)
            writeSums(QStringLiteral("Total"), grand, lxw_row_t(plan.firstDataRow), row - 1, true);
    }
    for (int i = 0; i < n; ++i) {
        lxw_row_col_options hide = {uint8_t(selected.value(i, true) ? 0 : 1), 0, 0};
        worksheet_set_column_opt(ws, lxw_col_t(i), lxw_col_t(i), widths[i], nullptr, &hide);
    }
    if (groupCount > 0)
        worksheet_outline_settings(ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    worksheet_freeze_panes(ws, lxw_row_t(plan.firstDataRow), 0);

    const lxw_error rc = workbook_close(workbook);
    if (firstError != LXW_NO_ERROR)
        file.fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(firstError))));
    if (rc != LXW_NO_ERROR)
        file.fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(rc))));
    if (!file.commit())
        return file.error();
    return QString();
}

} // namespace fx
