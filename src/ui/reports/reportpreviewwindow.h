#pragma once

#include "reports/renderer.h"
#include "reports/reportrunner.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QScrollArea;
class QToolButton;

namespace fx::ui {

class PageView;

// "Report": the preview of one report run, a document window of the main window. It keeps
// the report host (the prepared report) until it closes, and lays out the page it shows when
// it is shown. The pages are counted in short steps on the window's own timer, so the window
// answers meanwhile: the pages counted so far can be read, a page not counted yet is waited
// for with progress, and Cancel stops the counting.
class ReportPreviewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPreviewWindow(std::shared_ptr<PreparedReport> report, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    const PreparedReport &report() const { return *m_report; }
    const PagedLayout &pages() const { return *m_pages; }
    int hostNumber() const { return m_hostNumber; }

    int currentPage() const { return m_page; }
    int pageCount() const { return m_pages->pageCount(); }
    // Whether every page is counted.
    bool measured() const { return m_pages->measured(); }
    QComboBox *zoomList() const { return m_zoom; }
    // Pixels of the screen per point of the page at the current zoom.
    double scale() const;
    QString statusText() const;
    bool isPrinting() const { return m_printing; }

    // The zoom entries: "200%" .. "25%", "Page Width", "Whole Page ".
    static QStringList zoomEntries();
    // How long one step of the counting runs (at least one call of `rows` rows), for windows
    // made after.
    static void setMeasuringStep(int milliseconds, int rows);

public slots:
    void showPage(int page);
    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage();
    void saveToFile();
    void printReport();
    void cancelPrint();
    // Stops the counting of the pages; a page not counted yet counts again.
    void cancelMeasuring();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateView();
    void updateStatus(const QString &text = QString());
    // One step of the counting: as many rows as a short while allows.
    void measureStep();
    void resumeMeasuring();

    std::shared_ptr<PreparedReport> m_report;
    // The pages are laid out as they are shown: a long report is never laid out whole.
    std::unique_ptr<ReportBodySource> m_source;
    // The counting reads its own source while pages are shown from m_source; a streamed
    // report has one reader, so it is counted whole before a page shows.
    std::unique_ptr<ReportBodySource> m_measureSource;
    std::unique_ptr<PagedLayout> m_pages;
    QTimer *m_measureTimer = nullptr;
    int m_wanted = -1;          // the page waited for while counting
    bool m_printAfterCount = false;
    int m_hostNumber = 0;
    int m_stepMs = 25;
    int m_stepRows = 200;
    int m_page = 0;
    bool m_printing = false;
    bool m_cancel = false;
    bool m_closeAfterPrint = false;

    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QComboBox *m_zoom = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_pageLine = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace fx::ui
