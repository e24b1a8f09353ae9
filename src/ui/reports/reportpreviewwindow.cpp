/*
 * Shows a prepared report page by page while its pages are still being counted. A PagedLayout over
 * one or two ReportBodySource objects is measured in timed steps by a zero-interval timer, so the
 * window keeps answering; m_wanted records a page asked for before it is counted, and measureStep
 * shows it once it exists. PageView paints the current page into a cached image at the scale the
 * zoom box gives. Printing waits for the count to finish, then runs a loop that lets events
 * through, so Cancel and Close set flags the loop reads.
 */
#include "ui/reports/reportpreviewwindow.h"

#include "ui/common/dialogrunner.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/freedmemory.h"
#include "ui/reports/exportreportdialog.h"
#include "ui/reports/reportsdesktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <limits>
#include <thread>

namespace fx::ui {

// The page on screen: a cached image of the current page at the current scale.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // Dropping the image makes the next paint render the page again. The widget is the page size
    // in pixels plus 20, room for the 10-pixel offset and the shadow: a 600 by 800 point page at
    // scale 0.5 becomes 320 by 420.
    void setPage(const PageSource *pages, int page, double scale)
    {
        m_pages = pages;
        m_pageIndex = page;
        m_scale = scale;
        const QSizeF size = pages->pageSizePoints() * scale;
        m_image = QImage();
        setFixedSize(QSize(int(std::ceil(size.width())) + 20, int(std::ceil(size.height())) + 20));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        // Only the dark background is drawn until the layout holds the page asked for, e.g. while
        // the first pages are still being counted.
        if (!m_pages || m_pageIndex < 0 || m_pageIndex >= m_pages->pageCount())
            return;
        const qreal ratio = devicePixelRatioF();
        // The image is rendered at the screen's device pixel ratio and tagged with it, so on a
        // ratio-2 screen it has twice the pixels yet draws at the logical size.
        if (m_image.isNull()) {
            const QSizeF size = m_pages->pageSizePoints() * m_scale * ratio;
            m_image = QImage(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))), QImage::Format_RGB32);
            m_image.fill(Qt::white);
            QPainter ip(&m_image);
            m_pages->paint(ip, m_pageIndex, m_scale * ratio);
            m_image.setDevicePixelRatio(ratio);
        }
        // A translucent black rectangle 4 pixels below and right of the page is drawn first as its
        // shadow.
        p.fillRect(QRect(QPoint(14, 14), m_image.deviceIndependentSize().toSize()), QColor(0, 0, 0, 60));
        p.drawImage(QPoint(10, 10), m_image);
    }

private:
    const PageSource *m_pages = nullptr;
    int m_pageIndex = 0;
    double m_scale = 1;
    QImage m_image;
};

namespace {

// Mouse wheel: the page scrolls by the wheel distance divided by 5.
class WheelScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        QScrollBar *bar = verticalScrollBar();
        // A wheel notch usually reports 120, so it scrolls 24 pixels; a positive delta lowers the
        // value and scrolls toward the top. Accepting keeps the event from reaching the parent.
        bar->setValue(bar->value() - event->angleDelta().y() / 5);
        event->accept();
    }
};

// Steps well under a tenth of a second keep the window answering, a busy machine included.
int stepMilliseconds = 25;
int stepRows = 200;

int nextHostNumber()
{
    // Numbers count up from 1, one per preview window, and are handed to the export dialog.
    static int number = 0;
    return ++number;
}

} // namespace

void ReportPreviewWindow::setMeasuringStep(int milliseconds, int rows)
{
    // Each window copies these in its constructor, so a change applies only to previews opened
    // afterwards.
    stepMilliseconds = milliseconds;
    stepRows = rows;
}

