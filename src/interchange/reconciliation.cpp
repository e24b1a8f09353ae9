/*
 * Implements the physical count on top of tblAsset's Asset_Scanned, Asset_Reconciled and
 * Asset_Location_Found_Seq columns, which every function here reads or writes. Scan files are read
 * through the import reader and applied line by line, and each location line sets the found
 * location for the asset lines after it. ReconcileRows lists detail assets with their booked and
 * found card names under the window's filter. The tick functions edit the marks, and
 * ReconcileListed finally moves ticked assets to where they were found and clears all marks.
 * Location barcodes have four digits, so card keys above 9999 are refused before any code is
 * produced.
 */
#include "interchange/reconciliation.h"

#include "interchange/importformat.h"
#include "register/assetlist.h"
#include "store/codetables.h"
#include "store/database.h"

namespace fx {
namespace {

// Four digits after "LOC" hold at most 9999, so a larger key cannot be scanned as a location of
// its own.
constexpr std::int64_t kLargestLocationCode = 9999;

// Gives the card key named by a seven-character "LOC" code when that card has type CardLocation,
// else 0. ApplyScanLines reads 0 as "not a location line". Example: "LOC0042" gives 42 when card
// 42 is a location; "LOC12AB" fails to read and gives 0.
std::int64_t scannedLocation(Database &db, const QString &code)
{
    if (code.size() != 7 || !code.startsWith(QLatin1String("LOC")))
        return 0;
    // A leading minus sign would read as a negative key, and "LOC0000" reads as 0; both are
    // rejected by the next check.
    const std::int64_t n = code.mid(3).toLongLong(); // a text that does not read counts as 0
    if (n <= 0)
        return 0;
    // Any other card type, or no matching card, makes the line count as skipped in ApplyScanLines.
    return db.ScalarInt(QStringLiteral("SELECT Card_Type FROM tblCard WHERE Card_Seq = ?"), {n}) == CardLocation ? n : 0;
}

} // namespace

// Only keys up to kLargestLocationCode reach LocationExtractCode, so no two locations ever get the
// same code.
std::optional<QString> LocationScanCode(std::int64_t cardSeq)
{
    if (cardSeq > kLargestLocationCode)
        return std::nullopt;
    return LocationExtractCode(cardSeq);
}

QString LocationCodeTooLargeMessage(const QString &cardName, std::int64_t cardSeq)
{
    return QStringLiteral("The location \"%1\" (card %2) has a card number above 9999, so its barcode would be another"
                          " location's. Nothing was produced.\nAdd the location again as a new card (it gets the next free"
                          " number), move its assets to it, and try again.")
        .arg(cardName)
        .arg(cardSeq);
}

// Only the smallest location key above the limit is named, because of ORDER BY and LIMIT 1. Column
// 0 is the key and column 1 the name.
QString LocationCodeProblem(Database &db)
{
    Statement q = db.prepare(QStringLiteral("SELECT Card_Seq, Card_Name FROM tblCard WHERE Card_Type = ? AND Card_Seq > ?"
                                            " ORDER BY Card_Seq LIMIT 1"));
    q.bind(1, int(CardLocation)).bind(2, kLargestLocationCode);
    return q.next() ? LocationCodeTooLargeMessage(q.toText(1), q.toInt(0)) : QString();
}

// Passing kScanFileLimit as the cap means scan files share the import reader's line splitting and
// refusal texts.
std::optional<QStringList> ReadScanLines(const QString &path, QString *error)
{
    // A scan file is text as an import file is: the same reading of its lines.
    return ReadImportLines(path, error, kScanFileLimit);
}

// A line's code is its text before the first ';', or the whole line when there is none. Lines are
// applied strictly in file order, because `current` carries over from each location line to every
// asset line after it.
ScanUploadCount ApplyScanLines(Database &db, const QStringList &lines)
{
    ScanUploadCount count;
    // Asset lines that come before any location line are stored with found location 0.
    std::int64_t current = 0;
    for (const QString &line : lines) {
        const QString code = line.section(u';', 0, 0);
        if (code.size() == 7) {
            if (const std::int64_t location = scannedLocation(db, code)) {
                current = location;
                ++count.locations;
                continue;
            }
        } else if (code.size() == 10) {
            qsizetype zeros = 0;
            while (zeros < code.size() && code[zeros] == u'0')
                ++zeros;
            const std::int64_t seq =
                db.ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_ID = ?"), {code.mid(zeros)});
            if (seq != 0) {
                // Scanning the same asset again later in the file overwrites its found location
                // with the location current at that point, and counts it again.
                db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Location_Found_Seq = ?, Asset_Reconciled = 1,"
                                       " Asset_Scanned = 1 WHERE Asset_Seq = ?"),
                        {current, seq});
                ++count.assets;
                continue;
            }
        }
        // Reached by codes of other lengths, by non-location "LOC" codes and by asset codes that
        // match no asset.
        ++count.skipped;
    }
    return count;
}

