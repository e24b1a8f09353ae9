/*
 * Turns a prepared report into export files. PDF and page images are painted from the paged
 * layout, HTML, XHTML and plain text are built as strings from the report body, CSV is streamed
 * from the data rows, and spreadsheets are handed to SaveReportExtract. ExportReport picks the
 * writer by format and, for the image formats, writes one file per page under the names
 * ExportFileNames gives. Most writers share one sequence on a SafeFile: open(), write to device(),
 * report a write failure with fail(), then commit(), whose error() becomes the reason returned to
 * the caller.
 */
#include "reports/exportwriters.h"

#include "reports/extract.h"
#include "reports/renderer.h"
#include "reports/reportrunner.h"
#include "store/codetables.h"
#include "store/delimited.h"
#include "store/safefile.h"

#include <QBuffer>

#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cmath>

namespace fx {
namespace {

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}

// Maps an alignment to a class defined in ReportHtml's stylesheet (.r is right-aligned and
// unwrapped, .c is centred). Left alignment gives an empty string, so callers write no class
// attribute.
QString alignCss(Alignment a)
{
    return a == Alignment::Right ? QStringLiteral("r") : a == Alignment::Center ? QStringLiteral("c") : QString();
}

bool writeImage(const QImage &image, const QString &path, const char *format, QString *error)
{
    // The encoder's error is handed to the file with fail(), so the outcome and its message come
    // from commit() and error() and not from the writer.
    SafeFile file(path);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    QImageWriter writer(&file.device(), format);
    if (!writer.write(image))
        file.fail(writer.errorString());
    if (!file.commit()) {
        *error = file.error();
        return false;
    }
    return true;
}

bool writeSvg(const PagedReport &pages, int page, const QString &path, const QString &title, QString *error)
{
    SafeFile file(path);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&file.device());
        const QSizeF size = pages.pageSizePoints();
        svg.setSize(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setResolution(72);
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) {
            file.fail(QStringLiteral("Cannot write %1").arg(path));
        } else {
            pages.paint(painter, page, 1.0);
            if (!painter.end())
                file.fail(QStringLiteral("Cannot write %1").arg(path));
        }
    }
    if (!file.commit()) {
        *error = file.error();
        return false;
    }
    return true;
}

// Whether a cell's text reads as a plain number (an amount written as text keeps its sign).
bool isPlainNumber(const QString &text)
{
    // Optional sign, a digit, then digits or commas, an optional decimal part and an optional
    // trailing percent. "-1,234.50" and "+7%" match, while "-", "-.5" and "=1+1" do not. Being
    // static, the pattern is compiled once.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]+)?%?$"));
    return number.match(text).hasMatch();
}

} // namespace

const QList<ExportFormatInfo> &ExportFormats()
{
    // Dialog order. The function-local static is built on the first call and returned by
    // reference, so references handed out by ExportFormatInfoOf stay valid.
    static const QList<ExportFormatInfo> formats = {
        {ReportExportFormat::Pdf, QStringLiteral("PDF File"), QStringLiteral(".pdf")},
        {ReportExportFormat::Html, QStringLiteral("HTML Document"), QStringLiteral(".htm")},
        {ReportExportFormat::Xhtml, QStringLiteral("XHTML Document"), QStringLiteral(".xht")},
        {ReportExportFormat::Xlsx, QStringLiteral("Excel Document"), QStringLiteral(".xlsx")},
        {ReportExportFormat::Csv, QStringLiteral("CSV File"), QStringLiteral(".csv")},
        {ReportExportFormat::Text, QStringLiteral("TextFile"), QStringLiteral(".txt")},
        {ReportExportFormat::Png, QStringLiteral("PNG Image File"), QStringLiteral(".png")},
        {ReportExportFormat::Jpeg, QStringLiteral("JPEG Image File"), QStringLiteral(".jpg")},
        {ReportExportFormat::Bmp, QStringLiteral("Bitmap File"), QStringLiteral(".bmp")},
        {ReportExportFormat::Svg, QStringLiteral("SVG Image File"), QStringLiteral(".svg")},
    };
    return formats;
}

