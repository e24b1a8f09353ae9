#pragma once

#include <cstdint>

class QMdiSubWindow;

namespace fx::ui {

class MainWindow;
class ShellRegistry;

// The register's document windows: "Asset List", "Asset Information", "Asset Group List",
// "Asset Group Entry", "View Card File", "Card File Entry" and "Identifiers".
void RegisterRegisterViews(ShellRegistry &registry);

// OpenAssetForm: brings up "Asset Information" on an asset (0 for a new one) at a page (0
// "Asset Profile", 1 "Acquisition && Depreciation", 2 "Asset Details", 3 "Service Details").
// The asset already shown is only brought forward.
QMdiSubWindow *OpenAssetForm(MainWindow &window, std::int64_t assetKey, int page = 0);

} // namespace fx::ui
