// Damaged Jet company files: each is refused with the table and the page named, by the reader
// and by every command that reads one, without a crash and without leaving anything beside it.
#include "jetwriter.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "store/database.h"
#include "store/legacy/legacyimport.h"
#include "store/prompter.h"
#include "store/settings.h"

#include <QDir>
#include <QProcess>
#include <QtEndian>

#include <functional>

using namespace fx;
using namespace fx::test;

namespace {

// Jet 4 pages are 4096 bytes, so a page number times kPage gives its byte offset in the file
// image.
constexpr int kPage = 4096;
// Jet 4 table definitions: rows, columns and the usage map's row.
constexpr int kDefinitionRows = 0x10;
// Offset of the 16-bit column count in a table definition page; the first two damage cases
// overwrite it.
constexpr int kDefinitionColumns = 0x2d;
// Offset of the 32-bit usage map pointer, packed as page << 8 | row.
constexpr int kDefinitionUsageMap = 0x37;
// Offset of a data page's 16-bit row count; the row offsets follow it at two bytes each, so row
// 0's offset sits at kDataRowCount + 2.
constexpr int kDataRowCount = 12;

using Damage = std::function<void(QByteArray &bytes)>;

// Where the asset table lies in the written file.
struct AssetTablePages
{
    // Page numbers, not byte offsets; initTestCase fills them from the clean file.
    quint32 definition = 0;
    quint32 usageMap = 0; // page << 8 | row
    quint32 data = 0;     // its first data page
};

// Jet stores its integers little-endian; these helpers write and read at a byte offset into the
// whole file image.
void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
quint32 get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Writes the damaged image whole; a short write fails the current test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every name in the folder, hidden ones included.
QStringList folderContents(const QString &folder)
{
    // Hidden and system entries are listed too, so stray temporary or lock files left by a refused
    // read are caught.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the damage function as row data.
Q_DECLARE_METATYPE(Damage)

class tst_JetDamage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWithTableAndPage_data();
    void refusedWithTableAndPage();

private:
    QTemporaryDir m_dir;
    QByteArray m_clean;
    AssetTablePages m_asset;
};

// Writes one clean Jet file from the reference company at data version 3.11 and finds the pages of
// tblAsset that the damage cases aim at.
void tst_JetDamage::initTestCase()
{
    const QString reference = MakeReferenceCompany(m_dir.path());
    QVERIFY(!reference.isEmpty());
    const QString old = m_dir.filePath(QStringLiteral("old.sqlite"));
    QVERIFY(QFile::copy(reference, old));
    MakeOldRelease(old, 31100);
    const QString jet = m_dir.filePath(QStringLiteral("clean.dat"));
    WriteJet4Database(jet, JetTablesOfAssetFile(*Database::open(old, OpenMode::ReadOnly)), LegacyDatabasePassword());
    m_clean = FileBytes(jet);

    const LegacyAssetFile legacy = OpenLegacyAssetFile(jet);
    const std::optional<JetTable> asset = legacy.jet->table(QStringLiteral("tblAsset"));
    QVERIFY(asset);
    // The "a row lost" case depends on this count of 5 rows.
    QCOMPARE(asset->rows, qint64(5));
    m_asset.definition = asset->definitionPage;
    // The usage map pointer is read straight from the definition page, not through the reader.
    m_asset.usageMap = get32(m_clean, qsizetype(m_asset.definition) * kPage + kDefinitionUsageMap);
    // Finds the first data page (type byte 0x01) whose owner field at offset 4 names the asset
    // definition; the loop stops at the first match.
    for (qsizetype p = 1; p < m_clean.size() / kPage && !m_asset.data; ++p) {
        if (m_clean.at(p * kPage) == 0x01 && get32(m_clean, p * kPage + 4) == m_asset.definition)
            m_asset.data = quint32(p);
    }
    QVERIFY(m_asset.data);
}

void tst_JetDamage::refusedWithTableAndPage_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("expected");
    // A copy, so the lambdas below capture plain values by [=] and outlive this function.
    const AssetTablePages a = m_asset;
    const qsizetype def = qsizetype(a.definition) * kPage;
    const qsizetype data = qsizetype(a.data) * kPage;
    const QString table = QStringLiteral("the table tblAsset, page %1: ");

