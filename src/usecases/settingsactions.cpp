/*
 * Turns the settings windows' OK buttons and the password list's edits into user actions. Field
 * checks run before any unit of work, so a refused field never opens a transaction. checkedSave
 * shows the problem or saves the whole settings row. The password actions run against the password
 * list's own database. Each function hands its writes to RunAction under one of the labels defined
 * here.
 */
#include "usecases/settingsactions.h"

#include "store/assetfile.h"
#include "store/prompter.h"

namespace fx::usecase {
namespace {

// One label shared by every settings save, so that failure messages read the same whichever window
// saved.
const QString kSavingSettings = QStringLiteral("Saving the settings");

// A field check of a settings window, then the save of the row it edited.
ActionOutcome<FieldProblem> checkedSave(AssetFile &file, Prompter &prompter, const FieldProblem &problem,
                                        const SystemSettings &settings)
{
    ActionOutcome<FieldProblem> out;
    // The problem is returned even when it is empty, so the caller can focus a refused field or
    // close the window.
    out.detail = problem;
    // On a problem the status keeps its default, and no write is attempted.
    if (problem) {
        prompter.message(problem.message, MessageKind::Warning);
        return out;
    }
    out.status = RunAction(file.db(), prompter, kSavingSettings, [&] {
        file.saveSettings(settings);
        return true;
    });
    return out;
}

} // namespace

ActionOutcome<FieldProblem> SaveCompanyInformation(AssetFile &file, Prompter &prompter, const SystemSettings &settings)
{
    return checkedSave(file, prompter, CheckCompanyInformation(settings), settings);
}

ActionOutcome<FieldProblem> SaveCustomNames(AssetFile &file, Prompter &prompter, const std::array<QString, 3> &fields,
                                            const std::array<QString, 3> &lists)
{
    // When the names fail their check, the unchanged copy is passed on, and checkedSave reports
    // the problem without saving it.
    SystemSettings settings = file.settings();
    const FieldProblem problem = CheckCustomNames(fields, lists);
    if (!problem)
        SetCustomNames(settings, fields, lists);
    return checkedSave(file, prompter, problem, settings);
}

ActionResult SavePreferences(AssetFile &file, Prompter &prompter, const SystemSettings &settings,
                             const PreferencesEdit &edit, ShellSettings &runtime, SecretStore &secrets)
{
    // The warning is held until after the action, so the message is shown once the unit of work
    // has ended.
    QString warning;
    ActionResult result;
    result.status = RunAction(file.db(), prompter, kSavingSettings, [&] {
        warning = fx::SavePreferences(file, settings, edit, runtime, secrets);
        return true;
    });
    if (!warning.isEmpty())
        prompter.message(warning, MessageKind::Warning);
    return result;
}

ActionResult RememberChooserChoice(AssetFile &file, Prompter &prompter, Chooser which, int index, const QString &name)
{
    // The settings are read fresh inside the unit and saved whole, so only the remembered choice
    // changes.
    return {RunAction(file.db(), prompter, kSavingSettings, [&] {
                SystemSettings settings = file.settings();
                RememberChoice(settings, which, index, name);
                file.saveSettings(settings);
                return true;
            }),
            0};
}

ActionResult RecordNewPassword(PasswordList &list, Prompter &prompter, const QString &typed, const QString &confirmation,
                               bool master)
{
    return {RunAction(list.db(), prompter, QStringLiteral("Saving the password"),
                      [&] { return fx::RecordNewPassword(list, typed, confirmation, master, prompter); }),
            0};
}

ActionOutcome<DeleteOutcome> DeletePassword(PasswordList &list, Prompter &prompter, const PasswordRow &row)
{
    ActionOutcome<DeleteOutcome> out;
    // Cancelled is the starting outcome, so an action that never reaches the delete reports
    // nothing done.
    out.detail = DeleteOutcome::Cancelled;
    out.status = RunAction(list.db(), prompter, QStringLiteral("Deleting the password"), [&] {
        out.detail = fx::DeletePassword(list, row, prompter);
        // Only a deletion or removed protection counts as done; any other outcome makes the lambda
        // return false.
        return out.detail == DeleteOutcome::Deleted || out.detail == DeleteOutcome::ProtectionRemoved;
    });
    // After a failure nothing was kept, so whatever outcome the delete reported is replaced with
    // Cancelled.
    if (out.status == ActionStatus::Failed)
        out.detail = DeleteOutcome::Cancelled;
    return out;
}

ActionResult SetPasswordRestrictions(PasswordList &list, Prompter &prompter, const PasswordRow &row)
{
    return {RunAction(list.db(), prompter, QStringLiteral("Saving the restrictions"),
                      [&] {
                          list.setRestrictions(row.rowId, row.restrictEndOfYear, row.restrictImport, row.restrictDelete);
                          return true;
                      }),
            0};
}

} // namespace fx::usecase
