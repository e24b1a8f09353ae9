#pragma once

// The three custom lists: their user-given names, their entries, the duplicate test of an
// entry and the test that an asset still uses one.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
struct SystemSettings;

// A list whose name is defined: its number (1 to 3) and name.
struct CustomListName
{
    int number = 0;
    QString name;
};
// The lists with a name, in number order; a list without a name is not offered.
std::vector<CustomListName> DefinedCustomLists(const SystemSettings &settings);

// An entry of a custom list.
struct CustomListEntry
{
    std::int64_t key = 0;
    int number = 0;
    QString description;
};
// The entries of one list, by description.
std::vector<CustomListEntry> LoadCustomListEntries(Database &db, int number);
std::optional<CustomListEntry> LoadCustomListEntry(Database &db, std::int64_t key);

// Whether another entry of the same list has this description (letter case ignored). The
// entry `ownKey` itself never counts, so saving an entry with its own text, or with only its
// letter case changed, is not a duplicate.
bool CustomListEntryExists(Database &db, int number, const QString &description, std::int64_t ownKey);

// How many assets name the entry in the custom list of its number.
int AssetsUsingCustomListEntry(Database &db, int number, std::int64_t key);

} // namespace fx