    QTest::newRow("65535 columns") << Damage([=](QByteArray &b) { put16(b, def + kDefinitionColumns, 0xffff); })
                                   << table.arg(a.definition) + "its definition gives 65535 columns";
    QTest::newRow("no columns") << Damage([=](QByteArray &b) { put16(b, def + kDefinitionColumns, 0); })
                                << table.arg(a.definition) + "its definition gives 0 columns";
    // Keeps the page bits and sets the row to 200; for a map at 0x0301 (page 3, row 1) the pointer
    // becomes 0x03C8, and the message names page 3.
    QTest::newRow("usage map row missing")
        << Damage([=](QByteArray &b) { put32(b, def + kDefinitionUsageMap, (a.usageMap & ~0xffu) | 200); })
        << table.arg(a.usageMap >> 8) + "row 200 does not exist";
    // 0x7fffff00 points at row 0 of page 0x7fffff, far past a file of a few pages.
    QTest::newRow("usage map beyond the file")
        << Damage([=](QByteArray &b) { put32(b, def + kDefinitionUsageMap, 0x7fffff00u); })
        << table.arg(0x7fffff) + "the usage map lies beyond the end of the file";
    QTest::newRow("data page zeroed") << Damage([=](QByteArray &b) { b.replace(data, kPage, QByteArray(kPage, '\0')); })
                                      << table.arg(a.data) + "the usage map lists it as a data page of the table, but it is not one";
    // The definition claims 6 rows while the data page still holds 5.
    QTest::newRow("a row lost") << Damage([=](QByteArray &b) { put32(b, def + kDefinitionRows, 6); })
                                << QStringLiteral("the table tblAsset holds 6 rows by its definition (page %1), but 5 could be read")
                                       .arg(a.definition);
    // Row 0's offset becomes 0x1ff0 (8176), beyond the 4096-byte page.
    QTest::newRow("row outside its page") << Damage([=](QByteArray &b) { put16(b, data + kDataRowCount + 2, 0x1ff0); })
                                          << table.arg(a.data) + "row 0 lies outside the page";
    QTest::newRow("more rows than the page holds") << Damage([=](QByteArray &b) { put16(b, data + kDataRowCount, 0x7fff); })
                                                   << table.arg(a.data) + "the page counts 32767 rows";
    // Offset 4 holds the next definition page; pointing it at itself would loop a reader that does
    // not track visited pages.
    QTest::newRow("definition pages in a circle")
        << Damage([=](QByteArray &b) { put32(b, def + 4, a.definition); })
        << table.arg(a.definition) + "the definition's pages run in a circle";
    // Cutting where the data page starts leaves the usage map pointing past the end.
    QTest::newRow("cut at a page") << Damage([=](QByteArray &b) { b.truncate(data); })
                                   << QStringLiteral("beyond the end of the file");
    // Dropping 100 bytes leaves a partial last page.
    QTest::newRow("cut inside a page") << Damage([](QByteArray &b) { b.chop(100); })
                                       << QStringLiteral("it is cut short");
}

// The reader refuses the file; the commands that read it refuse it with the same words, exit 1,
// leave the file as it was and leave nothing beside it, and stsconvert leaves nothing in TMPDIR.
void tst_JetDamage::refusedWithTableAndPage()
{
    QFETCH(Damage, damage);
    QFETCH(QString, expected);
    // Each data row gets its own folder, named from its tag with spaces as hyphens, so leftovers
    // of one case cannot show up in another.
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(folder));
    const QString jet = folder + QStringLiteral("/Acme.dat");
    QByteArray bytes = m_clean;
    damage(bytes);
    writeFile(jet, bytes);

    // Either opening or converting may throw; reaching QFAIL means neither refused the file.
    try {
        const LegacyAssetFile legacy = OpenLegacyAssetFile(jet);
        ScriptedPrompter prompter;
        WriteConvertedAssetFile(legacy, folder + QStringLiteral("/new.dat"), prompter);
        QFAIL("a damaged Jet file was read");
    } catch (const JetError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Acme.dat is damaged and cannot be read: ")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
    }
    // Checked before the commands run, so anything found here was left by the reader or the
    // converter.
    QCOMPARE(folderContents(folder), QStringList{QStringLiteral("Acme.dat")});

    // Each command reads the file differently: listing tables, importing, and printing file
    // information.
    const QList<QStringList> commands{{QStringLiteral("legacy-tables"), jet},
                                      {QStringLiteral("import-legacy"), jet, folder + QStringLiteral("/new.dat")},
                                      {QStringLiteral("info"), jet}};
    for (const QStringList &command : commands) {
        const CliRun run = RunCli(command);
        QVERIFY2(run.code == 1, qPrintable(command.first() + QStringLiteral(": ") + run.err));
        QVERIFY2(run.err.contains(expected), qPrintable(command.first() + QStringLiteral(": ") + run.err));
        QCOMPARE(folderContents(folder), QStringList{QStringLiteral("Acme.dat")});
    }

    // A private TMPDIR lets the check below see any temporary file stsconvert leaves behind.
    const QString scratch = folder + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(scratch));
    QProcess sts;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch);
    sts.setProcessEnvironment(env);
    sts.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/stsconvert"),
              {QStringLiteral("--batch"), jet, folder + QStringLiteral("/new.dat")});
    // The 60-second limit turns a hang into a failure instead of a stalled run.
    QVERIFY(sts.waitForFinished(60000));
    QCOMPARE(sts.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sts.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(sts.readAllStandardError()).contains(expected), qPrintable(expected));
    QCOMPARE(folderContents(scratch), QStringList());
    QVERIFY(QDir(scratch).removeRecursively());

    QCOMPARE(folderContents(folder), QStringList{QStringLiteral("Acme.dat")});
    // The damaged file must still hold exactly the bytes written, so no command wrote to it.
    QCOMPARE(FileBytes(jet), bytes);
}

FX_TEST_MAIN(tst_JetDamage)
#include "tst_jetdamage.moc"
