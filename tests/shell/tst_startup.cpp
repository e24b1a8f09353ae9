// Command-line switches and the per-user settings read at start-up.
#include "testsupport.h"

#include "shell/secretstore.h"
#include "shell/shellsettings.h"
#include "shell/switches.h"
#include "store/settings.h"

#include <QSettings>

using namespace fx;

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void switches_data();
    void switches();
    void settingsDefaults();
    void updateCheckOnlyWithYes_data();
    void updateCheckOnlyWithYes();
    void writtenSettingsReadBack();
    void proxyPasswordLeavesSettingsFile();
    void proxyPasswordAskedWhenNotKept();
    void systemProxy_data();
    void systemProxy();
    void webLinks();
};

void tst_Startup::init()
{
    // Clears the per-user INI settings under these names before every test, so each test reads
    // only what it writes.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fixarium"), QStringLiteral("Fixarium Pro")).clear();
}

void tst_Startup::switches_data()
{
    QTest::addColumn<QStringList>("arguments");
    // expected lists the flags in the fixed order switches() builds, not in argument order.
    QTest::addColumn<QString>("expected"); // flags present, in a fixed order
    QTest::addColumn<QString>("file");

    QTest::newRow("none") << QStringList() << QString() << QString();
    QTest::newRow("all") << QStringList{"INSURANCE", "DEBUG", "TESMOOR", "MAINTENANCE", "SKIP_WEB_UPDATE_DOWNLOAD"}
                         << "debug maintenance tesmoor skip insurance" << QString();
    // Each word sets its own flag and no other.
    QTest::newRow("DEBUG") << QStringList{"DEBUG"} << "debug" << QString();
    QTest::newRow("MAINTENANCE") << QStringList{"MAINTENANCE"} << "maintenance" << QString();
    QTest::newRow("TESMOOR") << QStringList{"TESMOOR"} << "tesmoor" << QString();
    QTest::newRow("SKIP_WEB_UPDATE_DOWNLOAD") << QStringList{"SKIP_WEB_UPDATE_DOWNLOAD"} << "skip" << QString();
    QTest::newRow("INSURANCE") << QStringList{"INSURANCE"} << "insurance" << QString();
    // Switch words are matched case-sensitively, so lower-case or mixed-case words set nothing.
    QTest::newRow("lower-case word is no switch") << QStringList{"debug", "Maintenance"} << QString() << QString();
    // The extension is matched whatever its case: .dat, .DAT and .Dat all open.
    QTest::newRow("lower-case extension opens") << QStringList{"/data/co.dat"} << QString() << "/data/co.dat";
    // The last matching file wins, and switch words may sit between files.
    QTest::newRow("last file wins") << QStringList{"/a.DAT", "DEBUG", "/b.Dat"} << "debug" << "/b.Dat";
    // Only the exact extension counts: .DATA and .txt are ignored.
    QTest::newRow("other extension ignored") << QStringList{"/a.DATA", "/b.txt"} << QString() << QString();
}

void tst_Startup::switches()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(QString, file);
    const StartupSwitches s = ParseSwitches(arguments);
    QStringList flags;
    if (s.debug)
        flags << "debug";
    if (s.maintenance)
        flags << "maintenance";
    if (s.tesmoor)
        flags << "tesmoor";
    if (s.skipWebUpdateDownload)
        flags << "skip";
    if (s.insurance)
        flags << "insurance";
    QCOMPARE(flags.join(u' '), expected);
    QCOMPARE(s.fileToOpen, file);
}

void tst_Startup::settingsDefaults()
{
    MemorySecretStore secrets;
    const ShellSettings s = ReadShellSettings(secrets);
    QVERIFY(!s.proxy.use);
    QVERIFY(s.proxy.server.isEmpty());
    QCOMPARE(s.proxy.port, 0);
    // With no settings written, the proxy is off and empty, the update check is on, and samples
    // are not reset.
    QVERIFY(s.checkForUpdates); // no Settings key at all: on
    QVERIFY(!s.resetSamples);
    QCOMPARE(s.appliedDpi, 0);
    // ScreenFactor gives 1.0 for a DPI of 0 and 1.5 for 144.
    QCOMPARE(ScreenFactor(0), 1.0);
    QCOMPARE(ScreenFactor(144), 1.5);
}

void tst_Startup::updateCheckOnlyWithYes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("Yes") << "Yes" << true;
    // Only the exact text "Yes" turns the check on; "yes" and "No" leave it off.
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("No") << "No" << false;
    QTest::newRow("key without the value") << QString() << false;
}

void tst_Startup::updateCheckOnlyWithYes()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    // For the empty row, another value is written under the same key, so the key exists but
    // Check_For_Updates does not. That reads as off, unlike having no key at all.
    if (value.isEmpty())
        WriteSettingText(kSettingsKey, QStringLiteral("Reset_Riverbend"), QStringLiteral("No"));
    else
        WriteSettingText(kSettingsKey, QStringLiteral("Check_For_Updates"), value);
    MemorySecretStore secrets;
    QCOMPARE(ReadShellSettings(secrets).checkForUpdates, on);
}

