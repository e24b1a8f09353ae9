/*
 * Drives EndOfYearWizard without its window. The tests check what leaving each page writes to the
 * database, the back stack, the page texts, the pooling question, and that Cancel or destruction
 * without Finish restores the file. Most tests share m_file, so each relies on its wizard going
 * out of scope without Finish, which cancelUndoesEdits shows leaves the file's dump unchanged.
 * Pages are reached with walkTo, which calls next until the wanted page. A ScriptedPrompter
 * records questions and messages and answers from a preset list. Tests that need another year or
 * business type build their own file in a temporary directory.
 */
#include "rolloverfixture.h"

using namespace fx;
using namespace fx::test;

// The "Start a New Year" wizard without its window: what leaving each page writes, the back
// stack, the pages' texts and questions, and Cancel undoing every edit.
class tst_EoyWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sbeChoiceMarksEveryAsset_data();
    void sbeChoiceMarksEveryAsset();
    void groupLivesReplacedOnceThenOnDemand();
    void backFromReadyPage();
    void cancelUndoesEdits();
    void poolingQuestion();
    void pageTexts();
    void poolFullTexts_data();
    void poolFullTexts();

private:
    std::unique_ptr<AssetFile> m_file; // 2000-01, a large business entering the SBE rules
    // Key of asset A2, whose tax life groupLivesReplacedOnceThenOnDemand reads before and after
    // the lives pages.
    std::int64_t m_rateAsset = 0;
    QTemporaryDir m_dir;
};

namespace {

// Each asset as "ID=Asset_Acquisition_Acc_Seq", ordered by ID, e.g. "A1=11 A2=11" after the SBE
// choice.
QString marks(Database &db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT Asset_ID, Asset_Acquisition_Acc_Seq FROM tblAsset ORDER BY Asset_ID"));
    while (s.next())
        out << s.toText(0) + u'=' + QString::number(s.toInt(1));
    return out.join(u' ');
}

double taxLife(Database &db, std::int64_t asset)
{
    return db.ScalarText(QStringLiteral("SELECT Asset_Tax_Depreciation_Life FROM tblAsset WHERE Asset_Seq = ?"),
                         {static_cast<long long>(asset)})
        .toDouble();
}

// Stopping at the ready page ends the walk when the target is not on the route, and the comparison
// then reports the page actually reached.
void walkTo(EndOfYearWizard &w, int page)
{
    while (w.page() != page && w.page() != EoyPageReady)
        w.next();
    QCOMPARE(w.page(), page);
}

} // namespace

void tst_EoyWizard::initTestCase()
{
    // A 2001 June year-end file with two assets dated 1 July 2000; A2's entry sets a tax life of
    // 7, which the lives test sees before any group values are applied.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(2001, 6, false, true));
    QVERIFY(m_file);
    QVERIFY(EnterAsset(*m_file, {"A1", "Plant and Equipment", ymd(2000, 7, 1), "1000", 0, true, -1, 0, -1, "FRE"}) > 0);
    m_rateAsset = EnterAsset(*m_file, {"A2", "Office Equipment", ymd(2000, 7, 1), "2000", 0, true, -1, 7, -1, "FRE"});
    QVERIFY(m_rateAsset > 0);
    // Asset_Use_Rate is set directly after entry, so A2 is the one rate asset in the file.
    m_file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Use_Rate = 1 WHERE Asset_Seq = ?"),
                      {static_cast<long long>(m_rateAsset)});
}

void tst_EoyWizard::sbeChoiceMarksEveryAsset_data()
{
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<QString>("marks");
    QTest::newRow("SBE chosen") << true << "A1=11 A2=11";
    QTest::newRow("non-SBE chosen") << false << "A1=0 A2=0";
}

// Leaving the entering-SBE page writes the choice to every asset, and the next page follows it:
// the general pool for SBE, the low-value pool otherwise.
void tst_EoyWizard::sbeChoiceMarksEveryAsset()
{
    QFETCH(bool, sbe);
    QFETCH(QString, marks);
    ScriptedPrompter prompter;
    EndOfYearWizard w(*m_file, prompter);
    walkTo(w, EoyPageEnteringSbe);
    w.choices.sbe = sbe;
    w.next();
    QCOMPARE(w.page(), sbe ? int(EoyPageGeneralPool) : int(EoyPageLowValuePool));
    QCOMPARE(::marks(m_file->db()), marks);
}

