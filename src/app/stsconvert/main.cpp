// stsconvert: the upgrade assistant that converts a company file of data version 2.4 into a
// new file of data version 3.11, in its window or, with --batch, from the command line.
#include "batchmode.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("--batch"))) {
        QCoreApplication app(argc, argv);
        return fx::RunBatchConversion(arguments);
    }
    QTextStream(stderr) << fx::BatchConversionUsage();
    return 2;
}
