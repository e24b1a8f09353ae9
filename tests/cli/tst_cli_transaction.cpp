/*
 * Tests the command line's transaction commands (post, journal, balancing, transactions,
 * transaction delete) and the sample company files installed with the program. init makes a fresh
 * 2016 company file in-process with MakeCompanyFile and keeps only its path; the tests then drive
 * it through run, which calls RunCli and hands back the exit status, the stdout lines and stderr,
 * and through add, which wraps "asset add". Results are checked in the command output and by
 * querying the file read-only through Database. Several tests check that debits equal credits for
 * every transaction on each of the Book and Tax sides.
 */
#include "testsupport.h"

#include "store/database.h"
#include "store/folders.h"


using namespace fx;
using namespace fx::test;

// The transaction commands of fixarium-cli, and the two sample companies the build makes.
class tst_CliTransaction : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void postAndJournal();
    void postRefusals_data();
    void postRefusals();
    void balancingChargeAndSettlement();
    void assetAddPostsTheAcquisition();
    void transactionsListAndDelete();
    void samplesOpenAndBalance_data();
    void samplesOpenAndBalance();

private:
    int run(const QStringList &arguments, QStringList *out = nullptr, QString *err = nullptr);
    int add(const QStringList &extra);

    QTemporaryDir m_dir;
    QString m_path;
};

void tst_CliTransaction::init()
{
    // The directory lasts for the whole test object, so the previous test's company.dat is removed
    // before a new file is made.
    QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("company.dat")));
    auto file = MakeCompanyFile(m_dir.path(), CompanyOptions(2016, 6, false, false));
    QVERIFY(file);
    m_path = file->path();
}

// out and err are optional; a null pointer skips copying that stream.
int tst_CliTransaction::run(const QStringList &arguments, QStringList *out, QString *err)
{
    const CliRun run = RunCli(arguments);
    if (out)
        *out = run.lines();
    if (err)
        *err = run.err;
    return run.code;
}

int tst_CliTransaction::add(const QStringList &extra)
{
    return run(QStringList{QStringLiteral("asset"), QStringLiteral("add"), m_path} + extra);
}

void tst_CliTransaction::postAndJournal()
{
    // 11000 including tax; asset add also posts this acquisition as transaction 1.
    QCOMPARE(add({"--id", "1", "--description", "Lathe", "--group", "Plant and Equipment", "--acquired", "2015-07-01",
                  "--cost", "11000", "--tax-inclusive"}),
             0);
    QStringList out;
    QString err;
    // A description with quotes and a semicolon is stored as typed.
    const QString note = QStringLiteral("Sold to O'Brien; \"as is\"");
    // Worked number: the 12100 tax-inclusive sale carries 12100 / 11 = 1100.00 of GST, which
    // appears below as GST Collected.
    QCOMPARE(run({"post", m_path, "--asset", "1", "--type", "3", "--date", "31/12/2015", "--sale-amount", "12100",
                  "--tax-inclusive", "--description", note},
                 &out, &err),
             0);
    // Success writes nothing to stderr, and post prints only the new transaction's number.
    QCOMPARE(err, QString());
    QCOMPARE(out, QStringList{"2"});
    QCOMPARE(run({"journal", m_path, "--transaction", "2"}, &out), 0);
    QCOMPARE(out.first(), QStringLiteral("Transaction\tSide\tAccount\tName\tDR\tCR\tDate"));
    // Seven of transaction 2's lines are on the Book side; with fourteen in all, the Tax side has
    // seven too.
    QCOMPARE(out.mid(1).filter(QStringLiteral("\tBook\t")).size(), 7);
    QVERIFY(out.contains(QStringLiteral("2\tBook\t1-1110\tBusiness Cheque Account\t12100.00\t0.00\t31/12/2015")));
    QVERIFY(out.contains(QStringLiteral("2\tTax\t2-1310\tGST Collected\t0.00\t1100.00\t31/12/2015")));
    // Every side balances.
    Money dr[2], cr[2];
    for (const QString &line : out.mid(1)) {
        const QStringList f = line.split(u'\t');
        const int side = f[1] == u"Tax" ? 1 : 0;
        dr[side] += *Money::parse(f[4]);
        cr[side] += *Money::parse(f[5]);
    }
    QCOMPARE(dr[0], cr[0]);
    QCOMPARE(dr[1], cr[1]);
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    // The quotes and semicolon survive the trip into the database unchanged.
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT Transaction_Description FROM tblTransaction WHERE Transaction_Seq = 2")), note);
    QCOMPARE(run({"journal", m_path}, &out), 0);
    QCOMPARE(out.size(), 1 + 6 + 14); // the acquisition's six lines and the disposal's fourteen
}

