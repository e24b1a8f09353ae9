#pragma once

namespace fx::ui {

class ShellRegistry;

// Joins the reports to the main window: the catalogue loaded at start, the Reports menu and
// the "Reports" list, the answers reset for each file opened, the session report at close.
void RegisterReportViews(ShellRegistry &registry);

} // namespace fx::ui
