#include "testsupport.h"

#include "depreciation/depreciationstore.h"
#include "depreciation/runs.h"
#include "domain/asset.h"
#include "domain/assetrow.h"
#include "ledger/posting.h"
#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

namespace {

Day ymd(int y, int m, int d)
{
    return Day::fromYmd(y, m, d);
}

Money units(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

QString plain(Money m)
{
    return m.toPlain(2);
}

// Every row of a table with each value quoted as SQLite stores it (type included), in rowid
// order: equal lists mean equal bytes.
QStringList quotedRows(Database &db, const QString &table)
{
    QStringList columns;
    Statement info = db.prepareOnce(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bind(1, table);
    while (info.next())
        columns << QStringLiteral("quote(%1)").arg(info.toText(0));
    // The table name is one of the test's own.
    Statement s = db.prepareOnce(QStringLiteral("SELECT ") + columns.join(QStringLiteral(" || '|' || "))
                                 + QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY rowid"));
    QStringList rows;
    while (s.next())
        rows << s.toText(0);
    return rows;
}

QString totalsText(const RunTotals &t)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(t.assets)
        .arg(plain(t.ytdBook), plain(t.wdvBook), plain(t.ytdNotional), plain(t.ytdActual), plain(t.wdvNotional),
             plain(t.wdvActual));
}

} // namespace

// The runs over a small file in the financial year 1 July 2011 to 30 June 2012 (366 days).
// Every figure below was worked out by hand from the formulas (daily counting):
//  A1 diminishing value, life 5 (40 %), 10,000.00 from 15/03/2012: 108 days, 1,180.33;
//     to 31/03/2012 17 days, 185.79.
//  A2 car, 70,000.00 limited to 57,466.00, 25 % private, from 01/07/2011; book prime cost over
//     8 years: 8,750.00 for the year, 4,398.91 to 31/12/2011, 6,574.45 to 31/03/2012; tax
//     diminishing value over 8 years: notional 14,366.50, actual 10,774.88, full 17,500.00 for
//     the year; notional 7,222.50 and 10,794.50, actual 5,416.88 and 8,095.88 to 31/12 and 31/03.
//  A3 prime cost by rate 20 % on 5,000.00, opening 4,000.00, sold 31/03/2012: 751.37 to the
//     sale (275 days), 502.73 to 31/12/2011 (184 days).
//  A4 full depreciation at purchase, 800.00 from 01/10/2011.
//  A5 pooled (general), book non-depreciable.
//  A6 diminishing value, life 5, opening 12,000.00, acquired 01/07/2009.
class tst_Runs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bookAndTaxToDate();
    void selectionAndHistoryLine();
    void periodRuns();
    void journalByAccount();
    void journalForPartOfYear();
    void accountTotalsUseTheJournal();
    void insurance();
    void toDateWithoutSaving();
    void repeatedRunWritesNothing();
    void fusedRunMatchesSeparateRuns_data();
    void fusedRunMatchesSeparateRuns();

private:
    std::int64_t add(const AssetRow &row);
    Money column(const char *name, std::int64_t asset);
    QStringList journal();

    QTemporaryDir *m_dir = nullptr;
    std::unique_ptr<AssetFile> m_file;
    FinYearContext m_fy;
    std::int64_t a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0;
    ScriptedPrompter m_prompter;
};

std::int64_t tst_Runs::add(const AssetRow &row)
{
    return InsertAssetRow(m_file->db(), row);
}

Money tst_Runs::column(const char *name, std::int64_t asset)
{
    return m_file->db().ScalarAmount(QStringLiteral("SELECT ") + QLatin1String(name)
                                         + QStringLiteral(" FROM tblAsset WHERE Asset_Seq = ?"),
                                     {static_cast<long long>(asset)});
}

QStringList tst_Runs::journal()
{
    QStringList rows;
    Statement s = m_file->db().prepare(QStringLiteral("SELECT * FROM tblDepnJournal ORDER BY rowid"));
    while (s.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(s.toInt(0))
                    .arg(s.toInt(1))
                    .arg(s.toInt(2))
                    .arg(plain(s.toMoney(3)), plain(s.toMoney(4)));
    return rows;
}

void tst_Runs::init()
{
    m_dir = new QTemporaryDir;
    m_file = MakeCompanyFile(m_dir->path(), CompanyOptions(2012, 6, false, true));
    QVERIFY(m_file);
    m_fy = MakeFinYearContext(m_file->state());
    QCOMPARE(m_fy.days, 366);

    AssetRow r;
    r.groupSeq = 1;
    r.id = QStringLiteral("1");
    r.description = QStringLiteral("Press");
    r.dateAcquired = ymd(2012, 3, 15);
    r.cost = units("10000");
    r.bookMethod = r.taxMethod = MethodDiminishingValue;
    r.bookCalculated = r.taxCalculated = BasisDaily;
    r.bookLife = r.taxLife = 5;
    r.bookRate = r.taxRate = 40;
    a1 = add(r);

    r = AssetRow();
    r.groupSeq = 2;
    r.id = QStringLiteral("2");
    r.description = QStringLiteral("Car");
    r.dateAcquired = ymd(2011, 7, 1);
    r.cost = units("70000");
    r.costLimit = units("57466");
    r.privateUse = 25;
    r.bookMethod = MethodPrimeCost;
    r.bookLife = 8;
    r.bookRate = 12.5;
    r.taxMethod = MethodDiminishingValue;
    r.taxLife = 8;
    r.taxRate = 25;
    r.bookCalculated = r.taxCalculated = BasisDaily;
    a2 = add(r);

    r = AssetRow();
    r.groupSeq = 1;
    r.id = QStringLiteral("3");
    r.description = QStringLiteral("Sold");
    r.dateAcquired = ymd(2010, 7, 1);
    r.cost = units("5000");
    r.useRate = true;
    r.bookMethod = r.taxMethod = MethodPrimeCost;
    r.bookRate = r.taxRate = 20;
    r.bookLife = r.taxLife = 5;
    r.bookCalculated = r.taxCalculated = BasisDaily;
    r.bookOwdv = r.taxOwdv = r.taxNotionalOwdv = r.taxActualOwdv = units("4000");
    r.sold = true;
    r.dateSold = ymd(2012, 3, 31);
    a3 = add(r);

    r = AssetRow();
    r.groupSeq = 1;
    r.id = QStringLiteral("4");
    r.description = QStringLiteral("Tools");
    r.dateAcquired = ymd(2011, 10, 1);
    r.cost = units("800");
    r.bookMethod = r.taxMethod = MethodFullAtPurchase;
    r.wdvBook = units("123");
    a4 = add(r);

    r = AssetRow();
    r.groupSeq = 1;
    r.id = QStringLiteral("5");
    r.description = QStringLiteral("Pooled");
    r.dateAcquired = ymd(2011, 8, 1);
    r.cost = units("3000");
    r.bookMethod = MethodNonDepreciable;
    r.taxMethod = MethodPooledGeneral;
    r.pooled = true;
    r.poolType = PoolGeneral;
    r.datePooled = ymd(2011, 8, 1);
    a5 = add(r);

    r = AssetRow();
    r.groupSeq = 2;
    r.id = QStringLiteral("6");
    r.description = QStringLiteral("Old van");
    r.dateAcquired = ymd(2009, 7, 1);
    r.cost = units("20000");
    r.bookMethod = r.taxMethod = MethodDiminishingValue;
    r.bookCalculated = r.taxCalculated = BasisDaily;
    r.bookLife = r.taxLife = 5;
    r.bookRate = r.taxRate = 40;
    r.bookOwdv = r.taxOwdv = r.taxNotionalOwdv = r.taxActualOwdv = units("12000");
    a6 = add(r);

    // A header asset is never depreciated.
    r = AssetRow();
    r.assetType = AssetKindHeader;
    r.id = QStringLiteral("H");
    add(r);
}

void tst_Runs::cleanup()
{
    m_file.reset();
    delete m_dir;
    m_dir = nullptr;
}

void tst_Runs::bookAndTaxToDate()
{
    Database &db = m_file->db();
    const Day to = ymd(2012, 6, 30);
    const RunTotals book = DepreciateBookToDate(db, m_fy, AssetSelection::All(), to, m_prompter);
    QCOMPARE(book.assets, 6);
    QCOMPARE(plain(column("Asset_YTD_Book", a1)), QStringLiteral("1180.33"));
    QCOMPARE(plain(column("Asset_WDV_Book", a1)), QStringLiteral("8819.67"));
    QCOMPARE(plain(column("Asset_YTD_Book", a2)), QStringLiteral("8750.00"));
    QCOMPARE(plain(column("Asset_WDV_Book", a2)), QStringLiteral("61250.00"));
    // Sold before the to-date: depreciated to the sale, no closing value, dated the sale.
    QCOMPARE(plain(column("Asset_YTD_Book", a3)), QStringLiteral("751.37"));
    QCOMPARE(plain(column("Asset_WDV_Book", a3)), QStringLiteral("0.00"));
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Asset_WDV_Book_Date FROM tblAsset WHERE Asset_Seq = ?"),
                           {static_cast<long long>(a3)}),
             ymd(2012, 3, 31));
    QCOMPARE(plain(column("Asset_YTD_Book", a4)), QStringLiteral("800.00"));
    QCOMPARE(plain(column("Asset_WDV_Book", a5)), QStringLiteral("3000.00"));
    QCOMPARE(plain(book.ytdBook), QStringLiteral("16281.70"));