QStringList ReportPreviewWindow::zoomEntries()
{
    // "Whole Page " is matched by prefix in scale and eventFilter, so its trailing space does not
    // matter.
    return {QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"),
            QStringLiteral("50%"),  QStringLiteral("25%"),  QStringLiteral("Page Width"), QStringLiteral("Whole Page ")};
}

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<PreparedReport> report, QWidget *parent)
    : QWidget(parent), m_report(std::move(report)), m_hostNumber(nextHostNumber()), m_stepMs(stepMilliseconds), m_stepRows(stepRows)
{
    setObjectName(QStringLiteral("Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_source = std::make_unique<ReportBodySource>(*m_report);
    // Without mainRows a second body source is made for measuring, so the layout counts through
    // one source while painting from the other; otherwise both uses share m_source.
    if (!m_report->mainRows)
        m_measureSource = std::make_unique<ReportBodySource>(*m_report);
    m_pages = std::make_unique<PagedLayout>(*m_source, m_measureSource ? *m_measureSource : *m_source);
    setWindowTitle(QStringLiteral("Report - ") + m_report->title());

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto tool = [this, bar](const QString &text, const QString &hint, Qt::ArrowType arrow) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        b->setArrowType(arrow);
        b->setAccessibleName(hint);
        bar->addWidget(b);
        return b;
    };
    m_first = tool(QStringLiteral("|<"), QStringLiteral("First Page"), Qt::NoArrow);
    m_prior = tool(QString(), QStringLiteral("Prior Page"), Qt::LeftArrow);
    m_next = tool(QString(), QStringLiteral("Next Page"), Qt::RightArrow);
    m_last = tool(QStringLiteral(">|"), QStringLiteral("Last Page"), Qt::NoArrow);
    m_zoom = new QComboBox(this);
    m_zoom->addItems(zoomEntries());
    m_zoom->setCurrentText(QStringLiteral("Page Width"));
    bar->addWidget(m_zoom);
    bar->addStretch(1);
    m_save = new QPushButton(QStringLiteral("Save to File"), this);
    m_print = new QPushButton(QStringLiteral("Print Report"), this);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_close = new QPushButton(QStringLiteral("C&lose"), this);
    m_cancelButton->setEnabled(false);
    for (QPushButton *b : {m_save, m_print, m_cancelButton, m_close})
        bar->addWidget(b);
    layout->addLayout(bar);

    m_scroll = new WheelScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    auto *statusBar = new QHBoxLayout;
    m_status = new QLabel(this);
    m_pageLine = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_pageLine->setObjectName(QStringLiteral("pageLine"));
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->setTextVisible(false);
    m_progress->hide();
    statusBar->addWidget(m_status, 1);
    statusBar->addWidget(m_progress);
    statusBar->addWidget(m_pageLine);
    layout->addLayout(statusBar);

    connect(m_first, &QToolButton::clicked, this, &ReportPreviewWindow::firstPage);
    connect(m_prior, &QToolButton::clicked, this, &ReportPreviewWindow::priorPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreviewWindow::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreviewWindow::lastPage);
    connect(m_zoom, &QComboBox::currentTextChanged, this, [this] { updateView(); });
    connect(m_save, &QPushButton::clicked, this, &ReportPreviewWindow::saveToFile);
    connect(m_print, &QPushButton::clicked, this, &ReportPreviewWindow::printReport);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_printing)
            cancelPrint();
        else
            cancelMeasuring();
    });
    // Close closes the document window that holds the preview, not only the preview in it.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    // The fitting zooms follow the page area's own size, which is known only once laid out.
    m_scroll->viewport()->installEventFilter(this);
    resize(900, 700);
    m_measureTimer = new QTimer(this);
    m_measureTimer->setInterval(0);
    connect(m_measureTimer, &QTimer::timeout, this, &ReportPreviewWindow::measureStep);
    // A wanted page of 0 shows the first page as soon as it is counted; measureStep runs once here
    // so the first rows are measured at once, and when that gives no page, updateView still sets
    // up the page area and buttons.
    m_wanted = 0;
    resumeMeasuring();
    measureStep();
    if (m_pages->pageCount() == 0)
        updateView();
}

// The timer is a child: it would go only after the layout and its sources.
ReportPreviewWindow::~ReportPreviewWindow()
{
    m_measureTimer->stop();
    // The layout and its sources go first; then a big report's rows, held by nothing else,
    // are freed on a thread of their own, so closing the window answers at once, and the
    // memory goes back to the system.
    m_pages.reset();
    m_measureSource.reset();
    m_source.reset();
    // Only when this window holds the last reference and mainRows is not set; the thread takes the
    // pointer by move, so the window's own destruction frees nothing more of it.
    if (m_report.use_count() == 1 && !m_report->mainRows)
        std::thread([report = std::move(m_report)]() mutable {
            report.reset();
            ReturnFreedMemory();
        }).detach();
}

