// fixarium-desktop-bench: drives the desktop program's main window (offscreen unless a display is
// chosen) through a session on a fresh copy of an asset file and times each step until the
// window answers again: the longest time its event loop went without answering during the
// step, and the resident memory after the step and at its peak.
//
//   fixarium-desktop-bench FILE [--work DIR] [--skip asset-list,asset-save,filters,depreciate,preview]
//
// The window's dialogs are answered as a user would: Depreciate to the year end and OK, the
// Report Filters dialog cancelled in its own step (after an asset ID typed into its asset range
// and a look in its asset chooser) and accepted before the preview, every message OK and every
// close question No.
#include "domain/asset.h"
#include "reports/reportcatalogue.h"
#include "shell/secretstore.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "ui/common/dialogrunner.h"
#include "ui/reports/lookupfield.h"
#include "ui/reports/reportfiltersdialog.h"
#include "ui/reports/reportpreviewwindow.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"
#include "shell/commands.h"

#include "procfigures.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace fx;
using namespace fx::ui;

using fx::bench::loadAverage;
using fx::bench::statusMegabytes;

namespace {

// A repeating timer that measures its own lateness: the longest gap between two of its ticks
// (or between the start of a step and its first tick) is how long the window did not answer.
class Responsiveness : public QObject
{
public:
    static constexpr int kTickMs = 20;
    Responsiveness()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }
    void restart()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    // The longest wait beyond the tick itself, in seconds, including the wait up to now.
    double longest()
    {
        tick();
        return double(m_longest) / 1e9;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last - qint64(kTickMs) * 1000000);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Waits until the event loop runs a posted event: the window answers again.
void untilAnswering()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
}

