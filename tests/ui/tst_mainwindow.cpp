// The main window: views by caption and their cascade, menus for restricted passwords, the
// command centre, and the file session around the welcome choices.
#include "uitest.h"

#include "shell/newfileassistant.h"
#include "shell/recentfiles.h"
#include "shell/session.h"
#include "store/folders.h"
#include "store/database.h"
#include "store/passwords.h"
#include "ui/common/fields.h"
#include "ui/ledger/depreciatedialog.h"
#include "ui/shell/commandcentre.h"
#include "ui/shell/newfilewizard.h"
#include "ui/shell/welcomewindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include "ui/register/assetlistwindow.h"
#include "ui/reports/reportpreviewwindow.h"
#include <QMdiSubWindow>
#include <QTableView>
#include <QPushButton>
#include <QCryptographicHash>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// The text the welcome loop is expected to report when the picked file is not a company file at
// all; refusedOpensReturnToWelcome compares it with the prompter's messages.
const QString kNotConnected =
    QStringLiteral("Error opening Fixarium Company File.\nThe file may be in use or is not an Fixarium Company File");
// The text expected when a real company file has had its System_Data_Version rewritten to 24000
// before it is opened.
const QString kPreSbe = QStringLiteral(
    "This data file was created for a Non-SBE version of Fixarium and must be converted.\nPlease run stsconvert utility.");

// Reports whether the command or menu with this id would show: it looks for a command action first
// and, failing that, for a menu's own action; an id that names neither gives false rather than a
// null dereference.
bool visible(MainWindow &w, const QString &id)
{
    QAction *a = w.commandAction(id);
    if (!a)
        a = w.menu(id) ? w.menu(id)->menuAction() : nullptr;
    return a && a->isVisible();
}

} // namespace

// Each slot gets a fresh temporary folder and cleared user settings from init, so files and
// recent-file history from one test do not reach the next.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openViewByCaption();
    void viewsOfUnknownCaption();
    void menusForRestrictedPassword_data();
    void menusForRestrictedPassword();
    void masterOnlyRefusesSubPassword();
    void commandCentre();
    void chooserRemembersChoice();
    void editDeleteRunsTheViewsDelete();
    void refusedOpensReturnToWelcome_data();
    void refusedOpensReturnToWelcome();
    void fileOpenFailureOffersWelcome();
    void cancelledClosePromptKeepsFile();
    void createThroughAssistantAndReopen();
    void poolInformationWhenNotPooled();
    void exploreTheSampleCompanies_data();
    void exploreTheSampleCompanies();
    void windowMenuListsTheOpenWindows();
    void recentFilesAndFileClose();
    void reportsChooserOpensThePickedType();
    void depreciateToFromTheTools();
    void welcomeListsRecentFiles();
    void sessionThatChangesNothingLeavesTheFile();

private:
    // Makes a company file inside this test's temporary folder and returns its path, or an empty
    // string when MakeCompanyFile gives nothing, so a later openAssetFile on that path fails under
    // QVERIFY.
    QString makeFile(const NewCompanyOptions &options = CompanyOptions(), const QString &name = QStringLiteral("co.dat"));
    // Replaced in init before every test function; the previous QTemporaryDir is destroyed then
    // and, by default, removes its files with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_MainWindow::init()
{
    // Recent files and the last folder are kept as user settings, so they must be cleared for
    // tests such as recentFilesAndFileClose to start from an empty history.
    ClearUserSettings();
    m_dir = std::make_unique<QTemporaryDir>();
}

QString tst_MainWindow::makeFile(const NewCompanyOptions &options, const QString &name)
{
    auto file = MakeCompanyFile(m_dir->path(), options, name);
    return file ? file->path() : QString();
}

