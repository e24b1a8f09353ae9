/*
 * Checks the page sequence of the "Start a New Year" wizard as a pure function of its inputs, with
 * no file or window. Each data row gives the closing year and last month, a business-size and a
 * country value, and four facts about the user's choice and the file's assets. route() builds an
 * EoyRegime from the first four with EoyRegimeFor and EoyRouteFacts from the rest. It then
 * compares the page ids that EoyPagesVisited yields with the expected text. finishLeadsToProgress
 * covers the step past the ready page and the titles of the ready and progress pages.
 */
#include "testsupport.h"

#include "yearend/eoyrouter.h"

using namespace fx;

// The pages the "Start a New Year" wizard shows, for every regime transition: the closing
// year and the next one, the business type, the SBE choice and what the file holds.
class tst_EoyRouter : public QObject
{
    Q_OBJECT

private slots:
    void route_data();
    void route();
    void finishLeadsToProgress();
};

// Expected pages are page ids joined by single spaces. Rows that differ in one fact isolate its
// effect: from "entering SBE, SBE chosen" (0 2 8 9 4 5 6 10 12), clearing longLifeAssets drops 6,
// and clearing rateAssets as well drops 4 and 5.
void tst_EoyRouter::route_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("lastMonth");
    QTest::addColumn<int>("businessSize");
    QTest::addColumn<int>("country");
    QTest::addColumn<bool>("sbeChosen");
    QTest::addColumn<bool>("pooledSbeAssets");
    QTest::addColumn<bool>("rateAssets");
    QTest::addColumn<bool>("longLifeAssets");
    QTest::addColumn<QString>("pages");

    // SBE years on both sides: the business type may change.
    QTest::newRow("SBE stays SBE, pools in use") << 2005 << 6 << 0 << 0 << true << true << true << true << "0 3 8 9 10 12";
    // Same regime as the row above with only pooledSbeAssets cleared, which inserts 4 5 6 between
    // 9 and 10.
    QTest::newRow("SBE stays SBE, nothing pooled") << 2005 << 6 << 0 << 0 << true << false << true << true
                                                 << "0 3 8 9 4 5 6 10 12";
    QTest::newRow("non-SBE stays non-SBE") << 2005 << 6 << 0 << 0 << false << false << true << true << "0 3 7 10 12";
    // Once SBE is not chosen, pooledSbeAssets makes no difference: this row differs from the one
    // above only in that flag and gives the same route.
    QTest::newRow("SBE to non-SBE") << 2005 << 6 << 0 << 0 << false << true << true << true << "0 3 7 10 12";
    // Entering the SBE era (2001-02 is its first year for a June year end).
    QTest::newRow("entering SBE, SBE chosen") << 2001 << 6 << 1 << 0 << true << false << true << true
                                              << "0 2 8 9 4 5 6 10 12";
    QTest::newRow("entering SBE, no long-life assets") << 2001 << 6 << 1 << 0 << true << false << true << false
                                                       << "0 2 8 9 4 5 10 12";
    QTest::newRow("entering SBE, no rate assets") << 2001 << 6 << 1 << 0 << true << false << false << false
                                                  << "0 2 8 9 10 12";
    QTest::newRow("entering SBE, non-SBE chosen") << 2001 << 6 << 1 << 0 << false << false << true << true << "0 2 7 10 12";
    // With a May year end, 2002 gives the same "0 2" opening as the June 2001 rows.
    QTest::newRow("entering SBE, May year end") << 2002 << 5 << 0 << 0 << true << false << false << false << "0 2 8 9 10 12";
    // Business-size years and the low-value pool before the SBE era.
    QTest::newRow("entering business-size years") << 1999 << 6 << 0 << 0 << false << false << false << false << "0 1 12";
    QTest::newRow("large business, low-value pool next") << 2000 << 6 << 1 << 0 << false << false << false << false
                                                         << "0 7 12";
    QTest::newRow("small business before the pools") << 2000 << 6 << 0 << 0 << false << false << false << false << "0 12";
    QTest::newRow("software pool starts") << 1997 << 6 << 1 << 0 << false << false << false << false << "0 10 12";
    QTest::newRow("software pool running") << 1998 << 6 << 1 << 0 << false << false << false << false << "0 12";
    // The 2012 reform: the long-life pool closes in the first year after June 2012.
    QTest::newRow("2012 reform, pools in use") << 2012 << 6 << 0 << 0 << true << true << true << true << "0 3 8 10 12";
    QTest::newRow("2012 reform, nothing pooled") << 2012 << 6 << 0 << 0 << true << false << true << false
                                                 << "0 3 8 4 5 10 12";
    QTest::newRow("2012 reform, no rate assets") << 2012 << 6 << 0 << 0 << true << false << false << false << "0 3 8 10 12";
    QTest::newRow("after the reform") << 2014 << 6 << 0 << 0 << true << true << true << false << "0 3 8 10 12";
    // A file outside Australia starts with the effective lives.
    QTest::newRow("non-Australian, non-SBE") << 2016 << 6 << 0 << 5 << false << false << true << false
                                             << "0 4 5 7 10 12";
    QTest::newRow("non-Australian before the SBE era") << 1995 << 6 << 0 << 5 << false << false << true << false
                                                       << "0 4 5 7 12";
}

void tst_EoyRouter::route()
{
    QFETCH(int, year);
    QFETCH(int, lastMonth);
    QFETCH(int, businessSize);
    QFETCH(int, country);
    QFETCH(bool, sbeChosen);
    QFETCH(bool, pooledSbeAssets);
    QFETCH(bool, rateAssets);
    QFETCH(bool, longLifeAssets);
    QFETCH(QString, pages);
    // EoyPagesVisited takes the regime and the facts together, so one call yields the whole route
    // without stepping a wizard.
    const EoyRegime regime = EoyRegimeFor(year, lastMonth, businessSize, country);
    const EoyRouteFacts facts{sbeChosen, pooledSbeAssets, rateAssets, longLifeAssets};
    QStringList visited;
    for (int page : EoyPagesVisited(regime, facts))
        visited << QString::number(page);
    QCOMPARE(visited.join(u' '), pages);
}

void tst_EoyRouter::finishLeadsToProgress()
{
    const EoyRegime regime = EoyRegimeFor(2016, 6, 0, 0);
    // With default-constructed facts, the page after ready is progress, a page that no route in
    // route_data lists.
    QCOMPARE(NextEoyPage(EoyPageReady, regime, {}), int(EoyPageProgress));
    QCOMPARE(EoyPageTitle(EoyPageReady), QStringLiteral("Ready to go!"));
    QCOMPARE(EoyPageTitle(EoyPageProgress), QStringLiteral("Processing EOY. Please wait ..."));
}

FX_TEST_MAIN(tst_EoyRouter)
#include "tst_eoyrouter.moc"
