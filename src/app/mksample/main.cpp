// fixarium-mksample SCRIPT OUTPUT: builds a sample company file at build time by running the
// script's fixarium-cli commands one after the other, so every asset, transaction and
// balancing charge in the sample is entered through the program's own posting code.
//
// Script: one command per line as it would follow "fixarium-cli", with FILE where the sample
// file goes; "#" starts a comment line, a trailing "\" continues a line, double quotes group
// words. The file is built beside OUTPUT and moved into place only when every command
// succeeded and every journal balances.
#include "runcommand.h"

#include "store/database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs one command with its output held back: the keys it prints and its notes are of no
// interest to a build, its messages are when it fails.
int runQuietly(const QStringList &words, QByteArray *messages)
{
    std::fflush(stdout);
    std::fflush(stderr);
    char name[] = "/tmp/fixarium-mksample-XXXXXX";
    const int capture = mkstemp(name);
    if (capture < 0)
        return fx::cli::RunCommand(words);
    unlink(name);
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    dup2(capture, STDERR_FILENO);
    const int status = fx::cli::RunCommand(words);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    close(nothing);
    lseek(capture, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(capture, buffer, sizeof buffer)) > 0)
        messages->append(buffer, qsizetype(n));
    close(capture);
    return status;
}

struct ScriptLine
{
    int number = 0;
    QString text;
};

std::vector<ScriptLine> readScript(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("Cannot read %1.").arg(path);
        return {};
    }
    std::vector<ScriptLine> lines;
    QTextStream in(&file);
    QString pending;
    int start = 0;
    for (int number = 1; !in.atEnd(); ++number) {
        QString line = in.readLine().trimmed();
        if (pending.isEmpty() && (line.isEmpty() || line.startsWith(u'#')))
            continue;
        if (pending.isEmpty())
            start = number;
        const bool continued = line.endsWith(u'\\');
        if (continued)
            line.chop(1);
        pending += line + u' ';
        if (!continued) {
            lines.push_back({start, pending.trimmed()});
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        lines.push_back({start, pending.trimmed()});
    return lines;
}

// Transactions and sides whose debits and credits differ.
int unbalancedJournals(const QString &path)
{
    auto db = fx::Database::open(path, fx::OpenMode::ReadOnly);
    return int(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT Journal_Transaction_Seq FROM tblJournal"
                                            " GROUP BY Journal_Transaction_Seq, Journal_Book_Tax"
                                            " HAVING SUM(Journal_DR) <> SUM(Journal_CR))")));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fixarium Pro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Fixarium"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("Usage: fixarium-mksample SCRIPT OUTPUT\n", stderr);
        return 2;
    }
    QString error;
    const std::vector<ScriptLine> script = readScript(args[1], &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString output = QFileInfo(args[2]).absoluteFilePath();
    const QString partial = output + QStringLiteral(".partial");
    QFile::remove(partial);
    for (const ScriptLine &line : script) {
        QStringList words = QProcess::splitCommand(line.text);
        for (QString &w : words) {
            if (w == u"FILE")
                w = partial;
        }
        QByteArray messages;
        if (runQuietly(words, &messages) != 0) {
            std::fprintf(stderr, "%s:%d: the command failed: %s\n%s", qPrintable(args[1]), line.number,
                         qPrintable(line.text), messages.constData());
            QFile::remove(partial);
            return 1;
        }
    }
    if (const int unbalanced = unbalancedJournals(partial)) {
        std::fprintf(stderr, "%s: %d journal(s) do not balance.\n", qPrintable(args[1]), unbalanced);
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        std::fprintf(stderr, "Cannot write %s.\n", qPrintable(output));
        return 1;
    }
    return 0;
}
