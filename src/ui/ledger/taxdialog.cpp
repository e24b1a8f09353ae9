/*
 * Edits one tax code, either a new one or one loaded by key. The constructor builds labelled rows
 * and keeps them in four groups (rate, linked account, linked codes, car values) whose visibility
 * applyType sets from the chosen type. The linked account is set either by typing its number,
 * matched against the accounts the tax picker offers, or through an AccountChooser opened
 * window-modally and tracked by a QPointer. accept copies the fields into the loaded record,
 * checks the three money fields, and hands the record to usecase::SaveTaxCode; when the save is
 * refused, focus goes to the field the result names.
 */
#include "ui/ledger/taxdialog.h"

#include "ledger/tax.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/ledger/accountchooser.h"
#include "usecases/ledgeractions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// The typed-number match and the picker both use this code, so a typed number is accepted only
// from the accounts the picker would offer.
constexpr int kPickerTaxAccounts = -4; // Taxes Collected and Taxes Paid

} // namespace

TaxDialog::TaxDialog(AssetFile &file, Prompter &prompter, EditMode mode, std::int64_t key, QWidget *parent)
    : QDialog(parent), m_file(file), m_prompter(prompter), m_mode(mode)
{
    setWindowTitle(QStringLiteral("Tax Codes Information"));
    // If the load fails, or the mode is New, m_record stays default-constructed and every field
    // starts from those defaults.
    if (mode == EditMode::Edit) {
        if (const auto stored = LoadTaxCode(file.db(), key))
            m_record = *stored;
    }

    m_code = new QLineEdit(m_record.code, this);
    m_code->setObjectName(QStringLiteral("txtCode"));
    m_code->setMaxLength(kTaxCodeMaxLength);
    m_description = new QLineEdit(m_record.description, this);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setMaxLength(50);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cboType"));
    // Each item carries its type number as data. The loop relies on the types from TaxGst to
    // TaxConsolidated being consecutive numbers.
    for (int t = TaxGst; t <= TaxConsolidated; ++t)
        m_type->addItem(TaxTypeName(t), t);
    // A stored type outside that range finds no item, leaving index -1, which applyType and accept
    // treat as type -1.
    m_type->setCurrentIndex(m_type->findData(m_record.type));
    m_rate = new QDoubleSpinBox(this);
    m_rate->setObjectName(QStringLiteral("txtRate"));
    m_rate->setDecimals(2);
    m_rate->setRange(0, 99999.99);
    m_rate->setValue(m_record.rate);
    m_accountNumber = new QLineEdit(this);
    m_accountNumber->setObjectName(QStringLiteral("txtAccount"));
    m_accountButton = new QPushButton(QStringLiteral("..."), this);
    m_accountButton->setObjectName(QStringLiteral("cmdAccount"));
    m_accountButton->setAutoDefault(false);
    m_accountButton->setToolTip(QStringLiteral("Choose the account the tax is posted to"));
    m_accountName = new QLabel(this);
    m_accountName->setObjectName(QStringLiteral("lblAccount"));
    m_linkedGst = new QComboBox(this);
    m_linkedGst->setObjectName(QStringLiteral("cboLinkedGst"));
    m_gstDescription = new QLabel(this);
    m_linkedLct = new QComboBox(this);
    m_linkedLct->setObjectName(QStringLiteral("cboLinkedLct"));
    m_lctDescription = new QLabel(this);
    m_carLimit = new MoneyField(this);
    m_carLimit->setObjectName(QStringLiteral("txtCarLimit"));
    m_carLimit->setValue(m_record.carLimit);
    m_threshold = new MoneyField(this);
    m_threshold->setObjectName(QStringLiteral("txtThreshold"));
    m_threshold->setValue(m_record.lctThreshold);
    m_efficient = new MoneyField(this);
    m_efficient->setObjectName(QStringLiteral("txtThresholdE"));
    m_efficient->setValue(m_record.lctThresholdFuelEfficient);
    fillCodeBox(m_linkedGst, m_gstDescription, TaxGst, m_record.linkedGst);
    fillCodeBox(m_linkedLct, m_lctDescription, TaxLct, m_record.linkedLct);
    // Fills the account number and name from the stored key; a key of 0 or an account that no
    // longer exists leaves both blank.
    setAccount(m_record.linkedAccount);

    auto *grid = new QGridLayout;
    int row = 0;
    // Returns the caption label along with the fields, so hiding a group hides its caption too.
    // The label's buddy is the first field, so its mnemonic focuses that field. Fields after the
    // first get stretch 1 and so take the spare width.
    auto addRow = [&](const QString &caption, QList<QWidget *> fields) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(fields.first());
        grid->addWidget(label, row, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *f : fields)
            line->addWidget(f, f == fields.first() ? 0 : 1);
        grid->addLayout(line, row, 1);
        ++row;
        fields.prepend(label);
        return fields;
    };
    addRow(QStringLiteral("Tax &Code:"), {m_code});
    addRow(QStringLiteral("&Description:"), {m_description});
    addRow(QStringLiteral("Tax &Type:"), {m_type});
    // These group lists are what applyType shows and hides.
    m_rateRows = addRow(QStringLiteral("&Rate %:"), {m_rate});
    m_accountRows = addRow(QStringLiteral("Linked &Account:"), {m_accountNumber, m_accountButton, m_accountName});
    m_codeRows = addRow(QStringLiteral("Linked &GST Tax Code:"), {m_linkedGst, m_gstDescription});
    m_codeRows += addRow(QStringLiteral("Linked &LCT Tax Code:"), {m_linkedLct, m_lctDescription});
    m_carRows = addRow(QStringLiteral("Car Li&mit:"), {m_carLimit});
    m_carRows += addRow(QStringLiteral("Lu&xury Car Tax Threshold:"), {m_threshold});
    m_carRows += addRow(QStringLiteral("LCT &Fuel Efficient Cars:"), {m_efficient});

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);
    // Connected after the initial index is set, so building the dialog does not trigger it;
    // applyType is called once explicitly below.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { applyType(); });
    connect(m_accountButton, &QPushButton::clicked, this, &TaxDialog::chooseAccount);
    connect(m_accountNumber, &QLineEdit::editingFinished, this, &TaxDialog::accountNumberEntered);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // The description labels are left out of the tab order because they cannot take input.
    QWidget *order[] = {m_code,      m_description, m_type,      m_rate,     m_accountNumber, m_accountButton,
                        m_linkedGst, m_linkedLct,   m_carLimit,  m_threshold, m_efficient};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Runs after every row exists, so that each group starts shown or hidden to match the loaded
    // type.
    applyType();
    m_code->setFocus();
}

