/*
 * Provides the ledger's journal views: a modal Journal Entry dialog for one transaction's lines on
 * one side, and the Journal List window that filters and lists journals. The list window builds
 * its filter from the combos, the asset field and the dates. It reloads through LoadJournalList
 * only when that filter changes, fills the grid from m_rows, and lets heading rows open Journal
 * Entry through OpenJournalView. A row delegate reads the same m_rows to shade headings and draw
 * block rules. Print and Preview hand the current filter to the ledger report.
 */
#include "ui/ledger/journalwindows.h"

#include "register/choosers.h"
#include "reports/reportparameters.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/ledger/ledgerreports.h"
#include "ui/register/assetfilter.h"
#include "ui/register/chooserwidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Column order shared by both journal grids; setRow writes exactly ColumnCount cells in this
// order.
enum Column { ColDate, ColAccount, ColName, ColDebit, ColCredit, ColumnCount };

// One header list, built on first use and shared by every grid.
const QStringList &journalHeaders()
{
    static const QStringList h{QStringLiteral("Date"), QStringLiteral("Account"), QStringLiteral("Account Name"),
                               QStringLiteral("Debit"), QStringLiteral("Credit")};
    return h;
}

QTableWidget *makeJournalGrid(QWidget *parent)
{
    auto *grid = new QTableWidget(0, ColumnCount, parent);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels(journalHeaders());
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the name column stretches; the other columns keep fixed pixel widths.
    grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    grid->setColumnWidth(ColDate, 100);
    grid->setColumnWidth(ColAccount, 110);
    grid->setColumnWidth(ColDebit, 120);
    grid->setColumnWidth(ColCredit, 120);
    return grid;
}

// Texts missing past the end of the list give empty cells, because QStringList::value returns an
// empty string there. Debit and Credit are right-aligned.
void setRow(QTableWidget *grid, int row, const QStringList &texts)
{
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(texts.value(c));
        if (c == ColDebit || c == ColCredit)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

// Heading rows shaded light grey unless selected; a line that starts a block has a rule along
// its top edge (white when selected, silver otherwise).
class JournalRowDelegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the window's m_rows rather than a copy, so each reload is seen at once.
    // That vector must outlive the delegate.
    JournalRowDelegate(const std::vector<JournalListRow> &rows, QObject *parent)
        : QStyledItemDelegate(parent), m_rows(rows)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const std::size_t r = std::size_t(index.row());
        // Rows past the end of m_rows are painted plainly. The fill comes before the default paint
        // so the text is drawn over it.
        if (r < m_rows.size() && m_rows[r].heading && !selected)
            painter->fillRect(option.rect, QColor(0xE5, 0xE5, 0xE5));
        QStyledItemDelegate::paint(painter, option, index);
        // The rule is drawn after the cell's own painting so the selection highlight does not
        // cover it. save and restore keep the pen change local to this cell.
        if (r < m_rows.size() && m_rows[r].divider) {
            painter->save();
            painter->setPen(selected ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->restore();
        }
    }

private:
    const std::vector<JournalListRow> &m_rows;
};

// Read-only values are shown as framed labels at least 140 pixels wide.
QLabel *fixedText(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(140);
    return l;
}

} // namespace

