/*
 * Shows the asset register as a grid with search, sort, display, selection and filter controls.
 * AssetListModel serves rows from an AssetListPages reader and picks text, colours and fonts by
 * row kind and display choice; AssetListDelegate adds column separators and italics for selected
 * disposed rows. The window turns each control into a field of its AssetListViewOptions. requery()
 * reads the pages again behind a progress window only when the assembled statement differs;
 * otherwise it just restyles the same rows. refresh() first tries to place the rows reported by
 * the change watch, falling back to a full read, and every read puts the cursor back on the asset
 * it was on.
 */
#include "ui/register/assetlistwindow.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "store/statementprogress.h"
#include "usecases/actionguard.h"
#include "ui/common/help.h"
#include "ui/common/recordlistwindow.h"
#include "usecases/registeractions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

constexpr HelpTopic kHelpTopic = HelpTopic::AssetList;
// The most rows of the list a change may touch and still be placed row by row (an asset's save
// touches a few dozen at most; a depreciation run touches them all).
constexpr std::size_t kMostPlacedRows = 1024;
// Grey marks disposed rows and silver draws the column separators. Green and maroon colour the
// value column in Book and Tax display, and the last two shade group and card branch rows.
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kGroupBackground(0xE5, 0xE5, 0xE5);
const QColor kCardBackground(0xC6, 0xFF, 0xFF);

// The headers view swaps the value columns for In Use, renames the ID column, drops bold branch
// rows and disables printing.
bool isHeadersView(const AssetListViewOptions &o)
{
    return !IsGroupingSort(o.sort) && o.filter == AssetListFilter::Headers;
}

// Branch rows other than Group and Header rows get the card background.
bool isCardRow(const AssetListRow &r)
{
    return r.isBranch() && r.type != QLatin1String("Group") && r.type != QLatin1String("Header");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Model

AssetListModel::AssetListModel(QObject *parent) : QAbstractTableModel(parent) {}

// A full reset, since the whole row set is replaced. The model's options are taken from the pages,
// so they describe the statement that read these rows.
void AssetListModel::setPages(AssetListPages pages, const QString &moneyFormat)
{
    beginResetModel();
    m_pages = std::move(pages);
    m_options = m_pages.options();
    m_moneyFormat = moneyFormat;
    endResetModel();
}

bool AssetListModel::placeChanged(const QSet<std::int64_t> &rows)
{
    // Qt needs every beginResetModel matched by endResetModel, so an exception from placing still
    // ends the reset before it is rethrown to the caller.
    beginResetModel();
    bool placed = false;
    try {
        placed = m_pages.placeChanged(rows);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
    return placed;
}

// The rows are the same, so there is no reset: every cell and the header captions are announced as
// changed, so colours, value text and captions follow the new options. The row check avoids an
// index range ending at row -1.
void AssetListModel::setOptions(const AssetListViewOptions &options)
{
    m_options = options;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

std::optional<AssetListRow> AssetListModel::rowAt(int row) const
{
    // While the file is inside a long reading (its progress window lets this window repaint),
    // only the rows already read are shown.
    if (!m_pages.canRead())
        return m_pages.keptRow(row);
    try {
        return m_pages.row(row);
    } catch (const DbError &) {
        // A row that cannot be read shows empty; the next refresh reads the view again.
        return std::nullopt;
    }
}

int AssetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_pages.size();
}

int AssetListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AssetListModel::data(const QModelIndex &index, int role) const
{
    const std::optional<AssetListRow> r = rowAt(index.row());
    if (!r)
        return {};
    const int column = index.column();
    // Only detail rows count as disposed, when sold or written off. Their text goes grey, and the
    // delegate reads DisposedRole.
    const bool disposed = r->isDetail() && (r->sold || r->writtenOff);
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Arrow:
            return AssetListRowOpens(*r) ? ListArrow() : QString();
        case Id:
            return AssetListRowId(*r);
        case Description:
            return AssetListIndentedDescription(*r, m_options);
        case Type:
            return r->type;
        case Acquired:
            return r->isDetail() && !r->acquired.isNull() ? r->acquired.toString() : QString();
        case Cost:
            return r->isDetail() ? FormatMoney(r->cost, m_moneyFormat) : QString();
        case Owdv:
            return AssetListOwdvText(*r, m_options.display, m_moneyFormat);
        case InUse:
            // In Use shows both as text and as a check box, set when the row has a parent
            // (parentSeq above 0).
            return r->parentSeq > 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        }
        return {};
    case Qt::CheckStateRole:
        if (column == InUse)
            return r->parentSeq > 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (column == Cost || column == Owdv)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        if (column == Arrow)
            return QColor(Qt::black);
        // Value column text is green in Book display and maroon otherwise. Disposed rows grey the
        // columns before it, apart from the arrow, which returned black above.
        if (column == Owdv && r->isDetail())
            return m_options.display == AssetListDisplay::Book ? kGreen : kMaroon;
        if (disposed && column < Owdv)
            return kGrey;
        return {};
    case Qt::BackgroundRole:
        if (column == Arrow)
            return QColor(Qt::white);
        if (r->type == QLatin1String("Group") && r->isBranch())
            return kGroupBackground;
        if (isCardRow(*r))
            return kCardBackground;
        return {};
    case Qt::FontRole:
        if (r->isBranch() && !isHeadersView(m_options)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case DisposedRole:
        return disposed;
    default:
        return {};
    }
}

QVariant AssetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const bool headers = isHeadersView(m_options);
    switch (section) {
    case Id:
        return headers ? QStringLiteral("Header ID") : QStringLiteral("Asset ID");
    case Description:
        return QStringLiteral("Description");
    case Type:
        return QStringLiteral("Type");
    case Acquired:
        return QStringLiteral("Acquired");
    case Cost:
        return QStringLiteral("Cost");
    case Owdv:
        return m_options.display == AssetListDisplay::Book ? QStringLiteral("OWDV") : QStringLiteral("OAV");
    case InUse:
        return QStringLiteral("In Use");
    default:
        return QString();
    }
}

void AssetListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Selection is read before the arrow column clears it, so the separator still turns white on a
    // selected row.
    const bool selected = opt.state & QStyle::State_Selected;
    if (index.column() == AssetListModel::Arrow) {
        // The arrow column is always black on white.
        opt.state &= ~QStyle::State_Selected;
    } else if (selected && index.data(AssetListModel::DisposedRole).toBool()) {
        // Grey text would vanish on the selection colour: a selected disposed row keeps the
        // selection's own text colour and shows in italics instead.
        opt.font.setItalic(true);
    }
    QStyledItemDelegate::paint(painter, opt, index);
    // Draws a left-edge separator for every column after Id, using the unaltered option rect. It
    // is white on a selected row so it shows against the highlight, and silver otherwise.
    if (index.column() > AssetListModel::Id) {
        painter->save();
        painter->setPen(selected ? QColor(Qt::white) : kSilver);
        painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        painter->restore();
    }
}

// ---------------------------------------------------------------------------------------------
// Window

AssetListWindow::AssetListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Asset List"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_options.finYearStart = file.state().FinYearStart;

    auto makeButton = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button is auto-default, so Enter in the grid reaches the event filter, which opens
        // the current row, instead of pressing a button.
        b->setAutoDefault(false);
        return b;
    };

    // The search, sort and display choices.
    m_lookFor = new QLineEdit(this);
    m_lookFor->setObjectName(QStringLiteral("txtLookFor"));
    // The filter sees key presses here before the box handles them: Up and Down move the grid, and
    // Delete and Backspace suppress completion.
    m_lookFor->installEventFilter(this);
    m_searchIn = new QComboBox(this);
    m_searchIn->setObjectName(QStringLiteral("cboSearchIn"));
    // Items are added in enum order, since each activated index is cast straight to
    // AssetListSearch, AssetListSort, AssetListDisplay or AssetListFilter, and updateControls sets
    // the indices back from the options.
    m_searchIn->addItems({QStringLiteral("Asset ID"), QStringLiteral("Name")});
    m_sortBy = new QComboBox(this);
    m_sortBy->setObjectName(QStringLiteral("cboSortBy"));
    m_sortBy->addItems(SortCaptions());
    m_display = new QComboBox(this);
    m_display->setObjectName(QStringLiteral("cboDisplay"));
    m_display->addItems({QStringLiteral("Book"), QStringLiteral("Tax")});

    // The selection of a grouping sort, or the filter of a flat sort.
    m_selectOne = new QRadioButton(this);
    m_selectOne->setObjectName(QStringLiteral("optSelectOne"));
    m_selectAll = new QRadioButton(this);
    m_selectAll->setObjectName(QStringLiteral("optSelectAll"));
    m_selectAll->setChecked(true);
    auto *selectGroup = new QButtonGroup(this);
    selectGroup->addButton(m_selectOne);
    selectGroup->addButton(m_selectAll);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("cboSelector"));
    // Editable so a name can be typed, but NoInsert with inline, case-insensitive completion means
    // typing only reaches existing entries. The chosen key is in each item's data.
    m_selector->setEditable(true);
    m_selector->setInsertPolicy(QComboBox::NoInsert);
    m_selector->completer()->setCompletionMode(QCompleter::InlineCompletion);
    m_selector->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_filterLabel = new QLabel(QStringLiteral("Select:"), this);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("cboFilter"));
    m_filter->addItems(FilterCaptions());
    m_count_ = new QLineEdit(this);
    m_count_->setObjectName(QStringLiteral("txtCount"));
    m_count_->setReadOnly(true);

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("Look for:"), this), 0, 0);
    choices->addWidget(m_lookFor, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("Search in:"), this), 0, 2);
    choices->addWidget(m_searchIn, 0, 3);
    choices->addWidget(new QLabel(QStringLiteral("Sort by:"), this), 1, 0);
    choices->addWidget(m_sortBy, 1, 1);
    choices->addWidget(new QLabel(QStringLiteral("Display Values:"), this), 1, 2);
    choices->addWidget(m_display, 1, 3);
    choices->addWidget(m_selectOne, 2, 0);
    choices->addWidget(m_selector, 2, 1);
    choices->addWidget(m_selectAll, 2, 2);
    choices->addWidget(m_filterLabel, 3, 0);
    choices->addWidget(m_filter, 3, 1);
    choices->addWidget(new QLabel(QStringLiteral("Asset Count:"), this), 3, 2);
    choices->addWidget(m_count_, 3, 3);
    // The selection row reads left to right: one entry, its list, then all.
    QWidget::setTabOrder(m_selectOne, m_selector);
    QWidget::setTabOrder(m_selector, m_selectAll);

    // The grid, or "Nothing to display" when the view is empty.
    m_model = new AssetListModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new AssetListDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    // The arrow column keeps a fixed 24-pixel width; the others start at set widths and can be
    // resized.
    m_view->horizontalHeader()->setSectionResizeMode(AssetListModel::Arrow, QHeaderView::Fixed);
    m_view->setColumnWidth(AssetListModel::Arrow, 24);
    m_view->setColumnWidth(AssetListModel::Id, 110);
    m_view->setColumnWidth(AssetListModel::Description, 300);
    m_view->setColumnWidth(AssetListModel::InUse, 235);
    m_view->installEventFilter(this);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateControls(); });
    m_nothing = new QLabel(QStringLiteral("Nothing to display"), this);
    m_nothing->setObjectName(QStringLiteral("lblNothing"));
    m_nothing->setAlignment(Qt::AlignCenter);
    m_gridStack = new QStackedWidget(this);
    m_gridStack->addWidget(m_view);
    m_gridStack->addWidget(m_nothing);

    QPushButton *newButton = makeButton(QStringLiteral("cmdNew"), QStringLiteral("&New"));
    m_edit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    m_print = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    m_preview = makeButton(QStringLiteral("cmdPreview"), QStringLiteral("P&review"));
    m_oneLabel = makeButton(QStringLiteral("cmdOneAsset"), QStringLiteral("&One Asset"));
    m_allLabels = makeButton(QStringLiteral("cmdAllListed"), QStringLiteral("&All Listed"));
    QPushButton *help = makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    QPushButton *close = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {newButton, m_edit, m_print, m_preview})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(new QLabel(QStringLiteral("Barcode:"), this));
    buttons->addWidget(m_oneLabel);
    buttons->addWidget(m_allLabels);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_gridStack, 1);
    layout->addLayout(buttons);

    // activated fires only on user choices, not on setCurrentIndex, so updateControls can set
    // these combos from the options without calling back into the setters.
    connect(m_sortBy, &QComboBox::activated, this, [this](int index) { setSort(AssetListSort(index)); });
    connect(m_display, &QComboBox::activated, this, [this](int index) { setDisplay(AssetListDisplay(index)); });
    connect(m_filter, &QComboBox::activated, this, [this](int index) { setFilter(AssetListFilter(index)); });
    connect(m_searchIn, &QComboBox::activated, this, [this](int index) { setSearchIn(AssetListSearch(index)); });
    connect(m_selectAll, &QRadioButton::clicked, this, [this] { setSelected(0); });
    // With no entry in the selector, clicking One selects key 0, and setSelected then checks All
    // again.
    connect(m_selectOne, &QRadioButton::clicked, this, [this] {
        setSelected(m_selector->currentIndex() >= 0 ? m_selector->currentData().toLongLong() : 0);
    });
    connect(m_selector, &QComboBox::activated, this, [this](int index) {
        setSelected(m_selector->itemData(index).toLongLong());
    });
    connect(m_lookFor, &QLineEdit::textEdited, this, &AssetListWindow::lookForEdited);
    connect(m_lookFor, &QLineEdit::editingFinished, this, &AssetListWindow::lookForLeft);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &) { openCurrent(); });
    // A single click opens only on the arrow column; a double click opens from any column.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == AssetListModel::Arrow)
            openCurrent();
    });
    connect(newButton, &QPushButton::clicked, this, [this] { emit openAssetRequested(0); });
    connect(m_edit, &QPushButton::clicked, this, &AssetListWindow::openCurrent);
    auto report = [this](bool preview) {
        // AssetListReportFor can give no report for the current options, and then nothing is sent.
        if (const auto r = AssetListReportFor(m_options))
            emit reportRequested(*r, preview);
    };
    connect(m_print, &QPushButton::clicked, this, [report] { report(false); });
    connect(m_preview, &QPushButton::clicked, this, [report] { report(true); });
    connect(m_oneLabel, &QPushButton::clicked, this, [this] {
        const std::optional<AssetListRow> r = m_model->rowAt(m_view->currentIndex().row());
        // Labels are queued only for a row that opens an asset.
        if (r && AssetListRowOpens(*r))
            usecase::QueueAssetLabel(m_file, m_prompter, AssetListRowAsset(*r), AssetListRowId(*r));
    });
    // Uses the model's options, which are those of the rows shown, rather than choices whose read
    // has not finished.
    connect(m_allLabels, &QPushButton::clicked, this,
            [this] { usecase::QueueListedLabels(m_file, m_prompter, m_model->options()); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &AssetListWindow::closeWindow);

    // Watched from before the first reading. A change of groups or cards can reorder rows of
    // the list that did not change themselves; more rows than a few assets touch are read
    // faster as a whole.
    m_changes = std::make_unique<TableChangeWatch>(file.db(), QStringLiteral("tblAssetList"),
                                                   QStringList{QStringLiteral("tblGroup"), QStringLiteral("tblCard")},
                                                   kMostPlacedRows);
    fillSelector();
    // Nothing is loaded yet, so refresh goes straight to a full read.
    refresh();
    m_view->setFocus();
}

