/*
 * A dialog to edit the book and tax effective life of one group or asset row. The row is copied
 * in, and edit() returns that copy with the two spin-box values. okClicked runs
 * CheckEndOfYearLives on the result: it accepts when the check passes, and otherwise puts the
 * focus on the life that failed.
 */
#include "ui/domain/lifeeditdialog.h"

#include "store/codetables.h"
#include "ui/common/dialogprompter.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Each life box allows 0 to 999.99 with two decimals and starts at the row's value.
QDoubleSpinBox *lifeBox(QWidget *parent, const QString &name, double value)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(0, 999.99);
    box->setValue(value);
    return box;
}

} // namespace

// With no prompter given, the dialog owns a DialogPrompter; m_ownPrompter is declared first, so it
// exists before m_prompter points at it.
LifeEditDialog::LifeEditDialog(Kind kind, const LifeEdit &edit, Prompter *prompter, QWidget *parent)
    : QDialog(parent),
      m_ownPrompter(prompter ? nullptr : std::make_unique<DialogPrompter>(this)),
      m_prompter(prompter ? prompter : m_ownPrompter.get()),
      m_kind(kind),
      m_edit(edit)
{
    const bool group = kind == Kind::Group;
    setObjectName(group ? QStringLiteral("frmGroupLife") : QStringLiteral("frmAssetLife"));
    setWindowTitle(group ? QStringLiteral("Edit Asset Group Life") : QStringLiteral("Edit Asset Effective Life"));

    m_bookLife = lifeBox(this, QStringLiteral("txtBookLife"), edit.bookLife);
    m_taxLife = lifeBox(this, QStringLiteral("txtTaxLife"), edit.taxLife);

    auto *form = new QFormLayout;
    // The name and the methods are shown as labels only; only the two lives can be changed.
    form->addRow(group ? QStringLiteral("Asset Group:") : QStringLiteral("Asset:"), new QLabel(edit.name, this));
    form->addRow(QStringLiteral("Book Method:"), new QLabel(MethodName(edit.bookMethod), this));
    form->addRow(QStringLiteral("&Book Effective Life (Years):"), m_bookLife);
    form->addRow(QStringLiteral("Tax Method:"), new QLabel(MethodName(edit.taxMethod), this));
    form->addRow(QStringLiteral("&Tax Effective Life (Years):"), m_taxLife);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setText(QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setText(QStringLiteral("&Cancel"));
    // The button box's accepted signal goes to okClicked rather than accept, so the dialog stays
    // open until the check passes.
    connect(buttons, &QDialogButtonBox::accepted, this, &LifeEditDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    setTabOrder(m_bookLife, m_taxLife);
    setTabOrder(m_taxLife, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_bookLife->setFocus();
}

LifeEditDialog::~LifeEditDialog() = default;

LifeEdit LifeEditDialog::edit() const
{
    LifeEdit e = m_edit;
    e.bookLife = m_bookLife->value();
    e.taxLife = m_taxLife->value();
    return e;
}

void LifeEditDialog::setLives(double bookLife, double taxLife)
{
    m_bookLife->setValue(bookLife);
    m_taxLife->setValue(taxLife);
}

void LifeEditDialog::okClicked()
{
    // Commits any typed but unconfirmed text, so edit() reads what is shown.
    m_bookLife->interpretText();
    m_taxLife->interpretText();
    const LifeEdit e = edit();
    if (CheckEndOfYearLives(e, m_kind == Kind::Group, *m_prompter)) {
        accept();
        return;
    }
    // Back to the first life that breaks the rule.
    QDoubleSpinBox *wrong = LifeAllowedForMethod(e.bookMethod, e.bookLife) ? m_taxLife : m_bookLife;
    wrong->setFocus();
    wrong->selectAll();
}

} // namespace fx::ui