const ExportFormatInfo &ExportFormatInfoOf(ReportExportFormat format)
{
    // Linear search over the list. A format that is not listed falls back to the first entry, PDF,
    // rather than failing.
    for (const ExportFormatInfo &f : ExportFormats()) {
        if (f.format == format)
            return f;
    }
    return ExportFormats().first();
}

QStringList ExportFileNames(ReportExportFormat format, const QString &path, int pageCount)
{
    const bool perPage = format == ReportExportFormat::Png || format == ReportExportFormat::Jpeg || format == ReportExportFormat::Bmp ||
                         format == ReportExportFormat::Svg;
    // Non-image formats, and an image export of one page (or none), write `path` alone.
    if (!perPage || pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    // The first page keeps `path` unchanged, and page i gets the stem, "-i" and the suffix.
    // "/out/a.b.png" with three pages gives a.b.png, a.b-2.png and a.b-3.png, because
    // completeBaseName keeps inner dots. A path without a suffix gives "name-2".
    const QString stem = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QStringList names = {path};
    for (int i = 2; i <= pageCount; ++i)
        names << QStringLiteral("%1-%2%3").arg(stem).arg(i).arg(suffix);
    return names;
}

bool SaveTextFile(const QString &path, const QString &text, QString *error)
{
    // Encodes as UTF-8 and lets WriteFileSafely do the temporary-file work. An empty string back
    // means success. `error` may be null here.
    const QString failure = WriteFileSafely(path, text.toUtf8());
    if (error)
        *error = failure;
    return failure.isEmpty();
}

bool WritePdf(const PageSource &pages, const QString &path, const QString &title, QString *error)
{
    // Paints every page of `pages` through PaintOnDevice into a PDF written to the SafeFile's
    // device. The writer's resolution of 1200 per inch sets the device units the painting is done
    // in.
    SafeFile file(path);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    {
        // The writer goes to the device so that every write's failure (a full disk) is seen.
        QPdfWriter writer(&file.device());
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Fixarium Pro"));
        if (!PaintOnDevice(pages, writer))
            file.fail(QStringLiteral("The PDF file %1 could not be written.").arg(path));
    }
    if (!file.commit()) {
        *error = file.error();
        return false;
    }
    return true;
}

bool SaveReportPdf(const PreparedReport &report, const QString &path, QString *error)
{
    // Lays the report out page by page through ReportBodySource and PagedLayout, and names the PDF
    // after the report head's title.
    ReportBodySource source(report);
    const PagedLayout pages(source);
    return WritePdf(pages, path, source.head().title, error);
}

QString ReportHtml(const ReportBody &body, bool xhtml)
{
    // Builds the whole document as one string. XHTML differs only in the XML prolog, the strict
    // doctype, the namespace and self-closing empty tags. The body is either positioned form pages
    // or one table from the column sets; form pages take precedence when both are present.
    QString h;
    if (xhtml)
        h += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n");
    else
        h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n");
    const QString close = xhtml ? QStringLiteral(" />") : QStringLiteral(">");
    // The stylesheet defines the classes used below: g0 and g1 for group headings by depth, f for
    // footers, s for the summary, t for ruled amounts in those rows, and subr and st for nested
    // tables and their titles.
    h += QStringLiteral("<head>\n<meta charset=\"utf-8\"") + close + QStringLiteral("\n<title>") + htmlEscape(body.title) +
         QStringLiteral("</title>\n<style>\n"
                        "body{font-family:'DejaVu Sans',Arial,sans-serif;font-size:10pt;margin:2em}\n"
                        ".company{font-weight:bold}\nh1{text-align:center;font-size:15pt;margin:.3em 0}\n"
                        ".sub{text-align:center;margin:0}\ntable{border-collapse:collapse;width:100%;margin-top:1em}\n"
                        "th{border-bottom:1.5px solid #000;text-align:left;padding:2px 6px;vertical-align:bottom}\n"
                        "td{padding:2px 6px;vertical-align:top}\n.r{text-align:right;white-space:nowrap}\n.c{text-align:center}\n"
                        "tr.g0 td{font-weight:bold;font-size:11pt;padding-top:10px}\ntr.g1 td{font-weight:bold;padding-top:6px}\n"
                        "tr.f td{font-weight:bold}\ntr.f td.t{border-top:1px solid #000}\n"
                        "tr.s td{font-weight:bold}\ntr.s td.t{border-top:1px solid #000;border-bottom:3px double #000}\n"
                        "table.subr{width:auto;margin:2px 0 6px 2em;font-size:9pt}\n.st{font-style:italic}\n"
                        ".printed{margin-top:2em;font-size:8pt;color:#444}\n.note{margin-top:1em}\n"
                        ".form{position:relative}\n.fi{position:absolute;overflow:visible}\n.box{border:1px solid #000}\n"
                        "</style>\n</head>\n<body>\n");
    h += QStringLiteral("<div class=\"company\">") + htmlEscape(body.company) + QStringLiteral("</div>\n<h1>") +
         htmlEscape(body.title) + QStringLiteral("</h1>\n");
    for (const QString &s : body.subtitles)
        h += QStringLiteral("<p class=\"sub\">") + htmlEscape(s) + QStringLiteral("</p>\n");

    if (!body.formPages.isEmpty()) {
        for (const auto &page : body.formPages) {
            // A form page becomes a relatively positioned block that is as tall as its lowest
            // item's bottom edge plus 5 mm, so the absolutely placed items do not overlap what
            // follows. Items ending at 40 and 62 mm give a block 67 mm high.
            double height = 0;
            for (const FormPageItem &f : page)
                height = std::max(height, f.item.y + f.item.h);
            h += QStringLiteral("<div class=\"form\" style=\"height:%1mm;margin-top:1em\">\n").arg(height + 5);
            for (const FormPageItem &f : page) {
                QString style = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;")
                                    .arg(f.item.x)
                                    .arg(f.item.y)
                                    .arg(f.item.w)
                                    .arg(f.item.h);
                if (f.item.bold)
                    style += QStringLiteral("font-weight:bold;");
                if (f.item.shade)
                    style += QStringLiteral("background:#eee;");
                if (f.item.rule)
                    style += QStringLiteral("border-bottom:1px solid #000;");
                if (f.item.align == Alignment::Right)
                    style += QStringLiteral("text-align:right;");
                else if (f.item.align == Alignment::Center)
                    style += QStringLiteral("text-align:center;");
                // The class is "fi" or "fi box". The three-argument arg() substitutes all values
                // in one pass, so a "%1" inside the style or the text is never replaced again.
                h += QStringLiteral("<div class=\"fi%1\" style=\"%2\">%3</div>\n")
                         .arg(f.item.box ? QStringLiteral(" box") : QString(), style, htmlEscape(f.text));
            }
            h += QStringLiteral("</div>\n");
        }
    } else if (!body.sets.isEmpty()) {
        // Set 0 is the main table. Its caption count n is the width that every main row is padded
        // to, and its aligns list must have at least n entries.
        const ColumnSet &main = body.sets[0];
        const int n = int(main.captions.size());
        h += QStringLiteral("<table>\n<thead><tr>");
        for (int c = 0; c < n; ++c) {
            const QString cls = alignCss(main.aligns[c]);
            h += (cls.isEmpty() ? QStringLiteral("<th>") : QStringLiteral("<th class=\"%1\">").arg(cls)) +
                 htmlEscape(main.captions[c]) + QStringLiteral("</th>");
        }
        h += QStringLiteral("</tr></thead>\n<tbody>\n");
        // The cells of a row; the amounts of a totals row are ruled off; `width` pads the row.
        auto cellsHtml = [&h](const BodyRow &row, bool totals, int width) {
            int col = 0;
            for (const BodyCell &cell : row.cells) {
                if (cell.column > col)
                    h += QStringLiteral("<td colspan=\"%1\"></td>").arg(cell.column - col);
                QString cls = alignCss(cell.align);
                // Only single-column right-aligned cells are ruled with t, so a label spanning
                // several columns in a totals row gets no line.
                if (totals && cell.align == Alignment::Right && cell.span == 1)
                    cls += QStringLiteral(" t");
                h += QStringLiteral("<td%1%2>")
                         .arg(cell.span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(cell.span) : QString(),
                              cls.trimmed().isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(cls.trimmed())) +
                     htmlEscape(cell.text) + QStringLiteral("</td>");
                col = cell.column + cell.span;
            }
            if (col < width)
                h += QStringLiteral("<td colspan=\"%1\"></td>").arg(width - col);
        };
        // Consecutive rows of a nested set (columnSet above 0) share one inner table placed in a
        // single full-width row of the main table. closeSub() ends that table when a main-set row
        // arrives or when the rows run out.
        bool inSub = false;
        auto closeSub = [&] {
            if (inSub)
                h += QStringLiteral("</table></td></tr>\n");
            inSub = false;
        };
        for (const BodyRow &row : body.rows) {
            if (row.columnSet > 0) {
                // row.columnSet must index an existing set.
                const ColumnSet &set = body.sets[row.columnSet];
                if (!inSub) {
                    h += QStringLiteral("<tr><td colspan=\"%1\"><table class=\"subr\">\n").arg(n);
                    inSub = true;
                }
                if (row.kind == BodyRowKind::SubTitle) {
                    h += QStringLiteral("<tr><td class=\"st\" colspan=\"%1\">").arg(set.captions.size()) +
                         htmlEscape(row.cells.value(0).text) + QStringLiteral("</td></tr>\n");
                } else if (row.kind == BodyRowKind::SubHeadings) {
                    h += QStringLiteral("<tr>");
                    for (qsizetype c = 0; c < set.captions.size(); ++c) {
                        const QString cls = alignCss(set.aligns[c]);
                        h += (cls.isEmpty() ? QStringLiteral("<th>") : QStringLiteral("<th class=\"%1\">").arg(cls)) +
                             htmlEscape(set.captions[c]) + QStringLiteral("</th>");
                    }
                    h += QStringLiteral("</tr>\n");
                } else {
                    h += row.kind == BodyRowKind::SubFooter ? QStringLiteral("<tr class=\"f\">") : QStringLiteral("<tr>");
                    // Nested rows pass width 0 and are not padded, because the inner table has its
                    // own column count from its own set.
                    cellsHtml(row, row.kind == BodyRowKind::SubFooter, 0);
                    h += QStringLiteral("</tr>\n");
                }
                continue;
            }
            closeSub();
            QString rowClass;
            switch (row.kind) {
            case BodyRowKind::GroupHeading:
                rowClass = row.depth == 0 ? QStringLiteral("g0") : QStringLiteral("g1");
                break;
            case BodyRowKind::GroupFooter:
                rowClass = QStringLiteral("f");
                break;
            case BodyRowKind::Summary:
                rowClass = QStringLiteral("s");
                break;
            case BodyRowKind::Note:
            // Notes and empty rows share the "note" class, which only adds space above them.
            case BodyRowKind::Empty:
                rowClass = QStringLiteral("note");
                break;
            default:
                break;
            }
            h += rowClass.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"%1\">").arg(rowClass);
            // Main rows are padded to n so every row fills the heading's width. Group footers and
            // the summary get their amounts ruled.
            cellsHtml(row, row.kind == BodyRowKind::GroupFooter || row.kind == BodyRowKind::Summary, n);
            h += QStringLiteral("</tr>\n");
        }
        closeSub();
        h += QStringLiteral("</tbody>\n</table>\n");
    }
    h += QStringLiteral("<p class=\"printed\">") + htmlEscape(body.printed) + QStringLiteral("</p>\n</body>\n</html>\n");
    return h;
}

