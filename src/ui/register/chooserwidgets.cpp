/*
 * Lets the user pick one row of a ChooserList, either in a modal table dialog or by typing into a
 * line edit with a "..." button. ChooserModel shows the list; ChooserDialog puts a "Look for"
 * type-ahead box over that table and, for assets, rebuilds the list from the Database when "Search
 * in" changes. ChooseFromList and ChooseAsset run the dialog and return the chosen row.
 * ChooseListEntry and LeaveListField write that row's key and text back into a ChooserField and
 * into the caller's key.
 */
#include "ui/register/chooserwidgets.h"

#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace fx::ui {

// --- model --------------------------------------------------------------------------------------

void ChooserModel::setList(ChooserList list)
{
    // Bracketing the swap with a model reset makes attached views drop their indexes and re-read
    // everything, so none can keep pointing at rows the new list lacks.
    beginResetModel();
    m_list = std::move(list);
    endResetModel();
}

int ChooserModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has rows, so views never nest anything under a
    // row.
    return parent.isValid() ? 0 : int(m_list.rows.size());
}

int ChooserModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.headers.size());
}

QVariant ChooserModel::data(const QModelIndex &index, int role) const
{
    // A stale index past the current list yields an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ChooserRow &r = m_list.rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A row can have fewer cells than there are headers; with three headers and two cells,
        // column 2 shows an empty string.
        return index.column() < r.cells.size() ? r.cells[index.column()] : QString();
    case Qt::FontRole:
        // Bold rows return a default font with bold set; other rows return nothing, so they keep
        // the view's font.
        if (r.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        return r.dimmed ? QVariant(QColor(Qt::gray)) : QVariant();
    default:
        return {};
    }
}

QVariant ChooserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers inside the header list get a title; vertical headers stay
    // empty.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_list.headers.size())
        return m_list.headers[section];
    return {};
}

// --- dialog -------------------------------------------------------------------------------------

ChooserDialog::ChooserDialog(const ChooserList &list, std::int64_t currentKey, const QString &lookFor, QWidget *parent)
    : QDialog(parent)
{
    m_model = new ChooserModel(this);
    m_model->setList(list);
    // build creates m_view and selects the row matching the look-for text, so it has to run before
    // selectKey. The current key is applied only when no text was given, so typed text takes
    // precedence.
    build(lookFor);
    if (lookFor.isEmpty())
        selectKey(currentKey);
}

ChooserDialog::ChooserDialog(Database &db, AssetChooserKind kind, std::int64_t currentKey, const QString &lookFor,
                             QWidget *parent)
    : QDialog(parent), m_db(&db), m_kind(kind), m_assets(true)
{
    m_model = new ChooserModel(this);
    // The list starts in asset-ID order of search, matching index 0 ("Asset ID") of the Search in
    // box that build adds.
    m_model->setList(AssetChooserList(db, kind, AssetChooserSearch::AssetId));
    build(lookFor);
    if (lookFor.isEmpty())
        selectKey(currentKey);
}

