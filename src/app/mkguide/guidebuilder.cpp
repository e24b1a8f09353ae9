/*
 * Makes the user guide PDF from Markdown chapters. AssembleGuide reads chapters.txt and joins the
 * chapters it lists, replacing include and statutory-table directives by their text. It also lists
 * every heading with its level and optional {#id}. RenderGuide lays the Markdown out on A4 pages,
 * finds the body page of each heading, and lays out the title page and contents until their page
 * count settles. It then paints both into one PDF with header and page-number bands.
 * BuildUserGuide runs the two in order and writes the PDF and the list of section ids with their
 * pages.
 */
#include "app/mkguide/guidebuilder.h"

#include "store/money.h"
#include "store/safefile.h"
#include "store/statutorytables.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace fx {
namespace {

// Captures the hashes, the title without surrounding spaces, and an optional {#id} of lowercase
// letters, digits and dashes; "## Pools {#pools}" gives "##", "Pools" and "pools".
const QRegularExpression kHeading(QStringLiteral(R"re(^(#{1,6})\s+(.*?)\s*(?:\{#([a-z0-9-]+)\})?\s*$)re"));
// Captures the file path, read relative to the repository root, and the section title given in
// double quotes.
const QRegularExpression kInclude(QStringLiteral(R"re(^<!--\s*include\s+(\S+)\s+"([^"]+)"\s*-->$)re"));
// Any comment that fills a trimmed line; the lazy capture leaves out the spaces before -->.
const QRegularExpression kDirective(QStringLiteral(R"re(^<!--\s*(.*?)\s*-->$)re"));

bool readText(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

bool isFence(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String("```")) || t.startsWith(QLatin1String("~~~"));
}

// The body of the "## <title>" section of a Markdown file: the lines after its heading up to
// the next heading of level 2 or above.
std::optional<QString> sectionBody(const QString &text, const QString &title)
{
    const QStringList lines = text.split(u'\n');
    int start = -1;
    bool fenced = false;
    QStringList body;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // The fence is toggled before the heading test, so a # line inside a code block never ends
        // the section; fence lines stay in the body.
        if (isFence(line))
            fenced = !fenced;
        // Only levels 1 and 2 end the section, so ### subheadings stay in the body.
        const bool heading = !fenced && (line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("## ")));
        if (start < 0) {
            // The heading line itself is not part of the body.
            if (line.trimmed() == QStringLiteral("## ") + title)
                start = i;
            continue;
        }
        if (heading)
            break;
        body << line;
    }
    // nullopt marks a missing section, while a section that is present but empty gives an empty
    // string.
    if (start < 0)
        return std::nullopt;
    return body.join(u'\n').trimmed();
}

QString dollars(const std::optional<Money> &value)
{
    if (!value)
        return QStringLiteral("no limit");
    // Whole dollars with Australian grouping, so 20000 becomes $20,000; no value prints as "no
    // limit".
    return QStringLiteral("$") + QLocale(QLocale::English, QLocale::Australia).toString(value->toDouble(), 'f', 0);
}

QString dayText(Day day, const QString &open)
{
    // A null day prints as the open word instead: "earlier" for a period with no start, "later"
    // for one with no end.
    return day.isNull() ? open : day.toString();
}

// Markdown table cells cannot hold a bar.
QString cell(QString text)
{
    return text.replace(u'|', u'/');
}

} // namespace

// One ### section per built-in table, with its data file and one row per period; this text
// replaces each statutory tables directive in the guide.
QString StatutoryTablesMarkdown()
{
    QString md;
    for (const StatutoryTable &table : BuiltInStatutoryTables()) {
        md += QStringLiteral("### %1\n\n").arg(table.title);
        md += QStringLiteral("From the data file `resources/statutory/%1`.\n\n").arg(table.fileName);
        md += QStringLiteral("| From | To | Value | Published source |\n|---|---|---:|---|\n");
        for (const StatutoryPeriod &p : table.periods)
            md += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                      .arg(dayText(p.from, QStringLiteral("earlier")), dayText(p.to, QStringLiteral("later")),
                           dollars(p.value), cell(p.source));
        md += u'\n';
    }
    return md;
}

std::optional<AssembledGuide> AssembleGuide(const QString &guideFolder, const QString &repositoryRoot, QString *error)
{
    QString chapterList;
    // Any read failure returns nullopt, with the message left in *error by readText.
    if (!readText(QDir(guideFolder).filePath(QStringLiteral("chapters.txt")), &chapterList, error))
        return std::nullopt;

    // First the directives are replaced by what they stand for ...
    struct Line
    {
        QString text;
        QString where;
        bool own; // written in the guide itself (only those may carry section ids)
    };
    std::vector<Line> lines;
    for (const QString &entry : chapterList.split(u'\n')) {
        const QString name = entry.trimmed();
        // Blank lines and lines starting with # in chapters.txt are skipped; the other lines name
        // chapter files in the guide folder, in order.
        if (name.isEmpty() || name.startsWith(u'#'))
            continue;
        QString text;
        if (!readText(QDir(guideFolder).filePath(name), &text, error))
            return std::nullopt;
        bool fenced = false;
        const QStringList chapter = text.split(u'\n');
        for (int i = 0; i < chapter.size(); ++i) {
            const QString &line = chapter[i];
            // Every message names the chapter and the line counted from 1; lines that replace a
            // directive keep the directive's place.
            const QString where = QStringLiteral("%1 line %2").arg(name).arg(i + 1);
            if (isFence(line))
                fenced = !fenced;
            const QString trimmed = line.trimmed();
            // Only a line starting with <!-- outside a fence is treated as a directive; every
            // other line passes through as the guide's own text.
            if (fenced || !trimmed.startsWith(QLatin1String("<!--"))) {
                lines.push_back({line, where, true});
                continue;
            }
            QString replacement;
            if (const auto include = kInclude.match(trimmed); include.hasMatch()) {
                QString source;
                if (!readText(QDir(repositoryRoot).filePath(include.captured(1)), &source, error))
                    return std::nullopt;
                const auto body = sectionBody(source, include.captured(2));
                if (!body) {
                    *error = QStringLiteral("%1: %2 has no section \"%3\"").arg(where, include.captured(1), include.captured(2));
                    return std::nullopt;
                }
                replacement = *body;
            } else if (kDirective.match(trimmed).captured(1) == QLatin1String("statutory tables")) {
                replacement = StatutoryTablesMarkdown();
            } else if (kDirective.match(trimmed).captured(1).startsWith(QLatin1String("include"))) {
                *error = QStringLiteral("%1: write an include as <!-- include FILE \"Section\" -->").arg(where);
                return std::nullopt;
            } else {
                continue; // a note for the guide's writers
            }
            // Replacement lines are marked as not own, so any {#id} they carry is refused below.
            for (const QString &generated : replacement.split(u'\n'))
                lines.push_back({generated, where, false});
        }
        // An empty line after each chapter keeps its last line and the next chapter's first line
        // in separate Markdown blocks.
        lines.push_back({QString(), name, true});
    }

    // ... then every heading is listed, and the section ids come out of the text.
    AssembledGuide guide;
    QStringList out;
    QSet<QString> ids;
    bool fenced = false;
    for (const Line &line : lines) {
        if (isFence(line.text))
            fenced = !fenced;
        const auto h = kHeading.match(line.text);
        // A fence line toggles the state and is copied as text, so the opening and closing fence
        // lines are never read as headings.
        if (fenced || isFence(line.text) || !h.hasMatch()) {
            out << line.text;
            continue;
        }
        // The id is empty when the heading has no {#id}; such headings are still listed for the
        // contents page.
        const QString id = h.captured(3);
        if (!id.isEmpty() && !line.own) {
            *error = QStringLiteral("%1: an included heading carries the section id \"%2\"").arg(line.where, id);
            return std::nullopt;
        }
        if (!id.isEmpty() && ids.contains(id)) {
            *error = QStringLiteral("%1: the section id \"%2\" is used twice").arg(line.where, id);
            return std::nullopt;
        }
        ids.insert(id);
        // The level is the number of hashes, and the captured title no longer holds the {#id}.
        guide.headings.push_back({id, h.captured(2), int(h.captured(1).size())});
        // The heading is written back without its {#id}, so its laid-out text matches the listed
        // title that RenderGuide compares it with.
        out << h.captured(1) + u' ' + h.captured(2);
    }
    guide.markdown = out.join(u'\n');
    return guide;
}

namespace {

// Dots per inch of the PDF; the sizes in RenderGuide are pixels at this resolution.
constexpr int kResolution = 300;

// Text sizes, spacing and page breaks of the laid-out guide.
void styleBody(QTextDocument &doc)
{
    bool firstChapter = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A cursor over this block's text alone.
        QTextCursor cursor(block);
        // Anchored at the block's start and moved to just before its end, because length counts
        // the closing separator; character formats therefore reach only this block's text.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextBlockFormat format = block.blockFormat();
        const int level = format.headingLevel();
        if (level > 0) {
            // Point sizes for heading levels 1 to 6, indexed by level - 1.
            static constexpr qreal sizes[] = {20, 15, 12, 11, 10, 10};
            QTextCharFormat chars;
            chars.setFontPointSize(sizes[level - 1]);
            chars.setFontWeight(QFont::Bold);
            chars.setForeground(QColor(0x1f, 0x4e, 0x79));
            cursor.mergeCharFormat(chars);
            format.setTopMargin(level == 1 ? 0 : 14);
            format.setBottomMargin(6);
            // Every chapter heading after the first begins a new page; the first one keeps the
            // automatic policy.
            format.setPageBreakPolicy(level == 1 && !firstChapter ? QTextFormat::PageBreak_AlwaysBefore
                                                                  : QTextFormat::PageBreak_Auto);
            if (level == 1)
                firstChapter = false;
        } else if (format.nonBreakableLines() || format.hasProperty(QTextFormat::BlockCodeFence)) {
            // Code: wrapped within the page, small, on a light ground.
            format.setNonBreakableLines(false);
            format.setBackground(QColor(0xf2, 0xf2, 0xf2));
            format.setLeftMargin(6);
            QTextCharFormat chars;
            chars.setFontPointSize(8);
            cursor.mergeCharFormat(chars);
        } else {
            format.setBottomMargin(5);
        }
        cursor.setBlockFormat(format);
    }
    // Only tables directly under the root frame are restyled; a table nested in another frame
    // keeps its format.
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(0.5);
            format.setBorderBrush(QColor(0x99, 0x99, 0x99));
            format.setBorderCollapse(true);
            format.setCellPadding(3);
            format.setCellSpacing(0);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(format);
            // The selection runs from the first cell to the table's last position, so the smaller
            // font covers every cell.
            QTextCursor cursor = table->cellAt(0, 0).firstCursorPosition();
            cursor.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
            QTextCharFormat chars;
            chars.setFontPointSize(8.5);
            cursor.mergeCharFormat(chars);
        }
    }
}

