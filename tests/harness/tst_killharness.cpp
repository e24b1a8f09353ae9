// Kills each writing operation at seeded random moments and checks that the file survives:
// it opens, SQLite's integrity check passes, every journal balances and its data is wholly as
// before the operation or wholly as after it.
//
// Short mode (make test) kills each operation a few times; FX_KILL_ROUNDS=N kills it N times
// and FX_KILL_SEED=S picks the seeds. Adding an operation is one row in kOperations.

#include "testsupport.h"

#include "domain/asset.h"
#include "runcommand.h"
#include "store/database.h"
#include "store/prompter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <functional>
#include <thread>

using namespace fx;
using namespace fx::test;

namespace {

// One writing operation. `run` works on the file at `path` and returns the exit status; it
// runs in a child process. `target` names the file the operation writes (the company file
// unless it makes a new one).
struct KillOperation
{
    const char *name;
    std::function<int(const QString &path)> run;
    std::function<QString(const QString &path)> target = [](const QString &path) { return path; };
};

// A command of fixarium-cli, run in this process.
int command(const QStringList &words)
{
    return cli::RunCommand(words);
}

const KillOperation kOperations[] = {
    {"asset save",
     [](const QString &path) {
         return command({"asset", "add", path, "--id", "900", "--description", "Harness press", "--group",
                     "Plant and Equipment", "--acquired", "2015-09-01", "--cost", "5500", "--tax-inclusive"});
     }},
    {"post",
     [](const QString &path) {
         return command({"post", path, "--asset", "3", "--type", "3", "--date", "2016-03-01", "--sale-amount", "1100",
                     "--tax-inclusive"});
     }},
    {"delete",
     [](const QString &path) {
         ScriptedPrompter prompter;
         auto file = OpenAssetFile(path, prompter);
         if (!file)
             return 1;
         TAsset asset(*file);
         const qint64 key = file->db().ScalarInt(
             QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Asset_Type = 128 ORDER BY Asset_Seq LIMIT 1 OFFSET 3"));
         if (!asset.LoadAsset(key))
             return 1;
         asset.DeleteAsset();
         return 0;
     }},
    {"depreciate", [](const QString &path) { return command({"depreciate", path, "--to", "2016-06-30"}); }},
    {"rollover", [](const QString &path) { return command({"rollover", path}); }},
    {"report pre-computation",
     [](const QString &path) {
         return command({"report", path, "Book Depreciation Schedule", "--csv", path + QStringLiteral(".csv"), "--param",
                     "DepreciatedTo=31/05/2016"});
     }},
    {"import",
     [](const QString &path) {
         // Five assets in the Import Data fields' own order, so Match All pairs them.
         QByteArray text = "ID\tHeader\tDescription\tType\tGroup\tAcquired\tPrice\tTax\tInclusive\n";
         for (int i = 0; i < 5; ++i)
             text += QByteArray("95") + char('0' + i) + "\t\tImported press\tDETAIL\tPlant and Equipment\t01/09/2015\t1100\tGST\tYES\n";
         QFile importFile(path + QStringLiteral(".import.txt"));
         if (!importFile.open(QIODevice::WriteOnly) || importFile.write(text) != text.size())
             return 1;
         importFile.close();
         return command({"import", path, importFile.fileName(), "--kind", "assets"});
     }},
    {"new file",
     [](const QString &path) { return command({"new", path + QStringLiteral(".new.dat"), "--company", "Harness", "--year", "2016"}); },
     [](const QString &path) { return path + QStringLiteral(".new.dat"); }},
};

const KillOperation *operationNamed(const QString &name)
{
    for (const KillOperation &op : kOperations) {
        if (name == QLatin1String(op.name))
            return &op;
    }
    return nullptr;
}

// What a file holds, as compared before and after: "absent", or its rows. The asset list is
// rebuilt on every open, the preview journal is scratch and the password hashes of a new file
// carry a random salt, so they are left out.
struct FileState
{
    QString problem; // why the file is damaged; empty when sound
    QStringList rows;
};

FileState stateOf(const QString &path)
{
    FileState state;
    if (!QFileInfo::exists(path)) {
        state.rows = {QStringLiteral("absent")};
        return state;
    }
    ScriptedPrompter prompter;
    auto file = OpenAssetFile(path, prompter);
    if (!file) {
        state.problem = QStringLiteral("does not open: ") + prompter.messages.join(u' ');
        return state;
    }
    Database &db = file->db();
    const QString integrity = db.ScalarText(QStringLiteral("PRAGMA integrity_check"));
    if (integrity != u"ok") {
        state.problem = QStringLiteral("integrity check: ") + integrity;
        return state;
    }
    Statement unbalanced = db.prepare(QStringLiteral(
        "SELECT Journal_Transaction_Seq, Journal_Book_Tax FROM tblJournal GROUP BY Journal_Transaction_Seq, Journal_Book_Tax"
        " HAVING SUM(Journal_DR) <> SUM(Journal_CR)"));
    if (unbalanced.next()) {
        state.problem = QStringLiteral("journal of transaction %1 side %2 does not balance")
                            .arg(unbalanced.toInt(0))
                            .arg(unbalanced.toInt(1));
        return state;
    }
    state.rows = TableDump(db, {QStringLiteral("tblAssetList"), QStringLiteral("tblTranJournal"), QStringLiteral("tblPass")});
    return state;
}

QString describeDifference(const QStringList &got, const QStringList &before, const QStringList &after)
{
    for (const QStringList *want : {&before, &after}) {
        for (const QString &row : got) {
            if (!want->contains(row))
                return QStringLiteral("row not in %1: %2").arg(want == &before ? u"before" : u"after", row.left(200));
        }
    }
    return QStringLiteral("row counts %1 / before %2 / after %3").arg(got.size()).arg(before.size()).arg(after.size());
}

int rounds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("FX_KILL_ROUNDS", &ok);
    return ok && n > 0 ? n : 3;
}

} // namespace