void tst_MainWindow::openViewByCaption()
{
    ShellFixture f;
    for (const char *c : {"Alpha", "Beta", "Gamma"})
        f.addTestView(QString::fromLatin1(c));
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile()));

    // The argument 1 is handed to the view; the later call with 2 adds to the same view, giving
    // the list {1, 2} checked below.
    QMdiSubWindow *alpha = w.OpenView(QStringLiteral("Alpha"), 1);
    QMdiSubWindow *beta = w.OpenView(QStringLiteral("Beta"));
    QVERIFY(alpha && beta);
    QCOMPARE(alpha->windowTitle(), QStringLiteral("Alpha"));
    // Cascade steps are 23 pixels: the first view goes to (21, 21), the next to (44, 44).
    QCOMPARE(alpha->pos(), QPoint(21, 21));
    QCOMPARE(beta->pos(), QPoint(44, 44));
    QCOMPARE(w.windowCount(), 2);

    // The same caption brings the open window forward instead of making a second one.
    QCOMPARE(w.OpenView(QStringLiteral("Alpha"), 2), alpha);
    QCOMPARE(w.windowCount(), 2);
    // Reopening by caption both returns the existing subwindow and makes it the active one.
    QCOMPARE(w.documentArea()->activeSubWindow(), alpha);
    QCOMPARE(static_cast<TestView *>(alpha->widget())->arguments, QVariantList({1, 2}));

    // A minimized window asked for again by caption is restored, not just returned.
    alpha->showMinimized();
    QCOMPARE(w.OpenView(QStringLiteral("Alpha")), alpha);
    QVERIFY(!alpha->isMinimized());

    // A closed window leaves the cascade.
    beta->close();
    // The subwindow goes away only once the event loop has handled the close, so the count is
    // polled.
    QTRY_COMPARE(w.windowCount(), 1);
    // Gamma takes the (44, 44) slot Beta gave up, so the position follows the windows now open
    // rather than how many were ever opened.
    QCOMPARE(w.OpenView(QStringLiteral("Gamma"))->pos(), QPoint(44, 44));

    // Further down, the cascade starts again at the top rather than run off the area.
    const QSize area(1000, 600), window(400, 300);
    // Every cascade slot from 1 to 39 must keep a 300-high window inside the 600-high area.
    for (int n = 1; n < 40; ++n)
        QVERIFY(CascadePosition(n, window, area).y() + window.height() <= area.height());
    // Slot 13 is 21 + 12 × 23 = 297, and 297 + 300 = 597 still fits; slot 14 would be at 320,
    // whose bottom at 620 passes 600, so it wraps back to (21, 21).
    QCOMPARE(CascadePosition(13, window, area), QPoint(297, 297));
    QCOMPARE(CascadePosition(14, window, area), QPoint(21, 21));
}

void tst_MainWindow::viewsOfUnknownCaption()
{
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile()));
    // A caption with no view behind it returns null and leaves no window open.
    QVERIFY(!w.OpenView(QStringLiteral("No Such Window")));
    QCOMPARE(w.windowCount(), 0);
    // Company Information opens even though this fixture registered no test view for it.
    QVERIFY(w.OpenView(QStringLiteral("Company Information")));
    QVERIFY(visible(w, cmd::CcReconcile));
    QVERIFY(visible(w, cmd::CcGroups));
    QVERIFY(visible(w, cmd::SetupAccounts));
    QVERIFY(visible(w, cmd::SetupCompany));
    QVERIFY(visible(w, cmd::SetupPreferences));
}

void tst_MainWindow::menusForRestrictedPassword_data()
{
    // Each row gives a password to enter and whether the end-of-year, import and Edit > Delete
    // commands are expected to show for it.
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("endOfYear");
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("deleteRecords");
    QTest::newRow("master") << "Opal" << true << true << true;
    QTest::newRow("clerk") << "clerk" << false << false << true;
    QTest::newRow("viewer") << "viewer" << true << true << false;
}

void tst_MainWindow::menusForRestrictedPassword()
{
    QFETCH(QString, password);
    // The passwords are written inside their own scope, so the Database handle is destroyed before
    // the main window opens the same file.
    const QString path = makeFile();
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        PasswordList list(*db);
        // Opal is recorded with true and is the password the master row enters; clerk and viewer
        // are recorded with false.
        list.record(QStringLiteral("Opal"), true);
        list.record(QStringLiteral("clerk"), false);
        list.record(QStringLiteral("viewer"), false);
        // Stored values are compared with PasswordMatches, not with ==, so each row is found by
        // testing its stored value against the plain text.
        for (const PasswordRow &r : list.rows()) {
            // Clerk gets (true, true, false) and its data row expects end of year and import
            // hidden and delete shown; viewer gets the opposite flags and the opposite
            // expectations.
            if (PasswordMatches(r.stored, QStringLiteral("clerk")))
                list.setRestrictions(r.rowId, true, true, false);
            if (PasswordMatches(r.stored, QStringLiteral("viewer")))
                list.setRestrictions(r.rowId, false, false, true);
        }
    }
    ShellFixture f;
    f.addTestView(QStringLiteral("Asset Group List"), true);
    // End of year and import are given handlers that do nothing, because the test only checks
    // whether their menu entries show.
    f.registry.hooks.runEndOfYearWizard = [](MainWindow &) { return false; };
    f.registry.addAction(cmd::ImportAssets, [](MainWindow &) {});
    MainWindow &w = f.make();
    // The first prompt is answered wrongly, giving exactly one apology message, and the second
    // prompt gets the row's password.
    f.prompter.entries << QStringLiteral("wrong") << password;
    QVERIFY(w.openAssetFile(path));
    QCOMPARE(f.prompter.prompts.first(), QStringLiteral("Please enter your Password now:"));
    QCOMPARE(f.prompter.messages, QStringList{QStringLiteral("I'm sorry... The password was incorrect. Please try again.")});
    w.OpenView(QStringLiteral("Asset Group List"));
    // Menus are refreshed after the view opens, so Edit > Delete reflects the active Asset Group
    // List.
    w.updateMenus();
    QTEST(visible(w, cmd::FileStartNewYear), "endOfYear");
    QTEST(visible(w, cmd::FileImport), "import");
    QTEST(visible(w, cmd::EditDelete), "deleteRecords");
    QVERIFY(visible(w, cmd::FileExport));
    // The column is fetched again because QTEST only compares; the value is needed here to decide
    // whether the Delete text can be checked.
    QFETCH(bool, deleteRecords);
    if (deleteRecords)
        QCOMPARE(w.commandAction(cmd::EditDelete)->text(), QStringLiteral("Delete Asset Group"));
}