void OverrideScannedInformation(Database &db)
{
    // Only scanned rows are reset, so ticks set by hand on assets that were never scanned remain.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Location_Found_Seq = Asset_Location_Seq, Asset_Scanned = 0,"
                           " Asset_Reconciled = 0 WHERE Asset_Scanned <> 0"));
}

QString ScanOverrideQuestion()
{
    return QStringLiteral("Scanned information was already loaded since the last reconciliation.\n"
                          "Do you want to override scanned information?");
}

QString ScanReadErrorMessage(const QString &reason)
{
    const QString text = QStringLiteral("Error reading scan file.");
    return reason.isEmpty() ? text : text + u'\n' + reason;
}

// The Reconciled and Unreconciled choices add a condition on Asset_Reconciled. A location filter
// applies only when a card is chosen (non-zero locationSeq), which matches
// ReconcileFilter::filtered(). Each name is "Name FirstName" trimmed, so a card without a first
// name shows just its name.
std::vector<ReconcileRow> ReconcileRows(Database &db, const ReconcileFilter &filter)
{
    QString sql =
        QStringLiteral(
            "SELECT a.Asset_Seq, a.Asset_ID, a.Asset_Description, a.Asset_Location_Seq, a.Asset_Location_Found_Seq,"
            " TRIM(COALESCE(b.Card_Name, '') || ' ' || COALESCE(b.Card_First_Name, '')),"
            " TRIM(COALESCE(f.Card_Name, '') || ' ' || COALESCE(f.Card_First_Name, '')),"
            " a.Asset_Reconciled, a.Asset_Sold, a.Asset_Written_Off FROM tblAsset a"
            " LEFT JOIN tblCard b ON b.Card_Seq = a.Asset_Location_Seq"
            " LEFT JOIN tblCard f ON f.Card_Seq = a.Asset_Location_Found_Seq WHERE a.")
        + kIsDetailAsset;
    SqlParams params;
    if (filter.show == ReconcileFilter::Reconciled)
        sql += QStringLiteral(" AND a.Asset_Reconciled <> 0");
    else if (filter.show == ReconcileFilter::Unreconciled)
        sql += QStringLiteral(" AND a.Asset_Reconciled = 0");
    if (filter.location == ReconcileFilter::Booked && filter.locationSeq != 0) {
        sql += QStringLiteral(" AND a.Asset_Location_Seq = ?");
        params.push_back(filter.locationSeq);
    } else if (filter.location == ReconcileFilter::Found && filter.locationSeq != 0) {
        sql += QStringLiteral(" AND a.Asset_Location_Found_Seq = ?");
        params.push_back(filter.locationSeq);
    }
    // Asset_Seq closes both orderings, so equal descriptions or IDs always list in the same order.
    sql += filter.sortByName ? QStringLiteral(" ORDER BY a.Asset_Description, a.Asset_Seq")
                             : QStringLiteral(" ORDER BY a.Asset_ID_Numeric, a.Asset_ID, a.Asset_Seq");
    Statement q = db.prepare(sql);
    q.bindAll(params);
    std::vector<ReconcileRow> rows;
    while (q.next()) {
        ReconcileRow r;
        r.seq = q.toInt(0);
        r.assetId = q.toText(1);
        r.description = q.toText(2);
        r.booked = q.toInt(3);
        r.found = q.toInt(4);
        // Names are taken only for a non-zero key, so an unset location shows blank.
        r.bookedName = r.booked != 0 ? q.toText(5) : QString();
        r.foundName = r.found != 0 ? q.toText(6) : QString();
        r.reconciled = q.toBool(7);
        r.disposed = q.toBool(8) || q.toBool(9);
        rows.push_back(r);
    }
    return rows;
}

int ReconcileAssetCount(Database &db)
{
    // Counts every detail asset in the file, whatever filter the window has.
    return int(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE ") + kIsDetailAsset));
}

int ReconciledCount(Database &db)
{
    return int(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Reconciled <> 0 AND ")
                            + kIsDetailAsset));
}

