// The main window: views by caption and their cascade, menus for restricted passwords, the
// command centre, and the file session around the welcome choices.
#include "uitest.h"

#include "shell/newfileassistant.h"
#include "shell/session.h"
#include "store/folders.h"
#include "store/database.h"
#include "store/passwords.h"
#include "ui/shell/commandcentre.h"
#include "ui/shell/newfilewizard.h"
#include "ui/shell/welcomewindow.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

const QString kNotConnected =
    QStringLiteral("Error opening Fixarium Company File.\nThe file may be in use or is not an Fixarium Company File");
const QString kPreSbe = QStringLiteral(
    "This data file was created for a Non-SBE version of Fixarium and must be converted.\nPlease run stsconvert utility.");

bool visible(MainWindow &w, const QString &id)
{
    QAction *a = w.commandAction(id);
    if (!a)
        a = w.menu(id) ? w.menu(id)->menuAction() : nullptr;
    return a && a->isVisible();
}

} // namespace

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

private:
    QString makeFile(const NewCompanyOptions &options = CompanyOptions(), const QString &name = QStringLiteral("co.dat"));
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_MainWindow::init()
{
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

    QMdiSubWindow *alpha = w.OpenView(QStringLiteral("Alpha"), 1);
    QMdiSubWindow *beta = w.OpenView(QStringLiteral("Beta"));
    QVERIFY(alpha && beta);
    QCOMPARE(alpha->windowTitle(), QStringLiteral("Alpha"));
    QCOMPARE(alpha->pos(), QPoint(21, 21));
    QCOMPARE(beta->pos(), QPoint(44, 44));
    QCOMPARE(w.windowCount(), 2);

    // The same caption brings the open window forward instead of making a second one.
    QCOMPARE(w.OpenView(QStringLiteral("Alpha"), 2), alpha);
    QCOMPARE(w.windowCount(), 2);
    QCOMPARE(w.documentArea()->activeSubWindow(), alpha);
    QCOMPARE(static_cast<TestView *>(alpha->widget())->arguments, QVariantList({1, 2}));

    alpha->showMinimized();
    QCOMPARE(w.OpenView(QStringLiteral("Alpha")), alpha);
    QVERIFY(!alpha->isMinimized());

    // A closed window leaves the cascade.
    beta->close();
    QTRY_COMPARE(w.windowCount(), 1);
    QCOMPARE(w.OpenView(QStringLiteral("Gamma"))->pos(), QPoint(44, 44));
}

void tst_MainWindow::viewsOfUnknownCaption()
{
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(makeFile()));
    QVERIFY(!w.OpenView(QStringLiteral("Asset Reconciliation")));
    QCOMPARE(w.windowCount(), 0);
    QVERIFY(w.OpenView(QStringLiteral("Company Information")));
    QVERIFY(!visible(w, cmd::CcReconcile)); // its window is not registered yet
    QVERIFY(visible(w, cmd::CcGroups));
    QVERIFY(visible(w, cmd::SetupAccounts));
    QVERIFY(visible(w, cmd::SetupCompany));
    QVERIFY(visible(w, cmd::SetupPreferences));
}

