#pragma once

// The conversion of a new file from data version 2.4 to 3.11: the SBE structure and defaults,
// then either the current year rebuilt under the SBE rules (an SBE year) or the old book/tax
// transaction pairs collapsed to one row (an earlier year), then the history clean-up and
// the version. One unit of work: it commits whole or leaves the file as it was.

#include <QString>

namespace fx {

class Database;
class Prompter;
struct ConversionChoices;
struct ConversionFileValues;

struct ConversionOutcome
{
    bool ok = false;
    QString message; // on failure: which part failed and why
};

// Runs the conversion on `db` (the new file, at data version 2.4, with the assistant's marks).
// Progress: the overall bar through progressBegin/progressStep, the step's label through
// progressLabel, the current step's bar through progressDetail.
ConversionOutcome RunSbeConversion(Database &db, const ConversionFileValues &values, const ConversionChoices &choices,
                                   Prompter &prompter);

} // namespace fx
