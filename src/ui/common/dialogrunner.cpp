/*
 * Holds one process-wide DialogRunner in a function-local static and sends every RunDialog call
 * through it after applying the window rules. When the runner is empty, the dialog's own exec()
 * runs.
 */
#include "ui/common/dialogrunner.h"

#include "ui/common/windowrules.h"

#include <QDialog>

namespace fx::ui {
namespace {

DialogRunner &currentRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

int RunDialog(QDialog &dialog)
{
    ApplyWindowRules(&dialog);
    if (currentRunner())
        return currentRunner()(dialog);
    return dialog.exec();
}

DialogRunner SetDialogRunner(DialogRunner runner)
{
    // The previous runner is taken out before the new one is stored, so the caller can put it back
    // later.
    DialogRunner previous = std::move(currentRunner());
    currentRunner() = std::move(runner);
    return previous;
}

} // namespace fx::ui
