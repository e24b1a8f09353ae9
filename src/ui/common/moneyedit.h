#pragma once

#include "store/money.h"

#include <QLineEdit>

#include <optional>

namespace fx::ui {

// An entry field for an amount of money: digits with up to four decimals, no sign unless
// negatives are allowed. Shown with two decimals.
class MoneyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MoneyEdit(QWidget *parent = nullptr, bool allowNegative = false);

    // Nothing when the text is not an amount; an empty field is 0.
    std::optional<Money> value() const;
    void setValue(Money amount);
};

} // namespace fx::ui
