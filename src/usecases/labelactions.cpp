#include "usecases/labelactions.h"

#include "store/assetfile.h"
#include "store/prompter.h"

namespace fx::usecase {
namespace {

template<typename Work>
ActionResult run(AssetFile &file, Prompter &prompter, const QString &what, Work &&work)
{
    ActionResult result;
    result.status = RunAction(file.db(), prompter, what, [&] {
        work();
        return true;
    });
    return result;
}

} // namespace

ActionResult AddQueuedLabel(AssetFile &file, Prompter &prompter, std::int64_t assetSeq)
{
    ActionResult result = run(file, prompter, QStringLiteral("Adding the label"), [&] {
        file.db().exec(QStringLiteral("INSERT INTO tblLabel (Label_Asset_Seq) VALUES (?)"), {assetSeq});
    });
    if (result.done())
        result.key = file.db().lastInsertId();
    return result;
}

ActionResult DeleteQueuedLabel(AssetFile &file, Prompter &prompter, std::int64_t labelSeq)
{
    return run(file, prompter, QStringLiteral("Deleting the label"),
               [&] { file.db().exec(QStringLiteral("DELETE FROM tblLabel WHERE Label_Seq = ?"), {labelSeq}); });
}

ActionResult SaveLabelSheet(AssetFile &file, Prompter &prompter, const LabelSheet &sheet)
{
    return run(file, prompter, QStringLiteral("Saving the label layout"), [&] {
        SystemSettings settings = file.settings();
        StoreLabelSheet(settings, sheet);
        file.saveSettings(settings);
    });
}

ActionResult OfferToClearLabelQueue(AssetFile &file, Prompter &prompter)
{
    if (prompter.question(ClearLabelQueueQuestion(), Buttons::YesNo) != Answer::Yes)
        return {};
    return run(file, prompter, QStringLiteral("Clearing the label list"),
               [&] { file.db().exec(QStringLiteral("DELETE FROM tblLabel")); });
}

} // namespace fx::usecase
