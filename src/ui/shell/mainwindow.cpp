#include "ui/shell/mainwindow.h"

#include "store/assetfile.h"
#include "ui/common/dialogprompter.h"
#include "ui/reports/reportsdesktop.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

namespace fx::ui {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Korv Fixarium Pro"));
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);

    m_yearPanel = new QLabel(this);
    m_filePanel = new QLabel(this);
    m_thirdPanel = new QLabel(this);
    m_yearPanel->setMinimumWidth(150);
    m_filePanel->setMinimumWidth(300);
    m_thirdPanel->setMinimumWidth(50);
    statusBar()->addWidget(m_yearPanel);
    statusBar()->addWidget(m_filePanel);
    statusBar()->addWidget(m_thirdPanel, 1);
    resize(1280, 800);

    m_reportsMenu = menuBar()->addMenu(QStringLiteral("&Reports"));
    connect(m_reportsMenu->addAction(QStringLiteral("&Index to Reports")), &QAction::triggered, this,
            [] { OpenReportListWindow(); });
    m_reportsMenu->addSeparator();
    BuildReportsMenu(m_reportsMenu);
    ReportEnvironment reports = CurrentReportEnvironment();
    reports.mainWindow = this;
    reports.documentArea = m_mdi;
    reports.currentFile = [this] { return m_file.get(); };
    SetReportEnvironment(reports);
}

MainWindow::~MainWindow() = default;

bool MainWindow::openAssetFile(const QString &path)
{
    DialogPrompter prompter(this);
    auto file = OpenAssetFile(path, prompter);
    if (!file)
        return false;
    m_file = std::move(file);
    refreshStatusBar();
    ResetReportAnswersFor(*m_file);
    UpdateReportsMenu(m_reportsMenu, m_file->state(), prompter);
    return true;
}

void MainWindow::refreshStatusBar()
{
    m_yearPanel->setText(m_file ? m_file->financialYearStatus() : QString());
    m_filePanel->setText(m_file ? m_file->assetFileStatus() : QString());
}

} // namespace fx::ui
