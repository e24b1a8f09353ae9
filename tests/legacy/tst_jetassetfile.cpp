// A company file of the original program: a Jet 4 database under the legacy database
// password, at data version 3.11, written by the test from a file entered at 8.0. It arrives
// in a new asset file, migrates, opens and holds what was entered; the Jet file is not touched.
#include "jetfixture.h"
#include "jetwriter.h"
#include "postingfixture.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "fileservices/opencompanyfile.h"
#include "fileservices/restorearchive.h"
#include "fileservices/ziparchive.h"
#include "fileservices/transitionalassistant.h"
#include "store/legacy/legacyimport.h"
#include "store/passwords.h"
#include "store/settings.h"

#include <QCryptographicHash>
#include <QDir>

using namespace fx;
using namespace fx::test;

namespace {

// A dump without the password list, whose hashes are salted afresh each time.
QString withoutPasswords(const QString &dump)
{
    QStringList kept;
    bool passwords = false;
    for (const QString &line : dump.split(u'\n')) {
        if (line.startsWith(QStringLiteral("== ")))
            passwords = line == QStringLiteral("== tblPass");
        if (!passwords)
            kept << line;
    }
    return kept.join(u'\n');
}

// Values compare as read; decimals by their amount (the text may carry other trailing zeros).
bool sameRows(const std::vector<JetRow> &a, const std::vector<JetRow> &b)
{
    auto normal = [](JetValue v) {
        if (const auto *d = std::get_if<JetDecimal>(&v))
            v = JetCurrency{Money::parse(d->text).value_or(Money()).raw()};
        return v;
    };
    if (a.size() != b.size())
        return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            if (normal(a[r][c]) != normal(b[r][c]))
                return false;
        }
    }
    return true;
}

} // namespace

class tst_JetAssetFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsBackAsWritten();
    void arrivesMigratesAndOpens();
    void otherPasswordRefused();
    void backupOfTheOriginalProgramRestores();

private:
    QString writeJetFile(const QString &name, const QString &password);

    QTemporaryDir m_dir;
    QString m_referenceDump;
    QString m_oldRelease;
};

void tst_JetAssetFile::initTestCase()
{
    const QString reference = MakeReferenceCompany(m_dir.path());
    QVERIFY(!reference.isEmpty());
    m_referenceDump = UpgradedReferenceDump(reference);
    QVERIFY(!m_referenceDump.isEmpty());
    // The same company as a release of data version 3.11 kept it, with a clear-text password.
    m_oldRelease = m_dir.filePath(QStringLiteral("old.sqlite"));
    QVERIFY(QFile::copy(reference, m_oldRelease));
    MakeOldRelease(m_oldRelease, 31100);
    ExecOnFile(m_oldRelease, QStringLiteral("INSERT INTO tblPass (Pass_ID, Pass_Master) VALUES ('owner', 1)"));
}

QString tst_JetAssetFile::writeJetFile(const QString &name, const QString &password)
{
    const QString path = m_dir.filePath(name);
    auto db = Database::open(m_oldRelease, OpenMode::ReadOnly);
    WriteJet4Database(path, JetTablesOfAssetFile(*db), password);
    return path;
}

void tst_JetAssetFile::readsBackAsWritten()
{
    const QString path = writeJetFile(QStringLiteral("Readback.dat"), LegacyDatabasePassword());
    auto source = Database::open(m_oldRelease, OpenMode::ReadOnly);
    const std::vector<JetWriterTable> written = JetTablesOfAssetFile(*source);
    const LegacyAssetFile legacy = OpenLegacyAssetFile(path);
    QCOMPARE(legacy.jet->header().jetVersion, 4);
    QCOMPARE(legacy.jet->header().password, LegacyDatabasePassword());
    QCOMPARE(legacy.dataVersion, qint64(31100));
    QCOMPARE(legacy.jet->tableNames().size(), qsizetype(written.size()));
    for (const JetWriterTable &w : written) {
        const std::optional<JetTable> read = legacy.jet->table(w.name);
        QVERIFY2(read, qPrintable(w.name));
        QCOMPARE(read->columns.size(), w.columns.size());
        std::vector<JetRow> rows;
        legacy.jet->readRows(*read, [&](const JetRow &row) { rows.push_back(row); });
        QVERIFY2(sameRows(rows, w.rows), qPrintable(w.name));
    }
}