// Group lives are copied onto assets only the first time the group-lives page is left. A2's 7
// becomes Office Equipment's 5, a user edit to 6 survives going back and forward again, and
// replaceWithGroupValues restores 5 on request.
void tst_EoyWizard::groupLivesReplacedOnceThenOnDemand()
{
    ScriptedPrompter prompter;
    EndOfYearWizard w(*m_file, prompter);
    walkTo(w, EoyPageEnteringSbe);
    w.choices.sbe = true;
    walkTo(w, EoyPageGroupLives);
    QCOMPARE(taxLife(m_file->db(), m_rateAsset), 7.0);
    w.next();
    QCOMPARE(w.page(), int(EoyPageAssetLives));
    QCOMPARE(taxLife(m_file->db(), m_rateAsset), 5.0); // Office Equipment's tax life
    LifeEdit edit = *LoadAssetLives(m_file->db(), m_rateAsset);
    edit.taxLife = 6;
    w.saveAssetLives(edit);
    w.back();
    QCOMPARE(w.page(), int(EoyPageGroupLives));
    w.next();
    QCOMPARE(taxLife(m_file->db(), m_rateAsset), 6.0);
    w.replaceWithGroupValues();
    QCOMPARE(taxLife(m_file->db(), m_rateAsset), 5.0);
    // A buildings group is not edited here.
    for (const EoyGroupRow &g : w.groupRows()) {
        if (g.groupType == GroupBuildings)
            QVERIFY(!w.canEditGroupLives(g));
    }
    // Over the whole walk the prompter shows exactly one message, the buildings one.
    QCOMPARE(prompter.messages, QStringList{kBuildingsOutOfScopeMessage});
}

// A fresh wizard has nothing to go back to. On the ready page only Finish is enabled; back returns
// to the last page on the back stack and re-enables Next.
void tst_EoyWizard::backFromReadyPage()
{
    ScriptedPrompter prompter;
    EndOfYearWizard w(*m_file, prompter);
    QVERIFY(!w.canGoBack());
    walkTo(w, EoyPageReady);
    QVERIFY(w.finishEnabled());
    QVERIFY(!w.nextEnabled());
    const int before = w.backStack().last();
    w.back();
    QCOMPARE(w.page(), before);
    QVERIFY(!w.finishEnabled());
    QVERIFY(w.nextEnabled());
}

// DumpFile snapshots the whole database. The first block checks that saveGroupLives really changes
// it before cancel restores it exactly. The second leaves the wizard by destruction after the SBE
// choice, which writes marks to every asset.
void tst_EoyWizard::cancelUndoesEdits()
{
    Database &db = m_file->db();
    const QString before = DumpFile(db);
    {
        ScriptedPrompter prompter;
        EndOfYearWizard w(*m_file, prompter);
        walkTo(w, EoyPageEnteringSbe);
        w.choices.sbe = true;
        walkTo(w, EoyPageAssetLives);
        const std::int64_t group = GroupKey(db, QStringLiteral("Plant and Equipment"));
        LifeEdit edit = *LoadGroupLives(db, group);
        edit.taxLife = 12;
        w.saveGroupLives(edit);
        QVERIFY(DumpFile(db) != before);
        w.cancel();
    }
    QCOMPARE(DumpFile(db), before);
    {
        // Closing the wizard without Finish undoes its edits too.
        ScriptedPrompter prompter;
        EndOfYearWizard w(*m_file, prompter);
        walkTo(w, EoyPageEnteringSbe);
        w.choices.sbe = true;
        w.next();
    }
    QCOMPARE(DumpFile(db), before);
}

// A 2016 non-SBE file starts without pooling. Scripted answers No then Yes: the first
// setPooling(true) asks and stays off, and the second asks again and turns it on. Turning pooling
// off asks nothing, so two questions remain. Each return matches the pooling state after the call:
// false, true, false.
void tst_EoyWizard::poolingQuestion()
{
    QTemporaryDir dir;
    auto f = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
    QVERIFY(f);
    ScriptedPrompter prompter;
    prompter.answers = {Answer::No, Answer::Yes};
    EndOfYearWizard w(*f, prompter);
    QVERIFY(!w.poolingAtOpening());
    walkTo(w, EoyPageLowValuePool);
    QVERIFY(!w.setPooling(true));
    QVERIFY(w.setPooling(true));
    QCOMPARE(prompter.questions, QStringList({LowValuePoolingQuestion(), LowValuePoolingQuestion()}));
    QVERIFY(!w.setPooling(false));
    QCOMPARE(prompter.questions.size(), 2);
}

