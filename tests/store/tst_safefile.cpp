/*
 * Qt tests for SafeFile and the helpers around it, which replace a target file only once all
 * output has been committed. A SafeFile is opened and written through device(). It then either
 * commits with commit() or commitNew(), is marked failed with fail(), or is destroyed. Each test
 * checks the target's content and that no temporary entry is left in the folder. WriteFileSafely
 * and UnsafeTargetReason return an empty string on success and a message otherwise; the refusal
 * tests cover open databases and links to them, folders, devices, read-only files and missing
 * folders.
 */
#include "store/database.h"
#include "store/folders.h"
#include "store/safefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace fx;

class TestSafeFile : public QObject
{
    Q_OBJECT

private:
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that can't be opened reads as a marker that never equals expected content, so the
        // comparison fails rather than passing on an empty read.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static QStringList folderEntries(const QString &folder)
    {
        // Hidden entries are included so that a leftover temporary file would still show if its
        // name starts with a dot.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void replacesOnlyOnCommit()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("report.csv"));
        QVERIFY(WriteFileSafely(target, "old").isEmpty());
        {
            SafeFile file(target);
            QVERIFY(file.open());
            file.device().write("new content");
            QCOMPARE(read(target), QByteArray("old")); // not replaced before commit
        } // destroyed without commit
        QCOMPARE(read(target), QByteArray("old"));
        // The folder holds only the target, so destroying an uncommitted SafeFile removes whatever
        // it had written.
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("report.csv")});

        SafeFile file(target);
        QVERIFY(file.open());
        file.device().write("new content");
        QVERIFY(file.commit());
        QCOMPARE(read(target), QByteArray("new content"));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("report.csv")});
    }

    void failedWriterKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(WriteFileSafely(target, "old").isEmpty());
        SafeFile file(target);
        QVERIFY(file.open());
        file.device().write("half");
        file.fail(QStringLiteral("The painter could not finish."));
        // After fail(), commit() refuses, and error() returns the message given to fail() rather
        // than one of its own.
        QVERIFY(!file.commit());
        QCOMPARE(file.error(), QStringLiteral("The painter could not finish."));
        QCOMPARE(read(target), QByteArray("old"));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("out.pdf")});
    }

    void refusesUnsafeTargets()
    {
        QTemporaryDir dir;
        // An open database.
        const QString dbPath = dir.filePath(QStringLiteral("co.dat"));
        auto db = Database::open(dbPath, OpenMode::Create);
        db->exec(QStringLiteral("CREATE TABLE t (x)"));
        const QByteArray before = read(dbPath);
        // Writing over a file that an open Database is using must be refused and leave its bytes
        // unchanged.
        QVERIFY(!WriteFileSafely(dbPath, "report").isEmpty());
        // The same file reached by another name.
        QVERIFY(QFile::link(dbPath, dir.filePath(QStringLiteral("alias.csv"))));
        QVERIFY(!WriteFileSafely(dir.filePath(QStringLiteral("alias.csv")), "report").isEmpty());
        QCOMPARE(read(dbPath), before);
        db.reset();
        // Once the handle is released, the path is no longer reported as an open database.
        QVERIFY(!IsOpenDatabase(dbPath));

        // A folder, a device, a read-only file, a missing folder.
        QVERIFY(!UnsafeTargetReason(dir.path()).isEmpty());
        QVERIFY(!UnsafeTargetReason(QStringLiteral("/dev/null")).isEmpty());
        const QString readOnly = dir.filePath(QStringLiteral("ro.txt"));
        QVERIFY(WriteFileSafely(readOnly, "keep").isEmpty());
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(!WriteFileSafely(readOnly, "replace").isEmpty());
        QCOMPARE(read(readOnly), QByteArray("keep"));
        QVERIFY(!UnsafeTargetReason(dir.filePath(QStringLiteral("missing/x.txt"))).isEmpty());
        // A new file in an existing folder is the one case here that must pass.
        QVERIFY(UnsafeTargetReason(dir.filePath(QStringLiteral("fresh.txt"))).isEmpty());
    }

    void hardLinkToOpenDatabaseIsRefused()
    {
        QTemporaryDir dir;
        const QString dbPath = dir.filePath(QStringLiteral("co.dat"));
        auto db = Database::open(dbPath, OpenMode::Create);
        db->exec(QStringLiteral("CREATE TABLE t (x)"));
        const QString other = dir.filePath(QStringLiteral("other.csv"));
        // A hard link reaches the database's file under another name, so a check on the path alone
        // would not catch it.
        QCOMPARE(::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(other).constData()), 0);
        QVERIFY(!UnsafeTargetReason(other).isEmpty());
    }

    void newFileIsCreatedExclusively()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("new.dat"));
        SafeFile first(target);
        SafeFile second(target);
        QVERIFY(first.open());
        // Both opens succeed; the clash only shows at commitNew(), where the second finds the
        // target the first created.
        QVERIFY(second.open());
        first.device().write("first");
        second.device().write("second");
        QVERIFY(first.commitNew());
        QVERIFY(!second.commitNew());
        QVERIFY2(second.error().contains(QStringLiteral("already exists")), qPrintable(second.error()));
        QCOMPARE(read(target), QByteArray("first"));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("new.dat")});
    }

    // A disk that fills up part-way (here a file-size limit, which fails writes the same way):
    // the old file stays, no temporary file is left, the failure is reported.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("written") << false;
        QTest::newRow("copied") << true;
    }

    void fullDiskKeepsOldFile()
    {
        QFETCH(bool, copy);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.csv"));
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        QVERIFY(WriteFileSafely(target, "old").isEmpty());
        const QByteArray big(64 * 1024, 'x');
        QVERIFY(WriteFileSafely(source, big).isEmpty());

        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the file-size limit raises SIGXFSZ, which by default ends the process.
        // Ignoring it makes the write fail with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // 4096 bytes is far below the 64 KiB payload, so the write or copy fails part-way.
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool done = copy ? CopyFile(source, target, true, &error) : (error = WriteFileSafely(target, big)).isEmpty();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!done);
        QVERIFY(!error.isEmpty());
        QCOMPARE(read(target), QByteArray("old"));
        QCOMPARE(folderEntries(dir.path()), (QStringList{QStringLiteral("out.csv"), QStringLiteral("source.bin")}));
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
