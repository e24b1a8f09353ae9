// The "Create New Fixarium Company File Assistant" window: every route through its pages, its
// checks and questions, its buttons, and the file it writes.
#include "uitest.h"

#include "store/database.h"
#include "ui/shell/newfilewizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Drives the new-file wizard over a ShellFixture main window. Each test builds a fresh wizard with
// makeWizard and queues the answers that its prompter and file chooser will hand back. It then
// checks the pages, messages, buttons or the file that was created.
class tst_NewFileWizard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void routes_data();
    void routes();
    void pageChecksKeepThePage();
    void poolingQuestion();
    void cancelAsks();
    void saveDialogCancelledStays();
    void finishWritesTheAnswers();

private:
    std::unique_ptr<NewFileWizard> makeWizard();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ShellFixture> m_shell;
};

// Runs before each test. Every test starts with an empty temporary folder for save paths and a new
// shell whose scripted prompter and file chooser hold no answers yet.
void tst_NewFileWizard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_shell = std::make_unique<ShellFixture>();
    m_shell->make();
}

// Drops the shell, with its window and scripts, after each test. The temporary folder stays until
// the next init replaces it.
void tst_NewFileWizard::cleanup()
{
    m_shell.reset();
}

// Builds a wizard over the template working copy and opens it, so each test begins on the welcome
// page. A failed open is only logged and the wizard is still built, which leaves the test's own
// checks to report it.
std::unique_ptr<NewFileWizard> tst_NewFileWizard::makeWizard()
{
    QString error;
    auto working = OpenTemplateWorkingCopy(NewFileWorkingCopyPath(), m_shell->prompter, &error);
    if (!working)
        qWarning("%s", qPrintable(error));
    auto wizard = std::make_unique<NewFileWizard>(*m_shell->window, std::move(working));
    wizard->open();
    return wizard;
}

// Each row names a route by its answers: the welcome-page country index, the financial year, the
// 1-based last month, the business size and the SBE choice. The pages column lists the expected
// page numbers, space-separated, from the first page to the finish page. For example, the 2011 and
// 2016 SBE rows differ only in page 8, which only the 2011 route visits.
void tst_NewFileWizard::routes_data()
{
    QTest::addColumn<int>("country");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("small");
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<QString>("pages");
    QTest::newRow("SBE 2011") << 0 << 2011 << 6 << false << true << "0 1 2 3 5 7 8 9 11 12 13";
    QTest::newRow("SBE 2016") << 0 << 2016 << 6 << false << true << "0 1 2 3 5 7 9 11 12 13";
    QTest::newRow("non-SBE 2016") << 0 << 2016 << 6 << false << false << "0 1 2 3 5 6 9 11 12 13";
    QTest::newRow("large, May 2002") << 0 << 2002 << 5 << false << false << "0 1 2 3 4 6 9 11 12 13";
    QTest::newRow("small, 2000") << 0 << 2000 << 6 << true << false << "0 1 2 3 4 9 11 12 13";
    QTest::newRow("March 1999") << 0 << 1999 << 3 << false << false << "0 1 2 3 9 11 12 13";
    // The year is given in two digits, which pageChecksKeepThePage shows being read as a full
    // year. This route drops every page from 4 to 9.
    QTest::newRow("1997") << 0 << 97 << 6 << false << false << "0 1 2 3 11 12 13";
    QTest::newRow("abroad") << 1 << 2016 << 6 << false << true << "0 1 2 3 11 12 13";
}

