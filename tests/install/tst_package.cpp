#include "installrun.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

using namespace fx;
using namespace fx::test;

// What `make package` builds: a .deb that dpkg reads, depending on the libraries it links, that
// lintian finds nothing wrong with, and whose manual pages, copyright file and changelog read.
class tst_Package : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFields();
    void lintianFindsNothing();
    void manualPagesRead_data();
    void manualPagesRead();
    void copyrightNamesTheLicence();
    void changelogOfThisVersion();

private:
    // Owns every file the test makes; QTemporaryDir removes the folder with everything in it when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // An empty home folder made inside m_dir and passed to every tool run, so no tool reads or
    // writes a real home.
    QString m_home;
    // Full path of the single .deb found by initTestCase; the other tests use it and it stays
    // empty if that setup failed.
    QString m_deb;
    QString m_root; // the package unpacked
};

void tst_Package::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_home = m_dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(m_home));
    // cpack writes into a subfolder of its own, so the listing below sees only what this run
    // produced.
    const QString out = m_dir.filePath(QStringLiteral("package"));
    const Run pack = RunAsUser(QStringLiteral(FX_CPACK),
                               {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                QStringLiteral(FX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out},
                               m_home);
    QVERIFY2(pack.exitCode == 0, qPrintable(Describe(pack)));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one .deb, named for this build's version and amd64; a leftover file or another
    // version fails here, so m_deb can never point at the wrong package.
    QCOMPARE(debs, QStringList{QStringLiteral("fixarium-pro_" FX_VERSION "_amd64.deb")});
    m_deb = out + u'/' + debs.first();
    m_root = m_dir.filePath(QStringLiteral("root"));
    // dpkg -x unpacks the data part without installing it, so later checks find the files under
    // m_root at the paths they would take below /usr.
    const Run unpack = RunAsUser(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_deb, m_root}, m_home);
    QVERIFY2(unpack.exitCode == 0, qPrintable(Describe(unpack)));
}

void tst_Package::controlFields()
{
    const Run info = RunAsUser(QStringLiteral("dpkg"), {QStringLiteral("-I"), m_deb}, m_home);
    QVERIFY2(info.exitCode == 0, qPrintable(Describe(info)));
    QVERIFY(info.out.contains(QStringLiteral("Package: fixarium-pro")));
    // The maintainer must be the one the build was configured with; printing the whole output on
    // failure shows what dpkg found instead.
    QVERIFY2(info.out.contains(QStringLiteral("Maintainer: " FX_MAINTAINER)), qPrintable(info.out));
    // Only a substring search of the dpkg -I output: each name must appear somewhere in it, and no
    // version constraint is checked.
    for (const char *dependency : {"libqt6widgets6", "libsqlite3-0", "libsodium23", "qt6-qpa-plugins", "fonts-dejavu-core"})
        QVERIFY2(info.out.contains(QLatin1String(dependency)), qPrintable(info.out));
    QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/bin/fixarium-cli")));
    QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/share/fixarium-pro/Help/FixariumUserGuide.pdf")));
}

// Errors and warnings both fail; lintian's informational notes are not shown.
void tst_Package::lintianFindsNothing()
{
    // --fail-on error,warning gives a non-zero exit for either kind; the output must also be
    // empty, so any line lintian prints fails the test.
    const Run lintian = RunAsUser(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_deb}, m_home);
    QVERIFY2(lintian.exitCode == 0 && lintian.out.trimmed().isEmpty(),
             qPrintable(QStringLiteral("lintian (scripts/install-deps installs it): ") + Describe(lintian)));
}

