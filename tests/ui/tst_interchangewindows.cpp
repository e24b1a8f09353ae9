/*
 * Drives the data-import, reconciliation and label windows of a company asset file. init creates a
 * new temporary directory holding a fresh company file and resets the prompter; cleanup destroys
 * the file before its directory. importFromTheMenu writes a CSV and runs the Import Groups command
 * through ScriptedDialogs, which answers each modal dialog with its next step in the order the
 * dialogs open. The other tests build one dialog or window directly, call its click handlers, and
 * check grid text and stored values.
 */
#include "assetfixture.h"
#include "uitest.h"

#include "interchange/importlog.h"
#include "shell/commands.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/systemsettings.h"
#include "ui/interchange/importdialogs.h"
#include "ui/interchange/labelwindows.h"
#include "ui/interchange/reconcilewindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// The interchange windows: the Import Data command from the menu through its three dialogs,
// the matching dialog's clicks, the reconciliation grid's ticks, and the label preview.
class tst_InterchangeWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importFromTheMenu();
    void matchingClicks();
    void reconciliationTicks();
    void labelPreview();

private:
    // Held by unique_ptr so that every test gets a new directory and file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
};

void tst_InterchangeWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    // A fresh prompter drops the answers and records left by the previous test.
    m_prompter = ScriptedPrompter();
}

void tst_InterchangeWindows::cleanup()
{
    // The file is released before its directory so that it is closed before the directory is
    // removed.
    m_file.reset();
    m_dir.reset();
}

void tst_InterchangeWindows::importFromTheMenu()
{
    const QString path = m_file->path();
    // The test's own handle is released before the main window opens the same path, so only the
    // window holds the file.
    m_file.reset();
    const QString data = m_dir->filePath(QStringLiteral("groups.csv"));
    QFile f(data);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A header and two group rows. The summary below expects one row imported and one skipped,
    // leaving exactly one group named Tools.
    f.write("Name,Cost,Accum,Expense,BM,BR,BL,BC,TM,TR,TL,TC,Type\n"
            "Tools,1-1000,1-1100,6-1000,Prime Cost,20,5,Daily,Prime Cost,20,5,Daily,General\n"
            "Office Equipment,1-1000,1-1100,6-1000,Prime Cost,20,5,Daily,Prime Cost,20,5,Daily,General\n");
    f.close();
    ShellFixture fixture;
    MainWindow &w = fixture.make();
    QVERIFY(w.openAssetFile(path));
    // The scripted file chooser returns the CSV just written.
    fixture.files.answers = {data};
    ScriptedDialogs dialogs;
    // Answers Import File by choosing comma-separated fields.
    dialogs.steps << [](QDialog &d) {
        static_cast<ImportOptionsDialog &>(d).comma->setChecked(true);
        return int(QDialog::Accepted);
    };
    // Pairs every field with a column, then returns result() so that a refused accept would show
    // up as a rejected dialog.
    dialogs.steps << [](QDialog &d) {
        auto &match = static_cast<ImportMatchDialog &>(d);
        match.matchAll();
        match.accept();
        return match.result();
    };
    QString summary;
    // Captures summary by reference so that the summary's text can be read after the command
    // returns.
    dialogs.steps << [&summary](QDialog &d) {
        summary = static_cast<ImportSummaryDialog &>(d).text->text();
        return int(QDialog::Accepted);
    };
    w.runCommand(cmd::ImportGroups);
    QCOMPARE(dialogs.titles, (QStringList{"Import File", "Import Data", "Import Summary"}));
    QVERIFY(summary.startsWith(QStringLiteral("1 records imported without errors.<br>1 records skipped.")));
    QCOMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup WHERE Group_Name = 'Tools'")), 1);
    // A successful import also leaves a log file at ImportLogPath.
    QVERIFY(QFileInfo::exists(ImportLogPath()));
}

