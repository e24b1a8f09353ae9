/*
 * Drives the upgrade assistant. It keeps the current page, a stack of earlier pages, the open new
 * file, the file's values and the user's choices, all shared by its methods. next() runs
 * leavePage, which may check the source, create and prepare the new file, write selection marks
 * into tblAsset and fill RouteFacts; NextConversionPage then picks the following page. Edits and
 * selections write straight to the new file. finish runs the conversion and checks that the result
 * opens; on failure it removes the new file and returns to the file-name page.
 * RunConversionUnattended steps through the pages with callbacks.
 */
#include "stsconvert/conversionsession.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/safefile.h"
#include "stsconvert/conversionrun.h"
#include "stsconvert/sbeaccounts.h"

#include <QFile>

namespace fx {
namespace {

const QString kBuildingsRefused = QStringLiteral("Depreciation calculations for buildings are outside the scope of Fixarium");
const QString kLifeBelowLimit = QStringLiteral(
    "The Assets Effective Life value entered is below the factor limit in the formula applicable for depreciation. "
    "Assets assigned with this Life value will be fully depreciated in the current year. Do you want to proceed?");
const QString kIncorrectLives = QStringLiteral(
    "You have entered incorrect Asset Effective Life values for the Asset.\nFor Diminishing Value depreciation method "
    "the Asset Effective Life cannot be less than 1.5 years and for Prime Cost depreciation method the Asset Effective "
    "Life cannot be less than 1 year.");
const QString kPendingBalancing = QStringLiteral(
    "There are pending balancing charges on this file.\nYou must clear all pending balancing charges before you upgrade "
    "to an STS Business.");
const QString kLivesMissing = QStringLiteral("All assets must have Effective Life allocated.");
const QString kMethodsMissing = QStringLiteral("All assets must have Depreciation Method allocated.");
const QString kSelectMethod = QStringLiteral("Please select Depreciation Method");

// The condition of the rate assets (not buildings, depreciated by rate), as a subquery.
const QString kRateAssetSeqs =
    QStringLiteral("SELECT a.Asset_Seq FROM tblAsset a INNER JOIN tblGroup g ON a.Asset_Group_Seq = g.Group_Seq"
                   " WHERE a.Asset_Use_Rate = 1 AND a.")
    + kIsDetailAsset + QStringLiteral(" AND g.Group_Buildings = 0");

} // namespace

ConversionSession::ConversionSession(Prompter &prompter) : m_prompter(prompter) {}

ConversionSession::~ConversionSession()
{
    // Destruction only closes the new file; removing it from disk is left to cancel and finish.
    closeNewFile();
}

void ConversionSession::closeNewFile()
{
    // Does nothing when no file is open, so calling it twice is harmless; the path is taken from
    // the handle before the handle is released.
    if (m_db) {
        UnregisterOpenDatabase(m_db->path());
        m_db.reset();
    }
}

std::vector<ConversionAsset> ConversionSession::list(ConversionList which) const
{
    // Without a new file every list is empty.
    if (!m_db)
        return {};
    // The list limits come from the user's choices, not the file values.
    return LoadConversionList(*m_db, which, m_values, {m_choices.generalPoolLimit, m_choices.nonStsFullLimit});
}

std::vector<ConversionGroup> ConversionSession::groups() const
{
    return m_db ? LoadConversionGroups(*m_db) : std::vector<ConversionGroup>{};
}

// Reads state without writing; the list-based flags stay false while no file is open, and each one
// runs its full list query.
RouteFacts ConversionSession::facts() const
{
    RouteFacts f;
    f.sbeYear = m_values.sbeYear;
    f.sts = m_choices.sts;
    f.largeBusiness = m_values.largeBusiness;
    f.pooling = m_choices.pooling;
    if (!m_db)
        return f;
    f.rateAssets = !list(ConversionList::RateAssets).empty();
    f.longLifeCandidates = !list(ConversionList::LongLifeCandidates).empty();
    f.under300 = !list(ConversionList::Under300).empty();
    f.equals1000 = !list(ConversionList::Equals1000).empty();
    f.fullDepreciationOver1000 = !list(ConversionList::FullDepreciationOver1000).empty();
    f.fullDepreciationOver300 = !list(ConversionList::FullDepreciationOver300).empty();
    return f;
}

bool ConversionSession::next()
{
    // The page and stack change only when the page check, leavePage and NextConversionPage all
    // succeed, so a refusal leaves the assistant where it was.
    if (!canGoNext())
        return false;
    RouteFacts f;
    if (!leavePage(m_page, f))
        return false;
    const std::optional<int> to = NextConversionPage(m_page, f);
    // No next page for these facts: stay put.
    if (!to)
        return false;
    m_stack.push_back(m_page);
    m_page = *to;
    return true;
}

bool ConversionSession::back()
{
    if (!canGoBack())
        return false;
    // Going back does not undo what leavePage wrote to the new file.
    m_page = m_stack.back();
    m_stack.pop_back();
    return true;
}

void ConversionSession::cancel()
{
    // Nothing to remove while no file is open.
    if (!m_db)
        return;
    const QString path = m_db->path();
    closeNewFile();
    // The new file was checked to be another file than the source when it was made.
    if (!IsSameFilePath(path, m_sourcePath))
        QFile::remove(path);
}

bool ConversionSession::openSource()
{
    // An empty source path is refused without a message.
    if (m_sourcePath.isEmpty())
        return false;
    return CheckConversionSource(m_sourcePath, m_prompter);
}

bool ConversionSession::createNewFile()
{
    if (m_newPath.isEmpty())
        return false;
    // A second pass over page 1 (after Back) starts again from the source.
    cancel();
    // On refusal the prompter has already shown the reason and nothing was written.
    if (!CreateConversionFile(m_sourcePath, m_newPath, m_prompter))
        return false;
    try {
        // The file is locked exclusively and registered as open for as long as the assistant holds
        // it.
        m_db = Database::open(m_newPath, OpenMode::ReadWrite);
        m_db->lockExclusively();
        RegisterOpenDatabase(m_newPath);
        // Both mark columns start cleared, so no asset counts as selected before the user reaches
        // the pages that set them; the pool accounts are created in the same unit of work.
        InUnitOfWork(*m_db, [&] {
            m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Scanned = 0"));
            CreateSbePoolAccounts(*m_db);
            m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 0"));
        });
        // The values are read only after the preparation, from the new file.
        m_values = ReadConversionFileValues(*m_db);
        // A large business sees the file's own pooling as a label; a small business's box
        // starts unticked.
        m_choices.pooling = m_values.largeBusiness && m_values.pooling;
    } catch (const DbError &e) {
        // Only DbError is caught here; cancel then closes and deletes the half-prepared file.
        m_prompter.message(QStringLiteral("The new file could not be prepared: ") + e.message(), MessageKind::Error);
        cancel();
        return false;
    }
    return true;
}

bool ConversionSession::pendingBalancingCharges()
{
    // Counts sale and due-date pairs whose amounts do not cancel and fall due by the end of the
    // year. For example, +500.00 and -500.00 for one sale and date sum to 0 and do not count;
    // +500.00 alone, due before finYearEnd, does. Uses m_db without a check and relies on
    // leavePage's open-file test.
    return m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT Balance_Sold_Seq FROM tblBalance"
                                          " GROUP BY Balance_Sold_Seq, Balance_Due_Date"
                                          " HAVING SUM(Balance_Amount) <> 0 AND Balance_Due_Date <= ?)"),
                           {m_values.finYearEnd})
           > 0;
}

