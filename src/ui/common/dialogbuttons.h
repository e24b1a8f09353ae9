#pragma once

#include <initializer_list>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace fx::ui {

// The OK and Cancel buttons of an entry dialog ("cmdOK", the default button, and
// "cmdCancel"), wired to the dialog's accept() and reject(); Escape cancels.
QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog);

// A button of a window's button row, named for its tests; it never becomes the default button
// by taking the focus.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text);

// A row of buttons: `left` at the left edge, `right` at the right edge.
QHBoxLayout *MakeButtonRow(std::initializer_list<QPushButton *> left, std::initializer_list<QPushButton *> right);

// The buttons of an entry window in their row: "&OK" ("cmdOK", the default button), "&Cancel"
// ("cmdCancel") and "&Help" ("cmdHelp") on the right, the buttons given on the left.
struct EntryButtons
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *help = nullptr;
    QHBoxLayout *row = nullptr;
};
EntryButtons MakeEntryButtons(QWidget *parent, std::initializer_list<QPushButton *> left = {});

} // namespace fx::ui
