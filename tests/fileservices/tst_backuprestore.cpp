/*
 * Tests backing up an open asset file into a one-entry zip and restoring it, through the backup
 * and restore use cases and the lower-level restore stream. The helpers read and write whole
 * files, list a folder tree to show whether anything was written, and build zip archives with
 * libzip directly. That lets entries carry names, links and counts that the program's own backup
 * never makes. initTestCase must run first, because it fills m_assetBytes, from which the hostile
 * archives and data files are built. The backup and restore failure slots check the one message
 * the ScriptedPrompter recorded, its reason text, and that the files on disk are unchanged.
 */
#include "testsupport.h"

#include "fileservices/backuparchive.h"
#include "fileservices/restorearchive.h"
#include "fileservices/restoredfile.h"
#include "fileservices/ziparchive.h"
#include "store/database.h"
#include "store/folders.h"
#include "usecases/backup.h"
#include "usecases/restore.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <zip.h>

using namespace fx;
using namespace fx::test;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; existence has to be checked separately where it matters.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces any earlier content. The QVERIFY and QCOMPARE fail the running test slot and return
// from this helper if the file cannot be opened or not every byte is written.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file under a folder, with its sub-folders, relative to it.
QStringList Tree(const QString &folder)
{
    // Lists hidden and system entries too. It recurses into folders but not through folder links,
    // so a link planted by a restore shows up as one entry and cannot loop. Sorting makes two
    // listings of the same tree compare equal whatever order the file system returns.
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        out << f.fileName();
        if (f.isDir() && !f.isSymLink()) {
            for (const QString &inner : Tree(f.absoluteFilePath()))
                out << f.fileName() + u'/' + inner;
        }
    }
    out.sort();
    return out;
}

// One archive entry as MakeZip writes it; the name and content are raw bytes, so a test can give
// names that no real file could have.
struct Entry
{
    QByteArray name;
    QByteArray content;
    // When true, the entry is marked as a Unix symbolic link, and content is then its target path.
    bool link = false;
};

// An archive made the way another zip tool could make it: any names, links, several entries.
void MakeZip(const QString &path, const QList<Entry> &entries, bool stored = false)
{
    // Holds libzip's error code on a failed open; only the null handle is checked.
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the path already holds one.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(za);
    for (const Entry &e : entries) {
        // With freep 0, libzip does not take ownership of the buffer and reads it only at
        // zip_close. Each entry's content must therefore stay alive until then, which holds
        // because entries outlives this call.
        zip_source_t *src = zip_source_buffer(za, e.content.constData(), zip_uint64_t(e.content.size()), 0);
        // ZIP_FL_ENC_RAW stores the name exactly as given, so absolute paths, "..", backslashes
        // and drive letters reach the archive unchanged.
        const zip_int64_t index = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        QVERIFY(index >= 0);
        // Stored entries keep their bytes uncompressed in the archive, so a test can find and
        // alter the data file's bytes in place.
        if (stored)
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        // The high 16 bits of the external attributes hold the Unix mode; S_IFLNK with 0777 there
        // marks the entry as a symbolic link.
        if (e.link)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // Nothing is written until zip_close; a non-zero result means the archive was not made.
    QCOMPARE(zip_close(za), 0);
}

} // namespace

