/*
 * Fills the shared report parameters through the caller's callback when one is given, then runs
 * the named desktop report.
 */
#include "ui/ledger/ledgerreports.h"

#include "reports/reportparameters.h"
#include "ui/reports/reportsdesktop.h"

namespace fx::ui {

void RunLedgerReport(const QString &title, bool preview, const std::function<void(ReportParameters &)> &answers)
{
    if (answers)
        answers(SharedReportParameters());
    RunDesktopReport(title, preview, false, false, false);
}

} // namespace fx::ui
