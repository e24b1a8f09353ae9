#pragma once

#include "ledgerexport/ledgerjournals.h"

#include <QString>

#include <vector>

namespace fx {

// The journals of each file when a file may hold at most `maxLines` journal lines: in order,
// as many whole journals as fit in each file, never one journal across two files. Nothing, and
// the reason in `error`, when one journal alone has more lines than a file may hold.
std::vector<std::vector<LedgerJournal>> SplitJournals(const std::vector<LedgerJournal> &journals, int maxLines,
                                                      QString *error);

// The names of `count` files written for `path`: the path itself for one file; otherwise
// "name-1.csv", "name-2.csv", ... beside it (the numbers padded to the same width so the
// files sort in order).
QStringList NumberedFileNames(const QString &path, int count);

} // namespace fx
