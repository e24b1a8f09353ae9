// Passwords set-up, company and preferences checks, the year-end gate, the sample files and
// the low-value pool repair.
#include "testsupport.h"

#include "shell/passwordsetup.h"
#include "shell/preferences.h"
#include "shell/secretstore.h"
#include "shell/session.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/repairs.h"
#include "store/settings.h"

#include <QFile>
#include <QSettings>

using namespace fx;
using namespace fx::test;

// init gives each test a fresh temporary folder and company file, held in m_dir and m_file.
class tst_Session : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordPasswords();
    void deletePasswords();
    void passwordsNeverShown();
    void companyName_data();
    void companyName();
    void customNames_data();
    void customNames();
    void savePreferences();
    void proxyPasswordNotKeptWithoutStore();
    void pendingBalancingCharges_data();
    void pendingBalancingCharges();
    void sampleFiles();
    void lowValuePoolRepair();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
};

void tst_Session::init()
{
    // A temporary QSettings clears the per-user INI settings under these names before every test.
    // Settings written by one test are then not seen by the next.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fixarium"), QStringLiteral("Fixarium Pro")).clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
}

void tst_Session::recordPasswords()
{
    PasswordList list(m_file->db());
    ScriptedPrompter prompter;
    // The two entries must agree; an empty master is refused before anything is asked.
    QVERIFY(!RecordNewPassword(list, QStringLiteral("abc"), QStringLiteral("abd"), true, prompter));
    // An empty master is refused with a message before any question is asked.
    QVERIFY(!RecordNewPassword(list, QString(), QString(), true, prompter));
    QCOMPARE(prompter.messages.last(),
             QStringLiteral("Please enter a master password. An empty password cannot protect this file."));
    QVERIFY(prompter.questions.isEmpty());
    // The master's confirmation: Cancel records nothing.
    prompter.answers = {Answer::Cancel};
    // Cancel on the confirmation question leaves the list empty. The question never contains the
    // password typed.
    QVERIFY(!RecordNewPassword(list, QStringLiteral("Opal"), QStringLiteral("Opal"), true, prompter));
    QVERIFY(list.isEmpty());
    QVERIFY(!prompter.questions.last().contains(QStringLiteral("Opal")));
    prompter.answers = {Answer::Ok};
    QVERIFY(RecordNewPassword(list, QStringLiteral("Opal"), QStringLiteral("Opal"), true, prompter));
    // Sub-passwords: blank and duplicate refusals, exact texts.
    QVERIFY(!RecordNewPassword(list, QStringLiteral("  "), QStringLiteral("  "), false, prompter));
    // A sub-password of spaces only counts as blank, and the refusal points to the Delete button
    // instead.
    QCOMPARE(prompter.messages.last(), QStringLiteral("To delete this password, click Delete in the Password window."));
    // A sub-password equal to the master is a duplicate.
    QVERIFY(!RecordNewPassword(list, QStringLiteral("Opal"), QStringLiteral("Opal"), false, prompter));
    QCOMPARE(prompter.messages.last(), QStringLiteral("Duplicate password."));
    QVERIFY(RecordNewPassword(list, QStringLiteral("clerk"), QStringLiteral("clerk"), false, prompter));
    // The list holds the master and one sub-password.
    QCOMPARE(list.count(), 2);
}

void tst_Session::deletePasswords()
{
    PasswordList list(m_file->db());
    // record returns an empty string when the password is stored.
    QVERIFY(list.record(QStringLiteral("Opal"), true).isEmpty());
    QVERIFY(list.record(QStringLiteral("clerk"), false).isEmpty());
    ScriptedPrompter prompter;
    QList<PasswordRow> rows = list.rows();
    QCOMPARE(rows.size(), 2);
    QVERIFY(!rows[0].master); // sub-passwords first
    // rows[1] is the master. It cannot be deleted while any sub-password exists.
    QCOMPARE(DeletePassword(list, rows[1], prompter), DeleteOutcome::Refused);
    QCOMPARE(prompter.messages.last(),
             QStringLiteral("You may not delete your master password until you have deleted all sub-passwords"));
    QCOMPARE(DeletePassword(list, rows[0], prompter), DeleteOutcome::Deleted);
    QVERIFY(prompter.questions.isEmpty()); // a sub-password goes without asking
    rows = list.rows();
    // The scripted answers are used in order: Cancel for the first master deletion and Ok for the
    // second.
    prompter.answers = {Answer::Cancel, Answer::Ok};
    QCOMPARE(DeletePassword(list, rows[0], prompter), DeleteOutcome::Cancelled);
    QCOMPARE(prompter.questions.last(),
             QStringLiteral("Deleting the master password will remove all password protection from this file."));
    // Deleting the master with Ok removes all protection and leaves the list empty.
    QCOMPARE(DeletePassword(list, rows[0], prompter), DeleteOutcome::ProtectionRemoved);
    QVERIFY(list.isEmpty());
}

