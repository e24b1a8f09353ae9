/*
 * Enters one asset transaction. The user picks an asset and one of the types offered for it, then
 * the date, amount, tax code and any other input the type needs. The resulting figures are shown
 * and the transaction is posted. All working state lives in m_t: each field's leave step or signal
 * hands its value to m_t, prepareWindow sets the widgets that the type decides, and showFigures
 * rebuilds the result page from m_t. m_allocated marks a balancing allocation made in the
 * balancing dialog, and most input changes clear it. OK and Journals both run checkReady first;
 * Journals collects preview account changes, which OK sends with the posting.
 */
#include "ui/ledger/transactionwindow.h"

#include "domain/transactionpages.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/ledger/balancingdialog.h"
#include "ui/ledger/resultpagewidget.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/transactionactions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::ui {
namespace {

// Involuntary disposals of assets acquired before this day show the indexed cost base field (see
// prepareWindow).
const Day kIndexedCostDate = Day::fromYmd(1999, 9, 30);

// Indexes into m_tabs, matching the order in which t0 to t3 are added in buildInputTabs.
enum InputTab { TabRetain = 0, TabAmount = 1, TabPrivateUse = 2, TabEmpty = 3 };

QLabel *named(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The caption of the amount field; every type not listed reads Sale Amount.
QString amountCaptionOf(int type)
{
    switch (type) {
    case TranRevalue:
        return QStringLiteral("New Written Down Value:");
    case TranSecondElement:
    case TranSecondElementPooled:
        return TransactionTypeName(type) + u':';
    case TranAdjustment:
    case TranPoolAdjustment:
        return QStringLiteral("Adjustment Value:");
    default:
        return QStringLiteral("Sale Amount:");
    }
}

// Picks the input tab a type uses. Write-offs get the retain flag, private-use changes the
// percentage, and the disposal, revaluation, second-element and adjustment types the amount. Any
// other type gets the empty tab.
int inputTab(int type)
{
    switch (type) {
    case TranWriteOff:
        return TabRetain;
    case TranChangePrivateUse:
        return TabPrivateUse;
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled:
    case TranRevalue:
    case TranSecondElement:
    case TranSecondElementPooled:
    case TranAdjustment:
    case TranPoolAdjustment:
        return TabAmount;
    default:
        return TabEmpty;
    }
}

} // namespace

// m_t is built from the file before the body runs, so the widgets start from a reset transaction.
TransactionWindow::TransactionWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_t(file)
{
    setWindowTitle(QStringLiteral("Asset Transaction"));
    // A fresh transaction and the default posting accounts.
    m_t.ResetTransaction();
    // The widgets must exist before prepareWindow and showFigures set them from m_t.
    build();
    ApplyDisplayFormats(this, file.state());
    prepareWindow();
    showFigures();
}

void TransactionWindow::build()
{
    // Must exist before connectFields registers the fields with it.
    m_checks = new LeaveChecks(this, &m_prompter);
    QGroupBox *assetBox = buildAssetBox();
    QGroupBox *tranBox = buildTransactionBox();
    buildInputTabs();
    QHBoxLayout *balancingRow = buildResultPages();
    // buildButtons sets help through the reference; only connectFields uses it.
    QPushButton *help = nullptr;
    QHBoxLayout *buttons = buildButtons(help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(assetBox);
    layout->addWidget(tranBox);
    // Both of these are stacked widgets, so only their current page shows.
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    layout->addLayout(balancingRow);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connectFields(help);
}

// The asset: its ID and what the window shows of it.
QGroupBox *TransactionWindow::buildAssetBox()
{
    Database &db = m_file.db();
    auto *assetBox = new QGroupBox(QStringLiteral("Asset"), this);
    auto *ag = new QGridLayout(assetBox);
    m_asset = new ChooserField(assetBox);
    m_asset->setObjectName(QStringLiteral("txtAssetId"));
    m_asset->setCompletion(ListCompletion(
        [&db] { return AssetChooserList(db, AssetChooserKind::Details, AssetChooserSearch::AssetId); }));
    m_name = named(assetBox, QStringLiteral("lblName"));
    m_acquired = named(assetBox, QStringLiteral("lblAcquired"));
    m_price = named(assetBox, QStringLiteral("lblPrice"));
    ag->addWidget(new QLabel(QStringLiteral("Asset ID:"), assetBox), 0, 0);
    ag->addWidget(m_asset, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Name:"), assetBox), 0, 2);
    ag->addWidget(m_name, 0, 3);
    ag->addWidget(new QLabel(QStringLiteral("Acquisition Date:"), assetBox), 1, 0);
    ag->addWidget(m_acquired, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Purchase Price:"), assetBox), 1, 2);
    ag->addWidget(m_price, 1, 3);
    ag->setColumnStretch(3, 1);

    return assetBox;
}

// The transaction: its type, date and note.
QGroupBox *TransactionWindow::buildTransactionBox()
{
    auto *tranBox = new QGroupBox(QStringLiteral("Transaction"), this);
    auto *tg = new QGridLayout(tranBox);
    m_date = new DayField(tranBox);
    m_date->setObjectName(QStringLiteral("txtDate"));
    m_fixedDate = named(tranBox, QStringLiteral("lblFixedDate"));
    m_type = new QComboBox(tranBox);
    m_type->setObjectName(QStringLiteral("cboType"));
    // Wide enough for 36 characters of a type name.
    m_type->setMinimumContentsLength(36);
    m_note = new QLineEdit(tranBox);
    m_note->setObjectName(QStringLiteral("txtNote"));
    // A note cannot be longer than 50 characters.
    m_note->setMaxLength(50);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_fixedDate);
    dateRow->addStretch(1);
    tg->addWidget(new QLabel(QStringLiteral("Type:"), tranBox), 0, 0);
    tg->addWidget(m_type, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Date:"), tranBox), 0, 2);
    tg->addLayout(dateRow, 0, 3);
    tg->addWidget(new QLabel(QStringLiteral("Note:"), tranBox), 1, 0);
    tg->addWidget(m_note, 1, 1, 1, 3);
    tg->setColumnStretch(3, 1);
    // Tab reads the row: the type, then the date beside it, then the note.
    QWidget::setTabOrder(m_type, m_date);
    QWidget::setTabOrder(m_date, m_note);

    return tranBox;
}

// The input tabs t0 to t3.
void TransactionWindow::buildInputTabs()
{
    Database &db = m_file.db();
    m_tabs = new QStackedWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsInput"));
    auto *t0 = new QWidget(m_tabs);
    t0->setObjectName(QStringLiteral("t0"));
    m_retain = new QCheckBox(QStringLiteral("Retain after Rollover"), t0);
    m_retain->setObjectName(QStringLiteral("chkRetain"));
    auto *l0 = new QHBoxLayout(t0);
    l0->addWidget(m_retain);
    l0->addStretch(1);

    auto *t1 = new QWidget(m_tabs);
    t1->setObjectName(QStringLiteral("t1"));
    auto *l1 = new QGridLayout(t1);
    m_amountCaption = named(t1, QStringLiteral("lblAmount"), QStringLiteral("Sale Amount:"));
    m_amount = new MoneyField(t1, 0, true);
    m_amount->setObjectName(QStringLiteral("txtAmount"));
    l1->addWidget(m_amountCaption, 0, 0);
    l1->addWidget(m_amount, 0, 1);
    m_taxPart = new QWidget(t1);
    auto *tp = new QHBoxLayout(m_taxPart);
    tp->setContentsMargins(0, 0, 0, 0);
    m_taxCode = new ChooserField(m_taxPart);
    m_taxCode->setObjectName(QStringLiteral("txtTaxCode"));
    // Only codes of the TaxGst kind are offered; leaveTaxCode and the chooser use the same list.
    m_taxCode->setCompletion(ListCompletion([&db] { return TaxCodeChooserList(db, TaxGst); }));
    m_inclusive = new QCheckBox(QStringLiteral("Tax Inclusive"), m_taxPart);
    m_inclusive->setObjectName(QStringLiteral("chkInclusive"));
    m_tax = named(m_taxPart, QStringLiteral("lblTax"));
    tp->addWidget(new QLabel(QStringLiteral("Tax Code:"), m_taxPart));
    tp->addWidget(m_taxCode);
    tp->addWidget(m_inclusive);
    tp->addWidget(new QLabel(QStringLiteral("Tax:"), m_taxPart));
    tp->addWidget(m_tax);
    tp->addStretch(1);
    l1->addWidget(m_taxPart, 0, 2);
    m_indexedPart = new QWidget(t1);
    auto *ip = new QHBoxLayout(m_indexedPart);
    ip->setContentsMargins(0, 0, 0, 0);
    m_indexedCost = new MoneyField(m_indexedPart);
    m_indexedCost->setObjectName(QStringLiteral("txtIndexedCost"));
    ip->addWidget(new QLabel(QStringLiteral("Cost Base Indexed to 30/9/1999:"), m_indexedPart));
    ip->addWidget(m_indexedCost);
    ip->addStretch(1);
    l1->addWidget(m_indexedPart, 1, 0, 1, 3);
    l1->setColumnStretch(2, 1);

    auto *t2 = new QWidget(m_tabs);
    t2->setObjectName(QStringLiteral("t2"));
    auto *l2 = new QGridLayout(t2);
    m_currentPrivateUse = named(t2, QStringLiteral("lblCurrentPrivateUse"));
    m_effectiveFrom = named(t2, QStringLiteral("lblEffectiveFrom"));
    m_newPrivateUse = new QLineEdit(t2);
    m_newPrivateUse->setObjectName(QStringLiteral("txtNewPrivateUse"));
    m_newPrivateUse->setMaximumWidth(100);
    l2->addWidget(new QLabel(QStringLiteral("Current Private Use %"), t2), 0, 0);
    l2->addWidget(m_currentPrivateUse, 0, 1);
    l2->addWidget(new QLabel(QStringLiteral("Effective From"), t2), 0, 2);
    l2->addWidget(m_effectiveFrom, 0, 3);
    l2->addWidget(new QLabel(QStringLiteral("New Private Use %"), t2), 1, 0);
    l2->addWidget(m_newPrivateUse, 1, 1);
    l2->setColumnStretch(3, 1);

    // t3 is the blank tab, used when there is no asset or the type has no inputs.
    auto *t3 = new QWidget(m_tabs);
    t3->setObjectName(QStringLiteral("t3"));
    for (QWidget *t : {t0, t1, t2, t3})
        m_tabs->addWidget(t);

}

// The result pages p0 to p13, filled by showFigures, and the balancing-charge row under them.
QHBoxLayout *TransactionWindow::buildResultPages()
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // Fourteen pages, p0 to p13. showFigures shows the one whose index the result page reports, so
    // those indexes must stay in this range.
    for (int p = 0; p <= 13; ++p) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("p%1").arg(p));
        new QGridLayout(page);
        m_pages->addWidget(page);
    }
    auto *balancingRow = new QHBoxLayout;
    m_balancing = new QCheckBox(QStringLiteral("Create Balancing Charge:"), this);
    m_balancing->setObjectName(QStringLiteral("chkBalancing"));
    // Right-to-left puts the check box after its caption.
    m_balancing->setLayoutDirection(Qt::RightToLeft);
    m_balancingOpen = new QToolButton(this);
    m_balancingOpen->setObjectName(QStringLiteral("cmdBalancing"));
    m_balancingOpen->setArrowType(Qt::RightArrow);
    m_balancingOpen->setToolTip(QStringLiteral("Allocate the offset to replacement assets"));
    balancingRow->addWidget(m_balancing);
    balancingRow->addWidget(m_balancingOpen);
    balancingRow->addStretch(1);

    return balancingRow;
}

// Returns the button row and hands the Help button back through help, which is not kept in a
// member.
QHBoxLayout *TransactionWindow::buildButtons(QPushButton *&help)
{
    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    // Made in the order Tab visits them: Journals on the left, then OK, Cancel and Help.
    m_journals = button(QStringLiteral("cmdJournals"), QStringLiteral("&Journals"));
    m_ok = button(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    // OK is the default button. The others are not auto-default, so giving them focus does not
    // take the default away from OK.
    m_ok->setDefault(true);
    m_cancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    help = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_journals);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(help);

    return buttons;
}

// Leaving a field runs its step, unless the focus goes to Cancel or Help.
void TransactionWindow::connectFields(QPushButton *help)
{
    m_checks->skipTowards(m_cancel);
    m_checks->skipTowards(help);
    // The asset and tax code steps watch the line edits inside their chooser fields. A step that
    // returns false keeps the focus in its field.
    m_checks->add(m_asset->lineEdit(), [this] { return leaveAsset(); });
    m_checks->add(m_date, [this] { return leaveDate(); });
    // The amount and indexed-cost steps never refuse, so their fields never hold the focus.
    m_checks->add(m_amount, [this] { leaveAmount(); return true; });
    m_checks->add(m_taxCode->lineEdit(), [this] { return leaveTaxCode(); });
    m_checks->add(m_indexedCost, [this] { leaveIndexedCost(); return true; });
    m_checks->add(m_newPrivateUse, [this] { return leaveNewPrivateUse(); });

    connect(m_asset, &ChooserField::chooserRequested, this, [this] {
        // The chooser opens with the typed text and the current asset; cancelling it leaves
        // everything as it was.
        const auto chosen = ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Details, m_asset->text(), m_t.asset.seq);
        if (chosen)
            chooseAsset(chosen->key);
    });
    connect(m_asset->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typing an ID no asset has clears what was shown for the last one.
        const std::int64_t key = AssetWithId(m_file.db(), text.trimmed());
        // Only the display is cleared; m_t keeps the old asset until the asset field is left.
        if (key == 0) {
            m_name->clear();
            m_type->clear();
            m_pages->setCurrentIndex(0);
        }
    });
    // activated fires only on a user choice. The combo items are in the same order as m_types, as
    // chooseAsset fills them.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(m_types.size()))
            chooseType(m_types[std::size_t(index)]);
    });
    connect(m_inclusive, &QCheckBox::clicked, this, [this](bool on) { setInclusive(on); });
    connect(m_taxCode, &ChooserField::chooserRequested, this, [this] {
        // The chooser starts at the current tax code; cancelling changes nothing.
        const auto row = ChooseFromList(this, m_prompter, TaxCodeChooserList(m_file.db(), TaxGst), m_t.tax.key, m_taxCode->text());
        if (!row)
            return;
        m_taxCode->setText(row->text);
        m_t.SetTaxCode(row->key);
        showFigures();
    });
    // Note and retain go straight into m_t without recalculating the figures.
    connect(m_note, &QLineEdit::textChanged, this, [this](const QString &text) { m_t.description = text; });
    connect(m_retain, &QCheckBox::toggled, this, [this](bool on) { m_t.retain = on; });
    connect(m_balancing, &QCheckBox::clicked, this, [this](bool on) { setBalancing(on); });
    connect(m_balancingOpen, &QToolButton::clicked, this, &TransactionWindow::openBalancing);
    connect(m_ok, &QPushButton::clicked, this, &TransactionWindow::ok);
    connect(m_journals, &QPushButton::clicked, this, &TransactionWindow::journals);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeView(); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::AssetTransaction); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::AssetTransaction); });
}