void ChooserDialog::build(const QString &lookFor)
{
    setWindowTitle(m_model->list().title);
    auto *lookForEdit = new TypeAheadEdit(this);
    m_lookFor = lookForEdit;
    m_lookFor->setObjectName(QStringLiteral("txtLookFor"));
    auto *lookForLabel = new QLabel(QStringLiteral("&Look for:"), this);
    lookForLabel->setBuddy(m_lookFor);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    m_view->setModel(m_model);
    ConfigureRecordGrid(m_view);
    m_view->setTabKeyNavigation(false);
    if (m_assets) {
        // Column 0 is as wide as eleven zeros plus 16 pixels; the description column gets a fixed
        // 300.
        m_view->setColumnWidth(0, m_view->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
        m_view->setColumnWidth(1, 300);
    } else if (m_model->columnCount() > 1) {
        m_view->resizeColumnsToContents();
    }
    m_view->setWordWrap(false);

    auto *top = new QHBoxLayout;
    top->addWidget(lookForLabel);
    top->addWidget(m_lookFor, 1);
    if (m_assets) {
        m_searchIn = new QComboBox(this);
        m_searchIn->setObjectName(QStringLiteral("cboSearchIn"));
        m_searchIn->addItems({QStringLiteral("Asset ID"), QStringLiteral("Name")});
        auto *searchLabel = new QLabel(QStringLiteral("&Search in:"), this);
        searchLabel->setBuddy(m_searchIn);
        top->addWidget(searchLabel);
        top->addWidget(m_searchIn);
        // Changing Search in rebuilds the list for the chosen column.
        connect(m_searchIn, &QComboBox::currentIndexChanged, this, &ChooserDialog::reloadAssets);
    }
    QDialogButtonBox *buttons = MakeOkCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);

    // Lets eventFilter take the arrow keys from the look-for box.
    m_lookFor->installEventFilter(this);
    // Each lookup finds a matching row, selects it, and hands back that row's text, or an empty
    // string when nothing matches.
    lookForEdit->setLookUp([this](const QString &text) {
        const int row = find(text);
        if (row < 0)
            return QString();
        selectRow(row);
        return m_model->list().rows[std::size_t(row)].text;
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &) { accept(); });
    // Asset dialogs are 620 wide; others fit the header width plus 40, but never less than 420.
    resize(m_assets ? 620 : std::max(420, m_view->horizontalHeader()->length() + 40), 420);

    m_lookFor->setText(lookFor);
    // When the text matches nothing, find returns -1 and selectRow ignores it, leaving the view's
    // current row unchanged.
    if (!lookFor.isEmpty())
        selectRow(find(lookFor));
    else
        selectRow(0);
    m_lookFor->setFocus();
}

int ChooserDialog::find(const QString &text) const
{
    // In asset mode the search runs on the column chosen in Search in; index 1 means Name.
    if (m_assets)
        return FindAssetChooserRow(m_model->list(),
                                   m_searchIn && m_searchIn->currentIndex() == 1 ? AssetChooserSearch::Name
                                                                                  : AssetChooserSearch::AssetId,
                                   text);
    return FindChooserRow(m_model->list(), text);
}

void ChooserDialog::selectRow(int row)
{
    // Out-of-range rows, including -1 from a failed find or key lookup, are ignored, so callers
    // can pass those results straight in.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_view->setCurrentIndex(m_model->index(row, 0));
    m_view->scrollTo(m_model->index(row, 0));
}

bool ChooserDialog::selectKey(std::int64_t key)
{
    const int row = ChooserRowOfKey(m_model->list(), key);
    if (row < 0)
        return false;
    selectRow(row);
    return true;
}

