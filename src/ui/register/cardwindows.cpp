/*
 * Three windows over the card file: a list of cards filtered by a type tab, an entry window for
 * one card, and a window for the 26 identifier captions. The list reloads from LoadCardList
 * whenever its tab changes, and asks for the entry window through editRequested with a key, a new
 * flag and a card type. The entry window copies a CardEntry into its widgets in show(), sets
 * m_changed on user edits, and builds a CardEntry back in entry() for usecase::SaveCard. m_key and
 * m_new decide which record a save writes. Company or individual decides which name boxes show and
 * which one supplies the stored name.
 */
#include "ui/register/cardwindows.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "usecases/registeractions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// maxLength caps the characters. A positive shownChars caps the width at that many 'W's plus 16
// pixels, and 0 leaves the width free.
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength, int shownChars = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    if (shownChars > 0)
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(shownChars, u'W')) + 16);
    return e;
}

// The tab index is used directly as the card type given to LoadCardList, with index 0 meaning all
// types.
const QStringList kTabs{QStringLiteral("All Cards"), QStringLiteral("Location"), QStringLiteral("Cost Centre"),
                        QStringLiteral("Vendor"), QStringLiteral("Custodian"), QStringLiteral("Service Provider")};

} // namespace

// --- list ---------------------------------------------------------------------------------------

CardListModel::CardListModel(QObject *parent)
    : RowListModel({QString(), QStringLiteral("Name"), QStringLiteral("Contact Name"), QStringLiteral("Type"),
                    QStringLiteral("Phone Number")},
                   parent)
{
}

QString CardListModel::cell(const CardListRow &row, int column) const
{
    // Column 0 holds the list arrow; every column past 3 gives the phone number.
    switch (column) {
    case 0:
        return ListArrow();
    case 1:
        return row.name;
    case 2:
        return row.contact;
    case 3:
        return CardTypeName(row.cardType);
    default:
        return row.phone;
    }
}

CardListWindow::CardListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("View Card File"), QStringLiteral("Card File Listing"), parent)
{
    m_model = new CardListModel(this);
    setModel(m_model);
    setColumnWidths(1, {260, 180, 120});
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabCardTypes"));
    for (const QString &t : kTabs)
        m_tabs->addTab(t);
    m_tabs->setDrawBase(false);
    addHeaderWidget(m_tabs);

    m_search = addLookFor(QStringLiteral("&Search:"), 1);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setMaxLength(80);
    // "Found:" on the search line.
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("lblFound"));
    // The "Found:" count is placed only when the search box's parent uses a horizontal layout;
    // otherwise m_found is set but not shown.
    if (auto *line = qobject_cast<QHBoxLayout *>(m_search->parentWidget()->layout())) {
        line->addSpacing(20);
        line->addWidget(new QLabel(QStringLiteral("Found:"), m_search->parentWidget()));
        line->addWidget(m_found);
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { refresh(); });
    setHelpTopic(kHelpTopic);
    refresh();
    resize(760, 480);
}

int CardListWindow::cardType() const
{
    return m_tabs->currentIndex();
}

void CardListWindow::setCardType(int cardType)
{
    // Values outside the six tabs are clamped: for example, 9 selects tab 5.
    m_tabs->setCurrentIndex(std::clamp(cardType, 0, 5));
}

std::int64_t CardListWindow::currentCard() const
{
    const CardListRow *r = m_model ? m_model->rowAt(currentRow()) : nullptr;
    return r ? r->key : 0;
}

void CardListWindow::refresh()
{
    // The key of the card selected before the reload is passed along with the fresh rows.
    reloadRows(*m_model, currentCard(), LoadCardList(file().db(), cardType()));
    m_found->setText(QString::number(m_model->rowCount()));
}

void CardListWindow::newRecord()
{
    // On the "All Cards" tab a new card starts as a location card; on any other tab it takes that
    // tab's type.
    emit editRequested(0, true, cardType() > 0 ? cardType() : int(CardLocation));
}

void CardListWindow::editRecord()
{
    if (const CardListRow *r = m_model->rowAt(currentRow()))
        emit editRequested(r->key, false, r->cardType);
}

