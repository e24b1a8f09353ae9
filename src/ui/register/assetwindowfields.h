/*
 * Shared makers for the asset window's page files. Each one builds a single widget with its object
 * name and the size, validation or focus rule its kind needs. numberText and numberOf convert
 * between numbers and box text, and showAll shows or hides a set of widgets at once.
 */
#pragma once

// The small field makers and helpers the asset window's page files share.

#include "ui/common/fields.h"
#include "ui/register/chooserwidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <initializer_list>

namespace fx::ui::assetwindow {


inline QString numberText(double value)
{
    // Always two decimals: 12.5 becomes "12.50".
    return QString::number(value, 'f', 2);
}

inline double numberOf(const QLineEdit *edit)
{
    // Surrounding spaces are ignored; text that is not a number, such as "" or "-", reads as 0.
    return edit->text().trimmed().toDouble();
}

// A box for rates, lives and percentages: up to four digits and two decimals, a sign allowed
// so that a negative entry meets its message.
inline QLineEdit *numberEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pattern accepts, for example, "-12.5" and "1234.5678", but a fifth digit before the
    // point is refused as it is typed.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,4}(\\.\\d{0,4})?")), e));
    // Wide enough to show "0000000.00", plus 16 pixels of margin.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    return e;
}

inline MoneyField *moneyBox(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *m = new MoneyField(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(readOnly);
    m->setMaximumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("$000,000,000.00")) + 16);
    // A read-only box takes focus only on a click, so Tab passes over it.
    if (readOnly)
        m->setFocusPolicy(Qt::ClickFocus);
    return m;
}

inline QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

inline ChooserField *chooser(QWidget *parent, const char *name)
{
    auto *c = new ChooserField(parent);
    c->lineEdit()->setObjectName(QLatin1String(name));
    return c;
}

inline QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

inline void showAll(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets) {
        // Null entries are skipped, so widgets that were never built can be listed.
        if (w)
            w->setVisible(visible);
    }
}
} // namespace fx::ui::assetwindow