// Fills one linked-code combo with the codes of `type`, each item carrying its key, and keeps the
// label beside it showing the selected code's description.
void TaxDialog::fillCodeBox(QComboBox *box, QLabel *description, int type, std::int64_t current)
{
    const std::vector<TaxCode> codes = LoadTaxCodes(m_file.db(), type);
    for (const TaxCode &c : codes)
        box->addItem(c.code, QVariant::fromValue(c.key));
    // Connected only after the items are added, so adding the first item (which makes it current)
    // does not fire it.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, description] {
        const std::optional<TaxCode> code = LoadTaxCode(m_file.db(), box->currentData().toLongLong());
        description->setText(code ? code->description : QString());
    });
    // A key of 0, or one that is not among the listed codes, leaves no item selected.
    box->setCurrentIndex(box->findData(QVariant::fromValue(current)));
    // When the match is the first item the index does not change and no signal fires, so the
    // description is set here directly.
    if (const std::optional<TaxCode> code = LoadTaxCode(m_file.db(), current))
        description->setText(code->description);
}

bool TaxDialog::fieldShown(QWidget *field) const
{
    // isVisibleTo checks the widget's own hidden flags up to the dialog, so the answer is right
    // even before the dialog is shown. The cast is needed because isVisibleTo takes a non-const
    // pointer.
    return field->isVisibleTo(const_cast<TaxDialog *>(this));
}

void TaxDialog::applyType()
{
    const int type = m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : -1;
    for (QWidget *w : m_rateRows)
        w->setVisible(TaxTypeUsesRate(type));
    for (QWidget *w : m_accountRows)
        w->setVisible(TaxTypeUsesLinkedAccount(type));
    for (QWidget *w : m_codeRows)
        w->setVisible(TaxTypeUsesLinkedCodes(type));
    for (QWidget *w : m_carRows)
        w->setVisible(TaxTypeUsesCarValues(type));
    // A new luxury-car-tax code starts with the limits of the file's financial year.
    if (m_mode == EditMode::New && TaxTypeUsesCarValues(type) && m_carLimit->typedValue() == Money()
        && m_threshold->typedValue() == Money() && m_efficient->typedValue() == Money()) {
        const Day start = m_file.state().FinYearStart;
        m_carLimit->setValue(CarLimitFor(start));
        m_threshold->setValue(LctThresholdFor(false, start));
        m_efficient->setValue(LctThresholdFor(true, start));
    }
}

void TaxDialog::setAccount(AccountKey key)
{
    // A key of 0 or less, or one with no stored account, clears m_account and both texts.
    const std::optional<Account> account = key > 0 ? LoadAccount(m_file.db(), key) : std::nullopt;
    m_account = account ? account->seq : 0;
    m_accountNumber->setText(account ? account->number : QString());
    m_accountName->setText(account ? account->name : QString());
}