void tst_MainWindow::masterOnlyRefusesSubPassword()
{
    const QString path = makeFile();
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        PasswordList list(*db);
        list.record(QStringLiteral("Opal"), true);
        list.record(QStringLiteral("clerk"), false);
        // Turning this flag on in tblSystem makes opening ask for the Master Password, which clerk
        // does not satisfy.
        db->exec(QStringLiteral("UPDATE tblSystem SET System_Open_Password = 1"));
    }
    ShellFixture f;
    MainWindow &w = f.make();
    // Only one entry is queued, so the prompt that follows the refusal gets nothing and the open
    // is abandoned.
    f.prompter.entries << QStringLiteral("clerk"); // then cancel
    QVERIFY(!w.openAssetFile(path));
    QCOMPARE(f.prompter.prompts.first(), QStringLiteral("Please enter your Master Password now:"));
    // The single message is the refusal of clerk; no file is left open afterwards.
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(!w.assetFile());
}

void tst_MainWindow::commandCentre()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("Asset List"));
    f.addTestView(QStringLiteral("Journal List"));
    f.addTestView(QStringLiteral("View Card File"));
    MainWindow &w = f.make();
    // No command centre exists until a file is open.
    QVERIFY(!w.commandCentre());
    QVERIFY(w.openAssetFile(makeFile()));
    CommandCentre *centre = w.commandCentre();
    QVERIFY(centre);
    // The command centre sits at the origin of the area, unlike the views, whose cascade starts at
    // (21, 21).
    QCOMPARE(centre->parentWidget()->pos(), QPoint(0, 0));
    QCOMPARE(centre->pageTitle(), QStringLiteral("ACQUISITIONS"));
    QStringList links;
    for (QToolButton *b : centre->shownLinks(0))
        links << b->text();
    // The links shown on page 0, in the order they are laid out.
    QCOMPARE(links, QStringList({"Asset List", "Service Log", "Asset Pools", "Custom Lists", "Asset Groups", "Journals"}));
    centre->showPage(3);
    QCOMPARE(centre->pageTitle(), QStringLiteral("CARD FILE"));
    QCOMPARE(centre->shownLinks(1).size(), 5); // every link of Transactions has its window now
    QCOMPARE(centre->shownLinks(1).last()->text(), QStringLiteral("Depreciate to..."));
    // The first link on the Card File page opens the registered View Card File view.
    centre->shownLinks(3).first()->click();
    QVERIFY(w.findView(QStringLiteral("View Card File")));
    // Close Window never closes the command centre.
    w.documentArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(centre->parentWidget()));
    w.runCommand(cmd::FileCloseWindow);
    QVERIFY(w.commandCentre());
    // The centre still offers its Graphs chooser after the Close Window attempt.
    QVERIFY(centre->chooserButton(Chooser::Graphs));
    QVERIFY(visible(w, cmd::MenuCommandCentre));
    QVERIFY(visible(w, cmd::MenuAssetCount)); // upload and reconciliation have their commands
    // A page is offered while it has a link to show.
    QVERIFY(centre->isPageOffered(0));
    QVERIFY(centre->isPageOffered(2));
}

void tst_MainWindow::chooserRemembersChoice()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("Graphs"));
    f.addTestView(QStringLiteral("Asset Inquiry"));
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile()));
    CommandCentre *centre = w.commandCentre();
    QVERIFY(centre->chooserButton(Chooser::Graphs));
    // Before any pick, the Graphs chooser shows Pie Chart.
    QCOMPARE(centre->chooserChoiceText(Chooser::Graphs), QStringLiteral("Pie Chart"));
    // Picking choice 1 stores 1 in tblSystem.System_Graphs, relabels the chooser and passes 1 to
    // the Graphs view as its latest argument.
    centre->pickChoice(Chooser::Graphs, 1);
    QCOMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT System_Graphs FROM tblSystem")), 1);
    QCOMPARE(centre->chooserChoiceText(Chooser::Graphs), QStringLiteral("Time Line"));
    auto *graphs = static_cast<TestView *>(w.findView(QStringLiteral("Graphs"))->widget());
    QCOMPARE(graphs->arguments.last(), QVariant(1));
    centre->pickChoice(Chooser::AssetInquiry, 2);
    // In widget text a doubled ampersand stands for one literal "&" rather than a mnemonic marker,
    // so the stored text holds "&&".
    QCOMPARE(centre->chooserChoiceText(Chooser::AssetInquiry), QStringLiteral("Assets Sold && Written Off"));
    QWidget *list = centre->makeChooserList(Chooser::AssetInquiry);
    // The caller owns the list from makeChooserList, so it is deleted once its height has been
    // checked against ChooserListHeight(4, 1.0).
    QVERIFY(list->height() >= ChooserListHeight(4, 1.0));
    delete list;
}

