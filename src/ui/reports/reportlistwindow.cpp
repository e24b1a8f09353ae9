/*
 * Lists the catalogue's reports on one tab per report type and turns button clicks into actions on
 * the selected report. The constructor builds, for each type in ReportTypes order, a page whose
 * stacked layout shows either a grid of the entries that apply to the open file or a label. The
 * tab index, the grid's index in m_grids and the type's position in ReportTypes therefore stay
 * equal, which grid() and titlesOnTab rely on. Selection changes run refreshButtons, which looks
 * the title up in the catalogue; every button and a double-click go through act, which hands the
 * selected title to onAction.
 */
#include "ui/reports/reportlistwindow.h"

#include "reports/reportavailability.h"
#include "store/openfilestate.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/help.h"
#include "ui/reports/exportexceldialog.h"
#include "ui/reports/reportsdesktop.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {

bool ReportListWindow::poolsTabAvailable(const OpenFileState &state)
{
    return PoolsFor(state).any();
}

bool ReportListWindow::appliesTo(const ReportEntry &entry, const OpenFileState &state)
{
    return ReportApplies(entry, state);
}

ReportListWindow::ReportListWindow(const ReportCatalogue &catalogue, const OpenFileState &state, QWidget *parent)
    : DocumentView(parent), m_catalogue(catalogue)
{
    setWindowTitle(QStringLiteral("Reports"));
    setObjectName(QStringLiteral("Reports"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs, 1);
    for (const QString &type : ReportTypes()) {
        auto *page = new QWidget(m_tabs);
        auto *stack = new QStackedLayout(page);
        // Column 2 is hidden and holds the entry's position in the catalogue's list, e.g. "7" for
        // the eighth entry; the visible columns are the title and the type with " Report" added.
        auto *grid = new QTableWidget(0, 3, page);
        grid->setHorizontalHeaderLabels({QStringLiteral("Report"), QStringLiteral("Type"), QString()});
        grid->setColumnHidden(2, true);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        const QList<ReportEntry> &entries = catalogue.entries();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const ReportEntry &e = entries[i];
            // Rows keep catalogue order; an entry of another type, or one that does not apply to
            // this file, is skipped.
            if (e.type != type || !appliesTo(e, state))
                continue;
            const int row = grid->rowCount();
            grid->insertRow(row);
            grid->setItem(row, 0, new QTableWidgetItem(e.title));
            grid->setItem(row, 1, new QTableWidgetItem(e.type + QStringLiteral(" Report")));
            grid->setItem(row, 2, new QTableWidgetItem(QString::number(i)));
        }
        auto *none = new QLabel(QStringLiteral("No reports of this kind apply to this file."), page);
        none->setAlignment(Qt::AlignCenter);
        stack->addWidget(grid);
        stack->addWidget(none);
        // When no report of a tab applies, the grid is hidden.
        stack->setCurrentIndex(grid->rowCount() > 0 ? 0 : 1);
        const int tab = m_tabs->addTab(page, type);
        // The Pools tab is added but disabled when the file has no pool, so tab indexes keep
        // matching m_grids, and setArgument cannot switch to it.
        if (type == u"Pools")
            m_tabs->setTabEnabled(tab, poolsTabAvailable(state));
        m_grids << grid;
        connect(grid, &QTableWidget::itemSelectionChanged, this, &ReportListWindow::refreshButtons);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { act(Action::Filters); });
    }
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_description);
    auto *buttons = new QHBoxLayout;
    m_display = new QPushButton(QStringLiteral("&Display"), this);
    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_excel = new QPushButton(QStringLiteral("E&xcel"), this);
    m_filters = new QPushButton(QStringLiteral("&Filters"), this);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch(1);
    for (QPushButton *b : {m_display, m_print, m_excel, m_filters, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_display, &QPushButton::clicked, this, [this] { act(Action::Display); });
    connect(m_print, &QPushButton::clicked, this, [this] { act(Action::Print); });
    connect(m_excel, &QPushButton::clicked, this, [this] { act(Action::Excel); });
    connect(m_filters, &QPushButton::clicked, this, [this] { act(Action::Filters); });
    connect(close, &QPushButton::clicked, this, &DocumentView::closeView);
    connect(m_tabs, &QTabWidget::currentChanged, this, &ReportListWindow::refreshButtons);

    // Display, Print and Excel all call RunDesktopReport with different flags; Excel first sets
    // the extract name from the title, so "Asset Register" gives "Asset Register.xlsx".
    onAction = [](Action action, const QString &title) {
        switch (action) {
        case Action::Display:
            RunDesktopReport(title, true, false, false, true);
            break;
        case Action::Print:
            RunDesktopReport(title, false, false, false, true);
            break;
        case Action::Excel:
            LastExtractName() = title + QStringLiteral(".xlsx");
            RunDesktopReport(title, false, true, false, true);
            break;
        case Action::Filters:
            ShowReportFilters(title);
            break;
        }
    };
    // Run once so the buttons start greyed and the description empty, as nothing is selected yet.
    refreshButtons();
    resize(640, 480);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] {
        DialogPrompter prompter(this);
        OpenHelp(prompter, HelpTopic::ReportList);
    });
}

