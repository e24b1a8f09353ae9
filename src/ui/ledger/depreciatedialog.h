#pragma once

#include "store/day.h"

#include <QDialog>

class QCheckBox;

namespace fx {
class AssetFile;
class Prompter;
struct OpenFileState;
struct RunTotals;
enum class LedgerSides;
} // namespace fx

namespace fx::ui {

class DayField;
class MainWindow;

// "Depreciate to": the date every asset's stored depreciation is brought up to, and the sides
// to bring up (book, tax or both).
class DepreciateDialog : public QDialog
{
    Q_OBJECT

public:
    DepreciateDialog(const OpenFileState &state, Prompter &prompter, QWidget *parent = nullptr);

    Day date() const;
    LedgerSides sides() const;
    DayField *dateField() const { return m_date; }

    void accept() override;

private:
    Prompter &m_prompter;
    DayField *m_date = nullptr;
    QCheckBox *m_book = nullptr;
    QCheckBox *m_tax = nullptr;
};

// The date the dialog offers: the end of this month while the file's year runs, else the
// year end.
Day DefaultDepreciationDate(const OpenFileState &state, Day today = Day::today());

// What the user is told when the run is done: the assets, the date and each side's totals.
QString DepreciationSummaryText(const RunTotals &totals, Day to, LedgerSides sides, const QString &moneyFormat);

// Tools > Depreciate to... and its command centre link: the dialog, then the same run as the
// command line's depreciate, with its progress window and a closing summary.
void RunDepreciateTo(MainWindow &window);

} // namespace fx::ui
