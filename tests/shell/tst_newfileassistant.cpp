// The new company file assistant without its window: page routes, checks, the visited-page
// stack, and the file it makes.
#include "testsupport.h"

#include "shell/newfileassistant.h"
#include "store/database.h"

#include <QFile>

using namespace fx;
using namespace fx::test;

namespace {

// The answers walk() types in, one per branch point. The defaults are country index 0, year 2016,
// last month 6, a large business and non-SBE. In routes_data, indices 2 and 3 are the rows called
// abroad, and they skip every page from 4 to 9.
struct Answers
{
    int country = 0;
    int year = 2016;
    int month = 6;
    bool large = true;
    bool sbe = false;
};

// Walks forward from the welcome page to the last page with the answers; the pages visited.
QList<int> walk(NewFileAssistant &a, const Answers &x)
{
    // Answers that do not belong to one page are set before the first step. yearEntry is the raw
    // typed year, so 16 and 2016 must give the same route.
    a.options.countryIndex = x.country;
    a.options.companyName = QStringLiteral("Acme");
    a.yearEntry = x.year;
    a.options.lastMonth = x.month;
    // The starting page goes in first, so the list holds every page seen, from the welcome page to
    // the finish page.
    QList<int> pages{a.page()};
    // The guard ends a walk that never reaches PageFinish after 20 steps. walk then returns the
    // pages seen so far, and the route comparison fails instead of the test hanging.
    for (int guard = 0; guard < 20 && a.page() != PageFinish; ++guard) {
        // Page answers are set only while their page is current, just before Next leaves it.
        if (a.page() == PageBusinessSize)
            a.options.largeBusiness = x.large;
        if (a.page() == PageSbe)
            a.options.sbe = x.sbe;
        // The save page will not move on without a chosen path. stackAndButtons shows Next there
        // staying put without a message.
        if (a.page() == PageSave)
            a.chosenPath = QStringLiteral("/tmp/acme.DAT");
        // Next returns a FieldProblem that is true when the page refused to move. The walk stops,
        // and the page is not recorded a second time.
        if (a.Next())
            break;
        pages << a.page();
    }
    return pages;
}

// Joins page numbers with single spaces so a route can be compared with the strings in
// routes_data; for example {0, 1, 2} gives "0 1 2".
QString pageList(const QList<int> &pages)
{
    QStringList out;
    for (int p : pages)
        out << QString::number(p);
    return out.join(u' ');
}

} // namespace

class tst_NewFileAssistant : public QObject
{
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void abroadIsLargeNonSbeWithoutPooling();
    void pageChecks_data();
    void pageChecks();
    void years_data();
    void years();
    void generalPoolLimit();
    void stackAndButtons();
    void defaultsAndNames();
    void groupsDroppedWithTheirLinks();
    void targetKeptWhenInUse();
};

// Each row is one set of answers and the exact page sequence. Comparing the rows shows the
// branches. With SBE, 2011 visits 8 where 2016 does not. Non-SBE visits 6 in place of 7. Rows for
// 2002 and earlier visit 4 and not 5. Row 2000 and the small business also drop 6. Row 1999 (month
// 3) drops 4 as well. Row 1997 also loses 9. The abroad row goes from 3 straight to 11.
void tst_NewFileAssistant::routes_data()
{
    QTest::addColumn<int>("country");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<QString>("pages");
    QTest::newRow("SBE before the 2012 reform") << 0 << 2011 << 6 << true << true << "0 1 2 3 5 7 8 9 11 12 13";
    QTest::newRow("SBE after the reform") << 0 << 2016 << 6 << true << true << "0 1 2 3 5 7 9 11 12 13";
    QTest::newRow("non-SBE") << 0 << 2016 << 6 << true << false << "0 1 2 3 5 6 9 11 12 13";
    // The typed year is normalised before routing; years() shows 16 becoming 2016.
    QTest::newRow("typed 16 is 2016") << 0 << 16 << 6 << true << false << "0 1 2 3 5 6 9 11 12 13";
    QTest::newRow("business size, large, pool years") << 0 << 2002 << 5 << true << false << "0 1 2 3 4 6 9 11 12 13";
    QTest::newRow("business size, large, before pools") << 0 << 2000 << 6 << true << false << "0 1 2 3 4 9 11 12 13";
    QTest::newRow("business size, small") << 0 << 2002 << 5 << false << false << "0 1 2 3 4 9 11 12 13";
    QTest::newRow("software pool only") << 0 << 1999 << 3 << true << false << "0 1 2 3 9 11 12 13";
    QTest::newRow("before every pool") << 0 << 1997 << 6 << true << false << "0 1 2 3 11 12 13";
    QTest::newRow("abroad") << 3 << 2016 << 6 << true << true << "0 1 2 3 11 12 13";
}

