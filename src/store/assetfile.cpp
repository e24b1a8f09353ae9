#include "store/assetfile.h"
#include "store/assetfilerefusal.h"

#include "store/assetlistrebuild.h"
#include "store/filecheck.h"
#include "store/passwords.h"
#include "store/prompter.h"
#include "store/schema.h"
#include "store/schemacheck.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx {
namespace {

const QString kPreSbeMessage = QStringLiteral(
    "This data file was created for a Non-SBE version of Fixarium and must be converted.\nPlease run stsconvert utility.");
const QString kBetaMessage = QStringLiteral("This file was created in earlier release of version 3.0 BETA.");
const QString kReadOnlyMessage = QStringLiteral("Selected file is flagged Read-Only and cannot be opened.");
const QString kNotConnectedMessage = QStringLiteral(
    "Error opening Fixarium Company File.\nThe file may be in use or is not an Fixarium Company File");
const QString kLaterVersionMessage =
    QStringLiteral("This data file was created for a later version of Fixarium and cannot be opened.");
const QString kOlderVersionMessage = QStringLiteral(
    "This data file was created by an earlier version of Fixarium and must be upgraded before it can be opened.");
const QString kLoadingMessage = QStringLiteral("Loading Fixarium Data File...");
const QString kUnchanged = QStringLiteral("\nRestore the file from your latest backup. The file has not been changed.");
const QString kDamagedMessage = QStringLiteral("This Fixarium Company File is damaged and cannot be opened:\n%1") + kUnchanged;
const QString kIncompleteMessage =
    QStringLiteral("This Fixarium Company File cannot be opened because it lacks what Fixarium reads: %1.") + kUnchanged;
const QString kSettingsMessage = QStringLiteral("This Fixarium Company File cannot be opened: %1.") + kUnchanged;
const QString kRepairedMessage = QStringLiteral("Settings of this file held values out of range and were corrected: %1.");
const QString kRemovedMessage =
    QStringLiteral("This file held what Fixarium does not make, and it was removed before the file was opened: %1.\n"
                   "Nothing else was changed.");

struct Probe
{
    bool connected = false;
    bool preSbe = false;
    std::int64_t version = 0;
    bool openPassword = false;
    QString damage;    // what SQLite found wrong with the file
    QString structure; // a table of the program that is not a plain table
    std::unique_ptr<Database> db;
};

struct Refusal
{
    QString text;
    MessageKind kind = MessageKind::Error;
};

// Connects read-only to find out what the file is without changing it.
Probe probeFile(const QString &path)
{
    Probe p;
    try {
        p.db = Database::open(path, OpenMode::ReadOnly);
        if (!IsAssetFileDatabase(*p.db))
            return p;
        // Nothing of the file is read before its tables are known to be tables.
        p.structure = ProgramTableNotPlain(*p.db);
        if (!p.structure.isEmpty())
            return p;
        p.version = p.db->ScalarAmount(QStringLiteral("SELECT System_Data_Version FROM tblSystem")).raw();
        p.openPassword = p.db->ScalarInt(QStringLiteral("SELECT System_Open_Password FROM tblSystem")) != 0;
        p.connected = true;
        if (p.version < kVersion3_0) {
            p.preSbe = true;
            p.connected = false;
        }
    } catch (const DbError &e) {
        p.connected = false;
        if ((e.code() & 0xff) == SQLITE_CORRUPT)
            p.damage = e.message();
    }
    return p;
}

QString tablesNotAsDefinedText(const QStringList &tables)
{
    return tables.size() == 1 ? QStringLiteral("its table %1 is not defined as Fixarium defines it").arg(tables.first())
                              : QStringLiteral("its tables %1 are not defined as Fixarium defines them")
                                    .arg(tables.join(QStringLiteral(", ")));
}

// The checks of an open before anything is written, in their order: the version gates, the
// structure, SQLite's check (with the values over every row for a current file) and the
// settings. Empty when the file passes.
Refusal checkBeforeChange(Probe &probe, const QString &path, const std::function<bool(double)> &going = {})
{
    if (probe.preSbe)
        return {kPreSbeMessage, MessageKind::Warning};
    if (probe.connected && probe.version >= kVersion3_0 && probe.version < kVersion3_11)
        return {kBetaMessage, MessageKind::Warning};
    if (IsReadOnlyFile(path))
        return {kReadOnlyMessage, MessageKind::Warning};
    if (!probe.damage.isEmpty())
        return {kDamagedMessage.arg(probe.damage)};
    if (!probe.structure.isEmpty())
        return {kSettingsMessage.arg(probe.structure)};
    if (!probe.connected)
        return {kNotConnectedMessage};
    try {
        Database &db = *probe.db;
        const bool current = probe.version == kCurrentDataVersion;
        const QStringList missing = current ? MissingSchemaItems(db) : QStringList();
        // The settings are one row, read on every open; named by their meaning before the
        // check over every row would name them by column.
        if (!missing.isEmpty())
            return {kIncompleteMessage.arg(missing.join(QStringLiteral(", ")))};
        if (const QString setting = current ? SettingOutOfRange(db) : QString(); !setting.isEmpty())
            return {kSettingsMessage.arg(setting)};
        QString wrongValue;
        const QString damage = FileDamageUnlessPassedBefore(db, current ? &wrongValue : nullptr, going);
        if (!damage.isEmpty())
            return {kDamagedMessage.arg(damage)};
        if (probe.version > kCurrentDataVersion)
            return {kLaterVersionMessage, MessageKind::Warning};
        if (!current)
            return {};
        if (!wrongValue.isEmpty())
            return {kSettingsMessage.arg(wrongValue)};
        if (const QStringList differ = TablesNotAsDefined(db); !differ.isEmpty())
            return {kSettingsMessage.arg(tablesNotAsDefinedText(differ))};
    } catch (const DbError &e) {
        return {kDamagedMessage.arg(e.message())};
    }
    return {};
}

// Takes out of the file what the program did not make (views, triggers, indexes) and brings
// back its rollback journal, telling the user what was removed. Writes only when there is
// something to do, so an unchanged register stays as it was.
bool conformFile(const QString &path, bool wal, bool foreign, Prompter &prompter)
{
    if (!wal && !foreign)
        return true;
    try {
        auto db = Database::open(path, OpenMode::ReadWrite);
        if (wal)
            RestoreRollbackJournal(*db);
        db->lockExclusively();
        const QStringList removed = RemoveForeignSchemaObjects(*db);
        if (!removed.isEmpty())
            prompter.message(kRemovedMessage.arg(removed.join(QStringLiteral(", "))), MessageKind::Warning);
    } catch (const DbError &e) {
        prompter.message((e.code() & 0xff) == SQLITE_CORRUPT ? kDamagedMessage.arg(e.message()) : kNotConnectedMessage,
                         MessageKind::Error);
        return false;
    }
    return true;
}

// Connects to the file exclusively and runs the upgrade on it; the connection closes after.
bool upgradeFile(const QString &path, std::int64_t version, Prompter &prompter, const OpenOptions &options)
{
    if (!options.upgrade) {
        prompter.message(kOlderVersionMessage, MessageKind::Warning);
        return false;
    }
    std::unique_ptr<AssetFile> file;
    try {
        auto db = Database::open(path, OpenMode::ReadWrite);
        db->lockExclusively();
        file = std::make_unique<AssetFile>(std::move(db), QFileInfo(path).absoluteFilePath());
    } catch (const DbError &) {
        prompter.message(kNotConnectedMessage, MessageKind::Error);
        return false;
    }
    return options.upgrade(*file, version, prompter);
}

} // namespace