void prepare(QTextDocument &doc, QPaintDevice &device)
{
    // Fonts are measured against the PDF writer, so the page breaks found while laying out match
    // what gets painted.
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // The document adds no margin of its own; the writer's page margins frame the text.
    doc.setDocumentMargin(0);
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The title page and the contents, with page numbers counted from the title page.
QString frontMatterHtml(const QString &version, const std::vector<GuideHeading> &headings,
                        const std::vector<int> &pages)
{
    // The 900px top margin moves the title down the first page; page-break-before puts the
    // contents on a page of their own.
    QString html = QStringLiteral("<p style='margin-top:900px; font-size:30pt; font-weight:bold; color:#1f4e79'>"
                                  "Fixarium Pro</p><p style='font-size:18pt'>User Guide</p>"
                                  "<p style='font-size:11pt'>Version %1</p>")
                       .arg(escaped(version));
    html += QStringLiteral("<p style='page-break-before:always; font-size:20pt; font-weight:bold; color:#1f4e79'>"
                           "Contents</p><table width='100%' cellpadding='2'>");
    for (size_t i = 0; i < headings.size(); ++i) {
        const GuideHeading &h = headings[i];
        // Only levels 1 and 2 appear in the contents, but pages[i] still follows headings by
        // index, so the two vectors must stay the same length and order.
        if (h.level > 2)
            continue;
        const QString title = h.level == 1 ? QStringLiteral("<b>%1</b>").arg(escaped(h.title))
                                           : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;%1").arg(escaped(h.title));
        html += QStringLiteral("<tr><td>%1</td><td align='right'>%2</td></tr>").arg(title).arg(pages[i]);
    }
    return html + QStringLiteral("</table>");
}

} // namespace

