#pragma once

#include "ledger/accounts.h"
#include "ui/common/recordlistwindow.h"

#include <QPointer>

namespace fx::ui {

class AccountDialog;
class AccountTableModel;

// "Account List": the chart of accounts ordered by number, with type, class and the
// "Default" column. A click (or Space) in the Default column makes the account the default
// of its type; New opens "Edit Account" preset to the selected account's type.
class AccountListWindow : public RecordListWindow
{
    Q_OBJECT

public:
    AccountListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    AccountTableModel *model() const { return m_model; }
    // The account window opened by New or Edit, while it is open.
    AccountDialog *accountDialog() const;
    // Re-reads the chart and moves to the account (or keeps the current row).
    void refresh(AccountKey locate = 0);
    const Account *currentAccount() const;

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void cellClicked(int row, int column) override;
    void cellSpace(int row, int column) override;

private:
    void openDialog(EditMode mode, AccountKey key, int type);
    void makeDefault(int row, int column);

    AccountTableModel *m_model = nullptr;
    QPointer<AccountDialog> m_dialog;
};

} // namespace fx::ui
