#pragma once

#include <QString>

#include <functional>

namespace fx {
struct ReportParameters;
}

namespace fx::ui {

// Print (or Preview) of a ledger window: the window's choices become the report's answers,
// then the catalogue report runs without asking its prompts again.
void RunLedgerReport(const QString &title, bool preview, const std::function<void(ReportParameters &)> &answers);

} // namespace fx::ui
