#pragma once

#include "domain/transaction.h"
#include "ui/common/documentview.h"
#include "ui/ledger/transactionjournaldialog.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class ChooserField;
class DayField;
class LeaveChecks;
class MoneyField;

// "Asset Transaction": records one event against one asset. The window drives a transaction
// object through the same steps after every change (asset, type, date, amount, tax code,
// indexed cost, new private use) and shows its book and tax figures on the page of the type;
// OK posts what was entered through the post-transaction action, Journals shows the lines it
// would post in "Transaction Journal", whose account changes the posting then uses.
class TransactionWindow : public DocumentView
{
    Q_OBJECT

public:
    TransactionWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    const TTransaction &transaction() const { return m_t; }
    ChooserField *assetField() const { return m_asset; }
    QComboBox *typeChoice() const { return m_type; }
    DayField *dateField() const { return m_date; }
    QLabel *fixedDate() const { return m_fixedDate; }
    MoneyField *amountField() const { return m_amount; }
    QLabel *amountCaption() const { return m_amountCaption; }
    QCheckBox *inclusiveBox() const { return m_inclusive; }
    ChooserField *taxCodeField() const { return m_taxCode; }
    MoneyField *indexedCostField() const { return m_indexedCost; }
    QLineEdit *newPrivateUseField() const { return m_newPrivateUse; }
    QLineEdit *noteField() const { return m_note; }
    QCheckBox *retainBox() const { return m_retain; }
    QStackedWidget *inputTabs() const { return m_tabs; }
    QStackedWidget *pages() const { return m_pages; }
    QCheckBox *balancingBox() const { return m_balancing; }
    QToolButton *balancingButton() const { return m_balancingOpen; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *journalsButton() const { return m_journals; }
    // A figure of the page shown, by its name ("Tax_Assessable_Gain"); empty when not shown.
    QString figure(const QString &name) const;
    const std::vector<PreviewAccountChange> &accountChanges() const { return m_accountChanges; }

    // The events of the window, as the fields and buttons run them.
    bool chooseAsset(std::int64_t assetKey);
    bool leaveAsset();
    void chooseType(int type);
    bool leaveDate();
    void leaveAmount();
    void setInclusive(bool inclusive);
    bool leaveTaxCode();
    void leaveIndexedCost();
    bool leaveNewPrivateUse();
    void setBalancing(bool on);
    void openBalancing();
    bool ok();
    bool journals();

signals:
    void posted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    QGroupBox *buildAssetBox();
    QGroupBox *buildTransactionBox();
    void buildInputTabs();
    QHBoxLayout *buildResultPages();
    QHBoxLayout *buildButtons(QPushButton *&help);
    void connectFields(QPushButton *help);
    void clearAsset();
    void showAsset();
    void prepareWindow();
    void showFigures();
    QString readyMessage() const;
    bool checkReady();

    AssetFile &m_file;
    Prompter &m_prompter;
    TTransaction m_t;
    LeaveChecks *m_checks = nullptr;
    ChooserField *m_asset = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_acquired = nullptr;
    QLabel *m_price = nullptr;
    DayField *m_date = nullptr;
    QLabel *m_fixedDate = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_note = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QCheckBox *m_retain = nullptr;
    QLabel *m_amountCaption = nullptr;
    MoneyField *m_amount = nullptr;
    QWidget *m_taxPart = nullptr;
    ChooserField *m_taxCode = nullptr;
    QCheckBox *m_inclusive = nullptr;
    QLabel *m_tax = nullptr;
    QWidget *m_indexedPart = nullptr;
    MoneyField *m_indexedCost = nullptr;
    QLabel *m_currentPrivateUse = nullptr;
    QLabel *m_effectiveFrom = nullptr;
    QLineEdit *m_newPrivateUse = nullptr;
    QStackedWidget *m_pages = nullptr;
    QCheckBox *m_balancing = nullptr;
    QToolButton *m_balancingOpen = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_journals = nullptr;
    std::vector<int> m_types;
    std::int64_t m_taxKeyShown = 0;
    bool m_showing = false;
    // The balancing window's accepted allocation (amount to offset and rows).
    bool m_allocated = false;
    Money m_amountToOffset;
    std::vector<BalancingAllocation> m_allocation;
    std::vector<PreviewAccountChange> m_accountChanges;
};

} // namespace fx::ui
