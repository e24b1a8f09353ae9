/*
 * Exercises the per-asset schedules: TLifeList entries seeded from an acquisition date, changed at
 * most once per financial year and saved with history lines; the EffectiveLifeChanges dialog rules
 * and the end-of-year life checks; and TPrivateUseList loading, saving and the private-use
 * adjustment, including pooled assets. Most slots work only in memory, with kFys as the current
 * year's first day. Each slot that touches storage builds its own company file in a temporary
 * directory, so no rows are shared between slots. ScriptedPrompter captures the messages shown,
 * and the tests compare them with the exported message constants.
 */
#include "testsupport.h"

#include "domain/lifeedits.h"
#include "domain/lifelist.h"
#include "domain/privateuselist.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;

namespace {

Day D(const QString &text)
{
    // Empty text gives the null Day, so data rows can leave a date out; any other text must parse,
    // because the optional is dereferenced unchecked.
    return text.isEmpty() ? Day() : *Day::parse(text);
}

Money M(const QString &text)
{
    return *Money::parse(text);
}

// Percentages are compared as the raw scaled value of the Money parsed from the same text, so
// "20.1" matches however it reached the list.
Scaled PU(const QString &percent)
{
    return M(percent).raw();
}

// First day of the current financial year in every slot; entries dated before it belong to earlier
// years.
const Day kFys = Day::fromYmd(2011, 7, 1);

// Builds a single-entry list for asset 5, as if newly acquired, with the rate from the
// diminishing-value formula for the life; the book side is the default.
TLifeList seeded(const QString &acquired, double life, int side = SideBook)
{
    TLifeList list;
    list.side = side;
    list.assetSeq = 5;
    list.SeedLifeList(RateFromEffectiveLife(MethodDiminishingValue, life, D(acquired)), life, D(acquired));
    return list;
}

// Returns the asset's history rows ordered by History_Seq as "date transaction description", so
// saveLifeList can check both which lines exist and in what order they were written.
QStringList historyLines(Database &db, std::int64_t asset)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral(
        "SELECT History_Date, History_Transaction_Seq, History_Description FROM tblHistory WHERE History_Asset_Seq = ? "
        "ORDER BY History_Seq"));
    s.bindAll({static_cast<long long>(asset)});
    while (s.next())
        out << QStringLiteral("%1 %2 %3").arg(s.toDay(0).toString()).arg(s.toInt(1)).arg(s.toText(2));
    return out;
}

} // namespace

class tst_Schedules : public QObject
{
    Q_OBJECT

private slots:
    void seedAndEndDates_data();
    void seedAndEndDates();
    void changeLifeOncePerYear();
    void deleteLastLife_data();
    void deleteLastLife();
    void saveLifeList();
    void lifeChangesDialogRules();
    void endOfYearLives_data();
    void endOfYearLives();
    void endOfYearLivesStore();
    void privateUseLoadSave();
    void yearsSincePooled_data();
    void yearsSincePooled();
    void privateUseAdjustment_data();
    void privateUseAdjustment();
    void pooledNotionalValue();
};

void tst_Schedules::seedAndEndDates_data()
{
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<double>("life");
    QTest::addColumn<QString>("seedTo");
    QTest::addColumn<QString>("changeEnd");
    QTest::newRow("whole years") << "15/03/2009" << 5.0 << "15/03/2014" << "15/03/2014";
    QTest::newRow("half year") << "15/03/2009" << 4.5 << "15/09/2013" << "15/09/2013";
    // The change adds leftover days: 4.3 years = 4 years, 3 months and 18 days.
    QTest::newRow("fraction with days") << "15/03/2009" << 4.3 << "15/07/2013" << "03/07/2013";
    // Seeding rounds to whole months, so 2.99 years is 3 years, not 2 years and 0 months.
    QTest::newRow("almost three years") << "31/01/2009" << 2.99 << "31/01/2012" << "26/01/2012";
    // Adding one year to 29 February lands on a day that does not exist, so both dates fall back
    // to 28 February.
    QTest::newRow("29 February") << "29/02/2008" << 1.0 << "28/02/2009" << "28/02/2009";
}