void ConversionSession::markLongLifeCandidates(RouteFacts &f)
{
    // Clears every long-life mark, then marks each current candidate, so all candidates start
    // selected. The candidate condition does not read the mark, so clearing first does not change
    // which assets are listed.
    InUnitOfWork(*m_db, [&] {
        m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Acquisition_Acc_Seq = 0"));
        for (const ConversionAsset &a : list(ConversionList::LongLifeCandidates))
            m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Acquisition_Acc_Seq = 1 WHERE Asset_Seq = ?"),
                       {static_cast<long long>(a.seq)});
    });
    f.longLifeCandidates = !list(ConversionList::LongLifeCandidates).empty();
}

bool ConversionSession::leavePage(int page, RouteFacts &f)
{
    // Facts are rebuilt from scratch on each call; returning false keeps the assistant on the
    // page, while warnings still return true with their flag set in the facts.
    f = RouteFacts{};
    f.sbeYear = m_values.sbeYear;
    f.sts = m_choices.sts;
    f.largeBusiness = m_values.largeBusiness;
    f.pooling = m_choices.pooling;
    const Day fys = m_values.finYearStart;
    // Every page after the file-name page needs the new file.
    if (page > PageNewFileName && !m_db)
        return false;
    switch (page) {
    case PageWarning:
        return openSource();
    case PageNewFileName:
        if (!createNewFile())
            return false;
        // createNewFile has just reloaded m_values, so the value copied at the top may be stale.
        f.sbeYear = m_values.sbeYear;
        return true;
    case PageStsConversionYear:
        // For STS, pending balancing charges are looked for; for a large business not going STS,
        // pooling is reset to the file's own setting.
        if (m_choices.sts) {
            f.pendingBalancing = pendingBalancingCharges();
            if (f.pendingBalancing)
                m_prompter.message(kPendingBalancing, MessageKind::Warning);
        } else if (m_values.largeBusiness) {
            m_choices.pooling = m_values.pooling;
        }
        return true;
    case PageLowCostPool:
        // Each branch clears its mark column before marking, so revisiting the page leaves no
        // stale marks. With pooling, an asset of this year with method 3 costing 1,000.00 is
        // marked (>=); without pooling, one costing exactly 300.00 is not (>).
        InUnitOfWork(*m_db, [&] {
            if (m_choices.pooling) {
                m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book = 0"));
                m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Book = ? WHERE ") + kIsDetailAsset
                               + QStringLiteral(" AND Asset_Cost >= ? AND Asset_Date_Acquired >= ?"
                                                " AND Asset_Tax_Depreciation_Method = 3"),
                           {Money::fromUnits(1), Money::fromUnits(1000), fys});
            } else {
                m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Notional = 0"));
                m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_WDV_Notional = ? WHERE ") + kIsDetailAsset
                               + QStringLiteral(" AND Asset_Cost > ? AND Asset_Date_Acquired >= ?"
                                                " AND Asset_Tax_Depreciation_Method = 3"),
                           {Money::fromUnits(1), Money::fromUnits(300), fys});
            }
        });
        f.pooling = m_choices.pooling;
        f.fullDepreciationOver1000 = !list(ConversionList::FullDepreciationOver1000).empty();
        f.fullDepreciationOver300 = !list(ConversionList::FullDepreciationOver300).empty();
        return true;
    case PageAssetGroupLife:
        // The group lives are copied onto the assets once, so returning to this page keeps the
        // user's later asset edits; finish resets the flag when the file is made again.
        if (!m_groupLivesApplied) {
            replaceLivesWithGroupValues();
            m_groupLivesApplied = true;
        }
        f.rateAssets = !list(ConversionList::RateAssets).empty();
        // Long-life candidates are marked here only when no rate assets remain to edit and the
        // user chose STS; otherwise that happens on leaving the asset-life page.
        if (!f.rateAssets && m_choices.sts)
            markLongLifeCandidates(f);
        return true;
    case PageAssetLife:
        f.rateAssets = true;
        // Any rate asset with a zero book or tax life counts as missing.
        f.livesMissing = m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Seq IN (")
                                             + kRateAssetSeqs
                                             + QStringLiteral(") AND (Asset_Book_Depreciation_Life = 0"
                                                              " OR Asset_Tax_Depreciation_Life = 0)"))
                         > 0;
        if (f.livesMissing) {
            m_prompter.message(kLivesMissing, MessageKind::Warning);
            // Leaving still succeeds; the livesMissing fact goes to NextConversionPage.
            return true;
        }
        if (m_choices.sts)
            markLongLifeCandidates(f);
        return true;
    case PageFullDepreciationValue:
        // The under-300 list is only looked at for a non-STS conversion.
        if (!m_choices.sts)
            f.under300 = !list(ConversionList::Under300).empty();
        // For STS or when under-300 assets exist, stop here; otherwise fall through and do the
        // under-300 page's work.
        if (m_choices.sts || f.under300)
            return true;
        [[fallthrough]];
    case PageUnder300:
        // Only a pooling large business marks the assets of this year costing exactly 1,000.00
        // with method 4.
        if (m_values.largeBusiness && m_choices.pooling) {
            InUnitOfWork(*m_db, [&] {
                m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Scanned = 0"));
                m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Scanned = 1 WHERE ") + kIsDetailAsset
                               + QStringLiteral(" AND Asset_Cost = ? AND Asset_Date_Acquired >= ?"
                                                " AND Asset_Tax_Depreciation_Method = 4"),
                           {Money::fromUnits(1000), fys});
            });
            f.equals1000 = !list(ConversionList::Equals1000).empty();
        }
        return true;
    case PageEquals1000:
        // Assets still on method 4 at exactly 1,000.00 count as lacking a method.
        f.methodsMissing = m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE ") + kIsDetailAsset
                                               + QStringLiteral(" AND Asset_Cost = ? AND Asset_Date_Acquired >= ?"
                                                                " AND Asset_Tax_Depreciation_Method = 4"),
                                           {Money::fromUnits(1000), fys})
            > 0;
        if (f.methodsMissing) {
            m_prompter.message(kMethodsMissing, MessageKind::Warning);
            return true;
        }
        // Every detail asset of this year at exactly 1,000.00 leaves the pool, whatever its
        // method.
        m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 0 WHERE ") + kIsDetailAsset
                       + QStringLiteral(" AND Asset_Cost = ?"
                                        " AND Asset_Date_Acquired >= ?"),
                   {Money::fromUnits(1000), fys});
        return true;
    case PageFullDepreciationOver1000:
    case PageFullDepreciationOver300: {
        // The over-1000 page counts costs of 1,000.00 or more; the over-300 page counts costs
        // above 300.00, so 300.00 itself is not counted.
        const bool over1000 = page == PageFullDepreciationOver1000;
        f.methodsMissing =
            m_db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE ") + kIsDetailAsset
                                + QStringLiteral(" AND Asset_Cost %1 ?"
                                                 " AND Asset_Date_Acquired >= ? AND Asset_Tax_Depreciation_Method = 3")
                                      .arg(over1000 ? QStringLiteral(">=") : QStringLiteral(">")),
                            {Money::fromUnits(over1000 ? 1000 : 300), fys})
            > 0;
        if (f.methodsMissing)
            m_prompter.message(kMethodsMissing, MessageKind::Warning);
        return true;
    }
    default:
        return true;
    }
}

