#pragma once

// Bringing the stored depreciation of every asset up to a date, or for a period of the
// current year.

#include "depreciation/runs.h"
#include "ledger/journallists.h"
#include "usecases/actionguard.h"

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

struct DepreciationInput
{
    Day from; // none: from the start, to the date
    Day to;
    LedgerSides sides = LedgerSides::Both;
};

struct DepreciationResult : ActionResult
{
    RunTotals totals;
};

// The book run, then the tax run, over every asset; a period must lie in the current
// financial year.
DepreciationResult Depreciate(AssetFile &file, Prompter &prompter, const DepreciationInput &input);

struct DepreciationJournalInput
{
    int side = SideBook; // BookTax
    Day from;
    Day to;
};

struct DepreciationJournalResult : ActionResult
{
    std::vector<DepreciationJournalLine> lines;
};

// Rebuilds the depreciation journal of one side for a range and returns its lines.
DepreciationJournalResult RebuildDepreciationJournal(AssetFile &file, Prompter &prompter,
                                                     const DepreciationJournalInput &input);

} // namespace fx::usecase
