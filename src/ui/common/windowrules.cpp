/*
 * Applies the shared window rules. ApplyWindowRules walks a widget tree, fixing access keys,
 * setting up each grid's columns and each tab widget's focus handling. An application-wide event
 * filter runs it on each top-level or MDI sub-window at its first Show, and a dynamic property
 * marks the widget so the rules are applied only once.
 */
#include "ui/common/windowrules.h"

#include "ui/common/accesskeys.h"
#include "ui/common/gridcolumns.h"
#include "ui/common/keyboardrules.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

namespace fx::ui {
namespace {

const char *const kRulesApplied = "fxWindowRulesApplied";

class WindowRulesFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Menu-bar key routing is checked first for every event, and an event it consumes goes no
        // further.
        if (RouteMenuBarKeyToDocument(watched, event))
            return true;
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if ((widget->isWindow() || qobject_cast<QMdiSubWindow *>(widget)) && !widget->property(kRulesApplied).toBool()) {
                widget->setProperty(kRulesApplied, true);
                ApplyWindowRules(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ApplyWindowRules(QWidget *root)
{
    if (!root)
        return;
    FixAccessKeys(root);
    for (QTableView *grid : root->findChildren<QTableView *>())
        SetUpGridColumns(grid);
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>())
        KeepFocusOnSwitchedPage(tabs);
}

void InstallWindowRules()
{
    // The static pointer turns a second call into a no-op; without a QApplication nothing is
    // installed.
    static WindowRulesFilter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new WindowRulesFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace fx::ui