// Gives 0 when the current row is not one that opens an asset. That disables Edit and One Asset
// and makes openCurrent do nothing.
std::int64_t AssetListWindow::currentAsset() const
{
    const std::optional<AssetListRow> r = m_model->rowAt(m_view->currentIndex().row());
    return r && AssetListRowOpens(*r) ? AssetListRowAsset(*r) : 0;
}

void AssetListWindow::setSort(AssetListSort sort)
{
    // An unchanged sort returns early. A new sort resets the selection to all, because the
    // selector's keys belong to the old sort, and refills the selector.
    if (m_options.sort == sort)
        return;
    m_options.sort = sort;
    m_options.selected = 0;
    m_selectAll->setChecked(true);
    fillSelector();
    requery();
}

void AssetListWindow::setDisplay(AssetListDisplay display)
{
    m_options.display = display;
    requery();
}

void AssetListWindow::setFilter(AssetListFilter filter)
{
    m_options.filter = filter;
    requery();
}

void AssetListWindow::setSelected(std::int64_t key)
{
    // The radio buttons follow the key: 0 checks All, any other key checks One.
    m_options.selected = key;
    (key != 0 ? m_selectOne : m_selectAll)->setChecked(true);
    requery();
}

void AssetListWindow::setSearchIn(AssetListSearch search)
{
    // Changes only how Look for searches, so nothing is read again. The combo is set for calls
    // made outside it.
    m_search = search;
    m_searchIn->setCurrentIndex(int(search));
}

