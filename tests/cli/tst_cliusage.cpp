/*
 * Runs fixarium-cli as a Unix user meets it and compares its texts exactly: help and version,
 * argument mistakes with the failing command's usage, file and permission refusals with status 1,
 * a file locked by another connection, the password gate, the rendered manual page and the bash
 * completion script. The rows for file and permission refusals are generated from the command
 * specs in kCommands, and wordsReachingTheFile builds for each one a command line that passes
 * argument parsing, so the failure comes from the file itself. Qt Test runs initTestCase before
 * any data function, so the fixtures it makes in m_dir exist when the rows name them. The
 * permission fixtures are made lazily by the first row that needs them and are then reused. Under
 * root, the child runs through setpriv as user 65534.
 */
#include "testsupport.h"

#include "commands.h"
#include "store/passwords.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace fx;
using namespace fx::cli;
using namespace fx::test;

namespace {

// The words a user gives a command so that it gets as far as its file: its arguments and
// required options with values that read, the file last to be replaced.
QString sampleValue(const QString &placeholder, const QString &folder)
{
    // Built once, this table maps an option's or argument's value placeholder to a value that the
    // parser accepts.
    static const QHash<QString, QString> values{
        {QStringLiteral("DATE"), QStringLiteral("2016-06-30")}, {QStringLiteral("YYYY"), QStringLiteral("2016")},
        {QStringLiteral("ID"), QStringLiteral("A1")},           {QStringLiteral("N"), QStringLiteral("6")},
        {QStringLiteral("TITLE"), QStringLiteral("Fixed Asset Register")}, {QStringLiteral("STATEMENT"), QStringLiteral("SELECT 1")},
        {QStringLiteral("KIND"), QStringLiteral("accounts")},
    };
    // Output placeholders become paths inside the test folder, for example "ZIP" becomes folder +
    // "/output-zip", so nothing is written elsewhere.
    if (placeholder == u"OUT" || placeholder == u"ZIP" || placeholder == u"NEWFILE")
        return folder + QStringLiteral("/output-") + placeholder.toLower();
    // A placeholder listing choices separated by '|' takes its first choice, for example "a|b"
    // gives "a".
    if (placeholder.contains(u'|'))
        return placeholder.section(u'|', 0, 0);
    // Any placeholder not in the table gets "1".
    return values.value(placeholder, QStringLiteral("1"));
}

// Starts from the command's words, then adds each positional argument, with FILE replaced by the
// given file and the others given sample values. It then adds every Required option and only the
// first OneOf option, since giving two of these is refused with "Give exactly one of". An option
// that takes a value is followed by the sample value for its value placeholder.
QStringList wordsReachingTheFile(const CommandSpec &command, const QString &file, const QString &folder)
{
    QStringList words = command.words();
    for (const ArgumentSpec &a : command.arguments)
        words << (a.name == QByteArrayView("FILE") ? file : sampleValue(QLatin1String(a.name), folder));
    bool oneOfGiven = false;
    for (const OptionSpec &o : command.options) {
        // True only for the first OneOf option met; later OneOf options are skipped unless they
        // are also Required.
        const bool oneOf = o.has(OptionSpec::OneOf) && !oneOfGiven;
        if (!o.has(OptionSpec::Required) && !oneOf)
            continue;
        oneOfGiven = oneOfGiven || oneOf;
        words << o.dashed();
        if (o.takesValue())
            words << sampleValue(QLatin1String(o.value), folder);
    }
    return words;
}

bool takesAnAssetFile(const CommandSpec &command)
{
    // Only commands whose first positional argument is named FILE get generated refusal rows;
    // other commands need rows of their own.
    return !command.arguments.empty() && command.arguments.front().name == QByteArrayView("FILE");
}

// As root every permission is granted: permission cases then run as the unprivileged user.
QStringList unprivileged()
{
    // When not running as root, the prefix is empty and the tool runs directly.
    if (::geteuid() != 0)
        return {};
    // setpriv changes the real and effective user and group to 65534 and drops the supplementary
    // groups before running the rest of the command line.
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups")};
}

void setMode(const QString &path, mode_t mode)
{
    // QVERIFY returns only from this helper on failure: the failure is recorded, but the calling
    // function keeps running.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

QString describe(const CliRun &run)
{
    // Used as the failure message, so a wrong status shows both output streams.
    return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(run.code).arg(run.out, run.err);
}

} // namespace

// fixarium-cli's words as a Unix user meets them: help, version, mistakes with the failing
// command's usage, clear file errors with their exit statuses, and the manual page and
// completion made from the same usage texts.
class tst_CliUsage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the valid company file made in initTestCase. The argument rows name it, and the
    // permission cases copy it.
    QString m_company;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase();
    void words_data();
    void words();
    void everyCommandHasItsHelp();
    void fileProblems_data();
    void fileProblems();
    void permissionProblems_data();
    void permissionProblems();
    void fileHeldByAnotherProgram();
    void sqlAsksForThePassword();
    void manPageRenders();
    void completion_data();
    void completion();
};

