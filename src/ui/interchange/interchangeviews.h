#pragma once

namespace fx::ui {

class ShellRegistry;

// The Import Data commands, the conversion import, scan upload and reconciliation, and the
// barcode label windows.
void RegisterInterchangeViews(ShellRegistry &registry);

} // namespace fx::ui