AssetListWindow::~AssetListWindow() = default;

void AssetListWindow::refresh()
{
    // Rows are placed in the loaded pages only when a full read has happened, its statement is
    // still current and the watch is not wide. Otherwise, or when placing fails, m_queried is
    // cleared so requery reads even an unchanged statement.
    if (m_loaded && m_queried && !m_changes->wide() && placeChangedRows())
        return;
    m_queried = false;
    requery();
}

bool AssetListWindow::placeChangedRows()
{
    // The current asset is kept so the cursor can return to it after rows move.
    const std::int64_t kept = currentAsset();
    bool placed = false;
    try {
        StatementProgress progress(m_file.db(), m_prompter, QStringLiteral("Reading the asset list"));
        progress.run([&] { placed = m_model->placeChanged(m_changes->rows()); });
    } catch (const WorkCancelled &) {
        // The rows shown stay as they were; the changes wait for the next refresh.
        return true;
    } catch (const DbError &) {
        return false; // read the view again, which says what failed
    }
    // The pages could not place these changes, so a full read is needed.
    if (!placed)
        return false;
    m_changes->clear();
    m_count = m_model->pages().count();
    selectAsset(kept);
    m_count_->setText(QString::number(m_count));
    updateControls();
    return true;
}

void AssetListWindow::requery()
{
    const AssembledQuery query = AssetListQuery(m_options);
    // The list is read again only when its statement changed (or a refresh asks for it).
    if (!m_queried || !SameQuery(query, m_query)) {
        const std::int64_t kept = currentAsset();
        // A big register takes a moment to order: the reading shows progress, and its Cancel
        // keeps the view as it was.
        AssetListPages pages;
        // The pages are read into a local, so a cancelled or failed read leaves the model and its
        // rows as they were.
        try {
            StatementProgress progress(m_file.db(), m_prompter, QStringLiteral("Reading the asset list"));
            progress.run([&] { pages = AssetListPages(m_file.db(), m_options); });
        } catch (const WorkCancelled &) {
            keepShownView();
            return;
        } catch (const DbError &e) {
            m_prompter.message(ActionFailureText(QStringLiteral("Reading the asset list"), e.message()),
                               MessageKind::Error);
            keepShownView();
            return;
        }
        // The watch starts over from this reading, and the statement is remembered so the next
        // requery can tell whether anything must be read.
        m_changes->clear();
        m_query = query;
        m_queried = true;
        m_loaded = true;
        m_count = pages.count();
        // Money text uses the file's money format as it stands at this read.
        m_model->setPages(std::move(pages), m_file.state().MoneyFormat);
        selectAsset(kept);
    } else {
        // Only how the rows are shown changed: the same rows, the same count.
        m_model->setOptions(m_options);
    }
    m_count_->setText(QString::number(m_count));
    updateControls();
}

