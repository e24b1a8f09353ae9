/*
 * Opens company files and upgrades or converts them on the way. OpenCompanyFile passes ordinary
 * files to OpenAssetFile with an upgrade hook. A legacy Jet file is either copied into a new
 * company file at its converted path by ConvertLegacyCompanyFile or, when that file already
 * exists, replaced by it after the user agrees. The hook, UpgradeAssetFile, runs the migration
 * chain. For versions that reach the transitional step, it first snapshots the database so the
 * assistant can back up the file as it was. Two helpers stand in temporary transaction-type names
 * while printing and remove files at scope end.
 */
#include "fileservices/opencompanyfile.h"

#include "fileservices/backuparchive.h"
#include "fileservices/transitionalassistant.h"
#include "migrations/dataversion.h"
#include "migrations/migrationchain.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/legacy/legacyimport.h"
#include "store/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <optional>

namespace fx {
namespace {

const QString kOpenError = QStringLiteral("Error opening Fixarium Company File.\n");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Removes a file when it goes out of scope.
struct RemovedAtEnd
{
    QString path;
    // An empty path removes nothing, so a snapshot never taken leaves no trace.
    ~RemovedAtEnd()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// The reports name transaction types from tblTransactionType, which files below 3.6 do not
// have yet: while the assistant prints, a temporary one (never written to the file) stands in.
class TransactionTypeNamesForPrinting
{
public:
    // Does nothing when the real table exists. Otherwise it creates a temp table, which SQLite
    // keeps on this connection only. m_made records that, so the destructor drops only a table it
    // made.
    explicit TransactionTypeNamesForPrinting(Database &db) : m_db(db)
    {
        if (db.tableExists(QStringLiteral("tblTransactionType")))
            return;
        db.exec(QStringLiteral("CREATE TEMP TABLE tblTransactionType (TransactionType_Seq INTEGER PRIMARY KEY,"
                               " TransactionType_Name TEXT)"));
        for (int type : TransactionTypeRowNumbers())
            db.exec(QStringLiteral("INSERT INTO temp.tblTransactionType VALUES (?, ?)"), {type, TransactionTypeRowName(type)});
        m_made = true;
    }
    ~TransactionTypeNamesForPrinting()
    {
        if (m_made)
            m_db.ExecSql(QStringLiteral("DROP TABLE temp.tblTransactionType"));
    }

private:
    Database &m_db;
    bool m_made = false;
};

bool isAssetFile(const QString &path)
{
    try {
        // Opened read-only and only inspected. Any DbError from opening or inspecting counts as
        // not an asset file.
        auto db = Database::open(path, OpenMode::ReadOnly);
        return IsAssetFileDatabase(*db);
    } catch (const DbError &) {
        return false;
    }
}

} // namespace

bool UpgradeAssetFile(AssetFile &file, std::int64_t version, Prompter &prompter, const UpgradeFrontEnd &frontEnd)
{
    const QString fileName = QFileInfo(file.path()).fileName();
    // The assistant's backup is the file as it was before the chain touched it.
    RemovedAtEnd snapshot;
    // The snapshot is made only when the chain will run the transitional step; otherwise
    // snapshot.path stays empty.
    if (MigrationRunsTransitionalStep(version)) {
        snapshot.path = TempFolder(QStringLiteral("upgrade"))
                        + QStringLiteral("%1.snapshot").arg(QUuid::createUuid().toString(QUuid::Id128));
        // A failed copy stops the upgrade before the chain runs, so the file is unchanged.
        if (const QString problem = CopyOpenDatabase(file.db(), snapshot.path); !problem.isEmpty()) {
            prompter.message(QStringLiteral("Upgrading %1 failed before its first step: the copy for its backup could "
                                            "not be made (%2).\nNothing was changed.")
                                 .arg(fileName, problem),
                             MessageKind::Error);
            return false;
        }
    }

    // The progress window stands aside while the assistant shows.
    std::optional<ProgressScope> progress;
    MigrationHooks hooks;
    // The window is created on the first report, and again after the assistant closed it. Example:
    // done 3 of total 12 shows 25; a total of 0 shows 100.
    hooks.progress = [&](int done, int total) {
        if (!progress)
            progress.emplace(prompter, QStringLiteral("Upgrading %1...").arg(fileName), 100);
        progress->step(total > 0 ? done * 100 / total : 100);
    };
    hooks.transitionalStep = [&]() -> bool {
        // Closes the progress window before the assistant shows.
        progress.reset();
        // Without an assistant in the front end, the step answers false to the chain.
        if (!frontEnd.runAssistant)
            return false;
        // The printouts read the open-file state; an old settings row that lacks a column
        // leaves it as it is rather than stopping the upgrade.
        try {
            file.ReloadSettings();
        } catch (const DbError &) {
        }
        TransitionalServices services;
        // Zips the snapshot, not the live file, so the backup holds the file as it was before any
        // step. Open or archive failures come back as the returned reason.
        services.backup = [&](const QString &zipPath) {
            try {
                auto copy = Database::open(snapshot.path, OpenMode::ReadOnly);
                return WriteBackupArchive(*copy, fileName, zipPath);
            } catch (const DbError &e) {
                return e.message();
            }
        };
        services.restore = frontEnd.restore;
        if (frontEnd.printAssetHistory)
            services.printAssetHistory = [&](const TransitionalCandidate &asset, int bookTax) {
                // The names stand in only while this history prints and are dropped afterwards.
                TransactionTypeNamesForPrinting names(file.db());
                frontEnd.printAssetHistory(file, asset, bookTax);
            };
        services.printerName = frontEnd.printerName;
        TransitionalAssistant assistant(file.db(), file.path(), services, prompter);
        return frontEnd.runAssistant(assistant);
    };
    // Only the Upgraded outcome counts as success.
    return RunMigrationChain(file.db(), version, fileName, prompter, hooks) == MigrationOutcome::Upgraded;
}

OpenOptions UpgradingOpenOptions(const UpgradeFrontEnd &frontEnd)
{
    OpenOptions options;
    // frontEnd is captured by value, so the hook stays usable after the caller's UpgradeFrontEnd
    // is gone.
    options.upgrade = [frontEnd](AssetFile &file, std::int64_t version, Prompter &prompter) {
        return UpgradeAssetFile(file, version, prompter, frontEnd);
    };
    return options;
}

std::unique_ptr<AssetFile> ConvertLegacyCompanyFile(const QString &jetPath, const QString &newPath, Prompter &prompter,
                                                    const UpgradeFrontEnd &frontEnd, std::vector<CopiedTable> *tables)
{
    std::vector<CopiedTable> copied;
    LegacyAssetFile legacy;
    try {
        legacy = OpenLegacyAssetFile(jetPath);
    } catch (const std::exception &e) {
        // An unreadable legacy file stops here, before anything is written.
        prompter.message(kOpenError + QString::fromUtf8(e.what()), MessageKind::Error);
        return nullptr;
    }
    // A non-empty refusal for the data version stops the conversion as a warning, before newPath
    // is written.
    const QString refusal = DataVersionRefusal(legacy.dataVersion);
    if (!refusal.isEmpty()) {
        prompter.message(refusal, MessageKind::Warning);
        return nullptr;
    }
    try {
        copied = WriteConvertedAssetFile(legacy, newPath, prompter);
    } catch (const std::exception &e) {
        const QString jetName = QFileInfo(jetPath).fileName();
        prompter.message(kOpenError
                             + QStringLiteral("%1 was written by an earlier version of Fixarium and is copied into a new "
                                              "company file before it is opened, but the copy could not be written:\n%2")
                                   .arg(jetName, QString::fromUtf8(e.what())),
                         MessageKind::Error);
        return nullptr;
    }
    // The legacy database is released before the new file is opened.
    legacy.jet.reset();
    // The new file goes through the normal open, including any upgrade.
    std::unique_ptr<AssetFile> file = OpenAssetFile(newPath, prompter, UpgradingOpenOptions(frontEnd));
    if (!file) {
        // Refused, cancelled or failed: the copy goes, and the next open starts afresh.
        QFile::remove(newPath);
        return nullptr;
    }
    // The table list is handed back only for a file that opened.
    if (tables)
        *tables = std::move(copied);
    return file;
}

std::unique_ptr<AssetFile> OpenCompanyFile(const QString &path, Prompter &prompter, const UpgradeFrontEnd &frontEnd)
{
    // A file that is not in the Jet format opens directly, with the upgrade hook.
    if (!IsJetDatabaseFile(path))
        return OpenAssetFile(path, prompter, UpgradingOpenOptions(frontEnd));

    const QString jetName = QFileInfo(path).fileName();
    const QString converted = ConvertedAssetFilePath(path);
    // An existing converted file is never overwritten. If it is not an asset file, the user must
    // move it; otherwise they are asked whether to open it instead.
    if (QFileInfo::exists(converted)) {
        if (!isAssetFile(converted)) {
            prompter.message(kOpenError
                                 + QStringLiteral("%1 was written by an earlier version of Fixarium and is copied into a "
                                                  "new file before it is opened, but %2 is already there and is not a "
                                                  "Fixarium Company File. Move or rename %2, then open %1 again.")
                                       .arg(jetName, native(converted)),
                             MessageKind::Error);
            return nullptr;
        }
        const Answer answer = prompter.question(
            QStringLiteral("%1 was written by an earlier version of Fixarium and has already been copied into the "
                           "company file\n%2\nOpen that file?\n\n(To copy %1 again, move or rename that file first.)")
                .arg(jetName, native(converted)),
            Buttons::YesNo);
        if (answer != Answer::Yes)
            return nullptr;
        return OpenAssetFile(converted, prompter, UpgradingOpenOptions(frontEnd));
    }

    std::vector<CopiedTable> tables;
    // The tables filled here supply the count in the message shown after a successful conversion.
    std::unique_ptr<AssetFile> file = ConvertLegacyCompanyFile(path, converted, prompter, frontEnd, &tables);
    if (file)
        prompter.message(QStringLiteral("%1 was written by an earlier version of Fixarium. Its %2 tables have been "
                                        "copied into a new company file, which is now open:\n%3\nThe original file "
                                        "has not been changed. Open the new file from now on.")
                             .arg(jetName)
                             .arg(tables.size())
                             .arg(native(converted)));
    return file;
}

} // namespace fx
