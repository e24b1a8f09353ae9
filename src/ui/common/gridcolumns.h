#pragma once

#include <QStyledItemDelegate>

class QTableView;

namespace fx::ui {

// Whether a cell's text is an amount as the grids show one: digits with a currency sign or a
// decimal point, optionally grouped, negative or in brackets ("$42,012.75", "-12.50", "(3.00)").
bool IsAmountText(const QString &text);

// The item delegate of the program's grids: an amount is right-aligned unless the model says
// otherwise, and a selected row always shows in the selection's own text colour (a grey or
// coloured row stays readable when selected).
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// A grid column that holds plain amounts ("42012.75"), e.g. an editable charge: it shows them
// in the open file's money format and edits the plain amount. ApplyDisplayFormats gives it
// the file's format.
class MoneyDelegate : public GridItemDelegate
{
    Q_OBJECT

public:
    explicit MoneyDelegate(QObject *parent = nullptr, int tag = 0);
    int tag() const { return m_tag; }
    QString format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_tag = 0;
    QString m_format = QStringLiteral("#,0.00;-#,0.00");
};

// Gives a grid columns that fit: each at least as wide as its header, as wide as its content
// where the window allows (the widest text column gives way first and takes what is left
// over), one line per row, amounts right-aligned and readable selected rows. A width the
// user drags is remembered for the window and column and used from then on. The columns fit
// again when the rows change or the grid is resized. Safe to call more than once.
void SetUpGridColumns(QTableView *view);
// Fits the columns now (tests and screenshots; the grid otherwise fits itself).
void FitGridColumns(QTableView *view);

} // namespace fx::ui