std::optional<RenderedGuide> RenderGuide(const AssembledGuide &guide, const QString &version, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Fixarium Pro User Guide"));
    writer.setCreator(QStringLiteral("Fixarium Pro"));

    // The printable rectangle in pixels at kResolution; the layout sizes below are all in these
    // units.
    const QRectF paint = writer.pageLayout().paintRectPixels(kResolution);
    // 0.3 inch, about 7.6 mm, is taken from the top and from the bottom of the text height for the
    // header and the footer.
    const qreal band = kResolution * 0.3; // header and footer bands
    const QSizeF bodySize(paint.width(), paint.height() - 2 * band);

    QTextDocument body;
    prepare(body, writer);
    // The GitHub dialect is used so that tables and fenced code are parsed.
    body.setMarkdown(guide.markdown, QTextDocument::MarkdownDialectGitHub);
    styleBody(body);
    body.setPageSize(bodySize);
    const int bodyPages = body.pageCount();

    // Where each heading starts, by body page counted from 0.
    std::vector<int> bodyPageOf;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        const size_t k = bodyPageOf.size();
        // Laid-out headings are matched in order with the list AssembleGuide made. A title that
        // lays out differently, for example with emphasis marks removed, stops the build, since
        // page numbers would otherwise go to the wrong entries.
        if (k >= guide.headings.size() || block.text().trimmed() != guide.headings[k].title.trimmed()) {
            *error = QStringLiteral("The heading \"%1\" was laid out as \"%2\" (write headings without formatting)")
                         .arg(k < guide.headings.size() ? guide.headings[k].title : QString(), block.text());
            return std::nullopt;
        }
        // The body page is the block's top divided by one page height, truncated; with a page
        // height of 3000 pixels, a top at 7200 is on body page 2, counted from 0.
        bodyPageOf.push_back(int(body.documentLayout()->blockBoundingRect(block).top() / bodySize.height()));
    }
    // This check catches listed headings that were never laid out, which the loop above cannot
    // see.
    if (bodyPageOf.size() != guide.headings.size()) {
        *error = QStringLiteral("The guide has %1 headings but %2 were laid out").arg(guide.headings.size()).arg(bodyPageOf.size());
        return std::nullopt;
    }

    // The front matter's length fixes the page numbers it shows; settle it in two passes.
    QTextDocument front;
    prepare(front, writer);
    // The first guess is two front pages: the title page and one contents page.
    int frontPages = 2;
    std::vector<int> pages(bodyPageOf.size());
    // Each pass numbers the headings from the current guess and lays the front matter out again.
    // It stops as soon as the laid-out page count equals the guess, after at most three passes;
    // otherwise the next pass uses the new count.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < pages.size(); ++i)
            pages[i] = frontPages + bodyPageOf[i] + 1;
        front.setHtml(frontMatterHtml(version, guide.headings, pages));
        front.setPageSize(bodySize);
        if (front.pageCount() == frontPages)
            break;
        frontPages = front.pageCount();
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("Cannot start the PDF of the user guide");
        return std::nullopt;
    }
    QFont bandFont(QStringLiteral("DejaVu Sans"), 8);
    int physical = 0;
    // physical counts pages across both documents, so the numbering carries on from the front
    // matter into the body.
    const auto drawPages = [&](QTextDocument &doc, bool bands) {
        for (int i = 0; i < doc.pageCount(); ++i) {
            // Each page after the very first opens a new PDF page, because the writer starts with
            // one page already open.
            if (physical++ > 0)
                writer.newPage();
            painter.save();
            // Moves page i of the laid-out text to just below the header band; the clip then shows
            // only that page's slice.
            painter.translate(0, band - i * bodySize.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, i * bodySize.height(), bodySize.width(), bodySize.height());
            context.palette.setColor(QPalette::Text, Qt::black);
            painter.setClipRect(context.clip);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
            // physical > 1 leaves the title page without header and footer, although both calls
            // ask for bands.
            if (bands && physical > 1) {
                painter.setFont(bandFont);
                painter.setPen(QColor(0x55, 0x55, 0x55));
                painter.drawText(QRectF(0, 0, paint.width(), band * 0.7), Qt::AlignLeft | Qt::AlignTop,
                                 QStringLiteral("Fixarium Pro User Guide"));
                // The footer shows the physical page number, the same count the contents page
                // uses.
                painter.drawText(QRectF(0, paint.height() - band * 0.7, paint.width(), band * 0.7),
                                 Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Page %1").arg(physical));
            }
        }
    };
    drawPages(front, true);
    drawPages(body, true);
    if (!painter.end()) {
        *error = QStringLiteral("Cannot finish the PDF of the user guide");
        return std::nullopt;
    }

    RenderedGuide rendered;
    rendered.pdf = buffer.data();
    rendered.pageCount = frontPages + bodyPages;
    // Only headings with an id go into the sections list, each with its printed page number.
    for (size_t i = 0; i < guide.headings.size(); ++i) {
        if (!guide.headings[i].id.isEmpty())
            rendered.sections.push_back({guide.headings[i].id, pages[i], guide.headings[i].title});
    }
    return rendered;
}

QString BuildUserGuide(const QString &guideFolder, const QString &repositoryRoot, const QString &pdfPath,
                       const QString &sectionsPath, const QString &version)
{
    QString error;
    const auto guide = AssembleGuide(guideFolder, repositoryRoot, &error);
    if (!guide)
        return error;
    const auto rendered = RenderGuide(*guide, version, &error);
    if (!rendered)
        return error;
    // The PDF's folder is created first; the sections file is written only after the PDF has been
    // written.
    QDir().mkpath(QFileInfo(pdfPath).absolutePath());
    error = WriteFileSafely(pdfPath, rendered->pdf);
    if (error.isEmpty())
        error = WriteFileSafely(sectionsPath, FormatGuideSections(rendered->sections));
    return error;
}

} // namespace fx