void tst_Session::passwordsNeverShown()
{
    PasswordList list(m_file->db());
    list.record(QStringLiteral("Opal"), true);
    list.record(QStringLiteral("clerk"), false);
    const QList<PasswordRow> rows = list.rows();
    // The master is shown only as "**MASTER**". A sub-password's display text does not contain the
    // password.
    QCOMPARE(PasswordDisplayText(rows[1], 0), QStringLiteral("**MASTER**"));
    QVERIFY(!PasswordDisplayText(rows[0], 1).contains(QStringLiteral("clerk")));
    // The stored Pass_ID values, joined together, must not contain the password text.
    QVERIFY(!m_file->db().ScalarText(QStringLiteral("SELECT group_concat(Pass_ID) FROM tblPass")).contains(u"clerk"));
    QCOMPARE(LoginPrompt(true), QStringLiteral("Please enter your Master Password now:"));
    QCOMPARE(NewPasswordPrompt(false), QStringLiteral("New Sub-Password:"));
}

void tst_Session::companyName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << false;
    // Spaces only pass here, unlike the assistant's company page, which refuses "   ".
    QTest::newRow("spaces only") << "   " << true;
    QTest::newRow("name") << "Acme" << true;
}

void tst_Session::companyName()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    SystemSettings s;
    s.companyName = name;
    const FieldProblem p = CheckCompanyInformation(s);
    // A FieldProblem is false when nothing is wrong, so !p must equal accepted.
    QCOMPARE(!p, accepted);
    if (!accepted)
        QCOMPARE(p.message, QStringLiteral("Please enter your Company Name"));
}

void tst_Session::customNames_data()
{
    QTest::addColumn<QStringList>("names"); // three fields then three lists
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("all filled") << QStringList{"a", "b", "c", "d", "e", "f"} << QString() << QString();
    // Both the second field and the first list are blank, but only customField2 is reported.
    // Fields are checked before lists, and the first blank one wins.
    QTest::newRow("second field blank") << QStringList{"a", " ", "c", "", "e", "f"} << "customField2"
                                        << "This Custom Field cannot be left blank";
    QTest::newRow("first list blank") << QStringList{"a", "b", "c", "  ", "e", "f"} << "customList1"
                                      << "This Custom List cannot be left blank";
}

void tst_Session::customNames()
{
    QFETCH(QStringList, names);
    std::array<QString, 3> fields{names[0], names[1], names[2]};
    std::array<QString, 3> lists{names[3], names[4], names[5]};
    const FieldProblem p = CheckCustomNames(fields, lists);
    QTEST(p.field, "field");
    QTEST(p.message, "message");
}

// The file starts with currencyInWindows on. After saving with it off, the state's MoneyFormat is
// expected to be the fixed pattern.
void tst_Session::savePreferences()
{
    SystemSettings s = m_file->settings();
    QVERIFY(s.currencyInWindows);
    s.currencyInWindows = false;
    s.promptBackup = true;
    PreferencesEdit edit;
    edit.shell.proxy = {true, QStringLiteral("proxy.local"), 3128, QStringLiteral("ann")};
    edit.shell.checkForUpdates = false;
    edit.proxyPassword = QStringLiteral("pw");
    ShellSettings runtime;
    runtime.appliedDpi = 120;
    MemorySecretStore secrets;
    // An empty return means the save raised no warning.
    QVERIFY(SavePreferences(*m_file, s, edit, runtime, secrets).isEmpty());
    QCOMPARE(m_file->state().MoneyFormat, QStringLiteral("#,0.00;-#,0.00"));
    QVERIFY(LoadSystemSettings(m_file->db()).promptBackup);
    QCOMPARE(runtime.proxy.server, QStringLiteral("proxy.local"));
    // runtime takes the new proxy server but keeps its appliedDpi of 120.
    QCOMPARE(runtime.appliedDpi, 120);
    QCOMPARE(ReadSettingText(kProxyKey, QStringLiteral("Use_Proxy")), QStringLiteral("Yes"));
    QCOMPARE(ReadSettingText(kSettingsKey, QStringLiteral("Check_For_Updates")), QStringLiteral("No"));
    // The proxy password never reaches the settings file; it is kept in the secret store.
    QVERIFY(!SettingExists(kProxyKey, QStringLiteral("Proxy_Password")));
    QCOMPARE(secrets.read(ProxyPasswordSecretKey()).value_or(QString()), QStringLiteral("pw"));
    // Turning the proxy off forgets its password.
    edit.shell.proxy.use = false;
    SavePreferences(*m_file, s, edit, runtime, secrets);
    QVERIFY(!secrets.read(ProxyPasswordSecretKey()));
}

void tst_Session::proxyPasswordNotKeptWithoutStore()
{
    PreferencesEdit edit;
    edit.shell.proxy = {true, QStringLiteral("proxy.local"), 3128, QStringLiteral("ann")};
    edit.proxyPassword = QStringLiteral("pw");
    ShellSettings runtime;
    MemorySecretStore secrets;
    secrets.available = false;
    // With no secret store the password cannot be kept. The returned message says so, and the
    // password is not written to the settings file instead.
    QCOMPARE(SavePreferences(*m_file, m_file->settings(), edit, runtime, secrets), ProxyPasswordNotKeptMessage());
    QVERIFY(!SettingExists(kProxyKey, QStringLiteral("Proxy_Password")));
}

