#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

// Data versions as the file holds them (System_Data_Version, x 10000): 3.11 is 31100, 3.5 is
// 35000, 8.0 is 80000. Versions compare as numbers: 3.14 comes before 3.5.
constexpr std::int64_t DataVersion(int whole, int tenThousandths)
{
    return std::int64_t(whole) * 10000 + tenThousandths;
}

// "3.11", "3.5", "4.01", "8.0".
QString DataVersionText(std::int64_t version);

struct MigrationContext;

// One step of the chain: it runs on a file at `from` and leaves it at `to`.
struct MigrationStep
{
    std::int64_t from = 0;
    std::int64_t to = 0;
    void (*run)(MigrationContext &context) = nullptr;
};

// The steps in the order they run; each leads to the next one's version, the last to the current version (8.02).
const std::vector<MigrationStep> &MigrationSteps();

// The index of the first step a file at `version` runs: the step of its own version, or for a
// version the chain does not list the step of the next listed version above it. The number of
// steps (none to run) for the current version and anything above the last step.
std::size_t FirstMigrationStep(std::int64_t version);

// Whether a file at `version` passes through the transitional assistant (the 3.14 step).
bool MigrationRunsTransitionalStep(std::int64_t version);

} // namespace fx
