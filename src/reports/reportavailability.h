#pragma once

#include <QString>

namespace fx {

struct OpenFileState;
struct ReportEntry;

// The tax pools that exist for the open file's year and kind of business: the SBE pools for a
// small business entity in the years they run (the long-life pool only until its close), the
// low-value pool for any other business then and for a large business before, the software
// pool in its years.
struct PoolsOfYear
{
    bool general = false;
    bool longLife = false;
    bool lowValue = false;
    bool software = false;

    bool any() const { return general || longLife || lowValue || software; }
};
PoolsOfYear PoolsFor(const OpenFileState &state);

// Whether a report is offered for the open file, by the Reports menu and the report list
// alike: a pool's report only where that pool exists (the pool journal where any does), any
// other report when the file is a large business's or the report is not for large businesses
// only.
bool ReportApplies(const ReportEntry &entry, const OpenFileState &state);

} // namespace fx
