// The "Korv Fixarium Pro Upgrade Assistant" window: its buttons along a route, the texts that
// follow the business type, the pooling box, the edit dialogs with their checks, and Cancel.
#include "jetfixture.h"
#include "release24.h"
#include "testsupport.h"

#include "store/database.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/filechooser.h"
#include "ui/stsconvert/conversionwizard.h"
#include "ui/stsconvert/lifedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Drives the conversion wizard with no real dialogs. Questions go to a scripted prompter, and file
// choices come from a scripted chooser. Edit dialogs go to a runner installed in init(), so each
// test can script the user's answers in advance and then check the pages, buttons and files.
class tst_ConversionWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void earlierYearGoesStraightToFinish();
    void pagesFollowTheBusinessType();
    void editDialogsCheckTheLives();
    void cancelDeletesTheNewFile();

private:
    // A wizard on a copy of `pristine`, moved past page 1 (the new file "new.dat").
    std::unique_ptr<ConversionWizard> openWizard(const QString &pristine);
    int rowOf(QTableWidget *grid, const QString &text, int column);

    // Built once in initTestCase() and shared by every test; the tests only copy the files in it.
    QTemporaryDir m_fixtures;
    // Paths of the two companies after MakeRelease24, so both are already at data version 2.4 when
    // a test copies them.
    QString m_earlier;
    QString m_sbeYear;
    // A fresh folder for each test, made in init(), so "old.dat" and "new.dat" never survive from
    // one test into the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    // Hands out `answers` in order, one per file dialog, and records each dialog's title in
    // `titles`.
    ScriptedFileChooser m_files;
    // Titles of the edit dialogs the runner was asked to show, in order, whether or not they were
    // filled in.
    QStringList m_dialogs;
    // Sets values on an edit dialog before it is accepted; while empty, every edit dialog is
    // rejected without being touched.
    std::function<void(LifeDialog &)> m_fillDialog;
};

// Builds both companies and turns each into a 2.4 file in place. An empty path fails the whole run
// before any test starts.
void tst_ConversionWizard::initTestCase()
{
    m_earlier = MakeEarlierYearCompany(m_fixtures.path());
    QVERIFY(!m_earlier.isEmpty());
    MakeRelease24(m_earlier);
    m_sbeYear = MakeSbeYearCompany(m_fixtures.path());
    QVERIFY(!m_sbeYear.isEmpty());
    MakeRelease24(m_sbeYear);
}

// Resets every scripted helper, so answers, questions and dialog titles from one test cannot be
// used by the next.
void tst_ConversionWizard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = ScriptedPrompter();
    m_files = ScriptedFileChooser();
    m_dialogs.clear();
    m_fillDialog = {};
    // Edit dialogs: filled by the test, then OK; a dialog that stays open counts as cancelled.
    SetDialogRunner([this](QDialog &dialog) {
        // Recorded before the type check, so dialogs that are not life dialogs are counted too.
        m_dialogs << dialog.windowTitle();
        auto *life = qobject_cast<LifeDialog *>(&dialog);
        // No filler, or a dialog of another kind, returns Rejected at once, the same as the user
        // pressing Cancel.
        if (!life || !m_fillDialog)
            return int(QDialog::Rejected);
        m_fillDialog(*life);
        life->accept();
        // Returns the dialog's own result rather than Accepted, so a life dialog whose accept()
        // refuses the values reports Rejected.
        return life->result();
    });
}

void tst_ConversionWizard::cleanup()
{
    // Removes the runner, whose lambda holds `this`, so code run after the test cannot call back
    // into it.
    SetDialogRunner({});
}

// The first Next asks for the source file and gets old.dat. The second asks for the new file's
// name and gets new.dat, which then exists on disk.
std::unique_ptr<ConversionWizard> tst_ConversionWizard::openWizard(const QString &pristine)
{
    const QString source = m_dir->filePath(QStringLiteral("old.dat"));
    QFile::copy(pristine, source);
    m_files.answers = {source, m_dir->filePath(QStringLiteral("new.dat"))};
    auto wizard = std::make_unique<ConversionWizard>(m_prompter, m_files);
    wizard->goNext();
    wizard->goNext();
    return wizard;
}

