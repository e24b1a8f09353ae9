#pragma once

#include "store/day.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace fx {

struct OpenFileState;
struct ReportEntry;
class Database;

// The answers to the report prompts, shared by every report of the program run. Each answer
// survives from one report to the next until it is changed or reset.
struct ReportParameters
{
    int bookNotionalActual = 0; // 0 book, 1 notional, 2 actual
    int bookTax = 0;            // 0 book, 1 tax (reconciliation variant: 0 all, 1 reconciled, 2 not)
    int journals = 0;
    QString journalsText = QStringLiteral("All Journals");
    int transactions = 0;
    QString transactionsText = QStringLiteral("All Transactions");
    Day periodStart;
    Day depreciatedTo;
    Day monthTo;
    Day dateFrom;
    Day dateTo;
    QString groupName;
    std::int64_t groupSeq = 0;
    int assetSelection = 0;
    QString assetSelectionText = QStringLiteral("All Assets");
    int assetOrder = 0;
    int headerOrder = 0;
    QString cardName;
    std::int64_t cardSeq = 0;
    int cardType = 1; // 1 Location, 2 Cost Centre, 3 Vendor, 4 Custodian
    QString assetIdFrom;
    QString assetIdTo;
    int reportLevelOf2 = 0;
    int reportLevelOf3 = 0;
    int monthFrom = 1;
    int monthToNumber = 1;
    int cardTypeFilter = 0; // 0 all, 1 Location .. 5 Service Provider
    QString identifiers;
    QString postCode;
    QString locationName = QStringLiteral("All Locations");
    std::int64_t locationSeq = 0;
    int reconciled = 0;
    int locationBookedFound = 0;
    int depnMethod = 0; // 0 all, 1 full depreciation on purchase, 2 prime cost and diminishing value
    int year = 0;
};

// The texts of the choices, by index.
const QStringList &JournalChoiceTexts();      // "All Journals", ...
const QStringList &TransactionChoiceTexts();  // "All Transactions", ...
const QStringList &AssetSelectionTexts();     // "All Assets", "Assets Sold", "Acquired This Year"
const QStringList &AssetOrderTexts();         // "Asset ID", "Asset Name", ...
// Card type names by number: 0 "All Cards", 1 "Location" ... 5 "Service Provider".
QString CardTypeNameForReports(int type);
// The short month names of the financial year, starting at its first month.
QStringList FinancialYearMonthNames(int firstMonth);

// The date of a calendar month's last day in the current financial year (a month below the
// first month of the year lies in the following calendar year).
Day LastDayOfMonthInYear(int month, const OpenFileState &state);
Day FirstDayOfMonthInYear(int month, const OpenFileState &state);

// The answers that print one asset's report on one side (0 book, 1 tax): the asset's ID as
// both ends of the asset range.
void SetSingleAssetParameters(ReportParameters &p, const QString &assetId, int bookTax);

// The reset of the prompt dialog's "Defaults" button and of every file open. `today` gives
// the month the dates default to while it lies in the file's year; otherwise they default to
// the year end.
void ResetReportParameters(ReportParameters &p, const OpenFileState &state, Day today = Day::today());

// The parameter set of the program run.
ReportParameters &SharedReportParameters();

// Asset IDs are stored in the answers with their leading zeros removed.
QString StripLeadingZeros(const QString &assetId);

// What the prompt dialog collected for one report, before it is stored. Month cells count
// from 0 at the first month of the financial year.
struct FilterAnswers
{
    ReportParameters values;  // the panels' choices in the answer fields
    int stripMonthCell = -1;  // month strip (depreciated-to / month-to), -1 = unchanged
    int rowFromCell = -1;     // month row (months / depreciated period), -1 = unchanged
    int rowToCell = -1;
    int levelCell = -1;       // report level cell (0-based), -1 = unchanged
    bool allAssets = true;    // "All Assets" of the asset range
};

// Stores the dialog's answers for the flags the entry asks, as its OK button does.
void StoreFilterAnswers(const ReportEntry &entry, const FilterAnswers &answers, const OpenFileState &state,
                        ReportParameters &p);

// Sets one answer by its name for the command line ("DepreciatedTo=30/06/2016",
// "Group=Motor Vehicles", "AssetIDFrom=12", "Months=7-12"). Names of groups, cards and
// locations are looked up in the open file. Returns an error text, empty on success.
QString SetReportParameter(ReportParameters &p, const QString &name, const QString &value, Database &db,
                           const OpenFileState &state);
// The names SetReportParameter accepts, with a short description each.
QStringList ReportParameterNames();

} // namespace fx
