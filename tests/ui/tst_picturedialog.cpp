// "Picture Information": linking a file (pictures only), unlinking, the styles shown at once,
// and what OK hands back.
#include "uitest.h"

#include "store/folders.h"
#include "ui/register/picturedialog.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Each test builds a PictureDialog from a prompter, a file chooser, the linked file's name and
// full path, and a style row. It then reads choice() for what OK would hand back.
class tst_PictureDialog : public QObject
{
    Q_OBJECT

private slots:
    // The scripts are members reused by every test, so they are replaced here to start each test
    // with no answers and no records.
    void init();
    void linkChecks_data();
    void linkChecks();
    void stylesShownAtOnce_data();
    void stylesShownAtOnce();
    void unlinkAndMissingFile();
    void screenshot();

private:
    QString makePicture(const QString &name, QSize size, Qt::GlobalColor colour);

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    ScriptedFileChooser m_files;
};

void tst_PictureDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = ScriptedPrompter();
    m_files = ScriptedFileChooser();
}

// Saves a solid image of the given size in the temporary folder. It returns the path even when
// saving fails, which is only logged.
QString tst_PictureDialog::makePicture(const QString &name, QSize size, Qt::GlobalColor colour)
{
    const QString path = QDir(m_dir->path()).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path))
        qWarning("cannot save %s", qPrintable(path));
    return path;
}

// Each row names what the chooser returns and whether the dialog must refuse it with a message.
void tst_PictureDialog::linkChecks_data()
{
    QTest::addColumn<QString>("chosen"); // "picture", "text", "folder", "gone" or "" (cancelled)
    QTest::addColumn<bool>("refused");
    QTest::newRow("a picture is linked, stretched") << "picture" << false;
    QTest::newRow("a text file is refused") << "text" << true;
    QTest::newRow("a folder is refused") << "folder" << true;
    QTest::newRow("a file that is gone is refused") << "gone" << true;
    QTest::newRow("cancelled: nothing changes") << "" << false;
}