// Scans from the top and returns the first row whose cell in `column` shows `text`, or -1 when
// there is none. Empty cells have no item and are skipped.
int tst_ConversionWizard::rowOf(QTableWidget *grid, const QString &text, int column)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    }
    return -1;
}

// An earlier-year company skips every settings page, so the route is just the open, the new name
// and the ready page.
void tst_ConversionWizard::earlierYearGoesStraightToFinish()
{
    const QString source = m_dir->filePath(QStringLiteral("old.dat"));
    QFile::copy(m_earlier, source);
    const QByteArray before = FileHash(source);
    // The empty first answer acts as a cancelled open dialog. The next two answers give the source
    // and the new file.
    m_files.answers = {QString(), source, m_dir->filePath(QStringLiteral("new.dat"))};
    ConversionWizard wizard(m_prompter, m_files);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Korv Fixarium Pro Upgrade Assistant"));
    QCOMPARE(wizard.backButton()->text(), QStringLiteral("< Bac&k"));
    QCOMPARE(wizard.nextButton()->text(), QStringLiteral("Ne&xt >"));
    QCOMPARE(wizard.finishButton()->text(), QStringLiteral("F&inish"));
    // On the first page there is nothing to go back to and nothing to finish yet.
    QVERIFY(!wizard.backButton()->isEnabled());
    QVERIFY(!wizard.finishButton()->isEnabled());

    wizard.goNext(); // the open dialog cancelled: the page stays
    QCOMPARE(wizard.session().page(), int(PageWarning));
    wizard.goNext();
    wizard.goNext();
    // Three dialogs in all: two opens, the first of them cancelled, then one save for the new
    // file.
    QCOMPARE(m_files.titles, (QStringList{QStringLiteral("Korv Fixarium File"), QStringLiteral("Korv Fixarium File"),
                                          QStringLiteral("New Korv Fixarium File")}));
    QCOMPARE(wizard.session().page(), int(PageReadyToGo));
    QVERIFY(!wizard.nextButton()->isEnabled());
    QVERIFY(wizard.finishButton()->isEnabled());
    QVERIFY(wizard.backButton()->isEnabled());

    // The first finish() runs the conversion and turns Finish into Close. The second finish() is
    // the Close press, which accepts the dialog.
    wizard.finish();
    QCOMPARE(wizard.session().page(), int(PageAllDone));
    QCOMPARE(wizard.finishButton()->text(), QStringLiteral("Close"));
    QVERIFY(wizard.nextButton()->isHidden());
    QVERIFY(wizard.cancelButton()->isHidden());
    QCOMPARE(wizard.overallProgress()->value(), wizard.overallProgress()->maximum());
    wizard.finish();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    auto db = Database::open(m_dir->filePath(QStringLiteral("new.dat")), OpenMode::ReadOnly);
    // The new file is written at data version 31100; moving it on to the current version is left
    // to the main program's open.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), 31100);
    // The hash of the source is the same as before the run, so the conversion never wrote to it.
    QCOMPARE(FileHash(source), before);
}