void tst_CliTransaction::postRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Rows with status 1 are refusals with a message matched in full; rows with status 2 are
    // option errors, and their empty message skips the text check.
    QTest::newRow("no such asset") << QStringList{"--asset", "9", "--type", "3", "--date", "2015-12-31"} << 1
                                   << "There is no asset with the ID \"9\".";
    QTest::newRow("type not offered") << QStringList{"--asset", "1", "--type", "17", "--date", "2015-12-31"} << 1
                                      << "Transaction type 17 is not available for this asset. Available: 3 (Voluntary Disposal"
                                         " of Asset), 4 (Involuntary Disposal of Asset), 6 (Write Off Asset), 7 (Revalue Asset),"
                                         " 20 (Second Element of Cost).";
    // The 2016 year ends on 30 June 2016, so 1 July 2016 is already outside it.
    QTest::newRow("outside the year") << QStringList{"--asset", "1", "--type", "3", "--date", "2016-07-01"} << 1
                                      << "Transaction Date cannot be outside current financial year.";
    // The asset below is acquired on 2015-08-01, one day after this date.
    QTest::newRow("before acquisition") << QStringList{"--asset", "1", "--type", "3", "--date", "2015-07-31"} << 1
                                        << "The Transaction Date cannot be earlier than the Acquisition date";
    QTest::newRow("no date") << QStringList{"--asset", "1", "--type", "3"} << 1 << "Please enter the Transaction Date.";
    // The fixed date shown, 01/08/2015, is the asset's acquisition date.
    QTest::newRow("fixed date") << QStringList{"--asset", "1", "--type", "20", "--date", "2015-09-01", "--amount", "10"} << 1
                                << "The date of a \"Second Element of Cost\" transaction is fixed at 01/08/2015.";
    QTest::newRow("not a GST code") << QStringList{"--asset", "1", "--type", "3", "--date", "2015-12-31", "--tax-code", "LCT"}
                                    << 1 << "There is no GST tax code \"LCT\".";
    // A sale of 100 against an 11000 tax-inclusive cost leaves no gain for --balancing-offset to
    // offset.
    QTest::newRow("no gain to offset") << QStringList{"--asset", "1", "--type", "4", "--date", "2015-12-31", "--sale-amount",
                                                      "100", "--balancing-offset"}
                                       << 1 << "This disposal has no assessable gain that can be offset.";
    QTest::newRow("sale amount below nil") << QStringList{"--asset", "1", "--type", "3", "--date", "2015-12-31",
                                                          "--sale-amount=-100"}
                                           << 1 << "The sale amount cannot be less than nil.";
    QTest::newRow("sale amount below nil, with tax") << QStringList{"--asset", "1", "--type", "4", "--date", "2015-12-31",
                                                                    "--sale-amount=-110", "--tax-inclusive"}
                                                     << 1 << "The sale amount cannot be less than nil.";
    // An amount with a thousands separator is not accepted as an option value.
    QTest::newRow("bad amount") << QStringList{"--asset", "1", "--type", "3", "--date", "2015-12-31", "--amount", "1,000"} << 2
                                << QString();
    // A 51-character description is refused as an option error.
    QTest::newRow("long description") << QStringList{"--asset", "1", "--type", "6", "--date", "2015-12-31", "--description",
                                                     QString(51, u'x')}
                                      << 2 << QString();
}

void tst_CliTransaction::postRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QCOMPARE(add({"--id", "1", "--description", "Lathe", "--group", "Plant and Equipment", "--acquired", "2015-08-01",
                  "--cost", "11000", "--tax-inclusive"}),
             0);
    QStringList out;
    QString err;
    // Whatever the refusal, only the acquisition remains in tblTransaction afterwards.
    QCOMPARE(run(QStringList{"post", m_path} + arguments, &out, &err), status);
    if (!message.isEmpty())
        QCOMPARE(err, message);
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction")), 1);
}

