#pragma once

// The rules of the asset group windows ("Asset Group List", "Asset Group Entry"): the settings
// a group type forces, which boxes a method shows, rate from life and life from rate, the
// checks and the writing of a save, and deleting a group.

#include "ledger/accounts.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
class Prompter;

// One side's depreciation settings as the window shows them.
struct GroupSide
{
    int method = 0;      // DepreciationMethod
    int rateType = 1;    // RateType
    double life = 0;     // years
    double rate = 0;     // percent
    int calculated = 0;  // CalculationBasis
};

struct GroupEntry
{
    std::int64_t key = 0;
    QString name;
    int groupType = 0; // GroupType
    GroupSide book;
    GroupSide tax;
};

// The blank new group: general, diminishing value on both sides by effective life, daily.
GroupEntry NewGroupEntry();
std::optional<GroupEntry> LoadGroupEntry(Database &db, std::int64_t groupKey);

// The group types the window offers: the software type only while the software-pool era holds.
std::vector<int> GroupTypeChoices(bool softwarePoolEra);
// Assets belong to the group (it may neither change type nor be deleted).
bool GroupInUse(Database &db, std::int64_t groupKey);

// The settings a chosen type forces: general and motor vehicles diminishing value on both
// sides, buildings non-depreciable on both, software diminishing value for book and the
// software page (non-depreciable in its list) for tax.
void ApplyGroupType(GroupEntry &entry, int groupType);
// The tax side's page: "Software Development" for a software group, else "Default".
bool GroupTaxOnSoftwarePage(int groupType);
// The depreciation panel shows except for buildings.
bool GroupPanelShown(int groupType);
// Rate type, life, rate and basis show only for diminishing value and prime cost.
bool GroupSideShowsRates(int method);

// Rate from life (diminishing value 200 / life for a life of at least 2, prime cost 100 / life
// for at least 1) and life from rate (rate above 0), rounded to two decimals; nothing where
// the rule gives none.
std::optional<double> GroupRateFromLife(int method, double life);
std::optional<double> GroupLifeFromRate(int method, double rate);
// The warning when a life box is left (empty when none): the life is short for the method.
QString GroupLifeWarning(int method, double life);
// The refusal when a rate box is left (empty when the rate is from 0 to 100).
QString GroupRateProblem(double rate);

enum class GroupField { None, Name, BookRate, BookLife, TaxRate, TaxLife };

struct GroupSaveResult
{
    bool saved = false;
    std::int64_t key = 0;
    GroupField field = GroupField::None;
    bool renamed = false; // an existing group's name changed (the asset list follows it)
};

// The group as a save writes it (the invariants of its type).
GroupEntry GroupAsWritten(const GroupEntry &entry);
// Checks and writes the group in one unit of work: a new group takes over the scratch account
// set; a renamed group's rows in the asset list take its new name. Refusals go through the
// prompter and name the field that gets the focus.
GroupSaveResult SaveGroup(Database &db, Prompter &prompter, const GroupEntry &entry, EditMode mode);

// Asks, then deletes the group with its account links unless assets belong to it. True when
// it was deleted.
bool DeleteGroup(Database &db, Prompter &prompter, std::int64_t groupKey);

} // namespace fx
