/*
 * Runs the transitional assistant as a page machine. next() acts on the current page and moves
 * forward, pushing the page it leaves onto a stack that back() pops, until a final page is
 * reached. After the welcome page, a backup must be written. afterBackup then weighs the file's
 * financial years and the diminishing-value assets acquired on or after the cut-off, and goes to
 * done, to the restore page or to the asset selection. For the selected assets, process() prints
 * their history and removes their later transactions. RunTransitionalAssistantUnattended answers
 * each page without a user.
 */
#include "fileservices/transitionalassistant.h"

#include "depreciation/depreciation.h"
#include "fileservices/transitionalcleanup.h"
#include "migrations/dataversion.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace fx {
namespace {

// The version named in the backup file's name.
constexpr std::int64_t kTargetVersion = DataVersion(3, 5000);

// Diminishing value on either side, acquired on or after the cut-off.
const QString kAffected = QStringLiteral("Asset_Date_Acquired >= ? AND (Asset_Book_Depreciation_Method = ?"
                                         " OR Asset_Tax_Depreciation_Method = ?)");
// Disposals, write-offs, revaluations and balancing charges.
const QString kCandidateTypes = QStringLiteral("Transaction_Type IN (3, 4, 6, 7, 9)");

// Matches the three placeholders of kAffected in order: the cut-off day, then the
// diminishing-value method for the book side and then for the tax side.
SqlParams affectedParams()
{
    return {TransitionalCutOff(), int(MethodDiminishingValue), int(MethodDiminishingValue)};
}

} // namespace

// Spaces are removed and the stem is cut to 8 characters; a trailing ".0" is dropped from the
// version text and its dot is written in the locale's form. With a version text of "3.5", "Acme
// Pty Ltd.dat" gives "AcmePtyL_v3.5upg_", then the day and ".zip"; where the locale uses a comma,
// it gives "v3,5".
QString UpgradeBackupName(const QString &fileName, std::int64_t version, const QDate &today)
{
    QString compact = fileName;
    compact.remove(u' ');
    const QString stem = compact.left(8);
    QString number = DataVersionText(version);
    if (number.endsWith(QStringLiteral(".0")))
        number.chop(2);
    number.replace(u'.', QLocale().decimalPoint());
    return stem + QStringLiteral("_v") + number + QStringLiteral("upg_") + today.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(".zip");
}

// Keeps references to the database and the prompter, which must outlive the assistant; the
// services are moved in.
TransitionalAssistant::TransitionalAssistant(Database &db, const QString &filePath, TransitionalServices services,
                                             Prompter &prompter)
    : m_db(db), m_filePath(filePath), m_services(std::move(services)), m_prompter(prompter)
{
}

QString TransitionalAssistant::caption()
{
    return QStringLiteral("Korv Fixarium Pro Transitional Assistant");
}

// Keyed by page constant; any other page gives an empty heading.
QString TransitionalAssistant::heading(int page)
{
    switch (page) {
    case PageWelcome: return QStringLiteral("Welcome to the Fixarium Pro Transtional Assistant");
    case PageRestore: return QStringLiteral("Restore a backup data file to upgrade");
    case PageSelectAssets: return QStringLiteral("Delete and Re-enter transactions");
    case PageRestored: return QStringLiteral("Use the restored backup file to upgrade");
    case PagePrinter: return QStringLiteral("Select Printer");
    case PageDone: return QStringLiteral("Your Fixarium Pro data file is upgraded");
    case PageBackup: return QStringLiteral("Backup  your Fixarium Pro data file");
    case PageProcessing: return QStringLiteral("Upgrading your Fixarium Pro data file");
    default: return {};
    }
}

