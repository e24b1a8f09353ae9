#pragma once

#include "shell/switches.h"
#include "store/openfilestate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace fx {

// Everything the menus and the command centre depend on, gathered without any window.
struct ShellContext
{
    StartupSwitches switches;
    bool fileOpen = false;
    OpenFileState state;        // regimes, business size, pooling and the access rights
    QString activeCaption;      // caption of the active document window
    QSet<QString> views;        // captions OpenView can open
    QSet<QString> actions;      // command ids that have an action
    QSet<QString> deleteViews;  // captions of windows that can delete their current entry
    QHash<QString, int> added;  // entries added to a menu by their owners (Tools plug-ins, report types)
    QSet<QString> webLinks;     // help web links that have an address
};

enum class CommandKind {
    Menu,      // a menu or sub-menu; shown when any entry in it is shown
    View,      // opens a view by caption
    Action,    // runs the action registered under its id
    Separator, // shown between two shown entries
};

// One entry of the menu bar. `parent` is the id of the menu it sits in (empty for the menu
// bar itself). A View entry is present once a window for its caption is registered, an Action
// entry once its action is; `rule` then decides visibility from the context.
struct CommandDef
{
    QString id;
    QString parent;
    CommandKind kind = CommandKind::Action;
    QString caption;
    QString view;                                                 // View entries
    std::function<bool(const ShellContext &)> rule;               // empty: always
    std::function<QString(const ShellContext &)> captionFor;      // empty: `caption`
    std::function<QString(const ShellContext &)> viewFor;        // empty: `view`
};