    const RunTotals tax = DepreciateTaxToDate(db, m_fy, AssetSelection::All(), to, m_prompter);
    QCOMPARE(plain(column("Asset_YTD_Notional", a2)), QStringLiteral("14366.50"));
    QCOMPARE(plain(column("Asset_YTD_Actual", a2)), QStringLiteral("10774.88"));
    QCOMPARE(plain(column("Asset_WDV_Notional", a2)), QStringLiteral("43099.50"));
    QCOMPARE(plain(column("Asset_WDV_Actual", a2)), QStringLiteral("46691.12"));
    QCOMPARE(plain(column("Asset_YTD_Notional", a3)), QStringLiteral("751.37"));
    QCOMPARE(plain(column("Asset_WDV_Notional", a3)), QStringLiteral("0.00"));
    QCOMPARE(plain(column("Asset_YTD_Notional", a5)), QStringLiteral("0.00")); // in the pool
    QCOMPARE(plain(tax.ytdActual), QStringLiteral("18306.58"));

    QCOMPARE(m_prompter.progressTexts, (QStringList{kBookRunCaption, kTaxRunCaption}));
    QVERIFY(m_prompter.progressLabels.contains(QStringLiteral("Depreciating Press")));
}

void tst_Runs::selectionAndHistoryLine()
{
    Database &db = m_file->db();
    const Day to = ymd(2012, 6, 30);
    const RunTotals only = DepreciateBookToDate(db, m_fy, AssetSelection::Of({a1, a3, a1}), to, m_prompter);
    QCOMPARE(only.assets, 2);
    QCOMPARE(plain(column("Asset_YTD_Book", a2)), QStringLiteral("0.00")); // not selected
    AssetSelection cars;
    cars.groupSeq = 2;
    QCOMPARE(DepreciateTaxToDate(db, m_fy, cars, to, m_prompter).assets, 2);
    DepreciateTaxToDate(db, m_fy, AssetSelection::Of({a1, a3, a4}), to, m_prompter);

    // One temporary line per asset, shared by the book and the tax run.
    auto line = [&](std::int64_t asset) {
        Statement s = db.prepare(QStringLiteral(
            "SELECT History_Date, History_Description, History_Book, History_Notional, History_Actual, History_Reduction,"
            " History_Transaction_Seq FROM tblHistory WHERE History_Asset_Seq = ? AND History_Temp = 1"));
        s.bind(1, static_cast<long long>(asset));
        QStringList rows;
        while (s.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(s.toDay(0).toString(), s.toText(1), plain(s.toMoney(2)), plain(s.toMoney(3)),
                             plain(s.toMoney(4)), plain(s.toMoney(5)))
                        .arg(s.toInt(6));
        return rows;
    };
    QCOMPARE(line(a1), QStringList{"30/06/2012|Depreciation to 30/06/2012|-1180.33|-1180.33|-1180.33|0.00|0"});
    QCOMPARE(line(a2), QStringList{"30/06/2012|Depreciation to 30/06/2012|0.00|-14366.50|-10774.88|-3591.62|0"});
    QCOMPARE(line(a3), QStringList{"31/03/2012|Depreciation to 31/03/2012|0.00|0.00|0.00|0.00|0"}); // gone
    QCOMPARE(line(a4), QStringList{"30/06/2012|Depreciation to 30/06/2012|0.00|0.00|0.00|0.00|0"}); // full at purchase

    // A later run rewrites the line.
    DepreciateBookToDate(db, m_fy, AssetSelection::Of({a1}), ymd(2012, 3, 31), m_prompter);
    QCOMPARE(line(a1), QStringList{"31/03/2012|Depreciation to 31/03/2012|-185.79|-1180.33|-1180.33|0.00|0"});
}

void tst_Runs::periodRuns()
{
    Database &db = m_file->db();
    DepreciateBookToDate(db, m_fy, AssetSelection::All(), ymd(2012, 6, 30), m_prompter);
    const Day start = ymd(2012, 1, 1);
    const Day end = ymd(2012, 3, 31);
    DepreciateBookForPeriod(db, m_fy, AssetSelection::All(), start, end, m_prompter);
    QCOMPARE(plain(column("Asset_YTD_Book", a1)), QStringLiteral("185.79"));
    QCOMPARE(plain(column("Asset_WDV_Book", a1)), QStringLiteral("9814.21"));
    QCOMPARE(plain(column("Asset_YTD_Book", a2)), QStringLiteral("2175.54"));
    QCOMPARE(plain(column("Asset_WDV_Book", a2)), QStringLiteral("63425.55"));
    QCOMPARE(plain(column("Asset_YTD_Book", a3)), QStringLiteral("248.64")); // sold at the period's end
    QCOMPARE(plain(column("Asset_WDV_Book", a3)), QStringLiteral("0.00"));
    // The book date is cleared, so a later to-date report runs again.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_WDV_Book_Date <> 0")), 0);

    DepreciateTaxForPeriod(db, m_fy, AssetSelection::All(), start, end, m_prompter);
    QCOMPARE(plain(column("Asset_YTD_Notional", a2)), QStringLiteral("3572.00"));
    QCOMPARE(plain(column("Asset_YTD_Actual", a2)), QStringLiteral("2679.00"));
    QCOMPARE(plain(column("Asset_WDV_Notional", a2)), QStringLiteral("46671.50"));

    // A period from the first day of the year subtracts nothing; a sale before it gives zeros.
    DepreciateBookForPeriod(db, m_fy, AssetSelection::All(), m_fy.start, ymd(2012, 6, 30), m_prompter);
    QCOMPARE(plain(column("Asset_YTD_Book", a2)), QStringLiteral("8750.00"));
    DepreciateBookForPeriod(db, m_fy, AssetSelection::All(), ymd(2012, 4, 1), ymd(2012, 6, 30), m_prompter);
    QCOMPARE(plain(column("Asset_YTD_Book", a3)), QStringLiteral("0.00"));
}

void tst_Runs::journalByAccount()
{
    Database &db = m_file->db();
    // A posted acquisition with depreciation lines in the year, one outside it and one that is
    // not depreciation.
    db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Seq, Transaction_Asset_Seq, Transaction_Type,"
                           " Transaction_Date) VALUES (50, ?, 1, ?)"),
            {static_cast<long long>(a6), ymd(2011, 9, 1)});
    const QString line = QStringLiteral("INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR,"
                                        " Journal_CR, Journal_Date, Journal_Depreciation, Journal_Book_Tax)"
                                        " VALUES (50, ?, ?, ?, ?, ?, 0)");
    db.exec(line, {3, Money(), units("100"), ymd(2011, 9, 1), true});
    db.exec(line, {7, units("100"), Money(), ymd(2011, 9, 1), true});
    db.exec(line, {7, units("55"), Money(), ymd(2011, 6, 30), true});
    db.exec(line, {1, units("999"), Money(), ymd(2011, 9, 1), false});

    BuildDepreciationJournal(db, m_fy, SideBook, m_fy.start, m_fy.end, m_prompter);
    // Accumulated depreciation of group 1 (account 3) and expense (7) first, as posted, then
    // the computed amounts added: 1,180.33 + 751.37 + 0 (non depreciable) on group 1, the car's
    // 8,750.00 and the old van's 4,800.00 on group 2's accumulated depreciation (account 30).
    QCOMPARE(journal(), (QStringList{"0 1 3 0.00 2031.70", "0 2 7 15581.70 0.00", "2 2 30 0.00 13550.00"}));

    BuildDepreciationJournal(db, m_fy, SideTax, m_fy.start, m_fy.end, m_prompter);
    // Tax: the car's actual 10,774.88 to expense, the rest of its full 17,500.00 (the private
    // share and the part above the car limit, 6,725.12) to unclaimable depreciation (account
    // 14), the full amount to accumulated depreciation; the pooled asset and full depreciation
    // at purchase are left out.
    QCOMPARE(journal(), (QStringList{"1 1 7 17506.58 0.00", "1 2 3 0.00 1931.70", "2 2 14 6725.12 0.00",
                                     "2 2 30 0.00 22300.00"}));
}

