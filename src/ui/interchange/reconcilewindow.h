#pragma once

// "Asset Reconciliation": the detail assets with where they are booked and where they were
// found, the ticks, and Reconcile.

#include "interchange/reconciliation.h"
#include "ui/common/documentview.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class ChooserField;

class ReconcileWindow : public DocumentView
{
    Q_OBJECT

public:
    enum Column { ColOpen, ColId, ColName, ColBooked, ColFound, ColReconciled };

    ReconcileWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    ReconcileFilter filter() const;
    const std::vector<ReconcileRow> &rows() const { return m_rows; }
    void refresh() override;

    // The grid's click: `x` is the position inside the cell (for the chooser strip of
    // "Location Found").
    void clickCell(int row, int column, int x = 0);
    void tickAll();
    void tickNone();
    void reconcile();
    void lookFor(const QString &typed);

    QComboBox *filterBy = nullptr;
    QRadioButton *allLocations = nullptr, *locationBooked = nullptr, *locationFound = nullptr;
    ChooserField *bookedChooser = nullptr, *foundChooser = nullptr;
    QComboBox *sortBy = nullptr;
    QLineEdit *lookForEdit = nullptr;
    QComboBox *searchIn = nullptr;
    QLabel *assetCount = nullptr, *reconciledCount = nullptr;
    QTableWidget *grid = nullptr;

signals:
    void openAssetRequested(std::int64_t assetSeq);
    void printRequested(const fx::ReconcileFilter &filter, const QString &locationName);
    void assetsMoved();

private:
    void chooseLocation(bool booked);
    void fill();

    AssetFile &m_file;
    Prompter &m_prompter;
    std::vector<ReconcileRow> m_rows;
    std::int64_t m_bookedSeq = 0;
    std::int64_t m_foundSeq = 0;
};

} // namespace fx::ui
