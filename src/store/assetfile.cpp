#include "store/assetfile.h"

#include "store/assetlistrebuild.h"
#include "store/filecheck.h"
#include "store/passwords.h"
#include "store/prompter.h"
#include "store/schema.h"

#include <QFileInfo>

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

struct Probe
{
    bool connected = false;
    bool preSbe = false;
    std::int64_t version = 0;
    bool openPassword = false;
    QString damage; // what SQLite found wrong with the file
    std::unique_ptr<Database> db;
};

// Connects read-only to find out what the file is without changing it.
Probe probeFile(const QString &path)
{
    Probe p;
    try {
        p.db = Database::open(path, OpenMode::ReadOnly);
        if (!IsAssetFileDatabase(*p.db))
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
            ProgressScope progress(prompter, kLoadingMessage, 100);
            RefreshAssetList(file->db(), [&](int done, int total) { progress.step(done * 100 / total); });
        }
        PasswordList(file->db()).hashClearTextPasswords();
        file->ReloadSettings();
        return file;
    } catch (const std::exception &) {
        return nullptr;
    }
}

std::unique_ptr<AssetFile> OpenAssetFile(const QString &path, Prompter &prompter, const OpenOptions &options)
{
    Probe probe = probeFile(path);
    if (probe.preSbe) {
        prompter.message(kPreSbeMessage, MessageKind::Warning);
        return nullptr;
    }
    if (probe.connected && probe.version >= kVersion3_0 && probe.version < kVersion3_11) {
        prompter.message(kBetaMessage, MessageKind::Warning);
        return nullptr;
    }
    if (IsReadOnlyFile(path)) {
        prompter.message(kReadOnlyMessage, MessageKind::Warning);
        return nullptr;
    }
    if (!probe.damage.isEmpty()) {
        prompter.message(kDamagedMessage.arg(probe.damage), MessageKind::Error);
        return nullptr;
    }
    if (!probe.connected) {
        prompter.message(kNotConnectedMessage, MessageKind::Error);
        return nullptr;
    }
    // Everything below only reads until the file has passed every check.
    try {
        const QString damage = FileDamageUnlessPassedBefore(*probe.db);
        if (!damage.isEmpty()) {
            prompter.message(kDamagedMessage.arg(damage), MessageKind::Error);
            return nullptr;
        }
    } catch (const DbError &e) {
        prompter.message(kDamagedMessage.arg(e.message()), MessageKind::Error);
        return nullptr;
    }
    if (probe.version > kCurrentDataVersion) {
        prompter.message(kLaterVersionMessage, MessageKind::Warning);
        return nullptr;
    }

    if (probe.version == kCurrentDataVersion) {
        try {
            const QStringList missing = MissingSchemaItems(*probe.db);
            if (!missing.isEmpty()) {
                prompter.message(kIncompleteMessage.arg(missing.join(QStringLiteral(", "))), MessageKind::Error);
                return nullptr;
            }
            const QString setting = SettingOutOfRange(*probe.db);
            if (!setting.isEmpty()) {
                prompter.message(kSettingsMessage.arg(setting), MessageKind::Error);
                return nullptr;
            }
        } catch (const DbError &e) {
            prompter.message(kDamagedMessage.arg(e.message()), MessageKind::Error);
            return nullptr;
        }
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

    probe.db.reset();
    // A file of an earlier structure is brought up to date before it is loaded; it is never
    // stamped with the current version without its upgrade.
    if (probe.version < kCurrentDataVersion && !upgradeFile(path, probe.version, prompter, options))
        return nullptr;

    std::unique_ptr<AssetFile> file = LoadAssetFile(path, prompter);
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
