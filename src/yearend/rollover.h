#pragma once

// The rollover: closes the open file's financial year and opens the next. In order: the
// settings row moves to the new year with the wizard's choices; the temporary depreciation
// lines go; the low-value, SBE and software pools are depreciated and opened for the new year
// and low-cost assets are put into the low-value pool; the account totals of the closing year
// are worked out and the balance-sheet accounts carry their balances; every asset is
// depreciated to the year end and its closing values become its opening values; sold and
// written-off assets, and the closing year's transactions and journals, are removed; the
// balancing-charge ledger is compacted; assets are marked rolled; and, when the business
// enters the SBE rules, the assets marked for them go into the SBE pools.
//
// Every transaction made for the new year is dated on its first day. Runs inside the caller's
// unit of work (see usecases/startnewyear.h): a failure of any step throws, naming the step,
// and the caller rolls everything back. Progress: the first bar counts the steps and its label
// names the step; the second bar and label follow the rows of the step.

#include "store/day.h"

#include <QString>

#include <stdexcept>

namespace fx {

class AssetFile;
class Prompter;
struct RolloverChoices;

struct RolloverResult
{
    int closedYear = 0;
    int newYear = 0;
    int assetsRolled = 0;           // depreciated to the year end and carried forward
    int assetsRemoved = 0;          // sold or written off and not retained
    int assetsPooledLowValue = 0;   // low-cost assets put into the low-value pool
    int assetsPooledSbe = 0;        // assets put into the general or long-life SBE pool
};

// A step that failed: "<step>: <reason>".
class RolloverStepError : public std::runtime_error
{
public:
    RolloverStepError(const QString &step, const QString &reason);
};

// The first-bar caption of the rollover.
inline const QString kRolloverProgressCaption = QStringLiteral("Processing EOY. Please wait ...");

RolloverResult RunRollover(AssetFile &file, const RolloverChoices &choices, Prompter &prompter);

} // namespace fx
