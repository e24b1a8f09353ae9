// The asset window's "Acquisition & Depreciation" page: date, cost, tax code and the book and tax depreciation panel.
#include "ui/register/assetwindow.h"

#include "ui/register/assetwindowfields.h"

#include "ui/register/assetsummary.h"

#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/domain/lifechangesdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace fx::ui {

using namespace assetwindow;

// One side of the depreciation panel: method, rate type, rate, life, basis, the prior
// depreciation and the opening balance; the tax side also private use, reductions and the car
// limits.
QGroupBox *AssetWindow::buildDepreciationSide(int side)
{
    // The side index is 0 or 1 and picks both the slot in m_side and whether the tax-only rows are
    // built, so callers must pass SideBook or the other side's value and nothing else.
    const bool book = side == SideBook;
    SideWidgets &w = m_side[std::size_t(side)];
    auto *box = new QGroupBox(book ? QStringLiteral("Book") : QStringLiteral("Tax"), m_panel);
    // Prefixes every object name with "Book" or "Tax", so the two sides get distinct names such as
    // "cboBookMethod" and "cboTaxMethod" from the same code.
    auto name = [&](const char *what) { return QByteArray(book ? "Book" : "Tax") + what; };
    // The method combo starts empty; fillPanel refills it on every fill with each method's code as
    // item data.
    w.method = combo(box, QByteArray("cbo" + name("Method")).constData(), {});
    w.rateTypeLabel = new QLabel(QStringLiteral("Rate Type"), box);
    w.rateType = combo(box, QByteArray("cbo" + name("RateType")).constData(),
                       {QStringLiteral("Rate (%)"), QStringLiteral("Effective Life")});
    w.rateLabel = new QLabel(QStringLiteral("Rate %"), box);
    w.rate = numberEdit(box, QByteArray("txt" + name("Rate")).constData());
    w.lifeLabel = new QLabel(QStringLiteral("Effective Life"), box);
    w.life = numberEdit(box, QByteArray("txt" + name("Life")).constData());
    w.lifeHistory = new QPushButton(QStringLiteral("..."), box);
    w.lifeHistory->setObjectName(QString::fromLatin1("cmd" + name("LifeHistory")));
    w.lifeHistory->setToolTip(QStringLiteral("Changes in Effective Life (Years)"));
    // Wide enough for four dots plus a margin, so the button stays small beside the life box.
    w.lifeHistory->setMaximumWidth(w.lifeHistory->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // Keeps the button from becoming the default button, so Enter pressed while it has focus is
    // not taken as a press of it.
    w.lifeHistory->setAutoDefault(false);
    w.basisLabel = new QLabel(QStringLiteral("Calculated"), box);
    w.basis = combo(box, QByteArray("cbo" + name("Basis")).constData(), {QStringLiteral("Daily"), QStringLiteral("Monthly")});
    w.priorLabel = new QLabel(book ? QStringLiteral("Prior Depreciation") : QStringLiteral("Prior Notional Depreciation"), box);
    w.prior = moneyBox(box, QByteArray("txt" + name("Prior")).constData(), true);
    w.openingLabel = new QLabel(book ? QStringLiteral("Opening Balance") : QStringLiteral("Notional Opening Balance"), box);
    w.opening = moneyBox(box, QByteArray("txt" + name("Opening")).constData());

    auto *g = new QGridLayout(box);
    // A running row counter is used because the tax side inserts extra rows (private use,
    // reductions, car limits), which shifts every row after them.
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("Method"), box), row, 0);
    g->addWidget(w.method, row++, 1, 1, 2);
    g->addWidget(w.rateTypeLabel, row, 0);
    g->addWidget(w.rateType, row++, 1, 1, 2);
    g->addWidget(w.rateLabel, row, 0);
    g->addWidget(w.rate, row++, 1);
    g->addWidget(w.lifeLabel, row, 0);
    auto *lifeRow = new QHBoxLayout;
    lifeRow->addWidget(w.life);
    lifeRow->addWidget(w.lifeHistory);
    lifeRow->addStretch(1);
    g->addLayout(lifeRow, row++, 1, 1, 2);
    g->addWidget(w.basisLabel, row, 0);
    g->addWidget(w.basis, row++, 1, 1, 2);
    // These members are single fields, not per side, and are created only while the tax side is
    // built; fillPanel uses them without a null check, so the tax side must be built before any
    // fill.
    if (!book) {
        m_privateUseLabel = new QLabel(QStringLiteral("Private Use %:"), box);
        m_privateUse = numberEdit(box, "txtPrivateUse");
        g->addWidget(m_privateUseLabel, row, 0);
        g->addWidget(m_privateUse, row++, 1);
    }
    g->addWidget(w.priorLabel, row, 0);
    g->addWidget(w.prior, row++, 1);
    g->addWidget(w.openingLabel, row, 0);
    g->addWidget(w.opening, row++, 1);
    if (!book) {
        m_reductionsLabel = new QLabel(QStringLiteral("Reductions:"), box);
        m_reductions = moneyBox(box, "txtReductions", true);
        m_reductionsOpening = moneyBox(box, "txtReductionsOpening");
        m_declineLabel = new QLabel(QStringLiteral("Actual Decline:"), box);
        m_decline = moneyBox(box, "txtActualDecline", true);
        m_declineOpening = moneyBox(box, "txtActualOpening", true);
        m_carLimitLabel = new QLabel(QStringLiteral("Car Limit:"), box);
        m_carLimit = moneyBox(box, "txtCarLimit", true);
        m_thresholdLabel = new QLabel(QStringLiteral("LCT Threshhold:"), box);
        m_threshold = moneyBox(box, "txtLctThreshold", true);
        // Reductions and actual decline each take two boxes, the second in column 2 beside the
        // first.
        g->addWidget(m_reductionsLabel, row, 0);
        g->addWidget(m_reductions, row, 1);
        g->addWidget(m_reductionsOpening, row++, 2);
        g->addWidget(m_declineLabel, row, 0);
        g->addWidget(m_decline, row, 1);
        g->addWidget(m_declineOpening, row++, 2);
        g->addWidget(m_carLimitLabel, row, 0);
        g->addWidget(m_carLimit, row++, 1);
        g->addWidget(m_thresholdLabel, row, 0);
        g->addWidget(m_threshold, row++, 1);
    }
    // The empty row after the last one soaks up spare height so the rows stay packed at the top,
    // and column 2 takes spare width.
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);

    // activated fires only on a user choice, not on the setCurrentIndex calls in fillPanel, so the
    // fill() here does not loop back into this handler. The method is passed as its item data (the
    // method code), not as the index.
    connect(w.method, &QComboBox::activated, this, [this, side](int index) {
        m_form->SetMethod(side, m_side[std::size_t(side)].method->itemData(index).toInt());
        fill();
    });
    // Rate type and basis pass the index itself, so their item order ("Rate (%)"/"Effective Life",
    // "Daily"/"Monthly") must match the values the form expects.
    connect(w.rateType, &QComboBox::activated, this, [this, side](int index) {
        m_form->SetRateType(side, index);
        fill();
    });
    connect(w.basis, &QComboBox::activated, this, [this, side](int index) {
        m_form->SetBasis(side, index);
        fill();
    });
    // Each side's button captures its own side, so it opens that side's life list.
    connect(w.lifeHistory, &QPushButton::clicked, this, [this, side] { showLifeHistory(side); });
    return box;
}

