/*
 * Registers the ledger's depreciation action and its document views with the shell registry; each
 * view is a factory that takes the main window and ignores its second argument. Most factories
 * return null when no asset file is open. Each factory wires the new window's signals back to the
 * main window: help and report requests go to the help and desktop-report services, postings and
 * settlements refresh every view, and pool row edits open the asset form. Each window is also the
 * context of its own connections, so they end when it is destroyed.
 */
#include "ui/ledger/ledgerviews.h"

#include "shell/commands.h"
#include "ui/common/help.h"
#include "ui/ledger/depreciatedialog.h"
#include "ui/ledger/accountlistwindow.h"
#include "ui/ledger/pendingbalancingview.h"
#include "ui/ledger/taxlistwindow.h"
#include "ui/ledger/journalwindows.h"
#include "ui/ledger/poolwindows.h"
#include "ui/ledger/transactionlistwindow.h"
#include "ui/ledger/transactionwindow.h"
#include "ui/register/registerviews.h"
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
    // Window must be constructible from the file and the prompter and must carry
    // RecordListWindow's help and report signals, because both are connected below.
    auto *window = new Window(*main.assetFile(), main.prompter());
    // The main window is captured by reference; using the list window as context disconnects the
    // lambda when that window goes away.
    QObject::connect(window, &RecordListWindow::helpRequested, window,
                     [&main, topic](const QString &) { OpenHelp(main.prompter(), topic); });
    // The title comes from the window, so the window alone decides which catalogue report runs.
    QObject::connect(window, &RecordListWindow::reportRequested, window,
                     [](const QString &title, bool preview) { RunDesktopReport(title, preview, false, false, true); });
    return window;
}

// lowValueOnly selects the low-value variant of the pool list; with no open file there is nothing
// to list and null is returned.
QWidget *makePoolList(MainWindow &w, bool lowValueOnly)
{
    if (!w.assetFile())
        return nullptr;
    auto *window = new PoolListWindow(*w.assetFile(), w.prompter(), lowValueOnly);
    // A row edit in the pool list arrives as the asset's sequence number and opens that asset's
    // form in the main window.
    QObject::connect(window, &PoolListWindow::openAssetRequested, window,
                     [&w](std::int64_t assetSeq) { OpenAssetForm(w, assetSeq); });
    QObject::connect(window, &PoolListWindow::reportRequested, window,
                     [](const QString &title, bool preview) { RunDesktopReport(title, preview, false, false, true); });
    return window;
}

QWidget *makePoolInformation(MainWindow &w, bool lowValueOnly)
{
    if (!w.assetFile())
        return nullptr;
    return new PoolInformationWindow(*w.assetFile(), w.prompter(), lowValueOnly);
}

} // namespace

void RegisterLedgerViews(ShellRegistry &registry)
{
    // An action rather than a view: it runs the depreciation step directly against the main
    // window.
    registry.addAction(cmd::ToolsDepreciate, [](MainWindow &w) { RunDepreciateTo(w); });
    registry.addView(QStringLiteral("Account List"),
                     [](MainWindow &w, const QVariant &) { return makeListWindow<AccountListWindow>(w, HelpTopic::AccountList); });
    registry.addView(QStringLiteral("Tax Code List"),
                     [](MainWindow &w, const QVariant &) { return makeListWindow<TaxListWindow>(w, HelpTopic::TaxCodes); });
    // The explicit return type is needed because the lambda returns both nullptr and a
    // TransactionWindow pointer.
    registry.addView(QStringLiteral("Asset Transaction"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new TransactionWindow(*w.assetFile(), w.prompter());
        // A posting changes the asset, its journal and the lists that show them.
        QObject::connect(window, &TransactionWindow::posted, window, [&w] { w.refreshViews(); });
        return window;
    });
    registry.addView(QStringLiteral("Journal List"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        return new JournalListWindow(*w.assetFile(), w.prompter());
    });
    registry.addView(QStringLiteral("Transaction List"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        // The callback lets the transaction list ask, each time it needs to, whether an "Asset
        // Information" view is currently open in the main window.
        auto *window = new TransactionListWindow(*w.assetFile(), w.prompter(),
                                                 [&w] { return w.findView(QStringLiteral("Asset Information")) != nullptr; });
        // Changes made from the transaction list reach the other open windows through a full
        // refresh.
        QObject::connect(window, &TransactionListWindow::transactionsChanged, window, [&w] { w.refreshViews(); });
        return window;
    });
    // The same factory serves both pool lists; only the lowValueOnly flag differs.
    registry.addView(QStringLiteral("Asset Pools"), [](MainWindow &w, const QVariant &) { return makePoolList(w, false); });
    registry.addView(QStringLiteral("Low-Value Pool"), [](MainWindow &w, const QVariant &) { return makePoolList(w, true); });
    registry.addView(QStringLiteral("Pool Information"),
                     [](MainWindow &w, const QVariant &) { return makePoolInformation(w, false); });
    registry.addView(QStringLiteral("Low-Value Pool Information"),
                     [](MainWindow &w, const QVariant &) { return makePoolInformation(w, true); });
    // With no explicit return type, this lambda returns a PendingBalancingChargesView pointer.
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
