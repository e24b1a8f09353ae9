// fixarium-cli new: the assistant's questions as options, with its checks and texts.
#include "testsupport.h"

#include "store/database.h"

#include <QProcess>

using namespace fx;

// Runs the built command-line tool's "new" command as a child process. Each refusal row must leave
// no file behind, and one full set of answers is read back from the created database.
class tst_CliNew : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void answersReachTheFile();

private:
    // Always puts "new" before the given arguments, so callers pass the target file path first.
    // Returns the child's exit code, and fills errors with its standard error only when a pointer
    // is given.
    int run(const QStringList &arguments, QString *errors = nullptr);
    // One temporary folder shared by every case; each case picks its own file name inside it.
    QTemporaryDir m_dir;
};

int tst_CliNew::run(const QStringList &arguments, QString *errors)
{
    QProcess p;
    p.start(QStringLiteral(FX_CLI), QStringList{QStringLiteral("new")} + arguments);
    // Waits up to 60000 ms for the child to finish before its output is read.
    p.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// Each row holds the words after the file path, the expected exit status (2 in every row) and a
// text that standard error must contain. A year of "150" is refused here, while "11" in
// answersReachTheFile is accepted and stored as 2011.
void tst_CliNew::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name") << QStringList{"--company", " ", "--year", "2016"} << 2 << "Please enter your Company Name.";
    QTest::newRow("bad year") << QStringList{"--company", "X", "--year", "150"} << 2 << "Please enter Current Financial Year.";
    QTest::newRow("short TFN") << QStringList{"--company", "X", "--year", "2016", "--tfn", "123"} << 2
                               << "The TFN entered is incomplete.";
    QTest::newRow("pooling without limit") << QStringList{"--company", "X", "--year", "2016", "--pooling", "--pooling-limit", "0"}
                                           << 2 << "Please enter an upper limit for low-value assets.";
    // --sbe is refused together with a non-Australian country because that question is never asked
    // for it.
    QTest::newRow("SBE abroad") << QStringList{"--company", "X", "--year", "2016", "--country", "New Zealand", "--sbe"} << 2
                                << "--sbe is not asked";
    QTest::newRow("unknown group") << QStringList{"--company", "X", "--year", "2016", "--keep-group", "Yachts"} << 2
                                   << "no asset group named \"Yachts\"";
}

void tst_CliNew::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Every row reuses the same path, which works because each row also checks that the file was
    // never created.
    const QString path = m_dir.filePath(QStringLiteral("refused.dat"));
    QString errors;
    QCOMPARE(run(QStringList{path} + arguments, &errors), status);
    // Only a substring is required, so the rest of the error text and the usage may change; the
    // whole standard error is printed on failure.
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY(!QFile::exists(path));
}

// Answers are traced into tblSystem: year "11" becomes 2011, "December" becomes month 12, ABN
// "12345678901" is stored grouped as "12 345 678 901", --sbe sets System_STS to 1, pool life 30
// becomes the general pool limit, the second of the rates "16,32,32" is 32, and --keep-group
// Buildings leaves Buildings as the only group.
void tst_CliNew::answersReachTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("acme.dat"));
    QString errors;
    QCOMPARE(run({path, "--company", "Acme", "--year", "11", "--last-month", "December", "--sbe", "--abn", "12345678901",
                  "--general-pool-life", "30", "--general-pool-rates", "16,32,32", "--long-life-pool-full", "--keep-group",
                  "Buildings"},
                 &errors),
             0);
    auto db = Database::open(path, OpenMode::ReadOnly);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Current_Year FROM tblSystem")), 2011);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Month FROM tblSystem")), 12);
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT System_ABN FROM tblSystem")), QStringLiteral("12 345 678 901"));
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_STS FROM tblSystem")), 1);
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_GeneralPool_Limit FROM tblSystem")), 30);
    QCOMPARE(db->ScalarAmount(QStringLiteral("SELECT System_GeneralPool_Rate_2 FROM tblSystem")), Money::fromUnits(32));
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_LongLifePool_Full FROM tblSystem")), 1);
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT group_concat(Group_Name) FROM tblGroup")), QStringLiteral("Buildings"));
    // Given again without --overwrite, the file stays.
    QCOMPARE(run({path, "--company", "Other", "--year", "2016"}, &errors), 1);
    // Status 1 (refused) rather than 2, because the arguments are valid; the company name still
    // reads "Acme", so nothing was rewritten.
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT System_Company_Name FROM tblSystem")), QStringLiteral("Acme"));
}

FX_TEST_MAIN(tst_CliNew)
#include "tst_clinew.moc"
