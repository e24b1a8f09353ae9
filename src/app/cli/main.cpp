// fixarium-cli: the program's batch jobs without a window.
#include "runcommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

using namespace fx::cli;

int main(int argc, char *argv[])
{
    // Commands that lay out text (reports) need fonts, so they run under a GUI application
    // without a display.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const bool gui = CommandNeedsGui(words);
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
    return RunCommand(QCoreApplication::arguments().mid(1));
}
