#include "ui/register/assetwindow.h"

#include "register/assetlistview.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/filechooser.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/domain/lifechangesdialog.h"
#include "ui/ledger/transactionjournaldialog.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/assetactions.h"
#include "usecases/registeractions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace fx::ui {
namespace {

QString numberText(double value)
{
    return QString::number(value, 'f', 2);
}

double numberOf(const QLineEdit *edit)
{
    return edit->text().trimmed().toDouble();
}

// A box for rates, lives and percentages: up to four digits and two decimals, a sign allowed
// so that a negative entry meets its message.
QLineEdit *numberEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,4}(\\.\\d{0,4})?")), e));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    return e;
}

MoneyField *moneyBox(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *m = new MoneyField(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(readOnly);
    m->setMaximumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("$000,000,000.00")) + 16);
    if (readOnly)
        m->setFocusPolicy(Qt::ClickFocus);
    return m;
}

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

ChooserField *chooser(QWidget *parent, const char *name)
{
    auto *c = new ChooserField(parent);
    c->lineEdit()->setObjectName(QLatin1String(name));
    return c;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

void showAll(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets) {
        if (w)
            w->setVisible(visible);
    }
}

} // namespace

// --- the window ---------------------------------------------------------------------------------

AssetWindow::AssetWindow(AssetFile &file, Prompter &prompter, FileChooser &files, bool insuranceMode,
                         bool maintenanceMode, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_files(files),
      m_form(std::make_unique<AssetEntryForm>(file, prompter, insuranceMode, maintenanceMode))
{
    setWindowTitle(QStringLiteral("Asset Information"));
    m_checks = new LeaveChecks(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    buildProfilePage();
    buildAcquisitionPage();
    buildDetailsPage();
    buildServicePage();
    buildInsurancePage();
    buildButtons();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_ok, m_cancel, m_new, m_copy, m_delete, m_journals, m_service, m_barcode})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    wireChecks();
    connect(m_pages, &QTabWidget::currentChanged, this, &AssetWindow::pageChanged);
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    ApplyDisplayFormats(this, file.state());
    resize(880, 640);
    m_form->NewAsset();
    fill();
}

AssetWindow::~AssetWindow() = default;

QWidget *AssetWindow::pageHeading(QWidget *page)
{
    auto *heading = new QLabel(page);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    m_headings << heading;
    return heading;
}

void AssetWindow::buildProfilePage()
{
    auto *page = new QWidget(m_pages);
    m_typeLabel = new QLabel(QStringLiteral("Asset Type:"), page);
    m_detail = new QRadioButton(QStringLiteral("Detail Asset"), page);
    m_detail->setObjectName(QStringLiteral("optDetail"));
    m_header = new QRadioButton(QStringLiteral("Header"), page);
    m_header->setObjectName(QStringLiteral("optHeader"));
    auto *kinds = new QButtonGroup(page);
    kinds->addButton(m_detail);
    kinds->addButton(m_header);
    m_typeText = new QLabel(page);
    m_typeText->setObjectName(QStringLiteral("lblAssetType"));
    m_idLabel = new QLabel(QStringLiteral("Asset ID:"), page);
    m_id = chooser(page, "txtAssetID");
    m_id->lineEdit()->setMaxLength(10);
    m_id->setMaximumWidth(m_id->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 50);
    m_idLabel->setBuddy(m_id);
    auto *nameLabel = new QLabel(QStringLiteral("Asset Na&me:"), page);
    m_name = textBox(page, "txtName", 50);
    nameLabel->setBuddy(m_name);
    m_headerIdLabel = new QLabel(QStringLiteral("H&eader ID:"), page);
    m_headerId = chooser(page, "txtHeaderID");
    m_headerId->lineEdit()->setMaxLength(10);
    m_headerId->setMaximumWidth(m_id->maximumWidth());
    m_headerIdLabel->setBuddy(m_headerId);
    m_headerNameLabel = new QLabel(QStringLiteral("Header Name:"), page);
    m_headerName = new QLabel(page);
    m_headerName->setObjectName(QStringLiteral("lblHeaderName"));
    m_groupLabel = new QLabel(QStringLiteral("Asset &Group:"), page);
    m_group = chooser(page, "txtGroup");
    m_groupLabel->setBuddy(m_group);
    m_writtenOff = new QLabel(QStringLiteral("This Asset has been written off "), page);
    m_writtenOff->setObjectName(QStringLiteral("lblWrittenOff"));
    m_retain = new QCheckBox(QStringLiteral("Retain After Rollover"), page);
    m_retain->setObjectName(QStringLiteral("chkRetain"));
    m_fuel = new QCheckBox(QStringLiteral("This is Fuel Efficient Vehicle"), page);
    m_fuel->setObjectName(QStringLiteral("chkFuelEfficient"));
    m_fuelLabel = new QLabel(QStringLiteral("This is Fuel Efficient Vehicle"), page);
    m_fuelLabel->setObjectName(QStringLiteral("lblFuelEfficient"));
    m_picture = new PictureArea(page);

    auto *types = new QHBoxLayout;
    types->addWidget(m_detail);
    types->addWidget(m_header);
    types->addWidget(m_typeText);
    types->addStretch(1);
    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(m_typeLabel, row, 0);
    form->addLayout(types, row++, 1);
    form->addWidget(m_idLabel, row, 0);
    form->addWidget(m_id, row++, 1);
    form->addWidget(nameLabel, row, 0);
    form->addWidget(m_name, row++, 1);
    form->addWidget(m_headerIdLabel, row, 0);
    form->addWidget(m_headerId, row++, 1);
    form->addWidget(m_headerNameLabel, row, 0);
    form->addWidget(m_headerName, row++, 1);
    form->addWidget(m_groupLabel, row, 0);
    form->addWidget(m_group, row++, 1);
    form->addWidget(m_writtenOff, row++, 1);
    form->addWidget(m_retain, row++, 1);
    form->addWidget(m_fuel, row++, 1);
    form->addWidget(m_fuelLabel, row++, 1);
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form, 3);
    layout->addWidget(m_picture, 2);
    m_pages->addTab(page, QStringLiteral("Asset &Profile"));

    connect(m_detail, &QRadioButton::clicked, this, [this] {
        m_form->SetAssetKind(AssetKindDetail);
        fill();
    });
    connect(m_header, &QRadioButton::clicked, this, [this] {
        m_form->SetAssetKind(AssetKindHeader);
        fill();
    });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &t) { m_form->SetDescription(t); });
    connect(m_retain, &QCheckBox::clicked, this, [this](bool on) { m_form->SetRetain(on); });
    connect(m_fuel, &QCheckBox::clicked, this, [this](bool on) {
        m_form->SetFuelEfficient(on);
        fill();
    });
    connect(m_id, &ChooserField::chooserRequested, this, &AssetWindow::chooseId);
    connect(m_headerId, &ChooserField::chooserRequested, this, [this] { chooseHeader(QString()); });
    connect(m_group, &ChooserField::chooserRequested, this, [this] { chooseGroup(QString(), true); });
    m_id->setCompletion([this](const QString &typed) {
        const auto hit = FindAssetById(m_file.db(), typed);
        return hit ? hit->text : QString();
    });
    m_headerId->setCompletion([this](const QString &typed) {
        const auto hit = FindAssetById(m_file.db(), typed, true);
        return hit ? hit->text : QString();
    });
    m_group->setCompletion(ListCompletion([this] { return GroupChooserList(m_file.db()); }));
    connect(m_picture, &PictureArea::linkRequested, this, &AssetWindow::linkPicture);
    connect(m_picture, &PictureArea::unlinkRequested, this, [this] {
        m_form->UnlinkPicture();
        fillPicture();
    });
    connect(m_picture, &PictureArea::fullPictureRequested, this, &AssetWindow::showFullPicture);
    connect(m_picture, &PictureArea::styleChosen, this, [this](int style) {
        m_form->SetPictureStyle(style);
        fillPicture();
    });
}