void tst_Runs::journalForPartOfYear()
{
    Database &db = m_file->db();
    BuildDepreciationJournal(db, m_fy, SideTax, ymd(2012, 1, 1), ymd(2012, 3, 31), m_prompter);
    // The car: full 13,148.91 - 8,797.81, actual 8,095.88 - 5,416.88; the press 185.79; the
    // sold asset 751.37 - 502.73; the old van 3,606.56 - 2,413.11 (40 % of 12,000.00 over 275
    // and 184 of 366 days).
    QCOMPARE(journal(), (QStringList{"1 1 7 4306.88 0.00", "1 2 3 0.00 434.43", "2 2 14 1672.10 0.00",
                                     "2 2 30 0.00 5544.55"}));
    // An asset acquired after the range adds nothing: the car 4,398.91, the sold asset 502.73,
    // the old van 2,413.11.
    BuildDepreciationJournal(db, m_fy, SideBook, ymd(2011, 7, 1), ymd(2011, 12, 31), m_prompter);
    QCOMPARE(journal().first(), QStringLiteral("1 1 7 7314.75 0.00"));
}

void tst_Runs::accountTotalsUseTheJournal()
{
    Database &db = m_file->db();
    RecomputeAccountTotals(db, m_fy.end, m_fy.start, LedgerSides::Both, DepreciationJournalRunFor(m_fy, m_prompter));
    auto totals = [&](int account) {
        Statement s = db.prepare(QStringLiteral(
            "SELECT Account_DR_Book, Account_CR_Book, Account_DR_Tax, Account_CR_Tax FROM tblAccount WHERE Account_Seq = ?"));
        s.bind(1, account);
        s.next();
        return QStringLiteral("%1 %2 %3 %4").arg(plain(s.toMoney(0)), plain(s.toMoney(1)), plain(s.toMoney(2)),
                                                  plain(s.toMoney(3)));
    };
    QCOMPARE(totals(30), QStringLiteral("0.00 13550.00 0.00 22300.00"));
    QCOMPARE(totals(14), QStringLiteral("0.00 0.00 6725.12 0.00"));
}

