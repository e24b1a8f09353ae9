#pragma once

// The physical count of the register: scan files read by a hand scanner, the reconciliation
// list that compares where each detail asset is booked with where it was found, and the move
// of the confirmed assets to their found locations.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;

// A location card's code "LOC" + its last four digits; nothing for a card above 9999, whose
// code would be another location's.
std::optional<QString> LocationScanCode(std::int64_t cardSeq);
QString LocationCodeTooLargeMessage(const QString &cardName, std::int64_t cardSeq);

// The largest scan file read: a code and a description a line, far more lines than any count.
inline constexpr qint64 kScanFileLimit = 16LL * 1024 * 1024;

// The lines of a scan file (LF or CR LF); nothing when it cannot be read, is no plain file
// or is larger than kScanFileLimit, and `error` then says why.
std::optional<QStringList> ReadScanLines(const QString &path, QString *error = nullptr);

// What an upload did.
struct ScanUploadCount
{
    int locations = 0; // location lines recognised
    int assets = 0;    // assets marked found
    int skipped = 0;   // lines that are neither
};

// Reads scan lines in order: a location line makes its card the current location, an asset
// line marks the asset scanned and ticked at the current location. The caller holds the unit
// of work.
ScanUploadCount ApplyScanLines(Database &db, const QStringList &lines);
// The override of an earlier upload: every scanned asset back to found where booked, not
// scanned, not ticked.
void OverrideScannedInformation(Database &db);
QString ScanOverrideQuestion();
// "Error reading scan file." with the reason when one is known.
QString ScanReadErrorMessage(const QString &reason = QString());

// The choices of the "Asset Reconciliation" window.
struct ReconcileFilter
{
    enum Show { AllAssets = 0, Reconciled = 1, Unreconciled = 2 };
    enum Location { AllLocations = 0, Booked = 1, Found = 2 };
    int show = AllAssets;
    int location = AllLocations;
    std::int64_t locationSeq = 0; // the chosen card of "Location Booked" or "Location Found"
    bool sortByName = false;

    // Not every asset is listed.
    bool filtered() const { return show != AllAssets || (location != AllLocations && locationSeq != 0); }
};

struct ReconcileRow
{
    std::int64_t seq = 0;
    QString assetId;
    QString description;
    std::int64_t booked = 0;
    std::int64_t found = 0;
    QString bookedName;
    QString foundName;
    bool reconciled = false;
    bool disposed = false; // sold or written off: drawn in grey
    // The found location differs from the booked one: drawn in red.
    bool movedAway() const { return found != 0 && found != booked; }
};

std::vector<ReconcileRow> ReconcileRows(Database &db, const ReconcileFilter &filter);
// "Asset Count:" and "Reconciled:" over the whole file.
int ReconcileAssetCount(Database &db);
int ReconciledCount(Database &db);

// A click in "Reconciled": ticking an asset found nowhere finds it where booked; unticking
// clears the found location.
void ToggleReconciled(Database &db, std::int64_t assetSeq);
// The location chooser of a ticked asset's "Location Found".
void SetFoundLocation(Database &db, std::int64_t assetSeq, std::int64_t cardSeq);
// "All" and "None" for the listed assets.
void TickAll(Database &db, const std::vector<ReconcileRow> &rows);
void TickNone(Database &db, const std::vector<ReconcileRow> &rows);

QString ReconcileQuestion();
QString ReconcileFilteredWarning();
// Reconcile for the listed assets: a ticked asset found elsewhere moves there (with its
// location-view counts of the asset list), and every listed asset's marks are cleared.
// Returns the number of assets moved. The caller holds the unit of work.
int ReconcileListed(Database &db, const std::vector<ReconcileRow> &rows);

} // namespace fx

namespace fx {
// The refusal for the location extract and the location labels when a location card's key is
// above 9999; empty when every location has a code of its own.
QString LocationCodeProblem(Database &db);
} // namespace fx
