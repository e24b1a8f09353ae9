/*
 * Runs the Balancing Charge dialog, where the user spreads the amount to offset from a disposal's
 * assessable gain over assets listed in a grid. All figures live in a BalancingChargeSession held
 * by the dialog. Each edit goes to the session first, and fillGrid then redraws the whole grid and
 * the totals from it, so the table keeps no state of its own. Grid edits arrive through
 * cellChanged, the offset field through leaveOffset, asset lookup through find, and adding or
 * deleting rows through the grid's key filter. OpenBalancingForDisposal and
 * OpenBalancingForPending build the session for each case, open the dialog without blocking and
 * pass the result to a callback on OK.
 */
#include "ui/ledger/balancingdialog.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/transactionactions.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Right-aligned label with a minimum width for amounts; showTotals finds these labels later by the
// object name given here.
QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

// An empty "Charge Value" cell opened for editing starts with what the row may still take.
class ChargeDelegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the dialog's session so it can ask for the prefill amount of a row.
    ChargeDelegate(const BalancingChargeSession &session, QObject *parent)
        : QStyledItemDelegate(parent), m_session(session)
    {
    }
    // Lets the base class fill the editor first. If the cell text is blank, zero or not a number,
    // it is replaced with the session's PrefillAllocation for that row as a plain two-decimal
    // number; a nonzero typed amount is kept.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        const auto typed = Money::parse(index.data(Qt::EditRole).toString().trimmed());
        if (line && (!typed || typed->isZero()))
            line->setText(m_session.PrefillAllocation(index.row()).toPlain(2));
    }

private:
    const BalancingChargeSession &m_session;
};

} // namespace

BalancingChargeDialog::BalancingChargeDialog(AssetFile &file, Prompter &prompter, BalancingChargeSession session,
                                             const QString &typeName, QWidget *parent)
    : QDialog(parent), m_file(file), m_prompter(prompter), m_session(std::move(session))
{
    setWindowTitle(QStringLiteral("Balancing Charge"));
    const BalancingDisposal &d = m_session.disposal();
    // The open file's money format is used for every read-only amount; editable charge cells use
    // plain two-decimal text instead, so the text parses back.
    const QString money = file.state().MoneyFormat;

    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Asset ID:"), new QLabel(d.soldId, this));
    head->addRow(QStringLiteral("Name:"), new QLabel(d.soldDescription, this));
    head->addRow(QStringLiteral("Transaction:"), new QLabel(typeName, this));
    head->addRow(QStringLiteral("Transaction Date:"), new QLabel(d.dateSold.toString(), this));
    QLabel *gain = valueLabel(this, QStringLiteral("lblAssessableGain"));
    gain->setText(FormatMoney(m_session.assessableGain(), money));
    head->addRow(QStringLiteral("Assessable Gain:"), gain);
    m_offset = new MoneyField(this);
    m_offset->setObjectName(QStringLiteral("txtAmountToOffset"));
    m_offset->setValue(m_session.amountToOffset());
    head->addRow(QStringLiteral("Amount to Offset:"), m_offset);
    // Left empty here; showTotals fills it so it follows changes to the offset.
    head->addRow(QStringLiteral("Assessable Gain After Offset:"), valueLabel(this, QStringLiteral("lblGainAfterOffset")));
    // The due date row appears only for a pending-mode session.
    if (m_session.mode() == BalancingMode::Pending)
        head->addRow(QStringLiteral("Settlement Due Date:"), new QLabel(d.dueDate.toString(), this));

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Asset ID"), QStringLiteral("Name"), QStringLiteral("Acquired"),
                                       QStringLiteral("Cost"), QStringLiteral("OUDC"), QStringLiteral("Received"),
                                       QStringLiteral("Charge Value")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the Charge Value column gets the prefilling delegate.
    m_grid->setItemDelegateForColumn(ColCharge, new ChargeDelegate(m_session, m_grid));
    // The filter sees Tab, arrow and Delete presses before the table acts on them; see
    // eventFilter.
    m_grid->installEventFilter(this);
    m_find = new QPushButton(QStringLiteral("&Find..."), this);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    // With autoDefault off, the button does not become the default when it has focus, so Enter is
    // not sent to Find.
    m_find->setAutoDefault(false);

    auto *totals = new QFormLayout;
    totals->addRow(QStringLiteral("Total allowed Charge Value of selected Assets:"),
                   valueLabel(this, QStringLiteral("lblTotalAllowed")));
    totals->addRow(QStringLiteral("Amount to Offset This Year:"), valueLabel(this, QStringLiteral("lblThisYear")));
    totals->addRow(QStringLiteral("Amount to Offset Next Year:"), valueLabel(this, QStringLiteral("lblNextYear")));

    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(m_grid, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_find);
    side->addStretch(1);
    gridRow->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(gridRow, 1);
    layout->addLayout(totals);
    layout->addWidget(MakeOkCancelButtons(this));

    connect(m_grid, &QTableWidget::cellChanged, this, &BalancingChargeDialog::cellChanged);
    connect(m_offset, &QLineEdit::editingFinished, this, &BalancingChargeDialog::leaveOffset);
    connect(m_find, &QPushButton::clicked, this, &BalancingChargeDialog::find);
    ApplyDisplayFormats(this, file.state());
    // Runs after every value label exists, because showTotals looks them up by name.
    fillGrid();
    resize(760, 460);
}

