/*
 * Saves and deletes custom list entries, each change running inside RunAction. A warning message
 * followed by false ends the action without a change. Saving trims the description, then refuses a
 * blank text or a text another entry of the same list already has. Deleting looks up the entry and
 * asks first, then refuses an entry an asset uses.
 */
#include "usecases/customlistactions.h"

#include "register/customlists.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {

CustomListSaveResult SaveCustomListEntry(Database &db, Prompter &prompter, int number, std::int64_t key,
                                         const QString &description)
{
    CustomListSaveResult result;
    const QString text = description.trimmed();
    result.status = RunAction(db, prompter, QStringLiteral("Saving the custom list entry"), [&] {
        if (text.isEmpty()) {
            prompter.message(QStringLiteral("Please enter description for this custom list entry."), MessageKind::Warning);
            return false;
        }
        // An existing entry stays in its own list.
        const std::optional<CustomListEntry> existing = key != 0 ? LoadCustomListEntry(db, key) : std::nullopt;
        const int list = existing ? existing->number : number;
        // The entry's own key is left out of the check, so saving an entry with its text unchanged
        // is no duplicate.
        if (CustomListEntryExists(db, list, text, existing ? existing->key : 0)) {
            prompter.message(QStringLiteral("This entry is already in your list."), MessageKind::Warning);
            result.duplicate = true;
            return false;
        }
        if (existing) {
            db.exec(QStringLiteral("UPDATE tblCustomList SET CustomList_Description = ? WHERE CustomList_Seq = ?"),
                    {text, static_cast<long long>(existing->key)});
            result.key = existing->key;
        } else {
            db.exec(QStringLiteral("INSERT INTO tblCustomList (CustomList_Number, CustomList_Description) VALUES (?, ?)"),
                    {list, text});
            // A new entry's key is the database's last insert ID.
            result.key = db.lastInsertId();
        }
        return true;
    });
    return result;
}

ActionStatus DeleteCustomListEntry(Database &db, Prompter &prompter, std::int64_t key)
{
    const std::optional<CustomListEntry> entry = LoadCustomListEntry(db, key);
    // An unknown key is refused without a message or a question.
    if (!entry)
        return ActionStatus::Refused;
    if (prompter.question(QStringLiteral("Do you want to delete ") + entry->description
                              + QStringLiteral(" from the Custom List?"),
                          Buttons::YesNo)
        != Answer::Yes)
        return ActionStatus::Refused;
    return RunAction(db, prompter, QStringLiteral("Deleting the custom list entry"), [&] {
        // The check for assets using the entry runs after the user answered Yes, inside the
        // action.
        if (AssetsUsingCustomListEntry(db, entry->number, entry->key) > 0) {
            prompter.message(QStringLiteral("This item is assigned to an asset and cannot be deleted."),
                             MessageKind::Warning);
            return false;
        }
        db.exec(QStringLiteral("DELETE FROM tblCustomList WHERE CustomList_Seq = ?"), {static_cast<long long>(entry->key)});
        return true;
    });
}

} // namespace fx
