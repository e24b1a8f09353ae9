#pragma once

#include <QApplication>
#include <QStringList>

namespace fx {
class Prompter;
}

namespace fx::ui {

// The desktop program's application object. Every window action runs through RunAction;
// this is the last line of defence behind it: an error that escapes an event handler becomes
// a message (the unit of work it interrupted has rolled back) and the program goes on.
class ProgramApplication : public QApplication
{
    Q_OBJECT

public:
    ProgramApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Where the message goes; a message box over the active window when none is set.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

private:
    void reportEscapedError(const QString &reason);

    Prompter *m_prompter = nullptr;
    bool m_reporting = false;
};

// The desktop program from its command line to the end: switches and settings, the main
// window, the file named on the command line or the welcome choices, then the event loop.
// Returns the process exit status.
int RunDesktopProgram(const QStringList &arguments);

} // namespace fx::ui