// Each row's amounts are balancing charges for one sold asset. The due dates sit either side of
// the test file's year end: 2016-06-30 counts as pending and 2016-07-01 does not. Lines summing to
// zero count as none.
void tst_Session::pendingBalancingCharges_data()
{
    QTest::addColumn<QList<qint64>>("amounts"); // cents, all for one sold asset
    QTest::addColumn<QDate>("due");
    QTest::addColumn<bool>("pending");
    QTest::newRow("none") << QList<qint64>() << QDate(2016, 6, 30) << false;
    QTest::newRow("due at year end") << QList<qint64>{15000} << QDate(2016, 6, 30) << true;
    QTest::newRow("lines sum to zero") << QList<qint64>{15000, -15000} << QDate(2016, 3, 1) << false;
    QTest::newRow("due next year") << QList<qint64>{15000} << QDate(2016, 7, 1) << false;
}

void tst_Session::pendingBalancingCharges()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(QDate, due);
    for (qint64 cents : amounts)
        m_file->db().exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Amount, Balance_Due_Date)"
                                         " VALUES (7, ?, ?)"),
                          {Money::fromRaw(cents * 100), Day::fromQDate(due)});
    QTEST(HasPendingBalancingCharges(m_file->db(), m_file->state().FinYearEnd), "pending");
}

void tst_Session::sampleFiles()
{
    QCOMPARE(SampleFileName(true), QStringLiteral("Riverbend Pty Ltd SBE.DAT"));
    QCOMPARE(SampleFileName(false), QStringLiteral("Riverbend Pty Ltd Non-SBE.DAT"));
    // The install folder of the tests has no samples: nothing to offer, and no copy.
    QFile::remove(DocumentsFolder() + SampleFileName(true));
    QFile::remove(DocumentsFolder() + SampleFileName(false));
    if (QFile::exists(InstallDocumentsFolder() + SampleFileName(true)))
        QSKIP("The build ships sample files.");
    QVERIFY(!SampleFilesAvailable());
    bool failed = false;
    // With no sample to copy, the result is an empty path and failed is set.
    QVERIFY(EnsureSampleFile(true, &failed).isEmpty());
    QVERIFY(failed);
    // Once a file sits at the sample's documents path, EnsureSampleFile returns that path and
    // clears failed.
    QVERIFY(QFile::copy(m_file->path(), DocumentsFolder() + SampleFileName(true)));
    QCOMPARE(EnsureSampleFile(true, &failed), DocumentsFolder() + SampleFileName(true));
    QVERIFY(!failed);
}

void tst_Session::lowValuePoolRepair()
{
    Database &db = m_file->db();
    // The pooling limit is 1000. Each asset below is pooled on 1 July 2015 with no amount pooled
    // yet.
    db.exec(QStringLiteral("UPDATE tblSystem SET System_Pooling_Limit = ?"), {Money::fromUnits(1000)});
    const Day poolStart = Day::fromYmd(2015, 7, 1);
    const auto add = [&](const QString &id, Money cost, Day acquired, Day pooled, double privateUse) {
        db.exec(QStringLiteral("INSERT INTO tblAsset (Asset_ID, Asset_Asset_Type, Asset_Cost, Asset_Date_Acquired,"
                               " Asset_Pooled, Asset_Date_Pooled, Asset_Private_Use, Asset_Amount_Pooled)"
                               " VALUES (?, 128, ?, ?, 1, ?, ?, 0)"),
                {id, cost, acquired, pooled, privateUse});
    };
    add(QStringLiteral("A"), Money::fromUnits(800), Day::fromYmd(2014, 3, 10), poolStart, 25.0);
    add(QStringLiteral("B"), Money::fromUnits(1200), Day::fromYmd(2014, 3, 10), poolStart, 0.0); // above the limit
    add(QStringLiteral("C"), Money::fromUnits(500), Day::fromYmd(2015, 8, 1), poolStart, 0.0);   // acquired after
    // Only A is changed. It costs 800, which is within the limit, and was acquired before the pool
    // start. Its pooled date moves back to its acquisition date, and it pools 800 less 25% private
    // use: 800 × 0.75 = 600. B, above the limit, keeps the pool start date.
    QCOMPARE(FixLowValuePoolAssets(db), 1);
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Asset_Date_Pooled FROM tblAsset WHERE Asset_ID = 'A'")),
             Day::fromYmd(2014, 3, 10));
    QCOMPARE(db.ScalarAmount(QStringLiteral("SELECT Asset_Amount_Pooled FROM tblAsset WHERE Asset_ID = 'A'")),
             Money::fromUnits(600));
    QCOMPARE(db.ScalarDate(QStringLiteral("SELECT Asset_Date_Pooled FROM tblAsset WHERE Asset_ID = 'B'")), poolStart);
}

FX_TEST_MAIN(tst_Session)
#include "tst_session.moc"
