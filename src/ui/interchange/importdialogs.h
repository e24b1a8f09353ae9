#pragma once

// The windows of the Import Data commands: the options dialog, the field-matching dialog and
// the Import Summary; RunImport drives them and the import itself.

#include "interchange/importformat.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace fx::usecase {
struct ImportOutcome;
}

namespace fx::ui {

class MainWindow;

// "Import File": file format, first record and duplicate records.
class ImportOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportOptionsDialog(QWidget *parent = nullptr);
    ImportOptions options() const;

    QRadioButton *tab = nullptr, *comma = nullptr, *header = nullptr, *data = nullptr, *reject = nullptr,
                 *update = nullptr;
};

// "Import Data": the file's columns on the left, the program's fields on the right. A click on
// a field matches it to the selected column, or clears its match.
class ImportMatchDialog : public QDialog
{
    Q_OBJECT
public:
    ImportMatchDialog(const QStringList &columns, std::vector<ImportField> fields, QWidget *parent = nullptr);
    const std::vector<ImportField> &fields() const { return m_fields; }

    void clickField(int field);
    void matchAll();
    void unmatchAll();
    void accept() override;

    QListWidget *columnList = nullptr;
    QTableWidget *fieldGrid = nullptr;

private:
    void refresh();
    QStringList m_columns;
    std::vector<ImportField> m_fields;
};

// "Import Summary": the three counts and the link to the log.
class ImportSummaryDialog : public QDialog
{
    Q_OBJECT
public:
    ImportSummaryDialog(const usecase::ImportOutcome &outcome, QWidget *parent = nullptr);
    QLabel *text = nullptr;
};

// One Import Data command from the menu.
void RunImport(MainWindow &window, ImportKind kind);

} // namespace fx::ui
