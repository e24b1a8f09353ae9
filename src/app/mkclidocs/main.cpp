// fixarium-mkclidocs MANPAGE COMPLETION: writes the manual page and the bash completion script
// of fixarium-cli at build time, from the commands' usage specs.
#include "clidocs.h"

#include "store/safefile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("Usage: fixarium-mkclidocs MANPAGE COMPLETION\n", stderr);
        return 2;
    }
    for (const auto &[path, text] : {std::pair{args[1], fx::cli::ManPage()}, std::pair{args[2], fx::cli::BashCompletion()}}) {
        if (const QString error = fx::WriteFileSafely(path, text.toUtf8()); !error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
