#pragma once

#include "ledger/journallists.h"
#include "ui/common/documentview.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class ChooserField;
class DayField;

// "Journal Entry": one transaction's lines of one side with their totals, read-only.
class JournalViewDialog : public QDialog
{
    Q_OBJECT

public:
    JournalViewDialog(AssetFile &file, Prompter &prompter, const JournalView &view, QWidget *parent = nullptr);
    QTableWidget *grid() const { return m_grid; }

private:
    QTableWidget *m_grid = nullptr;
};

// Opens the journal view of a transaction's side; with no lines there it shows the
// no-journals message instead. False when nothing was shown.
bool OpenJournalView(QWidget *parent, AssetFile &file, Prompter &prompter, std::int64_t transactionKey, int side);

// "Journal List": the posted lines of one side grouped by transaction, filtered by kind, asset
// and date range, with their totals. Edit (or a click in the first column of a heading) opens
// the journal view of the transaction; Print and Preview run "Asset Transaction Journals".
class JournalListWindow : public DocumentView
{
    Q_OBJECT

public:
    JournalListWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    QComboBox *kindChoice() const { return m_kind; }
    QComboBox *sideChoice() const { return m_side; }
    ChooserField *assetField() const { return m_asset; }
    DayField *fromField() const { return m_from; }
    DayField *toField() const { return m_to; }
    QTableWidget *grid() const { return m_grid; }
    QPushButton *editButton() const { return m_edit; }
    QLabel *totalLabel() const { return m_total; }
    const std::vector<JournalListRow> &rows() const { return m_rows; }
    // How many times the list was read (a filter that did not change reads nothing).
    int reads() const { return m_reads; }

    void refresh() override;
    bool editRow(int row);
    // The filter as the choices and boxes give it now; the list is read again when it changed.
    void applyFilter();
    void runReport(bool preview);

private:
    void fill();
    void currentChanged();

    AssetFile &m_file;
    Prompter &m_prompter;
    QComboBox *m_kind = nullptr;
    QComboBox *m_side = nullptr;
    ChooserField *m_asset = nullptr;
    DayField *m_from = nullptr;
    DayField *m_to = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_edit = nullptr;
    std::int64_t m_assetSeq = 0;
    JournalListFilter m_filter;
    bool m_read = false;
    int m_reads = 0;
    std::vector<JournalListRow> m_rows;
};

} // namespace fx::ui
