// fixarium: the desktop program.
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QApplication::setOrganizationName(QStringLiteral("Fixarium"));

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
