#include "testsupport.h"

#include "store/database.h"

using namespace fx;
using namespace fx::test;

// The books of a company followed across its year ends with the commands, as a user or an
// outside check follows them: the trial balances carry what earlier years left, and `check`
// holds after every action and names what was altered behind the program's back.
class tst_CliBooks : public QObject
{
    Q_OBJECT

private slots:
    void trialBalanceCarriesTheBalancesOfEarlierYears_data();
    void trialBalanceCarriesTheBalancesOfEarlierYears();
    void checkNamesAnAlteredJournalLine();
    void checkRefusesADateOutsideTheYear();
    void upgradePostsThisYearsPoolDepreciation();
    void lowValuePoolGivesUpNoMoreThanItsBalance();
    void sbePoolEntryTakesTheSecondElementsOutOfCost();
    void secondElementOfAnAssetWrittenOffIsWrittenOff_data();
    void secondElementOfAnAssetWrittenOffIsWrittenOff();
    void secondElementBehindARevaluationIsRefused();
    void pooledSecondElementWithPrivateUseAgreesToTheCent();
    void offsetStaysWithTheReplacementAsset_data();
    void offsetStaysWithTheReplacementAsset();
    void assetKeepsItsRateWhenTheRulesChange();
    void chargeDueNextYearIsSettledAfterTheYearEnd();

private:
    QString sbeCompany();
    QString company(const QString &name, const QStringList &options);
    QTemporaryDir m_dir;
    int m_files = 0;
};

namespace {

// The trial balance's lines as "Account Name\tDebit\tCredit", from its CSV.
QStringList trialBalance(const QString &path, const QString &folder, const QString &asAt, int side)
{
    const QString csv = folder + QStringLiteral("/tb%1.csv").arg(side);
    const CliRun r = RunCli({"report", path, "Trial Balance", "--csv", csv, "--param", "MonthTo=" + asAt, "--param",
                             QStringLiteral("BookTax=%1").arg(side)});
    if (r.code != 0) {
        qWarning("report failed: %s", qPrintable(r.err));
        return {};
    }
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    const QStringList rows = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &row : rows) {
        QStringList cells;
        for (QString cell : row.split(u',')) {
            cell.remove(u'"');
            cells << cell.trimmed();
        }
        if (cells.size() >= 5)
            lines << cells[1] + u'\t' + cells[3] + u'\t' + cells[4];
    }
    return lines;
}

} // namespace

// A new company file of its own for each test (`new` with the options after the name); empty
// when it could not be made.
QString tst_CliBooks::company(const QString &name, const QStringList &options)
{
    const QString path = m_dir.filePath(QStringLiteral("books%1.dat").arg(++m_files));
    const CliRun made = RunCli(QStringList{"new", path, "--company", name} + options);
    if (made.code != 0) {
        qWarning("new failed: %s", qPrintable(made.err));
        return {};
    }
    return path;
}

QString tst_CliBooks::sbeCompany()
{
    return company(QStringLiteral("Press Works Pty Ltd"), {"--year", "2024", "--sbe"});
}

void tst_CliBooks::trialBalanceCarriesTheBalancesOfEarlierYears_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("expected");
    // 2023-24: a press of 30,000.00 enters the general pool (15 %: 4,500.00), a lathe of
    // 12,000.00 is written off at purchase. 2024-25: the pool opens at 25,500.00 and takes
    // 30 % (7,650.00), closing at 17,850.00; the bank has paid 42,000.00; the earlier year's
    // depreciation (16,500.00) is one line of its own.
    QTest::newRow("tax") << 1
                         << QStringList{"General SBE Pool\t17850.00\t0.00", "Plant and Equipment at Cost\t12000.00\t0.00",
                                        "Plant and Equipment Accumulated Depreciation\t0.00\t12000.00",
                                        "Depreciation Expense\t7650.00\t0.00",
                                        "Profit and Loss of Earlier Years\t16500.00\t0.00"};
    // Book, 10 % prime cost by days: 2023-24 2,745.90 (press, 335 of 366 days) and 996.72
    // (lathe, 304 days); 2024-25 4,200.00.
    QTest::newRow("book") << 0
                          << QStringList{"Plant and Equipment at Cost\t42000.00\t0.00",
                                         "Plant and Equipment Accumulated Depreciation\t0.00\t7942.62",
                                         "Depreciation Expense\t4200.00\t0.00",
                                         "Profit and Loss of Earlier Years\t3742.62\t0.00"};
}