// One side of the depreciation panel: method, rate type, rate, life, basis, the prior
// depreciation and the opening balance; the tax side also private use, reductions and the car
// limits.
QGroupBox *AssetWindow::buildDepreciationSide(int side)
{
    const bool book = side == SideBook;
    SideWidgets &w = m_side[std::size_t(side)];
    auto *box = new QGroupBox(book ? QStringLiteral("Book") : QStringLiteral("Tax"), m_panel);
    auto name = [&](const char *what) { return QByteArray(book ? "Book" : "Tax") + what; };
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
    w.lifeHistory->setMaximumWidth(w.lifeHistory->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    w.lifeHistory->setAutoDefault(false);
    w.basisLabel = new QLabel(QStringLiteral("Calculated"), box);
    w.basis = combo(box, QByteArray("cbo" + name("Basis")).constData(), {QStringLiteral("Daily"), QStringLiteral("Monthly")});
    w.priorLabel = new QLabel(book ? QStringLiteral("Prior Depreciation") : QStringLiteral("Prior Notional Depreciation"), box);
    w.prior = moneyBox(box, QByteArray("txt" + name("Prior")).constData(), true);
    w.openingLabel = new QLabel(book ? QStringLiteral("Opening Balance") : QStringLiteral("Notional Opening Balance"), box);
    w.opening = moneyBox(box, QByteArray("txt" + name("Opening")).constData());

    auto *g = new QGridLayout(box);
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
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);

    connect(w.method, &QComboBox::activated, this, [this, side](int index) {
        m_form->SetMethod(side, m_side[std::size_t(side)].method->itemData(index).toInt());
        fill();
    });
    connect(w.rateType, &QComboBox::activated, this, [this, side](int index) {
        m_form->SetRateType(side, index);
        fill();
    });
    connect(w.basis, &QComboBox::activated, this, [this, side](int index) {
        m_form->SetBasis(side, index);
        fill();
    });
    connect(w.lifeHistory, &QPushButton::clicked, this, [this, side] { showLifeHistory(side); });
    return box;
}