void TransactionWindow::keyPressEvent(QKeyEvent *event)
{
    // Entry keys are tried first, with OK as their target; keys they don't handle go to the base
    // view.
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

void TransactionWindow::clearAsset()
{
    m_t.ResetTransaction();
    m_types.clear();
    m_type->clear();
    m_asset->setText(QString());
    m_asset->lineEdit()->setFocus();
    showAsset();
    prepareWindow();
    showFigures();
}

// Empty text with no asset loaded passes. An ID that names the loaded asset passes without
// reloading, so the chosen type and inputs are kept. An ID that no asset has opens the chooser
// with the text; cancelling it clears the window and returns false, which keeps the focus here.
bool TransactionWindow::leaveAsset()
{
    const QString typed = m_asset->text().trimmed();
    if (typed.isEmpty() && m_t.asset.seq == 0)
        return true;
    std::int64_t key = AssetWithId(m_file.db(), typed);
    if (key != 0 && key == m_t.asset.seq)
        return true;
    if (key == 0) {
        const auto chosen = ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Details, typed, 0);
        if (!chosen) {
            clearAsset();
            return false;
        }
        key = chosen->key;
    }
    return chooseAsset(key);
}

bool TransactionWindow::chooseAsset(std::int64_t assetKey)
{
    // The asset must load, be a detail asset and pass CanTransact. Any failure resets the window
    // and returns false.
    if (!m_t.LoadTransactionAsset(assetKey) || !m_t.asset.IsDetail() || !m_t.CanTransact(m_prompter)) {
        clearAsset();
        return false;
    }
    // A new asset drops any balancing allocation and preview account changes made for the previous
    // one.
    m_allocated = false;
    m_accountChanges.clear();
    m_t.ShowTransactionAsset(m_prompter);
    // The field is rewritten with the ID as FormatAssetID gives it.
    m_asset->setText(FormatAssetID(m_t.asset.id));
    showAsset();
    m_types = m_t.AvailableTransactionTypes();
    m_type->clear();
    for (const int type : m_types)
        m_type->addItem(TransactionTypeName(type));
    // The first available type is chosen automatically; if there are none, only the figures are
    // redrawn.
    m_t.PrepareTransactionType();
    if (!m_types.empty())
        chooseType(m_types.front());
    else
        showFigures();
    return true;
}