QStringList TransitionalAssistant::texts(int page)
{
    switch (page) {
    case PageWelcome:
        return {QStringLiteral("Non-STS businesses acquiring fixed assets on or after 10th May 2006 can apply a diminishing "
                               "value depreciation rate of 200% of their effective life. As a result of this change your "
                               "Fixarium Pro data files must be upgraded to apply the new percentage in the depreciation "
                               "formula."),
                QStringLiteral("If your data file is in a financial year in which May 2006 is included, the file will be "
                               "simply upgraded and will start to use the new formula."),
                QStringLiteral("If you have disposed, written off or revalued assets acquired on or after 10th May 2006, "
                               "you must first delete those transactions and upgrade your file to take advantage of the "
                               "new depreciation rate. Remember to re-enter the transactions once your file is upgraded."),
                QStringLiteral("If your data is already rolled over to a later year such that May 2006 is not included, "
                               "you have a choice of using a backup data file of the year in which May 2006 is included "
                               "to upgrade, or to keep on using the rolled over file. If you continue to use the rolled "
                               "over file, the new rate will only apply from the current year onwards.")};
    case PageRestore:
        return {QStringLiteral("There are assets entered on or after the 10th May 2006 in an earlier year. To allow Fixarium "
                               "Pro to re-calculate depreciation at the rate of 200% of the effective life from the date "
                               "of acquiring the assets, you must upgrade a backup file that is in a financial year with "
                               "May 2006 included in it. Any acquisitions and transactions performed after you rolled "
                               "over the file must be re-entered in the upgraded file."),
                QStringLiteral("To use the backup file you must first restore it from a .ZIP format to a .DAT format which "
                               "Fixarium Pro can read. To do this, select \"Restore backup file\" below and click Next, "
                               "then select backup file you want to restore."),
                QStringLiteral("If you do not have a backup file you may continue with the same file you are upgrading "
                               "now. The adjustable values however would be at the old rate of 150% of the effective "
                               "life of assets acquired on or after 10th May 2006. From the current year onwards the "
                               "depreciation will automatically be calculated at 200% of the effective life. Select "
                               "\"Continue with the same file being upgraded\" and click Next.")};
    case PageSelectAssets:
        return {QStringLiteral("There are transactions performed on assets listed below which were acquired on or after "
                               "10th May 2006. You may delete these transactions so that the depreciation on those "
                               "assets is re-calculated at the new rate. After the data file is upgraded remember to "
                               "re-enter the transactions."),
                QStringLiteral("Transactions for assets selected in the list below will be deleted and a Transaction "
                               "History report will be automatically printed."),
                QStringLiteral("Assets on which transactions have been performed and not deleted from the list below "
                               "will not receive the new rate of depreciation.")};
    case PageRestored:
        return {QStringLiteral("When you click on the Finish button you will be returned to the Welcome window in Fixarium "
                               "Pro. You may then open the file you just restored to upgrade.")};
    case PagePrinter:
        return {QStringLiteral("Please select the printer on which you want to print the Asset History report for all "
                               "selected Assets. Separate reports will be printed for Book and Tax values.")};
    case PageDone:
        return {QStringLiteral("You can now continue to use Fixarium Pro.")};
    case PageBackup:
        return {QStringLiteral("You must backup your data file before upgrading. This is just to ensure that you have a "
                               "copy of the data in its pre-upgraded form in case you need it for some unforseen reason."),
                QStringLiteral("A recommended default folder for the backup file is already provided for you in the field "
                               "below. You can change the path and/or folder name if you require to do so.")};
    case PageProcessing:
        return {QStringLiteral("Program is now upgrading your Fixarium Pro data file.")};
    default:
        return {};
    }
}

// Rows outside the list are ignored, here and in toggle.
void TransitionalAssistant::setSelected(int row, bool selected)
{
    if (row >= 0 && row < m_candidates.size())
        m_candidates[row].selected = selected;
}

void TransitionalAssistant::toggle(int row)
{
    if (row >= 0 && row < m_candidates.size())
        m_candidates[row].selected = !m_candidates[row].selected;
}

void TransitionalAssistant::selectAll(bool selected)
{
    for (TransitionalCandidate &c : m_candidates)
        c.selected = selected;
}

int TransitionalAssistant::selectedCount() const
{
    return int(std::count_if(m_candidates.cbegin(), m_candidates.cend(), [](const auto &c) { return c.selected; }));
}

// Each forward move pushes the page it leaves, so back() retraces the path actually taken.
void TransitionalAssistant::moveTo(int page)
{
    m_stack.push_back(m_page);
    m_page = page;
}

