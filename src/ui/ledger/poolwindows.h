#pragma once

#include "pools/pools.h"
#include "ui/common/documentview.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class GroupAccountsGrid;

// "Asset Pools" (every pool, chosen with "Pool Type:") and "Low-Value Pool" (that pool
// alone): the pool's assets on "Pool List" and its ledger year by year on "Pool Summary".
// Edit opens an asset; Print (and Preview for the low-value pool) run the pool's report of
// the tab shown.
class PoolListWindow : public DocumentView
{
    Q_OBJECT

public:
    // `lowValueOnly`: the "Low-Value Pool" window.
    PoolListWindow(AssetFile &file, Prompter &prompter, bool lowValueOnly, QWidget *parent = nullptr);

    QComboBox *poolChoice() const { return m_pool; }
    QComboBox *searchIn() const { return m_searchIn; }
    QLineEdit *lookFor() const { return m_lookFor; }
    QTabWidget *tabs() const { return m_tabs; }
    QTableWidget *assetGrid() const { return m_assets; }
    QTableWidget *summaryGrid() const { return m_summary; }
    QLabel *countLabel() const { return m_count; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *editButton() const { return m_edit; }
    int poolType() const;
    // The report Print and Preview run for the tab shown.
    QString reportTitle() const;

    void refresh() override;
    void setPool(int poolType);
    bool editRow(int row);

signals:
    void openAssetRequested(std::int64_t assetSeq);
    void reportRequested(const QString &title, bool preview);

private:
    void fillAssets();
    void fillSummary();
    void look(const QString &typed);

    AssetFile &m_file;
    Prompter &m_prompter;
    bool m_lowValueOnly = false;
    QComboBox *m_pool = nullptr;
    QLabel *m_status = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableWidget *m_assets = nullptr;
    QTableWidget *m_summary = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_rule = nullptr;
    QLabel *m_rates = nullptr;
    QLabel *m_empty = nullptr;
    QLineEdit *m_lookFor = nullptr;
    QComboBox *m_searchIn = nullptr;
    QPushButton *m_edit = nullptr;
    std::vector<PooledAssetRow> m_rows;
};

// "Pool Information" (every pool on its tab) and "Low-Value Pool Information" (that pool
// alone): status, limits, rates and accounts. Double-clicking an account line changes its
// account with the restricted account picker; nothing else can be changed here.
class PoolInformationWindow : public DocumentView
{
    Q_OBJECT

public:
    PoolInformationWindow(AssetFile &file, Prompter &prompter, bool lowValueOnly, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    // The account grid of a pool (nullptr when its tab is not offered).
    GroupAccountsGrid *accounts(int poolType) const;

private:
    QWidget *poolTab(int poolType, bool showLifeLimits);

    AssetFile &m_file;
    Prompter &m_prompter;
    QTabWidget *m_tabs = nullptr;
    std::vector<GroupAccountsGrid *> m_grids;
};

} // namespace fx::ui
