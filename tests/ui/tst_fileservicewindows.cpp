// File > Backup and Restore, the backup offered at close, and the update windows.
#include "uitest.h"

#include "fileservices/backuparchive.h"
#include "fileservices/restorearchive.h"
#include "fileservices/updatecheck.h"
#include "fileservices/ziparchive.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/settings.h"
#include "ui/fileservices/updatedialog.h"
#include "ui/shell/settingsviews.h"
#include "usecases/backup.h"
#include "usecases/restore.h"

#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

class tst_FileServiceWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Builds a company file in the temporary folder under the given name and keeps only its path,
    // since the object returned by MakeCompanyFile is a temporary that ends with the statement.
    // ExecOnFile then sets the backup prompt at close to the given flag and System_Prompt_Session
    // to 0, so each test starts from a file whose close behaviour is known.
    QString makeFile(const QString &name, bool promptBackup)
    {
        const QString path = MakeCompanyFile(m_dir->path(), {}, name)->path();
        ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Prompt_Backup = ?, System_Prompt_Session = 0"),
                   {promptBackup});
        return path;
    }
    // Lists the entry names inside a zip archive in stored order. An archive that cannot be
    // opened, including one never written, gives an empty list, so a missing backup compares
    // unequal to any expected entry list.
    static QStringList entries(const QString &archive)
    {
        ZipReader zip;
        QStringList names;
        if (zip.open(archive)) {
            for (qint64 i = 0; i < zip.entryCount(); ++i)
                names << zip.entryName(i);
        }
        return names;
    }

