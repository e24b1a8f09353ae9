/*
 * Shows the pages of TransitionalAssistant as a wizard dialog, with every decision left to the
 * assistant and only mirrored on screen. Each page's widgets are built once in a stack indexed by
 * page number. showPage reads the assistant's current page and state into them, and
 * takeFieldsIntoAssistant writes edited fields back before next() moves on; the buttons only call
 * the assistant and redraw. The dialog installs a progress callback on the assistant when it is
 * built. DesktopUpgradeFrontEnd hands the wizard, the backup restore and the report printouts to
 * the upgrade code as callbacks.
 */
#include "ui/fileservices/transitionalwizard.h"

#include "fileservices/transitionalassistant.h"
#include "reports/reportparameters.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/filechooser.h"
#include "ui/common/wizardframe.h"
#include "ui/fileservices/backuprestore.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Filter for the backup save dialog; the default suffix "zip" is passed beside it in
// chooseBackupFile.
const QString kBackupFilter = QStringLiteral("Backup File (.ZIP)|*.zip|All Files (*.*)|*.*");

// One word-wrapped label per paragraph the assistant gives for the page; plain-text format keeps
// any angle brackets in those texts from being read as rich text.
void addParagraphs(QVBoxLayout *layout, int page, QWidget *parent)
{
    for (const QString &text : TransitionalAssistant::texts(page)) {
        auto *label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
}

// A path field with its "..." button.
QLineEdit *pathRow(QVBoxLayout *layout, QWidget *parent, const std::function<void()> &browse)
{
    auto *row = new QHBoxLayout;
    auto *edit = new QLineEdit(parent);
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedWidth(32);
    // Without autoDefault off, this button would become the dialog's default when focused, and
    // Enter would open the browser instead of pressing Next or Finish.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, parent, browse);
    // Stretch factor 1 gives the edit all the spare width, leaving the button at its fixed 32
    // pixels.
    row->addWidget(edit, 1);
    row->addWidget(button);
    layout->addLayout(row);
    return edit;
}

} // namespace

TransitionalWizard::TransitionalWizard(TransitionalAssistant &assistant, Prompter &prompter, FileChooser &files,
                                       QWidget *parent)
    : WizardDialog(parent), m_assistant(assistant), m_prompter(prompter), m_files(files)
{
    setWindowTitle(TransitionalAssistant::caption());

    m_stack = new QStackedWidget(this);
    // Pages are added in page-number order, so a page number is also its stack index; showPage
    // relies on this when it calls setCurrentIndex(page).
    for (int page = 0; page < kTransitionalPageCount; ++page)
        m_stack->addWidget(makePage(page));
    // Every page exists before the stack goes into the frame; m_frame's title and buttons are used
    // only after this call.
    buildFrame(m_stack);
    m_title = m_frame.title;
    // This assistant's own access keys.
    m_frame.back->setText(QStringLiteral("< Bac&k"));
    m_frame.finish->setText(QStringLiteral("F&inish"));
    m_frame.cancel->setText(QStringLiteral("C&ancel"));
    connectButtons(this);
    resize(680, 520);

    // The assistant calls this during long work. processEvents with user input excluded lets the
    // bar repaint while clicks and keys stay queued, so no button can re-enter the assistant
    // mid-step.
    m_assistant.progress = [this](int percent) {
        m_progress->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The first redraw shows whatever page and state the assistant starts with.
    showPage();
}

// Each case creates the widgets that showPage and takeFieldsIntoAssistant later use for that page;
// a page without a case gets only its paragraphs and the trailing stretch.
QWidget *TransitionalWizard::makePage(int page)
{
    auto *widget = new QWidget(this);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    addParagraphs(layout, page, widget);
    switch (page) {
    case PageRestore:
        m_restore = new QRadioButton(QStringLiteral("Restore backup file "), widget);
        m_continue = new QRadioButton(QStringLiteral("Continue with the same file being upgraded"), widget);
        // This default is only the starting state; showPage sets the buttons again from
        // restoreChosen each time the page is shown.
        m_restore->setChecked(true);
        layout->addWidget(m_restore);
        layout->addWidget(m_continue);
        break;
    case PageSelectAssets: {
        // The table starts with no rows; fillAssets sets the row count from the assistant's
        // candidates.
        m_assets = new QTableWidget(0, 3, widget);
        m_assets->setHorizontalHeaderLabels(
            {QStringLiteral("Asset ID"), QStringLiteral("Asset Name"), QStringLiteral("Delete Transactions")});
        m_assets->setColumnWidth(0, 60);
        m_assets->setColumnWidth(1, 234);
        m_assets->setColumnWidth(2, 90);
        m_assets->horizontalHeader()->setStretchLastSection(true);
        m_assets->verticalHeader()->hide();
        m_assets->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_assets->setSelectionMode(QAbstractItemView::SingleSelection);
        // No editing: the "Delete Transactions" column changes only through the assistant's toggle
        // and select calls, after which fillAssets rebuilds the table.
        m_assets->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The row index is also the candidate's index, because fillAssets writes the candidates in
        // order.
        connect(m_assets, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
            m_assistant.toggle(row);
            fillAssets();
        });
        layout->addWidget(m_assets, 1);
        auto *row = new QHBoxLayout;
        // Select and Unselect change the current row; the "All" buttons every row, after
        // which the first row is current.
        auto addButton = [&](const QString &text, const std::function<void()> &act, bool toFirstRow) {
            auto *b = new QPushButton(text, widget);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, act, toFirstRow] {
                act();
                fillAssets();
                // fillAssets has already kept the old current row, clamped; the All buttons then
                // move to row 0. The check skips this on an empty table.
                if (toFirstRow && m_assets->rowCount() > 0)
                    m_assets->setCurrentCell(0, 0);
            });
            row->addWidget(b);
        };
        // The current row is read when the button is clicked, not when it is made.
        auto current = [this] { return m_assets->currentRow(); };
        addButton(QStringLiteral("Select All"), [this] { m_assistant.selectAll(true); }, true);
        addButton(QStringLiteral("Select"), [this, current] { m_assistant.setSelected(current(), true); }, false);
        addButton(QStringLiteral("Unselect"), [this, current] { m_assistant.setSelected(current(), false); }, false);
        addButton(QStringLiteral("Unselect All"), [this] { m_assistant.selectAll(false); }, true);
        row->addStretch(1);
        layout->addLayout(row);
        break;
    }
    case PagePrinter:
        m_printer = pathRow(layout, widget, [this] { choosePrinter(); });
        // The name changes only through the "..." printer dialog.
        m_printer->setReadOnly(true);
        break;
    case PageDone:
        // Whether this shows is set in showPage from reminderVisible.
        m_reminder = new QLabel(QStringLiteral("Remember to re-enter the deleted transactions."), widget);
        m_reminder->setWordWrap(true);
        layout->addWidget(m_reminder);
        break;
    case PageBackup:
        m_backupPath = pathRow(layout, widget, [this] { chooseBackupFile(); });
        break;
    case PageProcessing:
        m_progress = new QProgressBar(widget);
        // A range of 0 to 100 lets the assistant's percent go straight to setValue.
        m_progress->setRange(0, 100);
        layout->addWidget(m_progress);
        break;
    default:
        break;
    }
    // The stretch keeps each page's content at the top of the stack.
    layout->addStretch(1);
    return widget;
}

