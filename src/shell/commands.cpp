/*
 * Builds the menu bar as one flat, ordered table of entries, each naming its parent menu by id,
 * and answers visibility questions against a ShellContext snapshot rather than live windows. An
 * entry is a menu, a view, an action or a separator: a view shows when its caption is registered,
 * an action when its id is, a menu when something under it shows, and an optional rule can veto
 * any of them. Captions and views may be computed per context through captionFor and viewFor.
 * ShownEntries turns one menu's entries into a display list with separators collapsed, and the
 * pool and delete helpers supply the captions that depend on era and rights.
 */
#include "shell/commands.h"

namespace fx {
namespace {

using Rule = std::function<bool(const ShellContext &)>;

// The three builders fill CommandDef's fields in declaration order; only view() sets a fixed view,
// and each leaves captionFor and viewFor empty for the caller to set afterwards.
CommandDef menu(const QString &id, const QString &parent, const QString &caption, Rule rule = {})
{
    return {id, parent, CommandKind::Menu, caption, QString(), std::move(rule), {}, {}};
}

CommandDef view(const QString &id, const QString &parent, const QString &caption, const QString &viewCaption,
                Rule rule = {})
{
    return {id, parent, CommandKind::View, caption, viewCaption, std::move(rule), {}, {}};
}

CommandDef action(const QString &id, const QString &parent, const QString &caption, Rule rule = {})
{
    return {id, parent, CommandKind::Action, caption, QString(), std::move(rule), {}, {}};
}

CommandDef separator(const QString &parent)
{
    // The function-local counter gives each separator a distinct id (separator.1, separator.2, ...
    // in build order), so FindCommand never takes one for another; ids stay stable because the
    // table is built once.
    static int count = 0;
    return {QStringLiteral("separator.%1").arg(++count), parent, CommandKind::Separator, QString(), QString(), {}, {}, {}};
}

bool webLink(const ShellContext &c, const QString &id)
{
    // A help entry shows only when the context carries an address for its id.
    return c.webLinks.contains(id);
}

QList<CommandDef> buildCommands()
{
    using namespace cmd;
    QList<CommandDef> t;
    // Rule of the Import Data menu only; its entries carry none of their own, so it reaches them
    // only through hiding the menu or through checks that walk the parents, such as
    // IsCommandReachable.
    const auto canImport = [](const ShellContext &c) { return c.state.Rights.CanImport; };

    // Order of appending is display order: ShownEntries walks this list front to back, picking
    // each menu's entries as they come.
    t << menu(MenuFile, QString(), QStringLiteral("&File"));
    t << action(FileNew, MenuFile, QStringLiteral("&New"));
    t << action(FileOpen, MenuFile, QStringLiteral("&Open"));
    t << action(FileClose, MenuFile, QStringLiteral("&Close"), [](const ShellContext &c) { return c.fileOpen; });
    // Filled by the main window with the recently opened files.
    t << menu(FileRecent, MenuFile, QStringLiteral("Recent &Files"));
    t << action(FileCloseWindow, MenuFile, QStringLiteral("Close &Window"));
    t << separator(MenuFile);
    t << view(FilePrint, MenuFile, QStringLiteral("&Print"), QStringLiteral("Reports"));
    t << action(FilePrintSetup, MenuFile, QStringLiteral("Print Se&tup"));
    t << separator(MenuFile);
    t << action(FileBackup, MenuFile, QStringLiteral("&Backup"), [](const ShellContext &c) { return c.fileOpen; });
    t << action(FileRestore, MenuFile, QStringLiteral("&Restore"));
    t << separator(MenuFile);
    t << action(FileStartNewYear, MenuFile, QStringLiteral("Start New &Year"),
                [](const ShellContext &c) { return c.state.Rights.CanRunEndOfYear; });
    t << menu(FileImport, MenuFile, QStringLiteral("Import Data"), canImport);
    t << action(ImportAccounts, FileImport, QStringLiteral("Acc&ounts"));
    t << action(ImportAssets, FileImport, QStringLiteral("&Assets"));
    t << action(ImportService, FileImport, QStringLiteral("&Service Log Entries"));
    t << action(ImportGroups, FileImport, QStringLiteral("Asset &Groups"));
    t << action(ImportCards, FileImport, QStringLiteral("&Cards"));
    t << action(ImportConversion, FileImport, QStringLiteral("C&onversion File"),
                [](const ShellContext &c) { return c.state.ThisYear.conversionImport; });
    // Opening book values of existing assets: a support command, shown in maintenance mode.
    t << action(ImportBookOwdv, FileImport, QStringLiteral("&Book OWDV"),
                [](const ShellContext &c) { return c.switches.maintenance; });
    t << separator(FileImport);
    t << action(ImportLog, FileImport, QStringLiteral("Display &Import Log File"));
    t << menu(FileExport, MenuFile, QStringLiteral("Export Data"));
    t << action(ExportAccounts, FileExport, QStringLiteral("Acc&ounts"));
    t << action(ExportAssets, FileExport, QStringLiteral("&Assets"));
    t << action(ExportJournals, FileExport, QStringLiteral("Depreciation &Journals"));
    t << action(ExportService, FileExport, QStringLiteral("&Service Log Entries"));
    t << action(ExportGroups, FileExport, QStringLiteral("Asset &Groups"));
    t << action(ExportCards, FileExport, QStringLiteral("&Cards"));
    t << separator(FileExport);
    t << action(ExportLocationBarcodes, FileExport, QStringLiteral("&Location Barcode File"));
    t << action(ExportAssetBarcodes, FileExport, QStringLiteral("Ass&et Barcode File"));
    t << separator(FileExport);
    t << action(ExportLedgerJournals, FileExport, QStringLiteral("Journals for &Your Ledger..."));
    t << separator(MenuFile);
    t << action(FileExit, MenuFile, QStringLiteral("E&xit"));

    t << menu(MenuEdit, QString(), QStringLiteral("&Edit"));
    t << action(EditCut, MenuEdit, QStringLiteral("Cu&t"));
    t << action(EditCopy, MenuEdit, QStringLiteral("&Copy"));
    t << action(EditPaste, MenuEdit, QStringLiteral("&Paste"));
    t << action(EditClear, MenuEdit, QStringLiteral("Clea&r"));
    t << separator(MenuEdit);
    {
        // Needs the active window to be able to delete and a caption under the user's delete
        // right; e.g. 'Asset Group List' with the right gives 'Delete Asset Group', without it an
        // empty caption that hides the entry.
        CommandDef d = action(EditDelete, MenuEdit, QStringLiteral("&Delete Something"), [](const ShellContext &c) {
            return c.deleteViews.contains(c.activeCaption) &&
                   !DeleteCommandCaption(c.activeCaption, c.state.Rights.CanDelete).isEmpty();
        });
        // Asks with canDelete true because the rule above already required the right; since
        // captionFor is always set, CommandCaption never returns the fixed caption.
        d.captionFor = [](const ShellContext &c) { return DeleteCommandCaption(c.activeCaption, true); };
        t << d;
    }

    t << menu(MenuSetup, QString(), QStringLiteral("&Setup"));
    t << view(SetupAccounts, MenuSetup, QStringLiteral("&Accounts List"), QStringLiteral("Account List"));
    t << view(SetupCompany, MenuSetup, QStringLiteral("Company &Information"), QStringLiteral("Company Information"));
    {
        // Both pool information views must be registered because PoolInformationTargetFor may open
        // either, depending on the SBE flag and pooling.
        CommandDef d = action(SetupPoolInformation, MenuSetup, QString(),
                              [](const ShellContext &c) {
                                  return PoolCommandsShown(c.state) && c.views.contains(QStringLiteral("Pool Information")) &&
                                         c.views.contains(QStringLiteral("Low-Value Pool Information"));
                              });
        d.captionFor = [](const ShellContext &c) { return PoolInformationCaption(c.state); };
        t << d;
    }
    t << action(SetupCustomNames, MenuSetup, QStringLiteral("&Custom Field and List Names"));
    t << view(SetupCustomLists, MenuSetup, QStringLiteral("Custom Lists"), QStringLiteral("Custom Lists"),
              [](const ShellContext &c) { return c.switches.insurance; });
    t << view(SetupTaxCodes, MenuSetup, QStringLiteral("&Tax Code List"), QStringLiteral("Tax Code List"));
    t << view(SetupPreferences, MenuSetup, QStringLiteral("Pr&eferences"), QStringLiteral("Preferences"));
    t << separator(MenuSetup);
    t << action(SetupCheckUpdates, MenuSetup, QStringLiteral("Check for program updates"));

    t << menu(MenuReports, QString(), QStringLiteral("&Reports"));
    t << view(ReportsIndex, MenuReports, QStringLiteral("&Index to Reports"), QStringLiteral("Reports"));
    t << separator(MenuReports);
    t << menu(ReportsBarcodes, MenuReports, QStringLiteral("&Barcodes"));
    t << view(BarcodesEdit, ReportsBarcodes, QStringLiteral("&Edit Selected Barcodes"), QStringLiteral("Edit Selected Barcodes"));
    t << action(BarcodesProperties, ReportsBarcodes, QStringLiteral("&Barcode Labels Properties"));
    t << action(BarcodesPrintLocation, ReportsBarcodes, QStringLiteral("Print Barcodes for &Location"));

    t << menu(MenuCommandCentre, QString(), QStringLiteral("&Command Centre"));
    t << menu(MenuAcquisitions, MenuCommandCentre, QStringLiteral("&Acquisitions"));
    t << view(CcAssetList, MenuAcquisitions, QStringLiteral("Asset &List"), QStringLiteral("Asset List"));
    t << view(CcServiceLog, MenuAcquisitions, QStringLiteral("Ser&vice Log"), QStringLiteral("View Service Log"));
    {
        // The view stays 'Asset Pools' in every era; only the caption changes, e.g. 'Low-Value
        // &Pool' outside the SBE years.
        CommandDef d = view(CcPools, MenuAcquisitions, QString(), QStringLiteral("Asset Pools"),
                            [](const ShellContext &c) { return PoolCommandsShown(c.state); });
        d.captionFor = [](const ShellContext &c) { return PoolListCaption(c.state); };
        t << d;
    }
    {
        // Fixed caption and view are both empty: IsCommandShown checks the view CommandView
        // returns, so viewFor decides visibility, e.g. 'Insurance Policy List' when the insurance
        // switch is on.
        CommandDef d = view(CcCustomList, MenuAcquisitions, QString(), QString());
        d.captionFor = [](const ShellContext &c) {
            return c.switches.insurance ? QStringLiteral("&Insurance Policies") : QStringLiteral("&Custom List");
        };
        d.viewFor = [](const ShellContext &c) {
            return c.switches.insurance ? QStringLiteral("Insurance Policy List") : QStringLiteral("Custom Lists");
        };
        t << d;
    }
    t << view(CcGroups, MenuAcquisitions, QStringLiteral("Asset &Groups"), QStringLiteral("Asset Group List"));
    t << view(CcJournals, MenuAcquisitions, QStringLiteral("&Journals"), QStringLiteral("Journal List"));
    t << menu(MenuTransactions, MenuCommandCentre, QStringLiteral("&Transactions"));
    t << view(CcTransaction, MenuTransactions, QStringLiteral("Assets T&ransactions"), QStringLiteral("Asset Transaction"));
    t << view(CcTransactionList, MenuTransactions, QStringLiteral("Tra&nsaction List"), QStringLiteral("Transaction List"));
    t << view(CcBalancingCharges, MenuTransactions, QStringLiteral("Pending &Balancing Charge"),
              QStringLiteral("Pending Balancing Charges"));
    t << view(CcJournalList, MenuTransactions, QStringLiteral("&Journals"), QStringLiteral("Journal List"));
    t << menu(MenuAssetCount, MenuCommandCentre, QStringLiteral("Asset C&ount"));
    t << action(CcUpload, MenuAssetCount, QStringLiteral("&Upload Scanned Information"));
    t << view(CcReconcile, MenuAssetCount, QStringLiteral("&Reconcile Assets"), QStringLiteral("Asset Reconciliation"));
    t << menu(MenuCardFile, MenuCommandCentre, QStringLiteral("&Card File"));
    t << view(CcCards, MenuCardFile, QStringLiteral("C&ards"), QStringLiteral("View Card File"));
    t << view(CcIdentifiers, MenuCardFile, QStringLiteral("I&dentifiers"), QStringLiteral("Identifiers"));

    t << menu(MenuTools, QString(), QStringLiteral("&Tools"));
    t << action(ToolsDepreciate, MenuTools, QStringLiteral("&Depreciate to..."), [](const ShellContext &c) { return c.fileOpen; });

    // The window list below these entries is the main window's own.
    t << menu(MenuWindow, QString(), QStringLiteral("&Window"));
    t << action(WindowCascade, MenuWindow, QStringLiteral("&Cascade"));
    t << action(WindowTile, MenuWindow, QStringLiteral("&Tile"));
    t << action(WindowCloseAll, MenuWindow, QStringLiteral("Close &All"));

    t << menu(MenuHelp, QString(), QStringLiteral("&Help"));
    t << action(HelpGuide, MenuHelp, QStringLiteral("User Guide"));
    t << separator(MenuHelp);
    // Each help web entry passes its own id to webLink, so an entry without an address disappears
    // and ShownEntries collapses the separators around it.
    t << action(HelpCentre, MenuHelp, QStringLiteral("Help Centre"), [](const ShellContext &c) { return webLink(c, HelpCentre); });
    t << action(HelpPartner, MenuHelp, QStringLiteral("Become a Partner"),
                [](const ShellContext &c) { return webLink(c, HelpPartner); });
    t << action(HelpWhatsNew, MenuHelp, QStringLiteral("What's new in 2015"),
                [](const ShellContext &c) { return webLink(c, HelpWhatsNew); });
    t << action(HelpRemoteSupport, MenuHelp, QStringLiteral("Remote Support"),
                [](const ShellContext &c) { return webLink(c, HelpRemoteSupport); });
    t << action(HelpPurchase, MenuHelp, QStringLiteral("Purchase Fixarium Pro"),
                [](const ShellContext &c) { return webLink(c, HelpPurchase); });
    t << separator(MenuHelp);
    t << action(HelpAbout, MenuHelp, QStringLiteral("&About Fixarium Pro"));

    // Like the Book OWDV import, shown only with the maintenance startup switch; its entry carries
    // no rule of its own.
    t << menu(MenuMaintenance, QString(), QStringLiteral("Maintenance"),
              [](const ShellContext &c) { return c.switches.maintenance; });
    t << action(MaintenanceFixLvp, MenuMaintenance, QStringLiteral("Fix LVP Assets"));

    t << menu(MenuSupport, QString(), QStringLiteral("TESMOOR"), [](const ShellContext &c) { return c.switches.tesmoor; });
    t << action(SupportDepreciationTesting, MenuSupport, QStringLiteral("Depreciation Testing"));
    t << action(SupportCheckUpdates, MenuSupport, QStringLiteral("Check for updates"));
    t << separator(MenuSupport);
    t << action(SupportEndProcess, MenuSupport, QStringLiteral("End Program Immediately"));
    return t;
}

} // namespace

const QList<CommandDef> &ShellCommands()
{
    // Built once on first use; FindCommand and ShownEntries hand out pointers into this list,
    // which stay valid for the program.
    static const QList<CommandDef> commands = buildCommands();
    return commands;
}

const CommandDef *FindCommand(const QString &id)
{
    // Linear search returning the first match, or null for an unknown id.
    for (const CommandDef &c : ShellCommands()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

QString CommandCaption(const CommandDef &command, const ShellContext &context)
{
    return command.captionFor ? command.captionFor(context) : command.caption;
}

QString CommandView(const CommandDef &command, const ShellContext &context)
{
    // Non-View entries report no view even if their `view` field were set.
    if (command.kind != CommandKind::View)
        return QString();
    return command.viewFor ? command.viewFor(context) : command.view;
}

bool IsCommandShown(const CommandDef &command, const ShellContext &context)
{
    // An empty rule counts as passing; a failing rule hides the entry whatever its kind, even a
    // menu with shown entries.
    if (command.rule && !command.rule(context))
        return false;
    switch (command.kind) {
    case CommandKind::View:
        return context.views.contains(CommandView(command, context));
    case CommandKind::Action:
        return context.actions.contains(command.id);
    case CommandKind::Separator:
        // Separators always pass here; ShownEntries decides whether one actually appears.
        return true;
    case CommandKind::Menu:
        // Entries added by their owners, such as the recent files, show a menu even when none of
        // its table entries show.
        if (context.added.value(command.id) > 0)
            return true;
        // Otherwise any shown direct non-separator entry shows the menu, recursing into sub-menus;
        // e.g. Command Centre shows if Card File does, which shows if the Cards view is
        // registered.
        for (const CommandDef &c : ShellCommands()) {
            if (c.parent == command.id && c.kind != CommandKind::Separator && IsCommandShown(c, context))
                return true;
        }
        return false;
    }
    return false;
}

bool IsCommandReachable(const QString &id, const ShellContext &context)
{
    // Walks from the entry up through each parent until one has an empty parent; any hidden link
    // makes the whole chain unreachable. A parent id naming no command ends the walk as though it
    // were the top.
    for (const CommandDef *c = FindCommand(id); c; c = c->parent.isEmpty() ? nullptr : FindCommand(c->parent)) {
        if (!IsCommandShown(*c, context))
            return false;
    }
    // An unknown id skips the loop and is reported unreachable here.
    return FindCommand(id) != nullptr;
}

QList<const CommandDef *> ShownEntries(const QString &menuId, const ShellContext &context)
{
    QList<const CommandDef *> out;
    const CommandDef *pendingSeparator = nullptr;
    for (const CommandDef &c : ShellCommands()) {
        // Only direct entries; a sub-menu counts as one entry.
        if (c.parent != menuId)
            continue;
        if (c.kind == CommandKind::Separator) {
            // A separator waits only once something is shown, and a later one replaces it; it is
            // emitted just before the next shown entry. E.g. A, sep1, hidden B, sep2, C, sep3
            // gives A, sep2, C.
            if (!out.isEmpty())
                pendingSeparator = &c;
            continue;
        }
        if (!IsCommandShown(c, context))
            continue;
        if (pendingSeparator)
            out << pendingSeparator;
        pendingSeparator = nullptr;
        out << &c;
    }
    return out;
}

QString PoolListCaption(const OpenFileState &state)
{
    // E.g. an SBE year gives 'Asset &Pools', any other year 'Low-Value &Pool' whatever the
    // business size; PoolCommandsShown decides whether it shows at all.
    return state.ThisYear.sbe ? QStringLiteral("Asset &Pools") : QStringLiteral("Low-Value &Pool");
}

QString PoolInformationCaption(const OpenFileState &state)
{
    return state.ThisYear.sbe ? QStringLiteral("&Pool Information") : QStringLiteral("Low-Value &Pool Information");
}

bool PoolCommandsShown(const OpenFileState &state)
{
    // Pool commands appear in the SBE years for any business size, and outside them only for large
    // businesses.
    return state.ThisYear.sbe || state.LargeBusiness;
}

PoolInformationTarget PoolInformationTargetFor(const OpenFileState &state)
{
    // The SBE check comes first, so a file in an SBE year opens Pool Information even when pooling
    // is set.
    if (state.ThisYear.sbe)
        return {QStringLiteral("Pool Information"), QString()};
    if (state.Pooling)
        return {QStringLiteral("Low-Value Pool Information"), QString()};
    // Neither SBE nor pooling: no view, and the caller shows this message instead.
    return {QString(), QStringLiteral("New Low-Value Assets are Not Pooled. To start pooling Low-Value Assets, set Pooling "
                                      "option at the time you roll Asset File to the new financial year.")};
}

QString DeleteCommandCaption(const QString &activeCaption, bool canDelete)
{
    // Without the delete right no caption is given, whatever the window; with it only these three
    // captions map to a command, and any other returns empty.
    if (!canDelete)
        return QString();
    if (activeCaption == u"Custom Lists")
        return QStringLiteral("Delete Custom List Entry");
    if (activeCaption == u"Asset Group List")
        return QStringLiteral("Delete Asset Group");
    if (activeCaption == u"View Service Log")
        return QStringLiteral("Delete Service Log");
    return QString();
}

} // namespace fx