// Reads the current tick and flips it. Unticking also sets the found location to 0. Ticking keeps
// an existing found location, or uses the booked one when the found location is 0 or NULL.
// Example: booked 12 and found 0 becomes ticked at 12; found 30 stays 30.
void ToggleReconciled(Database &db, std::int64_t assetSeq)
{
    if (db.ScalarInt(QStringLiteral("SELECT Asset_Reconciled FROM tblAsset WHERE Asset_Seq = ?"), {assetSeq}) != 0)
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 0, Asset_Location_Found_Seq = 0 WHERE Asset_Seq = ?"),
                {assetSeq});
    else
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 1, Asset_Location_Found_Seq = CASE WHEN"
                               " COALESCE(Asset_Location_Found_Seq, 0) = 0 THEN Asset_Location_Seq ELSE"
                               " Asset_Location_Found_Seq END WHERE Asset_Seq = ?"),
                {assetSeq});
}

void SetFoundLocation(Database &db, std::int64_t assetSeq, std::int64_t cardSeq)
{
    // Leaves Asset_Reconciled and Asset_Scanned as they are.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Location_Found_Seq = ? WHERE Asset_Seq = ?"), {cardSeq, assetSeq});
}

// Applies ToggleReconciled's tick branch to every listed row, already ticked or not. Rows that
// already have a found location keep it. Each row is a separate statement.
void TickAll(Database &db, const std::vector<ReconcileRow> &rows)
{
    for (const ReconcileRow &r : rows)
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 1, Asset_Location_Found_Seq = CASE WHEN"
                               " COALESCE(Asset_Location_Found_Seq, 0) = 0 THEN Asset_Location_Seq ELSE"
                               " Asset_Location_Found_Seq END WHERE Asset_Seq = ?"),
                {r.seq});
}

void TickNone(Database &db, const std::vector<ReconcileRow> &rows)
{
    // Asset_Scanned is left as it is, so OverrideScannedInformation still sees these rows as
    // scanned.
    for (const ReconcileRow &r : rows)
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 0, Asset_Location_Found_Seq = 0 WHERE Asset_Seq = ?"),
                {r.seq});
}

QString ReconcileQuestion()
{
    return QStringLiteral("When you reconcile the assets on the list, the program will change the Location in the Asset"
                          " Information window to the Location Found status.\nDo you want to continue?");
}

QString ReconcileFilteredWarning()
{
    return QStringLiteral("WARNING\nNot all assets are currently listed. If you continue reconciliation process only assets"
                          " currently listed will be updated.\nDo you want to continue?");
}

// Every listed asset ends with all three marks cleared, whether it moved or not. Assets not in
// `rows` keep their marks.
int ReconcileListed(Database &db, const std::vector<ReconcileRow> &rows)
{
    int moved = 0;
    for (const ReconcileRow &listed : rows) {
        // The list may be older than the file: read the marks as they are now.
        Statement q = db.prepare(QStringLiteral("SELECT Asset_Reconciled, Asset_Location_Seq, Asset_Location_Found_Seq"
                                                " FROM tblAsset WHERE Asset_Seq = ?"));
        q.bind(1, listed.seq);
        if (!q.next())
            continue;
        const bool ticked = q.toBool(0);
        const std::int64_t booked = q.toInt(1);
        const std::int64_t found = q.toInt(2);
        // The read is reset before the writes below touch the same row.
        q.reset();
        // Any difference between booked and found moves a ticked asset, including a found location
        // of 0 that came from a scan line read before any location line.
        if (ticked && booked != found) {
            // The order matters: the location-view counts are subtracted while the asset still has
            // its old booked location, and added back after the update gives it the new one. This
            // way the asset list's totals follow the move.
            SubtractAssetListCounts(db, listed.seq, AssetListCountFlags::LocationView());
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 0, Asset_Scanned = 0, Asset_Location_Found_Seq = 0,"
                                   " Asset_Location_Seq = ? WHERE Asset_Seq = ?"),
                    {found, listed.seq});
            AddAssetListCounts(db, listed.seq, AssetListCountFlags::LocationView());
            // Asset-list rows of this list type for the asset are given the new location as well,
            // so they agree with tblAsset.
            db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Location_Seq = ? WHERE AssetList_Asset_Seq = ?"
                                   " AND AssetList_ListType = 128"),
                    {found, listed.seq});
            ++moved;
        } else {
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 0, Asset_Scanned = 0, Asset_Location_Found_Seq = 0"
                                   " WHERE Asset_Seq = ?"),
                    {listed.seq});
        }
    }
    return moved;
}

} // namespace fx
