/*
 * Shows the accounts linked to one account set in a read-only table with single-row selection, and
 * lets the user swap any of them. setGroup stores the set key and reloads. reload fills the table
 * and two parallel vectors, m_accounts and m_types, indexed by row. changeAccount is reached by
 * double-click or Enter; it opens an AccountChooser for the row's type, replaces the link through
 * usecase::ReplaceGroupAccount and reloads.
 */
#include "ui/ledger/groupaccountsgrid.h"

#include "ledger/groupaccounts.h"
#include "store/codetables.h"
#include "ui/common/dialogrunner.h"
#include "store/assetfile.h"
#include "ui/ledger/accountchooser.h"
#include "usecases/registeractions.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace fx::ui {

GroupAccountsGrid::GroupAccountsGrid(AssetFile &file, Prompter &prompter, QWidget *parent)
    : QTableWidget(0, 4, parent), m_file(file), m_prompter(prompter)
{
    setObjectName(QStringLiteral("grdAccounts"));
    setHorizontalHeaderLabels({QStringLiteral("Account No."), QStringLiteral("Account Name"), QStringLiteral("Account Type"),
                               QStringLiteral("Classification")});
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves focus out of the grid instead of walking its cells.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Account No.0000")));
    setColumnWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("Accumulated Depreciation00")));
    setColumnWidth(3, fontMetrics().horizontalAdvance(QStringLiteral("Classification00")));
    setWordWrap(false);
    setToolTip(QStringLiteral("Double-click an account to choose another account of its type."));
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { changeAccount(row); });
}

void GroupAccountsGrid::setGroup(std::int64_t groupKey)
{
    m_group = groupKey;
    reload();
}

void GroupAccountsGrid::reload()
{
    const std::vector<GroupAccountRow> rows = LoadGroupAccountSet(m_file.db(), m_group);
    setRowCount(int(rows.size()));
    // Both vectors are rebuilt along with the rows, so row r's account key and type always sit at
    // index r.
    m_accounts.clear();
    m_types.clear();
    for (int r = 0; r < int(rows.size()); ++r) {
        const Account &a = rows[std::size_t(r)].account;
        m_accounts.push_back(a.seq);
        m_types.push_back(a.type);
        const QStringList cells{a.number, a.name, AccountTypeName(a.type), AccountClassName(a.accountClass)};
        for (int c = 0; c < cells.size(); ++c)
            setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Short enough to show every row without scrolling.
    const int height = horizontalHeader()->height() + std::max(rowCount(), 3) * verticalHeader()->defaultSectionSize() + 4;
    // Minimum and maximum are pinned to the same height, with room for at least three rows plus 4
    // pixels. For example, two rows still get three row heights.
    setMinimumHeight(height);
    setMaximumHeight(height);
}

bool GroupAccountsGrid::changeAccount(int row)
{
    // Out-of-range rows, including -1 when no row is current, do nothing.
    if (row < 0 || row >= int(m_accounts.size()))
        return false;
    AccountChooser chooser(m_file.db(), m_types[std::size_t(row)], m_accounts[std::size_t(row)], this);
    // Cancelling, or closing without a choice, leaves the link as it was.
    if (RunDialog(chooser) != QDialog::Accepted || !chooser.chosen())
        return false;
    const bool changed =
        usecase::ReplaceGroupAccount(m_file, m_prompter, m_group, m_accounts[std::size_t(row)], chooser.chosen()->seq).done();
    // The grid reloads even when the replacement was not done, then selects the same row index
    // again.
    reload();
    selectRow(row);
    return changed;
}

void GroupAccountsGrid::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter act like a double-click on the current row. Other keys keep the table's own
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        changeAccount(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace fx::ui
