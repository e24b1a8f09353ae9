#pragma once

#include "ledger/accounts.h"
#include "ledger/tax.h"

#include <QAbstractTableModel>

#include <vector>

namespace fx {
class Database;
}

namespace fx::ui {

// Accounts of the open file as a grid, with a chosen set of columns.
class AccountTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Arrow, Number, Name, Type, Class, Default };

    AccountTableModel(std::vector<Column> columns, QObject *parent = nullptr);

    // The account list: arrow, number, name, type, class, default.
    static std::vector<Column> ListColumns();

    void setAccounts(std::vector<Account> accounts);
    const Account *accountAt(int row) const;
    int rowOf(AccountKey key) const;
    int columnOf(Column column) const;
    const std::vector<Account> &accounts() const { return m_accounts; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Column> m_columns;
    std::vector<Account> m_accounts;
};

// The tax code list: arrow, code, type, description, rate, linked account; consolidated codes
// in bold.
class TaxListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Arrow, Code, Type, Description, Rate, Account, ColumnCount };

    explicit TaxListModel(QObject *parent = nullptr);
    void reload(Database &db);
    const TaxCode *codeAt(int row) const;
    int rowOf(std::int64_t key) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TaxListRow> m_rows;
};

} // namespace fx::ui
