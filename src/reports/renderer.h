#pragma once

#include "reports/reportbody.h"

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
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace fx {

// Pages that can be painted one at a time: a report laid out whole or page by page.
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    virtual QSizeF pageSizePoints() const = 0;
    virtual bool landscape() const = 0;
    // Paints one page; the painter's origin is the page's top left and `pixelsPerPoint` the
    // device's scale.
    virtual void paint(QPainter &painter, int page, double pixelsPerPoint) const = 0;
};

// The report cut into pages with a page header (company, title, period lines, "Page n of m")
// and the column headings repeated on every page. Coordinates are in points from the top left
// of the page.
class PagedReport : public PageSource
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

    int pageCount() const override { return int(m_pages.size()); }
    QSizeF pageSizePoints() const override { return m_pageSize; }
    bool landscape() const override { return m_landscape; }
    const QList<Item> &items(int page) const { return m_pages[page]; }
    // The texts drawn on a page, top to bottom.
    QStringList pageTexts(int page) const;

    void paint(QPainter &painter, int page, double pixelsPerPoint) const override;
    // One page as an image at a resolution (white background).
    QImage toImage(int page, double dpi) const;

    // The same for a page's items wherever they are kept.
    static QStringList TextsOf(const QList<Item> &items);
    static void PaintItems(QPainter &painter, const QList<Item> &items, double pixelsPerPoint);

private:
    QList<QList<Item>> m_pages;
    QSizeF m_pageSize;
    bool m_landscape = false;
};

// A report laid out a page at a time over its body source, so memory holds a page and not the
// report. The column widths and where each page starts are measured first, over the whole
// body without drawing; a page is then laid out when it is asked for, from the first row of
// its own page, and only the last few are kept. Pages asked for in order are laid out in one
// pass. The pages are those PagedReport::layOut makes of the same body.
//
// Measured step by step (the second constructor), the layout takes the column widths from the
// rows its source finds widest where the source can tell them, and then counts the pages a few
// rows at a time (measureSome): the pages counted so far can be shown meanwhile, numbered
// "Page n of m+". Should a counted row prove wider than the widest rows, the whole body is
// measured instead and counting starts again. A source that cannot tell its widest rows is
// measured whole, a few rows at a time, before any page shows.
class PagedLayout : public PageSource
{
public:
    explicit PagedLayout(BodyRowSource &source, const QPageSize &pageSize = QPageSize(QPageSize::A4));
    // Measured by measureSome. `drawSource` lays out the pages shown and `measureSource` is read
    // by the measuring: two sources over the same body, so pages can be shown while the rest is
    // counted, or one source, and then no page shows until every page is counted.
    PagedLayout(BodyRowSource &drawSource, BodyRowSource &measureSource, const QPageSize &pageSize = QPageSize(QPageSize::A4));
    ~PagedLayout() override;

    // The pages that can be shown: while the pages are counted, those counted so far (none
    // while the widths are measured).
    int pageCount() const override;
    QSizeF pageSizePoints() const override { return m_pageSize; }
    bool landscape() const override { return m_landscape; }
    // A page's items, laid out if it is not one of the pages kept; the reference holds until
    // the next call.
    const QList<PagedReport::Item> &items(int page) const;
    QStringList pageTexts(int page) const { return PagedReport::TextsOf(items(page)); }
    void paint(QPainter &painter, int page, double pixelsPerPoint) const override;

    // Measures about `rows` more body rows; true once every page is counted.
    bool measureSome(int rows);
    void measureAll();
    bool measured() const;
    // Whether pages can be shown yet: the widths are settled and the sources are two.
    bool pagesShowable() const;
    // The body rows the current pass has read, and whether that pass measures the widths.
    int rowsMeasured() const;
    bool measuringWidths() const;

private:
    class Cursor;
    struct Measuring;
    void startCounting();
    void finishMeasuring();

    std::unique_ptr<Cursor> m_cursor;
    std::unique_ptr<Measuring> m_measure;  // null when measured whole at construction
    std::unique_ptr<Cursor> m_counter;     // the counting pass over the measuring source
    bool m_sharedSource = false;
    QList<int> m_pageStarts; // the body rows (or form pages) before each page
    QSizeF m_pageSize;
    bool m_landscape = false;
    mutable QList<QPair<int, QList<PagedReport::Item>>> m_kept; // the pages last laid out
};

// "Page n of m", and "Page n of m+" while the pages are still being counted.
QString PageNumberText(int page, int count, bool counting = false);

// Paints pages [from, to] (0-based, inclusive) on a printer or PDF writer, one device page
// each. `cancelled` is polled between pages. Returns false when nothing could be painted.
bool PaintOnDevice(const PageSource &report, QPagedPaintDevice &device, int from = 0, int to = -1,
                   const std::function<bool()> &cancelled = {});

// The font every report is drawn with.
QString ReportFontFamily();

} // namespace fx