void TransactionWindow::showAsset()
{
    const TAsset &a = m_t.asset;
    const bool shown = a.seq != 0;
    m_name->setText(shown ? a.description : QString());
    m_acquired->setText(shown ? a.dateAcquired.toString() : QString());
    m_price->setText(shown ? FormatMoney(a.costDisplayed, m_file.state().MoneyFormat) : QString());
    // Shown with two decimals, so 12.5 appears as 12.50.
    m_currentPrivateUse->setText(shown ? QString::number(a.privateUse, 'f', 2) : QString());
}

// Also serves a user choice from the combo. The combo index is synced only when the type is in
// m_types.
void TransactionWindow::chooseType(int type)
{
    m_allocated = false;
    m_t.SetType(type);
    const auto at = std::find(m_types.begin(), m_types.end(), type);
    if (at != m_types.end())
        m_type->setCurrentIndex(int(at - m_types.begin()));
    prepareWindow();
    showFigures();
}

// A blank date, or a date the transaction fixes, passes unchecked. A date that m_t refuses shows
// the reason and keeps the focus. Only a changed date clears the allocation and prepares the
// window again.
bool TransactionWindow::leaveDate()
{
    const Day d = m_date->value();
    if (d.isNull() || m_t.dateFixed)
        return true;
    const QString why = m_t.CheckTransactionDate(d);
    if (!why.isEmpty()) {
        m_prompter.message(why, MessageKind::Warning);
        return false;
    }
    if (d != m_t.date) {
        m_allocated = false;
        m_t.SetDate(d);
        prepareWindow();
        showFigures();
    }
    return true;
}