QString TransitionalWizard::heading() const
{
    // Holds the text showPage last set from the assistant's heading for the current page.
    return m_title->text();
}

void TransitionalWizard::fillAssets()
{
    // Read before setRowCount, which can shrink the table and lose the current row.
    const int current = m_assets->currentRow();
    const QList<TransitionalCandidate> &candidates = m_assistant.candidates();
    m_assets->setRowCount(int(candidates.size()));
    for (int row = 0; row < candidates.size(); ++row) {
        const TransitionalCandidate &c = candidates[row];
        const QStringList cells{FormatAssetID(c.assetId), c.description,
                                c.selected ? QStringLiteral("Yes") : QStringLiteral("No")};
        for (int column = 0; column < cells.size(); ++column)
            m_assets->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // The old row is kept where it still exists. For example, row 4 with three candidates left
    // becomes clamp(4, 0, 2) = 2, and no current row (-1) becomes row 0. An empty list gets no
    // current cell.
    if (!candidates.isEmpty())
        m_assets->setCurrentCell(std::clamp(current, 0, int(candidates.size()) - 1), 0);
}

void TransitionalWizard::showPage()
{
    const int page = m_assistant.page();
    m_title->setText(TransitionalAssistant::heading(page));
    m_stack->setCurrentIndex(page);
    switch (page) {
    case PageBackup:
        m_backupPath->setText(QDir::toNativeSeparators(m_assistant.backupPath()));
        break;
    case PageRestore:
        (m_assistant.restoreChosen() ? m_restore : m_continue)->setChecked(true);
        break;
    case PageSelectAssets:
        fillAssets();
        break;
    case PagePrinter:
        m_printer->setText(m_assistant.printer());
        break;
    case PageDone:
        m_reminder->setVisible(m_assistant.reminderVisible());
        break;
    default:
        break;
    }
    // On the final page only Finish is visible; Cancel, Back and Next are hidden.
    const bool final = m_assistant.finalPage();
    m_frame.cancel->setVisible(!final);
    m_frame.back->setVisible(!final);
    m_frame.next->setVisible(!final);
    m_frame.finish->setVisible(final);
    // Back's enabled state follows the assistant even while the button is hidden.
    m_frame.back->setEnabled(m_assistant.backEnabled());
    (final ? m_frame.finish : m_frame.next)->setDefault(true);
}

// Switches on the assistant's current page, so goNext calls it before next() moves the page. Only
// the backup, restore and printer pages have fields to copy.
void TransitionalWizard::takeFieldsIntoAssistant()
{
    switch (m_assistant.page()) {
    case PageBackup:
        // The field shows native separators; the assistant is given the trimmed path with '/'
        // separators.
        m_assistant.setBackupPath(QDir::fromNativeSeparators(m_backupPath->text().trimmed()));
        break;
    case PageRestore:
        m_assistant.setRestoreChosen(m_restore->isChecked());
        break;
    case PagePrinter:
        m_assistant.setPrinter(m_printer->text());
        break;
    default:
        break;
    }
}

void TransitionalWizard::goNext()
{
    takeFieldsIntoAssistant();
    // Next stays disabled while next() runs, which can be long work reporting progress. It is
    // re-enabled before showPage, which then hides it if the new page is final.
    m_frame.next->setEnabled(false);
    m_assistant.next();
    m_frame.next->setEnabled(true);
    showPage();
}

void TransitionalWizard::goBack()
{
    // Back does not call takeFieldsIntoAssistant, so edits on the page being left are not passed
    // to the assistant.
    m_assistant.back();
    showPage();
}

void TransitionalWizard::finish()
{
    // The assistant decides the result: accepted only when it accepts the finish, otherwise
    // rejected.
    if (m_assistant.finishAccepts())
        accept();
    else
        reject();
}

void TransitionalWizard::cancelWizard()
{
    reject();
}

void TransitionalWizard::chooseBackupFile()
{
    // The seed folder and name come from the field as it is before the loop, so each reopened
    // dialog starts from the same place.
    const QFileInfo current(QDir::fromNativeSeparators(m_backupPath->text().trimmed()));
    for (;;) {
        const auto chosen = m_files.saveFile(this, QStringLiteral("Backup"), current.absolutePath(), current.fileName(),
                                             kBackupFilter, QStringLiteral("zip"));
        // Cancel in the dialog leaves the field as it was.
        if (!chosen)
            return; // the field keeps its path
        // A name that does not exist yet is taken without a question.
        if (!QFileInfo::exists(*chosen)) {
            m_backupPath->setText(QDir::toNativeSeparators(*chosen));
            return;
        }
        // The existing archive is replaced only when the new one is complete.
        const Answer answer = m_prompter.question(
            QDir::toNativeSeparators(*chosen) + QStringLiteral(" already exists.") + u'\n' + QStringLiteral("Do you want to replace it?"),
            Buttons::YesNo);
        // On No the loop reopens the save dialog, seeded with the original path rather than the
        // refused one.
        if (answer == Answer::Yes) {
            m_backupPath->setText(QDir::toNativeSeparators(*chosen));
            return;
        }
    }
}

void TransitionalWizard::choosePrinter()
{
    // The field changes only when the printer dialog returns true, and then shows the report
    // printer's name as it is after the choice.
    if (ChooseReportPrinter(this))
        m_printer->setText(ReportPrinter().printerName());
}

UpgradeFrontEnd DesktopUpgradeFrontEnd(MainWindow &window)
{
    UpgradeFrontEnd frontEnd;
    // Every callback captures window by reference, so the main window has to outlive the returned
    // front end.
    frontEnd.runAssistant = [&window](TransitionalAssistant &assistant) {
        TransitionalWizard wizard(assistant, window.prompter(), window.files(), &window);
        // True only when the wizard was accepted, which finish gives when finishAccepts agrees.
        return RunDialog(wizard) == QDialog::Accepted;
    };
    // The upgrade code learns only whether a restored path came back; the path itself is dropped.
    frontEnd.restore = [&window] { return RestoreBackupAs(window).has_value(); };
    frontEnd.printAssetHistory = [&window](AssetFile &file, const TransitionalCandidate &asset, int bookTax) {
        ReportParameters answers;
        // Parameters start from the file's defaults and are then narrowed to the one asset and the
        // book or tax choice before the "Asset History" report prints.
        ResetReportParameters(answers, file.state());
        SetSingleAssetParameters(answers, asset.assetId, bookTax);
        PrintReportWithAnswers(file, QStringLiteral("Asset History"), answers, &window);
    };
    // The name is read again on each call, so a printer chosen earlier in the wizard is seen.
    frontEnd.printerName = [] { return ReportPrinter().printerName(); };
    return frontEnd;
}

} // namespace fx::ui
