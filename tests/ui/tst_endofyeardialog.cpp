/*
 * Drives the year-end wizard offscreen. initTestCase creates one company file that the first two
 * tests share. The first test steps through every page and then cancels, and it proves nothing was
 * written by comparing a dump of the file taken before the wizard with one taken after. The second
 * reopens the wizard on that same file, edits a group's life through a scripted LifeEditDialog and
 * checks that the asset page picks up the new life. The third builds and closes its own file, then
 * opens it in a main window and runs Start New Year, scripting the wizard to reach the last page
 * and finish.
 */
#include "uitest.h"

#include "../domain/postingfixture.h"

#include "shell/commands.h"
#include "ui/domain/lifeeditdialog.h"
#include "ui/yearend/endofyeardialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// "Start a New Year" (offscreen): the pages along a file's route with their texts and
// controls, the group lives edited through their dialog, Cancel, Finish, and the main
// window's Start New Year command that reopens the file in the new year.
class tst_EndOfYearDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesOfAFileEnteringTheSbeRules();
    void groupLivesThroughTheirDialog();
    void startNewYearCommand();

private:
    // Owns the folder holding m_file; it is declared first, so it is destroyed after m_file, which
    // lives inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file; // 2000-01, a large business with an asset depreciated by rate
};

void tst_EndOfYearDialog::initTestCase()
{
    // Created once for all test slots; if this check fails in initTestCase, Qt Test runs none of
    // the test functions.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(2001, 6, false, true));
    QVERIFY(m_file);
    const std::int64_t asset = EnterAsset(*m_file, {"A1", "Office Equipment", ymd(2000, 7, 1), "2000", 0, true, -1, 7, -1, "FRE"});
    QVERIFY(asset > 0);
    // The sequence returned by EnterAsset is bound as the only parameter, so only this asset's
    // Asset_Use_Rate changes.
    m_file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Use_Rate = 1 WHERE Asset_Seq = ?"), {static_cast<long long>(asset)});
}

void tst_EndOfYearDialog::pagesOfAFileEnteringTheSbeRules()
{
    ScriptedPrompter prompter;
    // Snapshot of the whole file before the wizard opens, compared after Cancel to show the wizard
    // wrote nothing.
    const QString before = DumpFile(m_file->db());
    EndOfYearDialog d(*m_file, prompter);
    QCOMPARE(d.windowTitle(), QStringLiteral("Start a New Year"));
    // The wizard opens on the warning page with neither Back nor Finish available.
    QCOMPARE(d.page(), int(EoyPageWarning));
    QVERIFY(!d.backButton()->isEnabled());
    QVERIFY(!d.finishButton()->isEnabled());

    d.goNext();
    QCOMPARE(d.pageTitle(), QStringLiteral("Entering SBE / Non-SBE period"));
    QVERIFY(d.nonSbe()->isChecked());
    d.sbe()->setChecked(true);
    QVERIFY(d.sbe2()->isChecked()); // the two SBE choices are one setting
    d.goNext();
    QCOMPARE(d.page(), int(EoyPageGeneralPool));
    QCOMPARE(d.generalPoolText()->text(), QStringLiteral("All new assets with effective life shorter than defined below will "
                                                         "automatically enter into General SBE Pool."));
    // The limit set here, 30, is expected to carry over to the long-life page as the text "30".
    d.generalPoolLimit()->setValue(30);
    d.goNext();
    QCOMPARE(d.page(), int(EoyPageLongLifePool));
    QCOMPARE(d.longLifeLimit()->text(), QStringLiteral("30"));
    d.goNext();
    QCOMPARE(d.pageTitle(), QStringLiteral("Define the Effective Life for Asset Groups"));
    QCOMPARE(d.groupGrid()->model()->rowCount(), 8);
    d.goNext();
    QCOMPARE(d.pageTitle(), QStringLiteral("Confirm the Effective Life of your Assets"));
    // The single asset entered in initTestCase is the only row.
    QCOMPARE(d.assetGrid()->model()->rowCount(), 1);
    QCOMPARE(d.assetGrid()->model()->index(0, 5).data().toString(), QStringLiteral("5.00")); // the group's life
    d.goNext();
    QCOMPARE(d.page(), int(EoyPageSoftwarePool));
    d.goNext();
    QCOMPARE(d.pageTitle(), QStringLiteral("Ready to go!"));
    // With the file's current year 2001, the closing year shows 2001 and the new year 2002.
    QCOMPARE(d.closingYearLabel()->text(), QStringLiteral("2001"));
    QCOMPARE(d.newYearLabel()->text(), QStringLiteral("2002"));
    QVERIFY(d.finishButton()->isEnabled());
    QVERIFY(!d.nextButton()->isEnabled());
    QVERIFY(d.finishButton()->isDefault()); // Enter finishes on the last page
    // Going back from the last page reverses the buttons: Finish is disabled again and Next is
    // enabled and default.
    d.goBack();
    QCOMPARE(d.page(), int(EoyPageSoftwarePool));
    QVERIFY(!d.finishButton()->isEnabled());
    QVERIFY(d.nextButton()->isEnabled());
    QVERIFY(d.nextButton()->isDefault());

    // Cancel: the marks and the lives are as they were.
    d.cancelWizard();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(DumpFile(m_file->db()), before);
}

