#include "../domain/postingfixture.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

using namespace fx;
using namespace fx::test;

// A rollover killed (SIGKILL) at random points leaves the file as it was before, every time:
// `fixarium-cli rollover --progress` names each step as it starts it, the test waits for a
// step chosen at random, lets a random few milliseconds pass and kills the process. A kill
// that comes after the year was committed (or a run that ended first) finds the whole new year,
// exactly as an uninterrupted rollover leaves it; nothing in between is ever found.
class tst_RolloverKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedRolloverLeavesTheClosingYear();

private:
    QString dump(const QString &path);
    QTemporaryDir m_dir;
    QString m_original;
    QString m_before;
    QString m_rolled;
};

QString tst_RolloverKill::dump(const QString &path)
{
    // Opening the file for writing rolls back what a killed run left half done.
    auto db = Database::open(path, OpenMode::ReadWrite);
    return DumpFile(*db);
}

void tst_RolloverKill::initTestCase()
{
    m_original = m_dir.filePath(QStringLiteral("register.dat"));
    QProcess generate;
    generate.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-bench"),
                   {QStringLiteral("--generate"), m_original, QStringLiteral("--assets"), QStringLiteral("8000")});
    QVERIFY(generate.waitForFinished(120000));
    QCOMPARE(generate.exitCode(), 0);
    // Every open rebuilds the derived asset list: the state to keep is the file as opened.
    QCOMPARE(RunCli({QStringLiteral("info"), m_original}).code, 0);
    m_before = dump(m_original);
    QVERIFY(m_before.contains(QLatin1String("== tblAsset")));
    const QString rolled = m_dir.filePath(QStringLiteral("rolled.dat"));
    QVERIFY(QFile::copy(m_original, rolled));
    QCOMPARE(RunCli({QStringLiteral("rollover"), rolled}).code, 0);
    m_rolled = dump(rolled);
}

void tst_RolloverKill::killedRolloverLeavesTheClosingYear()
{
    constexpr int kLabels = 18; // the step labels the rollover prints
    QRandomGenerator &random = *QRandomGenerator::global();
    int killed = 0;
    for (int run = 0; run < 10; ++run) {
        const QString path = m_dir.filePath(QStringLiteral("run%1.dat").arg(run));
        QFile::remove(path);
        QVERIFY(QFile::copy(m_original, path));
        // Every other run stops in the long steps (depreciation, deletions), so most runs die
        // inside the rollover; the others may also land after the commit.
        const int step = random.bounded(1, (run % 2 == 0 ? 12 : kLabels) + 1);
        const int delayMs = random.bounded(0, 40);
        const QString what = QStringLiteral("run %1: kill %2 ms after step label %3").arg(run).arg(delayMs).arg(step);

        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-cli"),
                {QStringLiteral("rollover"), path, QStringLiteral("--progress")});
        QVERIFY2(p.waitForStarted(30000), qPrintable(what));
        int begun = 0;
        QByteArray pending;
        while (begun < step && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            pending += p.readAllStandardError();
            begun += int(pending.count('\n'));
            pending = pending.mid(pending.lastIndexOf('\n') + 1);
        }
        QThread::msleep(static_cast<unsigned long>(delayMs));
        if (p.state() != QProcess::NotRunning) {
            p.kill(); // SIGKILL
            p.waitForFinished(30000);
        }
        QVERIFY2(p.state() == QProcess::NotRunning, qPrintable(what));
        const QString after = dump(path);
        QVERIFY2(after == m_before || after == m_rolled, qPrintable(what + QStringLiteral(": the file is neither year")));
        if (after == m_before) {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            ++killed;
        }
    }
    qInfo("%d of 10 runs were killed before the new year was committed", killed);
    QVERIFY2(killed > 0, "every run ended before it could be killed");
}

FX_TEST_MAIN(tst_RolloverKill)
#include "tst_rolloverkill.moc"
