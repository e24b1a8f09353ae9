#pragma once

// The barcode label queue and sheet: adding and removing queued labels, the sheet layout of
// "Barcode Labels Properties", and clearing the queue after printing.

#include "interchange/labelsheet.h"
#include "usecases/actionguard.h"

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// "New" of "Edit Selected Barcodes": the chosen asset queued once more.
ActionResult AddQueuedLabel(AssetFile &file, Prompter &prompter, std::int64_t assetSeq);
// "Delete": the row goes without a question.
ActionResult DeleteQueuedLabel(AssetFile &file, Prompter &prompter, std::int64_t labelSeq);
// "OK" of "Barcode Labels Properties".
ActionResult SaveLabelSheet(AssetFile &file, Prompter &prompter, const LabelSheet &sheet);
// After printing: "Do you want to clear list of selected barcodes?"; Yes empties the queue.
ActionResult OfferToClearLabelQueue(AssetFile &file, Prompter &prompter);

} // namespace fx::usecase
