#include "ui/common/wizardframe.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fx::ui {

WizardFrame LayOutWizard(QDialog &dialog, QPushButton *back, QPushButton *next, QPushButton *finish, QPushButton *cancel)
{
    WizardFrame frame;
    auto *header = new QFrame(&dialog);
    header->setObjectName(QStringLiteral("wizardHeader"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#wizardHeader { background: palette(base); border-bottom: 1px solid palette(mid); }"));
    frame.title = new QLabel(header);
    QFont titleFont = frame.title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    frame.title->setFont(titleFont);
    frame.step = new QLabel(header);
    frame.step->setStyleSheet(QStringLiteral("color: palette(dark);"));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 14, 24, 12);
    headerLayout->setSpacing(2);
    headerLayout->addWidget(frame.title);
    headerLayout->addWidget(frame.step);

    frame.stack = new QStackedWidget(&dialog);

    for (QPushButton *b : {back, next, finish, cancel})
        b->setAutoDefault(false);
    next->setDefault(true);
    auto *line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 10, 24, 14);
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addSpacing(12);
    buttons->addWidget(finish);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 18, 24, 12);
    body->addWidget(frame.stack, 1);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    return frame;
}

} // namespace fx::ui
