#pragma once

#include "register/customlists.h"
#include "store/userguide.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/rowlistmodel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fx::ui {

// The entries of one custom list: arrow, "Custom List Name".
class CustomListModel : public RowListModel<CustomListEntry>
{
public:
    explicit CustomListModel(QObject *parent = nullptr);

protected:
    QString cell(const CustomListEntry &row, int column) const override;
};

// "Custom Lists": the entries of the chosen list (only lists with a name are offered), by
// description.
class CustomListsWindow : public RecordListWindow
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::CustomLists;

    CustomListsWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    CustomListModel *model() const { return m_model; }
    QComboBox *listChooser() const { return m_list; }
    // The number of the list shown (1 to 3).
    int listNumber() const;
    void refresh() override;
    bool canDeleteEntry() const override;
    void deleteEntry() override { deleteRecord(); }
    std::int64_t currentEntry() const;

signals:
    // Opens "Edit Custom List" on an entry of a list (0 for a new entry).
    void editRequested(int listNumber, std::int64_t entryKey);

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    CustomListModel *m_model = nullptr;
    QComboBox *m_list = nullptr;
};

// "Edit Custom List": one entry of a custom list, headed by the list's name.
class CustomListEntryWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::CustomLists;

    CustomListEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    // A map with "list" (1 to 3) and "entry" (0 for a new entry).
    void setArgument(const QVariant &argument) override;
    void openEntry(int listNumber, std::int64_t entryKey);

    int listNumber() const { return m_number; }
    std::int64_t entryKey() const { return m_key; }
    QLabel *heading() const { return m_heading; }
    QLineEdit *descriptionField() const { return m_description; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *newButton() const { return m_newButton; }

signals:
    void saved(int listNumber, std::int64_t entryKey);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Saves; false when nothing was saved (a duplicate also closes the window).
    bool save();
    void okClicked();
    void newClicked();

    AssetFile &m_file;
    Prompter &m_prompter;
    int m_number = 1;
    std::int64_t m_key = 0;
    bool m_changed = false;
    QLabel *m_heading = nullptr;
    QLineEdit *m_description = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_newButton = nullptr;
};

} // namespace fx::ui
