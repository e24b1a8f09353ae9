/*
 * Builds and runs the "Depreciate to" dialog and the command that follows it.
 * DefaultDepreciationDate picks the offered date, the dialog collects a date and the Book and Tax
 * check boxes, and its accept refuses to close on a bad date or with no side chosen.
 * RunDepreciateTo needs an open file, shows the dialog modally, and passes the chosen date and
 * sides to usecase::Depreciate. When the run is done it refreshes the window's views and shows the
 * totals from DepreciationSummaryText, whose lines depend on the same sides.
 */
#include "ui/ledger/depreciatedialog.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/shell/mainwindow.h"
#include "usecases/depreciationactions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace fx::ui {

// A null today, or one outside the file's current year, gives the year end. Any other day gives
// the last day of today's month.
Day DefaultDepreciationDate(const OpenFileState &state, Day today)
{
    if (today.isNull() || today < state.FinYearStart || today > state.FinYearEnd)
        return state.FinYearEnd;
    // Example: today 14 Feb 2024 inside the year gives 29 Feb 2024, because QDate counts 29 days
    // in that month.
    return Day::fromYmd(today.year(), today.month(), QDate(today.year(), today.month(), 1).daysInMonth());
}

DepreciateDialog::DepreciateDialog(const OpenFileState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Depreciate to"));
    setObjectName(QStringLiteral("DepreciateDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeParagraph(QStringLiteral("Brings the depreciation of every asset up to the date, as the reports "
                                                   "do before they print. The year %1 to %2 is the file's current year.")
                                        .arg(state.FinYearStart.toString(), state.FinYearEnd.toString()),
                                    this));
    auto *form = MakePageForm();
    m_date = MakeDayBox(this, "txtDepreciateTo");
    // The box gets the file's Epoch as its pivot, and accept passes the same pivot to
    // TypedDayProblem when it explains text that is not a date.
    m_date->setPivot(state.Epoch);
    // Only the state is passed, so the default argument supplies today's date.
    m_date->setValue(DefaultDepreciationDate(state));
    auto *dateLabel = new QLabel(QStringLiteral("Depreciate &to:"), this);
    dateLabel->setBuddy(m_date);
    form->addRow(dateLabel, m_date);
    auto *sides = new QHBoxLayout;
    m_book = new QCheckBox(QStringLiteral("&Book"), this);
    m_book->setObjectName(QStringLiteral("chkBook"));
    m_tax = new QCheckBox(QStringLiteral("Ta&x"), this);
    m_tax->setObjectName(QStringLiteral("chkTax"));
    // Both sides start checked, which sides() reads as Both.
    m_book->setChecked(true);
    m_tax->setChecked(true);
    sides->addWidget(m_book);
    sides->addWidget(m_tax);
    sides->addStretch(1);
    form->addRow(new QLabel(QStringLiteral("Sides:"), this), sides);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
}

Day DepreciateDialog::date() const
{
    return m_date->value();
}

LedgerSides DepreciateDialog::sides() const
{
    const bool book = m_book->isChecked();
    const bool tax = m_tax->isChecked();
    // Equal states map to Both, so two unchecked boxes also read as Both; accept is what keeps
    // that case from closing the dialog.
    return book == tax ? LedgerSides::Both : book ? LedgerSides::Book : LedgerSides::Tax;
}

void DepreciateDialog::accept()
{
    // Nothing runs on a date that is not one, or with no side chosen.
    QString problem;
    // The checks run in order and only the first problem is shown: unreadable text, then an empty
    // date, then no side. Focus returns to the date box even when the problem is the sides.
    if (!m_date->isValidText())
        problem = TypedDayProblem(m_date->text(), m_date->pivot());
    else if (m_date->value().isNull())
        problem = QStringLiteral("Enter the date to depreciate to.");
    else if (!m_book->isChecked() && !m_tax->isChecked())
        problem = QStringLiteral("Choose Book, Tax or both.");
    if (!problem.isEmpty()) {
        m_prompter.message(problem, MessageKind::Warning);
        m_date->setFocus();
        return;
    }
    QDialog::accept();
}

QString DepreciationSummaryText(const RunTotals &t, Day to, LedgerSides sides, const QString &moneyFormat)
{
    const auto money = [&](Money m) { return FormatMoney(m, moneyFormat); };
    QStringList lines;
    // The empty QString becomes a blank line after the heading once the lines are joined.
    lines << QStringLiteral("%1 assets are depreciated to %2.").arg(t.assets).arg(to.toString()) << QString();
    // Book lines appear unless only Tax was chosen, and tax lines unless only Book was, so Both
    // shows all three lines.
    if (sides != LedgerSides::Tax)
        lines << QStringLiteral("Book: depreciation this year %1, written-down value %2").arg(money(t.ytdBook), money(t.wdvBook));
    if (sides != LedgerSides::Book) {
        lines << QStringLiteral("Tax: notional depreciation this year %1, written-down value %2")
                     .arg(money(t.ytdNotional), money(t.wdvNotional));
        lines << QStringLiteral("Tax: actual depreciation this year %1, adjustable value %2")
                     .arg(money(t.ytdActual), money(t.wdvActual));
    }
    return lines.join(u'\n');
}

void RunDepreciateTo(MainWindow &window)
{
    AssetFile *file = window.assetFile();
    if (!file)
        return;
    DepreciateDialog dialog(file->state(), window.prompter(), &window);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    const Day to = dialog.date();
    const LedgerSides sides = dialog.sides();
    // The run starts from a null Day and goes up to the chosen date for the chosen sides. If it is
    // not done, nothing is refreshed or summarised.
    const usecase::DepreciationResult run = usecase::Depreciate(*file, window.prompter(), {Day(), to, sides});
    if (!run.done())
        return;
    window.refreshViews();
    // Amounts in the summary use the file's plain money format.
    window.prompter().message(DepreciationSummaryText(run.totals, to, sides, file->state().MoneyFormat));
}

} // namespace fx::ui
