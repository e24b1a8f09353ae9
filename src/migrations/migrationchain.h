#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace fx {

class Database;
class Prompter;

enum class MigrationOutcome {
    Upgraded,  // every step ran; the file is at the current data version
    Current,   // the file was at the current version: nothing ran
    Cancelled, // the transitional assistant was cancelled: nothing was changed
    Failed,    // a step failed: nothing was changed, the user was told which step
};

struct MigrationHooks
{
    // The transitional assistant (the 3.14 step), run inside the chain's unit of work: true to
    // go on, false when the user cancelled it.
    std::function<bool()> transitionalStep;
    // Before each step: its index and the number of steps that run.
    std::function<void(int done, int total)> progress;
};

// Brings the file on `db` (taken exclusively by the caller) from `fromVersion` up to the
// current data version in one unit of work: the key of tblSystem for files below 4.0, every
// step from the file's version on (an unlisted version starts at the next listed one), the
// current definition of every table, clear-text passwords hashed, and the version written
// once at the end. A failed step or a cancelled assistant rolls everything back, so the file
// keeps its version and its contents. `fileName` names the file in the failure message.
MigrationOutcome RunMigrationChain(Database &db, std::int64_t fromVersion, const QString &fileName, Prompter &prompter,
                                   const MigrationHooks &hooks = {});

} // namespace fx