void AssetWindow::buildAcquisitionPage()
{
    auto *page = new QWidget(m_pages);
    auto *dateLabel = new QLabel(QStringLiteral("Acquisition Dat&e:"), page);
    m_date = new DayField(page);
    m_date->setObjectName(QStringLiteral("txtDate"));
    m_date->setMaximumWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    dateLabel->setBuddy(m_date);
    auto *costLabel = new QLabel(QStringLiteral("P&urchase Price:"), page);
    m_cost = moneyBox(page, "txtCost");
    costLabel->setBuddy(m_cost);
    m_taxCodeLabel = new QLabel(QStringLiteral("Ta&x Code:"), page);
    m_taxCode = chooser(page, "txtTaxCode");
    m_taxCode->setMaximumWidth(m_taxCode->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 50);
    m_taxCode->lineEdit()->setMaxLength(3);
    m_taxCodeLabel->setBuddy(m_taxCode);
    m_taxInclusive = new QCheckBox(QStringLiteral("Tax Inc&lusive"), page);
    m_taxInclusive->setObjectName(QStringLiteral("chkTaxInclusive"));
    m_taxLabel = new QLabel(QStringLiteral("Tax:"), page);
    m_tax = moneyBox(page, "txtTax", true);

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
    top->setColumnStretch(3, 1);
    top->setColumnMinimumWidth(1, 160);

    // The depreciation panel: book and tax side by side, the pool boxes beneath.
    m_panel = new QGroupBox(QStringLiteral("Depreciation"), page);
    m_panel->setObjectName(QStringLiteral("grpDepreciation"));
    auto *sides = new QHBoxLayout;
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

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_panel, 1);
    layout->addStretch(0);
    m_pages->addTab(page, QStringLiteral("&Acquisition && Depreciation"));

    connect(m_taxInclusive, &QCheckBox::clicked, this, [this](bool on) {
        m_form->SetTaxInclusive(on);
        fill();
    });
    addListField({m_taxCode, [this] { return TaxCodeChooserList(m_file.db()); }, [this] { return m_form->asset().taxSeq; },
                  [this](std::int64_t key) { m_form->SetTaxCode(key); }});
    connect(m_lowValue, &QCheckBox::clicked, this, [this](bool on) {
        m_form->SetLowValuePool(on);
        fill();
    });
    connect(m_future, &QCheckBox::clicked, this, [this](bool on) { m_form->SetPooledInFuture(on); });
}

