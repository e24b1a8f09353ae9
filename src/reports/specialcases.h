#pragma once

#include "reports/placeholders.h"
#include "store/money.h"

namespace fx {

class AssetFile;
class ReportPrecomputation;
struct ReportParameters;

// The computations a catalogue row's special case asks for before its report runs, and the
// placeholder values they give:
//   1 tax-return depreciation schedule (@Heading@, @FinYear@, @ABN@, @TFN@, @A@ .. @T@),
//   2 depreciation worksheet (fills tblWS1; @WS1_Sale_Balancing@),
//   3 low-value pool opening balance (@L@),
//   4 general SBE pool and 5 long-life SBE pool (@DATAPoolOpeningBalance@, @DATAPoolCompare@),
//   6 low-value pool of the parameter year (@DATAPoolOpeningBalance@),
//   7 insurance valuation over the date range (no placeholders),
//   8 the books checked against the register as at the month-to date (fills the temporary
//     table fx_ledger_check, one row per difference or one row saying they agree).
// Cases 1 and 2 first tax-depreciate every detail asset to the financial-year end, case 7
// runs the insurance valuation, both through `runs`. Money placeholders of case 1 are display
// texts in whole dollars ('1,235', '(1,235)', ' ' for zero), each with a number twin
// (@A_Dollars@: 1235, -1235, 0) for the spreadsheet; those of the other cases are amounts in
// the store's form (x 10000), so the report reads them as money columns.
PlaceholderValues ComputeSpecialCase(int specialCase, AssetFile &file, ReportPrecomputation &runs,
                                     const ReportParameters &p, const QString &reportHeader);

// Case 1 and 2 computations without their runs (the figures as the file holds them).
PlaceholderValues TaxReturnSchedulePlaceholders(AssetFile &file, const QString &reportHeader);
PlaceholderValues FillDepreciationWorksheet(AssetFile &file);

// Whole dollars as case 1 shows them, as text and as a number.
QString TaxReturnDollars(Money amount);
std::int64_t TaxReturnWholeDollars(Money amount);

} // namespace fx