void tst_MainWindow::editDeleteRunsTheViewsDelete()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("View Service Log"), true);
    f.addTestView(QStringLiteral("Alpha"), true);
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile()));
    QMdiSubWindow *log = w.OpenView(QStringLiteral("View Service Log"));
    // With View Service Log active, Edit > Delete calls that view's delete exactly once.
    w.runCommand(cmd::EditDelete);
    QCOMPARE(static_cast<TestView *>(log->widget())->deletes, 1);
    QMdiSubWindow *alpha = w.OpenView(QStringLiteral("Alpha"));
    w.updateMenus();
    // With Alpha active, Delete is hidden, and running the command anyway does not reach Alpha's
    // delete, which stays at 0.
    QVERIFY(!visible(w, cmd::EditDelete));
    w.runCommand(cmd::EditDelete);
    QCOMPARE(static_cast<TestView *>(alpha->widget())->deletes, 0);
}

void tst_MainWindow::refusedOpensReturnToWelcome_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("pre-SBE") << "preSbe" << kPreSbe;
    QTest::newRow("not an asset file") << "text" << kNotConnected;
}

void tst_MainWindow::refusedOpensReturnToWelcome()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QString bad;
    // The kind column decides how the refused file is made: a real company file with a rewritten
    // data version, or a plain text file.
    if (kind == u"preSbe") {
        bad = makeFile(CompanyOptions(), QStringLiteral("old.dat"));
        ExecOnFile(bad, QStringLiteral("UPDATE tblSystem SET System_Data_Version = 24000"));
    } else {
        // A text file given the .DAT extension, so only its contents can lead to its refusal.
        bad = m_dir->filePath(QStringLiteral("notes.DAT"));
        QFile text(bad);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a company file");
    }
    ShellFixture f;
    MainWindow &w = f.make();
    ScriptedDialogs dialogs;
    // The first welcome answer is Open, which uses the queued file dialog answer; after the
    // refusal the welcome shows again and its second answer is Exit.
    dialogs.steps << [](QDialog &) { return int(WelcomeOpen); } << [](QDialog &) { return int(WelcomeExit); };
    f.files.answers << bad;
    // The loop ends with the Exit choice, having shown one refusal message, two welcome dialogs
    // and one Open file dialog.
    QCOMPARE(w.runWelcomeLoop(), int(WelcomeExit));
    QCOMPARE(f.prompter.messages, QStringList{message});
    QCOMPARE(dialogs.titles, QStringList({"Welcome to Fixarium Pro", "Welcome to Fixarium Pro"}));
    QCOMPARE(f.files.titles, QStringList{QStringLiteral("Open")});
    QVERIFY(!w.assetFile());
}

void tst_MainWindow::fileOpenFailureOffersWelcome()
{
    ShellFixture f;
    MainWindow &w = f.make();
    const QString good = makeFile();
    // A good file is open first, so opening another has to deal with it before the bad one is
    // tried.
    QVERIFY(w.openAssetFile(good));
    const QString bad = makeFile(CompanyOptions(), QStringLiteral("old.dat"));
    // This data version makes the open fail with the 3.0 BETA message checked below.
    ExecOnFile(bad, QStringLiteral("UPDATE tblSystem SET System_Data_Version = 31000"));
    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &) { return int(WelcomeExit); };
    f.files.answers << bad;
    f.prompter.answers << Answer::No; // no backup (nothing was posted: no session report asked)
    w.fileOpen();
    // The Open dialog suggests the *.DAT pattern.
    QCOMPARE(f.files.suggestedNames, QStringList{QStringLiteral("*.DAT")});
    // The only question asked is the backup offer made when the current file is let go.
    QCOMPARE(f.prompter.questions.size(), 1);
    QCOMPARE(f.prompter.questionTitles, QStringList{QStringLiteral("Back Up Fixarium Data File")});
    QCOMPARE(f.prompter.messages, QStringList{QStringLiteral("This file was created in earlier release of version 3.0 BETA.")});
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Welcome to Fixarium Pro")});
    // After the failure the welcome is offered; its answer is Exit, so the window is left exiting
    // and hidden.
    QVERIFY(w.isExiting());
    QVERIFY(!w.isVisible());
}