void tst_CliUsage::initTestCase()
{
    // Every later path is built under m_dir, so a folder that failed to be created would make all
    // cases meaningless.
    QVERIFY(m_dir.isValid());
    // The unprivileged user of the permission cases must reach the files.
    setMode(m_dir.path(), 0755);
    // Besides the valid company file, folder.dat is a directory with an asset-file name and
    // notes.dat is plain text. These are the three non-asset cases that fileProblems expects.
    QVERIFY(MakeCompanyFile(m_dir.path(), {}, QStringLiteral("company.dat")));
    m_company = path(QStringLiteral("company.dat"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder.dat"))));
    QFile notes(path(QStringLiteral("notes.dat")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Not a database.\n");
}

void tst_CliUsage::words_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // The short usage printed after an error: the synopsis and the option lines, without the
    // description and exit-status lines of full help (compare the "help of one command" row).
    const QString infoUsage = QStringLiteral("Usage: fixarium-cli info FILE [OPTIONS]\n"
                                             "  FILE              the asset file\n"
                                             "  --password P ...  answers the file's password prompt; give it again for each try\n"
                                             "  --help            shows this help");
    const QString depreciateUsage = QStringLiteral(
        "Usage: fixarium-cli depreciate FILE --to DATE [OPTIONS]\n"
        "  FILE              the asset file\n"
        "  --to DATE         depreciates up to this date (required)\n"
        "  --from DATE       depreciates only the period from this date, in the current year (default: the start of the year)\n"
        "  --book            only the book side (default: both sides)\n"
        "  --tax             only the tax side (default: both sides)\n"
        "  --password P ...  answers the file's password prompt; give it again for each try\n"
        "  --help            shows this help");
    const QString hint = QStringLiteral("Run \"fixarium-cli --help\" for the list of commands.");
    // A command that has kinds prints one synopsis line per kind, with the later lines indented
    // under "Usage: ".
    const QString assetSynopses = QStringLiteral("Usage: fixarium-cli asset add FILE --id ID --description TEXT --group NAME "
                                                 "--acquired DATE --cost X [OPTIONS]\n"
                                                 "       fixarium-cli asset header FILE --id ID --description TEXT [OPTIONS]\n"
                                                 "       fixarium-cli asset show FILE ID [OPTIONS]");

    // Version goes to standard output with status 0 and nothing on standard error.
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("fixarium-cli (Fixarium Pro) " FX_VERSION "\nData version 8.02\n") << QString();
    QTest::newRow("help of one command")
        << QStringList{"info", "--help"} << 0
        << QStringLiteral("Usage: fixarium-cli info FILE [OPTIONS]\n\n"
                          "Open an asset file through every check and print its state.\n"
                          "Prints the open-file state, the data version and the status-bar texts as \"Name: value\" lines.\n\n"
                          "  FILE              the asset file\n"
                          "  --password P ...  answers the file's password prompt; give it again for each try\n"
                          "  --help            shows this help\n\n"
                          "Exit status: 0 done, 1 refused or failed, 2 bad arguments.\n")
        << QString();
    // Every mistake row expects status 2, empty standard output, and on standard error the error
    // line followed directly by the command's usage.
    QTest::newRow("unknown option") << QStringList{"info", m_company, "--bogus"} << 2 << QString()
                                    << QStringLiteral("Unknown option --bogus.\n") + infoUsage;
    QTest::newRow("missing value") << QStringList{"depreciate", m_company, "--to"} << 2 << QString()
                                   << QStringLiteral("--to needs a value.\n") + depreciateUsage;
    QTest::newRow("missing required option") << QStringList{"depreciate", m_company, "--book"} << 2 << QString()
                                             << QStringLiteral("--to is required.\n") + depreciateUsage;
    // The "--to=DATE" form is accepted for a value, but a switch given "=yes" is refused.
    QTest::newRow("value given to a switch") << QStringList{"depreciate", m_company, "--to=2016-06-30", "--book=yes"} << 2
                                             << QString() << QStringLiteral("--book takes no value.\n") + depreciateUsage;
    QTest::newRow("missing argument") << QStringList{"info"} << 2 << QString() << QStringLiteral("Missing FILE.\n") + infoUsage;
    QTest::newRow("extra argument") << QStringList{"info", m_company, "other.dat"} << 2 << QString()
                                    << QStringLiteral("Unexpected argument \"other.dat\".\n") + infoUsage;
    QTest::newRow("bad value") << QStringList{"depreciate", m_company, "--to", "soon"} << 2 << QString()
                               << QStringLiteral("--to must be a date as YYYY-MM-DD or dd/mm/yyyy, not \"soon\".\n")
                                      + depreciateUsage;
    // The trailing "..." makes words compare only the start, because the report usage goes on for
    // many lines.
    QTest::newRow("one of several options")
        << QStringList{"report", m_company, "Fixed Asset Register", "--pdf", "a.pdf", "--csv", "a.csv"} << 2 << QString()
        << QStringLiteral("Give exactly one of --pdf, --csv and --xlsx.\nUsage: fixarium-cli report FILE TITLE "
                          "(--pdf OUT | --csv OUT | --xlsx OUT) [OPTIONS]\n...");
    QTest::newRow("no command") << QStringList{} << 2 << QString() << QStringLiteral("No command given.\nUsage: fixarium-cli COMMAND ...");
    // Unknown commands and top-level options get a single line ending in the hint, joined by a
    // space and with no usage.
    QTest::newRow("unknown command") << QStringList{"frobnicate", "x"} << 2 << QString()
                                     << QStringLiteral("Unknown command \"frobnicate\". ") + hint;
    QTest::newRow("unknown top-level option") << QStringList{"--verbose"} << 2 << QString()
                                              << QStringLiteral("Unknown option --verbose. ") + hint;
    QTest::newRow("help of an unknown command") << QStringList{"help", "frobnicate"} << 2 << QString()
                                                << QStringLiteral("Unknown command \"frobnicate\". ") + hint;
    QTest::newRow("command without its kind") << QStringList{"asset"} << 2 << QString()
                                              << QStringLiteral("Say what to do: add, header or show.\n") + assetSynopses;
    QTest::newRow("unknown kind") << QStringList{"asset", "remove", m_company} << 2 << QString()
                                  << QStringLiteral("Unknown command \"asset remove\": use add, header or show.\n")
                                         + assetSynopses;
}

// Standard output and standard error are compared whole; an error text ending in "..." only
// by its start, where a long usage follows.
void tst_CliUsage::words()
{
    QFETCH(QStringList, words);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun run = RunCli(words);
    QVERIFY2(run.code == status, qPrintable(describe(run)));
    QCOMPARE(run.out, out);
    // chopped(3) drops the "..." marker, so only the text before it must begin standard error.
    if (err.endsWith(QStringLiteral("...")))
        QVERIFY2(run.err.startsWith(err.chopped(3)), qPrintable(run.err));
    else
        QCOMPARE(run.err, err);
}

// Every command answers --help and "help COMMAND" alike with its own usage, on standard
// output with status 0; the first line is its synopsis and every option has its line.
void tst_CliUsage::everyCommandHasItsHelp()
{
    // For each command, --help and "help COMMAND" must print the same text, equal to what Help
    // builds from the matching specs. The output must start with the synopsis and end with the
    // exit-status line.
    for (const CommandSpec *command : kCommands) {
        const QStringList words = command->words();
        const CliRun asOption = RunCli(words + QStringList{QStringLiteral("--help")});
        const CliRun asCommand = RunCli(QStringList{QStringLiteral("help")} + words);
        QVERIFY2(asOption.code == 0 && asOption.err.isEmpty(), qPrintable(describe(asOption)));
        QCOMPARE(asCommand.code, 0);
        QCOMPARE(asCommand.out, asOption.out);
        QCOMPARE(asOption.out, Help(CommandsStartingWith(words)));
        QVERIFY2(asOption.out.startsWith(QStringLiteral("Usage: fixarium-cli %1 ").arg(QLatin1String(command->name))),
                 command->name);
        // Each option's label must open an indented line and be followed by the two-space gap
        // before its description.
        for (const OptionSpec &o : command->options)
            QVERIFY2(asOption.out.contains(QStringLiteral("\n  ") + o.label() + QStringLiteral("  ")), qPrintable(o.label()));
        QVERIFY(asOption.out.endsWith(QStringLiteral("Exit status: 0 done, 1 refused or failed, 2 bad arguments.\n")));
    }
    // The top-level overview must list every command's name on its own indented line.
    const CliRun overview = RunCli({QStringLiteral("--help")});
    QCOMPARE(overview.code, 0);
    for (const CommandSpec *command : kCommands)
        QVERIFY2(overview.out.contains(QStringLiteral("\n  %1  ").arg(QLatin1String(command->name))), command->name);
}

void tst_CliUsage::fileProblems_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("err");

    const QString missing = path(QStringLiteral("missing.dat"));
    const QString folder = path(QStringLiteral("folder.dat"));
    const QString notes = path(QStringLiteral("notes.dat"));
    // Three rows are generated per asset-file command: a missing file, a folder and a non-asset
    // file.
    for (const CommandSpec *command : kCommands) {
        if (!takesAnAssetFile(*command))
            continue;
        const QByteArray name(command->name);
        QTest::addRow("%s, missing file", name.constData())
            << wordsReachingTheFile(*command, missing, m_dir.path()) << QStringLiteral("No such file: ") + missing;
        QTest::addRow("%s, folder", name.constData())
            << wordsReachingTheFile(*command, folder, m_dir.path()) << folder + QStringLiteral(" is a folder, not an asset file.");
        QTest::addRow("%s, not an asset file", name.constData())
            << wordsReachingTheFile(*command, notes, m_dir.path()) << notes + QStringLiteral(" is not a Fixarium asset file.");
    }
    QTest::newRow("restore, missing archive") << QStringList{"restore", missing, path(QStringLiteral("new.dat"))}
                                              << QStringLiteral("No such file: ") + missing;
    // notes.dat stands in as the existing source here, so the check for the destination folder is
    // the one that fails.
    QTest::newRow("restore, into a missing folder")
        << QStringList{"restore", notes, path(QStringLiteral("none/new.dat"))}
        << QStringLiteral("No such folder: ") + path(QStringLiteral("none"));
    // For new, a folder is reported as "not a file", since the target does not have to be an asset
    // file yet.
    QTest::newRow("new, over a folder") << QStringList{"new", folder, "--company", "C", "--year", "2016"}
                                        << folder + QStringLiteral(" is a folder, not a file.");
}

// Every command that names an asset file refuses a file it cannot use with the reason, exit
// status 1 and nothing on standard output, before anything is written.
void tst_CliUsage::fileProblems()
{
    QFETCH(QStringList, words);
    QFETCH(QString, err);
    const CliRun run = RunCli(words);
    QVERIFY2(run.code == 1, qPrintable(describe(run)));
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QString());
    // No row may create new.dat, which is the destination of the restore rows.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("new.dat"))));
}

void tst_CliUsage::permissionProblems_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("err");

    const QString unreadable = path(QStringLiteral("unreadable.dat"));
    const QString readOnly = path(QStringLiteral("readonly.dat"));
    const QString locked = path(QStringLiteral("locked/company.dat"));
    const QString cannotRead =
        QStringLiteral("Permission denied: %1 cannot be read. Ask the file's owner for read permission.").arg(unreadable);
    const QString cannotWrite = QStringLiteral("Permission denied: %1 cannot be written, and opening it writes to it. Give "
                                               "yourself write permission (chmod u+w) or work on a copy.")
                                    .arg(readOnly);
    // An unreadable row is generated for every asset-file command, but the read-only and
    // locked-folder rows name info and post only.
    for (const CommandSpec *command : kCommands) {
        if (takesAnAssetFile(*command))
            QTest::addRow("%s, unreadable", command->name)
                << wordsReachingTheFile(*command, unreadable, m_dir.path()) << "unreadable" << cannotRead;
    }
    QTest::newRow("info, read-only file") << QStringList{"info", readOnly} << "readonly" << cannotWrite;
    QTest::newRow("post, read-only file") << QStringList{"post", readOnly, "--asset", "A1", "--type", "6"} << "readonly"
                                          << cannotWrite;
    QTest::newRow("info, folder without write permission")
        << QStringList{"info", locked} << "locked"
        << QStringLiteral("Permission denied: the folder %1 cannot be written, and an open asset file keeps its journal "
                          "beside it. Move the file to a folder you can write, or work on a copy.")
               .arg(path(QStringLiteral("locked")));
}

