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
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_Name = ?, Account_Balance_Book = ? WHERE Account_Seq = 2"),
            {QStringLiteral("Cheque\taccount"), Money::fromRaw(-1234567)});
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
    QCOMPARE(lines[1], QStringLiteral("2\t1-1110\tCheque account\t2\tBank\t1\tAsset\tTrue\t0\t-123.4567\t0.00\t0.00\t0.00"
                                      "\t0.00\t0.00"));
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
    QCOMPARE(year, (QStringList{all[0], "General SBE\t-2\tActive\t2013\t2012-2013\t0.00\t0.00\t1000.00\t150.00\t0.00"
                                        "\t850.00\t150.00\t850.00\t\t\t\t\t"}));
    QVERIFY(all.contains(year[1]));
}

void tst_CliLedger::badYear()
{
    QCOMPARE(run({QStringLiteral("pools"), m_path, QStringLiteral("--year"), QStringLiteral("20x3")}), 2);
    QCOMPARE(run({QStringLiteral("accounts"), m_dir.filePath(QStringLiteral("missing.dat"))}), 1);
}

FX_TEST_MAIN(tst_CliLedger)
#include "tst_cli_ledger.moc"
