/*
 * Reads tblGroup for the group lists, sorted by name, and finds a group's key by its name.
 */
#include "ledger/grouplist.h"

#include "store/database.h"

namespace fx {

std::vector<GroupListRow> LoadGroupList(Database &db)
{
    std::vector<GroupListRow> rows;
    Statement s = db.prepare(QStringLiteral("SELECT Group_Seq, Group_Name, Group_Type FROM tblGroup ORDER BY Group_Name"));
    while (s.next())
        rows.push_back({s.toInt(QStringLiteral("Group_Seq")), s.toText(QStringLiteral("Group_Name")),
                        int(s.toInt(QStringLiteral("Group_Type")))});
    return rows;
}

std::int64_t GroupWithName(Database &db, const QString &name)
{
    // When names repeat, ORDER BY Group_Seq with LIMIT 1 returns the lowest key.
    return db.ScalarInt(QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = ? ORDER BY Group_Seq LIMIT 1"),
                        {name});
}

} // namespace fx