void tst_NewFileAssistant::routes()
{
    QFETCH(int, country);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, large);
    QFETCH(bool, sbe);
    // A fixed date stands for today, so the default year and the routes do not depend on the
    // clock.
    NewFileAssistant a(QDate(2016, 3, 1));
    const QList<int> forward = walk(a, {country, year, month, large, sbe});
    QTEST(pageList(forward), "pages");

    // Back retraces the visited pages from the save page to the first one.
    NewFileAssistant b(QDate(2016, 3, 1));
    b.options.countryIndex = country;
    b.options.companyName = QStringLiteral("Acme");
    b.yearEntry = year;
    b.options.lastMonth = month;
    // b sets sbe up front and stops at PageSave without choosing a path, because Back is traced
    // from the save page.
    b.options.sbe = sbe;
    for (int guard = 0; guard < 20 && b.page() != PageSave; ++guard) {
        if (b.page() == PageBusinessSize)
            b.options.largeBusiness = large;
        // Every step on the way to the save page must pass its checks.
        QVERIFY(!b.Next());
    }
    QList<int> back{b.page()};
    while (b.canGoBack()) {
        b.Back();
        // Prepending turns the backward trace into forward order.
        back.prepend(b.page());
    }
    QCOMPARE(b.page(), int(PageWelcome));
    // The forward route without its last entry, PageFinish, must equal the backward trace. So Back
    // visits exactly the pages Next pushed, and the save page is the last-but-one page of every
    // route. For the "SBE after the reform" row, back must read "0 1 2 3 5 7 9 11 12".
    QCOMPARE(back, forward.mid(0, forward.size() - 1));
}

void tst_NewFileAssistant::abroadIsLargeNonSbeWithoutPooling()
{
    NewFileAssistant a(QDate(2016, 3, 1));
    a.options.sbe = true;
    a.options.largeBusiness = false;
    a.options.pooling = true;
    // The walk answers small and SBE, but the abroad route never reaches those pages. The results
    // are still forced to large, non-SBE and no pooling, whatever options held before.
    walk(a, {2, 2016, 6, false, true});
    // The checks are made on finalOptions(), the set the company file is made from.
    const NewCompanyOptions o = a.finalOptions();
    QVERIFY(o.largeBusiness);
    QVERIFY(!o.sbe);
    QVERIFY(!o.pooling);
    QCOMPARE(o.countryIndex, 2);
}

// Each row names a page, the field set on it, the value typed and the exact message. An empty
// message means the page must accept the value and move on.
void tst_NewFileAssistant::pageChecks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name") << int(PageCompany) << "companyName" << "   " << "Please enter your Company Name.";
    // A partly typed ABN is refused. One laid out in full passes, and one of spaces only counts as
    // no ABN and passes too.
    QTest::newRow("short ABN") << int(PageCompanyMore) << "abn" << "12 345 678" << "The ABN entered is incomplete.";
    QTest::newRow("short ACN") << int(PageCompanyMore) << "acn" << "123 456" << "The ACN entered is incomplete.";
    QTest::newRow("short TFN") << int(PageCompanyMore) << "tfn" << "1" << "The TFN entered is incomplete.";
    QTest::newRow("full ABN") << int(PageCompanyMore) << "abn" << "12 345 678 901" << "";
    QTest::newRow("no ABN") << int(PageCompanyMore) << "abn" << "  " << "";
    // Year 0 and year 150 are both refused with the same message; years() shows 150 normalising to
    // nothing.
    QTest::newRow("year 0") << int(PageAccountingPeriod) << "year" << "0" << "Please enter Current Financial Year.";
    QTest::newRow("year 150") << int(PageAccountingPeriod) << "year" << "150" << "Please enter Current Financial Year.";
    // With pooling on, a limit of 0 is refused and a limit of 1 is enough.
    QTest::newRow("pooling without limit") << int(PageLowValuePool) << "poolingLimit" << "0"
                                           << "Please enter an upper limit for low-value assets.";
    QTest::newRow("pooling with limit") << int(PageLowValuePool) << "poolingLimit" << "1" << "";
}

