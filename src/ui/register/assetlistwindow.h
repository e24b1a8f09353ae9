#pragma once

#include "register/assetlistpages.h"
#include "register/assetlistview.h"
#include "ui/common/documentview.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace fx {
class AssetFile;
class Prompter;
class TableChangeWatch;
} // namespace fx

namespace fx::ui {

// The rows of the asset list window with their calculated fields and drawing rules: grey text
// for sold or written-off assets, the OWDV column green for book and maroon for tax values,
// bold branch rows, shaded group and card rows. The rows are read from the file as they are
// shown (AssetListPages).
class AssetListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Arrow, Id, Description, Type, Acquired, Cost, Owdv, InUse, ColumnCount };
    // Set on rows whose text turns silver when selected (sold or written-off assets).
    static constexpr int DisposedRole = Qt::UserRole + 1;

    explicit AssetListModel(QObject *parent = nullptr);

    void setPages(AssetListPages pages, const QString &moneyFormat);
    // The pages' placeChanged, told to the views; false when the view must be read again.
    bool placeChanged(const QSet<std::int64_t> &rows);
    AssetListPages &pages() const { return m_pages; }
    // A row of the view; nothing outside it.
    std::optional<AssetListRow> rowAt(int row) const;
    const AssetListViewOptions &options() const { return m_options; }
    // Choices that change how the rows are shown but not which rows there are.
    void setOptions(const AssetListViewOptions &options);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    mutable AssetListPages m_pages;
    AssetListViewOptions m_options;
    QString m_moneyFormat;
};

// Draws the selected-row colours and the one-pixel rule left of every column after the ID.
class AssetListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The "Asset List" window: the register browsed by asset group, location, cost centre, vendor
// or custodian (with headers and their details beneath), or flat by ID, name, cost or opening
// value, with a selection, a filter, a type-ahead search and the asset count.
class AssetListWindow : public DocumentView
{
    Q_OBJECT

public:
    AssetListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);
    ~AssetListWindow() override;

    // Brings the list up to date after a change to assets, keeping the current asset: a change
    // of a few rows of the list moves just those rows, anything wider reads the view again.
    void refresh() override;
    // False when the first reading of the list was cancelled: the window has nothing to show.
    bool loaded() const { return m_loaded; }

    AssetListModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    const AssetListViewOptions &options() const { return m_options; }
    // The asset of the current row (0 when the row opens nothing).
    std::int64_t currentAsset() const;
    int count() const { return m_count; }

    // Choices as the controls make them.
    void setSort(AssetListSort sort);
    void setDisplay(AssetListDisplay display);
    void setFilter(AssetListFilter filter);
    void setSelected(std::int64_t key); // 0: all of them
    void setSearchIn(AssetListSearch search);

signals:
    // Opens the asset entry window on an asset; 0 for a new asset.
    void openAssetRequested(std::int64_t assetSeq);
    void reportRequested(const fx::AssetListReport &report, bool preview);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requery();
    bool placeChangedRows();
    void keepShownView();
    void updateControls();
    void fillSelector();
    void lookForEdited(const QString &text);
    void lookForLeft();
    void selectAsset(std::int64_t assetSeq);
    void openCurrent();
    void closeWindow();

    AssetFile &m_file;
    Prompter &m_prompter;
    AssetListViewOptions m_options;
    AssetListSearch m_search = AssetListSearch::AssetId;
    AssembledQuery m_query;
    bool m_queried = false;
    bool m_loaded = false;
    int m_count = 0;
    bool m_lastKeyDelete = false;

    // The rows of the list changed since the view was read.
    std::unique_ptr<TableChangeWatch> m_changes;

    AssetListModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QLabel *m_nothing = nullptr;
    QStackedWidget *m_gridStack = nullptr;
    QLineEdit *m_lookFor = nullptr;
    QComboBox *m_searchIn = nullptr;
    QComboBox *m_sortBy = nullptr;
    QComboBox *m_display = nullptr;
    QComboBox *m_filter = nullptr;
    QLabel *m_filterLabel = nullptr;
    QRadioButton *m_selectOne = nullptr;
    QRadioButton *m_selectAll = nullptr;
    QComboBox *m_selector = nullptr;
    QLineEdit *m_count_ = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_oneLabel = nullptr;
    QPushButton *m_allLabels = nullptr;
};

} // namespace fx::ui
