/*
 * Tests the user guide builder against the real guide sources and against small broken ones. The
 * guide assembled from docs/guide is rendered to PDF, and each help topic's section id is looked
 * up among the rendered sections. The built guide file and its section index are checked the same
 * way. Another test checks that the guide's markdown holds the README's command-line section word
 * for word, along with given table rows. A data-driven test writes a one-chapter guide into a
 * temporary folder and compares the refusal text that AssembleGuide returns.
 */
#include "testsupport.h"

#include "app/mkguide/guidebuilder.h"
#include "store/folders.h"

#include <QFile>

#include <algorithm>

using namespace fx;
using namespace fx::test;

namespace {

// The source tree root: the real guide's includes, such as README.md, resolve against it, passed
// as AssembleGuide's second argument.
const QString kSource = QStringLiteral(FX_SOURCE_DIR);

QString guideFolder()
{
    return kSource + QStringLiteral("/docs/guide");
}

// Why a help topic has no page in the guide, one line per topic; empty when all have one.
QStringList topicsWithoutSection(const std::vector<GuideSection> &sections)
{
    QStringList missing;
    for (const HelpTopicSection &t : HelpTopicSections()) {
        // A topic counts as covered only when a section id equals its section name exactly.
        const bool found = std::any_of(sections.begin(), sections.end(),
                                       [&](const GuideSection &s) { return s.id == QLatin1String(t.section); });
        if (!found)
            missing << QStringLiteral("help topic %1 (%2) opens the section \"%3\", which the guide lacks: add a "
                                      "heading ending in {#%3} to the chapter of docs/guide where the window belongs")
                           .arg(int(t.topic))
                           .arg(QLatin1String(t.window), QLatin1String(t.section));
    }
    return missing;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // On failure QVERIFY returns from this helper only, so the calling test goes on running with
    // the failure recorded.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class tst_UserGuide : public QObject
{
    Q_OBJECT

private slots:
    void everyHelpTopicHasASection();
    void theBuiltGuideHasEverySection();
    void commandLineAndTablesComeFromTheirSources();
    void brokenSourcesAreRefused_data();
    void brokenSourcesAreRefused();
};

// Renders the guide as written and looks up every help topic the program opens.
void tst_UserGuide::everyHelpTopicHasASection()
{
    QString error;
    const auto guide = AssembleGuide(guideFolder(), kSource, &error);
    QVERIFY2(guide, qPrintable(error));
    const auto rendered = RenderGuide(*guide, QStringLiteral("4.0"), &error);
    QVERIFY2(rendered, qPrintable(error));
    QVERIFY(rendered->pdf.startsWith("%PDF-"));
    QVERIFY(rendered->pageCount > 10);
    const QStringList missing = topicsWithoutSection(rendered->sections);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    // Sections start after the title page and the contents, in the order they are written.
    int previous = 2;
    for (const GuideSection &s : rendered->sections) {
        QVERIFY2(s.page > previous - 1 && s.page <= rendered->pageCount, qPrintable(s.id));
        previous = s.page;
    }
}

// The build put the guide and its section index where Help looks for them.
void tst_UserGuide::theBuiltGuideHasEverySection()
{
    // Reads what the build wrote, so it fails when the guide was not built before the tests ran.
    QFile pdf(UserGuidePath());
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(UserGuidePath()));
    QVERIFY(pdf.read(5) == "%PDF-");
    const auto sections = ReadGuideSections(UserGuideSectionsPath());
    const QStringList missing = topicsWithoutSection(sections);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

void tst_UserGuide::commandLineAndTablesComeFromTheirSources()
{
    QString error;
    const auto guide = AssembleGuide(guideFolder(), kSource, &error);
    QVERIFY2(guide, qPrintable(error));
    QFile readme(kSource + QStringLiteral("/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("## The command line\n"));
    QVERIFY(start >= 0);
    // The body starts just after the heading's own newline and runs up to the next "## " heading.
    const qsizetype bodyStart = text.indexOf(u'\n', start) + 1;
    const QString body = text.mid(bodyStart, text.indexOf(QStringLiteral("\n## "), bodyStart) - bodyStart).trimmed();
    QVERIFY(body.contains(QStringLiteral("fixarium-cli new FILE")));
    QVERIFY2(guide->markdown.contains(body), "the guide's command line is the README's section");
    QVERIFY(guide->markdown.contains(QStringLiteral("| 01/07/2024 | 30/06/2025 | $69,674 |")));
    QVERIFY(guide->markdown.contains(QStringLiteral("| 06/10/2020 | 30/06/2023 | no limit |")));
}

void tst_UserGuide::brokenSourcesAreRefused_data()
{
    QTest::addColumn<QByteArray>("chapter");
    QTest::addColumn<QString>("error");
    QTest::newRow("id twice") << QByteArray("# A {#a}\n\n## B {#a}\n") << QStringLiteral("one.md line 3: the section id \"a\" is used twice");
    QTest::newRow("no such section") << QByteArray("# A\n<!-- include README.md \"Nowhere\" -->\n")
                                     << QStringLiteral("one.md line 2: README.md has no section \"Nowhere\"");
    // The %1 stands for the temporary folder, which is not known until the test runs, so the
    // comparison fills it in.
    QTest::newRow("no such file") << QByteArray("<!-- include MISSING.md \"X\" -->\n") << QStringLiteral("Cannot read %1/MISSING.md");
    QTest::newRow("bad include") << QByteArray("<!-- include README.md -->\n")
                                 << QStringLiteral("one.md line 1: write an include as <!-- include FILE \"Section\" -->");
}

void tst_UserGuide::brokenSourcesAreRefused()
{
    QFETCH(QByteArray, chapter);
    QFETCH(QString, error);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("chapters.txt")), "one.md\n");
    writeFile(dir.filePath(QStringLiteral("one.md")), chapter);
    // A README with a real section means the include rows fail only on the section name or on the
    // include's form.
    writeFile(dir.filePath(QStringLiteral("README.md")), "# R\n\n## Here\n\ntext\n");
    QString why;
    // The temporary folder serves as both the guide folder and the root that includes resolve
    // against.
    QVERIFY(!AssembleGuide(dir.path(), dir.path(), &why));
    QCOMPARE(why, error.contains(u'%') ? error.arg(dir.path()) : error);
}

FX_GUI_TEST_MAIN(tst_UserGuide)
#include "tst_userguide.moc"
