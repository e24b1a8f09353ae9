// The menu tree's visibility rules and the command centre's links and choosers.
#include "testsupport.h"

#include "shell/commandcentre.h"
#include "shell/commands.h"
#include "store/systemsettings.h"

using namespace fx;

namespace {

// A context in which every window and action of the program exists.
ShellContext everything(int year = 2016, bool largeBusiness = true)
{
    // A fresh context with an open file and settings for the given year, mid-year, with the
    // financial year start taken from FinYearStartFor.
    ShellContext c;
    c.fileOpen = true;
    SystemSettings s;
    s.currentYear = year;
    s.month = 6;
    s.businessSize = largeBusiness ? 1 : 0;
    s.finYearStart = FinYearStartFor(year, 6);
    ApplySettings(c.state, s);
    // Marks every action and view command as present, so reachability turns only on settings,
    // rights, switches and the active window.
    for (const CommandDef &d : ShellCommands()) {
        if (d.kind == CommandKind::Action)
            c.actions.insert(d.id);
        if (d.kind == CommandKind::View)
            c.views.insert(d.view);
    }
    // These captions are added alongside the views of View commands, so commands that target them
    // count as reachable.
    for (const char *v : {"Custom Lists", "Insurance Policy List", "Pool Information", "Low-Value Pool Information",
                             "To Do List", "Asset Inquiry", "Graphs", "Reports"})
        c.views.insert(QString::fromLatin1(v));
    return c;
}

bool shown(const QString &id, const ShellContext &c)
{
    return IsCommandReachable(id, c);
}

// Shown entries of a menu in order, with separators as "-", so whole menus can be compared as
// lists.
QStringList captions(const QString &menu, const ShellContext &c)
{
    QStringList out;
    for (const CommandDef *d : ShownEntries(menu, c))
        out << (d->kind == CommandKind::Separator ? QStringLiteral("-") : CommandCaption(*d, c));
    return out;
}

} // namespace

class tst_Commands : public QObject
{
    Q_OBJECT

private slots:
    void restrictedPassword_data();
    void restrictedPassword();
    void switchMenus();
    void insuranceMode();
    void poolCommands_data();
    void poolCommands();
    void commandsAppearWithTheirWindows();
    void separatorsCollapse();
    void deleteCommand_data();
    void deleteCommand();
    void conversionImportOnlyInItsYear();
    void commandCentreLinks();
    void choosers();
    void noMenuUsesALetterTwice();
};

void tst_Commands::restrictedPassword_data()
{
    QTest::addColumn<bool>("endOfYear");
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("deleteRecords");
    // Each row grants the three rights in the order end of year, import, delete; "master" grants
    // all three.
    QTest::newRow("master") << true << true << true;
    QTest::newRow("no year end") << false << true << true;
    QTest::newRow("no import") << true << false << true;
    QTest::newRow("no delete") << true << true << false;
    QTest::newRow("all restricted") << false << false << false;
}

void tst_Commands::restrictedPassword()
{
    QFETCH(bool, endOfYear);
    QFETCH(bool, import);
    QFETCH(bool, deleteRecords);
    ShellContext c = everything();
    // Rights is filled in the same order as the data columns.
    c.state.Rights = {endOfYear, import, deleteRecords};
    c.activeCaption = QStringLiteral("Asset Group List");
    // Edit Delete also needs an active window that can delete, so one is supplied and the delete
    // right alone decides.
    c.deleteViews.insert(c.activeCaption);
    QCOMPARE(shown(cmd::FileStartNewYear, c), endOfYear);
    QCOMPARE(shown(cmd::FileImport, c), import);
    QCOMPARE(shown(cmd::ImportAssets, c), import);
    QCOMPARE(shown(cmd::EditDelete, c), deleteRecords);
    // What the restrictions do not touch stays.
    QVERIFY(shown(cmd::FileExport, c));
    QVERIFY(shown(cmd::ExportAssets, c));
    QVERIFY(shown(cmd::FileExit, c));
}

