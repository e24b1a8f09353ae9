// fixarium: the desktop program.
#include "ui/common/dialogprompter.h"
#include "ui/reports/reportsdesktop.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QApplication::setOrganizationName(QStringLiteral("Fixarium"));

    const QStringList switches = QApplication::arguments().mid(1);
    {
        // The report catalogue is part of the installation: without it the program cannot run.
        fx::ui::DialogPrompter prompter;
        if (!fx::ui::LoadReportsAtStart(prompter, switches.contains(QStringLiteral("INSURANCE"))))
            return 1;
        fx::ui::ReportEnvironment reports;
        reports.debug = switches.contains(QStringLiteral("DEBUG"));
        reports.insurance = switches.contains(QStringLiteral("INSURANCE"));
        fx::ui::SetReportEnvironment(reports);
    }

    fx::ui::MainWindow window;
    window.show();

    QString fileToOpen;
    for (const QString &argument : QApplication::arguments().mid(1)) {
        if (QFileInfo(argument).suffix().toUpper() == u"DAT")
            fileToOpen = argument;
    }
    if (!fileToOpen.isEmpty())
        window.openAssetFile(fileToOpen);
    return app.exec();
}