// Returns the note shown under the tax figure, or an empty string when no note applies.
QString GstCreditCapText(const TAsset &a, const QString &moneyFormat)
{
    const TTax &t = a.tax;
    // Only the LCT and consolidated tax types count as car codes here.
    const bool carCode = t.type == TaxLct || t.type == TaxConsolidated;
    // Any one of these gives no note: not a car code, no car limit, gross cost at or under the
    // limit, or the full GST claimable. For example, a car code with limit 60,000.00, gross cost
    // 75,000.00 and 5,000.00 claimable of 6,000.00 GST yields the note naming all three amounts.
    if (!carCode || t.carLimit.isZero() || a.GrossCost() <= t.carLimit || a.claimableGst >= a.gstAmount)
        return {};
    return QStringLiteral("The GST credit of a car stops at the GST in the car limit of %1: %2 of the GST of %3 "
                          "can be claimed; the rest is part of the cost.")
        .arg(FormatMoney(t.carLimit, moneyFormat), FormatMoney(a.claimableGst, moneyFormat),
             FormatMoney(a.gstAmount, moneyFormat));
}

void AssetWindow::buildAcquisitionPage()
{
    auto *page = new QWidget(m_pages);
    // The "&" marks the mnemonic letter, and setBuddy sends Alt plus that letter to the field.
    auto *dateLabel = new QLabel(QStringLiteral("Acquisition Dat&e:"), page);
    m_date = new DayField(page);
    m_date->setObjectName(QStringLiteral("txtDate"));
    // Sized to fit a date mask plus a margin.
    m_date->setMaximumWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    dateLabel->setBuddy(m_date);
    auto *costLabel = new QLabel(QStringLiteral("P&urchase Price:"), page);
    m_cost = moneyBox(page, "txtCost");
    costLabel->setBuddy(m_cost);
    m_taxCodeLabel = new QLabel(QStringLiteral("Ta&x Code:"), page);
    m_taxCode = chooser(page, "txtTaxCode");
    m_taxCode->setMaximumWidth(m_taxCode->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 50);
    // A tax code holds at most three characters.
    m_taxCode->lineEdit()->setMaxLength(3);
    m_taxCodeLabel->setBuddy(m_taxCode);
    m_taxInclusive = new QCheckBox(QStringLiteral("Tax Inc&lusive"), page);
    m_taxInclusive->setObjectName(QStringLiteral("chkTaxInclusive"));
    m_taxLabel = new QLabel(QStringLiteral("Tax:"), page);
    m_tax = moneyBox(page, "txtTax", true);
    // Why less GST is claimed than the tax shows: the credit of a car stops at the GST in the car
    // limit.
    m_gstCap = new QLabel(page);
    m_gstCap->setObjectName(QStringLiteral("lblGstCap"));
    m_gstCap->setWordWrap(true);
    // Hidden at first; fillAcquisitionPage shows it only when the tax block is shown and
    // GstCreditCapText returns text.
    m_gstCap->hide();

    auto *top = new QGridLayout;
    top->addWidget(pageHeading(page), 0, 0, 1, 4);
    top->addWidget(dateLabel, 1, 0);
    top->addWidget(m_date, 1, 1);
    top->addWidget(costLabel, 2, 0);
    top->addWidget(m_cost, 2, 1);
    top->addWidget(m_taxCodeLabel, 1, 2);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_taxCode);
    codeRow->addWidget(m_taxInclusive);
    codeRow->addStretch(1);
    top->addLayout(codeRow, 1, 3);
    top->addWidget(m_taxLabel, 2, 2);
    top->addWidget(m_tax, 2, 3);
    top->addWidget(m_gstCap, 3, 2, 1, 2);
    top->setColumnStretch(3, 1);
    top->setColumnMinimumWidth(1, 160);

    // The depreciation panel: book and tax side by side, the pool boxes beneath.
    m_panel = new QGroupBox(QStringLiteral("Depreciation"), page);
    m_panel->setObjectName(QStringLiteral("grpDepreciation"));
    auto *sides = new QHBoxLayout;
    // Builds both sides, book and tax, in index order; both must exist before fillPanel runs.
    for (int side = 0; side < 2; ++side)
        sides->addWidget(buildDepreciationSide(side), 1);
    m_lowValue = new QCheckBox(QStringLiteral("Include in Low-Value Pool"), m_panel);
    m_lowValue->setObjectName(QStringLiteral("chkLowValuePool"));
    m_future = new QCheckBox(QStringLiteral("Include in Low Value Pool when Adjustable Value falls below $1,000.00"), m_panel);
    m_future->setObjectName(QStringLiteral("chkPooledInFuture"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->addLayout(sides, 1);
    panelLayout->addWidget(m_lowValue);
    panelLayout->addWidget(m_future);

    m_toDate = new DepreciationToDatePanel(page);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_panel, 1);
    layout->addWidget(m_toDate);
    layout->addStretch(0);
    // "&&" shows a literal ampersand, while "&A" sets the tab's mnemonic.
    m_pages->addTab(page, QStringLiteral("&Acquisition && Depreciation"));

    // clicked fires only on a user click, not on setChecked in fill, so refilling here does not
    // recurse. Each change goes to the form first, then the whole window is refilled from it.
    connect(m_taxInclusive, &QCheckBox::clicked, this, [this](bool on) {
        m_form->SetTaxInclusive(on);
        fill();
    });
    // Binds the tax code chooser to its list, to the form's current tax key and to the form
    // setter.
    addListField({m_taxCode, [this] { return TaxCodeChooserList(m_file.db()); }, [this] { return m_form->asset().taxSeq; },
                  [this](std::int64_t key) { m_form->SetTaxCode(key); }});
    connect(m_lowValue, &QCheckBox::clicked, this, [this](bool on) {
        m_form->SetLowValuePool(on);
        fill();
    });
    // Unlike the other boxes, this one updates the form without refilling the window.
    connect(m_future, &QCheckBox::clicked, this, [this](bool on) { m_form->SetPooledInFuture(on); });
}