// Command ids of the entries with varying captions or special handling.
namespace cmd {
inline const QString FileNew = QStringLiteral("file.new");
inline const QString FileOpen = QStringLiteral("file.open");
inline const QString FileCloseWindow = QStringLiteral("file.closeWindow");
inline const QString FileClose = QStringLiteral("file.close");
inline const QString FileRecent = QStringLiteral("file.recent");
inline const QString FilePrint = QStringLiteral("file.print");
inline const QString FilePrintSetup = QStringLiteral("file.printSetup");
inline const QString FileBackup = QStringLiteral("file.backup");
inline const QString FileRestore = QStringLiteral("file.restore");
inline const QString FileStartNewYear = QStringLiteral("file.startNewYear");
inline const QString FileImport = QStringLiteral("file.import");
inline const QString ImportAccounts = QStringLiteral("import.accounts");
inline const QString ImportAssets = QStringLiteral("import.assets");
inline const QString ImportService = QStringLiteral("import.service");
inline const QString ImportGroups = QStringLiteral("import.groups");
inline const QString ImportCards = QStringLiteral("import.cards");
inline const QString ImportLog = QStringLiteral("import.log");
inline const QString ImportBookOwdv = QStringLiteral("import.bookOwdv");
inline const QString ImportConversion = QStringLiteral("import.conversion");
inline const QString FileExport = QStringLiteral("file.export");
inline const QString ExportAccounts = QStringLiteral("export.accounts");
inline const QString ExportAssets = QStringLiteral("export.assets");
inline const QString ExportJournals = QStringLiteral("export.journals");
inline const QString ExportService = QStringLiteral("export.service");
inline const QString ExportGroups = QStringLiteral("export.groups");
inline const QString ExportCards = QStringLiteral("export.cards");
inline const QString ExportLocationBarcodes = QStringLiteral("export.locationBarcodes");
inline const QString ExportAssetBarcodes = QStringLiteral("export.assetBarcodes");
inline const QString ExportLedgerJournals = QStringLiteral("export.ledgerJournals");
inline const QString FileExit = QStringLiteral("file.exit");
inline const QString EditCut = QStringLiteral("edit.cut");
inline const QString EditCopy = QStringLiteral("edit.copy");
inline const QString EditPaste = QStringLiteral("edit.paste");
inline const QString EditClear = QStringLiteral("edit.clear");
inline const QString EditDelete = QStringLiteral("edit.delete");
inline const QString SetupAccounts = QStringLiteral("setup.accounts");
inline const QString SetupCompany = QStringLiteral("setup.company");
inline const QString SetupPoolInformation = QStringLiteral("setup.poolInformation");
inline const QString SetupCustomNames = QStringLiteral("setup.customNames");
inline const QString SetupCustomLists = QStringLiteral("setup.customLists");
inline const QString SetupTaxCodes = QStringLiteral("setup.taxCodes");
inline const QString SetupPreferences = QStringLiteral("setup.preferences");
inline const QString SetupCheckUpdates = QStringLiteral("setup.checkUpdates");
inline const QString ReportsIndex = QStringLiteral("reports.index");
inline const QString ToolsDepreciate = QStringLiteral("tools.depreciate");
inline const QString ReportsBarcodes = QStringLiteral("reports.barcodes");
inline const QString BarcodesEdit = QStringLiteral("barcodes.edit");
inline const QString BarcodesProperties = QStringLiteral("barcodes.properties");
inline const QString BarcodesPrintLocation = QStringLiteral("barcodes.printLocation");
inline const QString CcAssetList = QStringLiteral("cc.assetList");
inline const QString CcServiceLog = QStringLiteral("cc.serviceLog");
inline const QString CcPools = QStringLiteral("cc.pools");
inline const QString CcCustomList = QStringLiteral("cc.customList");
inline const QString CcGroups = QStringLiteral("cc.groups");
inline const QString CcJournals = QStringLiteral("cc.journals");
inline const QString CcTransaction = QStringLiteral("cc.transaction");
inline const QString CcTransactionList = QStringLiteral("cc.transactionList");
inline const QString CcBalancingCharges = QStringLiteral("cc.balancingCharges");
inline const QString CcJournalList = QStringLiteral("cc.journalList");
inline const QString CcUpload = QStringLiteral("cc.upload");
inline const QString CcReconcile = QStringLiteral("cc.reconcile");
inline const QString CcCards = QStringLiteral("cc.cards");
inline const QString CcIdentifiers = QStringLiteral("cc.identifiers");
inline const QString HelpGuide = QStringLiteral("help.guide");
inline const QString HelpCentre = QStringLiteral("help.centre");
inline const QString HelpPartner = QStringLiteral("help.partner");
inline const QString HelpWhatsNew = QStringLiteral("help.whatsNew");
inline const QString HelpRemoteSupport = QStringLiteral("help.remoteSupport");
inline const QString HelpPurchase = QStringLiteral("help.purchase");
inline const QString HelpAbout = QStringLiteral("help.about");
inline const QString MaintenanceFixLvp = QStringLiteral("maintenance.fixLvp");
inline const QString SupportDepreciationTesting = QStringLiteral("support.depreciationTesting");
inline const QString SupportCheckUpdates = QStringLiteral("support.checkUpdates");
inline const QString SupportEndProcess = QStringLiteral("support.endProcess");
// Menus.
inline const QString MenuFile = QStringLiteral("file");
inline const QString MenuEdit = QStringLiteral("edit");
inline const QString MenuSetup = QStringLiteral("setup");
inline const QString MenuReports = QStringLiteral("reports");
inline const QString MenuCommandCentre = QStringLiteral("cc");
inline const QString MenuAcquisitions = QStringLiteral("cc.acquisitions");
inline const QString MenuTransactions = QStringLiteral("cc.transactions");
inline const QString MenuAssetCount = QStringLiteral("cc.assetCount");
inline const QString MenuCardFile = QStringLiteral("cc.cardFile");
inline const QString MenuTools = QStringLiteral("tools");
inline const QString MenuHelp = QStringLiteral("help");
inline const QString MenuWindow = QStringLiteral("window");
inline const QString WindowCascade = QStringLiteral("window.cascade");
inline const QString WindowTile = QStringLiteral("window.tile");
inline const QString WindowCloseAll = QStringLiteral("window.closeAll");
inline const QString MenuMaintenance = QStringLiteral("maintenance");
inline const QString MenuSupport = QStringLiteral("support");
} // namespace cmd

// The whole menu tree, in display order (a parent before its entries).
const QList<CommandDef> &ShellCommands();
const CommandDef *FindCommand(const QString &id);

// Whether an entry is shown: its window or action exists, its rule holds and, for a menu,
// at least one entry in it is shown.
bool IsCommandShown(const CommandDef &command, const ShellContext &context);
// Whether a whole chain of parents is shown.
bool IsCommandReachable(const QString &id, const ShellContext &context);
QString CommandCaption(const CommandDef &command, const ShellContext &context);
// The view an entry opens in this context (empty when it is not a View entry).
QString CommandView(const CommandDef &command, const ShellContext &context);
// The shown entries of a menu, separators collapsed (none first or last, never two together).
QList<const CommandDef *> ShownEntries(const QString &menuId, const ShellContext &context);

// The two pool commands: their captions follow the era and business size of the open file.
QString PoolListCaption(const OpenFileState &state);
QString PoolInformationCaption(const OpenFileState &state);
bool PoolCommandsShown(const OpenFileState &state);

// What the Setup pool information command does in this state: the view to open, or (when
// empty) the message to show instead.
struct PoolInformationTarget
{
    QString view;
    QString message;
};
PoolInformationTarget PoolInformationTargetFor(const OpenFileState &state);

// The Edit menu's delete command for the active window: its caption, or empty when the
// command is not offered (no delete right, or a window without a delete command).
QString DeleteCommandCaption(const QString &activeCaption, bool canDelete);

} // namespace fx