bool ChooserDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lookFor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The arrow keys move in the list while typing.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
            || key->key() == Qt::Key_PageDown) {
            const int row = m_view->currentIndex().row();
            // Up moves -1, Down +1, PageUp -10, PageDown +10; from row 3, PageUp gives -7, which
            // the clamp turns into 0.
            const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1
                             : key->key() == Qt::Key_PageUp ? -10 : 10;
            selectRow(std::clamp(row + step, 0, m_model->rowCount() - 1));
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChooserDialog::reloadAssets()
{
    // The key of the selected row is kept across the rebuild so the same record stays selected; if
    // it is gone, the first row is selected.
    const ChooserRow *current = chosen();
    const std::int64_t key = current ? current->key : 0;
    const AssetChooserSearch search =
        m_searchIn->currentIndex() == 1 ? AssetChooserSearch::Name : AssetChooserSearch::AssetId;
    m_model->setList(AssetChooserList(*m_db, m_kind, search));
    if (!selectKey(key))
        selectRow(0);
    // The old look-for text belonged to the previous search column, so it is cleared.
    m_lookFor->clear();
}

const ChooserRow *ChooserDialog::chosen() const
{
    const int row = m_view->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // The pointer points into the model's list and is only valid until the next setList.
    return &m_model->list().rows[std::size_t(row)];
}

std::optional<ChooserRow> ChooseFromList(QWidget *parent, Prompter &prompter, const ChooserList &list,
                                         std::int64_t currentKey, const QString &lookFor)
{
    // An empty list shows a message and opens no dialog.
    if (list.rows.empty()) {
        prompter.message(QStringLiteral("There are no records to display."));
        return std::nullopt;
    }
    ChooserDialog dialog(list, currentKey, lookFor, parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Accepting with no current row still yields no choice.
    if (const ChooserRow *row = dialog.chosen())
        return *row;
    return std::nullopt;
}

std::optional<AssetChoice> ChooseAsset(QWidget *parent, Prompter &prompter, Database &db, AssetChooserKind kind,
                                       const QString &lookFor, std::int64_t currentKey)
{
    ChooserDialog dialog(db, kind, currentKey, lookFor, parent);
    // The asset list is built inside the dialog's constructor, so emptiness can only be checked
    // after the dialog is constructed.
    if (dialog.model()->rowCount() == 0) {
        prompter.message(QStringLiteral("There are no records to display."));
        return std::nullopt;
    }
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const ChooserRow *row = dialog.chosen();
    if (!row)
        return std::nullopt;
    // The first cell is the asset ID, or an empty string when the row has no cells; an extra value
    // of 128 is reported as "Detail", and any other value as "Header".
    return AssetChoice{row->key, row->cells.value(0), row->description,
                       row->extra == 128 ? QStringLiteral("Detail") : QStringLiteral("Header")};
}

// --- field --------------------------------------------------------------------------------------

ChooserField::ChooserField(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit = new TypeAheadEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("..."));
    // The button never takes focus, so Tab and the focus proxy always land on the edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &ChooserField::chooserRequested);
}

QLineEdit *ChooserField::lineEdit() const
{
    return m_edit;
}

QString ChooserField::text() const
{
    return m_edit->text().trimmed();
}

void ChooserField::setText(const QString &text)
{
    // Setting only changed text avoids resetting the cursor and signalling a change that did not
    // happen.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void ChooserField::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_edit->setFrame(!readOnly);
    // A read-only field loses its frame and its "..." button, so it cannot request the chooser.
    m_button->setVisible(!readOnly);
}

bool ChooserField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F4 or Alt+Down opens the chooser, as a list would.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            // The key is consumed even when read-only, so the edit does not act on it.
            if (!m_edit->isReadOnly())
                emit chooserRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChooserField::setCompletion(Completion completion)
{
    m_edit->setLookUp(std::move(completion));
}

ChooserField::Completion ListCompletion(std::function<ChooserList()> source)
{
    // The source is called on every lookup, so completion follows the list as it is at the time of
    // typing.
    return [source = std::move(source)](const QString &typed) {
        const ChooserList list = source();
        const int row = FindChooserRow(list, typed);
        return row < 0 ? QString() : list.rows[std::size_t(row)].text;
    };
}

bool ChooseListEntry(QWidget *parent, Prompter &prompter, ChooserField *field, const ChooserList &list,
                     std::int64_t &key, const QString &lookFor)
{
    // The current key preselects its row; cancelling leaves both the key and the field unchanged.
    const std::optional<ChooserRow> row = ChooseFromList(parent, prompter, list, key, lookFor);
    if (!row)
        return false;
    key = row->key;
    field->setText(row->text);
    return true;
}

bool LeaveListField(QWidget *parent, Prompter &prompter, ChooserField *field, const ChooserList &list,
                    std::int64_t &key)
{
    const QString text = field->text().trimmed();
    // An emptied field clears the key to 0 and is accepted.
    if (text.isEmpty()) {
        key = 0;
        field->setText(QString());
        return true;
    }
    const int row = ChooserRowWithText(list, text);
    // An exact text match is accepted at once, and the field is rewritten with the row's stored
    // text.
    if (row >= 0) {
        key = list.rows[std::size_t(row)].key;
        field->setText(list.rows[std::size_t(row)].text);
        return true;
    }
    // Any other text opens the chooser with that text as "Look for"; the result is false when it
    // is cancelled or nothing is chosen.
    return ChooseListEntry(parent, prompter, field, list, key, text);
}

} // namespace fx::ui
