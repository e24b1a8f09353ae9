// The "Korv Fixarium Pro Transitional Assistant" window: its pages, buttons and grid, its backup
// file dialog, and its run when the desktop program opens a file of data version 3.14.
#include "uitest.h"
#include "upgradefixture.h"

#include "fileservices/transitionalassistant.h"
#include "store/database.h"
#include "ui/fileservices/transitionalwizard.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Each test copies the reference company made once in initTestCase, then builds a fresh shell,
// file and assistant in init and tears them down in cleanup.
class tst_TransitionalWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void walksThePages();
    void cancelEndsWithCancel();
    void backupDialogAsksBeforeReplacing();
    void openingA314FileShowsTheWizard_data();
    void openingA314FileShowsTheWizard();

private:
    // Made once per run by initTestCase and copied before every test, so no test changes it.
    QTemporaryDir m_reference;
    QString m_referencePath;
    // Held by pointer, so init makes a new set for each test and cleanup destroys them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ShellFixture> m_shell;
    std::unique_ptr<AssetFile> m_file;
    std::unique_ptr<TransitionalAssistant> m_assistant;
    // Each zip path the assistant's backup service was asked for, in order; no backup is written.
    QStringList m_backups;
};

void tst_TransitionalWizard::initTestCase()
{
    m_referencePath = MakeReferenceCompany(m_reference.path());
    // An empty path means the reference company could not be made.
    QVERIFY(!m_referencePath.isEmpty());
}

void tst_TransitionalWizard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_shell = std::make_unique<ShellFixture>();
    m_shell->make();
    // The reference is in 2006-07, rolled past the year of 10 May 2006.
    const QString path = m_dir->filePath(QStringLiteral("Acme Trading.dat"));
    // Each test works on its own copy, named as the desktop program would name it.
    QVERIFY(QFile::copy(m_referencePath, path));
    m_file = LoadAssetFile(path, m_shell->prompter);
    QVERIFY(m_file);
    m_backups.clear();
    TransitionalServices services;
    // Records the path instead of writing a zip, so a test can see whether and where a backup was
    // asked for.
    services.backup = [this](const QString &zip) {
        m_backups << zip;
        return QString();
    };
    // A fixed printer name, which the printer page must show.
    services.printerName = [] { return QStringLiteral("Office Laser"); };
    m_assistant = std::make_unique<TransitionalAssistant>(m_file->db(), path, services, m_shell->prompter);
}

void tst_TransitionalWizard::cleanup()
{
    // The assistant holds m_file's database, so it is destroyed before the file.
    m_assistant.reset();
    m_file.reset();
    m_shell.reset();
}

void tst_TransitionalWizard::walksThePages()
{
    TransitionalWizard wizard(*m_assistant, m_shell->prompter, m_shell->files);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Korv Fixarium Pro Transitional Assistant"));
    QCOMPARE(wizard.heading(), QStringLiteral("Welcome to the Fixarium Pro Transtional Assistant"));
    // On the welcome page, Finish is hidden and Back is disabled.
    QVERIFY(!wizard.finishButton()->isVisibleTo(&wizard));
    QVERIFY(!wizard.backButton()->isEnabled());
    QCOMPARE(wizard.cancelButton()->text(), QStringLiteral("C&ancel"));

    wizard.goNext();
    QCOMPARE(wizard.heading(), QStringLiteral("Backup  your Fixarium Pro data file"));
    QVERIFY(wizard.backupPath()->text().endsWith(QStringLiteral(".zip")));
    QVERIFY(wizard.backButton()->isEnabled());
    const QString backup = m_dir->filePath(QStringLiteral("before.zip"));
    wizard.backupPath()->setText(backup);

    wizard.goNext();
    // Leaving the backup page hands exactly the typed path to the backup service.
    QCOMPARE(m_backups, QStringList{backup});
    QCOMPARE(wizard.heading(), QStringLiteral("Restore a backup data file to upgrade"));
    // Restore is the default choice; continue is picked so the wizard goes on to the selection
    // page.
    QVERIFY(wizard.restoreOption()->isChecked());
    wizard.continueOption()->setChecked(true);

    wizard.goNext();
    QCOMPARE(wizard.heading(), QStringLiteral("Delete and Re-enter transactions"));
    QTableWidget *grid = wizard.assets();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("0000000100"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("No"));
    // A double click toggles the row to Yes, and Unselect All turns it back to No. The last double
    // click selects the asset again for the run.
    emit grid->cellDoubleClicked(0, 1);
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Yes"));
    for (QPushButton *b : wizard.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("Unselect All"))
            b->click();
    }
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("No"));
    emit grid->cellDoubleClicked(0, 0);

    wizard.goNext();
    QCOMPARE(wizard.heading(), QStringLiteral("Select Printer"));
    QCOMPARE(wizard.printerName()->text(), QStringLiteral("Office Laser"));

    wizard.goNext();
    QCOMPARE(wizard.heading(), QStringLiteral("Your Fixarium Pro data file is upgraded"));
    // On the last page, only the reminder and Finish remain visible.
    QVERIFY(wizard.reminder()->isVisibleTo(&wizard));
    QVERIFY(wizard.finishButton()->isVisibleTo(&wizard));
    for (QPushButton *hidden : {wizard.cancelButton(), wizard.backButton(), wizard.nextButton()})
        QVERIFY(!hidden->isVisibleTo(&wizard));
    wizard.finish();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // After finishing, asset 100 has exactly one transaction left.
    QCOMPARE(m_file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction t JOIN tblAsset a"
                                                   " ON a.Asset_Seq = t.Transaction_Asset_Seq WHERE a.Asset_ID = '100'")),
             1);
}

