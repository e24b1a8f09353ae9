#pragma once

#include "register/assetinquiry.h"
#include "store/userguide.h"
#include "ui/common/documentview.h"

#include <QAbstractTableModel>

class QComboBox;
class QLineEdit;
class QTableView;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

// The rows of one inquiry kind: arrow, "Asset ID", "Name", then the kind's columns.
class InquiryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(InquiryKind kind, std::vector<InquiryRow> rows, const QString &moneyFormat);
    const std::vector<InquiryRow> &rows() const { return m_rows; }
    const InquiryRow *rowAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<InquiryColumn> m_columns;
    std::vector<InquiryRow> m_rows;
    QString m_moneyFormat;
};

// "Asset Inquiry": the detail assets, header assets, assets sold or written off, or assets
// that received a balancing charge, by ID or name; Edit opens the asset in "Asset Information".
class AssetInquiryWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::AssetInquiry;

    AssetInquiryWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    // The argument: the kind (0 to 3); none takes the file's remembered choice.
    void setArgument(const QVariant &argument) override;
    void refresh() override;
    void displayFormatsChanged(const OpenFileState &state) override;

    InquiryKind kind() const;
    void setKind(InquiryKind kind);
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *sortBy() const { return m_sortBy; }
    QComboBox *searchIn() const { return m_searchIn; }
    QLineEdit *lookFor() const { return m_lookFor; }
    InquiryModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }

signals:
    void openAssetRequested(std::int64_t assetSeq);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void editCurrent();

    AssetFile &m_file;
    Prompter &m_prompter;
    QComboBox *m_kind = nullptr;
    QComboBox *m_sortBy = nullptr;
    QComboBox *m_searchIn = nullptr;
    QLineEdit *m_lookFor = nullptr;
    QTableView *m_view = nullptr;
    InquiryModel *m_model = nullptr;
};

} // namespace fx::ui
