/*
 * Drives the year-end wizard's page flow without a window. The constructor reads the file's
 * settings into the regime and the editable choices, and opens a unit of work. next() applies the
 * side effects of leaving a page, then asks the router for the following page; back() pops the
 * stack of pages visited. Texts and grid rows are read from the file on each call. Writes made on
 * the pages reach the database while that unit of work is open, so keepEdits() belongs after the
 * rollover and cancel() drops them.
 */
#include "yearend/eoywizard.h"

#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/statutorytables.h"

namespace fx {

EndOfYearWizard::EndOfYearWizard(AssetFile &file, Prompter &prompter)
    : m_file(file), m_prompter(prompter), m_edits(std::make_unique<UnitOfWork>(file.db()))
{
    const SystemSettings &s = file.settings();
    m_regime = EoyRegimeFor(s.currentYear, s.month, s.businessSize, s.countryIndex);
    choices = RolloverChoicesFrom(s);
    m_poolingAtOpening = s.pooling;
    // Once the long-life pool has closed every asset goes to the general pool.
    if (m_regime.nextYear.reform2012)
        choices.generalPoolLimit = 999;
    // Seeds the long-life page's limit text; it is refreshed when the general pool page is left.
    m_longLifeLimitText = QString::number(choices.generalPoolLimit);
}

EndOfYearWizard::~EndOfYearWizard() = default;

Database &EndOfYearWizard::db() const
{
    return m_file.db();
}

EoyRouteFacts EndOfYearWizard::routeFacts() const
{
    EoyRouteFacts f;
    f.sbeChosen = choices.sbe;
    f.assetsInSbePools = HasAssetsInSbePools(db());
    f.rateAssets = HasRateAssets(db());
    f.longLifeCandidates = !LoadLongLifeCandidates(db(), choices.generalPoolLimit).empty();
    return f;
}

void EndOfYearWizard::next()
{
    // The ready and progress pages have no Next, so nothing below runs there.
    if (!nextEnabled())
        return;
    switch (m_page) {
    case EoyPageEnteringSbe:
    case EoyPageSbeTypeChange:
    case EoyPageAssetLives:
        // Every asset is offered to the SBE pools; the long-life list may take some out.
        if (choices.sbe)
            MarkAllAssetsForSbePools(db());
        break;
    case EoyPageGroupLives:
        // The flag stops the group lives from overwriting lives edited later when the user comes
        // back through this page.
        if (!m_groupLivesReplaced) {
            ReplaceAssetLivesWithGroupLives(db());
            m_groupLivesReplaced = true;
        }
        break;
    case EoyPageGeneralPool:
        m_longLifeLimitText = QString::number(choices.generalPoolLimit);
        break;
    default:
        break;
    }
    // The route is worked out after the side effects, since routeFacts() reads the SBE marks and
    // the long-life candidates for the limit just set.
    const int to = NextEoyPage(m_page, m_regime, routeFacts());
    m_stack.push_back(m_page);
    m_page = to;
}

void EndOfYearWizard::back()
{
    if (!canGoBack())
        return;
    // Returns to the page that the next() or startProcessing() which left it pushed.
    m_page = m_stack.takeLast();
}

void EndOfYearWizard::startProcessing()
{
    if (m_page != EoyPageReady)
        return;
    // Ready is pushed so that processingFailed() can pop straight back to it.
    m_stack.push_back(m_page);
    m_page = EoyPageProgress;
}

void EndOfYearWizard::processingFailed()
{
    if (m_page == EoyPageProgress)
        m_page = m_stack.takeLast();
}

QString EndOfYearWizard::businessTypeText() const
{
    return m_file.settings().sts ? QStringLiteral("Small Business Entity (SBE) Taxpayer.")
                                 : QStringLiteral("Non Small Business Entity (Non SBE) Taxpayer.");
}

QString EndOfYearWizard::businessTypeOptionText() const
{
    return m_file.settings().sts
               ? QStringLiteral("You have an option to continue operating as a Small Business Entity (SBE) Taxpayer or "
                                "change to a Non Small Business Entity (Non SBE) Taxpayer.")
               : QStringLiteral("You have an option to continue operating as a Non Small Business Entity (Non SBE) "
                                "Taxpayer or change to a Small Business Entity (SBE) Taxpayer.");
}

bool EndOfYearWizard::setPooling(bool on)
{
    // Only switching on from off asks; switching off, or on while already on, is taken as is.
    // Example: pooling off, on true and the answer No leave choices.pooling false and return
    // false.
    if (on && !choices.pooling && m_prompter.question(LowValuePoolingQuestion(), Buttons::YesNo) != Answer::Yes)
        on = false;
    choices.pooling = on;
    return on;
}

QString EndOfYearWizard::generalPoolText() const
{
    return generalPoolLimitShown()
               ? QStringLiteral("All new assets with effective life shorter than defined below will automatically enter "
                                "into General SBE Pool.")
               : QStringLiteral("All new assets will automatically enter into General SBE Pool.");
}

QString EndOfYearWizard::generalPoolFullText() const
{
    // The rollover's test: the file's SBE status and country as the wizard opened it.
    const SystemSettings &s = m_file.settings();
    // Reads the settings rather than choices; they still hold the SBE status and country as
    // opened, because the rollover has not run yet.
    const Money limit = FullDepreciationLimit(FinYearEndFor(s.finYearStart), s.sts, s.countryIndex);
    if (limit == kNoUpperLimit)
        return QStringLiteral("Fully depreciate pool whatever its balance");
    return QStringLiteral("Fully depreciate pool when balance falls below ") + FormatMoney(limit, QStringLiteral("$#,0.00"));
}

QString EndOfYearWizard::longLifePoolFullText()
{
    return QStringLiteral("Fully depreciate pool when balance falls below $1000.00");
}

std::vector<EoyGroupRow> EndOfYearWizard::groupRows() const
{
    return LoadEoyGroupRows(db());
}

std::vector<EoyAssetRow> EndOfYearWizard::rateAssetRows() const
{
    return LoadRateAssetRows(db());
}

std::vector<EoyAssetRow> EndOfYearWizard::longLifeRows() const
{
    return LoadLongLifeCandidates(db(), choices.generalPoolLimit);
}

bool EndOfYearWizard::canEditGroupLives(const EoyGroupRow &group) const
{
    if (group.groupType != GroupBuildings)
        return true;
    // The message is shown by the check itself, so callers only need to stop on false.
    m_prompter.message(kBuildingsOutOfScopeMessage);
    return false;
}

void EndOfYearWizard::saveGroupLives(const LifeEdit &edit)
{
    SaveGroupLives(db(), edit);
}

void EndOfYearWizard::saveAssetLives(const LifeEdit &edit)
{
    SaveAssetLives(db(), edit);
}

void EndOfYearWizard::replaceWithGroupValues()
{
    ReplaceAssetLivesWithGroupLives(db());
}

void EndOfYearWizard::selectForLongLifePool(const std::vector<std::int64_t> &assetSeqs, bool selected)
{
    SetSbePoolMarks(db(), assetSeqs, selected);
}

void EndOfYearWizard::keepEdits()
{
    // After a commit the pointer is reset, so a second keepEdits() or a later cancel() has nothing
    // left to undo.
    if (m_edits)
        m_edits->commit();
    m_edits.reset();
}

void EndOfYearWizard::cancel()
{
    // Dropping the unit of work without a commit undoes what the wizard wrote, as the header
    // describes.
    m_edits.reset();
}

} // namespace fx
