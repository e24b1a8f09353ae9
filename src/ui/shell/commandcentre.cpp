/*
 * Builds the command centre panel: a tab bar over a stack of link pages, a title line, and a row
 * of choosers along the bottom. Tab i and stack page i come from the same CommandCentrePages
 * entry, and showPage relies on this to keep them in step. update takes a ShellContext, re-lays
 * the visible links of every page, and shows each chooser with its remembered choice. A chooser
 * opens a view either directly or through a popup list, whose pick is first stored on the file by
 * a use case.
 */
#include "ui/shell/commandcentre.h"

#include "shell/shellsettings.h"
#include "store/assetfile.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"
#include "usecases/settingsactions.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Picks a standard style icon for each command; any other command gets the plain file icon.
QStyle::StandardPixmap iconFor(const QString &command)
{
    using namespace cmd;
    if (command == CcAssetList || command == CcGroups)
        return QStyle::SP_FileDialogDetailedView;
    if (command == CcServiceLog || command == CcJournals || command == CcJournalList || command == CcTransactionList)
        return QStyle::SP_FileDialogContentsView;
    if (command == CcCards || command == CcIdentifiers)
        return QStyle::SP_DirHomeIcon;
    if (command == CcUpload)
        return QStyle::SP_ArrowUp;
    if (command == CcReconcile)
        return QStyle::SP_DialogApplyButton;
    return QStyle::SP_FileIcon;
}

} // namespace

