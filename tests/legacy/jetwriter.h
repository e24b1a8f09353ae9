#pragma once

// A small Jet 4 database writer for the tests: plain tables (no indexes, no long values off
// the row's page), laid out as the Jet 4 file format places them, so that the legacy reader
// can be tried on an asset file of the original program that nobody has to ship. libmdb's
// own writer cannot make a database or a table, only add rows to existing ones.

#include "store/legacy/jetdatabase.h"

#include <QString>

#include <vector>

namespace fx {
class Database;
}

namespace fx::test {

struct JetWriterColumn
{
    QString name;
    JetType type = JetType::LongInteger;
    int textLength = 0; // characters of a Text column
    bool autoNumber = false;
};

struct JetWriterTable
{
    QString name;
    std::vector<JetWriterColumn> columns;
    std::vector<JetRow> rows; // values as JetDatabase reads them back
    std::int64_t nextAutoNumber = 0;
};

// Writes a Jet 4 database with the tables and the database password (empty: none).
void WriteJet4Database(const QString &path, const std::vector<JetWriterTable> &tables, const QString &password);

// The tables of an SQLite asset file as the original program kept them in Jet: amounts as
// Currency (decimals as Numeric), dates as Date/Time (none as empty), flags as Yes/No, texts
// as Text of their width or Memo, every other number as Long Integer or Double.
std::vector<JetWriterTable> JetTablesOfAssetFile(Database &db);

} // namespace fx::test
