/*
 * Shows the "Journals for Your Ledger" dialog and runs the ledger journal export. The dialog
 * collects the side, a period given either as months of the financial year or as two dates,
 * detailed or summarised journals, and a CSV layout; a radio choice decides which of the two
 * period inputs is enabled. accept() checks the dates and then the period against the financial
 * year, and it closes only when both checks pass. RunLedgerExport then asks for a target file and
 * builds the use case's input from request() and format(), and it reports the result only when the
 * export is done.
 */
#include "ui/shell/ledgerexportdialog.h"

#include "store/assetfile.h"
#include "store/folders.h"
#include "store/openfilestate.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/filechooser.h"
#include "ui/shell/mainwindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*.*");

// Both buttons go in their own QButtonGroup, so each pair is exclusive on its own, and the first
// one starts checked; that makes Book and Detailed the defaults.
QGroupBox *choiceGroup(QWidget *parent, const QString &title, QRadioButton *first, QRadioButton *second)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    auto *group = new QButtonGroup(box);
    group->addButton(first);
    group->addButton(second);
    first->setChecked(true);
    return box;
}

// The months of the current year: their first days (from) or last days (to).
void fillMonths(QComboBox *box, Day yearStart, bool ends)
{
    // Each item stores the Day number of the month's first day (from) or last day (to). Example: a
    // year starting 1 July 2023 gives July 2023 to June 2024; July stores 1 July or 31 July, and
    // last + 1 moves on to 1 August.
    Day month = yearStart;
    for (int i = 0; i < 12; ++i) {
        const int days = DaysInMonth(month.year(), month.month());
        const Day last = Day::fromYmd(month.year(), month.month(), days);
        box->addItem(QLocale::c().monthName(month.month()) + u' ' + QString::number(month.year()),
                     (ends ? last : month).number());
        month = last + 1;
    }
}

} // namespace

LedgerExportDialog::LedgerExportDialog(const OpenFileState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_yearStart(state.FinYearStart), m_yearEnd(state.FinYearEnd)
{
    setWindowTitle(QStringLiteral("Journals for Your Ledger"));
    m_book = new QRadioButton(QStringLiteral("&Book"), this);
    m_tax = new QRadioButton(QStringLiteral("&Tax"), this);
    m_months = new QRadioButton(QStringLiteral("&Months of the current year"), this);
    m_dates = new QRadioButton(QStringLiteral("&Dates"), this);
    m_detailed = new QRadioButton(QStringLiteral("D&etailed: one journal per transaction"), this);
    m_summarised = new QRadioButton(QStringLiteral("&Summarised: one journal per month"), this);

    m_fromMonth = new QComboBox(this);
    m_fromMonth->setObjectName(QStringLiteral("cboFromMonth"));
    m_toMonth = new QComboBox(this);
    m_toMonth->setObjectName(QStringLiteral("cboToMonth"));
    fillMonths(m_fromMonth, m_yearStart, false);
    fillMonths(m_toMonth, m_yearStart, true);
    // The from box stays on its first month and the to box is set to its last, so the default
    // period is the whole year; the date fields default to the year's start and end as well.
    m_toMonth->setCurrentIndex(m_toMonth->count() - 1);
    m_fromDate = MakeDayBox(this, "txtFromDate");
    m_toDate = MakeDayBox(this, "txtToDate");
    m_fromDate->setPivot(state.Epoch);
    m_toDate->setPivot(state.Epoch);
    m_fromDate->setValue(m_yearStart);
    m_toDate->setValue(m_yearEnd);

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cboFormat"));
    m_format->addItems(LedgerCsvFormatNames());

    auto *period = new QGroupBox(QStringLiteral("Period"), this);
    auto *periodGrid = new QFormLayout(period);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_months);
    kinds->addWidget(m_dates);
    kinds->addStretch();
    auto *kindGroup = new QButtonGroup(period);
    kindGroup->addButton(m_months);
    kindGroup->addButton(m_dates);
    m_months->setChecked(true);
    periodGrid->addRow(kinds);
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(m_fromMonth);
    monthRow->addWidget(new QLabel(QStringLiteral("to"), period));
    monthRow->addWidget(m_toMonth);
    periodGrid->addRow(QStringLiteral("Months"), monthRow);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_fromDate);
    dateRow->addWidget(new QLabel(QStringLiteral("to"), period));
    dateRow->addWidget(m_toDate);
    periodGrid->addRow(QStringLiteral("Dates"), dateRow);

    auto *form = new QFormLayout;
    auto *formatLabel = new QLabel(QStringLiteral("&Format"), this);
    formatLabel->setBuddy(m_format);
    form->addRow(formatLabel, m_format);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choiceGroup(this, QStringLiteral("Side"), m_book, m_tax));
    layout->addWidget(period);
    layout->addWidget(choiceGroup(this, QStringLiteral("Journals"), m_detailed, m_summarised));
    layout->addLayout(form);
    layout->addWidget(MakeParagraph(QStringLiteral("The journals of the period are written as CSV for your own ledger, "
                                                   "each account under its ledger code (Setup, Accounts List)."),
                                    this));
    layout->addWidget(MakeOkCancelButtons(this));

    // Since m_months and m_dates are exclusive, picking Dates also toggles m_months, so this
    // single connection catches both changes; the direct call sets the enabled state at start.
    connect(m_months, &QRadioButton::toggled, this, [this] { periodKindChosen(); });
    periodKindChosen();
}

