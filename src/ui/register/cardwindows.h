#pragma once

#include "domain/cardentry.h"
#include "store/userguide.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/rowlistmodel.h"


#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace fx::ui {

// The rows of the card list: arrow, "Name", "Contact Name", "Type", "Phone Number".
class CardListModel : public RowListModel<CardListRow>
{
public:
    explicit CardListModel(QObject *parent = nullptr);

protected:
    QString cell(const CardListRow &row, int column) const override;
};

// "View Card File": the cards of all types or of the type of the chosen tab, the number
// found, and "Search:", which completes card names and moves to the card found.
class CardListWindow : public RecordListWindow
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::Cards;

    CardListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    CardListModel *model() const { return m_model; }
    QTabBar *tabs() const { return m_tabs; }
    QLineEdit *search() const { return m_search; }
    int found() const { return m_model->rowCount(); }
    // The card type of the current tab; 0 for "All Cards".
    int cardType() const;
    void setCardType(int cardType);
    void refresh() override;
    std::int64_t currentCard() const;

signals:
    // Opens "Card File Entry" on a card, or for a new card of a type.
    void editRequested(std::int64_t cardKey, bool isNew, int cardType);

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    CardListModel *m_model = nullptr;
    QTabBar *m_tabs = nullptr;
    QLabel *m_found = nullptr;
    QLineEdit *m_search = nullptr;
};

// "Card File Entry": one card, a company (one name) or an individual (last and first name),
// with its street and postal addresses, numbers, identifiers and notes.
class CardEntryWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::Cards;

    CardEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    // A map with "card" (the key), "new" and "type" (the type of a new card).
    void setArgument(const QVariant &argument) override;
    void openCard(std::int64_t cardKey, bool isNew, int cardType);
    CardEntry entry() const;
    bool isNew() const { return m_new; }
    // Saves; false (window stays) when refused.
    bool save();

signals:
    void saved(std::int64_t cardKey, bool renamed);
    void identifiersRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show(const CardEntry &card);
    void layoutForType();
    void addressTypeChosen(int addressType);
    void newClicked();
    void okClicked();

    AssetFile &m_file;
    Prompter &m_prompter;
    std::int64_t m_key = 0;
    bool m_new = true;
    bool m_changed = false;
    int m_addressType = CardCompany;
    QComboBox *m_type = nullptr;
    QLabel *m_typeText = nullptr;
    QGroupBox *m_addressTypeBox = nullptr;
    QRadioButton *m_company = nullptr;
    QRadioButton *m_individual = nullptr;
    QLabel *m_companyLabel = nullptr;
    QLineEdit *m_companyName = nullptr;
    QLabel *m_lastLabel = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLabel *m_firstLabel = nullptr;
    QLineEdit *m_firstName = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_postCode = nullptr;
    QPlainTextEdit *m_address2 = nullptr;
    QLineEdit *m_city2 = nullptr;
    QLineEdit *m_state2 = nullptr;
    QLineEdit *m_postCode2 = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_fax = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_identifiers = nullptr;
    QLineEdit *m_salutation = nullptr;
    QLineEdit *m_contact = nullptr;
    QLineEdit *m_notes = nullptr;
    QPushButton *m_ok = nullptr;
};

// "Identifiers": the descriptions of the 26 card identifier letters.
class IdentifiersWindow : public DocumentView
{
    Q_OBJECT

public:
    IdentifiersWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);
    QLineEdit *letterBox(int index) const { return m_boxes[std::size_t(index)]; }
    bool save();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    AssetFile &m_file;
    Prompter &m_prompter;
    std::array<QLineEdit *, 26> m_boxes{};
    QPushButton *m_ok = nullptr;
};

} // namespace fx::ui
