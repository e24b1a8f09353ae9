/*
 * Helpers for tests that build company files, run the command-line program and compare database
 * contents. CompanyOptions feeds MakeCompanyFile, which FreshCompanyFile wraps after removing an
 * old file. DumpFile, AssetListRows and TableDump each turn rows into text by joining fields with
 * '|' and writing NULL for null fields. RunCliStatus wraps RunCli, which locates the program
 * through FIXARIUM_HOME.
 */
#include "testsupport.h"

#include <sys/stat.h>

#include "store/assetlistrebuild.h"
#include "store/database.h"

#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace fx::test {

NewCompanyOptions CompanyOptions(int year, int lastMonth, bool sbe, bool largeBusiness)
{
    NewCompanyOptions o;
    o.companyName = QStringLiteral("Test Company Pty Ltd");
    o.year = year;
    o.lastMonth = lastMonth;
    o.sbe = sbe;
    o.largeBusiness = largeBusiness;
    // The general pool limit is derived from the year and last month, so it stays consistent with
    // them.
    o.generalPoolLifeLimit = GeneralPoolLifeLimitFor(year, lastMonth);
    return o;
}

std::unique_ptr<AssetFile> MakeCompanyFile(const QString &folder, const NewCompanyOptions &options, const QString &name)
{
    ScriptedPrompter prompter;
    QString error;
    NewCompanyOptions o = options;
    // A year of 0 replaces every passed option with the defaults, not only the year.
    if (o.year == 0)
        o = CompanyOptions();
    auto file = CreateCompanyFile(QDir(folder).filePath(name), o, prompter, &error);
    if (!file)
        qWarning("Cannot make a company file: %s", qPrintable(error));
    return file;
}

QString FreshCompanyFile(const QString &folder)
{
    // Any earlier company.dat is removed first; an empty path is returned when creation fails.
    QFile::remove(QDir(folder).filePath(QStringLiteral("company.dat")));
    auto file = MakeCompanyFile(folder);
    return file ? file->path() : QString();
}

void ExecOnFile(const QString &path, const QString &sql, const SqlParams &params)
{
    // Each call opens its own read-write connection for a single statement.
    auto db = Database::open(path, OpenMode::ReadWrite);
    db->exec(sql, params);
}

QString DumpFile(Database &db)
{
    QStringList tables;
    {
        Statement s = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (s.next())
            tables << s.toText(0);
    }
    QString out;
    for (const QString &t : tables) {
        out += QStringLiteral("== ") + t + u'\n';
        // The table name is put in double quotes so it is read as an identifier.
        Statement s = db.prepare(QStringLiteral("SELECT * FROM \"") + t + QStringLiteral("\""));
        QStringList rows;
        while (s.next()) {
            QStringList fields;
            for (int i = 0; i < s.columnCount(); ++i)
                fields << (s.isNull(i) ? QStringLiteral("NULL") : s.toText(i));
            rows << fields.join(u'|');
        }
        // The asset list is a cache, rebuilt whole or kept in step row by row: the order of its
        // rows means nothing.
        if (t == QLatin1String("tblAssetList"))
            rows.sort();
        for (const QString &row : rows)
            out += row + u'\n';
    }
    return out;
}

CliRun RunCli(const QStringList &arguments, int timeoutMs, const QStringList &launcher)
{
    // A launcher such as {"valgrind", "-q"} starts "valgrind -q <cli> <arguments>".
    const QString cli = qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-cli");
    QProcess p;
    if (launcher.isEmpty())
        p.start(cli, arguments);
    else
        p.start(launcher.first(), launcher.mid(1) + QStringList{cli} + arguments);
    CliRun run;
    // On a timeout the process is killed and reaped, and the run comes back with no code or output
    // set.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // The exit code is taken only on a normal exit; a crash leaves the run's default code.
    if (p.exitStatus() == QProcess::NormalExit)
        run.code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return run;
}

QStringList AssetListRows(Database &db)
{
    QStringList rows;
    // Only rows with a positive asset count are kept, and they are sorted so a stored list can be
    // compared with a rebuilt one.
    Statement s = db.prepare(QStringLiteral("SELECT * FROM tblAssetList WHERE AssetList_Asset_Count > 0"));
    while (s.next()) {
        QStringList fields;
        for (int i = 0; i < s.columnCount(); ++i)
            fields << (s.isNull(i) ? QStringLiteral("NULL") : s.toText(i));
        rows << fields.join(u'|');
    }
    rows.sort();
    return rows;
}

QStringList RebuiltAssetListRows(Database &db)
{
    UnitOfWork uow(db); // never committed: the list is left as it was
    // The rebuilt rows are read inside the same uncommitted unit, so they show the rebuild's
    // result.
    RebuildAssetList(db);
    return AssetListRows(db);
}

int RunCliStatus(const QStringList &arguments, QStringList *out, QString *err, int timeoutMs)
{
    const CliRun run = RunCli(arguments, timeoutMs);
    if (out)
        *out = run.lines();
    if (err)
        *err = run.err;
    return run.code;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TableDump(Database &db, const QStringList &skip)
{
    QStringList rows;
    for (const TableDef &table : AssetFileSchema()) {
        // Skip names match without regard to case, and tables missing from this file are passed
        // over. Rows follow schema order, then rowid, and each is prefixed with its table name.
        if (skip.contains(table.name, Qt::CaseInsensitive) || !db.tableExists(table.name))
            continue;
        // Table names come from the schema in code.
        Statement s = db.prepareOnce(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table.name));
        while (s.next()) {
            QStringList fields{table.name};
            for (int i = 0; i < s.columnCount(); ++i)
                fields << (s.isNull(i) ? QStringLiteral("NULL") : s.toText(i));
            rows << fields.join(u'|');
        }
    }
    return rows;
}

QString MakeHostileOutsideFile(const QString &folder, const QString &kind, qint64 limit)
{
    // An absolute path is returned as given, and nothing is created.
    if (kind.startsWith(u'/'))
        return kind;
    const QString path = QDir(folder).filePath(kind);
    if (kind == QLatin1String("folder")) {
        QDir().mkpath(path);
    } else if (kind == QLatin1String("fifo")) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    } else if (kind == QLatin1String("large")) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.resize(limit + 1);
    }
    return path;
}

} // namespace fx::test
