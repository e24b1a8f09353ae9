/*
 * Runs backup, restore, info and check-update through the command-line program in a temporary
 * directory, using exit codes and output. run trims standard output so a printed path compares
 * exactly with the expected one. backupAndRestore records a dump of a new company file, then makes
 * an archive and restores it to a new name, and requires the dumps to match. Along the way it
 * checks the refusals: an existing archive without --overwrite, a restore onto an existing file, a
 * source held open, and a missing source. hostileArchive builds an archive with libzip whose entry
 * climbs out of the target folder and expects nothing to be written. checkUpdateWithoutAddress
 * covers an absent update address and an http one.
 */
#include "testsupport.h"

#include "fileservices/updatecheck.h"
#include "store/database.h"

#include <zip.h>

using namespace fx;
using namespace fx::test;

// backup, restore and check-update, run as a user would run them.
class tst_CliBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Both pointers are written unconditionally, so callers must pass them.
    static int run(const QStringList &arguments, QString *out, QString *err)
    {
        const CliRun run = RunCli(arguments);
        *out = run.out.trimmed();
        *err = run.err;
        return run.code;
    }

private slots:
    void backupAndRestore()
    {
        QString before;
        {
            // Scoped so the file is released before the CLI backs it up.
            auto file = MakeCompanyFile(m_dir.path(), {}, QStringLiteral("company.dat"));
            QVERIFY(file);
            before = DumpFile(file->db());
        }
        const QString company = path(QStringLiteral("company.dat"));
        const QString archive = path(QStringLiteral("backup.zip"));
        QString out, err;
        QCOMPARE(run({"backup", company, "--to", archive}, &out, &err), 0);
        QCOMPARE(out, archive);
        // The archive now exists, so the same command is refused until --overwrite is added.
        QCOMPARE(run({"backup", company, "--to", archive}, &out, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("already exists")), qPrintable(err));
        QCOMPARE(run({"backup", company, "--to", archive, "--overwrite"}, &out, &err), 0);

        const QString restored = path(QStringLiteral("restored.dat"));
        QCOMPARE(run({"restore", archive, restored}, &out, &err), 0);
        QCOMPARE(out, restored);
        {
            auto db = Database::open(restored, OpenMode::ReadOnly);
            // The restored file must dump exactly as the original did before backup.
            QCOMPARE(DumpFile(*db), before);
        }
        QCOMPARE(run({"info", restored}, &out, &err), 0);

        // Never over an existing file.
        QCOMPARE(run({"restore", archive, company}, &out, &err), 1);
        QCOMPARE(err, QStringLiteral("You cannot use file with the name \"%1\" because that file name is already in use. "
                                     "Please select a different file name.")
                          .arg(company));

        // A file another program holds open cannot be copied consistently: refused, nothing written.
        {
            ScriptedPrompter prompter;
            // Holds the company file open in this process for the rest of the block; the backup is
            // refused and no archive is left behind.
            auto open = OpenAssetFile(company, prompter);
            QVERIFY(open);
            QCOMPARE(run({"backup", company, "--to", path(QStringLiteral("locked.zip"))}, &out, &err), 1);
            QVERIFY2(err.contains(QStringLiteral("is in use by another program")), qPrintable(err));
            QVERIFY(!QFile::exists(path(QStringLiteral("locked.zip"))));
        }

        QCOMPARE(run({"backup", path(QStringLiteral("nothing.dat"))}, &out, &err), 1);
        // A restore with no destination exits with 2 rather than 1.
        QCOMPARE(run({"restore", archive}, &out, &err), 2);
    }

    void hostileArchive()
    {
        const QString archive = path(QStringLiteral("hostile.zip"));
        int code = 0;
        // ZIP_TRUNCATE gives a new, empty archive even if the file exists.
        zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        QVERIFY(za);
        static const char content[] = "not really a data file";
        // The entry's ".." component would place it beside "into" rather than inside it; sizeof
        // includes the terminating null byte.
        zip_file_add(za, "../escaped.dat", zip_source_buffer(za, content, sizeof content, 0), ZIP_FL_ENC_RAW);
        QCOMPARE(zip_close(za), 0);
        QDir().mkpath(path(QStringLiteral("into")));
        QString out, err;
        QCOMPARE(run({"restore", archive, path(QStringLiteral("into/new.dat"))}, &out, &err), 1);
        QVERIFY2(err.startsWith(QStringLiteral("Restore failed: ")) && err.contains(QStringLiteral("\"..\"")), qPrintable(err));
        QVERIFY(!QFile::exists(path(QStringLiteral("escaped.dat"))));
        // The destination folder stays empty, including hidden entries, so no partial file
        // remains.
        QCOMPARE(QDir(path(QStringLiteral("into"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void checkUpdateWithoutAddress()
    {
        QString out, err;
        QCOMPARE(run({"check-update"}, &out, &err), 1);
        QCOMPARE(err, UpdatesNotConfiguredMessage());
        // Giving an address does not help when it is http rather than https.
        QCOMPARE(run({"check-update", "--url", "http://updates.example.com/version"}, &out, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("is not an https address")), qPrintable(err));
    }
};

FX_TEST_MAIN(tst_CliBackup)
#include "tst_cli_backup.moc"
