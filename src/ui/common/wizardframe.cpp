/*
 * Builds the wizard layout on a dialog: a header band with a title and a hidden subtitle, the
 * caller's pages stretched in the middle, a sunken line, and a right-aligned row of buttons. It
 * returns the created widgets so that the wizard can fill and connect them. Help is created only
 * when asked for and stays null otherwise.
 */
#include "ui/common/wizardframe.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {

WizardFrame BuildWizardFrame(QDialog *dialog, QWidget *pages, bool withHelp)
{
    WizardFrame f;
    auto *header = new QFrame(dialog);
    header->setObjectName(QStringLiteral("wizardHeader"));
    header->setAutoFillBackground(true);
    // The object-name selector keeps the background and the bottom border on the header frame
    // instead of letting them cascade to its labels.
    header->setStyleSheet(QStringLiteral("#wizardHeader { background: palette(base); border-bottom: 1px solid palette(mid); }"));
    f.title = new QLabel(header);
    QFont titleFont = f.title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    f.title->setFont(titleFont);
    f.subtitle = new QLabel(header);
    f.subtitle->setStyleSheet(QStringLiteral("color: palette(dark);"));
    f.subtitle->hide();
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 14, 24, 12);
    headerLayout->setSpacing(2);
    headerLayout->addWidget(f.title);
    headerLayout->addWidget(f.subtitle);

    f.back = new QPushButton(QStringLiteral("< &Back"), dialog);
    f.next = new QPushButton(QStringLiteral("Ne&xt >"), dialog);
    f.finish = new QPushButton(QStringLiteral("&Finish"), dialog);
    f.cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    if (withHelp)
        f.help = new QPushButton(QStringLiteral("&Help"), dialog);
    // Help may be null here, hence the check. Turning auto-default off on every button leaves Next
    // as the only default, so Enter does not press whichever button last had the focus.
    for (QPushButton *b : {f.back, f.next, f.finish, f.cancel, f.help}) {
        if (b)
            b->setAutoDefault(false);
    }
    f.next->setDefault(true);

    auto *line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 10, 24, 14);
    buttons->addStretch(1);
    buttons->addWidget(f.back);
    buttons->addWidget(f.next);
    buttons->addSpacing(12);
    buttons->addWidget(f.finish);
    buttons->addWidget(f.cancel);
    if (f.help)
        buttons->addWidget(f.help);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 18, 24, 12);
    // Stretch factor 1 on the pages and on the body gives them all extra height, while the header
    // and the buttons keep their natural size.
    body->addWidget(pages, 1);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    return f;
}

} // namespace fx::ui