// A file without the permission the command needs is named with what to do about it.
// Commands that only read (sql, backup) read a write-protected file.
void tst_CliUsage::permissionProblems()
{
    QFETCH(QStringList, words);
    QFETCH(QString, setUp);
    QFETCH(QString, err);
    const QString unreadable = path(QStringLiteral("unreadable.dat"));
    const QString readOnly = path(QStringLiteral("readonly.dat"));
    const QString locked = path(QStringLiteral("locked"));
    // Root ignores permission bits, so under root the modes are set to deny user 65534 instead. A
    // root-owned 0600 file cannot be read by it, and 0644 can be read but not written. For the
    // locked case the file is handed to 65534 while its root-owned 0755 folder stays closed to it.
    // Without root, 0, 0444 and 0555 remove the owner's own permissions.
    const bool root = ::geteuid() == 0;
    // Each fixture is made by the first row that needs it and left in place for later rows with
    // the same setUp.
    if (setUp == u"unreadable" && !QFileInfo::exists(unreadable)) {
        QVERIFY(QFile::copy(m_company, unreadable));
        setMode(unreadable, root ? 0600 : 0);
    } else if (setUp == u"readonly" && !QFileInfo::exists(readOnly)) {
        QVERIFY(QFile::copy(m_company, readOnly));
        setMode(readOnly, root ? 0644 : 0444);
    } else if (setUp == u"locked" && !QFileInfo::exists(locked)) {
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(QFile::copy(m_company, locked + QStringLiteral("/company.dat")));
        if (root)
            QVERIFY(::chown(QFile::encodeName(locked + QStringLiteral("/company.dat")).constData(), 65534, 65534) == 0);
        setMode(locked, root ? 0755 : 0555);
    }
    const CliRun run = RunCli(words, 60000, unprivileged());
    QVERIFY2(run.code == 1, qPrintable(describe(run)));
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QString());

    // The same read-only file must still open for sql, with status 0 and the query's output.
    if (setUp == u"readonly") {
        const CliRun read = RunCli({QStringLiteral("sql"), readOnly, QStringLiteral("SELECT 7")}, 60000, unprivileged());
        QVERIFY2(read.code == 0, qPrintable(describe(read)));
        QCOMPARE(read.out, QStringLiteral("7\n7\n"));
    }
}

