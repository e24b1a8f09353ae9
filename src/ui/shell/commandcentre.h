#pragma once

#include "shell/commandcentre.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace fx::ui {

class MainWindow;

// The command centre: four pages of large links to the views, and four buttons that each
// carry a remembered choice. It sits at the top left of the document area while a file is
// open and is never closed by Close Window.
class CommandCentre : public QWidget
{
    Q_OBJECT

public:
    explicit CommandCentre(MainWindow &window, QWidget *parent = nullptr);

    // Shows the links and buttons the present state allows.
    void update(const ShellContext &context);
    void showPage(int index);
    int currentPage() const;
    QString pageTitle() const;
    // Whether the page's tab is offered (a page with no link to show is not).
    bool isPageOffered(int page) const;
    // The shown link buttons of a page, in order.
    QList<QToolButton *> shownLinks(int page) const;
    QToolButton *chooserButton(Chooser which) const;
    QString chooserChoiceText(Chooser which) const;
    // Picks a choice of a button: remembers it in the company settings and runs the button.
    void pickChoice(Chooser which, int index);
    // Runs a button with its remembered choice.
    void runChooser(Chooser which);
    // The chooser list that opens under a button's arrow (not shown).
    QWidget *makeChooserList(Chooser which);

private:
    struct ChooserWidgets
    {
        QWidget *box = nullptr;
        QToolButton *button = nullptr;
        QToolButton *arrow = nullptr;
        QLabel *choice = nullptr;
    };
    void showChooserList(Chooser which);
    QStringList choices(Chooser which) const;

    MainWindow &m_window;
    ShellContext m_context;
    QTabBar *m_tabs = nullptr;
    QLabel *m_title = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QList<QPair<const CommandCentreLink *, QToolButton *>>> m_links;
    QHash<int, ChooserWidgets> m_choosers;
};

} // namespace fx::ui
