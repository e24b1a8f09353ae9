#include "ui/common/accesskeys.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace fx::ui {
namespace {

QString withoutAccessKey(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// The first control in a layout item that takes the focus.
QWidget *focusableIn(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (QWidget *w = item->widget()) {
        if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel *>(w))
            return w;
        if (QLayout *inner = w->layout())
            for (int i = 0; i < inner->count(); ++i)
                if (QWidget *found = focusableIn(inner->itemAt(i)))
                    return found;
        return nullptr;
    }
    if (QLayout *layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *found = focusableIn(layout->itemAt(i)))
                return found;
    }
    return nullptr;
}

QLayout *layoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

// The control a caption stands for: its form row's field, the next cell of its grid row, or
// the next control after it in its row.
QWidget *fieldBeside(QLabel *label)
{
    QWidget *parent = label->parentWidget();
    QLayout *layout = parent ? layoutHolding(parent->layout(), label) : nullptr;
    if (!layout)
        return nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(label, &row, &role);
        if (row >= 0 && role == QFormLayout::LabelRole)
            return focusableIn(form->itemAt(row, QFormLayout::FieldRole));
        return nullptr;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        for (int c = column + columnSpan; c < grid->columnCount(); ++c)
            if (QWidget *found = focusableIn(grid->itemAtPosition(row, c)))
                return found;
        return nullptr;
    }
    for (int i = layout->indexOf(label) + 1; i < layout->count(); ++i)
        if (QWidget *found = focusableIn(layout->itemAt(i)))
            return found;
    return nullptr;
}

// A caption rather than a label that shows a value (whose "&" may be part of a name): the
// label of a form row, or a text ending in a colon.
bool isCaption(const QLabel *label)
{
    if (label->text().trimmed().endsWith(u':'))
        return true;
    QWidget *parent = label->parentWidget();
    QLayout *layout = parent ? layoutHolding(parent->layout(), const_cast<QLabel *>(label)) : nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(const_cast<QLabel *>(label), &row, &role);
        return row >= 0 && role == QFormLayout::LabelRole;
    }
    return false;
}

} // namespace

QChar AccessKeyOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber())
            return text[i + 1].toUpper();
    }
    return {};
}

bool IsCaptionWithLiteralAccessKey(const QLabel *label)
{
    if (label->buddy() || AccessKeyOf(label->text()).isNull() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return false;
    return isCaption(label);
}

void FixAccessKeys(QWidget *root)
{
    if (!root)
        return;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // A caption's key gives the focus only to a buddy that takes it: a composite field (a
        // box with its chooser button) passes the focus on to its box, so the caption points
        // there.
        if (QWidget *buddy = label->buddy(); buddy && buddy->focusPolicy() == Qt::NoFocus && buddy->focusProxy()) {
            QWidget *target = buddy;
            while (target->focusProxy())
                target = target->focusProxy();
            label->setBuddy(target);
        }
        if (!IsCaptionWithLiteralAccessKey(label))
            continue;
        if (QWidget *field = fieldBeside(label))
            label->setBuddy(field);
        else
            label->setText(withoutAccessKey(label->text()));
    }
}

} // namespace fx::ui
