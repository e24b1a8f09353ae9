#pragma once

namespace fx::ui {

class ShellRegistry;

// File > Backup and Restore, the backup offered when a file is closed, Setup > "Check for
// program updates" and the support menu's "Check for updates".
void RegisterFileServiceViews(ShellRegistry &registry);

} // namespace fx::ui
