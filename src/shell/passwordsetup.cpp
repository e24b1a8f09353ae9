/*
 * Checks, confirmations and display texts for the password window. Each action reports through the
 * Prompter it is given and leaves storage to the PasswordList.
 */
#include "shell/passwordsetup.h"

#include "store/prompter.h"

namespace fx {

QString LoginPrompt(bool masterOnly)
{
    return masterOnly ? QStringLiteral("Please enter your Master Password now:") : QStringLiteral("Please enter your Password now:");
}

QString NewPasswordPrompt(bool master)
{
    return master ? QStringLiteral("New Master Password:") : QStringLiteral("New Sub-Password:");
}

bool RecordNewPassword(PasswordList &list, const QString &typed, const QString &confirmation, bool master,
                       Prompter &prompter)
{
    // The match check comes first, so a mismatch is reported even when the master password is
    // empty.
    if (typed != confirmation) {
        prompter.message(QStringLiteral("The two entries do not match. Please type the password again in both boxes."),
                         MessageKind::Warning);
        return false;
    }
    if (master) {
        // Only a master password must be non-empty; an empty sub-password goes on to list.record.
        if (typed.isEmpty()) {
            prompter.message(QStringLiteral("Please enter a master password. An empty password cannot protect this file."),
                             MessageKind::Warning);
            return false;
        }
        const Answer answer =
            prompter.question(QStringLiteral("Your new master password will now be recorded.\nRemember it!\n\n"
                                             "It is never displayed, so it cannot be looked up later."),
                              Buttons::OkCancel);
        // Cancelling the confirmation records nothing.
        if (answer != Answer::Ok)
            return false;
    }
    // A non-empty result from record is a refusal, shown as a warning.
    const QString refusal = list.record(typed, master);
    if (!refusal.isEmpty()) {
        prompter.message(refusal, MessageKind::Warning);
        return false;
    }
    return true;
}

DeleteOutcome DeletePassword(PasswordList &list, const PasswordRow &row, Prompter &prompter)
{
    // A sub-password is deleted without any question.
    if (!row.master) {
        list.remove(row.rowId);
        return DeleteOutcome::Deleted;
    }
    // While the list holds more than one entry, the master is refused. With one entry left,
    // removing it, once confirmed, ends all protection.
    if (list.count() > 1) {
        prompter.message(QStringLiteral("You may not delete your master password until you have deleted all sub-passwords"),
                         MessageKind::Warning);
        return DeleteOutcome::Refused;
    }
    if (prompter.question(QStringLiteral("Deleting the master password will remove all password protection from this file."),
                          Buttons::OkCancel) != Answer::Ok)
        return DeleteOutcome::Cancelled;
    list.remove(row.rowId);
    return DeleteOutcome::ProtectionRemoved;
}

QString PasswordDisplayText(const PasswordRow &row, int subPasswordNumber)
{
    if (row.master)
        return QStringLiteral("**MASTER**");
    // The sub-password number is supplied by the caller.
    return QStringLiteral("Sub-password %1 (hidden)").arg(subPasswordNumber);
}

QStringList RestrictionNames()
{
    return {QStringLiteral("Start New Year"), QStringLiteral("Import Records"), QStringLiteral("Delete Records")};
}

} // namespace fx
