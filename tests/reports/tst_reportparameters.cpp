// The shared report answers: their defaults, the reset, what the prompt dialog stores and the
// command line's names.
#include "reportfixture.h"
#include "testsupport.h"

#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/openfilestate.h"

using namespace fx;

namespace {

// Builds just enough open-file state for the parameter functions. The first month follows the last
// one and wraps: 6 gives 7, 12 gives 1 and 3 gives 4. The year bounds come from FinYearStartFor
// and FinYearEndFor.
OpenFileState stateFor(int year, int lastMonth)
{
    OpenFileState s;
    s.CurrentYear = year;
    s.LastMonth = lastMonth;
    s.FirstMonth = lastMonth % 12 + 1;
    s.FinYearStart = FinYearStartFor(year, lastMonth);
    s.FinYearEnd = FinYearEndFor(s.FinYearStart);
    return s;
}

// Sets each given flag by its enum value as an index into the entry's ask array. It marks the
// entry as a reconciliation exactly when SelectedLocation is asked, so location answers are stored
// with their reconciled fields.
ReportEntry entryAsking(std::initializer_list<Ask> flags, int levels = 0)
{
    ReportEntry e;
    e.title = QStringLiteral("T");
    for (Ask f : flags)
        e.ask[std::size_t(f)] = true;
    e.reconciliation = e.asks(Ask::SelectedLocation);
    e.reportLevels = levels;
    return e;
}

} // namespace

class TestReportParameters : public QObject
{
    Q_OBJECT

private slots:
    // The depreciated-to date is the last day of the current calendar month while today lies in
    // the file's financial year, and the year end once the year is over (or before it starts).
    void resetDates_data()
    {
        // The 2016 June year runs from 01/07/2015 to 30/06/2016. A date on 03/02/2016 gives the
        // leap-year end 29/02/2016, and dates before or after the year give 30/06/2016. The 2016
        // March year runs from 01/04/2015 to 31/03/2016.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("lastMonth");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("depreciatedTo");
        QTest::addColumn<QString>("dateFrom");
        QTest::newRow("June year, August") << 2016 << 6 << "15/08/2015" << "31/08/2015" << "01/07/2015";
        QTest::newRow("June year, February") << 2016 << 6 << "03/02/2016" << "29/02/2016" << "01/07/2015";
        QTest::newRow("June year, today in a later year") << 2016 << 6 << "10/03/2019" << "30/06/2016" << "01/07/2015";
        QTest::newRow("June year, today before it") << 2016 << 6 << "10/03/2015" << "30/06/2016" << "01/07/2015";
        QTest::newRow("December year") << 2016 << 12 << "20/11/2016" << "30/11/2016" << "01/01/2016";
        QTest::newRow("March year, April after it") << 2016 << 3 << "01/04/2017" << "31/03/2016" << "01/04/2015";
        QTest::newRow("March year, April in it") << 2016 << 3 << "01/04/2015" << "30/04/2015" << "01/04/2015";
    }

    void resetDates()
    {
        QFETCH(int, year);
        QFETCH(int, lastMonth);
        QFETCH(QString, today);
        QFETCH(QString, depreciatedTo);
        QFETCH(QString, dateFrom);
        ReportParameters p;
        // Dates are dd/mm/yyyy strings; the parse is dereferenced unchecked.
        ResetReportParameters(p, stateFor(year, lastMonth), *Day::parse(today));
        QCOMPARE(p.depreciatedTo.toString(), depreciatedTo);
        // The reset sets all three "to" dates to the same day and the date-from to the year start.
        // Both month numbers become that day's calendar month, for example 8 for 31/08/2015.
        QCOMPARE(p.monthTo.toString(), depreciatedTo);
        QCOMPARE(p.dateTo.toString(), depreciatedTo);
        QCOMPARE(p.dateFrom.toString(), dateFrom);
        QCOMPARE(p.monthFrom, Day::parse(depreciatedTo)->month());
        QCOMPARE(p.monthToNumber, Day::parse(depreciatedTo)->month());
        QCOMPARE(p.year, year);
    }

