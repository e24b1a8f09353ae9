/*
 * Builds the "To Do List" window, in which the current tab picks the kind of item shown. Each
 * change of tab relabels the sort and search boxes, retitles the model's headers and reloads the
 * rows. refresh pulls the rows for the current kind, date range and sort order from the database,
 * and keeps the selected record by its key where it can. Typing in the look-for box jumps to the
 * first row whose ID or name begins with the typed text. Edit, a double click, a click on the
 * arrow, or the list keys turn the current row into a request to open its asset page or policy.
 */
#include "ui/register/todowindow.h"

#include "store/assetfile.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/recordlistwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::ui {
namespace {

QStringList sortCaptions(ToDoKind kind)
{
    if (kind == ToDoKind::InsuranceExpiry)
        return {QStringLiteral("Policy Number"), QStringLiteral("Policy Name"), QStringLiteral("Expiry Date")};
    return {QStringLiteral("Asset ID"), QStringLiteral("Name"), QStringLiteral("Due Date")};
}

// The look-up in the constructor treats index 1 as the Name column and any other index as the ID
// column.
QStringList searchCaptions(ToDoKind kind)
{
    if (kind == ToDoKind::InsuranceExpiry)
        return {QStringLiteral("Policy Number"), QStringLiteral("Policy Name")};
    return {QStringLiteral("Asset ID"), QStringLiteral("Name")};
}

// Blocking signals stops clear and addItems from firing currentIndexChanged, which would run
// refresh midway; the caller refreshes once afterwards. The clamp keeps a carried-over index in
// range, e.g. index 2 with two items becomes 1.
void refill(QComboBox *box, const QStringList &items, int index)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(std::clamp(index, 0, int(items.size()) - 1));
}

} // namespace

// Six empty captions only fix the column count at six; headerData supplies the real headings for
// the kind.
ToDoModel::ToDoModel(QObject *parent) : RowListModel(QStringList(6, QString()), parent) {}

void ToDoModel::setKind(ToDoKind kind)
{
    m_kind = kind;
    // Every heading depends on the kind, so all six sections, 0 to 5, are reported as changed.
    emit headerDataChanged(Qt::Horizontal, 0, 5);
}

QVariant ToDoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0 is the unlabelled arrow column, and section n shows heading n-1 of the kind.
    // value() gives an empty text past the end of the list.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QString() : ToDoHeadings(m_kind).value(section - 1);
    return {};
}

QString ToDoModel::cell(const ToDoRow &row, int column) const
{
    // Column 5 and any higher column fall to default and show the detail.
    switch (column) {
    case 0:
        return ListArrow();
    case 1:
        return ToDoDisplayId(row);
    case 2:
        return row.name;
    case 3:
        return row.due.toString();
    case 4:
        return row.party;
    default:
        return row.detail;
    }
}

ToDoListWindow::ToDoListWindow(AssetFile &file, Prompter &prompter, bool insuranceMode, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("To Do List"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabKinds"));
    m_tabs->addTab(ToDoTabCaption(ToDoKind::ServiceDue));
    m_tabs->addTab(ToDoTabCaption(ToDoKind::WarrantyDue));
    // Without insurance mode there are two tabs. Wherever an index becomes a kind, it is clamped
    // to count-1, and tab index equals kind value because the tabs are added in kind order.
    if (insuranceMode)
        m_tabs->addTab(ToDoTabCaption(ToDoKind::InsuranceExpiry));
    m_tabs->setDrawBase(false);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNote"));

    m_from = MakeDayBox(this, "txtFrom");
    m_to = MakeDayBox(this, "txtTo");
    const ListSearchControls search = MakeListSearchControls(this);
    m_sortBy = search.sortBy;
    m_searchIn = search.searchIn;
    TypeAheadEdit *lookFor = search.lookFor;
    m_lookFor = lookFor;

    m_model = new ToDoModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    ConfigureRecordGrid(m_view);
    m_view->setModel(m_model);
    m_view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // Column 0 holds only the arrow and is fixed at 24 pixels.
    m_view->setColumnWidth(0, 24);
    m_view->setColumnWidth(1, 110);
    m_view->setColumnWidth(2, 260);
    m_view->setColumnWidth(3, 100);
    m_view->setColumnWidth(4, 200);

    QPushButton *edit = MakeButton(this, "cmdEdit", QStringLiteral("&Edit"));
    QPushButton *print = MakeButton(this, "cmdPrint", QStringLiteral("&Print"));
    QPushButton *preview = MakeButton(this, "cmdPreview", QStringLiteral("P&review"));
    QPushButton *help = MakeButton(this, "cmdHelp", QStringLiteral("&Help"));
    QPushButton *close = MakeButton(this, "cmdClose", QStringLiteral("Cl&ose"));

    auto *range = new QHBoxLayout;
    AddLabelledField(range, QStringLiteral("&From:"), m_from);
    AddLabelledField(range, QStringLiteral("&To:"), m_to);
    AddListSearchControls(range, search, QStringLiteral("&Sort by:"), 16);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_note);
    layout->addLayout(range);
    layout->addWidget(m_view, 1);
    layout->addLayout(MakeButtonRow({edit, print, preview}, {help, close}));
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_sortBy);
    setTabOrder(m_lookFor, m_view);

    // Scans the rows in model order and selects the first whose cell starts with the typed text,
    // ignoring case. It returns that cell's full text, or an empty text when nothing matches.
    lookFor->setLookUp([this](const QString &typed) {
        const int column = m_searchIn->currentIndex() == 1 ? 2 : 1;
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const QString text = m_model->index(r, column).data().toString();
            if (text.startsWith(typed, Qt::CaseInsensitive)) {
                selectRow(r);
                return text;
            }
        }
        return QString();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, &ToDoListWindow::kindChanged);
    connect(m_from, &QLineEdit::editingFinished, this, &ToDoListWindow::refresh);
    connect(m_to, &QLineEdit::editingFinished, this, &ToDoListWindow::refresh);
    connect(m_sortBy, &QComboBox::currentIndexChanged, this, &ToDoListWindow::refresh);
    connect(m_view, &QTableView::doubleClicked, this, [this] { editCurrent(); });
    // A single click only selects a row; a click in the arrow column also opens it.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            editCurrent();
    });
    connect(edit, &QPushButton::clicked, this, &ToDoListWindow::editCurrent);
    // The report gets the tab's title and the dates as they stand in the fields now, even if they
    // have not been refreshed yet.
    const auto report = [this](bool preview) {
        emit reportRequested(ToDoReportTitle(kind()), preview, m_from->value(), m_to->value());
    };
    connect(print, &QPushButton::clicked, this, [report] { report(false); });
    connect(preview, &QPushButton::clicked, this, [report] { report(true); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &ToDoListWindow::closeView);
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(900, 480);
    // The tabs were added before currentChanged was connected, so this explicit call is what first
    // fills the note, the boxes, the headings and the rows.
    kindChanged();
}

