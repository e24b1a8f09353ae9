#pragma once

// Checks an asset file before it is used: that SQLite finds it sound, that it has every table
// and column the program reads, and that its settings lie in the ranges the program can work
// with. The checks only read; repairs are separate and run on the loaded file.

#include <QString>
#include <QStringList>

#include <functional>

namespace fx {

class Database;

// SQLite's quick check: empty when the file is sound, else the first problems found.
QString FileDamage(Database &db);

// The content digest (SegmentedDigest) of every byte of the file `db` is connected to, read
// through the connection's own file handle (opening the file again and closing it would drop the
// locks the connection holds); empty when it cannot be read whole or keeps part of its content in a
// write-ahead log beside it. `going`, when given, hears how far the reading has come (0 to 1)
// after each part; false from it stops the reading and the digest is empty.
QByteArray FileContentDigest(Database &db, const std::function<bool(double done)> &going = {});
// Contents that passed the quick check, remembered per user by digest: a file whose bytes are
// exactly those of one that passed passes again, so the check need not read it again.
bool PassedDamageCheckBefore(const QByteArray &digest);
void RememberPassedDamageCheck(const QByteArray &digest);
// FileDamage for the file `db` is connected to, skipped when the file's bytes are those of a
// content that passed before; a content that passes now is remembered. The file is read under
// a read lock, so no other program can commit a change between the digest and the check.
// With `wrongValue` (a file of the current structure), the values of the columns that may not
// be empty are checked first, over every row, and the first wrong one is put there: such a
// content has not passed and is not checked further. Being part of the remembered check, the
// values are read again only when the file's bytes changed. `going`, when given, hears how far
// the digest has come (0 to 1; below 0 while the check runs) every few dozen milliseconds;
// false from it stops the check with WorkCancelled. Nothing else may use the connection
// meanwhile.
QString FileDamageUnlessPassedBefore(Database &db, QString *wrongValue = nullptr,
                                     const std::function<bool(double done)> &going = {});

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
