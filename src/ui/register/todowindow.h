#pragma once

#include "register/todolist.h"
#include "store/userguide.h"
#include "ui/common/documentview.h"
#include "ui/common/rowlistmodel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableView;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class DayField;

// The rows of one tab: arrow, then the tab's five columns.
class ToDoModel : public RowListModel<ToDoRow>
{
public:
    explicit ToDoModel(QObject *parent = nullptr);
    void setKind(ToDoKind kind);
    ToDoKind kind() const { return m_kind; }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QString cell(const ToDoRow &row, int column) const override;

private:
    ToDoKind m_kind = ToDoKind::ServiceDue;
};

// "To Do List": what falls due in a date range, on the tabs "Service Due", "Warranty Due" and,
// in insurance mode, "Insurance Expiry". Edit opens the asset (on "Service Details" or "Asset
// Details") or the policy; Print and Preview run the tab's report for the range.
class ToDoListWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::ToDoList;

    ToDoListWindow(AssetFile &file, Prompter &prompter, bool insuranceMode, QWidget *parent = nullptr);

    // The argument: the tab to show (0 "Service Due", 1 "Warranty Due", 2 "Insurance Expiry").
    void setArgument(const QVariant &argument) override;
    void refresh() override;

    ToDoKind kind() const;
    void setKind(ToDoKind kind);
    QTabBar *tabs() const { return m_tabs; }
    ToDoModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    DayField *fromField() const { return m_from; }
    DayField *toField() const { return m_to; }
    QComboBox *sortBy() const { return m_sortBy; }
    QLineEdit *lookFor() const { return m_lookFor; }
    QString note() const;

signals:
    // OpenAssetForm on a page (2 "Asset Details", 3 "Service Details").
    void openAssetRequested(std::int64_t assetSeq, int page);
    void openPolicyRequested(std::int64_t policySeq);
    void reportRequested(const QString &title, bool preview, fx::Day from, fx::Day to);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void kindChanged();
    void editCurrent();
    void selectRow(int row);

    AssetFile &m_file;
    Prompter &m_prompter;
    QTabBar *m_tabs = nullptr;
    QLabel *m_note = nullptr;
    DayField *m_from = nullptr;
    DayField *m_to = nullptr;
    QComboBox *m_sortBy = nullptr;
    QComboBox *m_searchIn = nullptr;
    QLineEdit *m_lookFor = nullptr;
    QTableView *m_view = nullptr;
    ToDoModel *m_model = nullptr;
};

} // namespace fx::ui
