#include "ui/common/documentview.h"

#include <QMdiSubWindow>

namespace fx::ui {

void DocumentView::closeView()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace fx::ui
