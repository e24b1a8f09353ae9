#pragma once

#include "store/passwords.h"

#include <QString>

namespace fx {

class Prompter;

// Prompts of the "Set Up Passwords" window.
QString LoginPrompt(bool masterOnly);
QString NewPasswordPrompt(bool master);

// The create page's OK: the password is typed twice (it is never shown back); a master
// password is confirmed before it is recorded. Messages go through the prompter; true when
// the password was recorded.
bool RecordNewPassword(PasswordList &list, const QString &typed, const QString &confirmation, bool master,
                       Prompter &prompter);

// The "Password Access" list's Delete.
enum class DeleteOutcome {
    Deleted,           // a sub-password was deleted
    ProtectionRemoved, // the last (master) password was deleted: the list closes
    Refused,           // the master cannot go while sub-passwords remain
    Cancelled,
};
DeleteOutcome DeletePassword(PasswordList &list, const PasswordRow &row, Prompter &prompter);

// How a row shows in the list: the master as "**MASTER**", a sub-password as a hidden entry.
QString PasswordDisplayText(const PasswordRow &row, int subPasswordNumber);

// The restrictions of the check list "Restricted Functions", in order.
QStringList RestrictionNames();

} // namespace fx
