/*
 * Checks opening, refusing and closing company files, and what a newly made file contains. Each
 * test makes a file through makeFile, which closes it again, then opens it with OpenAssetFile and
 * a ScriptedPrompter. The prompter's scripted entries and answers drive the dialogs, and its
 * recorded messages, prompts, questions and progress texts are compared. An open AssetFile holds
 * its file, so another opener is refused until the handle is released. CloseAssetFile asks about a
 * session report when needed and calls the report and backup hooks it is given.
 */
#include "testsupport.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/passwords.h"
#include "store/schema.h"

using namespace fx;
using namespace fx::test;

namespace {
// The one message shown for every file that cannot be connected: held by another opener, not a
// database, missing, or a database without the company tables.
const QString kNotConnected = QStringLiteral(
    "Error opening Fixarium Company File.\nThe file may be in use or is not an Fixarium Company File");
}

class tst_AssetFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openFillsState();
    void gates_data();
    void gates();
    void readOnlyFileRefused();
    void secondOpenerRefused();
    void passwordGate();
    void closePrompts();
    void emptyYearPanel();
    void templateContents();
    void newCompanySettings_data();
    void newCompanySettings();

private:
    QString makeFile(const NewCompanyOptions &options = CompanyOptions());
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_AssetFile::init()
{
    // A new folder for each test, so no test sees another's files.
    m_dir = std::make_unique<QTemporaryDir>();
}

// Returns an empty path when creation fails, so the caller's open fails visibly.
QString tst_AssetFile::makeFile(const NewCompanyOptions &options)
{
    auto file = MakeCompanyFile(m_dir->path(), options);
    if (!file)
        return QString();
    return file->path(); // the file is closed again when `file` goes
}

void tst_AssetFile::openFillsState()
{
    // Default options make a year ending June 2016: FirstMonth 7 and LastMonth 6, so the year runs
    // from 1 Jul 2015 to 30 Jun 2016.
    const QString path = makeFile();
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(path, prompter);
    QVERIFY(file);
    QVERIFY(prompter.messages.isEmpty());
    const OpenFileState &s = file->state();
    QCOMPARE(s.CurrentFile, path);
    QCOMPARE(s.CurrentYear, 2016);
    QCOMPARE(s.LastMonth, 6);
    QCOMPARE(s.FirstMonth, 7);
    QCOMPARE(s.FinYearStart, Day::fromYmd(2015, 7, 1));
    QCOMPARE(s.FinYearEnd, Day::fromYmd(2016, 6, 30));
    QVERIFY(s.ThisYear.sbe);
    QVERIFY(s.ThisYear.reform2012);
    QCOMPARE(s.MoneyFormat, QStringLiteral("$#,0.00;-$#,0.00"));
    // The blank-zero format adds a third section, just #, for zero amounts.
    QCOMPARE(s.MoneyFormatBlankZero, QStringLiteral("$#,0.00;-$#,0.00;#"));
    // With no passwords recorded, every right is granted.
    QVERIFY(s.Rights.CanDelete && s.Rights.CanImport && s.Rights.CanRunEndOfYear);
    QCOMPARE(file->dataVersion().raw(), kCurrentDataVersion);
    // The status texts give both calendar years of the financial year and only the file's name,
    // without its folder.
    QCOMPARE(file->financialYearStatus(), QStringLiteral("Financial Year: 2015 2016"));
    QCOMPARE(file->assetFileStatus(), QStringLiteral("Asset File: company.dat"));
    // The loading window while the file is read for its check, and again while it loads.
    QCOMPARE(prompter.progressTexts,
             (QStringList{QStringLiteral("Loading Fixarium Data File..."), QStringLiteral("Loading Fixarium Data File...")}));
}

void tst_AssetFile::gates_data()
{
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QString>("message");
    const QString preSbe = QStringLiteral(
        "This data file was created for a Non-SBE version of Fixarium and must be converted.\nPlease run stsconvert utility.");
    const QString beta = QStringLiteral("This file was created in earlier release of version 3.0 BETA.");
    const QString later =
        QStringLiteral("This data file was created for a later version of Fixarium and cannot be opened.");
    // Boundaries as the rows set them: up to 29999 is pre-SBE, 30000 to 31000 is beta, 31100 needs
    // an upgrade, 80200 opens and 80300 is too new.
    QTest::newRow("2.4 pre-SBE") << qint64(24000) << preSbe;
    QTest::newRow("2.9999 pre-SBE") << qint64(29999) << preSbe;
    QTest::newRow("3.0 beta") << qint64(30000) << beta;
    QTest::newRow("3.1 beta") << qint64(31000) << beta;
    QTest::newRow("8.03 later") << qint64(80300) << later;
    QTest::newRow("3.11 without an upgrade")
        << qint64(31100)
        << QStringLiteral("This data file was created by an earlier version of Fixarium and must be upgraded before it "
                          "can be opened.");
    QTest::newRow("8.02 opens") << qint64(80200) << QString();
}