void CardListWindow::deleteRecord()
{
    const std::int64_t key = currentCard();
    // Nothing happens when no card is selected or the user may not delete.
    if (key == 0 || !file().state().Rights.CanDelete)
        return;
    const int row = currentRow();
    if (usecase::DeleteCard(file(), prompter(), key).done()) {
        m_model->setRows(LoadCardList(file().db(), cardType()));
        selectKept(-1, row);
        m_found->setText(QString::number(m_model->rowCount()));
    }
}

// --- entry --------------------------------------------------------------------------------------

CardEntryWindow::CardEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Card File Entry"));
    auto *typeLabel = new QLabel(QStringLiteral("Card &Type:"), this);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cboType"));
    // Each item carries its card type as data, which show() and entry() use through findData and
    // currentData.
    for (int t = CardLocation; t <= CardServiceProvider; ++t)
        m_type->addItem(CardTypeName(t), t);
    typeLabel->setBuddy(m_type);
    m_typeText = new QLabel(this);
    m_typeText->setObjectName(QStringLiteral("lblType"));

    // Captioned apart from the "Card Type" list above it: this chooses how the name is kept.
    m_addressTypeBox = new QGroupBox(QStringLiteral("Company or Individual"), this);
    m_addressTypeBox->setObjectName(QStringLiteral("grpAddressType"));
    m_company = new QRadioButton(QStringLiteral("Co&mpany"), m_addressTypeBox);
    m_company->setObjectName(QStringLiteral("optCompany"));
    m_individual = new QRadioButton(QStringLiteral("Indi&vidual"), m_addressTypeBox);
    m_individual->setObjectName(QStringLiteral("optIndividual"));
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(m_company);
    kinds->addButton(m_individual);
    auto *kindLayout = new QHBoxLayout(m_addressTypeBox);
    kindLayout->addWidget(m_company);
    kindLayout->addWidget(m_individual);
    kindLayout->addStretch(1);

    m_companyLabel = new QLabel(QStringLiteral("Company Name:"), this);
    m_companyName = textBox(this, "txtCompanyName", 50);
    m_companyLabel->setBuddy(m_companyName);
    m_lastLabel = new QLabel(QStringLiteral("&Last Name:"), this);
    m_lastName = textBox(this, "txtLastName", 50);
    m_lastLabel->setBuddy(m_lastName);
    m_firstLabel = new QLabel(QStringLiteral("&First Name:"), this);
    m_firstName = textBox(this, "txtFirstName", 30);
    m_firstLabel->setBuddy(m_firstName);

    // Builds the street or the postal address box; the suffix ("" or "2") keeps the object names
    // of the two boxes apart.
    auto addressBox = [this](const QString &title, QPlainTextEdit *&address, QLineEdit *&city, QLineEdit *&state,
                             QLineEdit *&postCode, const char *suffix) {
        auto *box = new QGroupBox(title, this);
        address = MakeAddressEdit(box);
        address->setObjectName(QStringLiteral("txtAddress") + QLatin1String(suffix));
        city = textBox(box, QByteArray(QByteArray("txtCity") + suffix).constData(), 30);
        // State and postcode hold at most five characters and are sized to show five.
        state = textBox(box, QByteArray(QByteArray("txtState") + suffix).constData(), 5, 5);
        postCode = textBox(box, QByteArray(QByteArray("txtPostCode") + suffix).constData(), 5, 5);
        auto *g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("Address:"), box), 0, 0, Qt::AlignTop);
        g->addWidget(address, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("City:"), box), 1, 0);
        g->addWidget(city, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("State:"), box), 2, 0);
        auto *line = new QHBoxLayout;
        line->addWidget(state);
        line->addSpacing(12);
        line->addWidget(new QLabel(QStringLiteral("Postcode:"), box));
        line->addWidget(postCode);
        line->addStretch(1);
        g->addLayout(line, 2, 1);
        g->setColumnStretch(1, 1);
        return box;
    };
    QGroupBox *street = addressBox(QStringLiteral("Street Address"), m_address, m_city, m_state, m_postCode, "");
    QGroupBox *postal = addressBox(QStringLiteral("Postal Address"), m_address2, m_city2, m_state2, m_postCode2, "2");

    m_phone = textBox(this, "txtPhone", 20, 16);
    m_mobile = textBox(this, "txtMobile", 20, 16);
    m_fax = textBox(this, "txtFax", 20, 16);
    m_email = textBox(this, "txtEmail", 40);
    m_identifiers = textBox(this, "txtIdentifiers", 30);
    auto *identifierButton = new QToolButton(this);
    identifierButton->setObjectName(QStringLiteral("cmdIdentifiers"));
    identifierButton->setArrowType(Qt::RightArrow);
    identifierButton->setToolTip(QStringLiteral("Identifiers"));
    // With no focus, Tab passes over the identifiers button.
    identifierButton->setFocusPolicy(Qt::NoFocus);
    m_salutation = textBox(this, "txtTitle", 30);
    m_contact = textBox(this, "txtContact", 30);
    m_notes = textBox(this, "txtNotes", 50);

    auto *names = new QGridLayout;
    int row = 0;
    names->addWidget(typeLabel, row, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type);
    typeRow->addWidget(m_typeText);
    typeRow->addStretch(1);
    names->addLayout(typeRow, row++, 1);
    names->addWidget(m_addressTypeBox, row++, 0, 1, 2);
    names->addWidget(m_companyLabel, row, 0);
    names->addWidget(m_companyName, row++, 1);
    names->addWidget(m_lastLabel, row, 0);
    names->addWidget(m_lastName, row++, 1);
    names->addWidget(m_firstLabel, row, 0);
    names->addWidget(m_firstName, row++, 1);
    names->setColumnStretch(1, 1);

    auto *numbers = new QGridLayout;
    auto add = [numbers](int r, int c, const QString &text, QWidget *w) {
        auto *label = new QLabel(text, w->parentWidget());
        label->setBuddy(w);
        numbers->addWidget(label, r, c);
        numbers->addWidget(w, r, c + 1);
    };
    add(0, 0, QStringLiteral("&Phone:"), m_phone);
    add(1, 0, QStringLiteral("Mo&bile:"), m_mobile);
    add(2, 0, QStringLiteral("Fa&x:"), m_fax);
    add(3, 0, QStringLiteral("&E-mail:"), m_email);
    add(0, 2, QStringLiteral("T&itle:"), m_salutation);
    add(1, 2, QStringLiteral("Cont&act Name:"), m_contact);
    add(2, 2, QStringLiteral("Notes:"), m_notes);
    auto *identifierLabel = new QLabel(QStringLiteral("I&dentifiers:"), this);
    identifierLabel->setBuddy(m_identifiers);
    auto *identifierRow = new QHBoxLayout;
    identifierRow->addWidget(m_identifiers, 1);
    identifierRow->addWidget(identifierButton);
    numbers->addWidget(identifierLabel, 3, 2);
    numbers->addLayout(identifierRow, 3, 3);
    numbers->setColumnStretch(1, 1);
    numbers->setColumnStretch(3, 1);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *newButton = new QPushButton(QStringLiteral("&New"), this);
    newButton->setObjectName(QStringLiteral("cmdNew"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    for (QPushButton *b : {cancel, newButton, help})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // Tab goes down each column of numbers, and along the buttons from the left.
    QWidget::setTabOrder(m_notes, m_identifiers);
    QWidget::setTabOrder(newButton, m_ok);
    QWidget::setTabOrder(m_ok, cancel);

    auto *addresses = new QHBoxLayout;
    addresses->addWidget(street, 1);
    addresses->addWidget(postal, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(addresses);
    layout->addLayout(numbers);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, so setting the type in show() does not mark the
    // card changed.
    connect(m_type, &QComboBox::activated, this, [this] {
        layoutForType();
        m_changed = true;
    });
    connect(m_company, &QRadioButton::clicked, this, [this] { addressTypeChosen(CardCompany); });
    connect(m_individual, &QRadioButton::clicked, this, [this] { addressTypeChosen(CardIndividual); });
    // textEdited fires only on typing, not on setText, so filling the boxes in show() does not set
    // m_changed.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    for (QPlainTextEdit *e : {m_address, m_address2})
        connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
            // textChanged also fires when the text is set by code, so only a change made while the
            // box has focus counts as an edit.
            if (e->hasFocus())
                m_changed = true;
        });
    connect(identifierButton, &QToolButton::clicked, this, &CardEntryWindow::identifiersRequested);
    connect(m_ok, &QPushButton::clicked, this, &CardEntryWindow::okClicked);
    connect(cancel, &QPushButton::clicked, this, &CardEntryWindow::closeView);
    connect(newButton, &QPushButton::clicked, this, &CardEntryWindow::newClicked);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(760, 520);
    // The window starts on a new location card.
    openCard(0, true, CardLocation);
}