// Clicks Next with the mouse until the finish page. Before each click it sets only the answer the
// current page asks for, and after each click it records the page number and title. The loop stops
// after 20 clicks, so a route that stalls on a page fails the pages comparison instead of hanging.
void tst_NewFileWizard::routes()
{
    QFETCH(int, country);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, small);
    QFETCH(bool, sbe);
    auto wizard = makeWizard();
    QVERIFY(!wizard->backButton()->isEnabled());
    QVERIFY(!wizard->finishButton()->isEnabled());
    // Queued before the loop so that the save step's chooser returns this path and the route can
    // pass the save page on its way to the finish page.
    m_shell->files.answers << m_dir->filePath(QStringLiteral("route.DAT"));
    QStringList pages{QString::number(wizard->page())};
    QStringList titles{wizard->pageTitle()};
    for (int guard = 0; guard < 20 && wizard->page() != PageFinish; ++guard) {
        switch (wizard->page()) {
        case PageWelcome:
            wizard->country()->setCurrentIndex(country);
            break;
        case PageCompany:
            wizard->companyName()->setText(QStringLiteral("Route Co"));
            break;
        case PageAccountingPeriod:
            wizard->year()->setValue(year);
            // The data month is 1-based and the combo is 0-based, so June (6) selects index 5.
            wizard->lastMonth()->setCurrentIndex(month - 1);
            break;
        case PageBusinessSize:
            (small ? wizard->smallBusiness() : wizard->largeBusiness())->setChecked(true);
            break;
        case PageSbe:
            (sbe ? wizard->sbe() : wizard->nonSbe())->setChecked(true);
            break;
        default:
            break;
        }
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        pages << QString::number(wizard->page());
        titles << wizard->pageTitle();
        // Back must be enabled on every page reached by Next except the finish page.
        QVERIFY(wizard->backButton()->isEnabled() || wizard->page() == PageFinish);
    }
    QTEST(pages.join(u' '), "pages");
    QVERIFY(m_shell->prompter.messages.isEmpty());
    QCOMPARE(titles.last(), QStringLiteral("Congratulations!"));
    QVERIFY(titles.contains(QStringLiteral("Creating Asset Groups")));
    QCOMPARE(wizard->nextButton()->text(), QStringLiteral("&Setup"));
    QVERIFY(wizard->finishButton()->isEnabled());
    QVERIFY(!wizard->backButton()->isEnabled());
}

// Each failed check keeps the wizard on its page, shows one message and moves focus to the field
// at fault. goNext is called directly rather than clicking Next.
void tst_NewFileWizard::pageChecksKeepThePage()
{
    auto wizard = makeWizard();
    ScriptedPrompter &prompter = m_shell->prompter;
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageCompany));
    wizard->companyName()->setText(QStringLiteral("  "));
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageCompany));
    QCOMPARE(prompter.messages.last(), QStringLiteral("Please enter your Company Name."));
    QCOMPARE(wizard->focusWidget(), wizard->companyName());
    wizard->companyName()->setText(QStringLiteral("Acme"));
    wizard->goNext();
    // Typed key by key; five digits are reported as an incomplete ACN.
    QTest::keyClicks(wizard->acn(), QStringLiteral("12345"));
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageCompanyMore));
    QCOMPARE(prompter.messages.last(), QStringLiteral("The ACN entered is incomplete."));
    QCOMPARE(wizard->focusWidget(), wizard->acn());
    // An empty ACN passes, so the field may be left blank while a partial one may not.
    wizard->acn()->clear();
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageAccountingPeriod));
    wizard->year()->setValue(150);
    wizard->goNext();
    QCOMPARE(prompter.messages.last(), QStringLiteral("Please enter Current Financial Year."));
    QCOMPARE(wizard->page(), int(PageAccountingPeriod));
    wizard->year()->setValue(16);
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageSbe));
    wizard->goBack();
    QCOMPARE(wizard->year()->value(), 2016); // the typed year was read as 2016
    wizard->goNext();
    wizard->nonSbe()->setChecked(true);
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageLowValuePool));
    // Queued before ticking, because ticking the pooling box asks a confirmation question. Yes
    // keeps the box ticked so the limit check can be reached.
    prompter.answers << Answer::Yes;
    wizard->pooling()->setChecked(true);
    wizard->poolingLimit()->setValue(0);
    wizard->goNext();
    QCOMPARE(prompter.messages.last(), QStringLiteral("Please enter an upper limit for low-value assets."));
    QCOMPARE(wizard->page(), int(PageLowValuePool));
    // Four messages in all: company name, ACN, year and pooling limit. The pooling question was
    // recorded in questions, not messages.
    QCOMPARE(prompter.messages.size(), 4);
}