void tst_AssetFile::gates()
{
    QFETCH(qint64, version);
    QFETCH(QString, message);
    const QString path = makeFile();
    // The version is written while the file is closed, so the open reads it as set.
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {version});
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(path, prompter);
    // A file comes back exactly when no message is expected, and a refusal shows exactly one
    // message.
    QCOMPARE(bool(file), message.isEmpty());
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    file.reset();
    // A refused file is left exactly as it was.
    auto db = Database::open(path, OpenMode::ReadOnly);
    // Even the accepted 80200 reads back as written, so opening does not rewrite the stored
    // version in these cases.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), version);
}

void tst_AssetFile::readOnlyFileRefused()
{
    const QString path = makeFile();
    // Only read bits remain, for owner, group and others.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ScriptedPrompter prompter;
    QVERIFY(!OpenAssetFile(path, prompter)); // refused even for root: no write bit is set
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("Selected file is flagged Read-Only and cannot be opened.")});

    // Files that are not asset files.
    const QString stray = m_dir->filePath(QStringLiteral("stray.dat"));
    // stray is a database whose only table is an empty tblSystem, garbage is plain text, and
    // missing.dat does not exist.
    Database::open(stray, OpenMode::Create)->exec(QStringLiteral("CREATE TABLE tblSystem (System_Data_Version INTEGER)"));
    const QString garbage = m_dir->filePath(QStringLiteral("garbage.dat"));
    QFile g(garbage);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write("This is not a database at all, just some text that is long enough to look like a header.");
    g.close();
    for (const QString &p : {stray, garbage, m_dir->filePath(QStringLiteral("missing.dat"))}) {
        ScriptedPrompter other;
        QVERIFY(!OpenAssetFile(p, other));
        QCOMPARE(other.messages, QStringList{kNotConnected});
    }
}

void tst_AssetFile::secondOpenerRefused()
{
    const QString path = makeFile();
    ScriptedPrompter first;
    auto open = OpenAssetFile(path, first);
    QVERIFY(open);
    ScriptedPrompter second;
    // While the first handle lives, both OpenAssetFile and LoadAssetFile are refused.
    QVERIFY(!OpenAssetFile(path, second));
    QCOMPARE(second.messages, QStringList{kNotConnected});
    QVERIFY(!LoadAssetFile(path, second));
    // Releasing the first handle ends its hold, so the third opener succeeds.
    open.reset();
    ScriptedPrompter third;
    QVERIFY(OpenAssetFile(path, third));
}

void tst_AssetFile::passwordGate()
{
    const QString path = makeFile();
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        PasswordList list(*db);
        // record returns an empty string on success, and its bool marks the master password.
        QCOMPARE(list.record(QStringLiteral("boss"), true), QString());
        QCOMPARE(list.record(QStringLiteral("clerk"), false), QString());
        // A password of blanks is refused, with a hint to use Delete instead.
        QCOMPARE(list.record(QStringLiteral("  "), false),
                 QStringLiteral("To delete this password, click Delete in the Password window."));
        // "clerk " matches the stored "clerk", so trailing blanks do not make a new password.
        QCOMPARE(list.record(QStringLiteral("clerk "), false), QStringLiteral("Duplicate password."));
        const auto rows = list.rows();
        QCOMPARE(rows.size(), 2);
        // The first listed row is the clerk's, stored as a hash that does not contain the plain
        // text.
        QVERIFY(!rows[0].master);
        QVERIFY(IsPasswordHash(rows[0].stored));
        QVERIFY(!rows[0].stored.contains(QStringLiteral("clerk")));
        // These flags leave the clerk able to import but not to delete or run end of year, as the
        // open below shows.
        list.setRestrictions(rows[0].rowId, true, false, true);
    }
    const QString wrong = QStringLiteral("I'm sorry... The password was incorrect. Please try again.");

    // Any password opens; the sub-password's restrictions apply.
    ScriptedPrompter sub;
    // Entries are used in order: "guess" fails with one message, then "clerk" opens.
    sub.entries = {QStringLiteral("guess"), QStringLiteral("clerk")};
    auto file = OpenAssetFile(path, sub);
    QVERIFY(file);
    QCOMPARE(sub.messages, QStringList{wrong});
    QCOMPARE(sub.prompts.first(), QStringLiteral("Please enter your Password now:"));
    QVERIFY(!file->state().Rights.CanRunEndOfYear);
    QVERIFY(file->state().Rights.CanImport);
    QVERIFY(!file->state().Rights.CanDelete);
    file.reset();

    // With the open password set only the master opens; cancelling says nothing more.
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Open_Password = 1"));
    ScriptedPrompter masterOnly;
    // Only one entry is scripted; once it is rejected the open fails, with the single
    // wrong-password message.
    masterOnly.entries = {QStringLiteral("clerk")};
    QVERIFY(!OpenAssetFile(path, masterOnly));
    QCOMPARE(masterOnly.prompts.first(), QStringLiteral("Please enter your Master Password now:"));
    QCOMPARE(masterOnly.messages, QStringList{wrong});
    ScriptedPrompter master;
    master.entries = {QStringLiteral("boss")};
    file = OpenAssetFile(path, master);
    QVERIFY(file);
    // The master password opens with every right, including those the clerk lacks.
    QVERIFY(file->state().Rights.CanRunEndOfYear && file->state().Rights.CanDelete);
}