void tst_MainWindow::cancelledClosePromptKeepsFile()
{
    const QString path = makeFile();
    // With the session prompt turned on and an unsaved transaction row present, closing asks a
    // question first.
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Prompt_Session = 1"));
    ExecOnFile(path, QStringLiteral("INSERT INTO tblTransaction (Transaction_Type, Transaction_Saved) VALUES (1, 0)"));
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(path));
    // Cancel aborts the close: close() returns false and the file stays open.
    f.prompter.answers << Answer::Cancel;
    QVERIFY(!w.close());
    QVERIFY(w.assetFile());
    QCOMPARE(f.prompter.questions.size(), 1);
    // On the second try, No lets the close go through and the file is released.
    f.prompter.answers << Answer::No;
    QVERIFY(w.close());
    QVERIFY(!w.assetFile());
}

void tst_MainWindow::createThroughAssistantAndReopen()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("Account List"));
    MainWindow &w = f.make();
    const QString target = m_dir->filePath(QStringLiteral("Acme Traders.DAT"));
    // The save dialog is answered with the target path; its suggested name is checked below.
    f.files.answers << target;
    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &d) {
        auto &wizard = static_cast<NewFileWizard &>(d);
        // At most 20 Next presses: the company name is filled in when the Company page comes up,
        // and the loop stops on the Finish page or when the guard runs out.
        for (int guard = 0; guard < 20 && wizard.page() != PageFinish; ++guard) {
            if (wizard.page() == PageCompany)
                wizard.companyName()->setText(QStringLiteral("Acme Traders"));
            wizard.goNext();
        }
        wizard.goNext(); // Setup
        return wizard.result();
    };
    // Choosing Setup on the last page makes handleWelcomeChoice return WizardCreatedSetup.
    QCOMPARE(w.handleWelcomeChoice(WelcomeCreate), int(WizardCreatedSetup));
    // The suggested file name is the company name entered with .DAT added.
    QCOMPARE(f.files.suggestedNames, QStringList{QStringLiteral("Acme Traders.DAT")});
    QVERIFY(w.assetFile());
    QCOMPARE(w.assetFile()->path(), target);
    QVERIFY(w.commandCentre());
    QVERIFY(w.findView(QStringLiteral("Account List"))); // Setup opens the accounts list
    // A newly created file opens with delete rights.
    QVERIFY(w.assetFile()->state().Rights.CanDelete);
    // The file is released and opened again to show that the company name was saved in it.
    w.releaseFile();
    QVERIFY(w.openAssetFile(target));
    QCOMPARE(w.assetFile()->settings().companyName, QStringLiteral("Acme Traders"));
}

void tst_MainWindow::poolInformationWhenNotPooled()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("Pool Information"));
    f.addTestView(QStringLiteral("Low-Value Pool Information"));
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile(CompanyOptions(2001, 6, false, true))));
    // For a company made with these options, the Setup command is relabelled with "Low-Value".
    QCOMPARE(w.commandAction(cmd::SetupPoolInformation)->text(), QStringLiteral("Low-Value &Pool Information"));
    // Running it shows a not-pooled message instead of opening either registered Pool Information
    // view.
    w.runCommand(cmd::SetupPoolInformation);
    QVERIFY(f.prompter.messages.last().startsWith(QStringLiteral("New Low-Value Assets are Not Pooled.")));
    QCOMPARE(w.windowCount(), 0);
}

void tst_MainWindow::exploreTheSampleCompanies_data()
{
    QTest::addColumn<bool>("sbe");
    QTest::newRow("SBE") << true;
    QTest::newRow("Non-SBE") << false;
}

void tst_MainWindow::exploreTheSampleCompanies()
{
    QFETCH(bool, sbe);
    // Any copy of this sample left in the documents folder is removed, so each row starts without
    // one.
    QFile::remove(DocumentsFolder() + SampleFileName(sbe));
    ShellFixture f;
    MainWindow &w = f.make();
    ScriptedDialogs dialogs;
    dialogs.steps << [sbe](QDialog &d) {
        // Any dialog other than the sample chooser is rejected; the chooser is told which sample
        // to use and accepted.
        auto *chooser = qobject_cast<SampleChooser *>(&d);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->chooseSbe(sbe);
        return int(QDialog::Accepted);
    };
    // Exploring returns WelcomeExplore, leaves the chosen sample open and shows no message.
    QCOMPARE(w.handleWelcomeChoice(WelcomeExplore), int(WelcomeExplore));
    QVERIFY(w.assetFile());
    QCOMPARE(w.assetFile()->settings().companyName, QStringLiteral("Riverbend Pty Ltd"));
    QCOMPARE(w.assetFile()->state().IsSbe, sbe);
    QCOMPARE(f.prompter.messages, QStringList());
    // The sample's pending balancing charge is listed.
    QVERIFY(w.OpenView(QStringLiteral("Pending Balancing Charges")));
}

