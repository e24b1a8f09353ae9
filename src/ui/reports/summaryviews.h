#pragma once

namespace fx::ui {

class ShellRegistry;

// The two read-only summaries of the register: "Graphs" and "Asset Inquiry".
void RegisterSummaryViews(ShellRegistry &registry);

} // namespace fx::ui
