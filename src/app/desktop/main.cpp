// fixarium: the desktop program.
#include "ui/shell/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>

#include <exception>

namespace {

// The last error guard of the desktop program: an error that escapes a window's action (a
// database failure, an amount too large to compute) has already rolled back its unit of work
// while unwinding; it becomes a message and the program goes on instead of ending.
class GuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            QMessageBox::critical(activeWindow(), applicationName(),
                                  QStringLiteral("The action failed: %1\nNothing was changed.")
                                      .arg(QString::fromUtf8(e.what()).trimmed()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QApplication::setOrganizationName(QStringLiteral("Fixarium"));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(FX_APP_ID));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return fx::ui::RunDesktopProgram(QApplication::arguments().mid(1));
}