void ToDoListWindow::setArgument(const QVariant &argument)
{
    // An invalid argument keeps the current tab. A valid one is clamped, e.g. 2 without insurance
    // mode becomes 1. Changing the tab fires kindChanged, which refreshes as well, so refresh can
    // run twice here.
    if (argument.isValid())
        setKind(ToDoKind(std::clamp(argument.toInt(), 0, m_tabs->count() - 1)));
    refresh();
}

ToDoKind ToDoListWindow::kind() const
{
    // currentIndex is -1 when no tab is current, and max turns that into the first kind.
    return ToDoKind(std::max(m_tabs->currentIndex(), 0));
}

void ToDoListWindow::setKind(ToDoKind kind)
{
    m_tabs->setCurrentIndex(std::clamp(int(kind), 0, m_tabs->count() - 1));
}

QString ToDoListWindow::note() const
{
    return m_note->text();
}

void ToDoListWindow::kindChanged()
{
    const ToDoKind k = kind();
    m_note->setText(ToDoNote(k));
    // A tab opens sorted by its due date.
    refill(m_sortBy, sortCaptions(k), int(ToDoSort::DueDate));
    // The search-in choice carries over because both caption lists have the same order. The typed
    // text is cleared because it matched the old tab's rows.
    refill(m_searchIn, searchCaptions(k), m_searchIn->currentIndex());
    m_model->setKind(k);
    m_lookFor->clear();
    refresh();
}

void ToDoListWindow::refresh()
{
    // The key of the current record is taken before setRows, so the same record stays selected
    // after reloading. If it is gone, or nothing was selected, the first row is selected instead.
    const ToDoRow *current = m_model->rowAt(m_view->currentIndex().row());
    const std::int64_t keep = current ? current->key : 0;
    m_model->setRows(LoadToDoList(m_file.db(), kind(), m_from->value(), m_to->value(), ToDoSort(m_sortBy->currentIndex())));
    const int row = m_model->rowOf(keep);
    selectRow(row >= 0 ? row : 0);
}

void ToDoListWindow::selectRow(int row)
{
    // Out-of-range rows are ignored, e.g. row 0 on an empty list. Selection lands on column 1
    // rather than on the arrow column.
    if (row >= 0 && row < m_model->rowCount())
        m_view->setCurrentIndex(m_model->index(row, 1));
}

void ToDoListWindow::editCurrent()
{
    const ToDoRow *r = m_model->rowAt(m_view->currentIndex().row());
    if (!r)
        return;
    // Switches on the row's own kind. Page 3 opens the asset on "Service Details" and page 2 opens
    // it on "Asset Details".
    switch (r->kind) {
    case ToDoKind::ServiceDue:
        emit openAssetRequested(r->key, 3);
        break;
    case ToDoKind::WarrantyDue:
        emit openAssetRequested(r->key, 2);
        break;
    case ToDoKind::InsuranceExpiry:
        emit openPolicyRequested(r->key);
        break;
    }
}

void ToDoListWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that the shared list handler does not consume go on to the base class.
    if (!HandleListKeys(event, *this, m_view, [this] { editCurrent(); }))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