// The SBE-year company lands on Page2002 after the new name. The type page then starts on STS, and
// switching it to Non-STS changes the pages and texts that follow.
void tst_ConversionWizard::pagesFollowTheBusinessType()
{
    auto wizard = openWizard(m_sbeYear);
    QCOMPARE(wizard->session().page(), int(Page2002));
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageStsConversionYear));
    QVERIFY(wizard->stsOption()->isChecked());
    wizard->goNext(); // STS: general pool
    // The general pool limit set here is what the long-life page shows as its limit text on the
    // next page.
    wizard->generalLimit()->setValue(20);
    wizard->goNext();
    QCOMPARE(wizard->longLifeLimit()->text(), QStringLiteral("20"));
    wizard->goNext();
    wizard->goNext(); // groups
    wizard->goNext(); // rate assets
    QCOMPARE(wizard->session().page(), int(PageAssetLife));
    wizard->goNext(); // no long-life candidates with the groups' lives
    QCOMPARE(wizard->session().page(), int(PageFullDepreciationValue));
    // The STS wording: assets below 1,000.00 are fully depreciated.
    QCOMPARE(wizard->fullLimitBefore()->text(), QStringLiteral("Assets acquired for less than"));
    QCOMPARE(wizard->fullLimitAfter()->text(), QStringLiteral("will be fully depreciated in one year."));
    QCOMPARE(wizard->fullLimit()->value(), 1000.0);

    // Back along the pushed path to the business type.
    while (wizard->session().page() != PageStsConversionYear)
        wizard->goBack();
    wizard->nonStsOption()->setChecked(true);
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageLowCostPool));
    // For this small business the pooling choice is a box, not a fixed label.
    QVERIFY(wizard->poolingBox()->isVisibleTo(wizard.get()));
    QVERIFY(!wizard->poolingLabel()->isVisibleTo(wizard.get()));
    QVERIFY(!wizard->poolingBox()->isChecked());
    // Ticking the box asks a question. Answering No unticks it again and keeps the low-cost
    // settings hidden.
    m_prompter.answers = {Answer::No};
    wizard->poolingBox()->setChecked(true);
    QVERIFY(!wizard->poolingBox()->isChecked());
    QVERIFY(!wizard->lowCostSettings()->isVisibleTo(wizard.get()));
    m_prompter.answers = {Answer::Yes};
    wizard->poolingBox()->setChecked(true);
    QVERIFY(wizard->lowCostSettings()->isVisibleTo(wizard.get()));
    // One question for each attempt to tick; the Yes answer is the second.
    QCOMPARE(m_prompter.questions.size(), 2);
    wizard->goNext(); // software pool
    wizard->goNext(); // groups (small business)
    wizard->goNext(); // rate assets
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageFullDepreciationValue));
    // The Non-STS wording: 300.00 or less is fully depreciated, unlike the STS wording's "less
    // than 1,000.00".
    QCOMPARE(wizard->fullLimitBefore()->text(), QStringLiteral("Assets acquired for "));
    QCOMPARE(wizard->fullLimitAfter()->text(), QStringLiteral("or less will be fully depreciated in one year."));
    QCOMPARE(wizard->fullLimit()->value(), 300.0);
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageUnder300));
    QTableWidget *under300 = wizard->table(PageUnder300);
    // Only one asset of this year is on the under-300 list, and it starts unselected.
    QCOMPARE(under300->rowCount(), 1);
    QCOMPARE(under300->item(0, 0)->text(), QStringLiteral("No"));
    // selectRow and selectAll change the Yes/No cell shown in column 0, not just the grid's
    // selection.
    wizard->selectRow(PageUnder300, true);
    QCOMPARE(under300->item(0, 0)->text(), QStringLiteral("Yes"));
    wizard->selectAll(PageUnder300, false);
    QCOMPARE(under300->item(0, 0)->text(), QStringLiteral("No"));
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageReadyToGo));
}

