// fixarium-cli: the program's batch jobs without a window.
#include "cliargs.h"
#include "commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace fx::cli;

namespace {

void printUsage(FILE *out)
{
    std::fputs("Usage: fixarium-cli COMMAND ...\n", out);
    for (const Command &c : kCommands)
        std::fprintf(out, "  fixarium-cli %s\n", c.usage);
}

} // namespace

int main(int argc, char *argv[])
{
    // Commands that lay out text (reports) need fonts, so they run under a GUI application
    // without a display.
    bool gui = false;
    if (argc > 1) {
        for (const Command &c : kCommands)
            gui = gui || (c.needsGui && std::strcmp(argv[1], c.name) == 0);
    }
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
    QCoreApplication &app = *application;
    Q_UNUSED(app)
    QCoreApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Fixarium"));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == u"help" || arguments.first() == u"--help") {
        printUsage(arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString name = arguments.takeFirst();
    for (const Command &c : kCommands) {
        if (name != QLatin1String(c.name))
            continue;
        try {
            return c.run(arguments);
        } catch (const UsageError &e) {
            std::fprintf(stderr, "%s\nUsage: fixarium-cli %s\n", e.what(), c.usage);
            return 2;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "Unknown command \"%s\".\n", qPrintable(name));
    printUsage(stderr);
    return 2;
}
