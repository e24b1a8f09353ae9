#pragma once

namespace fx::ui {

class ShellRegistry;

// The register's document windows: the "Asset List" and the windows it opens.
void RegisterRegisterViews(ShellRegistry &registry);

} // namespace fx::ui
