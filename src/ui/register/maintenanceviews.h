#pragma once

namespace fx::ui {

class ShellRegistry;

// The registers that hang off the assets: "View Service Log", "Service Log Entry", "To Do
// List", "Insurance Policy List", "Insurance Policy Entry", "Custom Lists" and "Edit Custom
// List".
void RegisterMaintenanceViews(ShellRegistry &registry);

} // namespace fx::ui
