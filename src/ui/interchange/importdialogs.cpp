/*
 * Desktop dialogs for importing delimited text into the open asset file, and RunImport, which
 * chains them. The options dialog picks the delimiter, what the first record is and what happens
 * to duplicates. The chosen file's first line gives the column names, and the match dialog pairs
 * each Fixarium field with a column. usecase::ImportRecords then does the import, and the summary
 * dialog reports the counts with a link to the log. Cancelling any dialog or the file chooser ends
 * the import with no message.
 */
#include "ui/interchange/importdialogs.h"

#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/filechooser.h"
#include "ui/common/help.h"
#include "ui/shell/mainwindow.h"
#include "usecases/importactions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// The two buttons are returned through the pointer references so the caller's members point at
// them; sharing the box as parent makes them auto-exclusive, and the first one starts checked.
QGroupBox *choiceGroup(QWidget *parent, const QString &title, QRadioButton *&first, const QString &firstText,
                       QRadioButton *&second, const QString &secondText)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    first->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

ImportOptionsDialog::ImportOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import File"));
    auto *layout = new QVBoxLayout(this);
    auto *page = new QGroupBox(QStringLiteral("Import Data"), this);
    auto *pageLayout = new QVBoxLayout(page);
    // tab, comma, header, data, reject and update are members filled in by choiceGroup here.
    pageLayout->addWidget(choiceGroup(page, QStringLiteral("File Format:"), tab, QStringLiteral("&Tab-Delimited"), comma,
                                      QStringLiteral("Co&mma-Separated")));
    pageLayout->addWidget(choiceGroup(page, QStringLiteral("First Record is:"), header, QStringLiteral("&Header Record"),
                                      data, QStringLiteral("&Data Record")));
    pageLayout->addWidget(choiceGroup(page, QStringLiteral("Duplicate Records:"), reject, QStringLiteral("&Reject Them"),
                                      update, QStringLiteral("&Update Existing Record")));
    layout->addWidget(page);
    layout->addWidget(MakeOkCancelButtons(this));
}

ImportOptions ImportOptionsDialog::options() const
{
    ImportOptions o;
    // Only the second button of the format group and the first buttons of the other two groups are
    // read; the other button of each pair is their complement.
    o.delimiter = comma->isChecked() ? u',' : u'\t';
    o.headerFirst = header->isChecked();
    o.updateDuplicates = update->isChecked();
    return o;
}

// m_fields is the dialog's own working copy: clicks and the All buttons change it, and RunImport
// reads it back through fields() after an accept.
ImportMatchDialog::ImportMatchDialog(const QStringList &columns, std::vector<ImportField> fields, QWidget *parent)
    : QDialog(parent), m_columns(columns), m_fields(std::move(fields))
{
    setWindowTitle(QStringLiteral("Import Data"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("First click an Import Field, then click the matching Fixarium Field."), this));
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Import Fields"), this));
    columnList = new QListWidget(this);
    columnList->addItems(m_columns);
    // The first column is preselected, so clicking a field straight away matches it to that
    // column.
    if (!m_columns.isEmpty())
        columnList->setCurrentRow(0);
    left->addWidget(columnList);
    lists->addLayout(left);
    // One grid row per field, so a grid row number is also the index into m_fields, which
    // clickField relies on.
    fieldGrid = new QTableWidget(int(m_fields.size()), 3, this);
    fieldGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Fixarium Field"), QStringLiteral("Import Field")});
    fieldGrid->verticalHeader()->hide();
    fieldGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fieldGrid->horizontalHeader()->setStretchLastSection(true);
    connect(fieldGrid, &QTableWidget::cellClicked, this, [this](int row, int) { clickField(row); });
    lists->addWidget(fieldGrid, 1);
    layout->addLayout(lists);
    layout->addWidget(new QLabel(QStringLiteral("(*Required Field: Must have a valid matching import field)"), this));
    auto *all = MakeButton(this, "cmdMatchAll", QStringLiteral("Match All"));
    auto *none = MakeButton(this, "cmdUnmatchAll", QStringLiteral("Unmatch All"));
    connect(all, &QPushButton::clicked, this, &ImportMatchDialog::matchAll);
    connect(none, &QPushButton::clicked, this, &ImportMatchDialog::unmatchAll);
    auto *buttons = MakeOkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Continue"));
    auto *row = new QHBoxLayout;
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    row->addWidget(buttons);
    layout->addLayout(row);
    resize(640, 480);
    refresh();
}