void ConversionSession::setLongLifeSelected(std::int64_t seq, bool selected)
{
    // Stores 1 or 0 in the long-life mark column; does nothing without a file.
    if (m_db)
        m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Acquisition_Acc_Seq = ? WHERE Asset_Seq = ?"),
                   {selected ? 1 : 0, static_cast<long long>(seq)});
}

void ConversionSession::setAllLongLifeSelected(bool selected)
{
    if (!m_db)
        return;
    // One unit of work covers all rows, however many candidates there are.
    InUnitOfWork(*m_db, [&] {
        for (const ConversionAsset &a : list(ConversionList::LongLifeCandidates))
            setLongLifeSelected(a.seq, selected);
    });
}

void ConversionSession::setUnder300Selected(std::int64_t seq, bool selected)
{
    // Stores the selection in the under-300 mark column; does nothing without a file.
    if (m_db)
        m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = ? WHERE Asset_Seq = ?"),
                   {selected, static_cast<long long>(seq)});
}

void ConversionSession::setAllUnder300Selected(bool selected)
{
    if (!m_db)
        return;
    InUnitOfWork(*m_db, [&] {
        for (const ConversionAsset &a : list(ConversionList::Under300))
            setUnder300Selected(a.seq, selected);
    });
}

bool ConversionSession::editGroupLives(std::int64_t groupSeq, double bookLife, double taxLife)
{
    if (!m_db)
        return false;
    // Looks the group up by seq; an unknown seq returns false with no message.
    for (const ConversionGroup &g : groups()) {
        if (g.seq != groupSeq)
            continue;
        if (g.type == GroupBuildings) {
            m_prompter.message(kBuildingsRefused, MessageKind::Information);
            return false;
        }
        // One question covers both lives; answering No leaves the group unchanged.
        if ((!EffectiveLifeAllowed(bookLife, g.bookMethod) || !EffectiveLifeAllowed(taxLife, g.taxMethod))
            && m_prompter.question(kLifeBelowLimit, Buttons::YesNo) != Answer::Yes)
            return false;
        // Stored as Money, the scaled decimal form that replaceLivesWithGroupValues divides back
        // into years.
        m_db->exec(QStringLiteral("UPDATE tblGroup SET Group_Book_Life = ?, Group_Tax_Life = ? WHERE Group_Seq = ?"),
                   {Money::fromLongDouble(bookLife), Money::fromLongDouble(taxLife), static_cast<long long>(groupSeq)});
        return true;
    }
    return false;
}