void tst_AssetFile::closePrompts()
{
    const QString path = makeFile();
    // Both close prompts are switched on and one unsaved transaction exists, so closing asks
    // whether to print a session report.
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Prompt_Session = 1, System_Prompt_Backup = 1"));
    ExecOnFile(path, QStringLiteral("INSERT INTO tblTransaction (Transaction_Type, Transaction_Saved) VALUES (1, 0)"));
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(path, prompter);
    QVERIFY(file);
    const QString unsaved = QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Saved = 0");
    int reports = 0;
    int backups = 0;
    // The hooks only count their calls, standing in for the report and the backup.
    CloseHooks hooks{[&](AssetFile &) { ++reports; }, [&](AssetFile &) { ++backups; }};

    prompter.answers = {Answer::Cancel};
    // Cancel stops the close: it returns false and the transaction stays unsaved.
    QVERIFY(!CloseAssetFile(*file, prompter, hooks));
    QCOMPARE(file->db().ScalarInt(unsaved), qint64(1));
    QCOMPARE(prompter.questions.last(),
             QStringLiteral("You may produce session report before closing this Asset file.\nPrint Session Report?"));

    prompter.answers = {Answer::Yes};
    // Yes runs the report hook and the backup hook once each, and the transaction is marked saved.
    QVERIFY(CloseAssetFile(*file, prompter, hooks));
    QCOMPARE(reports, 1);
    QCOMPARE(backups, 1);
    QCOMPARE(file->db().ScalarInt(unsaved), qint64(0));

    // Nothing posted since that session report: closing asks nothing.
    const auto asked = prompter.questions.size();
    // With nothing unsaved, no question is asked and no report is made, but the backup hook runs
    // again.
    QVERIFY(CloseAssetFile(*file, prompter, hooks));
    QCOMPARE(prompter.questions.size(), asked);
    QCOMPARE(reports, 1);
    QCOMPARE(backups, 2);
}

void tst_AssetFile::emptyYearPanel()
{
    const QString path = makeFile();
    ExecOnFile(path, QStringLiteral("UPDATE tblSystem SET System_Current_Year = 0"));
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(path, prompter);
    QVERIFY(file);
    // A current year of 0 leaves the financial-year status empty.
    QCOMPARE(file->financialYearStatus(), QString());
}

