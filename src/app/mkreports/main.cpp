// fixarium-mkreports SOURCE_FOLDER OUTPUT VERSION: builds the report catalogue at build time.
#include "reports/reportsource.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // args[0] is the program itself, so four entries means exactly three arguments.
    if (args.size() != 4) {
        std::fputs("Usage: fixarium-mkreports SOURCE_FOLDER OUTPUT VERSION\n", stderr);
        return 2;
    }
    const QString error = fx::BuildReportCatalogue(args[1], args[2], args[3]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
