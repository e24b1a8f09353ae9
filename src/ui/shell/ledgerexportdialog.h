#pragma once

#include "usecases/exportactions.h"

#include <QDialog>

class QComboBox;
class QRadioButton;

namespace fx::ui {

class DayField;
class MainWindow;

// "Journals for Your Ledger": the side, the period (months of the current year, or dates),
// detailed or summarised journals, and the CSV layout.
class LedgerExportDialog : public QDialog
{
    Q_OBJECT

public:
    LedgerExportDialog(const OpenFileState &state, Prompter &prompter, QWidget *parent = nullptr);

    // The choices; the period is checked on OK.
    LedgerExportRequest request() const;
    LedgerCsvFormat format() const;

    QRadioButton *bookSide() const { return m_book; }
    QRadioButton *taxSide() const { return m_tax; }
    QRadioButton *byMonths() const { return m_months; }
    QRadioButton *byDates() const { return m_dates; }
    QComboBox *fromMonth() const { return m_fromMonth; }
    QComboBox *toMonth() const { return m_toMonth; }
    DayField *fromDate() const { return m_fromDate; }
    DayField *toDate() const { return m_toDate; }
    QRadioButton *detailed() const { return m_detailed; }
    QRadioButton *summarised() const { return m_summarised; }
    QComboBox *formatBox() const { return m_format; }

public slots:
    void accept() override;

private:
    void periodKindChosen();

    Prompter &m_prompter;
    Day m_yearStart;
    Day m_yearEnd;
    QRadioButton *m_book = nullptr;
    QRadioButton *m_tax = nullptr;
    QRadioButton *m_months = nullptr;
    QRadioButton *m_dates = nullptr;
    QComboBox *m_fromMonth = nullptr;
    QComboBox *m_toMonth = nullptr;
    DayField *m_fromDate = nullptr;
    DayField *m_toDate = nullptr;
    QRadioButton *m_detailed = nullptr;
    QRadioButton *m_summarised = nullptr;
    QComboBox *m_format = nullptr;
};

// The Export Data menu's "Journals for Your Ledger...": the dialog, the save dialog, then the files.
void RunLedgerExport(MainWindow &window);

} // namespace fx::ui
