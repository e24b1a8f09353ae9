#pragma once

// The keyboard and layout rules every window keeps, as checks that list what breaks them:
// access keys (no two alike in a window, none taken from the menu bar, each reaching a field
// or button), the tab order (top to bottom, left to right within each group of fields),
// captions shown whole, and the focus kept on the page after a tab is switched by its key.
#include "ui/common/accesskeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace fx::test {

using ui::AccessKeyOf;

// The access keys of the menu bar's menus that are shown.
inline QSet<QChar> MenuBarKeys(QMenuBar *bar)
{
    QSet<QChar> keys;
    if (!bar)
        return keys;
    for (QAction *a : bar->actions()) {
        if (a->isVisible() && !AccessKeyOf(a->text()).isNull())
            keys << AccessKeyOf(a->text());
    }
    return keys;
}

// Shown as the user sees the window now: the widget and every parent up to the window shown.
inline bool ShownIn(const QWidget *w, const QWidget *window)
{
    return w->isVisibleTo(window) && w->isEnabled();
}

// What is wrong with the access keys of a window as it shows now.
inline QStringList AccessKeyFaults(QWidget *window, const QSet<QChar> &menuBar)
{
    QStringList faults;
    QHash<QChar, QStringList> owners;
    const auto take = [&](const QString &text) {
        const QChar key = AccessKeyOf(text);
        if (key.isNull())
            return;
        owners[key] << QString(text).remove(u'&');
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!ShownIn(label, window) || AccessKeyOf(label->text()).isNull() || label->textFormat() == Qt::RichText)
            continue;
        QWidget *buddy = label->buddy();
        if (!buddy || !ShownIn(buddy, window) || buddy->focusPolicy() == Qt::NoFocus)
            faults << QStringLiteral("Alt+%1 reaches no field: %2").arg(AccessKeyOf(label->text())).arg(label->text());
        take(label->text());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (ShownIn(button, window) && !qobject_cast<QTabBar *>(button->parentWidget()))
            take(button->text());
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (ShownIn(box, window) && box->isCheckable())
            take(box->title());
    }
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!ShownIn(bar, window))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i) && bar->isTabEnabled(i))
                take(bar->tabText(i));
        }
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1)
            faults << QStringLiteral("Alt+%1 twice: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
        if (menuBar.contains(it.key()))
            faults << QStringLiteral("Alt+%1 is the menu bar's: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
    }
    return faults;
}

// Where the tab order goes against the reading order: from one field to another of the same
// group, the next must not lie on an earlier line (unless it starts the next column to the
// right), nor to the left on the same line.
inline QStringList TabOrderFaults(QWidget *window)
{
    QStringList faults;
    QList<QWidget *> chain;
    QWidget *w = window;
    for (int guard = 0; guard < 2000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == window)
            break;
        if (w->window() == window->window() && window->isAncestorOf(w) && ShownIn(w, window) &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            chain << w;
    }
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget *a = chain[i];
        QWidget *b = chain[i + 1];
        if (a->parentWidget() != b->parentWidget())
            continue;
        const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
        // Up to the top of the next column (a form in two columns) reads on; up in the same
        // column, or left on the same line, goes back.
        const bool sameLine = rb.top() < ra.bottom() && ra.top() < rb.bottom();
        const bool nextColumn = rb.left() >= ra.right();
        const bool backwards = sameLine ? rb.left() < ra.left() : rb.top() < ra.top() && !nextColumn;
        if (backwards)
            faults << QStringLiteral("Tab goes back from %1 to %2").arg(a->objectName(), b->objectName());
    }
    return faults;
}

// Captions and buttons narrower than their text.
inline QStringList ClippedCaptions(QWidget *window)
{
    QStringList faults;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            continue;
        if (label->wordWrap()) {
            // A wrapping caption needs the height of its lines at its width, and its longest word.
            if (label->height() + 1 < label->heightForWidth(label->width()) ||
                label->width() + 1 < label->minimumSizeHint().width())
                faults << QStringLiteral("caption clipped: %1").arg(label->text());
            continue;
        }
        if (label->width() + 1 < label->minimumSizeHint().width())
            faults << QStringLiteral("caption clipped: %1").arg(label->text());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty() || qobject_cast<QTabBar *>(button->parentWidget()))
            continue;
        if (button->width() + 1 < button->minimumSizeHint().width())
            faults << QStringLiteral("button clipped: %1").arg(QString(button->text()).remove(u'&'));
    }
    return faults;
}

// Switches every tab of the window's page sets by its access key, from a field of the page
// shown: the focus must land on the new page, where typing goes.
inline QStringList TabSwitchFaults(QWidget *window)
{
    QStringList faults;
    QApplication::setActiveWindow(window->window());
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!ShownIn(tabs, window))
            continue;
        const int start = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            const QChar key = AccessKeyOf(tabs->tabText(i));
            if (i == tabs->currentIndex() || key.isNull() || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            // From a button below the pages, as after Tab past the page's last field.
            QAbstractButton *below = nullptr;
            for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
                if (ShownIn(b, window) && !tabs->isAncestorOf(b) && (b->focusPolicy() & Qt::TabFocus))
                    below = b;
            }
            if (below)
                below->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window, key.toLower().toLatin1(), Qt::AltModifier);
            QCoreApplication::processEvents();
            if (tabs->currentIndex() != i)
                continue; // the key went elsewhere: the access key checks report that
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !tabs->currentWidget()->isAncestorOf(focus))
                faults << QStringLiteral("focus off the page after Alt+%1 (%2): %3")
                              .arg(key)
                              .arg(QString(tabs->tabText(i)).remove(u'&'), focus ? focus->objectName() : QStringLiteral("none"));
        }
        tabs->setCurrentIndex(start);
    }
    return faults;
}

} // namespace fx::test
