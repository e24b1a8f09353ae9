#pragma once

#include "ledger/balancing.h" // the year-end gate: HasPendingBalancingCharges

#include <QString>

namespace fx {

// The sample company files.
QString SampleFileName(bool sbe);
// Whether the sample files can be offered: both are in the documents folder or the install
// folder's "Documents".
bool SampleFilesAvailable();
// The sample in the documents folder, copied there from the install folder when missing.
// Empty with `copyFailed` set when the copy failed.
QString EnsureSampleFile(bool sbe, bool *copyFailed);

// The message when the import log (interchange/importlog.h) is missing.
QString MissingFileMessage(const QString &path);

QString InstallationDamagedMessage();

} // namespace fx
