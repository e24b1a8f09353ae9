// The asset window's "Asset Details", "Service Details" and "Insurance" pages.
#include "ui/register/assetwindow.h"

#include "ui/register/assetwindowfields.h"

#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

namespace fx::ui {

using namespace assetwindow;

// Lays out two column pairs under the heading: labels in column 0 with choosers in column 1, and
// labels in column 2 with text and date boxes in column 3. Both pairs start at row 1.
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
    // Each card's chooser is stored in m_cards at its card type, where addCardField and
    // fillDetailsPages look it up; buildServicePage adds the service provider the same way.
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
    // The three custom lists follow the cards in rows 5 to 7, with object names txtCustomList1 to
    // txtCustomList3. Their labels start empty and get their captions in fillDetailsPages.
    for (int i = 0; i < 3; ++i) {
        m_listLabels[std::size_t(i)] = new QLabel(page);
        m_lists[std::size_t(i)] = chooser(page, QByteArray("txtCustomList" + QByteArray::number(i + 1)).constData());
        m_listLabels[std::size_t(i)]->setBuddy(m_lists[std::size_t(i)]);
        g->addWidget(m_listLabels[std::size_t(i)], row, 0);
        g->addWidget(m_lists[std::size_t(i)], row++, 1);
    }
    // The right-hand pair restarts at row 1, so the serial number sits beside the location
    // chooser.
    row = 1;
    auto *serialLabel = new QLabel(QStringLiteral("Serial N&umber:"), page);
    m_serial = textBox(page, "txtSerialNumber", 20);
    serialLabel->setBuddy(m_serial);
    auto *warrantyLabel = new QLabel(QStringLiteral("&Warranty Date:"), page);
    m_warranty = new DayField(page);
    m_warranty->setObjectName(QStringLiteral("txtWarrantyDate"));
    // Caps the date box at the width of a sample date text plus 16 pixels, so the column stretch
    // does not widen it.
    m_warranty->setMaximumWidth(m_warranty->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    warrantyLabel->setBuddy(m_warranty);
    g->addWidget(serialLabel, row, 2);
    g->addWidget(m_serial, row++, 3);
    g->addWidget(warrantyLabel, row, 2);
    g->addWidget(m_warranty, row++, 3);
    // Custom fields fill rows 3 to 5 of the right-hand pair, named txtCustomField1 to
    // txtCustomField3. Their labels are set later from the settings.
    for (int i = 0; i < 3; ++i) {
        m_customFieldLabels[std::size_t(i)] = new QLabel(page);
        m_customFields[std::size_t(i)] =
            textBox(page, QByteArray("txtCustomField" + QByteArray::number(i + 1)).constData(), 50);
        m_customFieldLabels[std::size_t(i)]->setBuddy(m_customFields[std::size_t(i)]);
        g->addWidget(m_customFieldLabels[std::size_t(i)], row, 2);
        g->addWidget(m_customFields[std::size_t(i)], row++, 3);
    }
    // Columns 1 and 3 take the spare width. Row 8 is the first row below the last custom list
    // (cards in rows 1-4, lists in 5-7) and takes the spare height, so the fields stay at the top.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);
    m_pages->addTab(page, QStringLiteral("Asset De&tails"));

    for (int type : {int(CardLocation), int(CardCostCentre), int(CardCustodian), int(CardVendor)})
        addCardField(type);
    for (int i = 0; i < 3; ++i) {
        const int number = i + 1;
        // Custom lists are numbered from 1 for the chooser list and SetCustomList, but the asset's
        // customListSeq is indexed from 0, so the lambdas capture both i and number.
        addListField({m_lists[std::size_t(i)], [this, number] { return CustomListChooserList(m_file.db(), number); },
                      [this, i] { return m_form->asset().customListSeq[std::size_t(i)]; },
                      [this, number](std::int64_t key) { m_form->SetCustomList(number, key); }});
        // textEdited fires only on user edits, not on setText, so fillDetailsPages can rewrite
        // these boxes without pushing the value back into the form.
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
    // Fills the last card slot that fillDetailsPages dereferences, so this page must be built
    // before the first fill.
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
    // The log is read-only here; double-clicking a row emits serviceEntryRequested instead.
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
    // Row 5, the service log, takes all the spare height.
    g->setRowStretch(5, 1);
    m_pages->addTab(page, QStringLiteral("Se&rvice Details"));

    addCardField(CardServiceProvider);
    connect(m_contract, &QLineEdit::textEdited, this, [this](const QString &t) { m_form->SetServiceContract(t); });
    connect(m_services, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Table rows are filled in the order of the asset's services, so a row number is an index
        // into services. The bounds check skips any row that does not match an entry.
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
    // Plain text, so policy fields holding markup characters show literally.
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
    // Commits the replacement value on Enter or on leaving the box rather than on each keystroke,
    // so only a finished entry is read through value() and stored.
    connect(m_replacement, &QLineEdit::editingFinished, this,
            [this] { m_form->SetReplacementValue(m_replacement->value()); });
}

void AssetWindow::fillDetailsPages()
{
    // Boxes guarded by settled() are rewritten only when it allows. Plain text boxes are compared
    // first, because QLineEdit::setText moves the cursor to the end and clears the undo history
    // even when the text is the same.
    const TAsset &a = m_form->asset();
    const SystemSettings &settings = m_file.settings();
    // Indexed directly by card type, with entry 0 not a card. The order must follow the card type
    // values, as must the key table in addCardField.
    const TCard *cards[] = {nullptr, &a.location, &a.costCentre, &a.vendor, &a.custodian, &a.serviceProvider};
    for (int type = CardLocation; type <= CardServiceProvider; ++type)
        if (settled(m_cards[std::size_t(type)]->lineEdit()))
            m_cards[std::size_t(type)]->setText(cards[type]->displayName());
    for (int i = 0; i < 3; ++i) {
        if (settled(m_lists[std::size_t(i)]->lineEdit()))
            m_lists[std::size_t(i)]->setText(a.customLists[std::size_t(i)].description);
        // An unnamed list falls back to a numbered caption: with settings.customLists[1] empty,
        // the second label reads "Custom List 2:".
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
    // setRowCount drops surplus rows and setItem replaces each row's items, so the log is rebuilt
    // in full from the asset's services on every fill.
    m_services->setRowCount(int(a.services.size()));
    for (int r = 0; r < int(a.services.size()); ++r) {
        const ServiceEntry &s = a.services[std::size_t(r)];
        m_services->setItem(r, 0, new QTableWidgetItem(s.date.toString()));
        m_services->setItem(r, 1, new QTableWidgetItem(s.description));
    }
}

void AssetWindow::fillInsurancePage()
{
    const TAsset &a = m_form->asset();
    // A policy key of 0 means the asset has no policy: the chooser is emptied and the details are
    // cleared.
    if (const TPolicy policy = m_form->Policy(); policy.key != 0) {
        const QString format = m_file.state().MoneyFormat;
        if (settled(m_policy->lineEdit()))
            m_policy->setText(policy.number);
        // The multi-argument arg() replaces %1 to %8 in one pass, so a policy name containing %2
        // is not substituted again. Money values use the file's money format.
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
}

void AssetWindow::addCardField(int cardType)
{
    addListField({m_cards[std::size_t(cardType)], [this, cardType] { return CardChooserList(m_file.db(), cardType); },
                  [this, cardType]() -> std::int64_t {
                      const TAsset &a = m_form->asset();
                      // Uses the same card-type order as the table in fillDetailsPages; index 0 is
                      // not a card and gives key 0.
                      const std::int64_t keys[] = {0, a.locationSeq, a.costCentreSeq, a.vendorSeq, a.custodianSeq,
                                                   a.serviceProviderSeq};
                      return keys[cardType];
                  },
                  [this, cardType](std::int64_t key) { m_form->SetCard(cardType, key); }});
}

} // namespace fx::ui
