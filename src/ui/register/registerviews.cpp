/*
 * Registers the factories that build the register's document windows with the shell registry and
 * wires each window's signals back to the main window. Every factory returns null when no asset
 * file is open, so no window is made; otherwise it builds the window on the file and its prompter.
 * Requests to open another window go through OpenView by caption, with a QVariantMap or a bare key
 * as the argument that the target's setArgument reads. Saves and deletions refresh the windows,
 * listed by caption, that show the changed data. Report requests go to the desktop report runner,
 * and the asset list first copies its view's choices into the shared report parameters.
 */
#include "ui/register/registerviews.h"

#include "reports/reportparameters.h"
#include "store/assetfile.h"
#include "ui/common/help.h"
#include "ui/register/assetlistwindow.h"
#include "ui/register/assetwindow.h"
#include "ui/register/cardwindows.h"
#include "ui/register/groupwindows.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

#include <QMdiSubWindow>

namespace fx::ui {
namespace {

// The same string registers a view and opens it, so these constants keep the factory and every
// caller in step.
const QString kAssetInformation = QStringLiteral("Asset Information");
const QString kGroupEntry = QStringLiteral("Asset Group Entry");
const QString kCardEntry = QStringLiteral("Card File Entry");

// The open windows that show assets, read again after assets were saved or deleted.
const QStringList &AssetWindowCaptions()
{
    // Built once, on the first call, and reused by every later refresh after "Asset Information"
    // reports changed assets.
    static const QStringList captions{
        QStringLiteral("Asset List"),      QStringLiteral("Asset Reconciliation"), QStringLiteral("Low-Value Pool"),
        QStringLiteral("Asset Pools"),     QStringLiteral("Asset Inquiry"),        QStringLiteral("To Do List"),
        QStringLiteral("View Service Log"), QStringLiteral("Journal List"),        QStringLiteral("Transaction List")};
    return captions;
}

// The asset list prints the catalogue report of its view with the view's choices.
void runAssetListReport(const AssetListReport &report, bool preview)
{
    ReportParameters &p = SharedReportParameters();
    // The title picks the fields written: by group only the selected group, by card the card role
    // and the selected card, and for any other title the view's filter index, filter text and
    // order. The other shared parameters keep whatever values they already held.
    if (report.title == u"Asset List by Asset Group") {
        p.groupSeq = report.selected;
    } else if (report.title == u"Asset List by Card") {
        p.cardType = report.cardRole;
        p.cardSeq = report.selected;
    } else {
        p.assetSelection = report.filterIndex;
        p.assetSelectionText = report.filterText;
        p.assetOrder = report.orderIndex;
    }
    // The parameters are already filled from the view, so the last flag is false here, where
    // connectReports passes true so the filters are asked first.
    RunDesktopReport(report.title, preview, false, false, false);
}

// Gives the widget of the open sub-window with this caption cast to Window, or null when no such
// window is open or it holds another type.
template<typename Window>
Window *openWindow(MainWindow &w, const QString &caption)
{
    QMdiSubWindow *sub = w.findView(caption);
    return sub ? qobject_cast<Window *>(sub->widget()) : nullptr;
}

// A list window's Print and Preview run its catalogue report, asking the filters first.
void connectReports(RecordListWindow *window)
{
    QObject::connect(window, &RecordListWindow::reportRequested, window,
                     [](const QString &title, bool preview) { RunDesktopReport(title, preview, false, false, true); });
}

} // namespace

// The key goes in as qint64 so all 64 bits survive the QVariant; the page stays a plain int.
QMdiSubWindow *OpenAssetForm(MainWindow &window, std::int64_t assetKey, int page)
{
    return window.OpenView(kAssetInformation,
                           QVariantMap{{QStringLiteral("asset"), qint64(assetKey)}, {QStringLiteral("page"), page}});
}

void RegisterRegisterViews(ShellRegistry &registry)
{
    // Each lambda captures the MainWindow by reference, and every connection uses the new window
    // as its context, so it is dropped when that window is destroyed.
    registry.addView(QStringLiteral("Asset List"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new AssetListWindow(*w.assetFile(), w.prompter());
        if (!window->loaded()) {
            // Its first reading was cancelled (or failed, and said so): no window.
            delete window;
            return nullptr;
        }
        QObject::connect(window, &AssetListWindow::openAssetRequested, window,
                         [&w](std::int64_t assetSeq) { OpenAssetForm(w, assetSeq); });
        // The slot receives the report and the preview flag straight from the signal.
        QObject::connect(window, &AssetListWindow::reportRequested, window, runAssetListReport);
        return window;
    });

    registry.addView(kAssetInformation, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new AssetWindow(*w.assetFile(), w.prompter(), w.files(), w.switches().insurance,
                                       w.switches().maintenance);
        // Tells the window whether a "Service Log Entry" view is registered at all.
        window->setServiceAvailable(w.registry().hasView(QStringLiteral("Service Log Entry")));
        QObject::connect(window, &AssetWindow::assetsChanged, window, [&w] { w.refreshViews(AssetWindowCaptions()); });
        QObject::connect(window, &AssetWindow::openGroupRequested, window, [&w](std::int64_t groupKey) {
            w.OpenView(kGroupEntry, QVariantMap{{QStringLiteral("group"), qint64(groupKey)}, {QStringLiteral("new"), false}});
        });
        QObject::connect(window, &AssetWindow::serviceRequested, window,
                         [&w](std::int64_t assetSeq) { w.OpenView(QStringLiteral("Service Log Entry"), qint64(assetSeq)); });
        QObject::connect(window, &AssetWindow::serviceEntryRequested, window, [&w](std::int64_t asset, std::int64_t service) {
            w.OpenView(QStringLiteral("Service Log Entry"),
                       QVariantMap{{QStringLiteral("asset"), qint64(asset)}, {QStringLiteral("service"), qint64(service)}});
        });
        return window;
    });