struct Step
{
    const char *key; // for --skip; empty for the steps every run takes
    const char *name;
    std::function<bool()> run;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer startClock;
    startClock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fixarium Pro Desktop Bench"));
    QApplication::setOrganizationName(QStringLiteral("Fixarium"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs("Usage: fixarium-desktop-bench FILE [--work DIR] [--skip asset-list,asset-save,filters,depreciate,preview]\n"
                   "\n"
                   "Drives the desktop main window (offscreen) on a fresh copy of FILE: start and open, the Asset\n"
                   "List window, the Asset List report's filters (an asset ID typed, the asset chooser searched,\n"
                   "cancelled), Depreciate to the year end, the Asset\n"
                   "List report previewed to page 1 and its last page, the windows closed and the file closed. For\n"
                   "each step it prints the seconds until the window answered again, the longest time the window\n"
                   "did not answer, and the resident memory after the step and at its peak. The copy is made in\n"
                   "DIR (beside FILE by default) and removed after. --skip leaves the named steps out (preview\n"
                   "takes its last page with it), e.g. to time Depreciate without the Asset List window open.\n",
                   args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString original = QFileInfo(args.first()).absoluteFilePath();
    const qsizetype workAt = args.indexOf(QStringLiteral("--work"));
    const QString workDir = workAt > 0 && workAt + 1 < args.size() ? args[workAt + 1] : QFileInfo(original).absolutePath();
    const qsizetype skipAt = args.indexOf(QStringLiteral("--skip"));
    const QStringList skipped = skipAt > 0 && skipAt + 1 < args.size() ? args[skipAt + 1].split(u',', Qt::SkipEmptyParts) : QStringList();
    QDir().mkpath(workDir);
    const QString copy = workDir + QStringLiteral("/desktop-bench-%1.dat").arg(QCoreApplication::applicationPid());
    QFile::remove(copy);
    if (!QFile::copy(original, copy)) {
        std::fprintf(stderr, "Could not copy %s to %s\n", qPrintable(original), qPrintable(copy));
        return 1;
    }
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const qint64 sizeBefore = QFileInfo(copy).size();
    std::printf("fixarium-desktop-bench: %s (a copy: %s), %s; load %s\n", qPrintable(original), qPrintable(copy),
                qPrintable(QGuiApplication::platformName()), qPrintable(loadAverage()));

    MemorySecretStore secrets;
    ShellRegistry registry;
    RegisterAllWindows(registry);
    MainWindow window(registry, StartupSwitches{});
    window.setSecretStore(&secrets);
    window.resize(1366, 850);

    // The dialogs' answers.
    bool acceptFilters = false;
    QStringList dialogs;
    SetDialogRunner([&](QDialog &dialog) -> int {
        dialogs << dialog.windowTitle();
        dialog.show();
        QCoreApplication::processEvents();
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            if (box->standardButtons() & QMessageBox::No)
                return QMessageBox::No;
            return box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
        }
        if (qobject_cast<ReportFiltersDialog *>(&dialog)) {
            if (!acceptFilters) {
                // The asset range as a user fills it: an ID typed key by key (each key reads
                // its completions), then the chooser looking for a text no asset has, which
                // reads the whole register a part at a time.
                if (auto *from = dialog.findChild<LookupField *>()) {
                    for (const QChar c : QStringLiteral("0000012")) {
                        QKeyEvent press(QEvent::KeyPress, Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
                        QCoreApplication::sendEvent(from->lineEdit(), &press);
                        QCoreApplication::processEvents();
                    }
                }
                RecordChooser chooser(QStringLiteral("Choose an Asset"), AssetLookupSource(*window.assetFile()),
                                      QStringLiteral("no such asset"), &dialog);
                chooser.show();
                while (chooser.reading())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                return QDialog::Rejected;
            }
            dialog.accept();
            return dialog.result();
        }
        if (dialog.objectName() == u"DepreciateDialog") {
            dialog.accept();
            return dialog.result();
        }
        return QDialog::Rejected;
    });

    Responsiveness watch;
    watch.restart();

    ReportPreviewWindow *preview = nullptr;
    const auto findPreview = [&]() -> ReportPreviewWindow * {
        for (QMdiSubWindow *sub : window.documentArea()->subWindowList()) {
            if (auto *p = qobject_cast<ReportPreviewWindow *>(sub->widget()))
                return p;
        }
        return nullptr;
    };

    const Step steps[] = {
        {"", "start and open the file",
         [&] {
             for (const auto &task : registry.hooks.startupTasks) {
                 if (!task(window))
                     return false;
             }
             window.show();
             return window.openAssetFile(copy);
         }},
        {"asset-list", "open the Asset List window", [&] { return window.OpenView(QStringLiteral("Asset List")) != nullptr; }},
        {"asset-save", "save an asset (the Asset List open)",
         [&] {
             // An asset in the middle of the register gets a new description and cost, as its
             // window saves it, and the open windows are told. (The asset is found by its key:
             // through the kind's index SQLite would sort every detail asset.)
             AssetFile &file = *window.assetFile();
             TAsset asset(file);
             if (!asset.LoadAsset(file.db().ScalarInt(QStringLiteral(
                     "SELECT Asset_Seq FROM tblAsset WHERE Asset_Seq >= (SELECT MAX(Asset_Seq) / 2 FROM tblAsset)"
                     " AND +Asset_Asset_Type = 128 ORDER BY Asset_Seq LIMIT 1"))))
                 return false;
             asset.description = QStringLiteral("Aa ") + asset.description;
             asset.costDisplayed = asset.costDisplayed + Money::fromUnits(1);
             asset.Recalculate(true);
             if (!asset.SaveAsset())
                 return false;
             window.refreshViews();
             return true;
         }},
        {"filters", "Report Filters of Asset List (cancel)",
         [&] {
             acceptFilters = false;
             ShowReportFilters(QStringLiteral("Asset List"));
             return true;
         }},
        {"depreciate", "Depreciate to the year end",
         [&] {
             window.runCommand(cmd::ToolsDepreciate);
             return true;
         }},
        {"preview", "preview Asset List to page 1",
         [&] {
             acceptFilters = true;
             const bool shown = RunDesktopReport(QStringLiteral("Asset List"), true, false, false, true);
             preview = findPreview();
             // The preview counts its pages on its own timer: the step ends when page 1 shows.
             while (preview && preview->pageCount() == 0 && !preview->measured())
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
             if (preview)
                 std::printf("  the preview shows page %d of %d%s\n", preview->currentPage() + 1, preview->pageCount(),
                             preview->measured() ? "" : " counted so far");
             return shown && preview;
         }},
        {"preview", "its last page",
         [&] {
             // The last page may wait for the counting: the step ends when it shows.
             preview->lastPage();
             while (!preview->measured() || preview->currentPage() != preview->pageCount() - 1) {
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                 if (preview->measured() && preview->currentPage() != preview->pageCount() - 1)
                     preview->lastPage();
             }
             std::printf("  the preview shows page %d of %d\n", preview->currentPage() + 1, preview->pageCount());
             return true;
         }},
        {"", "close the preview and windows",
         [&] {
             window.closeAllViews();
             return true;
         }},
        {"", "close the file",
         [&] {
             if (!window.closeFilePrompts())
                 return false;
             window.releaseFile();
             return true;
         }},
    };

    std::printf("%-40s %9s %12s %12s %10s\n", "step", "seconds", "unanswered", "resident", "peak");
    int failures = 0;
    bool first = true;
    for (const Step &step : steps) {
        if (skipped.contains(QLatin1String(step.key))) {
            std::printf("%-40s   skipped\n", step.name);
            continue;
        }
        QElapsedTimer clock;
        clock.start();
        watch.restart();
        const bool ok = step.run();
        untilAnswering();
        const double seconds = first ? double(startClock.nsecsElapsed()) / 1e9 : double(clock.nsecsElapsed()) / 1e9;
        const double unanswered = watch.longest();
        std::printf("%-40s %8.3fs %11.3fs %9.1f MB %7.1f MB%s\n", step.name, seconds, unanswered,
                    statusMegabytes("VmRSS:"), statusMegabytes("VmHWM:"), ok ? "" : "   (failed)");
        std::fflush(stdout);
        first = false;
        if (!ok) {
            ++failures;
            break;
        }
    }
    std::printf("dialogs answered: %s\n", qPrintable(dialogs.join(QStringLiteral(", "))));
    std::printf("file size %lld -> %lld bytes; load at the end %s\n", sizeBefore, QFileInfo(copy).size(),
                qPrintable(loadAverage()));
    window.setExiting(true);
    window.close();
    QFile::remove(copy);
    return failures ? 1 : 0;
}