void tst_Schedules::seedAndEndDates()
{
    QFETCH(QString, acquired);
    QFETCH(double, life);
    QFETCH(QString, seedTo);
    QFETCH(QString, changeEnd);
    // Seeding gives one entry whose From and Effective are both the acquisition date; only To
    // depends on the life.
    const TLifeList list = seeded(acquired, life);
    QCOMPARE(list.entries.size(), size_t(1));
    QCOMPARE(list.entries[0].From, D(acquired));
    QCOMPARE(list.entries[0].Effective, D(acquired));
    QCOMPARE(list.entries[0].To.toString(), seedTo);
    QCOMPARE(LifeChangeEndDate(D(acquired), life).toString(), changeEnd);
}

void tst_Schedules::changeLifeOncePerYear()
{
    TLifeList list = seeded("15/03/2009", 5);
    // Cleared first, so the check below shows that ChangeLife itself sets the flag.
    list.changed = false;
    QVERIFY(list.ChangeLife(25, 8, kFys));
    QCOMPARE(list.entries.size(), size_t(2));
    // The new entry keeps the acquisition date as From, takes effect from the year's first day and
    // ends eight years after acquisition: 15/03/2009 plus 8 years is 15/03/2017.
    QCOMPARE(list.entries[1].From, D("15/03/2009"));
    QCOMPARE(list.entries[1].Effective, kFys);
    QCOMPARE(list.entries[1].To, D("15/03/2017"));
    QVERIFY(list.changed);
    // A second change in the same year overwrites the first.
    QVERIFY(list.ChangeLife(22.22, 9, kFys));
    QCOMPARE(list.entries.size(), size_t(2));
    QCOMPARE(list.LastLifeYears(), 9.0);
    QCOMPARE(list.LastLifeRate(), 22.22);
    QCOMPARE(list.LastLifeEffective(), kFys);
    QCOMPARE(list.FirstLifeFrom(), D("15/03/2009"));
    // The next year appends again.
    QVERIFY(list.ChangeLife(20, 10, Day::fromYmd(2012, 7, 1)));
    QCOMPARE(list.entries.size(), size_t(3));
    const QList<QStringList> rows = list.ShowLifeList();
    QCOMPARE(rows.size(), 3);
    // Each row holds the life to two decimals, From, To and Effective; row 1 is the overwritten
    // 9-year entry, ending 15/03/2018.
    QCOMPARE(rows[1], (QStringList{"9.00", "15/03/2009", "15/03/2018", "01/07/2011"}));
    // Nothing to change without the acquisition entry.
    TLifeList empty;
    QVERIFY(!empty.ChangeLife(20, 10, kFys));
    QVERIFY(empty.entries.empty());
    // An empty list reports a zero life and a null effective date instead of failing.
    QCOMPARE(empty.LastLifeYears(), 0.0);
    QCOMPARE(empty.LastLifeEffective(), Day());
}

void tst_Schedules::deleteLastLife_data()
{
    QTest::addColumn<QString>("lastEffective"); // empty: only the acquisition entry
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("message");
    // Only an entry added this year may be deleted. The acquisition entry, or a change dated in an
    // earlier year, stays in the list, and the refusal shows one message.
    QTest::newRow("only entry") << "" << false << kLifeDeleteCurrentMessage;
    QTest::newRow("earlier year") << "01/07/2010" << false << kLifeDeleteEarlierMessage;
    QTest::newRow("current year") << "01/07/2011" << true << "";
}