void tst_NewFileAssistant::pageChecks()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    NewFileAssistant a(QDate(2016, 3, 1));
    // A name is set so the company page passes on the way. sbe is set false so the walk takes the
    // non-SBE route.
    a.options.companyName = QStringLiteral("Acme");
    a.options.sbe = false;
    // The walk steps forward with passing defaults until it reaches the page under test. If it
    // never gets there, the comparison that follows fails.
    for (int guard = 0; guard < 10 && a.page() != page; ++guard)
        QVERIFY(!a.Next());
    QCOMPARE(a.page(), page);
    // The field string picks the member to set. It is also compared with p.field, so the names in
    // the data must match the ones the assistant reports.
    if (field == u"companyName")
        a.options.companyName = value;
    else if (field == u"abn")
        a.options.abn = value;
    else if (field == u"acn")
        a.options.acn = value;
    else if (field == u"tfn")
        a.options.tfn = value;
    else if (field == u"year")
        a.yearEntry = value.toInt();
    else if (field == u"poolingLimit") {
        // Pooling is switched on so that the limit is checked at all.
        a.options.pooling = true;
        a.options.poolingLimit = Money::fromUnits(value.toInt());
    }
    const FieldProblem p = a.Next();
    QCOMPARE(p.message, message);
    // An accepted value leaves the page. A refused one keeps the page and names the field.
    if (message.isEmpty()) {
        QVERIFY(a.page() != page);
    } else {
        QCOMPARE(p.field, field);
        QCOMPARE(a.page(), page);
    }
}

// The rows show two-digit entries pivoting between 29 and 30: 0–29 land in the 2000s and 30–99 in
// the 1900s. Values from 100 to 1899 and negatives are refused, and 1900 is kept as typed.
void tst_NewFileAssistant::years_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("year"); // 0: refused
    QTest::newRow("16") << 16 << 2016;
    QTest::newRow("29") << 29 << 2029;
    QTest::newRow("30") << 30 << 1930;
    QTest::newRow("95") << 95 << 1995;
    QTest::newRow("150") << 150 << 0;
    QTest::newRow("1899") << 1899 << 0;
    QTest::newRow("1900") << 1900 << 1900;
    QTest::newRow("-1") << -1 << 0;
}

void tst_NewFileAssistant::years()
{
    QFETCH(int, typed);
    QFETCH(int, year);
    // value_or(0) turns a refused entry, an empty optional, into the 0 the data uses for refusal.
    QCOMPARE(NormaliseFinancialYear(typed).value_or(0), year);
}

void tst_NewFileAssistant::generalPoolLimit()
{
    NewFileAssistant a(QDate(2016, 3, 1));
    walk(a, {0, 2011, 6, true, true});
    // In 2011 with SBE the general pool limit is shown and keeps 25. In 2016 it is hidden, the
    // limit holds 999 and the text starts with the rates sentence.
    QVERIFY(a.generalPoolLimitShown());
    QCOMPARE(a.options.generalPoolLifeLimit, 25);
    NewFileAssistant b(QDate(2016, 3, 1));
    walk(b, {0, 2016, 6, true, true});
    QVERIFY(!b.generalPoolLimitShown());
    QCOMPARE(b.options.generalPoolLifeLimit, 999);
    QVERIFY(b.generalPoolText().startsWith(QStringLiteral("Fixarium uses the rates defined below")));
}

void tst_NewFileAssistant::stackAndButtons()
{
    NewFileAssistant a(QDate(2016, 3, 1));
    // The welcome page cannot go back. The next caption carries a Qt '&' mnemonic.
    QVERIFY(!a.canGoBack());
    QCOMPARE(a.nextCaption(), QStringLiteral("Ne&xt >"));
    a.options.companyName = QStringLiteral("Acme");
    // Next is pressed with defaults only until the save page; each default page is expected to
    // pass.
    for (int guard = 0; guard < 20 && a.page() != PageSave; ++guard)
        a.Next();
    QCOMPARE(a.page(), PageSave);
    QVERIFY(!a.Next()); // no file chosen: the page stays, without a message
    QCOMPARE(a.page(), PageSave);
    a.Back();
    // Back from the save page lands on PageGroups, so with default answers the groups page comes
    // just before saving.
    QCOMPARE(a.page(), PageGroups);
    a.Next();
    a.chosenPath = QStringLiteral("/tmp/x.DAT");
    // With a path chosen, the second Next leaves the save page for the finish page.
    a.Next();
    QCOMPARE(a.page(), PageFinish);
    QVERIFY(a.finishEnabled());
    // Once on the finish page there is no way back, and the next button's caption becomes
    // "&Setup".
    QVERIFY(!a.canGoBack());
    QCOMPARE(a.nextCaption(), QStringLiteral("&Setup"));
}

