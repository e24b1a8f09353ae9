#pragma once

// "Conversion File": the asset groups and assets of a conversion file brought into the open
// file in one unit of work, after the whole file was read and checked.

#include "usecases/actionguard.h"

#include <QString>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

struct ConversionOutcome : ActionResult
{
    int groupsAdded = 0;
    int assetsAdded = 0;
};

// A bad file writes nothing and says where it went wrong.
ConversionOutcome ImportConversionFile(AssetFile &file, Prompter &prompter, const QString &path);

// "Program will now close for the changes to take effect. Please restart program."
QString ConversionDoneMessage();

} // namespace fx::usecase
