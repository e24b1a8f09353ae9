// stsconvert: the upgrade assistant that converts a company file of data version 2.4 into a
// new file of data version 3.11, in its window or, with --batch, from the command line.
#include "batchmode.h"
#include "runscratch.h"

#include "ui/common/dialogprompter.h"
#include "ui/common/filechooser.h"
#include "ui/common/programicon.h"
#include "ui/stsconvert/conversionwizard.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const fx::RunScratchFolder scratch;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("--batch"))) {
        QCoreApplication app(argc, argv);
        return fx::RunBatchConversion(arguments);
    }
    QApplication app(argc, argv);
    app.setWindowIcon(fx::ui::ProgramIcon());
    fx::ui::DialogPrompter prompter;
    fx::ui::FileChooser files;
    fx::ui::ConversionWizard wizard(prompter, files);
    // The wizard is the program's window: closing it ends the program.
    QObject::connect(&wizard, &QDialog::finished, &app, &QApplication::quit);
    wizard.show();
    return app.exec();
}
