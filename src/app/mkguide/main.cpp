// fixarium-mkguide GUIDE_FOLDER REPOSITORY_ROOT OUTPUT_PDF OUTPUT_SECTIONS VERSION: renders the
// user guide at build time.
#include "app/mkguide/guidebuilder.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Laying out text needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 6) {
        std::fputs("Usage: fixarium-mkguide GUIDE_FOLDER REPOSITORY_ROOT OUTPUT_PDF OUTPUT_SECTIONS VERSION\n", stderr);
        return 2;
    }
    const QString error = fx::BuildUserGuide(args[1], args[2], args[3], args[4], args[5]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