void tst_CliTransaction::balancingChargeAndSettlement()
{
    // The crane is brought in with opening written-down values of 10000 on both sides, so its sale
    // in 2016 can yield a gain.
    QCOMPARE(add({"--id", "1", "--description", "Crane", "--group", "Plant and Equipment", "--acquired", "2013-07-01",
                  "--cost", "20000", "--tax-code", "FRE", "--book-basis", "monthly", "--tax-basis", "monthly", "--tax-owdv",
                  "10000", "--book-owdv", "10000"}),
             0);
    QCOMPARE(add({"--id", "2", "--description", "New crane", "--group", "Plant and Equipment", "--acquired", "2015-08-03",
                  "--cost", "8000", "--tax-code", "FRE"}),
             0);
    QCOMPARE(add({"--id", "3", "--description", "Hoist", "--group", "Plant and Equipment", "--acquired", "2015-09-07",
                  "--cost", "5000", "--tax-code", "FRE"}),
             0);
    QStringList out;
    QString err;
    // The allocation is checked against the allowed charge of the replacement asset.
    QCOMPARE(run({"post", m_path, "--asset", "1", "--type", "4", "--date", "2015-12-31", "--sale-amount", "15000",
                  "--balancing-offset", "--offset", "5000", "--allocate", "2=8000.01"},
                 &out, &err),
             1);
    QCOMPARE(err, QStringLiteral("Allocated Balancing Charge cannot be greater than Amount to Offset."));
    // IDs may be given with leading zeros; 0002 is the new crane.
    QCOMPARE(run({"post", m_path, "--asset", "1", "--type", "4", "--date", "2015-12-31", "--sale-amount", "15000",
                  "--balancing-offset", "--offset", "5000", "--allocate", "0002=3000"},
                 &out, &err),
             0);
    QCOMPARE(run({"balancing", m_path}, &out), 0);
    // The charge left is 2000.00, the 5000 offset less the 3000 allocated, and it falls due at the
    // end of the following year.
    QCOMPARE(out, (QStringList{"Asset ID\tName\tDate Sold\tDue Date\tBalancing Charge",
                               "0000000001\tCrane\t31/12/2015\t30/06/2017\t2000.00"}));
    // Settled against the hoist, 500.00 taxed now.
    QCOMPARE(run({"balancing", "settle", m_path, "--asset", "1", "--offset", "1500", "--allocate", "3=1500"}, &out, &err), 0);
    QCOMPARE(out.size(), 2);
    QCOMPARE(run({"balancing", m_path}, &out), 0);
    // Only the header is left: the charge is settled and no longer listed.
    QCOMPARE(out.size(), 1);
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    // Counts transaction and side groups whose debits and credits differ; zero means every side
    // balances.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tblJournal GROUP BY Journal_Transaction_Seq,"
                                          " Journal_Book_Tax HAVING SUM(Journal_DR) <> SUM(Journal_CR))")),
             0);
}

void tst_CliTransaction::transactionsListAndDelete()
{
    QCOMPARE(add({"--id", "1", "--description", "Lathe", "--group", "Plant and Equipment", "--acquired", "2015-07-01",
                  "--cost", "11000", "--tax-inclusive"}),
             0);
    QStringList out;
    QString err;
    // The bank lines of both sides go to the loan account.
    QCOMPARE(run({"post", m_path, "--asset", "1", "--type", "3", "--date", "2015-12-31", "--sale-amount", "12100",
                  "--tax-inclusive", "--account", "2=2-2200"},
                 &out, &err),
             0);
    // No line uses the business cheque account 1-1110; the two bank lines, one per side, went to
    // 2-2200 instead.
    QCOMPARE(run({"journal", m_path, "--transaction", "2"}, &out), 0);
    QCOMPARE(out.filter(QStringLiteral("\t1-1110\t")), QStringList());
    QCOMPARE(out.filter(QStringLiteral("\t2-2200\t")).size(), 2);
    // This --account pairing, key 3, is refused as an option error, status 2, without posting.
    QCOMPARE(run({"post", m_path, "--asset", "1", "--type", "3", "--date", "2015-12-31", "--account", "3=1-2120"}, &out, &err), 2);

    // A disposal's value is its sale amount with the tax it included.
    QCOMPARE(run({"transactions", m_path, "--kind", "disposals"}, &out), 0);
    QCOMPARE(out, (QStringList{"Transaction\tAsset ID\tType\tType Name\tDate\tValue",
                               "2\t0000000001\t3\tVoluntary Disposal of Asset\t31/12/2015\t12100.00"}));
    QCOMPARE(run({"transactions", m_path, "--asset", "1"}, &out), 0);
    // The header, the acquisition and the disposal.
    QCOMPARE(out.size(), 3);

    // Refused without the answer, and for the acquisition; then deleted.
    QCOMPARE(run({"transaction", "delete", m_path, "2"}, &out, &err), 1);
    QCOMPARE(err, QStringLiteral("Are you sure you want to delete this Transaction? Nothing was deleted: give --yes to"
                                 " answer Yes."));
    QCOMPARE(run({"transaction", "delete", m_path, "1", "--yes"}, &out, &err), 1);
    QCOMPARE(err, QStringLiteral("Cannot delete Asset Aquisitions."));
    QCOMPARE(run({"transaction", "delete", m_path, "2", "--yes"}, &out, &err), 0);
    QCOMPARE(run({"transactions", m_path}, &out), 0);
    // After the delete only the header and the acquisition are listed.
    QCOMPARE(out.size(), 2);
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    // Both flags in one value: Asset_Sold 0 plus Asset_Can_Edit 1 × 10 = 10, so the asset is
    // unsold and editable again once its disposal is gone.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT Asset_Sold + Asset_Can_Edit * 10 FROM tblAsset")), 10);
}

