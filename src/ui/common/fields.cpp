/*
 * Defines the program's entry fields and the factories that make them. MoneyField keeps a Money
 * value apart from its text: on focus it shows the plain amount for editing, commitText parses the
 * text back when editing finishes or the focus leaves, and render shows the formatted amount
 * whenever the box is not being edited. DayField reads typed dates with a two-digit-year pivot,
 * rewrites valid text from the parsed day, and marks other text with a tinted background and a
 * tooltip built by TypedDayProblem. ApplyDisplayFormats pushes an open file's money formats and
 * pivot into the fields and delegates under a widget.
 */
#include "ui/common/fields.h"

#include <QRegularExpressionValidator>

#include "store/codetables.h"
#include "store/openfilestate.h"
#include "ui/common/gridcolumns.h"

#include <QBoxLayout>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>

namespace fx::ui {

MoneyField::MoneyField(QWidget *parent, int tag, bool allowNegative)
    : QLineEdit(parent), m_tag(tag), m_allowNegative(allowNegative)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Negative amounts are possible only through this leading "-?" in the validator.
    const QString sign = allowNegative ? QStringLiteral("-?") : QString();
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(sign + QStringLiteral("\\$?[\\d,]{0,18}(\\.\\d{0,4})?")), this));
    connect(this, &QLineEdit::editingFinished, this, &MoneyField::commitText);
    // Shows the formatted starting value at once.
    render();
}

void MoneyField::setValue(Money value)
{
    m_value = value;
    // A box being edited shows the new amount for editing, so leaving it keeps that amount.
    if (m_editing)
        setText(m_value.isZero() ? QString() : m_value.toPlain(2));
    render();
}

void MoneyField::setFormat(const QString &format)
{
    m_format = format;
    render();
}

void MoneyField::focusInEvent(QFocusEvent *event)
{
    // A read-only box keeps its formatted text when it gets the focus.
    if (!isReadOnly()) {
        m_editing = true;
        setText(m_value.isZero() ? QString() : m_value.toPlain(2));
    }
    QLineEdit::focusInEvent(event);
}

QString NegativeAmountProblem()
{
    return QStringLiteral("This amount cannot be negative. Enter it without a minus sign (a sale, a write-off or a "
                          "reduction is entered as a transaction of its own).");
}

void MoneyField::keyPressEvent(QKeyEvent *event)
{
    const bool minus = event->text() == u"-" || event->key() == Qt::Key_Minus;
    // Ctrl with minus passes through to the line edit. Otherwise the minus key is swallowed and
    // the reason is shown under the box.
    if (minus && !m_allowNegative && !isReadOnly() && !(event->modifiers() & Qt::ControlModifier)) {
        m_problem = NegativeAmountProblem();
        setToolTip(m_problem);
        if (isVisible())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), m_problem, this);
        event->accept();
        return;
    }
    // The next key that types text clears the explanation.
    if (!event->text().isEmpty() && !m_problem.isEmpty()) {
        m_problem.clear();
        setToolTip(QString());
        QToolTip::hideText();
    }
    QLineEdit::keyPressEvent(event);
}

void MoneyField::focusOutEvent(QFocusEvent *event)
{
    // Commits while m_editing is still true, because commitText does nothing outside editing.
    commitText();
    m_editing = false;
    render();
    QLineEdit::focusOutEvent(event);
}

std::optional<Money> MoneyField::typedValue() const
{
    // Formatted text that was never touched gives back the stored value itself, not whatever
    // parsing the display format would give.
    if (!m_editing && text() == FormatMoney(m_value, m_format))
        return m_value;
    QString typed = text();
    // "$1,234.50" becomes "1234.50" before parsing.
    typed.remove(u'$').remove(u',');
    typed = typed.trimmed();
    // An empty box means zero.
    if (typed.isEmpty())
        return Money();
    // An amount too large to compute with is refused like any text that is not an amount.
    const auto amount = Money::parse(typed);
    // A text that does not parse stays nullopt. An amount that parses but fails AmountEntryProblem
    // is refused the same way.
    if (amount && !AmountEntryProblem(*amount).isEmpty())
        return std::nullopt;
    return amount;
}

void MoneyField::commitText()
{
    if (!m_editing)
        return;
    // When the text gives no amount, the previous value stays, and the focus-out render replaces
    // the typed text with it.
    if (const auto typed = typedValue())
        m_value = *typed;
}

