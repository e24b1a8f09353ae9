/*
 * Describes the command centre as four pages of links plus four chooser buttons, and rests on the
 * menu table. Each link names a menu command id, and a link is shown only when FindCommand finds
 * that id and IsCommandShown passes for it, so menu rules and registered views govern both places
 * alike. Pages and chooser definitions are built once on first use and live for the program, so
 * the pointers ShownLinks returns and the reference ChooserFor returns stay valid. Chooser choices
 * are filtered by the open file's state and the report catalogue, and each chooser's selected
 * index is kept in its own SystemSettings field.
 */
#include "shell/commandcentre.h"

#include "store/conversions.h"
#include "store/systemsettings.h"

#include <cmath>

namespace fx {
namespace {

// Links built here carry a fixed caption and no `captionFor`; only the custom-list link below
// computes its caption.
CommandCentreLink link(const QString &command, const QString &caption)
{
    return {command, caption, {}};
}

QList<CommandCentrePage> buildPages()
{
    using namespace cmd;
    QList<CommandCentrePage> pages;
    // No fixed caption: the text follows the insurance switch each time the page is drawn, while
    // the id alone still decides visibility through the menu table.
    CommandCentreLink customList{CcCustomList, QString(), [](const ShellContext &c) {
                                     return c.switches.insurance ? QStringLiteral("Insurance Policies")
                                                                 : QStringLiteral("Custom Lists");
                                 }};
    pages << CommandCentrePage{QStringLiteral("&Acquisitions"), QStringLiteral("ACQUISITIONS"),
                               {link(CcAssetList, QStringLiteral("Asset List")),
                                link(CcServiceLog, QStringLiteral("Service Log")),
                                link(CcPools, QStringLiteral("Asset Pools")), customList,
                                link(CcGroups, QStringLiteral("Asset Groups")),
                                link(CcJournals, QStringLiteral("Journals"))}};
    pages << CommandCentrePage{QStringLiteral("&Transactions"), QStringLiteral("TRANSACTIONS"),
                               {link(CcTransaction, QStringLiteral("Asset Transaction")),
                                link(CcTransactionList, QStringLiteral("Transaction List")),
                                link(CcBalancingCharges, QStringLiteral("Pending Balancing Charges")),
                                link(CcJournalList, QStringLiteral("Journal List")),
                                link(ToolsDepreciate, QStringLiteral("Depreciate to..."))}};
    pages << CommandCentrePage{QStringLiteral("Asset C&ount"), QStringLiteral("ASSET COUNT"),
                               {link(CcUpload, QStringLiteral("Upload Scanned Information")),
                                link(CcReconcile, QStringLiteral("Reconcile Assets"))}};
    pages << CommandCentrePage{QStringLiteral("Car&d File"), QStringLiteral("CARD FILE"),
                               {link(CcCards, QStringLiteral("Cards")), link(CcIdentifiers, QStringLiteral("Identifiers"))}};
    return pages;
}

} // namespace

// Built on the first call and kept for the program's lifetime, so pointers into these pages, as
// ShownLinks returns them, stay valid.
const QList<CommandCentrePage> &CommandCentrePages()
{
    static const QList<CommandCentrePage> pages = buildPages();
    return pages;
}

QString LinkCaption(const CommandCentreLink &link, const ShellContext &context)
{
    return link.captionFor ? link.captionFor(context) : link.caption;
}

bool IsLinkShown(const CommandCentreLink &link, const ShellContext &context)
{
    // Only the command itself is checked, not its parent menus as IsCommandReachable would; an id
    // with no menu entry hides the link.
    const CommandDef *command = FindCommand(link.command);
    return command && IsCommandShown(*command, context);
}

QList<const CommandCentreLink *> ShownLinks(const CommandCentrePage &page, const ShellContext &context)
{
    QList<const CommandCentreLink *> out;
    for (const CommandCentreLink &l : page.links) {
        // Pointers into `page.links`, not copies, so they last only as long as the page passed in;
        // pages from CommandCentrePages last for the program.
        if (IsLinkShown(l, context))
            out << &l;
    }
    return out;
}

const QList<ChooserDef> &Choosers()
{
    static const QList<ChooserDef> choosers = {
        {Chooser::ToDoList, QStringLiteral("To Do List"), QStringLiteral("To Do List")},
        {Chooser::AssetInquiry, QStringLiteral("Asset Inquiry"), QStringLiteral("Asset Inquiry")},
        {Chooser::Graphs, QStringLiteral("Graphs"), QStringLiteral("Graphs")},
        {Chooser::Reports, QStringLiteral("Reports"), QStringLiteral("Reports")},
    };
    return choosers;
}

const ChooserDef &ChooserFor(Chooser which)
{
    for (const ChooserDef &c : Choosers()) {
        if (c.which == which)
            return c;
    }
    // Reached only when no definition matches, such as a value outside the four listed; the To Do
    // List definition is returned instead of failing.
    return Choosers().first();
}

QStringList ChooserChoices(Chooser which, const ShellContext &context, const QStringList &reportTypes)
{
    switch (which) {
    case Chooser::ToDoList: {
        QStringList c{QStringLiteral("Service Due"), QStringLiteral("Warranty Due")};
        if (context.switches.insurance)
            c << QStringLiteral("Insurance Policy Expiry");
        return c;
    }
    case Chooser::AssetInquiry:
        return {QStringLiteral("Detail Assets"), QStringLiteral("Header Assets"), QStringLiteral("Assets Sold & Written Off"),
                QStringLiteral("Assets with Balancing Charge")};
    case Chooser::Graphs:
        return {QStringLiteral("Pie Chart"), QStringLiteral("Time Line")};
    case Chooser::Reports: {
        // Low-Value Pool reports need a large business outside the SBE years; e.g. a large
        // business in an SBE year is offered Asset Pools but not Low-Value Pool.
        const bool lowValue = context.state.LargeBusiness && !context.state.ThisYear.sbe;
        QStringList c;
        for (const QString &type : reportTypes) {
            // Compared after UnescapeCaption and with every '&' removed, so an access-key marker
            // as in '&Low-Value Pool' does not stop the match.
            const QString plain = UnescapeCaption(type).remove(u'&');
            if (plain == u"Low-Value Pool" && !lowValue)
                continue;
            if (plain == u"Asset Pools" && !context.state.ThisYear.sbe)
                continue;
            // Duplicates are dropped on the raw type text, keeping first-appearance order; two
            // types differing only in their '&' both stay.
            if (!c.contains(type))
                c << type;
        }
        return c;
    }
    }
    return {};
}

int RememberedChoice(const SystemSettings &s, Chooser which)
{
    switch (which) {
    case Chooser::ToDoList:
        return s.todoListChoice;
    case Chooser::AssetInquiry:
        return s.assetInquiryChoice;
    case Chooser::Graphs:
        return s.graphsChoice;
    case Chooser::Reports:
        return s.reportsItem;
    }
    return 0;
}

void RememberChoice(SystemSettings &s, Chooser which, int index, const QString &name)
{
    switch (which) {
    case Chooser::ToDoList:
        s.todoListChoice = index;
        break;
    case Chooser::AssetInquiry:
        s.assetInquiryChoice = index;
        break;
    case Chooser::Graphs:
        s.graphsChoice = index;
        break;
    // Only the Reports chooser also stores the type's name; the other choosers ignore `name`.
    case Chooser::Reports:
        s.reportsItem = index;
        s.reportsName = name;
        break;
    }
}

QString ChoiceDisplayText(const QString &choice)
{
    // Doubles every '&' so a label shows it literally instead of taking it as an access key:
    // 'Plant & Equipment' becomes 'Plant && Equipment'.
    return QString(choice).replace(u'&', QStringLiteral("&&"));
}

int ChooserListHeight(int entries, double screenFactor)
{
    // E.g. 4 entries at factor 1.5: (60 + 5) x 1.5 = 97.5, which lround rounds to 98; zero entries
    // still give 5 scaled by the factor.
    return int(std::lround((15.0 * entries + 5.0) * screenFactor));
}

} // namespace fx
