/*
 * Shows the posted transactions in a filtered grid, with a read-only summary of any one of them.
 * TransactionListWindow copies its kind, asset and date fields into m_filter in applyFilter.
 * refresh then reloads m_rows from the database with that filter and rebuilds the grid, keeping
 * the selection on the same transaction where it can. Viewing a row opens TransactionSummaryDialog
 * for that row's key; the dialog loads the figures once in its constructor and opens the book or
 * tax journal on request. Deleting goes through the delete use case; when it succeeds, the grid is
 * refreshed and transactionsChanged is emitted.
 */
#include "ui/ledger/transactionlistwindow.h"

#include "domain/transactionpages.h"
#include "register/choosers.h"
#include "reports/reportparameters.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/common/recordlistwindow.h"
#include "ui/ledger/journalwindows.h"
#include "ui/ledger/ledgerreports.h"
#include "ui/ledger/resultpagewidget.h"
#include "ui/register/assetfilter.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/transactionactions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Grid column order. refresh fills each row's cells in this order, and a click in ColArrow opens
// the row just as a double-click does.
enum Column { ColArrow, ColDate, ColAssetId, ColType, ColName, ColValue, ColumnCount };

// A read-only value label with a frame and a minimum width of 130. Its object name lets figure()
// find it.
QLabel *boxed(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(130);
    return l;
}

// The caption for the entered amount in the summary. The second-element types use their own type
// name plus a colon, and every type not listed reads Sale Amount.
QString amountCaption(int type)
{
    switch (type) {
    case TranAcquisition:
        return QStringLiteral("Purchase Price:");
    case TranRevalue:
        return QStringLiteral("New Asset Value:");
    case TranAdjustment:
    case TranPoolAdjustment:
        return QStringLiteral("Adjustment Value:");
    case TranSecondElement:
    case TranSecondElementPooled:
        return TransactionTypeName(type) + u':';
    default:
        return QStringLiteral("Sale Amount:");
    }
}

} // namespace