void tst_Runs::insurance()
{
    Database &db = m_file->db();
    const QString policy = QStringLiteral("INSERT INTO tblPolicy (Policy_Seq, Policy_Number, Policy_Expiry_Date) VALUES (?, ?, ?)");
    db.exec(policy, {1, QStringLiteral("P1"), ymd(2011, 12, 31)});
    db.exec(policy, {2, QStringLiteral("P2"), ymd(2012, 3, 31)});
    db.exec(policy, {3, QStringLiteral("P3"), ymd(2013, 6, 30)});
    db.exec(policy, {4, QStringLiteral("P4"), ymd(2011, 4, 30)});
    const QString link = QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = ?, Asset_WDV_Book_Date = ? WHERE Asset_Seq = ?");
    const Day stamp = ymd(2012, 6, 30);
    db.exec(link, {1, stamp, static_cast<long long>(a1)});
    db.exec(link, {1, stamp, static_cast<long long>(a3)});
    db.exec(link, {2, stamp, static_cast<long long>(a2)});
    db.exec(link, {3, stamp, static_cast<long long>(a4)});
    db.exec(link, {4, stamp, static_cast<long long>(a6)});

    const RunTotals t = DepreciateForInsurance(db, m_fy, ymd(2011, 7, 1), ymd(2012, 6, 30), m_prompter);
    QCOMPARE(t.assets, 3);
    QCOMPARE(plain(column("Asset_WDV_Book", a1)), QStringLiteral("0.00"));       // acquired after the expiry
    QCOMPARE(plain(column("Asset_WDV_Book", a3)), QStringLiteral("3497.27"));    // sold after the expiry
    QCOMPARE(plain(column("Asset_WDV_Book", a2)), QStringLiteral("63425.55"));
    QCOMPARE(plain(column("Asset_WDV_Book", a4)), QStringLiteral("123.00"));     // policy outside the range
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_WDV_Book_Date <> 0")), 2);
    QCOMPARE(m_prompter.progressTexts.last(), kInsuranceRunCaption);

    // Sold on or before the expiry: nothing to insure. Expired before this year: the value the
    // year opened with, never more.
    db.exec(link, {2, stamp, static_cast<long long>(a3)});
    DepreciateForInsurance(db, m_fy, ymd(2012, 3, 1), ymd(2012, 3, 31), m_prompter);
    QCOMPARE(plain(column("Asset_WDV_Book", a3)), QStringLiteral("0.00"));
    DepreciateForInsurance(db, m_fy, ymd(2011, 1, 1), ymd(2011, 6, 30), m_prompter);
    QCOMPARE(plain(column("Asset_WDV_Book", a6)), QStringLiteral("12000.00"));
}