void TransactionWindow::leaveAmount()
{
    // An unchanged amount keeps both the figures and the allocation.
    if (m_amount->value() == m_t.amount)
        return;
    m_allocated = false;
    m_t.SetAmount(m_amount->value());
    showFigures();
}

void TransactionWindow::setInclusive(bool inclusive)
{
    m_allocated = false;
    m_t.SetTaxInclusive(inclusive);
    showFigures();
}

// Blank text passes. Text that matches a code's text takes that row; other text opens the chooser
// with it, and cancelling keeps the focus here. The field is rewritten with the code's own text,
// and m_t is updated only when the code differs from its current one.
bool TransactionWindow::leaveTaxCode()
{
    const QString typed = m_taxCode->text().trimmed();
    if (typed.isEmpty())
        return true;
    const ChooserList list = TaxCodeChooserList(m_file.db(), TaxGst);
    int row = ChooserRowWithText(list, typed);
    if (row < 0) {
        const auto chosen = ChooseFromList(this, m_prompter, list, m_t.tax.key, typed);
        if (!chosen)
            return false;
        row = ChooserRowOfKey(list, chosen->key);
    }
    const ChooserRow &code = list.rows[std::size_t(row)];
    m_taxCode->setText(code.text);
    if (code.key != m_t.tax.key) {
        m_t.SetTaxCode(code.key);
        showFigures();
    }
    return true;
}