private slots:
    // Each test function gets cleared user settings and a new temporary folder, so preferences and
    // files from one function never reach the next.
    void init()
    {
        ClearUserSettings();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    // Closing offers the backup when the preference is on (and only then); Yes leads to the
    // save dialog in the documents folder with today's default name.
    void backupOfferedAtClose_data()
    {
        // Each row gives the file's backup preference, the answers queued for the prompter's
        // questions and whether the archive should exist afterwards.
        QTest::addColumn<bool>("promptBackup");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("written");
        // With the preference off no answer is queued, because no question should be asked.
        QTest::newRow("preference off") << false << QList<Answer>{} << false;
        QTest::newRow("declined") << true << QList<Answer>{Answer::No} << false;
        QTest::newRow("backed up") << true << QList<Answer>{Answer::Yes} << true;
    }
    void backupOfferedAtClose()
    {
        QFETCH(bool, promptBackup);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, written);
        ShellFixture f;
        MainWindow &w = f.make();
        QVERIFY(w.openAssetFile(makeFile(QStringLiteral("close.dat"), promptBackup)));
        const QString archive = m_dir->filePath(QStringLiteral("at-close.zip"));
        f.prompter.answers = answers;
        // The archive path is always queued as the save dialog's answer. It is only consumed in
        // the row where Yes leads to that dialog, and in the other rows it stays unused.
        f.files.answers << archive;
        QVERIFY(w.fileExit());
        // The question is asked only when the preference is on, whatever its answer turns out to
        // be.
        QCOMPARE(f.prompter.questionTitles,
                 promptBackup ? QStringList{QStringLiteral("Back Up Fixarium Data File")} : QStringList());
        QCOMPARE(QFile::exists(archive), written);
        if (written) {
            // The save dialog opens in the documents folder and suggests the default name for
            // today's date. The archive holds just the data file under its bare name.
            QCOMPARE(f.files.folders, QStringList{DocumentsFolder()});
            QCOMPARE(f.files.suggestedNames, QStringList{DefaultBackupName(QDate::currentDate())});
            QCOMPARE(entries(archive), QStringList{QStringLiteral("close.dat")});
        }
        // A backup that was written says so, and where.
        QCOMPARE(f.prompter.messages,
                 written ? QStringList{BackupDoneText(m_dir->filePath(QStringLiteral("close.dat")), archive, QDate::currentDate())}
                         : QStringList());
    }

    // File > Backup asks no question; File > Restore refuses a name in use, restores under the
    // new one and opens it.
    void backupThenRestoreFromTheMenu()
    {
        ShellFixture f;
        MainWindow &w = f.make();
        const QString company = makeFile(QStringLiteral("menu.dat"), false);
        QVERIFY(w.openAssetFile(company));
        // A transaction of this session (the year end's pool depreciation, say) goes into the backup.
        QVERIFY(w.assetFile()->db().ExecSql(
            QStringLiteral("INSERT INTO tblTransaction (Transaction_Type, Transaction_Description, Transaction_Saved) "
                           "VALUES (14, 'EOY General Pool Depreciation', 0)")));
        // The queued path answers File > Backup's save dialog. The next assertion shows that no
        // yes/no question comes before that dialog.
        const QString archive = m_dir->filePath(QStringLiteral("menu.zip"));
        f.files.answers << archive;
        w.runCommand(cmd::FileBackup);
        QVERIFY(f.prompter.questions.isEmpty());
        QCOMPARE(entries(archive), QStringList{QStringLiteral("menu.dat")});
        QCOMPARE(w.assetFile()->path(), company); // still open and in use
        // The title is built from the open file's path, so it names menu.dat.
        QCOMPARE(f.files.titles, QStringList{BackupDialogTitle(company)});
        QVERIFY(f.files.titles.first().contains(u"menu.dat"));

        const QString restored = m_dir->filePath(QStringLiteral("menu restored.dat"));
        // Restore consumes three answers in order: the archive to restore from, then the open
        // file's own path, which is refused as in use, then a free name, which is taken.
        f.files.answers << archive << company << restored;
        w.runCommand(cmd::FileRestore);
        // mid(1) skips the backup dialog's title. The second "Restore To" shows that the target
        // dialog is asked again after the refusal.
        QCOMPARE(f.files.titles.mid(1), (QStringList{"Restore", "Restore To", "Restore To"}));
        // Messages build up over the test: the backup notice, the refusal of the name in use, then
        // the restore notice naming the archive and the new file.
        QCOMPARE(f.prompter.messages, (QStringList{BackupDoneText(company, archive, QDate::currentDate()),
                                                   RestoreTargetInUseMessage(company), RestoreDoneText(archive, restored)}));
        QVERIFY(w.assetFile());
        QCOMPARE(w.assetFile()->path(), restored);
        // The last folder is remembered with a trailing slash.
        QCOMPARE(w.lastFolder(), m_dir->path() + u'/');
        // The restored file's session has entered nothing yet.
        QCOMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Saved = 0")), 0);
        QCOMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 1);
    }

    // The download window: its texts, and with SKIP_WEB_UPDATE_DOWNLOAD its Download button
    // closes it without fetching anything.
    void downloadWindowWithSkipSwitch()
    {
        UpdateSettings settings;
        // Port 9 on the loopback address gives the test a package address without depending on any
        // outside server.
        settings.package = QStringLiteral("https://127.0.0.1:9/pkg.zip"); // never reached
        settings.signature = settings.package + QStringLiteral(".sig");
        settings.publicKey = ParsePublicKey(DefaultUpdatePublicKey());
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        QStringList log;
        // The scripted step stands in for the user. It records every log line and both button
        // captions, presses Download, and reports the dialog's result back to RunUpdateDownload.
        dialogs.steps << [&](QDialog &d) -> int {
            auto &dialog = static_cast<UpdateDownloadDialog &>(d);
            for (int i = 0; i < dialog.log()->count(); ++i)
                log << dialog.log()->item(i)->text();
            log << dialog.downloadButton()->text() << dialog.cancelButton()->text();
            dialog.downloadButton()->click();
            return dialog.result();
        };
        // RunUpdateDownload is expected to return false because nothing was fetched. The dialog
        // shows once under its title, and no message box follows.
        QVERIFY(!RunUpdateDownload(nullptr, prompter, settings, NetworkOptions{}, true));
        QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Program Updates")});
        QCOMPARE(log, (QStringList{"New program update is available for download", "Press 'Download' button to start.",
                                   "&Download", "&Cancel"}));
        QVERIFY(prompter.messages.isEmpty());
        // The package folder is either absent or empty, which shows that pressing Download wrote
        // nothing there.
        QVERIFY(!QDir(UpdatePackageFolder()).exists() || QDir(UpdatePackageFolder()).isEmpty());
    }

    // Setup > "Check for program updates" without an address says so and sends nothing; the
    // addresses are set in Preferences, which takes only https addresses.
    void updateAddressesInPreferences()
    {
        ShellFixture f;
        MainWindow &w = f.make();
        QVERIFY(w.openAssetFile(makeFile(QStringLiteral("prefs.dat"), false)));
        // With no version service address set, the command ends in a single message.
        w.runCommand(cmd::SetupCheckUpdates);
        QCOMPARE(f.prompter.messages, QStringList{UpdatesNotConfiguredMessage()});

        auto *prefs = qobject_cast<PreferencesView *>(w.OpenView(QStringLiteral("Preferences"))->widget());
        // An http address makes ok() fail. The reason is shown, the tabs switch to the last tab,
        // where the update addresses sit, and no Version_Service value is written under the update
        // settings key.
        prefs->updateService()->setText(QStringLiteral("http://updates.example.com/version"));
        QVERIFY(!prefs->ok());
        QVERIFY(f.prompter.messages.last().contains(QStringLiteral("is not an https address")));
        QCOMPARE(prefs->tabs()->currentIndex(), prefs->tabs()->count() - 1);
        QVERIFY(!SettingExists(kUpdateKey, QStringLiteral("Version_Service")));

        prefs->updateService()->setText(QStringLiteral("https://updates.example.com/version"));
        prefs->updatePackage()->setText(QStringLiteral("https://updates.example.com/fixarium.zip"));
        // Once both addresses are https, ok() succeeds, and ReadUpdateSettings reads back exactly
        // what was typed.
        QVERIFY(prefs->ok());
        const UpdateSettings s = ReadUpdateSettings();
        QCOMPARE(s.versionService, QStringLiteral("https://updates.example.com/version"));
        QCOMPARE(s.package, QStringLiteral("https://updates.example.com/fixarium.zip"));
    }
};

FX_WIDGET_TEST_MAIN(tst_FileServiceWindows)
#include "tst_fileservicewindows.moc"
