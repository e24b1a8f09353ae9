#pragma once

#include <QApplication>

namespace fx::ui {

// The wait cursor for as long as the object lives (a window being built, a file opening, a
// request waiting for its answer).
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace fx::ui
