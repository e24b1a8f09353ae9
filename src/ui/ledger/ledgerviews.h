#pragma once

namespace fx::ui {

class ShellRegistry;

// The ledger's document windows: "Account List" and "Tax Code List".
void RegisterLedgerViews(ShellRegistry &registry);

} // namespace fx::ui
