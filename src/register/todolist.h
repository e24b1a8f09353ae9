#pragma once

// The to-do list: what falls due in a date range. Services due (an asset's next service date,
// with its service provider and contract number), warranties ending (with the vendor and the
// serial number) and, in insurance mode, insurance policies expiring (with the insurer).

#include "store/day.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

// The tabs, in their order.
enum class ToDoKind { ServiceDue = 0, WarrantyDue = 1, InsuranceExpiry = 2 };
// "Sort by": the asset ID (policy number), the name or the due date (latest first).
enum class ToDoSort { Id = 0, Name = 1, DueDate = 2 };

struct ToDoRow
{
    ToDoKind kind = ToDoKind::ServiceDue;
    std::int64_t key = 0; // the asset, or the policy
    QString id;           // the asset ID as stored, or the policy number
    QString name;         // the asset's or the policy's name
    Day due;
    QString party;  // service provider, vendor or insurer
    QString detail; // contract number, serial number or policy holder
};

// The items of one kind due inside the range (an empty end leaves that side open); an item
// without a due date is never listed.
std::vector<ToDoRow> LoadToDoList(Database &db, ToDoKind kind, Day from, Day to, ToDoSort sort = ToDoSort::DueDate);

// The tab caption: "Service Due", "Warranty Due", "Insurance Expiry".
QString ToDoTabCaption(ToDoKind kind);
// The note under the tab.
QString ToDoNote(ToDoKind kind);
// The headings of the grid after the arrow column: ID, name, due date, party, detail.
QStringList ToDoHeadings(ToDoKind kind);
// The catalogue report the tab prints.
QString ToDoReportTitle(ToDoKind kind);
// The kind as the command line prints it: "Service", "Warranty", "Insurance".
QString ToDoKindWord(ToDoKind kind);
// How the tab's ID column reads: asset IDs in their display form, policy numbers as typed.
QString ToDoDisplayId(const ToDoRow &row);

} // namespace fx