JournalViewDialog::JournalViewDialog(AssetFile &file, Prompter &prompter, const JournalView &view, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Journal Entry"));
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Transaction Type:"), this), 0, 0);
    form->addWidget(fixedText(this, QStringLiteral("lblType"), view.typeName), 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Date:"), this), 0, 2);
    form->addWidget(fixedText(this, QStringLiteral("lblDate"), view.date.toString()), 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Asset ID:"), this), 1, 0);
    form->addWidget(fixedText(this, QStringLiteral("lblAssetId"), view.assetId), 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Name:"), this), 1, 2);
    form->addWidget(fixedText(this, QStringLiteral("lblName"), view.assetName), 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Note:"), this), 2, 0);
    // The note spans grid columns 1 to 3.
    form->addWidget(fixedText(this, QStringLiteral("lblNote"), view.note), 2, 1, 1, 3);
    form->setColumnStretch(3, 1);

    const QString money = file.state().MoneyFormat;
    m_grid = makeJournalGrid(this);
    // Rows follow view.lines in order. The totals below come from the view's own fields and are
    // not summed from these lines.
    m_grid->setRowCount(int(view.lines.size()));
    for (int r = 0; r < int(view.lines.size()); ++r) {
        const JournalViewLine &l = view.lines[std::size_t(r)];
        setRow(m_grid, r, {l.date.toString(), l.number, l.name, FormatMoney(l.debit, money), FormatMoney(l.credit, money)});
    }
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total:"), this));
    auto *dr = fixedText(this, QStringLiteral("lblTotalDebit"), FormatMoney(view.totalDebit, money));
    auto *cr = fixedText(this, QStringLiteral("lblTotalCredit"), FormatMoney(view.totalCredit, money));
    dr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(dr);
    totals->addWidget(cr);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both help lambdas capture prompter by reference, so it must outlive the dialog.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [&prompter] { OpenHelp(prompter, HelpTopic::TransactionJournal); });
    InstallHelpKey(this, [&prompter] { OpenHelp(prompter, HelpTopic::TransactionJournal); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addLayout(totals);
    layout->addWidget(buttons);
    resize(760, 440);
}

// Loads the journal first. With no lines it shows NoJournalsText for the side and returns false
// without opening a dialog; otherwise the dialog runs modally and the result is true whichever
// button closes it.
bool OpenJournalView(QWidget *parent, AssetFile &file, Prompter &prompter, std::int64_t transactionKey, int side)
{
    const JournalView view = LoadJournalView(file.db(), transactionKey, side);
    if (view.lines.empty()) {
        prompter.message(NoJournalsText(side));
        return false;
    }
    JournalViewDialog dialog(file, prompter, view, parent);
    RunDialog(dialog);
    return true;
}

JournalListWindow::JournalListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Journal List"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cboJournals"));
    m_kind->addItems(JournalKindChoices());
    m_side = new QComboBox(this);
    m_side->setObjectName(QStringLiteral("cboDisplay"));
    m_side->addItems({QStringLiteral("Book Journals"), QStringLiteral("Tax Journals")});
    m_asset = new ChooserField(this);
    m_asset->setObjectName(QStringLiteral("txtAssetId"));
    Database &db = file.db();
    // The completion lambda captures the database by reference and builds the asset ID list only
    // when asked.
    m_asset->setCompletion(
        ListCompletion([&db] { return AssetChooserList(db, AssetChooserKind::Details, AssetChooserSearch::AssetId); }));
    m_from = new DayField(this);
    m_from->setObjectName(QStringLiteral("txtDateFrom"));
    m_to = new DayField(this);
    m_to->setObjectName(QStringLiteral("txtDateTo"));
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Journals:"), this), 0, 0);
    filters->addWidget(m_kind, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Display:"), this), 0, 2);
    filters->addWidget(m_side, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Asset ID:"), this), 1, 0);
    filters->addWidget(m_asset, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Date From:"), this), 1, 2);
    filters->addWidget(m_from, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 4);
    filters->addWidget(m_to, 1, 5);
    filters->setColumnStretch(6, 1);

    m_grid = makeJournalGrid(this);
    // The grid owns the delegate, which reads m_rows directly.
    m_grid->setItemDelegate(new JournalRowDelegate(m_rows, m_grid));
    // m_empty takes the grid's place when no rows match; fill switches which of the two is
    // visible.
    m_empty = new QLabel(QStringLiteral("Nothing to display"), this);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // None of these buttons becomes the default, so Enter in a field does not click Edit or
        // any other button.
        b->setAutoDefault(false);
        return b;
    };
    m_edit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    QPushButton *print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    QPushButton *preview = button(QStringLiteral("cmdPreview"), QStringLiteral("Pre&view"));
    QPushButton *close = button(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
    QPushButton *help = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_edit, print, preview})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_empty, 1);
    layout->addWidget(m_total);
    layout->addLayout(buttons);

    auto *checks = new LeaveChecks(this, &m_prompter);
    checks->skipTowards(close);
    // The asset field's check turns the typed ID into a key, stores it in m_assetSeq and reapplies
    // the filter. The date checks reapply the filter and always let focus leave.
    ConnectAssetFilter(this, *checks, m_asset, m_prompter, m_file.db(), [this] { return m_assetSeq; },
                       [this](std::int64_t key) {
                           m_assetSeq = key;
                           applyFilter();
                       });
    checks->add(m_from, [this] { applyFilter(); return true; });
    checks->add(m_to, [this] { applyFilter(); return true; });
    connect(m_kind, &QComboBox::currentIndexChanged, this, &JournalListWindow::applyFilter);
    connect(m_side, &QComboBox::currentIndexChanged, this, &JournalListWindow::applyFilter);
    connect(m_grid, &QTableWidget::currentCellChanged, this, &JournalListWindow::currentChanged);
    // A click in the first column opens that row, which editRow allows only for heading rows.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            editRow(row);
    });
    connect(m_edit, &QPushButton::clicked, this, [this] { editRow(m_grid->currentRow()); });
    connect(print, &QPushButton::clicked, this, [this] { runReport(false); });
    connect(preview, &QPushButton::clicked, this, [this] { runReport(true); });
    connect(close, &QPushButton::clicked, this, [this] { closeView(); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::JournalList); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::JournalList); });
    ApplyDisplayFormats(this, file.state());
    // This first call always loads, because m_read is still false.
    applyFilter();
    resize(900, 560);
}