void tst_Commands::switchMenus()
{
    ShellContext c = everything();
    QVERIFY(!shown(cmd::MenuMaintenance, c));
    QVERIFY(!shown(cmd::MenuSupport, c));
    // Maintenance shows its own commands but not the Support menu, which needs the tesmoor switch.
    c.switches.maintenance = true;
    QVERIFY(shown(cmd::MaintenanceFixLvp, c));
    QVERIFY(!shown(cmd::MenuSupport, c));
    c.switches.tesmoor = true;
    QCOMPARE(captions(cmd::MenuSupport, c),
             QStringList({"Depreciation Testing", "Check for updates", "-", "End Program Immediately"}));
    c.switches.debug = true; // changes no menu
    // Compared against a context that never had the debug switch, so any menu difference fails.
    QCOMPARE(captions(cmd::MenuFile, c), captions(cmd::MenuFile, everything()));
}

void tst_Commands::insuranceMode()
{
    ShellContext c = everything();
    // Setup Custom Lists appears only in insurance mode, while the Command Centre entry for it
    // changes both caption and target window.
    QVERIFY(!shown(cmd::SetupCustomLists, c));
    const CommandDef *custom = FindCommand(cmd::CcCustomList);
    QCOMPARE(CommandCaption(*custom, c), QStringLiteral("&Custom List"));
    QCOMPARE(CommandView(*custom, c), QStringLiteral("Custom Lists"));
    c.switches.insurance = true;
    QVERIFY(shown(cmd::SetupCustomLists, c));
    QCOMPARE(CommandCaption(*custom, c), QStringLiteral("&Insurance Policies"));
    QCOMPARE(CommandView(*custom, c), QStringLiteral("Insurance Policy List"));
}

void tst_Commands::poolCommands_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("largeBusiness");
    QTest::addColumn<bool>("pooling");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("listCaption");
    QTest::addColumn<QString>("infoCaption");
    QTest::addColumn<QString>("target");
    // Year, business size and pooling decide whether the pool commands show, their captions and
    // where Pool Information leads; without pooling the target view is empty and a message is
    // given instead.
    QTest::newRow("SBE era") << 2016 << false << false << true << "Asset &Pools" << "&Pool Information" << "Pool Information";
    QTest::newRow("large business, pooling") << 2001 << true << true << true << "Low-Value &Pool"
                                             << "Low-Value &Pool Information" << "Low-Value Pool Information";
    QTest::newRow("large business, no pooling") << 2001 << true << false << true << "Low-Value &Pool"
                                                << "Low-Value &Pool Information" << QString();
    QTest::newRow("small business before SBE") << 2001 << false << false << false << "Low-Value &Pool"
                                               << "Low-Value &Pool Information" << QString();
}

void tst_Commands::poolCommands()
{
    QFETCH(int, year);
    QFETCH(bool, largeBusiness);
    QFETCH(bool, pooling);
    ShellContext c = everything(year, largeBusiness);
    c.state.Pooling = pooling;
    QTEST(shown(cmd::SetupPoolInformation, c), "shown");
    QTEST(shown(cmd::CcPools, c), "shown");
    QTEST(CommandCaption(*FindCommand(cmd::CcPools), c), "listCaption");
    QTEST(CommandCaption(*FindCommand(cmd::SetupPoolInformation), c), "infoCaption");
    const PoolInformationTarget target = PoolInformationTargetFor(c.state);
    QTEST(target.view, "target");
    // Exactly one of view and message is set.
    QCOMPARE(target.message.isEmpty(), !target.view.isEmpty());
    if (target.view.isEmpty())
        QVERIFY(target.message.startsWith(QStringLiteral("New Low-Value Assets are Not Pooled.")));
}

void tst_Commands::commandsAppearWithTheirWindows()
{
    ShellContext c = everything();
    c.views.clear();
    // With no views and only three actions, the File menu keeps just those entries and the menus
    // with nothing to show disappear.
    c.actions = {cmd::FileNew, cmd::FileOpen, cmd::FileExit};
    QCOMPARE(captions(cmd::MenuFile, c), QStringList({"&New", "&Open", "-", "E&xit"}));
    QVERIFY(!shown(cmd::MenuCommandCentre, c));
    QVERIFY(!shown(cmd::MenuReports, c));
    QVERIFY(!shown(cmd::MenuTools, c));
    c.views.insert(QStringLiteral("Journal List"));
    QVERIFY(shown(cmd::CcJournals, c));
    QVERIFY(shown(cmd::CcJournalList, c));
    QVERIFY(!shown(cmd::MenuCardFile, c));
    // An entry under MenuTools in added is enough to show the Tools menu with none of its own
    // commands present.
    c.added.insert(cmd::MenuTools, 1);
    QVERIFY(shown(cmd::MenuTools, c));
}

