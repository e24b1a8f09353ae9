/*
 * Builds and runs the Edit Account dialog for one account. The constructor loads the stored
 * account in edit mode, or seeds type and class for a new one, then builds the form and balance
 * panel from that record and wires the type and class boxes to typeChosen and showBalancePanel.
 * currentClass is the one place that says which class is in force, so the balance panel and the
 * default debit or credit side both follow it. accept parses both retained balances and copies the
 * fields into a copy of the loaded record. It then hands that copy to the save use case, and stays
 * open with focus on the failing field if the save is not done.
 */
#include "ui/ledger/accountdialog.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "usecases/ledgeractions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Builds a two-item side picker whose item positions are the kDebit and kCredit constants below:
// index 0 is DR and index 1 is CR, so the item order and the constants must stay in step.
QComboBox *sideBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItem(QStringLiteral("DR"));
    box->addItem(QStringLiteral("CR"));
    return box;
}

// The dialog reads and writes sides only through these indices, never through the item text.
constexpr int kDebit = 0;
constexpr int kCredit = 1;

} // namespace

// The key is used only in edit mode and presetType only in new mode.
AccountDialog::AccountDialog(AssetFile &file, Prompter &prompter, EditMode mode, AccountKey key, int presetType,
                             QWidget *parent)
    : QDialog(parent), m_file(file), m_prompter(prompter), m_mode(mode)
{
    setWindowTitle(QStringLiteral("Edit Account"));
    if (mode == EditMode::Edit) {
        // If no stored account is found for the key, m_account keeps its default values and the
        // form opens with them.
        if (const auto stored = LoadAccount(file.db(), key))
            m_account = *stored;
    } else {
        // An out-of-range preset falls back to type 0; for example, both -1 and kAccountTypeCount
        // give type 0.
        m_account.type = presetType >= 0 && presetType < kAccountTypeCount ? presetType : 0;
        // A type with no default class falls back to ClassAsset.
        m_account.accountClass = DefaultClassForType(m_account.type).value_or(ClassAsset);
    }

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cboType"));
    // Each item carries its type number as data, so findData and currentData work on type numbers
    // rather than row positions.
    for (int t = 0; t < kAccountTypeCount; ++t)
        m_type->addItem(AccountTypeName(t), t);
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cboClass"));
    // Classes are numbered from 1 to kAccountClassCount, so a row index is one less than its class
    // number; the item data maps between the two.
    for (int c = 1; c <= kAccountClassCount; ++c)
        m_class->addItem(AccountClassName(c), c);
    // Read-only labels shown in place of the boxes in edit mode; they are set once here and not
    // updated later.
    m_typeText = new QLabel(AccountTypeName(m_account.type), this);
    m_classText = new QLabel(AccountClassName(m_account.accountClass), this);
    m_number = new QLineEdit(m_account.number, this);
    m_number->setObjectName(QStringLiteral("txtNumber"));
    m_number->setMaxLength(20);
    m_name = new QLineEdit(m_account.name, this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setMaxLength(50);
    m_ledgerCode = new QLineEdit(m_account.ledgerCode, this);
    m_ledgerCode->setObjectName(QStringLiteral("txtLedgerCode"));
    m_ledgerCode->setMaxLength(kLedgerCodeWidth);
    m_ledgerCode->setToolTip(QStringLiteral("The code of this account in your own ledger, written into the journals "
                                            "exported for it"));
    m_taxRate = new QComboBox(this);
    m_taxRate->setObjectName(QStringLiteral("cboTaxRate"));
    m_taxRate->setEditable(true);
    // The box is editable, so any text up to kLedgerTaxRateWidth characters is kept, not only the
    // listed choices.
    m_taxRate->addItems(LedgerTaxRateChoices());
    m_taxRate->lineEdit()->setMaxLength(kLedgerTaxRateWidth);
    m_taxRate->setCurrentText(m_account.taxRate);

    m_balances = new QGroupBox(this);
    m_balances->setObjectName(QStringLiteral("grpBalance"));
    m_bookBalance = new MoneyField(m_balances);
    m_bookBalance->setObjectName(QStringLiteral("txtBookBalance"));
    m_taxBalance = new MoneyField(m_balances);
    m_taxBalance->setObjectName(QStringLiteral("txtTaxBalance"));
    m_bookSide = sideBox(m_balances, QStringLiteral("cboBookSide"));
    m_taxSide = sideBox(m_balances, QStringLiteral("cboTaxSide"));
    // BalanceEntryFor splits a stored signed balance into an amount and a debit flag;
    // SignedBalance in accept joins them back.
    const BalanceEntry book = BalanceEntryFor(m_account.balanceBook);
    const BalanceEntry tax = BalanceEntryFor(m_account.balanceTax);
    m_bookBalance->setValue(book.amount);
    m_taxBalance->setValue(tax.amount);
    m_bookSide->setCurrentIndex(book.debit ? kDebit : kCredit);
    m_taxSide->setCurrentIndex(tax.debit ? kDebit : kCredit);
    auto *balanceGrid = new QGridLayout(m_balances);
    auto *bookLabel = new QLabel(QStringLiteral("Retained &Book Balance"), m_balances);
    auto *taxLabel = new QLabel(QStringLiteral("Retained &Tax Balance"), m_balances);
    bookLabel->setBuddy(m_bookBalance);
    taxLabel->setBuddy(m_taxBalance);
    balanceGrid->addWidget(bookLabel, 0, 0);
    balanceGrid->addWidget(m_bookBalance, 0, 1);
    balanceGrid->addWidget(m_bookSide, 0, 2);
    balanceGrid->addWidget(taxLabel, 1, 0);
    balanceGrid->addWidget(m_taxBalance, 1, 1);
    balanceGrid->addWidget(m_taxSide, 1, 2);
    // Once the file's settings are marked rolled, the balances are locked: the amount fields
    // become read-only and the side boxes are disabled.
    const bool balancesEditable = !file.settings().rolled;
    for (MoneyField *e : {m_bookBalance, m_taxBalance})
        e->setReadOnly(!balancesEditable);
    for (QComboBox *b : {m_bookSide, m_taxSide})
        b->setEnabled(balancesEditable);

    auto *form = new QFormLayout;
    auto *typeRow = new QVBoxLayout;
    typeRow->addWidget(m_type);
    typeRow->addWidget(m_typeText);
    auto *classRow = new QVBoxLayout;
    classRow->addWidget(m_class);
    classRow->addWidget(m_classText);
    form->addRow(QStringLiteral("Account T&ype"), typeRow);
    form->addRow(QStringLiteral("Account C&lass"), classRow);
    form->addRow(QStringLiteral("Account &Number"), m_number);
    form->addRow(QStringLiteral("Account N&ame"), m_name);
    form->addRow(QStringLiteral("Le&dger Code"), m_ledgerCode);
    form->addRow(QStringLiteral("Tax &Rate"), m_taxRate);

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_balances);
    layout->addWidget(buttons);

    // Edit mode swaps the type and class boxes for their text labels, so an existing account's
    // type and class cannot be changed here.
    const bool editing = mode == EditMode::Edit;
    m_type->setVisible(!editing);
    m_class->setVisible(!editing);
    m_typeText->setVisible(editing);
    m_classText->setVisible(editing);
    // If the stored value has no matching item, findData gives -1 and the box shows no selection.
    m_type->setCurrentIndex(m_type->findData(m_account.type));
    m_class->setCurrentIndex(m_class->findData(m_account.accountClass));
    // A new account in a file that is not rolled gets its default sides from its class at once.
    // The class typeChosen selects matches the one set above whenever the type has a default
    // class.
    if (!editing && balancesEditable)
        typeChosen();
    // Called directly because the class box is connected only after its initial selection.
    showBalancePanel();
    // activated fires only on a user choice, so setting the type in code does not reset class and
    // sides; currentIndexChanged on the class box fires for changes made in code too.
    connect(m_type, &QComboBox::activated, this, [this] { typeChosen(); });
    connect(m_class, &QComboBox::currentIndexChanged, this, [this] { showBalancePanel(); });

    setTabOrder(m_type, m_class);
    setTabOrder(m_class, m_number);
    setTabOrder(m_number, m_name);
    setTabOrder(m_name, m_ledgerCode);
    setTabOrder(m_ledgerCode, m_taxRate);
    setTabOrder(m_taxRate, m_bookBalance);
    setTabOrder(m_bookBalance, m_bookSide);
    setTabOrder(m_bookSide, m_taxBalance);
    setTabOrder(m_taxBalance, m_taxSide);
    (editing ? static_cast<QWidget *>(m_number) : m_type)->setFocus();
}