// The final flag keeps back() from leaving the done page.
void TransitionalAssistant::moveToDone()
{
    moveTo(PageDone);
    m_finalPage = true;
}

bool TransitionalAssistant::next()
{
    switch (m_page) {
    case PageWelcome:
        // Each time the welcome page is left, a backup path is proposed in the documents folder,
        // named after the file, the target version and today's date.
        m_backupPath = DocumentsFolder() + UpgradeBackupName(QFileInfo(m_filePath).fileName(), kTargetVersion,
                                                             QDate::currentDate());
        moveTo(PageBackup);
        return true;
    case PageBackup: {
        // Nothing is deleted or changed unless the backup is safely written.
        const QString error = m_backupPath.trimmed().isEmpty()
                                  ? QStringLiteral("No file name was given for the backup.")
                                  : (m_services.backup ? m_services.backup(m_backupPath)
                                                       : QStringLiteral("This program cannot write backups."));
        // On failure, the assistant stays on the backup page so that another path can be tried.
        if (!error.isEmpty()) {
            m_prompter.message(QStringLiteral("The backup could not be written to %1:\n%2\nNothing has been changed. "
                                              "Choose another file for the backup, or Cancel.")
                                   .arg(QDir::toNativeSeparators(m_backupPath), error),
                               MessageKind::Error);
            return false;
        }
        afterBackup();
        return true;
    }
    case PageRestore:
        // Continuing with the same file goes on as after a backup made in the cut-off's year. A
        // restore that is missing or that fails keeps the page.
        if (!m_restoreChosen) {
            toSelectionOrDone();
            return true;
        }
        if (!m_services.restore || !m_services.restore())
            return false;
        // After a restore, the assistant ends on PageRestored, and back() is blocked from there.
        moveTo(PageRestored);
        m_finalPage = true;
        return true;
    case PageSelectAssets:
        // With nothing selected, there is nothing to print or delete, so the printer page is
        // skipped.
        if (selectedCount() == 0) {
            moveToDone();
            return true;
        }
        m_printer = m_services.printerName ? m_services.printerName() : QString();
        moveTo(PagePrinter);
        return true;
    case PagePrinter:
        // process runs inside next, so when next returns, the transactions are removed and the
        // page is Done; PageProcessing is only passed through.
        moveTo(PageProcessing);
        process();
        moveToDone();
        return true;
    default:
        return false;
    }
}

void TransitionalAssistant::back()
{
    // back() does nothing on the welcome page, when no page has been left, or on a final page.
    if (m_page == PageWelcome || m_stack.isEmpty() || m_finalPage)
        return;
    m_page = m_stack.takeLast();
}

void TransitionalAssistant::afterBackup()
{
    // latestStart is the latest financial-year start in tblSystem. The month after System_Month is
    // passed as the year's first month: 6 gives 7, and 12 gives 1.
    const Day latestStart = m_db.ScalarDate(QStringLiteral("SELECT MAX(System_Fin_Year_Start) FROM tblSystem"));
    const int lastMonth = int(m_db.ScalarInt(QStringLiteral("SELECT System_Month FROM tblSystem")));
    const Day cutOffYearStart = FinancialYearOf(TransitionalCutOff(), lastMonth % 12 + 1).first;
    // When the latest year starts before the year holding the cut-off, no year of the file reaches
    // the cut-off, and the assistant ends after the backup.
    if (latestStart < cutOffYearStart) {
        moveToDone();
        return;
    }
    // Without an affected asset, there is nothing to recalculate.
    if (m_db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE ") + kAffected, affectedParams()) < 1) {
        moveToDone();
        return;
    }
    // A file already past the cut-off's year is offered the restore of a backup from that year;
    // selections are cleared first.
    if (latestStart > cutOffYearStart) {
        selectAll(false);
        moveTo(PageRestore);
        return;
    }
    toSelectionOrDone();
}