// The asset window's figures to a day: the same as a run to that day, nothing saved; a day
// outside the year counts as its last day; a sale ends the period and leaves no value.
void tst_Runs::toDateWithoutSaving()
{
    // As the asset window holds them: the cost as entered.
    m_file->db().ExecSql(QStringLiteral("UPDATE tblAsset SET Asset_Cost_Displayed = Asset_Cost"));
    const auto toDate = [this](std::int64_t key, Day day) {
        TAsset asset(*m_file);
        if (!asset.LoadAsset(key))
            qWarning("asset %lld not loaded", static_cast<long long>(key));
        const DepreciationToDate d = CalcDepreciationToDate(m_file->db(), asset.DepreciationValues(), m_fy, day);
        return QStringLiteral("%1 %2 %3 %4 %5").arg(d.toDate.toString(), plain(d.bookYtd), plain(d.bookWdv), plain(d.taxYtd),
                                                     plain(d.taxWdv));
    };
    QCOMPARE(toDate(a1, ymd(2012, 3, 31)), QStringLiteral("31/03/2012 185.79 9814.21 185.79 9814.21"));
    QCOMPARE(toDate(a2, ymd(2011, 12, 31)), QStringLiteral("31/12/2011 4398.91 65601.09 7222.50 50243.50"));
    QCOMPARE(toDate(a2, ymd(2013, 1, 1)), QStringLiteral("30/06/2012 8750.00 61250.00 14366.50 43099.50"));
    QCOMPARE(toDate(a3, ymd(2012, 6, 30)), QStringLiteral("30/06/2012 751.37 0.00 751.37 0.00"));
    QCOMPARE(column("Asset_YTD_Book", a1), Money());
}