// A file another program has open is named as such, not as a file that is not an asset file.
void tst_CliUsage::fileHeldByAnotherProgram()
{
    // held stays alive until the end of the function, so the exclusive lock covers both runs.
    auto held = MakeCompanyFile(m_dir.path(), {}, QStringLiteral("held.dat"));
    QVERIFY(held);
    held->db().lockExclusively();
    const QString file = path(QStringLiteral("held.dat"));
    // Both a command that opens the file fully and sql must report the lock, not a damaged file.
    for (const QStringList &words : {QStringList{QStringLiteral("info"), file},
                                     QStringList{QStringLiteral("sql"), file, QStringLiteral("SELECT 1")}}) {
        const CliRun run = RunCli(words);
        QVERIFY2(run.code == 1, qPrintable(describe(run)));
        QCOMPARE(run.err, file + QStringLiteral(" is in use by another program; close it there and try again."));
    }
}

// sql passes the same password gate as every command that opens a file, and says what is
// missing when no password is given.
void tst_CliUsage::sqlAsksForThePassword()
{
    {
        // The inner scope releases the test's file object at the closing brace, before any CLI run
        // touches the file. Recording the password is expected to return an empty text.
        auto file = MakeCompanyFile(m_dir.path(), {}, QStringLiteral("protected.dat"));
        QVERIFY(file);
        QCOMPARE(PasswordList(file->db()).record(QStringLiteral("boss"), true), QString());
    }
    const QString protectedFile = path(QStringLiteral("protected.dat"));
    const QStringList sql{QStringLiteral("sql"), protectedFile, QStringLiteral("SELECT 7")};
    const QString wrong = QStringLiteral("I'm sorry... The password was incorrect. Please try again.");

    CliRun run = RunCli(sql);
    QVERIFY2(run.code == 1, qPrintable(describe(run)));
    QCOMPARE(run.err, QStringLiteral("The file asks for a password: give it with --password."));
    QCOMPARE(run.out, QString());
    // A single wrong password gives status 1, the wrong-password text and no output.
    run = RunCli(sql + QStringList{QStringLiteral("--password"), QStringLiteral("guess")});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, wrong);
    QCOMPARE(run.out, QString());
    // Each --password answers one try in order, here "guess" and then "boss" given in the "="
    // form. The run succeeds with status 0, but standard error still holds the text for the failed
    // first try.
    run = RunCli(sql + QStringList{QStringLiteral("--password"), QStringLiteral("guess"), QStringLiteral("--password=boss")});
    QVERIFY2(run.code == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, wrong);
    QCOMPARE(run.out, QStringLiteral("7\n7\n"));

    // The same gate as info.
    run = RunCli({QStringLiteral("info"), protectedFile});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, QStringLiteral("The file asks for a password: give it with --password."));
}