    // The reset puts every answer back except those the table keeps (period start, card,
    // report levels).
    void resetKeepsWhatIsNotReset()
    {
        // Every field is first set away from its reset value, so each check below shows the reset
        // really touched it.
        ReportParameters p;
        p.bookNotionalActual = 2;
        p.bookTax = 1;
        p.journals = 2;
        p.journalsText = QStringLiteral("Transaction Journals");
        p.transactions = 4;
        p.transactionsText = QStringLiteral("Asset Revaluations");
        p.groupName = QStringLiteral("G");
        p.groupSeq = 3;
        p.assetSelection = 1;
        p.assetOrder = 3;
        p.headerOrder = 1;
        p.cardType = 3;
        p.assetIdFrom = QStringLiteral("10");
        p.assetIdTo = QStringLiteral("20");
        p.cardTypeFilter = 4;
        p.identifiers = QStringLiteral("AB");
        p.postCode = QStringLiteral("2000");
        p.locationName = QStringLiteral("Depot");
        p.locationSeq = 9;
        p.reconciled = 2;
        p.locationBookedFound = 1;
        p.depnMethod = 2;
        p.periodStart = Day::fromYmd(2015, 9, 1);
        p.cardName = QStringLiteral("Kept");
        p.cardSeq = 5;
        p.reportLevelOf2 = 1;
        p.reportLevelOf3 = 2;
        ResetReportParameters(p, stateFor(2016, 6), Day::fromYmd(2015, 10, 4));

        const ReportParameters fresh;
        QCOMPARE(p.bookNotionalActual, 0);
        QCOMPARE(p.bookTax, 0);
        QCOMPARE(p.journals, 0);
        QCOMPARE(p.journalsText, QStringLiteral("All Journals"));
        QCOMPARE(p.transactions, 0);
        QCOMPARE(p.transactionsText, QStringLiteral("All Transactions"));
        QCOMPARE(p.groupSeq, 0);
        QVERIFY(p.groupName.isEmpty());
        QCOMPARE(p.assetSelection, 0);
        QCOMPARE(p.assetSelectionText, QStringLiteral("All Assets"));
        QCOMPARE(p.assetOrder, 0);
        QCOMPARE(p.headerOrder, 0);
        // The card type resets to 1, not 0, and the text fields reset to their "All ..." labels
        // rather than empty strings.
        QCOMPARE(p.cardType, 1);
        QVERIFY(p.assetIdFrom.isEmpty() && p.assetIdTo.isEmpty());
        QCOMPARE(p.cardTypeFilter, 0);
        QVERIFY(p.identifiers.isEmpty() && p.postCode.isEmpty());
        QCOMPARE(p.locationName, QStringLiteral("All Locations"));
        QCOMPARE(p.locationSeq, 0);
        QCOMPARE(p.reconciled, 0);
        QCOMPARE(p.locationBookedFound, 0);
        QCOMPARE(p.depnMethod, 0);
        // Not reset.
        QCOMPARE(p.periodStart, Day::fromYmd(2015, 9, 1));
        QCOMPARE(p.cardName, QStringLiteral("Kept"));
        QCOMPARE(p.cardSeq, 5);
        QCOMPARE(p.reportLevelOf2, 1);
        QCOMPARE(p.reportLevelOf3, 2);
    }

    // OK stores only the answers of the flags the report asks.
    void storeOnlyAskedAnswers()
    {
        const OpenFileState state = stateFor(2016, 6);
        ReportParameters p;
        // A reset on 01/08/2015 makes both depreciatedTo and monthTo 31/08/2015. a.values then
        // starts from those reset answers.
        ResetReportParameters(p, state, Day::fromYmd(2015, 8, 1));
        FilterAnswers a;
        a.values = p;
        a.values.bookTax = 1;
        a.values.journals = 2;
        a.values.groupSeq = 4;
        a.values.groupName = QStringLiteral("Computer Equipment");
        a.values.assetIdFrom = QStringLiteral("0000000101");
        a.values.assetIdTo = QStringLiteral("000A7");
        a.allAssets = false;
        // Strip cells count from the file's first month: July is 0, so 7 is February. It falls in
        // 2016, giving 29/02/2016.
        a.stripMonthCell = 7; // February, the eighth month of a July year
        // Journals and Group are not asked, so their answers are dropped. Asked asset ids lose
        // their leading zeros: "0000000101" becomes "101" and "000A7" becomes "A7". monthTo stays
        // 31/08/2015 because MonthTo is not asked.
        StoreFilterAnswers(entryAsking({Ask::BookTax, Ask::SelectedAsset, Ask::DepreciatedTo}), a, state, p);
        QCOMPARE(p.bookTax, 1);
        QCOMPARE(p.journals, 0);
        QCOMPARE(p.groupSeq, 0);
        QCOMPARE(p.assetIdFrom, QStringLiteral("101"));
        QCOMPARE(p.assetIdTo, QStringLiteral("A7"));
        QCOMPARE(p.depreciatedTo, Day::fromYmd(2016, 2, 29));
        QCOMPARE(p.monthTo, Day::fromYmd(2015, 8, 31));

        // With all assets chosen the id range is cleared even though a.values still holds ids.
        a.allAssets = true;
        StoreFilterAnswers(entryAsking({Ask::SelectedAsset, Ask::MonthTo, Ask::Journals}), a, state, p);
        QVERIFY(p.assetIdFrom.isEmpty());
        QCOMPARE(p.monthTo, Day::fromYmd(2016, 2, 29));
        QCOMPARE(p.journals, 2);
        // The text comes from the journal number, since a.values still carries the reset text "All
        // Journals".
        QCOMPARE(p.journalsText, QStringLiteral("Transaction Journals"));
    }

