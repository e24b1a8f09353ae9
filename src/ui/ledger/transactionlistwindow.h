#pragma once

#include "domain/transactionlist.h"
#include "ui/common/documentview.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
struct ResultPage;
} // namespace fx

namespace fx::ui {

class ChooserField;
class DayField;

// "Transaction Summary": a posted transaction read-only, with its asset, the amount it was
// entered with and the figures of its page; "&Book Jnl" and "&Tax Jnl" open its journal.
class TransactionSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    TransactionSummaryDialog(AssetFile &file, Prompter &prompter, std::int64_t transactionKey, QWidget *parent = nullptr);

    int page() const { return m_page; }
    QString figure(const QString &name) const;
    bool bookJournal();
    bool taxJournal();

private:
    AssetFile &m_file;
    Prompter &m_prompter;
    std::int64_t m_key = 0;
    int m_type = 0;
    int m_page = 0;
};

// "Transaction List": the posted transactions filtered by kind, asset and date range. View
// shows one in "Transaction Summary"; Delete undoes the last transaction of an asset in the
// current year; Print and Preview run the "Transaction List" report.
class TransactionListWindow : public DocumentView
{
    Q_OBJECT

public:
    // `assetBeingEdited` says whether the "Asset Information" window is open.
    TransactionListWindow(AssetFile &file, Prompter &prompter, std::function<bool()> assetBeingEdited,
                          QWidget *parent = nullptr);

    QComboBox *kindChoice() const { return m_kind; }
    ChooserField *assetField() const { return m_asset; }
    DayField *fromField() const { return m_from; }
    DayField *toField() const { return m_to; }
    QTableWidget *grid() const { return m_grid; }
    QPushButton *deleteButton() const { return m_delete; }
    const std::vector<TransactionListRow> &rows() const { return m_rows; }

    void refresh() override;
    bool canDeleteEntry() const override;
    void deleteEntry() override;
    bool viewRow(int row);
    bool deleteRow(int row);
    void runReport(bool preview);

signals:
    // A transaction was deleted: the journal list and the asset windows show it no more.
    void transactionsChanged();

private:
    void applyFilter();

    AssetFile &m_file;
    Prompter &m_prompter;
    std::function<bool()> m_assetBeingEdited;
    QComboBox *m_kind = nullptr;
    ChooserField *m_asset = nullptr;
    QLabel *m_name = nullptr;
    DayField *m_from = nullptr;
    DayField *m_to = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_delete = nullptr;
    std::int64_t m_assetSeq = 0;
    TransactionListFilter m_filter;
    std::vector<TransactionListRow> m_rows;
};

} // namespace fx::ui