void MoneyField::render()
{
    // While editing, the typed text is left as it is.
    if (m_editing)
        return;
    setText(FormatMoney(m_value, m_format));
}

DayField::DayField(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    connect(this, &QLineEdit::editingFinished, this, &DayField::normalise);
}

namespace {

// Why a day, month and year read from the text make no date.
QString calendarProblem(int year, int month, int day)
{
    // A month outside 1 to 12 is reported on its own, before QDate is asked for that month's
    // length.
    if (month < 1 || month > 12)
        return QStringLiteral("There is no month %1: type the day first, then the month (dd/mm/yyyy).").arg(month);
    const int days = QDate(year, month, 1).daysInMonth();
    // Only reached after ParseTypedDay refused the text, so a 29 February here is explained as a
    // year that is not a leap year.
    if (month == 2 && day == 29)
        return QStringLiteral("%1 is not a leap year: February %1 has 28 days.").arg(year);
    if (day < 1 || day > days)
        return QStringLiteral("%1 %2 has %3 days.").arg(LongMonthName(month)).arg(year).arg(days);
    // When day and month fit the calendar, only the general form is explained.
    return QStringLiteral("Type the date as dd/mm/yyyy, for example 15/08/2015.");
}

} // namespace

QString TypedDayProblem(const QString &text, int pivot)
{
    const QString t = text.trimmed();
    if (ParseTypedDay(t, pivot))
        return QString();
    const QString lead = QStringLiteral("\"%1\" is not a date. ").arg(t);
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    // Any letter means the month was typed as a name.
    if (t.contains(letters))
        return lead + QStringLiteral("Type the month as a number: 1/10/2024 rather than 1 Oct 2024.");
    // Up to four digits, a separator ("-", "/", "." or a space), one or two digits, then
    // optionally another separator and digits.
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,4})\\s*[-/. ]\\s*(\\d{1,2})(?:\\s*[-/. ]\\s*(\\d+))?$"));
    const auto m = parts.match(t);
    // For example, "15/8" has two parts and a short first part, so the year is missing.
    if (m.hasMatch() && m.captured(3).isEmpty() && m.captured(1).size() <= 2)
        return lead + QStringLiteral("The year is missing: type the date as dd/mm/yyyy, with the year after the month.");
    if (m.hasMatch()) {
        const QString y = m.captured(3);
        // A four-digit first part is read as year, month, day: "2015-02-30" gives "February 2015
        // has 28 days." "2015/8" gives day 0, so "August 2015 has 31 days."
        if (m.captured(1).size() == 4)
            return lead + calendarProblem(m.captured(1).toInt(), m.captured(2).toInt(), y.toInt());
        // Otherwise the parts are day, month, year, and a two-digit year is expanded with the
        // pivot.
        if (y.size() == 2 || y.size() == 4)
            return lead + calendarProblem(y.size() == 2 ? ExpandTwoDigitYear(y.toInt(), pivot) : y.toInt(),
                                          m.captured(2).toInt(), m.captured(1).toInt());
        return lead + QStringLiteral("The year has two or four digits: type the date as dd/mm/yyyy.");
    }
    // Six or eight digits with no separators: "31022015" is day 31, month 2, year 2015, which
    // gives "February 2015 has 28 days."
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    if (const auto p = packed.match(t); p.hasMatch()) {
        const QString y = p.captured(3);
        return lead + calendarProblem(y.size() == 2 ? ExpandTwoDigitYear(y.toInt(), pivot) : y.toInt(),
                                      p.captured(2).toInt(), p.captured(1).toInt());
    }
    return lead + QStringLiteral("Type the date as dd/mm/yyyy, for example 15/08/2015 (15/8/15 and 15082015 are read the "
                                 "same way).");
}

QString DateFormProblem()
{
    return QStringLiteral("This is not a date. Type the date as dd/mm/yyyy, for example 15/08/2015 (15/8/15 and 15082015 "
                          "are read the same way).");
}

Day DayField::value() const
{
    // Text that does not parse gives a null Day.
    return ParseTypedDay(text(), m_pivot).value_or(Day());
}