// Slots that need a clean folder make their own QTemporaryDir; the others use their own file names
// inside m_dir.
class TestBackupRestore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_assetBytes; // a closed asset file, as the hostile archives carry it

    // Path of a file inside the temporary folder shared by the slots.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // QTemporaryDir can fail to create its folder, and every later path depends on it.
        QVERIFY(m_dir.isValid());
        const QString file = path(QStringLiteral("plain.dat"));
        // The handle is released at once, so the file on disk is complete and closed before its
        // bytes are read as the model asset file.
        MakeCompanyFile(m_dir.path(), {}, QStringLiteral("plain.dat")).reset();
        m_assetBytes = ReadAll(file);
        // An empty read would mean the file could not be opened, and every archive built from
        // these bytes would then test nothing.
        QVERIFY(!m_assetBytes.isEmpty());
    }

    // A backup taken while the file is open and in use, restored under a new name, gives a
    // file with the same rows in every table, and one the program opens as an asset file.
    void roundTripWhileOpen()
    {
        QTemporaryDir dir;
        // A non-ASCII name with spaces and an ampersand checks that the archive entry keeps the
        // file's own name exactly.
        auto file = MakeCompanyFile(dir.path(), {}, QStringLiteral("Émile & Sons.dat"));
        QVERIFY(file);
        // The address holds a non-ASCII character and a CR LF pair, so the round trip must keep
        // text byte for byte.
        file->db().exec(QStringLiteral("UPDATE tblSystem SET System_Address = ?"), {QStringLiteral("1 Rue ☃\r\nSydney")});
        // Taken before the backup: the restored copy must match this, and must not include the
        // phone change made after the backup.
        const QString before = DumpFile(file->db());

        ScriptedPrompter prompter;
        BackupRequest request;
        request.archiveName = dir.filePath(QStringLiteral("backup.zip"));
        QString written;
        // With archiveName given and no chooser passed, the backup writes straight to that name
        // and reports it through written; the fixed date keeps the run repeatable.
        QCOMPARE(BackUpAssetFile(file->db(), file->path(), request, prompter, {}, QDate(2016, 6, 30), &written),
                 BackupResult::Done);
        QCOMPARE(written, request.archiveName);
        // Any message at all fails the test, and its text is printed to show why.
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.join(u'\n')));

        // One entry, under the file's own name.
        ZipReader zip;
        QVERIFY(zip.open(written));
        // A backup holds exactly one entry.
        QCOMPARE(zip.entryCount(), qint64(1));
        QCOMPARE(zip.entryName(0), QStringLiteral("Émile & Sons.dat"));

        // The open file goes on working after the backup.
        file->db().exec(QStringLiteral("UPDATE tblSystem SET System_Phone = '02 9999 0000'"));

        const QString restored = dir.filePath(QStringLiteral("restored.dat"));
        // The restore runs while the source file is still open and has changed since the backup.
        QVERIFY(RestoreAssetFileTo(written, restored, prompter));
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.join(u'\n')));
        {
            // Opened read-only in its own block, so the handle is closed before the file is opened
            // again below.
            auto copy = Database::open(restored, OpenMode::ReadOnly);
            QCOMPARE(DumpFile(*copy), before);
        }
        // The original is closed before the restored copy is opened as an asset file.
        file.reset();
        auto opened = OpenAssetFile(restored, prompter);
        QVERIFY(opened);
        // The settings read through the program's own open must give the address back exactly, CR
        // LF included.
        QCOMPARE(opened->settings().address, QStringLiteral("1 Rue ☃\r\nSydney"));
    }

    void defaultNameAndAskFirst()
    {
        // The name is the fixed letters followed by month and day, two digits each: 30 June gives
        // 0630 and 5 January gives 0105; the year does not appear.
        QCOMPARE(DefaultBackupName(QDate(2016, 6, 30)), QStringLiteral("QUORV0630.ZIP"));
        QCOMPARE(DefaultBackupName(QDate(2024, 1, 5)), QStringLiteral("QUORV0105.ZIP"));

        auto file = MakeCompanyFile(m_dir.path(), {}, QStringLiteral("ask.dat"));
        ScriptedPrompter prompter;
        // The one scripted answer is No to the ask-first question.
        prompter.answers = {Answer::No};
        BackupRequest request;
        request.askFirst = true;
        request.chooseFile = true;
        // Counts save dialogs, to show that No stops before any dialog.
        int dialogs = 0;
        const auto choose = [&](const QString &, const QString &) -> std::optional<QString> {
            ++dialogs;
            return std::nullopt;
        };
        // Declined is returned before the chooser is ever called, even though chooseFile is set.
        QCOMPARE(BackUpAssetFile(file->db(), file->path(), request, prompter, choose), BackupResult::Declined);
        QCOMPARE(dialogs, 0);
        QCOMPARE(prompter.questionTitles, QStringList{QStringLiteral("Back Up Fixarium Data File")});
        QCOMPARE(prompter.questions,
                 QStringList{QStringLiteral("If this data file becomes damaged in some way,\r\neverything you've entered "
                                            "since your last backup will\r\nneed to be reentered.\r\nDo you wish to "
                                            "backup at this time?")});

        // Yes goes on to the save dialog, in the documents folder with the default name.
        prompter.answers = {Answer::Yes};
        QStringList asked;
        const auto record = [&](const QString &folder, const QString &name) -> std::optional<QString> {
            asked << folder << name;
            return std::nullopt;
        };
        // Yes to the question, then a dialog that returns nothing, gives Cancelled rather than
        // Declined.
        QCOMPARE(BackUpAssetFile(file->db(), file->path(), request, prompter, record, QDate(2016, 6, 30)),
                 BackupResult::Cancelled);
        // The dialog is offered the documents folder and the default name for the given date.
        QCOMPARE(asked, (QStringList{DocumentsFolder(), QStringLiteral("QUORV0630.ZIP")}));
    }

    // An existing archive: No shows the dialog again and Cancel there leaves the archive as it
    // was; Yes replaces it, but only with a complete archive.
    void existingArchive_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("replaced");
        // No to replacing shows the dialog again. The chooser then has no choice left and returns
        // nothing, so the backup is cancelled with the old archive intact.
        QTest::newRow("decline, then cancel") << QList<Answer>{Answer::No} << int(BackupResult::Cancelled) << false;
        QTest::newRow("replace") << QList<Answer>{Answer::Yes} << int(BackupResult::Done) << true;
    }
    void existingArchive()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, result);
        QFETCH(bool, replaced);
        auto file = MakeCompanyFile(m_dir.path(), {}, QStringLiteral("existing.dat"));
        const QString archive = path(QStringLiteral("existing.zip"));
        // The existing file is not a zip at all, so any change to it shows in its bytes.
        WriteAll(archive, "an older backup");
        ScriptedPrompter prompter;
        prompter.answers = answers;
        BackupRequest request;
        request.chooseFile = true;
        QStringList choices{archive};
        // Hands out the existing archive's name once, then cancels.
        const auto choose = [&](const QString &, const QString &) -> std::optional<QString> {
            if (choices.isEmpty())
                return std::nullopt;
            return choices.takeFirst();
        };
        QCOMPARE(int(BackUpAssetFile(file->db(), file->path(), request, prompter, choose)), result);
        // In both rows the replace question is asked exactly once and names the full path.
        QCOMPARE(prompter.questions, QStringList{archive + QStringLiteral(" already exists.\nDo you want to replace it?")});
        // The old bytes remain exactly when nothing was replaced.
        QCOMPARE(ReadAll(archive) == "an older backup", !replaced);
        if (replaced) {
            ZipReader zip;
            QVERIFY(zip.open(archive));
            // A replaced archive is a real backup whose entry bears the data file's name.
            QCOMPARE(zip.entryName(0), QStringLiteral("existing.dat"));
        }
    }

    // A backup that cannot be written says why and leaves the target as it was: never the
    // open file itself, never a folder that does not exist.
    void failedBackupChangesNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        // The archive name is the path of the open data file itself, which the backup must refuse
        // rather than overwrite.
        QTest::newRow("the open file") << QStringLiteral("failed.dat") << QStringLiteral("is a data file that is open");
        QTest::newRow("no such folder") << QStringLiteral("missing/b.zip") << QStringLiteral("does not exist");
    }
    void failedBackupChangesNothing()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        auto file = MakeCompanyFile(dir.path(), {}, QStringLiteral("failed.dat"));
        // Both the table contents and the raw file bytes are compared afterwards, so a failed
        // backup may change neither.
        const QString before = DumpFile(file->db());
        const QByteArray bytes = ReadAll(file->path());
        ScriptedPrompter prompter;
        BackupRequest request;
        request.archiveName = dir.filePath(target);
        QCOMPARE(BackUpAssetFile(file->db(), file->path(), request, prompter, {}), BackupResult::Failed);
        QCOMPARE(prompter.messages.size(), 1);
        // Every failure message has the same frame: the "Backup failed: " prefix, then the reason,
        // then the closing line.
        QVERIFY2(prompter.messages[0].startsWith(QStringLiteral("Backup failed: ")), qPrintable(prompter.messages[0]));
        QVERIFY2(prompter.messages[0].contains(reason), qPrintable(prompter.messages[0]));
        QVERIFY(prompter.messages[0].endsWith(QStringLiteral("\nNothing was changed.")));
        QCOMPARE(DumpFile(file->db()), before);
        QCOMPARE(ReadAll(file->path()), bytes);
    }

    // Archives that are not a backup of one asset file restore nothing, write nothing outside
    // the chosen folder (nor in it) and say why.
    void hostileArchives_data()
    {
        // Each kind names how the archive is built, and reason is text that the single failure
        // message must contain; the "missing" kind builds nothing, so the archive does not exist.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("absolute name") << "absolute" << "has an absolute path name";
        QTest::newRow("parent folder") << "dotdot" << "has \"..\" in its path name";
        QTest::newRow("parent folder inside") << "inner-dotdot" << "has \"..\" in its path name";
        QTest::newRow("drive letter") << "drive" << "has an absolute path name";
        QTest::newRow("link") << "link" << "is a link, not a data file";
        QTest::newRow("two entries") << "two" << "holds 2 entries";
        QTest::newRow("folder") << "folder" << "is a folder, not a data file";
        QTest::newRow("no entries") << "empty" << "is empty";
        QTest::newRow("text file") << "text" << "is not a Fixarium data file";
        QTest::newRow("other database") << "sqlite" << "is not a Fixarium data file";
        QTest::newRow("truncated zip") << "truncated" << "cannot be read";
        QTest::newRow("damaged data") << "crc" << "is damaged";
        QTest::newRow("not a zip") << "garbage" << "cannot be read";
        QTest::newRow("missing") << "missing" << "does not exist";
    }
    void hostileArchives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A fresh sandbox for each row keeps the before and after trees free of other rows' files.
        QTemporaryDir sandbox;
        // The restore target sits one folder down, so escaping names aim at evil.dat beside that
        // folder, still inside the sandbox, where Tree can see it.
        const QString folder = sandbox.filePath(QStringLiteral("restore"));
        QVERIFY(QDir().mkpath(folder));
        const QString archive = sandbox.filePath(QStringLiteral("hostile.zip"));
        // Kept as bytes because, in the absolute row, it becomes a raw archive entry name.
        const QByteArray outside = sandbox.filePath(QStringLiteral("evil.dat")).toUtf8();

        // Each branch writes the archive for one row. The cases are names that climb out or are
        // absolute, a link entry, two entries, a folder entry, no entries, data that is not an
        // asset file, and zip bytes that are cut short, damaged or not a zip.
        if (kind == u"absolute")
            MakeZip(archive, {{outside, m_assetBytes}});
        else if (kind == u"dotdot")
            MakeZip(archive, {{"../evil.dat", m_assetBytes}});
        else if (kind == u"inner-dotdot")
            MakeZip(archive, {{"restore/../../evil.dat", m_assetBytes}});
        else if (kind == u"drive")
            MakeZip(archive, {{"C:\\evil.dat", m_assetBytes}});
        else if (kind == u"link")
            MakeZip(archive, {{"company.dat", "../evil.dat", true}});
        else if (kind == u"two")
            MakeZip(archive, {{"company.dat", m_assetBytes}, {"other.dat", m_assetBytes}});
        else if (kind == u"folder")
            MakeZip(archive, {{"company/", QByteArray()}});
        else if (kind == u"empty")
            WriteAll(archive, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        else if (kind == u"text")
            MakeZip(archive, {{"company.dat", "Name,Cost\r\nDesk,100\r\n"}});
        else if (kind == u"sqlite") {
            // A real SQLite database with a table named as in an asset file, so the refusal cannot
            // rest on table names alone.
            const QString db = sandbox.filePath(QStringLiteral("other.db"));
            Database::open(db, OpenMode::Create)->exec(QStringLiteral("CREATE TABLE tblSystem (x)"));
            MakeZip(archive, {{"company.dat", ReadAll(db)}});
        } else if (kind == u"truncated") {
            MakeZip(archive, {{"company.dat", m_assetBytes}});
            const QByteArray whole = ReadAll(archive);
            // Keeping only the first half of the archive bytes cuts the zip off partway.
            WriteAll(archive, whole.left(whole.size() / 2));
        } else if (kind == u"crc") {
            // Stored, so the data file's bytes sit unchanged in the archive and can be found by
            // search.
            MakeZip(archive, {{"company.dat", m_assetBytes}}, true);
            QByteArray bytes = ReadAll(archive);
            // Finds the start of the data file inside the archive by its header text and picks a
            // byte 200 bytes in, well inside the entry's data.
            const qsizetype at = bytes.indexOf("SQLite format 3") + 200;
            // XOR with a non-zero value always changes the byte, so the entry no longer matches
            // its recorded checksum.
            bytes[at] = char(bytes[at] ^ 0x5a);
            WriteAll(archive, bytes);
        } else if (kind == u"garbage")
            WriteAll(archive, QByteArray(4000, 'x'));
        // Taken after the archive is written, so the comparison shows whether the restore itself
        // added, removed or renamed anything anywhere in the sandbox.
        const QStringList before = Tree(sandbox.path());

        ScriptedPrompter prompter;
        // The target does not exist yet, so a refusal cannot come from the name being in use.
        const QString target = QDir(folder).filePath(QStringLiteral("restored.dat"));
        QVERIFY(!RestoreAssetFileTo(archive, target, prompter));
        QCOMPARE(prompter.messages.size(), 1);
        const QString message = prompter.messages[0];
        QVERIFY2(message.startsWith(QStringLiteral("Restore failed: ")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("\nNothing was changed.")));
        // Covers both the restore folder and the sandbox around it.
        QCOMPARE(Tree(sandbox.path()), before);
        // Checked on its own as well, since the absolute-name row points straight at this file.
        QVERIFY(!QFile::exists(QString::fromUtf8(outside)));
    }

    // The data file of an archive is held to the checks of an open before it takes its name:
    // reading stops at bytes that cannot be an asset file, and a file the open would refuse is
    // refused here, with nothing written.
    void hostileDataFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // 16 << 20 is 16,777,216 zero bytes; the restore must stop on the first bytes rather than
        // read and write them all.
        QTest::newRow("16 MB of zeros") << "zeros" << "" << "its first bytes are not those of a Fixarium data file";
        // 4096 zero bytes are appended, so the file is longer than the size its SQLite header
        // records.
        QTest::newRow("longer than its header") << "longer" << "" << "its header gives its size as";
        // Offsets 68 to 71 of a SQLite header hold the application ID; zeroing them leaves a
        // header that does not name this program.
        QTest::newRow("other program's database") << "other" << "" << "it is a database of another program";
        // The page size is the two big-endian bytes at offset 16 of a SQLite header; 00 03 gives
        // 3, which no valid database has.
        QTest::newRow("page size 3") << "pagesize" << "" << "its header gives a page size of 3 bytes";
        QTest::newRow("no asset table") << "sql" << "DROP TABLE tblAsset" << "lacks what Fixarium reads: tblAsset.";
        // The view's recursive query has no end, so reading settings through it would never
        // finish; the restore must refuse from the schema alone.
        QTest::newRow("settings as an endless view")
            << "sql"
            << "ALTER TABLE tblSystem RENAME TO tblSystemKept; CREATE VIEW tblSystem AS WITH RECURSIVE r(n) AS"
               " (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT s.* FROM tblSystemKept s, r ORDER BY r.n DESC"
            << "its tblSystem is a view, not a table";
        // The expected message names the column and shows the stored value as the date 31/12/9999.
        QTest::newRow("financial year start") << "sql" << "UPDATE tblSystem SET System_Fin_Year_Start = 2958465"
                                              << "(System_Fin_Year_Start) is 31/12/9999";
        // SQLite column types do not stop text from being stored in a numeric column. The row goes
        // in, and the restore's own check must find it by table, column and Asset_Seq.
        QTest::newRow("text in a money column")
            << "sql" << "INSERT INTO tblAsset (Asset_Seq, Asset_Asset_Type, Asset_ID, Asset_Cost) VALUES (901, 128, 'A2', 'x')"
            << "tblAsset.Asset_Cost holds the text \"x\" where a number belongs in the row with Asset_Seq 901";
        // A data version above what the program knows must be refused as coming from a later
        // version.
        QTest::newRow("later version") << "sql" << "UPDATE tblSystem SET System_Data_Version = 90000"
                                       << "created for a later version of Fixarium";
    }
    void hostileDataFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QTemporaryDir sandbox;
        const QString archive = sandbox.filePath(QStringLiteral("hostile.zip"));
        QByteArray content = m_assetBytes;
        if (kind == u"zeros")
            content = QByteArray(16 << 20, '\0');
        else if (kind == u"longer")
            content += QByteArray(4096, '\0');
        else if (kind == u"other")
            content.replace(68, 4, QByteArray(4, '\0'));
        else if (kind == u"pagesize")
            content.replace(16, 2, QByteArray("\x00\x03", 2));
        else {
            // These rows damage a real copy through SQLite, so the result stays a valid database
            // file.
            const QString file = sandbox.filePath(QStringLiteral("source.dat"));
            WriteAll(file, m_assetBytes);
            Database::open(file, OpenMode::ReadWrite)->execScript(damage);
            content = ReadAll(file);
            // Removed before the tree is taken, so only the archive is in the sandbox beforehand.
            QFile::remove(file);
        }
        MakeZip(archive, {{"company.dat", content}});
        const QStringList before = Tree(sandbox.path());

        ScriptedPrompter prompter;
        // The target is in the sandbox itself, so the tree comparison also shows that it was never
        // created.
        QVERIFY(!RestoreAssetFileTo(archive, sandbox.filePath(QStringLiteral("restored.dat")), prompter));
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].contains(reason), qPrintable(prompter.messages[0]));
        QVERIFY(prompter.messages[0].endsWith(QStringLiteral("\nNothing was changed.")));
        QCOMPARE(Tree(sandbox.path()), before);
    }

    // Reading stops at the first bytes that cannot be an asset file: nothing of an entry of
    // zeros is handed on to be written.
    void streamStopsAtFirstBytes()
    {
        RestoredFileStream stream(qint64(1) << 30);
        const QByteArray zeros(1 << 16, '\0');
        // take returns what is handed on to be written; 65,536 zeros give nothing, because the
        // first bytes already rule out an asset file.
        QVERIFY(stream.take(zeros.constData(), zeros.size()).isEmpty());
        // The stream records why it stopped.
        QVERIFY(!stream.problem().isEmpty());
        // Once stopped, it stays stopped: more input still gives nothing, and finish hands on
        // nothing either.
        QVERIFY(stream.take(zeros.constData(), zeros.size()).isEmpty());
        QVERIFY(stream.finish().isEmpty());

        // 1 << 60 bytes is over a billion gigabytes, more than any disk has free, so the message
        // gives the free space in MB.
        QVERIFY(RestoredSizeProblem(qint64(1) << 60, m_dir.path()).contains(QStringLiteral("MB free")));
        // A size of 0 is refused as empty.
        QVERIFY(RestoredSizeProblem(0, m_dir.path()).contains(QStringLiteral("empty")));
        // The real asset file size fits and gives no problem.
        QVERIFY(RestoredSizeProblem(m_assetBytes.size(), m_dir.path()).isEmpty());
    }

    // A data file kept with a write-ahead log and carrying a trigger, a view and an index of its
    // own restores as a file with the program's rollback journal and without them; the user is
    // told what was left out, and the restored file opens without a word.
    void restoreLeavesOutWhatFixariumDidNotMake()
    {
        QTemporaryDir sandbox;
        const QString source = sandbox.filePath(QStringLiteral("source.dat"));
        WriteAll(source, m_assetBytes);
        // Adds one trigger, one view and one index that the program itself does not create.
        Database::open(source, OpenMode::ReadWrite)
            ->execScript(QStringLiteral("CREATE TRIGGER trgWipe AFTER UPDATE ON tblAsset BEGIN DELETE FROM tblAsset; END;"
                                        "CREATE VIEW vSystem AS SELECT * FROM tblSystem;"
                                        "CREATE INDEX idxMine ON tblCard (Card_Notes);"));
        // The header bytes are changed in the bytes read back, after the database handle is gone.
        QByteArray content = ReadAll(source);
        content[18] = 2; // kept with a write-ahead log
        // Offsets 18 and 19 of a SQLite header are the write and read versions; 2 marks
        // write-ahead logging and 1 marks the rollback journal.
        content[19] = 2;
        const QString archive = sandbox.filePath(QStringLiteral("backup.zip"));
        MakeZip(archive, {{"company.dat", content}});

        ScriptedPrompter prompter;
        const QString restored = sandbox.filePath(QStringLiteral("restored.dat"));
        // The restore succeeds even though parts are left out; on failure, any message text is
        // printed.
        QVERIFY2(RestoreAssetFileTo(archive, restored, prompter), qPrintable(prompter.messages.join(u'\n')));
        // Exactly one message, naming each left-out item with its kind and, for the trigger and
        // the index, its table.
        QCOMPARE(prompter.messages.size(), 1);
        for (const char *left : {"trigger trgWipe on tblAsset", "view vSystem", "index idxMine on tblCard"})
            QVERIFY2(prompter.messages[0].contains(QLatin1String(left)), qPrintable(prompter.messages[0]));
        // The restored header is set back to rollback journal mode.
        QCOMPARE(ReadAll(restored).mid(18, 2), QByteArray("\x01\x01", 2));
        {
            auto db = Database::open(restored, OpenMode::ReadOnly);
            // None of the three names remains in the schema table.
            QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('trgWipe', 'vSystem', "
                                                  "'idxMine')")),
                     0);
        }
        // Cleared so that only messages from the open below are counted.
        prompter.messages.clear();
        QVERIFY(OpenAssetFile(restored, prompter));
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.join(u'\n')));
        // No -wal or -shm file beside the restored file after opening shows that it was not opened
        // in write-ahead log mode.
        QVERIFY(!QFile::exists(restored + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(restored + QStringLiteral("-shm")));
    }

    // A name in use is refused with its message and asked again; restoring never replaces a
    // file, the open one least of all.
    void restoreTargetInUse()
    {
        auto file = MakeCompanyFile(m_dir.path(), {}, QStringLiteral("inuse.dat"));
        const QString archive = path(QStringLiteral("inuse.zip"));
        ScriptedPrompter prompter;
        BackupRequest request;
        request.archiveName = archive;
        // A real backup of the open file gives a valid archive to restore from.
        QCOMPARE(BackUpAssetFile(file->db(), file->path(), request, prompter, {}), BackupResult::Done);
        // Compared later, to show that restoring never touched the open file.
        const QByteArray openBytes = ReadAll(file->path());

        // The first target is the open file, which must be refused; the second is a free name,
        // which is used.
        QStringList targets{file->path(), path(QStringLiteral("inuse-restored.dat"))};
        RestoreDialogs dialogs;
        dialogs.chooseArchive = [&]() -> std::optional<QString> { return archive; };
        // Each call hands out the next target, then nothing once they run out.
        dialogs.chooseTarget = [&]() -> std::optional<QString> {
            if (targets.isEmpty())
                return std::nullopt;
            return targets.takeFirst();
        };
        // After one refusal, the restore returns the path it wrote, which is the second name.
        QCOMPARE(RestoreAssetFile(prompter, dialogs), std::optional<QString>(path(QStringLiteral("inuse-restored.dat"))));
        // The refusal message names the rejected path in full.
        QCOMPARE(prompter.messages,
                 QStringList{QStringLiteral("You cannot use file with the name \"%1\" because that file name is already in "
                                            "use. Please select a different file name.")
                                 .arg(file->path())});
        QCOMPARE(ReadAll(file->path()), openBytes);

        // Cancel at either dialog restores nothing.
        targets.clear();
        // With no targets left, the target dialog cancels and nothing is restored.
        QCOMPARE(RestoreAssetFile(prompter, dialogs), std::nullopt);
        dialogs.chooseArchive = [] { return std::optional<QString>(); };
        // An archive dialog that returns nothing also restores nothing.
        QCOMPARE(RestoreAssetFile(prompter, dialogs), std::nullopt);

        // The restore itself refuses an existing target too.
        prompter.messages.clear();
        // Called directly with an existing path, the restore refuses it just as the dialog loop
        // did.
        QVERIFY(!RestoreAssetFileTo(archive, file->path(), prompter));
        QVERIFY(prompter.messages.value(0).contains(QStringLiteral("You cannot use file with the name")));
        QCOMPARE(ReadAll(file->path()), openBytes);
    }
};

FX_TEST_MAIN(TestBackupRestore)
#include "tst_backuprestore.moc"