// man renders the page without a warning, with every command and the exit statuses.
void tst_CliUsage::manPageRenders()
{
    // A width of 250 keeps the long synopsis lines unwrapped so they can be matched whole, and cat
    // as the pager keeps man from waiting for a terminal.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("250"));
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    QProcess man;
    man.setProcessEnvironment(env);
    // --warnings makes the formatter report problems on standard error, which must stay empty; -l
    // reads the page from the given local file.
    man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), QStringLiteral(FX_MANPAGE)});
    QVERIFY(man.waitForFinished(60000));
    const QString out = QString::fromUtf8(man.readAllStandardOutput());
    const QString err = QString::fromUtf8(man.readAllStandardError());
    QVERIFY2(man.exitCode() == 0 && err.isEmpty(), qPrintable(err));
    QVERIFY2(out.contains(QStringLiteral("fixarium-cli - Fixarium Pro's work on asset files without a window")), qPrintable(out));
    for (const CommandSpec *command : kCommands) {
        QVERIFY2(out.contains(Synopsis(*command)), qPrintable(Synopsis(*command)));
        for (const OptionSpec &o : command->options)
            QVERIFY2(out.contains(o.dashed()), qPrintable(o.dashed()));
    }
    QVERIFY(out.contains(QStringLiteral("EXIT STATUS")));
    QVERIFY(out.contains(QStringLiteral("--password P ...")));
}

