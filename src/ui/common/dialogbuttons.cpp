/*
 * Helpers that build and name the buttons of dialogs and entry windows. MakeButton names a button
 * and turns off auto-default. MakeEntryButtons builds OK, Cancel and Help with it and lays them
 * out through MakeButtonRow, which places the given buttons left of a stretch and the rest right
 * of it. MakeOkCancelButtons instead uses a standard button box wired to the dialog's accept and
 * reject.
 */
#include "ui/common/dialogbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace fx::ui {

QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // Enter anywhere in the dialog presses OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, a button that takes the focus does not take Enter away from the
    // default button.
    b->setAutoDefault(false);
    return b;
}

EntryButtons MakeEntryButtons(QWidget *parent, std::initializer_list<QPushButton *> left)
{
    EntryButtons b;
    b.ok = MakeButton(parent, "cmdOK", QStringLiteral("&OK"));
    b.ok->setDefault(true);
    b.cancel = MakeButton(parent, "cmdCancel", QStringLiteral("&Cancel"));
    b.help = MakeButton(parent, "cmdHelp", QStringLiteral("&Help"));
    // The row has no parent widget yet; the caller must add it to the window's layout for the
    // buttons to be placed.
    b.row = MakeButtonRow(left, {b.ok, b.cancel, b.help});
    return b;
}

QHBoxLayout *MakeButtonRow(std::initializer_list<QPushButton *> left, std::initializer_list<QPushButton *> right)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *button : left)
        row->addWidget(button);
    // The stretch takes all spare width, so the right-hand buttons sit at the right edge even when
    // `left` is empty.
    row->addStretch(1);
    for (QPushButton *button : right)
        row->addWidget(button);
    return row;
}

} // namespace fx::ui