namespace {

// The entries of a menu as it is about to show, and the one ticked.
QStringList menuEntries(QMenu *menu, QString *ticked = nullptr)
{
    // Menus such as Window and recent files can fill in their entries when they are about to show,
    // so the signal is emitted before reading; separators and hidden entries are skipped, and
    // ticked ends up as the last checked entry, or is left untouched when none is checked.
    emit menu->aboutToShow();
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        out << a->text();
        if (ticked && a->isChecked())
            *ticked = a->text();
    }
    return out;
}

// Matches the full action text, mnemonic ampersands included; it returns null when nothing
// matches, and the callers call trigger() on the result directly.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

void tst_MainWindow::windowMenuListsTheOpenWindows()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("Alpha"));
    f.addTestView(QStringLiteral("Beta && Co"));
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile()));
    QMdiSubWindow *alpha = w.OpenView(QStringLiteral("Alpha"));
    QMdiSubWindow *beta = w.OpenView(QStringLiteral("Beta && Co"));
    QVERIFY(visible(w, cmd::MenuWindow));
    QMenu *menu = w.menu(cmd::MenuWindow);
    QString ticked;
    // Open windows are numbered with a mnemonic, the command centre being first; each "&" in a
    // caption is doubled again, so "Beta && Co" becomes "Beta &&&& Co".
    QCOMPARE(menuEntries(menu, &ticked),
             (QStringList{"&Cascade", "&Tile", "Close &All", "&1 Command Centre", "&2 Alpha", "&3 Beta &&&& Co"}));
    // The most recently opened window, Beta, is the active one and the ticked one.
    QCOMPARE(ticked, QStringLiteral("&3 Beta &&&& Co"));

    // Triggering an entry activates its window and moves the tick to it.
    menuEntry(menu, QStringLiteral("&2 Alpha"))->trigger();
    QCOMPARE(w.documentArea()->activeSubWindow(), alpha);
    QCOMPARE(menuEntries(menu, &ticked).size(), 6);
    QCOMPARE(ticked, QStringLiteral("&2 Alpha"));

    // Closing a window brings back the one used before it, not the command centre.
    w.OpenView(QStringLiteral("Beta && Co"));
    beta->close();
    QTRY_COMPARE(w.documentArea()->activeSubWindow(), alpha);

    // Tile keeps every window, the command centre too, wholly on the area; Cascade steps each
    // window clear of the one before, so every title shows.
    w.OpenView(QStringLiteral("Beta && Co"));
    // The area's visible part is used as the bound that every window must lie within.
    const QRect bounds(QPoint(0, 0), w.documentArea()->viewport()->size());
    w.runCommand(cmd::WindowTile);
    for (QMdiSubWindow *sub : w.documentArea()->subWindowList())
        QVERIFY2(bounds.contains(sub->geometry()), qPrintable(sub->windowTitle()));
    w.runCommand(cmd::WindowCascade);
    // The starting point lies far above and to the left, so the first window passes both step
    // checks.
    QPoint previous(-100, -100);
    for (QMdiSubWindow *sub : w.documentArea()->subWindowList(QMdiArea::CreationOrder)) {
        QVERIFY2(bounds.contains(sub->geometry()), qPrintable(sub->windowTitle()));
        // Each window in creation order sits at least one title bar lower and 20 pixels further
        // right than the one before it.
        QVERIFY(sub->y() - previous.y() >= sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
        QVERIFY(sub->x() - previous.x() >= 20);
        previous = sub->pos();
    }
    w.runCommand(cmd::WindowCloseAll);
    // Close All leaves only the command centre's subwindow, and the menu's window list shrinks to
    // it.
    QTRY_COMPARE(w.documentArea()->subWindowList().size(), 1);
    QVERIFY(w.commandCentre());
    QCOMPARE(menuEntries(menu), (QStringList{"&Cascade", "&Tile", "Close &All", "&1 Command Centre"}));
}