    void storeMonthsAndPeriod()
    {
        const OpenFileState state = stateFor(2016, 6);
        ReportParameters p;
        ResetReportParameters(p, state, Day::fromYmd(2015, 8, 1));
        FilterAnswers a;
        a.values = p;
        // Cells count from July = 0, so 5 is December and 2 is September.
        a.rowFromCell = 5; // December
        a.rowToCell = 2;   // September: the range runs from the lower cell
        StoreFilterAnswers(entryAsking({Ask::Months}), a, state, p);
        // The earlier month becomes the start whichever cell holds it.
        QCOMPARE(p.monthFrom, 9);
        QCOMPARE(p.monthToNumber, 12);
        QCOMPARE(p.depreciatedTo, Day::fromYmd(2015, 8, 31)); // a months report changes no dates here

        // The same cells under DepreciatedPeriod set the period start, the depreciated-to date and
        // the from/to dates to 01/09/2015 and 31/12/2015.
        StoreFilterAnswers(entryAsking({Ask::DepreciatedPeriod}), a, state, p);
        QCOMPARE(p.periodStart, Day::fromYmd(2015, 9, 1));
        QCOMPARE(p.depreciatedTo, Day::fromYmd(2015, 12, 31));
        QCOMPARE(p.dateFrom, Day::fromYmd(2015, 9, 1));
        QCOMPARE(p.dateTo, Day::fromYmd(2015, 12, 31));
    }

    void storeLevelAndLocation()
    {
        // p is left unreset here; only the fields each call asks for are checked.
        const OpenFileState state = stateFor(2016, 6);
        ReportParameters p;
        FilterAnswers a;
        a.levelCell = 0;
        // A level cell is stored one higher: cell 0 gives level 1 for a two-level report, and the
        // three-level field is untouched.
        StoreFilterAnswers(entryAsking({Ask::ReportLevel}, 2), a, state, p);
        QCOMPARE(p.reportLevelOf2, 1);
        QCOMPARE(p.reportLevelOf3, 0);
        a.levelCell = 1;
        StoreFilterAnswers(entryAsking({Ask::ReportLevel}, 3), a, state, p);
        QCOMPARE(p.reportLevelOf3, 2);

        a.values.locationSeq = 0;
        a.values.locationName = QStringLiteral("ignored");
        a.values.reconciled = 2;
        a.values.locationBookedFound = 1;
        // Location seq 0 means every location, so the given name is replaced by "All Locations".
        // The reconciled and booked/found answers are still stored because the entry is a
        // reconciliation.
        StoreFilterAnswers(entryAsking({Ask::SelectedLocation}), a, state, p);
        QCOMPARE(p.locationName, QStringLiteral("All Locations"));
        QCOMPARE(p.reconciled, 2);
        QCOMPARE(p.locationBookedFound, 1);
    }

    void commandLineNames()
    {
        QTemporaryDir dir;
        // The test needs the fixture database for names such as groups and cards, so it stops if
        // the fixture fails to open.
        auto file = test::MakeReportFixture(dir.path());
        QVERIFY(file);
        ReportParameters p;
        ResetReportParameters(p, file->state());
        Database &db = file->db();
        const OpenFileState &s = file->state();
        // An empty return means the name and value were accepted. A group given by name is
        // resolved to its sequence number.
        QCOMPARE(SetReportParameter(p, QStringLiteral("Group"), QStringLiteral("Motor Vehicles"), db, s), QString());
        QVERIFY(p.groupSeq > 0);
        QCOMPARE(SetReportParameter(p, QStringLiteral("CardType"), QStringLiteral("3"), db, s), QString());
        QCOMPARE(SetReportParameter(p, QStringLiteral("Card"), QStringLiteral("office supplies co"), db, s), QString());
        // The card name matches without regard to case and is stored with the database's own
        // spelling.
        QCOMPARE(p.cardName, QStringLiteral("Office Supplies Co"));
        // Months 7 to 9 of the fixture's year give a period from 01/07/2015 to 30/09/2015.
        QCOMPARE(SetReportParameter(p, QStringLiteral("Months"), QStringLiteral("7-9"), db, s), QString());
        QCOMPARE(p.periodStart, Day::fromYmd(2015, 7, 1));
        QCOMPARE(p.depreciatedTo, Day::fromYmd(2015, 9, 30));
        // An empty value clears the date to null instead of failing.
        QCOMPARE(SetReportParameter(p, QStringLiteral("DateTo"), QString(), db, s), QString());
        QVERIFY(p.dateTo.isNull());
        QCOMPARE(SetReportParameter(p, QStringLiteral("AssetIDFrom"), QStringLiteral("000300"), db, s), QString());
        QCOMPARE(p.assetIdFrom, QStringLiteral("300"));
        // Each error returns a message: an unknown group, a BookTax value out of range, or a
        // parameter name not recognised.
        QVERIFY(SetReportParameter(p, QStringLiteral("Group"), QStringLiteral("Nope"), db, s).contains(u"no asset group"));
        QVERIFY(SetReportParameter(p, QStringLiteral("BookTax"), QStringLiteral("7"), db, s).contains(u"not a valid value"));
        QVERIFY(SetReportParameter(p, QStringLiteral("Colour"), QStringLiteral("1"), db, s).contains(u"Unknown"));
    }
};

FX_TEST_MAIN(TestReportParameters)
#include "tst_reportparameters.moc"