void tst_Commands::separatorsCollapse()
{
    ShellContext c = everything();
    // Removing the backup and restore group must not leave two separators in a row.
    c.actions.remove(cmd::FileBackup);
    c.actions.remove(cmd::FileRestore);
    QCOMPARE(captions(cmd::MenuFile, c),
             QStringList({"&New", "&Open", "&Close", "Close &Window", "-", "&Print", "Print Se&tup", "-", "Start New &Year",
                          "Import Data", "Export Data", "-", "E&xit"}));
    // With only the delete right, Start New Year and Import drop out, leaving Export Data alone
    // between separators.
    c.state.Rights = {false, false, true};
    QCOMPARE(captions(cmd::MenuFile, c),
             QStringList({"&New", "&Open", "&Close", "Close &Window", "-", "&Print", "Print Se&tup", "-", "Export Data", "-", "E&xit"}));
}

void tst_Commands::deleteCommand_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("caption");
    QTest::newRow("custom lists") << "Custom Lists" << "Delete Custom List Entry";
    QTest::newRow("groups") << "Asset Group List" << "Delete Asset Group";
    QTest::newRow("service log") << "View Service Log" << "Delete Service Log";
    // A window with no delete caption keeps Edit Delete hidden even when listed as able to delete.
    QTest::newRow("other window") << "Account List" << QString();
}

void tst_Commands::deleteCommand()
{
    QFETCH(QString, active);
    QFETCH(QString, caption);
    ShellContext c = everything();
    c.activeCaption = active;
    c.deleteViews.insert(active);
    QCOMPARE(shown(cmd::EditDelete, c), !caption.isEmpty());
    QCOMPARE(DeleteCommandCaption(active, true), caption);
    // With false as its second argument the caption is empty for every window.
    QVERIFY(DeleteCommandCaption(active, false).isEmpty());
    if (!caption.isEmpty())
        QCOMPARE(CommandCaption(*FindCommand(cmd::EditDelete), c), caption);
    // Clearing deleteViews hides Edit Delete even when the caption is known.
    c.deleteViews.clear(); // a window of that caption that cannot delete
    QVERIFY(!shown(cmd::EditDelete, c));
}

void tst_Commands::conversionImportOnlyInItsYear()
{
    // The conversion import belongs to the first year after the SBE rules began.
    QVERIFY(shown(cmd::ImportConversion, everything(2003)));
    QVERIFY(!shown(cmd::ImportConversion, everything(2016)));
}

void tst_Commands::commandCentreLinks()
{
    // A small business in 2001 gets no pool link on the Acquisitions page.
    ShellContext c = everything(2001, false);
    const CommandCentrePage &acquisitions = CommandCentrePages()[0];
    QCOMPARE(acquisitions.title, QStringLiteral("ACQUISITIONS"));
    QStringList links;
    for (const CommandCentreLink *l : ShownLinks(acquisitions, c))
        links << LinkCaption(*l, c);
    // No pool link for a small business before the SBE years: Journals moves up.
    QCOMPARE(links, QStringList({"Asset List", "Service Log", "Custom Lists", "Asset Groups", "Journals"}));
    c = everything(2016, false);
    c.switches.insurance = true;
    links.clear();
    for (const CommandCentreLink *l : ShownLinks(acquisitions, c))
        links << LinkCaption(*l, c);
    QCOMPARE(links, QStringList({"Asset List", "Service Log", "Asset Pools", "Insurance Policies", "Asset Groups", "Journals"}));
    QStringList titles;
    QStringList accelerators;
    for (const CommandCentrePage &p : CommandCentrePages()) {
        titles << p.title;
        // The letter after the first '&', uppercased; with no '&', indexOf gives -1 and the first
        // letter is taken.
        accelerators << p.name.mid(p.name.indexOf(u'&') + 1, 1).toUpper();
    }
    QCOMPARE(titles, QStringList({"ACQUISITIONS", "TRANSACTIONS", "ASSET COUNT", "CARD FILE"}));
    QCOMPARE(accelerators, QStringList({"A", "T", "O", "D"}));
}

