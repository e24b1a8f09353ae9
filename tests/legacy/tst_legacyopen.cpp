// Opening a file of the original Windows program: a Jet company file is copied into a new
// asset file beside it and opened; anything else that is a Jet file is refused with nothing
// written.
#include "jetfixture.h"
#include "testsupport.h"

#include "fileservices/opencompanyfile.h"
#include "store/database.h"

#include <QCryptographicHash>
#include <QDir>

using namespace fx;
using namespace fx::test;

namespace {

// Lists hidden files too, sorted by name and without . and .., so a before-and-after comparison
// catches any file the open leaves behind.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_LegacyOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void jetFileThatIsNoCompanyFile_data();
    void jetFileThatIsNoCompanyFile();
    void convertedCopyIsOffered();
    void strangerAtTheConvertedName();

private:
    // Replaced in init, which QtTest runs before each test function and each data row. Every case
    // starts in an empty folder, and the old one is removed when it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_LegacyOpen::initTestCase()
{
    FX_REQUIRE_JET_FILES();
}

void tst_LegacyOpen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_LegacyOpen::jetFileThatIsNoCompanyFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bytes"); // of the real file to keep; 0 for all of it
    QTest::addColumn<QString>("reason");
    // The %1 is filled with the file name in the test, after the common heading line.
    const QString notOurs = QStringLiteral("%1 is a Microsoft Access database but not a Fixarium Company File.");
    QTest::newRow("Jet 3") << QStringLiteral("nwind.mdb") << 0 << notOurs;
    QTest::newRow("Jet 4") << QStringLiteral("datetest.mdb") << 0 << notOurs;
    // Keeping only 2048 bytes cuts the file before the table definition it needs, which gives the
    // damaged-file reason.
    QTest::newRow("Jet file cut short") << QStringLiteral("nwind.mdb") << 2048
                                        << QStringLiteral("%1 is damaged and cannot be read: the table MSysObjects, page 2: "
                                                          "the table definition lies beyond the end of the file (its last "
                                                          "page is 0).");
}

void tst_LegacyOpen::jetFileThatIsNoCompanyFile()
{
    QFETCH(QString, file);
    QFETCH(int, bytes);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(file);
    QVERIFY(QFile::copy(RealJetFile(file), path));
    // Zero keeps the whole real file.
    if (bytes > 0)
        QVERIFY(QFile::resize(path, bytes));
    // Taken before the open, so the checks at the end prove the Jet file was not changed and no
    // file was added.
    const QByteArray before = FileHash(path);
    const QStringList files = filesIn(m_dir->path());
    ScriptedPrompter prompter;
    // With empty options the open must fail and report exactly one message.
    QVERIFY(!OpenCompanyFile(path, prompter, {}));
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("Error opening Fixarium Company File.\n") + reason.arg(file)});
    QCOMPARE(filesIn(m_dir->path()), files);
    QCOMPARE(FileHash(path), before);
}

void tst_LegacyOpen::convertedCopyIsOffered()
{
    const QString jet = m_dir->filePath(QStringLiteral("Acme.dat"));
    QVERIFY(QFile::copy(RealJetFile(QStringLiteral("datetest.mdb")), jet));
    // A converted company file already exists at the name the conversion would use. The open
    // should offer that file instead of copying the Jet file again.
    QVERIFY(MakeCompanyFile(m_dir->path(), CompanyOptions(), QStringLiteral("Acme (converted).dat")));
    // The path in the question is shown with the platform's native separators.
    const QString question = QStringLiteral("Acme.dat was written by an earlier version of Fixarium and has already been "
                                            "copied into the company file\n%1\nOpen that file?\n\n(To copy Acme.dat again, "
                                            "move or rename that file first.)")
                                 .arg(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("Acme (converted).dat"))));
    ScriptedPrompter declining;
    // The scripted No must end the open with no result and no error message.
    declining.answers << Answer::No;
    QVERIFY(!OpenCompanyFile(jet, declining, {}));
    QCOMPARE(declining.questions, QStringList{question});
    QVERIFY(declining.messages.isEmpty());

    ScriptedPrompter accepting;
    // The scripted Yes must open the existing converted file, checked by its file name.
    accepting.answers << Answer::Yes;
    auto file = OpenCompanyFile(jet, accepting, {});
    QVERIFY(file);
    QCOMPARE(QFileInfo(file->path()).fileName(), QStringLiteral("Acme (converted).dat"));
}

void tst_LegacyOpen::strangerAtTheConvertedName()
{
    const QString jet = m_dir->filePath(QStringLiteral("Acme.dat"));
    QVERIFY(QFile::copy(RealJetFile(QStringLiteral("nwind.mdb")), jet));
    const QString stranger = m_dir->filePath(QStringLiteral("Acme (converted).dat"));
    // An ordinary file sits at the converted name, so the conversion has nowhere to write.
    QFile f(stranger);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("my notes");
    f.close();
    ScriptedPrompter prompter;
    QVERIFY(!OpenCompanyFile(jet, prompter, {}));
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.messages.front().contains(QStringLiteral("is already there and is not a Fixarium Company File")));
    // The hash must equal SHA-256 of the bytes written above, so the file at the converted name
    // was not touched.
    QCOMPARE(FileHash(stranger), QCryptographicHash::hash("my notes", QCryptographicHash::Sha256));
}

FX_JET_TEST_MAIN(tst_LegacyOpen)
#include "tst_legacyopen.moc"
