/*
 * Table models for the account list and the tax code list. AccountTableModel shows a vector of
 * accounts through a column list chosen at construction, so data and headerData first map the view
 * column to a Column value. TaxListModel loads its rows from the database on reload and uses fixed
 * columns in enum order. Both models replace all their rows inside a model reset, so views drop
 * any index held across a reload.
 */
#include "ui/ledger/accountmodels.h"

#include "store/codetables.h"
#include "ui/common/recordlistwindow.h"

#include <QFont>

namespace fx::ui {

AccountTableModel::AccountTableModel(std::vector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

std::vector<AccountTableModel::Column> AccountTableModel::ListColumns()
{
    return {Arrow, Number, Name, Type, Class, Default};
}

// A full reset rather than row inserts: any pointer obtained from accountAt is stale after this
// call.
void AccountTableModel::setAccounts(std::vector<Account> accounts)
{
    beginResetModel();
    m_accounts = std::move(accounts);
    endResetModel();
}

const Account *AccountTableModel::accountAt(int row) const
{
    // Out-of-range rows, including -1 for no current row, give nullptr.
    return row >= 0 && row < int(m_accounts.size()) ? &m_accounts[size_t(row)] : nullptr;
}

// Linear search by seq; gives -1 when no account has the key.
int AccountTableModel::rowOf(AccountKey key) const
{
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].seq == key)
            return int(i);
    }
    return -1;
}

// Gives -1 when the column is not in this model's list, so comparing a clicked column against it
// never matches.
int AccountTableModel::columnOf(Column column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == column)
            return int(i);
    }
    return -1;
}

// A flat table: any valid parent has no children.
int AccountTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_accounts.size());
}

int AccountTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AccountTableModel::data(const QModelIndex &index, int role) const
{
    const Account *a = accountAt(index.row());
    if (!a || index.column() < 0 || index.column() >= int(m_columns.size()))
        return {};
    const Column column = m_columns[size_t(index.column())];
    // The Default column shows only a check box, checked when isDefault is set, and its display
    // text is empty.
    if (role == Qt::CheckStateRole && column == Default)
        return a->isDefault ? Qt::Checked : Qt::Unchecked;
    // Other roles, such as font and alignment, are left to the view's defaults.
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Arrow:
        return ListArrow();
    case Number:
        return a->number;
    case Name:
        return a->name;
    case Type:
        return AccountTypeName(a->type);
    case Class:
        return AccountClassName(a->accountClass);
    case Default:
        return {};
    }
    return {};
}

QVariant AccountTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers get text; rows have no header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(m_columns.size()))
        return {};
    switch (m_columns[size_t(section)]) {
    case Arrow:
        return QString();
    case Number:
        return QStringLiteral("Account Number");
    case Name:
        return QStringLiteral("Account Name");
    case Type:
        return QStringLiteral("Account Type");
    case Class:
        return QStringLiteral("Account Class");
    case Default:
        return QStringLiteral("Default");
    }
    return {};
}

TaxListModel::TaxListModel(QObject *parent) : QAbstractTableModel(parent) {}

void TaxListModel::reload(Database &db)
{
    beginResetModel();
    m_rows = LoadTaxList(db);
    endResetModel();
}

const TaxCode *TaxListModel::codeAt(int row) const
{
    // Gives only the code part of the row; the linked account name is reached only through data.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)].code : nullptr;
}

int TaxListModel::rowOf(std::int64_t key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].code.key == key)
            return int(i);
    }
    return -1;
}

int TaxListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TaxListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaxListModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= int(m_rows.size()))
        return {};
    const TaxListRow &r = m_rows[size_t(index.row())];
    // Consolidated codes are bold in every column, not only in the code column.
    if (role == Qt::FontRole && r.code.type == TaxConsolidated) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Rates are right-aligned so their digits line up.
    if (role == Qt::TextAlignmentRole && index.column() == Rate)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Arrow:
        return ListArrow();
    case Code:
        return r.code.code;
    case Type:
        return TaxTypeName(r.code.type);
    case Description:
        return r.code.description;
    case Rate:
        return TaxRateText(r.code.rate);
    case Account:
        return r.accountName;
    default:
        return {};
    }
}

QVariant TaxListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Section numbers are used directly as Column values, unlike AccountTableModel; Arrow falls to
    // default and gets an empty header.
    switch (section) {
    case Code:
        return QStringLiteral("Code");
    case Type:
        return QStringLiteral("Type");
    case Description:
        return QStringLiteral("Description");
    case Rate:
        return QStringLiteral("Rate");
    case Account:
        return QStringLiteral("Linked Account");
    default:
        return QString();
    }
}

} // namespace fx::ui
