/*
 * Shows the journal lines for one asset transaction and lets the accounts of some lines be
 * changed. Every reload reads the lines for the side chosen, Book or Tax, into m_lines, and the
 * grid rows follow that vector index for index. A line can change only when its slot gives a
 * nonzero picker code, which also depends on whether the transaction is an acquisition.
 * Double-clicking a row, or using the small button placed over the current row's account number,
 * writes the new account with ChangePreviewAccount, adds it to m_changes and reloads the grid.
 */
#include "ui/ledger/transactionjournaldialog.h"

#include "ledger/accounts.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/help.h"
#include "ui/ledger/accountchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace fx::ui {

TransactionJournalDialog::TransactionJournalDialog(AssetFile &file, Prompter &prompter, const QString &assetId,
                                                   const QString &assetName, const QString &transactionName,
                                                   bool acquisition, QWidget *parent)
    : QDialog(parent), m_file(file), m_prompter(prompter), m_acquisition(acquisition)
{
    setWindowTitle(QStringLiteral("Transaction Journal"));
    auto *form = new QFormLayout;
    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    form->addRow(QStringLiteral("Asset ID:"), label(QStringLiteral("lblAssetId"), assetId));
    form->addRow(QStringLiteral("Name:"), label(QStringLiteral("lblName"), assetName));
    form->addRow(QStringLiteral("Transaction:"), label(QStringLiteral("lblTransaction"), transactionName));
    m_side = new QComboBox(this);
    m_side->setObjectName(QStringLiteral("cboDisplay"));
    m_side->addItems({QStringLiteral("Book"), QStringLiteral("Tax")});
    form->addRow(QStringLiteral("Display Values:"), m_side);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Account No."), QStringLiteral("Account Name"),
                                       QStringLiteral("Debit"), QStringLiteral("Credit")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_grid->setColumnWidth(ColNumber, 120);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OpenHelp(m_prompter, HelpTopic::TransactionJournal); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::TransactionJournal); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);

    // Switching side reloads the other side's lines and starts again at the first row.
    connect(m_side, &QComboBox::currentIndexChanged, this, [this] { reload(0); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { changeAccount(row); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { showButton(); });
    // The button is a child of the viewport, so the viewport coordinates that visualRect gives
    // place it directly. showButton moves it again on row change, scroll, column resize and dialog
    // resize.
    m_pick = new QToolButton(m_grid->viewport());
    m_pick->setObjectName(QStringLiteral("cmdAccount"));
    m_pick->setText(QStringLiteral("..."));
    m_pick->setToolTip(QStringLiteral("Choose another account for this line"));
    m_pick->hide();
    connect(m_pick, &QToolButton::clicked, this, [this] { changeAccount(m_grid->currentRow()); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showButton(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { showButton(); });
    reload(0);
    resize(720, 420);
}

void TransactionJournalDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showButton();
}

int TransactionJournalDialog::side() const
{
    // Index 1 is Tax; any other index, including none, counts as Book.
    return m_side->currentIndex() == 1 ? SideTax : SideBook;
}

void TransactionJournalDialog::setSide(int side)
{
    m_side->setCurrentIndex(side == SideTax ? 1 : 0);
}

void TransactionJournalDialog::reload(int keepRow)
{
    m_lines = LoadPreviewLines(m_file.db(), side());
    const QString money = m_file.state().MoneyFormatBlankZero;
    m_grid->clearContents();
    m_grid->setRowCount(int(m_lines.size()));
    for (int r = 0; r < int(m_lines.size()); ++r) {
        const PreviewLine &l = m_lines[std::size_t(r)];
        // The date appears only on divider lines, so each group of lines shows its date once.
        const QStringList texts{l.divider ? l.date.toString() : QString(), l.accountNumber, l.accountName,
                                FormatMoney(l.debit, money), FormatMoney(l.credit, money)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == ColDebit || c == ColCredit)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    if (!m_lines.empty())
        m_grid->setCurrentCell(std::clamp(keepRow, 0, int(m_lines.size()) - 1), ColNumber);
    showButton();
}

// The selected line shows the picker button at the right end of its account number when its
// account can be changed.
void TransactionJournalDialog::showButton()
{
    const int row = m_grid->currentRow();
    if (!lineCanChange(row)) {
        m_pick->hide();
        return;
    }
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, ColNumber));
    const int side = cell.height();
    // The button is a square as tall as the cell, flush with its right edge. A cell whose right
    // edge is at 219 and whose height is 24 gives x = 196, covering columns 196 to 219.
    m_pick->setGeometry(cell.right() - side + 1, cell.top(), side, side);
    m_pick->show();
    m_pick->raise();
}

bool TransactionJournalDialog::lineCanChange(int row) const
{
    // A picker code of 0 means this slot's account cannot be changed here; rows outside m_lines
    // never can.
    return row >= 0 && row < int(m_lines.size()) && PreviewSlotPickerCode(m_lines[std::size_t(row)].slot, m_acquisition) != 0;
}

// An account of 0 asks for one with a modal picker. The result is true only when a different
// account was written; cancelling, or choosing the same account, changes nothing and records
// nothing.
bool TransactionJournalDialog::changeAccount(int row, AccountKey account)
{
    if (!lineCanChange(row))
        return false;
    // The line is copied because reload below replaces m_lines.
    const PreviewLine line = m_lines[std::size_t(row)];
    if (account == 0) {
        AccountChooser chooser(m_file.db(), PreviewSlotPickerCode(line.slot, m_acquisition), line.account, this);
        if (RunDialog(chooser) != QDialog::Accepted || !chooser.chosen())
            return false;
        account = chooser.chosen()->seq;
    }
    if (account == line.account)
        return false;
    ChangePreviewAccount(m_file.db(), line.side, line.account, account);
    // Each change is appended in order, so changing the same slot twice leaves two entries.
    m_changes.push_back({line.side, line.slot, account});
    // Reloading at the same row keeps the changed line selected and shows its new account.
    reload(row);
    return true;
}

} // namespace fx::ui
