#pragma once

// The maintenance actions on the open file.

#include "usecases/actionguard.h"

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// "Fix LVP assets": after the question, the correction of the low-value pool assets. The
// program asks to be restarted afterwards, as the lists it holds are out of date.
ActionResult FixLowValuePoolAssets(AssetFile &file, Prompter &prompter);

} // namespace fx::usecase