void tst_JetAssetFile::arrivesMigratesAndOpens()
{
    const QString jet = writeJetFile(QStringLiteral("Acme.dat"), LegacyDatabasePassword());
    const QByteArray before = FileHash(jet);
    const QString converted = m_dir.filePath(QStringLiteral("Acme (converted).dat"));

    ScriptedPrompter prompter;
    prompter.entries << QStringLiteral("owner"); // the old file's password gate
    auto file = OpenCompanyFile(jet, prompter, UnattendedUpgrade(m_dir.path()));
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(file->path(), converted);
    QCOMPARE(file->dataVersion().raw(), kCurrentDataVersion);
    QCOMPARE(prompter.messages.last(),
             QStringLiteral("Acme.dat was written by an earlier version of Fixarium. Its %1 tables have been copied into a "
                            "new company file, which is now open:\n%2\nThe original file has not been changed. Open the new "
                            "file from now on.")
                 .arg(AssetFileSchema().size() - 4) // 3.11 had no name tables and no policies
                 .arg(QDir::toNativeSeparators(converted)));
    // Everything entered arrives: every key, amount, date, flag and text.
    QCOMPARE(FirstDumpDifference(withoutPasswords(DumpFile(file->db())), withoutPasswords(m_referenceDump)), QString());
    // The password of the old file is kept only as its hash; the Jet file keeps its own.
    const QString stored = file->db().ScalarText(QStringLiteral("SELECT Pass_ID FROM tblPass"));
    QVERIFY(IsPasswordHash(stored) && PasswordMatches(stored, QStringLiteral("owner")));
    QCOMPARE(FileHash(jet), before);
    file.reset();

    // A second open offers the copy instead of copying again.
    ScriptedPrompter again;
    again.answers << Answer::Yes;
    again.entries << QStringLiteral("owner");
    file = OpenCompanyFile(jet, again, UnattendedUpgrade(m_dir.path()));
    QVERIFY(file);
    QCOMPARE(file->path(), converted);
    QCOMPARE(again.questions.size(), 1);
    QCOMPARE(FileHash(jet), before);
}

void tst_JetAssetFile::otherPasswordRefused()
{
    const QString jet = writeJetFile(QStringLiteral("Stranger.dat"), QStringLiteral("not ours"));
    const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
    ScriptedPrompter prompter;
    QVERIFY(!OpenCompanyFile(jet, prompter, UnattendedUpgrade(m_dir.path())));
    QCOMPARE(prompter.messages,
             QStringList{QStringLiteral("Error opening Fixarium Company File.\nStranger.dat is protected by a database "
                                        "password other than the one set for older Fixarium files, so it cannot be read.")});
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), files);
}

void tst_JetAssetFile::backupOfTheOriginalProgramRestores()
{
    // The original program's backups hold its Jet company file: it is restored as it is and
    // converted when opened.
    const QString jet = writeJetFile(QStringLiteral("Backed.dat"), LegacyDatabasePassword());
    const QString archive = m_dir.filePath(QStringLiteral("QUORV0630.ZIP"));
    {
        ZipWriter zip;
        QVERIFY(zip.create(archive) && zip.addFile(QStringLiteral("Backed.dat"), jet) && zip.close());
    }
    const QString restored = m_dir.filePath(QStringLiteral("Restored.dat"));
    QCOMPARE(RestoreBackupArchive(archive, restored), QString());
    QCOMPARE(FileHash(restored), FileHash(jet));

    ScriptedPrompter prompter;
    prompter.entries << QStringLiteral("owner");
    auto file = OpenCompanyFile(restored, prompter, UnattendedUpgrade(m_dir.path()));
    QVERIFY2(file, qPrintable(prompter.messages.join(u'\n')));
    QCOMPARE(file->path(), m_dir.filePath(QStringLiteral("Restored (converted).dat")));
    QCOMPARE(file->dataVersion().raw(), kCurrentDataVersion);
}

FX_TEST_MAIN(tst_JetAssetFile)
#include "tst_jetassetfile.moc"