QString ReportText(const ReportBody &body)
{
    // Lays the body out as fixed-width text: the company, title and subtitles, then either form
    // pages reflowed into lines or tables. Lines are joined with LF and the text ends with one.
    QStringList out;
    out << body.company << QString() << body.title;
    out << body.subtitles;
    out << QString();
    if (!body.formPages.isEmpty()) {
        for (const auto &page : body.formPages) {
            // Items in reading order: by line, then from the left.
            QList<const FormPageItem *> items;
            for (const FormPageItem &f : page) {
                if (!f.text.trimmed().isEmpty())
                    items << &f;
            }
            // Items less than 1 unit apart vertically count as one line and are ordered by x;
            // otherwise they are ordered by y. stable_sort keeps the page's own order for ties.
            std::stable_sort(items.begin(), items.end(), [](const FormPageItem *a, const FormPageItem *b) {
                if (std::abs(a->item.y - b->item.y) > 1.0)
                    return a->item.y < b->item.y;
                return a->item.x < b->item.x;
            });
            QString line;
            // A start value far above any item makes the first item open a new line.
            double lineY = -100;
            for (const FormPageItem *f : items) {
                if (std::abs(f->item.y - lineY) > 1.0) {
                    if (!line.isEmpty())
                        out << line.trimmed();
                    line.clear();
                    lineY = f->item.y;
                }
                // Two position units per character: an item at x = 30 starts at column 15, and the
                // line is padded with spaces up to it. If the line already reaches that column,
                // two spaces separate the texts instead.
                const int column = int(f->item.x / 2.0);
                if (line.size() < column)
                    line = line.leftJustified(column, u' ');
                else if (!line.isEmpty())
                    line += QStringLiteral("  ");
                line += f->text;
            }
            if (!line.isEmpty())
                out << line.trimmed();
            out << QString();
        }
        out << body.printed;
        return out.join(u'\n') + u'\n';
    }
    // Column widths in characters, from every row of each set.
    QList<QList<int>> widths;
    // Widths start at the caption lengths and grow with each single-column cell's text. Cells
    // spanning several columns never widen a column, and a cell whose column is beyond the set's
    // captions is ignored.
    for (const ColumnSet &set : body.sets) {
        QList<int> w;
        for (const QString &c : set.captions)
            w << int(c.size());
        widths << w;
    }
    for (const BodyRow &row : body.rows) {
        for (const BodyCell &cell : row.cells) {
            if (cell.span == 1 && cell.column < widths[row.columnSet].size())
                widths[row.columnSet][cell.column] = std::max(widths[row.columnSet][cell.column], int(cell.text.size()));
        }
    }
    // Each column takes its width plus a two-space gutter. A cell spanning k columns gets their
    // widths plus the k−1 gutters between them: widths 10 and 6 with span 2 give 18. Justifying
    // without truncation keeps a longer text whole, which pushes the later columns right. Nested
    // sets are indented by four spaces, and trailing spaces are removed.
    auto lineOf = [&](int set, const QList<BodyCell> &cells) {
        const QList<int> &w = widths[set];
        const QString indent = set > 0 ? QStringLiteral("    ") : QString();
        QString line;
        int col = 0;
        for (const BodyCell &cell : cells) {
            while (col < cell.column) {
                line += QString(w[col] + 2, u' ');
                ++col;
            }
            int width = 0;
            for (int c = cell.column; c < cell.column + cell.span && c < w.size(); ++c)
                width += w[c] + (c > cell.column ? 2 : 0);
            line += cell.align == Alignment::Right ? cell.text.rightJustified(width) : cell.text.leftJustified(width);
            line += QStringLiteral("  ");
            col = cell.column + cell.span;
        }
        QString full = indent + line;
        while (full.endsWith(u' '))
            full.chop(1);
        return full;
    };
    // Draws a rule of `ch` under each right-aligned single-column cell (the amounts) across its
    // column width, and leaves other columns blank. When no such cell exists it returns empty, so
    // callers add no line.
    auto rule = [&](int set, const QList<BodyCell> &cells, QChar ch) {
        const QList<int> &w = widths[set];
        QString line = set > 0 ? QStringLiteral("    ") : QString();
        int col = 0;
        for (const BodyCell &cell : cells) {
            if (cell.align != Alignment::Right || cell.span != 1)
                continue;
            while (col < cell.column) {
                line += QString(w[col] + 2, u' ');
                ++col;
            }
            line += QString(w[cell.column], ch) + QStringLiteral("  ");
            col = cell.column + 1;
        }
        return line.trimmed().isEmpty() ? QString() : line;
    };
    // The main set's captions are laid out like a row and underlined with dashes to the same
    // length.
    if (!body.sets.isEmpty()) {
        const ColumnSet &main = body.sets[0];
        QList<BodyCell> heads;
        for (qsizetype c = 0; c < main.captions.size(); ++c)
            heads << BodyCell{int(c), 1, main.captions[c], main.aligns[c]};
        const QString headLine = lineOf(0, heads);
        out << headLine << QString(headLine.size(), u'-');
    }
    for (const BodyRow &row : body.rows) {
        switch (row.kind) {
        case BodyRowKind::GroupHeading:
            out << QString() << row.cells.value(0).text;
            break;
        case BodyRowKind::SubHeadings: {
            QList<BodyCell> heads;
            const ColumnSet &set = body.sets[row.columnSet];
            for (qsizetype c = 0; c < set.captions.size(); ++c)
                heads << BodyCell{int(c), 1, set.captions[c], set.aligns[c]};
            out << lineOf(row.columnSet, heads);
            break;
        }
        case BodyRowKind::GroupFooter:
        case BodyRowKind::SubFooter:
        case BodyRowKind::Summary: {
            // A dashed rule goes above the amounts of any sums row. The summary also gets an =
            // rule below it, and a group footer is followed by a blank line.
            const QString r = rule(row.columnSet, row.cells, u'-');
            if (!r.isEmpty())
                out << r;
            out << lineOf(row.columnSet, row.cells);
            if (row.kind == BodyRowKind::Summary) {
                const QString d = rule(row.columnSet, row.cells, u'=');
                if (!d.isEmpty())
                    out << d;
            }
            if (row.kind == BodyRowKind::GroupFooter)
                out << QString();
            break;
        }
        case BodyRowKind::SubTitle:
            // Indented four spaces to line up with the nested set's rows.
            out << QStringLiteral("    ") + row.cells.value(0).text;
            break;
        case BodyRowKind::Note:
        case BodyRowKind::Empty:
            out << QString() << row.cells.value(0).text;
            break;
        default:
            out << lineOf(row.columnSet, row.cells);
            break;
        }
    }
    out << QString() << body.printed;
    return out.join(u'\n') + u'\n';
}

