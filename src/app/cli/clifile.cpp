/*
 * Checks the files a command names before it touches them, opens or reads asset files for
 * commands, and supplies the command-line way of upgrading an older file. OpenFileForCommand and
 * ReadFileForCommand both run CommandFileProblem first and send any problem through Refuse, so
 * every refusal reaches the prompter's warning channel. Only after those checks are the --password
 * values handed to the prompter, for the password prompts that follow. CommandLineUpgradeFrontEnd
 * wraps the transitional assistant's unattended run and writes Asset History PDF files beside the
 * backup. The printing helpers keep each record of a listing on one line.
 */
#include "clifile.h"

#include "cliargs.h"
#include "consoleprompter.h"
#include "reportfile.h"

#include "fileservices/transitionalassistant.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "reports/reportrunner.h"
#include "store/folders.h"
#include "store/legacy/jetheader.h"

#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"
#include "store/passwords.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

#include <sqlite3.h>

#include <unistd.h>

namespace fx::cli {

namespace {

// Asks the system through access(2) whether the current user may use the path in `mode`. The name
// is encoded with QFile::encodeName, the form the system call expects.
bool mayAccess(const QString &path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// "Asset History 0042 Book.pdf" in the backup's folder; characters a file name should not
// carry become underscores.
QString historyPdfPath(const CommandLineUpgrade &choices, const QString &assetId, int bookTax)
{
    // With no backup path the PDF goes to the documents folder; otherwise it goes to the backup's
    // folder. The trailing slash is added here so the file name can be appended directly.
    const QString folder = choices.backupPath.isEmpty() ? DocumentsFolder()
                                                        : QFileInfo(choices.backupPath).absolutePath() + u'/';
    QString id = assetId;
    // Example: the ID "A/12:B" becomes "A_12_B", so a slash inside an ID cannot lead the PDF into
    // another folder.
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    // A bookTax of 0 picks "Book"; any other value picks "Tax".
    return folder + QStringLiteral("Asset History %1 %2.pdf").arg(id, bookTax == 0 ? u"Book" : u"Tax");
}

} // namespace

UpgradeFrontEnd CommandLineUpgradeFrontEnd(const CommandLineUpgrade &choices, ConsolePrompter &prompter)
{
    UpgradeFrontEnd frontEnd;
    // Both lambdas copy `choices` but hold the prompter by reference, so the prompter must outlive
    // the returned front end.
    frontEnd.runAssistant = [choices, &prompter](TransitionalAssistant &assistant) {
        UnattendedTransitionalChoices unattended;
        unattended.backupPath = choices.backupPath;
        unattended.deleteTransactions = choices.deleteTransactions;
        // Called with the assets the upgrade affects. The wording depends on whether --yes chose
        // to delete their later transactions.
        unattended.listed = [&](const QList<TransitionalCandidate> &candidates) {
            prompter.message(choices.deleteTransactions
                                 ? QStringLiteral("The later transactions of these assets are deleted so that they "
                                                  "take the new diminishing-value rate; enter them again afterwards:")
                                 : QStringLiteral("These assets keep their later transactions and the old "
                                                  "diminishing-value rate (give --yes to delete the transactions):"));
            for (const TransitionalCandidate &c : candidates)
                prompter.message(QStringLiteral("  %1  %2").arg(FormatAssetID(c.assetId), c.description));
        };
        // The backup location is reported only when the run succeeds. The reminder is checked on
        // its own because the assistant decides whether it shows.
        const bool done = RunTransitionalAssistantUnattended(assistant, unattended);
        if (done)
            prompter.message(QStringLiteral("The file as it was before the upgrade is backed up in %1")
                                 .arg(QDir::toNativeSeparators(assistant.backupPath())));
        if (assistant.reminderVisible())
            prompter.message(QStringLiteral("Remember to re-enter the deleted transactions."));
        return done;
    };
    // Writes one asset's Asset History report for one side as a PDF. It uses the same report
    // runner as the report commands, with parameters reset from the file's state and then narrowed
    // to that asset.
    frontEnd.printAssetHistory = [choices, &prompter](AssetFile &file, const TransitionalCandidate &asset, int bookTax) {
        const QString pdf = historyPdfPath(choices, asset.assetId, bookTax);
        ReportCatalogue catalogue;
        OpenCatalogue(catalogue, false);
        ReportParameters parameters;
        ResetReportParameters(parameters, file.state());
        SetSingleAssetParameters(parameters, asset.assetId, bookTax);
        FileFrontEnd output(Output::Pdf, pdf, false, prompter);
        ReportRunContext context{file, catalogue, parameters, prompter, output, nullptr, false};
        RunReport(context, QStringLiteral("Asset History"), true, false, true, false);
        // The path is announced only when the output says it wrote the file.
        if (output.written)
            prompter.message(QStringLiteral("Asset History written to %1").arg(QDir::toNativeSeparators(pdf)));
    };
    return frontEnd;
}

QString CommandFileProblem(const QString &path, FileUse use)
{
    const QFileInfo info(path);
    // Creating a file needs no existing file, only a usable folder. If a file is already there, it
    // must be writable so it can be replaced.
    if (use == FileUse::CreateFile) {
        if (info.isDir())
            return QStringLiteral("%1 is a folder, not a file.").arg(path);
        const QString folder = info.absolutePath();
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("No such folder: %1").arg(folder);
        // Creating an entry in a folder needs both write and search (execute) permission on that
        // folder.
        if (!mayAccess(folder, W_OK | X_OK))
            return QStringLiteral("Permission denied: the folder %1 cannot be written.").arg(folder);
        if (info.exists() && !mayAccess(path, W_OK))
            return QStringLiteral("Permission denied: %1 cannot be written.").arg(path);
        return {};
    }
    // Every use other than CreateFile needs an existing plain file that the user can read.
    if (!info.exists())
        return QStringLiteral("No such file: %1").arg(path);
    if (info.isDir())
        return use == FileUse::Read ? QStringLiteral("%1 is a folder, not a file.").arg(path)
                                    : QStringLiteral("%1 is a folder, not an asset file.").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a plain file.").arg(path);
    if (!mayAccess(path, R_OK))
        return QStringLiteral("Permission denied: %1 cannot be read. Ask the file's owner for read permission.").arg(path);
    // A plain Read stops here: a backup archive is never opened as a database.
    if (use == FileUse::Read)
        return {};
    // A Jet company file is only read: the open copies it into a new asset file beside it.
    if (use == FileUse::WriteAssetFile && IsJetDatabaseFile(path)) {
        const QString folder = info.absolutePath();
        if (!mayAccess(folder, W_OK | X_OK))
            return QStringLiteral("Permission denied: the folder %1 cannot be written, and opening a file of the "
                                  "original program copies it into a new asset file there. Move the file to a folder "
                                  "you can write, or work on a copy.")
                .arg(folder);
        return {};
    }
    // Opening an asset file for writing needs the file to be writable, and its folder too, because
    // SQLite creates its journal beside the file.
    if (use == FileUse::WriteAssetFile) {
        if (!mayAccess(path, W_OK))
            return QStringLiteral("Permission denied: %1 cannot be written, and opening it writes to it. Give yourself"
                                  " write permission (chmod u+w) or work on a copy.")
                .arg(path);
        const QString folder = info.absolutePath();
        if (!mayAccess(folder, W_OK | X_OK))
            return QStringLiteral("Permission denied: the folder %1 cannot be written, and an open asset file keeps its"
                                  " journal beside it. Move the file to a folder you can write, or work on a copy.")
                .arg(folder);
    }
    // The in-use test comes before the database open, so a file held elsewhere is reported as in
    // use, not as something else.
    if (IsFileInUse(path))
        return QStringLiteral("%1 is in use by another program; close it there and try again.").arg(path);
    // The file is opened read-only only to learn whether it is an asset file; the handle is
    // dropped when this block ends.
    try {
        auto db = Database::open(path, OpenMode::ReadOnly);
        if (!IsAssetFileDatabase(*db))
            return QStringLiteral("%1 is not a Fixarium asset file.").arg(path);
    } catch (const DbError &e) {
        // A damaged asset file is left to the open checks, which name the damage.
        if ((e.code() & 0xff) == SQLITE_NOTADB)
            return QStringLiteral("%1 is not a Fixarium asset file.").arg(path);
    }
    return {};
}

// Stops at the first file that fails. An empty list gives an empty string.
QString CommandFilesProblem(std::initializer_list<std::pair<QString, FileUse>> files)
{
    for (const auto &[path, use] : files) {
        if (QString problem = CommandFileProblem(path, use); !problem.isEmpty())
            return problem;
    }
    return {};
}

std::unique_ptr<AssetFile> OpenFileForCommand(const Args &args, ConsolePrompter &prompter,
                                              const CommandLineUpgrade &upgrade)
{
    // Throws UsageError when no FILE word was given, before any file check runs.
    const QString typed = args.positional(0, QStringLiteral("FILE"));
    if (const QString problem = CommandFileProblem(typed, FileUse::WriteAssetFile); !problem.isEmpty()) {
        Refuse(prompter, problem);
        return nullptr;
    }
    // From here on the absolute path is used, so the open and LastFolder work from the full
    // location whatever the current folder is.
    const QString path = QFileInfo(typed).absoluteFilePath();
    // The passwords reach the prompter only after the file checks pass, in the order they were
    // typed.
    prompter.usePasswords(args.values(QStringLiteral("password")));
    auto file = OpenCompanyFile(path, prompter, CommandLineUpgradeFrontEnd(upgrade, prompter));
    if (file)
        file->state().LastFolder = QFileInfo(path).absolutePath() + u'/';
    return file;
}

// Unlike OpenFileForCommand, this opens the typed path as given, with no upgrade and no loading of
// the file's state.
std::unique_ptr<Database> ReadFileForCommand(const Args &args, ConsolePrompter &prompter)
{
    const QString typed = args.positional(0, QStringLiteral("FILE"));
    if (const QString problem = CommandFileProblem(typed, FileUse::ReadAssetFile); !problem.isEmpty()) {
        Refuse(prompter, problem);
        return nullptr;
    }
    prompter.usePasswords(args.values(QStringLiteral("password")));
    try {
        auto db = Database::open(typed, OpenMode::ReadOnly);
        // A nonzero System_Open_Password in tblSystem sets the masterOnly argument of the password
        // check.
        const bool masterOnly = db->ScalarInt(QStringLiteral("SELECT System_Open_Password FROM tblSystem")) != 0;
        if (!CheckPassword(*db, masterOnly, prompter))
            return nullptr;
        return db;
    } catch (const DbError &e) {
        Refuse(prompter, QStringLiteral("%1 cannot be read: %2").arg(typed, e.message()));
        return nullptr;
    }
}

// Returns 1 so that a command can end with `return Refuse(...)`.
int Refuse(ConsolePrompter &prompter, const QString &text)
{
    prompter.message(text, MessageKind::Warning);
    return 1;
}

void PrintTabbedRow(const QStringList &fields)
{
    QStringList clean;
    clean.reserve(fields.size());
    // Each field is taken by value so it can be cleaned without changing the caller's list.
    for (QString f : fields) {
        f.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        clean << f;
    }
    // Each field goes through %s, so a percent sign inside a field is written as it is, never read
    // as a format.
    std::printf("%s\n", clean.join(u'\t').toUtf8().constData());
}

// Doubling the backslash keeps the escapes readable both ways. Example: a value holding a
// backslash followed by n prints as \\n, while a real line break prints as \n.
QString EscapeLineBreaks(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

void PrintNameValue(const QString &name, const QString &value)
{
    std::printf("%s: %s\n", name.toUtf8().constData(), EscapeLineBreaks(value).toUtf8().constData());
}

// Example: a raw value ending in two zeros, such as 123400, is written with two decimals; 123456
// is written with four.
QString PlainAmount(Money amount)
{
    return amount.toPlain(amount.raw() % 100 == 0 ? 2 : 4);
}

} // namespace fx::cli