// Ticking the pooling box asks first. The queued No unticks it again and keeps the details hidden;
// the queued Yes keeps it ticked and shows them. Unticking asks nothing, so two questions are
// recorded.
void tst_NewFileWizard::poolingQuestion()
{
    auto wizard = makeWizard();
    QVERIFY(wizard->poolingDetails()->isHidden());
    m_shell->prompter.answers << Answer::No << Answer::Yes;
    wizard->pooling()->setChecked(true);
    QVERIFY(!wizard->pooling()->isChecked());
    QCOMPARE(m_shell->prompter.questions.last(),
             QStringLiteral("All your new Low-Value assets will automatically\nbe assigned to the Low-Value pool in future and\n"
                            "you will not be able to remove them from the pool.\nDo you want to continue?"));
    QVERIFY(wizard->poolingDetails()->isHidden());
    wizard->pooling()->setChecked(true);
    QVERIFY(wizard->pooling()->isChecked());
    QVERIFY(!wizard->poolingDetails()->isHidden());
    wizard->pooling()->setChecked(false); // unticking asks nothing
    QCOMPARE(m_shell->prompter.questions.size(), 2);
}

// The Cancel button asks before closing, and a Cancel answer keeps the wizard open. Escape then
// closes it, with Ok queued for its question, leaving the result WelcomeNone.
void tst_NewFileWizard::cancelAsks()
{
    auto wizard = makeWizard();
    m_shell->prompter.answers << Answer::Cancel << Answer::Ok;
    QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_shell->prompter.questions.last(), QStringLiteral("Do you want to cancel creating new data file?"));
    QVERIFY(wizard->isVisible());
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    QVERIFY(!wizard->isVisible());
    QCOMPARE(wizard->result(), int(WelcomeNone));
}

// Walks to the save page on default answers and a company name with punctuation. It then checks
// that a cancelled save dialog and a refused replacement both leave the wizard on the save page.
void tst_NewFileWizard::saveDialogCancelledStays()
{
    auto wizard = makeWizard();
    wizard->goNext();
    wizard->companyName()->setText(QStringLiteral("Acme & Sons (WA)"));
    // Presses Next on default answers until the save page, stopping after 20 tries so that a stuck
    // page fails the comparison below.
    for (int guard = 0; guard < 20 && wizard->page() != PageSave; ++guard)
        wizard->goNext();
    QCOMPARE(wizard->page(), int(PageSave));
    wizard->goNext(); // the save dialog is cancelled
    QCOMPARE(wizard->page(), int(PageSave));
    QVERIFY(m_shell->prompter.messages.isEmpty());
    QCOMPARE(m_shell->files.titles.last(), QStringLiteral("Save Asset Register Data File"));
    // The suggested name drops the ampersand and brackets from the company name and adds .DAT. The
    // two spaces that surrounded the ampersand remain.
    QCOMPARE(m_shell->files.suggestedNames.last(), QStringLiteral("Acme  Sons WA.DAT"));
    // An existing file is replaced only when the user says so.
    const QString existing = m_dir->filePath(QStringLiteral("Old.DAT"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    // The chooser now returns a file that exists and the replace question gets No, which must keep
    // the save page.
    m_shell->files.answers << existing;
    m_shell->prompter.answers << Answer::No;
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageSave));
    QVERIFY(m_shell->prompter.questions.last().endsWith(QStringLiteral("already exists.\nDo you want to replace it?")));
}

