#pragma once

#include "ledger/accounts.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTableView;

namespace fx {
class Database;
}

namespace fx::ui {

class AccountTableModel;

// The account picker shared by the group, pool and tax-code windows: the accounts offered
// for a type code (see LoadPickerAccounts) by name and number, the current one preselected.
// Typing in "Look for:" moves to the first account whose number begins with the text.
class AccountChooser : public QDialog
{
    Q_OBJECT

public:
    AccountChooser(Database &db, int typeCode, AccountKey current, QWidget *parent = nullptr,
                   const QString &lookFor = QString());

    // The account chosen with OK.
    std::optional<Account> chosen() const { return m_chosen; }
    QLineEdit *searchEdit() const { return m_search; }
    QTableView *view() const { return m_view; }
    AccountTableModel *model() const { return m_model; }

public slots:
    void accept() override;

private:
    void lookFor(const QString &text);

    AccountTableModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_view = nullptr;
    std::optional<Account> m_chosen;
};

} // namespace fx::ui
