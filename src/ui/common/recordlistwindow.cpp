/*
 * Provides a document window that lists records in a read-only grid with single-row selection,
 * above a row of command buttons. Buttons, clicks and keys all lead to newRecord, editRecord,
 * deleteRecord, cellClicked and cellSpace; the last two do nothing here. Header widgets, such as a
 * look-for field, go above the grid and stay ahead of it in the tab chain. Print and Preview emit
 * reportRequested with the report title and whether to preview.
 */
#include "ui/common/recordlistwindow.h"

#include "store/assetfile.h"
#include "ui/common/fields.h"
#include "ui/common/gridcolumns.h"
#include "ui/common/help.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::ui {

QString ListArrow()
{
    return QStringLiteral("\u25B6");
}

// Sets whole-row single selection, no in-place editing and no row header; the last column takes
// the leftover width before the shared column fitting runs.
void ConfigureRecordGrid(QTableView *view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    SetUpGridColumns(view);
}

bool HandleListKeys(QKeyEvent *event, DocumentView &view, const QAbstractItemView *grid, const std::function<void()> &open)
{
    // Only plain or keypad keys count, so Ctrl+Return or Shift+Escape pass through. Escape always
    // closes the view, while Return or Enter opens the record only when the grid itself has the
    // focus.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_Escape) {
        view.closeView();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && grid->hasFocus()) {
        open();
        return true;
    }
    return false;
}

RecordListWindow::RecordListWindow(AssetFile &file, Prompter &prompter, const QString &caption,
                                   const QString &reportTitle, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_reportTitle(reportTitle)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    m_panel = new QLabel(this);
    m_panel->setWordWrap(true);
    m_panel->hide();
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    ConfigureRecordGrid(m_view);
    m_view->installEventFilter(this);

    auto makeButton = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_new = makeButton(QStringLiteral("cmdNew"), QStringLiteral("&New"));
    m_edit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    m_delete = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    QPushButton *print = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    QPushButton *preview = makeButton(QStringLiteral("cmdPreview"), QStringLiteral("P&review"));
    QPushButton *close = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
    QPushButton *help = makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    // Delete is enabled only when the open file's rights allow deleting; the Delete key checks
    // this same enabled state.
    m_delete->setEnabled(file.state().Rights.CanDelete);
    // A list without a catalogue report prints nothing.
    print->setVisible(!reportTitle.isEmpty());
    preview->setVisible(!reportTitle.isEmpty());

    connect(m_new, &QPushButton::clicked, this, [this] { newRecord(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { editRecord(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteRecord(); });
    connect(print, &QPushButton::clicked, this, [this] { emit reportRequested(m_reportTitle, false); });
    connect(preview, &QPushButton::clicked, this, [this] { emit reportRequested(m_reportTitle, true); });
    connect(close, &QPushButton::clicked, this, &RecordListWindow::closeWindow);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(windowTitle()); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &) { editRecord(); });
    // Column 0 is the narrow fixed column from setModel, and clicking it edits the row; clicking
    // row 3, column 2 calls cellClicked(3, 2) instead.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            editRecord();
        else
            cellClicked(index.row(), index.column());
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_delete, print, preview})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_panel);
    m_layout->addWidget(m_view, 1);
    m_layout->addLayout(buttons);

    // Order: the grid, the buttons in layout order, then Help and Close. The list is kept so the
    // chain can be laid again after header widgets are inserted ahead of the grid.
    m_tabChain = {m_view, m_new, m_edit, m_delete, print, preview, help, close};
    chainGridAndButtons();
    m_view->setFocus();
}

void RecordListWindow::chainGridAndButtons()
{
    // Each call links one widget to the next, so n widgets need n-1 calls.
    for (qsizetype i = 0; i + 1 < m_tabChain.size(); ++i)
        setTabOrder(m_tabChain[i], m_tabChain[i + 1]);
}