// The transaction's figures are read once here, so the labels show them as they were when the
// dialog opened.
TransactionSummaryDialog::TransactionSummaryDialog(AssetFile &file, Prompter &prompter, std::int64_t transactionKey,
                                                   QWidget *parent)
    : QDialog(parent), m_file(file), m_prompter(prompter), m_key(transactionKey)
{
    setWindowTitle(QStringLiteral("Transaction Summary"));
    // A key with no figures gives default figures, so the labels come up empty instead of the
    // dialog failing.
    const TransactionFigures f = LoadTransactionFigures(file.db(), file.state(), transactionKey).value_or(TransactionFigures{});
    m_type = f.type;
    const QString money = file.state().MoneyFormat;

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Asset ID:"), this), 0, 0);
    head->addWidget(boxed(this, QStringLiteral("lblAssetId"), f.assetId), 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 2);
    head->addWidget(boxed(this, QStringLiteral("lblName"), f.assetName), 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Acquisition Date:"), this), 1, 0);
    head->addWidget(boxed(this, QStringLiteral("lblAcquired"), f.assetAcquired.toString()), 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Purchase Price:"), this), 1, 2);
    head->addWidget(boxed(this, QStringLiteral("lblPrice"), FormatMoney(f.assetPrice, money)), 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Type:"), this), 2, 0);
    head->addWidget(boxed(this, QStringLiteral("lblType"), TransactionTypeName(f.type)), 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Date:"), this), 2, 2);
    head->addWidget(boxed(this, QStringLiteral("lblDate"), f.date.toString()), 2, 3);
    head->addWidget(new QLabel(QStringLiteral("Note:"), this), 3, 0);
    head->addWidget(boxed(this, QStringLiteral("lblNote"), f.description), 3, 1, 1, 3);
    // Rows 0 to 3 are fixed. The optional retain or amount row takes row 4, and row moves past
    // whatever is added.
    int row = 4;
    // Write-offs show only the retain flag. Private-use changes and the four pool assignments show
    // no amount row, and any other type shows one only when an entered amount was stored.
    if (f.type == TranWriteOff) {
        head->addWidget(boxed(this, QStringLiteral("lblRetain"),
                              f.retain ? QStringLiteral("Retain after rollover") : QStringLiteral("Don't retain after rollover")),
                        row++, 1, 1, 3);
    } else if (f.type != TranChangePrivateUse && f.enteredAmount && f.type != TranAssignLowValuePool
               && f.type != TranAssignGeneralPool && f.type != TranAssignLongLifePool && f.type != TranAssignSoftwarePool) {
        head->addWidget(new QLabel(amountCaption(f.type), this), row, 0);
        head->addWidget(boxed(this, QStringLiteral("lblAmount"), FormatMoney(*f.enteredAmount, money)), row, 1);
        // The tax cell appears only when there is a tax code. It shows the code, then the
        // inclusive note when taxInclusive is set, then the tax in the file's money format.
        if (!f.taxCode.isEmpty()) {
            head->addWidget(new QLabel(QStringLiteral("Tax Code:"), this), row, 2);
            head->addWidget(boxed(this, QStringLiteral("lblTaxCode"),
                                  f.taxCode + (f.taxInclusive ? QStringLiteral("  (Tax Inclusive)") : QString())
                                      + QStringLiteral("   Tax: ") + FormatMoney(f.taxAmount, money)),
                            row, 3);
        }
        ++row;
    }
    head->setColumnStretch(3, 1);

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    // The layout is created with page as its parent, so FillResultPage has a grid to fill.
    new QGridLayout(page);
    ResultPage figures = BuildResultPage(f, money);
    m_page = figures.page;
    // When the page has a balancing panel, a Yes/No row tagged Tax_Balancing is added to its tax
    // figures. It goes at the end when the transaction has no balancing, otherwise three entries
    // before the end.
    if (figures.balancingPanel)
        figures.tax.insert(figures.tax.end() - (f.balancing ? 3 : 0),
                           {figures.balancingCaption, f.balancing ? QStringLiteral("Yes") : QStringLiteral("No"),
                            QStringLiteral("Tax_Balancing")});
    FillResultPage(page, figures);

    // None of these buttons is auto-default, so none of them becomes the default button when it
    // takes focus.
    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *book = button(QStringLiteral("cmdBookJnl"), QStringLiteral("&Book Jnl"));
    QPushButton *tax = button(QStringLiteral("cmdTaxJnl"), QStringLiteral("&Tax Jnl"));
    QPushButton *close = button(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
    QPushButton *help = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(book);
    buttons->addWidget(tax);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);
    connect(book, &QPushButton::clicked, this, &TransactionSummaryDialog::bookJournal);
    connect(tax, &QPushButton::clicked, this, &TransactionSummaryDialog::taxJournal);
    // Close rejects the dialog; nothing in it can be edited.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::TransactionSummary); });
    // The help key and the Help button open the same topic.
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::TransactionSummary); });
    resize(860, 560);
}

// Searches for a label by object name anywhere under the dialog; an unknown name gives an empty
// string.
QString TransactionSummaryDialog::figure(const QString &name) const
{
    auto *label = findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// The four pool-assignment types have no book journal, so the user gets a message and nothing
// opens. Every other type opens its book side and returns what OpenJournalView returns.
bool TransactionSummaryDialog::bookJournal()
{
    switch (m_type) {
    case TranAssignLowValuePool:
    case TranAssignGeneralPool:
    case TranAssignLongLifePool:
    case TranAssignSoftwarePool:
        m_prompter.message(QStringLiteral("There are no Book Journals for this transaction."));
        return false;
    default:
        return OpenJournalView(this, m_file, m_prompter, m_key, SideBook);
    }
}

// Revaluations have no tax journal; every other type opens its tax side.
bool TransactionSummaryDialog::taxJournal()
{
    if (m_type == TranRevalue) {
        m_prompter.message(QStringLiteral("There are no Tax Journals for this transaction."));
        return false;
    }
    return OpenJournalView(this, m_file, m_prompter, m_key, SideTax);
}

// assetBeingEdited is kept and asked only when a row is deleted. It may be empty.
TransactionListWindow::TransactionListWindow(AssetFile &file, Prompter &prompter, std::function<bool()> assetBeingEdited,
                                             QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_assetBeingEdited(std::move(assetBeingEdited))
{
    setWindowTitle(QStringLiteral("Transaction List"));
    const OpenFileState &state = file.state();
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cboTransactions"));
    // The kind choices depend on whether the file uses pooling or this year's sbe flag is set.
    m_kind->addItems(TransactionKindChoices(state.Pooling || state.ThisYear.sbe));
    m_asset = new ChooserField(this);
    m_asset->setObjectName(QStringLiteral("txtAssetId"));
    Database &db = file.db();
    // The completion lambda holds the database by reference, so it relies on the file outliving
    // this field.
    m_asset->setCompletion(
        ListCompletion([&db] { return AssetChooserList(db, AssetChooserKind::Details, AssetChooserSearch::AssetId); }));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblName"));
    m_from = new DayField(this);
    m_from->setObjectName(QStringLiteral("txtDateFrom"));
    m_to = new DayField(this);
    m_to->setObjectName(QStringLiteral("txtDateTo"));
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Transactions:"), this), 0, 0);
    filters->addWidget(m_kind, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Date From:"), this), 0, 2);
    filters->addWidget(m_from, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("To:"), this), 0, 4);
    filters->addWidget(m_to, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("Asset ID:"), this), 1, 0);
    filters->addWidget(m_asset, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Name:"), this), 1, 2);
    filters->addWidget(m_name, 1, 3, 1, 3);
    filters->setColumnStretch(6, 1);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Date"), QStringLiteral("Asset ID"),
                                       QStringLiteral("Transaction Type"), QStringLiteral("Name"),
                                       QStringLiteral("Transaction Value")});
    m_grid->verticalHeader()->hide();
    // The grid is read-only and selects one whole row at a time; currentRow is what View and
    // Delete act on.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(ColArrow, 24);
    m_grid->setColumnWidth(ColDate, 100);
    m_grid->setColumnWidth(ColAssetId, 110);
    m_grid->setColumnWidth(ColType, 280);
    m_grid->setColumnWidth(ColValue, 140);
    // The Name column takes the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // Shown in place of the grid when no rows match; refresh switches between the two.
    m_empty = new QLabel(QStringLiteral("Nothing to display"), this);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *view = button(QStringLiteral("cmdView"), QStringLiteral("&View"));
    m_delete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    // The delete right enables the button once, here. canDeleteEntry checks the right again,
    // together with a current row.
    m_delete->setEnabled(state.Rights.CanDelete);
    QPushButton *print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    QPushButton *preview = button(QStringLiteral("cmdPreview"), QStringLiteral("P&review"));
    QPushButton *close = button(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
    QPushButton *help = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {view, m_delete, print, preview})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_empty, 1);
    layout->addLayout(buttons);

    // Leaving a field towards Close skips that field's check, so closing is not held up by a field
    // step.
    auto *checks = new LeaveChecks(this, &m_prompter);
    checks->skipTowards(close);
    // The asset filter reads and writes m_assetSeq through the two lambdas, and a new asset key
    // runs the filter again.
    ConnectAssetFilter(this, *checks, m_asset, m_prompter, m_file.db(), [this] { return m_assetSeq; },
                       [this](std::int64_t key) {
                           m_assetSeq = key;
                           applyFilter();
                       });
    // Leaving either date field re-runs the filter and always lets the focus go.
    checks->add(m_from, [this] { applyFilter(); return true; });
    checks->add(m_to, [this] { applyFilter(); return true; });
    // Changing the kind re-runs the filter at once.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TransactionListWindow::applyFilter);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { viewRow(row); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ColArrow)
            viewRow(row);
    });
    // View and Delete act on the current row. With no rows that is -1, which viewRow and deleteRow
    // reject.
    connect(view, &QPushButton::clicked, this, [this] { viewRow(m_grid->currentRow()); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteRow(m_grid->currentRow()); });
    connect(print, &QPushButton::clicked, this, [this] { runReport(false); });
    connect(preview, &QPushButton::clicked, this, [this] { runReport(true); });
    connect(close, &QPushButton::clicked, this, [this] { closeView(); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::TransactionList); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::TransactionList); });
    ApplyDisplayFormats(this, state);
    // Fills the grid before the window is first shown.
    applyFilter();
    resize(1000, 560);
}

