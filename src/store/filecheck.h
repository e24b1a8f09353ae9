#pragma once

// Checks an asset file before it is used: that SQLite finds it sound, that it has every table
// and column the program reads, and that its settings lie in the ranges the program can work
// with. The checks only read; repairs are separate and run on the loaded file.

#include <QString>
#include <QStringList>

namespace fx {

class Database;

// SQLite's quick check: empty when the file is sound, else the first problems found.
QString FileDamage(Database &db);

// Every table and column of the schema that the file lacks, as "tblX" or "tblX.Column".
QStringList MissingSchemaItems(Database &db);

// A setting outside what the program can work with: the first one found, as a sentence
// naming the setting, its value and the allowed range. Empty when every setting is in range.
QString SettingOutOfRange(Database &db);

// Settings whose meaning is certain although their value is out of range (a yes/no stored as
// -1 or 2 means yes) are written back in range, in one unit of work. Returns the names of the
// settings repaired.
QStringList RepairSettings(Database &db);

} // namespace fx
