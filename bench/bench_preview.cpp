// Times the preview of one report on a company file, offscreen: the report's run, the first
// page on screen, the longest the window went without answering while its pages were counted,
// the end of the count, the last page, and the peak memory. With --whole it also times the
// layout measured whole before any page, as printing does.
//
//   bench_preview FILE [TITLE] [--whole]
#include "fileservices/opencompanyfile.h"
#include "reports/renderer.h"
#include "reports/reportbody.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "reports/reportrunner.h"
#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/reports/reportpreviewwindow.h"

#include "procfigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace fx;
using fx::ui::ReportPreviewWindow;

namespace {

class CaptureFrontEnd : public ReportFrontEnd
{
public:
    bool showFilters(const ReportEntry &) override { return true; }
    bool choosePrinter() override { return true; }
    void showDebug(const QString &) override {}
    void output(const std::shared_ptr<PreparedReport> &report) override { last = report; }
    std::shared_ptr<PreparedReport> last;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool whole = args.removeAll(QStringLiteral("--whole")) > 0;
    if (args.isEmpty() || args.first().startsWith(u'-')) {
        std::fprintf(stderr, "usage: bench_preview FILE [TITLE] [--whole]\n");
        return 2;
    }
    const QString title = args.value(1, QStringLiteral("Asset List"));
    ScriptedPrompter prompter;
    auto file = OpenCompanyFile(args.first(), prompter, UpgradeFrontEnd{});
    if (!file) {
        std::fprintf(stderr, "could not open %s: %s\n", qPrintable(args.first()), qPrintable(prompter.messages.join(u' ')));
        return 1;
    }
    ReportCatalogue catalogue;
    catalogue.open(MasterCataloguePath(), false);
    ReportParameters params;
    ResetReportParameters(params, file->state());
    CaptureFrontEnd frontEnd;
    ReportRunContext context{*file, catalogue, params, prompter, frontEnd, nullptr, false};
    QElapsedTimer clock;
    clock.start();
    if (!RunReport(context, title, true, false, true, false) || !frontEnd.last) {
        std::fprintf(stderr, "the report did not run: %s\n", qPrintable(prompter.messages.join(u' ')));
        return 1;
    }
    std::printf("report run:           %8.3f s (%d rows, %.1f MiB held)\n", clock.elapsed() / 1000.0,
                frontEnd.last->main.rowCount(), fx::bench::statusMegabytes("VmRSS:"));

    if (whole) {
        clock.restart();
        ReportBodySource source(*frontEnd.last);
        const PagedLayout pages(source);
        std::printf("measured whole:       %8.3f s (%d pages)\n", clock.elapsed() / 1000.0, pages.pageCount());
    }

    clock.restart();
    auto *window = new ReportPreviewWindow(frontEnd.last);
    window->resize(1200, 900);
    window->show();
    window->repaint();
    std::printf("window on screen:     %8.3f s (%s)\n", clock.elapsed() / 1000.0, qPrintable(window->statusText()));

    // The window answers as often as its timers run: the longest gap between two ticks of a
    // short timer is the longest it kept the user waiting.
    QEventLoop loop;
    qint64 worst = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setInterval(5);
    double firstPage = -1, worstAt = 0;
    QString worstWhile;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 waited = gap.restart();
        if (waited > worst) {
            worst = waited;
            worstAt = clock.elapsed() / 1000.0;
            worstWhile = window->statusText();
        }
        if (firstPage < 0 && window->pageCount() > 0) {
            window->repaint();
            firstPage = clock.elapsed() / 1000.0;
            std::printf("first page on screen: %8.3f s (%s)\n", firstPage, qPrintable(window->statusText()));
        }
        if (window->measured())
            loop.quit();
    });
    probe.start();
    // The last page asked for half a second in: it waits for the count with progress.
    QTimer::singleShot(500, window, [window] { window->lastPage(); });
    loop.exec();
    probe.stop();
    std::printf("every page counted:   %8.3f s (%d pages)\n", clock.elapsed() / 1000.0, window->pageCount());
    std::printf("longest unanswering:  %8.3f s (at %.3f s: %s)\n", worst / 1000.0, worstAt, qPrintable(worstWhile));
    std::printf("shown page:           %d (%s)\n", window->currentPage() + 1, qPrintable(window->statusText()));

    clock.restart();
    window->firstPage();
    window->repaint();
    window->lastPage();
    window->repaint();
    std::printf("first, then last page:%8.3f s\n", clock.elapsed() / 1000.0);
    std::printf("memory:               %8.1f MiB now, %.1f MiB at the peak\n", fx::bench::statusMegabytes("VmRSS:"),
                fx::bench::statusMegabytes("VmHWM:"));
    delete window;
    return 0;
}