// m_filter is changed only here, so refresh always reloads with the values of the last applyFilter
// run.
void TransactionListWindow::applyFilter()
{
    m_filter.kind = m_kind->currentText();
    m_filter.assetSeq = m_assetSeq;
    m_filter.from = m_from->value();
    m_filter.to = m_to->value();
    refresh();
}

// Remembers the selected transaction by key, reloads the rows and selects that transaction again.
// If it has gone, the old row index is clamped into range: with row 5 selected and 3 rows left,
// row 2 is selected, and with no earlier selection, row 0.
void TransactionListWindow::refresh()
{
    const int keep = m_grid->currentRow();
    // keepKey is 0 when there is no valid current row.
    const std::int64_t keepKey = keep >= 0 && keep < int(m_rows.size()) ? m_rows[std::size_t(keep)].key : 0;
    m_rows = LoadTransactionList(m_file.db(), m_filter);
    // With no asset filter the name label is blank; otherwise it shows the asset's description
    // from tblAsset.
    m_name->setText(m_assetSeq == 0 ? QString()
                                    : m_file.db().ScalarText(QStringLiteral("SELECT Asset_Description FROM tblAsset"
                                                                            " WHERE Asset_Seq = ?"),
                                                             {static_cast<long long>(m_assetSeq)}));
    const QString money = m_file.state().MoneyFormat;
    // Every cell gets a new item on each refresh.
    m_grid->clearContents();
    m_grid->setRowCount(int(m_rows.size()));
    int found = -1;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const TransactionListRow &t = m_rows[std::size_t(r)];
        if (t.key == keepKey)
            found = r;
        // A row with no value shows an empty Transaction Value cell.
        const QStringList texts{ListArrow(), t.date.toString(), t.assetId, t.typeName, t.assetName,
                                t.value ? FormatMoney(*t.value, money) : QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == ColValue)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    if (!m_rows.empty())
        m_grid->selectRow(found >= 0 ? found : std::clamp(keep, 0, int(m_rows.size()) - 1));
    m_grid->setVisible(!m_rows.empty());
    m_empty->setVisible(m_rows.empty());
}

