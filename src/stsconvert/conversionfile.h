#pragma once

// The files of a conversion: the source (a data-version 2.4 company file, Jet or SQLite), read
// only, and the new file the conversion writes, which starts as a copy of the source.

#include "store/day.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace fx {

class Database;
class Prompter;

// The data version every converted file starts from (x 10000).
inline constexpr std::int64_t kConvertibleDataVersion = 24000;
// The data version a converted file is written at, and the intermediate one of the structure step.
inline constexpr std::int64_t kConvertedDataVersion = 31100;
inline constexpr std::int64_t kSbeStructureDataVersion = 30000;

// The company settings the conversion works from, read from tblSystem.
struct ConversionFileValues
{
    bool largeBusiness = false;
    int year = 0;      // the current financial year
    int lastMonth = 6; // the last month of the financial year
    Day finYearStart;
    Day finYearEnd;
    bool pooling = false;
    bool sbeYear = false; // the current year is under the simplified-tax rules
};
ConversionFileValues ReadConversionFileValues(Database &db);

// The data version the file holds (x 10000).
std::int64_t ReadDataVersion(Database &db);
// Adds the columns that data versions 2.2, 2.3 and 2.4 brought to a file below 2.4 and marks it
// 2.4; nothing for a file at 2.4 or later.
void BringToDataVersion24(Database &db);

// Why the source cannot be read as a file: missing, a folder, not readable, or not a plain file
// (a pipe or a device could be read without end). Empty when it can.
QString SourceFileProblem(const QString &path);

// Whether the converted file at `path` passes the program's open checks: a scratch copy is
// upgraded to the current data version as the program's open would, then checked as a current
// file. Empty when it passes, else what is wrong.
QString ConvertedFileRefusal(const QString &path);

// Whether two paths name one file (canonical paths or the same file identity).
bool IsSameFilePath(const QString &a, const QString &b);

// Checks that `sourcePath` is a company file of data version 2.4 (2.2 and 2.3 count, as the
// missing columns are added first) on a scratch copy; the source is only read. Shows the
// refusal through the prompter and returns false when it is not.
bool CheckConversionSource(const QString &sourcePath, Prompter &prompter);

// Writes the new file: a copy of the source (a Jet file through the legacy reader, an SQLite
// file through SQLite's backup), complete or not at all. Refuses (message through the prompter,
// nothing written) when `newPath` is the source or cannot be written. True when written.
bool CreateConversionFile(const QString &sourcePath, const QString &newPath, Prompter &prompter);

} // namespace fx