void DayField::setValue(Day day)
{
    setText(day.isNull() ? QString() : day.toString());
    // Setting a value clears any problem shown on the box.
    showProblem(QString());
}

bool DayField::isValidText() const
{
    return ParseTypedDay(text(), m_pivot).has_value();
}

void DayField::normalise()
{
    const auto day = ParseTypedDay(text(), m_pivot);
    // Valid text is rewritten from the parsed day, so every accepted spelling ends up in one form.
    if (day)
        setValue(*day);
    showProblem(day ? QString() : TypedDayProblem(text(), m_pivot));
}

void DayField::showProblem(const QString &problem)
{
    // When the problem is unchanged there is no restyle and no new tooltip, so repeated
    // normalising does not pop the tip again.
    if (problem == m_problem)
        return;
    m_problem = problem;
    // The box stays as typed, marked and explained, so the date can be put right in place.
    setToolTip(problem);
    setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffe4e1; }"));
    if (!problem.isEmpty() && isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), problem, this);
}

TypeAheadEdit::TypeAheadEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TypeAheadEdit::edited);
}

void TypeAheadEdit::keyPressEvent(QKeyEvent *event)
{
    // Records whether this key deletes, for edited() to read after the line edit emits textEdited.
    m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    QLineEdit::keyPressEvent(event);
}

void TypeAheadEdit::edited(const QString &text)
{
    if (text.isEmpty() || !m_lookUp)
        return;
    // The lookup runs on every edit. Only the completion is skipped after Backspace or Delete, so
    // a removed completed tail does not come straight back.
    const QString full = m_lookUp(text);
    if (m_deleting)
        return;
    // Typing "Mo" against "Motor Vehicles" gives "Motor Vehicles" with "tor Vehicles" selected, so
    // more typing replaces the suggestion. The typed part keeps its case.
    if (full.startsWith(text, Qt::CaseInsensitive) && full.size() > text.size()) {
        setText(text + full.mid(text.size()));
        setSelection(int(text.size()), int(full.size() - text.size()));
    }
}

MaskedEdit::MaskedEdit(QWidget *parent) : QLineEdit(parent) {}

void MaskedEdit::keepCaretInTypedPart()
{
    // A caret put beyond what was typed moves back to the first empty place, so typing
    // goes on from there instead of leaving gaps.
    const qsizetype blank = displayText().indexOf(u'_');
    // With mask "99/99/9999" and text "12/__/____", a caret clicked at 8 moves back to 3. A
    // selection is left alone.
    if (blank >= 0 && cursorPosition() > blank && !hasSelectedText())
        setCursorPosition(int(blank));
}

void MaskedEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    keepCaretInTypedPart();
}

void MaskedEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    keepCaretInTypedPart();
}

void MaskedEdit::keyPressEvent(QKeyEvent *event)
{
    // Runs before the key, so the character lands in the first blank place.
    keepCaretInTypedPart();
    QLineEdit::keyPressEvent(event);
}

QLineEdit *MakeMaskedEdit(const QString &mask, QWidget *parent)
{
    auto *edit = new MaskedEdit(parent);
    // ";_" makes the underscore the blank character, which keepCaretInTypedPart searches for.
    edit->setInputMask(mask + QStringLiteral(";_"));
    // Wide enough for the mask plus four more digits and a margin.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(mask.size() + 4, u'9')) + 16);
    return edit;
}

QString MaskedEditText(const QLineEdit *edit)
{
    const QString t = edit->text().trimmed();
    // Text with no digit, only the mask's separators such as "  /  /", counts as empty.
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ? t : QString();
}

void SetMaskedEditText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // The caret starts at the front, so typing fills the mask from its first place.
    edit->setCursorPosition(0);
}

QPlainTextEdit *MakeAddressEdit(QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    // Tab moves the focus instead of inserting a tab.
    edit->setTabChangesFocus(true);
    // Tall enough for four lines of text.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 12);
    return edit;
}