// The 2012 SBE file hides the general pool limit and holds it at 999. The 2005 non-SBE file shows
// it. There, choosing SBE and setting the limit to 30 on the following page makes the long-life
// page's text show 30.
void tst_EoyWizard::pageTexts()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    auto sbe = MakeCompanyFile(dir.path(), CompanyOptions(2012, 6, true, false), QStringLiteral("a.dat"));
    auto nonSbe = MakeCompanyFile(dir.path(), CompanyOptions(2005, 6, false, false), QStringLiteral("b.dat"));
    QVERIFY(sbe && nonSbe);
    {
        // The first year of the 2012 reform: every new asset goes to the general pool.
        EndOfYearWizard w(*sbe, prompter);
        QCOMPARE(w.businessTypeText(), QStringLiteral("Small Business Entity (SBE) Taxpayer."));
        QCOMPARE(w.businessTypeOptionText(),
                 QStringLiteral("You have an option to continue operating as a Small Business Entity (SBE) Taxpayer or change "
                                "to a Non Small Business Entity (Non SBE) Taxpayer."));
        QVERIFY(!w.generalPoolLimitShown());
        QCOMPARE(w.choices.generalPoolLimit, 999);
        QCOMPARE(w.generalPoolText(), QStringLiteral("All new assets will automatically enter into General SBE Pool."));
        // Closing year is the file's year; the new year is one more, 2012 to 2013.
        QCOMPARE(w.closingYear(), 2012);
        QCOMPARE(w.newYear(), 2013);
    }
    EndOfYearWizard w(*nonSbe, prompter);
    QCOMPARE(w.businessTypeText(), QStringLiteral("Non Small Business Entity (Non SBE) Taxpayer."));
    QVERIFY(w.generalPoolLimitShown());
    QCOMPARE(w.generalPoolText(), QStringLiteral("All new assets with effective life shorter than defined below will "
                                                 "automatically enter into General SBE Pool."));
    walkTo(w, EoyPageSbeTypeChange);
    w.choices.sbe = true;
    w.next();
    w.choices.generalPoolLimit = 30;
    w.next();
    QCOMPARE(w.page(), int(EoyPageLongLifePool));
    QCOMPARE(w.longLifeLimitText(), QStringLiteral("30"));
}

// The general pool's full-depreciation box names the threshold the rollover writes the pool
// off below: the full-depreciation limit of the closing year's last day. The long-life box
// keeps its fixed 1,000.
void tst_EoyWizard::poolFullTexts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<QString>("general");

    // 30 June 2025: 20,000.
    QTest::newRow("2024-25") << 2025 << true << "Fully depreciate pool when balance falls below $20,000.00";
    // 30 June 2013: 6,500.
    QTest::newRow("2012-13") << 2013 << true << "Fully depreciate pool when balance falls below $6,500.00";
    // 30 June 2012: 1,000.
    QTest::newRow("2011-12") << 2012 << true << "Fully depreciate pool when balance falls below $1,000.00";
    // 30 June 2022: no limit, the whole balance is written off.
    QTest::newRow("2021-22") << 2022 << true << "Fully depreciate pool whatever its balance";
    // A company that is not an SBE: 300.
    QTest::newRow("2015-16, not SBE") << 2016 << false << "Fully depreciate pool when balance falls below $300.00";
}

// A fresh file per row, so only the year and the SBE option decide the threshold text. The
// long-life text is a static call and is written without a thousands separator ("$1000.00"),
// unlike the general pool's "$20,000.00".
void tst_EoyWizard::poolFullTexts()
{
    QFETCH(int, year);
    QFETCH(bool, sbe);
    QTemporaryDir dir;
    auto file = MakeCompanyFile(dir.path(), CompanyOptions(year, 6, sbe, false));
    QVERIFY(file);
    ScriptedPrompter prompter;
    EndOfYearWizard w(*file, prompter);
    // QTEST compares against the row's "general" column, fetched by name.
    QTEST(w.generalPoolFullText(), "general");
    QCOMPARE(EndOfYearWizard::longLifePoolFullText(), QStringLiteral("Fully depreciate pool when balance falls below $1000.00"));
}

FX_TEST_MAIN(tst_EoyWizard)
#include "tst_eoywizard.moc"
