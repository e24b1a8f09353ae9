#pragma once

namespace fx::ui {

class ShellRegistry;

// The end-of-year wizard behind the main window's "Start New Year" command.
void RegisterYearEndViews(ShellRegistry &registry);

} // namespace fx::ui
