#pragma once

#include "ledger/tax.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class AccountChooser;
class MoneyField;

// "Tax Codes Information": one tax code. The type decides which fields show: a GST code
// has a rate and a linked account, an LCT code also the car limit and both thresholds, a
// consolidated code only its linked GST and LCT codes. Hidden fields keep their values.
class TaxDialog : public QDialog
{
    Q_OBJECT

public:
    TaxDialog(AssetFile &file, Prompter &prompter, EditMode mode, std::int64_t key, QWidget *parent = nullptr);

    std::int64_t savedKey() const { return m_savedKey; }
    AccountKey linkedAccount() const { return m_account; }

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *descriptionEdit() const { return m_description; }
    QComboBox *typeBox() const { return m_type; }
    QDoubleSpinBox *rateBox() const { return m_rate; }
    QLineEdit *accountEdit() const { return m_accountNumber; }
    QLabel *accountNameLabel() const { return m_accountName; }
    QComboBox *linkedGstBox() const { return m_linkedGst; }
    QComboBox *linkedLctBox() const { return m_linkedLct; }
    MoneyField *carLimitEdit() const { return m_carLimit; }
    MoneyField *thresholdEdit() const { return m_threshold; }
    MoneyField *efficientThresholdEdit() const { return m_efficient; }
    // The account picker while it is open.
    AccountChooser *accountChooser() const;

    // Whether the row of a field is shown for the chosen type.
    bool fieldShown(QWidget *field) const;

public slots:
    void accept() override;
    // Opens the account picker (types 19 and 20) with the typed number.
    void chooseAccount();

private:
    void applyType();
    void setAccount(AccountKey key);
    void accountNumberEntered();
    void fillCodeBox(QComboBox *box, QLabel *description, int type, std::int64_t current);

    AssetFile &m_file;
    Prompter &m_prompter;
    EditMode m_mode;
    TaxCode m_record;
    std::int64_t m_savedKey = 0;
    AccountKey m_account = 0;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_type = nullptr;
    QDoubleSpinBox *m_rate = nullptr;
    QLineEdit *m_accountNumber = nullptr;
    QPushButton *m_accountButton = nullptr;
    QLabel *m_accountName = nullptr;
    QComboBox *m_linkedGst = nullptr;
    QLabel *m_gstDescription = nullptr;
    QComboBox *m_linkedLct = nullptr;
    QLabel *m_lctDescription = nullptr;
    MoneyField *m_carLimit = nullptr;
    MoneyField *m_threshold = nullptr;
    MoneyField *m_efficient = nullptr;
    QList<QWidget *> m_rateRows, m_accountRows, m_codeRows, m_carRows;
    QPointer<AccountChooser> m_chooser;
};

} // namespace fx::ui