class tst_KillHarness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killed_data();
    void killed();

private:
    QTemporaryDir m_dir;
    QString m_base;
};

void tst_KillHarness::initTestCase()
{
    QVERIFY(m_dir.isValid());
    {
        auto file = MakeCompanyFile(m_dir.path(), CompanyOptions(2016, 6, false, true), QStringLiteral("base.dat"));
        QVERIFY(file);
        m_base = file->path();
    }
    // Enough assets that depreciation and the report take a while.
    for (int id = 1; id <= 40; ++id) {
        QCOMPARE(command({"asset", "add", m_base, "--id", QString::number(id), "--description",
                      QStringLiteral("Machine %1").arg(id), "--group", "Plant and Equipment", "--acquired",
                      QStringLiteral("2015-%1-15").arg(7 + id % 5, 2, 10, QLatin1Char('0')), "--cost",
                      QString::number(1000 + id * 137), "--tax-inclusive"}),
                 0);
    }
}

void tst_KillHarness::killed_data()
{
    QTest::addColumn<QString>("operation");
    for (const KillOperation &op : kOperations)
        QTest::newRow(op.name) << QString::fromLatin1(op.name);
}

void tst_KillHarness::killed()
{
    QFETCH(QString, operation);
    const KillOperation *op = operationNamed(operation);
    QVERIFY(op);
    const QString self = QCoreApplication::applicationFilePath();
    const QString work = QDir(m_dir.path()).filePath(QStringLiteral("work.dat"));
    auto fresh = [&] {
        for (const QString &f : {work, op->target(work), work + QStringLiteral("-journal"),
                                 op->target(work) + QStringLiteral("-journal")})
            QFile::remove(f);
        // Temporary files of killed writers.
        for (const QString &f : QDir(m_dir.path()).entryList({QStringLiteral(".work.dat*")}, QDir::Files | QDir::Hidden))
            QFile::remove(QDir(m_dir.path()).filePath(f));
        QVERIFY(QFile::copy(m_base, work));
    };

    // The states before and after an uninterrupted run, and how long that run takes.
    fresh();
    const FileState before = stateOf(op->target(work));
    QVERIFY2(before.problem.isEmpty(), qPrintable(before.problem));
    fresh();
    QElapsedTimer clock;
    clock.start();
    QProcess whole;
    whole.start(self, {QStringLiteral("--child"), operation, work});
    QVERIFY(whole.waitForFinished(120000));
    const qint64 duration = clock.elapsed();
    QVERIFY2(whole.exitCode() == 0, whole.readAllStandardError().constData());
    const FileState after = stateOf(op->target(work));
    QVERIFY2(after.problem.isEmpty(), qPrintable(after.problem));
    QVERIFY(after.rows != before.rows);

    const quint32 firstSeed = quint32(qEnvironmentVariableIntValue("FX_KILL_SEED"));
    int asBefore = 0, asAfter = 0;
    for (int round = 0; round < rounds(); ++round) {
        const quint32 seed = firstSeed + quint32(round);
        QRandomGenerator random(seed);
        fresh();
        const int delay = int(random.bounded(qint64(duration) + 1));
        QProcess child;
        child.start(self, {QStringLiteral("--child"), operation, work});
        QVERIFY(child.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        const FileState got = stateOf(op->target(work));
        QVERIFY2(got.problem.isEmpty(), qPrintable(QStringLiteral("seed %1, killed after %2 ms: %3").arg(seed).arg(delay).arg(got.problem)));
        if (got.rows == before.rows)
            ++asBefore;
        else if (got.rows == after.rows)
            ++asAfter;
        else
            QFAIL(qPrintable(QStringLiteral("seed %1, killed after %2 ms: half-done (%3)")
                                 .arg(seed)
                                 .arg(delay)
                                 .arg(describeDifference(got.rows, before.rows, after.rows))));
    }
    qInfo("%s: %d kills, %d left as before, %d as after (whole run %lld ms)", qPrintable(operation), rounds(), asBefore,
          asAfter, duration);
}

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QGuiApplication app(argc, argv);
        const KillOperation *op = operationNamed(QString::fromLocal8Bit(argv[2]));
        return op ? op->run(QString::fromLocal8Bit(argv[3])) : 2;
    }
    // A long run kills each operation for many minutes.
    AllowLongTestFunctions();
    QGuiApplication app(argc, argv);
    tst_KillHarness tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_killharness.moc"
