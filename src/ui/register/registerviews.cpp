#include "ui/register/registerviews.h"

#include "reports/reportparameters.h"
#include "ui/common/help.h"
#include "ui/register/assetlistwindow.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"

namespace fx::ui {
namespace {

// The asset list prints the catalogue report of its view with the view's choices.
void runAssetListReport(const AssetListReport &report, bool preview)
{
    ReportParameters &p = SharedReportParameters();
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
    RunDesktopReport(report.title, preview, false, false, false);
}

} // namespace

void RegisterRegisterViews(ShellRegistry &registry)
{
    registry.addView(QStringLiteral("Asset List"), [](MainWindow &w, const QVariant &) -> QWidget * {
        if (!w.assetFile())
            return nullptr;
        auto *window = new AssetListWindow(*w.assetFile(), w.prompter());
        QObject::connect(window, &AssetListWindow::openAssetRequested, window,
                         [&w](std::int64_t assetSeq) { w.OpenView(QStringLiteral("Asset Information"), qint64(assetSeq)); });
        QObject::connect(window, &AssetListWindow::reportRequested, window, runAssetListReport);
        return window;
    });
}

} // namespace fx::ui