void TaxDialog::accountNumberEntered()
{
    // Focus moving to the open picker also ends editing; returning here keeps that from starting a
    // second lookup.
    if (m_chooser && m_chooser->isVisible())
        return;
    const QString typed = m_accountNumber->text().trimmed();
    if (typed.isEmpty()) {
        setAccount(0);
        return;
    }
    const std::optional<Account> current = m_account ? LoadAccount(m_file.db(), m_account) : std::nullopt;
    // An unchanged number, compared without regard to case, keeps the current account without a
    // lookup.
    if (current && current->number.compare(typed, Qt::CaseInsensitive) == 0)
        return;
    for (const Account &a : LoadPickerAccounts(m_file.db(), kPickerTaxAccounts)) {
        if (a.number.compare(typed, Qt::CaseInsensitive) == 0) {
            setAccount(a.seq);
            return;
        }
    }
    // A number that matches no offered account opens the picker, searching for what was typed.
    chooseAccount();
}

void TaxDialog::chooseAccount()
{
    if (m_chooser && m_chooser->isVisible()) {
        m_chooser->raise();
        return;
    }
    const QString typed = m_accountNumber->text().trimmed();
    const std::optional<Account> current = m_account ? LoadAccount(m_file.db(), m_account) : std::nullopt;
    // When the text still shows the current account's number, the picker opens without a search;
    // any other text becomes its search. This comparison is case-sensitive, unlike the one in
    // accountNumberEntered.
    const QString lookFor = current && current->number == typed ? QString() : typed;
    m_chooser = new AccountChooser(m_file.db(), kPickerTaxAccounts, m_account, this, lookFor);
    // The chooser deletes itself on close, and the QPointer then reads null, so the isVisible
    // checks never reach a deleted picker.
    m_chooser->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted before the deferred delete, so the captured raw pointer is still valid
    // inside the handler.
    connect(m_chooser, &QDialog::finished, this, [this, chooser = m_chooser.data()](int result) {
        if (result == QDialog::Accepted && chooser->chosen())
            setAccount(chooser->chosen()->seq);
        else
            setAccount(m_account); // show the account kept
        m_accountNumber->setFocus();
    });
    // open() shows the picker window-modally and returns at once; the result arrives through
    // finished.
    m_chooser->open();
}

void TaxDialog::accept()
{
    // Starting from the loaded record keeps its key and any other values the dialog has no field
    // for.
    TaxCode t = m_record;
    t.code = m_code->text();
    t.description = m_description->text();
    t.type = m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : -1;
    t.rate = m_rate->value();
    t.linkedAccount = m_account;
    // No selected item stores 0, meaning no linked code.
    t.linkedGst = m_linkedGst->currentIndex() >= 0 ? m_linkedGst->currentData().toLongLong() : 0;
    t.linkedLct = m_linkedLct->currentIndex() >= 0 ? m_linkedLct->currentData().toLongLong() : 0;
    // All three amounts are checked whatever the type, so a bad entry blocks saving even when its
    // row is hidden. The first amount that does not parse stops the save.
    for (MoneyField *e : {m_carLimit, m_threshold, m_efficient}) {
        if (!e->typedValue()) {
            m_prompter.message(QStringLiteral("Please enter the amount as a number, such as 57466.00."),
                               MessageKind::Warning);
            e->setFocus();
            return;
        }
    }
    t.carLimit = *m_carLimit->typedValue();
    t.lctThreshold = *m_threshold->typedValue();
    t.lctThresholdFuelEfficient = *m_efficient->typedValue();

    const auto result = usecase::SaveTaxCode(m_file, m_prompter, t, m_mode);
    if (!result.done()) {
        QWidget *focus = nullptr;
        // The result names the field it rejected; TaxField::None leaves focus where it is.
        switch (result.detail.field) {
        case TaxField::Code:
            focus = m_code;
            break;
        case TaxField::Description:
            focus = m_description;
            break;
        case TaxField::Type:
            focus = m_type;
            break;
        case TaxField::Rate:
            focus = m_rate;
            break;
        case TaxField::LinkedAccount:
            focus = m_accountNumber;
            break;
        case TaxField::LinkedGst:
            focus = m_linkedGst;
            break;
        case TaxField::LinkedLct:
            focus = m_linkedLct;
            break;
        case TaxField::None:
            break;
        }
        if (focus)
            focus->setFocus();
        return;
    }
    // The list window reads this key after acceptance to select the saved code.
    m_savedKey = result.key;
    QDialog::accept();
}

AccountChooser *TaxDialog::accountChooser() const
{
    // Returns null once the picker is closed, or after it has deleted itself.
    return m_chooser && m_chooser->isVisible() ? m_chooser.data() : nullptr;
}

} // namespace fx::ui
