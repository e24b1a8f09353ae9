#include "ui/common/wizardframe.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fx::ui {

WizardDialog::WizardDialog(const ButtonCaptions &captions, QWidget *parent) : QDialog(parent)
{
    m_back = new QPushButton(captions.back, this);
    m_next = new QPushButton(captions.next, this);
    m_finish = new QPushButton(captions.finish, this);
    m_cancel = new QPushButton(captions.cancel, this);
    connect(m_back, &QPushButton::clicked, this, [this] { goBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { goNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { finish(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelWizard(); });

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("wizardHeader"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#wizardHeader { background: palette(base); border-bottom: 1px solid palette(mid); }"));
    m_title = new QLabel(header);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_step = new QLabel(header);
    m_step->setStyleSheet(QStringLiteral("color: palette(dark);"));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 14, 24, 12);
    headerLayout->setSpacing(2);
    headerLayout->addWidget(m_title);
    headerLayout->addWidget(m_step);

    m_stack = new QStackedWidget(this);

    for (QPushButton *b : {m_back, m_next, m_finish, m_cancel})
        b->setAutoDefault(false);
    m_next->setDefault(true);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 10, 24, 14);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_finish);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 18, 24, 12);
    body->addWidget(m_stack, 1);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

} // namespace fx::ui