void tst_AssetFile::templateContents()
{
    const QString path = makeFile();
    auto db = Database::open(path, OpenMode::ReadOnly);
    // The counts pin the template: 8 account classes, 27 account types and 25 transaction types.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccountClass")), qint64(8));
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT AccountType_Name FROM tblAccountType WHERE AccountType_Seq = 16")),
             QStringLiteral("General STS Pool"));
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccountType")), qint64(27));
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransactionType")), qint64(25));
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT TransactionType_Name FROM tblTransactionType WHERE TransactionType_Seq = 5")),
             QStringLiteral("Disposal of Pooled Asset"));
    // The consumer price index by quarter, each dated the quarter's first day.
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblInflation")), qint64(57));
    // The earliest index row is dated 1 Jul 1985.
    QCOMPARE(db->ScalarDate(QStringLiteral("SELECT MIN(Inflation_Date) FROM tblInflation")), Day::fromYmd(1985, 7, 1));
    QCOMPARE(db->ScalarAmount(QStringLiteral("SELECT Inflation_Index FROM tblInflation WHERE Inflation_Date = ?"),
                              {Day::fromYmd(1999, 7, 1)}),
             Money::fromRaw(1234000));
    // Accounts 1, 3 and 7 are the defaults of their types; every posting type has one default.
    for (int seq : {1, 3, 7})
        QCOMPARE(db->ScalarInt(QStringLiteral("SELECT Account_Type FROM tblAccount WHERE Account_Seq = ? AND Account_Default = 1"),
                               {seq}),
                 qint64(seq));
    // Each number from 1 to 28 is checked on its own, so a type with no default or with two
    // defaults fails.
    for (int type = 1; type <= 28; ++type)
        QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount WHERE Account_Type = ? AND Account_Default = 1"),
                               {type}),
                 qint64(1));
    // Every group names its assets-at-cost, accumulated-depreciation and expense accounts.
    QCOMPARE(db->ScalarInt(QStringLiteral(
                 "SELECT COUNT(*) FROM tblGroup g WHERE (SELECT COUNT(DISTINCT a.Account_Type) FROM tblGroupAcc ga"
                 " JOIN tblAccount a ON a.Account_Seq = ga.GroupAcc_Account_Seq WHERE ga.GroupAcc_Group_Seq = g.Group_Seq"
                 " AND a.Account_Type IN (1, 3, 7)) <> 3")),
             qint64(0));
    // The query above counts groups that lack any of account types 1, 3 and 7 and must give 0.
    // This check makes sure groups exist, so that zero cannot come from an empty table.
    QVERIFY(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup")) > 0);
    // The four groups numbered -1 to -4 each hold at least two accounts.
    for (int pool : {-1, -2, -3, -4})
        QVERIFY(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {pool}) >= 2);
    // Tax type 2 carries the code LCG, and the code N-T appears exactly once.
    QCOMPARE(db->ScalarText(QStringLiteral("SELECT Tax_Code FROM tblTax WHERE Tax_Type = 2")), QStringLiteral("LCG"));
    QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTax WHERE Tax_Code = 'N-T'")), qint64(1));
}

void tst_AssetFile::newCompanySettings_data()
{
    // year and month give the month the financial year ends in. fullLimit and carLimit are
    // expected in whole units, and poolRows is the number of pooling rows for that year.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<int>("country");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("fullLimit");
    QTest::addColumn<int>("poolRows");
    QTest::addColumn<int>("carLimit");
    QTest::newRow("SBE June 2016") << 2016 << 6 << true << 0 << QDate(2015, 7, 1) << 20000 << 1 << 57466;
    QTest::newRow("non-SBE June 2016") << 2016 << 6 << false << 0 << QDate(2015, 7, 1) << 300 << 1 << 57466;
    // A December end starts the year on 1 Jan of the same year rather than on 1 Jul of the year
    // before.
    QTest::newRow("December year") << 2016 << 12 << true << 0 << QDate(2016, 1, 1) << 20000 << 1 << 57466;
    // Country index 5 raises the non-SBE full-depreciation limit from 300 to 500.
    QTest::newRow("abroad") << 2016 << 6 << false << 5 << QDate(2015, 7, 1) << 500 << 1 << 57466;
    // For 1995 no pooling row is made, and the car limit is 51271 instead of 57466.
    QTest::newRow("before the pools") << 1995 << 6 << false << 0 << QDate(1994, 7, 1) << 300 << 0 << 51271;
}

void tst_AssetFile::newCompanySettings()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, sbe);
    QFETCH(int, country);
    QFETCH(QDate, start);
    QFETCH(int, fullLimit);
    QFETCH(int, poolRows);
    QFETCH(int, carLimit);
    NewCompanyOptions o = CompanyOptions(year, month, sbe, false);
    o.countryIndex = country;
    o.pooling = true; // ignored for an SBE company and before the pools
    auto file = MakeCompanyFile(m_dir->path(), o);
    QVERIFY(file);
    const SystemSettings &s = file->settings();
    QCOMPARE(s.finYearStart.toQDate(), start);
    QCOMPARE(s.fullDepreciationLimit, Money::fromUnits(fullLimit));
    // sts holds only for an SBE company in the SBE era. pooling, though requested for every row,
    // holds only for a non-SBE company in that era.
    QCOMPARE(s.sts, sbe && SbeEra(year, month));
    QCOMPARE(s.pooling, !sbe && SbeEra(year, month));
    Database &db = file->db();
    // The 2016 rows expect one pooling row even for the SBE company, whose pooling flag is off.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPooling WHERE Pooling_Fin_Year = ?"), {year}),
             qint64(poolRows));
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT Tax_Car_Limit FROM tblTax WHERE Tax_Type = 1")),
             Money::fromUnits(carLimit));
}

FX_TEST_MAIN(tst_AssetFile)
#include "tst_assetfile.moc"
