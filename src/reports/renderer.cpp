#include "reports/renderer.h"

#include "reports/reportrunner.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numeric>

namespace fx {

QString PageNumberText(int page, int count, bool counting)
{
    return QStringLiteral("Page %1 of %2%3").arg(page + 1).arg(count).arg(counting ? QStringLiteral("+") : QString());
}

QString ReportFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

// ---------------------------------------------------------------------------------------------
// Pages

namespace {

constexpr double kMarginPt = 34.0;   // 12 mm
constexpr double kGapPt = 7.0;       // between columns
constexpr double kPaddingPt = 2.2;   // above and below a row's text
constexpr double kSlack = 1.02;      // measured widths are widened so no device clips them

QFont reportFont(double pointSize, bool bold, bool italic = false)
{
    QFont f(ReportFontFamily());
    // Fonts are sized in tenths of a point so metrics and drawing scale exactly.
    f.setPixelSize(std::max(1, int(std::lround(pointSize * 10))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// Whether a text is ASCII without any white space, so it splits into at most one word.
bool isOneAsciiWord(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 || c == u' ' || (c >= 0x09 && c <= 0x0D))
            return false;
    }
    return true;
}

class Metrics
{
public:
    Metrics(double size, bool bold, bool italic = false) : m_fm(reportFont(size, bold, italic)) {}
    // Widths are kept: the same texts (dates, amounts, names) come back on many rows and in
    // every pass of a layout. The store is emptied when full, so memory stays bounded.
    double width(const QString &text) const
    {
        if (const auto it = m_widths.constFind(text); it != m_widths.cend())
            return *it;
        const double w = m_fm.horizontalAdvance(text) / 10.0 * kSlack;
        if (m_widths.size() >= kKeptWidths)
            m_widths.clear();
        if (m_widths.isEmpty())
            m_widths.reserve(kKeptWidths);
        m_widths.insert(text, w);
        return w;
    }
    double lineHeight() const { return m_fm.height() / 10.0; }

    // Greedy word wrap to a width; words longer than the width are broken.
    QStringList wrap(const QString &text, double maxWidth) const
    {
        maxWidth += 0.05; // widths were measured with the same metrics: absorb rounding only
        // Most cells are one line that fits.
        if (!text.contains(u'\n') && width(text) <= maxWidth)
            return {text};
        QStringList lines;
        for (const QString &paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
            if (width(paragraph) <= maxWidth) {
                lines << paragraph;
                continue;
            }
            QString line;
            for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (width(candidate) <= maxWidth) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty())
                    lines << line;
                line.clear();
                while (width(word) > maxWidth && word.size() > 1) {
                    qsizetype n = word.size() - 1;
                    while (n > 1 && width(word.left(n)) > maxWidth)
                        --n;
                    lines << word.left(n);
                    word = word.mid(n);
                }
                line = word;
            }
            lines << line;
        }
        if (lines.isEmpty())
            lines << QString();
        return lines;
    }