void tst_MainWindow::menusForRestrictedPassword_data()
{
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
    const QString path = makeFile();
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        PasswordList list(*db);
        list.record(QStringLiteral("Opal"), true);
        list.record(QStringLiteral("clerk"), false);
        list.record(QStringLiteral("viewer"), false);
        for (const PasswordRow &r : list.rows()) {
            if (PasswordMatches(r.stored, QStringLiteral("clerk")))
                list.setRestrictions(r.rowId, true, true, false);
            if (PasswordMatches(r.stored, QStringLiteral("viewer")))
                list.setRestrictions(r.rowId, false, false, true);
        }
    }
    ShellFixture f;
    f.addTestView(QStringLiteral("Asset Group List"), true);
    f.registry.hooks.runEndOfYearWizard = [](MainWindow &) { return false; };
    f.registry.addAction(cmd::ImportAssets, [](MainWindow &) {});
    MainWindow &w = f.make();
    f.prompter.entries << QStringLiteral("wrong") << password;
    QVERIFY(w.openAssetFile(path));
    QCOMPARE(f.prompter.prompts.first(), QStringLiteral("Please enter your Password now:"));
    QCOMPARE(f.prompter.messages, QStringList{QStringLiteral("I'm sorry... The password was incorrect. Please try again.")});
    w.OpenView(QStringLiteral("Asset Group List"));
    w.updateMenus();
    QTEST(visible(w, cmd::FileStartNewYear), "endOfYear");
    QTEST(visible(w, cmd::FileImport), "import");
    QTEST(visible(w, cmd::EditDelete), "deleteRecords");
    QVERIFY(visible(w, cmd::FileExport));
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
        db->exec(QStringLiteral("UPDATE tblSystem SET System_Open_Password = 1"));
    }
    ShellFixture f;
    MainWindow &w = f.make();
    f.prompter.entries << QStringLiteral("clerk"); // then cancel
    QVERIFY(!w.openAssetFile(path));
    QCOMPARE(f.prompter.prompts.first(), QStringLiteral("Please enter your Master Password now:"));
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
    QVERIFY(!w.commandCentre());
    QVERIFY(w.openAssetFile(makeFile()));
    CommandCentre *centre = w.commandCentre();
    QVERIFY(centre);
    QCOMPARE(centre->parentWidget()->pos(), QPoint(0, 0));
    QCOMPARE(centre->pageTitle(), QStringLiteral("ACQUISITIONS"));
    QStringList links;
    for (QToolButton *b : centre->shownLinks(0))
        links << b->text();
    QCOMPARE(links, QStringList({"Asset List", "Service Log", "Asset Pools", "Custom Lists", "Asset Groups", "Journals"}));
    centre->showPage(3);
    QCOMPARE(centre->pageTitle(), QStringLiteral("CARD FILE"));
    QCOMPARE(centre->shownLinks(1).size(), 4); // every link of Transactions has its window now
    centre->shownLinks(3).first()->click();
    QVERIFY(w.findView(QStringLiteral("View Card File")));
    // Close Window never closes the command centre.
    w.documentArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(centre->parentWidget()));
    w.runCommand(cmd::FileCloseWindow);
    QVERIFY(w.commandCentre());
    QVERIFY(centre->chooserButton(Chooser::Graphs));
    QVERIFY(visible(w, cmd::MenuCommandCentre));
    QVERIFY(!visible(w, cmd::MenuAssetCount));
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
    QCOMPARE(centre->chooserChoiceText(Chooser::Graphs), QStringLiteral("Pie Chart"));
    centre->pickChoice(Chooser::Graphs, 1);
    QCOMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT System_Graphs FROM tblSystem")), 1);
    QCOMPARE(centre->chooserChoiceText(Chooser::Graphs), QStringLiteral("Time Line"));
    auto *graphs = static_cast<TestView *>(w.findView(QStringLiteral("Graphs"))->widget());
    QCOMPARE(graphs->arguments.last(), QVariant(1));
    centre->pickChoice(Chooser::AssetInquiry, 2);
    QCOMPARE(centre->chooserChoiceText(Chooser::AssetInquiry), QStringLiteral("Assets Sold && Written Off"));
    QWidget *list = centre->makeChooserList(Chooser::AssetInquiry);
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
    w.runCommand(cmd::EditDelete);
    QCOMPARE(static_cast<TestView *>(log->widget())->deletes, 1);
    QMdiSubWindow *alpha = w.OpenView(QStringLiteral("Alpha"));
    w.updateMenus();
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
    if (kind == u"preSbe") {
        bad = makeFile(CompanyOptions(), QStringLiteral("old.dat"));
        ExecOnFile(bad, QStringLiteral("UPDATE tblSystem SET System_Data_Version = 24000"));
    } else {
        bad = m_dir->filePath(QStringLiteral("notes.DAT"));
        QFile text(bad);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a company file");
    }
    ShellFixture f;
    MainWindow &w = f.make();
    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &) { return int(WelcomeOpen); } << [](QDialog &) { return int(WelcomeExit); };
    f.files.answers << bad;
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
    QVERIFY(w.openAssetFile(good));
    const QString bad = makeFile(CompanyOptions(), QStringLiteral("old.dat"));
    ExecOnFile(bad, QStringLiteral("UPDATE tblSystem SET System_Data_Version = 31000"));
    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &) { return int(WelcomeExit); };
    f.files.answers << bad;
    f.prompter.answers << Answer::No << Answer::No; // no session report, no backup
    w.fileOpen();
    QCOMPARE(f.files.suggestedNames, QStringList{QStringLiteral("*.DAT")});
    QCOMPARE(f.prompter.questions.size(), 2);
    QCOMPARE(f.prompter.questionTitles, QStringList{QStringLiteral("Back Up Fixarium Data File")});
    QCOMPARE(f.prompter.messages, QStringList{QStringLiteral("This file was created in earlier release of version 3.0 BETA.")});
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Welcome to Fixarium Pro")});
    QVERIFY(w.isExiting());
    QVERIFY(!w.isVisible());
}

