#include "ui/ledger/ledgerviews.h"

#include "ui/common/help.h"
#include "ui/ledger/accountlistwindow.h"
#include "ui/ledger/pendingbalancingview.h"
#include "ui/ledger/taxlistwindow.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

namespace fx::ui {
namespace {

// Joins a list window to the main window: Help opens the user guide, Print and Preview run
// the window's catalogue report.
template<typename Window>
QWidget *makeListWindow(MainWindow &main, HelpTopic topic)
{
    auto *window = new Window(*main.assetFile(), main.prompter());
    QObject::connect(window, &RecordListWindow::helpRequested, window,
                     [&main, topic](const QString &) { OpenHelp(main.prompter(), topic); });
    QObject::connect(window, &RecordListWindow::reportRequested, window,
                     [](const QString &title, bool preview) { RunDesktopReport(title, preview, false, false, true); });
    return window;
}

} // namespace

void RegisterLedgerViews(ShellRegistry &registry)
{
    registry.addView(QStringLiteral("Account List"),
                     [](MainWindow &w, const QVariant &) { return makeListWindow<AccountListWindow>(w, HelpTopic::AccountList); });
    registry.addView(QStringLiteral("Tax Code List"),
                     [](MainWindow &w, const QVariant &) { return makeListWindow<TaxListWindow>(w, HelpTopic::TaxCodes); });
    registry.addView(QStringLiteral("Pending Balancing Charges"), [](MainWindow &w, const QVariant &) {
        auto *view = new PendingBalancingChargesView(*w.assetFile(), w.prompter());
        QObject::connect(view, &PendingBalancingChargesView::helpRequested, view,
                         [&w] { OpenHelp(w.prompter(), HelpTopic::PendingBalancingCharges); });
        // Settling writes transactions and journal lines that other windows show.
        QObject::connect(view, &PendingBalancingChargesView::settled, view, [&w] { w.refreshViews(); });
        return view;
    });
}

} // namespace fx::ui
