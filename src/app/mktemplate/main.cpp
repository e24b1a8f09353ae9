// fixarium-mktemplate ROWS_FOLDER OUTPUT: builds the template asset file at build time.
#include "fileservices/templatebuilder.h"

#include <QCoreApplication>

#include <cstdio>

// Returns 2 when the argument count is wrong, 1 with the reason on stderr when BuildTemplateFile
// returns a non-empty string, and 0 otherwise.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // args[0] is the program itself, so three entries means exactly ROWS_FOLDER and OUTPUT.
    if (args.size() != 3) {
        std::fputs("Usage: fixarium-mktemplate ROWS_FOLDER OUTPUT\n", stderr);
        return 2;
    }
    const QString error = fx::BuildTemplateFile(args[1], args[2]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