// Whether a spreadsheet reads a cell starting with this character as a formula.
static bool startsFormula(char16_t ch)
{
    // Only ASCII characters are checked. Testing ch != 0 first matters because strchr also finds
    // the string's own terminator, which would make a NUL count as a formula start.
    return ch != 0 && ch < 0x80 && std::strchr("=+-@\t\r", char(ch)) != nullptr;
}

QString CsvTextCell(const QString &text)
{
    // "=SUM(A1)" becomes "'=SUM(A1)", "-12.50" and "+7%" are left alone, and an empty text is
    // returned unchanged.
    if (!text.isEmpty() && startsFormula(text.front().unicode()) && !isPlainNumber(text))
        return u'\'' + text;
    return text;
}

namespace {

// The CSV line of each row of a batch, each ended by CR LF. A text, a whole number or a money
// total goes from the rows to the line without a variant; the rest is formatted as shown.
void appendCsvRows(const DataTable &data, const QList<ResolvedColumn> &cols, QByteArray &out)
{
    const DataRows &rows = data.rows;
    // The per-column choice of a direct path is worked out once per batch. Money-total columns are
    // kept out of all three direct paths so they reach the money branch.
    QList<bool> plainText, plainInteger, plainDate;
    for (const ResolvedColumn &c : cols) {
        const bool asInteger = c.format == FieldFormat::Integer || (c.format == FieldFormat::Auto && c.kind == ValueKind::Integer);
        const bool asDate = c.format == FieldFormat::Date || (c.format == FieldFormat::Auto && c.kind == ValueKind::Date);
        plainText << (!c.moneyTotal && ShowsTextAsIs(c));
        plainInteger << (!c.moneyTotal && asInteger);
        plainDate << (!c.moneyTotal && asDate);
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype i = 0; i < cols.size(); ++i) {
            const ResolvedColumn &c = cols[i];
            if (i > 0)
                out += ',';
            // A column without a data index, or a null cell, leaves an empty field. The comma was
            // already added, so the later fields stay in place.
            const DataRows::Cell cell = c.index >= 0 ? rows.cell(r, c.index) : DataRows::Cell::Null;
            if (cell == DataRows::Cell::Null)
                continue;
            // Plain text is copied from the stored bytes, and an asset id is formatted from them.
            // If the first byte could start a formula, the branch falls through to the general
            // path, where CsvTextCell adds the apostrophe. A UTF-8 lead byte of a non-ASCII
            // character is 0x80 or above, so it never counts as a formula start.
            if (cell == DataRows::Cell::Text && (plainText[i] || (!c.moneyTotal && c.format == FieldFormat::AssetId))) {
                const QByteArrayView held = rows.bytesAt(r, c.index);
                const QByteArray shown = plainText[i] ? QByteArray() : FormatAssetIdUtf8(held);
                const QByteArrayView text = plainText[i] ? held : QByteArrayView(shown);
                if (text.isEmpty() || !startsFormula(char16_t(static_cast<unsigned char>(text.front())))) {
                    AppendDelimitedField(text, out);
                    continue;
                }
            } else if (cell == DataRows::Cell::Integer && plainInteger[i]) {
                out += QByteArray::number(rows.integerAt(r, c.index));
                continue;
            } else if (cell == DataRows::Cell::Integer && c.moneyTotal) {
                // Digits, a point and a sign: nothing to quote.
                Money::fromRaw(rows.integerAt(r, c.index)).appendPlain(out, 2);
                continue;
            } else if (cell == DataRows::Cell::Integer && plainDate[i]) {
                // A day number: the date (digits and strokes), or nothing for the null day.
                Day(std::int32_t(rows.integerAt(r, c.index))).appendText(out);
                continue;
            }
            // Everything else goes through a QVariant. Money totals become plain two-decimal
            // amounts, and Number and Percent become fixed decimals with no grouping and no
            // percent sign. All other values are formatted as shown and guarded against formulas.
            const QVariant v = rows.value(r, c.index);
            QString text;
            if (v.isNull())
                text = QString();
            else if (c.moneyTotal)
                text = Money::fromRaw(v.toLongLong()).toPlain(2);
            else if (c.format == FieldFormat::Number || c.format == FieldFormat::Percent)
                text = QString::number(v.toDouble(), 'f', c.layout.decimals);
            else
                text = CsvTextCell(FormatValue(v, c.kind, c.format, c.layout.decimals));
            AppendDelimitedField(text.toUtf8(), out);
        }
        // Every row, including the last, ends with CR LF.
        out += "\r\n";
    }
}

} // namespace

