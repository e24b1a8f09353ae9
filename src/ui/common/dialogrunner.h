#pragma once

#include <functional>

class QDialog;

namespace fx::ui {

// Every modal dialog of the program is run through here, so a test can answer a dialog
// (fill it, accept or reject it) instead of entering its event loop.
using DialogRunner = std::function<int(QDialog &dialog)>;

// Runs the dialog modally (exec() unless a runner was installed) and returns its result.
int RunDialog(QDialog &dialog);
// Installs a runner; an empty one restores exec(). Returns the previous runner.
DialogRunner SetDialogRunner(DialogRunner runner);

} // namespace fx::ui
