#pragma once

// The user actions of the service log: saving an entry (with the asset's next service date)
// and deleting one.

#include "store/day.h"
#include "usecases/actionguard.h"

#include <QString>

#include <cstdint>

namespace fx {

class Database;
class Prompter;

// An entry as the entry window or the command line gives it.
struct ServiceEntryInput
{
    std::int64_t key = 0;      // 0 for a new entry
    std::int64_t assetSeq = 0; // a new entry's asset; an existing entry keeps its own
    Day date;
    QString description;
    std::int64_t providerSeq = 0;
    // The asset's next service date; the null day leaves it as it is.
    Day nextServiceDue;
    // False when the asset window shows the asset: the date then goes into that window's
    // asset, whose save keeps it, instead of into the asset row.
    bool writeNextServiceToAsset = true;
};

// The field a refusal is about.
enum class ServiceField { None, Asset, Date, Details };

struct ServiceSaveResult
{
    ActionStatus status = ActionStatus::Refused;
    ServiceField field = ServiceField::None;
    std::int64_t key = 0;
    std::int64_t assetSeq = 0;
};

// The checks in order ("Please select Asset.", "Please enter Service Date.", "Please enter
// Service Details."), then the row and the next service date in one unit of work.
ServiceSaveResult SaveServiceEntry(Database &db, Prompter &prompter, const ServiceEntryInput &input);

// Asks "Do you want to delete this Servce Log entry?" and deletes the entry.
ActionStatus DeleteServiceEntry(Database &db, Prompter &prompter, std::int64_t serviceKey);

} // namespace fx
