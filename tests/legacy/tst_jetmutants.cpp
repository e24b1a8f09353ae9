// A sweep of damaged Jet files through the programs: mutants of a written company file (and of
// the reference Jet files when they are there) with bytes of their definition and data pages
// changed, pages zeroed or the file cut short. legacy-tables, import-legacy and stsconvert either
// read a mutant or refuse it with exit status 1; none crashes or hangs, none leaves anything
// beside the file or in TMPDIR. FX_JET_MUTANTS sets the number of mutants (12 when not set;
// 700 for the long run), FX_JET_SEED the seed of the changes.
#include "jetfixture.h"
#include "jetwriter.h"
#include "testsupport.h"
#include "upgradefixture.h"

#include "store/database.h"
#include "store/settings.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

using namespace fx;
using namespace fx::test;

namespace {

struct Seed
{
    QString name;
    QByteArray bytes;
    int pageSize = 4096;
};

// One mutant: a few bytes of the pages libmdb walks set to values that break counts, offsets
// and pointers, a page zeroed, or the file cut short.
QByteArray mutate(const Seed &seed, QRandomGenerator &random, QString &how)
{
    QByteArray bytes = seed.bytes;
    const qsizetype pages = bytes.size() / seed.pageSize;
    auto structuralPage = [&] {
        for (int tries = 0; tries < 64; ++tries) {
            const qsizetype p = 1 + random.bounded(int(pages - 1));
            const char type = bytes.at(p * seed.pageSize);
            if (type == 0x01 || type == 0x02)
                return p;
        }
        return qsizetype(1 + random.bounded(int(pages - 1)));
    };
    switch (random.bounded(8)) {
    case 0: {
        const qsizetype p = structuralPage();
        bytes.replace(p * seed.pageSize, seed.pageSize, QByteArray(seed.pageSize, '\0'));
        how = QStringLiteral("page %1 zeroed").arg(p);
        break;
    }
    case 1: {
        const qsizetype cut = random.bounded(int(bytes.size()));
        bytes.truncate(random.bounded(2) ? cut - cut % seed.pageSize : cut);
        how = QStringLiteral("cut at %1").arg(bytes.size());
        break;
    }
    default: {
        // Header fields and the row offsets sit in a page's first bytes.
        const int changes = 1 + random.bounded(4);
        for (int i = 0; i < changes; ++i) {
            const qsizetype p = structuralPage();
            const int within = random.bounded(3) ? random.bounded(96) : random.bounded(seed.pageSize);
            static const char values[] = {'\0', '\xff', '\x7f', '\x80', '\x01', '\x10'};
            const char value = random.bounded(3) ? values[random.bounded(int(sizeof values))] : char(random.bounded(256));
            bytes[p * seed.pageSize + within] = value;
            how += QStringLiteral("page %1 byte %2 = %3; ").arg(p).arg(within).arg(int(static_cast<unsigned char>(value)));
        }
        break;
    }
    }
    return bytes;
}

QStringList folderContents(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_JetMutants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noCrashNoHangNothingLeft();

private:
    QTemporaryDir m_dir;
    std::vector<Seed> m_seeds;
};

void tst_JetMutants::initTestCase()
{
    const QString reference = MakeReferenceCompany(m_dir.path());
    QVERIFY(!reference.isEmpty());
    const QString old = m_dir.filePath(QStringLiteral("old.sqlite"));
    QVERIFY(QFile::copy(reference, old));
    MakeOldRelease(old, 31100);
    const QString jet = m_dir.filePath(QStringLiteral("company.dat"));
    WriteJet4Database(jet, JetTablesOfAssetFile(*Database::open(old, OpenMode::ReadOnly)), LegacyDatabasePassword());
    m_seeds.push_back({QStringLiteral("company"), FileBytes(jet), 4096});
    if (JetFilesPresent()) {
        m_seeds.push_back({QStringLiteral("nwind"), FileBytes(RealJetFile(QStringLiteral("nwind.mdb"))), 2048});
        m_seeds.push_back({QStringLiteral("datetest"), FileBytes(RealJetFile(QStringLiteral("datetest.mdb"))), 4096});
    }
}

void tst_JetMutants::noCrashNoHangNothingLeft()
{
    const int count = qEnvironmentVariableIsSet("FX_JET_MUTANTS") ? qEnvironmentVariableIntValue("FX_JET_MUTANTS") : 12;
    const quint32 seedValue = qEnvironmentVariableIsSet("FX_JET_SEED") ? quint32(qEnvironmentVariableIntValue("FX_JET_SEED")) : 34;
    QRandomGenerator random(seedValue);
    const QString sts = qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/stsconvert");
    int refused = 0;
    for (int m = 0; m < count; ++m) {
        const Seed &seed = m_seeds[std::size_t(m) % m_seeds.size()];
        QString how;
        const QByteArray bytes = mutate(seed, random, how);
        const QString folder = m_dir.filePath(QStringLiteral("mutant-%1").arg(m));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/tmp")));
        const QString file = folder + QStringLiteral("/Acme.dat");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QString what = QStringLiteral("mutant %1 of %2 (%3)").arg(m).arg(seed.name, how);

        const CliRun tables = RunCli({QStringLiteral("legacy-tables"), file});
        QVERIFY2(tables.code == 0 || tables.code == 1, qPrintable(what + QStringLiteral(": legacy-tables ") + tables.err));
        refused += tables.code == 1 ? 1 : 0;

        const QString target = folder + QStringLiteral("/new.dat");
        const CliRun import = RunCli({QStringLiteral("import-legacy"), file, target});
        QVERIFY2(import.code == 0 || import.code == 1, qPrintable(what + QStringLiteral(": import-legacy ") + import.err));
        QFile::remove(target);
        QCOMPARE(folderContents(folder), (QStringList{QStringLiteral("Acme.dat"), QStringLiteral("tmp")}));

        QProcess convert;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), folder + QStringLiteral("/tmp"));
        convert.setProcessEnvironment(env);
        convert.start(sts, {QStringLiteral("--batch"), file, target});
        QVERIFY2(convert.waitForFinished(60000), qPrintable(what + QStringLiteral(": stsconvert hangs")));
        QVERIFY2(convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 1,
                 qPrintable(what + QStringLiteral(": stsconvert ") + QString::fromUtf8(convert.readAllStandardError())));
        QCOMPARE(folderContents(folder + QStringLiteral("/tmp")), QStringList());
        QCOMPARE(folderContents(folder), (QStringList{QStringLiteral("Acme.dat"), QStringLiteral("tmp")}));
        QCOMPARE(FileBytes(file), bytes);
        QVERIFY(QDir(folder).removeRecursively());
    }
    qInfo("%d mutants: %d refused by legacy-tables, %d read", count, refused, count - refused);
}

FX_TEST_MAIN(tst_JetMutants)
#include "tst_jetmutants.moc"
