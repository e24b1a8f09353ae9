#pragma once

// The look-ups an import shares: records by their key text (always bound parameters),
// cards by name, and the names of methods and counting bases.

#include <QString>

#include <cstdint>

namespace fx {

class Database;

// The asset of that ID as the asset window finds it (all digits by number, other IDs with
// letter case aside, deleted assets left out); 0 when none.
std::int64_t AssetSeqById(Database &db, const QString &assetId);
// A header asset of that ID, found the same way; 0 when none.
std::int64_t HeaderSeqById(Database &db, const QString &assetId);
std::int64_t GroupSeqByName(Database &db, const QString &name);
std::int64_t TaxSeqByCode(Database &db, const QString &code);
std::int64_t PolicySeqByNumber(Database &db, const QString &number);

// The card of a type named `name`: its name, else its first name and name, else its name and
// first name, each compared whole with letter case aside. One card found at a step gives its
// key, none goes on to the next step, several give 0; an empty name gives 0.
std::int64_t FindCardSeq(Database &db, const QString &name, int cardType);

// A depreciation method's number by its name; -1 for a name not in the list.
int MethodNumberByName(const QString &name);
// "Daily" 0, "Monthly" 1; -1 otherwise.
int BasisNumberByName(const QString &name);
// An account type's number by its name; -1 for a name not in the list.
int AccountTypeByName(const QString &name);

} // namespace fx
