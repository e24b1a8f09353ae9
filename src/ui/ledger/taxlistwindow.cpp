/*
 * Lists the tax codes through TaxListModel. New and Edit open a single TaxDialog at a time; when
 * it is accepted, the list reloads and selects the saved code. Delete goes through
 * usecase::DeleteTaxCode and reloads only when the deletion succeeds.
 */
#include "ui/ledger/taxlistwindow.h"

#include "ledger/tax.h"
#include "store/assetfile.h"
#include "ui/ledger/accountmodels.h"
#include "ui/ledger/taxdialog.h"
#include "usecases/ledgeractions.h"

namespace fx::ui {

TaxListWindow::TaxListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("Tax Code List"), QStringLiteral("Tax Codes List"), parent)
{
    m_model = new TaxListModel(this);
    setModel(m_model);
    refresh();
    resize(720, 400);
}

void TaxListWindow::refresh(std::int64_t locate)
{
    // The key to keep is read before reload because reload replaces the data that codeAt's pointer
    // refers to. An explicit locate key wins over the current row.
    const TaxCode *current = m_model->codeAt(currentRow());
    const std::int64_t keep = locate ? locate : (current ? current->key : 0);
    const int keepRow = currentRow();
    m_model->reload(file().db());
    const int row = m_model->rowOf(keep);
    // The old row number is passed along with the found row, which is -1 when the kept key is
    // gone.
    selectKept(row, keepRow);
}

void TaxListWindow::openDialog(bool isNew, std::int64_t key)
{
    // Only one dialog is open at a time; asking again brings the open one forward.
    if (m_dialog && m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new TaxDialog(file(), prompter(), isNew ? EditMode::New : EditMode::Edit, key, this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // accepted fires before the dialog closes and deletes itself, so the captured pointer still
    // holds the saved key.
    connect(m_dialog, &QDialog::accepted, this, [this, dialog = m_dialog.data()] { refresh(dialog->savedKey()); });
    m_dialog->open();
}

void TaxListWindow::newRecord()
{
    openDialog(true, 0);
}

void TaxListWindow::editRecord()
{
    if (const TaxCode *current = m_model->codeAt(currentRow()))
        openDialog(false, current->key);
}

void TaxListWindow::deleteRecord()
{
    const TaxCode *current = m_model->codeAt(currentRow());
    if (!current)
        return;
    const int row = currentRow();
    if (usecase::DeleteTaxCode(file(), prompter(), current->key).done()) {
        m_model->reload(file().db());
        // The deleted code has no row now, so -1 is passed with the old row number.
        selectKept(-1, row);
    }
}

TaxDialog *TaxListWindow::taxDialog() const
{
    return m_dialog;
}

} // namespace fx::ui