void tst_CliUsage::completion_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");

    // The last two rows name the program by its full path under FIXARIUM_HOME rather than by its
    // bare name, and completion must work in both forms.
    const QString cli = qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-cli");
    QTest::newRow("command") << QStringList{"fixarium-cli", "inf"} << QStringList{"info"};
    QTest::newRow("commands sharing a start") << QStringList{"fixarium-cli", "de"}
                                              << QStringList{"depreciate", "depreciation-journal"};
    QTest::newRow("help of a command") << QStringList{"fixarium-cli", "help", "ca"} << QStringList{"calc", "card"};
    // An empty last word asks for every candidate at that position.
    QTest::newRow("kind of a command") << QStringList{"fixarium-cli", "asset", ""} << QStringList{"add", "header", "show"};
    QTest::newRow("option") << QStringList{"fixarium-cli", "depreciate", "company.dat", "--t"} << QStringList{"--tax", "--to"};
    QTest::newRow("option of a kind") << QStringList{"fixarium-cli", "calc", "book", "--fy"} << QStringList{"--fy-start"};
    QTest::newRow("choices of a value") << QStringList{"fixarium-cli", "calc", "tax", "--basis", ""}
                                        << QStringList{"daily", "monthly"};
    // A date value has no candidates, so the expected list is empty.
    QTest::newRow("no guess for a date") << QStringList{"fixarium-cli", "depreciate", "company.dat", "--to", ""}
                                         << QStringList{};
    // Only files ending in .dat, in any case, are offered along with folders; notes.txt is left
    // out.
    QTest::newRow("asset files and folders") << QStringList{"fixarium-cli", "info", ""}
                                             << QStringList{"company.dat", "sub", "UPPER.DAT"};
    // Once an option and its value are complete, completion goes back to the positional FILE.
    QTest::newRow("after an option's value") << QStringList{"fixarium-cli", "depreciate", "--to", "2016-06-30", "c"}
                                             << QStringList{"company.dat"};
    QTest::newRow("settle or a file") << QStringList{"fixarium-cli", "balancing", ""}
                                      << QStringList{"company.dat", "settle", "sub", "UPPER.DAT"};
    QTest::newRow("report title") << QStringList{cli, "report", "company.dat", "Asset List b"}
                                  << QStringList{"Asset List by Asset Group", "Asset List by Card", "Asset List by Header"};
    // A title typed after an opening quote still completes to the full title.
    QTest::newRow("report title after a quote") << QStringList{cli, "report", "company.dat", "\"Asset List by C"}
                                                << QStringList{"Asset List by Card"};
}

