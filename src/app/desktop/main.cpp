// fixarium: the desktop program.
#include "ui/shell/application.h"

#include <QStyleFactory>

int main(int argc, char *argv[])
{
    fx::ui::ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QApplication::setOrganizationName(QStringLiteral("Fixarium"));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(FX_APP_ID));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return fx::ui::RunDesktopProgram(QApplication::arguments().mid(1));
}