void tst_MainWindow::recentFilesAndFileClose()
{
    QStringList paths;
    // Six files are made, one more than the list holds.
    for (int i = 0; i < 6; ++i)
        paths << makeFile(CompanyOptions(), QStringLiteral("co%1.dat").arg(i));
    {
        ShellFixture f;
        MainWindow &w = f.make();
        // With no history, the recent-files menu is hidden.
        QVERIFY(!visible(w, cmd::FileRecent));
        for (const QString &p : paths)
            QVERIFY(w.openAssetFile(p));
        // Opening one again moves it to the top.
        QVERIFY(w.openAssetFile(paths[3]));
        // After opening 0 to 5 the list is [5, 4, 3, 2, 1], the oldest, 0, having dropped off;
        // reopening 3 moves it to the front, giving [3, 5, 4, 2, 1].
        QCOMPARE(w.recentFiles(), (QStringList{paths[3], paths[5], paths[4], paths[2], paths[1]}));
        QVERIFY(visible(w, cmd::FileRecent));
        QVERIFY(visible(w, cmd::FileClose));

        // File > Close lets go of the file and offers the welcome choices.
        ScriptedDialogs dialogs;
        dialogs.steps << [](QDialog &) { return int(WelcomeExit); };
        // Two No answers are queued for whatever questions closing the file asks.
        f.prompter.answers << Answer::No << Answer::No;
        w.runCommand(cmd::FileClose);
        QVERIFY(!w.assetFile());
        QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Welcome to Fixarium Pro")});
    }
    // The next run offers them, without the file that has gone, and opens in the last folder.
    QVERIFY(QFile::remove(paths[5]));
    ShellFixture f;
    MainWindow &w = f.make();
    // The last folder is the folder of the last file opened, ending in a slash.
    QCOMPARE(w.lastFolder(), QFileInfo(paths[3]).absolutePath() + u'/');
    const QStringList shown = menuEntries(w.menu(cmd::FileRecent));
    // Entries are numbered with mnemonics and show full paths; the removed file paths[5] is left
    // out, so four remain.
    QCOMPARE(shown, (QStringList{"&1 " + paths[3], "&2 " + paths[4], "&3 " + paths[2], "&4 " + paths[1]}));
    // The third entry shown is paths[2]; triggering it opens that file and moves it to the top of
    // the list.
    menuEntry(w.menu(cmd::FileRecent), shown[2])->trigger();
    QVERIFY(w.assetFile());
    QCOMPARE(w.assetFile()->path(), paths[2]);
    QCOMPARE(w.recentFiles().first(), paths[2]);
}

void tst_MainWindow::reportsChooserOpensThePickedType()
{
    ShellFixture f;
    f.addTestView(QStringLiteral("Reports"));
    MainWindow &w = f.make();
    // The hook is set after make() but before the file opens; the Reports chooser's choices are
    // taken from this list.
    f.registry.hooks.reportTypes = [] { return QStringList{QStringLiteral("Asset"), QStringLiteral("Tax"), QStringLiteral("Pools")}; };
    QVERIFY(w.openAssetFile(makeFile()));
    w.updateMenus();
    CommandCentre *centre = w.commandCentre();
    QVERIFY(centre->chooserButton(Chooser::Reports));
    // Choice 1 passes "Tax" to the Reports view, and choice 2 passes "Pools".
    centre->pickChoice(Chooser::Reports, 1);
    auto *reports = static_cast<TestView *>(w.findView(QStringLiteral("Reports"))->widget());
    QCOMPARE(reports->arguments.last(), QVariant(QStringLiteral("Tax")));
    centre->pickChoice(Chooser::Reports, 2);
    QCOMPARE(reports->arguments.last(), QVariant(QStringLiteral("Pools")));
}

// Tools > Depreciate to... runs the command line's depreciation on the date chosen (the year
// end of a closed year by default) and closes with the totals.
void tst_MainWindow::depreciateToFromTheTools()
{
    const QString path = m_dir->filePath(QStringLiteral("sample.dat"));
    QVERIFY(QFile::copy(InstallDocumentsFolder() + SampleFileName(false), path));
    // The copy is given owner read and write permission, whatever permissions the installed sample
    // has.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(path));
    const OpenFileState &state = w.assetFile()->state();
    QVERIFY(visible(w, cmd::ToolsDepreciate));
    // For a date 400 days past the year end, the default is the year end itself.
    QCOMPARE(DefaultDepreciationDate(state, state.FinYearEnd + 400), state.FinYearEnd);
    // For a date 40 days into the year, the default is 31 August of the year the financial year
    // starts in.
    QCOMPARE(DefaultDepreciationDate(state, state.FinYearStart + 40), Day::fromYmd(state.FinYearStart.year(), 8, 31));

    ScriptedDialogs dialogs;
    Day offered;
    // The dialog step records the date offered, changes it to 31/12/2015 and accepts.
    dialogs.steps << [&](QDialog &d) {
        auto *dialog = static_cast<DepreciateDialog *>(&d);
        offered = dialog->date();
        dialog->dateField()->setValue(Day::fromYmd(2015, 12, 31));
        return int(QDialog::Accepted);
    };
    w.runCommand(cmd::ToolsDepreciate);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Depreciate to")});
    // With no date given, DefaultDepreciationDate yields the date the dialog offered.
    QCOMPARE(offered, DefaultDepreciationDate(state));
    QCOMPARE(f.prompter.progressTexts.isEmpty(), false);
    QCOMPARE(f.prompter.messages.size(), 1);
    const QString summary = f.prompter.messages.first();
    QVERIFY2(summary.contains(u"are depreciated to 31/12/2015."), qPrintable(summary));
    QVERIFY(summary.contains(u"Book: depreciation this year"));
    QVERIFY(summary.contains(u"Tax: actual depreciation this year"));
    // The summary starts with the number of assets depreciated, taken as its first space-separated
    // word.
    const int assets = summary.section(u' ', 0, 0).toInt();
    QVERIFY(assets > 0);

    // Cancel runs nothing.
    w.runCommand(cmd::ToolsDepreciate);
    QCOMPARE(f.prompter.messages.size(), 1);
}