void AssetWindow::buildDetailsPage()
{
    auto *page = new QWidget(m_pages);
    auto *g = new QGridLayout(page);
    g->addWidget(pageHeading(page), 0, 0, 1, 4);
    int row = 1;
    struct Card
    {
        int type;
        const char *caption;
        const char *name;
    };
    const Card cards[] = {{CardLocation, "&Location:", "txtLocation"},
                          {CardCostCentre, "Cost C&entre:", "txtCostCentre"},
                          {CardCustodian, "Cu&stodian:", "txtCustodian"},
                          {CardVendor, "Vendor:", "txtVendor"}};
    for (const Card &c : cards) {
        auto *label = new QLabel(QString::fromLatin1(c.caption), page);
        ChooserField *field = chooser(page, c.name);
        label->setBuddy(field);
        m_cards[std::size_t(c.type)] = field;
        g->addWidget(label, row, 0);
        g->addWidget(field, row++, 1);
    }
    for (int i = 0; i < 3; ++i) {
        m_listLabels[std::size_t(i)] = new QLabel(page);
        m_lists[std::size_t(i)] = chooser(page, QByteArray("txtCustomList" + QByteArray::number(i + 1)).constData());
        m_listLabels[std::size_t(i)]->setBuddy(m_lists[std::size_t(i)]);
        g->addWidget(m_listLabels[std::size_t(i)], row, 0);
        g->addWidget(m_lists[std::size_t(i)], row++, 1);
    }
    row = 1;
    auto *serialLabel = new QLabel(QStringLiteral("Serial N&umber:"), page);
    m_serial = textBox(page, "txtSerialNumber", 20);
    serialLabel->setBuddy(m_serial);
    auto *warrantyLabel = new QLabel(QStringLiteral("&Warranty Date:"), page);
    m_warranty = new DayField(page);
    m_warranty->setObjectName(QStringLiteral("txtWarrantyDate"));
    m_warranty->setMaximumWidth(m_warranty->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    warrantyLabel->setBuddy(m_warranty);
    g->addWidget(serialLabel, row, 2);
    g->addWidget(m_serial, row++, 3);
    g->addWidget(warrantyLabel, row, 2);
    g->addWidget(m_warranty, row++, 3);
    for (int i = 0; i < 3; ++i) {
        m_customFieldLabels[std::size_t(i)] = new QLabel(page);
        m_customFields[std::size_t(i)] =
            textBox(page, QByteArray("txtCustomField" + QByteArray::number(i + 1)).constData(), 50);
        m_customFieldLabels[std::size_t(i)]->setBuddy(m_customFields[std::size_t(i)]);
        g->addWidget(m_customFieldLabels[std::size_t(i)], row, 2);
        g->addWidget(m_customFields[std::size_t(i)], row++, 3);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);
    m_pages->addTab(page, QStringLiteral("Asset De&tails"));

    for (int type : {int(CardLocation), int(CardCostCentre), int(CardCustodian), int(CardVendor)})
        addCardField(type);
    for (int i = 0; i < 3; ++i) {
        const int number = i + 1;
        addListField({m_lists[std::size_t(i)], [this, number] { return CustomListChooserList(m_file.db(), number); },
                      [this, i] { return m_form->asset().customListSeq[std::size_t(i)]; },
                      [this, number](std::int64_t key) { m_form->SetCustomList(number, key); }});
        connect(m_customFields[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, number](const QString &t) { m_form->SetCustomField(number, t); });
    }
    connect(m_serial, &QLineEdit::textEdited, this, [this](const QString &t) { m_form->SetSerialNumber(t); });
}

void AssetWindow::buildServicePage()
{
    auto *page = new QWidget(m_pages);
    auto *providerLabel = new QLabel(QStringLiteral("Service Provider:"), page);
    ChooserField *provider = chooser(page, "txtServiceProvider");
    m_cards[CardServiceProvider] = provider;
    providerLabel->setBuddy(provider);
    auto *nextLabel = new QLabel(QStringLiteral("Ne&xt Service Due:"), page);
    m_nextService = new DayField(page);
    m_nextService->setObjectName(QStringLiteral("txtNextService"));
    m_nextService->setMaximumWidth(m_nextService->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    nextLabel->setBuddy(m_nextService);
    auto *contractLabel = new QLabel(QStringLiteral("Contract No:"), page);
    m_contract = textBox(page, "txtContract", 20);
    contractLabel->setBuddy(m_contract);
    m_services = new QTableWidget(0, 2, page);
    m_services->setObjectName(QStringLiteral("grdServices"));
    m_services->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Details")});
    m_services->verticalHeader()->hide();
    m_services->horizontalHeader()->setStretchLastSection(true);
    m_services->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_services->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_services->setColumnWidth(0, 110);

    auto *g = new QGridLayout(page);
    g->addWidget(pageHeading(page), 0, 0, 1, 4);
    g->addWidget(providerLabel, 1, 0);
    g->addWidget(provider, 1, 1);
    g->addWidget(nextLabel, 2, 0);
    g->addWidget(m_nextService, 2, 1);
    g->addWidget(contractLabel, 3, 0);
    g->addWidget(m_contract, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Service Log:"), page), 4, 0, 1, 2);
    g->addWidget(m_services, 5, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    m_pages->addTab(page, QStringLiteral("Se&rvice Details"));

    addCardField(CardServiceProvider);
    connect(m_contract, &QLineEdit::textEdited, this, [this](const QString &t) { m_form->SetServiceContract(t); });
    connect(m_services, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const TAsset &a = m_form->asset();
        if (row >= 0 && row < int(a.services.size()))
            emit serviceEntryRequested(a.seq, a.services[std::size_t(row)].seq);
    });
}

void AssetWindow::buildInsurancePage()
{
    m_insurancePage = new QWidget(m_pages);
    QWidget *page = m_insurancePage;
    auto *policyLabel = new QLabel(QStringLiteral("Po&licy Number:"), page);
    m_policy = chooser(page, "txtPolicy");
    m_policy->lineEdit()->setMaxLength(100);
    policyLabel->setBuddy(m_policy);
    m_policyDetails = new QLabel(page);
    m_policyDetails->setObjectName(QStringLiteral("lblPolicyDetails"));
    m_policyDetails->setTextFormat(Qt::PlainText);
    m_policyDetails->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *replacementLabel = new QLabel(QStringLiteral("Replacement Val&ue:"), page);
    m_replacement = moneyBox(page, "txtReplacementValue");
    replacementLabel->setBuddy(m_replacement);
    auto *g = new QGridLayout(page);
    g->addWidget(pageHeading(page), 0, 0, 1, 3);
    g->addWidget(policyLabel, 1, 0);
    g->addWidget(m_policy, 1, 1);
    g->addWidget(m_policyDetails, 2, 1, 1, 2);
    g->addWidget(replacementLabel, 3, 0);
    g->addWidget(m_replacement, 3, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    m_pages->addTab(page, QStringLiteral("&Insurance"));
    addListField({m_policy, [this] { return PolicyChooserList(m_file.db()); }, [this] { return m_form->asset().policySeq; },
                  [this](std::int64_t key) { m_form->SetPolicy(key); }});
    connect(m_replacement, &QLineEdit::editingFinished, this,
            [this] { m_form->SetReplacementValue(m_replacement->value()); });
}

void AssetWindow::buildButtons()
{
    auto make = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_ok = make("cmdOK", QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_cancel = make("cmdCancel", QStringLiteral("&Cancel"));
    m_new = make("cmdNew", QStringLiteral("&New"));
    m_copy = make("cmdCopy", QStringLiteral("Cop&y"));
    m_delete = make("cmdDelete", QStringLiteral("&Delete"));
    m_journals = make("cmdJournals", QStringLiteral("&Journals"));
    m_service = make("cmdService", QStringLiteral("Ser&vice"));
    m_barcode = make("cmdBarcode", QStringLiteral("&Barcode"));
    m_help = make("cmdHelp", QStringLiteral("&Help"));
    connect(m_ok, &QPushButton::clicked, this, &AssetWindow::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &AssetWindow::closeView);
    connect(m_new, &QPushButton::clicked, this, [this] { openAsset(0, 0); });
    connect(m_copy, &QPushButton::clicked, this, &AssetWindow::copyClicked);
    connect(m_delete, &QPushButton::clicked, this, &AssetWindow::deleteClicked);
    connect(m_journals, &QPushButton::clicked, this, &AssetWindow::journalsClicked);
    connect(m_service, &QPushButton::clicked, this, [this] {
        if (m_form->asset().seq != 0)
            emit serviceRequested(m_form->asset().seq);
    });
    connect(m_barcode, &QPushButton::clicked, this, &AssetWindow::barcodeClicked);
    connect(m_help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
}

void AssetWindow::wireChecks()
{
    m_checks->skipTowards(m_cancel);
    m_checks->add(m_id->lineEdit(), [this] { return leaveId(); }, {m_ok});
    m_checks->add(m_name, [this] {
        m_form->SetDescription(m_name->text());
        // With automatic numbering the ID joins the tab order once the name was left.
        if (m_idOutOfTabOrder) {
            m_id->lineEdit()->setFocusPolicy(Qt::StrongFocus);
            m_idOutOfTabOrder = false;
        }
        fill();
        return true;
    });
    m_checks->add(m_headerId->lineEdit(), [this] { return leaveHeader(); });
    m_checks->add(m_group->lineEdit(), [this] { return leaveGroup(); });
    m_checks->add(m_date, [this] { return leaveDate(); }, {m_pages->tabBar()});
    m_checks->add(m_cost, [this] {
        m_form->SetCost(m_cost->typedValue().value_or(m_cost->value()));
        fill();
        return true;
    });
    m_checks->add(m_privateUse, [this] {
        return leaveNumber(m_privateUse, [this](double v) { return m_form->LeavePrivateUse(v); });
    });
    for (int side = 0; side < 2; ++side) {
        SideWidgets &w = m_side[std::size_t(side)];
        m_checks->add(w.rate, [this, side, &w] {
            return leaveNumber(w.rate, [this, side](double v) { return m_form->LeaveRate(side, v); });
        });
        m_checks->add(w.life, [this, side, &w] {
            return leaveNumber(w.life, [this, side](double v) { return m_form->LeaveLife(side, v); });
        });
        m_checks->add(w.opening, [this, side, &w] {
            const Money value = w.opening->typedValue().value_or(w.opening->value());
            if (side == SideBook)
                m_form->SetBookOpening(value);
            else
                m_form->SetNotionalOpening(value);
            fill();
            return true;
        });
    }
    m_checks->add(m_reductionsOpening, [this] {
        m_form->SetReductionsOpening(m_reductionsOpening->typedValue().value_or(m_reductionsOpening->value()));
        fill();
        return true;
    });
    m_checks->add(m_warranty, [this] {
        m_form->SetWarrantyDate(m_warranty->value());
        m_warranty->setValue(m_form->asset().warrantyDate);
        return true;
    });
    m_checks->add(m_nextService, [this] {
        m_form->SetNextServiceDue(m_nextService->value());
        m_nextService->setValue(m_form->asset().nextServiceDue);
        return true;
    });
    m_checks->add(m_replacement, [this] {
        m_form->SetReplacementValue(m_replacement->typedValue().value_or(m_replacement->value()));
        return true;
    });
}

// --- opening and showing ------------------------------------------------------------------------

void AssetWindow::setArgument(const QVariant &argument)
{
    std::int64_t key = 0;
    int page = 0;
    if (argument.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = argument.toMap();
        key = map.value(QStringLiteral("asset")).toLongLong();
        page = map.value(QStringLiteral("page")).toInt();
    } else {
        key = argument.toLongLong();
    }
    openAsset(key, page);
}

void AssetWindow::displayFormatsChanged(const OpenFileState &)
{
    fill();
}

void AssetWindow::openAsset(std::int64_t key, int page)
{
    const TAsset &a = m_form->asset();
    m_checks->clearPending();
    if (key != 0 && key == a.seq && a.recordState == TAsset::RecordState::Loaded)
        return;
    if (key == 0)
        m_form->NewAsset();
    else if (!m_form->LoadAsset(key))
        m_prompter.message(QStringLiteral("The asset could not be found. It may have been deleted."), MessageKind::Warning);
    fill();
    m_switchingBack = true;
    m_pages->setCurrentIndex(std::clamp(page, 0, 3));
    m_page = m_pages->currentIndex();
    m_switchingBack = false;
    if (m_page == 0)
        focusFirstField();
}

void AssetWindow::focusFirstField()
{
    const bool isNew = m_form->asset().recordState == TAsset::RecordState::New;
    if (m_form->autoNumbering()) {
        // The ID is given; it stays out of the tab order until the name has been left once.
        m_id->lineEdit()->setFocusPolicy(Qt::ClickFocus);
        m_idOutOfTabOrder = true;
        m_name->setFocus();
    } else if (isNew) {
        m_id->setFocus();
    } else {
        m_name->setFocus();
    }
}

void AssetWindow::groupSettingsChanged(std::int64_t groupKey)
{
    m_form->GroupSettingsChanged(groupKey);
    fill();
}

void AssetWindow::setServiceAvailable(bool available)
{
    m_serviceAvailable = available;
    fill();
}

bool AssetWindow::showsAsset(std::int64_t assetSeq) const
{
    const TAsset &a = m_form->asset();
    return assetSeq != 0 && a.seq == assetSeq && a.recordState == TAsset::RecordState::Loaded;
}

void AssetWindow::policyAssignmentsChanged()
{
    const std::int64_t seq = m_form->asset().seq;
    if (!showsAsset(seq))
        return;
    if (const std::optional<AssetRow> stored = LoadAssetRow(m_file.db(), seq)) {
        m_form->SetPolicy(stored->policySeq);
        fill();
    }
}

void AssetWindow::serviceLogChanged(std::int64_t assetSeq, Day nextServiceDue)
{
    if (!showsAsset(assetSeq))
        return;
    m_form->ReloadServices();
    if (!nextServiceDue.isNull())
        m_form->SetNextServiceDue(nextServiceDue);
    fill();
}

bool AssetWindow::settled(const QWidget *field) const
{
    return !m_checks->isPending(field);
}

void AssetWindow::fill()
{
    m_filling = true;
    const TAsset &a = m_form->asset();
    const AssetEntryLayout l = m_form->Layout();
    const QString heading = FormatAssetID(a.id) + QStringLiteral("   ") + a.description;
    for (QLabel *h : m_headings)
        h->setText(heading);

    // "Asset Profile"
    showAll({m_detail, m_header}, l.typeChoice);
    m_detail->setChecked(a.IsDetail());
    m_header->setChecked(!a.IsDetail());
    m_typeText->setVisible(!l.typeChoice);
    m_typeText->setText(AssetKindName(a.assetType));
    m_idLabel->setText(l.idPrompt + QLatin1Char(':'));
    if (settled(m_id->lineEdit()))
        m_id->setText(a.id.isEmpty() ? QString() : FormatAssetID(a.id));
    if (settled(m_name) && m_name->text() != a.description)
        m_name->setText(a.description);
    showAll({m_headerIdLabel, m_headerId, m_headerNameLabel, m_headerName, m_groupLabel, m_group}, !l.header);
    if (settled(m_headerId->lineEdit()))
        m_headerId->setText(a.parent.key != 0 ? a.parent.displayId() : QString());
    m_headerName->setText(a.parent.description);
    m_group->setReadOnly(!l.groupEditable);
    if (settled(m_group->lineEdit()))
        m_group->setText(m_form->ChosenGroup().name);
    showAll({m_writtenOff, m_retain}, !l.header && l.writtenOff);
    m_retain->setChecked(a.retain);
    m_fuel->setVisible(!l.header && l.fuelBox);
    m_fuel->setChecked(a.fuelEfficient);
    m_fuelLabel->setVisible(!l.header && l.fuelLabel);
    fillPicture();

    for (int i = 1; i <= 3; ++i)
        m_pages->setTabVisible(i, !l.header);
    m_pages->setTabVisible(4, !l.header && l.insurancePage);

    // "Acquisition && Depreciation"
    if (settled(m_date))
        m_date->setValue(a.dateAcquired);
    m_date->setReadOnly(!l.dateCostEditable);
    if (settled(m_cost))
        m_cost->setValue(a.costDisplayed);
    m_cost->setReadOnly(!l.dateCostEditable);
    showAll({m_taxCodeLabel, m_taxCode, m_taxLabel, m_tax}, l.taxBlock);
    if (settled(m_taxCode->lineEdit()))
        m_taxCode->setText(a.tax.code);
    m_taxCode->setReadOnly(!l.taxEditable);
    m_taxInclusive->setVisible(l.taxBlock && l.taxEditable);
    m_taxInclusive->setChecked(a.taxInclusive);
    m_tax->setValue(a.taxValue);
    fillPanel(l);

    // "Asset Details" and "Service Details"
    const SystemSettings &settings = m_file.settings();
    const TCard *cards[] = {nullptr, &a.location, &a.costCentre, &a.vendor, &a.custodian, &a.serviceProvider};
    for (int type = CardLocation; type <= CardServiceProvider; ++type)
        if (settled(m_cards[std::size_t(type)]->lineEdit()))
            m_cards[std::size_t(type)]->setText(cards[type]->displayName());
    for (int i = 0; i < 3; ++i) {
        if (settled(m_lists[std::size_t(i)]->lineEdit()))
            m_lists[std::size_t(i)]->setText(a.customLists[std::size_t(i)].description);
        const QString listName = settings.customLists[std::size_t(i)].isEmpty()
                                     ? QStringLiteral("Custom List %1").arg(i + 1)
                                     : settings.customLists[std::size_t(i)];
        m_listLabels[std::size_t(i)]->setText(listName + QLatin1Char(':'));
        const QString fieldName = settings.customFields[std::size_t(i)].isEmpty()
                                      ? QStringLiteral("Custom Field %1").arg(i + 1)
                                      : settings.customFields[std::size_t(i)];
        m_customFieldLabels[std::size_t(i)]->setText(fieldName + QLatin1Char(':'));
        if (m_customFields[std::size_t(i)]->text() != a.customField[std::size_t(i)])
            m_customFields[std::size_t(i)]->setText(a.customField[std::size_t(i)]);
    }
    if (m_serial->text() != a.serialNo)
        m_serial->setText(a.serialNo);
    if (settled(m_warranty))
        m_warranty->setValue(a.warrantyDate);
    if (settled(m_nextService))
        m_nextService->setValue(a.nextServiceDue);
    if (m_contract->text() != a.serviceContact)
        m_contract->setText(a.serviceContact);
    m_services->setRowCount(int(a.services.size()));
    for (int r = 0; r < int(a.services.size()); ++r) {
        const ServiceEntry &s = a.services[std::size_t(r)];
        m_services->setItem(r, 0, new QTableWidgetItem(s.date.toString()));
        m_services->setItem(r, 1, new QTableWidgetItem(s.description));
    }

    // "Insurance"
    if (const TPolicy policy = m_form->Policy(); policy.key != 0) {
        const QString format = m_file.state().MoneyFormat;
        if (settled(m_policy->lineEdit()))
            m_policy->setText(policy.number);
        m_policyDetails->setText(QStringLiteral("Policy Name: %1\nInsurer: %2\nPolicy Holder: %3\nInception Date: %4\n"
                                                "Expiry Date: %5\nSum Insured: %6\nExcess: %7\nAnnual Premium: %8")
                                     .arg(policy.name, policy.insurer, policy.holder, policy.inception.toString(),
                                          policy.expiry.toString(), FormatMoney(policy.sumInsured, format),
                                          FormatMoney(policy.excess, format), FormatMoney(policy.annualPremium, format)));
    } else {
        if (settled(m_policy->lineEdit()))
            m_policy->setText(QString());
        m_policyDetails->clear();
    }
    if (settled(m_replacement))
        m_replacement->setValue(a.replacementValue);

    // Buttons
    showAll({m_journals, m_barcode}, !l.header);
    m_service->setVisible(!l.header && m_serviceAvailable);
    m_service->setEnabled(a.seq != 0);
    m_barcode->setEnabled(a.seq != 0);
    m_delete->setEnabled(m_file.state().Rights.CanDelete);
    m_filling = false;
}

void AssetWindow::fillPanel(const AssetEntryLayout &l)
{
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
        w.opening->setFocusPolicy(s.openingEditable ? Qt::StrongFocus : Qt::ClickFocus);
    }
    showAll({m_privateUseLabel, m_privateUse}, l.tax.privateUse);
    if (settled(m_privateUse))
        m_privateUse->setText(numberText(a.privateUse));
    m_privateUse->setReadOnly(readOnly);
    showAll({m_reductionsLabel, m_reductions, m_reductionsOpening, m_declineLabel, m_decline, m_declineOpening},
               l.tax.reductions);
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
    m_lowValue->setChecked(a.pooled && a.poolType == PoolLowValue);
    m_lowValue->setEnabled(l.poolBoxesEnabled);
    m_future->setVisible(l.futureBox);
    m_future->setChecked(a.pooledInFuture);
    m_future->setEnabled(l.poolBoxesEnabled);
}

void AssetWindow::fillPicture()
{
    m_picture->setPicture(m_form->PicturePath(), m_form->asset().pictureStyle);
}

void AssetWindow::pageChanged(int index)
{
    if (m_switchingBack) {
        m_page = index;
        return;
    }
    if (m_page == int(EntryPage::Profile) && index != m_page) {
        // A new asset leaves its first page with an ID, a name and a complete group. The fields
        // left on that page are checked first (not the one the new page gave the focus).
        m_checks->commit(false);
        AssetEntryForm::PageLeave leave = m_form->LeaveProfilePage();
        if (leave == AssetEntryForm::PageLeave::ChooseGroup && chooseGroup(QString(), false))
            leave = m_form->LeaveProfilePage();
        fill();
        if (leave != AssetEntryForm::PageLeave::Allowed) {
            m_switchingBack = true;
            m_pages->setCurrentIndex(int(EntryPage::Profile));
            m_switchingBack = false;
            if (leave == AssetEntryForm::PageLeave::GroupIncomplete)
                emit openGroupRequested(m_form->asset().groupSeq);
            else if (m_form->asset().id.trimmed().isEmpty())
                m_id->setFocus();
            else if (m_form->asset().description.trimmed().isEmpty())
                m_name->setFocus();
            else
                m_group->setFocus();
            return;
        }
    }
    m_page = index;
}

// --- field checks -------------------------------------------------------------------------------

bool AssetWindow::leaveId()
{
    switch (m_form->LeaveAssetId(m_id->text())) {
    case AssetEntryForm::IdOutcome::KeepFocus:
        return false;
    case AssetEntryForm::IdOutcome::Loaded:
        fill();
        m_name->setFocus();
        return true;
    default:
        fill();
        return true;
    }
}

bool AssetWindow::leaveHeader()
{
    const QString text = m_headerId->text();
    // A text that names no header opens the header chooser; cancelling it keeps the focus here.
    if (!m_form->LeaveHeaderId(text) && !chooseHeader(text))
        return false;
    fill();
    return true;
}

bool AssetWindow::leaveGroup()
{
    if (m_group->lineEdit()->isReadOnly())
        return true;
    const QString text = m_group->text();
    if (text.isEmpty()) {
        m_form->ChooseGroup(0);
        fill();
        return true;
    }
    const ChooserList list = GroupChooserList(m_file.db());
    const int row = ChooserRowWithText(list, text);
    if (row >= 0) {
        m_form->ChooseGroup(list.rows[std::size_t(row)].key);
        fill();
        return true;
    }
    return chooseGroup(text, false);
}

bool AssetWindow::leaveDate()
{
    if (m_date->isReadOnly())
        return true;
    if (!m_form->LeaveAcquisitionDate(m_date->value()))
        return false;
    fill();
    return true;
}

void AssetWindow::addCardField(int cardType)
{
    addListField({m_cards[std::size_t(cardType)], [this, cardType] { return CardChooserList(m_file.db(), cardType); },
                  [this, cardType]() -> std::int64_t {
                      const TAsset &a = m_form->asset();
                      const std::int64_t keys[] = {0, a.locationSeq, a.costCentreSeq, a.vendorSeq, a.custodianSeq,
                                                   a.serviceProviderSeq};
                      return keys[cardType];
                  },
                  [this, cardType](std::int64_t key) { m_form->SetCard(cardType, key); }});
}

void AssetWindow::addListField(const ListField &f)
{
    f.field->setCompletion(ListCompletion(f.list));
    connect(f.field, &ChooserField::chooserRequested, this, [this, f] { chooseListField(f, QString()); });
    m_checks->add(f.field->lineEdit(), [this, f] { return leaveListField(f); });
}

bool AssetWindow::leaveListField(const ListField &f)
{
    if (f.field->lineEdit()->isReadOnly())
        return true;
    const QString text = f.field->text();
    if (text.isEmpty()) {
        f.set(0);
        fill();
        return true;
    }
    const ChooserList list = f.list();
    const int row = ChooserRowWithText(list, text);
    if (row >= 0) {
        f.set(list.rows[std::size_t(row)].key);
        fill();
        return true;
    }
    // A text that names no entry opens the chooser with it; cancelling keeps the focus here.
    return chooseListField(f, text);
}

bool AssetWindow::chooseListField(const ListField &f, const QString &lookFor)
{
    const auto row = ChooseFromList(this, m_prompter, f.list(), f.current(), lookFor);
    if (!row)
        return false;
    f.set(row->key);
    fill();
    return true;
}

bool AssetWindow::leaveNumber(QLineEdit *edit, const std::function<bool(double)> &apply)
{
    if (edit->isReadOnly())
        return true;
    if (!apply(numberOf(edit)))
        return false;
    fill();
    return true;
}

// --- choosers -----------------------------------------------------------------------------------

void AssetWindow::chooseId()
{
    const auto choice = ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Both, QString(), m_form->asset().seq);
    if (!choice)
        return;
    m_checks->clearPending();
    m_form->LoadAsset(choice->key);
    fill();
    m_name->setFocus();
}

bool AssetWindow::chooseHeader(const QString &lookFor)
{
    const auto choice =
        ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Headers, lookFor, m_form->asset().parentSeq);
    if (!choice)
        return false;
    m_form->SetHeader(choice->key);
    fill();
    return true;
}

bool AssetWindow::chooseGroup(const QString &lookFor, bool checkAtOnce)
{
    const auto row = ChooseFromList(this, m_prompter, GroupChooserList(m_file.db()), m_form->chosenGroup(), lookFor);
    if (!row)
        return false;
    m_form->ChooseGroup(row->key);
    fill();
    if (checkAtOnce && !m_form->CheckChosenGroup())
        emit openGroupRequested(row->key);
    return true;
}

void AssetWindow::showLifeHistory(int side)
{
    const TAsset &a = m_form->asset();
    TLifeList &list = m_form->LifeListForEditing(side);
    LifeChangesDialog dialog(list, side == SideBook ? a.bookMethod : a.taxMethod, m_file.state().FinYearStart, &m_prompter,
                             this);
    RunDialog(dialog);
    m_form->LifeListEdited(side);
    fill();
}

// --- buttons ------------------------------------------------------------------------------------

void AssetWindow::focusCheckField(const AssetValidation &check)
{
    if (check.page.isEmpty())
        return;
    m_switchingBack = true;
    m_pages->setCurrentIndex(int(EntryPageNamed(check.page)));
    m_page = m_pages->currentIndex();
    m_switchingBack = false;
    QWidget *field = nullptr;
    if (check.field == u"Asset ID")
        field = m_id;
    else if (check.field == u"Asset Name")
        field = m_name;
    else if (check.field == u"Asset Group")
        field = m_group;
    else if (check.field == u"Acquisition Date")
        field = m_date;
    else if (check.field == u"Purchase Price")
        field = m_cost;
    else if (check.field == u"Tax Code")
        field = m_taxCode;
    if (field && field->isVisible())
        field->setFocus();
}

void AssetWindow::okClicked()
{
    if (!m_checks->commit())
        return;
    if (!usecase::SaveAssetEntry(*m_form).done()) {
        fill();
        focusCheckField(m_form->lastCheck);
        if (m_form->lastCheck.code == AssetCheck::GroupIncomplete)
            emit openGroupRequested(m_form->asset().groupSeq);
        return;
    }
    emit assetsChanged();
    closeView();
}

void AssetWindow::copyClicked()
{
    if (!m_checks->commit())
        return;
    if (!usecase::CopyAssetEntry(*m_form).done()) {
        fill();
        focusCheckField(m_form->lastCheck);
        return;
    }
    emit assetsChanged();
    fill();
    m_switchingBack = true;
    m_pages->setCurrentIndex(int(EntryPage::Profile));
    m_page = 0;
    m_switchingBack = false;
    if (m_form->autoNumbering())
        m_name->setFocus();
    else
        m_id->setFocus();
}

void AssetWindow::deleteClicked()
{
    m_checks->clearPending();
    if (!usecase::DeleteAssetEntry(*m_form).done())
        return;
    emit assetsChanged();
    closeView();
}

void AssetWindow::journalsClicked()
{
    if (!m_checks->commit())
        return;
    if (!m_form->PreviewJournals())
        return;
    const TAsset &a = m_form->asset();
    TransactionJournalDialog dialog(m_file, m_prompter, FormatAssetID(a.id), a.description, QString(), true, this);
    if (RunDialog(dialog) == QDialog::Accepted)
        m_form->UsePreviewAccounts();
}

void AssetWindow::barcodeClicked()
{
    const TAsset &a = m_form->asset();
    if (a.seq != 0)
        usecase::QueueAssetLabel(m_file, m_prompter, a.seq, FormatAssetID(a.id));
}

void AssetWindow::linkPicture()
{
    const TAsset &a = m_form->asset();
    PictureDialog dialog(m_prompter, m_files, a.picture, m_form->PicturePath(), a.pictureStyle, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    usecase::LinkAssetPicture(*m_form, dialog.choice());
    fillPicture();
}

void AssetWindow::showFullPicture()
{
    const QString path = m_form->PicturePath();
    if (path.isEmpty()) {
        m_prompter.message(QStringLiteral("Picture file is missing"), MessageKind::Warning);
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(PictureBaseName(path));
    auto *scroll = new QScrollArea(&dialog);
    auto *label = new QLabel(scroll);
    label->setPixmap(QPixmap(path));
    scroll->setWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    dialog.resize(800, 600);
    RunDialog(dialog);
}

void AssetWindow::keyPressEvent(QKeyEvent *event)
{
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
