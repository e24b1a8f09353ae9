#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

// The date-dependent statutory figures, kept as data in resources/statutory/ (one row per
// period with the published source of its value) and built into the program.
enum class StatutoryTableId {
    CarLimit,
    LctThreshold,
    LctThresholdFuelEfficient,
    InstantAssetWriteOff,
};

// One period of a table: both days included; a null `from` or `to` leaves that end open.
// An empty value means the period has no upper limit (temporary full expensing).
struct StatutoryPeriod
{
    Day from;
    Day to;
    std::optional<Money> value;
    QString source;
};

struct StatutoryTable
{
    StatutoryTableId id = StatutoryTableId::CarLimit;
    QString title;    // how the guide names the table
    QString fileName; // the data file in resources/statutory/
    std::vector<StatutoryPeriod> periods;

    // The period that covers `date`; the table covers every day, so there is always one.
    const StatutoryPeriod &periodOn(Day date) const noexcept;
};

// Reads one table's rows ("from,to,value,source" with dates as yyyy-mm-dd, the value in
// dollars or "none"; lines starting with # are notes). The periods must run from an open
// start to an open end without gaps or overlaps; anything else is an error with its line.
std::optional<std::vector<StatutoryPeriod>> ParseStatutoryPeriods(const QByteArray &text, QString *error);

// The built-in tables, read once.
const StatutoryTable &BuiltInStatutoryTable(StatutoryTableId id);
const std::vector<StatutoryTable> &BuiltInStatutoryTables();

// The cost limit that stands for "no upper limit": above every amount the program holds.
inline constexpr Money kNoUpperLimit = Money::fromRaw(INT64_MAX);

} // namespace fx