bool ConversionSession::editAssetLives(std::int64_t assetSeq, double bookLife, double taxLife)
{
    if (!m_db)
        return false;
    Statement q = m_db->prepareOnce(QStringLiteral(
        "SELECT Asset_Book_Depreciation_Method, Asset_Tax_Depreciation_Method FROM tblAsset WHERE Asset_Seq = ?"));
    q.bind(1, static_cast<long long>(assetSeq));
    // An unknown asset returns false with no message.
    if (!q.next())
        return false;
    if (!EffectiveLifeAllowed(bookLife, int(q.toInt(0))) || !EffectiveLifeAllowed(taxLife, int(q.toInt(1)))) {
        m_prompter.message(kIncorrectLives, MessageKind::Warning);
        return false;
    }
    // Asset lives are stored as plain years, unlike group lives.
    m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_Depreciation_Life = ?, Asset_Tax_Depreciation_Life = ?"
                              " WHERE Asset_Seq = ?"),
               {bookLife, taxLife, static_cast<long long>(assetSeq)});
    return true;
}

bool ConversionSession::editAssetMethod(std::int64_t assetSeq, int methodIndex, int calculatedIndex, double taxLife)
{
    if (!m_db)
        return false;
    // Only indexes 0 to 2 count as a chosen method.
    if (methodIndex < 0 || methodIndex > 2) {
        m_prompter.message(kSelectMethod, MessageKind::Warning);
        return false;
    }
    // The life is checked against the method the asset had before the edit.
    const int storedMethod = int(m_db->ScalarInt(
        QStringLiteral("SELECT Asset_Tax_Depreciation_Method FROM tblAsset WHERE Asset_Seq = ?"),
        {static_cast<long long>(assetSeq)}));
    if (!EffectiveLifeAllowed(taxLife, storedMethod)) {
        m_prompter.message(kIncorrectLives, MessageKind::Warning);
        return false;
    }
    // The calculated flag is 1 only for index 1; for example, index 2 is stored as 0.
    m_db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Depreciation_Method = ?, Asset_Tax_Depreciation_Calculated = ?,"
                              " Asset_Tax_Depreciation_Life = ? WHERE Asset_Seq = ?"),
               {methodIndex, calculatedIndex == 1 ? 1 : 0, taxLife, static_cast<long long>(assetSeq)});
    return true;
}