void ReportPreviewWindow::resumeMeasuring()
{
    // Nothing to resume once every row is measured; a running timer is left alone so repeated
    // requests do not restart it.
    if (m_pages->measured())
        return;
    m_cancelButton->setEnabled(true);
    if (!m_measureTimer->isActive())
        m_measureTimer->start();
}

void ReportPreviewWindow::measureStep()
{
    // Pages that went while the widths were measured again come back at the page shown.
    const bool hadPages = m_pages->pageCount() > 0;
    if (!hadPages && m_wanted < 0)
        m_wanted = m_page;
    QElapsedTimer clock;
    clock.start();
    // At least one chunk of m_stepRows rows runs per step; more follow until the wanted page
    // exists, all rows are measured or m_stepMs passes. With 25 ms and 10 ms chunks, three chunks
    // (600 rows) run before the clock ends the step.
    do {
        m_pages->measureSome(m_stepRows);
        if (m_wanted >= 0 && m_wanted < m_pages->pageCount())
            break;
    } while (!m_pages->measured() && clock.elapsed() < m_stepMs);
    const bool done = m_pages->measured();
    if (done) {
        m_measureTimer->stop();
        m_cancelButton->setEnabled(m_printing);
        m_progress->hide();
    } else {
        // With mainRows set the total is unknown: a range of 0 to 0 makes the bar show a busy
        // indicator instead of a fraction.
        const int total = m_report->mainRows ? 0 : m_report->main.rowCount();
        m_progress->setRange(0, total);
        m_progress->setValue(std::min(total, m_pages->rowsMeasured()));
        m_progress->show();
    }
    // A wanted page beyond the end is shown once counting ends, where showPage clamps it:
    // lastPage's largest int lands on the last page.
    if (m_wanted >= 0 && (m_wanted < m_pages->pageCount() || done)) {
        const int page = m_wanted;
        m_wanted = -1;
        showPage(page);
    } else if (done || (!hadPages && m_page < m_pages->pageCount())) {
        updateView(); // the first pages to show, or the page numbers final
    } else {
        updateStatus();
    }
    // A print asked for before counting ended runs here, once, now that every page is known.
    if (done && m_printAfterCount) {
        m_printAfterCount = false;
        printReport();
    }
}

void ReportPreviewWindow::cancelMeasuring()
{
    if (m_pages->measured())
        return;
    m_measureTimer->stop();
    m_wanted = -1;
    m_printAfterCount = false;
    m_cancelButton->setEnabled(false);
    m_progress->hide();
    // Nothing can be shown before the widths are known: the preview closes.
    if (m_pages->pageCount() == 0) {
        m_close->click();
        return;
    }
    // Pages counted so far stay browsable; Next and Last stay enabled as the count is unfinished,
    // and asking for an uncounted page resumes counting.
    updateView();
}

void ReportPreviewWindow::lastPage()
{
    if (m_pages->measured()) {
        showPage(pageCount() - 1);
        return;
    }
    // The largest int is never reached, so the measuring loop never stops early for it and the
    // last page is shown when counting ends.
    m_wanted = std::numeric_limits<int>::max();
    resumeMeasuring();
    updateStatus();
}

double ReportPreviewWindow::scale() const
{
    // Percent zooms use the screen's logical dots per inch: at 96 dpi, 100% is 96/72, about 1.33
    // pixels per point, and 50% is about 0.67.
    const double screenPerPoint = logicalDpiX() / 72.0;
    const QString zoom = m_zoom->currentText();
    const QSizeF page = m_pages->pageSizePoints();
    const QSize viewport = m_scroll->viewport()->size();
    if (zoom == u"Page Width")
        return std::max(0.1, (viewport.width() - 24.0) / page.width());
    if (zoom.startsWith(QLatin1String("Whole Page")))
        return std::max(0.1, std::min((viewport.width() - 24.0) / page.width(), (viewport.height() - 24.0) / page.height()));
    QString percent = zoom;
    percent.remove(u'%');
    return screenPerPoint * percent.toDouble() / 100.0;
}

QString ReportPreviewWindow::statusText() const
{
    return m_status->text();
}

void ReportPreviewWindow::showPage(int page)
{
    // A page not counted yet is waited for while the counting goes on.
    if (!m_pages->measured() && page >= pageCount()) {
        m_wanted = page;
        resumeMeasuring();
        updateStatus();
        return;
    }
    // The page is clamped into the counted range; with no pages, max(0, -1) keeps it at 0.
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    updateView();
}