void AssetWindow::fillAcquisitionPage(const AssetEntryLayout &l)
{
    // Values written back from the form are guarded by settled(), while read-only and visible
    // states are set on every fill.
    const TAsset &a = m_form->asset();
    if (settled(m_date))
        m_date->setValue(a.dateAcquired);
    // Date and cost share one editable flag.
    m_date->setReadOnly(!l.dateCostEditable);
    if (settled(m_cost))
        m_cost->setValue(a.costDisplayed);
    m_cost->setReadOnly(!l.dateCostEditable);
    showAll({m_taxCodeLabel, m_taxCode, m_taxLabel, m_tax}, l.taxBlock);
    if (settled(m_taxCode->lineEdit()))
        m_taxCode->setText(a.tax.code);
    m_taxCode->setReadOnly(!l.taxEditable);
    // The inclusive box is shown only when the tax block is shown and the tax code can be edited.
    m_taxInclusive->setVisible(l.taxBlock && l.taxEditable);
    m_taxInclusive->setChecked(a.taxInclusive);
    m_tax->setValue(a.taxValue);
    // The note is shown only while it has text and the tax block is visible.
    const QString cap = GstCreditCapText(a, m_file.state().MoneyFormat);
    m_gstCap->setText(cap);
    m_gstCap->setVisible(l.taxBlock && !cap.isEmpty());
    fillPanel(l);
    // The to-date panel is hidden for the header layout or when there is no panel; showFor runs
    // only when it is visible.
    m_toDate->setVisible(!l.header && l.panel != EntryPanel::None);
    if (!m_toDate->isHidden())
        m_toDate->showFor(m_file, a);
}