void TransitionalAssistant::toSelectionOrDone()
{
    // Counts transaction rows, not assets: one asset with two disposals counts twice, but only
    // whether any exist matters here.
    const std::int64_t candidates = m_db.ScalarInt(
        QStringLiteral("SELECT COUNT(*) FROM tblAsset INNER JOIN tblTransaction"
                       " ON tblAsset.Asset_Seq = tblTransaction.Transaction_Asset_Seq WHERE ")
            + kAffected + QStringLiteral(" AND ") + kCandidateTypes,
        affectedParams());
    if (candidates < 1) {
        moveToDone();
        return;
    }
    loadCandidates();
    moveTo(PageSelectAssets);
}

void TransitionalAssistant::loadCandidates()
{
    // The choice is kept here, not in a column of the file, so nothing of the file's own
    // (the reconciliation marks) is given up for it.
    m_candidates.clear();
    // The subquery lists each asset once however many matching transactions it has; the rows are
    // sorted by numeric ID, then by ID text.
    Statement q = m_db.prepareOnce(
        QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_Description, Asset_Book_Depreciation_Method,"
                       " Asset_Tax_Depreciation_Method FROM tblAsset WHERE Asset_Seq IN (SELECT DISTINCT Asset_Seq"
                       " FROM tblAsset INNER JOIN tblTransaction ON tblAsset.Asset_Seq = tblTransaction.Transaction_Asset_Seq"
                       " WHERE ")
        + kAffected + QStringLiteral(" AND ") + kCandidateTypes
        + QStringLiteral(") ORDER BY Asset_ID_Numeric, Asset_ID"));
    q.bindAll(affectedParams());
    while (q.next())
        m_candidates << TransitionalCandidate{q.toInt(0), q.toText(1), q.toText(2), int(q.toInt(3)), int(q.toInt(4)), false};
}

// Selected candidates are worked in ascending Asset_Seq order. Progress reports the share done
// before each asset (the third of four reports 50) and then 100 at the end.
void TransitionalAssistant::process()
{
    QList<TransitionalCandidate> chosen;
    for (const TransitionalCandidate &c : std::as_const(m_candidates)) {
        if (c.selected)
            chosen << c;
    }
    std::sort(chosen.begin(), chosen.end(), [](const auto &a, const auto &b) { return a.seq < b.seq; });
    for (int i = 0; i < chosen.size(); ++i) {
        const TransitionalCandidate &asset = chosen[i];
        if (progress)
            progress(i * 100 / int(chosen.size()));
        // The history is printed before the transactions go, so they can be entered again.
        if (m_services.printAssetHistory) {
            // Only the side that uses diminishing value gets a report, so an asset using it on
            // both sides gets two.
            if (asset.bookMethod == MethodDiminishingValue)
                m_services.printAssetHistory(asset, SideBook);
            if (asset.taxMethod == MethodDiminishingValue)
                m_services.printAssetHistory(asset, SideTax);
        }
        // The reminder to re-enter transactions is set only when at least one transaction was
        // removed.
        if (RemoveLaterTransactions(m_db, asset.seq, TransitionalCutOff()) > 0)
            m_reminder = true;
    }
    if (progress)
        progress(100);
}

// Loops until a page ends it. A failed backup returns false, and the done page returns true. The
// restore is always declined, so PageRestored is not reached this way, though it would return
// false.
bool RunTransitionalAssistantUnattended(TransitionalAssistant &assistant, const UnattendedTransitionalChoices &choices)
{
    // Every page moves forward; only the backup can keep it where it is.
    for (;;) {
        switch (assistant.page()) {
        case PageBackup:
            if (!choices.backupPath.isEmpty())
                assistant.setBackupPath(choices.backupPath);
            if (!assistant.next())
                return false;
            break;
        case PageRestore:
            // Declining the restore goes on with the file being upgraded.
            assistant.setRestoreChosen(false);
            assistant.next();
            break;
        case PageSelectAssets:
            if (choices.listed)
                choices.listed(assistant.candidates());
            // One choice covers every candidate: either all listed assets lose their later
            // transactions or none do.
            assistant.selectAll(choices.deleteTransactions);
            assistant.next();
            break;
        case PageDone:
            return true;
        case PageRestored:
            return false;
        default:
            assistant.next();
            break;
        }
    }
}

} // namespace fx