void TransactionWindow::leaveIndexedCost()
{
    // The indexed cost is written straight into m_t's asset, so m_t must recalculate before the
    // figures are drawn.
    if (m_indexedCost->value() == m_t.asset.indexedCost)
        return;
    m_t.asset.indexedCost = m_indexedCost->value();
    m_t.RecalculateTransaction();
    showFigures();
}

// Blank text passes. Otherwise the text must parse as a number from 0 to 100 inclusive: 100 is
// taken, while 100.5 or abc gets a warning and keeps the focus.
bool TransactionWindow::leaveNewPrivateUse()
{
    const QString text = m_newPrivateUse->text().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < 0 || value > 100) {
        m_prompter.message(QStringLiteral("Please enter percentage value between 0% and 100%"), MessageKind::Warning);
        return false;
    }
    m_t.SetNewPrivateUse(value);
    showFigures();
    return true;
}

void TransactionWindow::setBalancing(bool on)
{
    m_allocated = false;
    m_t.SetBalancingOffset(on);
    showFigures();
}

// Does nothing unless the offset is on, which is also the only time the button is enabled. When
// the dialog reports new reliefs, the callback applies them, recalculates, marks the allocation as
// made and records their sum as the amount to offset (300 this year and 200 next year give 500).
// It then reloads the allocation rows for OK to post.
void TransactionWindow::openBalancing()
{
    if (!m_t.balancingOffset)
        return;
    const QString typeName = TransactionTypeName(m_t.type);
    OpenBalancingForDisposal(this, m_file, m_prompter, m_t.Disposal(), typeName, m_t.assessableGain, m_t.thisYearRelief,
                             m_t.nextYearRelief, [this](Money thisYear, Money nextYear) {
                                 m_t.ApplyBalancingRelief(thisYear, nextYear);
                                 m_t.RecalculateTransaction();
                                 m_allocated = true;
                                 m_amountToOffset = thisYear + nextYear;
                                 m_allocation = LoadBalanceEntries(m_file.db());
                                 showFigures();
                             });
}

