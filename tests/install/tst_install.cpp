#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace fx;
using namespace fx::test;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program with the environment a user's shell would give it: no test folders, a
// private home, and the XDG data path given (or none that holds the program's data).
Run run(const QString &program, const QStringList &arguments, const QString &home, const QString &xdgDataDirs = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIXARIUM_HOME"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), xdgDataDirs.isEmpty() ? home + QStringLiteral("/nothing") : xdgDataDirs);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString describe(const Run &r)
{
    return QStringLiteral("exit %1\n%2\n%3").arg(r.exitCode).arg(r.out, r.err);
}

} // namespace

class tst_Install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laysOutEveryFile();
    void installedProgramsFindTheirData();
    void dataOnTheXdgPath();
    void desktopEntryAndMetainfoAreValid();
    void debianPackage();

private:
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
    m_data = m_prefix + QStringLiteral("/" FX_DATA_DIR "/");
    QVERIFY(QDir().mkpath(m_home));
    const Run install = run(QStringLiteral(FX_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(FX_BUILD_DIR), QStringLiteral("--prefix"), m_prefix},
                            m_home);
    QVERIFY2(install.exitCode == 0, qPrintable(describe(install)));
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
        QStringLiteral("share/bash-completion/completions/fixarium-cli"),
    };
    for (const QString &f : files)
        QVERIFY2(QFileInfo::exists(m_prefix + u'/' + f), qPrintable(f));
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/fixarium-cli")).isExecutable());
}

// Run from the prefix, the programs find the sample, the template and the catalogue there.
void tst_Install::installedProgramsFindTheirData()
{
    const QString cli = m_prefix + QStringLiteral("/bin/fixarium-cli");
    const Run info = run(cli, {QStringLiteral("info"), m_data + QStringLiteral("Documents/Riverbend Pty Ltd SBE.DAT")}, m_home);
    QVERIFY2(info.exitCode == 0, qPrintable(describe(info)));
    QVERIFY2(info.out.contains(QStringLiteral("Riverbend Pty Ltd")), qPrintable(info.out));

    const QString made = m_dir.filePath(QStringLiteral("made.dat"));
    const Run created = run(cli, {QStringLiteral("new"), made, QStringLiteral("--company"), QStringLiteral("Installed Pty Ltd"),
                                  QStringLiteral("--year"), QStringLiteral("25"), QStringLiteral("--non-sbe")},
                            m_home);
    QVERIFY2(created.exitCode == 0, qPrintable(describe(created)));
    QVERIFY(QFileInfo::exists(made));

    const Run reports = run(cli, {QStringLiteral("reports")}, m_home);
    QVERIFY2(reports.exitCode == 0, qPrintable(describe(reports)));
    QVERIFY(reports.out.contains(QStringLiteral("Fixed Asset Register")));
}

// A program away from its prefix finds the data on the XDG data path, and only there.
void tst_Install::dataOnTheXdgPath()
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString cli = elsewhere + QStringLiteral("/fixarium-cli");
    QFile::remove(cli);
    QVERIFY(QFile::copy(m_prefix + QStringLiteral("/bin/fixarium-cli"), cli));
    const Run found = run(cli, {QStringLiteral("reports")}, m_home, m_prefix + QStringLiteral("/share"));
    QVERIFY2(found.exitCode == 0, qPrintable(describe(found)));
    QVERIFY(found.out.contains(QStringLiteral("Fixed Asset Register")));
    const Run lost = run(cli, {QStringLiteral("reports")}, m_home);
    QVERIFY2(lost.exitCode != 0, qPrintable(describe(lost)));
}

void tst_Install::desktopEntryAndMetainfoAreValid()
{
    const Run desktop = run(QStringLiteral("desktop-file-validate"),
                            {m_prefix + QStringLiteral("/share/applications/" FX_APP_ID ".desktop")}, m_home);
    QVERIFY2(desktop.exitCode == 0 && desktop.out.trimmed().isEmpty(),
             qPrintable(QStringLiteral("desktop-file-validate (scripts/install-deps installs it): ") + describe(desktop)));
    const Run metainfo = run(QStringLiteral("appstreamcli"),
                             {QStringLiteral("validate"), QStringLiteral("--no-net"),
                              m_prefix + QStringLiteral("/share/metainfo/" FX_APP_ID ".metainfo.xml")},
                             m_home);
    QVERIFY2(metainfo.exitCode == 0, qPrintable(QStringLiteral("appstreamcli (scripts/install-deps installs it): ") + describe(metainfo)));
}

// What `make package` builds: a .deb that dpkg reads, depending on the libraries it links.
void tst_Install::debianPackage()
{
    const QString out = m_dir.filePath(QStringLiteral("package"));
    const Run pack = run(QStringLiteral(FX_CPACK),
                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                          QStringLiteral(FX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out},
                         m_home);
    QVERIFY2(pack.exitCode == 0, qPrintable(describe(pack)));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs, QStringList{QStringLiteral("fixarium-pro_" FX_VERSION "_amd64.deb")});
    const Run info = run(QStringLiteral("dpkg"), {QStringLiteral("-I"), out + u'/' + debs.first()}, m_home);
    QVERIFY2(info.exitCode == 0, qPrintable(describe(info)));
    QVERIFY(info.out.contains(QStringLiteral("Package: fixarium-pro")));
    for (const char *dependency : {"libqt6widgets6", "libsqlite3-0", "libsodium23", "qt6-qpa-plugins"})
        QVERIFY2(info.out.contains(QLatin1String(dependency)), qPrintable(info.out));
    const Run contents = run(QStringLiteral("dpkg"), {QStringLiteral("-c"), out + u'/' + debs.first()}, m_home);
    QVERIFY(contents.out.contains(QStringLiteral("./usr/bin/fixarium-cli")));
    QVERIFY(contents.out.contains(QStringLiteral("./usr/share/fixarium-pro/Help/FixariumUserGuide.pdf")));
}

FX_TEST_MAIN(tst_Install)
#include "tst_install.moc"