void tst_CliBooks::trialBalanceCarriesTheBalancesOfEarlierYears()
{
    QFETCH(int, side);
    QFETCH(QStringList, expected);
    const QString path = sbeCompany();
    auto passes = [&](const char *after) {
        const CliRun check = RunCli({"check", path});
        QVERIFY2(check.code == 0, qPrintable(QStringLiteral("after %1:\n%2%3").arg(QLatin1String(after), check.out, check.err)));
    };
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Press", "--group", "Plant and Equipment",
                     "--acquired", "2023-08-01", "--cost", "30000", "--tax-code", "N-T"})
                 .code,
             0);
    passes("the press");
    QCOMPARE(RunCli({"asset", "add", path, "--id", "2", "--description", "Lathe", "--group", "Plant and Equipment",
                     "--acquired", "2023-09-01", "--cost", "12000", "--tax-code", "N-T"})
                 .code,
             0);
    passes("the lathe");
    QCOMPARE(RunCli({"rollover", path, "--sbe"}).code, 0);
    passes("the rollover");

    const QStringList lines = trialBalance(path, m_dir.path(), QStringLiteral("30/06/2025"), side);
    QVERIFY2(!lines.isEmpty(), "no trial balance");
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + lines.join(u'\n')));
    // On either side the bank has paid for both assets.
    QVERIFY2(lines.contains(QStringLiteral("Business Cheque Account\t0.00\t42000.00")), qPrintable(lines.join(u'\n')));
}

void tst_CliBooks::checkNamesAnAlteredJournalLine()
{
    const QString path = sbeCompany();
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Lathe", "--group", "Plant and Equipment",
                     "--acquired", "2023-09-01", "--cost", "12000", "--tax-code", "N-T"})
                 .code,
             0);
    QCOMPARE(RunCli({"check", path}).code, 0);
    const QByteArray before = FileBytes(path);
    // One cost line of the book side raised by 100.00 behind the program's back.
    ExecOnFile(path, QStringLiteral("UPDATE tblJournal SET Journal_DR = Journal_DR + 1000000 WHERE Journal_Seq ="
                                    " (SELECT MIN(j.Journal_Seq) FROM tblJournal j INNER JOIN tblAccount a"
                                    " ON j.Journal_Account_Seq = a.Account_Seq WHERE a.Account_Type = 1"
                                    " AND j.Journal_Book_Tax = 0 AND j.Journal_DR > 0)"));
    const QByteArray altered = FileBytes(path);
    const CliRun check = RunCli({"check", path});
    QCOMPARE(check.code, 1);
    const QStringList lines = check.lines();
    bool account = false, transaction = false;
    for (const QString &line : lines) {
        account = account
                  || (line.startsWith(QLatin1String("Book: Account ")) && line.contains(QLatin1String("cost of the assets"))
                      && line.contains(QLatin1String("ledger 12,100.00, register 12,000.00, difference 100.00")));
        transaction = transaction
                      || (line.startsWith(QLatin1String("Book: Transaction ")) && line.contains(QLatin1String("(assets: 0000000001)")));
    }
    QVERIFY2(account && transaction, qPrintable(check.out));
    QVERIFY(lines.last().contains(QLatin1String("between the books and the register as at 30/06/2024")));
    Q_UNUSED(before);
    QCOMPARE(FileBytes(path), altered); // the check changes nothing
}

void tst_CliBooks::checkRefusesADateOutsideTheYear()
{
    const QString path = sbeCompany();
    const CliRun r = RunCli({"check", path, "--to", "2024-07-01"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QLatin1String("--to must be a date of the current financial year (01/07/2023 to 30/06/2024).")),
             qPrintable(r.err));
    const CliRun earlier = RunCli({"check", path, "--year", "2023"});
    QCOMPARE(earlier.code, 2);
    QVERIFY2(earlier.err.contains(QLatin1String("--year must be the file's current financial year (2024)")), qPrintable(earlier.err));
    QCOMPARE(RunCli({"check", path, "--year", "2024"}).code, 0);
}

