/*
 * Shows an asset inquiry as a table for the chosen kind. InquiryModel holds the rows and the
 * kind's columns: three fixed columns (arrow, formatted asset ID, name) come first, then the
 * columns from InquiryColumns. AssetInquiryWindow reloads through LoadInquiry whenever the kind or
 * sort order changes and keeps the same asset current across reloads by its assetSeq. Edit, a
 * double click, a click on the arrow or the list keys emit openAssetRequested for the current row.
 * Type-ahead moves the current row to the first asset whose ID or name starts with the typed text.
 */
#include "ui/reports/inquirywindow.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/recordlistwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::ui {
namespace {

// Column n of the model, for n >= 3, shows m_columns[n - 3].
constexpr int kFixedColumns = 3; // arrow, ID, name

// A header that detail assets name shows a check mark.
const QString kCheckMark = QStringLiteral("\u2714");

} // namespace

// A full reset is needed because the column count changes with the kind. The money format is kept
// for formatting amounts on display.
void InquiryModel::setRows(InquiryKind kind, std::vector<InquiryRow> rows, const QString &moneyFormat)
{
    beginResetModel();
    m_columns = InquiryColumns(kind);
    m_rows = std::move(rows);
    m_moneyFormat = moneyFormat;
    endResetModel();
}

const InquiryRow *InquiryModel::rowAt(int row) const
{
    // Returns null for any row out of range, including the -1 of an invalid current index.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr;
}

int InquiryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InquiryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kFixedColumns + int(m_columns.size());
}

QVariant InquiryModel::data(const QModelIndex &index, int role) const
{
    const InquiryRow *r = rowAt(index.row());
    if (!r)
        return {};
    const int c = index.column() - kFixedColumns;
    const InquiryColumn *column = c >= 0 && c < int(m_columns.size()) ? &m_columns[std::size_t(c)] : nullptr;
    // Alignment is answered before the DisplayRole check. Amounts are right-aligned and the in-use
    // mark is centred; every other column and role falls through.
    if (role == Qt::TextAlignmentRole && column) {
        if (column->field == InquiryField::Amount1 || column->field == InquiryField::Amount2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (column->field == InquiryField::InUse)
            return int(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == 0)
        return ListArrow();
    if (index.column() == 1)
        return FormatAssetID(r->assetId);
    if (index.column() == 2)
        return r->description;
    if (!column)
        return {};
    switch (column->field) {
    case InquiryField::Date1:
        return r->date1.toString();
    case InquiryField::Amount1:
        return FormatMoney(r->amount1, m_moneyFormat);
    case InquiryField::Date2:
        return r->date2.toString();
    case InquiryField::Amount2:
        return FormatMoney(r->amount2, m_moneyFormat);
    case InquiryField::InUse:
        return r->inUse() ? kCheckMark : QString();
    }
    return {};
}

QVariant InquiryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Section 0, the arrow column, gets an empty heading because c is then -3.
    if (section == 1)
        return QStringLiteral("Asset ID");
    if (section == 2)
        return QStringLiteral("Name");
    const int c = section - kFixedColumns;
    return c >= 0 && c < int(m_columns.size()) ? m_columns[std::size_t(c)].heading : QString();
}

AssetInquiryWindow::AssetInquiryWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Asset Inquiry"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QStringList searchCaptions{QStringLiteral("Asset ID"), QStringLiteral("Name")};
    auto combo = [this](const char *name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    m_kind = combo("cboSelect", InquiryKindCaptions());
    const ListSearchControls search = MakeListSearchControls(this);
    m_sortBy = search.sortBy;
    m_sortBy->addItems(searchCaptions);
    m_searchIn = search.searchIn;
    m_searchIn->addItems(searchCaptions);
    TypeAheadEdit *lookFor = search.lookFor;
    m_lookFor = lookFor;
    // The search text is capped at 50 characters.
    m_lookFor->setMaxLength(50);

    m_model = new InquiryModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    ConfigureRecordGrid(m_view);
    m_view->setModel(m_model);

    auto *controls = new QHBoxLayout;
    AddLabelledField(controls, QStringLiteral("&Select:"), m_kind);
    AddListSearchControls(controls, search, QStringLiteral("Sort &by:"), 12);

    QPushButton *edit = MakeButton(this, "cmdEdit", QStringLiteral("&Edit"));
    QPushButton *help = MakeButton(this, "cmdHelp", QStringLiteral("&Help"));
    QPushButton *close = MakeButton(this, "cmdClose", QStringLiteral("Cl&ose"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_view, 1);
    layout->addLayout(MakeButtonRow({edit}, {help, close}));
    setTabOrder(m_kind, m_sortBy);
    setTabOrder(m_lookFor, m_view);

    // Matches are searched in model order, that is, in the current sort. In ID mode both the raw
    // and the formatted ID are tried. The first match becomes the current row at column 1, and its
    // text goes back for completion. With no match the string is empty and the current row stays.
    lookFor->setLookUp([this](const QString &typed) {
        const bool byName = m_searchIn->currentIndex() == 1;
        const std::vector<InquiryRow> &rows = m_model->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const InquiryRow &r = rows[i];
            QString text;
            if (byName && r.description.startsWith(typed, Qt::CaseInsensitive))
                text = r.description;
            else if (!byName && r.assetId.startsWith(typed, Qt::CaseInsensitive))
                text = r.assetId;
            else if (!byName && FormatAssetID(r.assetId).startsWith(typed, Qt::CaseInsensitive))
                text = FormatAssetID(r.assetId);
            if (!text.isEmpty()) {
                m_view->setCurrentIndex(m_model->index(int(i), 1));
                return text;
            }
        }
        return QString();
    });
    // In ID mode, finishing the edit rewrites the typed text in the asset-ID format.
    connect(m_lookFor, &QLineEdit::editingFinished, this, [this] {
        if (m_searchIn->currentIndex() == 0 && !m_lookFor->text().isEmpty())
            m_lookFor->setText(FormatAssetID(m_lookFor->text()));
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this, &AssetInquiryWindow::refresh);
    connect(m_sortBy, &QComboBox::currentIndexChanged, this, &AssetInquiryWindow::refresh);
    connect(m_view, &QTableView::doubleClicked, this, &AssetInquiryWindow::editCurrent);
    // A single click opens the asset only on the arrow column; other columns just move the current
    // row.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            editCurrent();
    });
    connect(edit, &QPushButton::clicked, this, &AssetInquiryWindow::editCurrent);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &AssetInquiryWindow::closeView);
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(920, 480);
    {
        // m_kind is blocked so that refresh runs once below and not also through the signal.
        // setKind clamps the stored choice into the list.
        const QSignalBlocker block(m_kind);
        setKind(InquiryKind(file.settings().assetInquiryChoice));
    }
    refresh();
}

