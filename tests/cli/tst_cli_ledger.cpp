/*
 * Runs the tool's accounts, taxcodes and pools listings and a Trial Balance report against
 * generated company files, comparing the output exactly. initTestCase makes one file for accounts,
 * taxCodes, pools and badYear: it puts a tab into the name of account seq 2, gives that account a
 * balance, and posts a 2013 pool movement. The trial balance slot makes a file of its own. run
 * returns the exit status and, when asked, the standard output lines.
 */
#include "testsupport.h"

#include "pools/pools.h"
#include "store/codetables.h"
#include "store/database.h"


using namespace fx;
using namespace fx::test;

// The ledger listings of fixarium-cli, run as a user would run them.
class tst_CliLedger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void accounts();
    void taxCodes();
    void pools();
    void badYear();
    void trialBalanceKeepsEarlierYearsOutOfThisYear();

private:
    // The exit status; the standard output lines go to `lines`.
    int run(const QStringList &arguments, QStringList *lines = nullptr);
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_CliLedger::initTestCase()
{
    auto file = MakeCompanyFile(m_dir.path(), CompanyOptions(2014, 6, true, false));
    QVERIFY(file);
    m_path = file->path();
    Database &db = file->db();
    // The listing shows the tab in the name as a space, as accounts expects Cheque account. The
    // raw balance -1234567 shows as -123.4567, with four decimal places.
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_Name = ?, Account_Balance_Book = ? WHERE Account_Seq = 2"),
            {QStringLiteral("Cheque\taccount"), Money::fromRaw(-1234567)});
    // pools expects the 2013 row to show 1000.00 and 150.00 and a closing 850.00, which is 1000
    // less 150.
    PostPoolMovement(db, 9, 2013, PoolGeneral, Money::fromUnits(1000), Money(), Money::fromUnits(150), Money());
}

int tst_CliLedger::run(const QStringList &arguments, QStringList *lines)
{
    const CliRun run = RunCli(arguments);
    if (lines)
        *lines = run.lines();
    return run.code;
}

void tst_CliLedger::accounts()
{
    QStringList lines;
    QCOMPARE(run({QStringLiteral("accounts"), m_path}, &lines), 0);
    QCOMPARE(lines.size(), 43); // header and 42 accounts
    QVERIFY(lines[0].startsWith(QStringLiteral("Seq\tNumber\tName\tType\tTypeName\tClass\tClassName\tDefault")));
    // The balance keeps all four raw decimals, while the other amounts show two.
    QCOMPARE(lines[1], QStringLiteral("2\t1-1110\tCheque account\t2\tBank\t1\tAsset\tTrue\t0\t-123.4567\t0.00\t0.00\t0.00"
                                      "\t0.00\t0.00\t\tBAS Excluded"));
}

void tst_CliLedger::taxCodes()
{
    QStringList lines;
    QCOMPARE(run({QStringLiteral("taxcodes"), m_path}, &lines), 0);
    QCOMPARE(lines.size(), 8);
    QVERIFY(lines.contains(QStringLiteral("6\tLCG\tLuxury Car Tax and GST\t2\tConsolidated LCT & GST\t0.00\t\t\tGST\tLCT"
                                          "\t0.00\t0.00\t0.00")));
    QVERIFY(lines.contains(QStringLiteral("5\tLCT\tLuxury Car Tax\t1\tLuxury Car Tax\t33.00\t1-2960"
                                          "\tUnclaimable GST and Luxury Car Tax\t\t\t60316.00\t75375.00\t57466.00")));
}

void tst_CliLedger::pools()
{
    QStringList all, year;
    QCOMPARE(run({QStringLiteral("pools"), m_path}, &all), 0);
    QVERIFY(all[0].startsWith(QStringLiteral("Pool\tPoolType\tStatus\tYear")));
    QCOMPARE(run({QStringLiteral("pools"), m_path, QStringLiteral("--year"), QStringLiteral("2013")}, &year), 0);
    // --year 2013 leaves the heading and only this row, and the same row must appear in the full
    // listing.
    QCOMPARE(year, (QStringList{all[0], "General SBE\t-2\tActive\t2013\t2012-2013\t0.00\t0.00\t1000.00\t150.00\t0.00"
                                        "\t850.00\t150.00\t850.00\t\t\t\t\t"}));
    QVERIFY(all.contains(year[1]));
}

void tst_CliLedger::badYear()
{
    // A year that is not a number is a command mistake with status 2; a file that does not exist
    // gives status 1.
    QCOMPARE(run({QStringLiteral("pools"), m_path, QStringLiteral("--year"), QStringLiteral("20x3")}), 2);
    QCOMPARE(run({QStringLiteral("accounts"), m_dir.filePath(QStringLiteral("missing.dat"))}), 1);
}

// An asset taken on from an earlier year in a first-year file: the trial balance shows the
// accumulated depreciation of every year, this year's expense only, the earlier years' as one
// line of their own, and ties.
void tst_CliLedger::trialBalanceKeepsEarlierYearsOutOfThisYear()
{
    // This test uses its own folder, so its file stays apart from the shared one.
    QTemporaryDir dir;
    const QString path = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false))->path();
    // 10,000 diminishing value over 5 years from 1 January 2014: 1,983.56 in 2013-14,
    // 3,206.58 in 2014-15, 1,923.94 in 2015-16 (see the ledger figures test).
    QCOMPARE(run({"asset", "add", path, "--id", "1", "--description", "Press", "--group", "Plant and Equipment",
                  "--acquired", "2014-01-01", "--cost", "10000", "--tax-code", "FRE", "--book-method", "0",
                  "--book-life", "5", "--tax-method", "0", "--tax-life", "5"}),
             0);
    const QString csv = dir.filePath(QStringLiteral("tb.csv"));
    QCOMPARE(run({"report", path, "Trial Balance", "--csv", csv, "--param", "MonthTo=30/06/2016"}), 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
    // The earlier years' expense, 1983.56 + 3206.58 = 5190.14, is its own equity line, and this
    // year's 1923.94 is the expense. Accumulated depreciation is 5190.14 + 1923.94 = 7114.08.
    // Debits 5190.14 + 10000 + 1923.94 = 17114.08 equal credits 10000 + 7114.08.
    QCOMPARE(rows, (QStringList{"Account,Account Name,Class,Debit,Credit",
                                ",Profit and Loss of Earlier Years,Equity,5190.14,0.00",
                                "1-1110,Business Cheque Account,Asset,0.00,10000.00",
                                "1-2110,Plant and Equipment at Cost,Asset,10000.00,0.00",
                                "1-2120,Plant and Equipment Accumulated Depreciation,Asset,0.00,7114.08",
                                "6-1300,Depreciation Expense,Expense,1923.94,0.00"}));
    // The account list shows this year's movements; nothing was brought forward by a rollover.
    QStringList lines;
    QCOMPARE(run({QStringLiteral("accounts"), path}, &lines), 0);
    // The expense account shows only this year's 1923.94; the earlier years' 5190.14 does not
    // appear in this listing.
    QVERIFY(lines.contains(QStringLiteral("7\t6-1300\tDepreciation Expense\t7\tDepreciation Expense\t6\tExpense\tTrue\t2"
                                          "\t0.00\t0.00\t1923.94\t0.00\t0.00\t0.00\t\tBAS Excluded")));
}

FX_TEST_MAIN(tst_CliLedger)
#include "tst_cli_ledger.moc"
