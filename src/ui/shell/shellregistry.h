#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace fx {
class AssetFile;
}

namespace fx::ui {

class MainWindow;

// Builds the document window of a caption; `argument` is the request it is opened with.
using ViewFactory = std::function<QWidget *(MainWindow &window, const QVariant &argument)>;
// Runs a menu command.
using CommandAction = std::function<void(MainWindow &window)>;

// What other parts of the program contribute to the shell besides windows and commands.
struct ShellHooks
{
    // Closing a file: the session report and the backup offered by the close prompts.
    std::function<void(MainWindow &, AssetFile &)> printSessionReport;
    std::function<void(MainWindow &, AssetFile &)> runBackup;
    // The end-of-year wizard, run after the year-end gate; true when it finished with OK.
    std::function<bool(MainWindow &)> runEndOfYearWizard;
    // Rebuilds the depreciation journal for the side and period of the report parameters
    // before it is exported; false stops the export.
    std::function<bool(MainWindow &, AssetFile &)> rebuildDepreciationJournal;
    // The distinct report types of the report catalogue (the Reports chooser).
    std::function<QStringList()> reportTypes;
    // Work of the start-up after the main window exists (e.g. the report catalogue); a task
    // that returns false ends the program.
    QList<std::function<bool(MainWindow &)>> startupTasks;
    // Run after every successful open or creation of a file (menus built from the file).
    QList<std::function<void(MainWindow &, AssetFile &)>> fileOpened;
};

// The table through which windows join the shell: a view registered under a caption makes
// every menu entry and command-centre link that opens that caption appear; an action
// registered under a command id makes that menu entry appear (see shell/commands.h for the
// ids). Registration happens once at start-up, in RegisterAllWindows().
class ShellRegistry
{
public:
    void addView(const QString &caption, ViewFactory factory) { m_views.insert(caption, std::move(factory)); }
    void addAction(const QString &commandId, CommandAction action) { m_actions.insert(commandId, std::move(action)); }

    bool hasView(const QString &caption) const { return m_views.contains(caption); }
    bool hasAction(const QString &commandId) const { return m_actions.contains(commandId); }
    ViewFactory view(const QString &caption) const { return m_views.value(caption); }
    CommandAction action(const QString &commandId) const { return m_actions.value(commandId); }
    QStringList viewCaptions() const { return m_views.keys(); }
    QStringList actionIds() const { return m_actions.keys(); }

    ShellHooks hooks;

private:
    QHash<QString, ViewFactory> m_views;
    QHash<QString, CommandAction> m_actions;
};

// Registers every window of the program. Each part of the program adds one call here.
void RegisterAllWindows(ShellRegistry &registry);

// The windows and commands of the shell itself.
void RegisterShellWindows(ShellRegistry &registry);

} // namespace fx::ui
