// fixarium-cli report and reports: a catalogue report produced headless.
#include "pdftext.h"
#include "reportfixture.h"
#include "testsupport.h"
#include "xlsxsheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace fx;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Starts fixarium-cli from the directory named by FIXARIUM_HOME with the given arguments and waits
// up to 60 seconds. It returns the exit code and both output streams, each decoded as UTF-8.
Run cli(const QStringList &arguments)
{
    QProcess p;
    p.start(QDir(qEnvironmentVariable("FIXARIUM_HOME")).filePath(QStringLiteral("fixarium-cli")), arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestReportCommand : public QObject
{
    Q_OBJECT

private:
    // Holds the report file and every output the commands write. QTemporaryDir removes it, with
    // its contents, when the test object is destroyed.
    QTemporaryDir m_dir;
    // Path of the report file built in initTestCase; every report command below passes it as its
    // file argument.
    QString m_path;

private slots:
    void initTestCase()
    {
        // Builds the report file inside the temporary directory. A null result stops the test case
        // here, before any command runs against it.
        auto file = test::MakeReportFixture(m_dir.path());
        QVERIFY(file);
        m_path = file->path();
    }

    void listsTheCatalogue()
    {
        // The listing is tab-separated under a header row: type, title, extract, large business
        // flag, then the prompts separated by spaces.
        const Run r = cli({QStringLiteral("reports")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith(u"Type\tTitle\tExtract\tLarge Business\tPrompts\n"));
        QVERIFY(r.out.contains(u"Asset\tAsset List\tYes\tNo\tBookTax SelectedGroup AssetListSelectAssets SelectedAsset "
                               "AssetListSelectedAssetsSort\n"));
        QVERIFY(r.out.contains(u"Pools\tGeneral SBE Pool Summary\tReport\t"));
        // Insurance reports are left out of the plain listing and appear only when --insurance is
        // given.
        QVERIFY(!r.out.contains(u"Insurance Renewal Valuation"));
        QVERIFY(cli({QStringLiteral("reports"), QStringLiteral("--insurance")}).out.contains(u"Insurance Renewal Valuation"));
    }

    void writesAPdf()
    {
        const QString out = QDir(m_dir.path()).filePath(QStringLiteral("by group.pdf"));
        const Run r = cli({QStringLiteral("report"), m_path, QStringLiteral("Asset List by Asset Group"), QStringLiteral("--pdf"), out,
                           QStringLiteral("--param"), QStringLiteral("Group=Plant and Equipment")});
        QCOMPARE(r.status, 0);
        // On success the command prints the path it wrote, so standard output, trimmed, is exactly
        // that path, space included.
        QCOMPARE(r.out.trimmed(), out);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const test::PdfContent pdf = test::ReadPdf(f.readAll());
        QCOMPARE(pdf.pageCount, 1);
        // The page text read back from the PDF has no spaces, so every expected text here is
        // written without them.
        QVERIFY(pdf.pageTexts[0].contains(u"AssetListbyAssetGroup"));
        QVERIFY(pdf.pageTexts[0].contains(u"PlantandEquipment-AllAssets-BookValues"));
        QVERIFY(pdf.pageTexts[0].contains(u"Forklift"));
        // The Group parameter keeps only Plant and Equipment assets, so the laptop, which is
        // Computer Equipment, must not appear.
        QVERIFY(!pdf.pageTexts[0].contains(u"Laptop"));
        QVERIFY(pdf.pageTexts[0].contains(u"Totalallassetgroups(5assets)"));
    }

    void writesCsvAndXlsx()
    {
        const QString csv = QDir(m_dir.path()).filePath(QStringLiteral("list.csv"));
        // AssetIDFrom and AssetIDTo bound the list inclusively, so IDs 300 and 301 give exactly
        // two data rows.
        Run r = cli({QStringLiteral("report"), m_path, QStringLiteral("Asset List"), QStringLiteral("--csv"), csv, QStringLiteral("--param"),
                     QStringLiteral("AssetIDFrom=300"), QStringLiteral("--param"), QStringLiteral("AssetIDTo=301")});
        QCOMPARE(r.status, 0);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // CSV rows end in CRLF. Asset IDs are zero-filled to ten digits, money has two places and
        // no thousands separators, dates are dd/mm/yyyy, and an unsold asset leaves the Sold field
        // empty.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("Asset ID,Description,Asset Group,Acquired,Cost,Opening Value,Sold\r\n"
                                "0000000300,Laptop computer,Computer Equipment,20/07/2015,2400.00,0.00,\r\n"
                                "0000000301,File server,Computer Equipment,01/03/2013,12345.67,5659.10,15/02/2016\r\n"));
        const QString xlsx = QDir(m_dir.path()).filePath(QStringLiteral("list.xlsx"));
        r = cli({QStringLiteral("report"), m_path, QStringLiteral("Asset List"), QStringLiteral("--xlsx"), xlsx});
        QCOMPARE(r.status, 0);
        QVERIFY(QFile::exists(xlsx));
        // A report without an extract query goes to the spreadsheet as its own rows.
        const QString session = QDir(m_dir.path()).filePath(QStringLiteral("session.xlsx"));
        r = cli({QStringLiteral("report"), m_path, QStringLiteral("Session Report"), QStringLiteral("--xlsx"), session});
        QCOMPARE(r.status, 0);
        QCOMPARE(test::ReadXlsxSheet(session).at(QStringLiteral("A2")), QStringLiteral("Session Report"));
    }

    // Each row gives arguments with FILE standing for the report file, the expected exit status
    // and the expected first line of standard error. Usage errors exit with 2, and a valid request
    // that cannot be met exits with 1.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList{"report", "FILE", "Asset List"} << 2 << "Give exactly one of --pdf, --csv and --xlsx.";
        QTest::newRow("two outputs") << QStringList{"report", "FILE", "Asset List", "--pdf", "a", "--csv", "b"} << 2
                                     << "Give exactly one of --pdf, --csv and --xlsx.";
        QTest::newRow("bad parameter") << QStringList{"report", "FILE", "Asset List", "--pdf", "a.pdf", "--param", "BookTax=9"} << 2
                                       << "\"9\" is not a valid value for BookTax.";
        QTest::newRow("unknown report") << QStringList{"report", "FILE", "Nothing Like It", "--pdf", "a.pdf"} << 1 << "Report not found.";
        QTest::newRow("nothing to display") << QStringList{"report", "FILE", "Asset List", "--pdf", "a.pdf", "--param", "AssetIDFrom=999"}
                                            << 1 << "Nothing to display";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Substitutes the real report path, and puts any a.pdf output inside the temporary
        // directory.
        arguments.replaceInStrings(QStringLiteral("FILE"), m_path);
        arguments.replaceInStrings(QStringLiteral("a.pdf"), QDir(m_dir.path()).filePath(QStringLiteral("a.pdf")));
        const Run r = cli(arguments);
        QCOMPARE(r.status, status);
        // Only the first line of standard error is compared, so any later lines may carry further
        // detail.
        QCOMPARE(r.err.split(u'\n').first(), message);
    }
};

FX_TEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
