#pragma once

#include "store/day.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace fx {

class Database;
class Prompter;

// The pages of the transitional assistant, by number.
enum TransitionalPage : int {
    PageWelcome = 0,
    PageRestore = 1,
    PageSelectAssets = 2,
    PageRestored = 3,
    PagePrinter = 4,
    PageDone = 5,
    PageBackup = 6,
    PageProcessing = 7,
};
constexpr int kTransitionalPageCount = 8;

// An asset whose disposal, write-off, revaluation or balancing charge keeps it from the 200 %
// rate, listed on the selection page.
struct TransitionalCandidate
{
    std::int64_t seq = 0;
    QString assetId;
    QString description;
    int bookMethod = 0;
    int taxMethod = 0;
    bool selected = false; // "Delete Transactions"
};

// What the assistant asks of the program around it.
struct TransitionalServices
{
    // Writes the backup archive of the file as it was before the upgrade to `zipPath`; empty
    // on success, else the reason.
    std::function<QString(const QString &zipPath)> backup;
    // File > Restore: true when the user restored a backup under a new name.
    std::function<bool()> restore;
    // Prints the "Asset History" report of one asset: book (0) or tax (1) values.
    std::function<void(const TransitionalCandidate &asset, int bookTax)> printAssetHistory;
    // The printer the reports go to, as the printer page shows it first.
    std::function<QString()> printerName;
};

// The name of the backup the assistant proposes: the first eight non-blank characters of the
// file name (all of a shorter one, extension included), "_v", the version with the user's
// decimal separator, "upg_", the date as yyyy-mm-dd and ".zip":
// "Acme Trading.dat" at 3.5 on 1 July 2006 gives "AcmeTrad_v3.5upg_2006-07-01.zip".
QString UpgradeBackupName(const QString &fileName, std::int64_t version, const QDate &today);

// The one-time assistant that brings a file of data version 3.14 to 3.5: a backup, then, where
// the file holds diminishing-value assets acquired from 10 May 2006 with disposals, write-offs,
// revaluations or balancing charges, the removal of the later transactions of the assets the
// user chooses, after printing their history. The logic of the wizard's pages without widgets:
// the desktop's wizard and the command line both drive it. It works inside the migration
// chain's unit of work, so a cancelled or failed run leaves the file unchanged.
class TransitionalAssistant
{
public:
    TransitionalAssistant(Database &db, const QString &filePath, TransitionalServices services, Prompter &prompter);

    static QString caption();
    static QString heading(int page);
    // The explanation paragraphs of a page (empty for pages without one).
    static QStringList texts(int page);

    int page() const { return m_page; }
    bool backEnabled() const { return m_page > PageWelcome && !m_finalPage; }
    // Page 3 and page 5 are final: only Finish shows.
    bool finalPage() const { return m_finalPage; }
    // What Finish ends the assistant with: true (OK) on the done page, false after a restore.
    bool finishAccepts() const { return m_page == PageDone; }

    // Page 6: the backup archive.
    QString backupPath() const { return m_backupPath; }
    void setBackupPath(const QString &path) { m_backupPath = path; }
    // Page 1: restore a backup (true, the first choice) or go on with this file.
    bool restoreChosen() const { return m_restoreChosen; }
    void setRestoreChosen(bool restore) { m_restoreChosen = restore; }
    // Page 2: the candidates and the user's choice.
    const QList<TransitionalCandidate> &candidates() const { return m_candidates; }
    void setSelected(int row, bool selected);
    void toggle(int row);
    void selectAll(bool selected);
    int selectedCount() const;
    // Page 4: the printer.
    QString printer() const { return m_printer; }
    void setPrinter(const QString &printer) { m_printer = printer; }
    // Page 5: "Remember to re-enter the deleted transactions." shows when any was removed.
    bool reminderVisible() const { return m_reminder; }
    // Page 7: called with the percentage done before each asset.
    std::function<void(int percent)> progress;

    // Next: does what leaving the page asks and moves on. False when it stays on the page
    // (a backup that could not be written, a restore that did not happen); the user was told.
    bool next();
    // Back: the page before, from the stack of pages left by Next. Nothing on page 0.
    void back();

private:
    void moveTo(int page);
    void moveToDone();
    void afterBackup();
    void toSelectionOrDone();
    void loadCandidates();
    void process();

    Database &m_db;
    QString m_filePath;
    TransitionalServices m_services;
    Prompter &m_prompter;
    int m_page = PageWelcome;
    QList<int> m_stack;
    bool m_finalPage = false;
    QString m_backupPath;
    bool m_restoreChosen = true;
    QList<TransitionalCandidate> m_candidates;
    QString m_printer;
    bool m_reminder = false;
};

// The assistant's choices when nobody sits at it (the command line): the backup goes to
// `backupPath` (the proposed place when empty), a rolled file goes on with itself rather than
// a restored backup, and the listed assets' transactions are deleted only when
// `deleteTransactions` is set. `listed` sees the candidates before the choice is made.
struct UnattendedTransitionalChoices
{
    QString backupPath;
    bool deleteTransactions = false;
    std::function<void(const QList<TransitionalCandidate> &candidates)> listed;
};

// Drives the assistant from its first page to its end with those choices: true when it ends
// on the done page, false when the backup could not be written (the user was told).
bool RunTransitionalAssistantUnattended(TransitionalAssistant &assistant, const UnattendedTransitionalChoices &choices);

} // namespace fx