void CardEntryWindow::setArgument(const QVariant &argument)
{
    const QVariantMap map = argument.toMap();
    const std::int64_t key = map.value(QStringLiteral("card")).toLongLong();
    const int type = map.value(QStringLiteral("type"), int(CardLocation)).toInt();
    // For example, {card: 7} edits card 7, {card: 7, new: true} starts a new card, and a missing
    // "type" gives a location card.
    openCard(key, key == 0 || map.value(QStringLiteral("new")).toBool(), type);
}

void CardEntryWindow::openCard(std::int64_t cardKey, bool isNew, int cardType)
{
    std::optional<CardEntry> card;
    // A key that fails to load leaves card empty, so the window falls back to a new card.
    if (!isNew)
        card = LoadCardEntry(m_file.db(), cardKey);
    m_new = !card;
    CardEntry c;
    if (card) {
        c = *card;
    } else {
        // Types outside the location-to-service-provider range are clamped, and a new card starts
        // as a company.
        c.cardType = std::clamp(cardType, int(CardLocation), int(CardServiceProvider));
        c.addressType = CardCompany;
    }
    m_key = c.key;
    show(c);
    // A new card starts on its type. A stored card starts on the name box that shows: last name
    // for an individual, company name otherwise.
    if (m_new)
        m_type->setFocus();
    else if (m_addressType == CardIndividual)
        m_lastName->setFocus();
    else
        m_companyName->setFocus();
}

