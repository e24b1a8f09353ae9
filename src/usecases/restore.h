#pragma once

// File > Restore and the command line's restore: a backup archive's asset file unpacked under
// a new name.

#include <QString>

#include <functional>
#include <optional>

namespace fx {

class AssetFile;
class Prompter;

struct RestoreDialogs
{
    // The open dialog for the archive ("Fixarium Backups|*.zip"); nothing when cancelled.
    std::function<std::optional<QString>()> chooseArchive;
    // The save dialog for the restored file ("Fixarium Files|*.dat"); nothing when cancelled.
    std::function<std::optional<QString>()> chooseTarget;
};

// Asks for the archive and for a new file name (a name that is in use is refused with its
// message and asked again: a restore never replaces a file), then restores. The path of the
// restored file, or nothing when cancelled or refused (the reason was shown).
std::optional<QString> RestoreAssetFile(Prompter &prompter, const RestoreDialogs &dialogs);

// Restores `archive` into the new file `target`. False when refused or failed; the reason
// ("Restore failed: ...") was shown and nothing was written.
bool RestoreAssetFileTo(const QString &archive, const QString &target, Prompter &prompter);

// A restored file, once open, starts a session of its own: what was posted in the session the
// backup was taken in (the year end's pool depreciation, say) is not this session's entry and
// stays out of its session report.
void StartRestoredSession(AssetFile &file);

} // namespace fx