// Toggles one field. If field 2 is unmatched and column row 3 is current, its column becomes 3; a
// second click sets it back to -1. With no current column an unmatched field stays unmatched, and
// out-of-range rows are ignored.
void ImportMatchDialog::clickField(int field)
{
    if (field < 0 || std::size_t(field) >= m_fields.size())
        return;
    ImportField &f = m_fields[std::size_t(field)];
    if (f.matched())
        f.column = -1;
    else if (columnList->currentRow() >= 0)
        f.column = columnList->currentRow();
    refresh();
}

void ImportMatchDialog::matchAll()
{
    // The column count is passed so MatchAll can assign only columns that exist.
    MatchAll(m_fields, int(m_columns.size()));
    refresh();
}

void ImportMatchDialog::unmatchAll()
{
    UnmatchAll(m_fields);
    refresh();
}

void ImportMatchDialog::refresh()
{
    // Every row's three cells are rewritten. QList::value returns an empty string for an index
    // outside the column list, so a bad column shows blank.
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const ImportField &f = m_fields[std::size_t(i)];
        fieldGrid->setItem(i, 0, new QTableWidgetItem(f.required ? QStringLiteral("*") : QString()));
        fieldGrid->setItem(i, 1, new QTableWidgetItem(f.caption));
        fieldGrid->setItem(i, 2, new QTableWidgetItem(f.matched() ? m_columns.value(f.column) : QString()));
    }
}

void ImportMatchDialog::accept()
{
    // Continue keeps the dialog open with a warning while any required field lacks a column.
    if (!RequiredFieldsMatched(m_fields)) {
        DialogPrompter(this).message(MandatoryFieldsMessage(), MessageKind::Warning);
        return;
    }
    QDialog::accept();
}

ImportSummaryDialog::ImportSummaryDialog(const usecase::ImportOutcome &outcome, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Summary"));
    auto *layout = new QVBoxLayout(this);
    // The <br> and <a> tags make the label auto-detect rich text. The link text names a fixed
    // file, but clicking it opens outcome.logPath.
    text = new QLabel(QStringLiteral("%1 records imported without errors.<br>%2 records skipped.<br>"
                                     "%3 records imported with warnings.<br><br><a href=\"log\">See QUORVLOG.TXT file for details.</a>")
                          .arg(outcome.clean)
                          .arg(outcome.skipped)
                          .arg(outcome.withWarnings),
                      this);
    // The path is copied into the lambda, so the link does not depend on outcome after the
    // constructor returns.
    const QString log = outcome.logPath;
    connect(text, &QLabel::linkActivated, this, [log] { OpenDocument(log); });
    layout->addWidget(text);
    auto *ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
}

void RunImport(MainWindow &window, ImportKind kind)
{
    AssetFile *file = window.assetFile();
    // Import does nothing when no asset file is open.
    if (!file)
        return;
    ImportOptionsDialog optionsDialog(&window);
    if (RunDialog(optionsDialog) != QDialog::Accepted)
        return;
    usecase::ImportRequest request;
    request.kind = kind;
    request.options = optionsDialog.options();
    const std::optional<QString> path = window.files().openFile(&window, QStringLiteral("Import Data"), QString(),
                                                                QStringLiteral("Text files (*.TXT)|*.TXT|All files (*.*)|*.*"));
    if (!path)
        return;
    request.path = *path;
    // The options are chosen before the file so its first line is split with the chosen delimiter;
    // a file whose first line cannot be read stops with a warning.
    const std::optional<QStringList> columns = usecase::ImportFileColumns(request.path, request.options);
    if (!columns) {
        window.prompter().message(QStringLiteral("Cannot read the first line of %1.").arg(request.path), MessageKind::Warning);
        return;
    }
    // The fields offered depend on the kind and on whether the file takes opening values.
    ImportMatchDialog match(*columns, ImportFieldsFor(kind, ImportOffersOpeningValues(*file)), &window);
    if (RunDialog(match) != QDialog::Accepted)
        return;
    request.fields = match.fields();
    const usecase::ImportOutcome outcome = usecase::ImportRecords(*file, window.prompter(), request);
    // When the import is not done, no views change and no summary is shown.
    if (!outcome.done())
        return;
    if (kind == ImportKind::Assets) {
        // The asset list and every open window start again from the reopened file.
        const QString current = file->path();
        // The path was copied above, and the file is reopened from that copy; file is not used
        // again after this.
        window.closeAllViews();
        window.openAssetFile(current);
    } else {
        // Other kinds keep the file open and only refresh the windows in place.
        window.refreshViews();
    }
    // The summary comes last, after the views show the imported data.
    ImportSummaryDialog summary(outcome, &window);
    RunDialog(summary);
}

} // namespace fx::ui