QString AddressEditText(const QPlainTextEdit *edit)
{
    // Lines are stored with CRLF; SetAddressEditText turns them back into "\n", so the text
    // round-trips.
    return edit->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void SetAddressEditText(QPlainTextEdit *edit, const QString &text)
{
    edit->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ApplyDisplayFormats(QWidget *root, const OpenFileState &state)
{
    if (!root)
        return;
    for (MoneyField *field : root->findChildren<MoneyField *>()) {
        // Tag 0 takes the money format and tag 1 the blank-zero format; any other tag is left
        // alone.
        if (field->tag() == 0)
            field->setFormat(state.MoneyFormat);
        else if (field->tag() == 1)
            field->setFormat(state.MoneyFormatBlankZero);
    }
    for (MoneyDelegate *delegate : root->findChildren<MoneyDelegate *>()) {
        if (delegate->tag() == 0)
            delegate->setFormat(state.MoneyFormat);
        else if (delegate->tag() == 1)
            delegate->setFormat(state.MoneyFormatBlankZero);
    }
    // The pivot for two-digit years comes from the file's Epoch.
    for (DayField *field : root->findChildren<DayField *>())
        field->setPivot(state.Epoch);
}

QLineEdit *MakeTextBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

MoneyField *MakeMoneyBox(QWidget *parent, const char *name)
{
    auto *m = new MoneyField(parent);
    m->setObjectName(QLatin1String(name));
    // Sized to the widest amount expected, "$000,000,000.00".
    m->setMaximumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("$000,000,000.00")) + 16);
    return m;
}

DayField *MakeDayBox(QWidget *parent, const char *name)
{
    auto *d = new DayField(parent);
    d->setObjectName(QLatin1String(name));
    d->setMaximumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return d;
}

QLabel *AddLabelledField(QBoxLayout *row, const QString &text, QWidget *field, QWidget *buddy)
{
    auto *label = new QLabel(text, field->parentWidget());
    // `buddy` lets the caption's key reach a different control than the one laid out, such as the
    // box inside a composite field.
    label->setBuddy(buddy ? buddy : field);
    row->addWidget(label);
    row->addWidget(field);
    return label;
}

ListSearchControls MakeListSearchControls(QWidget *parent)
{
    ListSearchControls c;
    c.sortBy = new QComboBox(parent);
    c.sortBy->setObjectName(QStringLiteral("cboSortBy"));
    c.searchIn = new QComboBox(parent);
    c.searchIn->setObjectName(QStringLiteral("cboSearchIn"));
    c.lookFor = new TypeAheadEdit(parent);
    c.lookFor->setObjectName(QStringLiteral("txtLookFor"));
    return c;
}

void AddListSearchControls(QBoxLayout *row, const ListSearchControls &controls, const QString &sortCaption, int spacing)
{
    row->addSpacing(spacing);
    AddLabelledField(row, sortCaption, controls.sortBy);
    row->addSpacing(spacing);
    AddLabelledField(row, QStringLiteral("Search &in:"), controls.searchIn);
    AddLabelledField(row, QStringLiteral("&Look for:"), controls.lookFor);
    // The look-for box takes the spare width of the row.
    row->setStretchFactor(controls.lookFor, 1);
    // Tab then runs sort, search and look-for in the order they are laid out.
    QWidget::setTabOrder(controls.sortBy, controls.searchIn);
    QWidget::setTabOrder(controls.searchIn, controls.lookFor);
}

QLabel *MakeParagraph(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text, so the text is shown exactly as written and never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFormLayout *MakePageForm(QWidget *parent)
{
    auto *f = new QFormLayout(parent);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    f->setHorizontalSpacing(12);
    f->setVerticalSpacing(8);
    return f;
}

QDoubleSpinBox *MakeRateBox(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    // A percentage from 0 to 100 with two decimals.
    box->setRange(0.0, 100.0);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" %"));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(110);
    return box;
}

QDoubleSpinBox *MakeDollarBox(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 99999999.99);
    box->setDecimals(2);
    box->setPrefix(QStringLiteral("$ "));
    box->setGroupSeparatorShown(true);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(150);
    return box;
}

Money SpinBoxMoney(const QDoubleSpinBox *box)
{
    // Goes through text with two decimals rather than from the double directly: 1234.5 becomes
    // "1234.50". Only cents survive, and a parse failure gives zero.
    return Money::parse(QString::number(box->value(), 'f', 2)).value_or(Money());
}

void SetSpinBoxMoney(QDoubleSpinBox *box, Money value)
{
    // The reverse path also goes through two-decimal text. Amounts outside the box's range are
    // clamped by the spin box.
    box->setValue(value.toPlain(2).toDouble());
}

} // namespace fx::ui
