#pragma once

// The asset groups as every list of groups reads them: by name, with their type.

#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

struct GroupListRow
{
    std::int64_t key = 0;
    QString name;
    int groupType = 0; // GroupType
};

// Every asset group ordered by name.
std::vector<GroupListRow> LoadGroupList(Database &db);
// The group with this name (letter case ignored; the first by key when two share it); 0 when
// there is none.
std::int64_t GroupWithName(Database &db, const QString &name);

} // namespace fx
