/*
 * Asks before correcting the low-value pool assets and runs the correction under RunAction. It
 * asks for a restart only when the action is done; any answer but Yes returns an empty result with
 * nothing run.
 */
#include "usecases/fileactions.h"

#include "store/assetfile.h"
#include "store/prompter.h"
#include "store/repairs.h"

namespace fx::usecase {

ActionResult FixLowValuePoolAssets(AssetFile &file, Prompter &prompter)
{
    if (prompter.question(QStringLiteral("This process will correct LVP assets.\nDo you want to continue?"), Buttons::YesNo)
        != Answer::Yes)
        return {};
    ActionResult result;
    result.status = RunAction(file.db(), prompter, QStringLiteral("Correcting the low-value pool assets"), [&] {
        fx::FixLowValuePoolAssets(file.db());
        return true;
    });
    if (result.done())
        prompter.message(QStringLiteral("Please restart Fixarium Program"));
    return result;
}

} // namespace fx::usecase