void ConversionSession::replaceLivesWithGroupValues()
{
    // Does nothing without a file.
    if (!m_db)
        return;
    // Group lives are decimals (x 10000); asset lives are plain numbers of years.
    m_db->exec(QStringLiteral("UPDATE tblAsset SET"
                              " Asset_Book_Depreciation_Life = (SELECT g.Group_Book_Life / 10000.0 FROM tblGroup g"
                              " WHERE g.Group_Seq = tblAsset.Asset_Group_Seq),"
                              " Asset_Tax_Depreciation_Life = (SELECT g.Group_Tax_Life / 10000.0 FROM tblGroup g"
                              " WHERE g.Group_Seq = tblAsset.Asset_Group_Seq),"
                              " Asset_Acquisition_Acc_Seq = 0 WHERE Asset_Seq IN (")
               + kRateAssetSeqs + u')');
}

// Ticking needs a Yes; unticking needs no question. The return value is the resulting state, so a
// No returns false and the box stays unticked.
bool ConversionSession::setPooling(bool checked)
{
    if (checked && !m_choices.pooling) {
        if (m_prompter.question(QStringLiteral("All your new Low-Value assets will automatically be assigned to the "
                                               "Low-Value pool in future and you will not be able to remove them from "
                                               "the pool.  Do you want to continue?"),
                                Buttons::YesNo)
            != Answer::Yes)
            return m_choices.pooling;
    }
    m_choices.pooling = checked;
    return m_choices.pooling;
}

