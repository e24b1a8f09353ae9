/*
 * Checks that each help entry point gives the desktop opener exactly one URL for the installed PDF
 * guide, pointed at the page that the guide's build recorded for the topic's section. init
 * installs an opener that appends every URL to m_opened and reports success, and cleanup swaps it
 * for an empty function. Each test compares m_opened with guideAt(pageOf(section)). Failure paths
 * run through a ScriptedPrompter, whose recorded messages and questions show what the user would
 * be told.
 */
#include "uitest.h"

#include "shell/commands.h"
#include "store/folders.h"
#include "ui/common/help.h"
#include "ui/register/assetlistwindow.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrl>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Help opens the user guide built with the program, at the window's section, through the
// desktop's opener (here a fake that records what it was given).
class tst_Help : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void topicsOpenTheirSectionsPage();
    void windowHelpButtonAndF1();
    void menuAndWhatsNew();
    void missingGuideIsReported();
    void guideWithoutAViewerOffersItsPath_data();
    void guideWithoutAViewerOffersItsPath();

private:
    // Builds the URL a test expects: the guide file under the install folder, with a "page=N"
    // fragment only when the page is after the first.
    static QUrl guideAt(int page);
    // Looks up a section id in the sections list that ships beside the PDF. An id missing from
    // that list yields 0.
    static int pageOf(const QString &section);
    QList<QUrl> m_opened;
};

void tst_Help::init()
{
    m_opened.clear();
    // The lambda captures this, so it must not outlive the test object. Returning true makes
    // OpenHelp treat every URL as opened.
    SetUrlOpener([this](const QUrl &url) {
        m_opened << url;
        return true;
    });
}

void tst_Help::cleanup()
{
    // Replaces the recording lambda, which holds this, with an empty function once each test ends.
    SetUrlOpener({});
}

QUrl tst_Help::guideAt(int page)
{
    QUrl url = QUrl::fromLocalFile(InstallFolder() + QStringLiteral("Help/FixariumUserGuide.pdf"));
    // Pages 0 and 1 get no fragment. So guideAt(1) equals the plain file URL that the Guide menu
    // command opens.
    if (page > 1)
        url.setFragment(QStringLiteral("page=%1").arg(page));
    return url;
}

// The page of a section as the guide's build recorded it.
int tst_Help::pageOf(const QString &section)
{
    for (const GuideSection &s : ReadGuideSections(InstallFolder() + QStringLiteral("Help/FixariumUserGuide.sections"))) {
        if (s.id == section)
            return s.page;
    }
    return 0;
}

void tst_Help::topicsOpenTheirSectionsPage()
{
    ScriptedPrompter prompter;
    for (const HelpTopicSection &t : HelpTopicSections()) {
        // Cleared for each topic so that the comparison sees only the single URL this topic
        // opened.
        m_opened.clear();
        const int page = pageOf(QString::fromLatin1(t.section));
        QVERIFY2(page > 1, t.section); // every section lies after the title page and contents
        OpenHelp(prompter, t.topic);
        QCOMPARE(m_opened, QList<QUrl>{guideAt(page)});
    }
    // Opening any topic must not produce a prompter message.
    QVERIFY(prompter.messages.isEmpty());
}

void tst_Help::windowHelpButtonAndF1()
{
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path());
    QVERIFY(file);
    ScriptedPrompter prompter;
    AssetListWindow w(*file, prompter);
    activate(w);
    const QUrl expected = guideAt(pageOf(QStringLiteral("asset-list")));
    // The button and F1 should open the same URL, so after both the list holds it twice.
    child<QPushButton>(&w, "cmdHelp")->click();
    QCOMPARE(m_opened, QList<QUrl>{expected});
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(m_opened, (QList<QUrl>{expected, expected}));
}

void tst_Help::menuAndWhatsNew()
{
    ShellFixture shell;
    MainWindow &w = shell.make();
    w.runCommand(cmd::HelpGuide);
    QCOMPARE(m_opened, QList<QUrl>{guideAt(1)});
    m_opened.clear();
    OpenHelp(shell.prompter, HelpTopic::WhatsNew);
    QCOMPARE(m_opened, QList<QUrl>{guideAt(pageOf(QStringLiteral("whats-new")))});
}

void tst_Help::missingGuideIsReported()
{
    QTemporaryDir empty;
    const QByteArray home = qgetenv("FIXARIUM_HOME");
    // Pointing the home variable at an empty temporary directory moves the install folder there,
    // so the guide is missing. The old value is put back before any check, so a failing check
    // still leaves it restored.
    qputenv("FIXARIUM_HOME", empty.path().toUtf8());
    ScriptedPrompter prompter;
    OpenHelp(prompter, HelpTopic::AssetEntry);
    qputenv("FIXARIUM_HOME", home);
    // The opener is never reached. The only message names the full path that was looked for.
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(prompter.messages,
             QStringList{QStringLiteral("Cannot find file: ") + empty.path() + QStringLiteral("/Help/FixariumUserGuide.pdf")});
}

void tst_Help::guideWithoutAViewerOffersItsPath_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("folderOpens");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("messages");
    const QString guide = InstallFolder() + QStringLiteral("Help/FixariumUserGuide.pdf");
    // Rows by answer: Yes copies the guide's path to the clipboard; No opens the folder, adding
    // one message when that also fails; Cancel does neither.
    QTest::newRow("copy the path") << Answer::Yes << true << guide << 0;
    QTest::newRow("open the folder") << Answer::No << true << QString() << 0;
    QTest::newRow("no folder either") << Answer::No << false << QString() << 1;
    QTest::newRow("close") << Answer::Cancel << true << QString() << 0;
}

// Without a program to show PDF files the user hears of it and can copy the guide's path or
// open its folder.
void tst_Help::guideWithoutAViewerOffersItsPath()
{
    QFETCH(Answer, answer);
    QFETCH(bool, folderOpens);
    QFETCH(QString, clipboard);
    QFETCH(int, messages);
    // Cleared so that rows expecting an empty clipboard do not see the previous row's text.
    QGuiApplication::clipboard()->clear();
    SetUrlOpener([&](const QUrl &url) {
        m_opened << url;
        // Every URL ending in .pdf is refused, as on a machine with no PDF viewer. The folder URL
        // succeeds only when folderOpens is set.
        return folderOpens && !url.toLocalFile().endsWith(u".pdf");
    });
    ScriptedPrompter prompter;
    prompter.answers << answer;
    OpenHelp(prompter, HelpTopic::AssetEntry);
    const QString guide = InstallFolder() + QStringLiteral("Help/FixariumUserGuide.pdf");
    // Exactly one question is asked, and it is the not-opened message for this guide path.
    QCOMPARE(prompter.questions, QStringList{GuideNotOpenedMessage(guide)});
    QVERIFY(prompter.questions.first().contains(guide));
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(prompter.messages.size(), messages);
    if (answer == Answer::No)
        QCOMPARE(m_opened.last(), QUrl::fromLocalFile(QFileInfo(guide).absolutePath()));
}

FX_WIDGET_TEST_MAIN(tst_Help)
#include "tst_help.moc"