void tst_CliTransaction::assetAddPostsTheAcquisition()
{
    QCOMPARE(add({"--id", "1", "--description", "Drill", "--group", "Plant and Equipment", "--acquired", "2015-08-01",
                  "--cost", "880", "--tax-inclusive", "--tax-method", "4"}),
             1); // no pooling in this company: the low-value pool is not offered
    QTemporaryDir dir;
    // A second company with pooling on, in its own directory; the in-process file is closed before
    // the command line opens it.
    NewCompanyOptions o = CompanyOptions(2016, 6, false, false);
    o.pooling = true;
    auto pooled = MakeCompanyFile(dir.path(), o);
    const QString path = pooled->path();
    pooled.reset();
    // No tax method is given here, yet the asset still goes to the pool: a second transaction
    // follows the acquisition.
    QCOMPARE(run({"asset", "add", path, "--id", "1", "--description", "Drill", "--group", "Plant and Equipment", "--acquired",
                  "2015-08-01", "--cost", "880", "--tax-inclusive"}),
             0);
    auto db = Database::open(path, OpenMode::ReadOnly);
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT GROUP_CONCAT(Transaction_Type) FROM tblTransaction")), QStringLiteral("1,2"));
    // The pool takes 800.00, the 880 cost less its 80 of GST (880 / 11).
    QCOMPARE(db->ScalarAmount(QStringLiteral("SELECT Pooling_Assets_Pooled FROM tblPooling WHERE Pooling_Fin_Year = 2016")),
             Money::fromUnits(800));
}

void tst_CliTransaction::samplesOpenAndBalance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typeOfBusiness");
    QTest::newRow("SBE") << "Riverbend Pty Ltd SBE.DAT" << "IsSbe: True";
    QTest::newRow("Non-SBE") << "Riverbend Pty Ltd Non-SBE.DAT" << "IsSbe: False";
}

void tst_CliTransaction::samplesOpenAndBalance()
{
    QFETCH(QString, name);
    QFETCH(QString, typeOfBusiness);
    const QString shipped = InstallDocumentsFolder() + name;
    QVERIFY2(QFile::exists(shipped), qPrintable(shipped));
    const QString copy = QDir(m_dir.path()).filePath(name);
    // The shipped sample is copied so it is never changed; any old copy is removed first because
    // QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    QVERIFY(QFile::copy(shipped, copy));
    QStringList out;
    QCOMPARE(run({"info", copy}, &out), 0);
    QVERIFY(out.contains(typeOfBusiness));

    // The sample is opened in-process as well, so its tables can be queried directly.
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(copy, prompter);
    QVERIFY(file);
    Database &db = file->db();
    QCOMPARE(db.ScalarText(QStringLiteral("SELECT System_Company_Name FROM tblSystem")), QStringLiteral("Riverbend Pty Ltd"));
    // Minimum counts, so the checks hold however much the samples grow.
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Asset_Type = 128")) >= 20);
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(DISTINCT Asset_Group_Seq) FROM tblAsset WHERE Asset_Asset_Type = 128")) >= 6);
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Asset_Type = 0")) >= 2);
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblCard")) >= 8);
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Private_Use > 0")) >= 1);
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Pooled = 1")) >= 3);
    // Acquisitions, disposals, a revaluation, a second element of cost and a balancing charge.
    for (const char *types : {"1", "3, 4, 5, 17, 18", "7", "20, 22", "4"})
        QVERIFY2(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type IN (")
                              + QLatin1String(types) + u')')
                     > 0,
                 types);
    QVERIFY(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblBalance")) > 0);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tblJournal GROUP BY Journal_Transaction_Seq,"
                                         " Journal_Book_Tax HAVING SUM(Journal_DR) <> SUM(Journal_CR))")),
             0);
    // The list the desktop shows was rebuilt on open and agrees with what the postings kept.
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
    // The in-process file is closed before the command line checks and rolls the copy.
    file.reset();

    // The books agree with the register, and still do once the year is rolled.
    const CliRun before = RunCli({"check", copy});
    QVERIFY2(before.code == 0, qPrintable(before.out + before.err));
    // The rollover is told the same business type the info output reported for this sample.
    QCOMPARE(run({"rollover", copy, typeOfBusiness.endsWith(QLatin1String("True")) ? "--sbe" : "--non-sbe"}), 0);
    const CliRun after = RunCli({"check", copy});
    QVERIFY2(after.code == 0, qPrintable(after.out + after.err));
}

FX_TEST_MAIN(tst_CliTransaction)
#include "tst_cli_transaction.moc"
