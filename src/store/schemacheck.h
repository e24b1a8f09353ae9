#pragma once

// Holds an asset file that comes from outside (opened, restored, converted, upgraded) to the
// structure the program makes: its tables as the program defines them, no views, triggers or
// indexes that the program did not make, the program's journal mode, and a value of the right
// kind in every column that may not be empty. The checks only read; the removal is separate.

#include <QString>
#include <QStringList>

#include <vector>

namespace fx {

class Database;

// The first table of the program that the file holds as something other than a plain table
// (a view, a virtual table), as a sentence; empty when there is none. Reading such a "table"
// could run anything, so this is checked before any of them is read, for every data version.
QString ProgramTableNotPlain(Database &db);

// The program's tables whose definition in the file differs from the program's own (the
// current structure only).
QStringList TablesNotAsDefined(Database &db);

// A view, trigger, index or statistics table in the file that the program did not make.
struct ForeignSchemaObject
{
    QString type;  // as SQLite names it: "view", "trigger", "index", "table"
    QString name;
    QString table; // the table it belongs to
    // "trigger trgX on tblAsset", "view vX", ...
    QString description() const;
};
// What the program did not make: every view; every trigger but the asset-list stamp's own;
// every index but the program's own and SQLite's automatic ones (each compared by its whole
// statement, so one under a program name with another body is foreign too); SQLite's
// statistics tables; a stamp table not as the program makes it.
std::vector<ForeignSchemaObject> ForeignSchemaObjects(Database &db);

// Drops every foreign object in one unit of work and creates again any index of the program
// that a foreign one stood in for. Returns their descriptions. Throws DbError.
QStringList RemoveForeignSchemaObjects(Database &db);

// Whether the file keeps its content in a write-ahead log (the program keeps a rollback
// journal, which leaves nothing beside the file once it is closed).
bool UsesWriteAheadLog(Database &db);
// Brings the file back to the program's rollback journal; the log is written into the file
// first. Runs outside any transaction. Throws DbError.
void RestoreRollbackJournal(Database &db);

// The first empty (NULL) or wrongly typed value in a column of the program's tables that may
// not be empty, named by table, column and row; empty when there is none. One query per table.
QString WrongValueInRequiredColumn(Database &db);

} // namespace fx
