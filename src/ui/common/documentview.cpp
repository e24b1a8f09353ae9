/*
 * A view that sits in an MDI subwindow closes that subwindow, and any other view closes itself.
 * HandleEntryKeys turns Escape into that close and Enter into a click on OK.
 */
#include "ui/common/documentview.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace fx::ui {

void DocumentView::closeView()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

bool HandleEntryKeys(QKeyEvent *event, DocumentView &view, QAbstractButton *ok)
{
    // Only unmodified keys count. The keypad modifier is allowed so that the keypad's Enter also
    // presses OK.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_Escape) {
        view.closeView();
        return true;
    }
    // With no OK button, or a disabled one, Enter is not consumed and false lets the widget handle
    // it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ok && ok->isEnabled()) {
        ok->click();
        return true;
    }
    return false;
}

} // namespace fx::ui