QTableWidget *ReportListWindow::grid(int tab) const
{
    // QList::value gives nullptr for an index out of range, so an unknown type (index -1 in
    // titlesOnTab) yields an empty title list.
    return m_grids.value(tab);
}

QStringList ReportListWindow::titlesOnTab(const QString &type) const
{
    QStringList titles;
    const int tab = int(ReportTypes().indexOf(type));
    if (QTableWidget *g = grid(tab)) {
        for (int r = 0; r < g->rowCount(); ++r)
            titles << g->item(r, 0)->text();
    }
    return titles;
}

QString ReportListWindow::selectedTitle() const
{
    QTableWidget *g = grid(m_tabs->currentIndex());
    // The current row can outlive the selection, so an empty selection also counts as nothing
    // chosen and gives an empty title.
    if (!g || g->currentRow() < 0 || g->selectedItems().isEmpty())
        return QString();
    return g->item(g->currentRow(), 0)->text();
}

bool ReportListWindow::selectReport(const QString &title)
{
    // Tabs are searched in order and the first row with the title wins; the tab is switched first
    // because selectedTitle reads the grid of the current tab.
    for (int t = 0; t < m_grids.size(); ++t) {
        QTableWidget *g = m_grids[t];
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->item(r, 0)->text() == title) {
                m_tabs->setCurrentIndex(t);
                g->selectRow(r);
                refreshButtons();
                return true;
            }
        }
    }
    return false;
}

void ReportListWindow::refreshButtons()
{
    const QString title = selectedTitle();
    // An empty title skips the look-up; a title the catalogue does not find also leaves every
    // report button greyed and the description empty.
    const ReportEntry *e = title.isEmpty() ? nullptr : m_catalogue.find(title);
    m_description->setText(e ? e->description : QString());
    m_display->setEnabled(e);
    m_print->setEnabled(e);
    // The buttons stay where they are and are greyed when they do not apply, so a click meant
    // for one never lands on another that moved into its place.
    m_filters->setEnabled(e && e->asksAnyPrompt());
    m_excel->setEnabled(e);
}

void ReportListWindow::act(Action action)
{
    const QString title = selectedTitle();
    // Nothing happens with no selection or when onAction has been cleared.
    if (title.isEmpty() || !onAction)
        return;
    onAction(action, title);
}

void ReportListWindow::setArgument(const QVariant &argument)
{
    const QString type = argument.toString();
    // Tabs are matched by their text, which is the report type; a disabled tab or an unknown type
    // leaves the current tab as it is.
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        if (m_tabs->tabText(tab) == type && m_tabs->isTabEnabled(tab)) {
            m_tabs->setCurrentIndex(tab);
            return;
        }
    }
}

} // namespace fx::ui