// Two Next presses reach the general pool page. Three more pass the long-life and software pools
// and reach the asset groups.
void tst_ConversionWizard::editDialogsCheckTheLives()
{
    auto wizard = openWizard(m_sbeYear);
    wizard->goNext();
    wizard->goNext();
    for (int i = 0; i < 3; ++i)
        wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageAssetGroupLife));
    QTableWidget *groups = wizard->table(PageAssetGroupLife);

    // A buildings group is not edited.
    groups->selectRow(rowOf(groups, QStringLiteral("Buildings"), 0));
    wizard->editRow(PageAssetGroupLife);
    QCOMPARE(m_prompter.messages,
             QStringList{QStringLiteral("Depreciation calculations for buildings are outside the scope of Fixarium")});
    QVERIFY(m_dialogs.isEmpty());

    // A life below the limit is confirmed; No keeps the group as it was.
    const int plant = rowOf(groups, QStringLiteral("Plant and Equipment"), 0);
    QVERIFY(plant >= 0);
    groups->selectRow(plant);
    // Column 3 holds the group's tax life, kept to show that the No answer changes nothing.
    const QString taxLifeBefore = groups->item(plant, 3)->text();
    m_fillDialog = [](LifeDialog &d) { d.taxLife()->setValue(0.5); };
    m_prompter.answers = {Answer::No};
    wizard->editRow(PageAssetGroupLife);
    QCOMPARE(m_dialogs, QStringList{QStringLiteral("Edit Asset Group Life")});
    QCOMPARE(m_prompter.questions.size(), 1);
    QVERIFY(m_prompter.questions.first().startsWith(
        QStringLiteral("The Assets Effective Life value entered is below the factor limit")));
    QCOMPARE(groups->item(rowOf(groups, QStringLiteral("Plant and Equipment"), 0), 3)->text(), taxLifeBefore);
    m_prompter.answers = {Answer::Yes};
    wizard->editRow(PageAssetGroupLife);
    // Once confirmed, the life is stored and shown with two decimals.
    QCOMPARE(groups->item(rowOf(groups, QStringLiteral("Plant and Equipment"), 0), 3)->text(), QStringLiteral("0.50"));

    // The asset dialog refuses a life below the limit and stays open.
    m_fillDialog = [](LifeDialog &d) { d.taxLife()->setValue(12); };
    // The group's life goes back to 12 before the page is left, so the rate assets do not take 0.5
    // from their group.
    wizard->editRow(PageAssetGroupLife);
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageAssetLife));
    QTableWidget *assets = wizard->table(PageAssetLife);
    assets->selectRow(rowOf(assets, QStringLiteral("201"), 0));
    m_prompter.messages.clear();
    m_fillDialog = [](LifeDialog &d) { d.taxLife()->setValue(0.5); };
    // The dialog's accept refuses 0.5 with a message, so the runner returns Rejected and the row
    // keeps its old life.
    wizard->editRow(PageAssetLife);
    QCOMPARE(m_dialogs.last(), QStringLiteral("Edit Asset Effective Life"));
    QCOMPARE(m_prompter.messages.size(), 1);
    QVERIFY(m_prompter.messages.first().startsWith(
        QStringLiteral("You have entered incorrect Asset Effective Life values for the Asset.")));
    m_fillDialog = [](LifeDialog &d) { d.taxLife()->setValue(30); };
    wizard->editRow(PageAssetLife);
    // Column 5 holds the asset's tax life; 30 is accepted with no question asked.
    QCOMPARE(assets->item(rowOf(assets, QStringLiteral("201"), 0), 5)->text(), QStringLiteral("30.00"));
    wizard->goNext(); // STS: 201 is now a long-life candidate, selected
    QCOMPARE(wizard->session().page(), int(PageLongLifeAssets));
    QTableWidget *longLife = wizard->table(PageLongLifeAssets);
    QCOMPARE(longLife->rowCount(), 1);
    QCOMPARE(longLife->item(0, 0)->text(), QStringLiteral("Yes"));
    // Leaving the page and coming back by Back keeps the choice.
    wizard->selectRow(PageLongLifeAssets, false);
    wizard->goNext();
    QCOMPARE(wizard->session().page(), int(PageFullDepreciationValue));
    wizard->goBack();
    QCOMPARE(wizard->session().page(), int(PageLongLifeAssets));
    QCOMPARE(longLife->item(0, 0)->text(), QStringLiteral("No"));
}

// After openWizard new.dat already exists. Cancelling removes it, leaves the source's hash
// unchanged and rejects the dialog.
void tst_ConversionWizard::cancelDeletesTheNewFile()
{
    auto wizard = openWizard(m_sbeYear);
    const QString source = m_dir->filePath(QStringLiteral("old.dat"));
    const QByteArray before = FileHash(source);
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("new.dat"))));
    wizard->cancelWizard();
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("new.dat"))));
    QCOMPARE(FileHash(source), before);
    QCOMPARE(wizard->result(), int(QDialog::Rejected));
}

FX_WIDGET_TEST_MAIN(tst_ConversionWizard)
#include "tst_conversionwizard.moc"