void ReportPreviewWindow::updateView()
{
    m_view->setPage(m_pages.get(), m_page, scale());
    // More pages may exist while counting is unfinished, so Next and Last stay enabled until the
    // end is known.
    const bool more = m_page + 1 < pageCount() || !m_pages->measured();
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(more);
    m_last->setEnabled(more);
    updateStatus();
}

void ReportPreviewWindow::updateStatus(const QString &text)
{
    const bool counting = !m_pages->measured();
    QString pageText = PageNumberText(m_page, pageCount(), counting);
    QString activity = pageText;
    // With no page counted yet the page line is left empty and the status gives the rows measured,
    // grouped by the locale.
    if (counting && m_pages->pageCount() == 0) {
        pageText.clear();
        activity = QStringLiteral("Measuring the report: %L1 rows").arg(m_pages->rowsMeasured());
    } else if (counting && m_measureTimer && m_measureTimer->isActive()) {
        activity = m_wanted >= 0 ? QStringLiteral("Counting the pages to reach the page asked for: %L1 so far").arg(pageCount())
                                 : QStringLiteral("Counting the pages: %L1 so far").arg(pageCount());
    }
    m_status->setText(text.isEmpty() ? activity : text);
    m_pageLine->setText(text.isEmpty() ? pageText : text);
}

bool ReportPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        const QString zoom = m_zoom->currentText();
        // Percentage zooms do not depend on the viewport, so only the fitting zooms are recomputed
        // on resize; the event still goes on to the base class.
        if (zoom == u"Page Width" || zoom.startsWith(QLatin1String("Whole Page")))
            updateView();
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPreviewWindow::saveToFile()
{
    // The exports take the whole report: it is laid out for them alone.
    const ReportBody body = BuildReportBody(*m_report);
    const PagedReport pages = PagedReport::layOut(body);
    ExportReportDialog dialog(*m_report, body, pages, m_hostNumber, this);
    RunDialog(dialog);
}

void ReportPreviewWindow::printReport()
{
    // Printing takes every page: the counting finishes first.
    if (!m_pages->measured()) {
        m_printAfterCount = true;
        resumeMeasuring();
        return;
    }
    // A second print while one runs, or a printer choice turned down, does nothing.
    if (m_printing || !ChooseReportPrinter(this))
        return;
    m_printing = true;
    m_cancel = false;
    m_cancelButton->setEnabled(true);
    m_print->setEnabled(false);
    int printed = 0;
    // The callback runs for each page: it updates the status, lets events through so Cancel and
    // closing can run during the loop, and returns m_cancel to stop it.
    const bool ok = PaintOnDevice(*m_pages, ReportPrinter(), 0, -1, [this, &printed] {
        updateStatus(QStringLiteral("Printing page %1 of %2").arg(++printed).arg(pageCount()));
        QApplication::processEvents();
        return m_cancel;
    });
    m_printing = false;
    m_cancelButton->setEnabled(false);
    m_print->setEnabled(true);
    updateStatus();
    // A close held back by closeEvent during printing happens now that the loop has ended; no
    // error message is shown then.
    if (m_closeAfterPrint) {
        close();
        return;
    }
    // A failure after Cancel is expected, so only an uncancelled failure is reported.
    if (!ok && !m_cancel)
        DialogPrompter(this).message(QStringLiteral("The report could not be printed on %1.").arg(ReportPrinter().printerName()),
                                     MessageKind::Error);
}

void ReportPreviewWindow::cancelPrint()
{
    m_cancel = true;
    // The flag stops the loop at its next page; an active printer also has its print run aborted.
    if (ReportPrinter().printerState() == QPrinter::Active)
        ReportPrinter().abort();
}

void ReportPreviewWindow::closeEvent(QCloseEvent *event)
{
    // A print in progress is cancelled before the report host goes.
    // The window closes once the printing loop has stopped, so the host outlives the print.
    if (m_printing) {
        cancelPrint();
        m_closeAfterPrint = true;
        event->ignore();
        return;
    }
    // The counting stops with the window: the report and its sources go when it is deleted.
    m_measureTimer->stop();
    event->accept();
}

} // namespace fx::ui
