#pragma once

// One row of tblAsset as plain typed values, with its reading and writing. Rates, lives and
// the private use are percent and year numbers; they are stored rounded to four decimals so
// a value written and read back compares equal.

#include "store/codetables.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace fx {

class Database;
class Statement;

struct AssetRow
{
    std::int64_t seq = 0;                // Asset_Seq
    int assetType = AssetKindDetail;     // Asset_Asset_Type: 128 detail, 0 header
    std::int64_t parentSeq = 0;          // Asset_Parent_Seq
    QString id;                          // Asset_ID
    std::int64_t idNumeric = 0;          // Asset_ID_Numeric (derived from the ID on save)
    QString description;                 // Asset_Description
    QString serialNo;                    // Asset_Serial_No
    std::int64_t groupSeq = 0;           // Asset_Group_Seq
    std::int64_t costCentreSeq = 0;      // Asset_CostCentre_Seq
    std::int64_t locationSeq = 0;        // Asset_Location_Seq
    std::int64_t custodianSeq = 0;       // Asset_Custodian_Seq
    std::int64_t vendorSeq = 0;          // Asset_Vendor_Seq
    std::int64_t serviceProviderSeq = 0; // Asset_ServiceProvider_Seq
    Day dateAcquired;                    // Asset_Date_Acquired
    Day dateSold;                        // Asset_Date_Sold
    Money costDisplayed;                 // Asset_Cost_Displayed: as entered
    Money cost;                          // Asset_Cost: depreciable cost
    Money costBalancingAdjustment;       // Asset_Cost_Balancing_Adjustment
    Money costLimit;                     // Asset_Cost_Limit (0 when none; stored as the limited cost)
    double privateUse = 0;               // Asset_Private_Use, percent
    bool useRate = false;                // Asset_Use_Rate
    int bookMethod = -1;                 // Asset_Book_Depreciation_Method (-1 none chosen)
    double bookRate = 0;                 // Asset_Book_Depreciation_Rate, percent
    double bookLife = 0;                 // Asset_Book_Depreciation_Life, years
    int bookCalculated = -1;             // Asset_Book_Depreciation_Calculated (-1 none chosen)
    Money bookPriorDepn;                 // Asset_Book_Prior_Depn
    Money bookOwdv;                      // Asset_Book_OWDV
    int taxMethod = -1;                  // Asset_Tax_Depreciation_Method
    double taxRate = 0;                  // Asset_Tax_Depreciation_Rate
    double taxLife = 0;                  // Asset_Tax_Depreciation_Life
    int taxCalculated = -1;              // Asset_Tax_Depreciation_Calculated
    Money taxPriorDepn;                  // Asset_Tax_Prior_Depn
    Money taxPriorNotionalDepn;          // Asset_Tax_Prior_Notional_Depn
    Money taxPriorActualDepn;            // Asset_Tax_Prior_Actual_Depn
    Money taxOwdv;                       // Asset_Tax_OWDV
    Money taxNotionalOwdv;               // Asset_Tax_Notional_OWDV
    Money taxActualOwdv;                 // Asset_Tax_Actual_OWDV
    Money saleAmount;                    // Asset_Sale_Amount
    QString picture;                     // Asset_Picture: a file name in the pictures folder
    int pictureStyle = 0;                // Asset_Picture_Style
    Day nextServiceDue;                  // Asset_Next_Service_Due
    QString serviceContact;              // Asset_Service_Contact
    Day warrantyDate;                    // Asset_Warranty_Date
    std::array<std::int64_t, 3> customListSeq{}; // Asset_CustomList_1_Seq .. _3_Seq
    std::array<QString, 3> customField;  // Asset_CustomField_1 .. _3
    bool retain = false;                 // Asset_Retain
    bool pooled = false;                 // Asset_Pooled
    Day datePooled;                      // Asset_Date_Pooled
    int poolType = 0;                    // Asset_Pool_Type
    Money amountPooled;                  // Asset_Amount_Pooled
    bool rolled = false;                 // Asset_Rolled
    bool pooledInFuture = false;         // Asset_Pooled_In_Future
    bool deleted = false;                // Asset_Deleted
    bool purge = false;                  // Asset_Purge
    bool sold = false;                   // Asset_Sold
    bool writtenOff = false;             // Asset_Written_Off
    std::int64_t acquisitionAccSeq = 0;  // Asset_Acquisition_Acc_Seq
    std::int64_t taxSeq = 0;             // Asset_Tax_Seq
    bool taxInclusive = true;            // Asset_Tax_Inclusive
    Money taxValue;                      // Asset_Tax_Value
    Money ytdBook;                       // Asset_YTD_Book
    Money ytdNotional;                   // Asset_YTD_Notional
    Money ytdActual;                     // Asset_YTD_Actual
    Money wdvBook;                       // Asset_WDV_Book
    Money wdvNotional;                   // Asset_WDV_Notional
    Money wdvActual;                     // Asset_WDV_Actual
    Day wdvBookDate;                     // Asset_WDV_Book_Date
    Day wdvTaxDate;                      // Asset_WDV_Tax_Date
    QString barCode;                     // Asset_BarCode
    Money lastRevalue;                   // Asset_Last_Revalue
    Day lastRevalueDate;                 // Asset_Last_Revalue_Date
    std::int64_t locationFoundSeq = 0;   // Asset_Location_Found_Seq
    bool reconciled = false;             // Asset_Reconciled
    bool scanned = false;                // Asset_Scanned
    Money sec;                           // Asset_SEC
    Money secYtd;                        // Asset_SEC_YTD
    bool originallySts = false;          // Asset_Originally_STS
    bool canEdit = true;                 // Asset_Can_Edit
    Money adjustment;                    // Asset_Adjustment
    Money adjustmentYtd;                 // Asset_Adjustment_YTD
    bool fuelEfficient = false;          // Asset_Fuel_Efficient
    std::int64_t policySeq = 0;          // Asset_Policy_Seq
    Money replacementValue;              // Asset_Replacement_Value
    int bookRateType = RateTypeLife;     // Asset_Book_Rate_Type
    int taxRateType = RateTypeLife;      // Asset_Tax_Rate_Type
};

// A percent or year number as the file keeps it: rounded half to even to four decimals.
double StoredFraction(double value);

// The columns of tblAsset in the table's order, and the SELECT of all of them.
const QStringList &AssetColumnNames();
QString AssetSelectList();

// Reads a row from a statement that selects every column of tblAsset, each by its name.
AssetRow ReadAssetRow(const Statement &s);
// The row by key; nothing when there is none.
std::optional<AssetRow> LoadAssetRow(Database &db, std::int64_t assetSeq);
// True when writing `a` over `b` would change nothing (fractions compared as stored).
bool SameStoredRow(const AssetRow &a, const AssetRow &b);
// Appends the row (its key is ignored) and returns the new key.
std::int64_t InsertAssetRow(Database &db, const AssetRow &row);
// The ID the next asset gets under automatic numbering: one above the largest numeric ID.
QString NextAutomaticAssetId(Database &db);
// Rewrites every column of the row with the row's key.
void UpdateAssetRow(Database &db, const AssetRow &row);

// The text of one column of a row as `fixarium-cli asset show` prints it: amounts as plain
// decimals, dates as dd/mm/yyyy (empty when not set), flags as True or False.
QString AssetColumnText(const AssetRow &row, int column);

} // namespace fx
