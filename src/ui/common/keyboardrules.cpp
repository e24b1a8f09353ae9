#include "ui/common/keyboardrules.h"

#include "ui/common/accesskeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace fx::ui {
namespace {

const char *const kFocusRuleSet = "fxKeepFocusOnPage";

bool shown(const QWidget *w)
{
    return w->isVisible() && w->isEnabled();
}

// The letter of an Alt shortcut, or a null character.
QChar letterOf(const QKeySequence &key)
{
    if (key.count() != 1)
        return {};
    const QKeyCombination k = key[0];
    if (k.keyboardModifiers() != Qt::AltModifier)
        return {};
    const int code = int(k.key());
    if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9))
        return QChar(code);
    return {};
}

// Does in `window` what its control with the access key would do; false when none has it.
bool actInWindow(QWidget *window, QChar key)
{
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!shown(bar))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i) && bar->isTabEnabled(i) && AccessKeyOf(bar->tabText(i)) == key) {
                bar->setCurrentIndex(i);
                return true;
            }
        }
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (buddy && shown(label) && shown(buddy) && AccessKeyOf(label->text()) == key) {
            buddy->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (shown(button) && !qobject_cast<QTabBar *>(button->parentWidget()) && AccessKeyOf(button->text()) == key) {
            if (button->focusPolicy() != Qt::NoFocus)
                button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (shown(box) && box->isCheckable() && AccessKeyOf(box->title()) == key) {
            box->setFocus(Qt::ShortcutFocusReason);
            box->setChecked(!box->isChecked());
            return true;
        }
    }
    return false;
}

} // namespace

bool RouteMenuBarKeyToDocument(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    auto *bar = qobject_cast<QMenuBar *>(watched);
    if (!bar)
        return false;
    const QChar key = letterOf(static_cast<QShortcutEvent *>(event)->key());
    if (key.isNull())
        return false;
    QWidget *main = bar->window();
    auto *area = main ? main->findChild<QMdiArea *>() : nullptr;
    QMdiSubWindow *active = area ? area->activeSubWindow() : nullptr;
    if (!active || !active->widget() || !active->isVisible())
        return false;
    return actInWindow(active->widget(), key);
}

QWidget *FirstFieldOf(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(page) && w->isEnabled())
            return w;
    }
    return nullptr;
}

void KeepFocusOnSwitchedPage(QTabWidget *tabs)
{
    if (!tabs || tabs->property(kFocusRuleSet).toBool())
        return;
    tabs->setProperty(kFocusRuleSet, true);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs](int) {
        // Once the switch has settled (the window's own handler may move the focus, or put the
        // old page back).
        QTimer::singleShot(0, tabs, [tabs] {
            QWidget *page = tabs->currentWidget();
            QWidget *focus = QApplication::focusWidget();
            if (!page || !tabs->isVisible() || (focus && (page->isAncestorOf(focus) || focus == tabs->tabBar())))
                return;
            // The focus elsewhere in this window (a button, a field of the page left) or nowhere
            // moves onto the page; the focus in another window, or in another document window
            // of the same main window, stays there.
            QWidget *owner = tabs->window();
            for (QWidget *w = tabs->parentWidget(); w; w = w->parentWidget()) {
                if (qobject_cast<QMdiSubWindow *>(w)) {
                    owner = w;
                    break;
                }
            }
            if (focus && !owner->isAncestorOf(focus))
                return;
            if (QWidget *first = FirstFieldOf(page))
                first->setFocus(Qt::TabFocusReason);
        });
    });
}

} // namespace fx::ui
