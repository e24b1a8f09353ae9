/*
 * Builds the start-up dialog, whose result code tells the caller which first action was chosen,
 * and a small OK/Cancel dialog that picks one of the two sample companies. The Open, Create,
 * Explore and Exit buttons, activating a recent file, Escape and the title-bar close all end the
 * dialog through done() with a Welcome code. Only activating a recent file also stores a path. A
 * caller that gets WelcomeOpen therefore checks recentChosen() to tell a recent file from the
 * plain Open button. What's new leaves the dialog open and only re-emits whatsNewRequested.
 */
#include "ui/shell/welcomewindow.h"

#include "shell/newfileassistant.h"
#include "store/folders.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::ui {

// `samples` decides whether Explore is shown and adds 60 pixels to the starting height. A
// non-empty `recentFiles` shows the recent list and adds 150 more.
WelcomeWindow::WelcomeWindow(bool samples, QWidget *parent, const QStringList &recentFiles) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Welcome to Fixarium Pro"));
    setModal(true);

    auto *title = new QLabel(QStringLiteral("Korv Fixarium Pro"), this);
    QFont big = title->font();
    // The title uses 1.8 times the label's default point size, in bold. For example, a 9-point
    // default gives 16.2 points.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);
    auto *subtitle = new QLabel(QStringLiteral("Fixed-asset register and depreciation ledger"), this);
    subtitle->setStyleSheet(QStringLiteral("color: palette(dark);"));

    m_open = new QCommandLinkButton(QStringLiteral("&Open a company file"),
                                    QStringLiteral("Work with a company file you already have."), this);
    m_create = new QCommandLinkButton(QStringLiteral("&Create a new company file"),
                                      QStringLiteral("The assistant asks for the company's details and sets up its file."),
                                      this);
    m_explore = new QCommandLinkButton(QStringLiteral("&Explore the sample company"),
                                       QStringLiteral("Try the program on a sample company's records."), this);
    // Explore is hidden rather than left out, so exploreButton() and the tab chain below always
    // have a widget to work with.
    m_explore->setVisible(samples);

    m_whatsNew = new QPushButton(QStringLiteral("What's &new"), this);
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    // Open is the dialog's default button, so Enter, when no other widget takes it, ends with
    // WelcomeOpen and an empty recentChosen().
    m_open->setDefault(true);
    m_open->setAutoDefault(true);

    auto *version = new QLabel(QStringLiteral("Version %1   ·   Build %2").arg(ProgramMajorVersion()).arg(ProgramVersion()), this);
    version->setStyleSheet(QStringLiteral("color: palette(dark);"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(16);
    layout->addWidget(m_open);
    layout->addWidget(m_create);
    layout->addWidget(m_explore);
    // The files opened lately: Enter or a double-click opens one.
    m_recent = new QListWidget(this);
    m_recent->setObjectName(QStringLiteral("lstRecent"));
    for (const QString &path : recentFiles) {
        // The list shows only the file name. The full path goes in Qt::UserRole for the activation
        // handler, and into the tooltip with the platform's separators.
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_recent);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
    // Caps the list at about five rows: row height times 5, plus both frame edges, plus 4. For
    // example, 20-pixel rows and a 1-pixel frame give 20*5 + 2 + 4 = 106.
    m_recent->setMaximumHeight(m_recent->sizeHintForRow(0) * 5 + 2 * m_recent->frameWidth() + 4);
    auto *recentLabel = new QLabel(QStringLiteral("Open a &recent company file:"), this);
    // The buddy makes the label's Alt+R shortcut move focus to the list.
    recentLabel->setBuddy(m_recent);
    if (!recentFiles.isEmpty()) {
        // The first entry starts current, so the keyboard can open it at once.
        m_recent->setCurrentRow(0);
        layout->addSpacing(8);
        layout->addWidget(recentLabel);
        layout->addWidget(m_recent);
    } else {
        // With no recent files the list and its label are still created but hidden, so
        // recentList() never returns null.
        recentLabel->hide();
        m_recent->hide();
    }
    // Activation means a double-click or Enter on an item. The path is stored before done(), so
    // recentChosen() already holds it when exec() returns.
    connect(m_recent, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        m_recentChosen = item->data(Qt::UserRole).toString();
        done(WelcomeOpen);
    });
    layout->addStretch(1);
    layout->addSpacing(12);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(version);
    bottom->addStretch(1);
    bottom->addWidget(m_whatsNew);
    bottom->addWidget(m_exit);
    layout->addLayout(bottom);

    connect(m_open, &QPushButton::clicked, this, [this] { done(WelcomeOpen); });
    connect(m_create, &QPushButton::clicked, this, [this] { done(WelcomeCreate); });
    connect(m_explore, &QPushButton::clicked, this, [this] { done(WelcomeExplore); });
    connect(m_exit, &QPushButton::clicked, this, [this] { done(WelcomeExit); });
    // This is a signal-to-signal connection. The dialog stays open, and whoever listens to
    // whatsNewRequested shows the notes.
    connect(m_whatsNew, &QPushButton::clicked, this, &WelcomeWindow::whatsNewRequested);

    // Focus runs top to bottom, then along the bottom row. Qt's focus chain skips Explore or the
    // recent list when they are hidden.
    setTabOrder(m_open, m_create);
    setTabOrder(m_create, m_explore);
    setTabOrder(m_explore, m_recent);
    setTabOrder(m_recent, m_whatsNew);
    setTabOrder(m_whatsNew, m_exit);
    // For example, sample files plus recent files give 560 by 380 + 150 = 530. No samples and no
    // recent files give 560 by 320.
    resize(560, (samples ? 380 : 320) + (recentFiles.isEmpty() ? 0 : 150));
}

// Because this override ends with WelcomeExit, callers never receive QDialog::Rejected from this
// dialog.
void WelcomeWindow::reject()
{
    // Escape and the window's close button mean Exit.
    done(WelcomeExit);
}

// Both radio buttons share the group box as parent, so Qt's auto-exclusive radio buttons keep
// exactly one checked. SBE is the one checked at start.
SampleChooser::SampleChooser(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Explore the sample company"));
    auto *box = new QGroupBox(QStringLiteral("Which sample company would you like to explore?"), this);
    m_sbe = new QRadioButton(QStringLiteral("&Small Business Entity (SBE)"), box);
    m_nonSbe = new QRadioButton(QStringLiteral("&Non Small Business Entity (Non SBE)"), box);
    m_sbe->setChecked(true);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_sbe);
    boxLayout->addWidget(m_nonSbe);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addWidget(box);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(400);
}

// Read after exec(). Since one of the two buttons is always checked, false means the non-SBE
// sample was chosen.
bool SampleChooser::sbeChosen() const
{
    return m_sbe->isChecked();
}

// Checking one button unchecks the other, so a caller can preset the choice before showing the
// dialog.
void SampleChooser::chooseSbe(bool sbe)
{
    (sbe ? m_sbe : m_nonSbe)->setChecked(true);
}

} // namespace fx::ui
