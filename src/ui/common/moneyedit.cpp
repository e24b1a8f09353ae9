/*
 * A line edit that limits typing with a regular-expression validator and converts between its text
 * and Money.
 */
#include "ui/common/moneyedit.h"

#include <QRegularExpressionValidator>

namespace fx::ui {

MoneyEdit::MoneyEdit(QWidget *parent, bool allowNegative) : QLineEdit(parent)
{
    // Allows up to 14 integer digits and 4 decimals; partial text such as "12." or "-" is
    // accepted.
    const QString pattern = allowNegative ? QStringLiteral("-?\\d{0,14}(\\.\\d{0,4})?") : QStringLiteral("\\d{0,14}(\\.\\d{0,4})?");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(Money());
}

std::optional<Money> MoneyEdit::value() const
{
    const QString t = text().trimmed();
    // Blank text counts as zero, not as invalid.
    if (t.isEmpty())
        return Money();
    return Money::parse(t);
}

void MoneyEdit::setValue(Money amount)
{
    setText(amount.toPlain(2));
}

} // namespace fx::ui
