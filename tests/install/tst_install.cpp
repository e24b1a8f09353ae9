/*
 * Installs the build into a temporary prefix with cmake and then checks the result. The checks
 * cover the installed file layout, whether fixarium-cli finds its data from the prefix or only
 * through the XDG data path, and whether the desktop entry and metainfo pass their validators.
 * initTestCase has to succeed first, because every other test reads m_prefix, m_home and m_data,
 * which it sets, and uses the files it installs. Each program runs through RunAsUser with the
 * private home m_home.
 */
#include "installrun.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

using namespace fx;
using namespace fx::test;

class tst_Install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laysOutEveryFile();
    void installedProgramsFindTheirData();
    void dataOnTheXdgPath();
    void desktopEntryAndMetainfoAreValid();

private:
    // Holds the prefix, the home and the files the tests make, so all of them are removed together
    // with the test object.
    QTemporaryDir m_dir;
    QString m_prefix;
    QString m_home;
    QString m_data;
};

void tst_Install::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefix = m_dir.filePath(QStringLiteral("prefix"));
    m_home = m_dir.filePath(QStringLiteral("home"));
    // m_data ends in a slash, so the tests can append paths such as Documents/... to it directly.
    m_data = m_prefix + QStringLiteral("/" FX_DATA_DIR "/");
    QVERIFY(QDir().mkpath(m_home));
    // FX_CMAKE, FX_BUILD_DIR and FX_DATA_DIR are string literals supplied at build time, and cmake
    // --install copies the build into m_prefix.
    const Run install = RunAsUser(QStringLiteral(FX_CMAKE),
                                  {QStringLiteral("--install"), QStringLiteral(FX_BUILD_DIR), QStringLiteral("--prefix"), m_prefix},
                                  m_home);
    QVERIFY2(install.exitCode == 0, qPrintable(Describe(install)));
}

void tst_Install::laysOutEveryFile()
{
    const QStringList files = {
        QStringLiteral("bin/fixarium"),
        QStringLiteral("bin/fixarium-cli"),
        QStringLiteral("bin/stsconvert"),
        QStringLiteral(FX_DATA_DIR "/Application Data/QUORV.000"),
        QStringLiteral(FX_DATA_DIR "/Application Data/Reports.000"),
        QStringLiteral(FX_DATA_DIR "/Documents/Riverbend Pty Ltd SBE.DAT"),
        QStringLiteral(FX_DATA_DIR "/Documents/Riverbend Pty Ltd Non-SBE.DAT"),
        QStringLiteral(FX_DATA_DIR "/Help/FixariumUserGuide.pdf"),
        QStringLiteral(FX_DATA_DIR "/Help/FixariumUserGuide.sections"),
        QStringLiteral("share/applications/" FX_APP_ID ".desktop"),
        QStringLiteral("share/icons/hicolor/scalable/apps/" FX_APP_ID ".svg"),
        QStringLiteral("share/metainfo/" FX_APP_ID ".metainfo.xml"),
        QStringLiteral("share/man/man1/fixarium.1.gz"),
        QStringLiteral("share/man/man1/fixarium-cli.1.gz"),
        QStringLiteral("share/man/man1/stsconvert.1.gz"),
        QStringLiteral("share/doc/fixarium-pro/copyright"),
        QStringLiteral("share/doc/fixarium-pro/changelog.gz"),
        QStringLiteral("share/bash-completion/completions/fixarium-cli"),
    };
    for (const QString &f : files)
        QVERIFY2(QFileInfo::exists(m_prefix + u'/' + f), qPrintable(f));
    // Only fixarium-cli's execute bit is checked, because the later tests run it.
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/fixarium-cli")).isExecutable());
}

// Run from the prefix, the programs find the sample, the template and the catalogue there.
void tst_Install::installedProgramsFindTheirData()
{
    const QString cli = m_prefix + QStringLiteral("/bin/fixarium-cli");
    const Run info = RunAsUser(cli, {QStringLiteral("info"), m_data + QStringLiteral("Documents/Riverbend Pty Ltd SBE.DAT")}, m_home);
    QVERIFY2(info.exitCode == 0, qPrintable(Describe(info)));
    QVERIFY2(info.out.contains(QStringLiteral("Riverbend Pty Ltd")), qPrintable(info.out));

    const QString made = m_dir.filePath(QStringLiteral("made.dat"));
    const Run created = RunAsUser(cli, {QStringLiteral("new"), made, QStringLiteral("--company"), QStringLiteral("Installed Pty Ltd"),
                                        QStringLiteral("--year"), QStringLiteral("25"), QStringLiteral("--non-sbe")},
                                  m_home);
    QVERIFY2(created.exitCode == 0, qPrintable(Describe(created)));
    QVERIFY(QFileInfo::exists(made));

    // The report names come from the installed catalogue, so seeing Fixed Asset Register shows the
    // catalogue was read.
    const Run reports = RunAsUser(cli, {QStringLiteral("reports")}, m_home);
    QVERIFY2(reports.exitCode == 0, qPrintable(Describe(reports)));
    QVERIFY(reports.out.contains(QStringLiteral("Fixed Asset Register")));
}

// A program away from its prefix finds the data on the XDG data path, and only there.
void tst_Install::dataOnTheXdgPath()
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString cli = elsewhere + QStringLiteral("/fixarium-cli");
    // Any copy left from an earlier run is removed first, because QFile::copy does not overwrite
    // an existing file.
    QFile::remove(cli);
    QVERIFY(QFile::copy(m_prefix + QStringLiteral("/bin/fixarium-cli"), cli));
    // The copy sits outside the prefix, so only the XDG data path, given here as prefix/share, can
    // lead it to its data.
    const Run found = RunAsUser(cli, {QStringLiteral("reports")}, m_home, m_prefix + QStringLiteral("/share"));
    QVERIFY2(found.exitCode == 0, qPrintable(Describe(found)));
    QVERIFY(found.out.contains(QStringLiteral("Fixed Asset Register")));
    // Without that path XDG_DATA_DIRS points under the private home, so the same command must
    // fail; this shows the data is not found any other way.
    const Run lost = RunAsUser(cli, {QStringLiteral("reports")}, m_home);
    QVERIFY2(lost.exitCode != 0, qPrintable(Describe(lost)));
}

void tst_Install::desktopEntryAndMetainfoAreValid()
{
    const Run desktop = RunAsUser(QStringLiteral("desktop-file-validate"),
                                  {m_prefix + QStringLiteral("/share/applications/" FX_APP_ID ".desktop")}, m_home);
    // Any output from desktop-file-validate counts as a failure even when it exits zero, so
    // warnings fail the test too.
    QVERIFY2(desktop.exitCode == 0 && desktop.out.trimmed().isEmpty(),
             qPrintable(QStringLiteral("desktop-file-validate (scripts/install-deps installs it): ") + Describe(desktop)));
    // --no-net keeps appstreamcli from reaching the network while it validates.
    const Run metainfo = RunAsUser(QStringLiteral("appstreamcli"),
                                   {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                    m_prefix + QStringLiteral("/share/metainfo/" FX_APP_ID ".metainfo.xml")},
                                   m_home);
    QVERIFY2(metainfo.exitCode == 0, qPrintable(QStringLiteral("appstreamcli (scripts/install-deps installs it): ") + Describe(metainfo)));
}

FX_TEST_MAIN(tst_Install)
#include "tst_install.moc"