void tst_MainWindow::cancelledClosePromptKeepsFile()
{
    const QString path = makeFile();
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Prompt_Session = 1"));
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(path));
    f.prompter.answers << Answer::Cancel;
    QVERIFY(!w.close());
    QVERIFY(w.assetFile());
    QCOMPARE(f.prompter.questions.size(), 1);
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
    f.files.answers << target;
    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &d) {
        auto &wizard = static_cast<NewFileWizard &>(d);
        for (int guard = 0; guard < 20 && wizard.page() != PageFinish; ++guard) {
            if (wizard.page() == PageCompany)
                wizard.companyName()->setText(QStringLiteral("Acme Traders"));
            wizard.goNext();
        }
        wizard.goNext(); // Setup
        return wizard.result();
    };
    QCOMPARE(w.handleWelcomeChoice(WelcomeCreate), int(WizardCreatedSetup));
    QCOMPARE(f.files.suggestedNames, QStringList{QStringLiteral("Acme Traders.DAT")});
    QVERIFY(w.assetFile());
    QCOMPARE(w.assetFile()->path(), target);
    QVERIFY(w.commandCentre());
    QVERIFY(w.findView(QStringLiteral("Account List"))); // Setup opens the accounts list
    QVERIFY(w.assetFile()->state().Rights.CanDelete);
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
    QCOMPARE(w.commandAction(cmd::SetupPoolInformation)->text(), QStringLiteral("Low-Value &Pool Information"));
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
    QFile::remove(DocumentsFolder() + SampleFileName(sbe));
    ShellFixture f;
    MainWindow &w = f.make();
    ScriptedDialogs dialogs;
    dialogs.steps << [sbe](QDialog &d) {
        auto *chooser = qobject_cast<SampleChooser *>(&d);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->chooseSbe(sbe);
        return int(QDialog::Accepted);
    };
    QCOMPARE(w.handleWelcomeChoice(WelcomeExplore), int(WelcomeExplore));
    QVERIFY(w.assetFile());
    QCOMPARE(w.assetFile()->settings().companyName, QStringLiteral("Riverbend Pty Ltd"));
    QCOMPARE(w.assetFile()->state().IsSbe, sbe);
    QCOMPARE(f.prompter.messages, QStringList());
    // The sample's pending balancing charge is listed.
    QVERIFY(w.OpenView(QStringLiteral("Pending Balancing Charges")));
}

FX_WIDGET_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