// What the type decides about the window: the input tab, the amount's caption, whether the
// date is entered or shown, the tax part and the indexed cost.
void TransactionWindow::prepareWindow()
{
    // m_showing is true only while this method sets the widgets from m_t.
    m_showing = true;
    const int type = m_t.type;
    // A negative type means none is chosen; without both an asset and a type, the blank tab shows.
    const bool chosen = m_t.asset.seq != 0 && type >= 0;
    m_tabs->setCurrentIndex(chosen ? inputTab(type) : TabEmpty);
    m_amountCaption->setText(amountCaptionOf(type));
    m_date->setVisible(!m_t.dateFixed);
    m_fixedDate->setVisible(m_t.dateFixed);
    m_fixedDate->setText(m_t.dateFixed ? m_t.date.toString() : QString());
    // The date field is written only when it differs from m_t's date.
    if (!m_t.dateFixed && m_date->value() != m_t.date)
        m_date->setValue(m_t.date);
    m_taxPart->setVisible(m_t.taxPartShown);
    m_taxCode->setText(m_t.tax.key != 0 ? m_t.tax.code : QString());
    m_inclusive->setChecked(m_t.taxInclusive);
    m_indexedPart->setVisible(type == TranInvoluntaryDisposal && m_t.asset.dateAcquired < kIndexedCostDate);
    m_indexedCost->setValue(m_t.asset.indexedCost);
    // A write-off has no amount, so the amount field is zeroed.
    if (type == TranWriteOff)
        m_amount->setValue(Money());
    m_effectiveFrom->setText(type == TranChangePrivateUse ? m_t.date.toString() : QString());
    m_showing = false;
}

// With no asset, empty figures are drawn. The balancing row shows only on pages with a balancing
// panel, and its open button is enabled only while the offset is on. The amount is copied back
// from m_t unless the field has focus, so it does not overwrite what is being typed.
void TransactionWindow::showFigures()
{
    const ResultPage page =
        BuildResultPage(m_t.asset.seq != 0 ? FiguresOf(m_t) : TransactionFigures{}, m_file.state().MoneyFormat);
    FillResultPage(m_pages->widget(page.page), page);
    m_pages->setCurrentIndex(page.page);
    m_balancing->setVisible(page.balancingPanel);
    m_balancingOpen->setVisible(page.balancingPanel);
    m_balancing->setText(page.balancingCaption);
    m_balancing->setChecked(m_t.balancingOffset);
    m_balancingOpen->setEnabled(m_t.balancingOffset);
    m_tax->setText(FormatMoney(m_t.taxAmount, m_file.state().MoneyFormat));
    if (!m_amount->hasFocus())
        m_amount->setValue(m_t.amount);
}