void AssetListWindow::keepShownView()
{
    // The choices go back to those of the rows shown.
    if (!m_loaded)
        return;
    // The setters changed m_options before the read; they go back to the model's options so the
    // controls match the rows shown. Example: switching the sort and cancelling restores the old
    // sort and refills the selector with its entries.
    const bool sortChanged = m_options.sort != m_model->options().sort;
    m_options = m_model->options();
    if (sortChanged)
        fillSelector();
    (m_options.selected != 0 ? m_selectOne : m_selectAll)->setChecked(true);
    if (m_options.selected != 0)
        m_selector->setCurrentIndex(m_selector->findData(QVariant::fromValue<qlonglong>(m_options.selected)));
    updateControls();
}

void AssetListWindow::updateControls()
{
    // Grouping sorts show the One/All selector; flat sorts show the filter instead.
    const bool grouping = IsGroupingSort(m_options.sort);
    const bool headers = isHeadersView(m_options);
    // Indices are set from the options, which undoes a combo choice whose read was cancelled.
    m_sortBy->setCurrentIndex(int(m_options.sort));
    m_display->setCurrentIndex(int(m_options.display));
    m_filter->setCurrentIndex(int(m_options.filter));
    m_selectOne->setVisible(grouping);
    m_selectAll->setVisible(grouping);
    m_selector->setVisible(grouping);
    m_filterLabel->setVisible(!grouping);
    m_filter->setVisible(!grouping);
    if (grouping) {
        m_selectOne->setText(SelectOneCaption(m_options.sort));
        m_selectAll->setText(SelectAllCaption(m_options.sort));
    }
    // The headers view hides Acquired, Cost and the value column and shows In Use; every other
    // view does the reverse.
    for (int column : {int(AssetListModel::Acquired), int(AssetListModel::Cost), int(AssetListModel::Owdv)})
        m_view->setColumnHidden(column, headers);
    m_view->setColumnHidden(AssetListModel::InUse, !headers);
    // An empty model shows the "Nothing to display" label in place of the grid.
    m_gridStack->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget *>(m_view) : m_nothing);
    const bool opens = currentAsset() != 0;
    m_edit->setEnabled(opens);
    m_oneLabel->setEnabled(opens);
    m_print->setEnabled(!headers);
    m_preview->setEnabled(!headers);
}