// The asset's picture "old.png" (missing) in style 3; "&Link" chooses another file.
void tst_PictureDialog::linkChecks()
{
    QFETCH(QString, chosen);
    QFETCH(bool, refused);
    QString path;
    if (chosen == u"picture") {
        path = makePicture(QStringLiteral("desk.png"), {40, 20}, Qt::darkGreen);
    } else if (chosen == u"text") {
        // The .png name holds text, so the refusal has to come from the content rather than the
        // extension.
        path = QDir(m_dir->path()).filePath(QStringLiteral("notes.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    } else if (chosen == u"folder") {
        path = QDir(m_dir->path()).filePath(QStringLiteral("album"));
        QVERIFY(QDir().mkpath(path));
    } else if (chosen == u"gone") {
        // This path is never created.
        path = QDir(m_dir->path()).filePath(QStringLiteral("gone.png"));
    }
    // In the cancelled row the path stays empty, which the dialog treats as no choice.
    m_files.answers << path;

    // No path is given for old.png, so the dialog starts with a missing picture in style 3.
    PictureDialog d(m_prompter, m_files, QStringLiteral("old.png"), QString(), 3);
    QCOMPARE(d.windowTitle(), QStringLiteral("Picture Information"));
    child<QPushButton>(&d, "cmdLink")->click();
    QCOMPARE(m_files.titles, QStringList{QStringLiteral("Link Picture")});
    QCOMPARE(m_files.folders, QStringList{UserPicturesFolder()});

    const PictureChoice c = d.choice();
    // linked holds in every row, because a refused or cancelled choice keeps the old link.
    QVERIFY(c.linked);
    if (refused) {
        QCOMPARE(m_prompter.messages, QStringList{path + QStringLiteral(" cannot be shown as a picture.\n"
                                                                        "Choose a picture file (BMP, JPEG, PNG or GIF).")});
    } else {
        QCOMPARE(m_prompter.messages, QStringList());
    }
    if (chosen == u"picture") {
        QCOMPARE(c.newFile, path);
        // A newly linked picture starts at style 0, Stretch.
        QCOMPARE(c.style, 0);
        QCOMPARE(child<QLabel>(&d, "lblFileName")->text(), QStringLiteral("desk.png"));
        // The size label reads width x height in pixels, then the file size with one decimal in
        // the traditional format.
        QCOMPARE(child<QLabel>(&d, "lblSize")->text(), QStringLiteral("40 x 20 pixels, %1")
                                                            .arg(QLocale::c().formattedDataSize(
                                                                QFileInfo(path).size(), 1, QLocale::DataSizeTraditionalFormat)));
        QVERIFY(d.picture()->hasPicture());
        QCOMPARE(child<QListWidget>(&d, "lstStyle")->currentRow(), 0);
    } else {
        // The linked picture stays as it was.
        QCOMPARE(c.newFile, QString());
        QCOMPARE(c.style, 3);
        QCOMPARE(child<QLabel>(&d, "lblFileName")->text(), QStringLiteral("old.png"));
        QCOMPARE(child<QLabel>(&d, "lblSize")->text(), QStringLiteral("Picture file is missing"));
    }
}

// For the 80 x 40 picture the drawn size is 80 x 40 at 100%, 40 x 20 at 50% and 20 x 10 at 25%.
// Stretch fills the picture's contents rect.
void tst_PictureDialog::stylesShownAtOnce_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("drawn"); // empty: the whole area
    QTest::newRow("stretch") << 0 << "Stretch" << QSize();
    QTest::newRow("100%") << 3 << "100%" << QSize(80, 40);
    QTest::newRow("50%") << 4 << "50%" << QSize(40, 20);
    QTest::newRow("25%") << 5 << "25%" << QSize(20, 10);
}

// Picking a row restyles the picture at once, before OK, and choice() then reports that row with
// no new file.
void tst_PictureDialog::stylesShownAtOnce()
{
    QFETCH(int, style);
    QFETCH(QString, name);
    QFETCH(QSize, drawn);
    const QString path = makePicture(QStringLiteral("desk.png"), {80, 40}, Qt::darkBlue);
    PictureDialog d(m_prompter, m_files, QStringLiteral("desk.png"), path, 1);
    // Shown so the picture area has a laid-out contents rect for the Stretch row to fill.
    d.show();
    auto *styles = child<QListWidget>(&d, "lstStyle");
    QCOMPARE(styles->count(), 6);
    QCOMPARE(styles->currentRow(), 1);
    QCOMPARE(styles->item(style)->text(), name);
    styles->setCurrentRow(style);
    QCOMPARE(d.picture()->style(), style);
    QCOMPARE(d.picture()->displaySize(), drawn.isEmpty() ? d.picture()->contentsRect().size() : drawn);
    const PictureChoice c = d.choice();
    QVERIFY(c.linked);
    QCOMPARE(c.newFile, QString());
    QCOMPARE(c.style, style);
}

// Unlinking clears both labels, shows the link hint, and disables Unlink and the style list. A
// dialog opened with nothing linked then links through linkRequested, just as Link does.
void tst_PictureDialog::unlinkAndMissingFile()
{
    const QString path = makePicture(QStringLiteral("desk.png"), {40, 20}, Qt::darkGreen);
    PictureDialog d(m_prompter, m_files, QStringLiteral("desk.png"), path, 2);
    auto *unlink = child<QPushButton>(&d, "cmdUnlink");
    QVERIFY(unlink->isEnabled());
    unlink->click();
    const PictureChoice c = d.choice();
    QVERIFY(!c.linked);
    QCOMPARE(c.newFile, QString());
    QCOMPARE(child<QLabel>(&d, "lblFileName")->text(), QString());
    QCOMPARE(child<QLabel>(&d, "lblSize")->text(), QString());
    QCOMPARE(d.picture()->text(), QStringLiteral("Double click on this area to link to picture file."));
    QVERIFY(!unlink->isEnabled());
    QVERIFY(!child<QListWidget>(&d, "lstStyle")->isEnabled());

    // Nothing linked yet: a double-click on the area links, as "&Link" does.
    PictureDialog empty(m_prompter, m_files, QString(), QString(), 0);
    QVERIFY(!empty.choice().linked);
    m_files.answers << path;
    // The signal is emitted directly instead of double-clicking the area.
    emit empty.picture()->linkRequested();
    QVERIFY(empty.choice().linked);
    QCOMPARE(empty.choice().newFile, path);
}

// With FX_SCREENSHOTS set to a folder, the dialog is saved there at 1280x800 to be checked by eye.
void tst_PictureDialog::screenshot()
{
    const QString folder = qEnvironmentVariable("FX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("FX_SCREENSHOTS names no folder");
    QDir().mkpath(folder);
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // Scoped so that the painter is destroyed, ending its painting, before the image is saved.
        QPainter p(&image);
        p.fillRect(60, 80, 520, 240, QColor(40, 90, 160));
        p.fillRect(120, 140, 120, 120, QColor(230, 180, 40));
    }
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("forklift.png"));
    QVERIFY(image.save(path));
    PictureDialog d(m_prompter, m_files, QStringLiteral("forklift.png"), path, 1);
    d.resize(1280, 800);
    d.show();
    // Lets pending layout and resize events run so the grab shows the dialog at its final size.
    QCoreApplication::processEvents();
    QVERIFY(d.grab().save(QDir(folder).filePath(QStringLiteral("picture-information.png"))));
}

FX_WIDGET_TEST_MAIN(tst_PictureDialog)
#include "tst_picturedialog.moc"