void tst_Package::manualPagesRead_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("fixarium") << "fixarium" << "fixarium - Fixarium Pro, a fixed-asset register"
                              << QStringList{"DEBUG", "MAINTENANCE", "TESMOOR", "SKIP_WEB_UPDATE_DOWNLOAD", "INSURANCE"};
    QTest::newRow("fixarium-cli") << "fixarium-cli" << "fixarium-cli - Fixarium Pro's work on asset files"
                                  << QStringList{"fixarium-cli depreciate", "EXIT STATUS"};
    QTest::newRow("stsconvert") << "stsconvert" << "stsconvert - converts Fixarium Pro files of data version 2.4 to 3.11"
                                << QStringList{"--batch", "--select-long-life ID ...", "--no-pooling", "EXIT STATUS"};
}

// Each program's page is installed compressed, and man reads it without a complaint.
void tst_Package::manualPagesRead()
{
    QFETCH(QString, program);
    QFETCH(QString, heading);
    QFETCH(QStringList, mentions);
    const QString page = m_root + QStringLiteral("/usr/share/man/man1/") + program + QStringLiteral(".1.gz");
    QVERIFY2(QFileInfo::exists(page), qPrintable(page));
    QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/bin/") + program));
    // MANPAGER=cat sends the page straight to standard output instead of a pager waiting for keys,
    // and MANWIDTH fixes the wrap at 80 columns so a heading is not broken by the width of the
    // terminal; both are set in the process environment before man runs.
    qputenv("MANPAGER", "cat");
    qputenv("MANWIDTH", "80");
    // --warnings has man report formatting problems on standard error and -l reads the given file
    // instead of searching the manual path; the empty-err check below then fails on any such
    // warning.
    const Run man = RunAsUser(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, m_home);
    QVERIFY2(man.exitCode == 0 && man.err.isEmpty(), qPrintable(Describe(man)));
    QVERIFY2(man.out.contains(heading), qPrintable(man.out));
    for (const QString &text : mentions)
        QVERIFY2(man.out.contains(text), qPrintable(text));
}

void tst_Package::copyrightNamesTheLicence()
{
    QFile file(m_root + QStringLiteral("/usr/share/doc/fixarium-pro/copyright"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")));
    QVERIFY(text.contains(QStringLiteral("Upstream-Contact: " FX_MAINTAINER)));
    QVERIFY(text.contains(QStringLiteral("Files: *\nCopyright: ")));
    QVERIFY(text.contains(QStringLiteral("\nLicense: GPL-3+\n")));
    QVERIFY(text.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
}

void tst_Package::changelogOfThisVersion()
{
    // The changelog is stored gzipped; gzip -dc writes the plain text to standard output and
    // leaves the file as it is.
    const Run gunzip = RunAsUser(QStringLiteral("gzip"),
                                 {QStringLiteral("-dc"), m_root + QStringLiteral("/usr/share/doc/fixarium-pro/changelog.gz")}, m_home);
    QVERIFY2(gunzip.exitCode == 0, qPrintable(Describe(gunzip)));
    // The newest entry has to come first with this build's version, the unstable distribution and
    // medium urgency, and its first change line must begin with a bullet.
    QVERIFY2(gunzip.out.startsWith(QStringLiteral("fixarium-pro (" FX_VERSION ") unstable; urgency=medium\n\n  * ")),
             qPrintable(gunzip.out));
    // The sign-off line: a space, two dashes, the configured maintainer, then the two spaces that
    // separate the name from the date.
    QVERIFY2(gunzip.out.contains(QStringLiteral("\n -- " FX_MAINTAINER "  ")), qPrintable(gunzip.out));
    // dpkg reads the entry as a whole: its version, and its date as a real day.
    const Run parsed = RunAsUser(QStringLiteral("dpkg-parsechangelog"),
                                 {QStringLiteral("-l"), m_root + QStringLiteral("/usr/share/doc/fixarium-pro/changelog.gz"),
                                  QStringLiteral("-S"), QStringLiteral("Timestamp")},
                                 m_home);
    // A zero exit alone is not enough: the Timestamp answer has to be non-empty as well.
    QVERIFY2(parsed.exitCode == 0 && !parsed.out.trimmed().isEmpty(), qPrintable(Describe(parsed)));
}

FX_TEST_MAIN(tst_Package)
#include "tst_package.moc"
