#pragma once

class QDialog;
class QDialogButtonBox;

namespace fx::ui {

// The OK and Cancel buttons of an entry dialog ("cmdOK", the default button, and
// "cmdCancel"), wired to the dialog's accept() and reject(); Escape cancels.
QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog);

} // namespace fx::ui