void tst_Commands::choosers()
{
    ShellContext c = everything(2016, false);
    QCOMPARE(ChooserChoices(Chooser::ToDoList, c), QStringList({"Service Due", "Warranty Due"}));
    c.switches.insurance = true;
    // Insurance mode adds the expiry choice at the end.
    QCOMPARE(ChooserChoices(Chooser::ToDoList, c).last(), QStringLiteral("Insurance Policy Expiry"));
    QCOMPARE(ChooserChoices(Chooser::AssetInquiry, c).size(), 4);
    const QStringList types{"Asset Register", "Low-Value Pool", "Asset &Pools", "Tax && Book"};
    // The same type list is filtered by era: a small business in 2016 loses "Low-Value Pool", a
    // large business in 2001 loses "Asset &Pools".
    QCOMPARE(ChooserChoices(Chooser::Reports, c, types), QStringList({"Asset Register", "Asset &Pools", "Tax && Book"}));
    QCOMPARE(ChooserChoices(Chooser::Reports, everything(2001, true), types),
             QStringList({"Asset Register", "Low-Value Pool", "Tax && Book"}));
    // A single '&' is doubled so it shows as a literal ampersand rather than an access key.
    QCOMPARE(ChoiceDisplayText(QStringLiteral("Assets Sold & Written Off")), QStringLiteral("Assets Sold && Written Off"));
    SystemSettings s;
    RememberChoice(s, Chooser::Graphs, 1, QStringLiteral("Time Line"));
    RememberChoice(s, Chooser::Reports, 2, QStringLiteral("Tax && Book"));
    // Graphs are remembered by index, while Reports are kept by name in reportsName.
    QCOMPARE(RememberedChoice(s, Chooser::Graphs), 1);
    QCOMPARE(s.reportsName, QStringLiteral("Tax && Book"));
    // Fixed pixel heights for a row count and scale: 4 rows at 1.0 give 65, and 2 rows at 1.5 give
    // 53.
    QCOMPARE(ChooserListHeight(4, 1.0), 65);
    QCOMPARE(ChooserListHeight(2, 1.5), 53);
}

// Within a menu, no two entries share an access key (Alt and the letter would only cycle
// between them): the menu bar's menus and the Command Centre's sub-menus alike.
void tst_Commands::noMenuUsesALetterTwice()
{
    // Skips "&&" pairs and returns the uppercased letter after the first single '&', or a null
    // QChar: "E&xit" gives 'X' and "Tax && Book" gives none.
    const auto keyOf = [](const QString &caption) {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] == u'&' && caption[i + 1] == u'&')
                ++i;
            else if (caption[i] == u'&')
                return caption[i + 1].toUpper();
        }
        return QChar();
    };
    // The empty id stands for the menu bar's top level; every Menu command's id follows it.
    QStringList menus{QString()};
    for (const CommandDef &d : ShellCommands()) {
        if (d.kind == CommandKind::Menu)
            menus << d.id;
    }
    QStringList faults;
    // Captions change with year and business size, so the check runs in three contexts.
    for (const ShellContext &c : {everything(2016, true), everything(2016, false), everything(2001, true)}) {
        for (const QString &menu : menus) {
            QHash<QChar, QStringList> owners;
            for (const CommandDef *d : ShownEntries(menu, c)) {
                const QString caption = CommandCaption(*d, c);
                if (!keyOf(caption).isNull())
                    owners[keyOf(caption)] << caption;
            }
            for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
                if (it.value().size() > 1)
                    faults << menu + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
            }
        }
    }
    // The same clash can show up in more than one context and is reported once.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

FX_TEST_MAIN(tst_Commands)
#include "tst_commands.moc"