    registry.addView(QStringLiteral("Asset Group List"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new GroupListWindow(*w.assetFile(), w.prompter());
        connectReports(window);
        QObject::connect(window, &GroupListWindow::editRequested, window, [&w](std::int64_t groupKey, bool isNew) {
            w.OpenView(kGroupEntry, QVariantMap{{QStringLiteral("group"), qint64(groupKey)}, {QStringLiteral("new"), isNew}});
        });
        return window;
    });

    registry.addView(kGroupEntry, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new GroupEntryWindow(*w.assetFile(), w.prompter());
        QObject::connect(window, &GroupEntryWindow::saved, window, [&w](std::int64_t groupKey, bool renamed) {
            // A renamed group also reads "Asset List" again; any other save refreshes only the
            // group list.
            w.refreshViews(renamed ? QStringList{QStringLiteral("Asset Group List"), QStringLiteral("Asset List")}
                                   : QStringList{QStringLiteral("Asset Group List")});
            // An editable asset of the group takes its settings again.
            if (AssetWindow *asset = openWindow<AssetWindow>(w, kAssetInformation))
                asset->groupSettingsChanged(groupKey);
        });
        return window;
    });

    registry.addView(QStringLiteral("View Card File"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new CardListWindow(*w.assetFile(), w.prompter());
        connectReports(window);
        QObject::connect(window, &CardListWindow::editRequested, window,
                         [&w](std::int64_t cardKey, bool isNew, int cardType) {
                             // The key, the new flag and the card type travel in one map to the
                             // entry window.
                             w.OpenView(kCardEntry, QVariantMap{{QStringLiteral("card"), qint64(cardKey)},
                                                                {QStringLiteral("new"), isNew},
                                                                {QStringLiteral("type"), cardType}});
                         });
        return window;
    });

    registry.addView(kCardEntry, [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new CardEntryWindow(*w.assetFile(), w.prompter());
        QObject::connect(window, &CardEntryWindow::saved, window, [&w](std::int64_t, bool renamed) {
            w.refreshViews(renamed ? QStringList{QStringLiteral("View Card File"), QStringLiteral("Asset List")}
                                   : QStringList{QStringLiteral("View Card File")});
        });
        QObject::connect(window, &CardEntryWindow::identifiersRequested, window,
                         [&w] { w.OpenView(QStringLiteral("Identifiers")); });
        return window;
    });

    registry.addView(QStringLiteral("Identifiers"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        // This window has no signals to wire.
        return new IdentifiersWindow(*w.assetFile(), w.prompter());
    });
}

} // namespace fx::ui
