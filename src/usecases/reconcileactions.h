#pragma once

// The asset count: uploading a scan file and the buttons of "Asset Reconciliation".

#include "interchange/reconciliation.h"
#include "usecases/actionguard.h"

#include <QString>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

struct ScanUploadOutcome : ActionResult
{
    ScanUploadCount count;
};

// "Upload Scanned Information": the override question after an earlier upload, then every
// line of the file in one unit of work. A file that cannot be read changes nothing.
ScanUploadOutcome UploadScanFile(AssetFile &file, Prompter &prompter, const QString &path);

// "Reconcile": the question (and the warning when the list is filtered), then every listed
// asset in one unit of work. The key is the number of assets moved.
ActionResult ReconcileAssets(AssetFile &file, Prompter &prompter, const ReconcileFilter &filter);

// The grid's clicks and the All and None buttons, each one unit of work.
ActionResult ToggleReconciledAsset(AssetFile &file, Prompter &prompter, std::int64_t assetSeq);
ActionResult ChooseFoundLocation(AssetFile &file, Prompter &prompter, std::int64_t assetSeq, std::int64_t cardSeq);
ActionResult TickListed(AssetFile &file, Prompter &prompter, const ReconcileFilter &filter, bool ticked);

} // namespace fx::usecase