    // `wholeWidth`, when known, is the width of the whole text: a text of one word is that wide.
    double longestWord(const QString &text, double wholeWidth = -1) const
    {
        if (wholeWidth >= 0 && isOneAsciiWord(text))
            return wholeWidth;
        double w = 0;
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        for (const QString &word : QString(text).split(spaces, Qt::SkipEmptyParts))
            w = std::max(w, width(word));
        return w;
    }

private:
    static constexpr qsizetype kKeptWidths = 50000;
    QFontMetricsF m_fm;
    mutable QHash<QString, double> m_widths;
};

struct Geometry
{
    QList<double> x;      // left edge of each column (points from the page's left edge)
    QList<double> widths;
};

int flagsFor(Alignment a)
{
    switch (a) {
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

bool isBoldRow(BodyRowKind k)
{
    return k == BodyRowKind::GroupHeading || k == BodyRowKind::GroupFooter || k == BodyRowKind::Summary ||
           k == BodyRowKind::SubFooter || k == BodyRowKind::SubHeadings;
}

class Paginator
{
public:
    Paginator(const ReportBody &body, const QPageSize &pageSize) : m_body(body)
    {
        QSizeF size = pageSize.size(QPageSize::Point);
        if (body.landscape)
            size.transpose();
        m_size = size;
        m_contentLeft = kMarginPt;
        m_contentWidth = size.width() - 2 * kMarginPt;
        m_bottom = size.height() - kMarginPt;
    }

    PagedReport::Item text(const QRectF &r, const QString &t, double size, bool bold, int flags, bool italic = false)
    {
        PagedReport::Item i;
        i.kind = PagedReport::Item::Text;
        i.rect = r;
        i.text = t;
        i.fontSize = size;
        i.bold = bold;
        i.italic = italic;
        i.flags = flags;
        return i;
    }
    PagedReport::Item line(double x1, double y, double x2, double width = 0.5)
    {
        PagedReport::Item i;
        i.kind = PagedReport::Item::Line;
        i.line = QLineF(x1, y, x2, y);
        i.penWidth = width;
        return i;
    }

    // Column widths from the widths of every row: headings wrap under wide columns before the
    // type shrinks to fit the page width. A smaller type is measured again over the rows.
    void settleGeometry(BodyRowSource &source)
    {
        startGeometry();
        while (!fitGeometry())
            measure(source);
    }

    void startGeometry() { m_font = m_body.fontSize; }

    // Fits the columns measured at the current type to the page; false when a smaller type
    // must first be measured.
    bool fitGeometry()
    {
        for (;;) {
            if (m_measuredFont != m_font)
                return false;
            m_geometry.clear();
            bool fits = true;
            for (qsizetype s = 0; s < m_body.sets.size(); ++s) {
                Geometry g;
                fits = computeGeometry(int(s), g) && fits;
                m_geometry << g;
            }
            if (fits || m_font <= 5.0)
                return true;
            if (!m_wrapHeadings)
                m_wrapHeadings = true;
            else
                m_font -= 0.5;
        }
    }

    // The measuring of the rows, a row at a time: startMeasure, measureRow for every row (or
    // for rows at least as wide), endMeasure.
    void startMeasure()
    {
        m_rowNatural.clear();
        m_rowMinimum.clear();
        for (const ColumnSet &set : m_body.sets) {
            m_rowNatural << QList<double>(set.captions.size(), 0.0);
            m_rowMinimum << QList<double>(set.captions.size(), 0.0);
        }
        m_measuredFont = -1;
    }

    void measureRow(const BodyRow &row)
    {
        if (row.columnSet < 0 || row.columnSet >= m_body.sets.size())
            return;
        const ColumnSet &set = m_body.sets[row.columnSet];
        QList<double> &natural = m_rowNatural[row.columnSet];
        QList<double> &minimum = m_rowMinimum[row.columnSet];
        const int n = int(natural.size());
        const Metrics &m = metrics(m_font, isBoldRow(row.kind));
        for (const BodyCell &cell : row.cells) {
            if (cell.span != 1 || cell.column >= n)
                continue;
            const double w = m.width(cell.text);
            natural[cell.column] = std::max(natural[cell.column], w);
            minimum[cell.column] = std::max(minimum[cell.column], set.wraps[cell.column] ? m.longestWord(cell.text, w) : w);
        }
    }

    void endMeasure() { m_measuredFont = m_font; }

    // Whether a row measures within the widths the columns were given (see measureRow).
    bool withinWidths(const BodyRow &row) const
    {
        if (row.columnSet < 0 || row.columnSet >= m_rowNatural.size())
            return true;
        const ColumnSet &set = m_body.sets[row.columnSet];
        const QList<double> &natural = m_rowNatural[row.columnSet];
        const QList<double> &minimum = m_rowMinimum[row.columnSet];
        const int n = int(natural.size());
        const Metrics &m = metrics(m_measuredFont, isBoldRow(row.kind));
        for (const BodyCell &cell : row.cells) {
            if (cell.span != 1 || cell.column >= n)
                continue;
            const double w = m.width(cell.text);
            if (w > natural[cell.column])
                return false;
            if (w > minimum[cell.column] && (set.wraps[cell.column] ? m.longestWord(cell.text, w) : w) > minimum[cell.column])
                return false;
        }
        return true;
    }

    // The width of a text in the type of detail rows being measured.
    double detailWidth(const QString &text) const { return metrics(m_font, false).width(text); }

    // Takes the type and column widths another paginator over the same body settled.
    void adoptGeometry(const Paginator &other)
    {
        m_font = other.m_font;
        m_wrapHeadings = other.m_wrapHeadings;
        m_geometry = other.m_geometry;
        m_rowNatural = other.m_rowNatural;
        m_rowMinimum = other.m_rowMinimum;
        m_measuredFont = other.m_measuredFont;
    }

    // Checks every row a counting pass lays out against the widths (see withinWidths).
    void setCheckWidths(bool check)
    {
        m_checkWidths = check;
        m_widthsExceeded = false;
    }
    bool widthsExceeded() const { return m_widthsExceeded; }

    // A counting pass over a source whose detail rows have no line breaks (see
    // BodyRowSource::noLineBreaks) passes its detail rows without making them. A column as wide
    // as its widest text holds every cell on one line; a narrower one's texts are wrapped.
    void setPassDetailRows(bool sourceTells)
    {
        m_passDetail = false;
        m_mayWrap.clear();
        if (!sourceTells || m_geometry.isEmpty() || m_rowNatural.isEmpty() || m_measuredFont != m_font)
            return;
        const Geometry &g = m_geometry[0];
        const QList<double> &natural = m_rowNatural[0];
        if (g.widths.size() < natural.size())
            return;
        for (qsizetype c = 0; c < natural.size(); ++c)
            m_mayWrap << (natural[c] > g.widths[c]);
        m_passDetail = true;
    }

    // Starts laying out at a body row: the rows before it are read and passed over.
    void begin(BodyRowSource &source, int firstRow)
    {
        m_source = &source;
        source.rewind();
        m_ahead.clear();
        source.skip(firstRow);
        m_consumed = firstRow;
    }

    // Lays out the next page; false when the body ends on it. A counting pass only measures:
    // the rows advance the page without being drawn.
    bool layOutPage(bool counting = false)
    {
        newPage();
        for (;;) {
            if (counting && m_passDetail && m_ahead.empty())
                passDetailRows();
            const BodyRow *row = ahead(0);
            if (!row)
                return false;
            double height = 0;
            const QList<QStringList> lines = cellLines(*row, height);
            const double lead = leadingSpace(*row);
            double need = height + lead;
            // Keep headings with what follows them.
            for (int j = 0; j < 3 && keepsWithNext(ahead(j)->kind); ++j) {
                const BodyRow *following = ahead(j + 1);
                if (!following)
                    break;
                need += rowHeight(*following);
            }
            if ((row->pageBreakBefore || m_y + need > m_bodyBottom) && m_bodyRowsOnPage > 0)
                return true;
            if (counting) {
                if (m_checkWidths && !withinWidths(*row))
                    m_widthsExceeded = true;
                if (lead > 0)
                    m_y += lead;
                m_lastKind = row->kind;
                m_y += height;
                ++m_bodyRowsOnPage;
            } else {
                drawRow(*row, lines, height);
            }
            m_ahead.pop_front();
            ++m_consumed;
        }
    }

    // Passes the detail rows that fit on the page, as the loop of layOutPage would count them.
    void passDetailRows()
    {
        const Metrics &m = metrics(m_font, false);
        const Geometry &g = m_geometry[0];
        const auto linesOf = [&](int column, const QString &text) { return int(m.wrap(text, spanWidth(g, column, 1)).size()); };
        // A detail row's height as cellLines gives it, and the page's end as the loop finds it.
        const auto take = [&](int lines) {
            const double height = rowHeightOf(BodyRowKind::Detail, lines, m);
            if (m_y + height > m_bodyBottom && m_bodyRowsOnPage > 0)
                return false;
            m_y += height;
            ++m_bodyRowsOnPage;
            return true;
        };
        const int passed = m_source->passDetailRows(m_mayWrap, linesOf, take);
        if (passed > 0)
            m_lastKind = BodyRowKind::Detail;
        m_consumed += passed;
    }

    // A page of the page header alone, for a report without a body.
    void blankPage()
    {
        m_font = m_body.fontSize;
        m_geometry.clear();
        newPage();
    }

    // Body rows laid out so far: where the next page starts.
    int consumed() const { return m_consumed; }
    QList<PagedReport::Item> &page() { return m_page; }

private:
    // The metrics of a type, made once: a report measures the same few types many times.
    const Metrics &metrics(double size, bool bold, bool italic = false) const
    {
        const int key = int(std::lround(size * 10)) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
        auto it = m_metrics.find(key);
        if (it == m_metrics.end())
            it = m_metrics.emplace(key, Metrics(size, bold, italic)).first;
        return it->second;
    }

    const BodyRow *ahead(int k)
    {
        while (qsizetype(m_ahead.size()) <= k) {
            BodyRow row;
            if (!m_source->next(row))
                return nullptr;
            m_ahead.push_back(std::move(row));
        }
        return &m_ahead[std::size_t(k)];
    }

    // The widest text and the longest unbreakable part of each column over every row, at the
    // current type size.
    void measure(BodyRowSource &source)
    {
        startMeasure();
        source.rewind();
        BodyRow row;
        while (source.next(row))
            measureRow(row);
        endMeasure();
    }

    static bool keepsWithNext(BodyRowKind k)
    {
        return k == BodyRowKind::GroupHeading || k == BodyRowKind::SubTitle || k == BodyRowKind::SubHeadings;
    }

    bool computeGeometry(int s, Geometry &g)
    {
        const ColumnSet &set = m_body.sets[s];
        const int n = int(set.captions.size());
        if (n == 0)
            return true;
        const Metrics &bold = metrics(m_font, true);
        QList<double> natural(n, 0.0), minimum(n, 0.0);
        for (int c = 0; c < n; ++c) {
            natural[c] = bold.longestWord(set.captions[c]);
            minimum[c] = natural[c];
            // Headings stay on one line while the page is wide enough (see below).
            if (!m_wrapHeadings)
                natural[c] = std::max(natural[c], set.wraps[c] ? 0.0 : bold.width(set.captions[c]));
        }
        for (int c = 0; c < n; ++c) {
            natural[c] = std::max(natural[c], m_rowNatural[s][c]);
            minimum[c] = std::max(minimum[c], m_rowMinimum[s][c]);
        }
        const double available = m_contentWidth - set.indent - kGapPt * (n - 1);
        QList<double> w = natural;
        double total = std::accumulate(w.begin(), w.end(), 0.0);
        double wrapWeight = 0;
        for (int c = 0; c < n; ++c)
            wrapWeight += set.wraps[c] ? set.weights[c] : 0.0;
        if (total <= available) {
            const double extra = available - total;
            for (int c = 0; c < n; ++c) {
                if (wrapWeight > 0 && set.wraps[c])
                    w[c] += extra * set.weights[c] / wrapWeight;
                else if (wrapWeight <= 0 && c == n - 1 && set.aligns[c] != Alignment::Right)
                    w[c] += extra;
            }
        } else {
            double fixed = 0, wrapNatural = 0;
            for (int c = 0; c < n; ++c) {
                if (set.wraps[c])
                    wrapNatural += natural[c] * set.weights[c];
                else
                    fixed += natural[c];
            }
            const double remain = available - fixed;
            for (int c = 0; c < n; ++c) {
                if (set.wraps[c])
                    w[c] = std::max(minimum[c], remain * natural[c] * set.weights[c] / std::max(wrapNatural, 1.0));
            }
            total = std::accumulate(w.begin(), w.end(), 0.0);
            if (total > available + 0.01) {
                fillGeometry(set, w, g);
                return false;
            }
            // Spread what the minimums left over.
            const double extra = available - total;
            if (wrapWeight > 0) {
                for (int c = 0; c < n; ++c) {
                    if (set.wraps[c])
                        w[c] += extra * set.weights[c] / wrapWeight;
                }
            }
        }
        fillGeometry(set, w, g);
        return true;
    }

    void fillGeometry(const ColumnSet &set, const QList<double> &w, Geometry &g)
    {
        double x = m_contentLeft + set.indent;
        for (qsizetype c = 0; c < w.size(); ++c) {
            g.x << x;
            g.widths << w[c];
            x += w[c] + kGapPt;
        }
    }

    double spanWidth(const Geometry &g, int column, int span) const
    {
        if (g.x.isEmpty())
            return m_contentWidth;
        const int last = std::min(int(g.x.size()) - 1, column + span - 1);
        return g.x[last] + g.widths[last] - g.x[column];
    }

    double rowFontSize(const BodyRow &row) const
    {
        if (row.kind == BodyRowKind::GroupHeading && row.depth == 0)
            return m_font + 1;
        if (row.columnSet > 0)
            return std::max(5.0, m_font - 0.5);
        return m_font;
    }

    QList<QStringList> cellLines(const BodyRow &row, double &height) const
    {
        const Geometry &g = m_geometry.value(row.columnSet);
        const double size = rowFontSize(row);
        const Metrics &m = metrics(size, isBoldRow(row.kind), row.kind == BodyRowKind::SubTitle);
        QList<QStringList> out;
        int lines = 1;
        if (row.kind == BodyRowKind::SubHeadings) {
            const ColumnSet &set = m_body.sets[row.columnSet];
            for (qsizetype c = 0; c < set.captions.size(); ++c) {
                const QStringList l = m.wrap(set.captions[c], g.widths.value(c, m_contentWidth));
                lines = std::max(lines, int(l.size()));
                out << l;
            }
        } else {
            for (const BodyCell &cell : row.cells) {
                const double w = g.x.isEmpty() ? m_contentWidth : spanWidth(g, cell.column, cell.span);
                const QStringList l = m.wrap(cell.text, w);
                lines = std::max(lines, int(l.size()));
                out << l;
            }
        }
        height = rowHeightOf(row.kind, lines, m);
        return out;
    }

    // The height of a body row of a kind and its most lines.
    static double rowHeightOf(BodyRowKind kind, int lines, const Metrics &m)
    {
        double height = lines * m.lineHeight() + 2 * kPaddingPt;
        if (kind == BodyRowKind::GroupHeading)
            height += kPaddingPt * 2;
        if (kind == BodyRowKind::Summary || kind == BodyRowKind::GroupFooter)
            height += kPaddingPt;
        if (kind == BodyRowKind::SubTitle)
            height += kPaddingPt;
        return height;
    }

    double rowHeight(const BodyRow &row) const
    {
        double h = 0;
        cellLines(row, h);
        return h + leadingSpace(row);
    }



    // A master row that follows the lines of its predecessor's sub-reports is set apart.
    double leadingSpace(const BodyRow &row) const
    {
        const bool afterSub = m_lastKind == BodyRowKind::SubDetail || m_lastKind == BodyRowKind::SubFooter ||
                              m_lastKind == BodyRowKind::SubTitle;
        return row.kind == BodyRowKind::Detail && afterSub && m_bodyRowsOnPage > 0 ? 3 * kPaddingPt : 0.0;
    }

    // Draws a row whose lines and height cellLines gave.
    void drawRow(const BodyRow &row, const QList<QStringList> &lines, double height)
    {
        const double lead = leadingSpace(row);
        if (lead > 0) {
            m_page << line(m_contentLeft, m_y + lead / 2, m_contentLeft + m_contentWidth, 0.25);
            m_y += lead;
        }
        m_lastKind = row.kind;
        const Geometry &g = m_geometry.value(row.columnSet);
        const double size = rowFontSize(row);
        const bool bold = isBoldRow(row.kind);
        const Metrics &m = metrics(size, bold);
        double top = m_y + kPaddingPt;
        if (row.kind == BodyRowKind::GroupHeading || row.kind == BodyRowKind::Summary || row.kind == BodyRowKind::GroupFooter ||
            row.kind == BodyRowKind::SubTitle)
            top += kPaddingPt;
        if (row.kind == BodyRowKind::GroupHeading)
            top += kPaddingPt;
        auto &page = m_page;
        if (row.kind == BodyRowKind::SubHeadings) {
            const ColumnSet &set = m_body.sets[row.columnSet];
            for (qsizetype c = 0; c < set.captions.size(); ++c) {
                for (qsizetype l = 0; l < lines[c].size(); ++l)
                    page << text(QRectF(g.x[c], top + l * m.lineHeight(), g.widths[c], m.lineHeight()), lines[c][l], size,
                                 true, flagsFor(set.aligns[c]) | Qt::TextDontClip);
            }
            page << line(g.x.value(0, m_contentLeft), m_y + height - 0.5, g.x.value(0) + spanWidth(g, 0, int(g.x.size())), 0.4);
        } else {
            for (qsizetype i = 0; i < row.cells.size(); ++i) {
                const BodyCell &cell = row.cells[i];
                const double x = g.x.isEmpty() ? m_contentLeft : g.x[cell.column];
                const double w = g.x.isEmpty() ? m_contentWidth : spanWidth(g, cell.column, cell.span);
                for (qsizetype l = 0; l < lines[i].size(); ++l)
                    page << text(QRectF(x, top + l * m.lineHeight(), w, m.lineHeight()), lines[i][l], size, bold,
                                 flagsFor(cell.align) | Qt::TextDontClip, row.kind == BodyRowKind::SubTitle);
                // Totals are ruled off: a line above each total, and a double line under the report's totals.
                const bool isTotal = (row.kind == BodyRowKind::GroupFooter || row.kind == BodyRowKind::Summary ||
                                      row.kind == BodyRowKind::SubFooter) &&
                                     cell.align == Alignment::Right && cell.span == 1 && !cell.text.isEmpty();
                if (isTotal) {
                    const double y = top - kPaddingPt * 0.6;
                    page << line(x, y, x + w, 0.5);
                    if (row.kind == BodyRowKind::Summary) {
                        const double bottom = top + lines[i].size() * m.lineHeight() + 1.0;
                        page << line(x, bottom, x + w, 0.5) << line(x, bottom + 1.6, x + w, 0.5);
                    }
                }
            }
        }
        m_y += height;
        ++m_bodyRowsOnPage;
    }

    // Page header: company and page number, title, period lines; then the column headings.
    void newPage()
    {
        m_page.clear();
        m_bodyRowsOnPage = 0;
        drawPageHeader();
        if (!m_body.sets.isEmpty() && !m_geometry.isEmpty())
            drawColumnHeadings();
    }

    void drawPageHeader()
    {
        auto &page = m_page;
        const double right = m_contentLeft + m_contentWidth;
        double y = kMarginPt;
        const Metrics &company = metrics(m_body.fontSize + 1, true);
        const Metrics &small = metrics(m_body.fontSize, false);
        // The page number is filled in once the page count is known.
        page << text(QRectF(m_contentLeft, y, m_contentWidth * 0.7, company.lineHeight()), m_body.company, m_body.fontSize + 1,
                     true, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
        page << text(QRectF(right - m_contentWidth * 0.3, y, m_contentWidth * 0.3, company.lineHeight()),
                     QStringLiteral("\x01PAGE"), m_body.fontSize, false, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip);
        y += company.lineHeight() + 4;
        const double titleSize = m_body.fontSize + 5;
        const Metrics &title = metrics(titleSize, true);
        for (const QString &l : title.wrap(m_body.title, m_contentWidth)) {
            page << text(QRectF(m_contentLeft, y, m_contentWidth, title.lineHeight()), l, titleSize, true,
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip);
            y += title.lineHeight();
        }
        const double subSize = m_body.fontSize + 1;
        const Metrics &sub = metrics(subSize, false);
        for (const QString &s : m_body.subtitles) {
            for (const QString &l : sub.wrap(s, m_contentWidth)) {
                page << text(QRectF(m_contentLeft, y, m_contentWidth, sub.lineHeight()), l, subSize, false,
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip);
                y += sub.lineHeight();
            }
        }
        y += 6;
        // Footer: when it was printed.
        page << line(m_contentLeft, m_bottom - small.lineHeight() - 3, right, 0.3);
        page << text(QRectF(m_contentLeft, m_bottom - small.lineHeight(), m_contentWidth, small.lineHeight()), m_body.printed,
                     m_body.fontSize - 1, false, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
        m_y = y;
        m_bodyBottom = m_bottom - small.lineHeight() - 12;
    }

    void drawColumnHeadings()
    {
        const ColumnSet &set = m_body.sets[0];
        const Geometry &g = m_geometry[0];
        const Metrics &bold = metrics(m_font, true);
        auto &page = m_page;
        QList<QStringList> captions;
        int lines = 1;
        for (qsizetype c = 0; c < set.captions.size(); ++c) {
            captions << bold.wrap(set.captions[c], g.widths[c]);
            lines = std::max(lines, int(captions.last().size()));
        }
        // Captions sit on the rule: shorter ones are pushed down to the last line.
        for (qsizetype c = 0; c < captions.size(); ++c) {
            const int offset = lines - int(captions[c].size());
            for (qsizetype l = 0; l < captions[c].size(); ++l)
                page << text(QRectF(g.x[c], m_y + (offset + l) * bold.lineHeight(), g.widths[c], bold.lineHeight()), captions[c][l],
                             m_font, true, flagsFor(set.aligns[c]) | Qt::TextDontClip);
        }
        m_y += lines * bold.lineHeight() + 2;
        page << line(m_contentLeft, m_y, m_contentLeft + m_contentWidth, 0.8);
        m_y += 1;
    }

public:
    // One page of a form-style report.
    void formPage(const QList<FormPageItem> &items)
    {
        m_font = m_body.fontSize;
        {
            m_page.clear();
            drawPageHeader();
            auto &page = m_page;
            const double top = m_y + 4;
            constexpr double mm = 72.0 / 25.4;
            for (const FormPageItem &f : items) {
                const QRectF r(m_contentLeft + f.item.x * mm, top + f.item.y * mm, f.item.w * mm, f.item.h * mm);
                if (f.item.shade || f.item.box) {
                    PagedReport::Item box;
                    box.kind = PagedReport::Item::Box;
                    box.rect = r;
                    box.penWidth = f.item.box ? 0.5 : 0;
                    box.fill = f.item.shade ? QColor(0xEE, 0xEE, 0xEE) : QColor();
                    page << box;
                }
                if (f.item.rule)
                    page << line(r.left(), r.bottom(), r.right(), 0.4);
                if (f.text.isEmpty())
                    continue;
                const double size = f.item.fontSize > 0 ? f.item.fontSize : m_body.fontSize;
                const Metrics &m = metrics(size, f.item.bold);
                const double inner = f.item.box ? 2.0 : 0.0;
                const QStringList lines = m.wrap(f.text, r.width() - 2 * inner);
                double y = r.top() + (f.item.box ? std::max(0.0, (r.height() - lines.size() * m.lineHeight()) / 2) : 0);
                for (const QString &l : lines) {
                    int flags = Qt::AlignTop | Qt::TextDontClip;
                    flags |= f.item.align == Alignment::Right ? Qt::AlignRight
                             : f.item.align == Alignment::Center ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
                    page << text(QRectF(r.left() + inner, y, r.width() - 2 * inner, m.lineHeight()), l, size, f.item.bold, flags);
                    y += m.lineHeight();
                }
            }
        }
    }

private:
    const ReportBody &m_body;
    QSizeF m_size;
    double m_contentLeft = 0;
    double m_contentWidth = 0;
    double m_bottom = 0;
    double m_bodyBottom = 0;
    double m_y = 0;
    double m_font = 8;
    int m_bodyRowsOnPage = 0;
    bool m_wrapHeadings = false;
    BodyRowKind m_lastKind = BodyRowKind::Empty;
    QList<Geometry> m_geometry;
    mutable std::map<int, Metrics> m_metrics;
    QList<QList<double>> m_rowNatural; // per column set and column, from the rows
    QList<QList<double>> m_rowMinimum;
    double m_measuredFont = -1;
    bool m_checkWidths = false;
    bool m_widthsExceeded = false;
    bool m_passDetail = false; // detail rows are passed without being made
    QList<bool> m_mayWrap;     // the main set's columns narrower than their widest text
    BodyRowSource *m_source = nullptr;
    std::deque<BodyRow> m_ahead; // rows read but not yet laid out
    int m_consumed = 0;
    QList<PagedReport::Item> m_page;

public:
    QSizeF size() const { return m_size; }
    double bodyBottom() const { return m_bodyBottom; }
};

} // namespace

namespace {

// Fills in "Page n of m" once the page count is known.
// While the pages are still being counted, the count is the pages so far and a "+".
void numberPage(QList<PagedReport::Item> &items, int page, int count, bool counting = false)
{
    for (PagedReport::Item &item : items) {
        if (item.text == u"\x01PAGE")
            item.text = PageNumberText(page, count, counting);
    }
}

QSizeF pageSizeOf(const QPageSize &pageSize, bool landscape)
{
    QSizeF size = pageSize.size(QPageSize::Point);
    if (landscape)
        size.transpose();
    return size;
}

} // namespace

PagedReport PagedReport::layOut(const ReportBody &body, const QPageSize &pageSize)
{
    PagedReport out;
    HeldBodySource source(body);
    Paginator p(body, pageSize);
    if (source.isForm()) {
        QList<FormPageItem> items;
        while (source.nextForm(items)) {
            p.formPage(items);
            out.m_pages << p.page();
        }
    } else {
        p.settleGeometry(source);
        p.begin(source, 0);
        bool more = true;
        while (more) {
            more = p.layOutPage();
            out.m_pages << p.page();
        }
    }
    if (out.m_pages.isEmpty()) {
        // A report without a body still has its page with the header.
        p.blankPage();
        out.m_pages << p.page();
    }
    out.m_pageSize = p.size();
    out.m_landscape = body.landscape;
    const int count = int(out.m_pages.size());
    for (int i = 0; i < count; ++i)
        numberPage(out.m_pages[i], i, count);
    return out;
}

QStringList PagedReport::pageTexts(int page) const
{
    if (page < 0 || page >= m_pages.size())
        return {};
    return TextsOf(m_pages[page]);
}

QStringList PagedReport::TextsOf(const QList<Item> &items)
{
    // Pointers into the page's own items: iterating a copy (value()) would detach it and leave
    // them dangling once the copy is gone.
    QList<const Item *> texts;
    for (const Item &i : items) {
        if (i.kind == Item::Text && !i.text.isEmpty())
            texts << &i;
    }
    std::stable_sort(texts.begin(), texts.end(), [](const Item *a, const Item *b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const Item *i : texts)
        out << i->text;
    return out;
}

void PagedReport::paint(QPainter &painter, int page, double pixelsPerPoint) const
{
    if (page < 0 || page >= m_pages.size())
        return;
    PaintItems(painter, m_pages[page], pixelsPerPoint);
}

void PagedReport::PaintItems(QPainter &painter, const QList<Item> &items, double pixelsPerPoint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Everything is drawn in tenths of a point, the unit the fonts are sized in.
    painter.scale(pixelsPerPoint / 10.0, pixelsPerPoint / 10.0);
    int fontKey = -1;
    for (const Item &item : items) {
        switch (item.kind) {
        case Item::Text: {
            // Fonts are made when the type changes, not for every text.
            const int key = int(std::lround(item.fontSize * 10)) * 4 + (item.bold ? 2 : 0) + (item.italic ? 1 : 0);
            if (key != fontKey) {
                painter.setFont(reportFont(item.fontSize, item.bold, item.italic));
                fontKey = key;
            }
            painter.setPen(Qt::black);
            const QRectF r(item.rect.left() * 10, item.rect.top() * 10, item.rect.width() * 10, item.rect.height() * 10);
            painter.drawText(r, item.flags, item.text);
            break;
        }
        case Item::Line: {
            QPen pen(Qt::black);
            pen.setWidthF(item.penWidth * 10);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(item.line.p1() * 10, item.line.p2() * 10));
            break;
        }
        case Item::Box: {
            const QRectF r(item.rect.left() * 10, item.rect.top() * 10, item.rect.width() * 10, item.rect.height() * 10);
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            if (item.penWidth > 0) {
                QPen pen(Qt::black);
                pen.setWidthF(item.penWidth * 10);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        }
    }
    painter.restore();
}

// Lays out the pages of a body source: the paginator and the page it is ready to lay out next.
class PagedLayout::Cursor
{
public:
    Cursor(BodyRowSource &source, const QPageSize &pageSize) : source(source), paginator(source.head(), pageSize) {}
    BodyRowSource &source;
    Paginator paginator;
    int nextPage = -1; // -1: the paginator must first be placed
};

// Where a layout measured step by step has got to.
struct PagedLayout::Measuring
{
    enum Phase { Start, Widths, Pages, Done } phase = Start;
    bool fromWidestRows = false; // the widths came from the source's widest rows
    bool widestRowsFailed = false;
    int widestNext = 0;          // the data row the widest rows are read from next
    int rows = 0;                // body rows read by the current pass
    bool more = true;            // the counting pass has pages left
};

PagedLayout::PagedLayout(BodyRowSource &source, const QPageSize &pageSize)
    : m_cursor(std::make_unique<Cursor>(source, pageSize))
{
    Paginator &p = m_cursor->paginator;
    if (source.isForm()) {
        // One page per data row: count them.
        source.rewind();
        QList<FormPageItem> items;
        for (int i = 0; source.nextForm(items); ++i)
            m_pageStarts << i;
    } else {
        p.settleGeometry(source);
        p.begin(source, 0);
        bool more = true;
        while (more) {
            m_pageStarts << p.consumed();
            more = p.layOutPage(true);
        }
    }
    if (m_pageStarts.isEmpty())
        m_pageStarts << 0; // the header page of a form without rows
    m_landscape = source.head().landscape;
    m_pageSize = pageSizeOf(pageSize, m_landscape);
}

PagedLayout::PagedLayout(BodyRowSource &drawSource, BodyRowSource &measureSource, const QPageSize &pageSize)
    : m_cursor(std::make_unique<Cursor>(drawSource, pageSize)), m_measure(std::make_unique<Measuring>()),
      m_counter(std::make_unique<Cursor>(measureSource, pageSize)), m_sharedSource(&drawSource == &measureSource)
{
    m_landscape = drawSource.head().landscape;
    m_pageSize = pageSizeOf(pageSize, m_landscape);
}

PagedLayout::~PagedLayout() = default;

bool PagedLayout::measured() const
{
    return !m_measure || m_measure->phase == Measuring::Done;
}

bool PagedLayout::pagesShowable() const
{
    if (measured())
        return true;
    return !m_sharedSource && m_measure->phase == Measuring::Pages;
}

int PagedLayout::rowsMeasured() const
{
    return m_measure ? m_measure->rows : 0;
}

bool PagedLayout::measuringWidths() const
{
    return m_measure && m_measure->phase == Measuring::Widths;
}

int PagedLayout::pageCount() const
{
    return pagesShowable() ? int(m_pageStarts.size()) : 0;
}

bool PagedLayout::measureSome(int rows)
{
    if (measured())
        return true;
    Measuring &m = *m_measure;
    BodyRowSource &source = m_counter->source;
    Paginator &p = m_counter->paginator;
    int budget = std::max(1, rows);
    if (m.phase == Measuring::Start) {
        m_pageStarts.clear();
        m_kept.clear();
        m.rows = 0;
        if (source.isForm()) {
            source.rewind();
            m.phase = Measuring::Pages;
        } else {
            p.startGeometry();
            p.startMeasure();
            m.phase = Measuring::Widths;
            m.fromWidestRows = false;
            m.widestNext = 0;
            if (m.widestRowsFailed)
                source.rewind();
        }
    }
    // The widths from the rows the source finds widest, where it can tell them: no pass over
    // the body. A smaller type asks again.
    while (m.phase == Measuring::Widths && !m.widestRowsFailed && budget > 0) {
        QList<BodyRow> widest;
        const int from = m.widestNext;
        const auto found = source.widestRows([&p](const QString &text) { return p.detailWidth(text); }, widest,
                                             m.widestNext, budget);
        if (found == BodyRowSource::Widest::Unknown) {
            m.widestRowsFailed = true;
            p.startMeasure();
            source.rewind();
            break;
        }
        for (const BodyRow &row : std::as_const(widest))
            p.measureRow(row);
        budget -= std::max(1, m.widestNext - from);
        m.rows = m.widestNext;
        if (found == BodyRowSource::Widest::More)
            continue;
        p.endMeasure();
        m.rows = 0;
        if (p.fitGeometry()) {
            m.fromWidestRows = true;
            startCounting();
        } else {
            p.startMeasure();
            m.widestNext = 0;
        }
    }
    // Else the widths from every row.
    BodyRow row;
    while (m.phase == Measuring::Widths && m.widestRowsFailed && budget > 0) {
        if (source.next(row)) {
            p.measureRow(row);
            ++m.rows;
            --budget;
            continue;
        }
        p.endMeasure();
        m.rows = 0;
        if (p.fitGeometry()) {
            startCounting();
        } else {
            p.startMeasure();
            source.rewind();
        }
    }
    if (m.phase == Measuring::Pages) {
        const int until = m.rows + budget;
        if (source.isForm()) {
            QList<FormPageItem> items;
            while (m.rows < until) {
                if (!source.nextForm(items)) {
                    finishMeasuring();
                    break;
                }
                m_pageStarts << m.rows++;
            }
        } else {
            while (m.more && p.consumed() < until) {
                m_pageStarts << p.consumed();
                m.more = p.layOutPage(true);
                if (p.widthsExceeded()) {
                    // The widest rows missed a wider one: measure the whole body instead.
                    m.widestRowsFailed = true;
                    m.phase = Measuring::Start;
                    m.more = true;
                    m_pageStarts.clear();
                    m_kept.clear();
                    return measureSome(rows);
                }
            }
            m.rows = p.consumed();
            if (!m.more)
                finishMeasuring();
        }
    }
    return measured();
}

void PagedLayout::startCounting()
{
    Measuring &m = *m_measure;
    Paginator &p = m_counter->paginator;
    m.phase = Measuring::Pages;
    m.rows = 0;
    m.more = true;
    p.setCheckWidths(m.fromWidestRows);
    p.begin(m_counter->source, 0);
    p.setPassDetailRows(m.fromWidestRows && m_counter->source.noLineBreaks());
    m_cursor->paginator.adoptGeometry(p);
    m_cursor->nextPage = -1;
}

void PagedLayout::finishMeasuring()
{
    if (m_pageStarts.isEmpty())
        m_pageStarts << 0; // the header page of a form without rows
    m_measure->phase = Measuring::Done;
    // Pages numbered while counting are numbered again.
    m_kept.clear();
}

void PagedLayout::measureAll()
{
    while (!measureSome(1 << 20)) {
    }
}

const QList<PagedReport::Item> &PagedLayout::items(int page) const
{
    static const QList<PagedReport::Item> none;
    if (page < 0 || page >= pageCount())
        return none;
    for (const auto &kept : m_kept) {
        if (kept.first == page)
            return kept.second;
    }
    Cursor &c = *m_cursor;
    Paginator &p = c.paginator;
    QList<PagedReport::Item> out;
    if (c.source.isForm()) {
        if (c.nextPage != page) {
            c.source.rewind();
            QList<FormPageItem> skipped;
            for (int i = 0; i < page; ++i)
                c.source.nextForm(skipped);
        }
        QList<FormPageItem> items;
        if (c.source.nextForm(items))
            p.formPage(items);
        else
            p.blankPage();
    } else {
        if (c.nextPage != page)
            p.begin(c.source, m_pageStarts[page]);
        p.layOutPage();
    }
    c.nextPage = page + 1;
    out = p.page();
    numberPage(out, page, pageCount(), !measured());
    constexpr int kKeptPages = 4;
    if (m_kept.size() >= kKeptPages)
        m_kept.removeFirst();
    m_kept.append({page, std::move(out)});
    return m_kept.last().second;
}

void PagedLayout::paint(QPainter &painter, int page, double pixelsPerPoint) const
{
    PagedReport::PaintItems(painter, items(page), pixelsPerPoint);
}

QImage PagedReport::toImage(int page, double dpi) const
{
    const double scale = dpi / 72.0;
    QImage image(QSize(int(std::ceil(m_pageSize.width() * scale)), int(std::ceil(m_pageSize.height() * scale))),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page, scale);
    painter.end();
    return image;
}

bool PaintOnDevice(const PageSource &report, QPagedPaintDevice &device, int from, int to,
                   const std::function<bool()> &cancelled)
{
    if (report.pageCount() == 0)
        return false;
    if (to < 0 || to >= report.pageCount())
        to = report.pageCount() - 1;
    from = std::clamp(from, 0, to);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     report.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double pixelsPerPoint = device.logicalDpiX() / 72.0;
    // The device's origin is its printable area; draw the page from its true top left.
    const QRectF paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    for (int i = from; i <= to; ++i) {
        if (cancelled && cancelled())
            break;
        if (i > from)
            device.newPage();
        painter.save();
        painter.translate(-paintRect.left(), -paintRect.top());
        report.paint(painter, i, pixelsPerPoint);
        painter.restore();
    }
    return painter.end();
}

} // namespace fx
