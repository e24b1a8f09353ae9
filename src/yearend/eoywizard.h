#pragma once

// The "Start a New Year" wizard without its window: the pages it shows and their order, the
// back stack, what leaving each page does to the file (the SBE pool marks, the first
// replacement of the asset lives by the group lives), the texts the pages show and the edits
// made on them. The window and `fixarium-cli rollover` both drive it.
//
// Everything the wizard writes before Finish (marks and effective lives) stays inside one unit
// of work that the wizard holds open: Cancel, or destroying the wizard without keeping its
// edits, leaves the file as it was. The rollover itself runs nested inside it (see
// usecases/startnewyear.h), and the edits are kept once it has finished.

#include "domain/lifeedits.h"
#include "yearend/eoylists.h"
#include "yearend/eoyrouter.h"
#include "yearend/rolloverchoices.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace fx {

class AssetFile;
class Prompter;
class UnitOfWork;

inline const QString kBuildingsOutOfScopeMessage =
    QStringLiteral("Depreciation calculations for buildings are outside the scope of Fixarium");

class EndOfYearWizard
{
public:
    // Opens the wizard on the warning page: the regime tests of the closing and the next year,
    // the pool settings and the SBE choice from the file.
    EndOfYearWizard(AssetFile &file, Prompter &prompter);
    ~EndOfYearWizard();
    EndOfYearWizard(const EndOfYearWizard &) = delete;
    EndOfYearWizard &operator=(const EndOfYearWizard &) = delete;

    AssetFile &file() { return m_file; }
    const EoyRegime &regime() const { return m_regime; }

    // What the user decides on the pages; the rollover takes them at Finish.
    RolloverChoices choices;

    // --- pages -------------------------------------------------------------------------
    int page() const { return m_page; }
    const QList<int> &backStack() const { return m_stack; }
    bool canGoBack() const { return m_page != EoyPageWarning && m_page != EoyPageProgress && !m_stack.isEmpty(); }
    bool nextEnabled() const { return m_page < EoyPageReady; }
    bool finishEnabled() const { return m_page == EoyPageReady; }
    // Leaves the page forward: its side effects, then the page the route leads to. Nothing on
    // the ready and progress pages.
    void next();
    // Back to the page that led here.
    void back();
    // Finish: the progress page while the rollover runs; back to the ready page when it failed.
    void startProcessing();
    void processingFailed();

    // --- page contents -------------------------------------------------------------------
    int closingYear() const { return m_regime.year; }
    int newYear() const { return m_regime.year + 1; }
    // Changing business type: "Small Business Entity (SBE) Taxpayer." or the Non SBE wording,
    // and the sentence about the option to continue or change.
    QString businessTypeText() const;
    QString businessTypeOptionText() const;
    // Low-value pool: pooling was on when the wizard opened (the box is then replaced by
    // "All new Low-Cost Assets are Pooled").
    bool poolingAtOpening() const { return m_poolingAtOpening; }
    // Ticking the pooling box asks the pooling question; any answer but Yes leaves it
    // unticked. Returns the box's state.
    bool setPooling(bool on);
    // General SBE pool: the text over the page and whether the effective-life limit is shown
    // (hidden, and 999, once the long-life pool closes in the next year).
    QString generalPoolText() const;
    bool generalPoolLimitShown() const { return !m_regime.nextYear.reform2012; }
    // The general pool's full-depreciation box: "Fully depreciate pool when balance falls below
    // $20,000.00" with the threshold the rollover writes the pool off below (the
    // full-depreciation limit of the closing year's last day), or "... whatever its balance"
    // in the years without a limit. The long-life pool's box keeps its fixed $1000.00.
    QString generalPoolFullText() const;
    static QString longLifePoolFullText();

    // Long-life SBE pool: the limit, the general limit set when the general pool page was left.
    QString longLifeLimitText() const { return m_longLifeLimitText; }

    // --- grids and their edits -------------------------------------------------------------
    std::vector<EoyGroupRow> groupRows() const;
    std::vector<EoyAssetRow> rateAssetRows() const;
    std::vector<EoyAssetRow> longLifeRows() const;
    // A group may have its lives edited unless it is a buildings group, which shows why not.
    bool canEditGroupLives(const EoyGroupRow &group) const;
    // Writes lives accepted by the life dialogs (which check them first).
    void saveGroupLives(const LifeEdit &edit);
    void saveAssetLives(const LifeEdit &edit);
    // "Replace all with Group Values".
    void replaceWithGroupValues();
    // Select / Unselect (one row or all rows) on the long-life list.
    void selectForLongLifePool(const std::vector<std::int64_t> &assetSeqs, bool selected);

    // Keeps what the wizard wrote (after the rollover); otherwise it is undone with the wizard.
    // Throws DbError when the file cannot take it.
    void keepEdits();
    // Cancel: undoes what the wizard wrote.
    void cancel();

private:
    EoyRouteFacts routeFacts() const;
    Database &db() const;

    AssetFile &m_file;
    Prompter &m_prompter;
    EoyRegime m_regime;
    int m_page = EoyPageWarning;
    QList<int> m_stack;
    bool m_poolingAtOpening = false;
    bool m_groupLivesReplaced = false;
    QString m_longLifeLimitText;
    std::unique_ptr<UnitOfWork> m_edits;
};

} // namespace fx