void tst_Startup::writtenSettingsReadBack()
{
    ShellSettings s;
    s.proxy = {true, QStringLiteral("proxy.local"), 3128, QStringLiteral("ann")};
    s.checkForUpdates = false;
    s.resetSamples = true;
    WriteShellSettings(s);
    QCOMPARE(ReadSettingText(kProxyKey, QStringLiteral("Use_Proxy")), QStringLiteral("Yes"));
    QCOMPARE(ReadSettingText(kProxyKey, QStringLiteral("Proxy_Port")), QStringLiteral("3128"));
    QCOMPARE(ReadSettingText(kSettingsKey, QStringLiteral("Check_For_Updates")), QStringLiteral("No"));
    QCOMPARE(ReadSettingText(kSettingsKey, QStringLiteral("Reset_Riverbend")), QStringLiteral("Yes"));
    // The proxy password is never written, even when the other proxy fields are.
    QVERIFY(!SettingExists(kProxyKey, QStringLiteral("Proxy_Password")));
    // A port that is not a number reads back as 0, and the other fields survive.
    WriteSettingText(kProxyKey, QStringLiteral("Proxy_Port"), QStringLiteral("eighty"));
    MemorySecretStore secrets;
    const ShellSettings back = ReadShellSettings(secrets);
    QVERIFY(back.proxy.use);
    QCOMPARE(back.proxy.server, QStringLiteral("proxy.local"));
    QCOMPARE(back.proxy.port, 0); // not a number reads as 0
    QCOMPARE(back.proxy.userName, QStringLiteral("ann"));
    QVERIFY(!back.checkForUpdates);
    QVERIFY(back.resetSamples);
}

void tst_Startup::proxyPasswordLeavesSettingsFile()
{
    // An older settings file with the password in clear: moved to the secret store, or dropped
    // when there is none; either way gone from the file.
    for (bool storeAvailable : {true, false}) {
        // The clear-text password is written again on each pass, so both store states start from
        // the same file.
        WriteSettingText(kProxyKey, QStringLiteral("Proxy_Password"), QStringLiteral("hunter2"));
        MemorySecretStore secrets;
        secrets.available = storeAvailable;
        ReadShellSettings(secrets);
        QVERIFY(!SettingExists(kProxyKey, QStringLiteral("Proxy_Password")));
        // The store is made available again only so the read can show what was kept.
        secrets.available = true;
        QCOMPARE(secrets.read(ProxyPasswordSecretKey()).value_or(QString()),
                 storeAvailable ? QStringLiteral("hunter2") : QString());
    }
}

void tst_Startup::proxyPasswordAskedWhenNotKept()
{
    const ProxySettings proxy{true, QStringLiteral("proxy.local"), 8080, QStringLiteral("ann")};
    MemorySecretStore secrets;
    ScriptedPrompter prompter;
    prompter.entries << QStringLiteral("typed");
    // With nothing stored, the password is asked for once and the typed text is returned.
    QCOMPARE(ProxyPassword(proxy, secrets, prompter).value_or(QString()), QStringLiteral("typed"));
    QCOMPARE(prompter.prompts.size(), 1);
    secrets.write(ProxyPasswordSecretKey(), QStringLiteral("kept"));
    // A stored password is used without asking: the prompt count stays at 1.
    QCOMPARE(ProxyPassword(proxy, secrets, prompter).value_or(QString()), QStringLiteral("kept"));
    QCOMPARE(prompter.prompts.size(), 1);
}

void tst_Startup::systemProxy_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    // From a list, only the http entry is taken.
    QTest::newRow("list form") << "ftp=f:21;http=web.proxy:8080;https=s:443" << true << "web.proxy" << 8080 << QString();
    // Text after the host and port is ignored.
    QTest::newRow("bare host and port") << "cache:3128 extra" << true << "cache" << 3128 << QString();
    // A URL gives its host, port and user name.
    QTest::newRow("url with user") << "http://ann:pw@proxy.example:8000/" << true << "proxy.example" << 8000 << "ann";
    // A list with no http entry, or an empty value, gives no proxy.
    QTest::newRow("list without http") << "ftp=f:21;https=s:443" << false << QString() << 0 << QString();
    QTest::newRow("empty") << "" << false << QString() << 0 << QString();
}

void tst_Startup::systemProxy()
{
    QFETCH(QString, value);
    QFETCH(bool, found);
    const auto p = ParseSystemProxy(value);
    QCOMPARE(p.has_value(), found);
    // Server, port and user are compared only when a proxy was found.
    if (!found)
        return;
    QTEST(p->server, "server");
    QTEST(p->port, "port");
    QTEST(p->userName, "user");
}

void tst_Startup::webLinks()
{
    // An unset link gives an empty address. help.centre reads the Help_Centre value.
    QVERIFY(WebLinkAddress(QStringLiteral("help.centre")).isEmpty());
    WriteSettingText(kWebKey, QStringLiteral("Help_Centre"), QStringLiteral("https://help.example.com/"));
    WriteSettingText(kWebKey, QStringLiteral("Purchase"), QStringLiteral("file:///etc/passwd"));
    QCOMPARE(WebLinkAddress(QStringLiteral("help.centre")), QStringLiteral("https://help.example.com/"));
    // The Purchase value written is a file: address, and help.purchase is expected to give nothing
    // back.
    QVERIFY(WebLinkAddress(QStringLiteral("help.purchase")).isEmpty());
}

FX_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