void AssetInquiryWindow::setArgument(const QVariant &argument)
{
    if (argument.isValid())
        setKind(InquiryKind(argument.toInt()));
}

InquiryKind AssetInquiryWindow::kind() const
{
    return InquiryKind(std::max(m_kind->currentIndex(), 0));
}

void AssetInquiryWindow::setKind(InquiryKind kind)
{
    // An index beyond the list picks its last entry, and a negative one picks the first.
    m_kind->setCurrentIndex(std::clamp(int(kind), 0, m_kind->count() - 1));
}

// The current asset's assetSeq is captured before the reload and looked up afterwards, so a sort
// change that moves it from row 4 to row 7 leaves row 7 current. If it is gone, row 0 is used.
// Column widths are set again because the reset discards them.
void AssetInquiryWindow::refresh()
{
    const InquiryRow *current = m_model->rowAt(m_view->currentIndex().row());
    const std::int64_t keep = current ? current->assetSeq : 0;
    m_model->setRows(kind(), LoadInquiry(m_file.db(), kind(), InquiryOrder(std::max(m_sortBy->currentIndex(), 0))),
                     m_file.state().MoneyFormat);
    m_view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_view->setColumnWidth(0, 24);
    m_view->setColumnWidth(1, 110);
    m_view->setColumnWidth(2, 260);
    for (int c = 3; c < m_model->columnCount(); ++c)
        m_view->setColumnWidth(c, 105);
    int row = 0;
    for (std::size_t i = 0; i < m_model->rows().size(); ++i) {
        if (m_model->rows()[i].assetSeq == keep) {
            row = int(i);
            break;
        }
    }
    // An empty result leaves no current row, so editCurrent does nothing.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(row, 1));
}

void AssetInquiryWindow::displayFormatsChanged(const OpenFileState &)
{
    refresh();
}

void AssetInquiryWindow::editCurrent()
{
    // Does nothing when there is no current row.
    if (const InquiryRow *r = m_model->rowAt(m_view->currentIndex().row()))
        emit openAssetRequested(r->assetSeq);
}

void AssetInquiryWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleListKeys does not consume go to DocumentView.
    if (!HandleListKeys(event, *this, m_view, [this] { editCurrent(); }))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
