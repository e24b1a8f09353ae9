/*
 * Installs the main window's end-of-year hook, which runs the wizard dialog on the window's open
 * asset file.
 */
#include "ui/yearend/yearendviews.h"

#include "ui/common/dialogrunner.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"
#include "ui/yearend/endofyeardialog.h"

namespace fx::ui {

void RegisterYearEndViews(ShellRegistry &registry)
{
    // Returns false without showing anything when no file is open, and otherwise true only when
    // the dialog is accepted.
    registry.hooks.runEndOfYearWizard = [](MainWindow &window) {
        AssetFile *file = window.assetFile();
        if (!file)
            return false;
        EndOfYearDialog dialog(*file, window.prompter(), &window);
        return RunDialog(dialog) == QDialog::Accepted;
    };
}

} // namespace fx::ui
