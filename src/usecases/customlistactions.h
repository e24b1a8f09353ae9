#pragma once

// The user actions of the custom lists: saving an entry and deleting one no asset uses.

#include "usecases/actionguard.h"

#include <QString>

#include <cstdint>

namespace fx {

class Database;
class Prompter;

struct CustomListSaveResult
{
    ActionStatus status = ActionStatus::Refused;
    // The description is already in the list: nothing was saved and the entry window closes.
    bool duplicate = false;
    std::int64_t key = 0;
};

// Saves an entry of list `number` (key 0 appends one). An empty description is refused ("Please
// enter description for this custom list entry."); a description another entry of the list
// has is refused with "This entry is already in your list.". The entry's own text, or its text
// with only the letter case changed, is no duplicate.
CustomListSaveResult SaveCustomListEntry(Database &db, Prompter &prompter, int number, std::int64_t key,
                                         const QString &description);

// Asks "Do you want to delete <description> from the Custom List?"; an entry an asset still
// uses is refused ("This item is assigned to an asset and cannot be deleted.").
ActionStatus DeleteCustomListEntry(Database &db, Prompter &prompter, std::int64_t key);

} // namespace fx