void RecordListWindow::setModel(QAbstractItemModel *model)
{
    m_view->setModel(model);
    // Set after setModel, once the header has a section for each of the model's columns; column 0
    // is held at 24 pixels.
    m_view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_view->setColumnWidth(0, 24);
}

void RecordListWindow::setColumnWidths(int first, std::initializer_list<int> widths)
{
    // Widths go to consecutive columns; e.g. first 1 with {80, 120} sets column 1 to 80 and column
    // 2 to 120.
    for (int width : widths)
        m_view->setColumnWidth(first++, width);
}

void RecordListWindow::setHelpTopic(HelpTopic topic)
{
    // Answers the helpRequested signal that the Help button emits with the window title.
    connect(this, &RecordListWindow::helpRequested, this, [this, topic] { OpenHelp(m_prompter, topic); });
}

void RecordListWindow::setPanelText(const QString &text)
{
    m_panel->setText(text);
    m_panel->setVisible(!text.isEmpty());
}

void RecordListWindow::addHeaderWidget(QWidget *widget)
{
    // Each widget goes just above the grid, so several header widgets stack from top to bottom in
    // the order they were added.
    m_layout->insertWidget(m_layout->indexOf(m_view), widget);
    // Tab reaches it before the grid below it, and the grid before the buttons.
    setTabOrder(widget, m_view);
    // setTabOrder(widget, m_view) can move the grid within the chain, so the links from the grid
    // to the buttons are laid again.
    chainGridAndButtons();
}

QLineEdit *RecordListWindow::addLookFor(const QString &label, int column)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, row);
    auto *edit = new TypeAheadEdit(row);
    edit->setObjectName(QStringLiteral("txtLookFor"));
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit, 1);
    addHeaderWidget(row);
    // Tab must leave from the edit itself, not its row container, to reach the grid.
    setTabOrder(edit, m_view);
    edit->setLookUp([this, column](const QString &typed) {
        const QAbstractItemModel *model = m_view->model();
        // Matches the first row whose text in `column` starts with what was typed, ignoring case.
        // It selects that row and returns its full text; with no match it returns a null QString.
        for (int r = 0; model && r < model->rowCount(); ++r) {
            const QString text = model->index(r, column).data().toString();
            if (text.startsWith(typed, Qt::CaseInsensitive)) {
                selectRow(r);
                return text;
            }
        }
        return QString();
    });
    return edit;
}

void RecordListWindow::selectRow(int row)
{
    if (!m_view->model() || row < 0 || row >= m_view->model()->rowCount())
        return;
    // Keeps the current column while moving rows; with no current cell it uses column 1, past the
    // fixed column 0.
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 1;
    m_view->setCurrentIndex(m_view->model()->index(row, column));
}

void RecordListWindow::selectKept(int foundRow, int previousRow)
{
    const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
    // Without a found row it falls back to the previous row kept in range: previous 9 with 5 rows
    // selects row 4. An empty model gives -1, which selectRow ignores.
    selectRow(foundRow >= 0 ? foundRow : std::min(std::max(previousRow, 0), rows - 1));
}

int RecordListWindow::currentRow() const
{
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void RecordListWindow::closeWindow()
{
    closeView();
}

void RecordListWindow::cellClicked(int, int) {}

void RecordListWindow::cellSpace(int, int) {}

void RecordListWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape from anywhere in the window (keys the children leave unhandled come here).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeWindow();
        return;
    }
    DocumentView::keyPressEvent(event);
}

bool RecordListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Return, Enter, Delete and Space in the grid are always consumed, with any modifiers, even
    // when nothing happens (Delete while disabled, Space with no current cell). The view's own
    // handling of these keys therefore never runs.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_view->currentIndex();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editRecord();
            return true;
        case Qt::Key_Delete:
            if (m_delete->isEnabled())
                deleteRecord();
            return true;
        case Qt::Key_Space:
            if (current.isValid())
                cellSpace(current.row(), current.column());
            return true;
        default:
            break;
        }
    }
    return DocumentView::eventFilter(watched, event);
}

} // namespace fx::ui