void tst_TransitionalWizard::cancelEndsWithCancel()
{
    TransitionalWizard wizard(*m_assistant, m_shell->prompter, m_shell->files);
    // Cancel on the backup page, before moving on, asks for no backup.
    wizard.goNext();
    wizard.cancelWizard();
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QVERIFY(m_backups.isEmpty());
}

void tst_TransitionalWizard::backupDialogAsksBeforeReplacing()
{
    TransitionalWizard wizard(*m_assistant, m_shell->prompter, m_shell->files);
    wizard.goNext();
    const QString existing = m_dir->filePath(QStringLiteral("old.zip"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString fresh = m_dir->filePath(QStringLiteral("new.zip"));
    // The first pick is an existing zip; answering No to replacing it makes the dialog ask again,
    // and the second pick is taken.
    m_shell->files.answers << existing << fresh;
    m_shell->prompter.answers << Answer::No;
    wizard.chooseBackupFile();
    QCOMPARE(m_shell->prompter.questions,
             QStringList{QDir::toNativeSeparators(existing) + QStringLiteral(" already exists.\nDo you want to replace it?")});
    QCOMPARE(wizard.backupPath()->text(), QDir::toNativeSeparators(fresh));
    QVERIFY(QFile::exists(existing)); // nothing is deleted by choosing
}

void tst_TransitionalWizard::openingA314FileShowsTheWizard_data()
{
    QTest::addColumn<bool>("finish");
    QTest::newRow("finished") << true;
    QTest::newRow("cancelled") << false;
}

void tst_TransitionalWizard::openingA314FileShowsTheWizard()
{
    QFETCH(bool, finish);
    m_file.reset();
    const QString path = m_dir->filePath(QStringLiteral("Acme Trading.dat"));
    // Makes a file at data version 31400, which sends the desktop program into the wizard.
    MakeOldRelease(path, 31400);
    const QString backup = m_dir->filePath(QStringLiteral("backup.zip"));
    ScriptedDialogs dialogs;
    // Runs inside openAssetFile while the wizard is shown. It either cancels at once or walks
    // every page with no asset selected and finishes.
    dialogs.steps << [&](QDialog &dialog) {
        auto &wizard = static_cast<TransitionalWizard &>(dialog);
        if (!finish) {
            wizard.cancelWizard();
            return wizard.result();
        }
        wizard.goNext();
        wizard.backupPath()->setText(backup);
        wizard.goNext(); // the backup; the file is rolled past 2006, so the restore page
        wizard.continueOption()->setChecked(true);
        wizard.goNext(); // the selection page
        wizard.goNext(); // no asset chosen: done
        wizard.finish();
        return wizard.result();
    };
    const bool opened = m_shell->window->openAssetFile(path);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Korv Fixarium Pro Transitional Assistant")});
    // The file opens only when the wizard is finished, and only then is a backup written.
    QCOMPARE(opened, finish);
    QCOMPARE(QFile::exists(backup), finish);
    // The shell lets go of the file so it can be reopened read-only.
    m_shell->window->releaseFile();
    auto db = Database::open(path, OpenMode::ReadOnly);
    // A finished run raises the data version to 80200; a cancelled one leaves it at 31400.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), finish ? qint64(80200) : qint64(31400));
}

FX_WIDGET_TEST_MAIN(tst_TransitionalWizard)
#include "tst_transitionalwizard.moc"
