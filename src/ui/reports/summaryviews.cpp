/*
 * Registers two views on the shell; each needs an open file and makes no window without one.
 */
#include "ui/reports/summaryviews.h"

#include "ui/register/registerviews.h"
#include "ui/reports/graphswindow.h"
#include "ui/reports/inquirywindow.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

namespace fx::ui {

void RegisterSummaryViews(ShellRegistry &registry)
{
    registry.addView(QStringLiteral("Graphs"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        return new GraphsWindow(*w.assetFile(), w.prompter(), w.files());
    });
    registry.addView(QStringLiteral("Asset Inquiry"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new AssetInquiryWindow(*w.assetFile(), w.prompter());
        // The window is the connection's context, so the link goes away with it. An asset request
        // opens that asset's form in the main window, which is captured by reference.
        QObject::connect(window, &AssetInquiryWindow::openAssetRequested, window,
                         [&w](std::int64_t asset) { OpenAssetForm(w, asset, 0); });
        return window;
    });
}

} // namespace fx::ui