// The fused book-and-tax pass leaves exactly the rows of the book run followed by the tax run:
// on this file (with a revaluation, a balancing charge and a second temporary line) and on the
// sample companies, with history lines both to append and to rewrite.
// A run repeated to the same date leaves every row as it is (nothing written, nothing
// journalled); a changed asset, or another date, is written again.
void tst_Runs::repeatedRunWritesNothing()
{
    Database &db = m_file->db();
    const auto changes = [&] { return db.ScalarInt(QStringLiteral("SELECT total_changes()")); };
    const Day to = ymd(2012, 6, 30);
    const auto runBoth = [&](Day date) { return DepreciateToDate(db, m_fy, AssetSelection::All(), date, LedgerSides::Both, m_prompter); };
    const auto runPeriod = [&] {
        return DepreciateForPeriod(db, m_fy, AssetSelection::All(), ymd(2011, 9, 1), to, LedgerSides::Book, m_prompter);
    };
    const RunTotals first = runBoth(to);
    qint64 before = changes();
    const RunTotals again = runBoth(to);
    QCOMPARE(changes() - before, 0);
    QCOMPARE(again.assets, first.assets);
    QCOMPARE(plain(again.wdvActual), plain(first.wdvActual));

    // Only the asset whose cost changed: its row and its history line.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Cost = ? WHERE Asset_Seq = ?"), {units("12000"), static_cast<long long>(a1)});
    before = changes();
    runBoth(to);
    QCOMPARE(changes() - before, 2);
    QVERIFY(plain(column("Asset_WDV_Book", a1)) != QStringLiteral("8819.67"));

    // A text that differs only in letter case is written again.
    db.exec(QStringLiteral("UPDATE tblHistory SET History_Description = upper(History_Description) WHERE History_Asset_Seq = ?"
                           " AND History_Temp = 1"),
            {static_cast<long long>(a2)});
    before = changes();
    runBoth(to);
    QCOMPARE(changes() - before, 1);

    // A period run writes its own values once, then nothing.
    runPeriod();
    before = changes();
    runPeriod();
    QCOMPARE(changes() - before, 0);
}

