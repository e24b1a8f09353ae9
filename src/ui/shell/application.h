#pragma once

#include <QStringList>

namespace fx::ui {

// The desktop program from its command line to the end: switches and settings, the main
// window, the file named on the command line or the welcome choices, then the event loop.
// Returns the process exit status.
int RunDesktopProgram(const QStringList &arguments);

} // namespace fx::ui
