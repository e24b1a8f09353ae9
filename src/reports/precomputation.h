#pragma once

#include "audit/ledgercheck.h"
#include "reports/dataset.h"
#include "store/day.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace fx {

class AssetFile;
class Prompter;

// The assets a report's depreciation runs work on: a SELECT of tblAsset.* over the asset
// list, the groups and the cards (detail assets only, with the report's own conditions), and
// the values of its bound parameters.
struct ReportAssetSelection
{
    QString sql;
    NamedParams params;
};

// The work that must be done in the asset file before a report reads it: the depreciation
// runs that bring the stored year-to-date figures (Asset_YTD_*, Asset_WDV_* and their
// dates) up to the report's date, the depreciation journal (tblDepnJournal) of a range, and
// the insurance valuation. RunReport calls these in this order, as the report's prompt flags
// ask:
//   1. depreciateToDate      (report asks DepreciatedTo; special cases 1 and 2: every
//                             detail asset, tax only, to the financial-year end)
//   2. depreciateForPeriod   (report asks DepreciatedPeriod)
//   3. buildDepreciationJournal (report asks MonthTo: the year start to the month-to date,
//                             then the account totals are summed from it; report asks
//                             Months: date from to date to)
//   4. depreciateForInsurance (special case 7: date from to date to)
//   5. checkBooksAgainstRegister (special case 8: as at the month-to date)
// Each call is one unit of work on the open file; a failure throws and the report stops
// with "Error retrieving data for report: ".
class ReportPrecomputation
{
public:
    virtual ~ReportPrecomputation() = default;

    // Book and/or tax to-date run (book first when both) over the selection.
    virtual void depreciateToDate(const ReportAssetSelection &assets, Day toDate, bool book, bool tax) = 0;
    // Book and/or tax period run over the selection; the period lies in the current year.
    virtual void depreciateForPeriod(const ReportAssetSelection &assets, Day start, Day end, bool book, bool tax) = 0;
    // Rebuilds tblDepnJournal for one side (0 book, 1 tax) and range.
    virtual void buildDepreciationJournal(int side, Day start, Day end) = 0;
    // Stores each insured asset's book value at its policy's expiry date (policies expiring
    // in the range) in Asset_WDV_Book.
    virtual void depreciateForInsurance(Day start, Day end) = 0;
    // Checks the books against the register as at a date (special case 8); writes nothing.
    virtual LedgerCheckResult checkBooksAgainstRegister(Day asAt) = 0;
};

// Thrown by a precomputation that cannot be made.
class PrecomputationError : public std::runtime_error
{
public:
    explicit PrecomputationError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Makes the precomputation of an open file: the depreciation engine's runs over the assets the
// report selects, unless a factory is installed (tests install recording ones).
using ReportPrecomputationFactory = std::function<std::unique_ptr<ReportPrecomputation>(AssetFile &, Prompter &)>;
void SetReportPrecomputationFactory(ReportPrecomputationFactory factory);
std::unique_ptr<ReportPrecomputation> MakeReportPrecomputation(AssetFile &file, Prompter &prompter);

// The account totals as at a date (the MonthTo pre-computation): every account's book and
// tax DR/CR columns are cleared, the depreciation journal from the financial-year start to
// `asAt` is built for `side`, the posted journal lines dated on or before `asAt` that are
// not depreciation lines are summed per side and account into the columns, and the
// depreciation journal is added to the columns of `side`. One unit of work.
void ComputeAccountTotalsAsAt(AssetFile &file, ReportPrecomputation &runs, Day asAt, int side);

} // namespace fx