void JournalListWindow::applyFilter()
{
    JournalListFilter f;
    // Display index 1 means tax, and any other index, including -1 with nothing chosen, means
    // book. The kind index is likewise kept at 0 or above.
    f.side = m_side->currentIndex() == 1 ? SideTax : SideBook;
    f.kind = JournalKind(std::max(0, m_kind->currentIndex()));
    f.assetSeq = m_assetSeq;
    f.from = m_from->value();
    f.to = m_to->value();
    // After the first load, an unchanged filter skips the reload, so leaving a field without
    // altering it runs no query.
    if (m_read && f == m_filter)
        return;
    m_filter = f;
    refresh();
}

void JournalListWindow::refresh()
{
    // The current row index is kept and clamped into the new list. With 10 rows and row 12 kept,
    // row 9 becomes current; a kept -1 makes row 0 current.
    const int keep = m_grid->currentRow();
    m_read = true;
    ++m_reads;
    m_rows = LoadJournalList(m_file.db(), m_filter);
    fill();
    if (!m_rows.empty())
        m_grid->setCurrentCell(std::clamp(keep, 0, int(m_rows.size()) - 1), 0);
    // This runs even when the list is empty, so Edit is disabled then.
    currentChanged();
}

void JournalListWindow::fill()
{
    const QString money = m_file.state().MoneyFormatBlankZero;
    m_grid->clearContents();
    m_grid->setRowCount(int(m_rows.size()));
    // The totals add every row's amounts, heading rows included, even though the grid blanks the
    // amounts on heading rows.
    Money dr, cr;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const JournalListRow &row = m_rows[std::size_t(r)];
        dr += row.debit;
        cr += row.credit;
        // A null date shows as blank, and heading rows show no amounts.
        setRow(m_grid, r,
               {row.date.isNull() ? QString() : row.date.toString(), row.number, row.description,
                row.heading ? QString() : FormatMoney(row.debit, money), row.heading ? QString() : FormatMoney(row.credit, money)});
    }
    const QString plain = m_file.state().MoneyFormat;
    // The total line uses the plain money format, so zeros show there even though the grid leaves
    // them blank.
    m_total->setText(QStringLiteral("Total:   Debit %1     Credit %2").arg(FormatMoney(dr, plain), FormatMoney(cr, plain)));
    m_grid->setVisible(!m_rows.empty());
    m_empty->setVisible(m_rows.empty());
}

// Edit only while a heading row is current.
void JournalListWindow::currentChanged()
{
    const int row = m_grid->currentRow();
    m_edit->setEnabled(row >= 0 && row < int(m_rows.size()) && m_rows[std::size_t(row)].heading);
}

bool JournalListWindow::editRow(int row)
{
    // Only heading rows open a journal; other rows and out-of-range rows return false.
    if (row < 0 || row >= int(m_rows.size()) || !m_rows[std::size_t(row)].heading)
        return false;
    // The journal opens on the side the list is currently filtered on.
    return OpenJournalView(this, m_file, m_prompter, m_rows[std::size_t(row)].transactionKey, m_filter.side);
}

void JournalListWindow::runReport(bool preview)
{
    const OpenFileState &state = m_file.state();
    // The filter and the asset text are copied before RunLedgerReport calls the lambda, which
    // reads them by reference to fill the report parameters.
    const JournalListFilter f = m_filter;
    const QString assetText = m_asset->text().trimmed();
    RunLedgerReport(QStringLiteral("Asset Transaction Journals"), preview, [&](ReportParameters &p) {
        p.journals = int(f.kind);
        p.journalsText = JournalKindChoices().value(int(f.kind));
        p.bookTax = f.side;
        // The Display side sets both the book/tax and the notional/actual report settings.
        p.bookNotionalActual = f.side;
        // Both ends of the asset range are the typed ID with its leading zeros stripped.
        p.assetIdFrom = p.assetIdTo = StripLeadingZeros(assetText);
        // Empty date bounds fall back to the file's current year.
        p.dateFrom = f.from.isNull() ? state.FinYearStart : f.from;
        p.dateTo = f.to.isNull() ? state.FinYearEnd : f.to;
    });
}

} // namespace fx::ui
