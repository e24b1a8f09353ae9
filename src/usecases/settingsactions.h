#pragma once

// The actions of the settings windows: company information, the custom field and list
// names, preferences, the command centre's remembered choices, and the file's passwords.

#include "shell/commandcentre.h"
#include "shell/fieldproblem.h"
#include "shell/passwordsetup.h"
#include "shell/preferences.h"
#include "usecases/actionguard.h"

#include <QString>

#include <array>

namespace fx {
class AssetFile;
class Prompter;
class SecretStore;
struct SystemSettings;
} // namespace fx

namespace fx::usecase {

// "Company Information" OK: the check (the refused field in `detail`), then the settings row.
ActionOutcome<FieldProblem> SaveCompanyInformation(AssetFile &file, Prompter &prompter, const SystemSettings &settings);
// "Custom Field and List Names" OK.
ActionOutcome<FieldProblem> SaveCustomNames(AssetFile &file, Prompter &prompter, const std::array<QString, 3> &fields,
                                            const std::array<QString, 3> &lists);
// "Preferences" OK: the settings row, the program's own settings and the proxy password; a
// password that could not be kept is said after the save.
ActionResult SavePreferences(AssetFile &file, Prompter &prompter, const SystemSettings &settings,
                             const PreferencesEdit &edit, ShellSettings &runtime, SecretStore &secrets);
// A choice of the command centre, remembered in the settings row.
ActionResult RememberChooserChoice(AssetFile &file, Prompter &prompter, Chooser which, int index, const QString &name);

// The passwords of the file: a new one typed twice, a deletion, the restrictions of a
// sub-password.
ActionResult RecordNewPassword(PasswordList &list, Prompter &prompter, const QString &typed, const QString &confirmation,
                               bool master);
ActionOutcome<DeleteOutcome> DeletePassword(PasswordList &list, Prompter &prompter, const PasswordRow &row);
ActionResult SetPasswordRestrictions(PasswordList &list, Prompter &prompter, const PasswordRow &row);

} // namespace fx::usecase
