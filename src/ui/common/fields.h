#pragma once

#include "store/day.h"
#include "store/money.h"
#include "store/openfilestate.h" // ParseTypedDay

#include <QLineEdit>

#include <functional>
#include <optional>

class QBoxLayout;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;

namespace fx {
struct OpenFileState;
}

namespace fx::ui {

// An amount box: shows its value with its display format and renders again when the format
// changes; while it has the focus it shows the plain amount for editing. Its tag says which
// of the open file's formats it takes: 0 the money format, 1 the blank-zero money format, any
// other tag keeps its own format. Only amounts can be typed (digits, one point, up to four
// decimals; a sign only where negatives are allowed). A minus typed where negatives are not
// allowed is refused with a note saying so (problem()), never dropped without a word.
class MoneyField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MoneyField(QWidget *parent = nullptr, int tag = 0, bool allowNegative = false);

    Money value() const { return m_value; }
    // The amount as the box shows it now, typed but not yet committed included: nothing when
    // the text is not an amount; an empty box is 0.
    std::optional<Money> typedValue() const;
    void setValue(Money value);
    int tag() const { return m_tag; }
    QString format() const { return m_format; }
    void setFormat(const QString &format);
    bool allowsNegative() const { return m_allowNegative; }
    // Why the last key was refused; empty once an amount is typed again.
    QString problem() const { return m_problem; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void commitText();
    void render();
    Money m_value;
    bool m_editing = false;
    int m_tag = 0;
    bool m_allowNegative = false;
    QString m_problem;
    QString m_format = QStringLiteral("#,0.00;-#,0.00");
};

// The program's date box: it takes a date as people type it (see ParseTypedDay) and shows it
// as dd/mm/yyyy once the box is left. A two-digit year is read with the open file's pivot
// year: above the pivot it is 19xx, otherwise 20xx. Text that is no date stays as typed,
// marked, with a note saying what form is expected (problem()).
class DayField : public QLineEdit
{
    Q_OBJECT

public:
    explicit DayField(QWidget *parent = nullptr);

    // The date typed; a null date when the box is empty or holds no date.
    Day value() const;
    void setValue(Day day);
    // Whether the box is empty or holds a date.
    bool isValidText() const;
    QString problem() const { return m_problem; }
    int pivot() const { return m_pivot; }
    void setPivot(int pivot) { m_pivot = pivot; }

private:
    void normalise();
    void showProblem(const QString &problem);
    int m_pivot = 0;
    QString m_problem;
};

// A text box that completes what is typed: after every key but Backspace and Delete it asks
// its look-up for the full text of the first entry that starts with the typed text, and shows
// that text with the part not typed selected. The look-up may act on what it found (move a
// list to it); it returns an empty text when nothing starts so.
class TypeAheadEdit : public QLineEdit
{
    Q_OBJECT

public:
    using LookUp = std::function<QString(const QString &typed)>;

    explicit TypeAheadEdit(QWidget *parent = nullptr);
    void setLookUp(LookUp lookUp) { m_lookUp = std::move(lookUp); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void edited(const QString &text);

    LookUp m_lookUp;
    bool m_deleting = false;
};

// What a date box says about text that is no date.
QString DateFormProblem();
// What is wrong with a typed text that is no date, said so the user can put it right ("February
// 2025 has 28 days.", "The year is missing."); empty when the text is a date or empty.
QString TypedDayProblem(const QString &text, int pivot);
// What an amount box that takes no negatives says when a minus is typed.
QString NegativeAmountProblem();

// A box with an input mask whose caret never rests beyond what was typed: a click or a key
// there moves it to the first empty place, so typing works wherever the caret was put.
class MaskedEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedEdit(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keepCaretInTypedPart();
};

// A text box with an input mask of 9s and separators ("99 999 999 999"), sized to the mask.
QLineEdit *MakeMaskedEdit(const QString &mask, QWidget *parent);
// Its text, or empty when no digit was typed.
QString MaskedEditText(const QLineEdit *edit);
// Fills it and puts the cursor at its first position, where typing starts.
void SetMaskedEditText(QLineEdit *edit, const QString &text);

// A multi-line box for an address: four lines high, Tab moves on. Its text is kept in the file
// with lines ending in CR LF.
QPlainTextEdit *MakeAddressEdit(QWidget *parent);
QString AddressEditText(const QPlainTextEdit *edit);
void SetAddressEditText(QPlainTextEdit *edit, const QString &text);

// Boxes of the entry windows, named for their tests: a text box of a maximum length, an amount
// box and a date box sized to their content.
QLineEdit *MakeTextBox(QWidget *parent, const char *name, int maxLength);
MoneyField *MakeMoneyBox(QWidget *parent, const char *name);
DayField *MakeDayBox(QWidget *parent, const char *name);

// Adds a caption and its field at the end of a row; the caption's mnemonic moves the focus to
// `buddy` (the field itself when none is given).
QLabel *AddLabelledField(QBoxLayout *row, const QString &text, QWidget *field, QWidget *buddy = nullptr);

// The search row of the list windows, named for their tests: "Sort by" and "Search in" lists
// and a "Look for" box that finds as the user types.
struct ListSearchControls
{
    QComboBox *sortBy = nullptr;
    QComboBox *searchIn = nullptr;
    TypeAheadEdit *lookFor = nullptr;
};
ListSearchControls MakeListSearchControls(QWidget *parent);
// Adds the search row at the end of `row` after a gap of `spacing`, with the sort caption the
// window's other mnemonics leave free; the look-for box takes the rest of the row, and Tab goes
// from the sort list to the look-for box in that order.
void AddListSearchControls(QBoxLayout *row, const ListSearchControls &controls, const QString &sortCaption, int spacing);

// Gives every amount box under `root` its money format and every date box its pivot year.
void ApplyDisplayFormats(QWidget *root, const OpenFileState &state);

// The pieces of the assistants' pages: a wrapped paragraph of plain text, a form with its
// labels on the right, a percentage box (0 to 100, two decimals), a dollar amount box and the
// amount such a box holds.
QLabel *MakeParagraph(const QString &text, QWidget *parent);
QFormLayout *MakePageForm(QWidget *parent = nullptr);
QDoubleSpinBox *MakeRateBox(QWidget *parent);
QDoubleSpinBox *MakeDollarBox(QWidget *parent);
Money SpinBoxMoney(const QDoubleSpinBox *box);
void SetSpinBoxMoney(QDoubleSpinBox *box, Money value);

} // namespace fx::ui