// Only the page now shown is searched; an unknown name gives an empty string.
QString TransactionWindow::figure(const QString &name) const
{
    auto *label = m_pages->currentWidget()->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

QString TransactionWindow::readyMessage() const
{
    return m_t.CheckReadyToPost();
}

// The three checks of OK and Journals, each returning the focus to its field.
bool TransactionWindow::checkReady()
{
    // Pending leave steps are committed first, and one that refuses stops here. An empty ready
    // message means the transaction may post. Otherwise the warning shows and the focus goes to
    // the first thing missing, in this order: asset, type, a sale amount below nil, then the date.
    if (!m_checks->commit())
        return false;
    const QString why = readyMessage();
    if (why.isEmpty())
        return true;
    m_prompter.message(why, MessageKind::Warning);
    if (m_t.asset.seq == 0)
        m_asset->lineEdit()->setFocus();
    else if (m_t.type < 0)
        m_type->setFocus();
    else if (m_t.SaleAmountBelowNil())
        m_amount->setFocus();
    else
        m_date->setFocus();
    return false;
}

bool TransactionWindow::ok()
{
    if (!checkReady())
        return false;
    const int type = m_t.type;
    // Each input is sent only when it applies. The date goes only when it is not fixed, the amount
    // for all but write-offs and private-use changes, and the tax code only for types that carry
    // one, with the tax part shown and a code set.
    usecase::TransactionInput in;
    in.assetId = m_t.asset.id;
    in.type = type;
    if (!m_t.dateFixed)
        in.date = m_t.date;
    if (type != TranWriteOff && type != TranChangePrivateUse)
        in.amount = m_t.amount;
    if (TypeCarriesTaxCode(type) && m_t.taxPartShown && m_t.tax.key != 0)
        in.taxCode = m_t.tax.code;
    in.taxInclusive = m_t.taxInclusive;
    if (type == TranChangePrivateUse)
        in.privateUse = m_t.newPrivateUse;
    // isVisibleTo(this) tests visibility within the window, so it holds even while the window
    // itself is hidden.
    if (type == TranInvoluntaryDisposal && m_indexedPart->isVisibleTo(this))
        in.indexedCost = m_t.asset.indexedCost;
    in.description = m_note->text().trimmed();
    in.retain = m_t.retain;
    in.assetNoteShown = true;
    in.balancingOffset = m_t.balancingOffset;
    // Allocations go with the posting only when the balancing dialog made them after the last
    // input change. Rows without an asset are skipped, and large-business files send no allocated
    // amounts.
    if (m_t.balancingOffset && m_allocated) {
        usecase::BalancingInput balancing;
        balancing.amountToOffset = m_amountToOffset;
        for (const BalancingAllocation &row : m_allocation)
            if (row.hasAsset())
                balancing.allocations.push_back(
                    {row.assetId, m_file.state().LargeBusiness ? std::nullopt : std::optional<Money>(row.allocated)});
        in.balancing = balancing;
    }
    // Account changes go in the order they were made.
    for (const PreviewAccountChange &c : m_accountChanges)
        in.accounts.push_back({c.side, c.slot, c.account});
    // A refused posting leaves the window open with its inputs.
    if (!usecase::PostTransaction(m_file, m_prompter, in).done())
        return false;
    // posted is emitted before the window closes.
    emit posted();
    closeView();
    return true;
}

// Writes the preview lines, replays the earlier changes and opens the journal dialog. OK in the
// dialog adds its changes to m_accountChanges; Cancel leaves them as they were.
bool TransactionWindow::journals()
{
    if (!checkReady())
        return false;
    Database &db = m_file.db();
    m_t.PreviewTransaction();
    // The changes accepted earlier stay in force for the preview.
    for (const PreviewAccountChange &c : m_accountChanges) {
        // Each earlier change finds the first line of its side with the same slot and moves that
        // line's account to the new one. If no line has that slot, the change is skipped.
        for (const PreviewLine &l : LoadPreviewLines(db, c.side)) {
            if (l.slot == c.slot) {
                ChangePreviewAccount(db, c.side, l.account, c.account);
                break;
            }
        }
    }
    // false means a transaction rather than an acquisition, so the expense and loss lines can be
    // changed as well.
    TransactionJournalDialog dialog(m_file, m_prompter, FormatAssetID(m_t.asset.id), m_t.asset.description,
                                    TransactionTypeName(m_t.type), false, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The changes from each Journals run are appended, so later replays keep the order in which
    // they were made.
    m_accountChanges.insert(m_accountChanges.end(), dialog.changes().begin(), dialog.changes().end());
    return true;
}

} // namespace fx::ui
