#pragma once

#include "store/database.h"
#include "store/openfilestate.h"
#include "store/systemsettings.h"

#include <functional>
#include <memory>

namespace fx {

class Prompter;

// The open asset file: its exclusive connection, its settings row and the open-file state.
// Exactly one is open at a time; destroying it closes the connection and releases the file.
class AssetFile
{
public:
    AssetFile(std::unique_ptr<Database> db, const QString &path);
    ~AssetFile();

    Database &db() { return *m_db; }
    const QString &path() const { return m_state.CurrentFile; }
    const OpenFileState &state() const { return m_state; }
    OpenFileState &state() { return m_state; }
    const SystemSettings &settings() const { return m_settings; }

    // Refills the settings and the open-file state from tblSystem.
    void ReloadSettings();
    // Writes changed settings and refills the state.
    void saveSettings(const SystemSettings &settings);

    Money dataVersion() const { return m_settings.dataVersion; }
    QString financialYearStatus() const { return FinancialYearStatusText(m_state.CurrentYear); }
    QString assetFileStatus() const { return AssetFileStatusText(m_state.CurrentFile); }
    CompanySettingsTexts companyTexts() const { return CompanySettingsTextsFor(m_settings); }

private:
    std::unique_ptr<Database> m_db;
    OpenFileState m_state;
    SystemSettings m_settings;
};

// Brings a file below the current data version up to it. It gets the file held exclusively,
// connected but not loaded, after the gates and the password; true when the file is current
// afterwards, false when the upgrade was cancelled or failed (the user has been told).
using UpgradeAssetFileFunction = std::function<bool(AssetFile &file, std::int64_t version, Prompter &prompter)>;

struct OpenOptions
{
    UpgradeAssetFileFunction upgrade;
};

// The full open of a file chosen by the user: the version gates, the password gate, the
// upgrade of an older file and the load. Shows the refusal through the prompter and returns
// nothing when the file is refused. Without an upgrade, a file below the current version is
// refused. The load's progress window offers Cancel: nothing is returned and the load's
// changes roll back.
std::unique_ptr<AssetFile> OpenAssetFile(const QString &path, Prompter &prompter, const OpenOptions &options = {});

// The refusal of the version gates for a file at `version`: below 3.0 (to be converted),
// 3.0 to below 3.11 (a beta release), above the current version. Empty when it passes.
QString DataVersionRefusal(std::int64_t version);

// Connects to a file without the gates (new files, restored files) and loads it: takes the
// file exclusively, rebuilds the asset list and reads the settings. Nothing on failure; throws
// WorkCancelled when the Cancel offered on its progress window was pressed (the rebuild rolled
// back).
std::unique_ptr<AssetFile> LoadAssetFile(const QString &path, Prompter &prompter);

// What closing a file may offer besides its own prompts; each is optional.
struct CloseHooks
{
    std::function<void(AssetFile &)> printSessionReport;
    std::function<void(AssetFile &)> runBackup;
};

// The close prompts. False when the user cancels; the file then stays open and unchanged.
bool CloseAssetFile(AssetFile &file, Prompter &prompter, const CloseHooks &hooks = {});

// The read-only attribute of a file: no write permission bit at all, or none that lets this
// user write it.
bool IsReadOnlyFile(const QString &path);

// Whether another connection (this program elsewhere, or another program) holds the file
// locked, so it must not be replaced.
bool IsFileInUse(const QString &path);

// Whether an open SQLite connection is marked as an asset file.
bool IsAssetFileDatabase(Database &db);

// Data versions as the file holds them (value x 10000).
constexpr std::int64_t kVersion3_0 = 30000;
constexpr std::int64_t kVersion3_11 = 31100;

} // namespace fx
