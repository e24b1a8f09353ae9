/*
 * Does the work on the asset file that must come before a report reads it. The default
 * implementation passes each request to the depreciation engine and ledger functions. It turns the
 * report's asset selection into asset keys by running the selection's own SQL. A process-wide
 * factory, when set, supplies a different implementation instead; MakeReportPrecomputation checks
 * it on every call. ComputeAccountTotalsAsAt sends journal building through the precomputation it
 * is given, so a replacement sees those calls as well.
 */
#include "reports/precomputation.h"

#include "depreciation/runs.h"
#include "ledger/posting.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"

namespace fx {
namespace {

// The runs of the depreciation engine over the assets a report selects.
class DepreciationRunPrecomputation : public ReportPrecomputation
{
public:
    DepreciationRunPrecomputation(AssetFile &file, Prompter &prompter) : m_file(file), m_prompter(prompter) {}

    void depreciateToDate(const ReportAssetSelection &assets, Day toDate, bool book, bool tax) override
    {
        // When neither side is asked for, no run is made and the selection's SQL is not executed.
        if (book || tax)
            DepreciateToDate(m_file, keysOf(assets), toDate, sidesOf(book, tax), m_prompter);
    }
    void depreciateForPeriod(const ReportAssetSelection &assets, Day start, Day end, bool book, bool tax) override
    {
        if (book || tax)
            DepreciateForPeriod(m_file, keysOf(assets), start, end, sidesOf(book, tax), m_prompter);
    }
    void buildDepreciationJournal(int side, Day start, Day end) override
    {
        BuildDepreciationJournal(m_file.db(), MakeFinYearContext(m_file.state()), side, start, end, m_prompter);
    }
    void depreciateForInsurance(Day start, Day end) override
    {
        DepreciateForInsurance(m_file.db(), MakeFinYearContext(m_file.state()), start, end, m_prompter);
    }
    LedgerCheckResult checkBooksAgainstRegister(Day asAt) override
    {
        return CheckBooksAgainstRegister(m_file, asAt, m_prompter);
    }

private:
    static LedgerSides sidesOf(bool book, bool tax)
    {
        // Callers check book || tax first, so the last branch means tax alone.
        return book && tax ? LedgerSides::Both : book ? LedgerSides::Book : LedgerSides::Tax;
    }
    // The report selects its assets with its own conditions; the runs take their keys.
    AssetSelection keysOf(const ReportAssetSelection &assets)
    {
        // The selection's SQL must return an Asset_Seq column, and every returned row contributes
        // one key.
        Statement q = m_file.db().prepareOnce(assets.sql);
        BindNamedParams(q, assets.params);
        const int seq = q.columnIndex(QStringLiteral("Asset_Seq"));
        std::vector<std::int64_t> keys;
        while (q.next())
            keys.push_back(q.toInt(seq));
        return AssetSelection::Of(std::move(keys));
    }

    AssetFile &m_file;
    Prompter &m_prompter;
};

ReportPrecomputationFactory &factorySlot()
{
    // Empty until SetReportPrecomputationFactory is called. Setting an empty function brings back
    // the default implementation.
    static ReportPrecomputationFactory factory;
    return factory;
}

} // namespace

void SetReportPrecomputationFactory(ReportPrecomputationFactory factory)
{
    factorySlot() = std::move(factory);
}

std::unique_ptr<ReportPrecomputation> MakeReportPrecomputation(AssetFile &file, Prompter &prompter)
{
    if (factorySlot())
        return factorySlot()(file, prompter);
    return std::make_unique<DepreciationRunPrecomputation>(file, prompter);
}

void ComputeAccountTotalsAsAt(AssetFile &file, ReportPrecomputation &runs, Day asAt, int side)
{
    // Any side other than SideTax is treated as book. The callback ignores its Database argument
    // and goes through runs, so the journal is built the way the precomputation builds it.
    RecomputeAccountTotals(file.db(), asAt, file.state().FinYearStart, side == SideTax ? LedgerSides::Tax : LedgerSides::Book,
                           [&runs](Database &, int journalSide, Day from, Day to) {
                               runs.buildDepreciationJournal(journalSide, from, to);
                           });
}

} // namespace fx
