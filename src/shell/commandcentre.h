#pragma once

#include "shell/commands.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {

struct SystemSettings;

// One link of a command centre page: it runs the menu command of the same id.
struct CommandCentreLink
{
    QString command;
    QString caption;
    std::function<QString(const ShellContext &)> captionFor; // empty: `caption`
};

struct CommandCentrePage
{
    QString name;      // tab caption, with its access key
    QString title;     // the page title in capitals
    QList<CommandCentreLink> links;
};

// The four pages: Acquisitions, Transactions, Asset Count, Card File.
const QList<CommandCentrePage> &CommandCentrePages();
QString LinkCaption(const CommandCentreLink &link, const ShellContext &context);
// A link is shown when its menu command is shown.
bool IsLinkShown(const CommandCentreLink &link, const ShellContext &context);
// The shown links of a page, in order (a hidden link leaves no gap).
QList<const CommandCentreLink *> ShownLinks(const CommandCentrePage &page, const ShellContext &context);

// The four buttons that carry a remembered choice.
enum class Chooser { ToDoList, AssetInquiry, Graphs, Reports };

struct ChooserDef
{
    Chooser which;
    QString caption; // button caption
    QString view;    // the view the button opens
};
const QList<ChooserDef> &Choosers();
const ChooserDef &ChooserFor(Chooser which);

// The choices a button offers. Report types come from the report catalogue; Low-Value Pool
// reports are offered only to large businesses outside the SBE years, Asset Pools reports only
// in the SBE years.
QStringList ChooserChoices(Chooser which, const ShellContext &context, const QStringList &reportTypes = {});
// The remembered choice (an index into the choices) and, for reports, its name.
int RememberedChoice(const SystemSettings &settings, Chooser which);
void RememberChoice(SystemSettings &settings, Chooser which, int index, const QString &name);
// The choice shown under a button: an "&" in a report type shows literally.
QString ChoiceDisplayText(const QString &choice);
// Height of the chooser list: 15 pixels per entry plus 5, scaled by the screen factor.
int ChooserListHeight(int entries, double screenFactor);

} // namespace fx
