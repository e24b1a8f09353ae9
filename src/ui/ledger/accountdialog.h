#pragma once

#include "ledger/accounts.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class MoneyField;

// "Edit Account": type, class, number, name, the code and tax rate in the user's own ledger and
// the retained book and tax balances of one account. In edit mode type and class are shown read-only; a new account starts with the
// type it was given and the class that type normally has. The balances show only for
// balance-sheet classes and are read-only once the file has been rolled over.
class AccountDialog : public QDialog
{
    Q_OBJECT

public:
    AccountDialog(AssetFile &file, Prompter &prompter, EditMode mode, AccountKey key, int presetType,
                  QWidget *parent = nullptr);

    // The key of the saved account once OK succeeded.
    AccountKey savedKey() const { return m_savedKey; }

    QComboBox *typeBox() const { return m_type; }
    QComboBox *classBox() const { return m_class; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *ledgerCodeEdit() const { return m_ledgerCode; }
    QComboBox *taxRateBox() const { return m_taxRate; }
    QGroupBox *balancePanel() const { return m_balances; }
    MoneyField *bookBalanceEdit() const { return m_bookBalance; }
    MoneyField *taxBalanceEdit() const { return m_taxBalance; }
    QComboBox *bookSideBox() const { return m_bookSide; }
    QComboBox *taxSideBox() const { return m_taxSide; }

public slots:
    void accept() override;

private:
    void typeChosen();
    void showBalancePanel();
    int currentClass() const;

    AssetFile &m_file;
    Prompter &m_prompter;
    EditMode m_mode;
    Account m_account;
    AccountKey m_savedKey = 0;
    QComboBox *m_type = nullptr;
    QComboBox *m_class = nullptr;
    QLabel *m_typeText = nullptr;
    QLabel *m_classText = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_ledgerCode = nullptr;
    QComboBox *m_taxRate = nullptr;
    QGroupBox *m_balances = nullptr;
    MoneyField *m_bookBalance = nullptr;
    MoneyField *m_taxBalance = nullptr;
    QComboBox *m_bookSide = nullptr;
    QComboBox *m_taxSide = nullptr;
};

} // namespace fx::ui