// A file of the last release: an SBE pool asset taken on from an earlier year had this year's
// depreciation on its opening balance in the pool ledger only. The upgrade posts it.
void tst_CliBooks::upgradePostsThisYearsPoolDepreciation()
{
    const QString path = company(QStringLiteral("Old Release Pty Ltd"), {"--year", "2016", "--sbe"});
    QVERIFY(!path.isEmpty());
    // 22,000 pooled on 1 March 2015: 3,300 in 2014-15, then 30 % of 18,700 = 5,610 this year.
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Press", "--group", "Plant and Equipment",
                     "--acquired", "2015-03-01", "--cost", "22000", "--tax-code", "FRE", "--tax-method", "5"})
                 .code,
             0);
    QCOMPARE(RunCli({"check", path}).code, 0);
    ExecOnFile(path, QStringLiteral("DELETE FROM tblJournal WHERE Journal_Date = 42186")); // 1 July 2015
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Data_Version = 80000"));
    QCOMPARE(RunCli({"upgrade", path, "--yes"}).code, 0);
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    const CliRun lines = RunCli({"sql", path, "SELECT Journal_DR + Journal_CR FROM tblJournal WHERE Journal_Date = 42186"});
    QCOMPARE(lines.lines(), (QStringList{"Journal_DR + Journal_CR", "56100000", "56100000"}));
}

// A low-value pool asset sold for more than the pool holds: the pool gives up its balance and
// the rest is a profit, and an asset pooled later that year is not reduced by the excess.
void tst_CliBooks::lowValuePoolGivesUpNoMoreThanItsBalance()
{
    const QString path = company(QStringLiteral("Pool Pty Ltd"), {"--year", "2016", "--non-sbe", "--pooling"});
    QVERIFY(!path.isEmpty());
    auto passes = [&](const char *after) {
        const CliRun check = RunCli({"check", path});
        QVERIFY2(check.code == 0, qPrintable(QStringLiteral("after %1:\n%2%3").arg(QLatin1String(after), check.out, check.err)));
    };
    // 800.00 pooled on 1 August 2015: 18.75 % = 150.00, the pool holds 650.00.
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Printer", "--group", "Office Equipment",
                     "--acquired", "2015-08-01", "--cost", "800", "--tax-code", "FRE", "--tax-method", "4"})
                 .code,
             0);
    passes("the printer");
    // Sold for 900.00: the pool gives up 650.00, 250.00 is a profit.
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "5", "--date", "2015-10-01", "--sale-amount", "900",
                     "--tax-code", "FRE"})
                 .code,
             0);
    passes("the sale");
    // 500.00 pooled on 1 December 2015: 93.75; the pool closes at 406.25.
    QCOMPARE(RunCli({"asset", "add", path, "--id", "2", "--description", "Scanner", "--group", "Office Equipment",
                     "--acquired", "2015-12-01", "--cost", "500", "--tax-code", "FRE", "--tax-method", "4"})
                 .code,
             0);
    passes("the scanner");
    const QStringList pools = RunCli({"pools", path, "--year", "2016"}).lines();
    QVERIFY2(pools.contains(QStringLiteral("Low-Value\t-1\tActive\t2016\t2015-2016\t0.00\t\t1300.00\t243.75\t650.00"
                                           "\t406.25\t243.75\t406.25\t\t\t\t\t")),
             qPrintable(pools.join(u'\n')));
}

// A business that becomes an SBE: its asset enters the general pool at the year end with its
// cost and its second element, so the tax cost account keeps nothing of it.
void tst_CliBooks::sbePoolEntryTakesTheSecondElementsOutOfCost()
{
    const QString path = company(QStringLiteral("Second Element Pty Ltd"), {"--year", "2010", "--non-sbe"});
    QVERIFY(!path.isEmpty());
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Lathe", "--group", "Plant and Equipment",
                     "--acquired", "2009-08-01", "--cost", "20000", "--tax-code", "FRE"})
                 .code,
             0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "20", "--amount", "2000", "--tax-code", "FRE"}).code, 0);
    QCOMPARE(RunCli({"check", path}).code, 0);
    QCOMPARE(RunCli({"rollover", path, "--sbe"}).code, 0);
    // 20,000.00 and 2,000.00 less 4,026.30 of depreciation: 17,973.70 enters the pool.
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    const QStringList pools = RunCli({"pools", path, "--year", "2011"}).lines();
    bool pooled = false;
    for (const QString &line : pools)
        pooled = pooled || (line.startsWith(QLatin1String("General SBE\t")) && line.contains(QLatin1String("\t17973.70\t")));
    QVERIFY2(pooled, qPrintable(pools.join(u'\n')));
}

// An asset written off when bought writes off its second element of cost when incurred: the
// year end carries it as depreciation of earlier years, not as a value nobody deducts.
void tst_CliBooks::secondElementOfAnAssetWrittenOffIsWrittenOff_data()
{
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("privateUse");
    QTest::addColumn<QString>("taxPriorActual");
    // 500.00 written off in 2022-23 or 2023-24, 2,000.00 of second element in 2023-24: 2,500.00
    // of depreciation on both sides; with 40 % private use 60 % of each is deductible.
    QTest::newRow("bought in an earlier year") << "2022-08-01" << "0" << "2500.00";
    QTest::newRow("bought this year") << "2023-09-01" << "0" << "2500.00";
    QTest::newRow("private use 40 %") << "2022-08-01" << "40" << "1500.00";
}

