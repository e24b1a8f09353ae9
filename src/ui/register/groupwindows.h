#pragma once

#include "domain/groupentry.h"
#include "ledger/grouplist.h"
#include "store/userguide.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/rowlistmodel.h"


#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace fx::ui {

class GroupAccountsGrid;
class LeaveChecks;

// The rows of the group list: arrow, "Asset Group Name", "Group Type".
class GroupListModel : public RowListModel<GroupListRow>
{
public:
    explicit GroupListModel(QObject *parent = nullptr);
    void reload(Database &db);

protected:
    QString cell(const GroupListRow &row, int column) const override;
};

// "Asset Group List": the groups by name with their type; "Look for:" completes group names.
class GroupListWindow : public RecordListWindow
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::AssetGroups;

    GroupListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    GroupListModel *model() const { return m_model; }
    QLineEdit *lookFor() const { return m_lookFor; }
    void refresh() override;
    bool canDeleteEntry() const override;
    void deleteEntry() override { deleteRecord(); }
    std::int64_t currentGroup() const;

signals:
    // Opens "Asset Group Entry" on a group (0 and `isNew` for a new group).
    void editRequested(std::int64_t groupKey, bool isNew);

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    GroupListModel *m_model = nullptr;
    QLineEdit *m_lookFor = nullptr;
};

// "Asset Group Entry": a group's name, type, accounts and book and tax depreciation settings.
class GroupEntryWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::AssetGroups;

    GroupEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    // A map with "group" (the key) and "new" (true for a new group); none opens a new group.
    void setArgument(const QVariant &argument) override;
    void openGroup(std::int64_t groupKey, bool isNew);
    // The settings as the window shows them now.
    GroupEntry entry() const;
    bool isNew() const { return m_new; }
    GroupAccountsGrid *accounts() const { return m_accounts; }

signals:
    // The group was saved (`renamed`: an existing group's name changed).
    void saved(std::int64_t groupKey, bool renamed);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct SideWidgets
    {
        QComboBox *method = nullptr;
        QLabel *rateTypeLabel = nullptr;
        QComboBox *rateType = nullptr;
        QLabel *lifeLabel = nullptr;
        QLineEdit *life = nullptr;
        QLabel *rateLabel = nullptr;
        QLineEdit *rate = nullptr;
        QLabel *basisLabel = nullptr;
        QComboBox *basis = nullptr;
    };
    QWidget *buildSide(int side, QWidget *parent);
    void show(const GroupEntry &entry);
    void applyType(int groupType);
    void layoutSide(int side);
    void lifeEdited(int side);
    void rateEdited(int side);
    void okClicked();

    AssetFile &m_file;
    Prompter &m_prompter;
    LeaveChecks *m_checks = nullptr;
    std::int64_t m_key = 0;
    bool m_new = true;
    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_typeText = nullptr;
    GroupAccountsGrid *m_accounts = nullptr;
    QWidget *m_panel = nullptr;
    QTabWidget *m_taxPages = nullptr;
    std::array<SideWidgets, 2> m_side;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace fx::ui
