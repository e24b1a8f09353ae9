#include "runcommand.h"

#include "cliargs.h"
#include "commands.h"

#include "usecases/actionguard.h"

#include <cstdio>
#include <cstring>

namespace fx::cli {

void PrintUsage(FILE *out)
{
    std::fputs("Usage: fixarium-cli COMMAND ...\n", out);
    for (const Command &c : kCommands)
        std::fprintf(out, "  fixarium-cli %s\n", c.usage);
}

bool CommandNeedsGui(const char *name)
{
    for (const Command &c : kCommands) {
        if (c.needsGui && std::strcmp(name, c.name) == 0)
            return true;
    }
    return false;
}

int RunCommand(const QStringList &commandAndArguments)
{
    if (commandAndArguments.isEmpty()) {
        PrintUsage(stderr);
        return 2;
    }
    const QString name = commandAndArguments.first();
    for (const Command &c : kCommands) {
        if (name != QLatin1String(c.name))
            continue;
        try {
            return c.run(commandAndArguments.mid(1));
        } catch (const UsageError &e) {
            std::fprintf(stderr, "%s\nUsage: fixarium-cli %s\n", e.what(), c.usage);
            return 2;
        } catch (const std::exception &e) {
            // The last line of defence behind the use cases' guard: the unit of work that
            // failed has rolled back; its reason is the message.
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        } catch (...) {
            std::fprintf(stderr, "%s\n", qPrintable(EscapedErrorText(QStringLiteral("an unexpected error"))));
            return 1;
        }
    }
    std::fprintf(stderr, "Unknown command \"%s\".\n", qPrintable(name));
    PrintUsage(stderr);
    return 2;
}

} // namespace fx::cli
