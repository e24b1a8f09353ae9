#pragma once

#include "reports/renderer.h"
#include "reports/reportrunner.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace fx::ui {

class PageView;

// "Report": the preview of one report run, a document window of the main window. It keeps
// the report host (the prepared report) until it closes, and lays out the page it shows when
// it is shown.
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
    QComboBox *zoomList() const { return m_zoom; }
    // Pixels of the screen per point of the page at the current zoom.
    double scale() const;
    QString statusText() const;
    bool isPrinting() const { return m_printing; }

    // The zoom entries: "200%" .. "25%", "Page Width", "Whole Page ".
    static QStringList zoomEntries();

public slots:
    void showPage(int page);
    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void saveToFile();
    void printReport();
    void cancelPrint();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateView();
    void updateStatus(const QString &text = QString());

    std::shared_ptr<PreparedReport> m_report;
    // The pages are laid out as they are shown: a long report is never laid out whole.
    std::unique_ptr<ReportBodySource> m_source;
    std::unique_ptr<PagedLayout> m_pages;
    int m_hostNumber = 0;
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
};

} // namespace fx::ui
