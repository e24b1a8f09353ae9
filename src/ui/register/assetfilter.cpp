/*
 * Wires an asset ID chooser box to a filter callback: leaving the box or pressing its button turns
 * the text into an asset key, going through the asset finder when the typed ID is not found.
 */
#include "ui/register/assetfilter.h"

#include "register/choosers.h"
#include "ui/common/leavechecks.h"
#include "ui/register/chooserwidgets.h"

#include <QLineEdit>

namespace fx::ui {

void ConnectAssetFilter(QWidget *owner, LeaveChecks &checks, ChooserField *field, Prompter &prompter, Database &db,
                        std::function<std::int64_t()> current, std::function<void(std::int64_t)> chosen)
{
    // prompter and db are captured by reference, so both must outlive the box. Leaving is never
    // blocked, and a cancelled finder empties the box and reports 0.
    checks.add(field->lineEdit(), [=, &prompter, &db] {
        const QString typed = field->text().trimmed();
        std::int64_t key = typed.isEmpty() ? 0 : AssetWithId(db, typed);
        if (!typed.isEmpty() && key == 0) {
            const auto found = ChooseAsset(owner, prompter, db, AssetChooserKind::Details, typed, current());
            key = found ? found->key : 0;
            field->setText(found ? found->displayId : QString());
        }
        chosen(key);
        return true;
    });
    QObject::connect(field, &ChooserField::chooserRequested, owner, [=, &prompter, &db] {
        const auto found = ChooseAsset(owner, prompter, db, AssetChooserKind::Details, field->text(), current());
        // Cancelling the finder opened by the button leaves the text as it is and does not call
        // chosen.
        if (!found)
            return;
        field->setText(found->displayId);
        chosen(found->key);
    });
}

} // namespace fx::ui