void tst_InterchangeWindows::matchingClicks()
{
    // Three CSV column names are matched against the account import fields.
    ImportMatchDialog dialog({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Type")},
                             ImportFieldsFor(ImportKind::Accounts, false));
    QCOMPARE(dialog.fieldGrid->item(0, 0)->text(), QStringLiteral("*"));
    dialog.columnList->setCurrentRow(1);
    // With column row 1 selected, clicking field 0 pairs it with column 1, and the field's third
    // grid cell then shows that column's name.
    dialog.clickField(0);
    QCOMPARE(dialog.fields()[0].column, 1);
    QCOMPARE(dialog.fieldGrid->item(0, 2)->text(), QStringLiteral("Name"));
    dialog.clickField(0); // a matched field is cleared
    QCOMPARE(dialog.fields()[0].column, -1);
    ScriptedDialogs boxes; // the refusal's message box
    // With field 0 unmatched again, accept is refused and the dialog's result stays Rejected.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.matchAll();
    QCOMPARE(dialog.fields()[2].column, 2);
    // unmatchAll clears the pairings matchAll made, returning field 1 to -1.
    dialog.unmatchAll();
    QCOMPARE(dialog.fields()[1].column, -1);
}

void tst_InterchangeWindows::reconciliationTicks()
{
    // Two assets are placed at the same location card, so ticking either one fills its found
    // location.
    const std::int64_t store = AddCard(m_file->db(), CardLocation, QStringLiteral("Store"));
    AddDetailAsset(*m_file, QStringLiteral("1"), Day::fromYmd(2015, 8, 1), Money::fromUnits(110), 1, store);
    AddDetailAsset(*m_file, QStringLiteral("2"), Day::fromYmd(2015, 8, 1), Money::fromUnits(110), 1, store);
    ReconcileWindow window(*m_file, m_prompter);
    QCOMPARE(window.grid->rowCount(), 2);
    QCOMPARE(window.reconciledCount->text(), QStringLiteral("Reconciled: 0"));
    // Ticking the reconciled cell of row 0 fills its found column with "Store" and raises the
    // count from 0 to 1.
    window.clickCell(0, ReconcileWindow::ColReconciled);
    QCOMPARE(window.grid->item(0, ReconcileWindow::ColFound)->text(), QStringLiteral("Store"));
    QCOMPARE(window.reconciledCount->text(), QStringLiteral("Reconciled: 1"));
    // The unreconciled filter leaves only asset "2", shown in its formatted ID.
    window.filterBy->setCurrentIndex(ReconcileFilter::Unreconciled);
    QCOMPARE(window.grid->rowCount(), 1);
    QCOMPARE(window.grid->item(0, ReconcileWindow::ColId)->text(), FormatAssetID(QStringLiteral("2")));
    window.filterBy->setCurrentIndex(ReconcileFilter::AllAssets);
    // The filter is set back to all assets before tickNone, so the cleared count covers both rows.
    window.tickNone();
    QCOMPARE(window.reconciledCount->text(), QStringLiteral("Reconciled: 0"));
}

void tst_InterchangeWindows::labelPreview()
{
    LabelPropertiesDialog dialog(*m_file, m_prompter);
    QCOMPARE(dialog.across->value(), 2); // the defaults of a file without a stored layout
    QImage image = dialog.preview();
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::gray));        // inside the first label
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));         // the margin
    // With zero labels across, no label is drawn, and the point that was grey is white.
    dialog.across->setValue(0);
    image = dialog.preview();
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::white));       // the bare page
    dialog.across->setValue(3);
    // Accepting writes across both to the file's settings in memory and to the database, as
    // LoadSystemSettings shows.
    dialog.accept();
    QCOMPARE(m_file->settings().across, 3);
    QCOMPARE(LoadSystemSettings(m_file->db()).across, 3);
}

FX_WIDGET_TEST_MAIN(tst_InterchangeWindows)
#include "tst_interchangewindows.moc"
