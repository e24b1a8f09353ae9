// fixarium-cli: the program's batch jobs without a window.
#include "runcommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace fx::cli;

int main(int argc, char *argv[])
{
    // Commands that lay out text (reports) need fonts, so they run under a GUI application
    // without a display.
    const bool gui = argc > 1 && CommandNeedsGui(argv[1]);
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the program's own messages only: the toolkit's notes about the
    // desktop session (no display, no runtime folder) are of no use to a batch job.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    std::unique_ptr<QCoreApplication> application =
        gui ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    Q_UNUSED(application)
    QCoreApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Fixarium"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == u"help" || arguments.first() == u"--help") {
        PrintUsage(arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    return RunCommand(arguments);
}
