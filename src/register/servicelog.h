#pragma once

// The service log: dated service entries per asset, the rows of "View Service Log" with its
// asset and date filters, and the asset an entry belongs to with its next service date.

#include "store/day.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;

// One tblService row.
struct ServiceRecord
{
    std::int64_t key = 0;
    std::int64_t assetSeq = 0;
    Day date;
    QString description; // several lines
    std::int64_t providerSeq = 0; // a service provider card
};

std::optional<ServiceRecord> LoadServiceRecord(Database &db, std::int64_t serviceKey);

// The asset an entry is for, as the entry window shows it.
struct ServiceAsset
{
    std::int64_t seq = 0;
    QString id;          // as stored
    QString description;
    Day nextServiceDue;
};

// A detail asset by key; nothing for a header or a key that names no asset.
std::optional<ServiceAsset> LoadServiceAsset(Database &db, std::int64_t assetSeq);

// The filters of the service log; each is off while empty.
struct ServiceLogFilter
{
    std::int64_t assetSeq = 0;
    Day from;
    Day to;
};

// A row of the service log list.
struct ServiceLogRow
{
    std::int64_t key = 0;
    std::int64_t assetSeq = 0;
    QString assetId; // as stored
    Day date;
    QString description;
    QString provider; // the provider card's name
};

// The entries that pass the filters, newest first.
std::vector<ServiceLogRow> LoadServiceLog(Database &db, const ServiceLogFilter &filter);

// The first line of a several-line text, as lists show it.
QString FirstLine(const QString &text);

} // namespace fx