void tst_Schedules::deleteLastLife()
{
    QFETCH(QString, lastEffective);
    QFETCH(bool, deleted);
    QFETCH(QString, message);
    TLifeList list = seeded("15/03/2009", 5);
    // A change dated in an earlier year adds an entry that belongs to that year, not to the
    // current one.
    if (!lastEffective.isEmpty())
        list.ChangeLife(25, 8, D(lastEffective));
    const size_t before = list.entries.size();
    list.changed = false;
    // The prompter records every message it is shown, so the expected list is empty when the
    // delete goes through.
    ScriptedPrompter prompter;
    QCOMPARE(list.DeleteLastLife(kFys, prompter), deleted);
    QCOMPARE(list.entries.size(), deleted ? before - 1 : before);
    QCOMPARE(list.changed, deleted);
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void tst_Schedules::saveLifeList()
{
    QTemporaryDir dir;
    auto file = test::MakeCompanyFile(dir.path());
    QVERIFY(file);
    Database &db = file->db();

    // Book and tax lists of the same asset share tblLife and the history table, so each save must
    // leave the other side's rows alone.
    TLifeList book = seeded("15/03/2009", 5, SideBook);
    TLifeList tax = seeded("15/03/2009", 5, SideTax);
    book.ChangeLife(26.67, 7.5, kFys);
    tax.ChangeLife(25, 8, kFys);
    book.SaveLifeList(db, kFys);
    tax.SaveLifeList(db, kFys);
    QVERIFY(!book.changed);
    QCOMPARE(historyLines(db, 5), (QStringList{"01/07/2011 -1 Change in Effective Life for book to 7.50 years",
                                               "01/07/2011 -1 Change in Effective Life for tax to 8.00 years"}));

    // A later book change replaces the book line only; the tax line stays.
    book.ChangeLife(33.33, 6, kFys);
    // Saving again deletes and rewrites the book line, so it now comes after the tax line.
    book.SaveLifeList(db, kFys);
    QCOMPARE(historyLines(db, 5), (QStringList{"01/07/2011 -1 Change in Effective Life for tax to 8.00 years",
                                               "01/07/2011 -1 Change in Effective Life for book to 6.00 years"}));
    // Four rows, two entries on each side: the book rows were replaced, not added to.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblLife WHERE Life_Asset_Seq = 5")), 4);

    // An unchanged list writes nothing.
    db.exec(QStringLiteral("DELETE FROM tblLife WHERE Life_Book_Tax = 0"));
    // book.changed is false after the last save, so the rows deleted by hand are not written back
    // and only 2 remain.
    book.SaveLifeList(db, kFys);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblLife WHERE Life_Asset_Seq = 5")), 2);

    TLifeList loaded;
    // Set first, so the check below shows that loading clears it.
    loaded.changed = true;
    loaded.LoadLifeList(db, 5, SideTax);
    QVERIFY(!loaded.changed);
    QCOMPARE(loaded.entries.size(), size_t(2));
    // The loaded acquisition entry takes effect on the acquisition date, and the tax change comes
    // back with the same end date, life and rate that were saved.
    QCOMPARE(loaded.entries[0].Effective, D("15/03/2009"));
    QCOMPARE(loaded.entries[1].To, tax.entries[1].To);
    QCOMPARE(loaded.LastLifeYears(), 8.0);
    QCOMPARE(loaded.LastLifeRate(), 25.0);
}

void tst_Schedules::lifeChangesDialogRules()
{
    TLifeList list = seeded("15/03/2009", 5);
    ScriptedPrompter prompter;
    EffectiveLifeChanges edit(list, MethodDiminishingValue, kFys, prompter);

    // A zero life is ignored with no message.
    QCOMPARE(edit.AddOrUpdate(0), EffectiveLifeChanges::Outcome::Ignored);
    QCOMPARE(edit.AddOrUpdate(5.001), EffectiveLifeChanges::Outcome::Ignored); // the same to the cent
    // Acquired March 2009: a 2-year life ended in March 2011, before this year.
    QCOMPARE(edit.AddOrUpdate(2), EffectiveLifeChanges::Outcome::Refused);
    // A refusal shows exactly one message and leaves the list unchanged.
    QCOMPARE(prompter.messages, QStringList{kLifeExceededMessage});
    QCOMPARE(list.entries.size(), size_t(1));

    QCOMPARE(edit.AddOrUpdate(8), EffectiveLifeChanges::Outcome::Applied);
    QCOMPARE(list.entries.size(), size_t(2));
    QCOMPARE(list.entries[1].Rate, 25.0); // 200 % over 8 years from this year's first day

    // Ok runs the same checks. A life of 2 is refused again. A life of 8 matches the entry just
    // applied, so the window may close. A life of 3 replaces this year's entry without adding one.
    QCOMPARE(edit.Ok(2), EffectiveLifeChanges::Outcome::Refused);
    QCOMPARE(edit.Ok(8), EffectiveLifeChanges::Outcome::Close);
    QCOMPARE(edit.Ok(3), EffectiveLifeChanges::Outcome::Applied); // applied, the window stays
    QCOMPARE(list.LastLifeYears(), 3.0);
    QCOMPARE(list.entries.size(), size_t(2));
    QCOMPARE(edit.Ok(0), EffectiveLifeChanges::Outcome::Refused); // a zero life has run out
    QCOMPARE(list.LastLifeYears(), 3.0);

    // The first delete removes this year's entry. The second finds only the acquisition entry and
    // is refused with the message for that case.
    QVERIFY(edit.DeleteLast());
    QVERIFY(!edit.DeleteLast());
    QCOMPARE(prompter.messages.last(), kLifeDeleteCurrentMessage);

    // For an asset acquired this year a zero life passes the date test but is never applied.
    TLifeList fresh = seeded("01/09/2011", 5);
    EffectiveLifeChanges freshEdit(fresh, MethodPrimeCost, kFys, prompter);
    // The window closes, and the unchanged entry count shows the zero life was not applied.
    QCOMPARE(freshEdit.Ok(0), EffectiveLifeChanges::Outcome::Close);
    QCOMPARE(fresh.entries.size(), size_t(1));
    QCOMPARE(freshEdit.AddOrUpdate(4), EffectiveLifeChanges::Outcome::Applied);
    QCOMPARE(fresh.entries[1].Rate, 25.0); // prime cost: 100 % over 4 years
}

void tst_Schedules::endOfYearLives_data()
{
    QTest::addColumn<int>("bookMethod");
    QTest::addColumn<double>("bookLife");
    QTest::addColumn<int>("taxMethod");
    QTest::addColumn<double>("taxLife");
    QTest::addColumn<bool>("ok");
    // Going by the row names, diminishing value (0) needs at least 2 years and prime cost (1) at
    // least 1. Method 2 with a life of 0 fails. The row with method 5 passes with a life of 1.
    QTest::newRow("DV 2, PC 1") << 0 << 2.0 << 1 << 1.0 << true;
    QTest::newRow("DV under 2 on book") << 0 << 1.99 << 1 << 5.0 << false;
    QTest::newRow("DV under 2 on tax") << 1 << 5.0 << 0 << 1.5 << false;
    QTest::newRow("PC under 1") << 1 << 0.5 << 0 << 5.0 << false;
    QTest::newRow("other methods need 1") << 2 << 0.0 << 3 << 1.0 << false;
    QTest::newRow("pooled method 1 year") << 0 << 2.0 << 5 << 1.0 << true;
}

void tst_Schedules::endOfYearLives()
{
    QFETCH(int, bookMethod);
    QFETCH(double, bookLife);
    QFETCH(int, taxMethod);
    QFETCH(double, taxLife);
    QFETCH(bool, ok);
    LifeEdit e;
    e.bookMethod = bookMethod;
    e.bookLife = bookLife;
    e.taxMethod = taxMethod;
    e.taxLife = taxLife;
    // Each row runs once for a group and once for an asset; the result is the same, but the
    // message's first line names which kind failed.
    for (bool isGroup : {true, false}) {
        ScriptedPrompter prompter;
        QCOMPARE(CheckEndOfYearLives(e, isGroup, prompter), ok);
        if (ok) {
            QVERIFY(prompter.messages.isEmpty());
        } else {
            QCOMPARE(prompter.messages.size(), 1);
            // A failure shows one message of two lines: the group or asset error line, then the
            // line stating the rule.
            QCOMPARE(prompter.messages[0].split(u'\n'),
                     (QStringList{isGroup ? kGroupLifeErrorLine : kAssetLifeErrorLine, kLifeRuleLine}));
        }
    }
}

void tst_Schedules::endOfYearLivesStore()
{
    QTemporaryDir dir;
    auto file = test::MakeCompanyFile(dir.path());
    QVERIFY(file);
    Database &db = file->db();
    // Takes the lowest group key from the template rows instead of assuming one.
    const std::int64_t group = db.ScalarInt(QStringLiteral("SELECT MIN(Group_Seq) FROM tblGroup"));
    std::optional<LifeEdit> g = LoadGroupLives(db, group);
    QVERIFY(g);
    QVERIFY(!g->name.isEmpty());
    g->bookLife = 7.25;
    g->taxLife = 12.5;
    // Each value is read back through a fresh load, so it must have reached the table.
    SaveGroupLives(db, *g);
    QCOMPARE(LoadGroupLives(db, group)->bookLife, 7.25);
    QCOMPARE(LoadGroupLives(db, group)->taxLife, 12.5);
    // An unknown group gives no LifeEdit at all, rather than one holding defaults.
    QVERIFY(!LoadGroupLives(db, 9999));

    db.exec(QStringLiteral("INSERT INTO tblAsset (Asset_Asset_Type, Asset_ID, Asset_Description, "
                           "Asset_Book_Depreciation_Method, Asset_Book_Depreciation_Life, Asset_Tax_Depreciation_Method, "
                           "Asset_Tax_Depreciation_Life) VALUES (128, '12', 'Forklift', 0, 5, 1, 4)"));
    // No Asset_Seq is given, so the key is the one the insert assigned.
    const std::int64_t asset = db.lastInsertId();
    std::optional<LifeEdit> a = LoadAssetLives(db, asset);
    QVERIFY(a);
    // The name is the ID padded with zeros to ten digits, followed by the description.
    QCOMPARE(a->name, QStringLiteral("0000000012 Forklift"));
    QCOMPARE(a->taxMethod, 1);
    a->taxLife = 6.5;
    SaveAssetLives(db, *a);
    QCOMPARE(LoadAssetLives(db, asset)->taxLife, 6.5);
    // Saving a new tax life leaves the inserted book life of 5 as it was.
    QCOMPARE(LoadAssetLives(db, asset)->bookLife, 5.0);
}

void tst_Schedules::privateUseLoadSave()
{
    QTemporaryDir dir;
    auto file = test::MakeCompanyFile(dir.path());
    QVERIFY(file);
    Database &db = file->db();
    const QString insert = QStringLiteral(
        "INSERT INTO tblPrivateUse (PrivateUse_Asset_Seq, PrivateUse_From, PrivateUse_Private_Use, PrivateUse_Change, "
        "PrivateUse_Adjustment) VALUES (?, ?, ?, ?, ?)");
    // Rows are inserted out of date order; the load must return them sorted by date.
    db.exec(insert, {9, D("01/07/2010"), 30.1, 10.0, M("0")});
    db.exec(insert, {9, D("15/03/2009"), 20.1, 0.0, M("0")});
    // Both this row and the next fall in the current year. Loading keeps only the later one, as
    // current, and neither goes into entries.
    db.exec(insert, {9, D("01/07/2011"), 40.0, 9.9, M("12.5")});
    db.exec(insert, {9, D("01/08/2011"), 45.0, 14.9, M("13.5")}); // later in the year: replaces
    // Asset 8's row must be neither loaded with asset 9 nor removed by asset 9's save.
    db.exec(insert, {8, D("01/07/2010"), 99.0, 0.0, M("0")});

    TPrivateUseList list;
    list.acquired = D("15/03/2009");
    list.LoadPrivateUseList(db, 9, kFys);
    QCOMPARE(list.entries.size(), size_t(2));
    QCOMPARE(list.entries[0].PrivateUse, PU("20.1"));
    QCOMPARE(list.entries[1].PrivateUse, PU("30.1"));
    QVERIFY(list.current);
    QCOMPARE(list.current->PrivateUse, PU("45"));
    QCOMPARE(list.current->Adjustment, M("13.5"));
    // The prior percentage and date come from the last entry before the year.
    QCOMPARE(list.PriorPrivateUse(), PU("30.1"));
    QCOMPARE(list.PriorPrivateUseDate(), D("01/07/2010"));
    // PrivateUseOn gives the percentage in force on a day: the latest entry on or before it, the
    // current entry within this year, and 0 before the first entry.
    QCOMPARE(list.PrivateUseOn(D("30/06/2010")), PU("20.1"));
    QCOMPARE(list.PrivateUseOn(D("01/01/2012")), PU("45"));
    QCOMPARE(list.PrivateUseOn(D("01/01/2000")), Scaled(0));
    // 30.1 against 20.1 is exactly ten points: not more than ten.
    list.pooledDate = D("01/01/2009");
    QCOMPARE(list.ReferencePrivateUse(kFys), PU("20.1"));

    // Saving writes the entries and a current entry that differs from the prior percentage.
    list.changed = true;
    list.SavePrivateUseList(db);
    QVERIFY(!list.changed);
    // Three rows for asset 9: the two past entries plus the current one, which differs from 30.1.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = 9")), 3);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = 8")), 1);
    // Setting the current percentage equal to the prior 30.1 drops the current entry, so the next
    // save writes only the two past entries.
    list.SetCurrentPrivateUse(kFys, PU("30.1"));
    list.SavePrivateUseList(db);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = 9")), 2);

    TPrivateUseList reloaded;
    reloaded.LoadPrivateUseList(db, 9, kFys);
    QCOMPARE(reloaded.entries.size(), size_t(2));
    // No current entry is loaded, because none was saved.
    QVERIFY(!reloaded.current);
    QCOMPARE(reloaded.entries[1].PrivateUse, PU("30.1"));

    // Resetting leaves one acquisition entry, and saving removes every other row for the asset.
    reloaded.ResetToAcquisitionEntry(D("15/03/2009"), PU("12.5"));
    reloaded.SavePrivateUseList(db);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = 9")), 1);
}

void tst_Schedules::yearsSincePooled_data()
{
    QTest::addColumn<QString>("pooled");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("years");
    // The count rounds any part year up. 01/07/2010 to 01/07/2011 is exactly one year and gives 1,
    // one more day gives 2, the same day gives 0, and a null pooled date gives 0.
    QTest::newRow("not pooled") << "" << "01/07/2011" << 0;
    QTest::newRow("on the pooled date") << "01/07/2011" << "01/07/2011" << 0;
    QTest::newRow("one step reaches") << "01/07/2010" << "01/07/2011" << 1;
    QTest::newRow("part year") << "15/03/2011" << "01/07/2011" << 1;
    QTest::newRow("two steps") << "15/03/2010" << "01/07/2011" << 2;
    QTest::newRow("one day past a step") << "01/07/2010" << "02/07/2011" << 2;
}

void tst_Schedules::yearsSincePooled()
{
    QFETCH(QString, pooled);
    QFETCH(QString, day);
    QFETCH(int, years);
    TPrivateUseList list;
    list.pooledDate = D(pooled);
    QCOMPARE(list.YearsSincePooled(D(day)), years);
}

// The current year starts 1 July 2011. Entries are "date=percent" before that year.
void tst_Schedules::privateUseAdjustment_data()
{
    QTest::addColumn<int>("taxMethod");
    QTest::addColumn<bool>("sts");
    QTest::addColumn<QString>("pooled");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("newPrivateUse");
    QTest::addColumn<QString>("expected");

    // Individually depreciated: the GST adjustment (tax value 1,000.00; no rounding to cents).
    QTest::newRow("DV GST adjustment") << 0 << false << "" << "01/07/2009=20" << "30" << "100.0000";
    // The GST amount is the tax value times the change in points: 1,000.00 × 10 % = 100.0000
    // above, and 1,000.00 × 0.3333 % = 3.3330 here.
    QTest::newRow("PC GST adjustment to 0.0001") << 1 << false << "" << "01/07/2009=20" << "20.3333" << "3.3330";
    QTest::newRow("full at purchase") << 3 << false << "" << "01/07/2009=20" << "30" << "0.0000";
    // SBE pools: the cost 11,000.00 entered under STS, second-year rate 30 %.
    QTest::newRow("STS general pool") << 5 << true << "01/07/2009" << "01/07/2009=10" << "25" << "-981.7500";
    // A change of exactly ten points gives nothing; a pooled asset is adjusted only for a change
    // of more than ten.
    QTest::newRow("exactly ten points") << 5 << true << "01/07/2009" << "01/07/2009=10" << "20" << "0.0000";
    // The amount scales with the change: -981.75 × 10.01 / 15 = -655.1545.
    QTest::newRow("10.01 points") << 5 << true << "01/07/2009" << "01/07/2009=10" << "20.01" << "-655.1545";
    // Compared in tenths, 20.1 to 30.1 is still exactly ten points and gives nothing.
    QTest::newRow("ten points in tenths") << 5 << true << "01/07/2009" << "01/07/2009=20.1" << "30.1" << "0.0000";
    QTest::newRow("pooled this year") << 5 << true << "01/07/2011" << "01/07/2009=10" << "25" << "0.0000";
    // Each extra step since pooling multiplies by 0.7, one minus the 30 % rate: -981.75 × 0.7 =
    // -687.225.
    QTest::newRow("general, 3 steps") << 5 << true << "01/07/2008" << "01/07/2008=10" << "25" << "-687.2250";
    // Four steps gives nothing for the general pool, just as 21 steps does for the long-life pool
    // below.
    QTest::newRow("general, more than 3 steps") << 5 << true << "01/07/2007" << "01/07/2007=10" << "25" << "0.0000";
    QTest::newRow("long life, 20 steps") << 6 << true << "01/07/1991" << "01/07/1991=10" << "25"
                                         << "-1.5987";
    QTest::newRow("long life, 21 steps") << 6 << true << "01/07/1990" << "01/07/1990=10" << "25" << "0.0000";
    // The reference moves with a change of more than ten points dated after the pooling.
    QTest::newRow("reference moved") << 5 << true << "01/07/2009" << "01/07/2009=10;01/07/2010=30" << "45"
                                     << "-981.7500";
    // The 30 % entry here is dated on the pooling date, not after it, so the reference stays at
    // 10. That gives 35 points at one step: -981.75 / 15 / 0.7 × 35 = -3272.5.
    QTest::newRow("reference before pooling") << 5 << true << "01/07/2010" << "01/07/2009=10;01/07/2010=30" << "45"
                                              << "-3272.5000";
    // Not under STS: the pooled notional value (-8,000.00) decays at the second-year rate.
    QTest::newRow("SBE general pool") << 5 << false << "01/07/2009" << "01/07/2009=10" << "25" << "-588.0000";
}

void tst_Schedules::privateUseAdjustment()
{
    QFETCH(int, taxMethod);
    QFETCH(bool, sts);
    QFETCH(QString, pooled);
    QFETCH(QString, entries);
    QFETCH(QString, newPrivateUse);
    QFETCH(QString, expected);
    TPrivateUseList list;
    list.taxMethod = taxMethod;
    // The pool type follows the tax method and is 0 for a method that is not pooled.
    list.poolType = taxMethod == MethodPooledLongLife ? PoolLongLife : taxMethod == MethodPooledGeneral ? PoolGeneral : 0;
    list.originallySts = sts;
    list.pooledDate = D(pooled);
    list.costWithSec = M("11000");
    list.taxValue = M("1000");
    // Each "date=percent" item becomes a past entry with no change and no adjustment.
    for (const QString &item : entries.split(u';')) {
        const QStringList parts = item.split(u'=');
        list.entries.push_back({D(parts[0]), PU(parts[1]), 0, Money()});
    }
    // With no current entry the adjustment is zero. The arguments are the second-year rate, 0.3,
    // and the pooled notional value, -8,000.
    QCOMPARE(list.PrivateUseAdjustment(kFys, 0.3L, M("-8000")).toPlain(4), QStringLiteral("0.0000"));
    list.SetCurrentPrivateUse(kFys, PU(newPrivateUse));
    // toPlain(4) keeps four decimals, so the expected strings show the amounts before any rounding
    // to cents.
    QCOMPARE(list.PrivateUseAdjustment(kFys, 0.3L, M("-8000")).toPlain(4), expected);
}

void tst_Schedules::pooledNotionalValue()
{
    QTemporaryDir dir;
    auto file = test::MakeCompanyFile(dir.path());
    QVERIFY(file);
    Database &db = file->db();
    const QString insert = QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, "
                                          "History_Date, History_Description, History_Notional) VALUES (?, 1, ?, ?, ?)");
    // Assets 21 to 24 have one history row each, with its own notional value; only the description
    // tells how the asset was pooled.
    db.exec(insert, {21, D("01/07/2009"), kAssignGeneralPoolOldText, M("-8000")});
    db.exec(insert, {22, D("01/07/2009"), kAssignGeneralPoolText, M("-6000")});
    db.exec(insert, {23, D("01/07/2009"), kAssignLongLifePoolText, M("-5000")});
    db.exec(insert, {24, D("01/07/2009"), QStringLiteral("Asset Acquisition"), M("-4000")});

    TPrivateUseList list;
    list.taxMethod = MethodPooledGeneral;
    list.poolType = PoolGeneral;
    // For the general pool, both the old and the current assignment texts are recognised, and an
    // asset with no assignment row gives zero.
    for (auto [asset, notional] : {std::pair{21, "-8000"}, {22, "-6000"}, {24, "0"}}) {
        list.assetSeq = asset;
        QCOMPARE(list.PooledNotionalValue(db), M(QString::fromLatin1(notional)));
    }
    // Asset 23 was assigned to the long-life pool, so it gives nothing while the list is a general
    // pool and -5,000 once it is a long-life pool.
    list.assetSeq = 23;
    QCOMPARE(list.PooledNotionalValue(db), Money());
    list.taxMethod = MethodPooledLongLife;
    list.poolType = PoolLongLife;
    QCOMPARE(list.PooledNotionalValue(db), M("-5000"));

    // The file's reader feeds the adjustment: a general SBE asset pooled two steps ago.
    SystemSettings settings = file->settings();
    // A copy of the file's settings with this year's start and a 30 % rate in slot 1 of the
    // general pool rates, which PoolSecondYearRate returns as 0.3.
    settings.finYearStart = kFys;
    settings.generalPoolRates[1] = M("30");
    list.assetSeq = 21;
    list.taxMethod = MethodPooledGeneral;
    list.poolType = PoolGeneral;
    list.pooledDate = D("01/07/2009");
    list.entries.push_back({D("01/07/2009"), PU("10"), 0, Money()});
    list.SetCurrentPrivateUse(kFys, PU("25"));
    QCOMPARE(list.PoolSecondYearRate(settings), 0.3L);
    // Reads asset 21's notional value of -8,000 from the history, then sets the current change to
    // 15 points and the adjustment to -8,000 × 0.7 × 0.7 × 15 % = -588.
    list.RecalculatePrivateUseChange(db, settings);
    QCOMPARE(list.current->Change, PU("15"));
    QCOMPARE(list.current->Adjustment, M("-588"));
    // What the change posts is in cents: -8,000 x 0.7^2 x 15.01 % = -588.392.
    list.SetCurrentPrivateUse(kFys, PU("25.01"));
    list.RecalculatePrivateUseChange(db, settings);
    QCOMPARE(list.current->Adjustment, M("-588.39"));
}

FX_TEST_MAIN(tst_Schedules)
#include "tst_schedules.moc"