bool WriteReportCsv(const PreparedReport &report, QIODevice &device)
{
    // The report's own layout is used, or the main data's default layout when the report has none.
    // The heading line and the rows already in report.main go out in one write. When the report
    // streams, each further batch of up to kCsvBatchRows rows is written in its own write. The
    // function stops at the first failed write and leaves what was written on the device.
    const QList<LayoutColumn> columns =
        report.layout.columns.isEmpty() ? DefaultLayout(report.main).columns : report.layout.columns;
    QList<ResolvedColumn> cols = ResolveColumns(columns, report.main);
    QStringList head;
    for (const ResolvedColumn &c : cols)
        head << QuoteDelimitedField(c.layout.caption);
    QByteArray text = (head.join(u',') + QStringLiteral("\r\n")).toUtf8();
    appendCsvRows(report.main, cols, text);
    if (device.write(text) < 0)
        return false;
    if (report.mainRows) {
        // The rest of the rows a batch at a time; a batch may settle a column's kind.
        DataTable batch;
        while (report.mainRows->next(batch, kCsvBatchRows)) {
            // The columns are resolved again for each batch, because its values can settle a kind
            // the earlier rows left open.
            cols = ResolveColumns(columns, batch);
            text.resize(0); // keeps its room for the next batch
            appendCsvRows(batch, cols, text);
            if (device.write(text) < 0)
                return false;
        }
    }
    return true;
}