void AssetListWindow::fillSelector()
{
    m_selector->clear();
    for (const TypeAheadHit &entry : SelectorEntries(m_file.db(), m_options.sort))
        m_selector->addItem(entry.text, QVariant::fromValue<qlonglong>(entry.key));
    // No entry is current after filling, so the selector shows no choice until one is picked or
    // keepShownView restores it.
    m_selector->setCurrentIndex(-1);
}

void AssetListWindow::selectAsset(std::int64_t assetSeq)
{
    // When the asset is 0 or not in the list, the cursor keeps its row number, clamped to the last
    // row, or goes to row 0 when no row was current. Example: current row 9 with 5 rows left gives
    // row 4; an empty model sets no current index.
    int row = assetSeq != 0 ? m_model->pages().rowOfAsset(assetSeq) : -1;
    if (row < 0 && m_model->rowCount() > 0)
        row = m_view->currentIndex().isValid() ? std::min(m_view->currentIndex().row(), m_model->rowCount() - 1) : 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, AssetListModel::Id));
    updateControls();
}

void AssetListWindow::lookForEdited(const QString &text)
{
    // Nothing completes for an empty box, or after Delete or Backspace, so the user can remove the
    // completed tail.
    if (m_lastKeyDelete || text.isEmpty())
        return;
    // The first record that starts with the text: its full value, with the untyped tail
    // selected, and the grid on its row.
    QString full;
    std::int64_t asset = 0;
    // Asset ID looks the text up in the database; Name looks it up among the list's pages.
    if (m_search == AssetListSearch::AssetId) {
        if (const auto hit = FindAssetById(m_file.db(), text)) {
            full = hit->text;
            asset = hit->key;
        }
    } else {
        const int row = m_model->pages().rowByName(text);
        if (const std::optional<AssetListRow> r = row >= 0 ? m_model->rowAt(row) : std::nullopt) {
            full = r->assetDescription;
            asset = r->assetSeq;
        }
    }
    // No match leaves the box and the grid as they are.
    if (asset == 0)
        return;
    selectAsset(asset);
    // The typed text is kept as typed, and only the tail comes from the match. Example: "lap"
    // matching "Laptop" gives "laptop" with "top" selected, from position 3 for 3 characters.
    if (full.startsWith(text, Qt::CaseInsensitive) && full.size() > text.size()) {
        m_lookFor->setText(text + full.mid(text.size()));
        m_lookFor->setSelection(int(text.size()), int(full.size() - text.size()));
    }
}

void AssetListWindow::lookForLeft()
{
    // On leaving, a typed ID is trimmed and put into asset ID form; names are left as typed.
    if (m_search == AssetListSearch::AssetId && !m_lookFor->text().isEmpty())
        m_lookFor->setText(FormatAssetID(m_lookFor->text().trimmed()));
}

void AssetListWindow::openCurrent()
{
    if (const std::int64_t asset = currentAsset())
        emit openAssetRequested(asset);
}

void AssetListWindow::closeWindow()
{
    // Inside an MDI area the sub-window is closed so its frame goes with it; otherwise the window
    // closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

bool AssetListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_lookFor) {
            // Arrow keys and Delete do not complete.
            m_lastKeyDelete = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                // Up and Down go to the grid, moving its row while the focus stays in Look for;
                // returning true stops the box from handling them.
                QCoreApplication::sendEvent(m_view, event);
                return true;
            }
        } else if (watched == m_view && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Return or Enter in the grid opens the current row and is consumed.
            openCurrent();
            return true;
        }
    }
    if (watched == m_view && event->type() == QEvent::FocusIn)
        updateControls();
    return DocumentView::eventFilter(watched, event);
}

void AssetListWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window only when pressed without modifiers; F1 opens the list's help
    // topic.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeWindow();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        OpenHelp(m_prompter, kHelpTopic);
        return;
    }
    DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