QLabel *BalancingChargeDialog::label(const QString &objectName) const
{
    return findChild<QLabel *>(objectName);
}

void BalancingChargeDialog::fillGrid()
{
    // m_filling makes cellChanged ignore the signals that setItem emits while the grid is rebuilt;
    // without it, each redraw would feed its own text back into the session.
    m_filling = true;
    const QString money = m_file.state().MoneyFormat;
    const std::vector<BalancingAllocation> &rows = m_session.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const BalancingAllocation &a = rows[std::size_t(r)];
        auto cell = [&](int column, const QString &text, bool editable) {
            auto *item = new QTableWidgetItem(text);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Cost and every column after it hold amounts and are right-aligned, which relies on
            // the column enum order.
            if (column >= ColCost)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, column, item);
        };
        // A row with no asset shows only its ID text; the other cells are blank.
        const bool chosen = a.hasAsset();
        // The ID cell stays editable on every row so an asset can be typed in.
        cell(ColId, a.assetId, true);
        cell(ColName, a.description, false);
        cell(ColAcquired, chosen ? a.acquired.toString() : QString(), false);
        cell(ColCost, chosen ? FormatMoney(a.cost, money) : QString(), false);
        cell(ColWdv, chosen ? FormatMoney(a.notionalWdv, money) : QString(), false);
        // Shows the negation of previouslyReceived; for example, a stored -500.00 is shown as
        // 500.00 in the money format.
        cell(ColReceived, chosen ? FormatMoney(-a.previouslyReceived, money) : QString(), false);
        // Charge cells are editable only on a row with an asset, and only when the session is not
        // for a large business.
        cell(ColCharge, chosen ? a.allocated.toPlain(2) : QString(), chosen && !m_session.largeBusiness());
    }
    m_filling = false;
    showTotals();
}

void BalancingChargeDialog::showTotals()
{
    const QString money = m_file.state().MoneyFormat;
    label(QStringLiteral("lblGainAfterOffset"))->setText(FormatMoney(m_session.assessableGainAfterOffset(), money));
    label(QStringLiteral("lblTotalAllowed"))->setText(FormatMoney(m_session.TotalAllowedCharge(), money));
    label(QStringLiteral("lblThisYear"))->setText(FormatMoney(m_session.OffsetThisYear(), money));
    label(QStringLiteral("lblNextYear"))->setText(FormatMoney(m_session.OffsetNextYear(), money));
}

// The grid is redrawn whether or not the session took the asset, which also restores the ID text
// the session holds.
bool BalancingChargeDialog::chooseAsset(int row, std::int64_t assetSeq)
{
    const bool chosen = m_session.ChooseAsset(m_prompter, row, assetSeq);
    fillGrid();
    return chosen;
}

bool BalancingChargeDialog::chooseTypedId(int row, const QString &typed)
{
    // Blank ID text chooses nothing; the redraw puts back what the session holds for that row.
    if (typed.trimmed().isEmpty()) {
        fillGrid();
        return false;
    }
    const std::int64_t key = m_session.AssetKeyForTypedId(typed);
    // Key 0 means no asset matched the typed ID.
    if (key == 0) {
        m_prompter.message(QStringLiteral("There is no asset with the ID ") + typed.trimmed() + u'.', MessageKind::Warning);
        fillGrid();
        return false;
    }
    return chooseAsset(row, key);
}

void BalancingChargeDialog::cellChanged(int row, int column)
{
    if (m_filling)
        return;
    // A cell with no item counts as empty text.
    const QString text = m_grid->item(row, column) ? m_grid->item(row, column)->text() : QString();
    if (column == ColId) {
        chooseTypedId(row, text);
        // Puts the cursor back on the ID cell, because fillGrid replaced every item.
        m_grid->setCurrentCell(row, ColId);
    } else if (column == ColCharge) {
        // Text that is not a number counts as 0.
        m_session.SetAllocation(row, Money::parse(text.trimmed()).value_or(Money()));
        // Redraws so the cell shows the session's amount in plain two-decimal form.
        fillGrid();
    }
}