CommandCentre::CommandCentre(MainWindow &window, QWidget *parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("CommandCentre"));
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    // The title is 1.5 times the base point size, bold and letter-spaced, and uses the palette's
    // highlight colour.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    m_pages = new QStackedWidget(this);

    QFont linkFont = font();
    linkFont.setPointSizeF(linkFont.pointSizeF() * 1.15);
    for (const CommandCentrePage &page : CommandCentrePages()) {
        m_tabs->addTab(page.name);
        auto *pageWidget = new QWidget(m_pages);
        auto *grid = new QGridLayout(pageWidget);
        grid->setContentsMargins(4, 8, 4, 8);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(4);
        // Each link definition is kept with its button so that update can recompute the caption
        // and visibility from the context.
        QList<QPair<const CommandCentreLink *, QToolButton *>> links;
        for (const CommandCentreLink &l : page.links) {
            auto *button = new QToolButton(pageWidget);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIcon(style()->standardIcon(iconFor(l.command)));
            button->setIconSize(QSize(24, 24));
            button->setFont(linkFont);
            button->setCursor(Qt::PointingHandCursor);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const QString command = l.command;
            // The command string is copied into the lambda, and a click runs it through the main
            // window.
            connect(button, &QToolButton::clicked, this, [this, command] { m_window.runCommand(command); });
            links << qMakePair(&l, button);
        }
        // m_links is indexed the same way as the tabs and stack pages.
        m_links << links;
        m_pages->addWidget(pageWidget);
    }
    // Connected after every page exists, so a tab change never reaches a page that is not built
    // yet.
    connect(m_tabs, &QTabBar::currentChanged, this, &CommandCentre::showPage);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *chooserRow = new QHBoxLayout;
    chooserRow->setSpacing(12);
    // One box per chooser: the wide button runs the current choice, the arrow beside it opens the
    // choice list, and the label below shows the choice.
    for (const ChooserDef &def : Choosers()) {
        ChooserWidgets w;
        w.box = new QWidget(this);
        auto *boxLayout = new QGridLayout(w.box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setHorizontalSpacing(0);
        boxLayout->setVerticalSpacing(2);
        w.button = new QToolButton(w.box);
        w.button->setText(def.caption);
        w.button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        w.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        w.button->setMinimumHeight(30);
        w.arrow = new QToolButton(w.box);
        w.arrow->setArrowType(Qt::DownArrow);
        w.arrow->setMinimumHeight(30);
        w.arrow->setToolTip(QStringLiteral("Choose what %1 shows").arg(def.caption));
        w.choice = new QLabel(w.box);
        w.choice->setAlignment(Qt::AlignHCenter);
        w.choice->setStyleSheet(QStringLiteral("color: palette(dark);"));
        boxLayout->addWidget(w.button, 0, 0);
        boxLayout->addWidget(w.arrow, 0, 1);
        boxLayout->addWidget(w.choice, 1, 0, 1, 2);
        const Chooser which = def.which;
        connect(w.button, &QToolButton::clicked, this, [this, which] { runChooser(which); });
        connect(w.arrow, &QToolButton::clicked, this, [this, which] { showChooserList(which); });
        chooserRow->addWidget(w.box, 1);
        // Keyed by the chooser's enum value as an int; every later lookup uses the same key.
        m_choosers.insert(int(def.which), w);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(m_tabs);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    layout->addWidget(separator);
    layout->addLayout(chooserRow);
    // Starts on the first page and sets its title; with no pages the range check makes this do
    // nothing.
    showPage(0);
}

void CommandCentre::showPage(int index)
{
    // Out-of-range indexes, including -1, are ignored.
    if (index < 0 || index >= CommandCentrePages().size())
        return;
    // setCurrentIndex on the tabs emits currentChanged, which calls showPage again; this check
    // makes that second call stop here instead of looping.
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    m_title->setText(CommandCentrePages()[index].title);
}

int CommandCentre::currentPage() const
{
    return m_pages->currentIndex();
}

QString CommandCentre::pageTitle() const
{
    return m_title->text();
}

void CommandCentre::update(const ShellContext &context)
{
    m_context = context;
    // Every page is re-laid: each button is taken out of the grid, and only the visible ones are
    // put back, in definition order.
    for (int p = 0; p < m_links.size(); ++p) {
        auto *grid = static_cast<QGridLayout *>(m_pages->widget(p)->layout());
        int shown = 0;
        for (const auto &[link, button] : m_links[p]) {
            grid->removeWidget(button);
            const bool visible = IsLinkShown(*link, context);
            button->setVisible(visible);
            button->setText(LinkCaption(*link, context));
            // Positions follow the count of visible links, three to a column. The first three go
            // to rows 0..2 of column 0, and the fifth visible link (shown 4) lands at row 1,
            // column 1.
            if (visible) {
                // Two columns, filled down; a hidden link leaves no gap.
                grid->addWidget(button, shown % 3, shown / 3);
                ++shown;
            }
        }
        // Stretch on row 3 keeps the three link rows packed at the top of the page.
        grid->setRowStretch(3, 1);
    }
    AssetFile *file = m_window.assetFile();
    for (const ChooserDef &def : Choosers()) {
        ChooserWidgets &w = m_choosers[int(def.which)];
        const QStringList c = choices(def.which);
        // A chooser shows only when its view is among the context's views and it has choices; its
        // label is set only while a file is open.
        const bool visible = context.views.contains(def.view) && !c.isEmpty();
        w.box->setVisible(visible);
        if (!visible || !file)
            continue;
        const int index = RememberedChoice(file->settings(), def.which);
        // A remembered index outside the current choices falls back to the first choice.
        QString text = index >= 0 && index < c.size() ? c[index] : c.first();
        // For the Reports chooser, a stored report name that is still one of the choices wins over
        // the index.
        if (def.which == Chooser::Reports && !file->settings().reportsName.isEmpty() && c.contains(file->settings().reportsName))
            text = file->settings().reportsName;
        w.choice->setText(ChoiceDisplayText(text));
    }
}

// Returns the visible buttons in column-major order. The key column * 100 + row puts row 2 of
// column 0 (key 2) before row 0 of column 1 (key 100). An unknown page gives an empty list.
QList<QToolButton *> CommandCentre::shownLinks(int page) const
{
    QList<QToolButton *> out;
    if (page < 0 || page >= m_links.size())
        return out;
    auto *grid = static_cast<QGridLayout *>(m_pages->widget(page)->layout());
    QList<QPair<int, QToolButton *>> ordered;
    for (const auto &[link, button] : m_links[page]) {
        if (!button->isHidden()) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
            ordered << qMakePair(column * 100 + row, button);
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &o : ordered)
        out << o.second;
    return out;
}

QToolButton *CommandCentre::chooserButton(Chooser which) const
{
    const auto it = m_choosers.constFind(int(which));
    // Null for an unknown chooser or for one whose box is hidden.
    return it == m_choosers.constEnd() || it->box->isHidden() ? nullptr : it->button;
}

QString CommandCentre::chooserChoiceText(Chooser which) const
{
    return m_choosers.value(int(which)).choice ? m_choosers.value(int(which)).choice->text() : QString();
}

QStringList CommandCentre::choices(Chooser which) const
{
    QStringList reportTypes;
    // Only the Reports chooser asks the report types hook, and only when the hook is set; the
    // others pass an empty list.
    if (which == Chooser::Reports && m_window.registry().hooks.reportTypes)
        reportTypes = m_window.registry().hooks.reportTypes();
    return ChooserChoices(which, m_context, reportTypes);
}

// Stores the picked choice through the use case; when that does not complete, the label stays and
// no view opens. On success the label changes and the chosen view opens.
void CommandCentre::pickChoice(Chooser which, int index)
{
    AssetFile *file = m_window.assetFile();
    const QStringList c = choices(which);
    if (!file || index < 0 || index >= c.size())
        return;
    if (!usecase::RememberChooserChoice(*file, m_window.prompter(), which, index, c[index]).done())
        return;
    m_choosers[int(which)].choice->setText(ChoiceDisplayText(c[index]));
    runChooser(which);
}

void CommandCentre::runChooser(Chooser which)
{
    AssetFile *file = m_window.assetFile();
    const QStringList c = choices(which);
    if (!file || c.isEmpty())
        return;
    // The same fallback as update: a bad remembered index means the first choice.
    int index = RememberedChoice(file->settings(), which);
    if (index < 0 || index >= c.size())
        index = 0;
    QVariant argument = index;
    // The Reports view gets a report name as its argument; every other chooser passes the index
    // number.
    if (which == Chooser::Reports)
        argument = c.contains(file->settings().reportsName) ? file->settings().reportsName : c[index];
    m_window.OpenView(ChooserFor(which).view, argument);
}

QWidget *CommandCentre::makeChooserList(Chooser which)
{
    const QStringList c = choices(which);
    auto *list = new QListWidget(this);
    // A popup list that deletes itself when closed.
    list->setWindowFlags(Qt::Popup);
    list->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &choice : c)
        list->addItem(choice);
    const double factor = ScreenFactor(m_window.shellSettings().appliedDpi);
    // At least 1, because an empty list gives no row size.
    const int rowHeight = qMax(list->sizeHintForRow(0), 1);
    // Height is the larger of the screen-scaled ChooserListHeight and the room every row plus
    // frames needs, so no row is cut off. For example, 4 choices of 20 pixels with a 1-pixel frame
    // need 4*20+2+2 = 84.
    const int height = qMax(ChooserListHeight(int(c.size()), factor), int(c.size()) * rowHeight + 2 * list->frameWidth() + 2);
    const ChooserWidgets &w = m_choosers[int(which)];
    // At least as wide as the chooser box, and wider when the longest choice needs it; placed just
    // below the arrow at the box's left edge.
    list->resize(qMax(w.box->width(), list->sizeHintForColumn(0) + 24), height);
    list->move(w.box->mapToGlobal(QPoint(0, w.arrow->height())));
    const auto pick = [this, which, list](QListWidgetItem *item) {
        // One click can raise both itemClicked and itemActivated; the picked property lets only
        // the first act.
        if (list->property("picked").toBool())
            return;
        list->setProperty("picked", true);
        const int index = list->row(item);
        // Closed before pickChoice runs, so the popup is gone when the chosen view opens.
        list->close();
        pickChoice(which, index);
    };
    connect(list, &QListWidget::itemActivated, this, pick);
    connect(list, &QListWidget::itemClicked, this, pick);
    return list;
}

void CommandCentre::showChooserList(Chooser which)
{
    QWidget *list = makeChooserList(which);
    list->show();
    // Focus on the list lets the keyboard move through the choices and activate one.
    list->setFocus();
}

} // namespace fx::ui
