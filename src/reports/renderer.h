#pragma once

#include "reports/layout.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace fx {

struct PreparedReport;

// The report laid out without a device: its column sets and the rows of its body, with every
// value already formatted. The paged form, the HTML and the text exports all come from it.
struct BodyCell
{
    int column = 0;
    int span = 1;
    QString text;
    Alignment align = Alignment::Left;
};

enum class BodyRowKind { GroupHeading, Detail, GroupFooter, Summary, SubTitle, SubHeadings, SubDetail, SubFooter, Note, Empty };

struct BodyRow
{
    BodyRowKind kind = BodyRowKind::Detail;
    int columnSet = 0; // 0 main, 1 and 2 the sub-reports
    int depth = 0;     // group depth of headings and footers
    QList<BodyCell> cells;
    bool pageBreakBefore = false;
};

struct ColumnSet
{
    QStringList captions;
    QList<Alignment> aligns; // Left, Right or Center
    QList<bool> wraps;       // text columns that may wrap
    QList<double> weights;
    double indent = 0;       // points
};

struct FormPageItem
{
    FormItem item;
    QString text; // expanded
};

struct ReportBody
{
    QString company;
    QString title;
    QStringList subtitles;
    QString printed; // "Printed dd/mm/yyyy hh:mm"
    bool landscape = false;
    double fontSize = 8.0;
    QList<ColumnSet> sets;
    QList<BodyRow> rows;
    QList<QList<FormPageItem>> formPages; // a form-style report: one page per data row
};

// The layout a report is drawn with: its own, or for an empty one a table of every shown column.
ReportLayout EffectiveLayout(const PreparedReport &report);
// The printed title and the period lines under it (the layout's subtitles, else the
// SUBTITLE_ and FILTER_ columns of the first row).
QString ReportTitleText(const PreparedReport &report);
QStringList ReportSubtitles(const PreparedReport &report, const ReportLayout &layout, const QHash<QString, FieldFormat> &formats);

// Builds the body of a prepared report (the empty layout falls back to a table of every
// shown column).
ReportBody BuildReportBody(const PreparedReport &report, const QDateTime &printedAt = QDateTime::currentDateTime());

// The report cut into pages with a page header (company, title, period lines, "Page n of m")
// and the column headings repeated on every page. Coordinates are in points from the top left
// of the page.
class PagedReport
{
public:
    struct Item
    {
        enum Kind { Text, Line, Box } kind = Text;
        QRectF rect;
        QLineF line;
        QString text;
        double fontSize = 8;
        bool bold = false;
        bool italic = false;
        int flags = 0; // Qt::Alignment
        double penWidth = 0.5;
        QColor fill;
    };

    static PagedReport layOut(const ReportBody &body, const QPageSize &pageSize = QPageSize(QPageSize::A4));

    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSizePoints() const { return m_pageSize; }
    bool landscape() const { return m_landscape; }
    const QList<Item> &items(int page) const { return m_pages[page]; }
    // The texts drawn on a page, top to bottom.
    QStringList pageTexts(int page) const;

    // Paints one page; the painter's origin is the page's top left and `pixelsPerPoint` the
    // device's scale.
    void paint(QPainter &painter, int page, double pixelsPerPoint) const;
    // One page as an image at a resolution (white background).
    QImage toImage(int page, double dpi) const;

private:
    QList<QList<Item>> m_pages;
    QSizeF m_pageSize;
    bool m_landscape = false;
};

// Paints pages [from, to] (0-based, inclusive) on a printer or PDF writer, one device page
// each. `cancelled` is polled between pages. Returns false when nothing could be painted.
bool PaintOnDevice(const PagedReport &report, QPagedPaintDevice &device, int from = 0, int to = -1,
                   const std::function<bool()> &cancelled = {});

// The font every report is drawn with.
QString ReportFontFamily();

} // namespace fx