void CardEntryWindow::show(const CardEntry &c)
{
    m_type->setCurrentIndex(m_type->findData(c.cardType));
    // The type can be chosen only for a new card; a stored card shows its type as fixed text.
    m_type->setVisible(m_new);
    m_typeText->setVisible(!m_new);
    m_typeText->setText(CardTypeName(c.cardType));
    // A type that does not offer individuals is always shown as a company.
    m_addressType = CardTypeOffersIndividual(c.cardType) ? c.addressType : int(CardCompany);
    // Both name boxes start from the stored name, whichever kind the card is.
    m_companyName->setText(c.name);
    m_lastName->setText(c.name);
    m_firstName->setText(c.firstName);
    SetAddressEditText(m_address, c.address);
    m_city->setText(c.city);
    m_state->setText(c.state);
    m_postCode->setText(c.postCode);
    SetAddressEditText(m_address2, c.address2);
    m_city2->setText(c.city2);
    m_state2->setText(c.state2);
    m_postCode2->setText(c.postCode2);
    m_phone->setText(c.phone);
    m_mobile->setText(c.mobile);
    m_fax->setText(c.fax);
    m_email->setText(c.email);
    m_identifiers->setText(c.identifiers);
    m_salutation->setText(c.salutation);
    m_contact->setText(c.contact);
    m_notes->setText(c.notes);
    // layoutForType runs before m_changed is cleared, and it reads the type from the combo just
    // set.
    layoutForType();
    m_changed = false;
}

void CardEntryWindow::layoutForType()
{
    // Leaving a type that offers individuals forces the card back to a company.
    const int type = m_type->currentData().toInt();
    const bool offers = CardTypeOffersIndividual(type);
    if (!offers)
        m_addressType = CardCompany;
    m_addressTypeBox->setVisible(offers);
    m_company->setChecked(m_addressType == CardCompany);
    m_individual->setChecked(m_addressType == CardIndividual);
    const bool company = m_addressType == CardCompany;
    for (QWidget *w : std::initializer_list<QWidget *>{m_companyLabel, m_companyName})
        w->setVisible(company);
    for (QWidget *w : std::initializer_list<QWidget *>{m_lastLabel, m_lastName, m_firstLabel, m_firstName})
        w->setVisible(!company);
    m_companyLabel->setText(CardNamePrompt(type, CardCompany));
}