// The welcome window offers the files opened lately; Enter on one opens it.
void tst_MainWindow::welcomeListsRecentFiles()
{
    const QString first = makeFile(CompanyOptions(), QStringLiteral("first.dat"));
    const QString second = makeFile(CompanyOptions(), QStringLiteral("second.dat"));
    // With no recent files, the welcome window hides its recent list.
    WelcomeWindow none(false);
    QVERIFY(none.recentList()->isHidden());

    WelcomeWindow welcome(false, nullptr, {second, first});
    QVERIFY(!welcome.recentList()->isHidden());
    QCOMPARE(welcome.recentList()->count(), 2);
    // Items show only the file name; the list keeps the order given, so second.dat comes first.
    QCOMPARE(welcome.recentList()->item(0)->text(), QStringLiteral("second.dat"));
    activate(welcome);
    welcome.recentList()->setFocus();
    // Down moves the current row from second.dat to first.dat, and Return accepts it as an Open
    // choice.
    QTest::keyClick(welcome.recentList(), Qt::Key_Down);
    QTest::keyClick(welcome.recentList(), Qt::Key_Return);
    QCOMPARE(welcome.result(), int(WelcomeOpen));
    QCOMPARE(welcome.recentChosen(), first);

    // From the main window's welcome loop the chosen file opens.
    RememberRecentFile(first);
    ShellFixture f;
    MainWindow &w = f.make();
    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &d) {
        auto *dialog = static_cast<WelcomeWindow *>(&d);
        dialog->recentList()->setCurrentRow(0);
        // The signal is emitted directly, in place of the Return key used above; the dialog's
        // result is then returned as the welcome choice.
        emit dialog->recentList()->itemActivated(dialog->recentList()->item(0));
        return dialog->result();
    };
    QCOMPARE(w.runWelcomeLoop(), int(WelcomeOpen));
    QVERIFY(w.assetFile());
    QCOMPARE(w.assetFile()->path(), first);
}

FX_WIDGET_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"

// Opening a file, browsing its asset list and previewing the list's report change nothing:
// the file keeps every byte (no scratch work is left in it, and it does not grow).
void tst_MainWindow::sessionThatChangesNothingLeavesTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("sample.dat"));
    QVERIFY(QFile::copy(InstallDocumentsFolder() + SampleFileName(true), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Hashes the whole file with SHA-256; an empty array comes back if the file cannot be opened.
    auto digest = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    };
    {
        // The first open may bring the copy up to date; the session after it changes nothing.
        ShellFixture f;
        // The first session sits in its own scope, so its fixture and window are destroyed before
        // the hash is taken.
        MainWindow &w = f.make();
        QVERIFY(w.openAssetFile(path));
    }
    // The hash and size are taken after the first session, so only the second session is measured.
    const QByteArray before = digest();
    const qint64 size = QFileInfo(path).size();
    {
        ShellFixture f;
        MainWindow &w = f.make();
        // Every startup task must return true before the file is opened.
        for (const auto &task : f.registry.hooks.startupTasks)
            QVERIFY(task(w));
        QVERIFY(w.openAssetFile(path));
        QMdiSubWindow *list = w.OpenView(QStringLiteral("Asset List"));
        QVERIFY(list);
        auto *listWindow = qobject_cast<AssetListWindow *>(list->widget());
        QVERIFY(listWindow);
        // Sorting by name and scrolling to the bottom exercise the list without changing any
        // record.
        listWindow->setSort(AssetListSort::Name);
        listWindow->view()->scrollToBottom();
        ScriptedDialogs dialogs;
        // The preview button is found by its object name; pressing it must show no dialog but
        // create a report preview window under the main window.
        listWindow->findChild<QPushButton *>(QStringLiteral("cmdPreview"))->click();
        QCOMPARE(dialogs.titles, QStringList());
        auto *preview = w.findChild<ReportPreviewWindow *>();
        QVERIFY(preview);
        preview->lastPage();
        QCOMPARE(f.prompter.messages, QStringList());
    }
    // The size and the hash must both match, so the file neither grows nor changes in any byte.
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(digest(), before);
}
