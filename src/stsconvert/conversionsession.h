#pragma once

// The upgrade assistant without windows: its pages, the back stack, the statements each
// page runs when it is left forward, the checks with their messages, the lists and edits of
// the pages, Cancel and Finish. The wizard window and the batch mode both drive it.

#include "stsconvert/conversionchoices.h"
#include "stsconvert/conversionfile.h"
#include "stsconvert/conversionlists.h"
#include "stsconvert/pagerouter.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace fx {

class Database;
class Prompter;

class ConversionSession
{
public:
    explicit ConversionSession(Prompter &prompter);
    ~ConversionSession();
    ConversionSession(const ConversionSession &) = delete;
    ConversionSession &operator=(const ConversionSession &) = delete;

    int page() const { return m_page; }
    bool canGoBack() const { return m_page > 0 && !m_stack.empty() && !m_started; }
    // Finish is offered on the ready page only (and closes on the done page).
    bool canFinish() const { return m_page == PageReadyToGo || m_page == PageAllDone; }
    bool canGoNext() const { return m_page != PageReadyToGo && m_page != PageAllDone && m_page != PageProgress; }

    // The file chosen on page 0 and the name given on page 1, set before Next.
    void setSourcePath(const QString &path) { m_sourcePath = path; }
    void setNewPath(const QString &path) { m_newPath = path; }
    const QString &sourcePath() const { return m_sourcePath; }
    const QString &newPath() const { return m_newPath; }
    bool newFileExists() const { return m_db != nullptr; }

    ConversionChoices &choices() { return m_choices; }
    const ConversionChoices &choices() const { return m_choices; }
    const ConversionFileValues &fileValues() const { return m_values; }

    // Next: runs the statements of the page being left and moves on; false when it stays
    // (the user was told why through the prompter).
    bool next();
    // Back: returns to the page Next came from; the statements already run stay.
    bool back();
    // Cancel: closes the new file and deletes it (never the source).
    void cancel();
    // Finish on the ready page: the conversion of the new file; the done page on success.
    // On failure the new file is removed and the message names the part that failed. The
    // run's progress goes to `progress` when given (the assistant's progress page).
    bool finish(Prompter *progress = nullptr);

    // Page lists and their edits.
    std::vector<ConversionAsset> list(ConversionList which) const;
    std::vector<ConversionGroup> groups() const;
    // Long-life page (5) and under-300 page (19): one asset (seq) or every listed asset.
    void setLongLifeSelected(std::int64_t seq, bool selected);
    void setAllLongLifeSelected(bool selected);
    void setUnder300Selected(std::int64_t seq, bool selected);
    void setAllUnder300Selected(bool selected);
    // "Edit Asset Group Life": refuses a buildings group; a life below the method's limit is
    // confirmed first. True when the lives were written.
    bool editGroupLives(std::int64_t groupSeq, double bookLife, double taxLife);
    // "Edit Asset Effective Life": false (message shown, nothing written) for a life below the
    // method's limit.
    bool editAssetLives(std::int64_t assetSeq, double bookLife, double taxLife);
    // "Edit Asset Depreciation Details" of pages 20 to 22: method index 0 Diminishing Value,
    // 1 Prime Cost, 2 Non Depreciable (-1: none chosen), calculation 0 Daily, 1 Monthly.
    bool editAssetMethod(std::int64_t assetSeq, int methodIndex, int calculatedIndex, double taxLife);
    // "Replace all with &Group Values": every rate asset's lives from its group.
    void replaceLivesWithGroupValues();
    // The low-cost pooling box: checking it asks first; No leaves it unchecked. Its state.
    bool setPooling(bool checked);
    // Whether the low-cost page shows the checkbox (small business) or the label.
    bool poolingIsLabel() const { return m_values.largeBusiness; }
    QString poolingLabel() const;

    // What the current route depends on, as it stands now (for the router's tests and the
    // wizard's pages).
    RouteFacts facts() const;

    Database *database() { return m_db.get(); }

private:
    bool leavePage(int page, RouteFacts &facts);
    bool openSource();
    bool createNewFile();
    void markLongLifeCandidates(RouteFacts &facts);
    bool pendingBalancingCharges();
    void closeNewFile();

    Prompter &m_prompter;
    QString m_sourcePath;
    QString m_newPath;
    std::unique_ptr<Database> m_db;
    ConversionFileValues m_values;
    ConversionChoices m_choices;
    std::vector<int> m_stack;
    int m_page = PageWarning;
    bool m_groupLivesApplied = false;
    bool m_started = false;
};

// Walks the assistant without windows from the first page to the end: before each Next,
// `answer` fills in the page shown (false: stop, the answers do not fit the file);
// `beforeFinish` runs on the ready page (false: stop); then Finish. The pages shown are
// collected in `visited`. False when anything refused or failed: the new file is then gone.
bool RunConversionUnattended(ConversionSession &session, const std::function<bool(int page)> &answer,
                             const std::function<bool()> &beforeFinish, QSet<int> *visited = nullptr);

} // namespace fx
