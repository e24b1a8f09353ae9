/*
 * Reads and checks the three custom lists: the names set in the system settings, the entries in
 * tblCustomList by list number or by key, and two counts that an entry window can use before it
 * saves or deletes an entry. Each function runs one prepared query on the open database, so
 * nothing is kept between calls.
 */
#include "register/customlists.h"

#include "store/database.h"
#include "store/systemsettings.h"

namespace fx {

std::vector<CustomListName> DefinedCustomLists(const SystemSettings &settings)
{
    std::vector<CustomListName> lists;
    // Slot i of the settings holds list i + 1, so the second slot gives number 2. A name made only
    // of spaces trims to empty, and that list is left out.
    for (int i = 0; i < 3; ++i) {
        const QString name = settings.customLists[std::size_t(i)].trimmed();
        if (!name.isEmpty())
            lists.push_back({i + 1, name});
    }
    return lists;
}

std::vector<CustomListEntry> LoadCustomListEntries(Database &db, int number)
{
    std::vector<CustomListEntry> entries;
    // Entries with the same description come in key order, so the list order stays the same from
    // one load to the next.
    Statement s = db.prepare(QStringLiteral("SELECT CustomList_Seq, CustomList_Number, CustomList_Description"
                                            " FROM tblCustomList WHERE CustomList_Number = ?"
                                            " ORDER BY CustomList_Description, CustomList_Seq"));
    s.bind(1, number);
    while (s.next())
        entries.push_back({s.toInt(0), int(s.toInt(1)), s.toText(2)});
    return entries;
}

std::optional<CustomListEntry> LoadCustomListEntry(Database &db, std::int64_t key)
{
    Statement s = db.prepare(QStringLiteral("SELECT CustomList_Seq, CustomList_Number, CustomList_Description"
                                            " FROM tblCustomList WHERE CustomList_Seq = ?"));
    s.bind(1, key);
    if (!s.next())
        return std::nullopt;
    return CustomListEntry{s.toInt(0), int(s.toInt(1)), s.toText(2)};
}

bool CustomListEntryExists(Database &db, int number, const QString &description, std::int64_t ownKey)
{
    // The list number is part of the test, so the same description in list 1 and in list 2 is not
    // a duplicate.
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblCustomList WHERE CustomList_Description = ? COLLATE NOCASE"
                                       " AND CustomList_Number = ? AND CustomList_Seq <> ?"),
                        {description, number, static_cast<long long>(ownKey)})
           > 0;
}

int AssetsUsingCustomListEntry(Database &db, int number, std::int64_t key)
{
    // The asset column of each list, chosen from code by the list number.
    static const char *const columns[] = {"Asset_CustomList_1_Seq", "Asset_CustomList_2_Seq", "Asset_CustomList_3_Seq"};
    // A number outside 1 to 3 returns 0 before the array is used, so columns[number - 1] only ever
    // reads one of its three entries.
    if (number < 1 || number > 3)
        return 0;
    return int(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE ") + QLatin1String(columns[number - 1])
                                + QStringLiteral(" = ?"),
                            {static_cast<long long>(key)}));
}

} // namespace fx