// Out-of-range rows, such as -1 when nothing is selected, return false. Balancing-charge rows have
// no summary, so they give a message and return false.
bool TransactionListWindow::viewRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    const TransactionListRow &t = m_rows[std::size_t(row)];
    if (t.type == TranBalancingCharge) {
        m_prompter.message(QStringLiteral("No details to display."));
        return false;
    }
    TransactionSummaryDialog dialog(m_file, m_prompter, t.key, this);
    RunDialog(dialog);
    return true;
}

// Needs both the delete right and a current row. deleteRow checks the row against m_rows.
bool TransactionListWindow::canDeleteEntry() const
{
    return m_file.state().Rights.CanDelete && m_grid->currentRow() >= 0;
}

void TransactionListWindow::deleteEntry()
{
    deleteRow(m_grid->currentRow());
}

// Passes the key to the delete use case, with whether the asset window is open (false when no
// callback was given). If the delete is refused or fails, it returns false and the grid is left as
// it was. Otherwise the grid reloads and transactionsChanged is emitted.
bool TransactionListWindow::deleteRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    usecase::TransactionDeleteInput in;
    in.key = m_rows[std::size_t(row)].key;
    in.assetBeingEdited = m_assetBeingEdited && m_assetBeingEdited();
    if (!usecase::DeleteTransaction(m_file, m_prompter, in).done())
        return false;
    refresh();
    emit transactionsChanged();
    return true;
}

void TransactionListWindow::runReport(bool preview)
{
    const OpenFileState &state = m_file.state();
    // The report offers the same kinds in the same order.
    const int index = std::max(0, m_kind->currentIndex());
    const QString assetText = m_asset->text().trimmed();
    // A copy of the last applied filter, so the report uses the dates of the last filter run.
    // Unset dates fall back to the financial year's start and end.
    const TransactionListFilter f = m_filter;
    RunLedgerReport(QStringLiteral("Transaction List"), preview, [&](ReportParameters &p) {
        p.transactions = index;
        p.transactionsText = TransactionChoiceTexts().value(index);
        // The typed asset ID, with leading zeros stripped, is used as both ends of the ID range.
        p.assetIdFrom = p.assetIdTo = StripLeadingZeros(assetText);
        p.dateFrom = f.from.isNull() ? state.FinYearStart : f.from;
        p.dateTo = f.to.isNull() ? state.FinYearEnd : f.to;
    });
}

} // namespace fx::ui