void tst_Runs::fusedRunMatchesSeparateRuns_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("run");
    for (const char *fixture : {"small", "Riverbend Pty Ltd SBE.DAT", "Riverbend Pty Ltd Non-SBE.DAT"}) {
        for (const char *run : {"year end", "mid year", "period", "selection"})
            QTest::addRow("%s, %s", fixture, run) << QString::fromLatin1(fixture) << QString::fromLatin1(run);
    }
}

void tst_Runs::fusedRunMatchesSeparateRuns()
{
    QFETCH(QString, fixture);
    QFETCH(QString, run);
    const QString source = m_dir->filePath(QStringLiteral("source.dat"));
    if (fixture == u"small") {
        Database &db = m_file->db();
        db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Date,"
                               " Transaction_Revalue) VALUES (?, ?, ?, ?)"),
                {static_cast<long long>(a6), int(TranRevalue), ymd(2011, 10, 1), units("15000")});
        db.exec(QStringLiteral("INSERT INTO tblBalance (Balance_Asset_Seq, Balance_Amount) VALUES (?, ?)"),
                {static_cast<long long>(a2), units("500")});
        db.exec(QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Temp, History_Description)"
                               " VALUES (?, 1, 'stale')"),
                {static_cast<long long>(a6)});
        db.exec(QStringLiteral("VACUUM INTO ?"), {source});
    } else {
        QVERIFY(QFile::copy(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/Documents/") + fixture, source));
        QFile(source).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    std::vector<std::int64_t> keys;
    {
        // Earlier temporary lines for every other asset, so both runs rewrite some lines and
        // append the others.
        std::unique_ptr<AssetFile> file = LoadAssetFile(source, m_prompter);
        QVERIFY(file);
        Statement s = file->db().prepare(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE ") + kIsDetailAsset
                                         + QStringLiteral(" ORDER BY Asset_Seq"));
        while (s.next())
            keys.push_back(s.toInt(0));
        QVERIFY(keys.size() > 4);
        std::vector<std::int64_t> half;
        for (std::size_t i = 0; i < keys.size(); i += 2)
            half.push_back(keys[i]);
        const FinYearContext fy = MakeFinYearContext(file->state());
        DepreciateBookToDate(file->db(), fy, AssetSelection::Of(half), fy.start + 30, m_prompter);
        keys = half;
    }

    struct Result
    {
        QString totals;
        QStringList assets, history, everything;
    };
    auto runOn = [&](const QString &name, bool fused) {
        const QString path = m_dir->filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path))
            return Result();
        std::unique_ptr<AssetFile> file = LoadAssetFile(path, m_prompter);
        if (!file)
            return Result();
        Database &db = file->db();
        const FinYearContext fy = MakeFinYearContext(file->state());
        const AssetSelection selection = run == u"selection" ? AssetSelection::Of(keys) : AssetSelection::All();
        const Day to = run == u"mid year" ? fy.start + 150 : fy.end;
        RunTotals totals;
        if (run == u"period") {
            const Day start = fy.start + 60, end = fy.start + 240;
            if (fused) {
                totals = DepreciateForPeriod(db, fy, selection, start, end, LedgerSides::Both, m_prompter);
            } else {
                totals = DepreciateBookForPeriod(db, fy, selection, start, end, m_prompter);
                const RunTotals tax = DepreciateTaxForPeriod(db, fy, selection, start, end, m_prompter);
                totals.ytdNotional = tax.ytdNotional, totals.ytdActual = tax.ytdActual;
                totals.wdvNotional = tax.wdvNotional, totals.wdvActual = tax.wdvActual;
            }
        } else if (fused) {
            totals = DepreciateToDate(db, fy, selection, to, LedgerSides::Both, m_prompter);
        } else {
            totals = DepreciateBookToDate(db, fy, selection, to, m_prompter);
            const RunTotals tax = DepreciateTaxToDate(db, fy, selection, to, m_prompter);
            totals.ytdNotional = tax.ytdNotional, totals.ytdActual = tax.ytdActual;
            totals.wdvNotional = tax.wdvNotional, totals.wdvActual = tax.wdvActual;
        }
        return Result{totalsText(totals), quotedRows(db, QStringLiteral("tblAsset")),
                      quotedRows(db, QStringLiteral("tblHistory")), TableDump(db)};
    };
    const Result separate = runOn(QStringLiteral("separate.dat"), false);
    m_prompter.progressTexts.clear();
    const Result fused = runOn(QStringLiteral("fused.dat"), true);
    QVERIFY(!separate.assets.isEmpty());
    QCOMPARE(fused.totals, separate.totals);
    QCOMPARE(fused.assets, separate.assets);
    QCOMPARE(fused.history, separate.history);
    QCOMPARE(fused.everything, separate.everything);
    // One pass, one progress window.
    QCOMPARE(m_prompter.progressTexts.count(kBookAndTaxRunCaption), 1);
    QCOMPARE(m_prompter.progressTexts.count(kBookRunCaption), 0);
}

FX_TEST_MAIN(tst_Runs)
#include "tst_runs.moc"