void tst_CliBooks::secondElementOfAnAssetWrittenOffIsWrittenOff()
{
    QFETCH(QString, acquired);
    QFETCH(QString, privateUse);
    QFETCH(QString, taxPriorActual);
    const QString path = sbeCompany();
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Desk", "--group", "Office Equipment", "--acquired",
                     acquired, "--cost", "500", "--tax-code", "FRE", "--tax-method", "3", "--book-method", "3",
                     "--private-use", privateUse})
                 .code,
             0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "20", "--amount", "2000", "--tax-code", "FRE"}).code, 0);
    const CliRun before = RunCli({"check", path});
    QVERIFY2(before.code == 0, qPrintable(before.out + before.err));
    QCOMPARE(RunCli({"rollover", path, "--sbe"}).code, 0);
    const CliRun after = RunCli({"check", path});
    QVERIFY2(after.code == 0, qPrintable(after.out + after.err));
    const QStringList shown = RunCli({"asset", "show", path, "1"}).lines();
    for (const QString &expected : {QStringLiteral("Asset_Book_Prior_Depn: 2500.00"), QStringLiteral("Asset_Book_OWDV: 0.00"),
                                    QStringLiteral("Asset_Tax_Prior_Notional_Depn: 2500.00"),
                                    QStringLiteral("Asset_Tax_Prior_Actual_Depn: ") + taxPriorActual,
                                    QStringLiteral("Asset_Tax_Notional_OWDV: 0.00")})
        QVERIFY2(shown.contains(expected), qPrintable(expected + u'\n' + shown.join(u'\n')));
}

// A second element counts from the start of the year; a revaluation entered since stated the
// asset's value without it, so the second element must come first.
void tst_CliBooks::secondElementBehindARevaluationIsRefused()
{
    const QString path = sbeCompany();
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Lathe", "--group", "Plant and Equipment",
                     "--acquired", "2022-08-01", "--cost", "12000", "--tax-code", "FRE", "--tax-method", "5"})
                 .code,
             0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "7", "--date", "2023-10-01", "--amount", "9000"}).code, 0);
    const CliRun refused = RunCli({"post", path, "--asset", "1", "--type", "22", "--amount", "2000", "--tax-code", "FRE"});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains(QLatin1String("This asset was revalued on 01/10/2023, after 01/07/2023, the date a second"
                                                " element of cost counts from.")),
             qPrintable(refused.err));
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
}

// A pooled asset with 57 % private use takes a second element of 1,010.00 with GST (91.82):
// the pool ledger takes 918.18 + 52.34 less 57 % = 417.32, and so must the pool account
// (rounding the sale and GST shares apart gave 417.33).
void tst_CliBooks::pooledSecondElementWithPrivateUseAgreesToTheCent()
{
    const QString path = sbeCompany();
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Press", "--group", "Plant and Equipment",
                     "--acquired", "2022-08-01", "--cost", "30000", "--tax-code", "FRE", "--tax-method", "5",
                     "--private-use", "57"})
                 .code,
             0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "22", "--amount", "1010", "--tax-inclusive", "--tax-code", "GST"})
                 .code,
             0);
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
}

// A copier of 10,000.00 (2008) sold for 12,000.00 on 1/12/2011, its balancing charge of
// 8,203.54 offset against a van of 30,000.00 bought this year: the offset is credited to the
// van's group (Motor Vehicles), and leaves that account with the van, whether the van enters
// the SBE pool at the year end or is sold the year after.
void tst_CliBooks::offsetStaysWithTheReplacementAsset_data()
{
    QTest::addColumn<QList<QStringList>>("after");
    QTest::newRow("in the year of the offset") << QList<QStringList>{};
    QTest::newRow("the van enters the SBE pool") << QList<QStringList>{{"rollover", "--sbe"}};
    QTest::newRow("the van is sold the next year")
        << QList<QStringList>{{"rollover", "--non-sbe"},
                              {"post", "--asset", "2", "--type", "3", "--date", "2012-10-01", "--amount", "20000",
                               "--tax-code", "FRE"}};
}

