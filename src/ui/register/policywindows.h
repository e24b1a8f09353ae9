#pragma once

#include "register/assetlistview.h"
#include "register/policies.h"
#include "store/userguide.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/rowlistmodel.h"

#include <QAbstractTableModel>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace fx::ui {

class ChooserField;
class DayField;
class LeaveChecks;
class MoneyField;

// The rows of the policy list: arrow, "Policy Number", "Policy Name", "Insurer", "Expiry Date",
// "Sum Insured".
class PolicyListModel : public RowListModel<PolicyListRow>
{
public:
    explicit PolicyListModel(QObject *parent = nullptr);
    void setMoneyFormat(const QString &format) { m_moneyFormat = format; }

protected:
    QString cell(const PolicyListRow &row, int column) const override;

private:
    QString m_moneyFormat;
};

// "Insurance Policy List": the policies by number.
class PolicyListWindow : public RecordListWindow
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::InsurancePolicies;

    PolicyListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    PolicyListModel *model() const { return m_model; }
    void refresh() override;
    void displayFormatsChanged(const OpenFileState &state) override;
    std::int64_t currentPolicy() const;

signals:
    // Opens "Insurance Policy Entry" on a policy (0 and `isNew` for a new one).
    void editRequested(std::int64_t policyKey, bool isNew);

protected:
    void newRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    PolicyListModel *m_model = nullptr;
};

// The assets of the "Insured Assets" page: the asset list's rows (by the chosen sort and
// selection) with the policy of each detail asset and its "Insured" tick box.
class InsuredAssetsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Id, Name, Acquired, Cost, Owdv, PolicyNumber, Insured, ColumnCount };

    InsuredAssetsModel(PolicyAssignment &assignment, QObject *parent = nullptr);
    void setRows(std::vector<AssetListRow> rows, const AssetListViewOptions &options, const QString &moneyFormat);
    const std::vector<AssetListRow> &rows() const { return m_rows; }
    const AssetListRow *rowAt(int row) const;
    // The number this policy shows for its own assets.
    void setPolicyNumber(const QString &number);
    // Ticks or unticks the detail asset of a row; false when the row cannot be ticked.
    bool toggle(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    PolicyAssignment &m_assignment;
    std::vector<AssetListRow> m_rows;
    AssetListViewOptions m_options;
    QString m_moneyFormat;
    QString m_policyNumber;
};

// "Insurance Policy Entry": a policy's details and, on "Insured Assets", the assets it covers.
// Ticking works on the window's own copy; nothing reaches the assets before OK.
class PolicyEntryWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::InsurancePolicies;

    PolicyEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    // A map with "policy" (the key) and "new"; none opens a new policy.
    void setArgument(const QVariant &argument) override;
    void openPolicy(std::int64_t policyKey, bool isNew);
    void displayFormatsChanged(const OpenFileState &state) override;

    // The sorts of "Insured Assets", in the order of its list.
    static const QList<AssetListSort> &InsuredAssetSorts();
    void setSort(AssetListSort sort);
    void setThisPolicyOnly(bool only);

    PolicyRecord record() const;
    PolicyAssignment &assignment() { return m_assignment; }
    QTabWidget *pages() const { return m_pages; }
    InsuredAssetsModel *assetModel() const { return m_assets; }
    QTableView *assetView() const { return m_assetView; }
    QLineEdit *numberField() const { return m_number; }
    ChooserField *insurerField() const { return m_insurer; }
    QPushButton *okButton() const { return m_ok; }

signals:
    void saved(std::int64_t policyKey);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDetailsPage();
    QWidget *buildAssetsPage();
    void show(const PolicyRecord &policy);
    void sortChanged();
    void requeryAssets();
    void okClicked();

    AssetFile &m_file;
    Prompter &m_prompter;
    LeaveChecks *m_checks = nullptr;
    std::int64_t m_key = 0;
    std::int64_t m_insurerSeq = 0;
    PolicyAssignment m_assignment;
    AssetListViewOptions m_options;

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    MoneyField *m_sumInsured = nullptr;
    MoneyField *m_premium = nullptr;
    QLineEdit *m_holder = nullptr;
    DayField *m_inception = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    ChooserField *m_insurer = nullptr;
    DayField *m_expiry = nullptr;
    MoneyField *m_excess = nullptr;

    QComboBox *m_sortBy = nullptr;
    QComboBox *m_select = nullptr;
    QComboBox *m_display = nullptr;
    QLineEdit *m_lookFor = nullptr;
    QCheckBox *m_thisPolicyOnly = nullptr;
    QTableView *m_assetView = nullptr;
    InsuredAssetsModel *m_assets = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace fx::ui