QString ConversionSession::poolingLabel() const
{
    return m_choices.pooling ? QStringLiteral("All new Low-Cost Assets are Pooled")
                             : QStringLiteral("All new Low-Cost Assets are NOT Pooled");
}

bool ConversionSession::finish(Prompter *progress)
{
    // Calling again after success returns true without running again.
    if (m_page == PageAllDone)
        return true;
    // Runs only from the ready page with a new file open.
    if (m_page != PageReadyToGo || !m_db)
        return false;
    m_started = true;
    m_page = PageProgress;
    // A separate progress prompter can be given; otherwise the session's own is used.
    ConversionOutcome outcome = RunSbeConversion(*m_db, m_values, m_choices, progress ? *progress : m_prompter);
    if (outcome.ok) {
        // Done only when the program will open what was written.
        const QString path = m_db->path();
        // Closing first releases the exclusive lock taken in createNewFile before the check works
        // from the path.
        closeNewFile();
        const QString refusal = ConvertedFileRefusal(path);
        if (refusal.isEmpty()) {
            m_page = PageAllDone;
            return true;
        }
        // The file is removed here because m_db is already empty, so the cancel below does nothing
        // on this path.
        if (!IsSameFilePath(path, m_sourcePath))
            QFile::remove(path);
        outcome = {false, QStringLiteral("The converted file would not open in Fixarium: %1\nThe new file has been "
                                         "removed; the original file was not changed.")
                              .arg(refusal)};
    }
    // After a failed run, cancel closes and deletes the new file.
    cancel();
    m_prompter.message(outcome.message, MessageKind::Error);
    // The new file is gone: the assistant starts again from the new file's name.
    m_stack.assign(1, PageWarning);
    m_page = PageNewFileName;
    m_started = false;
    // The file will be made again, so its group lives must be copied again.
    m_groupLivesApplied = false;
    return false;
}

bool RunConversionUnattended(ConversionSession &session, const std::function<bool(int page)> &answer,
                             const std::function<bool()> &beforeFinish, QSet<int> *visited)
{
    // Every route reaches the ready page in far fewer steps; a page that keeps refusing stops.
    constexpr int kMostSteps = 64;
    // Records each page reached; the answer callback may refuse a page, which cancels the run and
    // removes the new file.
    for (int steps = 0; session.page() != PageReadyToGo; ++steps) {
        const int page = session.page();
        if (visited)
            visited->insert(page);
        // Also stops when next() succeeds but leaves the page unchanged, so a page that keeps
        // routing to itself cannot loop.
        if (steps == kMostSteps || !answer(page) || !session.next() || session.page() == page) {
            session.cancel();
            return false;
        }
    }
    if (visited)
        visited->insert(PageReadyToGo);
    // beforeFinish can still stop the run at the ready page; a refusal removes the new file.
    if (beforeFinish && !beforeFinish()) {
        session.cancel();
        return false;
    }
    return session.finish();
}

} // namespace fx
