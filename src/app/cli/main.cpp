// fixarium-cli: the program's batch jobs without a window.
#include "cliargs.h"
#include "commands.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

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
    QCoreApplication app(argc, argv);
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
