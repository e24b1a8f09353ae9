/*
 * Lets the user pick which columns of a prepared report go into an Excel workbook, then saves it.
 * The dialog lists the plan's columns and marks each chosen one with "*"; those marks are the only
 * selection state, and selection() reads them back. accept hands the data, the plan, the marks and
 * the two replaceable callbacks to SaveExtract. SaveExtract asks for a path until a usable one is
 * given, writes the workbook, remembers its name and opens it. The dialog closes only when a file
 * was written.
 */
#include "ui/reports/exportexceldialog.h"

#include "reports/reportrunner.h"
#include "store/prompter.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/help.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fx::ui {

QString &LastExtractName()
{
    // A function-local static keeps the name for the rest of the run. It starts empty, so the
    // first offer is the report title plus ".xlsx".
    static QString name;
    return name;
}

QString SaveExtract(const DataTable &data, const ExtractPlan &plan, const QList<bool> &selected, const QString &title,
                    const QString &folder, Prompter &prompter,
                    const std::function<QString(const QString &, const QString &)> &chooseFile,
                    const std::function<bool(const QString &)> &openFile)
{
    QString name = LastExtractName().isEmpty() ? title + QStringLiteral(".xlsx") : LastExtractName();
    QString path;
    // Each rejected path re-offers the file name just chosen. Only Cancel, which gives an empty
    // path, or a usable path leaves the loop, and a missing chooser behaves like Cancel.
    for (;;) {
        path = chooseFile ? chooseFile(folder, name) : QString();
        if (path.isEmpty())
            return QString();
        // A name typed without a suffix gets ".xlsx", e.g. "Assets" becomes "Assets.xlsx". A name
        // with any other suffix is kept as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".xlsx");
        if (IsWorkbookLocked(path)) {
            prompter.message(QStringLiteral("This file is currently open.\nClose the file and try again"), MessageKind::Warning);
            name = QFileInfo(path).fileName();
            continue;
        }
        const QFileInfo target(path);
        // Checks the containing folder rather than the file, so a folder that cannot take the file
        // is reported before any writing starts.
        if (!QFileInfo(target.absolutePath()).isWritable()) {
            prompter.message(QStringLiteral("Error creating Excel file: \n") +
                                 QStringLiteral("The folder %1 cannot be written.").arg(QDir::toNativeSeparators(target.absolutePath())),
                             MessageKind::Error);
            name = target.fileName();
            continue;
        }
        break;
    }
    // The name is remembered before writing, so it is offered again even if the write fails.
    LastExtractName() = QFileInfo(path).fileName();
    const QString error = WriteExtractWorkbook(data, plan, selected, path, title);
    if (!error.isEmpty()) {
        prompter.message(QStringLiteral("The spreadsheet could not be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), error),
                         MessageKind::Error);
        return QString();
    }
    // A null openFile skips opening with no warning. A failed open only warns, and the path is
    // still returned because the file was written.
    if (openFile && !openFile(path))
        prompter.message(QStringLiteral("The spreadsheet was saved to %1, but no program could be found to open it.")
                             .arg(QDir::toNativeSeparators(path)),
                         MessageKind::Warning);
    return path;
}

ExportExcelDialog::ExportExcelDialog(std::shared_ptr<PreparedReport> report, const QString &folder, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_folder(folder)
{
    setWindowTitle(QStringLiteral("Export Data to Excel"));
    // The plan is built once. List rows and selection() entries line up with m_plan.columns by
    // position.
    m_plan = PlanExtract(*m_report);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Select Fields"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QString(), QStringLiteral("Field")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (const ExtractColumn &c : std::as_const(m_plan.columns)) {
        auto *item = new QTreeWidgetItem(m_list);
        // Every field starts selected.
        item->setText(0, QStringLiteral("*"));
        item->setText(1, c.heading);
    }
    layout->addWidget(m_list, 1);
    // A click anywhere on a row toggles its mark, and indexOfTopLevelItem gives the row index that
    // toggle expects.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { toggle(m_list->indexOfTopLevelItem(item)); });
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *all = buttons->addButton(QStringLiteral("&All"), QDialogButtonBox::ActionRole);
    QPushButton *none = buttons->addButton(QStringLiteral("&None"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(all, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAll(false); });
    // accepted goes to the overridden accept, which may keep the dialog open; rejected closes it
    // at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportExcelDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The defaults are the native save dialog and the desktop opener. Both are public members, so
    // they can be replaced before OK is pressed.
    chooseFile = [this](const QString &dir, const QString &name) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export Data to Excel"), QDir(dir).filePath(name),
                                            QStringLiteral("Excel Workbook (*.xlsx)"));
    };
    openFile = [](const QString &path) { return OpenDocument(path); };
    resize(380, 420);
}

QList<bool> ExportExcelDialog::selection() const
{
    QList<bool> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out << (m_list->topLevelItem(i)->text(0) == u"*");
    return out;
}

void ExportExcelDialog::setAll(bool selected)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(0, selected ? QStringLiteral("*") : QString());
}

void ExportExcelDialog::toggle(int row)
{
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    // topLevelItem gives null for an out-of-range row, so such a toggle does nothing.
    if (item)
        item->setText(0, item->text(0) == u"*" ? QString() : QStringLiteral("*"));
}

void ExportExcelDialog::accept()
{
    DialogPrompter prompter(this);
    // On Cancel or failure SaveExtract returns an empty text, having already told the user of any
    // failure. The dialog then stays open for another try.
    m_written = SaveExtract(m_report->main, m_plan, selection(), m_report->title(), m_folder, prompter, chooseFile, openFile);
    if (!m_written.isEmpty())
        QDialog::accept();
}

} // namespace fx::ui
