/*
 * Builds the life edit dialog. The constructor chooses the title by kind and adds a bold name line
 * and two year boxes; the Tax Method and Calculation lists appear only for AssetMethod. values()
 * reads the widgets back into a Values, and accept() runs those values through the check before
 * letting the dialog close.
 */
#include "ui/stsconvert/lifedialogs.h"

#include "store/codetables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Each life box holds 0 to 999.99 with two decimals. QDoubleSpinBox clamps setValue to that range,
// so an initial value of 1200 shows as 999.99.
QDoubleSpinBox *lifeBox(QWidget *parent, double value)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, 999.99);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" years"));
    box->setValue(value);
    return box;
}

} // namespace

LifeDialog::LifeDialog(Kind kind, const QString &name, const Values &initial, Check check, QWidget *parent)
    : QDialog(parent), m_check(std::move(check))
{
    switch (kind) {
    case Kind::GroupLife:
        setWindowTitle(QStringLiteral("Edit Asset Group Life"));
        break;
    case Kind::AssetLife:
        setWindowTitle(QStringLiteral("Edit Asset Effective Life"));
        break;
    case Kind::AssetMethod:
        setWindowTitle(QStringLiteral("Edit Asset Depreciation Details"));
        break;
    }
    auto *form = new QFormLayout;
    auto *title = new QLabel(name, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    form->addRow(title);
    // Both boxes are always created, even when the book box is hidden for AssetMethod. values()
    // can then read m_bookLife unconditionally, and in that case it hands back the initial book
    // life unchanged.
    m_bookLife = lifeBox(this, initial.bookLife);
    m_taxLife = lifeBox(this, initial.taxLife);
    if (kind != Kind::AssetMethod)
        form->addRow(QStringLiteral("&Book Effective Life:"), m_bookLife);
    else
        m_bookLife->hide();
    form->addRow(QStringLiteral("&Tax Effective Life:"), m_taxLife);
    if (kind == Kind::AssetMethod) {
        m_method = new QComboBox(this);
        m_method->addItems({MethodName(MethodDiminishingValue), MethodName(MethodPrimeCost), MethodName(MethodNonDepreciable)});
        // Any index outside 0 to 2, including -1 for none, opens the list on the first item.
        m_method->setCurrentIndex(initial.method >= 0 && initial.method <= 2 ? initial.method : 0);
        m_calculated = new QComboBox(this);
        m_calculated->addItems({QStringLiteral("Daily"), QStringLiteral("Monthly")});
        // Any value other than 1 shows Daily.
        m_calculated->setCurrentIndex(initial.calculated == 1 ? 1 : 0);
        form->addRow(QStringLiteral("Tax &Method:"), m_method);
        form->addRow(QStringLiteral("&Calculation:"), m_calculated);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LifeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LifeDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

LifeDialog::Values LifeDialog::values() const
{
    Values v;
    v.bookLife = m_bookLife->value();
    v.taxLife = m_taxLife->value();
    // The lists exist only for AssetMethod, so the other kinds report method -1 and calculated 0.
    v.method = m_method ? m_method->currentIndex() : -1;
    v.calculated = m_calculated ? m_calculated->currentIndex() : 0;
    return v;
}

void LifeDialog::accept()
{
    // With no check set, OK closes straight away. A check that returns false keeps the dialog open
    // with the entries as typed.
    if (m_check && !m_check(values()))
        return;
    QDialog::accept();
}

} // namespace fx::ui
