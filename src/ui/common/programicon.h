#pragma once

#include <QIcon>

namespace fx::ui {

// The program's window icon, drawn in code so it needs no image plug-in.
QIcon ProgramIcon();

} // namespace fx::ui