void tst_NewFileAssistant::defaultsAndNames()
{
    NewFileAssistant before(QDate(2016, 6, 30));
    // The default year turns over between 30 June and 1 July: 30 June 2016 gives 2016 and 1 July
    // 2016 gives 2017.
    QCOMPARE(before.options.year, 2016);
    NewFileAssistant after(QDate(2016, 7, 1));
    QCOMPARE(after.options.year, 2017);
    QCOMPARE(after.options.lastMonth, 6);
    QVERIFY(after.options.largeBusiness);
    QVERIFY(!after.options.sbe);
    // The ampersand, parentheses, full stops and slash are dropped but spaces are kept. So "Smith
    // & Sons" leaves a double space.
    QCOMPARE(DefaultDataFileName(QStringLiteral("Smith & Sons (Qld) Pty. Ltd/2")), QStringLiteral("Smith  Sons Qld Pty Ltd2"));
    // Digits are poured into the mask's groups, and a short entry fills only as far as it goes:
    // five digits give "123 45".
    QCOMPARE(ApplyDigitMask(kAbnMask, QStringLiteral("12345678901")), QStringLiteral("12 345 678 901"));
    QCOMPARE(ApplyDigitMask(kAcnMask, QStringLiteral("12345")), QStringLiteral("123 45"));
    // A false result means no problem: a masked ABN and ACN with an empty TFN are accepted.
    QVERIFY(!CheckTaxNumbers(QStringLiteral("12 345 678 901"), QStringLiteral("123 456 789"), QString()));
    QVERIFY(CheckTaxNumbers(QStringLiteral("12345678901"), QString(), QString())); // not laid out as the mask
    // The ABN check digits: a whole ABN that fails them is said to be wrong; the incomplete and
    // the empty are left to the other checks.
    QVERIFY(AbnCheckProblem(QStringLiteral("51 824 753 556")).isEmpty());
    QVERIFY(AbnCheckProblem(QStringLiteral("53 004 085 616")).isEmpty());
    QVERIFY(AbnCheckProblem(QStringLiteral("51 824 753 565")).contains(u"fails the ABN check"));
    // The message quotes the ABN in its masked form.
    QVERIFY(AbnCheckProblem(QStringLiteral("12 345 678 901")).startsWith(u"The ABN 12 345 678 901 fails"));
    QVERIFY(AbnCheckProblem(QStringLiteral("51 824")).isEmpty());
    QVERIFY(AbnCheckProblem(QString()).isEmpty());
}

void tst_NewFileAssistant::groupsDroppedWithTheirLinks()
{
    // The template's working copy is opened in a temporary folder. Its eight groups are all
    // unchecked before the walk.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString error;
    auto working = OpenTemplateWorkingCopy(dir.filePath(QStringLiteral("work")), prompter, &error);
    QVERIFY2(working, qPrintable(error));
    NewFileAssistant a(QDate(2016, 3, 1));
    a.groups = LoadTemplateGroups(working->db());
    QCOMPARE(a.groups.size(), 8);
    for (TemplateGroup &g : a.groups)
        g.keep = false;
    walk(a, {0, 2016, 6, true, true});
    const QString target = dir.filePath(QStringLiteral("Acme.DAT"));
    // working is moved into the call and is not touched again.
    auto file = SaveNewCompanyFile(std::move(working), target, a.finalOptions(), prompter, &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup")), 0);
    // Only links that point to a group (sequence above 0) are counted, and none may remain once
    // all groups are dropped.
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq > 0")), 0);
    QCOMPARE(file->settings().companyName, QStringLiteral("Acme"));
    QVERIFY(file->settings().sts);
    // No .partial file is left beside the target after a successful save.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Acme.DAT.partial"))));
}

void tst_NewFileAssistant::targetKeptWhenInUse()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString error;
    // A company file that is held open makes its path count as in use.
    auto other = MakeCompanyFile(dir.path(), CompanyOptions(2016), QStringLiteral("Busy.DAT"));
    QVERIFY(other);
    QVERIFY(IsFileInUse(other->path()));
    auto working = OpenTemplateWorkingCopy(dir.filePath(QStringLiteral("work")), prompter, &error);
    NewFileAssistant a(QDate(2016, 3, 1));
    walk(a, {0, 2016, 6, true, false});
    // Saving over the in-use file fails and fills error. The other file's company name is left as
    // it was.
    QVERIFY(!SaveNewCompanyFile(std::move(working), other->path(), a.finalOptions(), prompter, &error));
    QVERIFY(error.contains(QStringLiteral("open in another program")));
    QCOMPARE(other->settings().companyName, QStringLiteral("Test Company Pty Ltd"));
    // Releasing the open file clears the in-use state for its path.
    other.reset();
    QVERIFY(!IsFileInUse(dir.filePath(QStringLiteral("Busy.DAT"))));
}

FX_TEST_MAIN(tst_NewFileAssistant)
#include "tst_newfileassistant.moc"
