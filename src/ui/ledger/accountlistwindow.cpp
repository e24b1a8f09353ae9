/*
 * Shows the chart of accounts in a table backed by AccountTableModel and opens AccountDialog for
 * New and Edit. After each change the whole list is reloaded from the file's database. A row is
 * then reselected: the account just saved or made default, else the account that was current, else
 * the old row position. Only one account dialog is open at a time, tracked by a QPointer that
 * clears itself when the dialog deletes itself on close.
 */
#include "ui/ledger/accountlistwindow.h"

#include "store/assetfile.h"
#include "ui/ledger/accountdialog.h"
#include "ui/ledger/accountmodels.h"
#include "usecases/ledgeractions.h"

#include <QTableView>

namespace fx::ui {

AccountListWindow::AccountListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("Account List"), QStringLiteral("Account List"), parent)
{
    m_model = new AccountTableModel(AccountTableModel::ListColumns(), this);
    setModel(m_model);
    setPanelText(QStringLiteral("Each account type may have several accounts, but only one of them is the default "
                                "account of its type. Click in the Default column to make an account the default."));
    refresh();
    resize(760, 480);
}

// The key and row are read before the reload, because setAccounts resets the model and leaves the
// old current-account pointer stale. A locate of 0 means keep the current account; if that account
// is gone, rowOf gives -1 to selectKept.
void AccountListWindow::refresh(AccountKey locate)
{
    const Account *current = currentAccount();
    const AccountKey keep = locate ? locate : (current ? current->seq : 0);
    const int keepRow = currentRow();
    m_model->setAccounts(LoadAccountList(file().db()));
    const int row = m_model->rowOf(keep);
    selectKept(row, keepRow);
}

const Account *AccountListWindow::currentAccount() const
{
    return m_model ? m_model->accountAt(currentRow()) : nullptr;
}

void AccountListWindow::openDialog(EditMode mode, AccountKey key, int type)
{
    // A second New or Edit while the dialog is visible only brings the existing dialog forward,
    // and the new request is dropped.
    if (m_dialog && m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new AccountDialog(file(), prompter(), mode, key, type, this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is captured by value so the refresh reads savedKey from the dialog that was
    // accepted.
    connect(m_dialog, &QDialog::accepted, this, [this, dialog = m_dialog.data()] { refresh(dialog->savedKey()); });
    m_dialog->open();
}

void AccountListWindow::newRecord()
{
    const Account *current = currentAccount();
    // With no current account, the new account is preset to type 0.
    openDialog(EditMode::New, 0, current ? current->type : 0);
}

void AccountListWindow::editRecord()
{
    if (const Account *current = currentAccount())
        openDialog(EditMode::Edit, current->seq, current->type);
}

void AccountListWindow::deleteRecord()
{
    const Account *current = currentAccount();
    if (!current)
        return;
    // The row is read before the delete so the selection can stay near the removed account.
    const int row = currentRow();
    if (usecase::DeleteAccount(file(), prompter(), current->seq).done()) {
        m_model->setAccounts(LoadAccountList(file().db()));
        selectKept(-1, row);
    }
}

void AccountListWindow::makeDefault(int row, int column)
{
    // Clicks and Space presses outside the Default column do nothing; columnOf gives -1 if the
    // model has no Default column.
    if (column != m_model->columnOf(AccountTableModel::Default))
        return;
    const Account *a = m_model->accountAt(row);
    if (a && usecase::MakeDefaultAccount(file(), prompter(), a->seq).done())
        refresh(a->seq);
}

void AccountListWindow::cellClicked(int row, int column)
{
    makeDefault(row, column);
}

void AccountListWindow::cellSpace(int row, int column)
{
    makeDefault(row, column);
}

AccountDialog *AccountListWindow::accountDialog() const
{
    return m_dialog;
}

} // namespace fx::ui