void tst_CliBooks::offsetStaysWithTheReplacementAsset()
{
    QFETCH(QList<QStringList>, after);
    const QString path = company(QStringLiteral("Offset Pty Ltd"), {"--year", "2012", "--non-sbe"});
    QVERIFY(!path.isEmpty());
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Copier", "--group", "Office Equipment",
                     "--acquired", "2008-07-01", "--cost", "10000", "--tax-code", "FRE"})
                 .code,
             0);
    QCOMPARE(RunCli({"asset", "add", path, "--id", "2", "--description", "Van", "--group", "Motor Vehicles", "--acquired",
                     "2011-09-01", "--cost", "30000", "--tax-code", "FRE"})
                 .code,
             0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "4", "--date", "2011-12-01", "--amount", "12000",
                     "--tax-code", "FRE", "--balancing-offset", "--allocate", "2"})
                 .code,
             0);
    const QStringList offset = RunCli({"journal", path}).lines().filter(QStringLiteral("\t0.00\t8203.54\t01/09/2011"));
    QVERIFY2(offset.size() == 1 && offset[0].contains(QLatin1String("Motor Vehicles Accumulated Depreciation")),
             qPrintable(offset.join(u'\n')));
    for (QStringList command : after) {
        command.insert(1, path);
        const CliRun r = RunCli(command);
        QVERIFY2(r.code == 0, qPrintable(command.join(u' ') + u'\n' + r.err));
    }
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
}

// A small business depreciates plant of 11,000.00 from 1/8/2000 at the 20 % rate of the rules
// of its year: 2,013.15 in 2000-01 (334 days). The rules of 2001-02 work new assets out by
// effective life; the plant keeps its rate, in the runs and in its sale on 1/9/2001 for
// 5,500.00: 8,986.85 x 20 % x 63 / 365 = 310.23, a loss of 3,176.62.
void tst_CliBooks::assetKeepsItsRateWhenTheRulesChange()
{
    const QString path = company(QStringLiteral("Small Pty Ltd"), {"--year", "2001", "--business", "small"});
    QVERIFY(!path.isEmpty());
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Plant", "--group", "Plant and Equipment",
                     "--acquired", "2000-08-01", "--cost", "11000", "--tax-code", "FRE"})
                 .code,
             0);
    QCOMPARE(RunCli({"rollover", path, "--non-sbe"}).code, 0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "3", "--date", "2001-09-01", "--amount", "5500",
                     "--tax-code", "FRE"})
                 .code,
             0);
    const QStringList tax = RunCli({"journal", path}).lines().filter(QStringLiteral("\tTax\t"));
    for (const char *line : {"Depreciation Expense\t310.23\t0.00", "Loss on Sale of Assets\t3176.62\t0.00"})
        QVERIFY2(!tax.filter(QLatin1String(line)).isEmpty(), qPrintable(QLatin1String(line) + u'\n' + tax.join(u'\n')));
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
}

// A charge left to offset later is due the year after the sale; the year end removes the
// sold copier but not its charge, which is settled by the copier's ID against a van bought
// in the new year, so that year can end.
void tst_CliBooks::chargeDueNextYearIsSettledAfterTheYearEnd()
{
    const QString path = company(QStringLiteral("Offset Pty Ltd"), {"--year", "2012", "--non-sbe"});
    QVERIFY(!path.isEmpty());
    QCOMPARE(RunCli({"asset", "add", path, "--id", "1", "--description", "Copier", "--group", "Office Equipment",
                     "--acquired", "2008-07-01", "--cost", "10000", "--tax-code", "FRE"})
                 .code,
             0);
    QCOMPARE(RunCli({"post", path, "--asset", "1", "--type", "4", "--date", "2011-12-01", "--amount", "12000",
                     "--tax-code", "FRE", "--balancing-offset"})
                 .code,
             0);
    QCOMPARE(RunCli({"rollover", path, "--non-sbe"}).code, 0);
    QCOMPARE(RunCli({"asset", "add", path, "--id", "2", "--description", "Van", "--group", "Motor Vehicles", "--acquired",
                     "2012-09-01", "--cost", "30000", "--tax-code", "FRE"})
                 .code,
             0);
    const CliRun settled = RunCli({"balancing", "settle", path, "--asset", "1", "--allocate", "2"});
    QVERIFY2(settled.code == 0, qPrintable(settled.err));
    QCOMPARE(RunCli({"balancing", path}).lines().size(), 1); // the heading alone
    const CliRun check = RunCli({"check", path});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    QCOMPARE(RunCli({"rollover", path, "--non-sbe"}).code, 0);
}

FX_TEST_MAIN(tst_CliBooks)
#include "tst_cli_books.moc"
