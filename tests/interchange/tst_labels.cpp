/*
 * Checks label sheets two ways: the preview rectangles LabelPreviewRects computes for a sheet, and
 * the PDF that the labels command line writes. decode reads that PDF back by rendering it with
 * pdftoppm and scanning the pages with zbarimg. The print test fills a company file with queued
 * assets and locations inside a scope, then runs the command line on the saved path and compares
 * the decoded codes page by page.
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "interchange/labelsheet.h"
#include "store/codetables.h"
#include "store/database.h"

#include <QProcess>

using namespace fx;
using namespace fx::test;

// Label sheets: the preview geometry, and printed sheets whose barcodes a barcode reader
// decodes back to the queued assets' IDs and the locations' codes.
class tst_Labels : public QObject
{
    Q_OBJECT

private slots:
    void previewGeometry_data();
    void previewGeometry();
    void sheetsDecodeToTheQueuedAssets();

private:
    // The codes a barcode reader finds on the PDF: "page", then that page's codes sorted.
    QStringList decode(const QString &pdf);
};

// Each row gives a sheet, the number of rectangles expected and the first and last of them, so a
// row checks the count and the two corners of the layout.
void tst_Labels::previewGeometry_data()
{
    QTest::addColumn<LabelSheet>("sheet");
    QTest::addColumn<int>("count");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("last");
    QTest::newRow("defaults") << LabelSheet{} << 16 << QRect(QPoint(11, 11), QPoint(104, 44))
                              << QRect(QPoint(106, 253), QPoint(199, 286));
    // A 100 by 50 page with margins of 5, three across and two down, gives cells 90/3 = 30 wide
    // and 40/2 = 20 high. The expected rectangles sit one unit inside their cells: the first cell,
    // 5..35 by 5..25, gives (6,6)-(34,24), and the last, 65..95 by 25..45, gives (66,26)-(94,44).
    QTest::newRow("three across, uneven") << LabelSheet{100, 50, 5, 5, 5, 5, 3, 2} << 6 << QRect(QPoint(6, 6), QPoint(34, 24))
                                          << QRect(QPoint(66, 26), QPoint(94, 44));
    QTest::newRow("no labels across: the bare page") << LabelSheet{210, 297, 10, 10, 10, 10, 0, 8} << 0 << QRect() << QRect();
}

void tst_Labels::previewGeometry()
{
    QFETCH(LabelSheet, sheet);
    QFETCH(int, count);
    QFETCH(QRect, first);
    QFETCH(QRect, last);
    const std::vector<QRect> rects = LabelPreviewRects(sheet);
    QCOMPARE(int(rects.size()), count);
    // This guard keeps front() and back() off the empty vector that the zero-across row expects.
    if (count > 0) {
        QCOMPARE(rects.front(), first);
        QCOMPARE(rects.back(), last);
    }
}

QStringList tst_Labels::decode(const QString &pdf)
{
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/page");
    QProcess raster;
    // Renders every page to a greyscale PNG at 150 dots per inch, named after the prefix, beside
    // the PDF.
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), pdf, prefix});
    // On failure the result is a one-entry list holding pdftoppm's error output, so the caller's
    // QCOMPARE shows why it failed.
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {QStringLiteral("pdftoppm failed: ") + QString::fromLocal8Bit(raster.readAllStandardError())};
    QStringList codes;
    QDir folder(QFileInfo(pdf).absolutePath());
    // Pages are read in name order, and each page adds a "page" marker before its codes, so the
    // result keeps the page breaks.
    for (const QString &page : folder.entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
        QProcess reader;
        // With -q and --raw, zbarimg prints only the decoded payloads, one per line.
        reader.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), folder.filePath(page)});
        reader.waitForFinished(60000);
        // The reader lists a page's codes in no fixed order.
        QStringList found = QString::fromLatin1(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        found.sort();
        codes << QStringLiteral("page") << found;
        QFile::remove(folder.filePath(page));
    }
    return codes;
}

void tst_Labels::sheetsDecodeToTheQueuedAssets()
{
    QTemporaryDir dir;
    QString path;
    std::int64_t farAway = 0;
    {
        // The file exists only inside this block, so it is destroyed before the command line opens
        // the same path.
        std::unique_ptr<AssetFile> file = MakeCompanyFile(dir.path());
        QVERIFY(file);
        Database &db = file->db();
        const QStringList ids{QStringLiteral("100"), QStringLiteral("7"), QStringLiteral("SAW-2"), QStringLiteral("4242")};
        for (const QString &id : ids)
            db.exec(QStringLiteral("INSERT INTO tblLabel (Label_Asset_Seq) VALUES (?)"),
                    {AddDetailAsset(*file, id, Day::fromYmd(2015, 8, 1), Money::fromUnits(110))});
        // Queues asset 7 a second time, so four assets give five labels.
        db.exec(QStringLiteral("INSERT INTO tblLabel (Label_Asset_Seq) SELECT Asset_Seq FROM tblAsset WHERE Asset_ID = '7'"));
        AddCard(db, CardLocation, QStringLiteral("Head Office"));
        // Two across and one down: five labels take three pages.
        SystemSettings settings = file->settings();
        settings.pageWidth = 210, settings.pageHeight = 297, settings.top = settings.left = settings.bottom = settings.right = 10;
        settings.across = 2, settings.down = 1;
        file->saveSettings(settings);
        farAway = AddCard(db, CardLocation, QStringLiteral("Far Away"));
        path = file->path();
    }
    // Each PDF gets its own subfolder, so decode lists only that PDF's page images.
    QDir(dir.path()).mkdir(QStringLiteral("assets"));
    const QString pdf = dir.filePath(QStringLiteral("assets/labels.pdf"));
    CliRun run = RunCli({QStringLiteral("labels"), path, QStringLiteral("--pdf"), pdf});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.lines(), QStringList{QStringLiteral("Labels: 5")});
    // The queue order 100, 7, SAW-2, 4242, 7, at two labels a page, gives the pages {100, 7},
    // {SAW-2, 4242} and {7}. Each ID is padded on the left with zeros to ten characters, and each
    // page's codes are sorted.
    QCOMPARE(decode(pdf), (QStringList{"page", "0000000007", "0000000100", "page", "0000004242", "00000SAW-2", "page",
                                       "0000000007"}));

    QDir(dir.path()).mkdir(QStringLiteral("location"));
    const QString locationPdf = dir.filePath(QStringLiteral("location/location.pdf"));
    // The name is given in lower case, yet it matches the card named Head Office.
    run = RunCli({QStringLiteral("labels"), path, QStringLiteral("--pdf"), locationPdf, QStringLiteral("--location"),
                  QStringLiteral("head office")});
    QCOMPARE(run.code, 0);
    // mid(1) drops the single page marker, leaving one code: three characters from
    // LocationExtractCode, followed by 0001.
    QCOMPARE(decode(locationPdf).mid(1), QStringList{LocationExtractCode(1).left(3) + QStringLiteral("0001")});

    // A location whose key is above 9999 would print another location's code: refused.
    ExecOnFile(path, QStringLiteral("UPDATE tblCard SET Card_Seq = 10002 WHERE Card_Seq = ?"), {farAway});
    run = RunCli({QStringLiteral("labels"), path, QStringLiteral("--pdf"), locationPdf, QStringLiteral("--location"),
                  QStringLiteral("Far Away")});
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(QStringLiteral("above 9999")));
}

QTEST_GUILESS_MAIN(tst_Labels)
#include "tst_labels.moc"
