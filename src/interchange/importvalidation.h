#pragma once

// The line-by-line check of an import: every record is clean, imported with warnings, or
// skipped with an error, each with its number from the message file. The checks may correct
// a value (a missing tax code becomes "N-T", an unknown card is cleared), as the record is
// then applied.

#include "interchange/importformat.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <set>
#include <vector>

namespace fx {

class AssetFile;

// One record of the file as the program's fields see it: the matched column's trimmed value
// ("" when the field is not matched or the line is short of that column).
struct ImportRecord
{
    std::vector<QString> text;
    std::vector<bool> matched;

    const QString &operator[](int field) const { return text[std::size_t(field)]; }
    bool has(int field) const { return std::size_t(field) < matched.size() && matched[std::size_t(field)]; }
    void set(int field, const QString &value) { text[std::size_t(field)] = value; }
};

ImportRecord RecordFromFields(const std::vector<ImportField> &fields, const QStringList &values);

struct ImportValidation
{
    int error = 0;           // a negative number, or 0
    std::set<int> warnings;  // every warning raised

    // 0 clean, the error, or the last warning raised.
    int code() const { return error != 0 ? error : warnings.empty() ? 0 : *warnings.rbegin(); }
};

// The largest amount a price, cost limit or private use may have: 99,999,999.99.
inline constexpr double kImportAmountLimit = 99999999.99;

// A date as the date fields read it (dd/mm/yyyy, d/m/yy, yyyy-mm-dd, ...); the null day when
// it is none.
Day ImportDate(const QString &text, int epoch);
// A number as the import reads it; nothing for an empty or unreadable text.
std::optional<double> ImportNumber(const QString &text);
// An amount of a column that the money fields of the windows take ("$" and "," removed
// first): nothing when it is empty, not an amount, negative, or larger than an amount box
// takes.
std::optional<Money> ImportAmount(QString text);

// The error of a line longer than kImportLineLimit characters (its fields are not read).
inline constexpr int kImportLineTooLong = -46;

ImportValidation ValidateImportRecord(AssetFile &file, ImportKind kind, const ImportOptions &options,
                                      ImportRecord &record);

} // namespace fx
