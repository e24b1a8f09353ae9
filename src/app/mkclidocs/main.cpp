// fixarium-mkclidocs MANDIR COMPLETION: writes the manual pages of fixarium, fixarium-cli and
// stsconvert into MANDIR and the bash completion script of fixarium-cli at build time, from the
// tables their command lines are read with.
#include "clidocs.h"
#include "manpages.h"

#include "store/safefile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("Usage: fixarium-mkclidocs MANDIR COMPLETION\n", stderr);
        return 2;
    }
    const QString manDir = args[1] + u'/';
    const std::pair<QString, QString> files[] = {
        {manDir + QStringLiteral("fixarium.1"), fx::DesktopManPage()},
        {manDir + QStringLiteral("fixarium-cli.1"), fx::cli::ManPage()},
        {manDir + QStringLiteral("stsconvert.1"), fx::StsconvertManPage()},
        {args[2], fx::cli::BashCompletion()},
    };
    for (const auto &[path, text] : files) {
        if (const QString error = fx::WriteFileSafely(path, text.toUtf8()); !error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
