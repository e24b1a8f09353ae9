#pragma once

// The batch runs that bring the stored depreciation results of the asset rows up to a date
// or a period, value insured assets at their policies' expiry, and rebuild the depreciation
// journal (tblDepnJournal). Reports read nothing else, so every report that needs current
// figures runs one of these first.
//
// Each run is one unit of work: it reads its assets once (one SELECT of the columns the
// engine needs, ordered by key, with the revaluations and balancing charges of the selection
// read in one query each), computes each asset with the pure engine and writes the results
// back by key with prepared statements. Progress goes through the prompter: the window title
// is the run's caption, the label names the asset being depreciated. Nothing is held per
// asset beyond the run.

#include "depreciation/assetvalues.h"
#include "depreciation/depreciation.h"
#include "ledger/posting.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fx {

class AssetFile;
class Database;
class Prompter;

// The detail assets a run works on: every one, or the given keys, optionally narrowed to a
// group and to cards (0 means any). Callers never pass SQL.
struct AssetSelection
{
    std::optional<std::vector<std::int64_t>> keys;
    std::int64_t groupSeq = 0;
    std::int64_t locationSeq = 0;
    std::int64_t costCentreSeq = 0;
    std::int64_t vendorSeq = 0;
    std::int64_t custodianSeq = 0;

    static AssetSelection All() { return {}; }
    static AssetSelection Of(std::vector<std::int64_t> assetKeys)
    {
        AssetSelection s;
        s.keys = std::move(assetKeys);
        return s;
    }
};

// What a run wrote, summed over its assets.
struct RunTotals
{
    int assets = 0;
    Money ytdBook;
    Money wdvBook;
    Money ytdNotional;
    Money ytdActual;
    Money wdvNotional;
    Money wdvActual;
};

inline const QString kBookRunCaption = QStringLiteral("Depreciating Assets for Book");
inline const QString kTaxRunCaption = QStringLiteral("Depreciating Assets for Tax");
inline const QString kBookAndTaxRunCaption = QStringLiteral("Depreciating Assets for Book and Tax");
inline const QString kInsuranceRunCaption = QStringLiteral("Depreciating Assets for Insurance");

// Book to `toDate`: Asset_YTD_Book, Asset_WDV_Book (0 for an asset sold or written off by the
// date, which is depreciated to its sale date) and Asset_WDV_Book_Date (the date it was
// depreciated to), and the asset's temporary history line "Depreciation to dd/mm/yyyy" with
// the depreciation after its last revaluation.
RunTotals DepreciateBookToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                               Prompter &prompter);
// Tax to `toDate`: Asset_YTD_Notional, Asset_YTD_Actual, Asset_WDV_Notional, Asset_WDV_Actual
// and Asset_WDV_Tax_Date, and the notional, actual and reduction of the temporary history line
// (zero for full depreciation at purchase).
RunTotals DepreciateTaxToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                              Prompter &prompter);
// Book for a period of the current year: Asset_YTD_Book holds the period's depreciation,
// Asset_WDV_Book the value at its end, and Asset_WDV_Book_Date is cleared so a later to-date
// report runs again. An asset gone before the period gets zeros. No history line.
RunTotals DepreciateBookForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start,
                                  Day end, Prompter &prompter);
// Tax for a period: the period's notional and actual, the values at its end, the tax date
// cleared.
RunTotals DepreciateTaxForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start,
                                 Day end, Prompter &prompter);

// Book, tax or both. Both sides run as one fused pass in one unit of work: each asset is read
// once, computed for book and tax, and written with one UPDATE of the asset row and one write
// of its history line. The rows it leaves are exactly those of the book run then the tax run.
RunTotals DepreciateToDate(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day toDate,
                           LedgerSides sides, Prompter &prompter);
RunTotals DepreciateForPeriod(Database &db, const FinYearContext &fy, const AssetSelection &selection, Day start, Day end,
                              LedgerSides sides, Prompter &prompter);

// The runs a report or the depreciate action asks for, over the open file's current year.
RunTotals DepreciateToDate(AssetFile &file, const AssetSelection &selection, Day toDate, LedgerSides sides,
                           Prompter &prompter);
RunTotals DepreciateForPeriod(AssetFile &file, const AssetSelection &selection, Day start, Day end, LedgerSides sides,
                              Prompter &prompter);

// Rebuilds tblDepnJournal for one side (0 book, 1 tax) and a range: the posted depreciation
// lines of the range summed by account (accumulated depreciation, the pool accounts,
// depreciation expense, unclaimable depreciation), then each detail asset's computed
// depreciation for the range (book: not full depreciation at purchase; tax: not pooled, not
// full depreciation at purchase) debited to its group's expense account (and, on the tax
// side, the private share to the default unclaimable-depreciation account) and credited to
// its group's accumulated depreciation. One row per account, in the order accounts first
// appear. The range measures from the current year's first day.
void BuildDepreciationJournal(Database &db, const FinYearContext &fy, int side, Day start, Day end, Prompter &prompter);
// One detail asset with its book and tax depreciation to a date, computed as the runs compute
// it (revaluations up to the date and balancing charges included; an asset gone by the date is
// computed to the day it went).
struct AssetAtDate
{
    const AssetDepreciationValues &values;
    bool gone;
    BookDepreciationResult book;
    TaxDepreciationResult tax;
};
// Every detail asset at a date, in key order, with progress; nothing is written.
void ForEachAssetAtDate(Database &db, const FinYearContext &fy, Day toDate, Prompter &prompter,
                        const std::function<void(const AssetAtDate &)> &perAsset);

// The rebuild as RecomputeAccountTotals takes it.
DepreciationJournalRun DepreciationJournalRunFor(const FinYearContext &fy, Prompter &prompter);

// Values every asset whose policy expires from `start` to `end` at its book written-down value
// on the expiry day (0 when sold or written off by then) in Asset_WDV_Book, clearing
// Asset_WDV_Book_Date. An expiry before the current year's first day values the asset as at
// that day (its opening value). Other assets are not touched.
RunTotals DepreciateForInsurance(Database &db, const FinYearContext &fy, Day start, Day end, Prompter &prompter);

// The text of the temporary history line: "Depreciation to dd/mm/yyyy".
QString DepreciationToText(Day date);

} // namespace fx