// The completion script, sourced in bash, completes as a user's TAB would.
void tst_CliUsage::completion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    // Each row gets a fresh folder, used as bash's working directory, holding an empty subfolder
    // and three empty files.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    for (const char *name : {"company.dat", "UPPER.DAT", "notes.txt"}) {
        QFile f(folder.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // $1 is the completion file, which is sourced and then shifted away, so the remaining
    // arguments become COMP_WORDS with the cursor at the end of the last word. _fixarium_cli is
    // called with the program word, the current word and the previous word, and COMPREPLY is
    // printed one entry per line.
    const QString script = QStringLiteral(
        "source \"$1\"; shift\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
        "_fixarium_cli \"${COMP_WORDS[0]}\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.setWorkingDirectory(folder.path());
    // The "bash" word becomes $0 of the -c script, so FX_COMPLETION arrives as $1 and the row's
    // words follow it.
    bash.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                                                   QStringLiteral(FX_COMPLETION)}
                                           + words);
    QVERIFY(bash.waitForFinished(60000));
    const QString err = QString::fromUtf8(bash.readAllStandardError());
    QVERIFY2(bash.exitCode() == 0 && err.isEmpty(), qPrintable(err));
    // With an empty COMPREPLY, printf still prints one empty line; skipping empty parts turns that
    // into an empty list.
    QStringList got = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted, so the order in which the script offers candidates does not matter.
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

FX_TEST_MAIN(tst_CliUsage)
#include "tst_cliusage.moc"