void CardEntryWindow::addressTypeChosen(int addressType)
{
    // Clicking the choice already made changes nothing and does not mark the card changed.
    if (addressType == m_addressType)
        return;
    // The name typed so far moves to the other box.
    if (addressType == CardIndividual)
        m_lastName->setText(m_companyName->text());
    else
        m_companyName->setText(m_lastName->text());
    m_addressType = addressType;
    m_changed = true;
    layoutForType();
    (addressType == CardIndividual ? m_lastName : m_companyName)->setFocus();
}

CardEntry CardEntryWindow::entry() const
{
    // m_key is 0 for a new card. The name comes from the box that shows, and an individual's first
    // name is dropped for a company.
    CardEntry c;
    c.key = m_key;
    c.cardType = m_type->currentData().toInt();
    c.addressType = m_addressType;
    c.name = m_addressType == CardIndividual ? m_lastName->text() : m_companyName->text();
    c.firstName = m_addressType == CardIndividual ? m_firstName->text() : QString();
    c.address = AddressEditText(m_address);
    c.city = m_city->text();
    c.state = m_state->text();
    c.postCode = m_postCode->text();
    c.address2 = AddressEditText(m_address2);
    c.city2 = m_city2->text();
    c.state2 = m_state2->text();
    c.postCode2 = m_postCode2->text();
    c.phone = m_phone->text();
    c.mobile = m_mobile->text();
    c.fax = m_fax->text();
    c.email = m_email->text();
    c.identifiers = m_identifiers->text();
    c.salutation = m_salutation->text();
    c.contact = m_contact->text();
    c.notes = m_notes->text();
    return c;
}

bool CardEntryWindow::save()
{
    const auto result = usecase::SaveCard(m_file, m_prompter, entry(), m_new ? EditMode::New : EditMode::Edit);
    if (!result.done()) {
        // When the name is refused, the name box that shows takes the focus.
        if (result.detail.field == CardField::Name)
            (m_addressType == CardIndividual ? m_lastName : m_companyName)->setFocus();
        return false;
    }
    // The key returned is kept, and m_new is cleared, so a second save edits this card rather than
    // adding another.
    m_key = result.key;
    m_new = false;
    m_changed = false;
    emit saved(result.key, result.detail.renamed);
    return true;
}

void CardEntryWindow::okClicked()
{
    if (save())
        closeView();
}

void CardEntryWindow::newClicked()
{
    if (m_changed) {
        // Yes saves, and a failed save keeps the card open. No drops the edits. Either way the new
        // card keeps the current type.
        const Answer answer = m_prompter.question(QStringLiteral("Save this record?"), Buttons::YesNo);
        if (answer == Answer::Yes && !save())
            return;
    }
    const int type = m_type->currentData().toInt();
    openCard(0, true, type);
}

void CardEntryWindow::keyPressEvent(QKeyEvent *event)
{
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

// --- identifiers --------------------------------------------------------------------------------

IdentifiersWindow::IdentifiersWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Identifiers"));
    auto *heading = new QLabel(QStringLiteral("Card Identifiers"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);
    auto *grid = new QGridLayout;
    const SystemSettings &settings = file.settings();
    // Boxes A to M fill column 0 and N to Z column 3, each row i % 13. For example, i = 15 ('P')
    // goes to row 2, column 3. Column 2 is a 16-pixel gap.
    for (int i = 0; i < 26; ++i) {
        const QChar letter(u'A' + i);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt") + letter);
        box->setMaxLength(25);
        box->setText(settings.identifiers[std::size_t(i)]);
        auto *label = new QLabel(QString(letter), this);
        label->setBuddy(box);
        const int column = i < 13 ? 0 : 3;
        grid->addWidget(label, i % 13, column);
        grid->addWidget(box, i % 13, column + 1);
        m_boxes[std::size_t(i)] = box;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 16);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    QPushButton *ok = m_ok;
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            closeView();
    });
    connect(cancel, &QPushButton::clicked, this, &IdentifiersWindow::closeView);
    resize(560, 480);
    m_boxes[0]->setFocus();
}

bool IdentifiersWindow::save()
{
    std::array<QString, 26> captions;
    // Captions are passed in letter order, A first, as read from the boxes.
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = m_boxes[i]->text();
    return usecase::SaveCardIdentifiers(m_file, m_prompter, captions).done();
}

void IdentifiersWindow::keyPressEvent(QKeyEvent *event)
{
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