void BalancingChargeDialog::leaveOffset()
{
    // Unchanged values are skipped, so leaving the field without an edit neither prompts nor
    // redraws.
    if (m_offset->value() == m_session.amountToOffset())
        return;
    // If the session refuses the amount, the field goes back to the session's value and keeps
    // focus.
    if (!m_session.SetAmountToOffset(m_prompter, m_offset->value())) {
        m_offset->setValue(m_session.amountToOffset());
        m_offset->setFocus();
        return;
    }
    fillGrid();
}

void BalancingChargeDialog::find()
{
    // With no current row, the chosen asset goes to row 0.
    const int row = std::max(m_grid->currentRow(), 0);
    // When the chooser gives no choice, nothing changes.
    if (const auto choice = ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Details, QString(), 0))
        chooseAsset(row, choice->key);
}

bool BalancingChargeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_grid->currentRow();
        const int column = m_grid->currentColumn();
        // On the last row, Tab or Right from the charge cell, or Down from the ID cell, adds a
        // row, but only when the last row already has an asset; otherwise the key passes on to the
        // table.
        const bool lastRow = row == m_grid->rowCount() - 1;
        const bool onwards = ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Right) && column == ColCharge)
                             || (key->key() == Qt::Key_Down && column == ColId);
        if (lastRow && onwards && m_session.rows().back().hasAsset()) {
            m_session.AppendRowAfterLast();
            fillGrid();
            m_grid->setCurrentCell(row + 1, ColId);
            // Returning true stops the table from also acting on the key.
            return true;
        }
        // Delete removes the current row from the session, and the cursor moves to the same row
        // index or, if that is gone, to the new last row. For example, deleting row 4 of rows 0 to
        // 4 moves the cursor to row 3.
        if (key->key() == Qt::Key_Delete && row >= 0) {
            m_session.RemoveRow(row);
            fillGrid();
            m_grid->setCurrentCell(std::min(row, m_grid->rowCount() - 1), ColId);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BalancingChargeDialog::accept()
{
    // Applies the offset field first, in case its value has not yet reached the session.
    leaveOffset();
    // The dialog closes only when the use case reports done; otherwise it stays open.
    if (usecase::KeepBalancingAllocation(m_file, m_prompter, m_session).done())
        QDialog::accept();
}

// Builds a session for a disposal from the gain and the this-year and next-year relief the caller
// gives. On OK, the callback gets the session's offsets for this year and next year. The function
// returns at once, and the dialog deletes itself on close.
BalancingChargeDialog *OpenBalancingForDisposal(QWidget *parent, AssetFile &file, Prompter &prompter,
                                                const BalancingDisposal &disposal, const QString &typeName,
                                                Money assessableGain, Money thisYearRelief, Money nextYearRelief,
                                                std::function<void(Money, Money)> accepted)
{
    const OpenFileState &state = file.state();
    auto *dialog = new BalancingChargeDialog(
        file, prompter,
        BalancingChargeSession::ForDisposal(file.db(), disposal, assessableGain, thisYearRelief, nextYearRelief,
                                            state.LargeBusiness, state.FinYearStart),
        typeName, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is the connection's context, so the connection ends with the dialog; an empty
    // callback is skipped.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, accepted = std::move(accepted)] {
        if (accepted)
            accepted(dialog->session().OffsetThisYear(), dialog->session().OffsetNextYear());
    });
    dialog->open();
    return dialog;
}

BalancingChargeDialog *OpenBalancingForPending(QWidget *parent, AssetFile &file, Prompter &prompter,
                                               const PendingCharge &charge, std::function<void(Money)> accepted)
{
    // If the start use case is not done, no dialog opens and nullptr is returned, so callers must
    // check the result.
    if (!usecase::StartBalancingAllocation(file, prompter).done())
        return nullptr;
    const OpenFileState &state = file.state();
    auto *dialog = new BalancingChargeDialog(
        file, prompter, BalancingChargeSession::ForPending(file.db(), charge, state.LargeBusiness, state.FinYearStart),
        TransactionTypeName(charge.disposal.disposalType), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The charge is captured by value, so the callback still has the amount after the caller's
    // object is gone. The callback gets the charge amount less the offset; for example, 3000.00
    // with 1200.00 offset gives 1800.00.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, charge, accepted = std::move(accepted)] {
        if (accepted)
            accepted(charge.amount - dialog->session().amountToOffset());
    });
    dialog->open();
    return dialog;
}

} // namespace fx::ui