void tst_EndOfYearDialog::groupLivesThroughTheirDialog()
{
    ScriptedPrompter prompter;
    // Records the title of each dialog opened while it exists and answers it with the next queued
    // step; none are queued yet.
    ScriptedDialogs dialogs;
    EndOfYearDialog d(*m_file, prompter);
    d.goNext();
    d.sbe()->setChecked(true);
    // Steps forward until the group lives page instead of counting pages, so adding or removing
    // pages in between does not break the test.
    while (d.page() != EoyPageGroupLives)
        d.goNext();
    // Finds a group's row by its name in column 0, or -1 when no row matches.
    auto rowOf = [&](const QString &name) {
        for (int r = 0; r < d.groupGrid()->model()->rowCount(); ++r) {
            if (d.groupGrid()->model()->index(r, 0).data().toString() == name)
                return r;
        }
        return -1;
    };
    d.groupGrid()->selectRow(rowOf(QStringLiteral("Buildings")));
    // Buildings cannot be edited here: the wizard reports kBuildingsOutOfScopeMessage through the
    // prompter and opens no life dialog.
    d.editGroup();
    QCOMPARE(prompter.messages, QStringList{kBuildingsOutOfScopeMessage});
    QVERIFY(dialogs.titles.isEmpty());

    d.groupGrid()->selectRow(rowOf(QStringLiteral("Office Equipment")));
    // Queued answer for the life dialog: it sets the lives 6 and 3 and accepts.
    dialogs.steps << [](QDialog &dialog) {
        auto &life = dynamic_cast<LifeEditDialog &>(dialog);
        life.setLives(6, 3);
        return int(QDialog::Accepted);
    };
    d.editGroup();
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Edit Asset Group Life")});
    const int row = rowOf(QStringLiteral("Office Equipment"));
    // Column 5 of the group's row now shows 3.00, the second of the two lives set.
    QCOMPARE(d.groupGrid()->model()->index(row, 5).data().toString(), QStringLiteral("3.00"));
    d.goNext();
    // The asset page reads the group's new life, so the one asset also shows 3.00.
    QCOMPARE(d.assetGrid()->model()->index(0, 5).data().toString(), QStringLiteral("3.00"));
}

void tst_EndOfYearDialog::startNewYearCommand()
{
    QTemporaryDir dir;
    QString path;
    {
        auto f = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
        QVERIFY(f);
        QVERIFY(EnterAsset(*f, {"W1", "Plant and Equipment", ymd(2015, 7, 1), "2000", 0, true, -1, 0, -1, "FRE"}) > 0);
        path = f->path();
    }
    ShellFixture f;
    f.prompter.defaultAnswer = Answer::No;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(path));
    QVERIFY(w.commandAction(cmd::FileStartNewYear)->isVisible());
    ScriptedDialogs dialogs;
    QString lastStep;
    dialogs.steps << [&](QDialog &dialog) {
        auto &eoy = dynamic_cast<EndOfYearDialog &>(dialog);
        // Steps to the last page and finishes; the step label is read after finish returns and
        // names the last step that ran.
        while (eoy.page() != EoyPageReady)
            eoy.goNext();
        eoy.finish();
        lastStep = eoy.stepLabel()->text();
        return eoy.result();
    };
    w.runCommand(cmd::FileStartNewYear);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Start a New Year")});
    QCOMPARE(lastStep, QStringLiteral("Updating System File"));
    QVERIFY(w.assetFile());
    // The window now holds the file in the new year: CurrentYear moves from 2016 to 2017 and
    // Rolled is set.
    QCOMPARE(w.assetFile()->state().CurrentYear, 2017);
    QVERIFY(w.assetFile()->state().Rolled);
    // The user is told that the new year has started, and what became of the asset.
    const QStringList said = f.prompter.messages.filter(QStringLiteral("has started"));
    QCOMPARE(said.size(), 1);
    // For a file built with year 2016, the closed year is written 2015-16 and the new one 2016-17.
    QVERIFY2(said.first().startsWith(u"The financial year 2015-16 is closed and 2016-17 has started."), qPrintable(said.first()));
    QVERIFY(said.first().contains(u"Assets depreciated to the year end and carried forward: 1"));
}

FX_WIDGET_TEST_MAIN(tst_EndOfYearDialog)
#include "tst_endofyeardialog.moc"