QString DataVersionRefusal(std::int64_t version)
{
    if (version < kVersion3_0)
        return kPreSbeMessage;
    if (version < kVersion3_11)
        return kBetaMessage;
    if (version > kCurrentDataVersion)
        return kLaterVersionMessage;
    return {};
}

bool IsReadOnlyFile(const QString &path)
{
    struct stat st;
    const QByteArray file = QFile::encodeName(path);
    if (::stat(file.constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(file.constData(), W_OK) != 0;
}

bool IsFileInUse(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    try {
        auto db = Database::open(path, OpenMode::ReadOnly);
        db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        return false;
    } catch (const DbError &e) {
        const int primary = e.code() & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
}

bool IsAssetFileDatabase(Database &db)
{
    return db.ScalarInt(QStringLiteral("PRAGMA application_id")) == kAssetFileApplicationId;
}

AssetFile::AssetFile(std::unique_ptr<Database> db, const QString &path) : m_db(std::move(db))
{
    m_state.CurrentFile = path;
}

AssetFile::~AssetFile() = default;

void AssetFile::ReloadSettings()
{
    m_settings = LoadSystemSettings(*m_db);
    ApplySettings(m_state, m_settings);
}

void AssetFile::saveSettings(const SystemSettings &settings)
{
    SaveSystemSettings(*m_db, settings);
    ReloadSettings();
}

std::unique_ptr<AssetFile> LoadAssetFile(const QString &path, Prompter &prompter)
{
    try {
        auto db = Database::open(path, OpenMode::ReadWrite);
        if (!IsAssetFileDatabase(*db))
            return nullptr;
        db->lockExclusively();
        auto file = std::make_unique<AssetFile>(std::move(db), QFileInfo(path).absoluteFilePath());
        {
            // The list's rebuild runs a few long statements: the progress window answers (and
            // its Cancel, where offered, is heard) while they run as well as between them. No
            // window uses the connection before the file is open.
            ProgressScope progress(prompter, kLoadingMessage, 100);
            int percent = 0;
            bool cancelled = false;
            file->db().setProgressHook([&] {
                progress.step(percent);
                cancelled = cancelled || prompter.progressCancelled();
                return cancelled;
            });
            file->db().setCallerAlone(true);
            const auto stopWatching = qScopeGuard([&] {
                file->db().setProgressHook({});
                file->db().setCallerAlone(false);
            });
            try {
                RefreshAssetList(file->db(), [&](int done, int total) {
                    percent = done * 100 / total;
                    progress.step(percent);
                    if (prompter.progressCancelled())
                        throw WorkCancelled();
                });
            } catch (const DbError &) {
                if (cancelled)
                    throw WorkCancelled();
                throw;
            }
        }
        PasswordList(file->db()).hashClearTextPasswords();
        file->ReloadSettings();
        return file;
    } catch (const WorkCancelled &) {
        throw;
    } catch (const std::exception &) {
        return nullptr;
    }
}

QString AssetFileRefusal(const QString &path)
{
    Probe probe = probeFile(path);
    return checkBeforeChange(probe, path).text;
}

std::unique_ptr<AssetFile> OpenAssetFile(const QString &path, Prompter &prompter, const OpenOptions &options)
{
    // Everything up to the password only reads. Reading a large file whole for its check
    // takes a while: the loading window shows how far it has come, and Cancel stops the open.
    Probe probe = probeFile(path);
    Refusal refusal;
    try {
        const ProgressCancelOffer cancel(prompter);
        ProgressScope progress(prompter, kLoadingMessage, 100);
        int percent = 0;
        refusal = checkBeforeChange(probe, path, [&](double done) {
            if (done >= 0)
                percent = int(done * 100);
            progress.step(percent);
            return !prompter.progressCancelled();
        });
    } catch (const WorkCancelled &) {
        return nullptr;
    }
    if (!refusal.text.isEmpty()) {
        prompter.message(refusal.text, refusal.kind);
        return nullptr;
    }

    std::optional<AccessRights> rights;
    try {
        rights = CheckPassword(*probe.db, probe.openPassword, prompter);
    } catch (const DbError &) {
        prompter.message(kNotConnectedMessage, MessageKind::Error);
        return nullptr;
    }
    if (!rights)
        return nullptr;

    bool wal = false;
    bool foreign = false;
    try {
        wal = UsesWriteAheadLog(*probe.db);
        foreign = !ForeignSchemaObjects(*probe.db).empty();
    } catch (const DbError &) {
        prompter.message(kNotConnectedMessage, MessageKind::Error);
        return nullptr;
    }
    probe.db.reset();
    if (!conformFile(path, wal, foreign, prompter))
        return nullptr;
    // A file of an earlier structure is brought up to date before it is loaded; it is never
    // stamped with the current version without its upgrade.
    if (probe.version < kCurrentDataVersion && !upgradeFile(path, probe.version, prompter, options))
        return nullptr;

    std::unique_ptr<AssetFile> file;
    try {
        // Cancel on the loading window stops the open; what the load began rolls back.
        const ProgressCancelOffer cancel(prompter);
        file = LoadAssetFile(path, prompter);
    } catch (const WorkCancelled &) {
        return nullptr;
    }
    if (!file) {
        prompter.message(QStringLiteral("Error connecting data file ") + path, MessageKind::Error);
        return nullptr;
    }
    try {
        UnitOfWork unit(file->db());
        const QStringList repaired = RepairSettings(file->db());
        // Written only when it differs, so that opening an unchanged register leaves the file as it was.
        file->db().exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ? WHERE System_Data_Version IS NOT ?"),
                        {Money::fromRaw(kCurrentDataVersion), Money::fromRaw(kCurrentDataVersion)});
        unit.commit();
        file->ReloadSettings();
        if (!repaired.isEmpty())
            prompter.message(kRepairedMessage.arg(repaired.join(QStringLiteral(", "))), MessageKind::Information);
    } catch (const DbError &) {
        prompter.message(QStringLiteral("Error connecting data file ") + path, MessageKind::Error);
        return nullptr;
    }
    file->state().Rights = *rights;
    return file;
}

bool CloseAssetFile(AssetFile &file, Prompter &prompter, const CloseHooks &hooks)
{
    Database &db = file.db();
    // The session report lists the transactions posted since the last one: with none, there
    // is nothing to offer.
    const bool posted = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Saved = 0")) > 0;
    if (file.settings().promptSession && posted) {
        const Answer answer = prompter.question(
            QStringLiteral("You may produce session report before closing this Asset file.\nPrint Session Report?"),
            Buttons::YesNoCancel);
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::Yes && hooks.printSessionReport)
            hooks.printSessionReport(file);
    }
    db.ExecSql(QStringLiteral("UPDATE tblTransaction SET Transaction_Saved = 1"));
    if (file.settings().promptBackup && hooks.runBackup)
        hooks.runBackup(file);
    return true;
}

} // namespace fx
