#pragma once

#include "reports/extract.h"

#include <QDialog>

#include <functional>

class QTreeWidget;

namespace fx {
class Prompter;
struct PreparedReport;
}

namespace fx::ui {

// The name the next extract is offered under (the report list's Excel button sets it).
QString &LastExtractName();

// Saves an extract: asks for the workbook's name (in `folder`, offering the last extract
// name) until one that is not held open is chosen, writes it and opens it. The chooser
// returns an empty text on Cancel. Returns the file written, or an empty text.
QString SaveExtract(const DataTable &data, const ExtractPlan &plan, const QList<bool> &selected, const QString &title,
                    const QString &folder, Prompter &prompter,
                    const std::function<QString(const QString &folder, const QString &name)> &chooseFile,
                    const std::function<bool(const QString &path)> &openFile);

// "Export Data to Excel": the data columns of the extract, each marked "*" when selected
// (all at first; a click toggles a row), with All, None, OK and Cancel.
class ExportExcelDialog : public QDialog
{
    Q_OBJECT

public:
    ExportExcelDialog(std::shared_ptr<PreparedReport> report, const QString &folder, QWidget *parent = nullptr);

    const ExtractPlan &plan() const { return m_plan; }
    QTreeWidget *fieldList() const { return m_list; }
    QList<bool> selection() const;
    void setAll(bool selected);
    void toggle(int row);
    // Set by the tests: the file chooser and the program that opens the workbook.
    std::function<QString(const QString &folder, const QString &name)> chooseFile;
    std::function<bool(const QString &path)> openFile;
    QString writtenFile() const { return m_written; }

    void accept() override;

private:
    std::shared_ptr<PreparedReport> m_report;
    ExtractPlan m_plan;
    QString m_folder;
    QTreeWidget *m_list = nullptr;
    QString m_written;
};

} // namespace fx::ui