// Walks a full SBE route with one failing ABN, a December year end and a single asset group,
// finishes with Return, and reads the created file back.
void tst_NewFileWizard::finishWritesTheAnswers()
{
    auto wizard = makeWizard();
    // No extension is given, and the created file's path gains .DAT.
    const QString target = m_dir->filePath(QStringLiteral("Acme"));
    m_shell->files.answers << target;
    wizard->goNext();
    wizard->companyName()->setText(QStringLiteral("Acme"));
    // The line feed typed here is stored as a CR LF pair, as the address check at the end shows.
    wizard->address()->setPlainText(QStringLiteral("1 Main St\nPerth"));
    wizard->goNext();
    // An ABN whose check digits fail is questioned; No keeps the page with the ABN to put right.
    wizard->abn()->setText(QStringLiteral("51824753557"));
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageCompanyMore));
    QCOMPARE(m_shell->prompter.questions.size(), 1);
    // The question text begins with AbnCheckProblem of the ABN written in groups of two, three,
    // three and three digits.
    QVERIFY(m_shell->prompter.questions.last().startsWith(AbnCheckProblem(QStringLiteral("51 824 753 557"))));
    QCOMPARE(wizard->focusWidget(), wizard->abn());
    wizard->abn()->setText(QStringLiteral("51824753556"));
    wizard->goNext();
    QCOMPARE(m_shell->prompter.questions.size(), 1);
    // A December year end in 2011 gives a financial year that starts on 1 January 2011.
    wizard->year()->setValue(2011);
    wizard->lastMonth()->setCurrentIndex(11); // December
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageSbe));
    wizard->sbe()->setChecked(true);
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageGeneralPool));
    QVERIFY(wizard->generalLifeLimit()->isVisibleTo(wizard.get()));
    wizard->generalLifeLimit()->setValue(30);
    for (int guard = 0; guard < 20 && wizard->page() != PageGroups; ++guard)
        wizard->goNext();
    wizard->allGroups()->click(); // untick all
    QCOMPARE(wizard->groups()->item(7)->checkState(), Qt::Unchecked);
    wizard->groups()->item(0)->setCheckState(Qt::Checked);
    QVERIFY(!wizard->allGroups()->isChecked());
    const QString kept = wizard->groups()->item(0)->text();
    // Two more Nexts reach the finish page; the path queued at the start answers the save dialog
    // on the way.
    wizard->goNext();
    wizard->goNext();
    QCOMPARE(wizard->page(), int(PageFinish));
    // Enter on the last page finishes (Setup is not the default).
    QVERIFY(wizard->finishButton()->isDefault());
    QVERIFY(!wizard->nextButton()->isDefault());
    QTest::keyClick(wizard.get(), Qt::Key_Return);
    QCOMPARE(wizard->result(), int(WelcomeCreate));
    auto file = wizard->takeCreatedFile();
    QVERIFY(file);
    QCOMPARE(file->path(), target + QStringLiteral(".DAT"));
    const SystemSettings s = file->settings();
    QCOMPARE(s.companyName, QStringLiteral("Acme"));
    QCOMPARE(s.address, QStringLiteral("1 Main St\r\nPerth"));
    QCOMPARE(s.abn, QStringLiteral("51 824 753 556"));
    QCOMPARE(s.currentYear, 2011);
    QCOMPARE(s.month, 12);
    QCOMPARE(s.finYearStart, Day::fromYmd(2011, 1, 1));
    QVERIFY(s.sts);
    QCOMPARE(s.generalPoolLimit, 30);
    QCOMPARE(s.longLifePoolLimit, 30);
    QCOMPARE(s.generalPoolRates[0], Money::fromUnits(15));
    // Only the one group left ticked is written to tblGroup, under the name the list showed.
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup")), 1);
    QCOMPARE(file->db().ScalarText(QStringLiteral("SELECT Group_Name FROM tblGroup")), kept);
}

FX_WIDGET_TEST_MAIN(tst_NewFileWizard)
#include "tst_newfilewizard.moc"
