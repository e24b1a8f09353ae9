/*
 * Lists the disposals whose balancing charge is still unsettled in a read-only grid with single
 * whole-row selection, and lets the user settle one. A row edit opens the balancing-charge dialog
 * on a copy of that charge. The dialog's OK callback settles the charge through the use case; the
 * view then reloads and emits settled. Only one dialog is open at a time: it is tracked by a
 * QPointer, which becomes null once the dialog is destroyed.
 */
#include "ui/ledger/pendingbalancingview.h"

#include "store/assetfile.h"
#include "store/database.h"
#include "store/prompter.h"
#include "ui/ledger/balancingdialog.h"
#include "usecases/transactionactions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {

PendingBalancingChargesView::PendingBalancingChargesView(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Pending Balancing Charges"));

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Asset ID"), QStringLiteral("Name"), QStringLiteral("Date Sold"),
                                       QStringLiteral("Due Date"), QStringLiteral("Balancing Charge")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_edit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    QPushButton *close = button(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
    QPushButton *help = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_edit, &QPushButton::clicked, this, [this] { editCharge(m_grid->currentRow()); });
    connect(close, &QPushButton::clicked, this, [this] { closeView(); });
    connect(help, &QPushButton::clicked, this, &PendingBalancingChargesView::helpRequested);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editCharge(row); });
    // A single click in the Asset ID column opens the charge, just as a double-click does anywhere
    // on the row.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            editCharge(row);
    });
    // Filling the grid in the constructor means the first show already lists the charges and sets
    // the Edit button state.
    refresh();
    resize(640, 320);
}

void PendingBalancingChargesView::refresh()
{
    // The current row is remembered so the selection survives a reload. The clamp below keeps it
    // in range: row 4 with three charges left selects row 2, and -1 (no current row) selects row
    // 0.
    const int keep = m_grid->currentRow();
    m_charges = LoadPendingCharges(m_file.db());
    const QString money = m_file.state().MoneyFormat;
    m_grid->setRowCount(int(m_charges.size()));
    for (int r = 0; r < int(m_charges.size()); ++r) {
        const PendingCharge &c = m_charges[std::size_t(r)];
        // The columns follow the header order set in the constructor, so the fifth text is the
        // Balancing Charge column.
        const QStringList texts{c.disposal.soldId, c.disposal.soldDescription, c.disposal.dateSold.toString(),
                                c.disposal.dueDate.toString(), FormatMoney(c.amount, money)};
        for (int col = 0; col < texts.size(); ++col) {
            auto *item = new QTableWidgetItem(texts[col]);
            // Column 4 holds the money amount, which is right-aligned.
            if (col == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, col, item);
        }
    }
    if (!m_charges.empty())
        m_grid->selectRow(std::clamp(keep, 0, int(m_charges.size()) - 1));
    // With nothing pending, Edit is disabled; the click handlers still guard against a missing row
    // on their own.
    m_edit->setEnabled(!m_charges.empty());
}

void PendingBalancingChargesView::editCharge(int row)
{
    // Out-of-range rows are ignored, including -1 from currentRow when nothing is selected. A
    // second request while a dialog is still open is ignored too.
    if (row < 0 || row >= int(m_charges.size()) || m_dialog)
        return;
    // The charge is copied because settle calls refresh, which replaces m_charges. A reference
    // into that vector would no longer be valid, so the lambda captures its own copy.
    const PendingCharge charge = m_charges[std::size_t(row)];
    m_dialog = OpenBalancingForPending(this, m_file, m_prompter, charge,
                                       [this, charge](Money notOffset) { settle(charge, notOffset); });
}

void PendingBalancingChargesView::settle(const PendingCharge &charge, Money notOffset)
{
    // If the use case does not report done, the list is not reloaded and no other window is told
    // to refresh.
    if (!usecase::SettleBalancingCharge(m_file, m_prompter, charge, notOffset).done())
        return;
    // The reload drops the settled charge and keeps the selection near the same row.
    refresh();
    emit settled();
}

} // namespace fx::ui