QString ReportCsv(const PreparedReport &report)
{
    // Collects the CSV in an in-memory buffer and decodes it from UTF-8, so a streamed report ends
    // up held in memory as a whole.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteReportCsv(report, buffer);
    return QString::fromUtf8(buffer.data());
}

bool SaveReportCsv(const PreparedReport &report, const QString &path, QString *error)
{
    SafeFile file(path);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    // A failed write is reported to the file with fail(), so commit() discards the output and
    // error() carries the message.
    if (!WriteReportCsv(report, file.device()))
        file.fail(QStringLiteral("The CSV file %1 could not be written.").arg(path));
    if (!file.commit()) {
        *error = file.error();
        return false;
    }
    return true;
}

QStringList ExportReport(const PreparedReport &report, const ReportBody &body, const PagedReport &pages,
                         ReportExportFormat format, const QString &path, QString *error)
{
    // The file names come from the page count before anything is written. Single-file formats
    // write only `path`.
    QString e;
    const QStringList names = ExportFileNames(format, path, pages.pageCount());
    bool ok = false;
    QStringList written;
    switch (format) {
    case ReportExportFormat::Pdf:
        ok = WritePdf(pages, path, body.title, &e);
        break;
    case ReportExportFormat::Html:
    case ReportExportFormat::Xhtml:
        ok = SaveTextFile(path, ReportHtml(body, format == ReportExportFormat::Xhtml), &e);
        break;
    case ReportExportFormat::Xlsx: {
        e = SaveReportExtract(report, path);
        ok = e.isEmpty();
        break;
    }
    case ReportExportFormat::Csv:
        ok = SaveReportCsv(report, path, &e);
        break;
    case ReportExportFormat::Text:
        ok = SaveTextFile(path, ReportText(body), &e);
        break;
    case ReportExportFormat::Png:
    case ReportExportFormat::Jpeg:
    case ReportExportFormat::Bmp: {
        // QImageWriter's format names for the three bitmap formats.
        const char *kind = format == ReportExportFormat::Png ? "png" : format == ReportExportFormat::Jpeg ? "jpeg" : "bmp";
        ok = true;
        // Pages are written in order, and the loop stops at the first failure. Each page written
        // is recorded so it can be removed if a later one fails. With zero pages, nothing is
        // written and ok stays true.
        for (int i = 0; i < pages.pageCount() && ok; ++i) {
            ok = writeImage(pages.toImage(i, 150), names[i], kind, &e);
            if (ok)
                written << names[i];
        }
        break;
    }
    case ReportExportFormat::Svg:
        ok = true;
        for (int i = 0; i < pages.pageCount() && ok; ++i) {
            ok = writeSvg(pages, i, names[i], body.title, &e);
            if (ok)
                written << names[i];
        }
        break;
    }
    if (!ok) {
        // Pages written before the failure are not left behind as a partial export.
        for (const QString &name : std::as_const(written))
            QFile::remove(name);
        if (error)
            *error = e.isEmpty() ? QStringLiteral("The file could not be written.") : e;
        return {};
    }
    return names;
}

} // namespace fx