void AssetWindow::fillPanel(const AssetEntryLayout &l)
{
    // With no panel, the whole group is hidden and nothing inside it is touched.
    m_panel->setVisible(l.panel != EntryPanel::None);
    if (l.panel == EntryPanel::None)
        return;
    const TAsset &a = m_form->asset();
    const bool readOnly = l.panel == EntryPanel::ReadOnly;
    for (int side = 0; side < 2; ++side) {
        const bool book = side == SideBook;
        const EntrySideLayout &s = book ? l.book : l.tax;
        SideWidgets &w = m_side[std::size_t(side)];
        const int method = book ? a.bookMethod : a.taxMethod;
        // The method list is rebuilt on every fill because the tax choices come from the form.
        // findData gives -1 when the current method is not in the list, which leaves the combo
        // with no selection.
        w.method->clear();
        for (int m : book ? AssetEntryForm::BookMethodChoices() : m_form->TaxMethodChoices())
            w.method->addItem(MethodName(m), m);
        w.method->setCurrentIndex(w.method->findData(method));
        w.method->setEnabled(!readOnly);
        showAll({w.rateTypeLabel, w.rateType}, s.rateType);
        w.rateType->setCurrentIndex(book ? a.bookRateType : a.taxRateType);
        w.rateType->setEnabled(!readOnly);
        showAll({w.rateLabel, w.rate}, s.rate);
        if (settled(w.rate))
            w.rate->setText(numberText(book ? a.bookRate : a.taxRate));
        showAll({w.lifeLabel, w.life}, s.life);
        if (settled(w.life))
            w.life->setText(numberText(book ? a.bookLife : a.taxLife));
        // Rate and life share one rule. In a read-only panel both are read-only but enabled, so
        // they stay readable. In an editable panel a box whose flag is off is read-only and
        // disabled along with its label, and a box whose flag is on is editable.
        for (auto [box, label, on] : {std::tuple{w.rate, w.rateLabel, s.rateEnabled}, std::tuple{w.life, w.lifeLabel, s.lifeEnabled}}) {
            box->setReadOnly(readOnly || !on);
            box->setEnabled(readOnly || on);
            label->setEnabled(readOnly || on);
        }
        w.lifeHistory->setVisible(s.lifeHistory);
        showAll({w.basisLabel, w.basis}, s.basis);
        w.basis->setCurrentIndex(book ? a.bookCalculated : a.taxCalculated);
        w.basis->setEnabled(!readOnly);
        showAll({w.priorLabel, w.prior}, s.prior);
        w.prior->setValue(book ? a.bookPriorDepn : a.taxPriorNotionalDepn);
        showAll({w.openingLabel, w.opening}, s.opening);
        if (settled(w.opening))
            w.opening->setValue(book ? a.bookOwdv : a.taxNotionalOwdv);
        w.opening->setReadOnly(!s.openingEditable);
        // ClickFocus on a non-editable box keeps Tab from stopping on it.
        w.opening->setFocusPolicy(s.openingEditable ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Private use follows the panel's read-only state, not a flag of its own.
    showAll({m_privateUseLabel, m_privateUse}, l.tax.privateUse);
    if (settled(m_privateUse))
        m_privateUse->setText(numberText(a.privateUse));
    m_privateUse->setReadOnly(readOnly);
    showAll({m_reductionsLabel, m_reductions, m_reductionsOpening, m_declineLabel, m_decline, m_declineOpening},
               l.tax.reductions);
    // Reductions is written on every fill without a settled() guard; only the opening box beside
    // it is guarded and can be edited.
    m_reductions->setValue(m_form->Reductions());
    if (settled(m_reductionsOpening))
        m_reductionsOpening->setValue(m_form->ReductionsOpening());
    m_reductionsOpening->setReadOnly(!l.tax.reductionsEditable);
    m_reductionsOpening->setFocusPolicy(l.tax.reductionsEditable ? Qt::StrongFocus : Qt::ClickFocus);
    m_decline->setValue(a.taxPriorActualDepn);
    m_declineOpening->setValue(a.taxActualOwdv);
    showAll({m_carLimitLabel, m_carLimit, m_thresholdLabel, m_threshold}, l.carLimits);
    m_carLimit->setValue(m_form->CarLimit());
    m_threshold->setValue(m_form->LctThreshold());
    m_lowValue->setVisible(l.lowValueBox);
    // Checked only when the asset is pooled and its pool is the low-value one.
    m_lowValue->setChecked(a.pooled && a.poolType == PoolLowValue);
    m_lowValue->setEnabled(l.poolBoxesEnabled);
    m_future->setVisible(l.futureBox);
    m_future->setChecked(a.pooledInFuture);
    m_future->setEnabled(l.poolBoxesEnabled);
}

// A read-only date always passes. A date the form rejects returns false without a refill; an
// accepted one refills the window.
bool AssetWindow::leaveDate()
{
    if (m_date->isReadOnly())
        return true;
    if (!m_form->LeaveAcquisitionDate(m_date->value()))
        return false;
    fill();
    return true;
}

// The same pattern for number edits: apply is the form setter for the field, and a false result
// from it is passed back without a refill.
bool AssetWindow::leaveNumber(QLineEdit *edit, const std::function<bool(double)> &apply)
{
    if (edit->isReadOnly())
        return true;
    if (!apply(numberOf(edit)))
        return false;
    fill();
    return true;
}

void AssetWindow::showLifeHistory(int side)
{
    const TAsset &a = m_form->asset();
    // The dialog edits the form's list in place through this reference.
    TLifeList &list = m_form->LifeListForEditing(side);
    // The dialog gets the method of the side it was opened from and the financial year start.
    LifeChangesDialog dialog(list, side == SideBook ? a.bookMethod : a.taxMethod, m_file.state().FinYearStart, &m_prompter,
                             this);
    RunDialog(dialog);
    // The form is told after the dialog closes, whatever the dialog returns, and the window is
    // then refilled.
    m_form->LifeListEdited(side);
    fill();
}

} // namespace fx::ui