// In edit mode the class box is hidden and ignored, so the class comes from the loaded record.
int AccountDialog::currentClass() const
{
    return m_mode == EditMode::Edit ? m_account.accountClass : m_class->currentData().toInt();
}

// Runs when the user picks a type. It moves the class box to the type's default class if the type
// has one; a type without one leaves the class as it was. Unless the file is rolled, it then sets
// both side boxes to the normal side of the resulting class.
void AccountDialog::typeChosen()
{
    const int type = m_type->currentData().toInt();
    if (const std::optional<int> cls = DefaultClassForType(type))
        m_class->setCurrentIndex(m_class->findData(*cls));
    // Sides are left alone on a rolled file, where the side boxes are disabled.
    if (!m_file.settings().rolled) {
        const int side = ClassBalanceIsDebit(currentClass()) ? kDebit : kCredit;
        m_bookSide->setCurrentIndex(side);
        m_taxSide->setCurrentIndex(side);
    }
    showBalancePanel();
}

void AccountDialog::showBalancePanel()
{
    m_balances->setVisible(ClassHasRetainedBalance(currentClass()));
}

void AccountDialog::accept()
{
    // typedValue gives no value when the text is not an amount; this check comes first so no
    // record with a bad balance reaches the save.
    const std::optional<Money> book = m_bookBalance->typedValue();
    const std::optional<Money> tax = m_taxBalance->typedValue();
    if (!book || !tax) {
        m_prompter.message(QStringLiteral("Please enter the retained balance as an amount, such as 1250.00."),
                           MessageKind::Warning);
        (book ? m_taxBalance : m_bookBalance)->setFocus();
        return;
    }
    // Starts from the loaded record so fields the dialog does not show keep their stored values;
    // type and class come from the boxes only for a new account.
    Account a = m_account;
    if (m_mode == EditMode::New) {
        a.type = m_type->currentData().toInt();
        a.accountClass = m_class->currentData().toInt();
    }
    a.number = m_number->text();
    a.name = m_name->text();
    a.ledgerCode = m_ledgerCode->text();
    a.taxRate = m_taxRate->currentText();
    // For example, 1250.00 with DR chosen is passed as SignedBalance(1250.00, true); the sign rule
    // lives in SignedBalance.
    a.balanceBook = SignedBalance(*book, m_bookSide->currentIndex() == kDebit);
    a.balanceTax = SignedBalance(*tax, m_taxSide->currentIndex() == kDebit);
    // When the result is not done, detail.field picks the widget to focus and the early return
    // keeps the dialog open; any other field leaves focus where it was.
    const auto result = usecase::SaveAccount(m_file, m_prompter, a, m_mode);
    if (!result.done()) {
        if (result.detail.field == AccountField::Number)
            m_number->setFocus();
        else if (result.detail.field == AccountField::Name)
            m_name->setFocus();
        else if (result.detail.field == AccountField::LedgerCode)
            m_ledgerCode->setFocus();
        else if (result.detail.field == AccountField::TaxRate)
            m_taxRate->setFocus();
        return;
    }
    // Stored before QDialog::accept so a handler of accepted can read savedKey.
    m_savedKey = result.key;
    QDialog::accept();
}

} // namespace fx::ui
