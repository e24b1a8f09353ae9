#pragma once

#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"

#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace fx {
class AssetFile;
}

namespace fx::ui {

class DayField;
class LookupField;

// The month strip of the "Report for period" panel: twelve cells from the first month of the
// financial year; a click or a drag fills every cell up to the chosen one.
class MonthStrip : public QWidget
{
    Q_OBJECT

public:
    explicit MonthStrip(const QStringList &monthNames, QWidget *parent = nullptr);
    int selectedCell() const { return m_cell; }
    void setSelectedCell(int cell);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The cell under an x position.
    int cellAt(int x) const;

signals:
    void cellChosen(int cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QStringList m_names;
    int m_cell = -1;
};

// "Report Filters": the parameter dialog of one catalogue entry. It shows the panels of the
// flags the entry asks, filled from the shared answers; OK stores what it shows.
class ReportFiltersDialog : public QDialog
{
    Q_OBJECT

public:
    ReportFiltersDialog(const ReportEntry &entry, AssetFile &file, ReportParameters &params, QWidget *parent = nullptr);

    // Places the dialog as the program does: 23 pixels further for every open document window.
    void placeFor(QWidget *mainWindow, int openDocumentWindows);

    // The panels by name (tests and help): "Group", "Card", "BookNotionalActual", "DateRange",
    // "Period", "ReportLevel", "AssetRange", "Months", "BookTax", "AssetList", "Journals",
    // "Transactions", "CardType", "HeaderSort", "CardIdentifiers", "DepnMethod".
    QGroupBox *panel(const QString &name) const;
    MonthStrip *monthStrip() const { return m_strip; }
    QTableWidget *monthRow() const { return m_months; }
    QTableWidget *levelCells() const { return m_levels; }

    // Collects the answers the panels hold (as OK stores them); nothing when a field is invalid.
    std::optional<FilterAnswers> collect(QString *problem = nullptr) const;

    void accept() override;

public slots:
    void resetToDefaults();

private:
    QGroupBox *addPanel(const QString &name, const QString &title, bool shown);
    QButtonGroup *radios(QGroupBox *box, const QStringList &texts, int columns = 1);
    void fill();
    void loadCards(int cardType);

    ReportEntry m_entry;
    AssetFile &m_file;
    ReportParameters &m_params;
    QHash<QString, QGroupBox *> m_panels;

    QButtonGroup *m_groupAll = nullptr;
    LookupField *m_group = nullptr;
    QButtonGroup *m_cardAll = nullptr;
    LookupField *m_card = nullptr;
    QButtonGroup *m_bookNotionalActual = nullptr;
    DayField *m_dateFrom = nullptr;
    DayField *m_dateTo = nullptr;
    MonthStrip *m_strip = nullptr;
    QTableWidget *m_levels = nullptr;
    QButtonGroup *m_assetAll = nullptr;
    LookupField *m_assetFrom = nullptr;
    LookupField *m_assetTo = nullptr;
    QLabel *m_assetFromNote = nullptr;
    QLabel *m_assetToNote = nullptr;
    QTableWidget *m_months = nullptr;
    QButtonGroup *m_bookTax = nullptr;
    QComboBox *m_selection = nullptr;
    QComboBox *m_order = nullptr;
    QButtonGroup *m_journals = nullptr;
    QButtonGroup *m_transactions = nullptr;
    QButtonGroup *m_cardType = nullptr;
    QButtonGroup *m_headerSort = nullptr;
    QComboBox *m_identifierCardType = nullptr;
    QLineEdit *m_identifiers = nullptr;
    QLineEdit *m_postCode = nullptr;
    QButtonGroup *m_depnMethod = nullptr;
};

// The cards of a type and the groups of a file, as look-up records.
QList<struct LookupRecord> GroupRecords(AssetFile &file);
QList<struct LookupRecord> CardRecords(AssetFile &file, int cardType);
// The detail assets for a look-up field, read from the file as the user types.
struct LookupSource AssetLookupSource(AssetFile &file);

} // namespace fx::ui