void LedgerExportDialog::periodKindChosen()
{
    const bool months = m_months->isChecked();
    m_fromMonth->setEnabled(months);
    m_toMonth->setEnabled(months);
    m_fromDate->setEnabled(!months);
    m_toDate->setEnabled(!months);
}

LedgerExportRequest LedgerExportDialog::request() const
{
    LedgerExportRequest r;
    r.side = m_tax->isChecked() ? SideTax : SideBook;
    r.summary = m_summarised->isChecked();
    if (m_months->isChecked()) {
        // Changes the stored day number back into a Day: a first day for from and a last day for
        // to.
        r.from = Day(m_fromMonth->currentData().toInt());
        r.to = Day(m_toMonth->currentData().toInt());
    } else {
        r.from = m_fromDate->value();
        r.to = m_toDate->value();
    }
    return r;
}

LedgerCsvFormat LedgerExportDialog::format() const
{
    // Index 1 gives Plain and every other index, including -1 when the list is empty, gives Cloud,
    // so this depends on the order of LedgerCsvFormatNames().
    return m_format->currentIndex() == 1 ? LedgerCsvFormat::Plain : LedgerCsvFormat::Cloud;
}

void LedgerExportDialog::accept()
{
    if (m_dates->isChecked()) {
        // From is checked before to, so focus goes to the first empty or invalid field. When the
        // text itself is valid the message asks for both days; otherwise the field's own problem
        // is shown.
        for (DayField *field : {m_fromDate, m_toDate}) {
            if (field->value().isNull()) {
                m_prompter.message(field->isValidText() ? QStringLiteral("Please enter the period's first and last day.")
                                                        : field->problem(),
                                   MessageKind::Warning);
                field->setFocus();
                return;
            }
        }
    }
    const LedgerExportRequest r = request();
    // The period is checked against the financial year starting at m_yearStart. Any non-empty text
    // is a problem: it is shown as a warning and focus moves to the end of the period in whichever
    // mode is active.
    if (const QString problem = LedgerExportPeriodProblem(MakeFinYearContext(m_yearStart), r.from, r.to);
        !problem.isEmpty()) {
        m_prompter.message(problem, MessageKind::Warning);
        (m_months->isChecked() ? static_cast<QWidget *>(m_toMonth) : m_toDate)->setFocus();
        return;
    }
    QDialog::accept();
}

void RunLedgerExport(MainWindow &window)
{
    AssetFile *file = window.assetFile();
    if (!file)
        return;
    LedgerExportDialog dialog(file->state(), window.prompter(), &window);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The save dialog opens only after the dialog is accepted, with JOURNALS.csv in the documents
    // folder as the default; cancelling it stops the export.
    const auto path = window.files().saveFile(&window, QStringLiteral("Journals for Your Ledger"), DocumentsFolder(),
                                              QStringLiteral("JOURNALS.csv"), kCsvFilter, QStringLiteral("csv"));
    if (!path)
        return;
    usecase::LedgerExportInput input;
    input.request = dialog.request();
    input.format = dialog.format();
    input.path = *path;
    const auto result = usecase::ExportLedgerJournals(*file, window.prompter(), input);
    // The done message is shown only when the result reports done; otherwise nothing is shown
    // here.
    if (result.done())
        window.prompter().message(usecase::LedgerExportDoneMessage(result.detail));
}

} // namespace fx::ui
